#pragma once
// Gregorian and republican dates of the acts: validation, the act date in words, and the
// conversions through table calrep.
#include <QDate>
#include <QString>
#include <optional>

class Database;
class ModulePartage;
class Recordset;

namespace dates {

// The thirteen month codes of the republican calendar, in calendar order ("CO" last).
extern const char* const codes_mois_republicains[13];

// Validation of a date text (dd/mm/yyyy, or dd/MM/ANyy republican). Gregorian years 1500 to 2000
// with the Gregorian leap rule.
bool date_valide(const QString& date);

// The act date in words: "Lundi 05 Janvier 1750" for a Gregorian text, the four Gregorian columns
// of calrep in `base` for a republican code of eight characters; otherwise the dateacte of the row
// that `acte_en_cours` (the working act's recordset, perhaps being edited) stands on. Never fails:
// without a base or a row, the text as given.
QString compose_date_complete(Database* base, const Recordset* acte_en_cours, const QString& date);

// "Dimanche " .. "Samedi " (with the closing blank) for a Gregorian date.
QString jour_semaine(const QDate& d);
// "Janvier " .. "Décembre " for "01" .. "12", "" otherwise.
QString mois_en_lettres(const QString& mm);
// A ten-character dd/mm/yyyy text as a date (invalid QDate when it is none).
QDate lit_date(const QString& texte);
QString ecrit_date(const QDate& d);  // dd/mm/yyyy

// A row of calrep.
struct JourRepublicain {
  QString datgreg;                 // dd/mm/yyyy
  QString datrep;                  // ddMMANyy, eight characters
  QString jrep, Mrep, Arep;        // as printed
  QString ncal, jcal, mcal, acal;  // Gregorian weekday, day, month, year as printed
  // "Lundi 14 Juillet 1800": the four Gregorian columns joined by blanks.
  QString gregorien_en_lettres() const;
};
// The calendar row of a Gregorian date (seek on table_calrep), none outside the calendar.
std::optional<JourRepublicain> republicain_de(ModulePartage& m, const QString& datgreg);
// The calendar row of a republican date, written "dd/MM/ANyy" or as the code "ddMMANyy"
// (query on calrep with the code as a bound value), none when the calendar lacks it or no base is
// open.
std::optional<JourRepublicain> gregorien_de(Database* base, const QString& republicaine);
// "dd/MM/ANyy" -> "ddMMANyy" (other texts unchanged).
QString code_republicain(const QString& republicaine);

}  // namespace dates
