#pragma once
// A program folder of its own for one test: a fresh temporary folder, passed to what needs it
// (the environment is left alone, so that tests may run side by side).
#include <QString>
#include <QTemporaryDir>

#include "plateforme/fichiers/fichiers.h"

class DossierTemporaire {
 public:
  // The folder, with its closing separator.
  QString chemin() const { return dir_.path() + QLatin1Char('/'); }
  QString operator()(const QString& relatif) const { return chemin() + relatif; }
  // The folder as the program holds it.
  fichiers::DossierProgramme programme() const { return fichiers::DossierProgramme(chemin()); }

 private:
  QTemporaryDir dir_;
};
