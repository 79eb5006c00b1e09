// The main window with the main menu, drawn offscreen in user and administrator mode; the
// pictures are written under the build folder to be looked at.
#include <gtest/gtest.h>

#include "banc.h"
#include "ecran/ecran.h"

namespace {

TEST(Rendu, MenuPrincipalDansLesDeuxModes) {
  for (const bool admin : {false, true}) {
    Banc b;
    ecran::Ecran e;
    e.lance(b.app);
    b.app.setDialogs(&b.dialogues);
    if (admin) b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
    b.demarre();
    e.rafraichit();
    ASSERT_TRUE(e.montrePrincipale(1100, 780));

    Fmenu& f = b.menu();
    ASSERT_NE(e.widget(&f.Frameadm), nullptr);
    EXPECT_EQ(e.estVisible(&f.Frameadm), admin);
    EXPECT_EQ(e.estVisible(&f.C23), admin);
    EXPECT_TRUE(e.estVisible(&f.Btnsaisie));
    EXPECT_EQ(e.titrePrincipal(), b.app.form<Fprinc>().caption());
    EXPECT_GT(e.nombreMenus(), 0);

    const QString png = QStringLiteral(LORVANE_BUILD "/demarrage/") +
                        (admin ? QStringLiteral("fmenu_administrateur.png") : QStringLiteral("fmenu_utilisateur.png"));
    EXPECT_GT(e.photographie(nullptr, png), 0);
    e.cachePrincipale();
  }
}

}  // namespace

namespace {

// Without a usable base the main window still has its menu, and the main menu its buttons.
TEST(Rendu, MenuSansBase) {
  Banc b;
  ecran::Ecran e;
  e.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  QFile f(b.dossier(QStringLiteral("bdd/releves.mdb")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("pas une base");
  f.close();
  b.dialogues.attend_message(b.dossier(QStringLiteral("bdd/releves.mdb")));
  b.demarre();
  e.rafraichit();
  ASSERT_TRUE(e.montrePrincipale(1100, 780));
  Fmenu& m = b.menu();
  EXPECT_TRUE(e.estVisible(&m.Btnrestaure));
  EXPECT_TRUE(e.estVisible(&m.Btnfermer));
  EXPECT_FALSE(e.estVisible(&m.Frameadm));
  EXPECT_GT(e.nombreMenus(), 0);
  EXPECT_GT(e.photographie(nullptr, QStringLiteral(LORVANE_BUILD "/demarrage/fmenu_sans_base.png")), 0);
  e.cachePrincipale();
}

}  // namespace
