/*
 * Shows a message as a box with the information icon, through the wait window's own application.
 */
#include "demarrage/progression.h"

#include "plateforme/ihm/forms.h"
#include "plateforme/texte/vb.h"

namespace demarrage {

void ProgressionFenetre::information(const QString& texte) { fenetre_.app().MsgBox(texte, vbInformation); }

}  // namespace demarrage
