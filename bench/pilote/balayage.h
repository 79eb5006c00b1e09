#pragma once
// The sweep of the windows: every window the user reaches from the main menu and the main window
// (then every registered window not reached, shown directly), driven headless as a user who only
// looks drives it. In each window every control that has a click handler is clicked once (a check
// box twice, to leave it as it was), every list with a click or change handler has its first,
// middle and last items chosen, every double-click handler is run; boxes are answered OK, Non or
// Annuler, input and file boxes cancelled. A control the user can reach only after another click
// (the browse buttons after "Lire les actes par défilement") is clicked right after it. A window a
// click opens is swept in its turn, once for each control that opens it. Each gesture is timed
// with its peak memory and whether the wait window showed. A gesture that ends the program, closes
// the base or takes most of its acts away (the export, the transfers) sends the sweep on from a
// fresh copy of the base; every window starts from one.
#include <QString>
#include <functional>
#include <typeindex>
#include <vector>

namespace pilote {

// One gesture of the user.
struct Pas {
  enum Geste { Ouvre, Clic, DoubleClic, Choix };
  std::type_index fenetre = typeid(void);
  QString nom_fenetre;
  QString controle;  // empty for Ouvre (the window shown directly)
  int indice = -1;   // the element of a control array
  Geste geste = Clic;
  int rang = 0;  // Choix: 0 the first item, 1 the middle one, 2 the last; Clic: 1 the second click of a check box
  // "Fcorrect.Btnoms", "Fmisajou.Listeverif[milieu]", "Fmess (ouverte)".
  QString nom() const;
};

// What one gesture cost.
struct Mesure {
  QString chemin;   // the gestures from the start to the one timed, by names, joined by " > "
  QString fenetre;  // the caption of the window of the gesture
  QString legende;  // the caption of the control, or the item chosen
  double secondes = 0;
  double pic_mo = 0;    // the peak resident memory of the process during the gesture
  double attente = -1;  // seconds from the gesture to the wait window; -1: not shown
  double sablier = -1;  // seconds to the hourglass pointer; -1: not shown
  int boites = 0;       // message and input boxes shown
  bool echec = false;   // the action failed ("L'action a échoué ...")
  QString ouvre;        // the windows it opened, by names
};

// Sweeps the program started on copies of `base`; `chaque` receives each gesture as it is measured.
// With a `filtre` ("Fmenu.Btnmajbase > Fcorrect.Btnoms"), only the gestures of the paths that begin
// so, and those on their way. Returns the number of windows swept.
int balaye(const QString& base, const QString& filtre, const std::function<void(const Mesure&)>& chaque);

}  // namespace pilote
