/*
 * Turns declared scopes into checks frozen before a gesture, then weighs each change found
 * afterwards against them. evalue must run first, while the window and files still stand as the
 * gesture will find them. Its result goes to hors_portee, which picks the scopes of the changed
 * base through base_tient, narrows them by row or act, and returns the columns none of them
 * covers. Surname counts take a separate path, comptes_faux, which compares the files before and
 * after without a scope.
 */
#include "programme/sans_perte/portees.h"

#include <algorithm>
#include <optional>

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

QStringList comptes_faux(const Etat& avant, const Etat& apres) {
  QStringList r;
  static const Base rien;
  const auto comptes = [](const Base& b, std::map<QString, qint64>& c) {
    const auto t = b.tables.find(QStringLiteral("comptes_noms"));
    if (t == b.tables.end()) return false;
    for (const auto& [clef, l] : t->second->lignes) {
      const Ligne x = t->second->ligne(clef);
      // Rows sharing a surname add up.
      c[valeur(x, QStringLiteral("valeur"))] += valeur(x, QStringLiteral("nombre")).toLongLong();
    }
    return true;
  };
  const auto porteurs = [](const Base& b, std::map<QString, qint64>& c) {
    for (const auto& [ref, p] : b.personnes)
      if (const QString n = valeur(p, QStringLiteral("nom")); n != kNul) ++c[n];
  };
  for (const auto& [nom, n] : apres) {
    std::map<QString, qint64> ca, cn, pa, pn;
    // A base without the counts table after the gesture is skipped; one missing before is compared
    // with an empty base, every count starting at zero.
    if (nom.contains(QLatin1Char('#')) || !comptes(n, cn)) continue;
    const auto a = avant.find(nom);
    const Base& ba = a == avant.end() ? rien : a->second;
    comptes(ba, ca);
    porteurs(ba, pa);
    porteurs(n, pn);
    std::set<QString> valeurs;
    for (const auto* m : {&ca, &cn, &pa, &pn})
      for (const auto& [v, k] : *m) valeurs.insert(v);
    const auto de = [](const std::map<QString, qint64>& m, const QString& v) {
      const auto i = m.find(v);
      return i == m.end() ? qint64(0) : i->second;
    };
    // Both tests must fail for a fault, so a gap already there is tolerated. With 5 counted for 4
    // bearers, adding one bearer and one count gives 6 for 5: both moved by 1, no fault. Two more
    // bearers with the count left at 5 is one.
    for (const QString& v : valeurs)
      if (de(cn, v) != de(pn, v) && de(cn, v) - de(ca, v) != de(pn, v) - de(pa, v))
        r << nom + QStringLiteral(": surname '") + v + QStringLiteral("' counted ") + QString::number(de(cn, v)) +
                 QStringLiteral(", borne by ") + QString::number(de(pn, v));
  }
  return r;
}

Selection actes_en_travail(const Depart& d) {
  Selection s;
  for (const auto& [base, b] : d.etat)
    if (base.endsWith(QLatin1String("#travail")))
      for (const auto& [clef, a] : b.actes) s.actes.insert(clef);
  return s;
}

// Starts with every touched column as a fault and lets each scope strike out what it permits, so
// two scopes may together cover one change.
std::set<QString> hors_portee(const Changement& c, const std::vector<PorteeVue>& portees, const Etat& apres) {
  std::set<QString> hors;
  // A person added under a kept act: each of its values, as columns of that act given a value.
  const bool personne_ajoutee = c.ajoute && c.table.isEmpty();
  if (c.retire || (c.ajoute && !personne_ajoutee))
    hors.insert(QStringLiteral("<row>"));
  else if (personne_ajoutee)
    for (const auto& [nom, v] : c.ligne) {
      if (!vide(v)) hors.insert(nom);
    }
  else
    for (const auto& [nom, v] : c.colonnes) hors.insert(nom);
  if (!c.table.isEmpty()) {
    // The counts follow the persons: judged against them apart (compte_noms_faux).
    if (table_derivee(c.table)) return {};
    for (const PorteeVue& p : portees) {
      const EcritTable* e = base_tient(p.portee.base, c.base) ? ecrit_table(p.portee, c.table) : nullptr;
      if (!e || (c.ajoute && !e->ajoute) || (c.retire && !e->retire)) continue;
      if (const auto l = p.lignes.find(c.table); l != p.lignes.end() && l->second && !l->second(c.ligne)) continue;
      if (c.ajoute || c.retire) return {};
      for (auto it = hors.begin(); it != hors.end();)
        it = e->colonnes.count(*it) || e->colonnes.count(QStringLiteral("*")) ? hors.erase(it) : std::next(it);
    }
    return hors;
  }
  for (const PorteeVue& p : portees) {
    if (!base_tient(p.portee.base, c.base)) continue;
    bool tient = p.selection.tient(c);
    // Read from the files after the gesture, since the gesture itself may have put the act in the
    // working tables.
    if (!tient && p.portee.travail)
      for (const auto& [base, b] : apres)
        if (base.endsWith(QLatin1String("#travail")) && b.actes.count(c.acte)) tient = true;
    if (!tient) continue;
    // A removed row must not reach the column loop below: "<row>" is no column of the change.
    if (c.retire) {
      if (p.portee.retire) return {};
      continue;
    }
    // The row as the rule makes it of the row before; none: the rule writes nothing there.
    std::optional<Ligne> regle;
    // The rule needs the row as it stood; an unknown key leaves `regle` empty, and selon_regle
    // then refuses every value.
    if (p.portee.regle && p.avant) {
      const auto b = p.avant->find(c.base);
      if (b != p.avant->end()) {
        const auto& lignes = c.personne ? b->second.personnes : b->second.actes;
        if (const auto l = lignes.find(c.clef); l != lignes.end())
          regle = p.portee.regle(l->second, c.personne, b->second);
      }
    }
    const auto selon_regle = [&](const QString& colonne, const QString& apres) {
      if (!p.portee.regle) return true;
      if (!regle) return false;
      const QString attendu = valeur(*regle, colonne);
      return apres == attendu || (vide(apres) && vide(attendu));
    };
    for (auto it = hors.begin(); it != hors.end();) {
      const auto [avant, apres] = personne_ajoutee ? std::pair(kNul, c.ligne.at(*it)) : c.colonnes.at(*it);
      // The composed text and the weight follow the act's other columns.
      if (*it == QLatin1String("libacte") || *it == QLatin1String("valeuradh") ||
          ((p.portee.colonnes.empty() || p.portee.colonnes.count(*it)) && (!p.valeur || p.valeur(*it, avant, apres)) &&
           selon_regle(*it, apres)))
        it = hors.erase(it);
      else
        ++it;
    }
  }
  return hors;
}

// The table's own entry wins over "*". The pointer aims into `p.tables`, so it lasts no longer
// than the scope.
const EcritTable* ecrit_table(const Portee& p, const QString& table) {
  for (const QString& t : {table, QStringLiteral("*")})
    if (const auto e = p.tables.find(t); e != p.tables.end()) return &e->second;
  return nullptr;
}

std::vector<PorteeVue> evalue(std::vector<Portee> portees, Application& app, const Etat& etat) {
  if (app.isLoaded<Fsaisie>()) {
    // Computed before the push below, whose scope has `travail` set and would make this false
    // every time.
    const bool juge = std::none_of(portees.begin(), portees.end(), [](const Portee& p) { return p.travail; });
    portees.push_back({QStringLiteral("bdd/releves.mdb#travail"), actes_en_travail, {}, false, true});
    if (juge)
      portees.back().controle = [](const Depart&) -> std::function<QStringList(const Etat&, const Etat&)> {
        return cachees_fausses;
      };
  }
  std::vector<PorteeVue> r;
  // Copied because `base` may be replaced by the name read now. The Depart passed to each factory
  // is a temporary: the functions returned must not keep a reference to it.
  for (Portee p : portees) {
    if (p.base_vue) p.base = p.base_vue(Depart{app, etat});
    std::map<QString, std::function<bool(const Ligne&)>> lignes;
    for (const auto& [t, e] : p.tables)
      if (e.lignes) lignes[t] = e.lignes(Depart{app, etat});
    // Without `clefs` the selection takes every act. A scope with a rule gets its own copy of the
    // files, which outlives the caller's `etat`.
    r.push_back({p, p.clefs ? p.clefs(Depart{app, etat}) : Selection{true, {}, {}, {}},
                 p.valeur_vue ? p.valeur_vue(app) : p.valeur, p.controle ? p.controle(Depart{app, etat}) : nullptr,
                 std::move(lignes), p.regle ? std::make_shared<const Etat>(etat) : nullptr,
                 p.deplace ? p.deplace(Depart{app, etat}) : nullptr});
  }
  return r;
}

}  // namespace sans_perte
