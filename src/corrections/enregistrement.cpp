#include "corrections/enregistrement.h"

#include "corrections/fcorrect.h"
#include "demarrage/module.h"

namespace corrections {

void enregistre_fenetres(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fcorrect>([pa, pm] { return std::make_unique<Fcorrect>(*pa, *pm); });
  m.liaisons.montre_correct = [pa] { pa->form<Fcorrect>().Show(); };
}

}  // namespace corrections
