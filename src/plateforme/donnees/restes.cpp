#include "plateforme/donnees/restes.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The write lock of a base, on a connection of its own, taken without waiting: while it is held no other
// connection, of any process, is in a write transaction on the base, so a journal beside it belongs to no
// one. Taking it has the engine look at the journal first: a hot one is played back (then deleted), one whose
// super-journal is gone is deleted without playback. A base another program is writing is not held, and its
// journal stays: that program's transaction goes on with it.
class VerrouEcriture {
 public:
  explicit VerrouEcriture(const QString& base) {
    if (!QFileInfo(base).isFile()) return;
    if (sqlite3_open_v2(QFile::encodeName(base).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
      pris_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~VerrouEcriture() {
    if (pris_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  VerrouEcriture(const VerrouEcriture&) = delete;
  VerrouEcriture& operator=(const VerrouEcriture&) = delete;
  bool pris() const { return pris_; }

 private:
  sqlite3* db_ = nullptr;
  bool pris_ = false;
};

QString base_du_journal(const QString& journal) { return journal.chopped(int(qstrlen("-journal"))); }

// The journals a super-journal names (file names, each ended by a zero byte).
QStringList journaux_nommes(const QString& super) {
  QFile f(super);
  QStringList r;
  if (!f.open(QIODevice::ReadOnly)) return r;
  for (const QByteArray& nom : f.readAll().split('\0'))
    if (!nom.isEmpty()) r << QFile::decodeName(nom);
  return r;
}

// With the base's write lock held, a journal the engine left beside it is not hot (written by a program that
// died before its first sync, or whose super-journal is gone): removed. True when the base was held.
bool vide_journal(const QString& journal, QStringList& supprimes) {
  const VerrouEcriture verrou(base_du_journal(journal));
  if (!verrou.pris()) return false;
  if (QFile::exists(journal) && QFile::remove(journal)) supprimes << journal;
  return true;
}

}  // namespace

QStringList removeJournalLitter(const QString& dossier) {
  QStringList supprimes;
  const QDir d(dossier);
  // Super-journals first: the journals they name are played back, wherever they are.
  for (const QString& nom : d.entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden)) {
    const QString super = d.filePath(nom);
    // A program committing over several files holds the write lock of each one its super-journal names, from
    // before the super-journal is written until after it is deleted. One held here proves that commit over
    // (ended, or its program dead); an empty super-journal (being written) proves nothing, and stays.
    const QStringList journaux = journaux_nommes(super);
    bool fini = false, restants = false;
    for (const QString& j : journaux) {
      if (vide_journal(j, supprimes)) fini = true;
      if (QFile::exists(j)) restants = true;
    }
    // A super-journal that still names a journal keeps it hot: it stays.
    if (fini && !restants && QFile::remove(super)) supprimes << super;
  }
  for (const QString& nom : d.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden))
    vide_journal(d.filePath(nom), supprimes);
  return supprimes;
}
