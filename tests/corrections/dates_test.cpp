// Act dates read as (year, month, day) and compared with the last day of the parish registers.
#include "corrections/dates.h"

#include <gtest/gtest.h>

namespace {

using corrections::Jour;
using corrections::kDernierJourParoisses;
using corrections::lit_jour;

TEST(DatesActes, LectureEtComparaison) {
  struct Cas {
    const char* texte;
    std::optional<Jour> jour;
  };
  const Cas cas[] = {
      {"22/09/1792", Jour{1792, 9, 22}},
      {"23/09/1792", Jour{1792, 9, 23}},
      {" 01/01/1700 ", Jour{1700, 1, 1}},
      {"29/02/1792", Jour{1792, 2, 29}},
      {"12-05-1790", Jour{1790, 5, 12}},
      {"29/02/1800", std::nullopt},  // not a leap year
      {"31/04/1790", std::nullopt},
      {"00/05/1790", std::nullopt},
      {"12/13/1790", std::nullopt},
      {"12.05.1790", std::nullopt},
      {"../../1790", std::nullopt},
      {"12/05/90", std::nullopt},
      {"1/5/1790", std::nullopt},
      {"12/VD/AN03", std::nullopt},
      {"", std::nullopt},
      {"ab/cd/efgh", std::nullopt},
  };
  for (const Cas& c : cas) EXPECT_EQ(lit_jour(QString::fromUtf8(c.texte)), c.jour) << c.texte;

  // Compared field by field, never as text: "01/10/1792" is after the last parish day.
  EXPECT_GT(*lit_jour(QStringLiteral("01/10/1792")), kDernierJourParoisses);
  EXPECT_LT(*lit_jour(QStringLiteral("30/12/1791")), kDernierJourParoisses);
  EXPECT_EQ(*lit_jour(QStringLiteral("22/09/1792")), kDernierJourParoisses);
  EXPECT_GT(*lit_jour(QStringLiteral("23/09/1792")), kDernierJourParoisses);
}

}  // namespace
