#pragma once
// Procedures of the person side that other windows use without the entry window: the place
// pick-lists (the review window fills its own lists with them) and the first-name capitals
// (the bulk corrections rewrite stored first names with them).
#include <QString>

class ComboBox;
class ModulePartage;

namespace saisie {

// Empties the combo (list and text) and lists the communes of the département, by label.
void charge_liste_communes(ModulePartage& m, ComboBox& liste, const QString& departement);
// Empties the combo (list and text) and lists the places of the commune, by label, without the
// placeholder "libre".
void charge_liste_lieux(ModulePartage& m, ComboBox& liste, const QString& code_commune);
// Capital initials (after a blank or a hyphen), the first " et " and " ou " in lower case;
// left in texte_majuscule too. An empty text gives an empty text.
QString mise_en_forme_prenom(ModulePartage& m, const QString& texte);
// The same without the module.
QString forme_prenom(const QString& texte);

}  // namespace saisie
