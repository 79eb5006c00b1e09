#pragma once
// The working copy of the act being typed: the one row of `transactes` and the persons of
// `transindividus`, written from the window, read back when an act is resumed, and stored into
// `actes` and `individus` by "Ranger l'acte".
#include <QString>
#include <QStringList>
#include <optional>

#include "saisie/sources_saisie.h"

namespace saisie {

// The act header as the window holds it.
struct ActeTravail {
  QString clef, comacte, typeacte, annee, numero, dateacte, heureacte, jev;
  bool cejour = false;  // the box "aff" ticked
  QString dateven, heureven, datecomp, lieueven, notaire, notes, comment, photo;
  QString actif;  // "P": marked for verification; read back as stored
};

// One place of a person: a code of `lieux`, or a free text (the text wins when not blank).
struct LieuTravail {
  QString code, libre;
  bool operator==(const LieuTravail&) const = default;
};

// A person of the act as the window holds it.
struct PersonneTravail {
  QString ref, clef;
  QString role;
  QString qualite, nom, prenom, prenom1, prenom2, surnom, sexe, age, majeur, defunt, metier;
  LieuTravail domicile, naissance, deces, origine;
  QString datenais, datedeces, parente, veuvage, signatures, comment;
  bool operator==(const PersonneTravail&) const = default;
};

// Whether anything of a person was typed since `ouverte` was shown, its key and first name aside.
bool personne_tapee(PersonneTravail ouverte, PersonneTravail lue);

class CopieTravail {
 public:
  explicit CopieTravail(const SourcesSaisie& s) : s_(s) {}

  // Writes the act row (the working tables hold one act).
  void ecrit_acte(const ActeTravail& a);
  // The verification mark cannot be set on a commune partly extracted.
  bool extraction_partielle();
  // Notes in Technique that acts are marked for verification.
  void note_verification();
  // Writes a person, under its `ref`.
  void ecrit_personne(const PersonneTravail& p);
  bool personne_existe(const QString& ref);
  // Removes a person from the working and the stored tables.
  void efface_personne(const QString& ref);

  // The act row, its event date of eight digits rewritten with slashes; nothing when empty.
  std::optional<ActeTravail> lit_acte();
  // Copies the stored act `clef` and its persons into the working tables.
  void charge(const QString& clef);
  // Copies the working tables into `actes` and `individus`, column by column; false when they
  // hold no act. The surnames the persons had in `individus` before (none for a new person)
  // and have now go to `anciens` and `nouveaux`.
  bool range(QStringList* anciens = nullptr, QStringList* nouveaux = nullptr);
  // Empties the working tables.
  void vide();

 private:
  SourcesSaisie s_;
};

}  // namespace saisie
