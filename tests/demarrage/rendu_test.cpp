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
