#pragma once
// The act date as the entry window reads it while it is typed: eight characters make a date,
// Gregorian ("12051780") or republican ("01VDAN03"), checked against the act type.
#include <QString>

#include "saisie/sources_saisie.h"

namespace saisie {

struct DateActeTapee {
  enum class Etat {
    en_cours,            // not eight characters yet: nothing to say
    barre_finale,        // a "/" typed after the first character: refused, `date` without it
    invalide,            // eight figures that make no day
    calendrier_inconnu,  // a republican code the calendar lacks
    refusee,             // a republican date against the act type: `message` says which type to use
    a_confirmer,         // a Gregorian date against the act type: `message` asks to go on
    acceptee,
  };
  Etat etat = Etat::en_cours;
  QString message;  // the text of the box to show, when there is one
  QString date;     // dd/mm/yyyy (a_confirmer, acceptee, refusee) or the text kept (barre_finale)
  QString annee;    // yyyy, with `date`
  bool republicaine = false;
  QString gregorienne;  // the Gregorian date of a republican one found in the calendar
};

// `frappe`: the text of the date box, in capitals; `type`: the act type ("B", "N", "S", "D"…).
DateActeTapee lit_date_acte(const SourcesSaisie& s, const QString& frappe, const QString& type);

}  // namespace saisie
