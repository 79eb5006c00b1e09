// The main window with the main menu, drawn offscreen in user and administrator mode; the
// pictures are written under the build folder to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QtTest/QTest>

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
    QMainWindow* principale = e.fenetrePrincipale();
    principale->resize(1100, 780);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principale));
    QCoreApplication::processEvents();

    Fmenu& f = b.menu();
    QWidget* cadre = e.widget(&f.Frameadm);
    ASSERT_NE(cadre, nullptr);
    EXPECT_EQ(cadre->isVisible(), admin);
    EXPECT_EQ(e.widget(&f.C23)->isVisible(), admin);
    EXPECT_TRUE(e.widget(&f.Btnsaisie)->isVisible());
    EXPECT_EQ(principale->windowTitle(), b.app.form<Fprinc>().caption());
    EXPECT_FALSE(principale->menuBar()->actions().isEmpty());

    const QImage image = principale->grab().toImage();
    EXPECT_GT(image.width(), 0);
    const QString png = QStringLiteral(LORVANE_BUILD "/demarrage/") +
                        (admin ? QStringLiteral("fmenu_administrateur.png") : QStringLiteral("fmenu_utilisateur.png"));
    QDir().mkpath(QFileInfo(png).path());
    ASSERT_TRUE(image.save(png));
    principale->hide();
  }
}

}  // namespace
