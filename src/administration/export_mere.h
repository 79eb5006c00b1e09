#pragma once
// The export of the local base for the society's mother base: the acts renumbered and their texts
// cleaned, each act's weight, web text and mark written, the lookup tables emptied, the file
// written into `export`, then the local base emptied.
//
// The preparation runs on a copy of the local base, written beside the export file and renamed to
// its name once complete: the local base is emptied only when the export file is in place, and a
// refusal or a failure at any step leaves the local base and any older export file as they were.
#include <QString>
#include <functional>
#include <vector>

#include "administration/pertes.h"
#include "demarrage/issue_passe.h"
#include "plateforme/donnees/value.h"
#include "revision/progression.h"

class Database;
class DialogService;
class ModulePartage;

namespace libelle {
class ComposeurLibelle;
struct Acte;
struct Personne;
}  // namespace libelle

namespace administration {

// A person of an act as its weight counts it.
struct PersonnePesee {
  qint64 typindiv = 0;
  Value comment;
};

// The weight of an act: one for each person of roles 1 to 11 or 32 to 47, plus half the witnesses
// (roles 12 to 31), rounded down, plus one when the act's notes and comment and the comments of
// those persons and witnesses hold together more than 50 characters. Other roles count nothing.
int valeur_acte(const Value& notes, const Value& comment, const std::vector<PersonnePesee>& personnes);

// The weight as it is stored in `valeuradh`: one blank, then the digits.
QString texte_valeur(int valeur);

// Prepares one act of `base` (its persons in role order, its mark `actif` and its rowid): `valeuradh`,
// `libacte` (the act's text composed for the web site by `composeur`) and `actif` ("O" unless "B"; a
// missing mark stays missing). An act without persons is left as it was (false).
bool prepare_acte_internet(Database& base, libelle::ComposeurLibelle& composeur, const libelle::Acte& acte,
                           std::vector<libelle::Personne> personnes, const Value& actif, const Value& rowid);

// Prepares every act of `base` in the order of its key; `apres_acte` is called after each.
void prepare_actes_internet(Database& base, libelle::ComposeurLibelle& composeur,
                            const std::function<void()>& apres_acte);

// The export file: "export\releves.mdb" when the three département general bases exist, else
// "export\releves" and the first ticked département box ("19", "23", "87") and ".mdb"; an empty
// path when no box is ticked.
struct DestinationExport {
  QString fichier;  // relative to the program folder; empty: none
  QString suffixe;  // "", "19", "23" or "87"
};
DestinationExport destination_export(const ModulePartage& m, bool c19, bool c23, bool c87);

// The export's outcome as a pass's: refused (its message empty when a step has already told why, or
// the user said no), failed, or done with its closing message.
struct ResultatExport : demarrage::IssuePasse {
  qint64 actes = 0;  // acts prepared
};

// Asked before an older export file is replaced when it holds acts that the new one does not bring
// (`fichier` the file replaced): true to go on.
using ConfirmeRemplacement = std::function<bool(const Pertes& pertes, const QString& fichier)>;

// The whole export: refused, with nothing changed, when an act is in edition, when the local base
// holds no act or acts of two communes, or when no destination can be named; given up, with nothing
// changed and nothing to tell, when `confirme` says no. On success the local base is back to the empty
// template.
ResultatExport exporte_base_mere(ModulePartage& m, revision::Progression& p, DialogService* dialogues,
                                 const DestinationExport& destination, const ConfirmeRemplacement& confirme = {});

}  // namespace administration
