#pragma once
// The persons of given roles joined to each person of a read by the key of its act, in the same read:
// one seek in the persons' key index each, instead of a search per row.
#include <QString>
#include <vector>

namespace saisie {

struct PersonnesJointes {
  QString colonnes;   // ", jK.ref, jK.nom, jK.prenom" for the K-th role, to follow the read's own columns
  QString jointures;  // individus joined to its act (actes), then to the persons of each role
};

PersonnesJointes personnes_jointes(const std::vector<int>& roles);

}  // namespace saisie
