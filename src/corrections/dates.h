#pragma once
// Days of the acts compared as (year, month, day), without a calendar type: any stored text is
// either a day or nothing, and 22/09/1792, the first day of the Republic, splits the registers
// (parishes and baptisms or burials before it, communes and births or deaths from it).
#include <QString>
#include <compare>
#include <optional>

namespace corrections {

struct Jour {
  int annee = 0, mois = 0, jour = 0;
  auto operator<=>(const Jour&) const = default;
};

// 22/09/1792.
inline constexpr Jour premier_jour_republique{1792, 9, 22};
// 21/09/1792, the last day of the parishes.
inline constexpr Jour dernier_jour_paroisses{1792, 9, 21};

// A Gregorian "dd/mm/yyyy" text (blanks around it ignored) as a day; nothing for any other text
// (a republican date, "../03/1790", "31/02/1790", an empty text).
std::optional<Jour> lit_jour(const QString& texte);

// True when the text is a day before 22/09/1792; nothing when it is not a day.
std::optional<bool> avant_republique(const QString& texte);

}  // namespace corrections
