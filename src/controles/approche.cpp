#include "controles/approche.h"

#include "controles/controle_date.h"
#include "demarrage/dates.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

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
  if (const auto jour = dates::gregorien_de(m, UCase(entree))) return jour->datgreg;
  if (message) *message = message_date_republicaine;
  return QString();
}

QString acte_a_la_date(Recordset& actes, const QDate& jour, QString* message) {
  for (actes.moveFirst(); !actes.eof(); actes.moveNext()) {
    const auto d = jour_calendrier(actes.text(QStringLiteral("dateacte")));
    if (!d) {
      if (message) *message = message_date_inexistante;
      return QString();
    }
    if (*d >= jour) return actes.text(QStringLiteral("clef"));
  }
  if (actes.bof() && actes.eof()) return QString();
  actes.moveLast();
  return actes.text(QStringLiteral("clef"));
}

}  // namespace controles
