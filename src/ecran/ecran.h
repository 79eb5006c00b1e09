#pragma once
// The screen: one generic Qt view of every form of the model. The model owns the state; the
// view mirrors it through the application's hooks and hands every key, click and focus change
// to the model first, then shows what the model made of it.
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "plateforme/ihm/forms.h"

class QAction;
class QCloseEvent;
class QKeyEvent;
class QMouseEvent;
class QMainWindow;
class QMdiArea;
class QMenu;
class QScrollArea;
class QWidget;

namespace ecran {

class DialoguesQt;

// Opens an address in the user's browser through xdg-open, else through the desktop's services; false
// when nothing could be started. `echec` runs once xdg-open has said it could not open the address.
bool ouvreAdresse(const QString& adresse, const std::function<void()>& echec);

class Ecran : public QObject {
 public:
  Ecran();
  ~Ecran() override;

  // Shows the main window (an empty multiple-document area titled after the application until
  // the main form exists) and mirrors the application's forms from now on; the screen's dialog
  // boxes become the application's. The screen goes before the application it shows.
  void lance(Application& app);
  // Runs the event loop until the program ends; returns its exit code.
  int execute();

  QMainWindow* fenetrePrincipale() const { return principale_; }
  QMdiArea* zoneMdi() const { return mdi_; }
  // The window of a form: its sub-window, its own window, or the main window for the main form.
  QWidget* fenetre(const Form* f) const;
  // Where a form's controls live.
  QWidget* surface(const Form* f) const;
  QWidget* widget(const Control* c) const;
  QAction* action(const Control* menu) const;
  Control* controle(const QObject* widget) const;
  // For looking at the windows from a test or a capture, without Qt Widgets.
  // Shows the main window (at the given size when not 0) and lets it be drawn; false when the
  // window system did not expose it.
  bool montrePrincipale(int largeur = 0, int hauteur = 0);
  void cachePrincipale();
  QString titrePrincipal() const;
  // The title a form's window shows in its title bar (the main window's for the main form).
  QString titre(const Form* f) const;
  // How many entries the main window's menu bar holds.
  int nombreMenus() const;
  // Whether a control has its widget and the widget is visible on screen.
  bool estVisible(const Control* c) const;
  // Draws the window of a form (the main window for null) into a PNG file, making its folder;
  // returns the picture's width in pixels, 0 when there is no such window or no file written.
  int photographie(const Form* f, const QString& png) const;
  // A form's window, frame included, in pixels from the main window's working area (a window of
  // its own above that area has a negative top).
  QRect cadre(const Form* f) const;
  // The close box of a form's window, through Qt, as the window manager would press it.
  void fermeFenetre(const Form* f);
  // The size of the main window's working area (where the child windows go), in pixels.
  QSize zoneDeTravail() const;
  // The buttons a form's window asks of its title bar, and whether a child window's bar draws an icon.
  struct BoutonsTitre {
    bool fermer = false, reduire = false, agrandir = false, icone = false;
    bool operator==(const BoutonsTitre&) const = default;
  };
  BoutonsTitre boutonsTitre(const Form* f) const;
  // The contrast between a control's text and its background as drawn (1 to 21), in its present
  // state (enabled or greyed); 0 for a control without text or widget.
  double contrasteTexte(const Control* c) const;
  // The scale a form is drawn at: 1, or less when its design does not fit the working area (never
  // below what keeps its text readable; what still does not fit scrolls).
  double echelle(const Form* f) const;
  static constexpr double echelleMinimale = 0.85;
  // The client area of a form's window in pixels, and whether the window holds it whole.
  QSize client(const Form* f) const;
  bool clientEntier(const Form* f) const;
  // Where a control's widget lies in its form's client area, in pixels (empty without widget).
  QRect place(const Control* c) const;
  // The control drawn at a point of a form's client area (the one in front), null for none.
  Control* controleA(const Form* f, QPoint p) const;
  // A click of the left button, through Qt, at a point of a form's client area or at the middle
  // of a control: it goes to whatever is drawn there.
  void clique(const Form* f, QPoint p);
  void clique(const Control* c);
  // A key pressed and released, through Qt, in a control.
  void touche(const Control* c, int cleQt);
  // Brings a control into view in its window (scrolling a form that its window shows only in
  // part); true when as much of it shows as the window's view can hold.
  bool montreControle(const Control* c);
  // A caption as drawn (a frame's title too): its font, its lines and the rectangle they go in
  // (client area).
  struct Legende {
    QFont police;
    QStringList lignes;
    QRect zone;
    std::vector<QRect> traces;  // where each line's text is drawn, by the caption's alignment
  };
  // A combo box's text as its closed box draws it, in the room the box gives it, is its caption too.
  Legende legende(const Control* c) const;
  // The lines of a list box, or of a combo box's list, that its view does not show whole: shortened by
  // an ellipsis, or beyond the reach of its scroll bar. A combo box's list is looked at dropped down,
  // as a click on its arrow drops it (its DropDown runs), then closed again.
  QStringList lignesCoupees(const Control* c);
  // The column headings a label draws, each with the control it stands over (client area).
  struct Titre {
    QString texte;
    QRect rect;
    QFont police;
    const Control* boite = nullptr;
  };
  std::vector<Titre> titres(const Control* etiquette) const;
  // A picture of a form's client area, or of a control alone.
  QImage image(const Form* f) const;
  QImage image(const Control* c) const;
  // Where the text of a grid's cell goes in the client area (empty when out of view), and the
  // text shown there.
  QRect cellule(const Control* grille, int ligne, int colonne) const;
  QString texteCellule(const Control* grille, int ligne, int colonne) const;
  // The screen's clock: while a timer of the model runs, a QTimer advances the model's clock by
  // the time really gone. Tests advance it by hand instead, so that none waits on real time.
  bool horlogeEnMarche() const { return minuterie_.isActive(); }
  void avanceHorloge(qint64 ms);
  // Applies the list, grid and printed-line updates the model left pending (they are shown in
  // batches, once the event that made them is over).
  void rafraichit();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct Vue {
    Form* form = nullptr;
    QPointer<QWidget> fenetre;  // sub-window, own window or main window
    QPointer<QWidget> surface;  // parent of the controls (null for the main form)
    // Between the window and the surface: a form larger than the working area scrolls in it.
    QPointer<QScrollArea> defilement;
    QRect place;  // the model's place and client size last shown, in pixels: only its changes move the window
    double echelle = 1.0;
    QSize dessin;  // the model's size (twips) the scale was chosen for
  };

  // Hooks of the model.
  void formChargee(Form* f);
  void formDechargee(Form* f);
  void formMontree(Form* f);
  void formChangee(Form* f, Prop p);
  void controleChange(Control* c, Prop p);

  // Building.
  Vue* vue(const Form* f);
  Vue& construit(Form* f);
  void adopteFormePrincipale(Form* f);
  QWidget* creeControle(Vue& v, Control* c);
  QWidget* creeWidget(Control* c, QWidget* parent);
  void construitMenus(Form* f);
  void videMenus();
  void relie(QWidget* w, Control* c);
  void compagnon(Control* label);
  void oublie(Form* f);

  // Model to screen.
  void synchroniseForme(Vue& v);
  bool ajusteEchelle(Vue& v, bool toujours);
  QRect placeModele(const Vue& v) const;
  double echelleDe(const Control* c) const;
  void pose(Vue& v);
  QSize espaceFenetres() const;
  void synchronise(Control* c, Prop p);
  void geometrie(Control* c, QWidget* w);
  void couleurs(Control* c, QWidget* w);
  void texte(Control* c, QWidget* w);
  void ajusteLegende(Control* c, QWidget* w);
  void selection(Control* c, QWidget* w);
  void liste(Control* c, QWidget* w);
  void grille(Control* c, QWidget* w);
  void empile(Control* c);
  void focus(Form* f);
  void suitFormeActive();
  void menu(Control* c);
  void curseur();
  void horloge();
  void differe(Control* c);
  void rafraichitBientot();

  // Screen to model.
  template <class F>
  void utilisateur(F&& f);
  bool touche(Control* c, QWidget* w, QKeyEvent* e);
  bool toucheTexte(Control* c, QWidget* w, QKeyEvent* e);
  bool toucheListe(Control* c, QWidget* w, QKeyEvent* e);
  bool toucheGrille(Control* c, QWidget* w, QKeyEvent* e);
  bool souris(Control* c, QWidget* w, QMouseEvent* e);
  void selectionVersModele(Control* c, QWidget* w);
  void fermeture(QWidget* fenetre, QCloseEvent* e);
  void deplacement(QWidget* fenetre);
  // Where the model's 0, 0 lies for windows of their own: the main window's working area.
  QPoint origineFenetres() const;
  void active(Form* f);
  void tick();

  struct Crochets {
    std::function<void(Control*, Prop)> onControlChanged;
    std::function<void(Form*, Prop)> onFormChanged;
    std::function<void(Form*)> onFormLoaded, onFormUnloaded, onFormShown;
    std::function<void()> onDoEvents, onEnd;
    std::function<bool(const QString&)> onOpenUrl;
    std::function<void(int)> onMousePointer;
  };
  Crochets avant_;  // the application's hooks before the screen's
  Application* app_ = nullptr;
  std::unique_ptr<DialoguesQt> dialogues_;
  QMainWindow* principale_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  Form* formePrincipale_ = nullptr;
  std::map<const Form*, Vue> vues_;
  std::unordered_map<const Control*, QPointer<QWidget>> widgets_;
  std::unordered_map<const QObject*, Control*> controles_;
  std::unordered_map<const Control*, QPointer<QAction>> actions_;
  std::unordered_map<const QObject*, Control*> menus_;
  std::set<Control*> enAttente_;
  std::set<const Control*> parColonnes_;  // grids whose columns the user picked on the fixed row
  bool flushPrevu_ = false;
  int synchro_ = 0;       // > 0 while the screen follows the model (its own signals are not user's)
  bool pompe_ = false;    // inside doEvents: user input is dropped
  bool sablier_ = false;  // override cursor set
  bool miroir_ = false;   // the model is taking the widget's caret
  QTimer minuterie_;
  QElapsedTimer depuis_;
  QElapsedTimer dernierRafraichissement_;
};

}  // namespace ecran
