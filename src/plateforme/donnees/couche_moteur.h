#pragma once
// The file layer under the engine for the program's connections: it passes every call to the system's
// layer and keeps which kind of file the last write refused for want of room was for, so that a full
// temporary folder is told as such rather than as a full disk under the base.
#include <QString>

namespace donnees {

// The layer's name for sqlite3_open_v2, registered on first use.
const char* coucheMoteur();
// True when the last write the engine could not make for want of room was to one of its temporary files
// (a sort, a statement journal), not to a base or its journal; told once, for the failure it explains.
bool pleinTemporaire();
// The folder where the engine writes its temporary files, found as the engine finds it, with the
// environment variable that named it (empty for the system's own folders).
struct DossierTemporaire {
  QString dossier;
  QString variable;
};
DossierTemporaire dossierTemporaireMoteur();

}  // namespace donnees
