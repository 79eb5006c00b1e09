#pragma once
// Text rules of the engine: case folding, French ordering, Jet LIKE, dates read day first.
// Private to the database layer.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace donnees {

// Folds letter case (accented capitals included) and keeps accents; never maps a non-ASCII letter to ASCII,
// so that a comparison with an ASCII text gives the same answer as SQLite's built-in NOCASE.
char32_t plie(char32_t c);
// Collations over UTF-8: case-blind and accent-keeping; French order (base letter first, then accents).
int compareSansCasse(const char* a, int na, const char* b, int nb);
int compareFrancais(const char* a, int na, const char* b, int nb);
// True when a text holds a letter that our folding and SQLite's NOCASE treat differently.
bool horsAscii(const QString& s);
// True when a text in UTF-8 is ASCII alone (its bytes are its characters).
bool ascii(QByteArrayView utf8);
// Jet LIKE: * ? # [..] [!..], case-blind as above.
bool likeJet(const QString& motif, const QString& texte);
// A date written day first ("d/m/yyyy"), or as CDate gives it ("yyyy-mm-dd"); invalid when not a date.
QDate lisDate(const QString& s);
// The same of a text in UTF-8, as the engine hands it (an ASCII one read as it stands).
QDate lisDate(QByteArrayView utf8);
QString dateIso(const QDate& d);     // sortable form given by CDate
QString dateCourte(const QDate& d);  // "dd/mm/yyyy"
// Either form in UTF-8, written into `o` (a year of four digits; another: null, the forms above give it).
QByteArrayView dateUtf8(const QDate& d, bool iso, std::array<char, 10>& o);

}  // namespace donnees
