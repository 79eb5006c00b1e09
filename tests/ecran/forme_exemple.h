/*
 * Builds forms in code: each one creates its controls as members that register with `this`, then
 * its constructor body sets properties, positions and handlers. Fprincipale becomes the
 * application's main window once loaded; forms that leave mdiChild alone open inside it, while
 * Fseparee stands apart. Handlers capture `this` and append to the journal of their own form, so
 * the order of its lines is the order of events. Positions and sizes are in twips, 15 to a pixel
 * at full scale.
 */
#pragma once
// A main window with menus and a child window holding every kind of control, as a designer
// file would declare them; every handler writes a line into the journal.
#include <QStringList>

#include "commun/trace_controles.h"
#include "plateforme/ihm/forms.h"

class Fprincipale : public Form {
 public:
  // The members below are already built when this body runs, so it can assign their handlers
  // directly.
  explicit Fprincipale(Application& a) : Form(a, QStringLiteral("Fprincipale")) {
    isMdiMain = true;
    mdiChild = false;
    setCaption(QStringLiteral("Lorvane - essai"));
    Ouvrir.Click = [this] { journal << "Ouvrir.Click"; };
    Quitter.Click = [this] { journal << "Quitter.Click"; };
    Saisie.Click = [this] { journal << "Saisie.Click"; };
  }
  MenuItem Fichier{this, "Fichier", "&Fichier"};
  MenuItem Ouvrir{this, "Ouvrir", "&Ouvrir", &Fichier};
  MenuItem Trait{this, "Trait", "-", &Fichier};
  MenuItem Quitter{this, "Quitter", "&Quitter", &Fichier};
  MenuItem Saisie{this, "Saisie", "&Saisie"};
  QStringList journal;
  // The form takes the main window's role at load, not at construction.
  void Form_Load() override { app().setMainWindow(this); }
};

class Fexemple : public Form {
 public:
  explicit Fexemple(Application& a) : Form(a, QStringLiteral("Fexemple")) {
    setCaption(QStringLiteral("Saisie d'un acte"));
    controlBox = false;
    setLeft(300);
    setTop(300);
    setWidth(9600);
    setHeight(6300);
    setBackColor(0x00E0E0E0);
    // Runs over the controls registered by the member initializers, so a control added to the
    // class is traced without touching this loop. It comes before the assignments below, which
    // therefore have the last word on the events they name.
    for (Control* c : controls()) trace(journal, *c);
    Texte.Change = [this] { journal << "Texte.Change " + Texte.text(); };
    Memo.Change = [this] { journal << "Memo.Change"; };
    Combo.Change = [this] { journal << "Combo.Change " + Combo.text(); };
    Liste.Click = [this] { journal << "Liste.Click " + Liste.text(); };
    Case.Click = [this] { journal << QStringLiteral("Case.Click %1").arg(Case.value()); };
    // Row first, then column: a click at row 2, column 1 gives "Grille.Click 2 1".
    Grille.Click = [this] { journal << QStringLiteral("Grille.Click %1 %2").arg(Grille.row()).arg(Grille.col()); };

    int tab = 0;
    // The order of the calls is the tab order: Etiq gets 0, Texte 1, and so on to Trait with 21.
    // Inserting a call shifts every index after it.
    auto place = [&tab](Control& c, int left, int top, int width, int height) {
      c.move(left, top, width, height);
      c.setTabIndex(tab++);
    };
    place(Etiq, 120, 120, 1500, 255);
    place(Texte, 1680, 90, 2400, 315);
    place(Memo, 1680, 480, 2400, 855);
    place(Combo, 4260, 90, 2100, 315);
    place(Choix, 4260, 480, 2100, 315);
    place(Btnok, 6540, 90, 1335, 375);
    place(Btnannuler, 6540, 540, 1335, 375);
    place(Case, 120, 1440, 2100, 255);
    place(Cadre1, 120, 1800, 2300, 1100);
    // Coordinates count from the container: inside Cadre1, which sits at 120, 1800, this button
    // lands at 240, 2100 on the form.
    place(Opt1_0, 120, 300, 1900, 255);
    place(Opt1_1, 120, 620, 1900, 255);
    place(Liste, 2580, 1440, 1800, 1455);
    place(Grille, 4500, 1080, 4800, 1815);
    place(Image1, 8040, 90, 1200, 855);
    place(Boite, 120, 3060, 2300, 1000);
    place(DansBoite, 120, 120, 1800, 315);
    place(Lecteur, 2580, 3060, 1800, 315);
    place(Dossiers, 2580, 3420, 1800, 1200);
    place(Fichiers, 4500, 3060, 2100, 1560);
    place(Sortie, 6780, 3060, 2520, 1560);
    place(Communes, 120, 5000, 2300, 1000);
    // The empty box only gives the line its tab index; its end points, set next, draw it level at
    // 4800, between Dossiers, which ends at 4620, and Communes, which starts at 5000.
    place(Trait, 0, 0, 0, 0);
    Trait.x1 = 120;
    Trait.y1 = 4800;
    Trait.x2 = 9300;
    Trait.y2 = 4800;
    Trait.borderWidth = 3;

    Etiq.setCaption(QStringLiteral("&Nom :"));
    Etiq.setFont(::Font{QStringLiteral("MS Sans Serif"), 8.25, true, false, false});
    // Colours hold blue in the high byte and red in the low one, the reverse of the web's order.
    Etiq.setForeColor(0x00800000);  // dark blue
    Texte.setToolTipText(QStringLiteral("Le nom de famille"));
    Memo.setMultiLine(true);
    Combo.setStyle(ComboBox::DropdownCombo);
    Choix.setStyle(ComboBox::DropdownList);
    for (const char* s : {"Baptême", "Mariage", "Sépulture"}) {
      Combo.addItem(QString::fromUtf8(s));
      Choix.addItem(QString::fromUtf8(s));
    }
    Btnok.setCaption(QStringLiteral("&Valider"));
    Btnok.setDefault(true);
    Btnannuler.setCaption(QStringLiteral("&Annuler"));
    Btnannuler.setCancel(true);
    Case.setCaption(QStringLiteral("Acte &filiatif"));
    Cadre1.setCaption(QStringLiteral("Sexe"));
    Opt1_0.setCaption(QStringLiteral("Masculin"));
    Opt1_1.setCaption(QStringLiteral("Féminin"));
    for (const char* s : {"Dupont", "Durand", "D'Aubigné", "Martin"}) Liste.addItem(QString::fromUtf8(s));
    Grille.setCols(4);
    // Leaves just the heading row, so the addItem calls below append the records as rows 1 and 2.
    Grille.setRows(1);
    Grille.setTextMatrix(0, 1, QStringLiteral("Date"));
    Grille.setTextMatrix(0, 2, QStringLiteral("Nom"));
    Grille.setTextMatrix(0, 3, QStringLiteral("Prénom"));
    Grille.setColWidth(0, 300);
    // Tabs separate the cells; the leading one leaves column 0 empty, which puts the date under
    // "Date".
    Grille.addItem(QStringLiteral("\t12/03/1789\tDupont\tJean"));
    Grille.addItem(QStringLiteral("\t02/11/1790\tMartin\tMarie"));
    Communes.setMultiSelect(ListBox::Extended);
    for (const char* s : {"Angers", "Brissac", "Cholet", "Doué", "Saumur"}) Communes.addItem(QString::fromUtf8(s));
    Boite.setBackColor(0x0080FFFF);  // light yellow
    DansBoite.setText(QStringLiteral("dans la boîte"));
    Sortie.setBackColor(0x00FFFFFF);
    Sortie.print(QStringLiteral("Relevé des actes"));
    Sortie.print(QStringLiteral("1789  Dupont Jean"));
    Trait.setForeColor(0x000000C0);  // dark red
    Minuterie.setInterval(0);
  }
  Label Etiq{this, "Etiq"};
  TextBox Texte{this, "Texte"};
  TextBox Memo{this, "Memo"};
  ComboBox Combo{this, "Combo"};
  ComboBox Choix{this, "Choix"};
  CommandButton Btnok{this, "Btnok"};
  CommandButton Btnannuler{this, "Btnannuler"};
  CheckBox Case{this, "Case"};
  Frame Cadre1{this, "Cadre1"};
  // Both buttons share the name "Opt1" and differ by their index. Cadre1 must stay declared above
  // them, since members are built in declaration order and they take its address as their
  // container.
  OptionButton Opt1_0{this, "Opt1", &Cadre1, 0};
  OptionButton Opt1_1{this, "Opt1", &Cadre1, 1};
  ListBox Liste{this, "Liste"};
  Grid Grille{this, "Grille"};
  Image Image1{this, "Image1"};
  PictureBox Boite{this, "Boite"};
  TextBox DansBoite{this, "DansBoite", &Boite};
  DriveListBox Lecteur{this, "Lecteur"};
  DirListBox Dossiers{this, "Dossiers"};
  FileListBox Fichiers{this, "Fichiers"};
  PrintArea Sortie{this, "Sortie"};
  ListBox Communes{this, "Communes"};
  Line Trait{this, "Trait"};
  Timer Minuterie{this, "Minuterie"};
  QStringList journal;

  void Form_Load() override {
    journal << "Form_Load";
    // Set after the journal line, so anything this change logs comes after "Form_Load".
    Lecteur.setDrive(QStringLiteral("c:"));
  }
  void Form_Activate() override { journal << "Form_Activate"; }
};

// A second child of the main window.
class Fautre : public Form {
 public:
  explicit Fautre(Application& a) : Form(a, QStringLiteral("Fautre")) {
    setCaption(QStringLiteral("Autre"));
    setLeft(6000);
    setTop(600);
    Nom.move(120, 120, 2000, 315);
  }
  TextBox Nom{this, "Nom"};
};

// Children of the main window that only stand in its stack.
template <int N>
class Fpile : public Form {
 public:
  // Each N is a distinct type, so several can be registered and fetched by type; N also staggers
  // them: Fpile<2> opens at 1200, 800.
  explicit Fpile(Application& a) : Form(a, QStringLiteral("Fpile%1").arg(N)) {
    setCaption(QStringLiteral("Pile %1").arg(N));
    setLeft(600 * N);
    setTop(400 * N);
    Nom.move(120, 120, 2000, 315);
  }
  TextBox Nom{this, "Nom"};
};

// A window of its own, with a close box.
class Fseparee : public Form {
 public:
  explicit Fseparee(Application& a) : Form(a, QStringLiteral("Fseparee")) {
    mdiChild = false;
    setCaption(QStringLiteral("Sauvegarde"));
    // Counted from the main window's working area, not from the screen: 3555 twips is 237 pixels.
    setLeft(3555);
    setTop(2460);
    setWidth(6795);
    setHeight(4845);
    Nom.move(120, 120, 2000, 315);
  }
  TextBox Nom{this, "Nom"};
  QStringList journal;
  // Copied unchanged into cancel at each unload query, so it must be set before the close is
  // requested; 0 lets the window close.
  int refuse = 0;
  void Form_QueryUnload(int& cancel, int mode) override {
    journal << QStringLiteral("Form_QueryUnload %1").arg(mode);
    cancel = refuse;
  }
};
