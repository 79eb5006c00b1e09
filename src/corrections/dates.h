#pragma once
// Act dates compared as (year, month, day), without a calendar type: whatever text an act holds,
// a pass reads it as a day or as nothing, and never stops on it.
#include <QString>
#include <compare>
#include <optional>

namespace corrections {

struct Jour {
  int annee = 0, mois = 0, jour = 0;
  auto operator<=>(const Jour&) const = default;
};

// "dd/mm/yyyy" (blanks around it ignored; the separators may be any character but a digit or a
// point): the day when its month is 1 to 12 and its day within that month (29/02 in the
// Gregorian leap years); nothing for any other text.
std::optional<Jour> lit_jour(const QString& texte);

// The last day of the parish registers: up to it baptisms and burials, from the next day on
// (23/09/1792) births and deaths.
inline constexpr Jour kDernierJourParoisses{1792, 9, 22};

}  // namespace corrections
