// Builds the empty template base once per build, into the build folder: every test copies it
// into its own program folder instead of building it again. Usage: construit_modele FILE
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "demarrage/modele_base.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: construit_modele FILE\n");
    return 2;
  }
  const QString fichier = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(QFileInfo(fichier).absolutePath());
  QString erreur;
  if (!demarrage::construit_base_vide(fichier, demarrage::dossier_donnees(), &erreur)) {
    std::fprintf(stderr, "%s\n", qPrintable(erreur));
    return 1;
  }
  return 0;
}
