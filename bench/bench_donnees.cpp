// The database layer against hand-written SQLite code doing the same work, in the same run, on a table shaped
// like `individus` (28 columns, keys of 16 and 17 characters). Prints each figure as a ratio to plain SQLite.
// LORVANE_BENCH_LIGNES scales the table (default 1 000 000 rows); each figure is the best of
// LORVANE_BENCH_REPETITIONS runs (default 3) on each side.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"

namespace {

// The order is a contract: ligne() fills values by these positions, litValeurs() reads fields 0 to
// 27, and the INSERT statements bind by position with no column names. Moving a name means moving
// its case in ligne() too.
const char* const kColonnes[28] = {"ref",       "codacte",   "Typindiv",   "qualite",  "Nom",      "Prenom",
                                   "Prenom1",   "Prenom2",   "surnom",     "Sexe",     "age",      "majeur",
                                   "defunt",    "metier",    "domicile",   "libredom", "datenais", "lieunais",
                                   "librenais", "datedeces", "lieudeces",  "libredcd", "origine",  "libreori",
                                   "parente",   "veuvage",   "signatures", "comment"};

// Builds the column list shared by the three tables, in the order of kColonnes. The seven Long
// columns must be the ones ligne() fills with integers (positions 2, 13, 14, 17, 20, 22 and 24),
// and the text sizes must hold what it writes: 15 characters for codacte, 17 for ref, 10 for a
// date.
std::vector<FieldDef> definition() {
  std::vector<FieldDef> f;
  for (const char* c : kColonnes) {
    const QString n = QString::fromLatin1(c);
    if (n == "Typindiv" || n == "metier" || n == "domicile" || n == "lieunais" || n == "lieudeces" || n == "origine" ||
        n == "parente")
      f.push_back({n, FieldType::Long, 0});
    else if (n == "ref")
      f.push_back({n, FieldType::Text, 17});
    else if (n == "codacte")
      f.push_back({n, FieldType::Text, 15});
    else if (n == "Sexe" || n == "majeur" || n == "defunt" || n == "signatures")
      f.push_back({n, FieldType::Text, 1});
    else if (n == "veuvage")
      f.push_back({n, FieldType::Text, 2});
    else if (n == "datenais" || n == "datedeces")
      f.push_back({n, FieldType::Text, 10});
    else if (n == "comment")
      f.push_back({n, FieldType::Text, 255});
    else
      f.push_back({n, FieldType::Text, 50});
  }
  return f;
}

const char* const kNoms[] = {"Martin", "Bernard", "Dubois", "Thomas",  "Robert",   "Richard", "Petit",  "Durand",
                             "Leroy",  "Moreau",  "Simon",  "Laurent", "Lefèbvre", "Michel",  "Garcia", "D'Aubigné"};
const char* const kPrenoms[] = {"Jean",  "Marie",     "Pierre",   "Anne",   "Jacques", "Françoise",
                                "Louis", "Catherine", "François", "Jeanne", "Étienne", "Marguerite"};

// The values of row i, as the generator and both sides write them.
std::vector<Value> ligne(qint64 i, const QString& ref) {
  // The global generator is seeded differently in each process, so the integer columns change from
  // one execution to the next. Where both sides must write the same rows, the rows have to be
  // built once and shared.
  auto* g = QRandomGenerator::global();
  std::vector<Value> v;
  for (int c = 0; c < 28; ++c) {
    switch (c) {
      case 0:
        v.emplace_back(ref);
        break;
      case 1:
        // The act's key is the first 15 characters of the person's reference, so one or two digits
        // are left over: 19007N0000000007 gives 19007N000000000 and leaves 7.
        v.emplace_back(ref.left(15));
        break;
      case 2:
      case 13:
      case 14:
      case 17:
      case 20:
      case 22:
      case 24:
        v.emplace_back(qint64(g->bounded(200)));
        break;
      case 4:
        v.emplace_back(QString::fromUtf8(kNoms[i % 16]));
        break;
      case 5:
      case 6:
      case 7:
        // Adding the column number gives the three first names of a row different values: for row
        // 7, columns 5, 6 and 7 take entries 0, 1 and 2, which are Jean, Marie and Pierre.
        v.emplace_back(QString::fromUtf8(kPrenoms[(i + c) % 12]));
        break;
      case 9:
        v.emplace_back(i % 2 ? "M" : "F");
        break;
      case 16:
      case 19:
        // Days stop at 28, so the date exists in every month, and the padding keeps it at 10
        // characters. Row 30 gives day 1 + 2, month 1 + 6 and year 30: 03/07/1830.
        v.emplace_back(QString("%1/%2/18%3")
                           .arg(1 + i % 28, 2, 10, QChar('0'))
                           .arg(1 + i % 12, 2, 10, QChar('0'))
                           .arg(i % 100, 2, 10, QChar('0')));
        break;
      case 10:
        v.emplace_back(QString::number(i % 90));
        break;
      case 11:
      case 12:
      case 26:
        v.emplace_back(i % 3 ? "N" : "O");
        break;
      case 25:
        v.emplace_back("");
        break;
      case 27:
        // Four rows in five have a null comment, so both readers also meet nulls; rows 0, 5, 10
        // and so on hold the note.
        v.emplace_back(i % 5 ? Value() : Value("note de relevé"));
        break;
      default:
        // The remaining free-text columns are 3, 8, 15, 18, 21 and 23. Those divisible by 3 hold
        // text; 8 and 23 are left empty.
        v.emplace_back(c % 3 ? Value("") : Value("texte libre"));
    }
  }
  return v;
}

// The prefix takes six characters and the row number is padded to 10 digits when odd, 11 when
// even. Row 7 gives 19007N0000000007 (16 characters) and row 42 gives 19042N00000000042 (17). The
// full row number is in the key, so no two rows share one.
QString refDe(qint64 i) {  // 16 or 17 characters
  return QString("19%1N%2").arg(i % 1000, 3, 10, QChar('0')).arg(i, i % 2 ? 10 : 11, 10, QChar('0'));
}

// Binds one value at a parameter position counted from 1, hence the c + 1 in the callers' loops.
// Whatever is neither null nor an integer goes in as UTF-8 text.
void lie(sqlite3_stmt* s, int i, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      sqlite3_bind_null(s, i);
      break;
    case Value::Type::Integer:
      sqlite3_bind_int64(s, i, v.toLong());
      break;
    default: {
      const QByteArray u = v.toString().toUtf8();
      // SQLite must take its own copy here, because the byte array is destroyed at the end of this
      // block, before the caller steps the statement.
      sqlite3_bind_text(s, i, u.constData(), u.size(), SQLITE_TRANSIENT);
    }
  }
}

// Stops the whole program with the SQL and the engine's message when the statement does not
// compile, so callers use the result without testing it. The caller owns the statement and must
// finalize it.
sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    std::exit(1);
  }
  return s;
}

// What an application reads of a row: each column into a string or a number.
qint64 litLigne(sqlite3_stmt* s, int premier = 0) {
  // The sum must follow the same rule as litValeurs(), or the checksums stop matching: integers
  // add their value, nulls nothing, texts their length.
  qint64 somme = 0;
  const int n = sqlite3_column_count(s);
  for (int c = premier; c < n; ++c) {
    switch (sqlite3_column_type(s, c)) {
      case SQLITE_NULL:
        break;
      case SQLITE_INTEGER:
        somme += sqlite3_column_int64(s, c);
        break;
      default:
        // The text is turned into a QString so that this side pays for the conversion too, and so
        // that lengths are counted in UTF-16 units as in the layer: D'Aubigné counts 9, although
        // it takes 10 bytes in UTF-8.
        somme += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c))
                     .size();
    }
  }
  return somme;
}

// The layer's counterpart of litLigne(), on the recordset's current row. It needs a query
// returning all 28 columns.
qint64 litValeurs(const RecordsetPtr& rs) {
  qint64 somme = 0;
  for (int c = 0; c < 28; ++c) {
    const Value v = rs->field(c);
    if (v.type() == Value::Type::Integer)
      somme += v.toLong();
    else if (v.type() == Value::Type::Text)
      somme += v.toString().size();
  }
  return somme;
}

// The best time of each side, in seconds. The name is a borrowed pointer, so it has to outlive the
// table printed at the end; the callers pass string literals.
struct Mesure {
  const char* nom;
  double sqlite, couche;
};

// One figure: the best of `repetitions` runs of each side, the machine may be busy. Each side returns a
// checksum of what it read; `compare` asks both to have read the same. `entre` runs before every run
// but the first, untimed.
Mesure mesure(const char* nom, int repetitions, bool compare, const std::function<qint64()>& sqlite,
              const std::function<qint64()>& couche, const std::function<void()>& entre = {}) {
  // The two sides alternate, SQLite first, so a slow spell of the machine is less likely to fall
  // on one side only. At least one repetition is needed, or both times stay at zero and the ratio
  // means nothing.
  Mesure me{nom, 0, 0};
  QElapsedTimer chrono;
  for (int rep = 0; rep < repetitions; ++rep) {
    if (rep && entre) entre();
    chrono.start();
    const qint64 somme = sqlite();
    const double s = chrono.nsecsElapsed() / 1e9;
    chrono.start();
    const qint64 somme2 = couche();
    const double c = chrono.nsecsElapsed() / 1e9;
    // A difference is reported but does not stop the run or discard the figure.
    if (compare && somme != somme2) std::printf("  (checksums differ: %lld / %lld)\n", somme, somme2);
    // The first run sets the time outright; taking the minimum against the initial zero would keep
    // zero for good.
    me.sqlite = rep ? std::min(me.sqlite, s) : s;
    me.couche = rep ? std::min(me.couche, c) : c;
  }
  return me;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A variable that is unset, not a number or not positive falls back to the default.
  const qint64 n = qEnvironmentVariableIntValue("LORVANE_BENCH_LIGNES") > 0
                       ? qEnvironmentVariableIntValue("LORVANE_BENCH_LIGNES")
                       : 1000000;
  // The seek, add and update figures work on a tenth of the table, and on one row at least: 1 000
  // 000 rows give 100 000 operations, 5 rows give 1.
  const qint64 m = std::max<qint64>(1, n / 10);
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("bench.mdb");
  auto db = Database::create(chemin);
  for (const char* t : {"individus", "ajout_sqlite", "ajout_couche"}) {
    db->createTable(t, definition());
    db->createIndex(t, {"PrimaryKey", {"ref"}, true});
  }
  std::printf("Table of %lld rows shaped like individus, %lld operations per figure\n", n, m);
  std::vector<QString> refs;
  refs.reserve(n);
  {
    QElapsedTimer chrono;
    chrono.start();
    // The rows are generated with plain SQLite on the layer's own connection, in a single
    // transaction; otherwise each insert would be committed by itself.
    sqlite3* h = db->handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    QByteArray sql = "INSERT INTO individus VALUES (?";
    for (int c = 1; c < 28; ++c) sql += ",?";
    sql += ")";
    sqlite3_stmt* s = prepare(h, sql.constData());
    for (qint64 i = 0; i < n; ++i) {
      refs.push_back(refDe(i));
      const auto v = ligne(i, refs.back());
      for (int c = 0; c < 28; ++c) lie(s, c + 1, v[c]);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    std::printf("generated in %.1f s\n", chrono.elapsed() / 1000.0);
  }
  sqlite3* h = db->handle();
  std::vector<Mesure> mesures;
  // 0 or unset runs all the figures; 1 to 5 runs the one with that number.
  const int seul = qEnvironmentVariableIntValue("LORVANE_BENCH_SEUL");  // one figure only, for profiling
  const int repetitions = qEnvironmentVariableIntValue("LORVANE_BENCH_REPETITIONS") > 0
                              ? qEnvironmentVariableIntValue("LORVANE_BENCH_REPETITIONS")
                              : 3;
  volatile qint64 puits = 0;

  // Warm the page cache for both sides.
  {
    sqlite3_stmt* s = prepare(h, "SELECT * FROM individus");
    while (sqlite3_step(s) == SQLITE_ROW) puits = puits + sqlite3_column_int64(s, 2);
    sqlite3_finalize(s);
  }

  // 1. Walk every row through a query.
  if (seul == 0 || seul == 1)
    mesures.push_back(mesure(
        "walk of every row through a query recordset", repetitions, true,
        [&] {
          sqlite3_stmt* s = prepare(h, "SELECT * FROM individus");
          qint64 somme = 0;
          while (sqlite3_step(s) == SQLITE_ROW) somme += litLigne(s);
          sqlite3_finalize(s);
          return somme;
        },
        [&] {
          QElapsedTimer chrono;
          chrono.start();
          qint64 somme = 0;
          auto rs = db->openQuery("SELECT * FROM individus");
          if (qEnvironmentVariableIsSet("LORVANE_BENCH_DETAIL")) {
            // Asking for the end of the rows before the walk separates the opening from the
            // reading. The time printed is counted from before openQuery and remains part of the
            // layer's measured time.
            rs->eof();
            std::printf("  keyset taken in %.3f s\n", chrono.nsecsElapsed() / 1e9);
          }
          for (; !rs->eof(); rs->moveNext()) somme += litValeurs(rs);
          rs->close();
          return somme;
        }));

  // 2. Seek keys on a table recordset (the row is read in both cases).
  if (seul == 0 || seul == 2) {
    std::vector<QString> cherches;
    // The keys are drawn once, outside the timing, so that both sides look up the same ones in
    // every repetition. All exist in the table, and one may be drawn twice.
    for (qint64 k = 0; k < m; ++k) cherches.push_back(refs[QRandomGenerator::global()->bounded(qint64(n))]);
    mesures.push_back(mesure(
        "seek of a key on a table recordset", repetitions, true,
        [&] {
          sqlite3_stmt* s = prepare(h, "SELECT * FROM individus WHERE ref = ?");
          qint64 somme = 0;
          for (const QString& r : cherches) {
            lie(s, 1, r);
            if (sqlite3_step(s) == SQLITE_ROW) somme += litLigne(s);
            // The statement is compiled once and reused; it must be reset before the next key can
            // be bound.
            sqlite3_reset(s);
          }
          sqlite3_finalize(s);
          return somme;
        },
        [&] {
          qint64 somme = 0;
          auto t = db->openTable("individus");
          for (const QString& r : cherches) {
            t->seek("=", {r});
            if (!t->noMatch()) somme += litValeurs(t);
          }
          t->close();
          return somme;
        }));
  }

  // 3. Add rows (one unit of work on each side).
  if (seul == 0 || seul == 3) {
    std::vector<std::vector<Value>> lignes;
    // Built before the timing and shared, so generating the values costs neither side anything and
    // both insert identical rows.
    for (qint64 k = 0; k < m; ++k) lignes.push_back(ligne(k, refDe(k)));
    // Every repetition inserts the same references again, so the last argument empties both tables
    // between runs; otherwise the keys would already be there. Nothing is read, hence the zero
    // results and no comparison.
    mesures.push_back(mesure(
        "addNew of a row on a table recordset", repetitions, false,
        [&] {
          sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
          QByteArray sql = "INSERT INTO ajout_sqlite VALUES (?";
          for (int c = 1; c < 28; ++c) sql += ",?";
          sql += ")";
          sqlite3_stmt* s = prepare(h, sql.constData());
          for (const auto& v : lignes) {
            for (int c = 0; c < 28; ++c) lie(s, c + 1, v[c]);
            sqlite3_step(s);
            sqlite3_reset(s);
          }
          sqlite3_finalize(s);
          sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
          return qint64(0);
        },
        [&] {
          db->begin();
          auto t = db->openTable("ajout_couche");
          for (const auto& v : lignes) {
            t->addNew();
            for (int c = 0; c < 28; ++c) t->setField(QString::fromLatin1(kColonnes[c]), v[c]);
            t->update();
          }
          t->close();
          db->commit();
          return qint64(0);
        },
        [&] { sqlite3_exec(h, "DELETE FROM ajout_sqlite; DELETE FROM ajout_couche", nullptr, nullptr, nullptr); }));
  }

  // 4. Update rows through a keyset query: read the row, write one column.
  if (seul == 0 || seul == 4)
    mesures.push_back(mesure(
        "update of a row through a keyset query", repetitions, false,
        [&] {
          sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
          // All the keys are collected before the first write, so the updates cannot disturb the
          // walk. Typindiv runs from 0 to 199, so the condition keeps every row: with 1 000 000
          // rows, a million keys are taken and the first 100 000 rows updated.
          std::vector<qint64> cles;
          sqlite3_stmt* k = prepare(h, "SELECT rowid FROM individus WHERE Typindiv >= 0");
          while (sqlite3_step(k) == SQLITE_ROW) cles.push_back(sqlite3_column_int64(k, 0));
          sqlite3_finalize(k);
          sqlite3_stmt* lit = prepare(h, "SELECT * FROM individus WHERE rowid = ?");
          sqlite3_stmt* ecrit = prepare(h, "UPDATE individus SET comment = ? WHERE rowid = ?");
          qint64 somme = 0;
          for (qint64 i = 0; i < m && i < qint64(cles.size()); ++i) {
            sqlite3_bind_int64(lit, 1, cles[i]);
            if (sqlite3_step(lit) == SQLITE_ROW) somme += litLigne(lit);
            sqlite3_reset(lit);
            // The layer writes a word of another length in the same column, so each side changes
            // what the other left. The sums therefore differ between the sides, which is why this
            // figure does not compare them.
            lie(ecrit, 1, Value("vu"));
            sqlite3_bind_int64(ecrit, 2, cles[i]);
            sqlite3_step(ecrit);
            sqlite3_reset(ecrit);
          }
          sqlite3_finalize(lit);
          sqlite3_finalize(ecrit);
          sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
          return somme;
        },
        [&] {
          db->begin();
          auto rs = db->openQuery("SELECT * FROM individus WHERE Typindiv >= 0");
          qint64 somme = 0;
          for (qint64 i = 0; i < m && !rs->eof(); ++i, rs->moveNext()) {
            somme += litValeurs(rs);
            rs->edit();
            rs->setField("comment", "revu");
            rs->update();
          }
          rs->close();
          db->commit();
          return somme;
        }));

  // 5. The persons of one act, as the composer and the entry window open them: a small parameterised query
  // opened once per act, against one prepared statement bound and stepped for each act.
  if (seul == 0 || seul == 5) {
    // The only index created here is on ref, so the range on ref is what keeps each opening from
    // going through the whole table. With the generated keys, each act has exactly one person.
    const QString sql =
        QStringLiteral("SELECT * FROM individus WHERE codacte = ? AND ref BETWEEN ? AND ? ORDER BY typindiv");
    const qint64 ouvertures = qEnvironmentVariableIntValue("LORVANE_BENCH_OUVERTURES") > 0
                                  ? qEnvironmentVariableIntValue("LORVANE_BENCH_OUVERTURES")
                                  : 100000;
    std::vector<QString> actes;
    for (qint64 k = 0; k < ouvertures; ++k)
      actes.push_back(refs[QRandomGenerator::global()->bounded(qint64(n))].left(15));
    mesures.push_back(mesure(
        "10^5 openings of the persons of one act", repetitions, true,
        [&] {
          sqlite3_stmt* s = prepare(h, sql.toUtf8().constData());
          qint64 somme = 0;
          for (const QString& a : actes) {
            lie(s, 1, a);
            // The bounds enclose any one- or two-digit ending in text order: both 7 and 42 sort
            // between 0 and 99.
            lie(s, 2, a + QStringLiteral("0"));
            lie(s, 3, a + QStringLiteral("99"));
            while (sqlite3_step(s) == SQLITE_ROW) somme += litLigne(s);
            sqlite3_reset(s);
          }
          sqlite3_finalize(s);
          return somme;
        },
        [&] {
          qint64 somme = 0;
          for (const QString& a : actes) {
            // The query is opened and closed for each act, so the layer's time includes the full
            // cost of an opening, while the other side compiles its statement once.
            auto rs = db->openQuery(sql, {a, a + QStringLiteral("0"), a + QStringLiteral("99")});
            for (; !rs->eof(); rs->moveNext()) somme += litValeurs(rs);
            rs->close();
          }
          return somme;
        }));
  }

  std::printf("\n%-48s %12s %12s %8s\n", "operation", "SQLite (s)", "layer (s)", "ratio");
  bool ok = true;
  for (const Mesure& me : mesures) {
    const double r = me.couche / me.sqlite;
    // One figure above 2 is enough to miss the target; exactly 2 still meets it. The verdict is
    // only printed: the exit code is 0 either way.
    ok = ok && r <= 2.0;
    std::printf("%-48s %12.3f %12.3f %8.2f\n", me.nom, me.sqlite, me.couche, r);
  }
  std::printf("\ntarget: every ratio <= 2 — %s\n", ok ? "met" : "NOT met");
  db->close();
  return 0;
}
