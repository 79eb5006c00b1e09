#pragma once
// A Jet statement whose condition "column LIKE ?" the engine can answer from an index on the column: our
// LIKE is a function of our own, which the engine cannot bound, so the pattern's fixed beginning is given
// as a range of the column's values as well (compared without regard to ASCII case, as the columns are).
#include <QString>

#include "plateforme/donnees/database.h"

struct RequeteLike {
  QString sql;    // "column LIKE ?" become "column >= ? AND column < ? AND column LIKE ?"
  Params params;  // in that order
};

// `jetSql` holds "column LIKE ?" once, the pattern `motif` its only value. The range is left out when the
// pattern begins with a wildcard or a letter that is not ASCII.
RequeteLike likeIndexe(const QString& jetSql, const QString& colonne, const QString& motif);

// The end of the range of a column's values that begin with `debut` (ASCII, not empty) whatever the
// capitals of its letters: `debut` in lower case with its last character moved on by one.
QString finDePrefixeAscii(const QString& debut);
