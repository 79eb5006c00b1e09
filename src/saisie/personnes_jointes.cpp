#include "saisie/personnes_jointes.h"

namespace saisie {

PersonnesJointes personnes_jointes(const std::vector<int>& roles) {
  PersonnesJointes p{QString(), QStringLiteral("individus INNER JOIN actes ON individus.codacte = actes.Clef")};
  for (size_t k = 0; k < roles.size(); ++k) {
    const QString j = QStringLiteral("j%1").arg(k);
    p.colonnes += QStringLiteral(", %1.ref, %1.nom, %1.prenom").arg(j);
    // A person's key is its act's key followed by its role; the act's key is never Null here.
    p.jointures = QStringLiteral("(%1) LEFT JOIN individus AS %2 ON %2.ref = individus.codacte || '%3'")
                      .arg(p.jointures, j)
                      .arg(roles[k]);
  }
  return p;
}

}  // namespace saisie
