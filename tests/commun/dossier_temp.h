#pragma once
// A program folder of its own for one test: a fresh temporary folder, passed to what needs it
// (the environment is left alone, so that tests may run side by side).
#include <QByteArray>
#include <QFile>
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

// The whole content of a file; empty when it cannot be read.
inline QByteArray contenu_fichier(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
