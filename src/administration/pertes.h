#pragma once
// What the administration's buttons would lose for good: the acts compared with those of the general base
// (demarrage/pertes.h: the contents, the counts and the question).
#include "demarrage/pertes.h"

namespace administration {

using demarrage::absents_de;
using demarrage::confirme_perte;
using demarrage::contenu_acte;
using demarrage::ContenuActe;
using demarrage::contenus_actes;
using demarrage::contenus_choisis;
using demarrage::ContenusActes;
using demarrage::Pertes;
using demarrage::pertes_face_a;
using demarrage::question_perte;
using demarrage::remplacees_par;

// A loss question answered "Oui" before a button writes: what it accepted, and how to ask it again.
struct QuestionPerte {
  Pertes acceptees;
  // Asked while the unit of work that writes holds the files (demarrage::confirme_perte_tenue: nothing
  // committed before the box). None: nothing asked again.
  std::function<bool(const Pertes&)> confirme;
  // The files the question counted, as they were just before its count: when none has changed by the time they
  // are held, nothing more can go and they are not counted again (seconds on a big base).
  CountedFiles comptes;
  // Counted again by `compte` once the unit of work that writes holds the files it reads and writes
  // (Database::holdForWriting) up to its end: when more would go than the user accepted, asked again naming
  // it, the files still held, so that this count is final. False on "Non".
  bool reconfirme(const std::function<Pertes()>& compte);
};

// "Vider la base en cours": the local acts compared with the general base's (every one lost when it is
// not open).
Pertes pertes_au_vidage(ModulePartage& m);
// The same, read through `locale` and `generale` (none: not open), held while the base is replaced.
Pertes pertes_au_vidage(ModulePartage& m, Database& locale, Database* generale);
// Deleting the act `clef` of `b` (a mutual-help base) loses it unless the local or the general base
// holds the same content, under whatever key; counted under its commune (that of its event), as changes when
// one of them holds another version under the same key.
Pertes pertes_hors_de(ModulePartage& m, Database& b, const QString& clef);
// The export file `ancien` replaced by the prepared file `nouveau`: its acts whose key the new file does
// not bring, compared with the general base (an act it holds under the same key, in the same version, is
// not lost), and those the new file brings in another version (replaced by the local base's, unless the
// general base keeps the older one). Nothing when the older file cannot be read as a base.
Pertes pertes_du_fichier_remplace(ModulePartage& m, const QString& ancien, const QString& nouveau);
// The same, the older file read through `ancien` (a hold on it).
Pertes pertes_du_fichier_remplace(ModulePartage& m, Database& ancien, const QString& nouveau);

}  // namespace administration
