// The sweep of every window (pilote/balayage.h) on the one-commune base of the given number of
// persons, in administrator mode: one line per gesture, tab-separated, for
// scripts/mesure_performances.sh, which sets the runs at 10^4 and 10^6 persons side by side:
//   BALAYAGE <persons> <path> <seconds> <peak MB> <wait window s|-1> <hourglass s|-1> <boxes>
//            <failed 0|1> <windows opened> <window caption> <control caption>
// then the totals. A new button, list or window is swept without a new benchmark.
// Usage: bench_balayage [persons, default 1000000] [path: only the gestures under it]
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "ecran/application_qt.h"
#include "pilote/balayage.h"
#include "pilote/session.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    QTemporaryDir dossier;
    const QString base = pilote::base_demarree(banc::base_commune(personnes), dossier.path());
    QElapsedTimer t;
    t.start();
    long gestes = 0;
    double pic = 0, plus_long = 0;
    const QString filtre = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int fenetres = pilote::balaye(base, filtre, [&](const pilote::Mesure& m) {
      ++gestes;
      pic = std::max(pic, m.pic_mo);
      plus_long = std::max(plus_long, m.secondes);
      std::printf("BALAYAGE\t%lld\t%s\t%.6f\t%.1f\t%.3f\t%.3f\t%d\t%d\t%s\t%s\t%s\n", static_cast<long long>(personnes),
                  qPrintable(m.chemin), m.secondes, m.pic_mo, m.attente, m.sablier, m.boites, m.echec ? 1 : 0,
                  qPrintable(m.ouvre), qPrintable(m.fenetre), qPrintable(m.legende));
      std::fflush(stdout);
    });
    banc::resultat("balayage", personnes, banc::secondes(t), 0,
                   QStringLiteral("fenetres=%1 gestes=%2 pic_mo=%3 plus_long=%4")
                       .arg(fenetres)
                       .arg(gestes)
                       .arg(pic, 0, 'f', 1)
                       .arg(plus_long, 0, 'f', 3));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_balayage: %s\n", e.what());
    return 1;
  }
  return 0;
}
