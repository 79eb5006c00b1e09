#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

// Every failure of the database layer: a French message for the user and a kind for the caller.
// Failures of the engine keep its own text apart, as a detail line under the French message.
class DbError : public std::runtime_error {
 public:
  enum class Kind {
    NotADatabase,  // the file is not a database, is missing, or is damaged
    DuplicateKey,  // unique index violated on update
    TooLong,       // text longer than its column
    TypeMismatch,  // text that does not read as a number written to a number column
    NoCurrentRow,  // edit/update/remove/field with no current row
    NotUpdatable,  // edit on a join or aggregate
    NotFound,      // unknown table, field or index
    Closed,        // use of a closed database or recordset
    Sql,           // any other engine error
    Busy,          // another program holds the file
    DiskFull,      // no room left on the disk
    ReadOnly,      // the file or its folder cannot be written
    Syntax,        // a statement the layer cannot read exactly (parameters, quotes, brackets, dates)
  };
  DbError(Kind k, const QString& message, const QString& detail = QString())
      : std::runtime_error(texte(message, detail).toStdString()),
        kind_(k),
        message_(texte(message, detail)),
        detail_(detail) {}
  Kind kind() const { return kind_; }
  // The whole text for the user: the French message, then the engine's own text on a line of its own.
  const QString& message() const { return message_; }
  // The engine's own text alone (empty when the failure is the layer's own).
  const QString& detail() const { return detail_; }

  // The French words for an engine result code (primary or extended), e.g. "la base est occupée par un
  // autre programme"; a code without words of its own gets a general sentence.
  static QString reason(int engineCode);
  // The kind for an engine result code.
  static Kind kindFor(int engineCode);
  // An error for a failure of the engine on `files` (the files the failed work was writing or reading):
  // "Erreur de la base de données « <file> » : <reason>." then the engine's text as the detail.
  static DbError fromEngine(int engineCode, const QString& engineText, const QStringList& files = {});
  // A text for the user that may end with an error's detail line: `addition` goes at the end of its French part,
  // the engine's words staying last, on their line.
  static QString beforeDetail(const QString& text, const QString& addition);

 private:
  static QString texte(const QString& message, const QString& detail) {
    return detail.isEmpty() ? message : message + QStringLiteral("\nDétail : ") + detail;
  }
  Kind kind_;
  QString message_;
  QString detail_;
};
