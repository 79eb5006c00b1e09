#include "demarrage/base_vide.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>

#include "demarrage/changement_base.h"
#include "demarrage/issue_passe.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "demarrage/verification.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/forms.h"

namespace demarrage {

void remet_base_vide(ModulePartage& m) {
  // Only a sound template replaces the base.
  bool occupee = false;
  const QString refus = refus_base_posee(m.chemin_base_vide(), kBaseVide, kBaseVideInutilisable,
                                         QStringLiteral("\r\nLa base en cours n'a pas été changée."), &occupee);
  if (!refus.isEmpty()) throw DbError(occupee ? DbError::Kind::Busy : DbError::Kind::NotADatabase, refus);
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
    throw DbError(genre,
                  DbError::beforeDetail(QStringLiteral("Impossible de copier la base vide ") + m.chemin_base_vide() +
                                            QStringLiteral(" sur la base en cours!! ") + erreur,
                                        QStringLiteral("\r\nLa base en cours n'a pas été changée.")));
}

bool copie_base_vide(ModulePartage& m) {
  try {
    auto modele = Database::open(m.chemin_base_vide(), Database::Access::ReadOnly);
    modele->copyTo(fichiers::chemin(m.chemin_base_releves()));
    modele->close();
  } catch (const DbError&) {
    return false;
  }
  return true;
}

namespace {

QString marque(const ModulePartage& m) { return m.chemin(QStringLiteral("bdd/releves.exportee")); }

const QByteArray kEnPlace = "en place";
const QByteArray kAvant = "avant";
// The acts' digests are the same in every process (an older mark's were its process's own, and match nothing).
const QByteArray kEmpreintesFixes = "empreintes fixes";

struct Marque {
  QString fichier;  // as written: relative to the program folder when under it
  FileStamp empreinte;
  QString commune;
  qint64 actes = 0;
  bool en_place = true;
  std::optional<ContenusActes> exportes;
  bool empreintes_perdues = false;
};

// One act as the mark keeps it: its key's bytes (percent-encoded), then its content.
QByteArray ligne_acte(const Clef& clef, const ContenuActe& c) {
  return clef.toPercentEncoding() + ' ' + QByteArray::number(c.acte, 16) + ' ' + QByteArray::number(c.personnes, 16) +
         ' ' + QByteArray::number(c.nb_personnes);
}

std::optional<Marque> lit_marque(const ModulePartage& m) {
  QFile f(marque(m));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> l = f.readAll().split('\n');
  if (l.size() < 6) return Marque{};
  Marque r;
  r.fichier = QString::fromUtf8(l[0]);
  r.empreinte.size = l[1].toLongLong();
  r.empreinte.written = l[2].toLongLong();
  r.empreinte.counter = QByteArray::fromHex(l[3]);
  r.commune = QString::fromUtf8(l[4]);
  r.actes = l[5].toLongLong();
  // A mark of six lines (an older version) was written for the file as renamed into place, the whole local
  // base in it.
  if (l.size() < 7) return r;
  r.en_place = l[6] == kEnPlace;
  r.empreintes_perdues = l.size() < 8 || l[7] != kEmpreintesFixes;
  ContenusActes& e = r.exportes.emplace();
  for (qsizetype i = r.empreintes_perdues ? 7 : 8; i < l.size(); ++i) {
    const QList<QByteArray> champs = l[i].split(' ');
    if (champs.size() != 4) continue;
    ContenuActe c;
    c.acte = champs[1].toULongLong(nullptr, 16);
    c.personnes = champs[2].toULongLong(nullptr, 16);
    c.nb_personnes = champs[3].toInt();
    e.actes.emplace_hint(e.actes.end(), QByteArray::fromPercentEncoding(champs[0]), c);
  }
  return r;
}

}  // namespace

bool note_export(const ModulePartage& m, const QString& fichier, const FileStamp& empreinte, bool en_place,
                 const QString& commune, qint64 actes, const ContenusActes& exportes) {
  // Under the program folder, the file is named from it: the folder may be reached by another path later.
  const QString nom = fichier.startsWith(m.dossier_programme) ? fichier.mid(m.dossier_programme.size()) : fichier;
  QByteArray t = nom.toUtf8() + '\n' + QByteArray::number(empreinte.size) + '\n' +
                 QByteArray::number(empreinte.written) + '\n' + empreinte.counter.toHex() + '\n' + commune.toUtf8() +
                 '\n' + QByteArray::number(actes) + '\n' + (en_place ? kEnPlace : kAvant) + '\n' + kEmpreintesFixes;
  t.reserve(t.size() + qsizetype(exportes.actes.size()) * 48);
  for (const auto& [clef, c] : exportes.actes) t += '\n' + ligne_acte(clef, c);
  return fichiers::ecrit_atomique(marque(m), t);
}

void oublie_export(const ModulePartage& m) {
  if (fichiers::existe(marque(m))) fichiers::supprime(marque(m));
}

std::optional<ExportInterrompu> export_interrompu(ModulePartage& m) {
  const std::optional<Marque> lue = lit_marque(m);
  if (!lue) return std::nullopt;
  const QString fichier = QDir::isAbsolutePath(lue->fichier) ? lue->fichier : m.chemin(lue->fichier);
  // The file as the export wrote it: its length and change counter (its time goes with a copy of the folder).
  // Marked before it was put in place, the file is the export's once it is no longer as it stood then (a stop
  // came between its replacement and the second mark).
  const FileStamp e = Database::fileStamp(fichier);
  const bool tel = e.size == lue->empreinte.size && e.counter == lue->empreinte.counter;
  if (lue->fichier.isEmpty() || !fichiers::existe(fichier) || !e.known() || tel != lue->en_place || !m.base_ouverte() ||
      !m.a_des_actes()) {
    oublie_export(m);
    return std::nullopt;
  }
  return ExportInterrompu{QDir::cleanPath(fichier), lue->commune, lue->actes, lue->exportes, lue->empreintes_perdues};
}

namespace {

// The local base's stored acts that the export put in the file, as they still are.
std::vector<Clef> exportes_tels_quels(const ContenusActes& locale, const ContenusActes& exportes) {
  std::vector<Clef> r;
  for (const auto& [clef, c] : locale.actes)
    if (const auto e = exportes.actes.find(clef); e != exportes.actes.end() && e->second.meme_contenu(c))
      r.push_back(clef);
  return r;
}

}  // namespace

bool propose_fin_export(Application& app, ModulePartage& m) {
  const std::optional<ExportInterrompu> e = export_interrompu(m);
  if (!e) return false;
  const QString base = QDir::cleanPath(m.chemin_base_releves());
  const QString ou = QStringLiteral("la base en cours");
  const QString action = QStringLiteral("terminer l'export");
  // What the local base holds now that the file lacks: written since, by another program.
  Pertes manque;
  const CountedFiles comptes({fichiers::chemin(m.chemin_base_releves())});
  if (e->exportes && e->empreintes_perdues) {
    // Which of the acts still here are as exported cannot be told: nothing is taken out, the user is told.
    const ContenusActes locale = contenus_actes(*m.base_en_cours);
    qint64 encore = 0;
    for (const auto& [clef, c] : locale.actes) encore += e->exportes->actes.count(clef);
    oublie_export(m);
    if (encore > 0)
      app.MsgBox(
          QStringLiteral("L'export vers la base mère de la commune %1 s'est arrêté avant d'avoir vidé la base en "
                         "cours : le fichier %2 contient les %3 actes exportés, et la base en cours %4 en "
                         "contient encore %5.\r\n\r\nCet export a été fait par une version précédente de "
                         "Lorvane, dont la marque ne dit pas si ces actes ont changé depuis : l'export ne peut "
                         "pas être terminé, et rien n'a été retiré de la base en cours. Les deux fichiers gardent "
                         "ces actes ; ne les exportez pas une seconde fois sans avoir envoyé ou mis de côté le "
                         "fichier %2.")
              .arg(e->commune, e->fichier, QString::number(e->actes), base, QString::number(encore)),
          vbInformation);
    return false;
  }
  if (e->exportes) {
    const ContenusActes locale = contenus_actes(*m.base_en_cours);
    if (exportes_tels_quels(locale, *e->exportes).empty()) {
      // Nothing of the file left in the local base: nothing to finish.
      oublie_export(m);
      return false;
    }
    manque = pertes_face_a(locale, &*e->exportes);
    manque.fichier = base;
  }
  const QString oui =
      manque.vide() ? QStringLiteral(
                          "Oui : la base en cours est vidée, comme l'export l'aurait fait ; seul le fichier %1 garde "
                          "ces actes.")
                    : QStringLiteral(
                          "Oui : les actes que contient le fichier %1 sont retirés de la base en cours ; seul ce "
                          "fichier les garde.");
  const QString texte =
      QStringLiteral(
          "L'export vers la base mère de la commune %1 s'est arrêté avant d'avoir vidé la base en cours : "
          "le fichier %2 contient les %3 actes exportés, et la base en cours %4 les contient encore."
          "\r\n\r\nVoulez-vous terminer l'export ?\r\n")
          .arg(e->commune, e->fichier)
          .arg(e->actes)
          .arg(base) +
      oui.arg(e->fichier) +
      QStringLiteral(
          "\r\nNon : les deux fichiers gardent ces actes ; ne les exportez pas une seconde fois sans avoir "
          "envoyé ou mis de côté le fichier %1.")
          .arg(e->fichier);
  const int r = app.MsgBox(texte, vbYesNo | vbQuestion);
  if (r != vbYes) {
    oublie_export(m);
    return false;
  }
  // What the file lacks goes only on a "Oui" to that.
  const QString fin = QStringLiteral(
      "Oui : ils sont supprimés aussi, la base en cours est vidée.\r\nNon : ils restent dans la base en cours.");
  bool tout =
      manque.vide() || confirme_perte(app, m, manque, ou, QStringLiteral("le fichier ") + e->fichier, action, fin);
  QString erreur;
  qint64 retires = 0;
  if (tout) {
    // Counted again with the local base held against other writers up to its replacement: what another program
    // wrote since the question is named, the base still held, before it goes.
    GesteTenu geste(m);
    try {
      FileHold& tenue = geste.hold(m.chemin_base_releves(), FileHold::Mode::Write);
      if (e->exportes)
        tout = geste.confirmAgain(comptes, [&] {
          Pertes q = pertes_face_a(contenus_actes(tenue.base()), &*e->exportes);
          q.fichier = base;
          return deja_acceptees(q, manque) ||
                 confirme_perte(app, m, q, ou, QStringLiteral("le fichier ") + e->fichier, action, fin);
        });
      if (tout) remet_base_vide(m);
    } catch (const DbError& err) {
      erreur = err.message();
    }
    geste.release();
  }
  if (!tout && erreur.isEmpty()) {
    // Only what the file holds goes, read again in the unit of work that deletes it (no other program commits
    // meanwhile).
    const IssuePasse issue = execute_passe(m, QStringLiteral("propose_fin_export"), [&] {
      for (const Clef& clef : exportes_tels_quels(contenus_actes(*m.base_en_cours), *e->exportes)) {
        supprime_actes(*m.base_en_cours, ActesChoisis::cle(texte_de_clef(clef)));
        ++retires;
      }
    });
    if (!issue.faite()) erreur = issue.message;
  }
  if (!erreur.isEmpty()) {
    // The mark stays: the question comes again.
    app.MsgBox(QStringLiteral("L'export n'a pas pu être terminé : ") + erreur, vbInformation);
    return false;
  }
  oublie_export(m);
  if (tout)
    app.MsgBox(QStringLiteral("Export terminé : la base en cours a été vidée ; le fichier %1 garde les %2 actes "
                              "exportés.")
                   .arg(e->fichier)
                   .arg(e->actes),
               vbInformation);
  else if (retires == e->actes)
    app.MsgBox(QStringLiteral("Export terminé : les %1 actes que contient le fichier %2 ont été retirés de la base en "
                              "cours, qui garde les autres.")
                   .arg(retires)
                   .arg(e->fichier),
               vbInformation);
  else
    // Some of the file's acts changed since, or went: both counts, so that none reads as removed that is not.
    app.MsgBox(QStringLiteral("Export terminé : %1 des %2 actes que contient le fichier %3 %4 de la base en cours, qui "
                              "garde les autres.")
                   .arg(retires)
                   .arg(e->actes)
                   .arg(e->fichier, retires > 1 ? QStringLiteral("ont été retirés") : QStringLiteral("a été retiré")),
               vbInformation);
  return true;
}

}  // namespace demarrage
