/*
 * Reads a file's first bytes through the engine's file methods, on a connection already open or on
 * one opened just for the read, and recognises a database by them.
 */
#include "plateforme/donnees/entete_fichier.h"

#include <sqlite3.h>

#include <QFile>

namespace donnees {

QByteArray debutFichier(sqlite3* db, int n, const char* schema) {
  sqlite3_file* f = nullptr;
  if (!db || sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
    return {};
  sqlite3_int64 taille = 0;
  if (f->pMethods->xFileSize(f, &taille) != SQLITE_OK) return {};
  // Cut to the file's length, since xRead reports an error when it gets fewer bytes than asked.
  QByteArray r(int(std::min<sqlite3_int64>(n, taille)), '\0');
  // Empty but not null: the file could be read and holds nothing.
  if (r.isEmpty()) return QByteArray("");
  if (f->pMethods->xRead(f, r.data(), int(r.size()), 0) != SQLITE_OK) return {};
  return r;
}

QByteArray debutFichier(const QString& path, int n) {
  sqlite3* db = nullptr;
  // The system's own layer: this read may run on any thread.
  QByteArray r;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
      SQLITE_OK)
    r = debutFichier(db, n);
  // A failed open can still leave a handle to close.
  sqlite3_close_v2(db);
  return r;
}

bool enteteBase(const QByteArray& debut) { return debut.startsWith(QByteArray("SQLite format 3\0", 16)); }

}  // namespace donnees
