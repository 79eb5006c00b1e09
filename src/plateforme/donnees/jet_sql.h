#pragma once
// Translation of the Jet SQL the program writes into SQLite SQL: a tokenizer and a few rewrites.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "plateforme/donnees/value.h"

using Params = std::vector<Value>;

namespace donnees {

struct Traduction {
  // Two forms: `sql` compares text with the built-in NOCASE of the columns (indexes usable); `sqlUnicode`
  // adds our case folding to comparisons with a text that holds non-ASCII letters. They give the same
  // rows whenever the compared texts are ASCII.
  QByteArray sql;
  QByteArray sqlUnicode;
  std::vector<int> parametresCompares;  // `?` (0-based) compared as text
  QString jet;                          // the statement as written
  int nbParametres = 0;
  bool select = false;

  // A SELECT over one table, without grouping, aggregate or DISTINCT: its rows are table rows,
  // so it runs as a keyset of rowids and can be updated.
  bool simple = false;
  QString table;      // as written, brackets removed
  QByteArray keyset;  // rowids in the query's order (both forms)
  QByteArray keysetUnicode;
  bool keysetATrier = false;  // the keyset comes unordered: sort the rowids
  QByteArray lignes;          // "SELECT rowid, <list> FROM <table> WHERE " : rows by rowid
  QByteArray lignesUnicode;
  QByteArray rowid;  // "<table or alias>.rowid"
  // The rowids and the rows at once, at most `?<nbParametres + 1>` of them: a small set is read in one step.
  QByteArray petit, petitUnicode;
  // What a recordset works out once for this statement (its columns, its statements by rowid), for the
  // ASCII form and the Unicode one; the recordsets' own business.
  mutable std::shared_ptr<const void> plans[2];

  // INSERT … VALUES (?, …) and UPDATE … SET col = ?: the columns the parameters go to, so that they are
  // checked and converted as a recordset would.
  QString tableEcrite;
  std::vector<std::pair<QString, int>> parametresEcrits;  // column, parameter (0-based)
  // An UPDATE whose SET names each column it writes: those columns, as written.
  bool affectationsConnues = false;
  QStringList colonnesAffectees;

  // Picks the form for these values.
  const QByteArray& pour(const Params& p) const;
  const QByteArray& keysetPour(const Params& p) const;
  bool unicode(const Params& p) const;
};

// `schema`: the quoted schema and its dot ("\"lv_1\".") put before the tables the statement names, for a base
// attached to another's connection; empty for a base of its own.
Traduction traduis(const QString& jetSql, const QByteArray& schema = QByteArray());

}  // namespace donnees
