#include "plateforme/texte/blancs.h"

#include <gtest/gtest.h>

#include <QString>

// What prints as nothing, whatever kind of blank it is; a letter, a digit, a mark or a symbol
// prints, even alone among blanks.
TEST(Blancs, CeQuiNeSImprimePas) {
  const struct {
    QString texte;
    bool blanc;
  } cas[] = {
      {QString(), true},
      {QStringLiteral("  "), true},
      {QStringLiteral("\t\r\n\v\f"), true},
      {QStringLiteral("\u2028\u2029\u0085\u00A0\u3000\u2007\u202F"), true},
      {QStringLiteral("\u200B\u00AD\u200C\u200D\u2060\uFEFF\u200E\u200F"), true},
      {QStringLiteral("\u3164\u115F\u034F\uFE0F"), true},
      {QString::fromUcs4(U"\U000E0100\U000E0001"), true},  // a variation selector, a tag, beyond 16 bits
      {QStringLiteral("\u00A0a"), false},
      {QStringLiteral("\t0"), false},
      {QStringLiteral(" \u0301"), false},
      {QStringLiteral("\u200B."), false},
      {QString::fromUcs4(U"\U0001F468"), false},
      {QString(QChar(0xD800)), false},  // a lone surrogate prints as a replacement character
  };
  for (size_t i = 0; i < std::size(cas); ++i) EXPECT_EQ(que_des_blancs(cas[i].texte), cas[i].blanc) << "cas " << i;
}
