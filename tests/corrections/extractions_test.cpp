// "Extractions diverses": the name rules as a table of cases, the kinship and trade codes taken
// from the comments, and the four passes on a small base, whole or not at all.
#include "corrections/extractions.h"

#include <sqlite3.h>

#include <set>

#include "revision/banc_revision.h"

namespace {

using corrections::NomsPersonne;

// Tests the extraction rules at two levels: functions that work on one person's fields or one
// comment, run over tables of cases, then extractions_diverses on a small base. There, four passes
// follow one another and depend on their order: the name rules shorten comments that the kinship
// and trade passes then read, and trailing commas go last. The fixture stores one act with six
// persons; a test may add rows, then opens the module, runs the passes and reads the columns back
// by role.
const char kMeme[] = "<inchangé>";

// A value of the table: nullptr is Null.
std::optional<QString> v(const char* s) { return s ? std::optional<QString>(S(s)) : std::nullopt; }

// A field that a case does not name stays nullptr and becomes Null, so each case shows only the
// text its rule is about.
struct Entree {
  const char *nom = nullptr, *prenom = nullptr, *prenom1 = nullptr, *prenom2 = nullptr, *comment = nullptr;
};
// What the person holds afterwards; kMeme: as before.
struct Sortie {
  // Three expectations must be kept apart: the default means the field did not change, "" means it
  // was emptied, and nullptr would mean Null. An optional holding an empty string is not equal to
  // an empty optional.
  const char *nom = kMeme, *prenom = kMeme, *prenom1 = kMeme, *prenom2 = kMeme, *comment = kMeme, *surnom = kMeme,
             *qualite = kMeme, *signatures = kMeme;
};
struct CasNoms {
  Entree e;
  Sortie s;
  // The rules that acted, in the order they ran; the comparison is on the sequence, so {1, 4} is
  // not {4, 1}.
  std::vector<int> regles;
  // This can be lower than the number of rules: 35 and 39 are reported as having acted but add
  // nothing here.
  int modifications;
};

// The rules run in number order, each on what the one before left. "MARTIN le jeune dit LAFLEUR"
// loses "dit LAFLEUR" to rule 1, then "le jeune" to rule 4: two modifications. In "MARTIN dit
// LAFLEUR le jeune" rule 1 takes everything after "dit", so rule 4 finds nothing. A qualifier
// keeps its own capitals and gets a leading dot.
const CasNoms cas_noms[] = {
    // Nicknames, without the word the act text writes itself.
    {{.nom = "MARTIN dit LAFLEUR"}, {.nom = "MARTIN", .surnom = "LAFLEUR"}, {1}, 1},
    {{.nom = "MARTIN DIT LAFLEUR"}, {.nom = "MARTIN", .surnom = "LAFLEUR"}, {1}, 1},
    {{.nom = "MARTIN dit LAFLEUR le jeune"}, {.nom = "MARTIN", .surnom = "LAFLEUR le jeune"}, {1}, 1},
    {{.nom = "MARTIN le jeune dit LAFLEUR"}, {.nom = "MARTIN", .surnom = "LAFLEUR", .qualite = ".le jeune"}, {1, 4}, 2},
    {{.nom = "MARIE dite LA ROSE"}, {.nom = "MARIE", .surnom = "LA ROSE"}, {2}, 1},
    // Qualifiers in the name.
    {{.nom = "MARTIN l'aîné"}, {.nom = "MARTIN", .qualite = ".l'aîné"}, {3}, 1},
    {{.nom = "MARTIN L'AÎNÉ"}, {.nom = "MARTIN", .qualite = ".L'AÎNÉ"}, {3}, 1},
    {{.nom = "MARTIN le jeune"}, {.nom = "MARTIN", .qualite = ".le jeune"}, {4}, 1},
    {{.nom = "MARTIN aîné"}, {.nom = "MARTIN", .qualite = ".aîné"}, {11}, 1},
    {{.nom = "MARTIN jeune"}, {.nom = "MARTIN", .qualite = ".jeune"}, {12}, 1},
    {{.nom = "MARTIN jeunesse"}, {.nom = "MARTIN", .qualite = ".jeunesse"}, {12}, 1},  // a plain substring
    {{.nom = "MARTIN le cadet"}, {.nom = "MARTIN", .qualite = ".le cadet"}, {13}, 1},
    {{.nom = "MARTIN fils"}, {.nom = "MARTIN", .qualite = ".fils"}, {14}, 1},
    {{.nom = "MARTIN fils de Jean"}, {.nom = "MARTIN", .qualite = ".fils de Jean"}, {14}, 1},
    {{.nom = "MARTIN (fils)"}, {.nom = "MARTIN", .qualite = ".fils"}, {15}, 1},
    {{.nom = "MARTIN(fils)"}, {.nom = "MARTIN", .qualite = ".fils"}, {15}, 1},
    {{.nom = "MARTIN (Fils) DUPONT"}, {.nom = "MARTIN DUPONT", .qualite = ".Fils"}, {15}, 1},
    {{.nom = "MARTIN (Père)"}, {.nom = "MARTIN", .qualite = ".Père"}, {16}, 1},
    {{.nom = "MARTIN père"}, {.nom = "MARTIN", .qualite = ".père"}, {17}, 1},
    // Unknown parents: the whole name only.
    {{.nom = "Mère inconnue", .prenom = "Marie"}, {.nom = "...", .prenom = "...(mère inconnue)"}, {18}, 1},
    {{.nom = "  MÈRE INCONNUE "}, {.nom = "...", .prenom = "...(mère inconnue)"}, {18}, 1},
    {{.nom = "père inconnu"}, {.nom = "...", .prenom = "...(père inconnu)"}, {19}, 1},
    {{.nom = "fille de mère inconnue"}, {}, {}, 0},
    // Qualifiers in the first names.
    {{.prenom = "Jean L'AÎNÉ"}, {.prenom = "Jean", .qualite = ".L'AÎNÉ"}, {5}, 1},
    {{.prenom = "Jean le jeune"}, {.prenom = "Jean", .qualite = ".le jeune"}, {6}, 1},
    {{.prenom1 = "Pierre l'aîné"}, {.prenom1 = "Pierre", .qualite = ".l'aîné"}, {7}, 1},
    {{.prenom1 = "Pierre le jeune"}, {.prenom1 = "Pierre", .qualite = ".le jeune"}, {8}, 1},
    {{.prenom2 = "Paul l'aîné"}, {.prenom2 = "Paul", .qualite = ".l'aîné"}, {9}, 1},
    {{.prenom2 = "Paul le Jeune"}, {.prenom2 = "Paul", .qualite = ".le Jeune"}, {10}, 1},
    {{.prenom = "Jean aîné"}, {.prenom = "Jean", .qualite = ".aîné"}, {20}, 1},
    {{.prenom = "Jean jeune"}, {.prenom = "Jean", .qualite = ".jeune"}, {21}, 1},
    {{.prenom = "Jean le cadet"}, {.prenom = "Jean", .qualite = ".le cadet"}, {22}, 1},
    {{.prenom = "Jean fils"}, {.prenom = "Jean", .qualite = ".fils"}, {23}, 1},
    {{.prenom = "Jean Père"}, {.prenom = "Jean", .qualite = ".Père"}, {24}, 1},
    {{.prenom1 = "Louis aîné"}, {.prenom1 = "Louis", .qualite = ".aîné"}, {25}, 1},
    {{.prenom1 = "Louis jeune"}, {.prenom1 = "Louis", .qualite = ".jeune"}, {26}, 1},
    {{.prenom1 = "Louis le cadet"}, {.prenom1 = "Louis", .qualite = ".le cadet"}, {27}, 1},
    {{.prenom1 = "Louis fils"}, {.prenom1 = "Louis", .qualite = ".fils"}, {28}, 1},
    {{.prenom1 = "Louis père"}, {.prenom1 = "Louis", .qualite = ".père"}, {29}, 1},
    {{.prenom2 = "Paul aîné"}, {.prenom2 = "Paul", .qualite = ".aîné"}, {30}, 1},
    {{.prenom2 = "Paul jeune"}, {.prenom2 = "Paul", .qualite = ".jeune"}, {31}, 1},
    {{.prenom2 = "Paul le cadet"}, {.prenom2 = "Paul", .qualite = ".le cadet"}, {32}, 1},
    {{.prenom2 = "Paul fils"}, {.prenom2 = "Paul", .qualite = ".fils"}, {33}, 1},
    {{.prenom2 = "Paul père"}, {.prenom2 = "Paul", .qualite = ".père"}, {34}, 1},
    // The last rule that writes the qualifier leaves it.
    {{.nom = "MARTIN fils", .prenom = "Jean l'aîné"},
     {.nom = "MARTIN", .prenom = "Jean", .qualite = ".fils"},
     {5, 14},
     2},
    // Signatures and the comments that go on the person's phrase.
    {{.comment = "qui a signé"}, {.comment = "", .signatures = "O"}, {35}, 0},
    {{.comment = "  Qui a signé "}, {.comment = "", .signatures = "O"}, {35}, 0},
    {{.comment = "Jean, qui a signé"}, {.comment = "Jean", .signatures = "O"}, {36}, 1},
    {{.comment = "Jean qui a signé"}, {.comment = "Jean", .signatures = "O"}, {37}, 1},
    {{.comment = "témoin, a signé"}, {.comment = "témoin", .signatures = "O"}, {38}, 1},
    {{.comment = "Jean, qui a signé."}, {}, {}, 0},
    {{.comment = "  Jean, qui a signé"}, {}, {}, 0},
    {{.comment = "et de Marie"}, {.comment = " et de Marie"}, {39}, 0},
    {{.comment = "Depuis trois ans"}, {.comment = " Depuis trois ans"}, {39}, 0},
    {{.comment = " et de Marie"}, {}, {}, 0},
    {{.comment = "etc."}, {}, {}, 0},
    {{.comment = "et"}, {}, {}, 0},
    // Null fields match nothing.
    {{}, {}, {}, 0},
};

TEST(ExtractionNoms, TableDesRegles) {
  for (const CasNoms& c : cas_noms) {
    // The last three fields are not part of a case's input and start as Null; a value found there
    // afterwards was written by a rule.
    NomsPersonne p{v(c.e.nom), v(c.e.prenom), v(c.e.prenom1), v(c.e.prenom2), v(c.e.comment), {}, {}, {}};
    const NomsPersonne avant = p;
    const corrections::IssueNoms r = corrections::extrait_noms(p);
    // Null pointers are replaced by "" because building a std::string from one is undefined
    // behaviour. The bars show which field held the text when a case fails.
    const std::string cas = std::string(c.e.nom ? c.e.nom : "") + "|" + (c.e.prenom ? c.e.prenom : "") + "|" +
                            (c.e.prenom1 ? c.e.prenom1 : "") + "|" + (c.e.prenom2 ? c.e.prenom2 : "") + "|" +
                            (c.e.comment ? c.e.comment : "");
    // The addresses are compared, not the characters: a field left at its default points to kMeme
    // itself, and is then checked against the copy taken before the run.
    auto attendu = [](const char* s, const std::optional<QString>& a) { return s == kMeme ? a : v(s); };
    EXPECT_EQ(p.nom, attendu(c.s.nom, avant.nom)) << cas;
    EXPECT_EQ(p.prenom, attendu(c.s.prenom, avant.prenom)) << cas;
    EXPECT_EQ(p.prenom1, attendu(c.s.prenom1, avant.prenom1)) << cas;
    EXPECT_EQ(p.prenom2, attendu(c.s.prenom2, avant.prenom2)) << cas;
    EXPECT_EQ(p.comment, attendu(c.s.comment, avant.comment)) << cas;
    EXPECT_EQ(p.surnom, attendu(c.s.surnom, avant.surnom)) << cas;
    EXPECT_EQ(p.qualite, attendu(c.s.qualite, avant.qualite)) << cas;
    EXPECT_EQ(p.signatures, attendu(c.s.signatures, avant.signatures)) << cas;
    EXPECT_EQ(r.regles, c.regles) << cas;
    EXPECT_EQ(r.modifications, c.modifications) << cas;
    EXPECT_TRUE(r.refusees.empty()) << cas;
    // Run again, nothing more changes.
    const NomsPersonne une_fois = p;
    // Rule 39 shows why this can hold: it turns "et de Marie" into " et de Marie", and the leading
    // blank keeps it from matching a second time.
    EXPECT_TRUE(corrections::extrait_noms(p).regles.empty()) << cas;
    EXPECT_EQ(p.nom, une_fois.nom) << cas;
    EXPECT_EQ(p.comment, une_fois.comment) << cas;
  }
  // Every rule has its case.
  std::set<int> vues;
  for (const CasNoms& c : cas_noms) vues.insert(c.regles.begin(), c.regles.end());
  // The set drops repeats, so removing the last case of a rule makes this fail. A new rule needs a
  // case here and a higher count.
  EXPECT_EQ(vues.size(), 39u);
}

// A value that would not hold in its field is neither written nor cut.
TEST(ExtractionNoms, TropLongPourSonChamp) {
  corrections::TaillesNoms t;
  t.nom = t.prenom = t.qualite = t.comment = 255;
  // The nickname field is much shorter than the name it is taken from, so a name that fits can
  // still hold a nickname that does not.
  t.surnom = 50;
  const QString long60 = QString(60, QLatin1Char('X'));
  NomsPersonne p;
  // Rule 1 would write 60 letters plus " le jeune", 69 characters for 50 places, and is refused.
  // Rule 4 then shortens the name, but rule 1 is not tried again.
  p.nom = QStringLiteral("MARTIN dit ") + long60 + QStringLiteral(" le jeune");
  // 3 + 252 = 255 characters fill the field exactly, so the blank that rule 39 puts in front would
  // make 256.
  p.comment = QStringLiteral("et ") + QString(252, QLatin1Char('y'));
  // An existing nickname shows that a refused rule leaves its target alone as well as its source.
  p.surnom = QStringLiteral("ancien");
  const corrections::IssueNoms r = corrections::extrait_noms(p, t);
  EXPECT_EQ(r.refusees, (std::vector<int>{1, 39}));
  // The rules after it still run on the name as it stayed.
  EXPECT_EQ(r.regles, std::vector<int>{4});
  EXPECT_EQ(*p.nom, QStringLiteral("MARTIN dit ") + long60);
  EXPECT_EQ(*p.surnom, QStringLiteral("ancien"));
  EXPECT_EQ(*p.qualite, QStringLiteral(".le jeune"));
  EXPECT_EQ(p.comment->size(), 255);
}

TEST(ExtractionCodes, ParentesEtMetiers) {
  // "fils" is listed twice, in different capitals: code 5 is expected even for the comment "Fils",
  // which matches entry 50 letter for letter. Capitals are ignored, accents and inner blanks are
  // not, and a comment must match a whole label.
  const std::vector<std::pair<int, QString>> parentes = {
      {3, S("frère")}, {5, S("fils")}, {6, S("fille")}, {50, S("Fils")}, {51, S("libre")}};
  const std::pair<const char*, int> cas_parentes[] = {
      {"fils", 5},  {"  FILS ", 5}, {"Fils", 5},  {"frère", 3}, {"FRÈRE", 3}, {"frere", 0},
      {"fi ls", 0}, {"libre", 51},  {"fils,", 0}, {"", 0},      {"   ", 0},
  };
  // No entry of the table has the code 0, so it can stand for "nothing found".
  for (const auto& [comment, code] : cas_parentes)
    EXPECT_EQ(corrections::code_du_commentaire(S(comment), parentes).value_or(0), code) << comment;

  // The trades of the society's table that the beginnings name, and others of the same words.
  const std::vector<std::pair<int, QString>> metiers = {
      {1, S("laboureur")}, {20, S("écuyer")},    {30, S("chevalier, seigneur de Laborie")},
      {77, S("rentier")},  {90, S("Chevalier")}, {154, S("écuyer")}};
  // The remaining comment and the count are read only when a trade is expected; with metier 0 they
  // are fillers.
  struct CasMetier {
    const char* comment;
    int metier;  // 0: no change
    const char* reste;
    int modifications;
  };
  // A whole comment is looked up in the table, so "écuyer" alone gives 20, while "écuyer, "
  // followed by more text gives the fixed 154 and keeps the rest. "écuyer, " without its outer
  // blanks is "écuyer,", which fits neither. "chevalier, seigneur de Laborie" has a fixed
  // beginning and is also the whole label of trade 30: 30 is kept, and the count is 2.
  const CasMetier cas_metiers[] = {
      {"laboureur", 1, "", 1},
      {" Laboureur  ", 1, "", 1},
      {"écuyer, seigneur de Lavaud", 154, "seigneur de Lavaud", 1},
      {"ÉCUYER, seigneur de Lavaud", 154, "seigneur de Lavaud", 1},
      // The beginning is cut from the comment without its outer blanks.
      {"  écuyer, seigneur de Lavaud ", 154, "seigneur de Lavaud", 1},
      // The fixed codes, whatever the table calls them.
      {"Chevalier, baron de Bort", 77, "baron de Bort", 1},
      {"chevalier, seigneur de Laborie", 30, "", 2},
      {"écuyer, ", 0, "", 0},
      {"écuyer", 20, "", 1},
      {"ecuyer, seigneur", 0, "", 0},
      {"marchand", 0, "", 0},
  };
  for (const CasMetier& c : cas_metiers) {
    const auto r = corrections::metier_du_commentaire(S(c.comment), metiers);
    if (c.metier == 0) {
      EXPECT_FALSE(r.has_value()) << c.comment;
      continue;
    }
    // An assertion, not an expectation: the lines after it dereference the result.
    ASSERT_TRUE(r.has_value()) << c.comment;
    EXPECT_EQ(r->metier, c.metier) << c.comment;
    EXPECT_EQ(r->comment, S(c.reste)) << c.comment;
    EXPECT_EQ(r->modifications, c.modifications) << c.comment;
  }
  // A table without these trades: the fixed codes all the same.
  const std::vector<std::pair<int, QString>> sans = {{1, S("laboureur")}, {77, S("rentier")}};
  EXPECT_EQ(corrections::metier_du_commentaire(S("chevalier, baron de Bort"), sans)->metier, 77);
  EXPECT_EQ(corrections::metier_du_commentaire(S("écuyer, seigneur de Lavaud"), sans)->metier, 154);
}

const QString kBapteme = QStringLiteral("87001 B17800001");

// A person is found by the act's key plus the role, so role 12 reads 87001 B1780000112. Numbers
// come back as text, and an expected QString() accepts an empty value as well as a null one.
QString champ(BancRevision& b, const char* colonne, int role) {
  return b.valeur(
      QStringLiteral("SELECT ") + QString::fromLatin1(colonne) + QStringLiteral(" FROM individus WHERE ref = ?"),
      {Value(kBapteme + QString::number(role))});
}

// The framework builds a new fixture for each test, so rows or a trigger added by one test do not
// reach the next.
class ExtractionsBase : public ::testing::Test {
 protected:
  void SetUp() override {
    auto base = b.base();
    acte(*base, kBapteme);
    personne(*base, kBapteme, domaine::pere_enfant, QStringLiteral("MARTIN dit LAFLEUR"), {{"comment", Value("fils")}});
    // The final comma survives the trade pass, which leaves "seigneur de Lavaud,"; it is there for
    // the last pass to remove.
    personne(*base, kBapteme, domaine::mere_enfant, QStringLiteral("DUPONT"),
             {{"comment", Value(S("écuyer, seigneur de Lavaud,"))}});
    // Two fields of the same person match, the name by rule 18 and the comment by rule 36, and
    // both changes must be stored.
    personne(*base, kBapteme, domaine::enfant, S("Mère inconnue"), {{"comment", Value(S("Jean, qui a signé"))}});
    personne(*base, kBapteme, domaine::role_temoin(1), QStringLiteral("ROUX"), {{"comment", Value("  Laboureur ")}});
    personne(*base, kBapteme, domaine::role_temoin(2), QStringLiteral("NOIR"), {{"comment", Value("et de Marie")}});
    // The comma moves with the qualifier: the name rules store ".le jeune," and the last pass
    // makes it ".le jeune".
    personne(*base, kBapteme, domaine::role_temoin(3), QStringLiteral("BLANC"), {{"prenom", Value("Jean le jeune,")}});
    // A trade of the same words as a kinship: the kinship takes the comment first.
    ligne(*base, QStringLiteral("metier"), {{"code", Value(200)}, {"libelle", Value("fils")}});
  }
  BancRevision b;
};

TEST_F(ExtractionsBase, QuatrePassesSurLaBase) {
  b.ouvre_module();
  ProgressionJournal p;
  const corrections::BilanExtractions r = corrections::extractions_diverses(b.m, p);
  ASSERT_TRUE(r.faite()) << r.message.toStdString();
  EXPECT_EQ(champ(b, "nom", 1), QStringLiteral("MARTIN"));
  EXPECT_EQ(champ(b, "surnom", 1), QStringLiteral("LAFLEUR"));
  EXPECT_EQ(champ(b, "parente", 1), QStringLiteral("5"));
  // The trade stays 0 although "fils" is also a trade here: the kinship pass has already emptied
  // the comment.
  EXPECT_EQ(champ(b, "metier", 1), QStringLiteral("0"));
  EXPECT_EQ(champ(b, "comment", 1), QString());
  EXPECT_EQ(champ(b, "metier", 2), QStringLiteral("154"));
  EXPECT_EQ(champ(b, "comment", 2), QStringLiteral("seigneur de Lavaud"));  // and its comma gone
  EXPECT_EQ(champ(b, "nom", 3), QStringLiteral("..."));
  EXPECT_EQ(champ(b, "prenom", 3), S("...(mère inconnue)"));
  EXPECT_EQ(champ(b, "signatures", 3), QStringLiteral("O"));
  EXPECT_EQ(champ(b, "comment", 3), QStringLiteral("Jean"));
  EXPECT_EQ(champ(b, "metier", 12), QStringLiteral("1"));
  EXPECT_EQ(champ(b, "comment", 12), QString());
  EXPECT_EQ(champ(b, "comment", 13), QStringLiteral(" et de Marie"));
  EXPECT_EQ(champ(b, "prenom", 14), QStringLiteral("Jean"));
  // The comma that came with the qualifier goes with the last pass.
  EXPECT_EQ(champ(b, "qualite", 14), QStringLiteral(".le jeune"));
  EXPECT_EQ(r.noms, 4);
  EXPECT_EQ(r.parentes, 1);
  // Roles 2 and 12 get a trade. The two commas counted next are those of the comment of role 2 and
  // the qualifier of role 14.
  EXPECT_EQ(r.metiers, 2);
  EXPECT_EQ(r.virgules, 2);
  EXPECT_EQ(p.titres,
            (QStringList{QStringLiteral("Extraction des surnoms dans le nom"), S("Extraction des parentés"),
                         S("Extraction des métiers"), QStringLiteral("Suppression des virgules en fin de champ")}));
  EXPECT_TRUE(p.messages.contains(S(" 6 Enregistrements parcourus sur  6 dont  4 modifiés")));
  EXPECT_TRUE(p.informations.isEmpty());
  EXPECT_FALSE(p.ouverte);
}

// The comment passes take each comment as the passes before them left it: a comment the names
// rules cut down to a trade's name gives that trade, one the kinships emptied is not walked again.
TEST_F(ExtractionsBase, CommentaireTelQueLesPassesPrecedentesLeLaissent) {
  // Rule 36 must cut this to "Laboureur" first; only then does the trade pass recognise the whole
  // comment.
  personne(*b.base(), kBapteme, domaine::role_temoin(4), QStringLiteral("GRIS"),
           {{"comment", Value(S("Laboureur, qui a signé"))}});
  b.ouvre_module();
  ProgressionJournal p;
  const corrections::BilanExtractions r = corrections::extractions_diverses(b.m, p);
  ASSERT_TRUE(r.faite()) << r.message.toStdString();
  EXPECT_EQ(champ(b, "signatures", 15), QStringLiteral("O"));
  EXPECT_EQ(champ(b, "metier", 15), QStringLiteral("1"));
  EXPECT_EQ(champ(b, "comment", 15), QString());
  EXPECT_EQ(r.metiers, 3);
  // Six comments for the kinships, five left for the trades.
  EXPECT_TRUE(p.messages.contains(S(" 6 Enregistrements parcourus sur  6 dont  1 modifiés")))
      << p.messages.join(S("|")).toStdString();
  // Role 1 left the walk when its comment "fils" was emptied. Of roles 2, 3, 12, 13 and 15, the
  // trades change 2, 12 and 15.
  EXPECT_TRUE(p.messages.contains(S(" 5 Enregistrements parcourus sur  5 dont  3 modifiés")))
      << p.messages.join(S("|")).toStdString();
}

TEST_F(ExtractionsBase, ValeurTropLongueSignalee) {
  ligne(*b.base(), QStringLiteral("individus"),
        {{"ref", Value(kBapteme + "15")},
         {"codacte", Value(kBapteme)},
         {"typindiv", Value(15)},
         {"nom", Value(QStringLiteral("MARTIN dit ") + QString(60, QLatin1Char('X')))}});
  b.ouvre_module();
  ProgressionJournal p;
  const corrections::BilanExtractions r = corrections::extractions_diverses(b.m, p);
  // A value that does not fit is reported to the user but does not fail the run, and the other
  // persons are still treated, as role 1 shows below.
  ASSERT_TRUE(r.faite());
  EXPECT_EQ(champ(b, "nom", 15), QStringLiteral("MARTIN dit ") + QString(60, QLatin1Char('X')));
  EXPECT_EQ(champ(b, "surnom", 15), QString());
  EXPECT_EQ(champ(b, "surnom", 1), QStringLiteral("LAFLEUR"));
  ASSERT_EQ(p.informations.size(), 1);
  EXPECT_TRUE(p.informations[0].contains(kBapteme + "15")) << p.informations[0].toStdString();
  EXPECT_TRUE(p.informations[0].contains(QStringLiteral("surnom")));
}

// A marker in any field the rules read is found, whichever field holds it and with no blank elsewhere.
TEST_F(ExtractionsBase, MarqueurDansChaqueChampLu) {
  // A null qualite means that the rule writes no qualifier, as with the comment that only gains a
  // blank.
  struct Cas {
    const char* colonne;
    const char* valeur;
    const char* apres;
    const char* qualite;
  };
  const Cas cas[] = {
      {"prenom1", "Pierre l'aîné", "Pierre", ".l'aîné"},
      {"prenom2", "Louis fils", "Louis", ".fils"},
      {"nom", "MARTIN(fils)", "MARTIN", ".fils"},
      {"comment", "depuis Paris", " depuis Paris", nullptr},
  };
  // The number serves here to give each added person a key of its own, 15 to 18; typindiv stays 15
  // for all four.
  int role = 15;
  for (const Cas& c : cas) {
    Colonnes colonnes = {{"ref", Value(kBapteme + QString::number(role++))},
                         {"codacte", Value(kBapteme)},
                         {"typindiv", Value(15)},
                         {"nom", Value(QStringLiteral("ROUX"))}};
    // The case on "nom" has to take the place of the default ROUX, since a column can be given
    // only once in the row.
    remplace(colonnes, {{c.colonne, Value(S(c.valeur))}});
    ligne(*b.base(), QStringLiteral("individus"), colonnes);
  }
  b.ouvre_module();
  ProgressionJournal p;
  ASSERT_TRUE(corrections::extractions_diverses(b.m, p).faite());
  // Restarted at 15 so that each case meets the row it inserted.
  role = 15;
  for (const Cas& c : cas) {
    EXPECT_EQ(champ(b, c.colonne, role), S(c.apres)) << c.valeur;
    EXPECT_EQ(champ(b, "qualite", role), c.qualite ? S(c.qualite) : QString()) << c.valeur;
    ++role;
  }
}

// The last pass refused by the base: the passes before it are undone with it.
TEST_F(ExtractionsBase, RefusDeLaDernierePasseToutDefait) {
  // The bench's own handle is closed before a second connection changes the schema.
  b.base()->close();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(b.dossier(QStringLiteral("bdd/releves.mdb")).toUtf8().constData(), &db), SQLITE_OK);
    // The trigger waits for ".le jeune" without a comma. The name rules write ".le jeune," and
    // pass, so the refusal comes in the last pass, once the others have done their work. ABORT
    // undoes just the failing statement; the return of the earlier passes' values must therefore
    // come from a rollback by the code under test.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refus BEFORE UPDATE ON individus WHEN NEW.qualite = '.le jeune' "
                           "BEGIN SELECT RAISE(ABORT, 'refus'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  b.ouvre_module();
  ProgressionJournal p;
  const corrections::BilanExtractions r = corrections::extractions_diverses(b.m, p);
  EXPECT_FALSE(r.faite());
  // The three passes before the refusal each have a witness: the name for the name rules, the
  // comment "fils" for the kinships, and the trade of role 2, back at 0.
  EXPECT_EQ(champ(b, "nom", 1), QStringLiteral("MARTIN dit LAFLEUR"));
  EXPECT_EQ(champ(b, "comment", 1), QStringLiteral("fils"));
  EXPECT_EQ(champ(b, "metier", 2), QStringLiteral("0"));
  EXPECT_EQ(champ(b, "qualite", 14), QString());
  EXPECT_EQ(champ(b, "prenom", 14), QStringLiteral("Jean le jeune,"));
  // One message reaches the user and carries the text raised by the trigger.
  ASSERT_EQ(p.informations.size(), 1);
  EXPECT_TRUE(p.informations[0].contains(QStringLiteral("refus"))) << p.informations[0].toStdString();
  EXPECT_FALSE(p.ouverte);
}

// An act without persons gives the passes no rows: all four still announce themselves, and the run
// succeeds without a message box.
TEST(ExtractionsVide, SansPersonne) {
  BancRevision b;
  acte(*b.base(), kBapteme);
  b.ouvre_module();
  ProgressionJournal p;
  const corrections::BilanExtractions r = corrections::extractions_diverses(b.m, p);
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(p.titres.size(), 4);
  EXPECT_TRUE(p.informations.isEmpty());
}

}  // namespace
