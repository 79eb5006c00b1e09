/*
 * Converts a stored value to text, number, yes/no or QVariant under Visual Basic's rules, and
 * compares values. Each method switches on the type held by the variant, and text goes through the
 * `vb` helpers, with IsNumeric checked before Val. Null and unreadable text become 0 or false when
 * converted, yet equalsNumber keeps them apart from a real 0.
 */
#include "plateforme/donnees/value.h"

#include <QDate>
#include <cmath>

#include "plateforme/texte/vb.h"

QString Value::toString() const {
  switch (type()) {
    case Type::Null:
      return QString();
    case Type::Text:
      return std::get<QString>(v_);
    case Type::Integer:
      return QString::number(std::get<qint64>(v_));
    case Type::Double:
      return vb::CStr(std::get<double>(v_));
    case Type::Boolean:
      // equalsText compares with this word, so a true yes/no equals "Vrai" and not "-1".
      return std::get<bool>(v_) ? QStringLiteral("Vrai") : QStringLiteral("Faux");
  }
  return QString();
}

qint64 Value::toLong() const {
  switch (type()) {
    case Type::Null:
      return 0;
    case Type::Text: {
      const QString& s = std::get<QString>(v_);
      // Val alone would take the number at the head of a text such as "12 rue"; the test first
      // makes such a text count as 0.
      return vb::IsNumeric(s) ? vb::Round(vb::Val(s)) : 0;
    }
    case Type::Integer:
      return std::get<qint64>(v_);
    case Type::Double:
      return vb::Round(std::get<double>(v_));
    case Type::Boolean:
      // True is -1 in Visual Basic, so a true yes/no equals the number -1 and not 1.
      return std::get<bool>(v_) ? -1 : 0;
  }
  return 0;
}

double Value::toDouble() const {
  switch (type()) {
    case Type::Null:
      return 0;
    case Type::Text: {
      const QString& s = std::get<QString>(v_);
      return vb::IsNumeric(s) ? vb::Val(s) : 0;
    }
    case Type::Integer:
      // Whole numbers beyond 2^53 may lose their last digits here.
      return static_cast<double>(std::get<qint64>(v_));
    case Type::Double:
      return std::get<double>(v_);
    case Type::Boolean:
      return std::get<bool>(v_) ? -1 : 0;
  }
  return 0;
}

bool Value::toBool() const {
  switch (type()) {
    case Type::Null:
      return false;
    case Type::Text: {
      const QString s = std::get<QString>(v_).trimmed();
      if (s.compare(QLatin1String("vrai"), Qt::CaseInsensitive) == 0 ||
          s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
      // Any other text is true only as a non-zero number: "-1" is true, "0" and "oui" are false.
      return vb::IsNumeric(s) && vb::Val(s) != 0;
    }
    case Type::Integer:
      return std::get<qint64>(v_) != 0;
    case Type::Double:
      return std::get<double>(v_) != 0;
    case Type::Boolean:
      return std::get<bool>(v_);
  }
  return false;
}

bool Value::isNumeric() const {
  switch (type()) {
    case Type::Null:
      return false;
    case Type::Text:
      return vb::IsNumeric(std::get<QString>(v_));
    default:
      return true;
  }
}

bool Value::operator==(const Value& o) const {
  const bool n1 = type() == Type::Integer || type() == Type::Double;
  const bool n2 = o.type() == Type::Integer || o.type() == Type::Double;
  if (n1 && n2) {
    // Compared as integers, since 9007199254740992 and 9007199254740993 become the same double.
    if (type() == Type::Integer && o.type() == Type::Integer) return std::get<qint64>(v_) == std::get<qint64>(o.v_);
    return toDouble() == o.toDouble();
  }
  // Otherwise the types must match: the text "5" differs from the number 5, a yes/no differs from
  // -1, and two Nulls are equal.
  return v_ == o.v_;
}

bool Value::equalsNumber(double n) const {
  switch (type()) {
    case Type::Null:
      return false;
    case Type::Text: {
      const QString& s = std::get<QString>(v_);
      return vb::IsNumeric(s) && vb::Val(s) == n;
    }
    default:
      return toDouble() == n;
  }
}

QVariant Value::toVariant() const {
  switch (type()) {
    case Type::Null:
      // An invalid QVariant, which fromVariant reads back as Null.
      return QVariant();
    case Type::Text:
      return QVariant(std::get<QString>(v_));
    case Type::Integer:
      return QVariant(std::get<qint64>(v_));
    case Type::Double:
      return QVariant(std::get<double>(v_));
    case Type::Boolean:
      return QVariant(std::get<bool>(v_));
  }
  return QVariant();
}

Value Value::fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Value();
  switch (v.typeId()) {
    case QMetaType::Bool:
      return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return Value(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return Value(v.toDouble());
    case QMetaType::QDate:
      // Value has no date type: 3 May 2024 becomes the text "03/05/2024" and stays text from then
      // on.
      return Value(v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    default:
      // A type that QVariant cannot turn into text gives an empty text, not Null.
      return Value(v.toString());
  }
}
