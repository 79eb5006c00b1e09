#pragma once
// The surnames the persons bear and how many bear each, kept by the base itself in a table of
// their own (`comptes_noms`), so that the lists of surnames read one row per spelling instead of
// every person.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "plateforme/donnees/database.h"
#include "plateforme/donnees/ordre_textes.h"

namespace demarrage {

// Makes the table of counts and what keeps it (filled from the persons) when the base lacks them.
bool tient_comptes_noms(Database& base);

// Whether the counts agree with the persons, whatever wrote the file: made as this program makes
// them, and their total that of the persons bearing a surname (cheap at any size); with `complete`,
// every spelling's count against the persons grouped (reads every person).
bool comptes_noms_justes(Database& base, bool complete);
// The counts of the local base last found right, so that the return to the main menu does not count
// the persons again when no other program has written the file since: whether another connection
// committed while this program held the base (the engine tells), then the file as it was left at its
// closing (length, time of last write and change counter, which any commit changes).
class ComptesNomsVus {
 public:
  // The counts were found right, or made again, on `base`.
  void justes(Database& base);
  // Just before `base` closes, then once it is closed.
  void avant_fermeture(Database& base);
  void apres_fermeture(const QString& fichier);
  // Whether `fichier` is as this program left it, its counts right.
  bool inchanges(const QString& fichier) const;

 private:
  qint64 version_ = -1;  // of the engine's count of other connections' commits; -1: not found right
  FileStamp fichier_;    // as left at the closing; unknown: not found right
};

// Counts the persons again into a table of counts made afresh, as one step.
void refait_comptes_noms(Database& base);
// Takes the counts and what keeps them out of the file.
void retire_comptes_noms(Database& base);

// Runs `f`, which writes many persons, without keeping the counts row by row: they are counted
// again once it is done (inside the unit of work that runs it, so that they stay whole with it).
// A base that keeps no counts is left so.
void sans_comptes_noms(Database& base, const std::function<void()>& f);

// The surnames as "SELECT nom, Count(*) FROM individus GROUP BY nom ORDER BY nom" gives them: one
// group a name without regard to capitals, shown in its first spelling in binary order, in French
// order, the persons without a surname left out. With `nom`, that name's group alone.
std::vector<TexteCompte> noms_groupes(Database& base, const QString& nom = QString());

}  // namespace demarrage
