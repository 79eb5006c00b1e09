#pragma once
// The one way for a button that replaces, swaps or empties the local base ("Changer de commune",
// "Restauration", "Vider la base en cours", the transfers and the export that empty it, the import,
// "Compacter", the template put in place at a département's choice). Before anything, every open window
// is settled as quitting settles it: the act and the person on screen go to the working tables of the base
// they come from, a zoom's text back into the entry window; a window that refuses stops the button. Once
// the base changes, every window that read it is closed, so that none keeps a key, a commune, a count or a
// person of the base that left: all but the main window, the menu (loaded again by whoever ends the
// operation), the wait window and the button's own window, which shows the new base itself.
#include "demarrage/acte_en_cours.h"
#include "plateforme/donnees/unit_of_work.h"

class Application;
class Form;
class ModulePartage;

namespace demarrage {

// What becomes of the working tables of the act being typed.
enum class TablesDeTravail {
  suivent,  // they go with the base (saved with it, or kept where they are)
  perdues,  // the base is emptied or overwritten: an act in them stops the button
};

// Every open window settled; with `perdues`, an act then in the working tables refused in the button's
// wording. False when the button must stop (a box has said why).
bool prepare_changement_base(Application& app, ModulePartage& m, TablesDeTravail tables,
                             RefusActeEnCours formule = RefusActeEnCours::autre_chose);

// The windows open on the base brought in front of the menu in their order, `fenetre` in front of them: a
// question then asked about their work leaves them in sight.
void devant_le_menu(Application& app, Form* fenetre);

// The base changes now: every window that read it closed but the main window, the menu, the wait window and
// `fenetre`.
void ferme_fenetres_sur_base(Application& app, const Form* fenetre);

// A gesture on whole files (HeldGesture) with the local base's connection as the one this program has on them:
// the module's base closed now, opened again once the holds are let go (when it is not open by then).
class GesteTenu : public HeldGesture {
 public:
  explicit GesteTenu(ModulePartage& m);
};

}  // namespace demarrage
