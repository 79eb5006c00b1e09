// Units, colours, captions and caret positions between the model and Qt.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "ecran/conversions.h"

namespace {

using namespace ecran;

TEST(Conversions, CouleursDeLaPlateforme) {
  EXPECT_EQ(couleur(0x00FF8040), QColor(0x40, 0x80, 0xFF));  // &H00BBGGRR&
  EXPECT_EQ(couleur(0x00E0E0E0), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_TRUE(couleurSysteme(0x8000000F));
  EXPECT_EQ(couleur(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
}

TEST(Conversions, TwipsEtPixels) {
  // Offscreen, the logical resolution is 96 dpi: 15 twips a pixel.
  EXPECT_EQ(pixels(1440), 96);
  EXPECT_EQ(pixels(315), 21);
  EXPECT_EQ(twips(21), 315);
}

TEST(Conversions, Mnemoniques) {
  EXPECT_EQ(sansMnemonique("&Saisie"), "Saisie");
  EXPECT_EQ(sansMnemonique("Dupont && fils"), "Dupont & fils");
  EXPECT_EQ(sansMnemonique("Séc&urité"), QString::fromUtf8("Sécurité"));
}

TEST(Conversions, Touches) {
  EXPECT_EQ(codeTouche(Qt::Key_Return), vbKeyReturn);
  EXPECT_EQ(codeTouche(Qt::Key_Backtab), vbKeyTab);
  EXPECT_EQ(codeTouche(Qt::Key_F4), vbKeyF1 + 3);
  EXPECT_EQ(codeTouche(Qt::Key_S), 'S');
  EXPECT_EQ(codeTouche(Qt::Key_unknown), 0);
  EXPECT_EQ(etatShift(Qt::ShiftModifier | Qt::AltModifier), vbShiftMask | vbAltMask);
}

// The model keeps CR LF, the multi-line widget shows LF: caret positions map both ways.
TEST(Conversions, PositionsAvecRetoursALaLigne) {
  const QString t = QStringLiteral("ab\r\ncd\r\n");
  EXPECT_EQ(texteAffiche(t), "ab\ncd\n");
  struct Cas {
    int modele, affichee;
  };
  for (Cas c : {Cas{0, 0}, Cas{2, 2}, Cas{4, 3}, Cas{5, 4}, Cas{6, 5}, Cas{8, 6}}) {
    EXPECT_EQ(positionAffichee(t, c.modele), c.affichee) << c.modele;
    EXPECT_EQ(positionModele(t, c.affichee), c.modele) << c.affichee;
  }
  EXPECT_EQ(positionAffichee(t, 3), 2);  // between CR and LF: before the line break
  EXPECT_EQ(positionAffichee(t, 99), 6);
  EXPECT_EQ(positionModele(t, 99), 8);
}

}  // namespace
