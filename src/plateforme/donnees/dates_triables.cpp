/*
 * Builds sort keys for date texts, either computed here from what lisDate reads or written as SQL
 * for the engine to compute. The SQL cuts the text at fixed places, so it is to be used with the
 * condition of dateUsuelleSql. Both text keys fall back to "~", which sorts after digits.
 */
#include "plateforme/donnees/dates_triables.h"

#include <limits>

#include "texte_jet.h"

QString dateTriable(const QString& texte) {
  const QDate d = donnees::lisDate(texte);
  return d.isValid() ? donnees::dateIso(d) : QStringLiteral("~");
}

qint64 jourTriable(const QString& texte) {
  const QDate d = donnees::lisDate(texte);
  return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::max();
}

QString dateTriableSql(const QString& colonne) {
  const QString j = QStringLiteral("substr(%1, 1, 2)").arg(colonne),
                m = QStringLiteral("substr(%1, 4, 2)").arg(colonne),
                a = QStringLiteral("substr(%1, 7, 4)").arg(colonne);
  // The numbers serve the range tests, the cut texts the result: "29/02/2000" gives "2000-02-29",
  // but "29/02/1900" gives "~", as 1900 divides by 100 and not by 400.
  const QString jn = QStringLiteral("CAST(%1 AS INTEGER)").arg(j), mn = QStringLiteral("CAST(%1 AS INTEGER)").arg(m),
                an = QStringLiteral("CAST(%1 AS INTEGER)").arg(a);
  // A day of the proleptic Gregorian calendar, years 1 to 9999, as a date of the program.
  return QStringLiteral(
             "CASE WHEN %1 > 0 AND %2 BETWEEN 1 AND 12 AND %3 BETWEEN 1 AND CASE WHEN %2 = 2 THEN 28 + (%1 % 4 = 0 "
             "AND (%1 % 100 <> 0 OR %1 % 400 = 0)) WHEN %2 IN (4, 6, 9, 11) THEN 30 ELSE 31 END THEN %4 || '-' || "
             "%5 || '-' || %6 ELSE '~' END")
      .arg(an, mn, jn, a, m, j);
}

QString dateUsuelleSql(const QString& colonne) {
  return colonne + QStringLiteral(" GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]'");
}
