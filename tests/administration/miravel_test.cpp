/*
 * Fills a local base with acts and spouses, runs the export through the module's liaisons, then
 * reads the output tables actes1, rmque, noms and cmpt back as text. The tests write their rows
 * before calling exporte, because the export reads what is already in the base. They cover a full
 * export, a refused one followed by the return transfer, and an unknown trade code.
 */
#include <gtest/gtest.h>

#include "administration/banc_administration.h"
#include "administration/miravel.h"
#include "demarrage/banc.h"

using namespace administration;

namespace {

class BancMiravel : public Banc {
 public:
  BancMiravel() {
    base_locale();
    b = ouvre(QStringLiteral("bdd/releves.mdb"));
  }
  // A null pointer is stored as Null but "" as an empty text, and the remarks test relies on the
  // difference.
  void acte(const char* clef, const char* notes = nullptr, const char* comment = nullptr, const char* lieu = nullptr) {
    ActeEssai(QString::fromLatin1(clef), {{"dateacte", Value("12/05/1780")},
                                          {"notes", notes ? Value(S(notes)) : Value()},
                                          {"comment", comment ? Value(S(comment)) : Value()},
                                          {"lieueven", lieu ? Value(S(lieu)) : Value()},
                                          {"datecomp", Value("douze mai")}})
        .ecris(*b);
  }
  // Writes only the person, so the act row itself has to come from acte with the same clef.
  void epoux(const char* clef, int role, const char* nom, const char* prenom, const Colonnes& autres = {}) {
    ActeEssai(QString::fromLatin1(clef))
        .personne(role, fusion({{"nom", Value(S(nom))}, {"prenom", Value(S(prenom))}}, autres))
        .ecris_personnes(*b);
  }
  // The expected messages are queued before the action runs, since the dialogs come up during it.
  // A non-empty ensuite is a second message, expected after the confirmation.
  void exporte(int reponse = vbYes, const QString& ensuite = {}) {
    dialogues.attend_message(S("Bon soyons clair"), reponse);
    if (!ensuite.isEmpty()) dialogues.attend_message(ensuite);
    demarrage::enregistre_fenetres(app, m);
    enregistre_miravel(app, m);
    m.ouvre_base_releves();
    app.action([this] { m.liaisons.envoi_sib(); });
  }
  std::shared_ptr<Database> b;
};

}  // namespace

TEST(Miravel, ActesRemarquesEtEpoux) {
  BancMiravel t;
  // A place "la" of another commune, and of the act's own.
  t.b->execute(
      QStringLiteral("INSERT INTO lieux (code, libelle, codeCom) VALUES (9001, 'la', '87113'), (9002, 'la', '87085')"));
  t.acte("87085 B17890001");
  t.acte("87085 M17890001", "", "mariage en secondes noces", "87085");
  t.epoux("87085 M17890001", domaine::epouse, "MARTIN", "Marie",
          {{"age", Value("environ 30 ans")}, {"comment", Value(S("veuve"))}, {"domicile", Value(9002)}});
  t.epoux("87085 M17890001", domaine::epoux, "DUPONTELLIERS", "Jean",
          {{"age", Value("25")}, {"domicile", Value(9001)}, {"metier", Value(3)}});
  t.acte("87085 P17890002", "note", nullptr, "87113");
  t.epoux("87085 P17890002", domaine::epouse, "ROUX", "Anne", {{"libredom", Value("chez elle")}});
  t.acte("87085 Z17890001", nullptr, "acte de commentaire");
  t.epoux("87085 Z17890001", domaine::epoux, "NUL", "Paul");
  t.exporte();

  // The key joins surname and first name, each cut or padded to ten characters, so DUPONTELLIERS
  // gives DUPONTELLI. The husband comes first although the wife was inserted first, and the Z act
  // keeps an empty key despite its person.
  EXPECT_EQ(
      lignes_nul(*t.b, QStringLiteral(
                           "SELECT num_acte, type_acte, date_ecran, date_corri, clef FROM actes1 ORDER BY num_acte")),
      (QStringList{"1|B|12051780|douze mai|", "2|M|12051780|douze mai|DUPONTELLIJean      MARTIN    Marie     ",
                   "3|P|12051780|douze mai|ROUX      Anne      ", "4|Z|12051780|douze mai|"}));
  // Act 1 has no remark, comment or place, so it gets no row. Place 87085 is the act's own commune
  // and comes out Null, while 87113 is kept.
  EXPECT_EQ(
      lignes_nul(*t.b, QStringLiteral("SELECT num_acte, lieu_acte, remarque, commentair FROM rmque ORDER BY num_acte")),
      (QStringList{"2|<nul>||mariage en secondes noces", "3|87113|note|<nul>", "4|<nul>|<nul>|acte de commentaire"}));
  // type_indi is the act number plus A for the husband or B for the wife. Paul, on the Z act, is
  // not exported.
  EXPECT_EQ(lignes_nul(*t.b, QStringLiteral(
                                 "SELECT type_indi, Nom, Prenom1, domicile, paroisse FROM noms ORDER BY type_indi")),
            (QStringList{"2A|DUPONTELLIERS|Jean|en la paroisse de |87113", "2B|MARTIN|Marie|en la paroisse de |<nul>",
                         "3B|ROUX|Anne||"}));
  // A numeric age goes to Age; "environ 30 ans" leaves Age Null and goes into Notes ahead of the
  // comment.
  EXPECT_EQ(lignes_nul(*t.b, QStringLiteral("SELECT type_indi, Age, Notes FROM cmpt ORDER BY type_indi")),
            (QStringList{"2A|25|", S("2B|<nul>|agé(e) de environ 30 ansveuve"), "3B|<nul>|"}));
  EXPECT_EQ(lignes_nul(*t.b, QStringLiteral("SELECT count(*) FROM cmpt WHERE metier IS NOT NULL")), QStringList{"1"});
}

TEST(Miravel, NonNeChangeRienEtLeRetourNeFaitRien) {
  BancMiravel t;
  // This earlier row is the witness: it would be gone or joined by others if a refused export
  // touched actes1.
  t.b->execute(QStringLiteral("INSERT INTO actes1 (num_acte, clef) VALUES (7, 'ancien')"));
  t.acte("87085 B17890001");
  t.exporte(vbNo);
  EXPECT_EQ(lignes_nul(*t.b, QStringLiteral("SELECT num_acte, clef FROM actes1")), QStringList{"7|ancien"});
  t.dialogues.attend_message(S("Bon soyons clair"), vbYes);
  t.app.action([&t] { t.m.liaisons.retour_sib(); });
  EXPECT_EQ(lignes_nul(*t.b, QStringLiteral("SELECT num_acte, clef FROM actes1")), QStringList{"7|ancien"});
}

TEST(Miravel, MetierInconnuSignaleEtContinue) {
  BancMiravel t;
  t.acte("87085 M17890001");
  t.epoux("87085 M17890001", domaine::epoux, "DUPONT", "Jean", {{"metier", Value(987654)}});
  t.exporte(vbYes, S("Pas de métier pour ce code 987654"));
  // The person is still exported, with a Null trade.
  EXPECT_EQ(lignes_nul(*t.b, QStringLiteral("SELECT type_indi, metier FROM cmpt")), QStringList{"1A|<nul>"});
  t.dialogues.verifie_tout_montre();
}
