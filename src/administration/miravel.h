#pragma once
// The export to the sibling program Miravel: the four tables actes1, rmque, noms and cmpt of the
// local base emptied and refilled from its acts.
#include <QString>

#include "plateforme/donnees/recordset.h"
#include "revision/progression.h"

class Application;
class ModulePartage;

namespace administration {

// "Lorvane-->Miravel-Ostelin": the warning, then the four tables refilled.
void envoi_miravel(Application& app, ModulePartage& m);
// "Miravel-Ostelin-->Lorvane": the warning and nothing else.
void retour_miravel(Application& app);

// One spouse written into noms then cmpt; `personne` stands on the spouse's row and is not moved. A trade
// code that names none is told to `p`.
void ecrit_noms_cmpt(revision::Progression& p, ModulePartage& m, Recordset& noms, Recordset& cmpt,
                     const Recordset& personne, const QString& type_indi);

// Registers both buttons' links of the main menu.
void enregistre_miravel(Application& app, ModulePartage& m);

}  // namespace administration
