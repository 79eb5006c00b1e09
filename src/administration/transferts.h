#pragma once
// Moves of a commune's acts between the local base and the département's general base, and the
// situation of both bases shown by the administration window.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "administration/pertes.h"
#include "demarrage/issue_passe.h"
#include "plateforme/donnees/database.h"
#include "revision/progression.h"

class ModulePartage;

namespace administration {

// The window opens with the département's general base; without it the general side stays empty.
bool generale_ouverte(ModulePartage& m);
// The commune pattern of a code: the code and " *" for a five-character code, else the code and "*".
QString motif_de_commune(const QString& code);

// The summary of the bases for the administration window. `andebut` and `anfin` restrict the local
// lines to a span of years when both are four-digit numbers.
struct Situation {
  bool actes = false;  // the local base holds acts
  QString lcom, situbase, situtotal;
};
Situation situation_bases(ModulePartage& m, const QString& andebut, const QString& anfin);

// The items of the commune list (general base) and of the type list (local base).
QStringList communes_generales(ModulePartage& m);
QStringList types_locaux(ModulePartage& m);
// First and last year of a type of the local base ("" when none).
std::pair<QString, QString> annees_du_type(ModulePartage& m, const QString& type);

// The first key of the acts (or persons) that `source` would copy and `cible` already holds, named
// in the refusal message; empty when none. Keys LIKE `sauf` in the target are not counted (they are
// deleted first by a replacement).
QString premiere_collision(Database& source, Database& cible, const QString& where_actes,
                           const QString& where_individus, const Params& params, const QString& sauf = QString());
QString message_collision(const QString& clef);
// The writes of a move as one step. A key that the target base already holds stops them: they are
// undone, and the refusal names the first key that `collision` finds, looked for only then (walking
// every key beforehand would cost more than the copy itself). Empty once written.
QString sans_collision(Database& base, const std::function<void()>& ecritures,
                       const std::function<QString()>& collision);

// The whole-commune moves on a general base attached to the local one. Each runs inside the unit
// of work of its caller, tells each of its steps as it begins to `p` ("Extraction des actes en cours!!!"),
// and returns a refusal, or empty once everything is written. Adding and
// replacing move the acts alone: their callers first copy the transcriber records (maj_lieux).
QString extrait_commune(Database& local, Database& generale, const QString& code, revision::Progression& p);
QString ajoute_commune(Database& local, Database& generale, revision::Progression& p);
QString remplace_commune(Database& local, Database& generale, const QString& code, revision::Progression& p);

// The guards of adding and replacing (two communes, partial extraction): a refusal, or empty.
QString refus_transfert(ModulePartage& m);

// Runs `f` on the general base attached to the local one, in one unit of work over both files.
// A refusal that `f` returns, or an error, leaves both unchanged. `avant`, when given, runs first in that unit,
// both files held against other writers, before anything is written: false gives up, nothing written and
// nothing to tell.
demarrage::IssuePasse sur_les_deux_bases(ModulePartage& m, const QString& nom,
                                         const std::function<QString(Database& local, Database& generale)>& f,
                                         const std::function<bool(Database& local, Database& generale)>& avant = {});

// The whole-commune handlers' work: refused or failed with the text to show, or done.
demarrage::IssuePasse extraction(ModulePartage& m, const QString& item_listecom, revision::Progression& p);
// Adding and replacing tell their steps, and the copy of the transcriber records, to `p`.
demarrage::IssuePasse ajout(ModulePartage& m, revision::Progression& p);
// A replacement after a loss question counts again what it deletes in its unit of work (`question`).
demarrage::IssuePasse remplacement(ModulePartage& m, revision::Progression& p, QuestionPerte* question = nullptr);
// "Vider la base en cours": the local base back to the template.
void reinitialise_base_locale(ModulePartage& m);

// What a button would delete for good: the acts of the general base that no other base holds, and those it
// replaces by another version, by commune code, their keys and the file of the general base.
using ActesParCommune = demarrage::Pertes;
// What the replacement of the local commune in the general base would delete for good.
ActesParCommune perdus_au_remplacement(ModulePartage& m);
// The same read through `locale` and `generale` (the general base attached to the local one).
ActesParCommune perdus_au_remplacement(ModulePartage& m, Database& locale, Database& generale);
// The same for the replacement of one type of act over years (the selection of transfert_par_type).
ActesParCommune perdus_au_remplacement_par_type(ModulePartage& m, const QString& type, const QString& debut,
                                                const QString& fin);
ActesParCommune perdus_au_remplacement_par_type(ModulePartage& m, Database& locale, Database& generale,
                                                const QString& type, const QString& debut, const QString& fin);

}  // namespace administration
