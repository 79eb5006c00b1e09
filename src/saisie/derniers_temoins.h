#pragma once
// The last twenty witnesses typed (table dertem), offered again by the entry window.
#include <QString>

class ModulePartage;

namespace saisie {

class DerniersTemoins {
 public:
  explicit DerniersTemoins(ModulePartage& m) : m_(m) {}
  // A queue, oldest first, that grows up to twenty rows; a witness already there (same surname
  // and first name, letter case included) is not added again.
  void ajoute(const QString& ref, const QString& nom, const QString& prenom);

 private:
  ModulePartage& m_;
};

}  // namespace saisie
