#pragma once
// Moves of part of a commune between the local base and the département's general base: one act
// category over a span of years (extraction, then replacement of the same key ranges), and one act
// type over a span of years (added or replaced).
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "administration/pertes.h"
#include "demarrage/issue_passe.h"
#include "revision/progression.h"

class ModulePartage;

namespace administration {

// A year as the panes take it: exactly four digits.
bool annee_en_chiffres(const QString& t);

// ---- Partial extraction and partial replacement ----

// Refusal shared by both: acts of two communes in the local base (no exception for the
// département pseudo-communes). Empty when none.
QString refus_deux_communes(ModulePartage& m);
// The commune code of a commune-list item ("libellé  code"), empty when no commune matches it.
QString code_de_l_item(ModulePartage& m, const QString& item_listecom);
// The categories that the general base holds for a commune pattern, each once, in the order of
// the types found.
QStringList categories_generales(ModulePartage& m, const QString& motif);
// The refusal of the category or of a year typed in the pane; empty when it passes.
QString refus_categorie(const QString& categorie);
QString refus_annee_debut(const QString& debut);
QString refus_annee_fin(const QString& fin);
// Copies into the local base the acts (and their persons) of the category's types of the commune
// between the two years, and records the span; one unit of work over both bases.
demarrage::IssuePasse extraction_partielle(ModulePartage& m, const QString& code, const QString& categorie,
                                           const QString& debut, const QString& fin, revision::Progression& p);

// The span recorded by a partial extraction: first and last year as stored (characters 1-4, 6-9).
std::pair<QString, QString> etendue_enregistree(ModulePartage& m);
// The refusal of a recorded span whose years are not four digits; empty when both are.
QString refus_etendue(const QString& debut, const QString& fin);
// What the partial replacement over the span would delete for good: the general base's acts in its
// ranges that the local base lacks, or holds in another version.
demarrage::Pertes perdus_au_remplacement_partiel(ModulePartage& m, const QString& debut, const QString& fin);
// The same read through `locale` and `generale` (the general base attached to the local one).
demarrage::Pertes perdus_au_remplacement_partiel(ModulePartage& m, Database& locale, Database& generale,
                                                 const QString& debut, const QString& fin);
// Deletes from the general base, for each act type of the local base, the commune's acts and persons
// of the span; appends every local act and person; empties the local acts and persons and clears the
// recorded span. `categorie` is told the category of each type as it goes, `p` each step. After a loss
// question, what it deletes is counted again in its unit of work (`question`).
demarrage::IssuePasse remplacement_partiel(ModulePartage& m, const QString& debut, const QString& fin,
                                           revision::Progression& p,
                                           const std::function<void(const QString&)>& categorie = {},
                                           QuestionPerte* question = nullptr);

// ---- Transfers by act type and years ----

// The messages of the fields of the pane that fail, in the order type, first year, last year.
QStringList controle_type_annees(const QString& liac, const QString& debut, const QString& fin);
// Moves the current commune's acts of type `type` between the two years, with the persons of those
// acts, from the local base to the general base; `remplace` first deletes the same selection there.
// Refused when no commune is current or the general base already holds a key; done once committed. A
// replacement after a loss question counts again what it deletes in its unit of work (`question`).
demarrage::IssuePasse transfert_par_type(ModulePartage& m, bool remplace, const QString& type, const QString& debut,
                                         const QString& fin, revision::Progression& p,
                                         QuestionPerte* question = nullptr);

}  // namespace administration
