#pragma once
// The sweep of the windows: every window the user reaches from the main menu and the main window,
// then the menu and the entry window on an empty local base, then every window input and every
// registered window not reached, shown directly; driven headless as a user who only looks drives it.
// In each window every control that has a click handler is clicked once (a check box twice, to leave
// it as it was), every list with a click or change handler has its first, middle and last items
// chosen, every double-click handler is run, every box with a change, key or focus handler is typed
// into (each keystroke timed, from the key to the window as it then stands) and every box with a
// lost-focus handler is left by the Tab key, every running timer let tick; boxes are answered OK, Non
// or Annuler, input and file boxes cancelled (but those a gesture's work needs, answered as the user
// answers them: the witnesses copied from the act before), and what a click needs typed first into a box
// without a handler typed before it (a surveyor's name). A control the user can reach only after another gesture
// (the browse buttons after "Lire les actes par défilement") is used right after it; a gesture that
// changed the window is followed by a window brought back to its state. A window a click opens is
// swept in its turn, once for each control that opens it; a window with states of its own (the entry
// window: each family of acts chosen, browsing, an act shown, an act begun) is swept again in each of
// them, as a window of its own. Then the start of the day (every page of the base read) and the accepted paths
// that replace the local base over an existing backup of its commune ("Restauration", "Changer de commune"),
// every box answered "Oui", each from a session of its own. The Qt view is attached as the program attaches it,
// and each gesture is timed from the click to the screen's updates applied, the model's own time beside it, with
// its peak memory, whether and when the wait window showed, how long after it closed the window answered, and
// the longest stretch without an event handled; the handlers it ran are noted: a handler is timed when a
// gesture on its own control ran its work (no box refused during it, no box shown but one that tells the
// work done), and the sweep ends with every bound handler no gesture timed so. A gesture that ends the program, closes
// the base or changes its acts wholesale (the export, the transfers) sends the sweep on from a fresh copy of the base;
// every window starts from one.
#include <QString>
#include <QStringList>
#include <functional>
#include <typeindex>
#include <vector>

namespace pilote {

// One gesture of the user.
struct Pas {
  enum Geste { Ouvre, Clic, DoubleClic, Choix, Frappe, Sortie, Minuterie };
  std::type_index fenetre = typeid(void);
  QString nom_fenetre;
  QString controle;  // empty for Ouvre (the window shown directly)
  int indice = -1;   // the element of a control array
  Geste geste = Clic;
  int rang = 0;  // Choix: 0 the first item, 1 the middle one, 2 the last; Clic: 1 the second click of a check box
  // Choix: the item chosen by its text (rather than by rank); Frappe: the text typed; Ouvre: the
  // window's input ("O", "Restauration"), empty when it takes none.
  QString texte = {};
  // Clic: every box of the gesture answered "Oui" (OK, Oui), as the user who accepts it answers them.
  bool oui = false;
  // "Fcorrect.Btnoms", "Fmisajou.Listeverif[milieu]", "Fsaisie.listeacte[Mariage]", "Fsaisie.nom[frappe]",
  // "Fsaisie.nom[sortie]", "Fapercu[O] (ouverte)".
  QString nom() const;
};

// What one gesture cost.
struct Mesure {
  QString chemin;       // the gestures from the start to the one timed, by names, joined by " > "
  QString fenetre;      // the caption of the window of the gesture
  QString legende;      // the caption of the control, or the item chosen
  double secondes = 0;  // to the screen's updates applied; a typing gesture: its slowest keystroke
  double modele = -1;   // of them, the model's own, the screen's updates left out
  double pic_mo = 0;    // the peak resident memory of the process during the gesture
  double attente = -1;  // seconds from the gesture to the wait window; -1: not shown
  // Seconds from the wait window's last closing to the window answering again (the screen's updates
  // applied); -1: no wait window closed.
  double apres_attente = -1;
  // The longest stretch of the gesture during which the program handled no event (the window system
  // unanswered, nothing repainted), in seconds.
  double sans_evenement = 0;
  double sablier = -1;  // seconds to the hourglass pointer; -1: not shown
  int boites = 0;       // message and input boxes shown
  bool echec = false;   // the action failed ("L'action a échoué ...")
  QString ouvre;        // the windows it opened, by names
};

// A bound handler that no timed gesture ran on its own control with its work run, and why:
// "code" (run only by code or another control's gesture), "refus" (by its control's gesture only up to a
// box refused), "garde" (only up to a box that does not tell the work done: a guard, nothing to work on),
// "jamais" (never run by a timed gesture).
struct NonAtteint {
  QString gestionnaire;  // "Fsaisie.Dpere_Click"
  QString pourquoi;
  QString boite = {};  // "garde": the box that stopped its work
};

struct Bilan {
  int fenetres = 0;                      // windows swept
  int gestionnaires = 0;                 // handlers bound by the registered windows
  std::vector<NonAtteint> non_atteints;  // bound, and timed by no gesture
};

// The files a session of the sweep starts from, each copied into its program folder.
struct Bases {
  QString locale;      // the local base
  QString entraide;    // the département's mutual-help base, where a window needs it
  QString generale;    // the département's general base (empty when none given)
  QString sauvegarde;  // a backup of another commune, in sauve/
  // The commune's own backup, saved earlier (acts of the local base since moved elsewhere), put in sauve/ for
  // the accepted paths of the restoration and of the change of commune alone.
  QString sauvegarde_commune = {};
};

// Sweeps the program started on copies of `bases`, then the menu and the entry window on an empty
// local base (whose département boxes and commune list show only then); `chaque` receives each
// gesture as it is measured. With a `filtre` ("Fmenu.Btnmajbase > Fcorrect.Btnoms"), only the
// gestures of the paths that begin so, and those on their way (the handlers not reached are then not
// listed).
Bilan balaye(const Bases& bases, const QString& filtre, const std::function<void(const Mesure&)>& chaque);

}  // namespace pilote
