// Text rules of the engine: case-blind (accented capitals too), accents kept, French order, Jet LIKE.
#include "base_test.h"
#include "plateforme/donnees/ordre_textes.h"

using Collation = BaseTest;

// The six names make four distinct texts: "éric" and "ÉRIC" are one, "Eric" and "eric" another,
// since an accent separates what capitals do not.
TEST_F(Collation, EgaliteIgnoreLaCasseEtGardeLesAccents) {
  const QStringList noms = {"éric", "ÉRIC", "Eric", "eric", "D'Aubigné", "Martin"};
  for (int i = 0; i < noms.size(); ++i) personne(QString("R%1").arg(i), noms[i]);
  struct Cas {
    QString cherche;
    int attendu;
  };
  // The zeros matter as much as the matches: "d'aubigne" lacks the accent, and "Marti" is only the
  // start of a name.
  const Cas cas[] = {{"Éric", 2},      {"éric", 2},      {"ERIC", 2},   {"eric", 2}, {"d'aubigné", 1},
                     {"D'AUBIGNÉ", 1}, {"d'aubigne", 0}, {"MARTIN", 1}, {"Marti", 0}};
  for (const Cas& c : cas) {
    EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom = ?", {c.cherche}).toLong(), c.attendu)
        << c.cherche.toStdString();
    // With the parameter on the left, the comparison must still follow the column's rule, so each
    // count is the same as above.
    EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE ? = Nom", {c.cherche}).toLong(), c.attendu)
        << c.cherche.toStdString();
    QString litteral = c.cherche;
    // The apostrophe of D'AUBIGNÉ would end the SQL literal if it were not doubled.
    litteral.replace("'", "''");
    EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom = '" + litteral + "'").toLong(), c.attendu)
        << c.cherche.toStdString();
  }
  // Six rows less "éric" and "ÉRIC" leave four; the unaccented "Eric" and "eric" count as
  // different.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom <> ?", {"ÉRIC"}).toLong(), 4);
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom IN (?, ?)", {"ÉRIC", "martin"}).toLong(), 3);
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom IN ('ÉRIC', 'x')").toLong(), 2);
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom IN ('ERIC', 'x')").toLong(), 2);
  // Equal bounds turn BETWEEN into an equality, so both spellings must pass the lower and the
  // upper test alike.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom BETWEEN ? AND ?", {"ÉRIC", "ÉRIC"}).toLong(), 2);
}

TEST_F(Collation, OrderByFrancais) {
  const QStringList noms = {"zoé", "Émile", "eve", "Ève", "abel", "Édouard", "edgar", "Zacharie", "Œillet", "oeuf"};
  for (int i = 0; i < noms.size(); ++i) personne(QString("R%1").arg(i), noms[i]);
  // Column 3 of SELECT * is Nom. Accents count only between words otherwise equal: "Édouard" falls
  // after "edgar" by its third letter, while "eve" comes just before "Ève". The ligature sorts as
  // two letters, so "Œillet" precedes "oeuf" (i before u).
  EXPECT_EQ(colonne("SELECT * FROM individus order by nom", {}, 3),
            QStringList({"abel", "edgar", "Édouard", "Émile", "eve", "Ève", "Œillet", "oeuf", "Zacharie", "zoé"}));
  EXPECT_EQ(colonne("SELECT nom FROM individus ORDER BY nom desc").first(), "zoé");
}

TEST_F(Collation, GroupBySansCasseEtTrie) {
  const QStringList noms = {"MARTIN", "Martin", "émile", "martin", "Émile", "emile", "Bernard"};
  for (int i = 0; i < noms.size(); ++i) personne(QString("R%1").arg(i), noms[i]);
  // Each group shows its first spelling in binary order, capitals first.
  EXPECT_EQ(colonne("SELECT nom FROM individus GROUP BY nom"), QStringList({"Bernard", "emile", "Émile", "MARTIN"}));
  EXPECT_EQ(colonne("SELECT individus.Nom, Count(individus.ref) AS n From individus GROUP BY individus.Nom HAVING "
                    "individus.Nom <> '' ORDER BY individus.Nom"),
            QStringList({"Bernard", "emile", "Émile", "MARTIN"}));
  EXPECT_EQ(colonne("SELECT nom FROM individus GROUP BY individus.nom"),
            QStringList({"Bernard", "emile", "Émile", "MARTIN"}));
  // The column is asked for as individus.Nom, but the recordset must name it "Nom" alone. With no
  // ORDER BY the groups still come sorted, so the last one is MARTIN with its three spellings.
  auto rs = db->openQuery("SELECT individus.Nom, Count(individus.ref) AS n From individus GROUP BY individus.Nom");
  EXPECT_EQ(rs->fieldName(0), "Nom");
  rs->moveLast();
  EXPECT_EQ(rs->field("n").toLong(), 3);
  QStringList desc = colonne("SELECT nom FROM individus GROUP BY nom ORDER BY nom desc");
  // Only the order of the groups is checked here, not which spelling stands for each. Going down,
  // "émile" comes before "emile", the reverse of the rising order.
  for (QString& g : desc) g = g.toLower();
  EXPECT_EQ(desc, QStringList({"martin", "émile", "emile", "bernard"}));
  // A Null forms one group, first.
  personne("R9", Value());
  EXPECT_EQ(colonne("SELECT nom FROM individus GROUP BY nom").first(), "");
}

// The groups read through an index on the name (ASCII capitals folded only), made into the
// engine's GROUP BY and ORDER BY: the same spellings, counts and order.
TEST_F(Collation, GroupesDUnIndexCommeGroupBy) {
  const QStringList noms = {"MARTIN",  "Martin",     "émile",      "martin",    "Émile",    "emile",   "ÉMILE",
                            "Bernard", "",           "D'AUBIGNÉ",  "d'aubigné", "Daubigne", "Ève",     "eve",
                            "EVE",     "Œillet",     "oeuf",       "Zoé",       "ZOÉ",      "zoe",     "Martine",
                            "MARTINE", "Jean-Marie", "JEAN MARIE", "jeanmarie", "Jean-",    "Lefèvre", "LEFEVRE",
                            "Lefevre", "LEFÈVRE",    "Æbelé",      "aebele"};
  for (int i = 0; i < noms.size(); ++i) personne(QString("R%1").arg(i), noms[i]);
  // This Null stands beside the empty name in the list: the two must remain separate groups.
  personne("RN", Value());
  db->createIndex("individus", {"nom", {"Nom"}, false});
  // A Null is kept as a null QString and an empty name as an empty one, which lets the comparison
  // below tell the two groups apart.
  auto lit = [this](const QString& sql) {
    std::vector<TexteCompte> r;
    for (auto q = db->openQuery(sql); !q->eof(); q->moveNext())
      r.push_back({q->field(0).isNull() ? QString() : q->field(0).toString(), q->field(1).toLong()});
    return r;
  };
  const auto attendu = lit("SELECT nom, Count(*) FROM individus GROUP BY nom ORDER BY nom");
  // NOCASE folds ASCII letters only, so it splits what GROUP BY joins: "ÉMILE" and "Émile" fall
  // together with a count of 2, "émile" stays alone with 1. Regrouping must make them one group of
  // 3, shown as "ÉMILE", the first spelling in binary order.
  auto groupes = lit("SELECT Min(nom COLLATE BINARY), Count(*) FROM individus GROUP BY nom COLLATE NOCASE");
  regroupeCommeGroupBy(groupes);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(groupes.size(), attendu.size());
  for (size_t i = 0; i < groupes.size(); ++i) {
    EXPECT_EQ(groupes[i].texte, attendu[i].texte) << i;
    // Qt finds a null QString equal to an empty one, so the comparison of texts alone would not
    // notice the Null group and the empty one changing places.
    EXPECT_EQ(groupes[i].texte.isNull(), attendu[i].texte.isNull()) << i;
    EXPECT_EQ(groupes[i].nombre, attendu[i].nombre) << attendu[i].texte.toStdString();
  }
  // Strictly rising keys also prove that no two groups left apart have the same key. The pair that
  // starts with the Null group is left out.
  for (size_t i = 1; i < groupes.size(); ++i) {
    if (!groupes[i - 1].texte.isNull()) {
      EXPECT_LT(cleOrderBy(groupes[i - 1].texte), cleOrderBy(groupes[i].texte)) << i;
    }
  }
}

TEST_F(Collation, LikeJet) {
  struct Cas {
    const char* motif;
    const char* texte;
    bool attendu;
  };
  // The star takes any run of characters, even none, the question mark exactly one, and # one
  // digit. The SQL signs % and _ are plain characters here, hence the two refusals, and a star in
  // brackets stands for itself. In "87085 *" the blank is part of the prefix: neither
  // "870851B17000001" nor "87085" alone has it.
  const Cas cas[] = {{"abc*", "ABCdef", true},
                     {"a?c", "aXc", true},
                     {"a?c", "ac", false},
                     {"a#c", "a7c", true},
                     {"a#c", "abc", false},
                     {"[a-c]x", "Bx", true},
                     {"[!a-c]x", "bx", false},
                     {"[!a-c]x", "dx", true},
                     {"É*", "école", true},
                     {"e*", "école", false},
                     {"*ne", "D'Aubigné", false},
                     {"*né", "D'AUBIGNÉ", true},
                     {"19000*", "19000N001", true},
                     {"19000 *", "19000N001", false},
                     {"a%", "abc", false},
                     {"a_c", "abc", false},
                     {"*", "", true},
                     {"a[*]b", "a*b", true},
                     // Plain patterns, with or without trailing stars.
                     {"87085 *", "87085 B17000001", true},
                     {"87085 *", "870851B17000001", false},
                     {"87085 *", "87085", false},
                     {"abc**", "aBC", true},
                     {"abc", "ABC", true},
                     {"abc", "abcd", false},
                     {"abc*", "abé", false},
                     {"", "", true},
                     {"", "a", false},
                     // A list of signs between stars: one of them anywhere.
                     {"*[;\"]*", "dit \"le Grand\"", true},
                     {"*[;\"]*", "a;", true},
                     {"*[;\"]*", "D'Aubigné", false},
                     {"*[;\"]*", "", false},
                     {"*[\r\n]*", "au bourg\nde Limoges", true},
                     {"*[;]*", "é;", true},
                     {"*[a;]*", "xAx", true},
                     {"*[!;]*", ";;", false}};
  for (const Cas& c : cas)
    EXPECT_EQ(db->scalar("SELECT ? LIKE ?", {c.texte, c.motif}).toBool(), c.attendu) << c.motif << " / " << c.texte;
  personne("19000N0001", "a");
  personne("19000N0002", "b");
  personne("19001N0001", "c");
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE ref LIKE ?", {"19000N*"}).toLong(), 2);
  // The same search with the pattern written in the SQL and its letter in lower case: it must find
  // the same two rows and leave out 19001N0001.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE ref LIKE '19000n*'").toLong(), 2);
}

// A pattern read from each row: what is learnt of one row's pattern is not used for the next.
TEST_F(Collation, LikeMotifParLigne) {
  // R1 and R4 share a pattern but not a result, with two patterns of other shapes read between
  // them. R5 has no star, so "a;" must equal the whole of "a;b" and fails.
  personne("R1", "abc", "*[;]*");
  personne("R2", "abc", "ABC");
  personne("R3", "abc", "a?c");
  personne("R4", "a;b", "*[;]*");
  personne("R5", "a;b", "a;");
  EXPECT_EQ(colonne("SELECT ref FROM individus WHERE Nom LIKE Prenom ORDER BY ref"), QStringList({"R2", "R3", "R4"}));
}

// Two ways of ordering texts must agree: comparing them directly, and comparing the keys made from
// each. If they differed on one pair, a sort by keys and a sort by comparison would give different
// orders.
TEST_F(Collation, ComparaisonFrancaiseCommeSesCles) {
  // Letters that expand, accents, capitals, prefixes, a NUL, hyphens and blanks, characters beyond
  // the tables and beyond two bytes.
  QStringList textes = {
      "",           "a",         "A",     "ae",        "æ",         "Æble",     "aeble",
      "ss",         "ß",         "ßa",    "sta",       "oe",        "œ",        "Œuf",
      "oeuf",       "oeufs",     "é",     "e",         "É",         "ef",       "Éric",
      "eric",       "ERIC",      "érica", "d'Aubigné", "D'AUBIGNE", "daubigne", QString(QChar(0)) + "x",
      "aex",        "ǅa",        "Ωmega", "ωmega",     "中",        "z",        "Jean-Marie",
      "jean marie", "JEANMARIE", "Jean-", "-a",        "𝄞",         "𝄞a",       "𝒜",
      "a𝄞"};
  // These sit at the top of the two-byte range. In UTF-16 a character such as 𝄞 begins with a unit
  // below them although its code point is above, so an order by units and one by code points
  // differ here.
  for (char16_t c : {u'\xFFFD', u'\xFFFE', u'\xFFFF'}) textes << QString(QChar(c)) << QString(QChar(c)) + "a";
  // Each text meets each other in both directions, and itself, so a comparison that is not
  // symmetrical shows up too.
  for (const QString& a : textes)
    for (const QString& b : textes) {
      // Only the signs are compared, below: the two results need not have the same size.
      const int c = compareOrderBy(a, b), k = cleOrderBy(a).compare(cleOrderBy(b));
      EXPECT_EQ(c < 0, k < 0) << a.toStdString() << " / " << b.toStdString();
      EXPECT_EQ(c == 0, k == 0) << a.toStdString() << " / " << b.toStdString();
    }
}

// lv_un_de: one of the characters in one of the texts, exactly as written (no folding); Null and
// numbers hold none; characters beyond ASCII and beyond two bytes are looked for as wholes.
TEST_F(Collation, UnDesCaracteresDansUnDesTextes) {
  struct Cas {
    const char* quoi;
    Params valeurs;
    bool attendu;
  };
  // The number 3.5 holds no "." although its written form would. "DELÈGUE" matches by its È, while
  // the small é of "éloïse" does not count as É. The signs 𝄞 and 𝄠 share their first UTF-16 unit,
  // so a search by units instead of whole characters would wrongly find one in the other.
  const Cas cas[] = {
      {";\"\n\r", {Value("abc"), Value(), Value(12)}, false},
      {";\"\n\r", {Value("abc"), Value("a\"b")}, true},
      {";\"\n\r", {Value(), Value("fin\r")}, true},
      {".", {Value(3.5), Value(qint64(7))}, false},
      {"ÉÈ", {Value("DELÈGUE")}, true},
      {"ÉÈ", {Value("éloïse"), Value("E")}, false},
      {"𝄞", {Value("a𝄞")}, true},
      {"𝄞", {Value("a𝄠")}, false},
  };
  for (const Cas& c : cas) {
    // The characters looked for are the first argument and the texts follow, with one marker added
    // for each: three values give lv_un_de(?, ?, ?, ?).
    Params p{Value(QString::fromUtf8(c.quoi))};
    QString marques;
    for (const Value& v : c.valeurs) {
      p.push_back(v);
      marques += ", ?";
    }
    bool trouve = false;
    db->forEachRowNative("SELECT lv_un_de(?" + marques + ")", p,
                         [&](const std::vector<Value>& l) { trouve = l[0].toLong() == 1; });
    EXPECT_EQ(trouve, c.attendu) << c.quoi << " / " << c.valeurs.front().toString().toStdString();
  }
  // A row's pick is the same when the characters come from each row.
  personne("R1", "a;b", ";");
  // Both rows have the same text; only the character sought differs. A set kept from R1 would
  // wrongly pick R2, whose comma is not in "a;b".
  personne("R2", "a;b", ",");
  EXPECT_EQ(colonne("SELECT ref FROM individus WHERE lv_un_de(Prenom, Nom) ORDER BY ref"), QStringList({"R1"}));
}
