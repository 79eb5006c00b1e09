#include "demarrage/enregistrement.h"
#include "demarrage/fprinc.h"
#include "demarrage/lancement.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "ecran/application_qt.h"
#include "ecran/dialogues_qt.h"
#include "ecran/ecran.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/imprimante/printer.h"
#include "programme/enregistrement.h"

int main(int argc, char** argv) {
  ecran::ApplicationQt qt(argc, argv);
  Application app;
  // Each user action is one unit of work on the open bases.
  demarrage::relie_unites_de_travail(app);

  // The program folder is read once, here, and passed to what needs it.
  const fichiers::DossierProgramme dossier = fichiers::DossierProgramme::depuis_environnement();

  // One program per program folder, held until the process ends; then the folder is laid out.
  // Before the main window exists: a second copy shows its box alone, not over an empty window.
  std::unique_ptr<fichiers::VerrouDossier> verrou;
  {
    ecran::DialoguesQt boites(app.title);
    app.setDialogs(&boites);
    const bool pris = demarrage::debut_programme(app, dossier, verrou);
    app.setDialogs(nullptr);
    if (!pris) return 1;
  }

  ecran::Ecran ecran;
  ecran.lance(app);

  // The built-in PDF printer proposes its files in the program folder's export/.
  Printers imprimantes(&app.dialogs(), dossier.racine() + QStringLiteral("export/"));
  app.setService<Printers>(&imprimantes);

  ModulePartage module(dossier);
  // Each subsystem registers its windows and fills module.liaisons, before the main menu is first
  // made (its buttons are enabled from those links).
  programme::enregistre_fenetres(app, module);

  app.action([&app] { app.form<Fprinc>().Show(); });
  const int code = ecran.execute();
  // The windows go before the module whose bases they use.
  for (Form* f : app.forms()) f->Unload();
  app.collect();
  return code;
}
