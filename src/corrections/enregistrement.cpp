#include "corrections/enregistrement.h"

#include "corrections/fcorrect.h"
#include "demarrage/module.h"
#include "saisie/etat_saisie.h"

namespace corrections {

void enregistre_fenetres(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fcorrect>([pa, pm] { return std::make_unique<Fcorrect>(*pa, *pm); });
  m.liaisons.montre_correct = [pa, pm] {
    pm->etat<EtatSaisie>().range_en_fermant = true;
    pa->form<Fcorrect>().Show();
  };
}

}  // namespace corrections
