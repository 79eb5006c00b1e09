#pragma once
// A program folder of its own for one test: a fresh temporary folder, passed to what needs it
// (the environment is left alone, so that tests may run side by side).
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <map>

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

// Every file under a folder with its contents (a folder stands as "<dossier>"), to compare or put back.
inline std::map<QString, QByteArray> instantane(const QString& dossier) {
  std::map<QString, QByteArray> r;
  QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    r[p] = QFileInfo(p).isDir() ? QByteArray("<dossier>") : contenu_fichier(p);
  }
  return r;
}

// Puts a folder back as `photo` saw it: what came since is removed, every file rewritten.
inline void restaure(const QString& dossier, const std::map<QString, QByteArray>& photo) {
  for (const auto& [p, contenu] : instantane(dossier))
    if (!photo.count(p)) QFileInfo(p).isDir() ? void(QDir(p).removeRecursively()) : void(QFile::remove(p));
  for (const auto& [p, contenu] : photo) {
    if (contenu == "<dossier>") {
      QDir().mkpath(p);
      continue;
    }
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(contenu);
  }
}
