#pragma once
// The progress of the maintenance passes (demarrage/progression.h), under the frame's names, and the
// wait window's lines of their walks.
#include <QString>

#include "demarrage/progression.h"

namespace revision {

using demarrage::Progression;
using demarrage::ProgressionFenetre;
using demarrage::ProgressionMuette;

// The wait window's line of a walk over rows: "12 enregistrements traités sur 40 dont 3 modifiés"
// (`milieu` with its blanks).
QString ligne_progression(qint64 faits, const char* milieu, qint64 total, qint64 modifies);
// The same with " Enregistrements parcourus sur ".
QString enregistrements_parcourus(qint64 faits, qint64 total, qint64 modifies);

}  // namespace revision
