#pragma once
// The date test of the coherence report: one date text of the base (an act date, a birth or a
// death date), Gregorian or republican, tested for plausibility; a refusal writes its reason line.
#include <QDate>
#include <QString>
#include <optional>

class PrintSurface;

namespace controles {

// The act that a report line names: its type letter and its date as stored.
struct ActeNomme {
  QString typeacte;
  QString dateacte;
};

// "         Acte de M en date du 02/03/1780": the start of every act line of the report.
QString debut_ligne(const ActeNomme& acte);

// Why a date text is refused (" a un jour qui parait incohérent " ...), empty when it is accepted.
// `testable` is false for an empty text or a part written "..": no reason then, and no line.
QString raison_date(const QString& date, bool& testable);

// What the date test found.
struct VerdictDate {
  bool valide = true;  // false for a refused text, and for one that cannot be tested
  bool ligne = false;  // a reason line was written
};

// "         Acte de M en date du 02/03/1780:    Une date de naissance" + reason + date.
QString ligne_date_refusee(const ActeNomme& acte, const QString& libelle, const QString& raison, const QString& date);

// Tests the date; a refusal's reason line goes to `ligne` (left alone otherwise). A text that cannot
// be tested is not valid and has no line.
VerdictDate juge_date(const QString& date, const QString& libelle, const ActeNomme& acte, QString& ligne);

// Tests the date; on a refusal writes the reason line on `sortie`. A text that cannot be tested is
// not valid and writes no line.
VerdictDate controle_date(const QString& date, PrintSurface& sortie, const QString& libelle, const ActeNomme& acte);

// Leap years: every fourth year up to 1582, the Gregorian rule after.
bool bissextile(int annee);

// A dd/mm/yyyy text as a calendar day; none when the text names no day the calendar can count.
std::optional<QDate> jour_calendrier(const QString& texte);

}  // namespace controles
