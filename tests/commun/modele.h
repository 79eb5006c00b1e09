#pragma once
// The empty template base, built once per build into the build folder (tests/construit_modele.cpp
// from donnees/); a test copies it into its own program folder and never writes to it.
#include <QString>

inline QString modele_vide() { return QStringLiteral(LORVANE_MODELE); }
