#pragma once
// What other programs do to a base of this one (the sqlite3 shell, a database browser that "rebuilds" a
// table), each done through the engine alone on the file, as that program would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace etranger {

// Runs `sql` (one statement or several) on the file.
inline void execute(const QString& fichier, const QString& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* erreur = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur), SQLITE_OK)
      << (erreur ? erreur : "") << "\n  " << sql.toStdString();
  sqlite3_free(erreur);
  sqlite3_close_v2(db);
}

// The texts a query reads, its first column.
inline QStringList lit(const QString& fichier, const QString& sql) {
  QStringList r;
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK)
    while (sqlite3_step(s) == SQLITE_ROW)
      r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
  return r;
}

// The table made again as a database browser makes it: its columns (each as declared) in reverse order
// when `inverse`, with one more, "ajout", NOT NULL without a default, when `exigee` (its rows given 'x'),
// its rows, indexes and triggers kept.
inline void refait(const QString& fichier, const QString& table, bool inverse, bool exigee = false) {
  const QString cree =
      lit(fichier, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(table))
          .value(0);
  ASSERT_FALSE(cree.isEmpty()) << table.toStdString();
  const QString dedans = cree.mid(cree.indexOf(QLatin1Char('(')) + 1).chopped(1);
  QStringList defs = dedans.split(QRegularExpression(QStringLiteral(R"(,\s*(?="))")));
  QStringList noms;
  for (const QString& d : defs) noms << d.trimmed().section(QLatin1Char('"'), 1, 1);
  if (inverse) {
    std::reverse(defs.begin(), defs.end());
    std::reverse(noms.begin(), noms.end());
  }
  const QString colonnes = QLatin1Char('"') + noms.join(QStringLiteral("\", \"")) + QLatin1Char('"');
  QString sql = QStringLiteral("BEGIN; CREATE TABLE \"%1__refaite\" (%2%3); ")
                    .arg(table, defs.join(QStringLiteral(", ")), exigee ? QStringLiteral(", ajout TEXT NOT NULL") : "");
  sql += QStringLiteral("INSERT INTO \"%1__refaite\" (%2%3) SELECT %2%4 FROM \"%1\"; ")
             .arg(table, colonnes, exigee ? QStringLiteral(", ajout") : "", exigee ? QStringLiteral(", 'x'") : "");
  const QStringList autres =
      lit(fichier,
          QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = '%1' AND type IN ('index', 'trigger') AND sql "
                         "IS NOT NULL ORDER BY rowid")
              .arg(table));
  sql += QStringLiteral("DROP TABLE \"%1\"; ALTER TABLE \"%1__refaite\" RENAME TO \"%1\"; ").arg(table);
  for (const QString& a : autres) sql += a + QStringLiteral("; ");
  execute(fichier, sql + QStringLiteral("COMMIT;"));
}

}  // namespace etranger
