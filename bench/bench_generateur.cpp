// Generation of realistic bases of 10^4 and 10^6 persons, timed.
// Usage: bench_generateur [template [folder]]; without a template, one is built from donnees/;
// the bases are kept in `folder` when it is given.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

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
  double secondes[2] = {0, 0};
  qint64 personnes[2] = {0, 0};
  const qint64 tailles[2] = {10000, 1000000};
  try {
    for (int i = 0; i < 2; ++i) {
      p.nb_individus = tailles[i];
      p.graine = 42;
      const QString nom = QStringLiteral("genere%1.mdb").arg(i);
      const QString fichier =
          argc > 2 ? QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + nom : dossier.filePath(nom);
      QElapsedTimer t;
      t.start();
      const generateur::BilanBase b = generateur::genere_base(fichier, p);
      secondes[i] = t.nsecsElapsed() / 1e9;
      personnes[i] = b.individus;
      std::printf(
          "%8lld persons, %7lld acts, %5lld republican dates, %2lld communes: %7.2f s (%.0f persons/s), %lld bytes\n",
          static_cast<long long>(b.individus), static_cast<long long>(b.actes),
          static_cast<long long>(b.dates_republicaines), static_cast<long long>(b.communes.size()), secondes[i],
          b.individus / secondes[i], static_cast<long long>(fichiers::taille(fichier)));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_generateur: %s\n", e.what());
    return 1;
  }
  std::printf("cost per person, 10^6 base / 10^4 base: %.2f\n",
              (secondes[1] / personnes[1]) / (secondes[0] / personnes[0]));
  return 0;
}
