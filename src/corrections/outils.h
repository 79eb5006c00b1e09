#pragma once
// Whole-base tools of the correction window that work on the persons of the local base: the ages
// written out, the capitals of the surnames that hold "...(", and the widowhood of the deceased
// taken from a comment. Each run is a pass of its own (revision/passe.h): whole, or nothing of it when
// the base refuses a write, its refusal told in a box.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "revision/maintenance.h"
#include "revision/passe.h"
#include "revision/progression.h"

class ModulePartage;
class Value;
struct FieldDef;

namespace corrections {

// A text field as stored: nothing for Null.
using Texte = std::optional<QString>;
// A stored value as a text field, and a text field as the value to store.
Texte texte_lu(const Value& v);
Value valeur_ecrite(const Texte& t);

// The size of the text column `nom` among `colonnes` (names compared without regard to case); 0
// for a column that is not text or not there.
int taille_colonne(const std::vector<FieldDef>& colonnes, const char* nom);

// An age typed as a count and a unit ("5h", "3 m.", "10 jours", "1H") written out ("5 heures",
// "3 mois", "10 jours", "1 heure"); nothing for any other age ("3 semaines", "1 mois et 3 jours",
// "majeur", "huit jours", "25 ans"), which stays as typed.
std::optional<QString> age_en_toutes_lettres(const QString& age);

// A surname holding "...(": what stands before the marker, with its first point, in capitals, the
// rest in lower case; nothing for any other surname.
std::optional<QString> nom_en_majuscules(const QString& nom);

// Rewrites every age that age_en_toutes_lettres writes out. An age that would not fit its column
// stays as it is and is reported at the end.
revision::Bilan formatage_ages(ModulePartage& m, revision::Progression& p);

// Rewrites every surname that nom_en_majuscules changes.
revision::Bilan majuscules_noms(ModulePartage& m, revision::Progression& p);

// The widowhood codes a deceased may receive.
bool code_veuvage(const QString& code);

// Asks the comment to look for, then the widowhood to write ("Quel texte", "Remplacé par dans
// veuvage défunt"): every person whose whole comment is that text (capitals aside) loses its
// comment and the deceased of its act (role 4) receives the widowhood. `demande` returns nothing
// for a cancelled box. A cancelled or empty first answer, or a cancelled second one, stops with
// nothing changed; a second answer that is not a widowhood code is refused.
revision::Bilan veuvages_deces(ModulePartage& m, revision::Progression& p,
                               const std::function<std::optional<QString>(const QString& invite)>& demande);

}  // namespace corrections
