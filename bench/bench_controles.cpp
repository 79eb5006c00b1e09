// The coherence report (screen mode "A") and the integrity checks on generated bases of 10^5
// and 10^6 persons, each against a plain SQLite walk reading the same rows in the same order.
// The checks must stay linear: no query per row that grows with the base.
// Usage: bench_controles [small base persons, default 100000 [large base persons, default 1000000]]
#include <sqlite3.h>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "controles/fapercu.h"
#include "controles/lanceurs.h"
#include "demarrage/commun.h"
#include "demarrage/enregistrement.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "ecran/application_qt.h"
#include "plateforme/donnees/database.h"
#include "saisie/enregistrement.h"

namespace {

struct Mesure {
  qint64 individus = 0, actes = 0;
  double coherence = 0, lecture_coherence = 0;  // seconds
  double integrite = 0, lecture_integrite = 0;
  long long lignes_coherence = 0, lignes_integrite = 0;
};

// Every row of two statements read column by column, as text, with the SQLite C API alone: the
// whole rows, as a table walk reads them.
double lecture_brute(sqlite3* db, const char* actes, const char* individus) {
  QElapsedTimer t;
  t.start();
  long long octets = 0;
  for (const char* sql : {actes, individus}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0; i < n; ++i) {
        const unsigned char* s = sqlite3_column_text(st, i);
        octets += s ? QString::fromUtf8(reinterpret_cast<const char*>(s)).size() : 0;
      }
    sqlite3_finalize(st);
  }
  if (octets == 0) throw std::runtime_error("nothing read");
  return t.nsecsElapsed() / 1e9;
}

Mesure mesure(qint64 individus) {
  QTemporaryDir dossier;
  const QString racine = dossier.path() + QLatin1Char('/');
  const QString modele = banc::prepare_dossier(racine);
  generateur::ParametresBase p;
  p.nb_individus = individus;
  p.nb_communes = 1;  // the integrity checks refuse a base of two communes
  p.graine = 5;
  p.modele = modele;
  QElapsedTimer t;
  t.start();
  const auto bilan = generateur::genere_base(racine + QStringLiteral("bdd/releves.mdb"), p);
  std::printf("base: %lld acts, %lld persons, generated in %.1f s\n", static_cast<long long>(bilan.actes),
              static_cast<long long>(bilan.individus), t.nsecsElapsed() / 1e9);

  Mesure r;
  r.individus = bilan.individus;
  r.actes = bilan.actes;
  ModulePartage m(racine);
  banc::DialoguesMuets dialogues(vbOK);
  Application app;
  app.setDialogs(&dialogues);
  demarrage::relie_unites_de_travail(app);
  demarrage::enregistre_fenetres(app, m);
  saisie::enregistre_fenetres(app, m);
  controles::enregistre_fenetres(app, m);
  m.ouvre_base_releves();
  sqlite3* db = m.base_en_cours->handle();

  // Each check as the user starts it: one user action with the wait window open.
  r.lecture_coherence = lecture_brute(db, "SELECT * FROM actes ORDER BY clef", "SELECT * FROM individus ORDER BY ref");
  t.restart();
  app.action([&] {
    demarrage::affiche_message(app, QStringLiteral("Contrôles de cohérence"), QString());
    controles::controle_coherence(app, m, QStringLiteral("A"));
    demarrage::ferme_message(app);
  });
  r.coherence = t.nsecsElapsed() / 1e9;
  r.lignes_coherence = app.form<Fapercu>().Surface.lines().size();
  app.form<Fapercu>().Unload();

  r.lecture_integrite = r.lecture_coherence;
  t.restart();
  app.action([&] { controles::integrite_preparation(app, m); });
  r.integrite = t.nsecsElapsed() / 1e9;
  r.lignes_integrite = app.form<Fapercu>().Surface.lines().size();
  for (Form* f : app.forms()) f->Unload();
  app.collect();
  return r;
}

void montre(const char* nom, qint64 individus, double duree, double lecture, long long lignes) {
  std::printf(
      "  %-10s %8lld persons: %.2f s, %.0f persons/s, plain SQLite walk %.2f s, ratio %.2f (target <= 3) "
      "%s, %lld lines\n",
      nom, static_cast<long long>(individus), duree, individus / duree, lecture, duree / lecture,
      duree / lecture <= 3 ? "OK" : "OVER", lignes);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  const qint64 petit_n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 100000;
  const qint64 grand_n = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : 1000000;
  try {
    const Mesure petit = mesure(petit_n);
    const Mesure grand = mesure(grand_n);
    for (const Mesure* x : {&petit, &grand}) {
      montre("coherence", x->individus, x->coherence, x->lecture_coherence, x->lignes_coherence);
      montre("integrity", x->individus, x->integrite, x->lecture_integrite, x->lignes_integrite);
    }
    const double taille = static_cast<double>(grand.individus) / petit.individus;
    const double rc = grand.coherence / petit.coherence, ri = grand.integrite / petit.integrite;
    std::printf("  large/small (%.1f times the persons): coherence %.2f, integrity %.2f (target <= 12) %s\n", taille,
                rc, ri, rc <= 12 && ri <= 12 ? "OK" : "OVER");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_controles: %s\n", e.what());
    return 1;
  }
}
