#pragma once
// The surnames the persons bear and how many bear each, kept by the base itself in a table of
// their own (`comptes_noms`), so that the lists of surnames read one row per spelling instead of
// every person.
#include <vector>

#include "plateforme/donnees/ordre_textes.h"

class Database;

namespace demarrage {

// Makes the table of counts and what keeps it (filled from the persons) when the base lacks them.
bool tient_comptes_noms(Database& base);

// The surnames as "SELECT nom, Count(*) FROM individus GROUP BY nom ORDER BY nom" gives them: one
// group a name without regard to capitals, shown in its first spelling in binary order, in French
// order, the persons without a surname left out.
std::vector<TexteCompte> noms_groupes(Database& base);

}  // namespace demarrage
