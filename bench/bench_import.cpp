// The import of the mother base's files: a generated base of one commune (10^6 persons) written out
// as the act file and the persons' file in windows-1252, then read, checked and loaded into an empty
// local base; against plain SQLite inserting the same rows with one prepared statement per table in
// one transaction.
// Usage: bench_import [persons, default 1000000]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "administration/import_mere.h"
#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/fichiers/fichiers.h"
#include "revision/progression.h"

namespace {

using banc::exec;

class Muette : public revision::Progression {
 public:
  void ouvre(const QString&, const QString&) override {}
  void message(const QString&) override {}
  void ferme() override {}
  void information(const QString&) override {}
};

// A value as the files can carry it: no ";" nor quote, and no line break where the format drops it.
QString propre(QString v, bool sauts) {
  v.remove(QLatin1Char(';')).remove(QLatin1Char('"'));
  if (!sauts) v.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  return v;
}

// The act file and the persons' file of a base, as the mother base writes them.
void ecrit_csv(const QString& base, const QString& dossier) {
  auto b = Database::open(base);
  QString actes;
  {
    auto rs = b->openQuery(QStringLiteral("SELECT * FROM actes ORDER BY clef"));
    bool premier = true;
    for (; !rs->eof(); rs->moveNext()) {
      if (!premier) actes += QStringLiteral("\r\n");
      premier = false;
      for (int i = 1; i <= 17; ++i) actes += propre(rs->field(i).toString(), i == 14 || i == 15) + QLatin1Char(';');
      actes += propre(rs->field(18).toString(), false).left(1);
    }
    actes += QStringLiteral("\r\n");
  }
  QString individus;
  {
    auto rs = b->openQuery(QStringLiteral("SELECT * FROM individus ORDER BY ref"));
    for (; !rs->eof(); rs->moveNext()) {
      for (int i = 0; i < 27; ++i) individus += propre(rs->field(i).toString(), false) + QLatin1Char(';');
      individus += QLatin1Char('"') + propre(rs->field(27).toString(), false) + QStringLiteral("\"\r\n");
    }
  }
  b->close();
  if (!fichiers::ecrit_cp1252(dossier + QStringLiteral("actes.csv"), actes) ||
      !fichiers::ecrit_cp1252(dossier + QStringLiteral("individus.csv"), individus))
    throw std::runtime_error("writing the CSV files");
}

double lorvane(const QString& racine, const QString& csv, qint64& lignes) {
  QDir().mkpath(racine + QStringLiteral("import"));
  for (const char* f : {"actes.csv", "individus.csv"})
    banc::copie(csv + QString::fromLatin1(f), racine + QStringLiteral("import/") + QString::fromLatin1(f));
  QFile::remove(racine + QStringLiteral("bdd/releves.mdb"));
  ModulePartage m(racine);
  m.ouvre_base_releves();
  Muette p;
  QElapsedTimer t;
  t.start();
  const auto bilan = administration::importe_base_mere(m, p);
  const double s = t.nsecsElapsed() / 1e9;
  if (!bilan.refus.isEmpty()) throw std::runtime_error(bilan.refus.toStdString());
  lignes = 0;
  for (const auto& r : bilan.recus) lignes += r.lignes;
  m.ferme_base_releves();
  return s;
}

// The same rows read from the generated base and inserted into a copy of the template.
double sqlite_seul(const QString& modele, const QString& source, const QString& cible) {
  banc::copie(modele, cible);
  sqlite3* db = nullptr;
  sqlite3_open(cible.toUtf8().constData(), &db);
  exec(db, ("ATTACH DATABASE '" + source.toStdString() + "' AS s").c_str());
  QElapsedTimer t;
  t.start();
  exec(db, "BEGIN");
  const char* tables[][2] = {
      {"SELECT * FROM s.actes ORDER BY clef",
       "INSERT INTO main.actes VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"},
      {"SELECT * FROM s.individus ORDER BY ref",
       "INSERT INTO main.individus VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
       "?, "
       "?, ?)"}};
  for (const auto& [lecture, insertion] : tables) {
    sqlite3_stmt *l = nullptr, *i = nullptr;
    sqlite3_prepare_v2(db, lecture, -1, &l, nullptr);
    sqlite3_prepare_v2(db, insertion, -1, &i, nullptr);
    const int n = sqlite3_column_count(l);
    while (sqlite3_step(l) == SQLITE_ROW) {
      for (int c = 0; c < n; ++c) sqlite3_bind_value(i, c + 1, sqlite3_column_value(l, c));
      if (sqlite3_step(i) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
      sqlite3_reset(i);
    }
    sqlite3_finalize(l);
    sqlite3_finalize(i);
  }
  exec(db, "COMMIT");
  const double s = t.nsecsElapsed() / 1e9;
  sqlite3_close(db);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qapp(argc, argv);
  const qint64 personnes = argc > 1 ? std::atoll(argv[1]) : 1000000;
  try {
    QTemporaryDir dossier;
    const QString racine = dossier.path() + QStringLiteral("/lorvane/");
    const QString modele = banc::prepare_dossier(racine);
    const QString source = dossier.filePath(QStringLiteral("source.mdb"));
    generateur::ParametresBase p;
    p.nb_individus = personnes;
    p.nb_communes = 1;
    p.departements = {QStringLiteral("87")};
    p.modele = modele;
    const auto genere = generateur::genere_base(source, p);
    const QString csv = dossier.path() + QStringLiteral("/csv/");
    QDir().mkpath(csv);
    ecrit_csv(source, csv);
    const qint64 octets =
        QFile(csv + QStringLiteral("actes.csv")).size() + QFile(csv + QStringLiteral("individus.csv")).size();

    double meilleur_l = 1e9, meilleur_s = 1e9;
    qint64 lignes = 0;
    for (int essai = 0; essai < 3; ++essai) {
      meilleur_s = std::min(meilleur_s, sqlite_seul(modele, source, dossier.filePath(QStringLiteral("s.mdb"))));
      meilleur_l = std::min(meilleur_l, lorvane(racine, csv, lignes));
    }
    if (lignes != genere.actes + genere.individus) throw std::runtime_error("rows lost on the way");
    std::printf("import of %lld acts and %lld persons (%.0f MB of CSV)\n", static_cast<long long>(genere.actes),
                static_cast<long long>(genere.individus), octets / 1e6);
    std::printf("lorvane: %.3f s (%.0f rows/s)\nplain SQLite: %.3f s (%.0f rows/s)\nratio: %.2f (target <= 3)\n",
                meilleur_l, lignes / meilleur_l, meilleur_s, lignes / meilleur_s, meilleur_l / meilleur_s);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
