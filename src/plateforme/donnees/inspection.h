#pragma once
// Looks at a database file without changing it: whether it is one, whether SQLite finds it
// sound, and which tables and columns it holds. Used before a file replaces a base.
#include <QString>
#include <QStringList>
#include <map>

struct DatabaseInspection {
  enum class State {
    Sound,         // opens, and passes PRAGMA quick_check when asked
    Missing,       // no such file
    NotADatabase,  // not an SQLite 3 file (text, empty file, anything else)
    Damaged,       // an SQLite 3 file that does not open, is cut short, or fails quick_check
    Busy,          // another program holds it (its lock kept past the busy timeout): nothing could be judged
  };
  State state = State::Missing;
  QString detail;                          // the engine's own words, when it gave any
  std::map<QString, QStringList> columns;  // table name in lower case -> column names in order
  std::map<QString, QStringList> indexes;  // table name in lower case -> names of the indexes made on it
  QStringList withoutRowid;                // tables (lower case) made WITHOUT ROWID by another program
  bool sound() const { return state == State::Sound; }
  bool hasTable(const QString& table) const;
  bool hasColumn(const QString& table, const QString& column) const;  // case ignored
  // An index as the database layer names it (the name stored may begin with the table's), case ignored.
  bool hasIndex(const QString& table, const QString& index) const;
};

// `whole`: the engine's quick check reads every page. Without it only the header, the length the
// header announces (a file cut short is Damaged) and the schema are read: a cost that does not grow
// with the base.
DatabaseInspection inspectDatabaseFile(const QString& path, bool whole = true);
