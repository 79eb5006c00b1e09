#pragma once
// "Moulinettes diverses": the general clean-up pass over the whole local base. One walk over the
// persons rewrites the titles typed into the first names as the qualité, formats the first names,
// writes out the abbreviated qualités and the titles of the comments, trims the comments and the
// surnames and reports the places given both as a code and as a free text; then the empty event
// communes of the acts are filled, the acts renumbered, "paroisse" and "commune" put in line with
// the dates, and the quotes and semicolons removed.
#include <QString>
#include <QStringList>
#include <optional>

#include "corrections/outils.h"
#include "revision/maintenance.h"
#include "revision/progression.h"

class ModulePartage;

namespace corrections {

// The first names and the qualité of one person.
struct Prenoms {
  Texte qualite, prenom, prenom1, prenom2;
  bool operator==(const Prenoms&) const = default;
};

// The 26 title rules, in order, on the first name as each rule finds it: a title typed into the
// first name ("Sr Jean", "Mme Marie", "Sgr" alone) goes to the qualité, and leaves the first name
// (a title standing alone shifts the first names: Prenom1 to Prenom, Prenom2 to Prenom1).
void regles_titres_prenom(Prenoms& p);

// Capital initials for the three first names; a Null first name becomes "...", one beginning with
// "..." stays, and so does a second first name beginning with a comma.
void forme_prenoms(Prenoms& p);

// An abbreviated qualité ("mr", " MME ", "Sgr") written out ("Monsieur", "Madame", "Seigneur");
// nothing for any other.
std::optional<QString> qualite_ecrite(const QString& qualite);

// The titles of a comment written out: "sr Jean, fils du sgr de Laval" gives "Sieur Jean, fils
// du Seigneur de Laval" (the first occurrence of each abbreviation).
QString titres_commentaire(const QString& commentaire);

// A comment without its outer blanks, and without one comma when it begins with one.
QString commentaire_rogne(const QString& commentaire);

// The places of one person held both as a code of `lieux` and as a free text, as the messages
// that report them, in the order domicile, birth, death, origin.
struct Lieux {
  qint64 domicile = 0, lieunais = 0, lieudeces = 0, origine = 0;
  Texte libredom, librenais, libredcd, libreori;
};
QStringList conflits_lieux(const Lieux& l, const QString& codacte);

// What the person walk did.
struct BilanNettoyage : revision::Bilan {
  qint64 personnes = 0;
  QStringList conflits;    // one message per place in conflict, in the order of the persons' keys
  QStringList trop_longs;  // texts that would not fit their column, left as they were
};

// The person walk alone: every person in one pass, only the rows that change written, a step of the
// pass that runs it (revision::etape: a write the base refuses refuses that pass). The place conflicts and the texts
// too long for their column are returned, not shown. With `avec_termes`, the persons' part of the wording pass
// (vericom) is done in the same walk.
BilanNettoyage nettoyage_individus(ModulePartage& m, revision::Progression& p, bool avec_termes = false);

// The empty event communes of the acts filled with the act's commune; the acts filled.
qint64 remplit_lieux_evenements(ModulePartage& m);

// The whole clean-up pass as the button runs it, from the wait window to "Terminé!!!".
revision::Bilan moulinettes_diverses(ModulePartage& m, revision::Progression& p);

// The report of the texts left as they were because they would not fit their column (the first
// fifty named), or an empty text.
QString rapport_trop_longs(const QStringList& trop_longs);

}  // namespace corrections
