#pragma once
// One frame for a long pass over the base: a name, one unit of work, the wait window of its progress,
// and one outcome told after the commit.
//
//   revision::ProgressionFenetre p(app());
//   revision::passe(m_, p, QStringLiteral("Moulinettes diverses"), [&](revision::Progression& q) {
//     q.ouvre(QStringLiteral("Renumérotation des actes"), QStringLiteral("en cours"));
//     ...                                  // writes; q.information(...) is shown after the commit
//     if (rien_a_faire) throw revision::Refus(QStringLiteral("Aucun acte en base"));
//   });
//
// The pass is done when `f` returns and the commit went through: then its messages are shown, in order.
// It is refused when `f` throws Refus (a step it ran refuses so, in the step's words), and fails when it
// throws a DbError: then nothing it wrote stays, its other messages are dropped, and one box says why and
// that the base is as it was. A kill at any moment leaves the base as before the pass.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "demarrage/issue_passe.h"
#include "plateforme/donnees/value.h"
#include "revision/maintenance.h"
#include "revision/progression.h"

class Database;
class ModulePartage;

namespace revision {

// The pass's unit of work and outcome (demarrage/issue_passe.h), under the frame's names.
using demarrage::base_telle_quelle;
using demarrage::Etendue;
using demarrage::execute_passe;
using demarrage::IssuePasse;
using demarrage::message_echec;
using demarrage::Refus;

IssuePasse passe(ModulePartage& m, Progression& p, const QString& nom, const std::function<void(Progression&)>& f);

// A pass that tells its outcome in words of its own (a transfer, an import) uses the unit alone:
// execute_passe(m, nom, f) returns the outcome without a box, the wait window being the caller's.

// One step of a pass, a part of the pass's unit of work on `base` (a step that other passes also run: the
// renumbering of the acts in the clean-up and in the export): a Refus or a DbError inside it undoes its
// part, then refuses the whole pass in the step's words, thrown as a Refus ("<refus> : <why> La base est
// restée telle qu'elle était.", said once when the why is a step's own refusal).
void etape(Database& base, const QString& refus, const std::function<void()>& f);

// The columns of one row of `table` that a pass changed, written by the row's rowid: each value
// checked and converted for its column as a recordset's update does it (a text too long for its
// column is refused with the same error). Nothing is written without a column.
using Colonnes = std::vector<std::pair<QString, Value>>;
void ecrit_colonnes(Database& base, const QString& table, const Value& rowid, const Colonnes& colonnes);

}  // namespace revision
