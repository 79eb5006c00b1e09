// The screen shows any form of the model: every kind of control at its design place, in its
// colours, inside its containers; the picture is written under the build folder to be looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QTableView>
#include <QtTest/QTest>

#include "banc_ecran.h"
#include "commun/dialogues_scriptes.h"
#include "commun/dossier_temp.h"
#include "ecran/conversions.h"
#include "ecran/ecran.h"
#include "ecran/widgets.h"

namespace {

using Ecran = BancEcran;

TEST_F(Ecran, FenetreVideTantQueLaFenetrePrincipaleNExistePas) {
  EXPECT_EQ(ecran.fenetrePrincipale()->windowTitle(), QStringLiteral("Lorvane"));
  EXPECT_TRUE(ecran.zoneMdi()->subWindowList().isEmpty());
  EXPECT_TRUE(ecran.fenetrePrincipale()->isVisible());
  app.form<Fprincipale>().Show();
  EXPECT_EQ(ecran.fenetrePrincipale()->windowTitle(), QStringLiteral("Lorvane - essai"));
  // The model reads the main window's real size (windows centre themselves on it).
  EXPECT_EQ(app.mainWindow()->width(), ecran::twips(ecran.fenetrePrincipale()->frameGeometry().width()));
  app.form<Fprincipale>().Unload();
  EXPECT_EQ(ecran.fenetrePrincipale()->windowTitle(), QStringLiteral("Lorvane"));
}

TEST_F(Ecran, ChaqueControleASaPlaceSesCouleursEtSonConteneur) {
  Fexemple& f = montre();
  EXPECT_DOUBLE_EQ(ecran::pointsParPouce(), 96.0);
  auto* sub = qobject_cast<QMdiSubWindow*>(ecran.fenetre(&f));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("Saisie d'un acte"));
  EXPECT_EQ(sub->pos(), QPoint(20, 20));                         // 15 twips a pixel
  EXPECT_EQ(ecran.surface(&f)->size(), QSize(640, 420));         // the client area is the design size
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);  // no control box

  // Every control but the timer has its widget, at its design geometry.
  for (Control* c : f.controls()) {
    QWidget* w = ecran.widget(c);
    if (c->kind() == ControlKind::Timer) {
      EXPECT_EQ(w, nullptr);
      continue;
    }
    ASSERT_NE(w, nullptr) << nomDe(*c).toStdString();
    if (c->kind() == ControlKind::Line) continue;
    EXPECT_EQ(w->geometry(), QRect(qRound(c->left() / 15.0), qRound(c->top() / 15.0), qRound(c->width() / 15.0),
                                   qRound(c->height() / 15.0)))
        << nomDe(*c).toStdString();
  }
  // Containers are parent widgets; the lines and the texts are the model's.
  EXPECT_EQ(ecran.widget(&f.Opt1_0)->parentWidget(), ecran.widget(&f.Cadre1));
  EXPECT_EQ(ecran.widget(&f.DansBoite)->parentWidget(), ecran.widget(&f.Boite));
  EXPECT_EQ(qobject_cast<QLabel*>(ecran.widget(&f.Etiq))->buddy(), ecran.widget(&f.Texte));
  EXPECT_EQ(qobject_cast<QGroupBox*>(ecran.widget(&f.Cadre1))->title(), QStringLiteral("Sexe"));
  EXPECT_EQ(qobject_cast<QListView*>(ecran.widget(&f.Liste))->model()->rowCount(), 4);
  EXPECT_EQ(qobject_cast<QListWidget*>(ecran.widget(&f.Fichiers))->count(), 2);
  EXPECT_EQ(qobject_cast<QTableView*>(ecran.widget(&f.Grille))->model()->index(2, 2).data().toString(),
            QStringLiteral("Martin"));
  EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(ecran.widget(&f.Sortie))->toPlainText().contains("Dupont Jean"));
  EXPECT_EQ(ecran.widget(&f.Texte)->toolTip(), QStringLiteral("Le nom de famille"));
  EXPECT_TRUE(ecran.widget(&f.Etiq)->font().bold());

  QImage image = sub->grab().toImage();
  const QString png = QStringLiteral(LORVANE_BUILD "/ecran/forme_exemple.png");
  QDir().mkpath(QFileInfo(png).path());
  ASSERT_TRUE(image.save(png));
  // Colours &H00BBGGRR&: the yellow box, the grey form.
  const QPoint boite = ecran.widget(&f.Boite)->mapTo(sub, QPoint(150, 50));
  EXPECT_EQ(image.pixelColor(boite), QColor(0xFF, 0xFF, 0x80));
  const QPoint fond = ecran.surface(&f)->mapTo(sub, QPoint(5, ecran.surface(&f)->height() - 5));
  EXPECT_EQ(image.pixelColor(fond), QColor(0xE0, 0xE0, 0xE0));
  QImage entiere = ecran.fenetrePrincipale()->grab().toImage();
  ASSERT_TRUE(entiere.save(QStringLiteral(LORVANE_BUILD "/ecran/fenetre_principale.png")));
}

TEST_F(Ecran, LesProprietesEcritesParLeCodeSuiventALEcran) {
  Fexemple& f = montre();
  // Geometry set at run time, in twips.
  f.Btnok.setLeft(1500);
  EXPECT_EQ(ecran.widget(&f.Btnok)->x(), 100);
  f.setCaption(QStringLiteral("Autre titre"));
  EXPECT_EQ(ecran.fenetre(&f)->windowTitle(), QStringLiteral("Autre titre"));
  // Hiding a frame hides its children; disabling one disables them.
  f.Cadre1.setVisible(false);
  EXPECT_FALSE(ecran.widget(&f.Opt1_0)->isVisible());
  f.Cadre1.setVisible(true);
  EXPECT_TRUE(ecran.widget(&f.Opt1_0)->isVisible());
  f.Cadre1.setEnabled(false);
  EXPECT_FALSE(ecran.widget(&f.Opt1_1)->isEnabled());
  // A frame brought in front of another control at the same place.
  f.Boite.move(120, 1800, 2300, 1100);
  f.Boite.zOrder(0);
  QWidget* parent = ecran.surface(&f);
  auto rang = [parent](QWidget* w) { return parent->children().indexOf(w); };
  EXPECT_GT(rang(ecran.widget(&f.Boite)), rang(ecran.widget(&f.Cadre1)));
  f.Cadre1.zOrder(0);
  EXPECT_GT(rang(ecran.widget(&f.Cadre1)), rang(ecran.widget(&f.Boite)));
  // Texts, values, lists, the grid, the printed lines.
  f.Texte.setText(QStringLiteral("Dupont"));
  EXPECT_EQ(qobject_cast<QLineEdit*>(ecran.widget(&f.Texte))->text(), QStringLiteral("Dupont"));
  f.Memo.setText(QStringLiteral("ligne 1\r\nligne 2"));
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(ecran.widget(&f.Memo))->toPlainText(), QStringLiteral("ligne 1\nligne 2"));
  f.Case.setValue(1);
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(ecran.widget(&f.Case))->isChecked());
  f.Opt1_1.setValue(true);
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(ecran.widget(&f.Opt1_1))->isChecked());
  f.Opt1_0.setValue(true);
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(ecran.widget(&f.Opt1_1))->isChecked());
  f.Liste.clear();
  for (int i = 0; i < 300; ++i) f.Liste.addItem(QString::number(i));
  f.Liste.setListIndex(250);
  ecran.rafraichit();
  auto* liste = qobject_cast<QListView*>(ecran.widget(&f.Liste));
  EXPECT_EQ(liste->model()->rowCount(), 300);
  EXPECT_EQ(liste->currentIndex().row(), 250);
  EXPECT_TRUE(liste->selectionModel()->isRowSelected(250));
  f.Choix.setListIndex(1);
  EXPECT_EQ(qobject_cast<QComboBox*>(ecran.widget(&f.Choix))->currentText(), QString::fromUtf8("Mariage"));
  f.Combo.setText(QStringLiteral("Autre"));
  EXPECT_EQ(qobject_cast<QComboBox*>(ecran.widget(&f.Combo))->currentText(), QStringLiteral("Autre"));
  f.Grille.addItem(QStringLiteral("\t01/01/1791\tDurand\tPaul"));
  ecran.rafraichit();
  EXPECT_EQ(qobject_cast<QTableView*>(ecran.widget(&f.Grille))->model()->rowCount(), 4);
  f.Sortie.cls();
  f.Sortie.print(QStringLiteral("Total : 3 actes"));
  ecran.rafraichit();
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(ecran.widget(&f.Sortie))->toPlainText(), QStringLiteral("Total : 3 actes"));
  f.Texte.setBackColor(0x000000FF);
  EXPECT_EQ(ecran.widget(&f.Texte)->palette().color(QPalette::Base), QColor(0xFF, 0, 0));
}

// A disabled control draws its text greyed, whatever its own colour: the user sees it is out of reach.
TEST_F(Ecran, UnControleDesactiveEstGrise) {
  Fexemple& f = montre();
  auto plus_sombre = [this](const Control* c) {
    const QImage im = ecran.image(c);
    int g = 255;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x) g = std::min(g, qGray(im.pixel(x, y)));
    return g;
  };
  for (Control* c : std::initializer_list<Control*>{&f.Btnok, &f.Etiq}) {
    EXPECT_LT(plus_sombre(c), 80) << nomDe(*c).toStdString();
    c->setEnabled(false);
    ecran.rafraichit();
    EXPECT_GT(plus_sombre(c), 110) << nomDe(*c).toStdString();
    c->setEnabled(true);
    ecran.rafraichit();
    EXPECT_LT(plus_sombre(c), 80) << nomDe(*c).toStdString();
  }
}

TEST_F(Ecran, LeMenuPrincipalVientDesElementsDeMenu) {
  montre();
  QMenuBar* barre = ecran.fenetrePrincipale()->menuBar();
  ASSERT_EQ(barre->actions().size(), 2);
  EXPECT_EQ(barre->actions()[0]->text(), QStringLiteral("&Fichier"));
  ASSERT_NE(barre->actions()[0]->menu(), nullptr);
  const auto items = barre->actions()[0]->menu()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_TRUE(items[1]->isSeparator());
  Fprincipale& p = app.form<Fprincipale>();
  items[2]->trigger();
  EXPECT_EQ(p.journal, QStringList{"Quitter.Click"});
  p.Ouvrir.setEnabled(false);
  EXPECT_FALSE(items[0]->isEnabled());
  p.Saisie.setCaption(QStringLiteral("&Saisie des actes"));
  EXPECT_EQ(barre->actions()[1]->text(), QStringLiteral("&Saisie des actes"));
}

// A list's lines lie where a plain list of lines of one size puts them, the same lines added, taken
// out and made anew: as wide as the widest line, not the last.
TEST_F(Ecran, UneListeDisposeSesLignesCommeUneListeDeLignesEgales) {
  Fexemple& f = montre();
  auto* l = vue<QListView>(f.Liste);
  f.Liste.clear();
  QStringListModel lignes;
  QListView temoin;
  temoin.setUniformItemSizes(true);
  temoin.setModel(&lignes);
  temoin.setItemDelegate(new ecran::ElementVue(&temoin));
  auto ajoute = [&](const QString& t, int i) {
    f.Liste.addItem(t, i);
    lignes.insertRows(i, 1);
    lignes.setData(lignes.index(i, 0), t);
  };
  auto retire = [&](int i) {
    f.Liste.removeItem(i);
    lignes.removeRows(i, 1);
  };
  const QString longue = QStringLiteral("B17800001---12/05/1780---") + QString(120, QLatin1Char('M'));
  const std::pair<const char*, std::function<void()>> etapes[] = {
      {"300 lines",
       [&] {
         for (int i = 0; i < 300; ++i) ajoute(QString::number(i), i);
       }},
      {"a long last line", [&] { ajoute(longue, 300); }},
      {"a line taken out", [&] { retire(150); }},
      {"the long line taken out", [&] { retire(f.Liste.listCount() - 1); }},
      {"a long first line", [&] { ajoute(longue, 0); }},
      {"the list made anew",
       [&] {
         f.Liste.clear();
         for (int i = 0; i < 40; ++i) f.Liste.addItem(QString::number(i));
         QStringList texte;
         for (int i = 0; i < 40; ++i) texte << QString::number(i);
         lignes.setStringList(texte);
       }},
  };
  for (const auto& [etape, geste] : etapes) {
    geste();
    ecran.rafraichit();
    temoin.setFont(l->font());
    temoin.resize(l->size());
    temoin.show();
    QCoreApplication::processEvents();
    const int n = lignes.rowCount();
    ASSERT_EQ(l->model()->rowCount(), n) << etape;
    for (int r : {0, n / 2, n - 1}) {
      ASSERT_EQ(l->model()->index(r, 0).data().toString(), lignes.index(r, 0).data().toString()) << etape;
      EXPECT_EQ(l->visualRect(l->model()->index(r, 0)), temoin.visualRect(lignes.index(r, 0))) << etape << " " << r;
    }
    EXPECT_EQ(l->horizontalScrollBar()->maximum(), temoin.horizontalScrollBar()->maximum()) << etape;
    EXPECT_EQ(l->verticalScrollBar()->maximum(), temoin.verticalScrollBar()->maximum()) << etape;
  }
}

// A list box draws the accent of its capitals whole, whatever its font and size: a line of "É" has as
// much more ink than a line of "E" in the list as when both are drawn freely; and its accent is dark
// above the letter whenever a hinting of the face draws it so.
TEST_F(Ecran, UneListeMontreLAccentDesCapitales) {
  Fexemple& f = montre();
  f.Liste.clear();
  f.Liste.addItem(QStringLiteral("ÉÉÉÉÉÉ"));
  f.Liste.addItem(QStringLiteral("EEEEEE"));
  const auto encre = [](const QImage& image, const QRect& zone) {
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x) n += qGray(image.pixel(x, y)) < 160;
    return n;
  };
  const auto haut_sombre = [](const QImage& image, const QRect& zone) {
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x)
        if (qGray(image.pixel(x, y)) < 128) return y - zone.top();
    return zone.height();
  };
  const auto dessin_libre = [](const QFont& police, const QString& texte) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(police);
    p.setPen(Qt::black);
    p.drawText(20, 100, texte);
    return image;
  };
  for (const double taille : {5.0, 6.0, 7.0, 8.25, 10.0, 12.0, 14.0}) {
    f.Liste.setFont(Font{QStringLiteral("MS Sans Serif"), taille});
    ecran.rafraichit();
    QCoreApplication::processEvents();
    auto* l = vue<QListView>(f.Liste);
    ASSERT_EQ(l->model()->rowCount(), 2);
    const QImage vue = l->viewport()->grab().toImage();
    const QRect accent = l->visualRect(l->model()->index(0, 0)), sans = l->visualRect(l->model()->index(1, 0));
    const QImage libre_accent = dessin_libre(l->font(), QStringLiteral("ÉÉÉÉÉÉ"));
    const QImage libre_sans = dessin_libre(l->font(), QStringLiteral("EEEEEE"));
    EXPECT_GE(encre(vue, accent) - encre(vue, sans),
              (encre(libre_accent, libre_accent.rect()) - encre(libre_sans, libre_sans.rect())) / 2)
        << taille;
    bool possible = false;
    for (const QFont::HintingPreference h :
         {QFont::PreferDefaultHinting, QFont::PreferFullHinting, QFont::PreferNoHinting}) {
      QFont q = l->font();
      q.setHintingPreference(h);
      const QImage a = dessin_libre(q, QStringLiteral("É")), e = dessin_libre(q, QStringLiteral("E"));
      possible = possible || haut_sombre(a, a.rect()) < haut_sombre(e, e.rect());
    }
    if (possible) {
      EXPECT_LT(haut_sombre(vue, accent), haut_sombre(vue, sans)) << taille;
    }
  }
}

// A large area drawn (the backing store of a window, a translucent fill a thousand lines high) takes one thread of
// Qt's pool at most: the tasks of its bands are not spread over threads that a busy machine makes wait.
TEST(Rendu, UnGrandRemplissageNePrendQuUnFilDeQt) {
  QImage image(1200, 1000, QImage::Format_ARGB32_Premultiplied);
  for (int i = 0; i < 5; ++i) {
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(20, 40, 200, 100 + i));
  }
  int fils = 0;
  for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(QStringLiteral("/proc/self/task/%1/comm").arg(t));
    if (f.open(QIODevice::ReadOnly) && f.readAll().startsWith("Thread (pooled)")) ++fils;
  }
  EXPECT_LE(fils, 1);
}

}  // namespace
