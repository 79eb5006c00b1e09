#include "revision/progression.h"

#include "demarrage/commun.h"
#include "demarrage/fmess.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/texte/vb.h"

namespace revision {

ProgressionFenetre::~ProgressionFenetre() {
  try {
    if (ouverte_) ferme();
  } catch (...) {
  }
}

void ProgressionFenetre::ouvre(const QString& titre, const QString& message) {
  demarrage::affiche_message(app_, titre, message);
  ouverte_ = true;
  depuis_.start();
}

void ProgressionFenetre::message(const QString& texte) {
  if (depuis_.isValid() && depuis_.elapsed() < 100) return;
  depuis_.start();
  if (!app_.isLoaded<Fmess>()) return;
  app_.form<Fmess>().message.setText(texte);
  app_.doEvents();
}

void ProgressionFenetre::ferme() {
  ouverte_ = false;
  demarrage::ferme_message(app_);
}

void ProgressionFenetre::information(const QString& texte) { app_.MsgBox(texte, vbInformation); }

QString ligne_progression(qint64 faits, const char* milieu, qint64 total, qint64 modifies) {
  return vb::Str(faits) + QString::fromUtf8(milieu) + vb::Str(total) + QStringLiteral(" dont ") + vb::Str(modifies) +
         QStringLiteral(" modifiés");
}

QString enregistrements_parcourus(qint64 faits, qint64 total, qint64 modifies) {
  return ligne_progression(faits, " Enregistrements parcourus sur ", total, modifies);
}

}  // namespace revision
