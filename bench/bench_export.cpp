// The export of a local base for the mother base (renumbering, clean-up, the text and weight of every
// act, the lookup tables emptied, the file written into export/, the local base emptied), against
// plain SQLite copying the same acts and persons into a fresh file in one transaction, and against
// composing the same acts' texts alone (string mode) on the same base.
// Usage: bench_export [persons, default 1000000]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "administration/export_mere.h"
#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/module.h"
#include "libelle/composeur.h"
#include "plateforme/donnees/recordset.h"
#include "revision/progression.h"

namespace {

using banc::exec;

// The progress goes nowhere; the time of each phase (from one caption to the next) is kept.
class Muette : public revision::Progression {
 public:
  Muette() { t_.start(); }
  void ouvre(const QString& titre, const QString&) override {
    if (!phase_.isEmpty()) phases.push_back({phase_, t_.nsecsElapsed() / 1e9});
    phase_ = titre;
    t_.restart();
  }
  void fin() { ouvre(QString(), QString()); }
  void message(const QString&) override {}
  void ferme() override {}
  void information(const QString& t) override { std::fprintf(stderr, "%s\n", qPrintable(t)); }
  std::vector<std::pair<QString, double>> phases;

 private:
  QString phase_;
  QElapsedTimer t_;
};

// Plain SQLite: a fresh copy of the template receives every act and person and the commune's row,
// in one transaction.
double sqlite_seul(const QString& modele, const QString& source, const QString& cible, const QString& commune) {
  QElapsedTimer t;
  t.start();
  banc::copie(modele, cible);
  sqlite3* db = nullptr;
  sqlite3_open(cible.toUtf8().constData(), &db);
  exec(db, "PRAGMA journal_mode = DELETE");
  exec(db, "ATTACH DATABASE '" + source.toStdString() + "' AS s");
  exec(db, "BEGIN");
  exec(db, "DELETE FROM main.commune WHERE code <> '" + commune.toStdString() + "'");
  exec(db, "INSERT INTO main.actes SELECT * FROM s.actes");
  exec(db, "INSERT INTO main.individus SELECT * FROM s.individus");
  exec(db, "COMMIT");
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e9;
}

// The acts' texts composed alone, as the export composes them.
double composition_seule(const QString& racine) {
  ModulePartage m(racine);
  m.ouvre_base_releves();
  banc::DialoguesMuets dialogues(vbOK);
  QElapsedTimer t;
  t.start();
  m.base_en_cours->begin();
  libelle::ComposeurLibelle composeur(m, &dialogues);
  composeur.etat().mode_libelle = libelle::mode_chaine;
  for (m.table_actes->moveFirst(); !m.table_actes->eof(); m.table_actes->moveNext()) {
    composeur.etat().code_commune_courante = m.table_actes->text(QStringLiteral("comacte"));
    composeur.compose_libelle_acte(*m.table_actes);
  }
  m.base_en_cours->commit();
  const double s = t.nsecsElapsed() / 1e9;
  m.ferme_base_releves();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 personnes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
  QTemporaryDir dossier;
  const QString racine = dossier.path() + QLatin1Char('/');
  try {
    const QString modele = banc::prepare_dossier(racine);
    generateur::ParametresBase p;
    p.nb_individus = personnes;
    p.graine = 11;
    p.nb_communes = 1;
    p.departements = {QStringLiteral("87")};
    p.modele = modele;
    QElapsedTimer t;
    t.start();
    const QString locale = racine + QStringLiteral("bdd/releves.mdb");
    const generateur::BilanBase bilan = generateur::genere_base(locale, p);
    const QString commune = bilan.communes.value(0);
    std::printf("base: %lld acts, %lld persons of commune %s, generated in %.1f s\n",
                static_cast<long long>(bilan.actes), static_cast<long long>(bilan.individus), qPrintable(commune),
                t.nsecsElapsed() / 1e9);
    const QString gardee = racine + QStringLiteral("gardee.mdb");
    QFile::copy(locale, gardee);
    const qint64 lignes = bilan.actes + bilan.individus;

    const double seule = sqlite_seul(modele, gardee, racine + QStringLiteral("sqlite.mdb"), commune);
    const double composer = composition_seule(racine);

    ModulePartage m(racine);
    m.ouvre_base_releves();
    Muette muette;
    banc::DialoguesMuets dialogues(vbOK);
    t.restart();
    const administration::ResultatExport r = administration::exporte_base_mere(
        m, muette, &dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
    const double exporte = t.nsecsElapsed() / 1e9;
    if (!r.fait) throw std::runtime_error(r.refus.toStdString());
    muette.fin();

    std::printf("plain SQLite copy:  %lld rows in %.2f s (%.0f rows/s)\n", static_cast<long long>(lignes), seule,
                lignes / seule);
    std::printf("composing alone:    %lld acts in %.2f s (%.0f acts/s)\n", static_cast<long long>(bilan.actes),
                composer, bilan.actes / composer);
    std::printf("export:             %lld acts, %lld rows in %.2f s (%.0f rows/s, %.0f acts/s)\n",
                static_cast<long long>(r.actes), static_cast<long long>(lignes), exporte, lignes / exporte,
                r.actes / exporte);
    for (const auto& [phase, s] : muette.phases) std::printf("  %6.2f s  %s\n", s, qPrintable(phase));
    std::printf("ratio export / plain SQLite copy: %.2f (target <= 2)\n", exporte / seule);
    std::printf("ratio export / composing alone: %.2f (target <= 2)\n", exporte / composer);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_export: %s\n", e.what());
    return 1;
  }
  return 0;
}
