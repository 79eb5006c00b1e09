#pragma once
// Whole-base passes set against plain SQLite. The pass runs, as the user starts it, on a copy of a
// base; what it changed is found by comparing the base before and after it; the baseline, on
// another copy without the program's triggers, reads every row of the tables the pass walks, whole
// and in key order through the UTF-8 interface, and writes the same row changes by rowid in one
// transaction.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "commun/banc.h"
#include "pilote/session.h"

namespace pilote {

// One stored value, as the engine gives it.
struct Cellule {
  int type = 5;  // SQLITE_NULL
  qint64 entier = 0;
  double reel = 0;
  QByteArray texte;  // UTF-8
  bool operator==(const Cellule&) const = default;
};

// What a pass did to one table: rows changed (their changed columns), rows added, rows removed.
struct Changements {
  QByteArray table;
  QStringList colonnes;
  struct Ligne {
    qint64 rowid;
    std::vector<int> colonnes;
    std::vector<Cellule> valeurs;
  };
  std::vector<Ligne> modifiees, ajoutees;  // an added row holds every column
  std::vector<qint64> supprimees;
  bool cles = false;  // a key column changes: the unique indexes are built again around the writes
  qint64 lignes() const { return static_cast<qint64>(modifiees.size() + ajoutees.size() + supprimees.size()); }
};

// The changes of `table` from the file `avant` to the file `apres`; `cle` is its key column.
Changements compare(const QString& avant, const QString& apres, const char* table, const char* cle);

struct Passe;

// Plain SQLite on `fichier`, in one transaction: the rows of the pass's `lectures` read (each query
// stepped to its end, each column taken as a string) and its `autres_lectures` made, or when there are
// none every row of its tables read whole in key order; then `changements` written, and the counts of
// surnames made again when the pass makes them; its seconds.
double reference_passe(const QString& fichier, const Passe& passe, const std::vector<Changements>& changements);

struct Passe {
  const char* operation;  // the name of its figures
  QStringList tables;     // the tables it changes (and walks, without `lectures`)
  // Runs the pass in a started session (administrator mode), the window it is started from
  // opened beforehand and not timed, its boxes answered as the user who accepts it answers them;
  // returns what the user waits for.
  std::function<banc::Temps(Session&)> lance;
  // The statements of the reads the pass makes (the click's own, as the first run prints them), in
  // plain SQL, for the baseline to read just those; none: every row of `tables` whole.
  QList<QByteArray> lectures = {};
  // The pass puts the empty template in place of the base: the baseline copies it too, after its reads.
  bool base_remise = false;
  // Reads made once for each of many rows (bound to each one's key), the rows they found returned.
  std::function<qint64(banc::Sqlite&)> autres_lectures = {};
  // The pass makes the counts of surnames again once done: the baseline reads the surnames and writes
  // their counts likewise.
  bool comptes_noms = false;
};

// `passe` on copies of `source` in turns with its baseline, best of banc::essais() each; prints its
// RESULTAT line (with the rows written) and returns the figures.
banc::Meilleurs mesure_passe(const QString& source, qint64 personnes, const Passe& passe);

}  // namespace pilote
