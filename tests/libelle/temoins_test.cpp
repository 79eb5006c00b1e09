// Height estimate and witness paragraph, on a composition state filled by hand.
#include <gtest/gtest.h>

#include "libelle/etat_composition.h"
#include "libelle/temoins.h"
#include "plateforme/texte/litteral.h"

using namespace libelle;

namespace {

const QString crlf = QStringLiteral("\r\n");

// One witness as the composer would leave it: the phrase, and the flag that is 1 when the phrase
// may be joined with others on one line.
struct Temoin {
  const char* phrase;
  int seul;
};

// Builds the state that construction_temoins expects without running the composer: reset first,
// then the text so far, then the witnesses in slots 0 upwards with no gap. Phrases and flags share
// the index and must stay in step.
EtatComposition etat(const char* texte, std::initializer_list<Temoin> temoins) {
  EtatComposition e;
  e.reinitialise();
  e.libelle_en_cours = S(texte);
  int i = 0;
  for (const Temoin& t : temoins) {
    e.lignes_temoins[i] = S(t.phrase);
    e.temoins_nom_seul[i] = t.seul;
    ++i;
  }
  return e;
}

}  // namespace

// Heights grow by 0.4 per line from the start given, and one title line is counted even when the
// parts are empty: 5.0 gives 5.4. The 210 characters of the first case make two lines and 211 make
// three, so a line holds 105. With the title line that is three lines: 2.0 + 3 × 0.4 = 3.2. An
// empty second part ends where the first one does.
TEST(Temoins, EstimationDeLaHauteur) {
  EtatComposition e;
  e.reinitialise();
  e.titre_premiere_partie = QString(10, QLatin1Char('t'));
  e.nom_premiere_partie = QString(100, QLatin1Char('n'));
  e.suite_premiere_partie = QString(100, QLatin1Char('s'));  // 210 characters: two lines
  construction_temoins(e, 2.0, QStringLiteral("M"));
  EXPECT_DOUBLE_EQ(e.fin_premiere_partie, 3.2);
  EXPECT_DOUBLE_EQ(e.fin_seconde_partie, 3.2);
  EXPECT_DOUBLE_EQ(e.fin_acte, 3.2);

  // Clears the title and name of the first case, which would otherwise count towards this length.
  e.reinitialise();
  e.suite_premiere_partie = QString(211, QLatin1Char('s'));  // three lines
  e.titre_seconde_partie = QStringLiteral("avec ");
  e.ligne_parrains = QStringLiteral("Parrain : X");
  e.lignes_temoins[0] = QStringLiteral("Jean A, laboureur");
  e.lignes_temoins[4] = QString(300, QLatin1Char('w'));  // one line whatever its length
  e.ligne_notes = QString(300, QLatin1Char('n'));
  e.ligne_commentaires = QStringLiteral("c");
  e.ligne_notaire = QString(106, QLatin1Char('o'));  // two lines
  construction_temoins(e, 2.0, QStringLiteral("M"));
  // Three lines of text and the title line make 4, and the title of the second part makes 5. The
  // sponsors, the two witnesses, the notes and the comment add one line apiece and the notary two,
  // which gives 12. EXPECT_DOUBLE_EQ absorbs the rounding of the repeated 0.4.
  EXPECT_DOUBLE_EQ(e.fin_premiere_partie, 2.0 + 0.4 * 4);
  EXPECT_DOUBLE_EQ(e.fin_seconde_partie, 2.0 + 0.4 * 5);
  EXPECT_DOUBLE_EQ(e.fin_acte, 2.0 + 0.4 * 12);

  e.reinitialise();  // nothing but the title line
  construction_temoins(e, 5.0, QStringLiteral("Z"));
  EXPECT_DOUBLE_EQ(e.fin_premiere_partie, 5.4);
  EXPECT_DOUBLE_EQ(e.fin_acte, 5.4);
}

// Flagged phrases are joined with commas, and one that begins with lower-case "tous " closes its
// group. The result is "N" without such a mention; otherwise "M1" and a digit, 0 for one mention
// and 1 for two, which stays at 4 for the sixth. Ordinary witnesses are written before the
// leftover names, so "Pierre B, maçon" precedes "Jean A" in the text although Jean A holds the
// first slot.
TEST(Temoins, ParagrapheDesTemoins) {
  // The struct has a name, unlike the other tables, because the loop below spells out its type.
  // The state is stored by value, ready filled by etat.
  const struct Cas {
    const char* nom;
    const char* type;
    EtatComposition e;
    QString texte;                    // the whole text after the paragraph
    std::vector<const char*> lignes;  // slots 0.. after grouping ("" for an empty one)
    const char* fin;
  } cas[] = {
      {"sépulture: le premier témoin suit l'en-tête, le second à la ligne",
       "S",
       etat("X\r\nEn présence de :", {{"Jean A, laboureur", 0}, {"Pierre B, tisserand", 0}}),
       S("X\r\nEn présence de : Jean A, laboureur\r\n Pierre B, tisserand"),
       {" Jean A, laboureur", " Pierre B, tisserand"},
       "N"},
      {"mariage: chaque témoin ordinaire à la ligne",
       "M",
       etat("X\r\n En présence de :", {{"Jean A, laboureur", 0}, {"Pierre B, tisserand", 0}}),
       S("X\r\n En présence de :\r\n Jean A, laboureur\r\n Pierre B, tisserand"),
       {" Jean A, laboureur", " Pierre B, tisserand"},
       "N"},
      {"baptême: trois noms seuls, une ligne à la fin",
       "B",
       etat("X\r\nTémoins :", {{"Jean A", 1}, {"Pierre B", 1}, {"Paul C", 1}}),
       S("X\r\nTémoins :\r\n Jean A, Pierre B, Paul C"),
       {" Jean A, Pierre B, Paul C", "", ""},
       "N"},
      {"mariage: que des noms seuls, sur la ligne de l'en-tête",
       "M",
       etat("X\r\n En présence de :", {{"Jean A", 1}, {"Pierre B", 1}}),
       S("X\r\n En présence de : Jean A, Pierre B"),
       {" Jean A, Pierre B", ""},
       "N"},
      {"deux noms puis une mention de groupe",
       "B",
       etat("X\r\nTémoins :", {{"Jean A", 1}, {"Pierre B", 1}, {"tous deux de cette paroisse", 1}}),
       S("X\r\nTémoins :\r\n Jean A, Pierre B, tous deux de cette paroisse"),
       {" Jean A, Pierre B, tous deux de cette paroisse", "", ""},
       "M10"},
      {"deux mentions de suite",
       "N",
       etat("X", {{"tous présents", 1}, {"tous ont signé", 1}}),
       S("X\r\ntous présents\r\ntous ont signé"),
       {" tous présents", " tous ont signé"},
       "M11"},
      {"\"toutes \" et \"Tous \" sont des noms seuls",
       "D",
       etat("X\r\nEn présence de :", {{"Marie A, toutes deux présentes", 1}, {"Tous ses voisins", 1}}),
       S("X\r\nEn présence de : Marie A, toutes deux présentes, Tous ses voisins"),
       {" Marie A, toutes deux présentes, Tous ses voisins", ""},
       "N"},
      {"noms seuls puis un témoin ordinaire",
       "M",
       etat("X\r\n En présence de :", {{"Jean A", 1}, {"Pierre B, maçon", 0}}),
       S("X\r\n En présence de :\r\n Pierre B, maçon\r\n Jean A"),
       {" Jean A", " Pierre B, maçon"},
       "N"},
      // Beyond five groups no witness is lost: the names before a sixth mention stay with it,
      // the names after it close the paragraph.
      {"sixième mention",
       "B",
       etat("X", {{"tous a", 1},
                  {"tous b", 1},
                  {"tous c", 1},
                  {"tous d", 1},
                  {"tous e", 1},
                  {"Jean A", 1},
                  {"tous f", 1},
                  {"Paul C", 1}}),
       S("X\r\ntous a\r\ntous b\r\ntous c\r\ntous d\r\ntous e\r\n Jean A, tous f\r\n Paul C"),
       {" tous a", " tous b", " tous c", " tous d", " tous e", "", " Jean A, tous f", " Paul C"},
       "M14"},
  };
  for (const Cas& c : cas) {
    // Works on a copy, since the table is const and the call rewrites the text and the slots.
    EtatComposition e = c.e;
    const QString fin = construction_temoins(e, 2.0, S(c.type));
    EXPECT_EQ(e.libelle_en_cours, c.texte) << c.nom;
    EXPECT_EQ(fin, S(c.fin)) << c.nom;
    // Compares the listed slots, including those that grouping has emptied: three joined names
    // leave the first slot filled and the next two blank.
    for (size_t i = 0; i < c.lignes.size(); ++i)
      EXPECT_EQ(e.lignes_temoins[i], S(c.lignes[i])) << c.nom << " slot " << i;
    // The slots beyond the list, up to 20, must be empty as well, so that a phrase moved to the
    // wrong place is caught.
    for (size_t i = c.lignes.size(); i < 20; ++i) EXPECT_EQ(e.lignes_temoins[i], "") << c.nom << " slot " << i;
    // The group texts are working storage and must be empty again when the paragraph is done.
    for (const QString& g : e.groupe_mention) EXPECT_EQ(g, "") << c.nom;
  }
}
