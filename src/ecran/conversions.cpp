/*
 * Translates between the forms model and Qt: lengths, colours, fonts, alignment, key codes and
 * text positions. The functions keep no state here; resolution and palette are read from the
 * running application at each call, so both length conversions follow the primary screen. The
 * contrast functions all rest on one luminance formula, and the position functions count a CR LF
 * pair as one character because texteAffiche shows it as one.
 */
#include "ecran/conversions.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace ecran {

double pointsParPouce() {
  QScreen* s = QGuiApplication::primaryScreen();
  double dpi = s ? s->logicalDotsPerInch() : 96.0;
  // A missing screen or a resolution of zero gives 96, which keeps twips() from dividing by zero
  // here.
  return dpi > 0 ? dpi : 96.0;
}

int pixels(double twips, double echelle) {
  // At 96 dpi, 300 twips make 20 pixels at scale 1 and 10 at scale 0.5.
  return static_cast<int>(std::lround(twips * echelle * pointsParPouce() / 1440.0));
}

// Inverse of pixels() only up to rounding: at 96 dpi, 100 twips become 7 pixels, which come back
// as 105. The scale must not be zero.
int twips(int px, double echelle) { return static_cast<int>(std::lround(px * 1440.0 / (pointsParPouce() * echelle))); }

bool couleurSysteme(Color c) { return (c & 0x80000000u) != 0; }

QColor couleur(Color c) {
  if (couleurSysteme(c)) {
    const QPalette p = QGuiApplication::palette();
    // The low byte picks the palette role; an index not listed takes the button colour.
    switch (c & 0xFFu) {
      case 0x05:
        return p.color(QPalette::Base);  // window background
      case 0x08:
        return p.color(QPalette::Text);  // window text
      case 0x0D:
        return p.color(QPalette::Highlight);
      case 0x0E:
        return p.color(QPalette::HighlightedText);
      case 0x0C:
        return p.color(QPalette::Dark);  // application workspace
      case 0x11:
        return p.color(QPalette::Disabled, QPalette::Text);
      case 0x12:
        return p.color(QPalette::ButtonText);
      case 0x0F:  // button face
      default:
        return p.color(QPalette::Button);
    }
  }
  // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void installeSubstitutions() {
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Arial"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                             {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  QFont::insertSubstitutions(QStringLiteral("Verdana"),
                             {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
  QFont::insertSubstitutions(QStringLiteral("Courier New"),
                             {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QFont police(const ::Font& f, double echelle) {
  QFont q(f.name.isEmpty() ? QStringLiteral("MS Sans Serif") : f.name);
  // The scale applies to the 8.25 point fallback too, so 0.8 gives 6.6 points.
  q.setPointSizeF((f.size > 0 ? f.size : 8.25) * echelle);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStyleHint(QFont::SansSerif);
  return q;
}

Qt::Alignment alignement(int a) {
  switch (a) {
    case 1:
      return Qt::AlignRight;
    case 2:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

namespace {
double luminance(const QColor& c) {
  auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}
}  // namespace

double contraste(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so argument order does not matter; black on white gives 1.05 /
  // 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first grey that passes wins, so each list runs from the mildest to the strongest. White
// keeps 0x6D, while a 0xC0 grey background fails with 0x6D and 0x55 and takes 0x40.
QColor griseLisible(const QColor& fond) {
  // 4.5: what a text needs to be read comfortably.
  for (int g : {0x6D, 0x55, 0x40, 0x20})
    if (contraste(QColor(g, g, g), fond) >= 4.5) return QColor(g, g, g);
  for (int g : {0xA0, 0xC0, 0xE0})
    if (contraste(QColor(g, g, g), fond) >= 4.5) return QColor(g, g, g);
  return contraste(Qt::black, fond) > contraste(Qt::white, fond) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor lisible(const QColor& texte, const QColor& fond, double minimum) {
  if (contraste(texte, fond) >= minimum) return texte;
  // One of black and white always reaches about 4.58 against an opaque background, so the default
  // minimum of 3 can be met.
  const QColor cible = contraste(Qt::black, fond) >= contraste(Qt::white, fond) ? QColor(Qt::black) : QColor(Qt::white);
  // Moves 5% closer to the target each time and stops at the first passing mix; step 20 would be
  // the target itself, returned after the loop.
  for (int pas = 1; pas < 20; ++pas) {
    const double t = pas / 20.0;
    const QColor c = QColor::fromRgbF(static_cast<float>(texte.redF() + (cible.redF() - texte.redF()) * t),
                                      static_cast<float>(texte.greenF() + (cible.greenF() - texte.greenF()) * t),
                                      static_cast<float>(texte.blueF() + (cible.blueF() - texte.blueF()) * t));
    if (contraste(c, fond) >= minimum) return c;
  }
  return cible;
}

QString sansMnemonique(const QString& s) {
  QString r;
  r.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&')) {
      // Skipping the second & keeps it from starting another mnemonic: "&Oui && non" becomes "Oui
      // & non". A lone & is dropped, even at the end.
      if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) r += s[++i];
      continue;
    }
    r += s[i];
  }
  return r;
}

int codeTouche(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // same codes
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbKeyF1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return vbKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the Shift part comes from etatShift().
    case Qt::Key_Backtab:
      return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vbKeyReturn;
    case Qt::Key_Shift:
      return vbKeyShift;
    case Qt::Key_Control:
      return vbKeyControl;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Escape:
      return vbKeyEscape;
    case Qt::Key_Space:
      return vbKeySpace;
    case Qt::Key_PageUp:
      return vbKeyPageUp;
    case Qt::Key_PageDown:
      return vbKeyPageDown;
    case Qt::Key_End:
      return vbKeyEnd;
    case Qt::Key_Home:
      return vbKeyHome;
    case Qt::Key_Left:
      return vbKeyLeft;
    case Qt::Key_Up:
      return vbKeyUp;
    case Qt::Key_Right:
      return vbKeyRight;
    case Qt::Key_Down:
      return vbKeyDown;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return vbKeyDelete;
    default:
      return 0;
  }
}

int etatShift(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= vbShiftMask;
  if (m & Qt::ControlModifier) s |= vbCtrlMask;
  if (m & Qt::AltModifier) s |= vbAltMask;
  return s;
}

QString texteAffiche(const QString& t) {
  QString r = t;
  r.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return r;
}

int positionAffichee(const QString& t, int pos) {
  int vu = 0;
  int i = 0;
  while (i < pos && i < t.size()) {
    if (t[i] == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n')) {
      // A position between CR and LF counts as before the pair: in "a\r\nb", 2 gives 1 and 3 gives
      // 2.
      if (i + 2 > pos) break;
      i += 2;
    } else {
      ++i;
    }
    ++vu;
  }
  return vu;
}

// Steps over whole pairs, so the result never falls between CR and LF: in "a\r\nb", 2 gives 3.
// Past the end it gives the text's length.
int positionModele(const QString& t, int aff) {
  int vu = 0;
  int i = 0;
  while (i < t.size() && vu < aff) {
    if (t[i] == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n'))
      i += 2;
    else
      ++i;
    ++vu;
  }
  return i;
}

}  // namespace ecran
