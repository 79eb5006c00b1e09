// Every test binary runs headless with the Qt application of the screen (fonts, PDF and widgets need one).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "ecran/application_qt.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
