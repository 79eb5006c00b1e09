#pragma once
// One place row of a person as the entry and the review windows show it: the département, the
// commune and the place picked from their lists, the free text, and the hidden codes of the
// commune and of the place. Both windows run the same rules on their rows.
#include <QString>
#include <optional>

class ComboBox;
class ModulePartage;
class TextBox;

namespace saisie {

struct LigneLieu {
  ComboBox& dep;
  ComboBox& com;
  ComboBox& lieu;
  TextBox& libre;
  TextBox& codecom;
  TextBox& codelieu;
};

// A département chosen: the row lists its communes.
void departement_choisi(ModulePartage& m, const LigneLieu& l);
// A commune chosen: its code, no place yet, and the places of the commune listed.
void commune_choisie(ModulePartage& m, const LigneLieu& l);
// The place shown, found by its label in the row's commune: its code; false (the code left) when
// the commune has no place of that label.
bool lieu_par_libelle(ModulePartage& m, const LigneLieu& l);
// A place left empty has code 0; true when it was empty.
bool lieu_vide(const LigneLieu& l);

// The code of the commune of that exact label in the département (the highest code when several);
// nothing when none.
std::optional<QString> code_commune(ModulePartage& m, const QString& libelle, const QString& codedep);
// The code of the place of that label in the commune; nothing when none.
std::optional<qint64> code_lieu(ModulePartage& m, const QString& code_commune, const QString& libelle);

}  // namespace saisie
