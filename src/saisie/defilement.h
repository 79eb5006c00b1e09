#pragma once
// The browse set of the entry window, without the window: the stored acts of one type not marked
// "D", in the order of their dates read as dates (texts that are no date last), then of their numbers,
// then in the order they were written. Each move seeks its act in the base's index of that order
// (demarrage/index_base.h), so that it costs the same whatever the number of acts.
#include <QString>
#include <optional>
#include <vector>

#include "plateforme/donnees/value.h"

class Database;

namespace saisie {

class DefilementActes {
 public:
  DefilementActes(Database& base, const QString& type) : base_(base), type_(type) {}

  // An act of the set: its key, its date as written, and its place in the order.
  struct Acte {
    QString clef, dateacte;
    QString date;  // sortable (dateTriable)
    Value numero;
    qint64 rowid = 0;
  };

  std::optional<Acte> premier();
  std::optional<Acte> dernier();
  // The act after (sens 1) or before (sens -1) the act of key `clef` (its exact spelling); at the ends
  // of the set that act itself. None when `clef` is no act of the set.
  std::optional<Acte> voisin(const QString& clef, int sens);
  // What a walk of the set from its first act meets until an act dated `date` (sortable) or later,
  // leaving out the usual acts dated earlier, in order: the others dated earlier, then the first act of
  // that date or later when there is one.
  std::vector<Acte> jusqu_a(const QString& date);

 private:
  // The usual acts: the first of the order after (sens 1) or before (sens -1) `depuis`, or at an end
  // without it; with `au_moins`, the first dated so or later.
  std::optional<Acte> usuel(int sens, const Acte* depuis, const QString* au_moins = nullptr);
  // The other acts of the set, in order.
  std::vector<Acte> atypiques();

  Database& base_;
  QString type_;
};

}  // namespace saisie
