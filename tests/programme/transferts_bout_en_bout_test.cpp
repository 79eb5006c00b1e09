// A small commune typed through the entry window in the local base, added to the département's
// general base through the administration window's buttons, extracted again into the emptied local
// base (the same rows come back), then exported for the mother base: the sqlite3 shell reads the
// export file, the schema's columns in order.
#include <QProcess>

#include "administration/banc_administration.h"
#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "controles/lanceurs.h"
#include "programme/commune_tapee.h"

namespace {

// What the sqlite3 shell prints for one statement on a file, line by line.
QStringList shell(const QString& fichier, const QString& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {fichier, sql});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "sqlite3: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
}

// Every act and person of a base whose key is LIKE `motif`, whole rows in column order, in key order.
QStringList actes_et_personnes(Database& b, const QString& motif = QStringLiteral("*")) {
  return lignes_nul(b, QStringLiteral("SELECT * FROM actes WHERE clef LIKE ? ORDER BY clef"), {Value(motif)}) +
         lignes_nul(b, QStringLiteral("SELECT * FROM individus WHERE ref LIKE ? ORDER BY ref"), {Value(motif)});
}

struct Echange : BancCommuneTapee {
  Echange() {
    copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    controles::enregistre_fenetres(app, m);
    administration::enregistre_fenetres(app, m);
  }
};

}  // namespace

TEST(BoutEnBout, CommuneTapeeAjouteeALaBaseGeneralePuisExtraite) {
  Echange b;
  // The general base already holds another commune, which the moves leave alone.
  {
    auto g = b.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
    acte_stocke(*g, "87001 M17800001", "12/05/1780", {{5, "Jean"}, {6, "Marie"}});
    g->close();
  }
  b.saisie(kLimoges, QStringLiteral("Baptême"));
  b.bapteme("12051780", "Jean", "Pierre", "Marie", "D'Aubigné");
  b.bapteme("03061781", "Anne", "Louis", "Rose", "Blanc");
  b.type(QStringLiteral("Mariage"));
  b.mariage("14051780", "de la Tour", "Pierre", "Dupuy", "Anne");
  b.f().Btnfermer.userClick();
  ASSERT_EQ(b.compte("actes"), 3);
  ASSERT_EQ(b.compte("individus"), 8);
  const QStringList tapes = actes_et_personnes(*b.m.base_en_cours);
  auto autre_commune = [&b] {
    auto g = b.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
    const QStringList r = actes_et_personnes(*g, QStringLiteral("87001 *"));
    g->close();
    return r;
  };
  const QStringList autre = autre_commune();
  b.dialogues.verifie_tout_montre();

  // The administrator chooses the Haute-Vienne, then "Manipulation des relevés".
  Fmenu& menu = b.menu();
  ASSERT_TRUE(menu.C87.visible());
  menu.C87.userClick();
  ASSERT_TRUE(b.m.base_generale && b.m.base_generale->isOpen());
  menu.Btnlecture.userClick();
  Fmanip& f = b.app.form<Fmanip>();
  ASSERT_TRUE(f.visible());
  EXPECT_TRUE(f.Lcom.caption().endsWith(QStringLiteral(" -  3 actes"))) << f.Lcom.caption().toStdString();
  ASSERT_TRUE(f.Btnajout.visible());

  // "Ajouter les actes à la commune dans base totale".
  f.Btnajout.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("actes"), 0);
  EXPECT_EQ(b.compte("individus"), 0);
  {
    auto g = b.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
    EXPECT_EQ(actes_et_personnes(*g, QStringLiteral("87085 *")), tapes);
    g->close();
  }
  EXPECT_EQ(autre_commune(), autre);
  EXPECT_FALSE(f.Btnajout.visible());
  ASSERT_TRUE(f.Listecom.visible());

  // "Extraire la totalité de la commune sélectionnée" into the emptied local base.
  const int i = BancSaisie::item(f.Listecom, QStringLiteral("  ") + kLimoges);
  ASSERT_GE(i, 0);
  f.Listecom.userChoose(i);
  f.Btnextraire.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(actes_et_personnes(*b.m.base_en_cours), tapes);
  EXPECT_EQ(autre_commune(), autre);
  EXPECT_TRUE(f.Lcom.caption().endsWith(QStringLiteral(" -  3 actes")));
  EXPECT_TRUE(f.Btnremplacer.visible());
  EXPECT_FALSE(f.Listecom.visible());

  // "Mise en forme pour envoi vers base-mère".
  b.dialogues.attend_message(
      QStringLiteral("Export de cette commune terminée, 3 actes exportés. Le fichier de sortie se trouve sur ") +
      b.dossier(QStringLiteral("export")) + QStringLiteral(" et se nomme releves87.mdb"));
  f.Btnbasemere.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("actes"), 0);
  const QString exporte = b.dossier(QStringLiteral("export/releves87.mdb"));
  EXPECT_EQ(shell(exporte, QStringLiteral("SELECT name FROM pragma_table_info('actes');")),
            (QStringList{"clef",  "comacte", "typeacte", "annee",     "numero",   "dateacte",  "heureacte",
                         "jev",   "cejour",  "dateven",  "heureven",  "datecomp", "lieueven",  "notaire",
                         "notes", "comment", "photo",    "releveurs", "actif",    "valeuradh", "libacte"}));
  // (as the template spells them)
  EXPECT_EQ(shell(exporte, QStringLiteral("SELECT name FROM pragma_table_info('individus');")),
            (QStringList{"ref",      "codacte",  "typindiv", "qualite",  "nom",       "prenom",     "prenom1",
                         "prenom2",  "surnom",   "sexe",     "age",      "majeur",    "defunt",     "metier",
                         "domicile", "libredom", "datenais", "lieunais", "librenais", "datedeces",  "lieudeces",
                         "libredcd", "origine",  "libreori", "parente",  "veuvage",   "signatures", "comment"}));
  // The typed acts and persons, each act with its text for the web site.
  QStringList clefs;
  for (const QString& l : tapes.mid(0, 3)) clefs << l.section(QLatin1Char('|'), 0, 0);
  EXPECT_EQ(shell(exporte, QStringLiteral("SELECT clef FROM actes ORDER BY clef;")), clefs);
  EXPECT_EQ(shell(exporte, QStringLiteral("SELECT count(*) FROM individus;")), QStringList{"8"});
  EXPECT_EQ(shell(exporte, QStringLiteral("SELECT count(*) FROM actes WHERE length(libacte) > 20;")), QStringList{"3"});
}
