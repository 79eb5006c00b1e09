// The browse set walked by seeks in the base's index of its order: the same order as a query that
// sorts every act of the type, odd dates and numbers included, and no act read beyond those shown.
#include <sqlite3.h>

#include "actes_atypiques.h"

TEST(DefilementActes, OrdreDesDatesLuesCommeDatesEnAvantEtEnArriere) {
  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  actes_atypiques(base);
  const QStringList& attendu = kOrdreAtypiques;
  ASSERT_EQ(ordre_de_la_requete(base), attendu);
  saisie::DefilementActes d(base, QStringLiteral("B"));
  QStringList avant, arriere;
  for (auto a = d.premier(); a; a = d.voisin(a->clef, 1)) {
    if (!avant.isEmpty() && avant.last() == a->clef) break;  // the last act holds
    avant << a->clef;
    if (avant.size() > attendu.size()) break;
  }
  EXPECT_EQ(avant, attendu);
  for (auto a = d.dernier(); a; a = d.voisin(a->clef, -1)) {
    if (!arriere.isEmpty() && arriere.first() == a->clef) break;  // the first act holds
    arriere.prepend(a->clef);
    if (arriere.size() > attendu.size()) break;
  }
  EXPECT_EQ(arriere, attendu);
  // A key out of the set, or not written so, has no neighbour.
  for (const char* clef : {"87001 B17810002", "87001 N17800001", "87001 b17800001", "87001 B19990001"})
    EXPECT_FALSE(d.voisin(QString::fromLatin1(clef), 1)) << clef;

  // Each move was a seek: no statement of the set walked a table or sorted.
  for (sqlite3_stmt* s = sqlite3_next_stmt(base.handle(), nullptr); s; s = sqlite3_next_stmt(base.handle(), s)) {
    const QString sql = QString::fromUtf8(sqlite3_sql(s));
    if (!sql.startsWith(QStringLiteral("SELECT")) || !sql.contains(QStringLiteral("typeof(numero)"))) continue;
    EXPECT_EQ(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0), 0) << sql.left(120).toStdString();
    EXPECT_EQ(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_SORT, 0), 0) << sql.left(120).toStdString();
  }
}
