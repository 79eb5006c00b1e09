#pragma once
// The one builder of the tests' acts and persons. An act is made from its key ("87085 M17800012":
// commune, type, year, number), a person from its act and its role (`domaine::Role`, a witness by
// `domaine::role_temoin(n)`), its ref the key followed by the role; any column given replaces the
// default or is added. Rows go straight into the stored tables, or into the working tables of the
// act being typed:
//
//   ActeEssai(clef, {{"dateacte", "12/05/1780"}})
//       .personne(domaine::epoux, {{"nom", "D'Aubigné"}, {"prenom", "Jean"}})
//       .personne(domaine::role_temoin(1), {{"nom", "Martin"}})
//       .ecris(base);
#include <QString>
#include <utility>
#include <vector>

#include "commun/rangees.h"

class ActeEssai {
 public:
  enum Tables { stockees, de_travail };

  explicit ActeEssai(const QString& clef, const Colonnes& colonnes = {})
      : clef_(clef),
        acte_{{"clef", Value(clef)},
              {"comacte", Value(clef.left(6).trimmed())},
              {"typeacte", Value(clef.mid(6, 1))},
              {"annee", Value(clef.mid(7, 4))},
              {"numero", Value(clef.mid(11, 4).toInt())}} {
    remplace(acte_, colonnes);
  }

  // A person of the act in `role`.
  ActeEssai& personne(int role, const Colonnes& colonnes = {}) {
    Colonnes c = colonnes_personne(clef_, role);
    remplace(c, colonnes);
    personnes_.push_back(std::move(c));
    return *this;
  }

  // The act and its persons, written into `actes` and `individus` (or `transactes` and `transindividus`).
  void ecris(Database& b, Tables tables = stockees) const {
    ligne(b, tables == stockees ? QStringLiteral("actes") : QStringLiteral("transactes"), acte_);
    ecris_personnes(b, tables);
  }
  // Only the persons, for an act already in the base.
  void ecris_personnes(Database& b, Tables tables = stockees) const {
    for (const Colonnes& p : personnes_)
      ligne(b, tables == stockees ? QStringLiteral("individus") : QStringLiteral("transindividus"), p);
  }

  // A person's coded columns (profession, domicile, places, origin, relationship) at 0, as a person
  // typed without them is stored.
  static Colonnes codes_nuls() {
    return {{"metier", Value(0)},    {"domicile", Value(0)}, {"lieunais", Value(0)},
            {"lieudeces", Value(0)}, {"origine", Value(0)},  {"parente", Value(0)}};
  }
  // The columns every person row starts from.
  static Colonnes colonnes_personne(const QString& clef, int role) {
    return {{"ref", Value(clef + QString::number(role))}, {"codacte", Value(clef)}, {"typindiv", Value(role)}};
  }

 private:
  QString clef_;
  Colonnes acte_;
  std::vector<Colonnes> personnes_;
};
