#pragma once
// A gesture of several steps stopped between its steps: the program killed right after each commit the gesture
// makes (once the engine has removed the transaction's journal) and right after each file it puts in place or
// removes (a copy renamed onto its name, a mark written or taken away), as a power cut there would stop it; the
// files it leaves lose no act that the whole gesture keeps.
#include <QStringList>
#include <vector>

#include "programme/sans_perte/sequences.h"

namespace sans_perte {

// The gestures stopped: those that replace, swap or empty the local base, the backup written, the moves of
// the mutual-help window and the correction window's passes that move or retype acts, each with acts to write.
std::vector<Echange> coupees();

// The gesture's button clicked answering "Oui", stopped after each of its steps, each stop in a process of
// its own; the faults: the acts lost at a stop that the whole gesture keeps, and a gesture that writes nothing.
QStringList coupe(const Echange& e);

}  // namespace sans_perte
