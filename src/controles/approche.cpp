#include "controles/approche.h"

#include "controles/controle_date.h"
#include "demarrage/dates.h"
#include "demarrage/module.h"
#include "plateforme/donnees/dates_triables.h"
#include "plateforme/texte/vb.h"
#include "saisie/defilement.h"

using namespace vb;

namespace controles {

const QString message_date_republicaine = QStringLiteral(
    "La date saisie est incorrecte!!! ou n'est pas une date du calendrier républicain!!! Veuillez la vérifier!!");
const QString message_date_inexistante = QStringLiteral("Votre date est inexistante dans le calendrier!!");

QString date_demandee(ModulePartage& m, const QString& entree, QString* message) {
  if (Len(entree) != 8) return QString();
  if (IsNumeric(Mid(entree, 3, 2)))
    return Mid(entree, 1, 2) + QStringLiteral("/") + Mid(entree, 3, 2) + QStringLiteral("/") + Mid(entree, 5, 4);
  // The code is a bound value of the calendar query.
  if (const auto jour = dates::gregorien_de(m.base_en_cours.get(), UCase(entree))) return jour->datgreg;
  if (message) *message = message_date_republicaine;
  return QString();
}

QString acte_a_la_date(saisie::DefilementActes& actes, const QDate& jour, QString* message) {
  // The acts of the set from the first, those dated usually and earlier left out: they would be passed.
  for (const saisie::DefilementActes::Acte& a : actes.jusqu_a(dateTriable(dates::ecrit_date(jour)))) {
    const auto d = jour_calendrier(a.dateacte);
    if (!d) {
      if (message) *message = message_date_inexistante;
      return QString();
    }
    if (*d >= jour) return a.clef;
  }
  const auto dernier = actes.dernier();
  return dernier ? dernier->clef : QString();
}

}  // namespace controles
