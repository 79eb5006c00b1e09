/*
 * Composes the text of a row walk's progress; the fixed-wording variant delegates to the general
 * one.
 */
#include "revision/progression.h"

#include "plateforme/texte/vb.h"

namespace revision {

QString ligne_progression(qint64 faits, const char* milieu, qint64 total, qint64 modifies) {
  // `milieu` must be UTF-8, since accented wording such as "traités" is decoded here.
  return vb::Str(faits) + QString::fromUtf8(milieu) + vb::Str(total) + QStringLiteral(" dont ") + vb::Str(modifies) +
         QStringLiteral(" modifiés");
}

QString enregistrements_parcourus(qint64 faits, qint64 total, qint64 modifies) {
  return ligne_progression(faits, " Enregistrements parcourus sur ", total, modifies);
}

}  // namespace revision
