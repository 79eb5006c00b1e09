#pragma once
// The first bytes of a database file (its header: the engine's mark, its change counter, its page count) read
// through the engine's own handle of the file. On this system a lock belongs to the process, and closing any
// descriptor of a file drops every lock the process holds on it, the engine's included: a read of a file
// that a connection of the program may have open never opens a descriptor beside the engine's.
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace donnees {

// The first `n` bytes of the file of schema `schema` of connection `db` (fewer when the file is shorter;
// null when they cannot be read). Takes no lock: what a writer is committing may be read half written.
QByteArray debutFichier(sqlite3* db, int n, const char* schema = "main");
// The same for the file `path`, opened by the engine for this read alone, without a lock nor a page read: the
// engine keeps the descriptor it closes until the process's locks on the file go. Null when the file cannot be
// opened.
QByteArray debutFichier(const QString& path, int n);

// The mark every database file begins with.
bool enteteBase(const QByteArray& debut);

}  // namespace donnees
