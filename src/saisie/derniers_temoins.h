#pragma once
// The last twenty witnesses typed (table dertem), offered again by the entry window.
#include <QString>
#include <QStringList>
#include <optional>

#include "saisie/temoins.h"

class Database;

namespace saisie {

class DerniersTemoins {
 public:
  explicit DerniersTemoins(Database& base) : base_(base) {}
  // A queue, oldest first, that grows up to twenty rows; a witness already there (same surname
  // and first name, letter case included) is not added again.
  void ajoute(const QString& ref, const QString& nom, const QString& prenom);
  // The list as the window offers it: "prénom nom référence", the newest first.
  QStringList entrees();
  // The person an entry names, looked up among the stored persons then the working ones; nothing
  // when it is no longer there (or the entry is not in the list).
  std::optional<LignePersonne> personne(const QString& entree);

 private:
  Database& base_;
};

}  // namespace saisie
