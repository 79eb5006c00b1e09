// The administration window with the situation of both bases, drawn offscreen to be looked at.
#include <gtest/gtest.h>

#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "ecran/ecran.h"

namespace {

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
  e.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  controles::enregistre_fenetres(b.app, b.m);
  administration::enregistre_fenetres(b.app, b.m);
  b.demarre();
  b.m.base_generale = Database::open(b.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  b.app.action([&b] { b.m.liaisons.montre_manip(); });
  Fmanip& f = b.app.form<Fmanip>();
  e.rafraichit();
  ASSERT_TRUE(e.montrePrincipale(1100, 780));
  EXPECT_TRUE(e.estVisible(&f.Situbase));
  EXPECT_TRUE(e.estVisible(&f.Btnajout));
  EXPECT_FALSE(e.estVisible(&f.Btnextraire));
  EXPECT_GT(e.photographie(&f, QStringLiteral(LORVANE_BUILD "/administration/fmanip.png")), 0);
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
  e.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  controles::enregistre_fenetres(b.app, b.m);
  administration::enregistre_fenetres(b.app, b.m);
  b.demarre();
  b.m.base_generale = Database::open(b.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  b.app.action([&b] { b.m.liaisons.montre_manip(); });
  Fmanip& f = b.app.form<Fmanip>();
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
