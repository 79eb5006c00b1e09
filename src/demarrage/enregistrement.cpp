#include "demarrage/enregistrement.h"

#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/fprinc.h"
#include "demarrage/frestaur.h"
#include "demarrage/fsauve.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"

namespace demarrage {

void relie_unites_de_travail(Application& app) {
  app.onActionBegin = [] { UniteDeTravail::commence(); };
  app.onActionCommit = [] { UniteDeTravail::valide(); };
  app.onActionRollback = [] { UniteDeTravail::annule(); };
}

void enregistre_fenetres(Application& app, ModulePartage& m) {
  app.setService<ModulePartage>(&m);
  ModulePartage* pm = &m;
  Application* pa = &app;
  app.registerForm<Fprinc>([pa, pm] { return std::make_unique<Fprinc>(*pa, *pm); });
  app.registerForm<Fmenu>([pa, pm] { return std::make_unique<Fmenu>(*pa, *pm); });
  app.registerForm<Fmess>([pa] { return std::make_unique<Fmess>(*pa); });
  app.registerForm<Frestaur>([pa, pm] { return std::make_unique<Frestaur>(*pa, *pm); });
  app.registerForm<Fsauve>([pa] { return std::make_unique<Fsauve>(*pa); });
}

}  // namespace demarrage
