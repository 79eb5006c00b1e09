#pragma once
// Loads of whole tables: rows appended through one statement prepared once and reused, inside the
// caller's transaction, with values already of their column's type. For many rows at once (the
// import of the mother base's files), where a statement per row would cost more than the rows.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "plateforme/donnees/database.h"

struct sqlite3_stmt;

class InsertionMassive {
 public:
  // The columns of `table` named in `columns`, in that order (column `i` of a row is `columns[i]`);
  // the table's other columns take their default. DbError(NotFound) for a column the table lacks.
  InsertionMassive(Database& base, const QString& table, const QStringList& columns);
  ~InsertionMassive();
  InsertionMassive(const InsertionMassive&) = delete;
  InsertionMassive& operator=(const InsertionMassive&) = delete;

  // Column `i` (from 0) of the row to come.
  void texte(int i, const QString& v);
  void entier(int i, qint64 v);
  void reel(int i, double v);
  void valeur(int i, const Value& v);
  // The row, its columns not given left Null; a DbError as Database::execute gives it.
  void ajoute();

 private:
  Database& base_;
  sqlite3_stmt* s_ = nullptr;
  std::vector<std::string> textes_;  // each column's text in UTF-8, kept until the row is added
};

// Whether a table holds a row whose column equals a text, through one statement reused (the
// column's own comparison, its index when it has one).
class PresenceCle {
 public:
  PresenceCle(Database& base, const QString& table, const QString& colonne);
  ~PresenceCle();
  PresenceCle(const PresenceCle&) = delete;
  PresenceCle& operator=(const PresenceCle&) = delete;
  bool contient(const QString& v);

 private:
  Database& base_;
  sqlite3_stmt* s_ = nullptr;
};
