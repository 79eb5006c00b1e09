#pragma once
// String and number helpers with the semantics of the original platform's BASIC.
// Positions are 1-based and counted in characters; nothing fails past the end.
#include <QString>
#include <QStringList>

namespace vb {

QString Str(double n);  // " 12", "-3", " 1.5": a leading blank for n >= 0
QString Str(qint64 n);
inline QString Str(int n) { return Str(static_cast<qint64>(n)); }
QString CStr(double n);  // "12", "1.5": no leading blank
QString CStr(qint64 n);
inline QString CStr(int n) { return CStr(static_cast<qint64>(n)); }
double Val(const QString& s);      // leading blanks skipped, leading number read, 0 when none
bool IsNumeric(const QString& s);  // optional blanks, sign, digits, one decimal point
bool AllDigits(const QString& s);  // not empty, ASCII digits only (what a typed number must be)
QString Trim(const QString& s);    // blanks only, never CR, LF or tabs
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Mid(const QString& s, int start);  // start >= 1
QString Mid(const QString& s, int start, int length);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
int Len(const QString& s);
QString UCase(const QString& s);  // French accented letters mapped, length kept
QString LCase(const QString& s);
int InStr(const QString& s, const QString& what);  // 1-based, 0 when absent
int InStr(int start, const QString& s, const QString& what);
QString Space(int n);
QString String(int n, QChar c);
QString Replace(const QString& s, const QString& from, const QString& to);
qint64 CLng(double d);   // banker's rounding, as the platform rounds
qint64 Round(double d);  // "whole number nearest": half to even
qint64 Int(double d);    // floor
QString vbCrLf();
QStringList Split(const QString& s, const QString& separateur);  // "" gives no piece; "a,,b" three
QString Chr(int code);      // one character of that code (Latin-1 below 256, else Unicode)
int Asc(const QString& s);  // code of the first character, 0 for ""

}  // namespace vb
