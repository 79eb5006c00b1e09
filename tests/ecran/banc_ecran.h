/*
 * Gives each screen test a running screen over the sample forms and access to the widgets behind
 * the model's controls. SetUp registers the form factories before launching the screen, then
 * installs the scripted dialogs and creates the sample folders. A test normally calls montre()
 * first, then sends Qt events to what vue() returns and compares model and widget.
 */
#pragma once
// The screen over the sample forms, in a program folder of its own, with scripted boxes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QtTest/QTest>

#include "commun/dialogues_scriptes.h"
#include "commun/dossier_temp.h"
#include "ecran/ecran.h"
#include "forme_exemple.h"

struct BancEcran : ::testing::Test {
  DossierTemporaire dossier;
  Application app;
  ecran::Ecran ecran;
  DialoguesScriptes dialogues;

  void SetUp() override {
    app.registerForm<Fprincipale>([this] { return std::make_unique<Fprincipale>(app); });
    app.registerForm<Fexemple>([this] { return std::make_unique<Fexemple>(app); });
    app.registerForm<Fautre>([this] { return std::make_unique<Fautre>(app); });
    app.registerForm<Fseparee>([this] { return std::make_unique<Fseparee>(app); });
    app.registerForm<Fpile<1>>([this] { return std::make_unique<Fpile<1>>(app); });
    app.registerForm<Fpile<2>>([this] { return std::make_unique<Fpile<2>>(app); });
    ecran.lance(app);
    app.setDialogs(&dialogues);
    QDir(dossier.chemin()).mkpath(QStringLiteral("actes/1789"));
    QDir(dossier.chemin()).mkpath(QStringLiteral("sauve"));
    // Opening for writing is enough to create the empty files; a failed ASSERT here makes
    // GoogleTest skip the test body.
    for (const char* f : {"actes/releve.txt", "actes/table.csv"}) {
      QFile fichier(dossier(QString::fromUtf8(f)));
      ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    }
  }
  void TearDown() override { ecran.fenetrePrincipale()->hide(); }

  Fexemple& montre() {
    app.form<Fprincipale>().Show();
    Fexemple& f = app.form<Fexemple>();
    f.Dossiers.setPath(dossier.chemin());
    f.Fichiers.setPath(dossier(QStringLiteral("actes")));
    ecran.rafraichit();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(ecran.fenetrePrincipale()));
    // A widget's hasFocus() is true only in the active window, so focus checks depend on this.
    ecran.fenetrePrincipale()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ecran.fenetrePrincipale()));
    QCoreApplication::processEvents();
    // Drops what showing and activating logged, so a test's journal starts with its own events.
    f.journal.clear();
    return f;
  }
  template <class W = QWidget>
  W* vue(Control& c) {
    // Null when the widget is not a W.
    return qobject_cast<W*>(ecran.widget(&c));
  }
};
