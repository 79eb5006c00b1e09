#pragma once
#include <QString>
#include <stdexcept>

// Every failure of the database layer: a French message for the user and a kind for the caller.
class DbError : public std::runtime_error {
 public:
  enum class Kind {
    NotADatabase,  // the file is not a database (or is missing)
    DuplicateKey,  // unique index violated on update
    TooLong,       // text longer than its column
    TypeMismatch,  // text that does not read as a number written to a number column
    NoCurrentRow,  // edit/update/remove/field with no current row
    NotUpdatable,  // edit on a join or aggregate
    NotFound,      // unknown table, field or index
    Closed,        // use of a closed database or recordset
    Sql,           // any other engine error
  };
  DbError(Kind k, const QString& message) : std::runtime_error(message.toStdString()), kind_(k), message_(message) {}
  Kind kind() const { return kind_; }
  const QString& message() const { return message_; }

 private:
  Kind kind_;
  QString message_;
};
