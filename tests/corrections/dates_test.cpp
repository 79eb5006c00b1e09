// Days read from the stored texts and placed against 22/09/1792.
#include "corrections/dates.h"

#include <gtest/gtest.h>

namespace {

// Checks the reading of stored dd/mm/yyyy texts and their placement before or after 22/09/1792; a
// text that is not a real day gives an empty optional.
TEST(Jours, TextesLusOuNon) {
  using corrections::Jour;
  using corrections::lit_jour;
  EXPECT_EQ(lit_jour(QStringLiteral("22/09/1792")), (Jour{1792, 9, 22}));
  // 1792 is a leap year, so this day exists; 29/02/1791 below does not. Outer blanks are dropped.
  EXPECT_EQ(lit_jour(QStringLiteral(" 29/02/1792 ")), (Jour{1792, 2, 29}));
  for (const char* t : {"", "29/02/1791", "31/04/1790", "00/01/1790", "01/13/1790", "../03/1790", "../../1790",
                        "12/BR/AN06", "1/2/1790", "12-05-1790", "12/05/179a", "12/05/17900"})
    EXPECT_FALSE(lit_jour(QString::fromLatin1(t)).has_value()) << t;
}

TEST(Jours, AvantOuApresLaRepublique) {
  using corrections::avant_republique;
  EXPECT_EQ(avant_republique(QStringLiteral("21/09/1792")), true);
  EXPECT_EQ(avant_republique(QStringLiteral("22/09/1792")), false);
  EXPECT_EQ(avant_republique(QStringLiteral("01/01/1793")), false);
  EXPECT_EQ(avant_republique(QStringLiteral("31/12/1791")), true);
  // Empty, which is not the same as false.
  EXPECT_FALSE(avant_republique(QStringLiteral("01/VE/AN01")).has_value());
}

}  // namespace
