#pragma once
// The order of dates written as texts, as CDate reads them ("d/m/yyyy" day first, or "yyyy-mm-dd"),
// computed apart from the engine's own functions too, so that an index of the file may follow it: every
// program that writes the file keeps such an index right, while an index on a function of ours would
// make their writes fail.
#include <QString>

// The sortable form of a date text: CDate's "yyyy-mm-dd", or "~", which comes after every date, when
// the text is no date (Null included).
QString dateTriable(const QString& texte);

// The same order as a number (the date's day number, the largest number when no date): a key of
// eight bytes for sorting many rows.
qint64 jourTriable(const QString& texte);

// The same in the engine's own SQL for a column that holds the usual form "dd/mm/yyyy" (see
// dateUsuelleSql); for other texts its value means nothing.
QString dateTriableSql(const QString& colonne);

// The SQL condition that the column holds the usual form: two digits, "/", two digits, "/", four
// digits, nothing around. Null when the column is.
QString dateUsuelleSql(const QString& colonne);
