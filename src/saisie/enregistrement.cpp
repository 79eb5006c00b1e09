/*
 * Registers how the entry windows are made and sets the calls that open them from elsewhere.
 */
#include "saisie/enregistrement.h"

#include "demarrage/module.h"
#include "saisie/fchmemo.h"
#include "saisie/fliste.h"
#include "saisie/fmajtext.h"
#include "saisie/fsaisie.h"

namespace saisie {

void enregistre_fenetres(Application& app, ModulePartage& m) {
  // The closures keep these pointers after this function returns, so the application and the
  // module must outlive each use of them.
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fsaisie>([pa, pm] { return std::make_unique<Fsaisie>(*pa, *pm); });
  app.registerForm<Fliste>([pa, pm] { return std::make_unique<Fliste>(*pa, *pm); });
  app.registerForm<Fchmemo>([pa, pm] { return std::make_unique<Fchmemo>(*pa, *pm); });
  m.liaisons.montre_saisie = [pa] { pa->form<Fsaisie>().Show(); };
  m.liaisons.saisie_ouverte = [pa] { return pa->isLoaded<Fsaisie>(); };
  m.etat<EtatSaisie>().montre_zoom = [pa](Zoom zoom, const QString& texte) { Fchmemo::montre(*pa, zoom, texte); };
  saisie::enregistre_fmajtext(app, m);
}

}  // namespace saisie
