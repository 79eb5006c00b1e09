#include <QApplication>

#include "ecran/ecran.h"
#include "plateforme/ihm/forms.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  Application app;
  ecran::Ecran ecran;
  ecran.lance(app);
  return ecran.execute();
}
