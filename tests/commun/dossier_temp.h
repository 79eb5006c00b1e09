#pragma once
// A program folder of its own for one test: LORVANE_DOSSIER points to a fresh temporary folder.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class DossierTemporaire {
 public:
  DossierTemporaire() : ancien_(qgetenv("LORVANE_DOSSIER")), avait_(qEnvironmentVariableIsSet("LORVANE_DOSSIER")) {
    qputenv("LORVANE_DOSSIER", dir_.path().toUtf8());
  }
  ~DossierTemporaire() {
    if (avait_)
      qputenv("LORVANE_DOSSIER", ancien_);
    else
      qunsetenv("LORVANE_DOSSIER");
  }
  // The folder, with its closing separator.
  QString chemin() const { return dir_.path() + QLatin1Char('/'); }
  QString operator()(const QString& relatif) const { return chemin() + relatif; }

 private:
  QTemporaryDir dir_;
  QByteArray ancien_;
  bool avait_;
};
