#include "plateforme/donnees/inspection.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "plateforme/donnees/entete_fichier.h"
#include "plateforme/donnees/interne.h"
#include "plateforme/fichiers/fichiers.h"

bool DatabaseInspection::hasTable(const QString& table) const { return columns.count(table.toLower()) > 0; }

bool DatabaseInspection::hasColumn(const QString& table, const QString& column) const {
  const auto it = columns.find(table.toLower());
  if (it == columns.end()) return false;
  for (const QString& c : it->second)
    if (c.compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool DatabaseInspection::hasIndex(const QString& table, const QString& index) const {
  const auto it = indexes.find(table.toLower());
  if (it == indexes.end()) return false;
  const QString prefixe = table + QLatin1Char('.');
  for (const QString& i : it->second)
    if (i.compare(index, Qt::CaseInsensitive) == 0 ||
        (i.startsWith(prefixe, Qt::CaseInsensitive) && i.mid(prefixe.size()).compare(index, Qt::CaseInsensitive) == 0))
      return true;
  return false;
}

namespace {

bool occupee(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Runs one statement and hands every row's text columns to `row`; false with the engine's
// message on any error (and `occupe` set when it was another program's lock).
template <class F>
bool eachRow(sqlite3* db, const QByteArray& sql, QString* erreur, bool* occupe, F&& row) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &s, nullptr);
  while (rc == SQLITE_OK) {
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      QStringList valeurs;
      for (int i = 0; i < sqlite3_column_count(s); ++i)
        valeurs << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
      row(valeurs);
      rc = SQLITE_OK;
    }
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) {
    *erreur = QString::fromUtf8(sqlite3_errmsg(db));
    *occupe = occupee(rc);
  }
  sqlite3_finalize(s);
  return ok;
}

quint32 grand_boutiste(const QByteArray& o, int i) {
  return (quint32(quint8(o[i])) << 24) | (quint32(quint8(o[i + 1])) << 16) | (quint32(quint8(o[i + 2])) << 8) |
         quint32(quint8(o[i + 3]));
}

// The header's page count, when the engine keeps it valid, times its page size is the file's length;
// a shorter file lost its end (pages still in a write-ahead log excepted).
bool coupe(const QByteArray& entete, qint64 taille, const QString& path) {
  if (entete.size() < 100) return true;
  if (QFileInfo::exists(path + QStringLiteral("-wal"))) return false;
  const quint32 brut = (quint32(quint8(entete[16])) << 8) | quint32(quint8(entete[17]));
  const qint64 page = brut == 1 ? 65536 : brut;
  const quint32 pages = grand_boutiste(entete, 28);
  const bool valide = pages != 0 && grand_boutiste(entete, 24) == grand_boutiste(entete, 92);
  return page >= 512 && valide && taille < page * qint64(pages);
}

}  // namespace

DatabaseInspection inspectDatabaseFile(const QString& chemin, bool whole) {
  DatabaseInspection r;
  const QString path = fichiers::chemin(chemin);
  if (!QFileInfo(path).isFile()) return r;
  bool court = false;
  {
    // Through the engine: the program may have the file open, and a descriptor closed beside the engine's
    // would drop its locks.
    const QByteArray entete = donnees::debutFichier(path, 100);
    if (entete.isNull()) {
      r.state = DatabaseInspection::State::Damaged;
      r.detail = QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
      return r;
    }
    if (!donnees::enteteBase(entete)) {
      r.state = DatabaseInspection::State::NotADatabase;
      return r;
    }
    // Judged below, under the read lock: a program committing writes the header before the pages that lengthen
    // the file.
    court = coupe(entete, QFileInfo(path).size(), path);
  }
  r.state = DatabaseInspection::State::Damaged;
  sqlite3* db = nullptr;
  // Read-only, unless a journal left by a crash lies beside it: then read and write without create, so that
  // the engine's own recovery rolls it back (an unwritable file opens read-only).
  const bool journal = QFileInfo::exists(path + QStringLiteral("-journal"));
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                           journal ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    r.detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    return r;
  }
  sqlite3_busy_timeout(db, 5000);
  donnees::suitLeTravail(db);
  QString erreur;
  bool occupe = false;
  // One read transaction for every statement: the file stays as it is from the first to the last, and another
  // program's lock is met at the first read, or never.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (occupee(rc) || (court && coupe(donnees::debutFichier(db, 100), QFileInfo(path).size(), path))) {
    r.state = occupee(rc) ? DatabaseInspection::State::Busy : DatabaseInspection::State::Damaged;
    r.detail = occupee(rc) ? QString::fromUtf8(sqlite3_errmsg(db))
                           : QStringLiteral("le fichier est plus court que la base qu'il annonce");
    sqlite3_close_v2(db);
    return r;
  }
  QStringList verdict;
  if (!whole) verdict << QStringLiteral("ok");
  if (whole &&
      !eachRow(db, "PRAGMA quick_check", &erreur, &occupe, [&](const QStringList& l) { verdict << l.value(0); })) {
    r.detail = erreur;
  } else if (verdict != QStringList{QStringLiteral("ok")}) {
    r.detail = verdict.mid(0, 3).join(QStringLiteral("; "));
  } else {
    QStringList tables;
    bool ok = eachRow(db, "SELECT name FROM sqlite_master WHERE type = 'table'", &erreur, &occupe,
                      [&](const QStringList& l) { tables << l.value(0); });
    for (const QString& t : tables) {
      if (!ok) break;
      QStringList colonnes;
      QString nom = t;
      nom.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      ok = eachRow(db, "PRAGMA table_info(\"" + nom.toUtf8() + "\")", &erreur, &occupe,
                   [&](const QStringList& l) { colonnes << l.value(1); });
      r.columns[t.toLower()] = colonnes;
      // Every table of this program is read and written through its row numbers.
      sqlite3_stmt* s = nullptr;
      const QByteArray sql = "SELECT rowid FROM \"" + nom.toUtf8() + "\" LIMIT 0";
      const int prepare = ok ? sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr) : SQLITE_OK;
      if (occupee(prepare)) {
        ok = false;
        occupe = true;
        erreur = QString::fromUtf8(sqlite3_errmsg(db));
      } else if (prepare != SQLITE_OK) {
        r.withoutRowid << t.toLower();
      }
      sqlite3_finalize(s);
    }
    ok = ok && eachRow(db, "SELECT tbl_name, name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", &erreur,
                       &occupe, [&](const QStringList& l) { r.indexes[l.value(0).toLower()] << l.value(1); });
    if (ok)
      r.state = DatabaseInspection::State::Sound;
    else
      r.detail = erreur;
  }
  sqlite3_close_v2(db);
  // Another program's lock is no fault of the file's.
  if (occupe) r.state = DatabaseInspection::State::Busy;
  if (!r.sound()) {
    r.columns.clear();
    r.indexes.clear();
    r.withoutRowid.clear();
  }
  return r;
}
