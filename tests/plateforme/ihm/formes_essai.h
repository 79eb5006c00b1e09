#pragma once
// Small forms for the model's tests: every handler writes one line into the form's journal.
#include <QStringList>

#include "commun/dialogues_scriptes.h"
#include "commun/dossier_temp.h"
#include "commun/trace_controles.h"
#include "plateforme/ihm/forms.h"

class Fessai : public Form {
 public:
  explicit Fessai(Application& a) : Form(a, QStringLiteral("Fessai")) {
    for (Control* c : controls()) trace(journal, *c);
    Texte.Change = [this] { journal << "Texte.Change " + Texte.text(); };
    Memo.Change = [this] { journal << "Memo.Change"; };
    Combo.Change = [this] { journal << "Combo.Change " + Combo.text(); };
    Liste.Click = [this] { journal << "Liste.Click " + Liste.text(); };
    Case.Click = [this] { journal << QStringLiteral("Case.Click %1").arg(Case.value()); };
    Minuterie.TimerEvent = [this] { journal << "Minuterie.Timer"; };
    Memo.setMultiLine(true);
    Texte.setTabIndex(0);
    Memo.setTabIndex(1);
    Combo.setTabIndex(2);
    Btnok.setTabIndex(3);
    Liste.setTabIndex(4);
    Case.setTabIndex(5);
    Opt1_0.setTabIndex(6);
    Opt1_1.setTabIndex(7);
    Opt2_0.setTabIndex(8);
    DansCadre.setTabIndex(9);
    Opt1_0.setValue(false);
  }
  TextBox Texte{this, "Texte"};
  TextBox Memo{this, "Memo"};
  ComboBox Combo{this, "Combo"};
  CommandButton Btnok{this, "Btnok"};
  ListBox Liste{this, "Liste"};
  CheckBox Case{this, "Case"};
  Label Etiq{this, "Etiq"};
  Frame Cadre1{this, "Cadre1"};
  OptionButton Opt1_0{this, "Opt1", &Cadre1, 0};
  OptionButton Opt1_1{this, "Opt1", &Cadre1, 1};
  Frame Cadre2{this, "Cadre2"};
  OptionButton Opt2_0{this, "Opt2", &Cadre2, 0};
  TextBox DansCadre{this, "DansCadre", &Cadre2};
  Timer Minuterie{this, "Minuterie"};
  QStringList journal;
  int chargements = 0;
  std::function<void()> auChargement;  // runs inside Form_Load
  int annuleQuery = 0, annuleUnload = 0;

  void Form_Load() override {
    ++chargements;
    journal << "Form_Load";
    if (auChargement) auChargement();
  }
  void Form_QueryUnload(int& cancel, int mode) override {
    journal << QStringLiteral("Form_QueryUnload %1").arg(mode);
    cancel = annuleQuery;
  }
  void Form_Unload(int& cancel) override {
    journal << "Form_Unload";
    cancel = annuleUnload;
  }
  void Form_Activate() override { journal << "Form_Activate"; }
};

// A window that is not a child of the main window, with key preview.
class Fhaut : public Form {
 public:
  explicit Fhaut(Application& a) : Form(a, QStringLiteral("Fhaut")) {
    mdiChild = false;
    controlBox = false;
    keyPreview = true;
    trace(journal, Saisie);
    Saisie.Change = [this] { journal << "Saisie.Change " + Saisie.text(); };
  }
  TextBox Saisie{this, "Saisie"};
  QStringList journal;
  int remplaceTouche = -1;  // Form_KeyPress replaces the key with this when >= 0
  void Form_Load() override { journal << "Form_Load"; }
  void Form_KeyDown(int& k, int shift) override { journal << QStringLiteral("Form_KeyDown %1").arg(k); }
  void Form_KeyPress(int& k) override {
    journal << QStringLiteral("Form_KeyPress %1").arg(k);
    if (remplaceTouche >= 0) k = remplaceTouche;
  }
};

class Fprincipal : public Form {
 public:
  explicit Fprincipal(Application& a) : Form(a, QStringLiteral("Fprincipal")) {
    isMdiMain = true;
    mdiChild = false;
  }
};

// A unit of work that records what is done with it: begin when made, commit, rollback when it goes
// uncommitted; the commits made before boxes are counted apart. `echec`, when set, makes commit fail
// with that text.
struct UniteEnregistree : ActionUnit {
  UniteEnregistree(QStringList& trace, int& avantBoites, QString echec)
      : trace_(trace), avantBoites_(avantBoites), echec_(std::move(echec)) {
    trace_ << "begin";
  }
  ~UniteEnregistree() override {
    if (!valide_) trace_ << "rollback";
  }
  void commit() override {
    trace_ << "commit";
    if (!echec_.isEmpty()) throw std::runtime_error(echec_.toStdString());
    valide_ = true;
  }
  void commitSoFar() override { ++avantBoites_; }
  bool partlyCommitted() const override { return false; }
  QStringList& trace_;
  int& avantBoites_;
  QString echec_;
  bool valide_ = false;
};

// The application with the three test forms registered and the scripted dialogs.
struct AppliEssai {
  DossierTemporaire dossier;
  DialoguesScriptes dialogues;
  Application app;
  QStringList uow;      // begin / commit / rollback, in order
  QString echecCommit;  // when set, commits fail with this text
  QStringList noms;     // names of the units of work made
  int avantBoites = 0;  // commits made before a box
  AppliEssai() {
    app.setDialogs(&dialogues);
    app.registerForm<Fessai>([this] { return std::make_unique<Fessai>(app); });
    app.registerForm<Fhaut>([this] { return std::make_unique<Fhaut>(app); });
    app.registerForm<Fprincipal>([this] { return std::make_unique<Fprincipal>(app); });
    app.unitsOfWork = [this](const QString& nom) -> std::unique_ptr<ActionUnit> {
      noms << nom;
      return std::make_unique<UniteEnregistree>(uow, avantBoites, echecCommit);
    };
  }
  Fessai& f() { return app.form<Fessai>(); }
};
