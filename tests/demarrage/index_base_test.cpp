// What the program's own indexes of the local base answer without reading every act.
#include <sqlite3.h>

#include "banc.h"
#include "demarrage/index_base.h"

TEST(IndexBase, CommunesDesActesLuesAuxBoutsDeLIndex) {
  struct Cas {
    std::vector<Value> communes;
    bool plusieurs;
  };
  const Cas cas[] = {
      {{}, false},
      {{"23001", "23001"}, false},
      {{"23001", "23002"}, true},
      {{"23001", Value()}, true},  // a missing commune counts as an empty one
      {{Value(), Value()}, false},
      {{"", Value()}, false},
      {{"23001", "23001 "}, true},  // as written: blanks and capitals count
      {{"a3001", "A3001"}, true},
  };
  for (const Cas& c : cas) {
    Banc b;
    b.m.ouvre_base_releves();
    Database& base = *b.m.base_en_cours;
    int i = 0;
    for (const Value& v : c.communes)
      base.execute(QStringLiteral("INSERT INTO actes (clef, comacte) VALUES (?, ?)"),
                   {Value(QStringLiteral("23001 N1795%1").arg(++i, 4, 10, QLatin1Char('0'))), v});
    EXPECT_EQ(demarrage::communes_multiples(base), c.plusieurs) << c.communes.size() << " " << i;
    for (sqlite3_stmt* s = sqlite3_next_stmt(base.handle(), nullptr); s; s = sqlite3_next_stmt(base.handle(), s))
      if (QString::fromUtf8(sqlite3_sql(s)).contains(QStringLiteral("comacte"))) {
        EXPECT_EQ(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0), 0) << sqlite3_sql(s);
      }
  }
}
