#pragma once
// The Qt font that draws and measures a printer font.
#include <QFont>
#include <QString>

#include "plateforme/imprimante/printer.h"

// The family that serves a font name: a face that draws letters, never a symbol face. The usual
// Windows families go to their metric-compatible Liberation counterparts, else URW's, else DejaVu.
QString familleServie(const QString& nom);
// With the settings every printer lays text out with: no kerning, no hinting, outlines preferred.
QFont policeQt(const PrinterFont& f);
// Two combining marks or more in a row: a layout may stack them beyond the line's height.
bool marques_empilees(const QString& s);
