// Indexes on expressions of the engine's own functions: the dates ordered as CDate reads them,
// computed apart from our functions; such an index made once, made again when defined otherwise, and
// kept right by a program that has none of our functions; the statements that read through it.
#include <sqlite3.h>

#include "base_test.h"
#include "plateforme/donnees/dates_triables.h"
#include "plateforme/donnees/like_indexe.h"

using IndexDuMoteur = BaseTest;

// Each text goes through three readings that must agree: dateTriable in C++, CDate run by the
// engine, and the plain SQL expression an index can hold. The SQL one is compared only for texts
// in the usual form.
TEST_F(IndexDuMoteur, DatesCommeCDateEtEnSqlPourLaFormeUsuelle) {
  struct Cas {
    Value texte;
    // The date as year-month-day, so that byte order is date order, or "~" when there is no date;
    // "~" comes after every digit, so undated rows sort last.
    const char* triable;
    // True for the shape alone, two digits, two digits and four digits between slashes, even when
    // the day does not exist: "29/02/1790" is usual and still gives "~", so the SQL must check the
    // calendar itself.
    bool usuelle;
  };
  // The leap years cover each rule: 1792 divides by 4, 1790 does not, 1900 divides by 100 but not
  // by 400, and 2000 divides by 400.
  const Cas cas[] = {
      {"01/02/1790", "1790-02-01", true},
      {"1/2/1790", "1790-02-01", false},
      {"01/2/1790", "1790-02-01", false},
      {"1/02/1790", "1790-02-01", false},
      {" 01/02/1790\t", "1790-02-01", false},
      {"\v1790-02-01\f\r\n", "1790-02-01", false},
      {QString::fromUtf8("\u00a001/02/1790\u2003"), "1790-02-01", false},
      {QString::fromUtf8("\uff101/02/1790"), "~", false},
      {"1790-02-01", "1790-02-01", false},
      {"01/02/0790", "0790-02-01", true},
      {"29/02/1792", "1792-02-29", true},
      {"29/02/1790", "~", true},
      {"29/02/1900", "~", true},
      {"29/02/2000", "2000-02-29", true},
      {"31/04/1790", "~", true},
      {"30/04/1790", "1790-04-30", true},
      {"00/01/1790", "~", true},
      {"01/13/1790", "~", true},
      {"01/01/0000", "~", true},
      {"31/12/9999", "9999-12-31", true},
      {"01-02-1790", "~", false},
      {"01/02/790", "~", false},
      {"", "~", false},
      {"abcdefghij", "~", false},
      {Value(), "~", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toString().toStdString());
    EXPECT_EQ(dateTriable(c.texte.toString()), c.triable);
    // CDate says the same: a date, or none.
    EXPECT_EQ(db->scalar("SELECT Nz(CDate(?), '~')", {c.texte}).toString(), c.triable);
    Value usuelle, triable;
    // Both expressions name ?1, so the single bound text serves them together.
    db->forEachRowNative(QStringLiteral("SELECT ") + dateUsuelleSql("?1") + ", " + dateTriableSql("?1"), {c.texte},
                         [&](const std::vector<Value>& l) {
                           usuelle = l[0];
                           triable = l[1];
                         });
    EXPECT_EQ(usuelle.toLong() != 0, c.usuelle);
    if (c.usuelle) {
      EXPECT_EQ(triable.toString(), c.triable);
    }
  }
}

TEST_F(IndexDuMoteur, FaitUneFoisRefaitAutrementEtTenuParUnAutreProgramme) {
  acte("87085 B17900001", "B", "01/02/1790", 1);
  acte("87085 B17890001", "B", "31/12/1789", 1);
  // Not in the usual form, so this row falls outside the condition given to the first two
  // keepIndex calls; the index made without that condition takes it in.
  acte("87085 B17900002", "B", "1/2/1790", 2);
  const QString termes = "typeacte, " + dateTriableSql("dateacte") + ", numero";
  // True means the index was made by this call, false that the one in place already had this
  // definition.
  EXPECT_TRUE(db->keepIndex("actes", "ordre", termes, dateUsuelleSql("dateacte")));
  EXPECT_FALSE(db->keepIndex("actes", "ordre", termes, dateUsuelleSql("dateacte")));
  EXPECT_TRUE(db->keepIndex("actes", "ordre", termes));  // another definition: made again
  EXPECT_FALSE(db->keepIndex("actes", "ordre", termes));
  // The sort repeats the very expression of the index, after an equality on its first term; SQLite
  // matches an indexed expression by its form, so another wording would bring back a separate
  // sort.
  const QString lecture =
      "SELECT Clef FROM actes WHERE typeacte = ?1 ORDER BY " + dateTriableSql("dateacte") + ", numero";
  QStringList plan;
  db->forEachRowNative("EXPLAIN QUERY PLAN " + lecture, {Value("B")},
                       [&](const std::vector<Value>& l) { plan << l[3].toString(); });
  // A single line also proves that nothing is sorted apart, since SQLite would add a line for a
  // temporary b-tree.
  EXPECT_EQ(plan, QStringList{"SEARCH actes USING INDEX actes.ordre (typeacte=?)"});
  db->close();

  // A program without our functions writes the table: the index follows.
  sqlite3* autre = nullptr;
  ASSERT_EQ(sqlite3_open(dossier("test.mdb").toUtf8().constData(), &autre), SQLITE_OK);
  // One write of each kind, run on a bare connection: SQLite would refuse them if the index called
  // a function unknown to it.
  EXPECT_EQ(sqlite3_exec(autre,
                         "INSERT INTO actes (Clef, typeacte, dateacte, numero) VALUES ('87085 B17880001', 'B', "
                         "'05/05/1788', 1); UPDATE actes SET dateacte = '02/01/1790' WHERE Clef = '87085 B17890001'; "
                         "DELETE FROM actes WHERE Clef = '87085 B17900001'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(autre);
  sqlite3_close(autre);
  db = Database::open(dossier("test.mdb"));
  // The check also compares index entries with the table's rows, so an entry left stale by the
  // other connection would show here.
  EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString(), "ok");
  QStringList ordre;
  // The lower-case "b" finds the rows stored as "B". The order is 1788-05-05, then the row moved
  // to 1790-01-02, then "1/2/1790".
  db->forEachRowNative(lecture, {Value("b")}, [&](const std::vector<Value>& l) { ordre << l[0].toString(); });
  EXPECT_EQ(ordre, (QStringList{"87085 B17880001", "87085 B17890001", "87085 B17900002"}));
  // numero is a term of the index, so this update moves the entries of the three rows left.
  EXPECT_EQ(db->executeNative("UPDATE actes SET numero = numero + 1 WHERE typeacte = ?1", {Value("B")}), 3);

  // The engine's own SQL names the main file's tables: not on a base attached to another.
  auto autreBase = Database::create(dossier("autre.mdb"));
  autreBase->close();
  auto attachee = db->attach(dossier("autre.mdb"));
  EXPECT_THROW(attachee->executeNative("DELETE FROM actes"), std::logic_error);
}

// LIKE with the range of its fixed beginning: the same rows as LIKE alone, sought in the index.
TEST_F(IndexDuMoteur, LikeBorneParSonDebut) {
  // Keys on both sides of the ranges: one shorter than the prefix, one just past it ("87086"), and
  // letters differing only by case, accented ones included.
  const char* clefs[] = {"87085 B17800001", "87085 b17800002", "87085 M17800001", "87086 B17800001", "8708",
                         "87085 É1780001",  "87085 é1780001",  "87085 B1780zz",   "87085 C",         "8708Z"};
  for (const char* c : clefs) acte(QString::fromUtf8(c), "B", "01/01/1780", 1);
  // Some patterns leave little or nothing to bound: "*B1780*" starts with a wildcard, "87085
  // B1780" has none, and the last is empty.
  for (const char* motif : {"87085 B1780*", "87085 *", "87085 b*", "8708*", "87085 É*", "87085 é1*", "*B1780*",
                            "87085 [BM]*", "8708#*", "87085 B1780", "8708Z*", "87085 ?1780*", ""}) {
    SCOPED_TRACE(motif);
    const QString lecture = "SELECT Clef FROM actes WHERE Clef LIKE ? ORDER BY Clef";
    const RequeteLike q = likeIndexe(lecture, "Clef", QString::fromUtf8(motif));
    // The plain LIKE is the reference, and a range cut too short would lose rows here.
    EXPECT_EQ(colonne(q.sql, q.params), colonne(lecture, {QString::fromUtf8(motif)}));
  }
  QStringList plan;
  const RequeteLike q = likeIndexe("SELECT count(*) FROM actes WHERE Clef LIKE ?", "Clef", "87085 B*");
  db->forEachRowNative("EXPLAIN QUERY PLAN " + q.sql, q.params,
                       [&](const std::vector<Value>& l) { plan << l[3].toString(); });
  // Both bounds must appear; the index is covering because the count reads no column but Clef.
  EXPECT_EQ(plan, QStringList{"SEARCH actes USING COVERING INDEX actes.PrimaryKey (Clef>? AND Clef<?)"});
}
