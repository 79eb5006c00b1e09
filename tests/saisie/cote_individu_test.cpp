// The person side built alone on a bare window, without a header: it makes and binds its own controls,
// its participant buttons in the frame it is given, and opens a person only once its window kept the act.
#include <gtest/gtest.h>

#include "commun/qstring_gtest.h"
#include "demarrage/domaine.h"
#include "fenetre_parties_essai.h"
#include "saisie/cote_individu.h"

namespace {

struct CoteSeul {
  explicit CoteSeul(Banc& b) : f(b.app, b.m), individu(f, f.parties, b.m, f.acte, participants) { individu.relie(); }
  ~CoteSeul() { f.Hide(); }
  FenetrePartiesEssai f;
  Frame participants{&f, QStringLiteral("Fraparticipants")};
  CoteIndividu individu;
};

}  // namespace

TEST(CoteIndividuSeul, LieSesControlesDansLeCadreDesParticipants) {
  Banc b;
  b.m.ouvre_base_releves();
  CoteSeul s(b);
  FenetrePartiesEssai& f = s.f;
  CoteIndividu& c = s.individu;

  for (const auto& [controle, evenement, handler] :
       {std::tuple{"Pepoux", Event::Click, "Pepoux_Click"}, std::tuple{"nom", Event::Change, "Nom_Change"},
        std::tuple{"comindiv", Event::KeyPress, "Comindiv_KeyPress"}, std::tuple{"Temde", Event::Click, "Temde_Click"},
        std::tuple{"Lieuori", Event::LostFocus, "Lieuori_LostFocus"}})
    EXPECT_EQ(f.lie(QString::fromLatin1(controle), evenement), QString::fromLatin1(handler)) << handler;
  for (const BoundHandler& h : f.bindings()) EXPECT_TRUE(h.fits) << h.handler.toStdString();
  for (CommandButton* p : {&c.Pepoux, &c.Pnouvne, &c.Pdecede, &c.Pepouse, &c.Ptemoins})
    EXPECT_EQ(p->container(), &s.participants) << p->name().toStdString();
  EXPECT_FALSE(c.Fraindiv.visible());
  EXPECT_FALSE(c.personne_du_cadre().has_value());

  // No working act: copying the witnesses of another act does nothing, not even a composition.
  c.Temde_Click();
  EXPECT_EQ(f.compositions, 0);
}

TEST(CoteIndividuSeul, UnRoleSOuvreUneFoisLActeGardeParLaFenetre) {
  Banc b;
  b.m.ouvre_base_releves();
  CoteSeul s(b);
  FenetrePartiesEssai& f = s.f;
  CoteIndividu& c = s.individu;

  // Before the act has a commune, a type and a date: refused with the reason, the window not asked.
  b.dialogues.attend_message(QStringLiteral("commune de vos relevés"));
  c.Pepoux.userClick();
  f.acte.choisit_commune(QStringLiteral("87085"), QStringLiteral("Limoges"));
  f.acte.choisit_type(QStringLiteral("M"), QStringLiteral("Mariage"));
  b.dialogues.attend_message(QStringLiteral("tant que la date de l'acte"));
  c.Pepoux.userClick();
  EXPECT_EQ(f.sauvegardes, 0);
  b.dialogues.verifie_tout_montre();

  // The window refuses to keep the act: the spouses' frame shows, no person opens.
  f.acte.ecrit(&saisie::ActeTravail::dateacte, QStringLiteral("12/05/1780"));
  f.refuse_sauvegarde = true;
  const int sauvegardes = f.sauvegardes;
  c.Pepoux.userClick();
  EXPECT_EQ(f.sauvegardes, sauvegardes + 1);
  EXPECT_TRUE(c.Fraepoux.visible());
  ASSERT_FALSE(f.cadres.empty());
  EXPECT_FALSE(f.cadres.back()) << "the participants' frame hidden";
  EXPECT_FALSE(c.Fraindiv.visible());

  // Kept: the groom opens, and the person typed is read with its role.
  f.refuse_sauvegarde = false;
  c.Eepoux.userClick();
  ASSERT_TRUE(c.Fraindiv.visible());
  EXPECT_EQ(c.role_courant(), domaine::epoux);
  c.nom.setText(QStringLiteral("MARTIN"));
  c.Prenom.setText(QStringLiteral("Louis"));
  const std::optional<saisie::PersonneTravail> p = c.personne_du_cadre();
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->role, QString::number(domaine::epoux));
  EXPECT_EQ(p->nom, QStringLiteral("MARTIN"));
  EXPECT_EQ(p->sexe, QStringLiteral("M"));
  EXPECT_TRUE(c.tapee_depuis_ouverture(*p));
}
