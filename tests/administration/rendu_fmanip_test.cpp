// The administration window with the situation of both bases, drawn offscreen to be looked at.
#include <gtest/gtest.h>

#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "ecran/ecran.h"

namespace {

// The program started on the screen and the administration window opened from the main menu, with
// the département's general base when `generale`.
Fmanip& ouvre(Banc& b, ecran::Ecran& e, bool generale = false) {
  e.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  controles::enregistre_fenetres(b.app, b.m);
  administration::enregistre_fenetres(b.app, b.m);
  b.demarre();
  if (generale) b.m.base_generale = Database::open(b.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  b.app.action([&b] { b.m.liaisons.montre_manip(); });
  return b.app.form<Fmanip>();
}

TEST(RenduFmanip, SituationDesBases) {
  Banc b;
  b.base_locale();
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  {
    auto local = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    auto generale = b.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
    for (int i = 1; i <= 12; ++i) {
      const QString n = QString::number(i).rightJustified(4, QLatin1Char('0'));
      ajoute_acte(*local, QStringLiteral("87085 B1789") + n,
                  QStringLiteral("%1/03/1789").arg(i, 2, 10, QLatin1Char('0')));
      ajoute_acte(*local, QStringLiteral("87085 S1790") + n);
      ajoute_acte(*generale, QStringLiteral("87085 M1750") + n);
      ajoute_acte(*generale, QStringLiteral("87001 B1750") + n);
    }
  }
  ecran::Ecran e;
  Fmanip& f = ouvre(b, e, true);
  e.rafraichit();
  ASSERT_TRUE(e.montrePrincipale(1100, 780));
  EXPECT_TRUE(e.estVisible(&f.Situbase));
  EXPECT_TRUE(e.estVisible(&f.Btnajout));
  EXPECT_FALSE(e.estVisible(&f.Btnextraire));
  EXPECT_GT(e.photographie(&f, QStringLiteral(LORVANE_BUILD "/administration/fmanip.png")), 0);
  e.cachePrincipale();
}

// The transcribers' pane opened on a commune with its records, drawn over the lower part of the window.
TEST(RenduFmanip, PanneauDesReleveurs) {
  Banc b;
  b.base_locale();
  {
    auto local = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    for (const char* c : {"87085 B17890001", "87085 M17900001", "87085 S17910001"})
      ajoute_acte(*local, QString::fromLatin1(c));
    local->execute(
        QStringLiteral("INSERT INTO releveurs (Ref, commune, catacte, Date, libelle1) VALUES "
                       "('87085 UN1790-1790', '87085', 'UN', '1790-1790', 'Ancien')"));
  }
  ecran::Ecran e;
  Fmanip& f = ouvre(b, e);
  e.rafraichit();
  ASSERT_TRUE(e.montrePrincipale(1100, 780));
  // The Bigenet frame left open, then the pane opened over it.
  e.clique(&f.Btnbigenet);
  ASSERT_TRUE(e.estVisible(&f.Fbig));
  ASSERT_TRUE(e.estVisible(&f.Btnreleveurs));
  e.clique(&f.Btnreleveurs);
  EXPECT_FALSE(f.Fbig.visible());
  f.Rel1.setText(QString::fromUtf8("D'Aubigné Marie"));
  f.Rel2.setText(QStringLiteral("Lagarde Jean"));
  f.debutrel.setText(QStringLiteral("1789"));
  f.finrel.setText(QStringLiteral("1791"));
  e.rafraichit();
  EXPECT_TRUE(e.clientEntier(&f));
  for (const Control* c : std::initializer_list<const Control*>{&f.Rel1, &f.Rel3, &f.Communerel, &f.actesrel, &f.finrel,
                                                                &f.Creleve, &f.Btncreer, &f.Btnfermerel})
    EXPECT_TRUE(e.estVisible(c)) << c->name().toStdString();
  // The pane covers the controls beneath it whole, and none of the transfers above it.
  for (const Control* c : std::initializer_list<const Control*>{&f.Btnfermerel, &f.Btnsupprimer, &f.Creleve, &f.Rel3})
    EXPECT_EQ(e.controleA(&f, e.place(c).center()), c) << c->name().toStdString();
  const QRect panneau = e.place(&f.Framereleveurs);
  for (const Control* c : std::initializer_list<const Control*>{&f.Fajreacte, &f.Frameprep, &f.Frame4, &f.Framedivers})
    EXPECT_TRUE(panneau.contains(e.place(c))) << c->name().toStdString();
  for (const Control* c : std::initializer_list<const Control*>{&f.Frame3, &f.Frame6, &f.Fpartiel, &f.Btnvider})
    EXPECT_FALSE(panneau.intersects(e.place(c))) << c->name().toStdString();
  // No control of the window shows a strip beside the pane: each is under it whole, or clear of it.
  for (const Control* c : f.controls())
    if (!c->container() && c != &f.Framereleveurs && e.estVisible(c) && !e.place(c).isEmpty()) {
      EXPECT_TRUE(panneau.contains(e.place(c)) || !panneau.intersects(e.place(c))) << c->name().toStdString();
    }
  EXPECT_GT(e.photographie(&f, QStringLiteral(LORVANE_BUILD "/administration/releveurs.png")), 0);
  e.cachePrincipale();
}

// The Bigenet frame opened on a commune, a category chosen: in the window, clear of the other frames.
TEST(RenduFmanip, CadreBigenet) {
  Banc b;
  b.base_locale();
  {
    auto local = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    for (const char* c : {"87085 B17890001", "87085 M17900001", "87085 S17910001"})
      ajoute_acte(*local, QString::fromLatin1(c));
  }
  ecran::Ecran e;
  Fmanip& f = ouvre(b, e);
  e.rafraichit();
  ASSERT_TRUE(e.montrePrincipale(1100, 780));
  e.clique(&f.Btnbigenet);
  ASSERT_TRUE(e.estVisible(&f.Fbig));
  f.typebig.userChoose(1);
  f.datebig.setText(QStringLiteral("1790"));
  e.rafraichit();
  EXPECT_TRUE(e.clientEntier(&f));
  const QRect cadre = e.place(&f.Fbig);
  EXPECT_TRUE(QRect(QPoint(0, 0), e.client(&f)).contains(cadre));
  for (const Control* c : std::initializer_list<const Control*>{&f.Fajreacte, &f.Frame3, &f.Framedivers, &f.Btnfermer})
    EXPECT_FALSE(cadre.intersects(e.place(c))) << c->name().toStdString();
  for (const Control* c :
       std::initializer_list<const Control*>{&f.typebig, &f.datebig, &f.Btnvalidbig, &f.Btneffacerbig})
    EXPECT_EQ(e.controleA(&f, e.place(c).center()), c) << c->name().toStdString();
  EXPECT_GT(e.photographie(&f, QStringLiteral(LORVANE_BUILD "/administration/fbig.png")), 0);
  e.cachePrincipale();
}

// The partial-work pane, opened on a commune of the general base.
TEST(RenduFmanip, TravailPartiel) {
  Banc b;
  b.base_locale();
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  {
    auto generale = b.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
    for (const char* k : {"87085 B17500001", "87085 S17500001", "87085 Z17500001"})
      ajoute_acte(*generale, QString::fromLatin1(k));
  }
  ecran::Ecran e;
  Fmanip& f = ouvre(b, e, true);
  ASSERT_EQ(f.Listecom.listCount(), 1);
  f.Listecom.setText(f.Listecom.list(0));
  b.app.action([&f] { f.Btnextractpartiel.userClick(); });
  e.rafraichit();
  ASSERT_TRUE(e.montrePrincipale(1100, 780));
  EXPECT_TRUE(e.estVisible(&f.Fpartiel));
  EXPECT_TRUE(e.estVisible(&f.Bntajoutcat));
  EXPECT_EQ(f.listecat.listCount(), 3);
  EXPECT_GT(e.photographie(&f, QStringLiteral(LORVANE_BUILD "/administration/fmanip_partiel.png")), 0);
  e.cachePrincipale();
}

}  // namespace
