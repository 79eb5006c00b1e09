#pragma once
// The approach of an act by its date: the date typed in the check window (eight digits, or the
// eight-character republican code of calrep) and the act of the browse set to go to.
#include <QDate>
#include <QString>

class ModulePartage;

namespace saisie {
class DefilementActes;
}

namespace controles {

extern const QString message_date_republicaine;
extern const QString message_date_inexistante;

// The date text of an entry of eight characters: dd/mm/yyyy from eight digits, else the datgreg
// of the calrep row whose code is the entry in upper case. Empty, with `message` set when the
// calendar lacks the code, for a code not found and for any other length.
QString date_demandee(ModulePartage& m, const QString& entree, QString* message);

// The key of the first act of the set dated on or after `jour`, else of the last act. Empty,
// with `message` set, when an act met before has a date that is no calendar day.
QString acte_a_la_date(saisie::DefilementActes& actes, const QDate& jour, QString* message);

}  // namespace controles
