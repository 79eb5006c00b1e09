#include "programme/sans_perte/comparaison.h"
#include "programme/sans_perte/vue_saisie.h"

#include <algorithm>

namespace sans_perte {

bool colonne_de_clef(const QString& c) {
  static const std::set<QString> cles = {"clef",      "comacte", "typeacte", "annee", "numero",
                                         "valeuradh", "libacte", "actif",    "ref",   "codacte"};
  return cles.count(c) != 0;
}

namespace {

// `lu`: as the program reads it, a Null and an empty text alike.
QString en_texte(const Ligne& ligne, bool lu = false) {
  QString t;
  for (const auto& [nom, valeur] : ligne)
    if (!colonne_de_clef(nom) && !(lu && vide(valeur))) t += nom + QLatin1Char('=') + valeur + QLatin1Char('|');
  return t;
}

// An act of the mother base's files is kept while they hold it as it was, or while a base holds its key with
// the values that the files give the act and each of its persons.
bool import_garde(const QString& clef, const Base& csv, const Etat& apres) {
  const auto pareil = [](const Ligne& fichier, const Ligne& base) {
    for (const auto& [nom, v] : fichier) {
      if (vide(v) || colonne_de_clef(nom) || nom == QLatin1String("releveurs")) continue;
      const auto w = base.find(nom);
      if (w == base.end() || w->second != v) return false;
    }
    return true;
  };
  const auto personnes = [&](const QString& c) {
    const auto p = csv.par_acte.find(c);
    return p == csv.par_acte.end() ? std::vector<QString>() : p->second;
  };
  for (const auto& [nom, b] : apres) {
    const auto a = b.actes.find(clef);
    if (a == b.actes.end()) continue;
    if (nom == kImport) {
      const std::vector<QString> refs = personnes(clef);
      if (a->second == csv.actes.at(clef) && std::all_of(refs.begin(), refs.end(), [&](const QString& r) {
            return b.personnes.count(r) && b.personnes.at(r) == csv.personnes.at(r);
          }))
        return true;
      continue;
    }
    if (!pareil(csv.actes.at(clef), a->second)) continue;
    bool tous = true;
    for (const QString& ref : personnes(clef))
      tous = tous && b.personnes.count(ref) && pareil(csv.personnes.at(ref), b.personnes.at(ref));
    if (tous) return true;
  }
  return false;
}

// Whether the act `clef` of `b` is whole in `n`: every person kept, no field emptied, its act's or its persons'.
bool entier(const Base& b, const Base& n, const QString& clef) {
  const auto champs = [](const Ligne& avant, const Ligne& apres) {
    for (const auto& [nom, v] : avant)
      if (!vide(v) && vide(valeur(apres, nom))) return false;
    return true;
  };
  if (!champs(b.actes.at(clef), n.actes.at(clef))) return false;
  const auto p = b.par_acte.find(clef);
  if (p == b.par_acte.end()) return true;
  for (const QString& ref : p->second) {
    const auto q = n.personnes.find(ref);
    if (q == n.personnes.end() || !champs(b.personnes.at(ref), q->second)) return false;
  }
  return true;
}

// The act `clef` of `b` held under the key `k` in `n` with all it had: each of its values still there, each of its
// persons under the same role, or else among the act's persons with all it had.
bool entier_sous(const Base& b, const Base& n, const QString& clef, const QString& k) {
  const auto champs = [](const Ligne& avant, const Ligne& apres) {
    for (const auto& [nom, v] : avant)
      if (!vide(v) && vide(valeur(apres, nom))) return false;
    return true;
  };
  const auto a = n.actes.find(k);
  if (a == n.actes.end() || !champs(b.actes.at(clef), a->second)) return false;
  const auto p = b.par_acte.find(clef);
  if (p == b.par_acte.end()) return true;
  const auto q = n.par_acte.find(k);
  for (const QString& ref : p->second) {
    const Ligne& x = b.personnes.at(ref);
    const auto meme = n.personnes.find(k + ref.mid(15));
    if (meme != n.personnes.end() && champs(x, meme->second)) continue;
    if (q == n.par_acte.end() || std::none_of(q->second.begin(), q->second.end(),
                                              [&](const QString& r) { return champs(x, n.personnes.at(r)); }))
      return false;
  }
  return true;
}

}  // namespace

QString contenu(const Base& b, const QString& clef, bool lu) {
  QString t = en_texte(b.actes.at(clef), lu);
  QStringList personnes;
  if (const auto p = b.par_acte.find(clef); p != b.par_acte.end())
    for (const QString& ref : p->second) personnes << en_texte(b.personnes.at(ref), lu);
  personnes.sort();
  for (const QString& p : personnes) t += QStringLiteral("\n  ") + p;
  return t;
}

std::vector<Changement> changements(const Etat& avant, const Etat& apres) {
  std::vector<Changement> r;
  static const Base rien;
  const auto compare = [&](const QString& base, bool personne, const std::map<QString, Ligne>& a,
                           const std::map<QString, Ligne>& b) {
    for (const auto& [clef, l] : a) {
      const QString acte = personne ? l.at(QStringLiteral("codacte")) : clef;
      const auto n = b.find(clef);
      if (n == b.end()) {
        r.push_back({base, personne, clef, acte, true, {}});
        continue;
      }
      Changement c{base, personne, clef, acte, false, {}};
      for (const auto& [nom, v] : l) {
        const auto w = n->second.find(nom);
        const QString apres_v = w == n->second.end() ? kNul : w->second;
        if (apres_v != v && !(vide(v) && vide(apres_v))) c.colonnes[nom] = {v, apres_v};
      }
      if (!c.colonnes.empty()) r.push_back(c);
    }
  };
  for (const auto& [base, b] : avant) {
    const auto n = apres.find(base);
    const Base& bn = n == apres.end() ? rien : n->second;
    compare(base, false, b.actes, bn.actes);
    compare(base, true, b.personnes, bn.personnes);
    for (const auto& [nom, pt] : b.tables) {
      static const Table aucune;
      const Table& t = *pt;
      const auto tn = bn.tables.find(nom);
      const Table& n = tn == bn.tables.end() ? aucune : *tn->second;
      if (&n == &t) continue;  // read once: the same rows
      for (const auto& [clef, l] : t.lignes) {
        const auto m = n.lignes.find(clef);
        if (m == n.lignes.end()) {
          r.push_back({base, false, clef, {}, true, {}, nom, false, t.ligne(clef)});
          continue;
        }
        if (m->second == l && n.colonnes == t.colonnes) continue;
        const Ligne a = t.ligne(clef), p = n.ligne(clef);
        Changement c{base, false, clef, {}, false, {}, nom, false, a};
        for (const auto& [col, v] : a) {
          const auto w = p.find(col);
          const QString apres_v = w == p.end() ? kNul : w->second;
          if (apres_v != v && !(vide(v) && vide(apres_v))) c.colonnes[col] = {v, apres_v};
        }
        if (!c.colonnes.empty()) r.push_back(c);
      }
    }
  }
  for (const auto& [base, bn] : apres) {
    const auto a = avant.find(base);
    for (const auto& [nom, pt] : bn.tables) {
      const Table* ta = nullptr;
      if (a != avant.end())
        if (const auto x = a->second.tables.find(nom); x != a->second.tables.end()) ta = x->second.get();
      if (ta == pt.get()) continue;
      for (const auto& [clef, l] : pt->lignes)
        if (!ta || !ta->lignes.count(clef)) {
          Changement c{base, false, clef, {}, false, {}, nom, true, pt->ligne(clef)};
          r.push_back(c);
        }
    }
  }
  return r;
}

namespace {

// What of the act `sclef` of `s` the act `clef` of `d` lacks; empty when it holds it whole.
QStringList manques(const Base& s, const QString& sclef, const Base& d, const QString& clef) {
  QStringList r;
  const Ligne& da = d.actes.at(clef);
  for (const auto& [col, v] : s.actes.at(sclef))
    if (!vide(v) && !colonne_de_clef(col) && valeur(da, col) != v) r << col + QStringLiteral(" '") + v.left(30) + "'";
  if (const auto p = s.par_acte.find(sclef); p != s.par_acte.end())
    for (const QString& ref : p->second) {
      const auto q = d.personnes.find(clef + ref.mid(sclef.size()));
      if (q == d.personnes.end()) {
        r << QStringLiteral("person ") + ref;
        continue;
      }
      for (const auto& [col, v] : s.personnes.at(ref))
        if (!vide(v) && !colonne_de_clef(col) && valeur(q->second, col) != v)
          r << ref + QLatin1Char(' ') + col + QStringLiteral(" '") + v.left(30) + "'";
    }
  return r;
}

bool entraide(const QString& clef) { return clef.left(5).endsWith(QLatin1String("000")); }

}  // namespace

QStringList arrives_partiels(const Etat& avant, const Etat& apres, const std::function<bool(const QString&)>& juge) {
  QStringList r;
  for (const auto& [base, b] : apres) {
    if (base == kImport || base.contains(QLatin1Char('#')) || !juge(base)) continue;
    const auto ba = avant.find(base);
    for (const auto& [clef, a] : b.actes) {
      if (ba != avant.end() && ba->second.actes.count(clef) && contenu(ba->second, clef) == contenu(b, clef)) continue;
      std::vector<std::pair<const QString*, QString>> sources;
      for (const bool meme_clef : {true, false}) {
        for (const auto& [sbase, sb] : avant) {
          if (sbase.section(QLatin1Char('#'), 0, 0) == base) continue;
          for (const auto& [sclef, sa] : sb.actes)
            if (meme_clef ? sclef == clef
                          : sclef.mid(6, 5) == clef.mid(6, 5) && (entraide(sclef) || entraide(clef)) && sclef != clef)
              sources.push_back({&sbase, sclef});
        }
        if (!sources.empty()) break;
      }
      // Told against the source it comes nearest to.
      QString pire;
      qsizetype moins = -1;
      for (const auto& [sbase, sclef] : sources) {
        const QStringList m = manques(avant.at(*sbase), sclef, b, clef);
        if (moins < 0 || m.size() < moins) {
          moins = m.size();
          pire = *sbase + QLatin1Char(' ') + sclef + QStringLiteral(" had: ") + m.join(QStringLiteral(", "));
        }
      }
      if (moins > 0) r << base + QStringLiteral(": act ") + clef + QStringLiteral(" arrived without what ") + pire;
    }
  }
  return r;
}

QStringList range_different(const Base& travail, const Etat& apres) {
  QStringList r;
  const auto b = apres.find(QStringLiteral("bdd/releves.mdb"));
  if (b == apres.end()) return r;
  for (const auto& [clef, a] : travail.actes) {
    const auto d = b->second.actes.find(clef);
    if (d == b->second.actes.end()) continue;
    QStringList ecarts;
    const auto compare = [&](const QString& qui, const Ligne& vu, const Ligne& range) {
      for (const auto& [col, v] : vu) {
        if (col == QLatin1String("libacte") || col == QLatin1String("valeuradh")) continue;
        const auto w = range.find(col);
        const QString rv = w == range.end() ? kNul : w->second;
        if (!meme_valeur(col, v, rv))
          ecarts << qui + col + QStringLiteral(" '") + v.left(30) + "' -> '" + rv.left(30) + "'";
      }
    };
    compare({}, a, d->second);
    std::set<QString> vus;
    if (const auto p = travail.par_acte.find(clef); p != travail.par_acte.end())
      for (const QString& ref : p->second) {
        vus.insert(ref);
        const auto q = b->second.personnes.find(ref);
        if (q == b->second.personnes.end())
          ecarts << QStringLiteral("person ") + ref + QStringLiteral(" missing");
        else
          compare(ref + QLatin1Char(' '), travail.personnes.at(ref), q->second);
      }
    if (const auto p = b->second.par_acte.find(clef); p != b->second.par_acte.end())
      for (const QString& ref : p->second)
        if (!vus.count(ref)) ecarts << QStringLiteral("person ") + ref + QStringLiteral(" not shown");
    if (!ecarts.isEmpty())
      r << QStringLiteral("bdd/releves.mdb: act ") + clef + QStringLiteral(" stored unlike the window: ") +
               ecarts.join(QStringLiteral(", "));
  }
  return r;
}

std::vector<Perte> perdus(const Etat& avant, const Etat& apres,
                          const std::function<bool(const QString& base, const QString& clef)>& remplace,
                          const std::function<QString(const QString& base, const QString& clef)>& deplace) {
  std::set<QString> tous_avant, tous_apres, lus_apres;
  for (const auto& [base, b] : avant)
    if (base != kImport)
      for (const auto& [clef, a] : b.actes) tous_avant.insert(contenu(b, clef));
  for (const auto& [base, b] : apres)
    if (base != kImport)
      for (const auto& [clef, a] : b.actes) {
        tous_apres.insert(contenu(b, clef));
        if (remplace) lus_apres.insert(contenu(b, clef, true));
      }
  std::vector<Perte> r;
  for (const auto& [base, b] : avant) {
    const auto n = apres.find(base);
    for (const auto& [clef, a] : b.actes) {
      if (base == kImport) {
        if (!import_garde(clef, b, apres)) r.push_back({base, clef, b.communes.at(clef)});
        continue;
      }
      if (n != apres.end() && n->second.actes.count(clef)) {
        // Kept: its changes are the scope's, but a version replaced by another (Null and empty read alike).
        if (remplace && remplace(base, clef) && !lus_apres.count(contenu(b, clef, true)))
          r.push_back({base, clef, b.communes.at(clef)});
        continue;
      }
      if (tous_apres.count(contenu(b, clef))) continue;
      if (const QString k = deplace ? deplace(base, clef) : QString();
          !k.isEmpty() && std::any_of(apres.begin(), apres.end(), [&](const auto& f) {
            return f.first != kImport && entier_sous(b, f.second, clef, k);
          }))
        continue;
      const bool porte = std::any_of(apres.begin(), apres.end(), [&](const auto& f) {
        return f.first != kImport && f.second.actes.count(clef) && !tous_avant.count(contenu(f.second, clef)) &&
               entier(b, f.second, clef);
      });
      if (!porte) r.push_back({base, clef, b.communes.at(clef)});
    }
  }
  return r;
}

}  // namespace sans_perte
