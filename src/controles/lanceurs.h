#pragma once
// What starts the checks: the coherence report for the main menu and the main window, and the
// handlers of the windows that later subsystems build (the administration window's frame
// "Préparation pour base mère" and the correction window's first-name check), which call these.
#include <QString>

#include "demarrage/liaisons.h"

class Application;
class ModulePartage;
class PrintSurface;

namespace controles {

// The coherence report on the check window (mode "A") or on the current printer (any other
// mode: a document titled for the report, its file asked once the report is known to hold lines,
// ended here, none when there is nothing to print or the file was not given), under its wait
// window; ends with its message box.
void controle_coherence(Application& app, ModulePartage& m, const QString& mode);
// The title of the report on paper, which names its PDF: the commune and "Contrôles de cohérence".
QString titre_rapport_coherence(ModulePartage& m);
extern const QString message_sans_document;
extern const QString message_impression_annulee;
// The same on a given surface (the printer of a test).
void controle_coherence(Application& app, ModulePartage& m, PrintSurface& sortie, const QString& mode);

// The coherence report as `lanceur` asks for it, the one way for the three: the administration window's
// one-commune guard, the question in the launcher's words, then the report on screen ("A") or on paper
// ("I"); any other answer is refused with a box, an empty one (or the box cancelled) too from the main
// window's menu only.
void coherence_preparation(Application& app, ModulePartage& m, LanceurCoherence lanceur);
// Fmanip.Btnintegrite_Click: the integrity checks on the check window.
void integrite_preparation(Application& app, ModulePartage& m);
// Fmanip.btnconcatcom_Click: the listing of the comment acts in the wait window.
void commentaires_preparation(Application& app, ModulePartage& m);
// Fcorrect.Btnprenom_Click: blanks removed from the names, then the check window on the first names.
void verification_prenoms(Application& app, ModulePartage& m);

// Registers the check window, links the menus' coherence report and the entry window's
// "Aller à" and return.
void enregistre_fenetres(Application& app, ModulePartage& m);

}  // namespace controles
