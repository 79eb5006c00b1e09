/*
 * Registers the Fmisajou factory and links raz_verification; both lambdas keep bare pointers, so
 * app and m must outlive them.
 */
#include "revision/enregistrement.h"

#include "demarrage/module.h"
#include "revision/fmisajou.h"
#include "revision/maintenance.h"

namespace revision {

void enregistre_fenetres(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fmisajou>([pa, pm] { return std::make_unique<Fmisajou>(*pa, *pm); });
  m.liaisons.raz_verification = [pm] { raz_verification(*pm); };
}

}  // namespace revision
