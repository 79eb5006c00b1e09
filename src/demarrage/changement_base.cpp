/*
 * Frames a change of the local base: open windows are settled first, then brought forward or
 * closed, while GesteTenu releases and restores the base's connection.
 */
#include "demarrage/changement_base.h"

#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"

namespace demarrage {

bool prepare_changement_base(Application& app, ModulePartage& m, TablesDeTravail tables, RefusActeEnCours formule) {
  if (!app.settleForms()) return false;
  // Tested after settleForms, which can itself put the act on screen into the working tables; with
  // `suivent` such an act stops nothing.
  return tables != TablesDeTravail::perdues || refus_acte_en_cours(m, formule, &app).isEmpty();
}

void devant_le_menu(Application& app, Form* fenetre) {
  const Form* menu = app.loadedByType(typeid(Fmenu));
  const Form* attente = app.loadedByType(typeid(Fmess));
  for (Form* f : app.stacking())
    if (f != app.mainWindow() && f != menu && f != attente && f != fenetre) f->Show();
  fenetre->Show();
}

void ferme_fenetres_sur_base(Application& app, const Form* fenetre) {
  std::vector<const Form*> gardees{fenetre};
  if (Form* f = app.loadedByType(typeid(Fmenu))) gardees.push_back(f);
  if (Form* f = app.loadedByType(typeid(Fmess))) gardees.push_back(f);
  app.unloadFormsExcept(gardees);
}

GesteTenu::GesteTenu(ModulePartage& m)
    : HeldGesture([&m] { m.ferme_base_releves(); },
                  [&m] {
                    // The work done under the hold may already have opened the base, so it is not
                    // opened twice.
                    if (!m.base_ouverte()) m.ouvre_base_releves();
                  }) {}

}  // namespace demarrage
