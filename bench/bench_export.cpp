// The export for the mother base ("Mise en forme pour envoi vers base-mère" of the administration
// window: renumbering, clean-up, the text and weight of every act, the file written into export/,
// the local base emptied) on the one-commune base of the given number of persons, in administrator
// mode. Its baseline is plain SQLite copying the acts and persons the export wrote (their texts
// included), in the order of the file, into a fresh copy of the template without the program's triggers,
// in one transaction.
// The composing of the same acts' texts (string mode, through the composer the export uses) is
// measured apart, on rows read beforehand: the target is set on the export without its composing,
// its reading of the rows it composes from counted in it, as the baseline counts its reading. The time
// of each step of the export (each caption of its wait window) and the peak memory during it are printed.
// Best of interleaved runs.
// Usage: bench_export [persons, default 1000000]
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "administration/fmanip.h"
#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "demarrage/issue_passe.h"
#include "ecran/application_qt.h"
#include "pilote/composition.h"
#include "pilote/session.h"

namespace {

// Plain SQLite: a fresh copy of the template without the program's triggers receives every act and
// person of `source` (the columns it has) and the commune's row, in one transaction.
double copie_sqlite(const QString& modele, const QString& source, const QString& cible, const QString& commune) {
  banc::copie(modele, cible);
  banc::Sqlite b(cible);
  banc::sans_comptes_noms(b);
  b.exec("PRAGMA journal_mode = DELETE");
  // The page cache the program's passes take on the base they write.
  b.exec("PRAGMA cache_size = -" + QByteArray::number(demarrage::CachePasse::kKibioctets));
  b.exec("ATTACH DATABASE '" + source.toUtf8() + "' AS s");
  QByteArray copies;
  for (const char* table : {"actes", "individus"}) {
    const QByteArray colonnes = b.texte(
        QByteArray("SELECT group_concat('[' || name || ']', ', ') FROM pragma_table_info('") + table + "', 's')");
    copies += QByteArray("INSERT INTO main.") + table + " (" + colonnes + ") SELECT " + colonnes + " FROM s." + table +
              " ORDER BY 1;";
  }
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  b.exec("DELETE FROM main.commune WHERE code <> '" + commune.toUtf8() + "'");
  b.exec(copies);
  b.exec("COMMIT");
  return banc::secondes(t);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;
    const QString modele = banc::prepare_dossier(dossier.path() + QLatin1Char('/'));
    const QString commune = QString::fromUtf8(banc::Sqlite(source).texte("SELECT comacte FROM actes LIMIT 1"));

    const QString exporte = dossier.filePath(QStringLiteral("exporte.mdb"));
    banc::Meilleurs export_{1e300, 1e300};
    double composition = 1e300, lecture = 1e300;
    qint64 taille = 0, actes = 0;
    double pic = 0;  // MB, the peak resident memory of the process during the export
    std::vector<std::pair<QString, double>> etapes;
    for (int i = 0; i < banc::essais(); ++i) {
      {
        pilote::Session s(source);
        s.demarre();
        s.clic(s.menu().Btnlecture);
        if (!s.app.isLoaded<Fmanip>()) throw std::runtime_error("the administration window did not open");
        actes = s.m.compte_actes();
        pilote::Etapes e(s);
        banc::remet_pic_memoire();
        const banc::Temps t = s.clic(s.app.form<Fmanip>().Btnbasemere);
        pic = std::max(pic, banc::pic_memoire_ko() / 1024.0);
        if (t.secondes < export_.programme) {
          export_.programme = t.secondes;
          export_.modele = t.modele;
          etapes = e.fin();
        }
        taille = 0;
        const QFileInfoList fichiers = QDir(s.chemin(QStringLiteral("export"))).entryInfoList(QDir::Files);
        for (const QFileInfo& f : fichiers) taille += f.size();
        if (taille == 0 || s.m.compte_actes() != 0) throw std::runtime_error("the export did not take place");
        QFile::remove(exporte);
        if (!QFile::copy(fichiers.front().filePath(), exporte)) throw std::runtime_error("export file not copied");
      }
      export_.reference = std::min(
          export_.reference, copie_sqlite(modele, exporte, dossier.filePath(QStringLiteral("copie.mdb")), commune));
      pilote::Session s(source);
      s.m.ouvre_base_releves();
      const pilote::Composition c = pilote::composition(s.m, &s.dialogues);
      composition = std::min(composition, c.composer);
      lecture = std::min(lecture, c.secondes - c.composer);
    }
    double etapes_total = 0;
    for (const auto& [etape, sec] : etapes) {
      std::printf("ETAPE export %8.3f s  %s\n", sec, qPrintable(etape));
      etapes_total += sec;
    }
    std::printf("ETAPE export %8.3f s  (before the wait window)\n", export_.programme - etapes_total);
    banc::resultat(
        "export", personnes, export_,
        QStringLiteral("composition=%1 lecture_composition=%2 composition_par_acte_us=%3 actes=%4 octets=%5 pic_mo=%6")
            .arg(composition, 0, 'f', 6)
            .arg(lecture, 0, 'f', 6)
            .arg(actes > 0 ? composition / actes * 1e6 : 0, 0, 'f', 1)
            .arg(actes)
            .arg(taille)
            .arg(pic, 0, 'f', 1));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_export: %s\n", e.what());
    return 1;
  }
  return 0;
}
