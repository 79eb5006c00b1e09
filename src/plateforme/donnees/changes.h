#pragma once
// What was written to the bases, as their engine saw it row by row: for each file, each table written, the
// rows added, rewritten (with the columns) and deleted, by key. Made by the bases themselves (Workspace
// hands it out after each commit), never from what a caller says it wrote.
#include <QString>
#include <map>
#include <set>
#include <vector>

struct TableChanges {
  QString table;  // as the file names it
  // The rows by the value of the table's key column (Workspace::recordKeys); a table without one names none.
  // Net of the work: a row added then deleted is in none, one deleted then added again is rewritten. Where rows
  // share their key (named by their own too: `ownRows`), only the same row nets out; rows of one key added beside
  // others deleted or rewritten make the key rewritten, in any column.
  std::set<QString> inserted, updated, deleted;
  std::set<QString> columns;  // the columns rewritten in some row, lower-case
  // Each row rewritten with its columns; "*" (a row deleted then added again): any of them.
  std::map<QString, std::set<QString>> rowColumns;
  // Where the rows are named by another row's key (a person by its act's: Workspace::recordKeys' `own`), the same
  // rows by their own key, each with the columns written ("*" for every one: a row added or deleted, kept as one
  // name so that an action moving thousands of persons holds one name a row, not one a column). Not net of the
  // work: a row written then put back as it was is still named.
  std::map<QString, std::set<QString>> ownRows;
  // Too many rows to name (or rows whose key could not be read): any row of the table may have been added,
  // rewritten or deleted, in any column.
  bool whole = false;
  bool rewrote(const QString& column) const { return whole || columns.count(column.toLower()) != 0; }
  // Whether the row `key` was rewritten in `column` (or deleted: every column gone with it).
  bool rewrote(const QString& key, const QString& column) const;
  // Whether the row named `key` by its own key was written in `column` (a row added or deleted: in every one).
  bool ownRewrote(const QString& key, const QString& column) const;
};

struct FileChanges {
  QString path;
  std::vector<TableChanges> tables;
  // Without regard to case; null when the table was not written.
  const TableChanges* table(const QString& name) const;
};

struct Changes {
  std::vector<FileChanges> files;
  bool empty() const { return files.empty(); }
  const FileChanges* file(const QString& path) const;
  const TableChanges* table(const QString& path, const QString& name) const;
  // Adds what was written after these.
  void merge(const Changes& later);
};
