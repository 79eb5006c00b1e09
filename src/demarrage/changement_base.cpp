#include "demarrage/changement_base.h"

#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"

namespace demarrage {

const char* const kActeEnCoursAutreChose =
    "Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir faire autre chose!!!";

bool prepare_changement_base(Application& app, ModulePartage& m, TablesDeTravail tables) {
  if (!app.settleForms()) return false;
  if (tables == TablesDeTravail::perdues && m.base_ouverte() && m.acte_en_cours()) {
    app.MsgBox(QString::fromUtf8(kActeEnCoursAutreChose), vbInformation);
    return false;
  }
  return true;
}

void ferme_fenetres_sur_base(Application& app, const Form* fenetre) {
  std::vector<const Form*> gardees{fenetre};
  if (Form* f = app.loadedByType(typeid(Fmenu))) gardees.push_back(f);
  if (Form* f = app.loadedByType(typeid(Fmess))) gardees.push_back(f);
  app.unloadFormsExcept(gardees);
}

}  // namespace demarrage
