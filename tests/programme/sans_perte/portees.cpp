#include "programme/sans_perte/portees.h"

#include "saisie/fsaisie.h"

namespace sans_perte {

bool base_tient(const QString& motif, const QString& base) {
  const QString travail = QStringLiteral("*#travail");
  if (motif.endsWith(travail)) return base.startsWith(motif.chopped(travail.size())) && base.endsWith(travail.mid(1));
  return motif == QLatin1String("*") || motif == base ||
         (motif.endsWith(QLatin1Char('*')) && base.startsWith(motif.chopped(1)) && !base.contains(QLatin1Char('#')));
}

bool table_derivee(const QString& table) {
  return table.compare(QLatin1String("comptes_noms"), Qt::CaseInsensitive) == 0;
}

Selection actes_en_travail(const Depart& d) {
  Selection s;
  for (const auto& [base, b] : d.etat)
    if (base.endsWith(QLatin1String("#travail")))
      for (const auto& [clef, a] : b.actes) s.actes.insert(clef);
  return s;
}

std::set<QString> hors_portee(const Changement& c, const std::vector<PorteeVue>& portees, const Etat& apres) {
  std::set<QString> hors;
  if (c.retire || c.ajoute)
    hors.insert(QStringLiteral("<row>"));
  else
    for (const auto& [nom, v] : c.colonnes) hors.insert(nom);
  if (!c.table.isEmpty()) {
    for (const PorteeVue& p : portees)
      if (base_tient(p.portee.base, c.base) &&
          (table_derivee(c.table) || p.portee.tables.count(c.table) || p.portee.tables.count("*")))
        return {};
    return hors;
  }
  for (const PorteeVue& p : portees) {
    if (!base_tient(p.portee.base, c.base)) continue;
    bool tient = p.selection.tient(c);
    if (!tient && p.portee.travail)
      for (const auto& [base, b] : apres)
        if (base.endsWith(QLatin1String("#travail")) && b.actes.count(c.acte)) tient = true;
    if (!tient) continue;
    if (c.retire) {
      if (p.portee.retire) return {};
      continue;
    }
    for (auto it = hors.begin(); it != hors.end();) {
      const auto& [avant, apres] = c.colonnes.at(*it);
      // The composed text and the weight follow the act's other columns.
      if (*it == QLatin1String("libacte") || *it == QLatin1String("valeuradh") ||
          ((p.portee.colonnes.empty() || p.portee.colonnes.count(*it)) && (!p.valeur || p.valeur(*it, avant, apres))))
        it = hors.erase(it);
      else
        ++it;
    }
  }
  return hors;
}

std::vector<PorteeVue> evalue(std::vector<Portee> portees, Application& app, const Etat& etat) {
  if (app.isLoaded<Fsaisie>())
    portees.push_back({QStringLiteral("bdd/releves.mdb#travail"), actes_en_travail, {}, false, true});
  std::vector<PorteeVue> r;
  for (Portee p : portees) {
    if (p.base_vue) p.base = p.base_vue(Depart{app, etat});
    r.push_back({p, p.clefs ? p.clefs(Depart{app, etat}) : Selection{true, {}, {}, {}},
                 p.valeur_vue ? p.valeur_vue(app) : p.valeur, p.controle ? p.controle(app) : nullptr});
  }
  return r;
}

}  // namespace sans_perte
