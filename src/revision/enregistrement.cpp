#include "revision/enregistrement.h"

#include "demarrage/module.h"
#include "revision/fmisajou.h"
#include "revision/maintenance.h"
#include "saisie/etat_saisie.h"

namespace revision {

void enregistre_fenetres(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fmisajou>([pa, pm] { return std::make_unique<Fmisajou>(*pa, *pm); });
  m.liaisons.raz_verification = [pm] { raz_verification(*pm); };
  // The entry window closing towards the review window ("M") brings it back, loaded again when
  // it was closed meanwhile; other windows keep their own way back.
  EtatSaisie& s = m.etat<EtatSaisie>();
  auto precedent = s.retour;
  s.retour = [pa, precedent](const QString& vers) {
    if (vers != QLatin1String("M")) {
      if (precedent) precedent(vers);
      return;
    }
    Fmisajou& f = pa->form<Fmisajou>();
    f.charge_retour();
    f.Show();
    f.SetFocus();
  };
}

}  // namespace revision
