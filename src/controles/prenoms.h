#pragma once
// The first-name check: the values of one first-name column of the persons that the reference
// table `prenom` lacks, and the corrections (replace in every person, add or rename a reference
// name, split compound first names over the three columns).
#include <QString>
#include <QStringList>
#include <optional>

#include "demarrage/issue_passe.h"

class ModulePartage;

namespace controles {

// Column under check: "1" Prenom1, "2" Prenom2, anything else Prenom.
QString colonne_prenom(const QString& colonne_verifiee);

class VerificationPrenoms {
 public:
  explicit VerificationPrenoms(ModulePartage& m) : m_(m) {}

  // Distinct values of the column (in the query's order) missing from `prenom`, case ignored; a
  // missing value (Null) is an empty entry. `aucun` is set when `individus` is empty.
  QStringList valeurs_a_verifier(const QString& colonne_verifiee, bool* aucun = nullptr);
  // The reference names in key order.
  QStringList noms_de_reference();
  // The last person in key order whose column holds `valeur`: its surname and its act's key.
  struct Porteur {
    QString nom, codacte;
  };
  std::optional<Porteur> porteur(const QString& colonne_verifiee, const QString& valeur);
  // Every person whose column holds exactly `valeur` takes `nouveau`; the number changed.
  long long remplace(const QString& colonne_verifiee, const QString& valeur, const QString& nouveau);
  // Renames the reference name `ancien`; nothing when it is empty, names no row, or when
  // `nouveau` is empty or already names another row. True when renamed.
  bool renomme_reference(const QString& ancien, const QString& nouveau);
  // Adds `valeur` to the reference names, its sex empty; nothing when empty or already there.
  bool ajoute_reference(const QString& valeur);
  // Splits the compound first names: Prenom into Prenom and Prenom1 when Prenom1 is empty, then
  // Prenom1 into Prenom1 and Prenom2 when Prenom2 is empty.
  void dedouble();
  // What the correction window does before it opens the check: the blanks at both ends of the
  // surnames and first names of every person, and of the reference names, removed. A reference
  // name whose trimmed form is already in the table keeps its blanks (two rows cannot share a
  // key): those names are returned.
  QStringList retire_blancs();

 private:
  void dedouble_colonne(const QString& source, const QString& cible);
  ModulePartage& m_;
};

// The two whole-base passes of the check, each in one unit of work: whole, or nothing of them and the
// outcome says why. retire_blancs returns the reference names kept with their blanks in `gardes`.
demarrage::IssuePasse retire_blancs(ModulePartage& m, QStringList& gardes);
demarrage::IssuePasse dedouble_prenoms(ModulePartage& m);

}  // namespace controles
