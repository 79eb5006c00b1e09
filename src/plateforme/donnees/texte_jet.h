#pragma once
// Text rules of the engine: case folding, French ordering, Jet LIKE, dates read day first.
// Private to the database layer.
#include <QDate>
#include <QString>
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
// Jet LIKE: * ? # [..] [!..], case-blind as above.
bool likeJet(const QString& motif, const QString& texte);
// A date written day first ("d/m/yyyy"), or as CDate gives it ("yyyy-mm-dd"); invalid when not a date.
QDate lisDate(const QString& s);
QString dateIso(const QDate& d);     // sortable form given by CDate
QString dateCourte(const QDate& d);  // "dd/mm/yyyy"

}  // namespace donnees
