#pragma once
// Units, colours, fonts and keys of the forms model turned into Qt's, and back.
#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

#include "plateforme/ihm/forms.h"

namespace ecran {

// Twips to pixels: 1440 twips an inch, at the screen's logical resolution (15 twips a pixel at 96 dpi),
// times the scale a window is drawn at (below 1 when its design is larger than the screen).
double pointsParPouce();
int pixels(double twips, double echelle = 1.0);
int twips(int pixels, double echelle = 1.0);

// &H00BBGGRR&; the system colours (&H80000005& ...) take the palette's.
QColor couleur(Color c);
bool couleurSysteme(Color c);

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double contraste(const QColor& a, const QColor& b);
// The grey a disabled text takes over `fond`: the platform's when it reads well there, else a
// darker (or, over a dark colour, a lighter) one.
QColor griseLisible(const QColor& fond);
// A text colour that reads over `fond` (a contrast of `minimum` at least), its hue kept: darkened
// over a light colour, lightened over a dark one, no more than needed.
QColor lisible(const QColor& texte, const QColor& fond, double minimum = 3.0);

// The model's font, at a window's scale; missing faces fall back to installed look-alikes.
QFont police(const ::Font& f, double echelle = 1.0);
void installeSubstitutions();

// The platform's alignment (0 left, 1 right, 2 centre).
Qt::Alignment alignement(int a);

// A caption with & mnemonics as plain text ("&&" is one "&").
QString sansMnemonique(const QString& s);

// Qt key to the platform's key code (vbKeyReturn ...); 0 for keys without one.
int codeTouche(int qtKey);
int etatShift(Qt::KeyboardModifiers m);

// Positions in a text holding CR LF (model) against the same text shown with LF only (widget).
int positionAffichee(const QString& texteModele, int pos);
int positionModele(const QString& texteModele, int posAffichee);
QString texteAffiche(const QString& texteModele);

}  // namespace ecran
