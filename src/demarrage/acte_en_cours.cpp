#include "demarrage/acte_en_cours.h"

#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "plateforme/ihm/forms.h"

namespace demarrage {

QString message_acte_en_cours(RefusActeEnCours formule) {
  const QString debut = QStringLiteral("Vous avez un acte en cours d'édition. ");
  switch (formule) {
    case RefusActeEnCours::base_totale:
      return debut + QStringLiteral("Sauvegardez le avant de vouloir déverser vos actes dans la base totale!!!");
    case RefusActeEnCours::impression:
      return debut + QStringLiteral("terminez l'opération avant d'imprimer. Logique non!!!");
    case RefusActeEnCours::autre_chose:
      break;
  }
  return debut + QStringLiteral("Sauvegardez le avant de vouloir faire autre chose!!!");
}

QString refus_acte_en_cours(ModulePartage& m, RefusActeEnCours formule, Application* app) {
  if (!m.base_ouverte() || !acte_en_cours(*m.base_en_cours)) return {};
  const QString refus = message_acte_en_cours(formule);
  if (app) app->MsgBox(refus, vbInformation);
  return refus;
}

}  // namespace demarrage
