#pragma once
// Days of the acts: any stored text is either a day or nothing, and 22/09/1792, the first day of
// the Republic, splits the registers (parishes and baptisms or burials before it, communes and
// births or deaths from it).
#include <QDate>
#include <QString>
#include <optional>

#include "demarrage/domaine.h"

namespace corrections {

using Jour = QDate;

// 22/09/1792.
inline const Jour premier_jour_republique = domaine::bascule_calendrier();
// 21/09/1792, the last day of the parishes.
inline const Jour dernier_jour_paroisses = premier_jour_republique.addDays(-1);

// A Gregorian "dd/mm/yyyy" text (blanks around it ignored) as a day; nothing for any other text
// (a republican date, "../03/1790", "31/02/1790", an empty text).
std::optional<Jour> lit_jour(const QString& texte);

// True when the text is a day before 22/09/1792; nothing when it is not a day.
std::optional<bool> avant_republique(const QString& texte);

}  // namespace corrections
