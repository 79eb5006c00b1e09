#pragma once
// A cursor over a table (on an index) or over a query's rows, DAO-style.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "plateforme/donnees/database.h"

class Recordset {
 public:
  virtual ~Recordset() = default;

  virtual bool bof() const = 0;
  virtual bool eof() const = 0;  // an empty recordset is both bof and eof
  virtual void moveFirst() = 0;
  virtual void moveNext() = 0;
  virtual void movePrevious() = 0;
  virtual void moveLast() = 0;

  // Pending add or edit: a move, seek or close drops it silently.
  virtual void addNew() = 0;
  virtual void edit() = 0;    // DbError(NoCurrentRow) without a current row
  virtual void update() = 0;  // DbError(DuplicateKey/TooLong/TypeMismatch) when refused
  virtual void cancelUpdate() = 0;
  virtual void remove() = 0;  // deletes the current row

  virtual Value field(const QString& name) const = 0;  // name without regard to case
  virtual Value field(int position) const = 0;         // 0-based
  virtual void setField(const QString& name, const Value& v) = 0;
  virtual void setField(int position, const Value& v) = 0;
  virtual int fieldCount() const = 0;
  virtual QString fieldName(int position) const = 0;
  virtual FieldType fieldType(int position) const = 0;
  virtual bool hasField(const QString& name) const = 0;

  // Table recordsets only.
  virtual void setIndex(const QString& name) = 0;
  virtual QString index() const = 0;
  virtual void seek(const QString& op, const Params& keys) = 0;  // op "=" (also ">=", "<=", ">", "<")
  virtual bool noMatch() const = 0;

  // The rows a walk from the first to the end would meet, counted without reading them; the
  // current row stays.
  virtual qint64 count() = 0;

  virtual QByteArray bookmark() const = 0;
  virtual void setBookmark(const QByteArray& b) = 0;

  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Shorthands.
  Value operator[](const QString& name) const { return field(name); }
  Value operator[](int position) const { return field(position); }
  QString text(const QString& name) const { return field(name).toString(); }
};

using RecordsetPtr = std::shared_ptr<Recordset>;
