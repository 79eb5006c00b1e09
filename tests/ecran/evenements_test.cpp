// Real Qt events on the screen reach the model with the same semantics as in the model's tests:
// the model alone changes a text, a click moves the focus first, choosing an item runs Click.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <clocale>
#include <functional>
#include <string>

#include "banc_ecran.h"
#include "ecran/dialogues_qt.h"
#include "ecran/widgets.h"

namespace {

using Evenements = BancEcran;

// Types any text, accented letters included, as real key events.
void tape(QWidget* w, const QString& texte) {
  for (QChar c : texte) {
    if (c.unicode() < 128)
      QTest::keyClick(w, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  }
}

// Typing on the screen: every case starts from an empty, focused Texte.
TEST_F(Evenements, LaFrappePasseParLeModele) {
  struct Cas {
    const char* nom;
    std::function<void(Fexemple&)> prepare;
    std::function<void(QWidget*)> frappe;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {"simple", {}, [](QWidget* w) { QTest::keyClicks(w, "Dupont"); }, "Dupont"},
      {"accents", {}, [](QWidget* w) { tape(w, QString::fromUtf8("Aubigné")); }, QString::fromUtf8("Aubigné")},
      {"key press remplace",
       [](Fexemple& f) {
         f.Texte.KeyPress = [](int& k) {
           if (k >= 'a' && k <= 'z') k -= 32;
         };
       },
       [](QWidget* w) { QTest::keyClicks(w, "abc"); }, "ABC"},
      {"key press annule",
       [](Fexemple& f) {
         f.Texte.KeyPress = [](int& k) {
           if (k >= '0' && k <= '9') k = 0;
         };
       },
       [](QWidget* w) { QTest::keyClicks(w, "a1b2"); }, "ab"},
      {"MaxLength", [](Fexemple& f) { f.Texte.setMaxLength(3); }, [](QWidget* w) { QTest::keyClicks(w, "abcdef"); },
       "abc"},
      {"verrouillée", [](Fexemple& f) { f.Texte.setLocked(true); }, [](QWidget* w) { QTest::keyClicks(w, "abc"); }, ""},
      {"retour arrière",
       {},
       [](QWidget* w) {
         QTest::keyClicks(w, "abcd");
         QTest::keyClick(w, Qt::Key_Backspace);
       },
       "abc"},
      {"curseur",
       {},
       [](QWidget* w) {
         QTest::keyClicks(w, "ac");
         QTest::keyClick(w, Qt::Key_Left);
         QTest::keyClicks(w, "b");
         QTest::keyClick(w, Qt::Key_Home);
         QTest::keyClick(w, Qt::Key_Delete);
       },
       "bc"},
      {"sélection remplacée",
       {},
       [](QWidget* w) {
         QTest::keyClicks(w, "abcd");
         QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
         QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
         QTest::keyClicks(w, "X");
       },
       "abX"},
      {"caractère de contrôle", {}, [](QWidget* w) { QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier); }, ""},
      {"AltGr",
       {},
       [](QWidget* w) {
         QTest::sendKeyEvent(QTest::Click, w, Qt::Key_At, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
       },
       "@"},
      {"le Change réécrit", [](Fexemple& f) { f.Texte.Change = [&f] { f.Texte.setText(f.Texte.text().toUpper()); }; },
       [](QWidget* w) { QTest::keyClicks(w, "dupont"); }, "DUPONT"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Fexemple& f = montre();
    if (c.prepare) c.prepare(f);
    f.Texte.setFocus();
    QWidget* w = vue(f.Texte);
    ASSERT_TRUE(w->hasFocus());
    c.frappe(w);
    EXPECT_EQ(f.Texte.text(), c.attendu);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w)->text(), c.attendu);  // the screen shows the model's text
    f.Unload();
  }
}

TEST_F(Evenements, KeyPressPuisChangeSurUneVraieTouche) {
  Fexemple& f = montre();
  f.Texte.setFocus();
  f.journal.clear();
  QTest::keyClicks(vue(f.Texte), "Du");
  EXPECT_EQ(f.journal, (QStringList{"Texte.KeyPress 68", "Texte.Change D", "Texte.KeyPress 117", "Texte.Change Du"}));
  // A locked box still runs KeyPress.
  f.Texte.setLocked(true);
  f.journal.clear();
  QTest::keyClicks(vue(f.Texte), "x");
  EXPECT_EQ(f.journal, QStringList{"Texte.KeyPress 120"});
}

TEST_F(Evenements, EntreeEtEchapEtLignes) {
  Fexemple& f = montre();
  // Enter in a one-line box clicks the default button, Escape the cancel one.
  f.Texte.setFocus();
  f.journal.clear();
  QTest::keyClick(vue(f.Texte), Qt::Key_Return);
  QTest::keyClick(vue(f.Texte), Qt::Key_Escape);
  EXPECT_EQ(f.journal, (QStringList{"Btnok.Click", "Btnannuler.Click"}));
  EXPECT_EQ(f.Texte.text(), "");
  // Enter in a multi-line box inserts CR LF.
  f.Memo.setFocus();
  f.journal.clear();
  QTest::keyClicks(vue(f.Memo), "a");
  QTest::keyClick(vue(f.Memo), Qt::Key_Return);
  QTest::keyClicks(vue(f.Memo), "b");
  EXPECT_EQ(f.Memo.text(), "a\r\nb");
  EXPECT_EQ(vue<QPlainTextEdit>(f.Memo)->toPlainText(), "a\nb");
  EXPECT_FALSE(f.journal.contains("Btnok.Click"));
  // The caret after the line break lands where the model put it.
  QTest::keyClicks(vue(f.Memo), "c");
  EXPECT_EQ(f.Memo.text(), "a\r\nbc");
}

TEST_F(Evenements, UnClicSurUnBoutonDeplaceDAbordLeFocus) {
  Fexemple& f = montre();
  f.Texte.setFocus();
  f.journal.clear();
  QTest::mouseClick(vue(f.Btnok), Qt::LeftButton);
  EXPECT_EQ(f.journal, (QStringList{"Texte.LostFocus", "Btnok.GotFocus", "Btnok.Click"}));
  EXPECT_TRUE(vue(f.Btnok)->hasFocus());
  // A label takes no focus.
  f.journal.clear();
  QTest::mouseClick(vue(f.Etiq), Qt::LeftButton);
  EXPECT_EQ(f.journal, QStringList{"Etiq.Click"});
  EXPECT_TRUE(f.Btnok.hasFocus());
  // A LostFocus that takes the focus back: the model decides, the screen follows.
  f.Texte.setFocus();
  f.Texte.LostFocus = [&f] { f.Texte.setFocus(); };
  f.journal.clear();
  QTest::mouseClick(vue(f.Case), Qt::LeftButton);
  EXPECT_TRUE(f.Texte.hasFocus());
  EXPECT_TRUE(vue(f.Texte)->hasFocus());
}

TEST_F(Evenements, UnClicDansUneZoneDeTexteDonneLeFocus) {
  Fexemple& f = montre();
  f.Texte.setFocus();
  f.journal.clear();
  QTest::mouseClick(vue(f.Memo)->findChild<QWidget*>("qt_scrollarea_viewport"), Qt::LeftButton);
  EXPECT_EQ(f.journal, (QStringList{"Texte.LostFocus", "Memo.GotFocus"}));
  EXPECT_TRUE(f.Memo.hasFocus());
  f.journal.clear();
  QTest::mouseDClick(vue(f.Texte), Qt::LeftButton);
  EXPECT_EQ(f.journal, (QStringList{"Memo.LostFocus", "Texte.GotFocus", "Texte.DblClick"}));
}

TEST_F(Evenements, TabSuitLOrdreDuModele) {
  Fexemple& f = montre();
  f.Texte.setFocus();
  QTest::keyClick(vue(f.Texte), Qt::Key_Tab);
  EXPECT_TRUE(f.Memo.hasFocus());
  EXPECT_TRUE(vue(f.Memo)->hasFocus());
  QTest::keyClick(vue(f.Memo), Qt::Key_Tab);
  EXPECT_TRUE(f.Combo.hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(f.Memo.hasFocus());
  EXPECT_TRUE(vue(f.Memo)->hasFocus());
}

// A box shows its selection while it has the focus only, as the platform's do; the model keeps it.
TEST_F(Evenements, SeuleLaBoiteQuiALeFocusMontreSaSelection) {
  Fexemple& f = montre();
  f.Texte.setText(QStringLiteral("Martin"));
  f.Texte.setFocus();
  QTest::keyClick(vue(f.Texte), Qt::Key_Tab);
  QTest::keyClick(vue(f.Memo), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(f.Texte.hasFocus());
  EXPECT_EQ(vue<QLineEdit>(f.Texte)->selectedText(), QStringLiteral("Martin"));
  QTest::keyClick(vue(f.Texte), Qt::Key_Tab);
  EXPECT_FALSE(vue<QLineEdit>(f.Texte)->hasSelectedText());
  // Selected by code while another box has the focus: still not shown.
  f.Texte.setSelStart(1);
  f.Texte.setSelLength(3);
  ecran.rafraichit();
  EXPECT_FALSE(vue<QLineEdit>(f.Texte)->hasSelectedText());
  f.Texte.setFocus();
  EXPECT_EQ(vue<QLineEdit>(f.Texte)->selectedText(), QStringLiteral("art"));
}

TEST_F(Evenements, ChoisirUnElementDUneListeDeroulanteLanceClick) {
  Fexemple& f = montre();
  auto* cb = vue<QComboBox>(f.Combo);
  f.Combo.DropDown = [&f] { f.journal << "Combo.DropDown"; };
  cb->showPopup();
  EXPECT_EQ(f.journal, (QStringList{"Texte.LostFocus", "Combo.GotFocus", "Combo.DropDown"}));
  QAbstractItemView* v = cb->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v->window()));
  f.journal.clear();
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
  EXPECT_EQ(f.Combo.text(), QString::fromUtf8("Mariage"));
  EXPECT_EQ(f.Combo.listIndex(), 1);
  EXPECT_TRUE(f.journal.contains(QString::fromUtf8("Combo.Change Mariage")));
  EXPECT_EQ(f.journal.last(), "Combo.Click");
  EXPECT_EQ(cb->currentText(), QString::fromUtf8("Mariage"));
  // The arrows walk the list as choices; typing in the box runs Change only.
  f.journal.clear();
  QTest::keyClick(cb, Qt::Key_Down);
  EXPECT_EQ(f.Combo.text(), QString::fromUtf8("Sépulture"));
  EXPECT_EQ(f.journal.last(), "Combo.Click");
  f.journal.clear();
  QTest::keyClick(cb, Qt::Key_End);
  QTest::keyClicks(cb, "s");
  EXPECT_EQ(f.Combo.text(), QString::fromUtf8("Sépultures"));
  EXPECT_FALSE(f.journal.contains("Combo.Click"));
  EXPECT_EQ(cb->currentText(), QString::fromUtf8("Sépultures"));
  // A list-only combo: a letter picks the next line starting with it.
  f.journal.clear();
  QTest::keyClicks(vue(f.Choix), "m");
  EXPECT_EQ(f.Choix.text(), QString::fromUtf8("Mariage"));
  EXPECT_EQ(vue<QComboBox>(f.Choix)->currentText(), QString::fromUtf8("Mariage"));
  EXPECT_EQ(f.journal.last(), "Choix.Click");
  // A locked combo keeps its list closed.
  f.Choix.setLocked(true);
  auto* choix = vue<QComboBox>(f.Choix);
  choix->showPopup();
  EXPECT_FALSE(choix->view()->isVisible());
}

TEST_F(Evenements, ListesCasesOptionsEtGrille) {
  Fexemple& f = montre();
  auto* l = vue<QListView>(f.Liste);
  auto ligne = [](QListView* v, int i) { return v->visualRect(v->model()->index(i, 0)).center(); };
  auto selectionnee = [](QListView* v, int i) { return v->selectionModel()->isRowSelected(i); };
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, ligne(l, 2));
  EXPECT_EQ(f.Liste.listIndex(), 2);
  EXPECT_EQ(f.journal.last(), QString::fromUtf8("Liste.Click D'Aubigné"));
  EXPECT_TRUE(selectionnee(l, 2));
  QTest::keyClick(l, Qt::Key_Down);
  EXPECT_EQ(f.journal.last(), QString::fromUtf8("Liste.Click Martin"));
  EXPECT_TRUE(selectionnee(l, 3));
  EXPECT_FALSE(selectionnee(l, 2));
  // A line the model changes shows changed, the list keeping its length.
  f.Liste.setList(3, QStringLiteral("Martinet"));
  ecran.rafraichit();
  EXPECT_EQ(l->model()->index(3, 0).data().toString(), QStringLiteral("Martinet"));
  EXPECT_TRUE(selectionnee(l, 3));

  // An extended list: click, shift click a range, ctrl click one more; the current line apart.
  auto* c = vue<QListView>(f.Communes);
  auto clic = [c, ligne](int i, Qt::KeyboardModifiers m = {}) {
    QTest::mouseClick(c->viewport(), Qt::LeftButton, m, ligne(c, i));
  };
  clic(1);
  clic(3, Qt::ShiftModifier);
  clic(0, Qt::ControlModifier);
  std::vector<bool> choisies;
  for (int i = 0; i < 5; ++i) choisies.push_back(f.Communes.selected(i));
  EXPECT_EQ(choisies, (std::vector<bool>{true, true, true, true, false}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(selectionnee(c, i), choisies[i]) << i;
  EXPECT_EQ(f.Communes.listIndex(), 0);
  EXPECT_EQ(c->currentIndex().row(), 0);
  clic(2, Qt::ControlModifier);
  EXPECT_FALSE(f.Communes.selected(2));
  EXPECT_FALSE(selectionnee(c, 2));

  QTest::mouseClick(vue(f.Case), Qt::LeftButton);
  EXPECT_EQ(f.Case.value(), 1);
  EXPECT_EQ(f.journal.last(), "Case.Click 1");
  QTest::keyClick(vue(f.Case), Qt::Key_Space);
  EXPECT_EQ(f.Case.value(), 0);
  EXPECT_FALSE(vue<QAbstractButton>(f.Case)->isChecked());

  QTest::mouseClick(vue(f.Opt1_0), Qt::LeftButton);
  QTest::mouseClick(vue(f.Opt1_1), Qt::LeftButton);
  EXPECT_FALSE(f.Opt1_0.value());
  EXPECT_TRUE(f.Opt1_1.value());
  EXPECT_FALSE(vue<QAbstractButton>(f.Opt1_0)->isChecked());
  EXPECT_TRUE(vue<QAbstractButton>(f.Opt1_1)->isChecked());
  // Clicking a chosen option again changes nothing.
  QTest::mouseClick(vue(f.Opt1_1), Qt::LeftButton);
  EXPECT_TRUE(vue<QAbstractButton>(f.Opt1_1)->isChecked());

  auto* t = vue<QTableView>(f.Grille);
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(2, 2)).center());
  EXPECT_EQ(f.journal.last(), "Grille.Click 2 2");
  QTest::keyClick(t, Qt::Key_Up);
  EXPECT_EQ(f.journal.last(), "Grille.Click 1 2");
  // A click on the fixed row picks columns; shift extends.
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 1)).center());
  QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ShiftModifier, t->visualRect(t->model()->index(0, 3)).center());
  EXPECT_EQ(f.Grille.col(), 1);
  EXPECT_EQ(f.Grille.colSel(), 3);
  const int choisie = ecran::ModeleGrille::roleChoisie;
  EXPECT_TRUE(t->model()->index(1, 2).data(choisie).toBool());  // whole columns show picked
  EXPECT_TRUE(t->model()->index(2, 3).data(choisie).toBool());
  EXPECT_FALSE(t->model()->index(2, 0).data(choisie).toBool());
}

// A list box and a combo box follow their lines: a line put in, taken out or rewritten is that row
// of the view, the view's other rows and current line kept; lines set again as they were leave the
// view as it is; only other lines made anew start it over.
TEST_F(Evenements, LesListesSuiventLeursLignesSansRepartirDeZero) {
  Fexemple& f = montre();
  auto* l = vue<QListView>(f.Liste);
  auto* cb = vue<QComboBox>(f.Combo);
  QAbstractItemModelTester verif_liste(l->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester verif_combo(cb->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  struct Signaux {
    QSignalSpy remises, inserees, retirees, changees;
    explicit Signaux(QAbstractItemModel* m)
        : remises(m, &QAbstractItemModel::modelReset),
          inserees(m, &QAbstractItemModel::rowsInserted),
          retirees(m, &QAbstractItemModel::rowsRemoved),
          changees(m, &QAbstractItemModel::dataChanged) {}
    // "resets inserted removed rewritten", then counted afresh.
    std::string releve() {
      const QString r = QStringLiteral("%1 %2 %3 %4")
                            .arg(remises.count())
                            .arg(inserees.count())
                            .arg(retirees.count())
                            .arg(changees.count());
      for (QSignalSpy* s : {&remises, &inserees, &retirees, &changees}) s->clear();
      return r.toStdString();
    }
  } liste(l->model()), combo(cb->model());
  auto lignes = [](QAbstractItemModel* m) {
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, 0).data().toString();
    return r;
  };

  f.Liste.setListIndex(3);
  ecran.rafraichit();
  liste.releve();
  f.Liste.removeItem(0);
  f.Liste.addItem(QStringLiteral("Zola"));
  f.Liste.setList(1, QStringLiteral("Dubois"));
  ecran.rafraichit();
  EXPECT_EQ(liste.releve(), "0 1 1 1");
  EXPECT_EQ(lignes(l->model()), (QStringList{"Durand", "Dubois", "Martin", "Zola"}));
  EXPECT_EQ(l->currentIndex().row(), 2);
  EXPECT_TRUE(l->selectionModel()->isRowSelected(2));
  // Filled again with what it holds: the view untouched; with other lines: started over once.
  f.Liste.setItems(QStringList{"Durand", "Dubois", "Martin", "Zola"});
  ecran.rafraichit();
  EXPECT_EQ(liste.releve(), "0 0 0 0");
  f.Liste.setItems(QStringList{"Durand", "Martin"});
  ecran.rafraichit();
  EXPECT_EQ(liste.releve(), "1 0 0 0");
  EXPECT_EQ(lignes(l->model()), (QStringList{"Durand", "Martin"}));

  f.Combo.setText(QString::fromUtf8("Sépulture"));
  ecran.rafraichit();
  combo.releve();
  f.Combo.removeItem(0);
  f.Combo.addItem(QStringLiteral("Décès"), 1);
  ecran.rafraichit();
  EXPECT_EQ(combo.releve(), "0 1 1 0");
  EXPECT_EQ(lignes(cb->model()), (QStringList{"Mariage", "Décès", "Sépulture"}));
  EXPECT_EQ(cb->currentIndex(), 2);
  EXPECT_EQ(cb->currentText(), QString::fromUtf8("Sépulture"));
  // Emptied and filled again from code: the box shows the model's text, no line of its own chosen.
  f.Combo.clearList();
  for (const char* s : {"Baptême", "Mariage"}) f.Combo.addItem(QString::fromUtf8(s));
  ecran.rafraichit();
  EXPECT_EQ(combo.releve(), "1 0 0 0");
  EXPECT_EQ(cb->currentIndex(), -1);
  EXPECT_EQ(cb->currentText(), QString::fromUtf8("Sépulture"));
}

// Every kind of list paints its selection while it has the focus only, as boxes do; without it a
// chosen line keeps a dotted frame, and the model keeps the choice for when the focus comes back.
TEST_F(Evenements, UneListeSansLeFocusNePeintPasSaSelection) {
  Fexemple& f = montre();
  f.Liste.setListIndex(1);
  f.Communes.setSelected(2, true);
  f.Fichiers.setListIndex(0);
  f.Grille.setRow(1);
  f.Grille.setCol(1);
  f.Grille.setRowSel(2);
  f.Grille.setColSel(3);
  ecran.rafraichit();
  vue<QListWidget>(f.Dossiers)->item(1)->setSelected(true);
  auto choisis = [this](Control& c) {
    auto* v = vue<QAbstractItemView>(c);
    const QImage image = v->viewport()->grab().toImage();
    const QRgb surligne = v->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == surligne;
    return n;
  };
  for (Control* c : std::initializer_list<Control*>{&f.Liste, &f.Communes, &f.Fichiers, &f.Dossiers, &f.Grille}) {
    SCOPED_TRACE(c->name().toStdString());
    f.Texte.setFocus();
    ASSERT_TRUE(vue(f.Texte)->hasFocus());
    EXPECT_EQ(choisis(*c), 0);
    c->setFocus();
    ASSERT_TRUE(vue(*c)->hasFocus());
    EXPECT_GT(choisis(*c), 0);
  }
  EXPECT_EQ(f.Liste.listIndex(), 1);
  EXPECT_TRUE(f.Communes.selected(2));
  EXPECT_EQ(f.Grille.colSel(), 3);
}

TEST_F(Evenements, MnemoniquesDuMenuEtDesBoutons) {
  Fexemple& f = montre();
  Fprincipale& p = app.form<Fprincipale>();
  f.Texte.setFocus();
  QTest::keyClick(vue(f.Texte), Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(p.journal, QStringList{"Saisie.Click"});
  f.journal.clear();
  QTest::keyClick(vue(f.Texte), Qt::Key_V, Qt::AltModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.journal, (QStringList{"Texte.LostFocus", "Btnok.GotFocus", "Btnok.Click"}));
  EXPECT_EQ(f.Texte.text(), "");
  // A label's mnemonic: the focus goes to the control after it in tab order.
  f.journal.clear();
  QTest::keyClick(vue(f.Btnok), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(f.journal, (QStringList{"Btnok.LostFocus", "Texte.GotFocus"}));
  EXPECT_TRUE(vue(f.Texte)->hasFocus());
  // Reached by the keyboard, the box keeps the model's caret: typing adds to the text.
  f.Texte.setText(QStringLiteral("Du"));
  f.Btnok.setFocus();
  QTest::keyClick(vue(f.Btnok), Qt::Key_N, Qt::AltModifier);
  QCoreApplication::processEvents();
  QTest::keyClicks(vue(f.Texte), "pont");
  EXPECT_EQ(f.Texte.text(), "Dupont");
}

TEST_F(Evenements, FenetresSansCaseDeFermetureEtDechargement) {
  Fexemple& f = montre();
  auto* sub = qobject_cast<QMdiSubWindow*>(ecran.fenetre(&f));
  ASSERT_NE(sub, nullptr);
  sub->close();  // the window system's close: refused, there is no control box
  EXPECT_TRUE(app.isLoaded<Fexemple>());
  EXPECT_TRUE(sub->isVisible());
  // A button that unloads its own window; code goes on after it.
  bool apres = false;
  f.Btnannuler.Click = [&] {
    f.Unload();
    apres = true;
  };
  QPointer<QWidget> bouton = vue(f.Btnannuler);
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_TRUE(apres);
  EXPECT_FALSE(app.isLoaded<Fexemple>());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(bouton.isNull());
  EXPECT_TRUE(ecran.zoneMdi()->subWindowList().isEmpty());
  // Loaded again: a fresh window.
  Fexemple& g = app.form<Fexemple>();
  EXPECT_TRUE(ecran.fenetre(&g)->isVisible());
  EXPECT_EQ(ecran.zoneMdi()->subWindowList().size(), 1);
  // A child with a control box: the window system's close unloads it, as its own close does.
  g.controlBox = true;
  auto* sub_g = qobject_cast<QMdiSubWindow*>(ecran.fenetre(&g));
  ASSERT_NE(sub_g, nullptr);
  sub_g->close();
  EXPECT_FALSE(app.isLoaded<Fexemple>());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ecran.zoneMdi()->subWindowList().isEmpty());
}

TEST_F(Evenements, FenetreSepareeEtActivation) {
  Fexemple& f = montre();
  // A window of its own at its screen position, closed through its close box.
  Fseparee& s = app.form<Fseparee>();
  s.Show();
  QWidget* w = ecran.fenetre(&s);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Sauvegarde"));
  // Placed from the main window's working area, below its menu bar.
  EXPECT_EQ(w->pos(), QPoint(237, 164) + ecran.zoneMdi()->mapToGlobal(QPoint(0, 0)));
  EXPECT_TRUE(w->isVisible());
  s.refuse = 1;
  w->close();
  EXPECT_TRUE(app.isLoaded<Fseparee>());
  EXPECT_EQ(s.journal, QStringList{"Form_QueryUnload 0"});
  s.refuse = 0;
  w->close();  // the window is destroyed with its action
  EXPECT_FALSE(app.isLoaded<Fseparee>());

  // The user brings another child to the front: the model's active form follows.
  Fautre& a = app.form<Fautre>();
  EXPECT_EQ(app.activeForm(), &a);
  f.journal.clear();
  ecran.zoneMdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ecran.fenetre(&f)));
  QCoreApplication::processEvents();
  EXPECT_EQ(app.activeForm(), &f);
  EXPECT_EQ(f.journal, QStringList{"Form_Activate"});
  // Hidden by code: the window goes; shown again: it comes back in front.
  f.Hide();
  EXPECT_FALSE(ecran.fenetre(&f)->isVisible());
  f.Show();
  EXPECT_TRUE(ecran.fenetre(&f)->isVisible());
  EXPECT_EQ(ecran.zoneMdi()->currentSubWindow(), ecran.fenetre(&f));
}

// A click on a window behind brings it forward, and the button clicked shows another window before the
// screen has told the model of the first: the window shown stays in front, and stays the active form.
TEST_F(Evenements, LaFenetreOuverteParUnClicResteDevant) {
  Fexemple& f = montre();
  Fautre& a = app.form<Fautre>();
  ASSERT_EQ(ecran.zoneMdi()->currentSubWindow(), ecran.fenetre(&a));
  ecran.zoneMdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ecran.fenetre(&f)));
  app.action([&a] { a.Show(); });
  QCoreApplication::processEvents();
  EXPECT_EQ(app.activeForm(), &a);
  EXPECT_EQ(ecran.zoneMdi()->currentSubWindow(), ecran.fenetre(&a));
}

// A window that closes leaves in front the one that was behind it, and the others in their order: never the
// window the window system would take next (the first made).
TEST_F(Evenements, UneFenetreFermeeLaisseCelleQuiEtaitDerriere) {
  Fexemple& f = montre();
  Fautre& a = app.form<Fautre>();
  Fpile<1>& p1 = app.form<Fpile<1>>();
  const auto pile = [this] {
    std::vector<QWidget*> r;
    for (QMdiSubWindow* s : ecran.zoneMdi()->subWindowList(QMdiArea::StackingOrder))
      if (s->isVisible()) r.push_back(s);
    return r;
  };
  // A wait window over the third: closed, the third is in front again, the second behind it.
  app.action([this] { app.form<Fpile<2>>(); });
  app.action([this] { app.form<Fpile<2>>().Unload(); });
  QCoreApplication::processEvents();
  EXPECT_EQ(app.activeForm(), &p1);
  EXPECT_EQ(app.stacking(), (std::vector<Form*>{&app.form<Fprincipale>(), &f, &a, &p1}));
  EXPECT_EQ(pile(), (std::vector<QWidget*>{ecran.fenetre(&f), ecran.fenetre(&a), ecran.fenetre(&p1)}));
  EXPECT_EQ(ecran.zoneMdi()->currentSubWindow(), ecran.fenetre(&p1));
  // The first brought to the front then closed: the third and then the second, as they stood.
  app.action([&f] { f.Show(); });
  app.action([&a] { a.Show(); });
  app.action([&f] { f.Unload(); });
  QCoreApplication::processEvents();
  EXPECT_EQ(app.activeForm(), &a);
  EXPECT_EQ(pile(), (std::vector<QWidget*>{ecran.fenetre(&p1), ecran.fenetre(&a)}));
  // Hidden, the same.
  app.action([&a] { a.Hide(); });
  QCoreApplication::processEvents();
  EXPECT_EQ(app.activeForm(), &p1);
  EXPECT_EQ(ecran.zoneMdi()->currentSubWindow(), ecran.fenetre(&p1));
}

TEST_F(Evenements, SablierMinuterieEtPompe) {
  Fexemple& f = montre();
  app.setMousePointer(11);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  app.setMousePointer(1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  int ticks = 0;
  f.Minuterie.TimerEvent = [&ticks] { ++ticks; };
  f.Minuterie.setInterval(40);
  ASSERT_TRUE(ecran.horlogeEnMarche());  // the screen's clock runs while a timer of the model does
  ecran.avanceHorloge(100);              // the time the screen's clock measured, given by hand
  EXPECT_GE(ticks, 2);
  f.Minuterie.setEnabled(false);
  const int arret = ticks;
  ecran.avanceHorloge(120);
  EXPECT_EQ(ticks, arret);
  EXPECT_FALSE(ecran.horlogeEnMarche());

  // Input arriving during a long pass is dropped, not run inside it nor after it; the same key outside a pass
  // types its letter.
  bool passe = false;
  f.Btnok.Click = [&] {
    QCoreApplication::postEvent(vue(f.Texte), new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z"));
    app.doEvents();
    EXPECT_EQ(f.Texte.text(), "");
    passe = true;
  };
  f.Texte.setFocus();
  QTest::mouseClick(vue(f.Btnok), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(passe);
  EXPECT_EQ(f.Texte.text(), "");
  f.Texte.setFocus();
  QCoreApplication::postEvent(vue(f.Texte), new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z"));
  QCoreApplication::processEvents();
  EXPECT_EQ(f.Texte.text(), "z");
}

TEST_F(Evenements, UneLonguePasseMontreSonResultat) {
  Fexemple& f = montre();
  auto* t = vue<QTableView>(f.Grille);
  f.Btnok.Click = [&] {
    f.Sortie.cls();
    for (int i = 0; i < 3000; ++i) {
      f.Grille.addItem(QStringLiteral("\t01/01/1800\tNom %1\tPrénom").arg(i));
      f.Sortie.print(QStringLiteral("acte %1").arg(i));
      app.doEvents();
    }
  };
  QTest::mouseClick(vue(f.Btnok), Qt::LeftButton);
  EXPECT_EQ(t->model()->rowCount(), 3003);
  EXPECT_EQ(t->model()->index(3002, 2).data().toString(), QStringLiteral("Nom 2999"));
  EXPECT_EQ(vue<QPlainTextEdit>(f.Sortie)->document()->blockCount(), 3000);
}

// A window that closes in the middle of an action (the wait window at the end of a pass) goes once
// the other windows show what the action made of their lists: nothing of the screen's work is left
// for after it, when the window would answer nothing.
TEST_F(Evenements, UneFenetreQuiSeFermeLaisseLesListesAJour) {
  Fexemple& f = montre();
  auto* l = vue<QListView>(f.Liste);
  int lignes_vues = -1;
  f.Btnok.Click = [&] {
    app.form<Fautre>().Show();
    app.doEvents();
    for (int i = 0; i < 1000; ++i) f.Liste.addItem(QStringLiteral("Nom %1").arg(i));
    app.form<Fautre>().Unload();
    lignes_vues = l->model()->rowCount();
  };
  QTest::mouseClick(vue(f.Btnok), Qt::LeftButton);
  EXPECT_EQ(lignes_vues, 1004);
}

TEST_F(Evenements, FermerLaFenetrePrincipale) {
  montre();
  Fseparee& s = app.form<Fseparee>();
  s.Show();
  // A window that refuses keeps the program running.
  s.refuse = 1;
  ecran.fenetrePrincipale()->close();
  EXPECT_TRUE(app.isLoaded<Fprincipale>());
  EXPECT_TRUE(ecran.fenetrePrincipale()->isVisible());
  EXPECT_EQ(s.journal, QStringList{"Form_QueryUnload 4"});
  s.refuse = 0;
  QTimer::singleShot(0, [this] { ecran.fenetrePrincipale()->close(); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
  EXPECT_EQ(ecran.execute(), 0);
  EXPECT_FALSE(app.isLoaded<Fprincipale>());
  EXPECT_FALSE(app.isLoaded<Fexemple>());
  EXPECT_FALSE(app.isLoaded<Fseparee>());
}

TEST_F(Evenements, FinDuProgramme) {
  montre();
  QTimer::singleShot(0, [this] { app.action([this] { app.end(); }); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });  // never reached when End works
  EXPECT_EQ(ecran.execute(), 0);
}

// Qt's own dialogs speak French: the file dialog of the PDF printer has "Enregistrer", "Annuler"
// and "Nom de fichier" (Qt's French catalogue, installed with the program's packages).
TEST(Boites, DialogueDeFichierEnFrancais) {
  QFileDialog d;
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptSave);
  QStringList textes;
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) textes << b->text();
  for (QLabel* l : d.findChildren<QLabel*>()) textes << l->text();
  const QString tout = textes.join(QLatin1Char('|'));
  EXPECT_TRUE(tout.contains(QStringLiteral("Enregistrer"))) << tout.toStdString();
  EXPECT_TRUE(tout.contains(QStringLiteral("Annuler"))) << tout.toStdString();
  EXPECT_TRUE(tout.contains(QStringLiteral("Nom de fichier"))) << tout.toStdString();
}

// The program's Qt speaks French (France) whatever the system's locale (the tests run under C): the
// file dialog's dates and sizes, which Qt takes from the system's locale, and every other.
TEST(Boites, LocaleFrancaise) {
  const QDateTime quand(QDate(2026, 12, 15), QTime(10, 41, 36));
  for (const QLocale& l : {QLocale::system(), QLocale()}) {
    EXPECT_EQ(l.toString(quand, QLocale::ShortFormat), QStringLiteral("15/12/2026 10:41"));
    EXPECT_EQ(l.formattedDataSize(2048), QStringLiteral("2,00 Kio"));
  }
  // The file dialog's type column too, where Qt's catalogue lacks it.
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Dossier"));
  // The C library keeps the system's conventions (the decimal point of printed numbers).
  const locale_t systeme = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  const std::string attendu = systeme ? nl_langinfo_l(RADIXCHAR, systeme) : ".";
  if (systeme) freelocale(systeme);
  EXPECT_EQ(std::string(nl_langinfo(RADIXCHAR)), attendu);
}

// A box is at least as wide as its title: a short text does not leave the title elided.
TEST(Boites, TitreEntier) {
  ecran::DialoguesQt d;
  int largeur = 0;
  auto mesure = [&largeur] {
    QTimer::singleShot(0, [&largeur] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      largeur = w->width();
      if (auto* m = qobject_cast<QMessageBox*>(w))
        m->buttons().front()->click();
      else
        qobject_cast<QDialog*>(w)->reject();
    });
  };
  mesure();
  d.message({QString::fromUtf8("Terminé!!!"), vbOKOnly, vbInformation, QString()});
  EXPECT_GE(largeur, ecran::largeurPourTitre(QStringLiteral("Lorvane")));
  const QString titre = QString::fromUtf8("Tapez le chemin pour accèder à la photo!!");
  mesure();
  d.input({QStringLiteral("Quel chemin pour vos photos"), titre, QString()});
  EXPECT_GE(largeur, ecran::largeurPourTitre(titre));
}

// An input box stays within the screen whatever its prompt and title: a long prompt wraps, a long
// title does not widen the box beyond the screen; what cannot be shown whole is reported.
TEST(Boites, SaisieDansLEcran) {
  ecran::DialoguesQt d;
  QStringList mots;
  for (int i = 0; i < 60; ++i) mots << QStringLiteral("acte%1").arg(i);
  const QString invite = mots.join(QLatin1Char(' '));
  auto defauts = [&d](const InputBox& b) { return d.defautsDeMiseEnPage(b).join(u'\n').toStdString(); };
  EXPECT_EQ(defauts({invite, QString(), QString()}), "");
  EXPECT_EQ(defauts({invite + QStringLiteral("\n\nA = oui"), QString(300, u'T'), QString()}), "");
  // A word wider than any screen cannot wrap.
  EXPECT_NE(defauts({QString(400, u'W'), QString(), QString()}), "");
}

// The boxes on screen: titles, icons, buttons, answers; cancel told apart from an empty answer.
TEST(Boites, MessagesEtSaisies) {
  ecran::DialoguesQt d;
  QString titre, texte;
  QMessageBox::Icon icone = QMessageBox::NoIcon;
  QStringList boutons;
  auto repond = [&](const QString& bouton) {
    QTimer::singleShot(0, [&, bouton] {
      auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(m, nullptr);
      titre = m->windowTitle();
      texte = m->text();
      icone = m->icon();
      boutons.clear();
      for (QAbstractButton* b : m->buttons()) boutons << b->text();
      for (QAbstractButton* b : m->buttons())
        if (b->text() == bouton) b->click();
    });
  };
  repond("&Non");
  EXPECT_EQ(d.message({QStringLiteral("Voulez-vous continuer ?"), vbYesNo, vbQuestion, QString()}), vbNo);
  EXPECT_EQ(titre, "Lorvane");
  EXPECT_EQ(icone, QMessageBox::Question);
  boutons.sort();
  EXPECT_EQ(boutons, (QStringList{"&Non", "&Oui"}));
  repond("Annuler");
  EXPECT_EQ(d.message({QStringLiteral("Fichier absent"), vbOKCancel, vbExclamation, QStringLiteral("Sauvegarde")}),
            vbCancel);
  EXPECT_EQ(titre, "Sauvegarde");
  EXPECT_EQ(icone, QMessageBox::Warning);
  repond("OK");
  EXPECT_EQ(d.message({QStringLiteral("Terminé"), vbOKOnly, vbInformation, QString()}), vbOK);
  EXPECT_EQ(icone, QMessageBox::Information);

  // Entrée presses the default button: "Oui" unless the question asks for "Non" (a deletion).
  auto entree = [] {
    QTimer::singleShot(0, [] {
      QWidget* m = QApplication::activeModalWidget();
      ASSERT_NE(m, nullptr);
      QTest::keyClick(m, Qt::Key_Return);
    });
  };
  struct CasEntree {
    int drapeaux;
    int attendu;
  };
  for (const CasEntree& c :
       {CasEntree{vbYesNo, vbYes}, CasEntree{vbYesNo | vbDefaultButton2, vbNo},
        CasEntree{vbYesNoCancel | vbDefaultButton2, vbNo}, CasEntree{vbOKCancel | vbDefaultButton2, vbCancel}}) {
    entree();
    MessageBox boite{QStringLiteral("Vous voulez vraiment supprimer cet acte???"), c.drapeaux & 7, 0, QString()};
    boite.defaultButton = (c.drapeaux & vbDefaultButton2) ? 2 : 1;
    EXPECT_EQ(d.message(boite), c.attendu) << c.drapeaux;
  }

  auto saisie = [&](std::optional<QString> reponse) {
    QTimer::singleShot(0, [&, reponse] {
      auto* i = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(i, nullptr);
      titre = i->windowTitle();
      texte = i->labelText();
      if (reponse) {
        i->setTextValue(*reponse);
        i->accept();
      } else {
        i->reject();
      }
    });
  };
  saisie(QString());
  EXPECT_EQ(d.input({QStringLiteral("Quel nom ?"), QString(), QStringLiteral("Dupont")}), QString());
  EXPECT_EQ(texte, "Quel nom ?");
  saisie(std::nullopt);
  EXPECT_EQ(d.input({QStringLiteral("Quel nom ?"), QStringLiteral("Recherche"), QString()}), std::nullopt);
  EXPECT_EQ(titre, "Recherche");
  saisie(QString::fromUtf8("D'Aubigné"));
  EXPECT_EQ(d.input({QStringLiteral("Quel nom ?"), QString(), QString()}), QString::fromUtf8("D'Aubigné"));
}

// No line break inside « … » in a box: the spaces of a short quote do not break; in a long one, those next
// to the quotes; a « without its » on the same line is left as it is.
TEST(Boites, GuillemetsSansCoupure) {
  const QChar nbsp(0x00A0);
  const QString longue = QStringLiteral("un nom de fichier très long avec des espaces dans un dossier de sauvegarde");
  struct Cas {
    QString texte, attendu;
  };
  const Cas cas[] = {
      {QStringLiteral("Les fonctions qui ont besoin de la base locale sont indisponibles ; « Restauration » permet de "
                      "remettre une sauvegarde."),
       QStringLiteral("Les fonctions qui ont besoin de la base locale sont indisponibles ; «") + nbsp +
           QStringLiteral("Restauration") + nbsp + QStringLiteral("» permet de remettre une sauvegarde.")},
      {QStringLiteral("passez par « Changer de commune »."),
       QStringLiteral("passez par «") + nbsp + QStringLiteral("Changer") + nbsp + QStringLiteral("de") + nbsp +
           QStringLiteral("commune") + nbsp + QStringLiteral("».")},
      {QStringLiteral("« ") + longue + QStringLiteral(" »"),
       QStringLiteral("«") + nbsp + longue + nbsp + QStringLiteral("»")},
      {QStringLiteral("« ouvert\r\net fermé » ici"), QStringLiteral("« ouvert\r\net fermé » ici")},
  };
  for (const Cas& c : cas) EXPECT_EQ(ecran::guillemetsInsecables(c.texte), c.attendu) << c.texte.toStdString();

  // The box on screen shows it so.
  ecran::DialoguesQt d;
  QString montre;
  QTimer::singleShot(0, [&montre] {
    auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(m, nullptr);
    montre = m->text();
    m->buttons().front()->click();
  });
  d.message({cas[0].texte, vbOKOnly, vbCritical, QString()});
  EXPECT_EQ(montre, cas[0].attendu);
}

TEST(Boites, FichierAEnregistrer) {
  DossierTemporaire dossier;
  ecran::DialoguesQt d;
  auto repond = [](std::optional<QString> chemin) {
    QTimer::singleShot(0, [chemin] {
      auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      // Within the screen, its columns' titles whole.
      EXPECT_TRUE(f->screen()->availableGeometry().contains(f->frameGeometry()));
      auto* arbre = f->findChild<QTreeView*>(QStringLiteral("treeView"));
      ASSERT_NE(arbre, nullptr);
      for (int i = 1; i < arbre->header()->count(); ++i)
        EXPECT_GE(arbre->header()->sectionSize(i), arbre->header()->sectionSizeHint(i)) << i;
      if (chemin) {
        f->selectFile(*chemin);
        QMetaObject::invokeMethod(f, "accept");
      } else {
        f->reject();
      }
    });
  };
  repond(dossier("releve.pdf"));
  EXPECT_EQ(d.saveFile(QStringLiteral("Enregistrer le relevé"), dossier("proposition.pdf")), dossier("releve.pdf"));
  repond(std::nullopt);
  EXPECT_EQ(d.saveFile(QStringLiteral("Enregistrer le relevé"), dossier("proposition.pdf")), std::nullopt);
}

}  // namespace

// A browser opener that starts, then fails (xdg-open finding no browser exits 1), is heard: the
// program can then say so, as when nothing could be started.
TEST(Adresses, UnOuvreurQuiEchoueEstEntendu) {
  DossierTemporaire d;
  QFile script(d(QStringLiteral("xdg-open")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\nexit 1\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray chemins = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(d.chemin()));
  bool echec = false;
  const bool lance = ecran::ouvreAdresse(QStringLiteral("https://tavorn.example.org"), [&echec] { echec = true; });
  qputenv("PATH", chemins);
  EXPECT_TRUE(lance);
  QTRY_VERIFY_WITH_TIMEOUT(echec, 60000);
}
