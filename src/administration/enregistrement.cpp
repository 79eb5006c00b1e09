/*
 * Registers the namespace's windows by passing the same application and shared module to each
 * unit's own registration function.
 */
#include "administration/enregistrement.h"

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "administration/miravel.h"

namespace administration {

void enregistre_fenetres(Application& app, ModulePartage& m) {
  enregistre_fentraide(app, m);
  enregistre_fmanip(app, m);
  enregistre_miravel(app, m);
}

}  // namespace administration
