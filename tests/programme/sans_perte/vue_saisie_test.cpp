// An act typed in the entry window, person by person, is stored as the window showed it: every box of its
// header and of each of its persons, the last one included.
#include "programme/sans_perte/vue_saisie.h"
#include "demarrage/fmenu.h"
#include "programme/sans_perte/comparaison.h"
#include "programme/sans_perte/session.h"
#include "programme/sans_perte/suite.h"
#include "saisie/fsaisie.h"

namespace sans_perte {
namespace {

// The boxes of the person just opened, typed in order.
void remplit(std::initializer_list<std::pair<Control*, const char*>> boites) {
  for (const auto& [boite, texte] : boites) tape(*boite, QString::fromUtf8(texte));
}

TEST_F(SansPerte, ActeRangeCommeLaSaisieLeMontrait) {
  const Parcours p{typeid(Fsaisie), QStringLiteral("Fsaisie"), [](Application& a) {
                     a.form<Fmenu>().Btnsaisie.userClick();
                     Fsaisie& f = a.form<Fsaisie>();
                     if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
                     for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
                       if (f.entete().listeacte.list(i) == QStringLiteral("Baptême"))
                         f.entete().listeacte.userChoose(i);
                   }};
  Repondeur r;
  Session s(p, r);
  ASSERT_TRUE(s.fenetre());
  Fsaisie& f = s.b.app.form<Fsaisie>();
  tape(f.entete().dateacte, QStringLiteral("14051780"));
  f.entete().dateacte.userKey(vbKeyTab);
  tape(f.entete().jev, QStringLiteral("2"));
  f.entete().jev.userKey(vbKeyTab);
  tape(f.entete().Notes, QStringLiteral("registre paroissial"));
  tape(f.entete().Notaire, QStringLiteral("curé Dubois"));
  CoteIndividu& i = f.individu();
  i.Pnouvne.userClick();
  i.Enfant.userClick();
  remplit({{&i.Prenom, "Louis"}, {&i.nom, "MARTIN"}, {&i.comindiv, "né la veille"}});
  i.Enfpere.userClick();
  remplit({{&i.Prenom, "Pierre"}, {&i.nom, "MARTIN"}, {&i.age, "30 ans"}, {&i.libredom, "au bourg"}});
  i.Enfmere.userClick();
  remplit({{&i.Prenom, "Anne"}, {&i.nom, "ROUX"}, {&i.age, "25 ans"}});
  const QString clef = vue_saisie(s.b.app) ? vue_saisie(s.b.app)->clef : QString();
  const Etat avant = etat(s.b.dossier.chemin());
  f.Btnvalider.userClick();
  for (const Repondeur::Vue& v : r.vues) EXPECT_FALSE(v.refus) << v.texte.toStdString();

  // What the window showed, read from its boxes: the header, and each person as it left the frame.
  ASSERT_EQ(s.ranges.size(), 1u);
  const Base& vu = s.ranges.front().vu;
  ASSERT_TRUE(vu.actes.count(clef)) << clef.toStdString();
  const Ligne& a = vu.actes.at(clef);
  EXPECT_EQ(valeur(a, QStringLiteral("notes")), QStringLiteral("registre paroissial"));
  EXPECT_EQ(valeur(a, QStringLiteral("notaire")), QStringLiteral("curé Dubois"));
  QStringList prenoms;
  for (const QString& ref : vu.par_acte.at(clef)) prenoms << valeur(vu.personnes.at(ref), QStringLiteral("prenom"));
  prenoms.sort();
  EXPECT_EQ(prenoms, (QStringList{"Anne", "Louis", "Pierre"}));
  // And the base holds it so.
  const Etat apres = etat(s.b.dossier.chemin());
  ASSERT_TRUE(apres.at(QStringLiteral("bdd/releves.mdb")).actes.count(clef));
  EXPECT_EQ(range_different(s.ranges.front(), avant, apres), QStringList());
}

// Dates with or without their slashes, numbers with or without their zeros, an empty box as 0 or Null.
TEST(VueSaisie, ValeursCommeUneBoiteLesMontre) {
  struct Cas {
    const char *colonne, *a, *b;
    bool meme;
  } cas[] = {
      {"dateven", "12/05/1780", "12051780", true},
      {"dateven", "12/05/1780", "13/05/1780", false},
      {"numero", "0001", "1", true},
      {"jev", "", "0", true},
      {"jev", "2", "3", false},
      {"metier", "<nul>", "0", true},
      {"nom", "MARTIN", "martin", false},
      {"notes", "", "<nul>", true},
      {"age", "030", "30", false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(meme_valeur(QString::fromLatin1(c.colonne), QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.meme)
        << c.colonne << " " << c.a << " / " << c.b;
}

}  // namespace
}  // namespace sans_perte
