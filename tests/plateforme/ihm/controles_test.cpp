// Events of the controls: text writes, lists and combos, check and option boxes, focus, typing.
#include <gtest/gtest.h>

#include "formes_essai.h"

namespace {

class Controles : public ::testing::Test {
 protected:
  AppliEssai a;
  Fessai& f = a.f();
  void SetUp() override {
    f.setActiveControl(nullptr);  // the window came up with the focus on Texte
    f.journal.clear();
    a.uow.clear();
  }
};

// --- 1. Text written from code ---------------------------------------------------------------

TEST_F(Controles, EcrireUnTexteLanceChangeAussitotEtSeulementSiLeTexteDiffere) {
  f.Texte.setText("abc");
  f.journal << "après";
  f.Texte.setText("abc");
  f.Texte.setText("");
  EXPECT_EQ(f.journal, QStringList({"Texte.Change abc", "après", "Texte.Change "}));
  EXPECT_TRUE(a.uow.isEmpty()) << "code writes are no user action";
}

TEST_F(Controles, ChangeReecritSonTexteEtDeplaceLeFocus) {
  // The handler writes its own text in capitals: it runs again once, the third write is a no-op.
  f.Texte.Change = [&] {
    f.journal << "Change " + f.Texte.text();
    f.Texte.setText(f.Texte.text().toUpper());
    f.Memo.setFocus();
  };
  f.Texte.setText("m");
  EXPECT_EQ(f.journal, QStringList({"Change m", "Change M", "Memo.GotFocus"}));
  EXPECT_EQ(f.Texte.text(), "M");
  EXPECT_EQ(f.Texte.selStart(), 1) << "the caret stands after the rewritten text";
  // A typed letter lands after the capital, and the handler rewrites again.
  f.journal.clear();
  f.Texte.userType("x");
  EXPECT_EQ(f.Texte.text(), "MX");
}

TEST_F(Controles, EcrituresImbriqueesEntreDeuxZones) {
  // Rule C and rule D call each other through their writes; the unchanged test ends it.
  f.Texte.Change = [&] { f.Memo.setText(f.Texte.text() + "!"); };
  f.Memo.Change = [&] {
    f.journal << "Memo " + f.Memo.text();
    f.Texte.setText(f.Memo.text().chopped(1));
  };
  f.Texte.setText("a");
  EXPECT_EQ(f.journal, QStringList({"Memo a!"}));
}

// --- 2. and 4. Combo boxes --------------------------------------------------------------------

TEST_F(Controles, ComboTexteParCodeChoixParLUtilisateurEtSesDeuxEffacements) {
  for (const char* s : {"Aubusson", "Guéret", "Felletin"}) f.Combo.addItem(s);
  EXPECT_TRUE(f.journal.isEmpty()) << "AddItem runs nothing";

  f.Combo.setText("Guéret");  // Change, never Click
  EXPECT_EQ(f.journal, QStringList({"Combo.Change Guéret"}));
  f.journal.clear();
  EXPECT_EQ(f.Combo.listIndex(), 1) << "the text names a line: it becomes the current one";
  f.Combo.setText("Paris");
  EXPECT_EQ(f.Combo.listIndex(), -1);
  f.Combo.setText("Guéret");

  f.journal.clear();
  f.Combo.userChoose(0);  // focus, then Change as the text changes, then Click
  EXPECT_EQ(f.journal, QStringList({"Combo.GotFocus", "Combo.Change Aubusson", "Combo.Click"}));
  f.journal.clear();
  f.Combo.userChoose(0);  // same text: Click alone
  EXPECT_EQ(f.journal, QStringList({"Combo.Click"}));
  EXPECT_EQ(a.uow, QStringList({"begin", "commit", "begin", "commit"}));

  f.journal.clear();
  f.Combo.setListIndex(2);  // from code: Click, the text follows silently
  EXPECT_EQ(f.journal, QStringList({"Combo.Click"}));
  EXPECT_EQ(f.Combo.text(), "Felletin");

  f.journal.clear();
  f.Combo.clearList();
  EXPECT_EQ(f.Combo.listCount(), 0);
  EXPECT_EQ(f.Combo.listIndex(), -1);
  EXPECT_EQ(f.Combo.text(), "Felletin") << "the list only";
  f.Combo.addItem("Bourganeuf");
  f.Combo.clear();
  EXPECT_EQ(f.Combo.listCount(), 0);
  EXPECT_EQ(f.Combo.text(), "") << "list and text";
  EXPECT_TRUE(f.journal.isEmpty()) << "clearing raises nothing";
}

TEST_F(Controles, ComboVerrouilleOuListeSeule) {
  f.Combo.addItem("Aubusson");
  f.Combo.addItem("Bellegarde");
  f.Combo.addItem("Bénévent");
  f.Combo.setText("*.mdb");
  f.Combo.setLocked(true);
  f.journal.clear();
  f.Combo.userType("x");
  EXPECT_EQ(f.Combo.text(), "*.mdb");
  EXPECT_EQ(f.journal, QStringList({"Combo.GotFocus", "Combo.KeyPress 120"}));

  f.Combo.setLocked(false);
  f.Combo.setStyle(ComboBox::DropdownList);
  f.journal.clear();
  f.Combo.userType("b");  // a letter chooses the next line starting with it
  f.Combo.userType("b");
  EXPECT_EQ(f.Combo.text(), "Bénévent");
  EXPECT_EQ(f.Combo.listIndex(), 2);
}

// --- 3. ListIndex, Clear, AddItem -------------------------------------------------------------

struct CasIndex {
  const char* nom;
  int avant;  // current line before
  int index;  // written
  int apres;  // ListIndex after
  const char* texte;
  bool click;
};

class IndexListe : public Controles, public ::testing::WithParamInterface<CasIndex> {};

TEST_P(IndexListe, EcrireListIndex) {
  const CasIndex& c = GetParam();
  for (const char* s : {"Martin", "", "Dupont"}) f.Liste.addItem(s);  // an empty item is allowed
  if (c.avant >= 0) f.Liste.setListIndex(c.avant);
  f.journal.clear();
  f.Liste.setListIndex(c.index);
  EXPECT_EQ(f.Liste.listIndex(), c.apres);
  EXPECT_EQ(f.Liste.text(), c.texte);
  EXPECT_EQ(f.journal.size(), c.click ? 1 : 0) << f.journal.join(" | ").toStdString();
  if (c.click) {
    EXPECT_EQ(f.journal[0], QStringLiteral("Liste.Click ") + c.texte);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, IndexListe,
    ::testing::Values(CasIndex{"premiere", -1, 0, 0, "Martin", true}, CasIndex{"derniere", 0, 2, 2, "Dupont", true},
                      CasIndex{"ligne_vide", -1, 1, 1, "", true}, CasIndex{"meme_ligne", 2, 2, 2, "Dupont", true},
                      CasIndex{"moins_un_efface", 2, -1, -1, "", true},
                      CasIndex{"moins_un_sans_ligne", -1, -1, -1, "", false},
                      CasIndex{"apres_la_fin", 0, 3, 0, "Martin", false}, CasIndex{"tres_loin", -1, 99, -1, "", false},
                      CasIndex{"negatif", 0, -5, 0, "Martin", false}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Controles, ClearEtAddItemNeLancentRienEtClearRemetAMoinsUn) {
  f.Liste.addItem("a");
  f.Liste.addItem("b");
  f.Liste.setListIndex(1);
  f.journal.clear();
  f.Liste.addItem("c");
  f.Liste.addItem("z", 0);  // inserted before the current line, which follows its item
  EXPECT_EQ(f.Liste.listIndex(), 2);
  EXPECT_EQ(f.Liste.text(), "b");
  f.Liste.clear();
  EXPECT_TRUE(f.journal.isEmpty());
  EXPECT_EQ(f.Liste.listIndex(), -1);
  EXPECT_EQ(f.Liste.text(), "");
  EXPECT_EQ(f.Liste.listCount(), 0);
}

// A list of a whole commune, lines put in and taken out anywhere (its blocks split and emptied): every
// line, its item data and its mark read back as a plain array holds them, and the current line follows.
TEST_F(Controles, LongueListeLignesAjouteesEtRetireesPartout) {
  std::vector<QString> attendu;
  for (int i = 0; i < 5000; ++i) attendu.push_back(QString::number(i));
  f.Liste.setItems(attendu);
  f.Liste.setListIndex(2500);
  QString courant = attendu[2500];
  quint32 graine = 7;
  auto hasard = [&](int n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<int>((graine >> 8) % static_cast<quint32>(n));
  };
  for (int tour = 0; tour < 6000; ++tour) {
    // Runs of lines put in at one place split a block; runs taken out at the top empty some.
    const bool ajout = (tour / 2000) % 2 == 0 ? hasard(10) != 0 : hasard(10) == 0;
    if (ajout || attendu.size() < 2) {
      const int at = hasard(4) != 0 ? 1200 : hasard(static_cast<int>(attendu.size()) + 1);
      const QString t = QStringLiteral("n") + QString::number(tour);
      f.Liste.addItem(t, at);
      attendu.insert(attendu.begin() + at, t);
    } else {
      int at = hasard(4) != 0 ? 0 : hasard(static_cast<int>(attendu.size()));
      if (attendu[at] == courant) at = (at + 1) % static_cast<int>(attendu.size());
      f.Liste.removeItem(at);
      attendu.erase(attendu.begin() + at);
    }
  }
  ASSERT_EQ(f.Liste.listCount(), static_cast<int>(attendu.size()));
  for (int i = 0; i < f.Liste.listCount(); ++i) ASSERT_EQ(f.Liste.list(i), attendu[i]) << i;
  EXPECT_EQ(f.Liste.list(f.Liste.listIndex()), courant);
  // Data and marks kept by line, read backwards as well as forwards.
  for (int i = f.Liste.listCount() - 1; i >= 0; --i) f.Liste.setItemData(i, i * 3);
  for (int i = 0; i < f.Liste.listCount(); ++i) ASSERT_EQ(f.Liste.itemData(i), i * 3) << i;
  f.Liste.removeItem(0);
  EXPECT_EQ(f.Liste.list(0), attendu[1]);
}

// What a view of a list follows: each line put in, taken out or rewritten, in turn; the whole list
// when it is made anew with other lines, nothing when it is set again as it was.
TEST_F(Controles, UneVueSuitLesLignesChangees) {
  using E = ListEdit;
  auto pas = [](const ListEdits& e) {
    QStringList r;
    if (e.whole) r << "tout";
    for (const ListEdit& x : e.edits)
      r << QStringLiteral("%1%2").arg(x.kind == E::Inserted ? "+" : x.kind == E::Removed ? "-" : "=").arg(x.row);
    return r.join(' ');
  };
  ListBox& l = f.Liste;
  l.setItems(QStringList{"a", "b", "c"});
  EXPECT_EQ(pas(l.takeListEdits()), "tout");
  EXPECT_EQ(pas(l.takeListEdits()), "");  // taken once
  l.addItem("z", 1);
  l.removeItem(3);
  l.setList(0, "A");
  l.setList(0, "A");  // the same text: no change
  l.addItem("d");
  EXPECT_EQ(pas(l.takeListEdits()), "+1 -3 =0 +3");
  EXPECT_EQ(l.listCount(), 4);
  // Set again with the lines it holds, from either kind of list: nothing to follow, the current line
  // cleared as before.
  l.setListIndex(2);
  l.setItems(QStringList{"A", "z", "b", "d"});
  l.setItems(std::vector<QString>{"A", "z", "b", "d"});
  EXPECT_EQ(pas(l.takeListEdits()), "");
  EXPECT_EQ(l.listIndex(), -1);
  l.setItems(std::vector<QString>{"A", "z", "b", "e"});
  EXPECT_EQ(pas(l.takeListEdits()), "tout");
  l.clear();
  l.addItem("x");
  EXPECT_EQ(pas(l.takeListEdits()), "tout");
  // Filled line by line past what a view would follow step by step: whole.
  for (int i = 0; i < 1000; ++i) l.addItem(QString::number(i));
  EXPECT_EQ(pas(l.takeListEdits()), "tout");
  l.removeItem(0);
  EXPECT_EQ(pas(l.takeListEdits()), "-0");
}

TEST_F(Controles, ListIndexPendantLeChargementLanceClickAussitot) {
  AppliEssai b;
  b.app.registerForm<Fessai>([&b] {
    auto g = std::make_unique<Fessai>(b.app);
    Fessai* p = g.get();
    p->auChargement = [p] {
      p->Liste.addItem("x");
      p->Liste.setListIndex(0);
      p->journal << "fin du remplissage";
    };
    return g;
  });
  Fessai& g = b.f();
  EXPECT_EQ(g.journal.mid(0, 3), QStringList({"Form_Load", "Liste.Click x", "fin du remplissage"}));
}

TEST_F(Controles, SelectionEtendueGardeLaLigneCouranteAPart) {
  f.Liste.setMultiSelect(ListBox::Extended);
  for (const char* s : {"a", "b", "c", "d"}) f.Liste.addItem(s);
  f.Liste.userSelectRange(1, 3);
  EXPECT_EQ(f.Liste.selCount(), 3);
  EXPECT_EQ(f.Liste.text(), "d");
  f.Liste.setListIndex(0);  // moves the current line, keeps the selection
  EXPECT_EQ(f.Liste.text(), "a");
  EXPECT_FALSE(f.Liste.selected(0));
  EXPECT_TRUE(f.Liste.selected(2));
  f.Liste.userToggle(0);  // ctrl click: one line more, which becomes the current one
  EXPECT_EQ(f.Liste.selCount(), 4);
  f.Liste.userToggle(2);
  EXPECT_EQ(f.Liste.selCount(), 3);
  EXPECT_EQ(f.Liste.text(), "c");
  f.Liste.userChoose(2);  // a plain click: that line alone
  EXPECT_EQ(f.Liste.selCount(), 1);
  EXPECT_TRUE(f.Liste.selected(2));
  f.Liste.clear();
  EXPECT_EQ(f.Liste.selCount(), 0);
  EXPECT_EQ(f.Liste.text(), "");
}

TEST_F(Controles, FlechesDeplacentLaLigneCommeUnChoix) {
  for (const char* s : {"a", "b"}) f.Liste.addItem(s);
  f.Liste.setFocus();
  f.journal.clear();
  f.Liste.userKey(vbKeyDown);
  f.Liste.userKey(vbKeyDown);
  f.Liste.userKey(vbKeyDown);  // past the end: nothing
  f.Liste.userKey(vbKeyUp);
  EXPECT_EQ(f.journal, QStringList({"Liste.Click a", "Liste.Click b", "Liste.Click a"}));
}

// --- 5. Check boxes and option buttons --------------------------------------------------------

TEST_F(Controles, CaseACocherClickQuandLaValeurChangeMemeCachee) {
  f.Case.setVisible(false);
  f.Case.setValue(1);
  f.Case.setValue(1);
  f.Case.setValue(0);
  EXPECT_EQ(f.journal, QStringList({"Case.Click 1", "Case.Click 0"}));
  f.journal.clear();
  f.Case.userClick();  // a hidden box cannot be clicked by the user
  EXPECT_TRUE(f.journal.isEmpty());

  // Re-entrancy: the handler unticks its own box; the nested Click sees 0 and stops.
  f.Case.setVisible(true);
  f.Case.Click = [&] {
    f.journal << QStringLiteral("Click %1").arg(f.Case.value());
    if (f.Case.value() == 1) f.Case.setValue(0);
  };
  f.Case.userClick();
  EXPECT_EQ(f.journal, QStringList({"Case.GotFocus", "Click 1", "Click 0"}));
  EXPECT_EQ(f.Case.value(), 0);
}

TEST_F(Controles, BoutonDOptionEteintSesVoisinsDuMemeConteneur) {
  f.Opt2_0.setValue(true);
  f.Opt1_0.setValue(true);
  f.Opt1_1.setValue(true);
  EXPECT_FALSE(f.Opt1_0.value());
  EXPECT_TRUE(f.Opt1_1.value());
  EXPECT_TRUE(f.Opt2_0.value()) << "another frame";
  EXPECT_EQ(f.journal, QStringList({"Opt2(0).Click", "Opt1(0).Click", "Opt1(1).Click"}));
  f.journal.clear();
  f.Opt1_0.userClick();
  EXPECT_EQ(f.journal, QStringList({"Opt1(0).GotFocus", "Opt1(0).Click"}));
  EXPECT_FALSE(f.Opt1_1.value());
}

// --- 6. Focus ---------------------------------------------------------------------------------

TEST_F(Controles, SetFocusPerteAvantGainEtRienSurCacheOuDesactive) {
  f.Texte.setFocus();
  f.Memo.setFocus();
  f.Memo.setFocus();  // already there
  EXPECT_EQ(f.journal, QStringList({"Texte.GotFocus", "Texte.LostFocus", "Memo.GotFocus"}));

  struct Cas {
    const char* nom;
    std::function<void()> prepare;
    Control* cible;
  };
  const std::vector<Cas> cas = {
      {"cachee", [&] { f.Texte.setVisible(false); }, &f.Texte},
      {"desactivee", [&] { f.Texte.setEnabled(false); }, &f.Texte},
      {"cadre_cache", [&] { f.Cadre2.setVisible(false); }, &f.DansCadre},
      {"cadre_desactive", [&] { f.Cadre2.setEnabled(false); }, &f.DansCadre},
      {"etiquette", [] {}, &f.Etiq},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    f.Texte.setVisible(true);
    f.Texte.setEnabled(true);
    f.Cadre2.setVisible(true);
    f.Cadre2.setEnabled(true);
    f.Memo.setFocus();
    c.prepare();
    f.journal.clear();
    c.cible->setFocus();
    EXPECT_TRUE(f.journal.isEmpty());
    EXPECT_TRUE(f.Memo.hasFocus());
  }
}

TEST_F(Controles, CliquerUnBoutonPrendLeFocusAvantSonClickUneEtiquetteNon) {
  f.Texte.setFocus();
  f.journal.clear();
  f.Etiq.userClick();
  f.Btnok.userClick();
  EXPECT_EQ(f.journal, QStringList({"Etiq.Click", "Texte.LostFocus", "Btnok.GotFocus", "Btnok.Click"}));
  EXPECT_EQ(a.uow, QStringList({"begin", "commit", "begin", "commit"}));
}

TEST_F(Controles, LostFocusQuiDonneLeFocusAilleursLEmporte) {
  f.Texte.setFocus();
  f.Texte.LostFocus = [&] {
    f.journal << "Texte.LostFocus";
    f.Memo.setFocus();
  };
  f.journal.clear();
  f.Btnok.userClick();
  EXPECT_EQ(f.journal, QStringList({"Texte.LostFocus", "Memo.GotFocus", "Btnok.Click"}));
  EXPECT_TRUE(f.Memo.hasFocus());
}

// A LostFocus that keeps its box (Form::keepFocus) ends what the user did to leave it: no focus moves, no event of
// the control reached follows, nothing of its own changes; the next gesture leaves the box again.
TEST_F(Controles, LostFocusQuiGardeLeFocusFinitLeGesteQuiLeQuittait) {
  struct Cas {
    const char* nom;
    std::function<void()> geste;
  };
  f.Liste.addItem("un");
  f.Combo.addItem("deux");
  const std::vector<Cas> cas = {
      {"clic", [&] { f.Btnok.userClick(); }},
      {"double_clic", [&] { f.Btnok.userDblClick(); }},
      {"case", [&] { f.Case.userClick(); }},
      {"option", [&] { f.Opt1_1.userClick(); }},
      {"liste", [&] { f.Liste.userChoose(0); }},
      {"combo", [&] { f.Combo.userChoose(0); }},
      {"frappe", [&] { f.Memo.userType("ab"); }},
      {"touche", [&] { f.Memo.userKey(vbKeyReturn); }},
      {"tabulation", [&] { f.Texte.userKey(vbKeyTab); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    f.Texte.setFocus();
    int departs = 0;
    f.Texte.LostFocus = [&] {
      f.journal << "Texte.LostFocus";
      if (++departs == 1) f.keepFocus();
    };
    f.journal.clear();
    c.geste();
    EXPECT_EQ(f.journal, QStringList({"Texte.LostFocus"}));
    EXPECT_TRUE(f.Texte.hasFocus());
    EXPECT_EQ(f.Case.value(), 0);
    EXPECT_FALSE(f.Opt1_1.value());
    EXPECT_EQ(f.Memo.text(), QString());
    EXPECT_EQ(f.Combo.text(), QString());
    // Let go the next time.
    c.geste();
    EXPECT_EQ(departs, 2);
    EXPECT_FALSE(f.Texte.hasFocus());
    f.Case.setValue(0);
    f.Opt1_0.setValue(true);
    f.Memo.setText(QString());
    f.Combo.setText(QString());
  }
}

TEST_F(Controles, UnBoutonCacheParLeLostFocusQuittePerdSonClick) {
  f.Texte.setFocus();
  f.Texte.LostFocus = [&] { f.Btnok.setVisible(false); };
  f.journal.clear();
  f.Btnok.userClick();
  EXPECT_FALSE(f.journal.contains("Btnok.Click"));
  EXPECT_FALSE(f.journal.contains("Btnok.GotFocus"));
  EXPECT_EQ(f.activeControl(), nullptr);
}

TEST_F(Controles, TabulationSuitTabIndexEnSautantCeQuiNePrendPasLeFocus) {
  f.Combo.setVisible(false);
  f.Btnok.setEnabled(false);
  f.Texte.setFocus();
  QStringList parcours;
  for (int i = 0; i < 4; ++i) {
    f.activeControl()->userKey(vbKeyTab);
    parcours << f.activeControl()->name();
  }
  f.activeControl()->userKey(vbKeyTab, vbShiftMask);
  parcours << f.activeControl()->name();
  // Texte 0, Memo 1, (Combo 2 hidden), (Btnok 3 disabled), Liste 4, Case 5, Opt1(0) 6 ...
  EXPECT_EQ(parcours, QStringList({"Memo", "Liste", "Case", "Opt1", "Case"}));
}

// --- 7. Typing --------------------------------------------------------------------------------

struct CasFrappe {
  const char* nom;
  bool verrouille, multiligne;
  int longueurMax;
  const char* depart;
  QString frappe;
  const char* resultat;
  int changes;   // Change events
  int keyPress;  // KeyPress events
};

class Frappe : public Controles, public ::testing::WithParamInterface<CasFrappe> {};

TEST_P(Frappe, UnCaractereTape) {
  const CasFrappe& c = GetParam();
  TextBox& t = c.multiligne ? f.Memo : f.Texte;
  t.setText(c.depart);
  t.setLocked(c.verrouille);
  t.setMaxLength(c.longueurMax);
  f.journal.clear();
  t.userType(c.frappe);
  EXPECT_EQ(t.text(), c.resultat);
  EXPECT_EQ(f.journal.filter(".Change").size(), c.changes) << f.journal.join(" | ").toStdString();
  EXPECT_EQ(f.journal.filter(".KeyPress").size(), c.keyPress);
}

INSTANTIATE_TEST_SUITE_P(Cas, Frappe,
                         ::testing::Values(CasFrappe{"lettres", false, false, 0, "", "Jé", "Jé", 2, 2},
                                           CasFrappe{"verrouillee", true, false, 0, "A", "bc", "A", 0, 2},
                                           CasFrappe{"ctrl_s", false, false, 0, "A", QString(QChar(19)), "A", 0, 1},
                                           CasFrappe{"tabulation_caractere", false, false, 0, "A", QString(QChar(9)),
                                                     "A", 0, 1},
                                           CasFrappe{"entree_une_ligne", false, false, 0, "A", "\r", "A", 0, 1},
                                           CasFrappe{"entree_multiligne", false, true, 0, "A", "\rB", "A\r\nB", 2, 2},
                                           CasFrappe{"longueur_max", false, false, 4, "abc", "def", "abcd", 1, 3},
                                           CasFrappe{"retour_arriere", false, false, 0, "abc", "\b", "ab", 1, 1},
                                           CasFrappe{"retour_arriere_vide", false, false, 0, "", "\b", "", 0, 1}),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Controles, KeyPressPasseAvantEtPeutRemplacerOuAnnulerLaTouche) {
  f.Texte.KeyPress = [&](int& k) {
    f.journal << QStringLiteral("KeyPress %1 sur '%2'").arg(k).arg(f.Texte.text());
    if (k == 'x') k = 0;
    if (k >= 'a' && k <= 'z') k -= 32;
  };
  f.Texte.userType("axb");
  EXPECT_EQ(f.Texte.text(), "AB");
  EXPECT_EQ(f.journal, QStringList({"Texte.GotFocus", "KeyPress 97 sur ''", "Texte.Change A", "KeyPress 120 sur 'A'",
                                    "KeyPress 98 sur 'A'", "Texte.Change AB"}));
}

TEST_F(Controles, LongueurMaxNeLimiteQueLaFrappe) {
  f.Texte.setMaxLength(4);
  f.Texte.setText("communerel");
  EXPECT_EQ(f.Texte.text(), "communerel");
}

TEST_F(Controles, ToucheCtrlDonneSonCodeDeControle) {
  f.Texte.setText("a");
  f.journal.clear();
  f.Texte.userKey('S', vbCtrlMask);
  f.Texte.userKey('B', vbCtrlMask);
  f.Texte.userKey(vbKeyEscape);
  EXPECT_EQ(f.journal, QStringList({"Texte.GotFocus", "Texte.KeyPress 19", "Texte.KeyPress 2", "Texte.KeyPress 27"}));
  EXPECT_EQ(f.Texte.text(), "a");
}

TEST_F(Controles, EntreeEtEchapSurLesBoutonsParDefautEtAnnuler) {
  f.Btnok.setDefault(true);
  f.Texte.setFocus();
  f.journal.clear();
  f.Texte.userKey(vbKeyReturn);  // the default button, with no focus move
  f.Memo.userKey(vbKeyReturn);   // a multi-line box keeps its Enter
  EXPECT_EQ(f.journal,
            QStringList({"Btnok.Click", "Texte.LostFocus", "Memo.GotFocus", "Memo.KeyPress 13", "Memo.Change"}));
  EXPECT_EQ(f.Memo.text(), "\r\n");
}

TEST_F(Controles, ToucheDEditionDeplacementEtSuppression) {
  f.Texte.setText("abcd");
  f.Texte.setFocus();
  f.Texte.userKey(vbKeyHome);
  f.Texte.userKey(vbKeyRight);
  f.Texte.userKey(vbKeyDelete);
  EXPECT_EQ(f.Texte.text(), "acd");
  f.Texte.userType("X");
  EXPECT_EQ(f.Texte.text(), "aXcd");
  f.Texte.setSelStart(1);
  f.Texte.setSelLength(2);
  EXPECT_EQ(f.Texte.selText(), "Xc");
  f.Texte.userType("-");
  EXPECT_EQ(f.Texte.text(), "a-d");
}

TEST_F(Controles, ApercuDesTouchesParLaFenetre) {
  Fhaut& h = a.app.form<Fhaut>();
  h.Show();
  h.journal.clear();
  h.Saisie.userType("a");
  h.remplaceTouche = 'z';
  h.Saisie.userType("b");
  h.remplaceTouche = 0;
  h.Saisie.userType("c");
  EXPECT_EQ(h.journal, QStringList({"Form_KeyDown 65", "Form_KeyPress 97", "Saisie.KeyPress 97", "Saisie.Change a",
                                    "Form_KeyDown 66", "Form_KeyPress 98", "Saisie.KeyPress 122", "Saisie.Change az",
                                    "Form_KeyDown 67", "Form_KeyPress 99"}));
}

}  // namespace

namespace {

TEST(Disposition, CadreAuPremierPlanEtGeometrieDesFenetres) {
  AppliEssai a;
  Fessai& f = a.f();
  QList<Prop> vus;
  a.app.onControlChanged = [&](Control*, Prop p) { vus << p; };
  f.Cadre2.zOrder(0);  // in front of Cadre1 at the same place
  EXPECT_GT(f.Cadre2.zRank(), f.Cadre1.zRank());
  f.Cadre1.zOrder(0);
  EXPECT_GT(f.Cadre1.zRank(), f.Cadre2.zRank());
  f.Cadre1.zOrder(1);
  EXPECT_LT(f.Cadre1.zRank(), f.Cadre2.zRank());
  f.Cadre2.setTop(6200);
  EXPECT_EQ(vus, QList<Prop>({Prop::ZOrder, Prop::ZOrder, Prop::ZOrder, Prop::Geometry}));

  // Hiding a frame hides what it holds.
  f.Cadre2.setVisible(false);
  EXPECT_TRUE(f.DansCadre.visible());
  EXPECT_FALSE(f.DansCadre.shown());

  // Windows take fractional and negative twips, rounded.
  f.setTop((9630 - 10050 - 600) / 2.0);
  f.setLeft(1234.6);
  EXPECT_EQ(f.top(), -510);
  EXPECT_EQ(f.left(), 1235);
}

}  // namespace
