// Texts numbered in the order first met, over many texts and texts longer than a block.
#include <gtest/gtest.h>

#include <QByteArray>

#include "plateforme/texte/numeros_textes.h"

namespace {

TEST(NumerosTextes, UnNumeroParTexteDansLOrdreDeRencontre) {
  NumerosTextes n;
  EXPECT_EQ(n.trouve("87001 B17900001"), -1);
  EXPECT_EQ(n.numero("87001 B17900001"), 0);
  EXPECT_EQ(n.numero(""), 1);
  EXPECT_EQ(n.numero("87001 b17900001"), 2);  // told apart byte by byte
  EXPECT_EQ(n.numero("87001 B17900001"), 0);
  EXPECT_EQ(n.trouve(""), 1);
  EXPECT_EQ(n.size(), 3);
  // Past the first table and the first blocks, a text of its own block among them: every text kept as given.
  const QByteArray long_(100 * 1024, 'x');
  for (int i = 0; i < 50000; ++i) {
    if (i == 20000) {
      EXPECT_EQ(n.numero(long_), 3 + i);
    }
    EXPECT_EQ(n.numero(QByteArray::number(i)), 3 + i + (i >= 20000 ? 1 : 0));
  }
  EXPECT_EQ(n.size(), 50004);
  EXPECT_EQ(n.texte(0), QByteArrayView("87001 B17900001"));
  EXPECT_EQ(n.texte(20003), QByteArrayView(long_));
  for (int i : {0, 19999, 20000, 49999}) {
    const qint32 k = n.trouve(QByteArray::number(i));
    ASSERT_GE(k, 0);
    EXPECT_EQ(n.texte(k), QByteArray::number(i));
  }
  EXPECT_EQ(n.trouve("50000"), -1);
}

}  // namespace
