#pragma once
// The words "paroisse" and "commune" put in line with the dates that the texts speak of (up to
// 21/09/1792 a parish, from 22/09/1792 a commune), and the phrase that names a place within its
// commune as it was on the date of an act.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "corrections/dates.h"
#include "corrections/outils.h"
#include "revision/maintenance.h"
#include "revision/progression.h"

class Database;
class ModulePartage;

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

// What a walk over the persons reads once to judge their texts: the day of each act, and the
// republican calendar of calrep.
class DatesBase {
 public:
  explicit DatesBase(Database& base);
  // The day of the act of that key; nothing when the act is missing or its date is not a day.
  std::optional<Jour> jour_acte(const QString& codacte) const;
  // The Gregorian date of a republican code "ddMMANyy"; nothing when calrep lacks it.
  const QString* gregorien(const QString& code) const;

 private:
  QHash<QString, std::optional<Jour>> jours_actes_;
  QHash<QString, QString> republicain_;
};

// The texts of one person that the dates decide.
struct TextesDates {
  Texte libredom, datenais, librenais, datedeces, libredcd, libreori, comment;
};

// The person's texts put in line: domicile, origin and comment by the act's day, the republican
// birth and death dates made Gregorian, the birthplace and the place of death by those dates.
void termes_personne(TextesDates& t, const std::optional<Jour>& jour_acte, const DatesBase& d);

// The pass over the free texts of the persons (domicile, birthplace, place of death, origin,
// comment) and of the acts (notes, comment); the republican birth and death dates of the persons
// become Gregorian through calrep on the way. A text whose deciding date is missing or not a date
// stays as it is. A step of the pass that runs it (revision::etape); its progress in the wait window,
// no box. Without `individus`, the acts only (the clean-up pass has done the persons in its own walk).
BilanTermes vericom(ModulePartage& m, revision::Progression& p, bool individus = true);

// "au Mas, paroisse de Montvert": the place with its preposition, the word of the act's date and
// the commune with its own. Left in the composer's phrase_lieu_en_cours too. An empty commune
// code gives the place alone; an act missing, or whose date is not a date, gives no word; a
// commune missing gives no commune part.
QString misenforme_lieu(ModulePartage& m, const QString& lieu, const QString& code_commune, const QString& clef);

}  // namespace corrections
