// Person phrases and place phrases, one person or one place at a time, on a template base.
#include <gtest/gtest.h>

#include "base_essai.h"
#include "libelle/composeur.h"
#include "plateforme/ihm/forms.h"

using namespace libelle;

namespace {

using Paires = std::initializer_list<std::pair<const char*, const char*>>;

// Builds a person from a role and a list of field names with text values, so a case states just
// the fields it is about. The role ends the reference: role 12 gives "19272 M1790000112". Two
// persons with the same role would share a reference, so the lists of the filiation test give
// their persons different roles.
Personne pers(int role, Paires champs) {
  Personne p;
  p.Typindiv = role;
  p.ref = QStringLiteral("19272 M17900001") + QString::number(role);
  // Set before the list is read, so a person listed without a "nom" keeps a default Value, as in
  // the cases with an empty list.
  p.Nom = Value();
  // Pairs apply in list order, so a name given twice keeps its last value. A name missing from the
  // chain goes to ADD_FAILURE, which fails the test without stopping it, so a misspelt field
  // cannot pass unnoticed. A new field needs its own branch here.
  for (const auto& [nom, valeur] : champs) {
    const QString n = QString::fromLatin1(nom), v = S(valeur);
    // Computed for each pair but read by four fields: metier, domicile, lieunais and parente.
    // toLongLong gives 0 for text that is no number, so "900" becomes 900 while a word put in one
    // of these fields would silently become code 0.
    const qint64 code = v.toLongLong();
    if (n == "qualite")
      p.qualite = v;
    else if (n == "nom")
      p.Nom = v;
    else if (n == "prenom")
      p.Prenom = v;
    else if (n == "prenom1")
      p.Prenom1 = v;
    else if (n == "prenom2")
      p.Prenom2 = v;
    else if (n == "surnom")
      p.surnom = v;
    else if (n == "sexe")
      p.Sexe = v;
    else if (n == "age")
      p.age = v;
    else if (n == "majeur")
      p.majeur = v;
    else if (n == "defunt")
      p.defunt = v;
    else if (n == "metier")
      p.metier = code;
    else if (n == "domicile")
      p.domicile = code;
    else if (n == "libredom")
      p.libredom = v;
    else if (n == "datenais")
      p.datenais = v;
    else if (n == "lieunais")
      p.lieunais = code;
    else if (n == "librenais")
      p.librenais = v;
    else if (n == "datedeces")
      p.datedeces = v;
    else if (n == "libredcd")
      p.libredcd = v;
    else if (n == "parente")
      p.parente = code;
    else if (n == "veuvage")
      p.veuvage = v;
    else if (n == "signatures")
      p.signatures = v;
    else if (n == "comment")
      p.comment = v;
    else
      ADD_FAILURE() << "champ inconnu " << nom;
  }
  return p;
}

// The type goes into the key as well: "M" gives "19272 M17900001", the same text pers puts before
// the role. The date stays 12/05/1790 whatever date debut receives, so a case about another act
// date has to set it through debut.
Acte acte(const char* type) {
  Acte a;
  a.typeacte = S(type);
  a.clef = QStringLiteral("19272 ") + a.typeacte + QStringLiteral("17900001");
  a.dateacte = QStringLiteral("12/05/1790");
  return a;
}

// Starts an act in the composition state, as the composer does.
void debut(BaseEssai& b, const char* date = "12/05/1790", const char* courante = "19272") {
  // The state is fetched after the reopening, and the date is written last, after the reset and
  // the change of commune, so neither step can overwrite it. Values a test sets in the state
  // itself must likewise come after debut.
  b.rouvre_si_besoin();
  auto& e = b.composeur->etat();
  e.reinitialise();
  b.pour_commune(S(courante));
  e.date_acte_courante = S(date);
}

// Adds the rows that the cases need beyond the template: codes 1001 to 1005 for places and 900 for
// one kinship and one trade. The lower place codes in the tests, such as 25 or 33, are not
// inserted here and depend on the template's own rows.
void lieux_essai(BaseEssai& b) {
  // The spellings are chosen for the phrase rules: no article, "Le", no article in a commune that
  // takes "des", a two-letter name, and a name padded with blanks. The last two lie in 19272, the
  // default current commune, so their phrases name no parish.
  const struct {
    int code;
    const char* libelle;
    const char* commune;
  } lieux[] = {{1001, "Bellevue", "19073"},
               {1002, "Le Bos", "19091"},
               {1003, "Puy Grand", "19009"},
               {1004, "Ax", "19272"},
               {1005, "  Les Combes  ", "19272"}};
  for (const auto& l : lieux)
    b.insere(QStringLiteral("lieux"), {{"code", l.code}, {"libelle", S(l.libelle)}, {"codeCom", S(l.commune)}});
  // Both words are lower case and come out as stored: "Anne X, soeur" and "Jean X, libre". The
  // kinship gets no possessive here, whereas code 4 gives "sa Soeur".
  b.insere(QStringLiteral("parente"), {{"code", 900}, {"libelle", "soeur"}});
  b.insere(QStringLiteral("metier"), {{"code", 900}, {"libelle", "libre"}});
}

}  // namespace

// One witness at a time, with role 12, read back from the first witness slot. Agreement follows
// the sex: "F" with "V2" gives "veuve en secondes noces", while a missing or "?" sex leaves the
// marital word out and keeps the masculine "âgé". Age "1" gives "1 an", "00" gives nothing and "3
// mois" is kept as written. A dotted quality moves behind the name, ".maire" giving "Jean X
// maire", but ".fs" stays in front, dot included.
TEST(PhrasePersonne, TemoinsSeulsEtMotsDeLaPersonne) {
  // The flag seul depends on the act type as well as on the words: a trade gives 0 in an "M" act
  // and 1 in a "B" act, and kinship code 1 gives 0 in "M" and 1 in "S". An age gives 0 in both,
  // and an empty phrase has 0 too. The field sexe_enfant matters to the kinship of a "B" act,
  // where code 35 ends in "de la baptisée", "du baptisé" or "de l'enfant".
  const struct {
    const char* type;
    Personne p;
    const char* sexe_enfant;
    const char* phrase;
    int seul;
  } cas[] = {
      {"M",
       pers(
           12,
           {{"prenom", "Jean"}, {"nom", "X"}, {"surnom", " Petit "}, {"defunt", "O"}, {"age", "25"}, {"veuvage", "V"}}),
       "", "feu Jean X dit Petit, âgé de 25 ans", 0},
      {"M",
       pers(12, {{"prenom", "Anne"},
                 {"nom", "Y"},
                 {"sexe", "F"},
                 {"surnom", "la Grande"},
                 {"defunt", "O"},
                 {"age", "3 mois"},
                 {"majeur", "U"},
                 {"veuvage", "V2"}}),
       "", "défunte Anne Y dite la Grande, naturelle et majeure, âgée de 3 mois, veuve en secondes noces", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}, {"age", "1"}, {"veuvage", "E"}}), "",
       "Jean X, âgé de 1 an, époux", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "?"}, {"age", "120"}, {"veuvage", "V"}}), "",
       "Jean X, âgé de 120 ans", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"age", "00"}, {"veuvage", "E4"}}), "", "Jean X", 1},
      {"M", pers(12, {{"prenom", "Marie"}, {"nom", "X"}, {"sexe", "F"}, {"majeur", "N"}}), "", "Marie X, mineure", 0},
      {"M", pers(12, {{"qualite", ".maire"}, {"prenom", "Jean"}, {"nom", "X"}}), "", "Jean X maire", 0},
      {"M", pers(12, {{"qualite", ".fs"}, {"prenom", "Jean"}, {"nom", "X"}}), "", ".fs Jean X", 1},
      {"M", pers(12, {{"qualite", "sieur"}, {"prenom", "Jean"}, {"prenom1", "Marie"}, {"nom", "X"}}), "",
       "sieur Jean Marie X", 1},
      {"M", pers(12, {{"qualite", ".le jeune"}, {"prenom", "Jean"}}), "", "Jean le jeune", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"metier", "1"}}), "", "Jean X, laboureur", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"surnom", "Petit"}}), "", "Jean X dit Petit", 1},
      {"B", pers(12, {{"qualite", "sieur"}, {"prenom", "Jean"}, {"nom", "X"}, {"metier", "1"}, {"signatures", "O"}}),
       "", "sieur Jean X, laboureur, qui a signé", 1},
      {"B", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"metier", "1"}, {"age", "30"}}), "",
       "Jean X, laboureur, âgé de 30 ans", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"comment", "témoin"}}), "", "Jean X, témoin", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"comment", " présent "}}), "", "Jean X présent ", 0},
      {"M", pers(12, {{"prenom", "..."}, {"comment", " , voisin"}}), "", "voisin", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"comment", "Tous parents"}}), "", "Jean X, Tous parents", 1},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"metier", "900"}}), "", "Jean X, libre", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"metier", "999"}, {"parente", "999"}}), "", "Jean X", 1},
      // No words of his own: the marks alone leave the slot empty; a comment is words.
      {"S", pers(12, {{"signatures", "O"}}), "", "", 0},
      {"B",
       pers(12,
            {{"sexe", "M"}, {"defunt", "O"}, {"majeur", "O"}, {"veuvage", "V"}, {"parente", "1"}, {"signatures", "O"}}),
       "", "", 0},
      {"M", pers(12, {{"qualite", "  "}, {"prenom", " "}, {"nom", " "}, {"metier", "999"}, {"signatures", "O"}}), "",
       "", 0},
      {"S", pers(12, {{"comment", "le curé"}, {"signatures", "O"}}), "", ", le curé, qui a signé", 0},
      // Blanks of any kind are no words: a tab, a no-break or ideographic space, a zero-width space.
      {"S", pers(12, {{"nom", "\t"}, {"signatures", "O"}}), "", "", 0},
      {"B", pers(12, {{"prenom1", "\u00A0"}, {"qualite", "\u3000"}, {"signatures", "O"}}), "", "", 0},
      {"M", pers(12, {{"comment", "\u200B"}, {"signatures", "O"}}), "", "", 0},
      // Kinship by act family.
      {"S", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"parente", "1"}}), "", "Jean X, son oncle", 1},
      {"S", pers(12, {{"prenom", "Anne"}, {"nom", "X"}, {"parente", "4"}}), "", "Anne X, sa Soeur", 1},
      {"S", pers(12, {{"prenom", "Anne"}, {"nom", "X"}, {"parente", "900"}}), "", "Anne X, soeur", 1},
      {"S", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"parente", "15"}}), "", "Jean X, son beau-père", 1},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"parente", "1"}}), "", "Jean X, oncle", 0},
      {"B", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"parente", "35"}}), "F", "Jean X, oncle de la baptisée", 1},
      {"B", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"parente", "35"}}), "M", "Jean X, oncle du baptisé", 1},
      {"B", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"parente", "35"}}), "?", "Jean X, oncle de l'enfant", 1},
      {"B", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"parente", "15"}}), "M", "Jean X, beau-père", 1},
      {"N", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"parente", "35"}}), "F", "Jean X, oncle du nouveau-né", 1},
      // Dates of the person.
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"datenais", "12/05/1750"}}), "", "Jean X, né le 12/05/1750",
       0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"datenais", "05/10/1793"}}), "",
       "Jean X, né le 14 Vendémiaire An II (Samedi 05 Octobre 1793)", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"datenais", "12/VD/AN01"}}), "",
       "Jean X, né le 12 Vendémiaire An I (Mercredi 03 Octobre 1792)", 0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"datenais", "12/VD/AN99"}}), "", "Jean X, né le 12/VD/AN99",
       0},
      {"M", pers(12, {{"prenom", "Jean"}, {"nom", "X"}, {"datenais", "12/../1790"}}), "", "Jean X, né le 12/../1790",
       0},
      {"M", pers(12, {{"prenom", "Anne"}, {"nom", "X"}, {"sexe", "F"}, {"librenais", "en ce lieu"}}), "",
       "Anne X, née en ce lieu", 0},
      {"M",
       pers(12, {{"prenom", "Anne"}, {"nom", "X"}, {"sexe", "F"}, {"datedeces", "01/01/1780"}, {"libredcd", "ici"}}),
       "", "Anne X, décédée le 01/01/1780 ici", 0},
  };
  // One base serves the whole table. The rows are inserted once, before the loop, because the
  // cases with code 900 look them up.
  BaseEssai b;
  lieux_essai(b);
  for (const auto& c : cas) {
    // Starting afresh for each case puts its witness back in slot 0, the slot read below; without
    // it the witnesses would pile up in one act.
    debut(b);
    // Written after debut, whose reset comes first, and before the composition that reads it.
    b.composeur->etat().sexe_enfant = S(c.sexe_enfant);
    b.composeur->compose_libelle_individu(acte(c.type), c.p);
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the expected
    // phrase printed with it tells which case failed.
    EXPECT_EQ(b.composeur->etat().lignes_temoins[0], S(c.phrase)) << c.phrase;
    EXPECT_EQ(b.composeur->etat().temoins_nom_seul[0], c.seul) << c.phrase;
  }
}

// Whole texts built from several persons of one act. A father's surname is dropped when it equals
// the child's, so "Antoine X" under "Jean X" becomes "fils d'Antoine"; a mother keeps hers, as in
// "Marie Z, fille d'Anne Z". The elision covers A, H and Y here, but "Étienne" takes "de". A
// leading "le" in the quality contracts: "le sieur" gives "du sieur". An empty role 2 after a
// father still leaves "et de ", while an empty role 41 adds nothing.
TEST(PhrasePersonne, FiliationEtParents) {
  // The order of personnes is the order of composition and thus part of the case: in the last one
  // role 37 comes before role 36, and the godmother stands before the godfather in the text.
  const struct {
    const char* type;
    std::vector<Personne> personnes;
    const char* texte;
  } cas[] = {
      {"N",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}), pers(1, {{"prenom", "Antoine"}, {"nom", "X"}})},
       "Déclaration de naissance de Jean X, fils d'Antoine"},
      {"N",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}), pers(1, {{"prenom", "Henri"}, {"nom", "X"}})},
       "Déclaration de naissance de Jean X, fils d'Henri"},
      {"N",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}), pers(1, {{"prenom", "Yves"}, {"nom", "X "}})},
       "Déclaration de naissance de Jean X, fils d'Yves X"},  // a trailing blank is another surname
      {"N",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}), pers(1, {{"prenom", "Étienne"}, {"nom", "X"}})},
       "Déclaration de naissance de Jean X, fils de Étienne"},
      {"N",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}), pers(1, {{"nom", "X"}, {"metier", "1"}})},
       "Déclaration de naissance de Jean X, fils de , laboureur"},
      {"B",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}),
        pers(1, {{"prenom", "Antoine"}, {"nom", "X"}, {"defunt", "O"}})},
       "Baptême de Jean X, fils de feu Antoine"},
      {"B",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}),
        pers(1, {{"qualite", "le sieur"}, {"prenom", "Antoine"}, {"nom", "X"}})},
       "Baptême de Jean X, fils du sieur Antoine"},
      {"B",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}), pers(1, {{"prenom", "Antoine"}, {"nom", "Y"}}),
        pers(2, {{"prenom", "Anne"}, {"nom", "Z"}, {"sexe", "F"}})},
       "Baptême de Jean X, fils d'Antoine Y et d'Anne Z"},
      {"B",
       {pers(3, {{"prenom", "Marie"}, {"nom", "Z"}, {"sexe", "F"}}),
        pers(2, {{"prenom", "Anne"}, {"nom", "Z"}, {"sexe", "F"}})},
       "Baptême de Marie Z, fille d'Anne Z"},
      {"B",
       {pers(3, {{"prenom", "Marie"}, {"nom", "Z"}, {"sexe", "?"}, {"majeur", "L"}}),
        pers(2, {{"prenom", "Anne"}, {"nom", "Z"}, {"sexe", "F"}})},
       "Baptême de Marie Z, fils légitime d'Anne Z"},
      {"B",
       {pers(3, {{"prenom", "Marie"}, {"nom", "Z"}, {"sexe", "F"}, {"majeur", "C"}}),
        pers(1, {{"prenom", "Paul"}, {"nom", "Z"}}), pers(2, {})},
       "Baptême de Marie Z, fille cadette de Paul et de "},
      {"M",
       {pers(5, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}, {"majeur", "O"}}),
        pers(39, {{"prenom", "Anne"}, {"nom", "Y"}, {"sexe", "F"}}),
        pers(6, {{"prenom", "Marie"}, {"nom", "Z"}, {"sexe", "F"}}), pers(41, {})},
       "Mariage de Jean X, fils majeur d'Anne Y\r\navec Marie Z"},
      {"M",
       {pers(5, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}, {"majeur", "O"}}),
        pers(6, {{"prenom", "Marie"}, {"nom", "Z"}, {"sexe", "F"}}), pers(40, {{"prenom", "Paul"}, {"nom", "Z"}})},
       "Mariage de Jean X, majeur\r\navec Marie Z, fille de Paul"},
      {"B",
       {pers(3, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}}), pers(1, {{"prenom", "Antoine"}, {"nom", "X"}}),
        pers(37, {{"prenom", "Anne"}, {"nom", "Y"}, {"sexe", "F"}}),
        pers(36, {{"qualite", "Le sieur"}, {"prenom", "Paul"}, {"nom", "Z"}})},
       "Baptême de Jean X, fils d'Antoine - Marraine : Anne Y\r\nParrain : sieur Paul Z"},
  };
  BaseEssai b;
  for (const auto& c : cas) {
    debut(b);
    auto& e = b.composeur->etat();
    // Records which parents the act has before the first person is composed, since the first
    // phrase already depends on them: "Jean X, majeur" without a parent of his own, "Jean X, fils
    // majeur" with one.
    int slot = 0;
    // Roles 1, 2 and those from 38 up take the next free slot, in list order. The list 5, 39, 6,
    // 41 fills slot 0 with 39 and slot 1 with 41; roles 36 and 37 fall below the limit and take
    // none.
    for (const Personne& p : c.personnes)
      if (p.Typindiv == 1 || p.Typindiv == 2 || p.Typindiv >= 38)
        e.individus_principaux[slot++] = static_cast<int>(p.Typindiv);
    // No reset between the persons: each call adds to the same libelle_en_cours, which is compared
    // once after the last one.
    for (const Personne& p : c.personnes) b.composeur->compose_libelle_individu(acte(c.type), p);
    EXPECT_EQ(e.libelle_en_cours, S(c.texte)) << c.texte;
  }
}

// Place phrases by code, by free text, or both. The genre picks the preposition: "D" gives "aux
// Fages", "O" gives "des Fages". A place outside the current commune is followed by its parish or
// commune, with the department added when that differs. Free text stands in when the code finds no
// row: 9999 with "chez lui" gives " chez lui", and without text an empty phrase. Blank free text
// also gives an empty phrase, but other free text keeps its own blanks behind the added one.
TEST(PhraseLieu, LieuxDeLaCommuneEtDAilleurs) {
  // One call and the phrase expected from it. A normal phrase starts with a blank, ready to be
  // appended; the two-letter "Ax" is the exception and comes back bare, without preposition.
  struct Appel {
    qint64 code;
    const char* libre;
    const char* genre;
    const char* attendu;
  };
  // The date in naissance counts for genre "N": 01/01/1780 gives "paroisse" inside an act of 1793,
  // while the unusable "12VDAN01" falls back to the act's date and gives "commune". The current
  // commune decides how a foreign department is written: "(23)" seen from 19272, "(Haute-Vienne)"
  // seen from 23096.
  const struct {
    const char* nom;
    const char* date_acte;
    const char* courante;
    const char* naissance;
    std::vector<Appel> appels;  // in one act: the memories carry from one call to the next
  } cas[] = {
      {"article selon le genre", "12/05/1790", "19272", "", {{29, "", "D", " aux Fages"}, {29, "", "O", " des Fages"}}},
      {"la présente paroisse",
       "12/05/1790",
       "19272",
       "",
       {{25, "", "D", " en la présente paroisse"}, {25, "", "O", " de la présente paroisse"}}},
      {"la présente commune", "05/10/1793", "19272", "", {{25, "", "D", " en la présente commune"}}},
      {"la ville, tous genres",
       "12/05/1790",
       "19272",
       "",
       {{26, "", "D", " en la présente ville"}, {26, "", "O", " en la présente ville"}}},
      {"le bourg d'ailleurs", "12/05/1790", "19272", "", {{32, "", "D", " au bourg du Lonzac"}}},
      {"la paroisse d'ailleurs",
       "12/05/1790",
       "19272",
       "",
       {{31, "", "D", " en la paroisse du Lonzac"}, {31, "", "O", " de la paroisse du Lonzac"}}},
      {"articles des communes",
       "12/05/1790",
       "19272",
       "",
       {{1001, "", "D", " à Bellevue, paroisse de Égletons"},
        {1002, "", "D", " au Bos, paroisse d'Hautefage"},
        {1003, "", "D", " à Puy Grand, paroisse des Angles-sur-Corrèze"}}},
      {"un lieu nommé deux fois",
       "12/05/1790",
       "19272",
       "",
       {{33, "", "D", " au Puy, paroisse du Lonzac"},
        {33, "", "O", " du Puy"},
        {34, "", "D", " aux Bordes, paroisse du Lonzac"}}},
      {"un autre département",
       "12/05/1790",
       "19272",
       "",
       {{15, "", "D", " au Puy, paroisse de Guéret (23)"}, {16, "", "D", " aux Chers, paroisse de Guéret"}}},
      {"département en toutes lettres pour la Creuse",
       "12/05/1790",
       "23096",
       "",
       {{21, "", "D", " au Palais, paroisse de Limoges (Haute-Vienne)"}}},
      {"texte libre", "12/05/1790", "19272", "", {{0, "  au village ", "D", "   au village "}, {0, "   ", "D", ""}}},
      {"libellé court", "12/05/1790", "19272", "", {{1004, "", "D", "Ax"}}},
      {"lieu absent de la table",
       "12/05/1790",
       "19272",
       "",
       {{9999, "", "D", ""}, {9999, "chez lui", "D", " chez lui"}}},
      {"naissance avant 1792 dans un acte de l'an II",
       "05/10/1793",
       "19272",
       "01/01/1780",
       {{35, "", "N", " à La Faye, paroisse du Lonzac"}, {35, "", "D", " à La Faye"}}},
      {"naissance sans date valide",
       "05/10/1793",
       "19272",
       "12VDAN01",
       {{35, "", "N", " à La Faye, commune du Lonzac"}}},
  };
  BaseEssai b;
  lieux_essai(b);
  for (const auto& c : cas) {
    // Once per case and not per call, so that what the first call leaves behind shapes the next:
    // place 33 loses its parish on its second mention, and "(23)" is written after the first
    // Guéret but not after the second. Place 34 still names Le Lonzac, although 33 has just done
    // so.
    debut(b, c.date_acte, c.courante);
    // Set after debut, which resets the state.
    b.composeur->etat().date_naissance_courante = S(c.naissance);
    for (const Appel& a : c.appels) {
      // The phrase is left in the state rather than returned, so it has to be read before the next
      // call replaces it.
      b.composeur->construction_phrase_lieu(a.code, S(a.libre), S(a.genre));
      EXPECT_EQ(b.composeur->etat().phrase_lieu, S(a.attendu)) << c.nom;
    }
  }
}

// Limit of the memory of places. When 33 is mentioned twice at the start of an act, the second
// phrase loses its parish, as the table above shows; after twenty earlier mentions both phrases
// are expected in full.
TEST(PhraseLieu, VingtMentionsPuisLaCommuneRenommee) {
  BaseEssai b;
  debut(b);
  // The same code twenty times: repeated mentions of one place are enough to reach the limit.
  // These phrases are not checked themselves.
  for (int i = 0; i < 20; ++i) b.composeur->construction_phrase_lieu(28, QString(), QStringLiteral("D"));
  for (int i = 0; i < 2; ++i) {
    b.composeur->construction_phrase_lieu(33, QString(), QStringLiteral("D"));
    EXPECT_EQ(b.composeur->etat().phrase_lieu, S(" au Puy, paroisse du Lonzac"));
  }
}

// Composing a phrase also writes to the base. Place 1005 was inserted with blanks around its name;
// the phrase uses the trimmed name, and afterwards the row itself holds it.
TEST(PhraseLieu, LibelleRangeSansBlancs) {
  BaseEssai b;
  lieux_essai(b);
  debut(b);
  b.composeur->construction_phrase_lieu(1005, QString(), QStringLiteral("D"));
  EXPECT_EQ(b.composeur->etat().phrase_lieu, S(" aux Combes"));
  // Read back with a query on the open base, not from the composer, so that the stored row is what
  // gets compared.
  EXPECT_EQ(b.m->base_en_cours->scalar(QStringLiteral("SELECT libelle FROM lieux WHERE code = ?"), {1005}).toString(),
            "Les Combes");
}

// The same wording built from typed texts instead of a place code, hence without rows from
// lieux_essai and without the leading blank. The date passed in decides, not the act's 1790:
// 21/09/1792 gives "paroisse", 22/09/1792 gives "commune". The code is compared with the current
// commune, so Tulle, 19272, adds nothing after the place.
TEST(PhraseLieu, LieuLibreProposeALaSaisie) {
  const struct {
    const char* lieu;
    const char* commune;
    const char* dep;
    const char* date;
    const char* code;
    const char* attendu;
  } cas[] = {
      {"le Mas", "Les Angles-sur-Corrèze", "19", "01/01/1780", "19009", "au Mas, paroisse des Angles-sur-Corrèze"},
      {"les Prés", "Le Lonzac", "19", "22/09/1792", "19118", "aux Prés, commune du Lonzac"},
      {"Bellevue", "Hautefage", "19", "21/09/1792", "19091", "à Bellevue, paroisse d'Hautefage"},
      {"Bellevue", "Égletons", "19", "01/01/1780", "19073", "à Bellevue, paroisse de Égletons"},
      {"Bellevue", "Tulle", "19", "01/01/1780", "19272", "à Bellevue"},
      {"Bellevue", "Guéret", "23", "01/01/1780", "23096", "à Bellevue, paroisse de Guéret (23)"},
  };
  BaseEssai b;
  // A single start for the whole table: the later cases run on the state left by the earlier ones
  // and still expect the full wording.
  debut(b);
  for (const auto& c : cas)
    EXPECT_EQ(b.composeur->construction_libelle_lieu(S(c.lieu), S(c.commune), S(c.dep), S(c.date), S(c.code)),
              S(c.attendu));
}

// The overload that takes a text box writes the wording into it instead of returning it. The
// application, the form and the box are created in that order because each is handed to the next.
TEST(PhraseLieu, LieuLibreEcritDansLaCaseDeLaFenetre) {
  BaseEssai b;
  debut(b);
  Application app;
  Form fenetre(app, QStringLiteral("Fsaisie"));
  TextBox libredom(&fenetre, QStringLiteral("libredom"));
  int changements = 0;
  // Attached before the call so that the write is seen. A count of exactly 1 also rules out a box
  // filled in several steps, which would run the form's handling on half-finished text.
  libredom.Change = [&] { ++changements; };
  b.composeur->construction_libelle_lieu(QStringLiteral("le Mas"), QStringLiteral("Le Lonzac"), QStringLiteral("19"),
                                         QStringLiteral("01/01/1780"), QStringLiteral("19118"), libredom);
  EXPECT_EQ(libredom.text(), S("au Mas, paroisse du Lonzac"));
  EXPECT_EQ(changements, 1);  // the box's own change handling runs
}
