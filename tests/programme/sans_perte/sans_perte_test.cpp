// Nothing lost without a question, on every gesture of every window. Every registered window is opened as
// the program opens it, once for each of its inputs (the check window's four modes, the review window's
// twelve fields, the two zooms, the entry window put in place by the review and the check windows), on bases
// that each hold acts found nowhere else: the local base (some of its acts changed since the general base's
// version, one marked for verification), each département's general base, the mutual-help bases, the file for the
// mother base, a backup, the mother base's files waiting in import. Each target of each window (its clicks and double
// clicks, its text boxes typed into, its keys, its focus left, its close box) is raised from a state where it can be
// used, once answering "Non" (or "Annuler", an input box cancelled) to every box, once "Oui". The sweep lists every
// target it could not reach; one not named with its reason in the allow-list fails. Then sequences: each button that
// replaces, swaps or empties the local base, clicked while each other window is open with its work in progress; a
// window left open over the base that left fails.
//
// The rules, after each gesture: every base (its acts, its persons, those whose act is gone among them, its
// working tables) and the mother base's files waiting in import are compared with what they held before, row
// by row and column by column. Each handler declares its scope (portee: which bases, acts or persons, columns
// and values it may write, whether rows may go); any change outside it is a fault, a value emptied or
// overwritten alike, and a handler that declares nothing may change nothing. An act whose content no file holds
// any more is lost unless a Oui/Non question ("Non" by default) answered "Oui" named it, by its base and its
// commune, and so is the version of an act that a gesture replaces by another (an import, a transfer, a restore:
// a Null and an empty text read alike) when no file keeps it; after a "Non", an "Annuler" or a cancelled input
// box, no file of the program folder may have changed. Faults planted on purpose through the units of work (a
// test-only hook) show the sweep catches what it is for.
//
// The program's own record of what its units of work wrote (the rows each commit added, rewrote with their
// columns, and deleted, which the windows follow) is held to the same scope, additions included, and must name
// every row the comparison found changed, unless the file was put in place whole (a copy, a restore).

#include <algorithm>
#include <iterator>
#include <set>
#include <typeindex>

#include "programme/sans_perte/parcours.h"
#include "programme/sans_perte/sequences.h"
#include "programme/sans_perte/suite.h"
#include "saisie/fsaisie.h"

namespace sans_perte {
namespace {

// The windows are shared between a few tests that run side by side.
constexpr int kGroupes = 4;

TEST_P(SansPerte, ChaqueCibleDeChaqueFenetre) {
  const std::vector<Parcours> tous = tous_les_parcours();
  // The windows of a group, each with every input it takes: a target is reached when one of them reached it.
  std::vector<std::type_index> types;
  for (const Parcours& p : tous)
    if (std::find(types.begin(), types.end(), p.type) == types.end()) types.push_back(p.type);
  QStringList fautes, hors, perimes;
  int gestes = 0;
  // The entry window, with its many inputs, makes a group of its own.
  const auto groupe = [&](std::size_t t) {
    if (types[t] == typeid(Fsaisie)) return 0;
    std::size_t n = 0;
    for (std::size_t u = 0; u < t; ++u) n += types[u] != typeid(Fsaisie);
    return static_cast<int>(n % (kGroupes - 1)) + 1;
  };
  for (std::size_t t = 0; t < types.size(); ++t) {
    if (groupe(t) != GetParam()) continue;
    std::set<QString> jamais;  // "Window.handler" not reached by any of its openings
    bool premier = true;
    QString fenetre;
    std::set<QString> atteintes;
    for (const Parcours& p : tous) {
      if (p.type != types[t]) continue;
      const Bilan b = parcourt(p, nullptr, atteintes);
      atteintes.insert(b.atteintes.begin(), b.atteintes.end());
      EXPECT_GT(b.gestes, 0) << p.nom.toStdString();
      fautes << b.fautes;
      gestes += b.gestes;
      fenetre = p.nom.section(QLatin1Char('_'), 0, 0);
      std::set<QString> ici;
      for (const QString& h : b.hors_datteinte) ici.insert(fenetre + QLatin1Char('.') + h.section(QLatin1Char('.'), 1));
      if (premier) {
        jamais = ici;
        premier = false;
      } else {
        std::set<QString> commun;
        std::set_intersection(jamais.begin(), jamais.end(), ici.begin(), ici.end(),
                              std::inserter(commun, commun.end()));
        jamais = commun;
      }
    }
    for (const QString& h : jamais)
      if (!hors_datteinte_permis().count(h)) hors << h;
    for (const auto& [cible, raison] : hors_datteinte_permis())
      if (cible.startsWith(fenetre + QLatin1Char('.')) && !jamais.count(cible)) perimes << cible;
  }
  EXPECT_GT(gestes, 20);
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(hors.isEmpty()) << "targets not reached, not in the allow-list:\n"
                              << hors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(perimes.isEmpty()) << "allow-listed targets now reached:\n"
                                 << perimes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Groupes, SansPerte, ::testing::Range(0, kGroupes));

class SansPerteSequences : public SansPerte {};

TEST_P(SansPerteSequences, ChaqueEchangeSousChaqueFenetreEnCours) {
  const Echange e = echanges().at(static_cast<std::size_t>(GetParam()));
  QStringList fautes;
  for (const EnCours& w : en_cours())
    if (w.type != e.type) fautes << sequence(e, w);
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Echanges, SansPerteSequences, ::testing::Range(0, static_cast<int>(echanges().size())));

}  // namespace
}  // namespace sans_perte
