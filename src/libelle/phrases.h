#pragma once
// Set phrases of the act text that need no base: hours, articles of place labels,
// "paroisse" or "commune" by date, the photo label.
#include <QString>

namespace libelle {

// " à midi", " à 2 heures du soir"...; empty for an empty hour.
QString compose_heure(const QString& heure);

// The label with its article for a place kind ("D", "S", "N" locative; others "de").
// A label of fewer than three characters other than "la" gives `inchange`.
QString article_lieu(const QString& libelle, const QString& genre, const QString& inchange);

// "paroisse" before 22/09/1792, "commune" from that day (dd/mm/yyyy).
QString paroisse_ou_commune(const QString& date);

// The photo label of an act heading from its photo field (never empty).
QString libelle_photos(const QString& photo);

// Eight-character calendar code of a date written with separators (12/VD/AN03 -> 12VDAN03).
QString code_calendrier(const QString& date);

}  // namespace libelle
