#pragma once
// The words "paroisse" and "commune" put in line with the dates that the texts speak of (up to
// 21/09/1792 a parish, from 22/09/1792 a commune), and the phrase that names a place within its
// commune as it was on the date of an act.
#include <QString>
#include <QStringList>

#include "corrections/dates.h"
#include "revision/maintenance.h"

class ModulePartage;

namespace revision {
class Progression;
}

namespace corrections {

// Which day a text's "commune" stops being turned back into "paroisse": the texts dated by their
// act say "paroisse" up to 21/09/1792; a birthplace or a place of death keeps "commune" on
// 21/09/1792 itself.
enum class Borne { date_acte, date_personne };

// The first "paroisse" becomes "commune" when the day is after 21/09/1792; then the first
// "commune" becomes "paroisse" when the day is before the boundary. The word is found inside
// longer words, in any case, and put in in small letters; the rest of the text is kept.
QString termes_selon_date(const QString& texte, const Jour& jour, Borne borne);

struct BilanTermes : revision::Bilan {
  QStringList trop_longs;  // texts that would no longer fit their column, left as they were
};

// The pass over the free texts of the persons (domicile, birthplace, place of death, origin,
// comment) and of the acts (notes, comment); the republican birth and death dates of the persons
// become Gregorian through calrep on the way. A text whose deciding date is missing or not a date
// stays as it is. One step on the local base; its progress in the wait window, no box.
BilanTermes vericom(ModulePartage& m, revision::Progression& p);

// "au Mas, paroisse de Montvert": the place with its preposition, the word of the act's date and
// the commune with its own. Left in the composer's phrase_lieu_en_cours too. An empty commune
// code gives the place alone; an act missing, or whose date is not a date, gives no word; a
// commune missing gives no commune part.
QString misenforme_lieu(ModulePartage& m, const QString& lieu, const QString& code_commune, const QString& clef);

}  // namespace corrections
