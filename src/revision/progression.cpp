#include "revision/progression.h"

#include "plateforme/ihm/forms.h"
#include "plateforme/texte/vb.h"

namespace revision {

void ProgressionFenetre::ouvre(const QString& titre, const QString& message) {
  fenetre_.ouvre(titre, message);
  depuis_.start();
}

bool ProgressionFenetre::message_voulu() const { return !depuis_.isValid() || depuis_.elapsed() >= 100; }

void ProgressionFenetre::message(const QString& texte) {
  if (!message_voulu()) return;
  depuis_.start();
  fenetre_.message(texte);
}

void ProgressionFenetre::etape(const QString& texte) {
  depuis_.start();
  fenetre_.message(texte);
}

void ProgressionFenetre::information(const QString& texte) { fenetre_.app().MsgBox(texte, vbInformation); }

QString ligne_progression(qint64 faits, const char* milieu, qint64 total, qint64 modifies) {
  return vb::Str(faits) + QString::fromUtf8(milieu) + vb::Str(total) + QStringLiteral(" dont ") + vb::Str(modifies) +
         QStringLiteral(" modifiés");
}

QString enregistrements_parcourus(qint64 faits, qint64 total, qint64 modifies) {
  return ligne_progression(faits, " Enregistrements parcourus sur ", total, modifies);
}

}  // namespace revision
