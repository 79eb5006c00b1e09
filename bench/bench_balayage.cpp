// The sweep of every window (pilote/balayage.h) on the one-commune base of the given number of
// persons, in administrator mode, a few acts of it marked for verification, the département's
// mutual-help base holding every other act of the commune, its general base another commune, and a
// backup of a third one in sauve/: one line per gesture, tab-separated, for
// scripts/mesure_performances.sh, which sets the runs at 10^4 and 10^6 persons side by side:
//   BALAYAGE <persons> <path> <seconds> <peak MB> <wait window s|-1> <hourglass s|-1> <boxes>
//            <failed 0|1> <windows opened> <window caption> <control caption> <model's seconds>
//            <seconds from the wait window closed to the window answering|-1> <longest seconds without an event>
// (the seconds from the click to the screen's updates applied, the Qt view attached as the program
// attaches it; the model's own beside them)
// then one line for each bound handler whose work no gesture on its own control ran (a box refused, or a box
// shown that does not tell the work done):
//   NON_ATTEINT <persons> <window>.<handler> <code|refus|garde|jamais> [the box that stopped it, for garde]
// then the totals. A new button, list, box or window is swept without a new benchmark.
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
    const QString source = banc::base_commune(personnes);
    const QString base = dossier.filePath(QStringLiteral("balayage.mdb"));
    banc::copie(pilote::base_demarree(source, dossier.path()), base);
    {
      // Marked for the verification print: what the print and the moves of marked acts work on.
      banc::Sqlite b(base);
      b.exec("UPDATE actes SET actif = 'P' WHERE rowid % 499 = 7");
    }
    pilote::Bases bases{base, dossier.filePath(QStringLiteral("entraide.mdb")),
                        dossier.filePath(QStringLiteral("generale.mdb")),
                        dossier.filePath(QStringLiteral("sauve.mdb"))};
    pilote::fais_base_entraide(source, bases.entraide, 2);
    // The département's general base holds another commune, the same at every size; the backup is of
    // yet another one.
    pilote::fais_base_generale(banc::base_commune(10000), bases.generale, QStringLiteral("87086"));
    pilote::fais_base_generale(banc::base_commune(10000), bases.sauvegarde, QStringLiteral("87001"));
    // The commune's own backup, saved earlier, for the accepted paths of the restoration and the change.
    bases.sauvegarde_commune = dossier.filePath(QStringLiteral("sauvegarde_commune.mdb"));
    pilote::fais_sauvegarde_commune(base, bases.sauvegarde_commune);
    QElapsedTimer t;
    t.start();
    long gestes = 0;
    double pic = 0, plus_long = 0;
    const QString filtre = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const pilote::Bilan bilan = pilote::balaye(bases, filtre, [&](const pilote::Mesure& m) {
      ++gestes;
      pic = std::max(pic, m.pic_mo);
      plus_long = std::max(plus_long, m.secondes);
      std::printf("BALAYAGE\t%lld\t%s\t%.6f\t%.1f\t%.3f\t%.3f\t%d\t%d\t%s\t%s\t%s\t%.6f\t%.3f\t%.3f\n",
                  static_cast<long long>(personnes), qPrintable(m.chemin), m.secondes, m.pic_mo, m.attente, m.sablier,
                  m.boites, m.echec ? 1 : 0, qPrintable(m.ouvre), qPrintable(m.fenetre), qPrintable(m.legende),
                  m.modele, m.apres_attente, m.sans_evenement);
      std::fflush(stdout);
    });
    for (const pilote::NonAtteint& h : bilan.non_atteints)
      std::printf("NON_ATTEINT\t%lld\t%s\t%s\t%s\n", static_cast<long long>(personnes), qPrintable(h.gestionnaire),
                  qPrintable(h.pourquoi), qPrintable(QString(h.boite).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    banc::resultat("balayage", personnes, banc::secondes(t), 0,
                   QStringLiteral("fenetres=%1 gestes=%2 pic_mo=%3 plus_long=%4 gestionnaires=%5 non_atteints=%6")
                       .arg(bilan.fenetres)
                       .arg(gestes)
                       .arg(pic, 0, 'f', 1)
                       .arg(plus_long, 0, 'f', 3)
                       .arg(bilan.gestionnaires)
                       .arg(bilan.non_atteints.size()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_balayage: %s\n", e.what());
    return 1;
  }
  return 0;
}
