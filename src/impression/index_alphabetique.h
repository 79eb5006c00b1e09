#pragma once
// The alphabetical index of a publication: its title page and legend, one row per groom,
// bride, child and deceased written to the scratch table transindividus, then the rows printed
// sorted by name and first name.
#include <QString>

#include "plateforme/donnees/value.h"

class Recordset;

namespace impression {

struct Contexte;

// "de la Tour" -> "Tour (de la)", "du Puy" -> "Puy (du)", "De Lage" -> "Lage (De)"; other
// names, and Null, unchanged.
QString regle_particule(const QString& nom);
Value regle_particule(const Value& nom);

// The printed texts of one index row (columns of transindividus).
struct TexteIndex {
  bool imprime = false;  // false for a row whose act type is no union, birth or death
  QString nom, relations, type;
};
TexteIndex texte_index(const Recordset& ligne);

// Title page, abbreviations, legend, rows written, first index page begun.
void prepare_index(Contexte& x);
// The rows printed, page after page.
void imprime_index(Contexte& x);

}  // namespace impression
