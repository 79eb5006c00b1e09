// Start-up of the program (main window, main menu and its whole sequence, headless) on generated
// bases of 10^4 and 10^6 persons, in user and administrator mode. The start must not grow with
// the base: the ratio of the two times is printed (target: under 5), beside a plain SQLite
// baseline (opening the file and counting the acts) measured in the same run.
// Usage: bench_demarrage [folder of kept bases]
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/enregistrement.h"
#include "demarrage/fmenu.h"
#include "demarrage/fprinc.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/ihm/forms.h"

namespace {

// Best of a few starts of the program on the program folder `dossier`.
double demarrage_programme(const QString& dossier, int essais, int* boites) {
  double meilleur = 1e9;
  for (int i = 0; i < essais; ++i) {
    banc::DialoguesMuets d(vbOK);  // the headless start shows no box on a sound folder
    Application app;
    app.setDialogs(&d);
    demarrage::relie_unites_de_travail(app);
    ModulePartage m(dossier);
    demarrage::enregistre_fenetres(app, m);
    QElapsedTimer t;
    t.start();
    app.action([&app] { app.form<Fprinc>().Show(); });
    meilleur = std::min(meilleur, t.nsecsElapsed() / 1e9);
    *boites = static_cast<int>(d.messages);
    for (Form* f : app.forms()) f->Unload();
    app.collect();
  }
  return meilleur;
}

double reference_sqlite(const QString& fichier) {
  QElapsedTimer t;
  t.start();
  sqlite3* db = nullptr;
  sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM actes", -1, &s, nullptr);
  sqlite3_step(s);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qapp(argc, argv);
  QTemporaryDir temporaire;
  const QString racine = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaire.path();
  const qint64 tailles[2] = {10000, 1000000};
  double temps[2][2] = {{0, 0}, {0, 0}};
  try {
    for (int i = 0; i < 2; ++i) {
      const QString dossier = racine + QStringLiteral("/demarrage%1/").arg(i);
      QDir().mkpath(dossier);
      QString erreur;
      if (!demarrage::prepare_dossier_programme(fichiers::DossierProgramme(dossier), &erreur))
        throw std::runtime_error(erreur.toStdString());
      const QString base = dossier + QStringLiteral("bdd/releves.mdb");
      const QString modele = dossier + QStringLiteral("basevide/releves.mdb");
      const QString gardee = racine + QStringLiteral("/genere_demarrage%1.mdb").arg(i);
      if (!QFile::exists(gardee)) {
        generateur::ParametresBase p;
        p.nb_individus = tailles[i];
        p.graine = 42;
        p.modele = modele;
        const generateur::BilanBase b = generateur::genere_base(gardee, p);
        std::printf("base %d: %lld persons, %lld acts\n", i, static_cast<long long>(b.individus),
                    static_cast<long long>(b.actes));
      }
      QFile::remove(base);
      QFile::copy(gardee, base);
      QFile(base).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      int boites = 0;
      // The first start also fills what the base lacks (settings rows, the index of the sexes).
      const double premier = demarrage_programme(dossier, 1, &boites);
      const double ref = reference_sqlite(base);
      temps[i][0] = demarrage_programme(dossier, 3, &boites);
      for (const char* g : {"Correze.mdb", "Creuse.mdb", "Hvienne.mdb"})
        QFile::copy(modele, dossier + QStringLiteral("bdd-gen/") + QString::fromLatin1(g));
      temps[i][1] = demarrage_programme(dossier, 3, &boites);
      std::printf(
          "%8lld persons: first start %.3f s; start-up %.3f s (user), %.3f s (administrator, %d box); "
          "SQLite open+count %.4f s\n",
          static_cast<long long>(tailles[i]), premier, temps[i][0], temps[i][1], boites, ref);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_demarrage: %s\n", e.what());
    return 1;
  }
  std::printf("start-up 10^6 / 10^4: %.2f (user), %.2f (administrator); target < 5\n", temps[1][0] / temps[0][0],
              temps[1][1] / temps[0][1]);
  return 0;
}
