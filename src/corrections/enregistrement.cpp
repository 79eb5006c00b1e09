#include "corrections/enregistrement.h"

#include "corrections/fcorrect.h"
#include "demarrage/module.h"
#include "saisie/fsaisie.h"

namespace corrections {

void enregistre_fenetres(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fcorrect>([pa, pm] { return std::make_unique<Fcorrect>(*pa, *pm); });
  m.liaisons.montre_correct = [pa, pm] {
    // From then on the entry window opened from the menu stores the act shown when it closes.
    pm->liaisons.montre_saisie = [pa] { pa->form<Fsaisie>().montre({}); };
    pa->form<Fcorrect>().Show();
  };
}

}  // namespace corrections
