#pragma once
// A field value as the database layer hands it out: Null, text, whole number, double or yes/no.
#include <QString>
#include <QVariant>
#include <variant>

class Value {
 public:
  enum class Type { Null, Text, Integer, Double, Boolean };

  Value() = default;  // Null
  Value(const QString& s) : v_(s) {}
  Value(QString&& s) : v_(std::move(s)) {}
  Value(const char* s) : v_(QString::fromUtf8(s)) {}
  Value(qint64 n) : v_(n) {}
  Value(int n) : v_(static_cast<qint64>(n)) {}
  Value(long n) : v_(static_cast<qint64>(n)) {}
  Value(double d) : v_(d) {}
  Value(bool b) : v_(b) {}
  static Value null() { return Value(); }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  // Null or "": the platform's tests treat both as empty.
  bool isEmpty() const { return isNull() || (type() == Type::Text && std::get<QString>(v_).isEmpty()); }

  // Null gives "" (adds nothing when joined); numbers as the platform writes them (no leading blank).
  QString toString() const;
  // Text reading as a number converts; an empty code or Null counts as 0; other text counts as 0.
  qint64 toLong() const;
  double toDouble() const;
  bool toBool() const;
  // True when the value is a number, or a text that reads as one.
  bool isNumeric() const;

  // Exact equality, type-aware except that whole numbers and doubles compare by value.
  bool operator==(const Value& o) const;
  // The platform's "field = text" test: Null counts as "", numbers compare by their text.
  bool equalsText(const QString& s) const { return toString() == s; }
  // The platform's "field = number" test: a free text never equals a number.
  bool equalsNumber(double n) const;

  QVariant toVariant() const;
  static Value fromVariant(const QVariant& v);

 private:
  std::variant<std::monostate, QString, qint64, double, bool> v_;
};

inline QString operator+(const QString& a, const Value& b) { return a + b.toString(); }
