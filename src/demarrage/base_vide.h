#pragma once
// The local base put back to the empty template ("Vider la base en cours", the end of an export), and an
// export for the mother base that stopped between writing its file and emptying the local base.
#include <QString>
#include <optional>

#include "demarrage/pertes.h"
#include "plateforme/donnees/database.h"

class Application;
class ModulePartage;

namespace demarrage {

// The local base replaced, whole, by a copy of the empty template `basevide/releves.mdb` (only a sound
// one), which is only read; the module's recordsets open on it. A failure leaves the local base as it was
// and throws a DbError that says why (a full disk: "le disque est plein").
void remet_base_vide(ModulePartage& m);
// The template copied over the local base, closed, through the engine (in place: a connection another program
// has open on the base reads the template next); false when it could not be, the base as it was.
bool copie_base_vide(ModulePartage& m);

// An export for the mother base that wrote its file and stopped before emptying the local base (a kill, a
// failure): both then hold the acts. The export leaves a mark beside the local base (bdd/releves.exportee)
// from just before its file is put in place until the local base is emptied.
struct ExportInterrompu {
  QString fichier;  // the export file, absolute
  QString commune;
  qint64 actes = 0;
  // The acts the export read from the local base for the file, by key, as they were then (the file holds them
  // renumbered and prepared); none for a mark that does not say (the whole local base went into the file).
  std::optional<ContenusActes> exportes;
  // A mark of an older version, whose digests were its process's own: it names the acts exported, but cannot
  // tell whether the local base still holds them as they were.
  bool empreintes_perdues = false;
};

// The mark, written before the file is put in place (`en_place` false: the file as it stands then, unknown when
// there is none) and again once it is (the file as the export left it: its length and change counter), with
// what it holds. False when the mark cannot be written.
bool note_export(const ModulePartage& m, const QString& fichier, const FileStamp& empreinte, bool en_place,
                 const QString& commune, qint64 actes, const ContenusActes& exportes);
void oublie_export(const ModulePartage& m);
// The export the mark tells of, when its file stands as the export wrote it and the local base (open) still holds
// acts. A mark that tells of nothing more (the file never put in place or replaced since, the base emptied) goes.
std::optional<ExportInterrompu> export_interrompu(ModulePartage& m);

// When an export stopped so (export_interrompu), asks whether to finish it, saying which file holds what: "Oui"
// takes out of the local base what the export put in the file. What the local base holds that the file lacks (an
// act added or changed since, by another program) is named first, with its commune, and goes only on a "Oui" to
// that question (the local base is then emptied as the export would have). Either answer to the first question
// forgets the mark: the user has been told. True when the local base was changed.
bool propose_fin_export(Application& app, ModulePartage& m);

}  // namespace demarrage
