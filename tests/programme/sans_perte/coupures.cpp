#include "programme/sans_perte/coupures.h"

#include <memory>
#include <set>

#include "commun/panne_disque.h"
#include "demarrage/frestaur.h"
#include "programme/sans_perte/comparaison.h"
#include "programme/sans_perte/session.h"

namespace sans_perte {
namespace {

std::set<QString> perdues(const Etat& avant, const Etat& apres) {
  std::set<QString> r;
  for (const Perte& p : perdus(avant, apres)) r.insert(p.dit());
  return r;
}

}  // namespace

QStringList coupe(const Echange& e) {
  // Before any session opens its bases: the engine's operations on disk are counted from then on.
  panne_disque::installe();
  const Parcours p{e.type, e.nom, e.ouvre};
  const Cible bouton{e.bouton, -1, Event::Click, e.bouton + QStringLiteral("_Click")};
  const auto ouvre = [&](Repondeur& r) -> std::unique_ptr<Session> {
    auto s = std::make_unique<Session>(p, r);
    if (!s->fenetre()) return nullptr;
    if (!e.fichier.isEmpty()) static_cast<Frestaur*>(s->fenetre())->ficsel.setText(e.fichier);
    r.oui = true;
    amene_le_focus(*s, bouton);
    return s;
  };
  // The whole gesture: what it loses (its questions named them), and where its commits end.
  std::vector<long> commits;
  std::set<QString> perdues_entier;
  {
    Repondeur r;
    const auto s = ouvre(r);
    if (!s) return {e.nom + QStringLiteral(": not opened")};
    const QString dossier = s->b.dossier.chemin();
    const Etat avant = etat(dossier);
    panne_disque::remise_a_zero();
    panne_disque::observe([&commits](const panne_disque::Operation& o) {
      if (o.genre == panne_disque::Genre::Suppression && !o.base) commits.push_back(o.numero);
    });
    declenche(*s, bouton);
    panne_disque::observe({});
    perdues_entier = perdues(avant, etat(dossier));
  }
  QStringList fautes;
  for (std::size_t i = 0; i < commits.size(); ++i) {
    Repondeur r;
    const auto s = ouvre(r);
    const QString dossier = s->b.dossier.chemin();
    const Etat avant = etat(dossier);
    // Killed at the operation that follows the commit, before it is done.
    const panne_disque::Enfant fin =
        panne_disque::dans_un_enfant(commits[i] + 1, [&](const panne_disque::Annonce&) { declenche(*s, bouton); });
    const QString qui = e.nom + QStringLiteral(" stopped after its commit %1 of %2").arg(i + 1).arg(commits.size());
    if (!fin.tue && fin.statut != 0) {
      fautes << qui + QStringLiteral(": ended with code %1").arg(fin.statut);
      continue;
    }
    QStringList ici;
    for (const QString& perte : perdues(avant, etat(dossier)))
      if (!perdues_entier.count(perte)) ici << perte;
    if (!ici.isEmpty()) fautes << qui + QStringLiteral(": lost ") + ici.join(QStringLiteral(", "));
  }
  if (commits.empty()) fautes << e.nom + QStringLiteral(": no commit to stop after");
  return fautes;
}

}  // namespace sans_perte
