#include "plateforme/donnees/restes.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Reading a base with a journal beside it makes the engine look at the journal: a hot one is played
// back, then deleted; one whose super-journal is gone is deleted without playback.
void lis_base(const QString& base) {
  if (!QFileInfo(base).isFile()) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
}

// The journals a super-journal names (file names, each ended by a zero byte).
QStringList journaux_nommes(const QString& super) {
  QFile f(super);
  QStringList r;
  if (!f.open(QIODevice::ReadOnly)) return r;
  for (const QByteArray& nom : f.readAll().split('\0'))
    if (!nom.isEmpty()) r << QFile::decodeName(nom);
  return r;
}

bool entete_nulle(const QString& journal) {
  QFile f(journal);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray entete = f.read(8);
  return entete.count('\0') == entete.size();
}

// Has the engine play a journal back (or drop it); what it leaves is not hot when its header is zero (a
// journal being written when the program died, before its first sync) or missing: removed. True when
// the journal is gone.
bool vide_journal(const QString& journal, QStringList& supprimes) {
  lis_base(journal.chopped(int(qstrlen("-journal"))));
  if (QFile::exists(journal) && entete_nulle(journal) && QFile::remove(journal)) supprimes << journal;
  return !QFile::exists(journal);
}

}  // namespace

QStringList removeJournalLitter(const QString& dossier) {
  QStringList supprimes;
  const QDir d(dossier);
  // Super-journals first: the journals they name are played back, wherever they are.
  for (const QString& nom : d.entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden)) {
    const QString super = d.filePath(nom);
    bool restants = false;
    for (const QString& j : journaux_nommes(super))
      if (QFile::exists(j) && !vide_journal(j, supprimes)) restants = true;
    // A super-journal that still names a journal keeps it hot: it stays.
    if (!restants && QFile::remove(super)) supprimes << super;
  }
  for (const QString& nom : d.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden))
    vide_journal(d.filePath(nom), supprimes);
  return supprimes;
}
