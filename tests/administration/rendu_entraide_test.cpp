// The mutual-help window with both lists filled, drawn offscreen to be looked at.
#include <gtest/gtest.h>

#include "administration/fentraide.h"
#include "demarrage/banc.h"
#include "ecran/ecran.h"

namespace {

TEST(RenduEntraide, LesDeuxListesRemplies) {
  Banc b;
  b.base_locale();
  b.copie_modele(QStringLiteral("bdd/87000.mdb"));
  {
    // Both handles live only in this block, so the test no longer holds them when the program
    // starts.
    auto local = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    auto entraide = b.ouvre(QStringLiteral("bdd/87000.mdb"));
    for (int i = 1; i <= 12; ++i) {
      const QString n = QString::number(i).rightJustified(4, QLatin1Char('0'));
      ajoute_acte(*local, QStringLiteral("87085 B1789") + n);
      ajoute_personne(*local, QStringLiteral("87085 B1789") + n, domaine::enfant, QStringLiteral("Jean"),
                      Value(QStringLiteral("M")));
      ajoute_acte(*entraide, QStringLiteral("87000 M1790") + n);
      // Without a WHERE this touches every act present, so after the last turn all twelve carry
      // 87085, the commune code of the local acts.
      entraide->execute(QStringLiteral("UPDATE actes SET lieueven = '87085'"));
      ajoute_personne(*entraide, QStringLiteral("87000 M1790") + n, domaine::epoux, QStringLiteral("Pierre"),
                      Value(QStringLiteral("M")));
    }
  }
  ecran::Ecran e;
  e.lance(b.app);
  // Set after lance, so that the bench's scripted dialogs are the ones in force when the program
  // starts.
  b.app.setDialogs(&b.dialogues);
  administration::enregistre_fentraide(b.app, b.m);
  b.demarre();
  b.app.action([&b] { b.m.liaisons.montre_entraide(); });
  Fentraide& f = b.app.form<Fentraide>();
  f.btnchercher.userClick();
  // A choice made in Listencours must offer btnbcbe and keep btnbebc hidden, as checked below.
  f.Listencours.userChoose(2);
  e.rafraichit();
  ASSERT_TRUE(e.montrePrincipale(1100, 780));
  EXPECT_TRUE(e.estVisible(&f.btnbcbe));
  EXPECT_FALSE(e.estVisible(&f.btnbebc));
  // Only a positive result is required; the image itself is compared with nothing and is left for
  // a person to judge.
  EXPECT_GT(e.photographie(nullptr, QStringLiteral(LORVANE_BUILD "/administration/fentraide.png")), 0);
  e.cachePrincipale();
}

}  // namespace
