// The mother base's files are read as the import reads them: acts run on, their mark in the tail before the next
// act's commune, the last one's to the end of the file; line ends kept in the notes and comments only; the persons'
// last field between quotes.
#include <gtest/gtest.h>

#include "programme/sans_perte/etat.h"

namespace sans_perte {
namespace {

TEST(SansPerteImport, FichiersDeLaBaseMereLusCommeLImport) {
  const QByteArray actes =
      "87085;B;1780;1;12/05/1780;;0;N;;;;87085;;\"vu\r\nen marge\";abîmé;;;87085;B;1780;\r\n12;13/05/1780;;1;N;"
      "12/05/1780;;;87085;;;;;JD;O87085;S;1781;3;02/01/1781;;0;N;;;;87085;;;\"r\"elevé;;;P\r\n \r\n";
  QByteArray individus;
  for (const char* ref : {"87085 B178000013", "87085 B178000123"}) {
    QByteArrayList champs(27);
    champs[0] = ref;
    champs[1] = QByteArray(ref).left(15);
    champs[2] = "3";
    champs[4] = "MAR\"TIN";
    individus += champs.join(';') + ";\"né\r\nla veille\"\r\n";
  }
  const Base b = lit_import(actes, individus);

  ASSERT_EQ(b.actes.size(), 3u);
  const struct {
    const char *clef, *colonne, *valeur;
  } cas[] = {
      {"87085 B17800001", "actif", ""},
      {"87085 B17800001", "notes", "vu\r\nen marge"},
      {"87085 B17800001", "comment", "abîmé"},
      {"87085 B17800012", "numero", "12"},
      {"87085 B17800012", "dateven", "12/05/1780"},
      {"87085 B17800012", "releveurs", "JD"},
      {"87085 B17800012", "actif", "O"},
      {"87085 S17810003", "comacte", "87085"},
      {"87085 S17810003", "comment", "relevé"},
      {"87085 S17810003", "actif", "P"},
      {"87085 S17810003", "libacte", ""},
  };
  for (const auto& c : cas) {
    const auto a = b.actes.find(QString::fromLatin1(c.clef));
    ASSERT_NE(a, b.actes.end()) << c.clef;
    EXPECT_EQ(a->second.at(QString::fromLatin1(c.colonne)), QString::fromUtf8(c.valeur)) << c.clef << " " << c.colonne;
  }
  ASSERT_EQ(b.personnes.size(), 2u);
  const Ligne& p = b.personnes.at(QStringLiteral("87085 B178000123"));
  EXPECT_EQ(p.at(QStringLiteral("codacte")), QStringLiteral("87085 B17800012"));
  EXPECT_EQ(p.at(QStringLiteral("nom")), QStringLiteral("MARTIN"));
  EXPECT_EQ(p.at(QStringLiteral("metier")), QStringLiteral("0"));  // an empty whole number
  EXPECT_EQ(p.at(QStringLiteral("libredom")), QString());
  EXPECT_EQ(p.at(QStringLiteral("comment")), QStringLiteral("né\rla veille"));
}

}  // namespace
}  // namespace sans_perte
