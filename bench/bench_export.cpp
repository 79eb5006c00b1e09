// The export for the mother base ("Mise en forme pour envoi vers base-mère" of the administration
// window: renumbering, clean-up, the text and weight of every act, the file written into export/,
// the local base emptied) on the one-commune base of the given number of persons, in administrator
// mode. Its baseline is plain SQLite copying the same acts and persons into a fresh copy of the
// template in one transaction; its target adds to that baseline the composing of the same acts'
// texts (string mode, through the composer the export uses), also measured here. Best of
// interleaved runs.
// Usage: bench_export [persons, default 1000000]
//        bench_export --phases [persons]: one export alone, the time of each of its phases (each
//        caption of its wait window), to see where its time goes.
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "administration/export_mere.h"
#include "administration/fmanip.h"
#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "libelle/composeur.h"
#include "pilote/session.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "revision/progression.h"

namespace {

// Plain SQLite: a fresh copy of the template receives every act and person and the commune's row,
// in one transaction.
double copie_sqlite(const QString& modele, const QString& source, const QString& cible, const QString& commune) {
  banc::copie(modele, cible);
  QElapsedTimer t;
  t.start();
  banc::Sqlite b(cible);
  b.exec("PRAGMA journal_mode = DELETE");
  b.exec("ATTACH DATABASE '" + source.toUtf8() + "' AS s");
  b.exec("BEGIN");
  b.exec("DELETE FROM main.commune WHERE code <> '" + commune.toUtf8() + "'");
  b.exec("INSERT INTO main.actes SELECT * FROM s.actes");
  b.exec("INSERT INTO main.individus SELECT * FROM s.individus");
  b.exec("COMMIT");
  return banc::secondes(t);
}

// The acts' texts composed alone, as the export composes them.
double composition_seule(const QString& source) {
  pilote::Session s(source);
  ModulePartage& m = s.m;
  m.ouvre_base_releves();
  QElapsedTimer t;
  t.start();
  m.base_en_cours->begin();
  libelle::ComposeurLibelle composeur(m, &s.dialogues);
  composeur.etat().mode_libelle = libelle::mode_chaine;
  for (m.table_actes->moveFirst(); !m.table_actes->eof(); m.table_actes->moveNext()) {
    composeur.etat().code_commune_courante = m.table_actes->text(QStringLiteral("comacte"));
    composeur.compose_libelle_acte(*m.table_actes);
  }
  m.base_en_cours->commit();
  return banc::secondes(t);
}

// The progress goes nowhere; the time from each caption of the wait window to the next is kept.
class Phases : public revision::Progression {
 public:
  Phases() { t_.start(); }
  void ouvre(const QString& titre, const QString&) override {
    if (!phase_.isEmpty()) temps.push_back({phase_, banc::secondes(t_)});
    phase_ = titre;
    t_.restart();
  }
  void fin() { ouvre(QString(), QString()); }
  void message(const QString&) override {}
  void ferme() override {}
  void information(const QString& t) override { std::fprintf(stderr, "%s\n", qPrintable(t)); }
  std::vector<std::pair<QString, double>> temps;

 private:
  QString phase_;
  QElapsedTimer t_;
};

int phases(qint64 personnes) {
  pilote::Session s(banc::base_commune(personnes));
  s.demarre();
  Phases p;
  QElapsedTimer t;
  t.start();
  administration::ResultatExport r;
  s.action([&] {
    r = administration::exporte_base_mere(s.m, p, &s.dialogues,
                                          administration::destination_export(s.m, false, false, true));
  });
  p.fin();
  if (!r.fait) throw std::runtime_error(r.refus.toStdString());
  std::printf("export of %lld acts: %.2f s\n", static_cast<long long>(r.actes), banc::secondes(t));
  for (const auto& [phase, sec] : p.temps) std::printf("  %7.2f s  %s\n", sec, qPrintable(phase));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--phases"))
      return phases(banc::personnes_demandees(argc - 1, argv + 1));
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;
    const QString modele = banc::prepare_dossier(dossier.path() + QLatin1Char('/'));
    const QString commune = [&] {
      banc::Sqlite b(source);
      sqlite3_stmt* s = b.prepare("SELECT comacte FROM actes LIMIT 1");
      sqlite3_step(s);
      const QString c = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      sqlite3_finalize(s);
      return c;
    }();

    double export_ = 1e300, copie = 1e300, composition = 1e300;
    qint64 taille = 0;
    for (int i = 0; i < banc::essais(); ++i) {
      {
        pilote::Session s(source);
        s.demarre();
        s.clic(s.menu().Btnlecture);
        if (!s.app.isLoaded<Fmanip>()) throw std::runtime_error("the administration window did not open");
        export_ = std::min(export_, s.clic(s.app.form<Fmanip>().Btnbasemere));
        taille = 0;
        for (const QFileInfo& f : QDir(s.chemin(QStringLiteral("export"))).entryInfoList(QDir::Files))
          taille += f.size();
        if (taille == 0 || s.m.compte_actes() != 0) throw std::runtime_error("the export did not take place");
      }
      copie = std::min(copie, copie_sqlite(modele, source, dossier.filePath(QStringLiteral("copie.mdb")), commune));
      composition = std::min(composition, composition_seule(source));
    }
    banc::resultat("export", personnes, export_, copie,
                   QStringLiteral("composition=%1 octets=%2").arg(composition, 0, 'f', 6).arg(taille));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_export: %s\n", e.what());
    return 1;
  }
  return 0;
}
