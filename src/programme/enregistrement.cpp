/*
 * Passes the application and the shared module to the registration of each subsystem in turn; a
 * subsystem added to the program needs its own call in this list for its windows to be registered.
 */
#include "programme/enregistrement.h"

#include "administration/enregistrement.h"
#include "controles/lanceurs.h"
#include "corrections/enregistrement.h"
#include "demarrage/enregistrement.h"
#include "impression/fimprime.h"
#include "revision/enregistrement.h"
#include "saisie/enregistrement.h"

namespace programme {

void enregistre_fenetres(Application& app, ModulePartage& m) {
  demarrage::enregistre_fenetres(app, m);
  saisie::enregistre_fenetres(app, m);
  controles::enregistre_fenetres(app, m);
  impression::enregistre_fenetres(app, m);
  revision::enregistre_fenetres(app, m);
  administration::enregistre_fenetres(app, m);
  corrections::enregistre_fenetres(app, m);
}

}  // namespace programme
