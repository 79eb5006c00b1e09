#pragma once
// What a start does before the first window: one program per program folder, no litter left by
// an interrupted copy, the folder laid out.
#include <QString>
#include <QStringList>
#include <memory>

#include "plateforme/fichiers/fichiers.h"

class Application;

namespace demarrage {

// The message of a start refused because the folder is in use.
QString message_dossier_occupe(const QString& dossier);

// What a killed program left: the export working folders (export/.basemere-*), and in bdd/, bdd-gen/, export/
// and sauve/ the journals (played back when hot) and super-journals of transactions that never ended; those of a
// base another program is writing are that program's, and stay. Only with the folder held. The files and
// folders removed.
QStringList nettoie_restes(const fichiers::DossierProgramme& dossier);

// Holds the program folder for this process (in `verrou`, kept for the whole run), removes the
// temporary files that an interrupted copy, compaction or first start left beside their target,
// and lays out a missing or incomplete folder (its failure told in French). Returns false,
// after telling the user and without changing anything, when another running copy of the
// program holds the folder.
bool debut_programme(Application& app, const fichiers::DossierProgramme& dossier,
                     std::unique_ptr<fichiers::VerrouDossier>& verrou);

}  // namespace demarrage
