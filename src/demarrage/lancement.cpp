#include "demarrage/lancement.h"

#include <QDir>

#include "demarrage/modele_base.h"
#include "plateforme/donnees/restes.h"
#include "plateforme/ihm/forms.h"

namespace demarrage {

QStringList nettoie_restes(const fichiers::DossierProgramme& dossier) {
  QStringList supprimes;
  // The working folders of exports: each holds a whole copy of the base.
  const QDir exports(dossier.chemin(QStringLiteral("export")));
  for (const QString& d : exports.entryList({QStringLiteral(".basemere-*")}, QDir::Dirs | QDir::Hidden))
    if (QDir(exports.filePath(d)).removeRecursively()) supprimes << exports.filePath(d);
  // Every folder where a base is replaced in place (through its journal): the export file and the backups too.
  for (const char* d : {"bdd", "bdd-gen", "export", "sauve"})
    supprimes << removeJournalLitter(dossier.chemin(QString::fromLatin1(d)));
  return supprimes;
}

QString message_dossier_occupe(const QString& dossier) {
  return QStringLiteral(
             "Lorvane est déjà ouvert sur le dossier %1. Un seul programme à la fois peut y travailler : "
             "utilisez la fenêtre déjà ouverte, ou fermez-la avant de relancer Lorvane.")
      .arg(dossier);
}

bool debut_programme(Application& app, const fichiers::DossierProgramme& dossier,
                     std::unique_ptr<fichiers::VerrouDossier>& verrou) {
  const QString racine = dossier.racine();
  // The folder must exist to be held; a first start makes it (and only it) before the lock.
  if (!fichiers::dossier_existe(racine)) fichiers::cree_dossier(racine);
  verrou = std::make_unique<fichiers::VerrouDossier>(racine);
  if (verrou->occupe()) {
    app.MsgBox(message_dossier_occupe(racine), vbExclamation);
    return false;
  }
  // Held by this process alone: a temporary file whose process is gone is an interrupted copy, a journal
  // or an export's working folder that of a program killed.
  if (verrou->pris()) {
    fichiers::nettoie_temporaires(racine);
    nettoie_restes(dossier);
  }
  // No installer here: a missing or incomplete program folder is laid out at start.
  QString erreur;
  if (!prepare_dossier_programme(dossier, &erreur)) app.MsgBox(erreur, vbCritical);
  return true;
}

}  // namespace demarrage
