#pragma once
// A gesture of several steps stopped between its steps: the program killed right after each commit the gesture
// makes (once the engine has removed the transaction's journal), as a power cut there would stop it; the files it
// leaves lose no act that the whole gesture keeps.
#include <QStringList>

#include "programme/sans_perte/sequences.h"

namespace sans_perte {

// The exchange's button clicked answering "Oui", stopped after each of its commits, each stop in a process of
// its own; the faults: the acts lost at a stop that the whole gesture keeps.
QStringList coupe(const Echange& e);

}  // namespace sans_perte
