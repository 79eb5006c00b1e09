// The Jet statements the program writes against their SQLite translations, and what the layer refuses
// to guess.
#include "base_test.h"
#include "plateforme/donnees/jet_sql.h"

namespace {

// One Jet statement and the SQLite text it must become, compared character by character: spacing
// and the case of keywords count. In the rows below "From" comes out as "FROM", while "desc", "is
// null" and a leading "delete" stay as written.
struct Cas {
  const char* jet;
  const char* sqlite;  // the form for ASCII values
};

// A group may hold several spellings, since it is formed under LVNOCASE; min over the BINARY
// collation picks the same one each time, and the sort then uses LVFR. A sorted SELECT * on one
// table ends with its rowid, so that equal keys keep a fixed order. Each ? is numbered from left
// to right: in the UPDATE, numero takes ?1 and the LIKE pattern lv_concat(?2, '*'). The + binds
// tighter than &, so 'n' & 1 + 2 becomes lv_concat('n', 1 + 2), and #12/31/1999# is read month
// first.
const Cas cas[] = {
    {"SELECT * FROM actes ORDER BY clef", R"(SELECT * FROM actes ORDER BY clef COLLATE LVFR, actes.rowid)"},
    {"SELECT nom FROM individus GROUP BY nom ORDER BY nom desc",
     R"(SELECT min(nom COLLATE BINARY) AS "nom" FROM individus GROUP BY nom COLLATE LVNOCASE ORDER BY nom COLLATE LVFR desc)"},
    {"SELECT actes.typeacte From actes GROUP BY actes.typeacte",
     R"(SELECT min(actes.typeacte COLLATE BINARY) AS "typeacte" FROM actes GROUP BY actes.typeacte COLLATE LVNOCASE ORDER BY actes.typeacte COLLATE LVFR)"},
    {"SELECT prenom, sexe FROM individus WHERE sexe = '' or sexe is null",
     R"(SELECT prenom, sexe FROM individus WHERE sexe = '' or sexe is null)"},
    {"SELECT * FROM individus WHERE codacte = ? ORDER BY typindiv",
     R"(SELECT * FROM individus WHERE codacte = ?1 ORDER BY typindiv COLLATE LVFR, individus.rowid)"},
    {"SELECT * From actes Where actif = 'P' ORDER BY CDate([dateacte]), Numero",
     R"(SELECT * FROM actes WHERE actif = 'P' ORDER BY lv_cdate("dateacte") COLLATE LVFR NULLS LAST, Numero COLLATE LVFR, actes.rowid)"},
    {"SELECT comacte, typeacte, Count(Clef) AS CompteDeClef,Min(CDate([dateacte])) AS Expr1 From actes GROUP BY "
     "actes.comacte, actes.typeacte",
     R"(SELECT min(comacte COLLATE BINARY) AS "comacte", min(typeacte COLLATE BINARY) AS "typeacte", Count(Clef) AS CompteDeClef, lv_affdate(Min(lv_cdate("dateacte"))) AS Expr1 FROM actes GROUP BY actes.comacte COLLATE LVNOCASE, actes.typeacte COLLATE LVNOCASE ORDER BY actes.comacte COLLATE LVFR, actes.typeacte COLLATE LVFR)"},
    {"SELECT individus.ref, actes.comment FROM individus INNER JOIN actes ON individus.codacte = actes.Clef Where "
     "actes.comment <>'' ORDER BY individus.ref",
     R"(SELECT individus.ref, actes.comment FROM individus INNER JOIN actes ON individus.codacte = actes.Clef WHERE actes.comment <> '' ORDER BY individus.ref COLLATE LVFR)"},
    {"SELECT releveurs FROM actes WHERE clef like ? GROUP BY releveurs ",
     R"(SELECT min(releveurs COLLATE BINARY) AS "releveurs" FROM actes WHERE clef like ?1 GROUP BY releveurs COLLATE LVNOCASE ORDER BY releveurs COLLATE LVFR)"},
    {"SELECT DISTINCTROW TOP 5 nom FROM individus", R"(SELECT DISTINCT nom FROM individus LIMIT 5)"},
    {"DELETE * FROM  individus WHERE codacte ='19000N0001'", R"(DELETE FROM individus WHERE codacte = '19000N0001')"},
    {"delete individus.* from individus", R"(delete from individus)"},
    {"UPDATE actes SET [Actif] = Null, numero = ? WHERE clef LIKE ? & '*' AND Actif = True",
     R"(UPDATE actes SET "Actif" = Null, numero = ?1 WHERE clef LIKE lv_concat(?2, '*') AND Actif = -1)"},
    {"INSERT INTO transactes ( Clef, comacte ) SELECT actes.Clef, actes.comacte From actes WHERE actes.Clef= ?",
     R"(INSERT INTO transactes(Clef, comacte) SELECT actes.Clef, actes.comacte FROM actes WHERE actes.Clef = ?1)"},
    {"INSERT INTO prenom (prenom, sexe) VALUES (?, 'M');", R"(INSERT INTO prenom(prenom, sexe) VALUES (?1, 'M'))"},
    {"SELECT 'n' & 1 + 2, #12/31/1999#, Mid(\"D'Aubigné\", 2) AS m",
     R"(SELECT lv_concat('n', 1 + 2), '1999-12-31', lv_mid('D''Aubigné', 2) AS m)"},
};

}  // namespace

// Works on text alone, with no base opened: the table of cases checks the ASCII form, then three
// statements check the other forms and the choice that pour makes between them from the values.
TEST(Traduction, InstructionsJetEtLeurTraduction) {
  for (const Cas& c : cas) {
    const donnees::Traduction t = donnees::traduis(c.jet);
    // The Jet text is printed on a mismatch to tell which row failed; the loop goes on to the
    // others.
    EXPECT_EQ(QString::fromUtf8(t.sql), QString::fromUtf8(c.sqlite)) << c.jet;
  }
  // A text value with accented capitals is compared with our folding (the ASCII form uses the index).
  const donnees::Traduction t = donnees::traduis("SELECT * FROM individus WHERE nom = ? AND typindiv = 1");
  // Only the comparison with a bound value takes the collation; typindiv = 1 is left as it is.
  EXPECT_EQ(t.sqlUnicode, "SELECT * FROM individus WHERE nom = ?1 COLLATE LVNOCASE AND typindiv = 1");
  EXPECT_EQ(t.pour({"ÉMILE"}), t.sqlUnicode);
  EXPECT_EQ(t.pour({"EMILE"}), t.sql);
  // The keyset form selects the rowids alone, under the same condition and parameter number,
  // without the collation.
  EXPECT_EQ(t.keyset, "SELECT individus.rowid FROM individus WHERE nom = ?1 AND typindiv = 1");
  // The value a SET writes is compared with nothing: written with such letters, it leaves the index to the WHERE.
  const donnees::Traduction u = donnees::traduis("UPDATE individus SET nom = ? WHERE nom = ?");
  EXPECT_EQ(u.sqlUnicode, "UPDATE individus SET nom = ?1 WHERE nom = ?2 COLLATE LVNOCASE");
  // Values are judged by their place: here the accented one goes to ?1, which is only written, so
  // the plain form is enough.
  EXPECT_EQ(u.pour({"ÉMILE", "EMILE"}), u.sql);
  // Here it goes to ?2, which the WHERE compares, so the folding form is needed.
  EXPECT_EQ(u.pour({"EMILE", "ÉMILE"}), u.sqlUnicode);
  // A base attached to another's connection names its tables with its schema.
  const donnees::Traduction a = donnees::traduis(
      "SELECT individus.nom FROM individus INNER JOIN actes ON actes.clef = individus.codacte", "\"lv_1\".");
  // The prefix goes on the tables of FROM and JOIN only; columns stay qualified by the bare table
  // name, which SQLite still resolves.
  EXPECT_EQ(a.sql, R"(SELECT individus.nom FROM "lv_1".individus INNER JOIN "lv_1".actes ON actes.clef = )"
                   R"(individus.codacte)");
}

using Stricte = BaseTest;

// What the layer cannot read exactly is refused, never guessed.
TEST_F(Stricte, CeQuiNeSeLitPasExactementEstRefuse) {
  // The one row that the counts at the end rely on; the apostrophe in its name serves the quoting
  // cases.
  personne("A", "D'Aubigné");
  struct Refus {
    const char* jet;
    Params valeurs;
    // A fragment looked for within the message, not the whole of it.
    const char* message;
  };
  // In 'D'Aubigné' the second quote closes the text after D, and the last one opens another that
  // never ends. #31/12/1999# is refused because there is no month 31: day and month are not
  // swapped to make it fit.
  const Refus refus[] = {
      {"SELECT * FROM individus WHERE nom = ? AND ref = ?", {"a"}, "attend 2 valeur(s) et en reçoit 1"},
      {"SELECT * FROM individus WHERE nom = ?", {"a", "b"}, "attend 1 valeur(s) et en reçoit 2"},
      {"SELECT * FROM individus", {"a"}, "attend 0 valeur(s) et en reçoit 1"},
      {"SELECT * FROM individus WHERE nom = 'D'Aubigné'", {}, "un texte sans guillemet de fin"},
      {"SELECT * FROM individus WHERE nom = \"D'Aubigné", {}, "un texte sans guillemet de fin"},
      {"SELECT [nom FROM individus", {}, "un nom entre crochets sans crochet de fin"},
      {"SELECT * FROM actes WHERE dateacte < #12/31/1999", {}, "une date sans dièse de fin"},
      {"SELECT * FROM actes WHERE dateacte < #31/12/1999#", {}, "une date entre dièses illisible"},
      {"SELECT * FROM actes WHERE dateacte < #hier#", {}, "une date entre dièses illisible"},
      {"DELETE * FROM actes; DELETE * FROM individus", {}, "plus d'une instruction"},
  };
  for (const Refus& r : refus) {
    // Each statement goes through all three entry points, execute, scalar and openQuery, whatever
    // its kind: 10 statements make 30 refusals.
    for (int voie = 0; voie < 3; ++voie) {
      try {
        if (voie == 0) db->execute(r.jet, r.valeurs);
        if (voie == 1) db->scalar(r.jet, r.valeurs);
        if (voie == 2) db->openQuery(r.jet, r.valeurs);
        // Reached only when the call returned without throwing.
        ADD_FAILURE() << r.jet;
      } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Syntax) << r.jet;
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.message))) << e.message().toStdString();
      }
    }
  }
  // The second DELETE in the table above would have emptied individus, so the row still being
  // there shows that neither half of a refused pair reached it.
  EXPECT_EQ(compte(db->openTable("individus")), 1) << "nothing ran";
  // What is exact still runs: doubled quotes, brackets, a date, a closing semicolon.
  EXPECT_EQ(
      db->scalar("SELECT Count(*) FROM individus WHERE [nom] = 'D''Aubigné' AND #1/2/1999# = '1999-01-02';").toLong(),
      1);
}
