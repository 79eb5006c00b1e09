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
#include <map>
#include <set>
#include <typeindex>

#include "demarrage/banc.h"
#include "programme/enregistrement.h"
#include "programme/sans_perte/parcours.h"
#include "programme/sans_perte/sequences.h"
#include "programme/sans_perte/suite.h"

namespace sans_perte {
namespace {

// Each test walks a lot of openings small enough to take a few seconds. The windows of many openings have theirs
// spread over several lots, named here, the window's first lot answering for its targets; every other window goes
// whole to one of the kAutres lots that follow.
constexpr const char* kNommes[][4] = {
    {"Fsaisie_B"},
    {"Fsaisie", "Fsaisie_vide"},
    {"Fsaisie_M"},
    {"Fsaisie_S"},
    {"Fsaisie_recherche", "Fsaisie_sans_type", "Fsaisie_modifier"},
    {"Fsaisie_temoins"},
    {"Fsaisie_revue"},
    {"Fsaisie_verification", "Fsaisie_retype"},
    {"Fmisajou_nom", "Fmisajou_libredom", "Fmisajou_librenais"},
    {"Fmisajou_libredcd", "Fmisajou_libreori", "Fmisajou_age", "Fmisajou_surnom"},
    {"Fmisajou_comind", "Fmisajou_comact", "Fmisajou_qualite"},
    {"Fmisajou_notaire", "Fmisajou_notes"},
};
constexpr int kAutres = 3;
constexpr int kLots = static_cast<int>(std::size(kNommes)) + kAutres;

// Of a window spread over several lots, the targets that an opening outside the window's first lot is there to
// reach, by that opening: each is sought, and checked, in the lot of that opening; every other target in the
// window's first lot.
const std::map<QString, QString>& atteintes_ailleurs() {
  static const std::map<QString, QString> a = [] {
    std::map<QString, QString> r;
    const std::pair<const char*, const char*> ouvertures[] = {
        // Browsing, and the choice of a type.
        {"Fsaisie", "Paller Pdebut Pfin Pprecedent Psuivant Pterminer listeacte"},
        // The communes offered to a new base.
        {"Fsaisie_vide", "listecom"},
        // The frames of the couple and their parents, of a marriage.
        {"Fsaisie_M",
         "Pepoux Pepouse Eautres Edivepouse Edivepoux Eepouse Eepoux Emerepouse Emerepoux Eperepouse Eperepoux "
         "Vautres Vf Vf1 Vf2 Vf3 Vfd Vve Vve1 Vve2 Vve3 Vved"},
        // The frames of the deceased and their kin, of a burial.
        {"Fsaisie_S", "Dautres Dconjoint Decede Dmere Dpere Pdecede"},
        // The search list of unions and its orders.
        {"Fsaisie_modifier", "Btnannuler Cdat Cepoux Cepouse"},
        // "Sauver" with no type chosen.
        {"Fsaisie_sans_type", "Psauver"},
    };
    for (const auto& [ouverture, controles] : ouvertures)
      for (const QString& c : QString::fromLatin1(controles).split(QLatin1Char(' ')))
        r[QStringLiteral("Fsaisie.") + c + QStringLiteral("_Click")] = QString::fromLatin1(ouverture);
    // The last witnesses' list shown.
    for (const char* h : {"Fsaisie.listemoins_Click", "Fsaisie.listemoins_LostFocus"})
      r[QString::fromLatin1(h)] = QStringLiteral("Fsaisie_temoins");
    return r;
  }();
  return a;
}

QString fenetre_de(const Parcours& p) { return p.nom.section(QLatin1Char('_'), 0, 0); }

// The lot of each opening, by name; an opening of a window named in kNommes that is not named there has none.
std::map<QString, int> lots(const std::vector<Parcours>& tous) {
  std::map<QString, int> r;
  std::set<QString> nommees;
  for (int l = 0; l < static_cast<int>(std::size(kNommes)); ++l)
    for (const char* o : kNommes[l])
      if (o) {
        r[QString::fromLatin1(o)] = l;
        nommees.insert(QString::fromLatin1(o).section(QLatin1Char('_'), 0, 0));
      }
  std::vector<QString> autres;
  for (const Parcours& p : tous)
    if (!nommees.count(fenetre_de(p)) && std::find(autres.begin(), autres.end(), fenetre_de(p)) == autres.end())
      autres.push_back(fenetre_de(p));
  for (const Parcours& p : tous) {
    const auto a = std::find(autres.begin(), autres.end(), fenetre_de(p));
    if (a != autres.end()) r[p.nom] = static_cast<int>(std::size(kNommes)) + (a - autres.begin()) % kAutres;
  }
  return r;
}

TEST_P(SansPerte, ChaqueCibleDeChaqueFenetre) {
  const std::vector<Parcours> tous = tous_les_parcours();
  const std::map<QString, int> lot_de = lots(tous);
  for (const Parcours& p : tous) EXPECT_TRUE(lot_de.count(p.nom)) << p.nom.toStdString() << " is in no lot";
  for (const auto& [cible, ouverture] : atteintes_ailleurs())
    EXPECT_TRUE(lot_de.count(ouverture)) << cible.toStdString() << ": no opening " << ouverture.toStdString();
  const auto lot = [&](const QString& ouverture) {
    const auto l = lot_de.find(ouverture);
    return l == lot_de.end() ? -1 : l->second;
  };
  // The windows of the lot, in the order of their openings.
  std::vector<QString> fenetres;
  for (const Parcours& p : tous)
    if (lot(p.nom) == GetParam() && std::find(fenetres.begin(), fenetres.end(), fenetre_de(p)) == fenetres.end())
      fenetres.push_back(fenetre_de(p));
  QStringList fautes, hors, perimes;
  int gestes = 0;
  for (const QString& fenetre : fenetres) {
    // Spread over several lots: its first lot answers for the targets no other opening is named for.
    bool partagee = false;
    int premier = kLots;
    for (const Parcours& p : tous)
      if (fenetre_de(p) == fenetre) {
        premier = std::min(premier, lot(p.nom));
        partagee = partagee || lot(p.nom) != GetParam();
      }
    const bool premiere = premier == GetParam();
    const auto a_nous = [&](const QString& cible) {
      if (!partagee) return true;
      const auto a = atteintes_ailleurs().find(cible);
      return a == atteintes_ailleurs().end() ? premiere : lot(a->second) == GetParam();
    };
    std::set<QString> jamais;  // "Window.handler" not reached by any of its openings of the lot
    bool une = true;
    std::set<QString> atteintes;
    for (const Parcours& p : tous) {
      if (fenetre_de(p) != fenetre || lot(p.nom) != GetParam()) continue;
      // The targets another lot answers for are not sought here by replaying every preparation.
      std::set<QString> deja = atteintes;
      if (partagee) {
        Banc b;
        programme::enregistre_fenetres(b.app, b.m);
        for (const Cible& c : cibles(*b.app.makeForm(p.type)))
          if (!a_nous(fenetre + QLatin1Char('.') + c.nom)) deja.insert(c.nom);
      }
      const Bilan b = parcourt(p, nullptr, deja);
      atteintes.insert(b.atteintes.begin(), b.atteintes.end());
      EXPECT_GT(b.gestes, 0) << p.nom.toStdString();
      fautes << b.fautes;
      gestes += b.gestes;
      std::set<QString> ici;
      for (const QString& h : b.hors_datteinte) ici.insert(fenetre + QLatin1Char('.') + h.section(QLatin1Char('.'), 1));
      if (une) {
        jamais = ici;
        une = false;
      } else {
        std::set<QString> commun;
        std::set_intersection(jamais.begin(), jamais.end(), ici.begin(), ici.end(),
                              std::inserter(commun, commun.end()));
        jamais = commun;
      }
    }
    for (const QString& h : jamais)
      if (a_nous(h) && !hors_datteinte_permis().count(h)) hors << h;
    for (const auto& [cible, raison] : hors_datteinte_permis())
      if (cible.startsWith(fenetre + QLatin1Char('.')) && a_nous(cible) && !jamais.count(cible)) perimes << cible;
  }
  EXPECT_GT(gestes, 20);
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(hors.isEmpty()) << "targets not reached, not in the allow-list:\n"
                              << hors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(perimes.isEmpty()) << "allow-listed targets now reached:\n"
                                 << perimes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lots, SansPerte, ::testing::Range(0, kLots));

class SansPerteSequences : public SansPerte {};

TEST_P(SansPerteSequences, ChaqueEchangeSousChaqueFenetreEnCours) {
  const Echange e = echanges().at(static_cast<std::size_t>(GetParam()));
  QStringList fautes;
  for (const EnCours& w : en_cours())
    if (w.type != e.type) fautes << sequence(e, w);
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Echanges, SansPerteSequences, ::testing::Range(0, static_cast<int>(echanges().size())));

// Each of them while another program commits acts into the local base: its acts in one file afterwards.
class SansPerteAutreProgramme : public SansPerte {};

TEST_P(SansPerteAutreProgramme, ActesDeLAutreProgrammeDansUnFichier) {
  const QStringList fautes = sequence_ecrivain(echanges().at(static_cast<std::size_t>(GetParam())));
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Echanges, SansPerteAutreProgramme, ::testing::Range(0, static_cast<int>(echanges().size())));

}  // namespace
}  // namespace sans_perte
