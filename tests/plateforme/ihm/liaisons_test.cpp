// Binding tables: each row puts one named member of the form behind one event of one control.
#include <gtest/gtest.h>

#include "plateforme/ihm/forms.h"

namespace {

// Checks that a form's binding table connects control events to handler members, that rows which
// cannot connect are reported, and that effects around an event keep their order. Two small forms
// serve as subjects: their constructors call bind() in the body, once the control members exist,
// and their handlers write to a journal. The tests then act as the user on the controls and
// compare the journal, or what bindings() tells of the rows. Two further cases cover which kind of
// control raises which event, and the mouse pointer put back at the end of a scope.
class Fliee : public Form {
 public:
  explicit Fliee(Application& a, bool fautive = false) : Form(a, QStringLiteral("Fliee")) {
    static const BindingTable<Fliee> liaisons = {
        BIND(Fliee, Btnok, Click, Btnok_Click),       BIND(Fliee, Texte, Change, Texte_Change),
        BIND(Fliee, Texte, KeyPress, Texte_KeyPress), BIND(Fliee, Texte, KeyDown, Texte_KeyDown),
        BIND(Fliee, Opt, Click, Opt_Click),           BIND(Fliee, Wtimer, Timer, Wtimer_Timer),
    };
    // Absent is no member of this class, yet its row compiles: the control is looked up when the
    // table is bound, and the test finds that row with no target.
    static const BindingTable<Fliee> fautes = {
        BIND(Fliee, Absent, Click, Absent_Click),   // no such control
        BIND(Fliee, Etiq, Change, Etiq_Change),     // a label raises no Change
        BIND(Fliee, Btnok, KeyPress, Btnok_Click),  // a key event needs the key
    };
    bind(fautive ? fautes : liaisons);
  }
  void Btnok_Click() { journal << "Btnok_Click"; }
  void Texte_Change() { journal << "Texte_Change " + Texte.text(); }
  void Texte_KeyPress(int& k) {
    journal << QStringLiteral("Texte_KeyPress %1").arg(k);
    // The key comes by reference, so what is left in k is what the box inserts: a typed x is
    // logged as 120, then enters the text as y.
    if (k == 'x') k = 'y';
  }
  void Texte_KeyDown(int& k, int shift) { journal << QStringLiteral("Texte_KeyDown %1 %2").arg(k).arg(shift); }
  void Opt_Click(int index) { journal << QStringLiteral("Opt_Click %1").arg(index); }
  void Wtimer_Timer() { journal << "Wtimer_Timer"; }
  void Absent_Click() {}
  void Etiq_Change() {}

  CommandButton Btnok{this, "Btnok"};
  TextBox Texte{this, "Texte"};
  Label Etiq{this, "Etiq"};
  // Both buttons bear the name Opt and differ by their index, so a single row serves the two and
  // the handler is told which one was clicked.
  OptionButton Opt0{this, "Opt", nullptr, 0};
  OptionButton Opt1{this, "Opt", nullptr, 1};
  Timer Wtimer{this, "Wtimer"};
  QStringList journal;
};

// A part of a window: it owns a box and binds it itself; the window's table carries one of its handlers.
class Partie {
 public:
  explicit Partie(Form& f) : f_(f) {
    static const BindingTable<Partie> liaisons = {BIND(Partie, Case, Change, Case_Change)};
    f_.bind(*this, liaisons);
  }
  void Case_Change() { journal << "Case_Change " + Case.text(); }
  void Bouton_Click() { journal << "Bouton_Click"; }
  QStringList journal;

 private:
  Form& f_;

 public:
  // Built from f_, so it must stay declared after it: members are initialised in the order of
  // their declaration. The constructor's body, which binds, runs after both.
  TextBox Case{&f_, "Case"};
};

class Fcomposee : public Form {
 public:
  explicit Fcomposee(Application& a) : Form(a, QStringLiteral("Fcomposee")) {
    static const BindingTable<Fcomposee> liaisons = {BIND_PART(Fcomposee, partie, Bouton, Click, Bouton_Click)};
    bind(liaisons);
  }
  CommandButton Bouton{this, "Bouton"};
  // Building the part binds its table at once, before the window's constructor body binds its own;
  // hence Case_Change comes ahead of Bouton_Click in bindings().
  Partie partie{*this};
};

}  // namespace

TEST(Liaisons, chaque_evenement_appelle_le_membre_de_sa_ligne) {
  Application app;
  Fliee f(app);
  f.doLoad();
  f.Btnok.userClick();
  f.Texte.userFocus();
  // One letter raises KeyDown with 88, KeyPress with 120, and Change, by which time the text is
  // already y.
  f.Texte.userType(QStringLiteral("x"));
  f.Opt1.userClick();
  f.Wtimer.setInterval(10);
  f.Wtimer.tick();
  EXPECT_EQ(f.Texte.text(), QStringLiteral("y"));
  EXPECT_TRUE(f.journal.contains(QStringLiteral("Btnok_Click")));
  EXPECT_TRUE(f.journal.contains(QStringLiteral("Texte_KeyDown 88 0")));
  EXPECT_TRUE(f.journal.contains(QStringLiteral("Texte_KeyPress 120")));
  EXPECT_TRUE(f.journal.contains(QStringLiteral("Texte_Change y")));
  EXPECT_TRUE(f.journal.contains(QStringLiteral("Opt_Click 1")));
  EXPECT_TRUE(f.journal.contains(QStringLiteral("Wtimer_Timer")));

  ASSERT_EQ(f.bindings().size(), 6u);
  for (const BoundHandler& b : f.bindings()) EXPECT_TRUE(b.fits) << b.handler.toStdString();
  // Index 4 is the Opt row, fifth in the table: a row inserted above it would shift this check.
  EXPECT_EQ(f.bindings()[4].targets.size(), 2u);  // both elements of the array
  EXPECT_TRUE(Form::hasHandler(f.Texte, Event::KeyDown));
  EXPECT_FALSE(Form::hasHandler(f.Texte, Event::LostFocus));
}

// Faulty rows stay listed, marked as not fitting, and leave their control without a handler. The
// form is not loaded here: the bind() of its constructor is enough to judge them.
TEST(Liaisons, une_ligne_qui_ne_peut_pas_lier_est_signalee) {
  Application app;
  Fliee f(app, true);
  ASSERT_EQ(f.bindings().size(), 3u);
  EXPECT_TRUE(f.bindings()[0].targets.empty());
  for (const BoundHandler& b : f.bindings()) EXPECT_FALSE(b.fits) << b.handler.toStdString();
  EXPECT_FALSE(Form::hasHandler(f.Etiq, Event::Change));
  EXPECT_FALSE(Form::hasHandler(f.Btnok, Event::KeyPress));
}

TEST(Liaisons, evenements_selon_le_genre_de_controle) {
  struct Cas {
    ControlKind genre;
    Event evenement;
    bool leve;
  };
  const Cas cas[] = {
      {ControlKind::TextBox, Event::Change, true},    {ControlKind::Label, Event::Change, false},
      {ControlKind::Label, Event::Click, true},       {ControlKind::Label, Event::LostFocus, false},
      {ControlKind::ComboBox, Event::DropDown, true}, {ControlKind::TextBox, Event::DropDown, false},
      {ControlKind::Timer, Event::Timer, true},       {ControlKind::Timer, Event::Click, false},
      {ControlKind::Grid, Event::SelChange, true},    {ControlKind::Menu, Event::Click, true},
      {ControlKind::Menu, Event::KeyPress, false},    {ControlKind::CommandButton, Event::KeyPress, true},
      {ControlKind::DirListBox, Event::Change, true}, {ControlKind::Frame, Event::GotFocus, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(raises(c.genre, c.evenement), c.leve)
        << static_cast<int>(c.genre) << " " << eventName(c.evenement).toStdString();
}

TEST(Sablier, RemetLePointeurEnFinDePortee) {
  Application app;
  app.setMousePointer(1);
  try {
    // The throw leaves the scope while h is alive, so its destructor has to put back the 1 that
    // stood before it.
    Hourglass h(app);
    EXPECT_EQ(app.mousePointer(), 11);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(app.mousePointer(), 1);
}

TEST(Liaisons, une_partie_lie_ses_controles_et_la_fenetre_porte_ses_gestionnaires) {
  Application app;
  Fcomposee f(app);
  f.doLoad();
  f.Bouton.userClick();
  f.partie.Case.setText(QStringLiteral("a"));
  EXPECT_EQ(f.partie.journal, QStringList({"Bouton_Click", "Case_Change a"}));
  ASSERT_EQ(f.bindings().size(), 2u);
  for (const BoundHandler& b : f.bindings()) EXPECT_TRUE(b.fits) << b.handler.toStdString();
  EXPECT_EQ(f.bindings()[0].handler, QStringLiteral("Case_Change"));
  EXPECT_EQ(f.bindings()[1].handler, QStringLiteral("Bouton_Click"));
}

// A box that follows a value of the model writes it before its own Change (or Click) runs, typed or set.
TEST(Liaisons, une_case_suivie_ecrit_avant_son_evenement) {
  Application app;
  Fliee f(app);
  f.doLoad();
  QString suivie;
  QStringList vus;
  f.Texte.follow = [&](const QString& t) { suivie = t; };
  // Copies what follow has already stored. The other way round, the list would lag one change
  // behind: an empty text, then ab.
  f.Texte.Change = [&] { vus << suivie; };
  f.Texte.setText(QStringLiteral("ab"));
  f.Texte.userFocus();
  f.Texte.userType(QStringLiteral("c"));
  EXPECT_EQ(vus, QStringList({"ab", "abc"}));
  Form g(app, QStringLiteral("G"));
  CheckBox coche(&g, QStringLiteral("Coche"));
  // Starting from -1, vue reaches 1 only if follow stored the value before Click read it.
  int valeur = -1, vue = -1;
  coche.follow = [&](int v) { valeur = v; };
  coche.Click = [&] { vue = valeur; };
  coche.setValue(1);
  EXPECT_EQ(vue, 1);
}
