// "D <--> S et B <--> N" on a base of one commune whose burials and baptisms were all typed as
// such, before and after the change of registers (seven persons each): the acts after 22/09/1792
// are retyped. The same run on four times as many acts: the time per act should stay the same.
// Usage: bench_retypage [acts, default 10000]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <random>
#include <stdexcept>
#include <utility>

#include "commun/banc.h"
#include "corrections/retypage.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "revision/progression.h"

namespace {

class Muette : public revision::Progression {
 public:
  void ouvre(const QString&, const QString&) override {}
  void message(const QString&) override {}
  void ferme() override {}
  void information(const QString&) override {}
};

// Seconds spent retyping a base of `nb` acts, and the acts retyped.
std::pair<double, qint64> mesure(int nb) {
  QTemporaryDir dossier;
  const QString racine = dossier.path() + QStringLiteral("/");
  const QString modele = banc::prepare_dossier(racine);
  QFile::copy(modele, racine + QStringLiteral("bdd/releves.mdb"));
  {
    auto b = Database::open(racine + QStringLiteral("bdd/releves.mdb"));
    b->begin();
    std::mt19937 g(1);
    QHash<QString, int> numeros;
    for (int i = 0; i < nb; ++i) {
      const QString type = i % 2 ? QStringLiteral("S") : QStringLiteral("B");
      const int annee = 1780 + static_cast<int>(g() % 30);
      const QString prefixe = QStringLiteral("87085 ") + type + QString::number(annee);
      const int n = ++numeros[prefixe];
      const QString clef = prefixe + QString::number(n).rightJustified(4, QLatin1Char('0'));
      const QString date = QStringLiteral("%1/%2/%3")
                               .arg(1 + g() % 28, 2, 10, QLatin1Char('0'))
                               .arg(1 + g() % 12, 2, 10, QLatin1Char('0'))
                               .arg(annee);
      b->execute(QStringLiteral("INSERT INTO actes (clef, comacte, typeacte, annee, numero, dateacte) VALUES (?, "
                                "?, ?, ?, ?, ?)"),
                 {Value(clef), Value("87085"), Value(type), Value(QString::number(annee)), Value(n), Value(date)});
      for (int role : {1, 2, 3, 12, 13, 36, 37})
        b->execute(QStringLiteral("INSERT INTO individus (ref, codacte, typindiv, nom) VALUES (?, ?, ?, ?)"),
                   {Value(clef + QString::number(role)), Value(clef), Value(role), Value("Martin")});
    }
    b->commit();
  }
  ModulePartage m(racine);
  m.ouvre_base_releves();
  Muette p;
  QElapsedTimer t;
  t.start();
  const corrections::BilanRetypage r = corrections::retypage_par_date(m, p);
  const double s = t.elapsed() / 1000.0;
  m.ferme_base_releves();
  if (!r.fait) throw std::runtime_error(r.erreur.toStdString());
  return {s, r.modifies};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    const int nb = argc > 1 ? std::atoi(argv[1]) : 10000;
    const auto [s1, m1] = mesure(nb);
    const auto [s4, m4] = mesure(4 * nb);
    std::printf("retyping %d acts: %.2f s (%.0f acts/s, %lld retyped)\n", nb, s1, nb / s1, static_cast<long long>(m1));
    std::printf("retyping %d acts: %.2f s (%.0f acts/s, %lld retyped)\n", 4 * nb, s4, 4 * nb / s4,
                static_cast<long long>(m4));
    const double r = (s4 / (4 * nb)) / (s1 / nb);
    std::printf("time per act, %d acts against %d: ratio %.2f (target <= 2) %s\n", 4 * nb, nb, r,
                r <= 2 ? "OK" : "OVER");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_retypage: %s\n", e.what());
    return 1;
  }
}
