/*
 * Rebuilds BASIC's text and number functions on QString and double. Positions come in 1-based and
 * are shifted to Qt's 0-based ones, and out-of-range arguments give an empty text, a 0 or a
 * clamped value. Printing goes through nombre, and whole-number results through entier_borne, so
 * those two set the rules for their callers.
 */
#include "vb.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vb {

namespace {

// Up to 15 significant digits, as the platform prints a Double; no leading zero before the point
// when `zero` is false ("Str" writes " .5", "CStr" writes "0.5").
QString nombre(double n, bool zero) {
  if (std::isnan(n)) return QStringLiteral("NaN");
  if (std::isinf(n)) return n > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
  // Catches negative zero as well, which would otherwise print as "-0".
  if (n == 0) return QStringLiteral("0");
  // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3.
  QString t = QString::number(n, 'g', 15);
  const qsizetype e = t.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // 1e+15 -> 1E+15, 1e-05 -> 1E-05
    t[e] = QLatin1Char('E');
    // Exponent forms leave before the leading-zero rule.
    return t;
  }
  // 0.5 becomes ".5" and -0.5 becomes "-.5".
  if (!zero) {
    if (t.startsWith(QLatin1String("0.")))
      t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
      t.remove(1, 1);
  }
  return t;
}

bool blanc_val(QChar c) {
  // Val skips blanks, tabs and line feeds wherever they stand.
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool chiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

qint64 entier_borne(double d) {
  if (std::isnan(d)) return 0;
  // This is 2^63, the first double above the qint64 range; casting it or more would be undefined,
  // so both ends are clamped first.
  constexpr double haut = 9.2233720368547748e18;
  if (d >= haut) return std::numeric_limits<qint64>::max();
  if (d <= -haut) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(d);
}

}  // namespace

QString Str(double n) {
  const QString t = nombre(n, false);
  // NaN compares false with 0, hence its own test: it gets the leading blank too.
  return (n >= 0 || std::isnan(n)) ? QLatin1Char(' ') + t : t;
}

QString Str(qint64 n) {
  const QString t = QString::number(n);
  return n >= 0 ? QLatin1Char(' ') + t : t;
}

QString CStr(double n) { return nombre(n, true); }
QString CStr(qint64 n) { return QString::number(n); }

double Val(const QString& s) {
  // Digits alone (a day, a month, a year): read at once, exactly as below.
  if (!s.isEmpty() && s.size() <= 15 && std::all_of(s.begin(), s.end(), chiffre)) {
    // Fifteen digits stay below 2^53, so the conversion to double is exact.
    qint64 v = 0;
    for (QChar c : s) v = v * 10 + (c.unicode() - u'0');
    return static_cast<double>(v);
  }
  // Gather the characters that may form a number, blanks removed, then read the longest prefix.
  QString t;
  t.reserve(s.size());
  // Blanks go even between digits: "1 2 abc" becomes "12abc" and reads as 12.
  for (QChar c : s) {
    if (blanc_val(c)) continue;
    t.append(c);
  }
  qsizetype i = 0;
  const qsizetype n = t.size();
  QString lu;
  if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) lu.append(t[i++]);
  qsizetype chiffres = 0;
  while (i < n && chiffre(t[i])) {
    lu.append(t[i++]);
    ++chiffres;
  }
  if (i < n && t[i] == QLatin1Char('.')) {
    lu.append(t[i++]);
    while (i < n && chiffre(t[i])) {
      lu.append(t[i++]);
      ++chiffres;
    }
  }
  // A sign or a point alone is no number: "-." gives 0.
  if (chiffres == 0) return 0;
  if (i < n &&
      (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d') || t[i] == QLatin1Char('D'))) {
    qsizetype j = i + 1;
    QString exp = QStringLiteral("e");
    if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) exp.append(t[j++]);
    qsizetype ce = 0;
    while (j < n && chiffre(t[j])) {
      exp.append(t[j++]);
      ++ce;
    }
    if (ce > 0) lu.append(exp);
  }
  bool ok = false;
  const double v = lu.toDouble(&ok);
  // A number too big for a double, such as "1e999", gives 0.
  return ok ? v : 0;
}

bool AllDigits(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool IsNumeric(const QString& s) {
  // Stricter than Val: "1e5" and "12abc" are refused here though Val reads a number from both.
  const QString t = Trim(s);
  qsizetype i = 0;
  const qsizetype n = t.size();
  if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  qsizetype chiffres = 0;
  bool point = false;
  for (; i < n; ++i) {
    if (chiffre(t[i]))
      ++chiffres;
    else if (t[i] == QLatin1Char('.') && !point)
      point = true;
    else
      return false;
  }
  return chiffres > 0;
}

QString LTrim(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
  return s.mid(i);
}

QString RTrim(const QString& s) {
  qsizetype j = s.size();
  while (j > 0 && s[j - 1] == QLatin1Char(' ')) --j;
  return s.left(j);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString Mid(const QString& s, int start) {
  if (start < 1) start = 1;
  if (start > s.size()) return QString();
  return s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length) {
  if (start < 1) start = 1;
  if (length <= 0 || start > s.size()) return QString();
  return s.mid(start - 1, length);
}

QString Left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }
QString Right(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }
int Len(const QString& s) { return static_cast<int>(s.size()); }

// One character for one: "ß" stays "ß", "é" becomes "É", and the length never changes.
QString UCase(const QString& s) {
  QString r(s);
  for (QChar& c : r) c = c.toUpper();
  return r;
}

QString LCase(const QString& s) {
  QString r(s);
  for (QChar& c : r) c = c.toLower();
  return r;
}

int InStr(const QString& s, const QString& what) { return InStr(1, s, what); }

int InStr(int start, const QString& s, const QString& what) {
  if (start < 1) start = 1;
  // Tested before the empty search text, so an empty s gives 0 whatever is looked for.
  if (s.isEmpty() || start > s.size()) return 0;
  if (what.isEmpty()) return start;
  // From 3 in "abcabc", "b" is searched from index 2, found at index 4 and returned as 5.
  const qsizetype p = s.indexOf(what, start - 1, Qt::CaseSensitive);
  return p < 0 ? 0 : static_cast<int>(p) + 1;
}

QString Space(int n) { return n <= 0 ? QString() : QString(n, QLatin1Char(' ')); }
QString String(int n, QChar c) { return n <= 0 ? QString() : QString(n, c); }

QString Replace(const QString& s, const QString& from, const QString& to) {
  if (from.isEmpty()) return s;
  QString r(s);
  return r.replace(from, to, Qt::CaseSensitive);
}

qint64 CLng(double d) { return Round(d); }

qint64 Round(double d) {
  if (std::isnan(d)) return 0;
  // Halves go to the even neighbour, whatever the floating-point rounding mode is.
  const double f = std::floor(d);
  // 2.5 gives 2 and 3.5 gives 4; for -2.5 the floor is -3, which is odd, so the result is -2.
  const double reste = d - f;
  double r;
  if (reste > 0.5)
    r = f + 1;
  else if (reste < 0.5)
    r = f;
  else
    r = std::fmod(f, 2.0) == 0 ? f : f + 1;
  return entier_borne(r);
}

// Floors rather than truncates: -1.5 gives -2.
qint64 Int(double d) { return entier_borne(std::floor(d)); }

QString vbCrLf() { return QStringLiteral("\r\n"); }

QStringList Split(const QString& s, const QString& separateur) {
  // Qt's split would give one empty piece for an empty text.
  if (s.isEmpty()) return {};
  if (separateur.isEmpty()) return {s};
  return s.split(separateur, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString Chr(int code) {
  if (code < 0) return QString();
  // Reads the int in place as one UCS-4 code; above 0xFFFF the result holds two QChars, a
  // surrogate pair.
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
}

int Asc(const QString& s) { return s.isEmpty() ? 0 : s.at(0).unicode(); }

}  // namespace vb
