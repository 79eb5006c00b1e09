// Hours, place articles, "paroisse"/"commune" and the photo label.
#include <gtest/gtest.h>

#include "libelle/phrases.h"
#include "plateforme/texte/litteral.h"

using namespace libelle;

namespace {}  // namespace

// Hours after 12 lose 12, so "13" gives "1 heure du soir", in the singular. Nothing wraps past
// midnight: "24" has its own word and "25" gives 13. An empty hour gives an empty text without the
// leading blank.
TEST(Phrases, HeuresDuJour) {
  const struct {
    const char* heure;
    const char* mots;
  } cas[] = {
      {"", ""},
      {"24", " à minuit"},
      {"12", " à midi"},
      {"13", " à 1 heure du soir"},
      {"14", " à 2 heures du soir"},
      {"23", " à 11 heures du soir"},
      {"25", " à 13 heures du soir"},
      {"1", " à 1 heure du matin"},
      {"01", " à 1 heure du matin"},
      {"8", " à 8 heures du matin"},
      {"0", " à 0 heures du matin"},
      {"x", " à 0 heures du matin"},  // no leading digit reads as 0
  };
  for (const auto& c : cas) EXPECT_EQ(compose_heure(S(c.heure)), S(c.mots)) << c.heure;
}

// "Le" and "Les" merge with the preposition, "La" stays in the name, and "chez" takes "de" for
// genre "O" but no preposition for "D". A bare "la" is handled in either case, while the
// two-letter "Ax" returns the third argument untouched.
TEST(Phrases, ArticleDuLieuSelonLeGenre) {
  const struct {
    const char* libelle;
    const char* genre;
    const char* attendu;
  } cas[] = {
      {"Les Fages", "D", " aux Fages"},
      {"Les Fages", "O", " des Fages"},
      {"Le Moulin", "N", " au Moulin"},
      {"Le Moulin", "O", " du Moulin"},
      {"La Barrière", "S", " à La Barrière"},
      {"La Barrière", "O", " de La Barrière"},
      {"Chez Roux", "D", " Chez Roux"},
      {"chez-Roux", "O", " de chez-Roux"},
      {"Bridiers", "D", " à Bridiers"},
      {"Bridiers", "O", " de Bridiers"},
      {"la", "D", " en la"},
      {"LA", "O", " de la"},
      {"Ax", "D", "INCHANGE"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(article_lieu(S(c.libelle), S(c.genre), QStringLiteral("INCHANGE")), S(c.attendu)) << c.libelle;
}

// The change falls on 22/09/1792. The case 30/08/1792 has a higher day but an earlier month, so a
// comparison of the dates as plain text would get it wrong.
TEST(Phrases, ParoisseAvantLeVingtDeuxSeptembre1792) {
  EXPECT_EQ(paroisse_ou_commune(QStringLiteral("21/09/1792")), "paroisse");
  EXPECT_EQ(paroisse_ou_commune(QStringLiteral("22/09/1792")), "commune");
  EXPECT_EQ(paroisse_ou_commune(QStringLiteral("01/01/1700")), "paroisse");
  EXPECT_EQ(paroisse_ou_commune(QStringLiteral("31/12/1792")), "commune");
  EXPECT_EQ(paroisse_ou_commune(QStringLiteral("30/08/1792")), "paroisse");
}

// An item loses its extension and keeps its last five characters: "AD19_12345.JPG" gives "12345".
// Several items turn "Photo" into "Photos" and are joined with a comma and a blank.
TEST(Phrases, LibelleDesPhotos) {
  // The fifteen blanks belong to the expected label and go with its opening words; when those are
  // left out, so are the blanks.
  const QString quinze(15, QLatin1Char(' '));
  const struct {
    const char* photo;
    QString attendu;
  } cas[] = {
      {"12345", quinze + S("Photo N° : 12345")},
      {"AD19_12345.JPG", quinze + S("Photo N° : 12345")},
      {"AD19_12345.jpg, AD19_12346.jpg", quinze + S("Photos N° : 12345, 12346")},
      {",12345", S(", 12345")},                   // an empty first item leaves the words out
      {"1.jpg", quinze + S("Photo N° : 1.jpg")},  // too short for five characters: used whole
      {"a,b,c,d,e,f,g,h,i,j,k,l", quinze + S("Photos N° : a, b, c, d, e, f, g, h, i, j, k, l")},
  };
  for (const auto& c : cas) EXPECT_EQ(libelle_photos(S(c.photo)), c.attendu) << c.photo;
}
