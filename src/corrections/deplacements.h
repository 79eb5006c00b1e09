#pragma once
// The acts selected for verification (mark "P") moved, with their persons, into the mutual-help
// base of a département, under the département's pseudo-commune ("Actes-->87000",
// "Actes-->19000").
#include <QString>
#include <QStringList>

#include "demarrage/issue_passe.h"

class ModulePartage;

namespace corrections {

// Refused: nothing moved (an act being typed, the mutual-help base that cannot be opened). Failed: an
// error of a base stopped the moves part-way (those before it stay moved unless it undid the whole action).
// `message` is the box shown at the end in every case: "Terminé!!! 12 actes transférés!!", then what stayed
// and why.
struct BilanDeplacement : demarrage::IssuePasse {
  int transferes = 0;
  QStringList refus;  // one line for each marked act that stays in the local base
};

// Moves every act marked "P" whose commune belongs to département `departement` ("19" or "87")
// into bdd/<departement>000.mdb. Each act moves with its persons as one step of the action (both bases),
// keeps its commune in `comacte`, loses its mark there, and takes the next number of its type
// and year; it is then deleted from the local base by its key. An act of another département,
// or one for which no number is left, stays marked in the local base and is reported. Nothing is
// done when the mutual-help base is missing or an act is being typed. The pending-verification
// setting ("verifacte") is cleared when it holds "O" or "N" and no act stays marked.
BilanDeplacement deplace_actes_marques(ModulePartage& m, const QString& departement);

}  // namespace corrections
