// The codes behind a place row, shared by the entry and the review windows.
#include <gtest/gtest.h>

#include "demarrage/banc.h"
#include "demarrage/module.h"
#include "saisie/ligne_lieu.h"

TEST(LigneLieu, CodesParLibelle) {
  Banc b;
  b.m.ouvre_base_releves();
  // The exact label in its département only.
  EXPECT_EQ(saisie::code_commune(b.m, QStringLiteral("Limoges"), QStringLiteral("87")), QStringLiteral("87085"));
  EXPECT_FALSE(saisie::code_commune(b.m, QStringLiteral("LIMOGES"), QStringLiteral("87")));
  EXPECT_FALSE(saisie::code_commune(b.m, QStringLiteral("Limoges"), QStringLiteral("23")));
  EXPECT_EQ(saisie::code_lieu(b.m, QStringLiteral("23176"), QStringLiteral("Le Mas")), 6);
  EXPECT_FALSE(saisie::code_lieu(b.m, QStringLiteral("87085"), QStringLiteral("Le Mas")));
  // The seek left the places on their key for the other readers.
  b.m.table_lieux->seek(QStringLiteral("="), {Value(qint64(6))});
  EXPECT_FALSE(b.m.table_lieux->noMatch());
}
