// A local base that another program holds when the program starts: said to be busy, with what to do, never
// damaged nor lost; opened at the user's next gesture once that program is done, without a restart.
#include <gtest/gtest.h>

#include "banc.h"
#include "commun/autre_programme.h"
#include "commun/qstring_gtest.h"
#include "demarrage/commun.h"
#include "demarrage/fsauve.h"

namespace {

// Another program's transaction on the local base across the start: a write (its lock taken, its pages still its
// own), a write that has spilled pages into the file (no reading then), and a read while the start has an upgrade to
// write (its commit would wait for it). Once it ends, the user's next gesture finds the base open and the start-up
// done. A read across the menu's reload, which has nothing to write, keeps nothing from working.
TEST(BaseOccupee, DiteOccupeePuisOuverteAuGesteSuivant) {
  struct Cas {
    const char* nom;
    const char* tient;
    bool mise_a_niveau;  // the base's version row says an older one
    const char* fin;
    bool recharge;  // the menu loaded again after a start without the other program, not the first start
    bool occupee;   // the start is refused as busy
  };
  const Cas cas[] = {
      {"écriture", "BEGIN IMMEDIATE; UPDATE actes SET notes = 'autre';", false, "COMMIT;", false, true},
      {"écriture déversée", "PRAGMA cache_size = 8; BEGIN; UPDATE actes SET comment = hex(randomblob(300));", false,
       "ROLLBACK;", false, true},
      {"lecture, mise à niveau", "BEGIN; SELECT count(*) > 0 FROM actes;", true, "COMMIT;", false, true},
      {"lecture, menu rechargé", "BEGIN; SELECT count(*) > 0 FROM actes;", false, "COMMIT;", true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Banc b;
    b.base_locale();
    {
      auto l = b.ouvre(QStringLiteral("bdd/releves.mdb"));
      l->begin();
      for (int i = 1; i <= 2000; ++i) ajoute_acte(*l, QStringLiteral("87085 N1795%1").arg(i, 4, 10, QLatin1Char('0')));
      if (c.mise_a_niveau) l->execute(QStringLiteral("UPDATE Technique SET libelle = '5.00' WHERE code = 'Version'"));
      l->commit();
      l->close();
    }
    if (c.recharge) b.demarre();
    AutreProgramme autre(b.dossier(QStringLiteral("bdd/releves.mdb")));
    const QString lu = autre.execute(QString::fromUtf8(c.tient));
    ASSERT_TRUE(lu.isEmpty() || lu == QStringLiteral("1")) << lu.toStdString();
    if (c.occupee) b.dialogues.attend_message(demarrage::kBaseOccupee);
    if (c.recharge)
      b.app.action([&] {
        b.menu().Unload();
        b.menu().Show();
      });
    else
      b.demarre();
    b.dialogues.verifie_tout_montre();
    if (!c.occupee) {
      EXPECT_TRUE(b.dialogues.boites().empty());
      EXPECT_TRUE(b.m.base_ouverte());
      EXPECT_TRUE(b.menu().Lcomencours.caption().isEmpty());
      EXPECT_EQ(autre.execute(QString::fromUtf8(c.fin)), QString());
      continue;
    }
    {
      const QString texte = b.dialogues.boites().back().texte;
      EXPECT_TRUE(texte.contains(QStringLiteral("occupée par un autre programme"))) << texte.toStdString();
      for (const char* mot : {"endommagée", "inutilisable", "Restauration", "L'action a échoué"})
        EXPECT_FALSE(texte.contains(QString::fromUtf8(mot))) << texte.toStdString();
      EXPECT_EQ(b.menu().Lcomencours.caption(), QStringLiteral("Base locale occupée par un autre programme"));
      EXPECT_FALSE(b.m.base_ouverte());
      EXPECT_EQ(autre.execute(QString::fromUtf8(c.fin)), QString());
      // The user's next gesture, with no box: the base is open and the start-up done.
      b.menu().Btncommencer.userClick();
      b.dialogues.verifie_tout_montre();
      EXPECT_TRUE(b.app.isLoaded<Fsauve>());
      EXPECT_TRUE(b.menu().Lcomencours.caption().isEmpty());
    }
    ASSERT_TRUE(b.m.base_ouverte());
    EXPECT_EQ(b.dialogues.boites().size(), 1u);
    EXPECT_EQ(
        b.m.base_en_cours->scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'Version'")).toString(),
        QStringLiteral("6.00"));
    EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE notes = 'autre'")).toLong(),
              QByteArray(c.nom) == "écriture" ? 2000 : 0);
  }
}

}  // namespace
