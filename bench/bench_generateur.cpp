// Generation of realistic bases of 10^4, 10^5 and 10^6 persons, timed, with what their names look
// like: distinct surnames and first names, the share of the persons borne by the most frequent
// surnames, and the surnames not in capitals.
// Usage: bench_generateur [template [folder]]; without a template, one is built from donnees/;
// the bases are kept in `folder` when it is given.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/modele_base.h"
#include "plateforme/fichiers/fichiers.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  generateur::ParametresBase p;
  QTemporaryDir dossier;
  if (argc > 1) {
    p.modele = QString::fromLocal8Bit(argv[1]);
  } else {
    p.modele = dossier.filePath(QStringLiteral("releves.mdb"));
    QElapsedTimer t;
    t.start();
    QString erreur;
    if (!demarrage::construit_base_vide(p.modele, demarrage::dossier_donnees(), &erreur)) {
      std::fprintf(stderr, "bench_generateur: %s\n", qPrintable(erreur));
      return 1;
    }
    std::printf("empty template built in %.2f s\n", t.nsecsElapsed() / 1e9);
  }
  double secondes[3] = {0, 0, 0};
  qint64 personnes[3] = {0, 0, 0};
  const qint64 tailles[3] = {10000, 100000, 1000000};
  try {
    for (int i = 0; i < 3; ++i) {
      p.nb_individus = tailles[i];
      p.nb_communes = 1;
      p.graine = 42;
      const QString nom = QStringLiteral("genere%1.mdb").arg(i);
      const QString fichier =
          argc > 2 ? QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + nom : dossier.filePath(nom);
      QElapsedTimer t;
      t.start();
      const generateur::BilanBase b = generateur::genere_base(fichier, p);
      secondes[i] = t.nsecsElapsed() / 1e9;
      personnes[i] = b.individus;
      banc::Sqlite s(fichier);
      // Surnames as the engine groups them (capitals aside), and those typed otherwise.
      const qint64 noms = s.compte("SELECT count(DISTINCT nom) FROM individus");
      const qint64 prenoms = s.compte("SELECT count(DISTINCT prenom) FROM individus");
      const qint64 tete =
          s.compte("SELECT sum(n) FROM (SELECT count(*) AS n FROM individus GROUP BY nom ORDER BY n DESC LIMIT 100)");
      const qint64 uniques =
          s.compte("SELECT count(*) FROM (SELECT 1 FROM individus GROUP BY nom HAVING count(*) = 1)");
      const qint64 minuscules = s.compte("SELECT count(*) FROM individus WHERE nom <> upper(nom) COLLATE BINARY");
      std::printf(
          "%8lld persons, %7lld acts, %5lld republican dates: %7.2f s (%.0f persons/s), %lld bytes\n"
          "          %lld surnames (%lld borne once, the 100 most frequent borne by %.0f %%), %lld first names, "
          "%.0f %% of the surnames not in capitals\n",
          static_cast<long long>(b.individus), static_cast<long long>(b.actes),
          static_cast<long long>(b.dates_republicaines), secondes[i], b.individus / secondes[i],
          static_cast<long long>(fichiers::taille(fichier)), static_cast<long long>(noms),
          static_cast<long long>(uniques), 100.0 * tete / b.individus, static_cast<long long>(prenoms),
          100.0 * minuscules / b.individus);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_generateur: %s\n", e.what());
    return 1;
  }
  std::printf("cost per person, 10^6 base / 10^4 base: %.2f\n",
              (secondes[2] / personnes[2]) / (secondes[0] / personnes[0]));
  return 0;
}
