// The loss questions count the acts lost and nothing else: an act of an older export file that the
// general base holds under the same key, in the same version, is not "only" in that file.
#include <gtest/gtest.h>

#include "administration/banc_administration.h"
#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "administration/pertes.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"

namespace {

void acte(Database& b, const QString& clef, const char* nom = "Dupont") {
  ActeEssai(clef, {{"dateacte", Value(QStringLiteral("12/05/") + clef.mid(7, 4))}, {"jev", Value(0)}})
      .personne(domaine::enfant, {{"nom", Value(S(nom))}, {"prenom", Value("Jean")}, {"sexe", Value("M")}})
      .ecris(b);
}

}  // namespace

TEST(Pertes, AncienExportFaceALaBaseGenerale) {
  // The older export file holds five acts of Ambazac: three the general base holds as they are, one in
  // another version, one nowhere else.
  struct Cas {
    bool modifie;
    const char* question;
  } cas[] = {
      {false,
       "Attention : 1 acte de la commune Ambazac (87002) n'existe que dans le fichier %1 : l'export le supprimera "
       "définitivement.\r\nVoulez-vous continuer ?"},
      {true,
       "Attention : 1 acte de la commune Ambazac (87002) n'existe que dans le fichier %1, et 1 acte de la commune "
       "Ambazac (87002) est aussi dans la base générale, mais ses modifications n'existent que dans le fichier %1 : "
       "l'export les supprimera définitivement.\r\nVoulez-vous continuer ?"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.modifie);
    Banc t;
    t.base_locale();
    t.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    t.copie_modele(QStringLiteral("export/releves87.mdb"));
    {
      auto l = t.ouvre(QStringLiteral("bdd/releves.mdb"));
      acte(*l, QStringLiteral("87085 B17800001"));
      auto g = t.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
      auto x = t.ouvre(QStringLiteral("export/releves87.mdb"));
      for (const char* k : {"87002 B17600001", "87002 B17600002", "87002 B17600003", "87002 B17600004"}) {
        acte(*x, QString::fromLatin1(k));
        acte(*g, QString::fromLatin1(k), c.modifie && k[14] == '4' ? "Durand" : "Dupont");
      }
      acte(*x, QStringLiteral("87002 B17600005"));
    }
    controles::enregistre_fenetres(t.app, t.m);
    administration::enregistre_fenetres(t.app, t.m);
    t.demarre();
    t.app.action([&t] { t.m.liaisons.montre_manip(); });
    Fmanip& f = t.app.form<Fmanip>();
    t.dialogues.attend_message(QString::fromUtf8(c.question).arg(t.dossier(QStringLiteral("export/releves87.mdb"))),
                               vbNo);
    f.Btnbasemere.userClick();
    t.dialogues.verifie_tout_montre();
  }
}

// What the mother base's files leave after a round trip (an empty text where the general base holds Null, in
// releveurs and actif) is no change: of six acts in both bases, only the one whose notary differs is named,
// by "Vider la base en cours" as by the import.
TEST(Pertes, NulEtTexteVideSeLisentPareil) {
  BancDeuxBases t;
  for (int i = 1; i <= 6; ++i) {
    const QString clef = QStringLiteral("87085 B1780000%1").arg(i);
    const auto ecris = [&](Database& b, const Value& vide, const char* notaire) {
      ActeEssai(clef, {{"dateacte", Value(QStringLiteral("12/05/1780"))},
                       {"releveurs", vide},
                       {"actif", vide},
                       {"notaire", Value(S(notaire))}})
          .personne(domaine::enfant, {{"nom", Value(S("Dupont"))}, {"prenom", Value("Jean")}, {"libredom", vide}})
          .ecris(b);
    };
    ecris(*t.g, Value(), "Maître Lafon");
    ecris(*t.b, Value(QString()), i == 6 ? "Maître Roux" : "Maître Lafon");
  }
  Fmanip& f = t.fenetre();
  t.dialogues.attend_message(
      S("Attention : 1 acte de la commune Limoges (87085) est aussi dans la base générale, mais ses modifications "
        "n'existent que dans la base en cours : le vidage de la base les supprimera définitivement.\r\n"
        "Voulez-vous continuer ?"),
      vbNo);
  t.app.action([&f] { f.Btnvider.userClick(); });
  t.dialogues.verifie_tout_montre();
}
