#include "demarrage/enregistrement.h"

#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/fprinc.h"
#include "demarrage/frestaur.h"
#include "demarrage/fsauve.h"
#include "demarrage/module.h"
#include "plateforme/donnees/unit_of_work.h"
#include "plateforme/fichiers/fichiers.h"

namespace demarrage {

namespace {

// A user action's unit of work on the module's bases; each of its commits is told to the module's windows by the
// module itself.
class UniteAction : public ActionUnit {
 public:
  UniteAction(Application& app, ModulePartage& m, const QString& nom) : app_(app), u_(m.espace_travail, nom) {
    // However long one statement or copy of the action, the screen handles its events a few times a
    // second: the wait window repainted, the window system answered.
    avant_ = fichiers::pendant_le_travail([&app] {
      if (app.msSinceEvents() >= kServi) app.doEvents();
    });
  }
  ~UniteAction() override { fichiers::pendant_le_travail(std::move(avant_)); }
  // Made once the handler has returned, when the action counts no wait: a commit inside it serves the screen.
  void commit() override { u_.commit(); }
  void commitSoFar() override {
    avant_synchronisation();
    u_.commitSoFar();
  }
  bool partlyCommitted() const override { return u_.partlyCommitted(); }

 private:
  // A commit syncs the files and handles no event meanwhile (most of a second after a million rows): when the
  // screen has already waited a while, it is served first, so that the stretch without an answer is the sync's.
  void avant_synchronisation() {
    if (app_.msSinceEvents() >= kAvantSynchronisation) app_.doEvents();
  }
  static constexpr qint64 kServi = 250;                 // milliseconds
  static constexpr qint64 kAvantSynchronisation = 100;  // milliseconds
  Application& app_;
  UnitOfWork u_;
  std::function<void()> avant_;
};

}  // namespace

void relie_unites_de_travail(Application& app) {
  Application* pa = &app;
  app.unitsOfWork = [pa](const QString& nom) -> std::unique_ptr<ActionUnit> {
    // The module comes with the windows' registration; until then no base is open.
    if (!pa->hasService<ModulePartage>()) return nullptr;
    return std::make_unique<UniteAction>(*pa, pa->service<ModulePartage>(), nom);
  };
}

void enregistre_fenetres(Application& app, ModulePartage& m) {
  app.setService<ModulePartage>(&m);
  // Paths written the platform's way ("C:\lorvane\sauve\") in the windows' folder lists.
  app.setService<fichiers::DossierProgramme>(&m.dossier);
  ModulePartage* pm = &m;
  Application* pa = &app;
  app.registerForm<Fprinc>([pa, pm] { return std::make_unique<Fprinc>(*pa, *pm); });
  app.registerForm<Fmenu>([pa, pm] { return std::make_unique<Fmenu>(*pa, *pm); });
  app.registerForm<Fmess>([pa] { return std::make_unique<Fmess>(*pa); });
  app.registerForm<Frestaur>([pa, pm] { return std::make_unique<Frestaur>(*pa, *pm); });
  app.registerForm<Fsauve>([pa] { return std::make_unique<Fsauve>(*pa); });
}

}  // namespace demarrage
