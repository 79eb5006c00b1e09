#include "demarrage/base_vide.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "demarrage/module.h"
#include "demarrage/verification.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/forms.h"

namespace demarrage {

void remet_base_vide(ModulePartage& m) {
  // Only a sound template replaces the base.
  const QString probleme = probleme_base(m.chemin_base_vide());
  if (!probleme.isEmpty())
    throw DbError(DbError::Kind::NotADatabase, QStringLiteral("La base vide ne peut pas servir : ") + probleme +
                                                   QStringLiteral("\r\nLa base en cours n'a pas été changée."));
  m.ferme_base_releves();
  // The template only read; its copy written beside the base, then put in its place.
  QString erreur;
  DbError::Kind genre = DbError::Kind::Sql;
  try {
    auto modele = Database::open(m.chemin_base_vide(), Database::Access::ReadOnly);
    modele->copyTo(fichiers::chemin(m.chemin_base_releves()));
    modele->close();
  } catch (const DbError& e) {
    erreur = e.message();
    genre = e.kind();
  }
  m.ouvre_base_releves();
  if (!erreur.isEmpty())
    throw DbError(genre, QStringLiteral("Impossible de copier la base vide ") + m.chemin_base_vide() +
                             QStringLiteral(" sur la base en cours!! ") + erreur +
                             QStringLiteral("\r\nLa base en cours n'a pas été changée."));
}

namespace {

QString marque(const ModulePartage& m) { return m.chemin(QStringLiteral("bdd/releves.exportee")); }

struct Marque {
  QString fichier;  // as written: relative to the program folder when under it
  FileStamp empreinte;
  QString commune;
  qint64 actes = 0;
};

std::optional<Marque> lit_marque(const ModulePartage& m) {
  QFile f(marque(m));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  if (l.size() < 6) return Marque{};
  Marque r;
  r.fichier = l[0];
  r.empreinte.size = l[1].toLongLong();
  r.empreinte.written = l[2].toLongLong();
  r.empreinte.counter = QByteArray::fromHex(l[3].toLatin1());
  r.commune = l[4];
  r.actes = l[5].toLongLong();
  return r;
}

}  // namespace

bool note_export(const ModulePartage& m, const QString& fichier, const FileStamp& empreinte, const QString& commune,
                 qint64 actes) {
  // Under the program folder, the file is named from it: the folder may be reached by another path later.
  const QString nom = fichier.startsWith(m.dossier_programme) ? fichier.mid(m.dossier_programme.size()) : fichier;
  const QStringList l = {nom,
                         QString::number(empreinte.size),
                         QString::number(empreinte.written),
                         QString::fromLatin1(empreinte.counter.toHex()),
                         commune,
                         QString::number(actes)};
  return fichiers::ecrit_atomique(marque(m), l.join(QLatin1Char('\n')).toUtf8());
}

void oublie_export(const ModulePartage& m) {
  if (fichiers::existe(marque(m))) fichiers::supprime(marque(m));
}

std::optional<ExportInterrompu> export_interrompu(ModulePartage& m) {
  const std::optional<Marque> lue = lit_marque(m);
  if (!lue) return std::nullopt;
  const QString fichier = QDir::isAbsolutePath(lue->fichier) ? lue->fichier : m.chemin(lue->fichier);
  // The file as the export wrote it: its length and change counter (its time goes with a copy of the folder).
  const FileStamp e = Database::fileStamp(fichier);
  if (lue->fichier.isEmpty() || !fichiers::existe(fichier) || e.size != lue->empreinte.size ||
      e.counter != lue->empreinte.counter || !m.base_ouverte() || !m.a_des_actes()) {
    oublie_export(m);
    return std::nullopt;
  }
  return ExportInterrompu{QDir::cleanPath(fichier), lue->commune, lue->actes};
}

bool propose_fin_export(Application& app, ModulePartage& m) {
  const std::optional<ExportInterrompu> e = export_interrompu(m);
  if (!e) return false;
  const QString base = QDir::cleanPath(m.chemin_base_releves());
  const int r = app.MsgBox(
      QStringLiteral("L'export vers la base mère de la commune %1 s'est arrêté avant d'avoir vidé la base en cours : "
                     "le fichier %2 contient les %3 actes exportés, et la base en cours %4 les contient encore."
                     "\r\n\r\nVoulez-vous terminer l'export ?"
                     "\r\nOui : la base en cours est vidée, comme l'export l'aurait fait ; seul le fichier %2 garde "
                     "ces actes."
                     "\r\nNon : les deux fichiers gardent ces actes ; ne les exportez pas une seconde fois sans avoir "
                     "envoyé ou mis de côté le fichier %2.")
          .arg(e->commune, e->fichier)
          .arg(e->actes)
          .arg(base),
      vbYesNo | vbQuestion);
  if (r != vbYes) {
    oublie_export(m);
    return false;
  }
  try {
    remet_base_vide(m);
  } catch (const DbError& err) {
    // The mark stays: the question comes again.
    app.MsgBox(QStringLiteral("L'export n'a pas pu être terminé : ") + err.message(), vbInformation);
    return false;
  }
  oublie_export(m);
  app.MsgBox(QStringLiteral("Export terminé : la base en cours a été vidée ; le fichier %1 garde les %2 actes "
                            "exportés.")
                 .arg(e->fichier)
                 .arg(e->actes),
             vbInformation);
  return true;
}

}  // namespace demarrage
