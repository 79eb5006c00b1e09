#pragma once
// The entry window's look, shared by the window and its parts.
#include "plateforme/ihm/forms.h"

namespace saisie::conception {

inline constexpr Color gris = 0x00E0E0E0;

inline Font police(double taille, bool gras = true, bool italique = false) {
  Font f;
  f.name = QStringLiteral("Times New Roman");
  f.size = taille;
  f.bold = gras;
  f.italic = italique;
  return f;
}

}  // namespace saisie::conception
