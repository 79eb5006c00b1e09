#pragma once
// Procedures of the person side that other windows use without the entry window: the place
// pick-lists and a place shown on its row (the review window fills its own rows with them), and the
// first-name capitals (the bulk corrections rewrite stored first names with them).
#include <QString>

#include "saisie/ligne_lieu.h"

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

// A place of `lieux` with its commune, as a row shows it.
struct LieuConnu {
  QString code, libelle;  // of the place
  QString code_commune, commune, codedep;
};
// The place shown on the row; with `listes`, the communes of its département and the places of its
// commune listed too (a person loaded); without, the boxes alone (a witness copied).
void montre_lieu(ModulePartage& m, const LigneLieu& l, const LieuConnu& lieu, bool listes);

}  // namespace saisie
