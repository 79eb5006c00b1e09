#pragma once
// The rules of the persons' roles and of the witnesses in the entry window, without the window:
// the surname a role takes from another, the witnesses of another act copied into the act being
// typed (the last witnesses offered again are derniers_temoins.h).
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "plateforme/donnees/database.h"

class Recordset;

namespace saisie {

// A person's row by lower-case column name.
using LignePersonne = std::map<QString, Value>;
LignePersonne lit_personne(Recordset& t);

// The role whose surname a role opened without one proposes: the child's father and the child
// give theirs to each other, the groom's, the bride's and the deceased's fathers take theirs;
// 0 for any other role.
int role_donnant_le_nom(int role);

// A person with a first name needs one of the sexes "M", "F" and "?".
bool sexe_accepte(const QString& sexe);

// The witnesses of another act copied into the act of the working tables.
class TemoinsDUnAutreActe {
 public:
  explicit TemoinsDUnAutreActe(Database& base) : base_(base) {}
  // The act of the working tables has witnesses already: none is copied.
  bool acte_a_des_temoins();
  // The stored act of `type` with this year and number; nothing when there is none or several.
  std::optional<QString> par_numero(const QString& type, const QString& annee, qint64 numero);
  // The stored act of `type` `decalage` places after `clef` (before when negative), in date
  // order, a date that cannot be read last; nothing when out of range or `clef` is not stored.
  std::optional<QString> par_rang(const QString& type, const QString& clef, qint64 decalage);
  // Copies the witnesses of `source` into the working tables under `clef`, numbered from N°1
  // in their order; the number copied, none when `source` has none or more than twenty.
  int copie(const QString& source, const QString& clef);

 private:
  Database& base_;
};

}  // namespace saisie
