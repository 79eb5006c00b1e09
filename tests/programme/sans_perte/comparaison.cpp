#include "programme/sans_perte/comparaison.h"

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
  }
  return r;
}

std::vector<Perte> perdus(const Etat& avant, const Etat& apres,
                          const std::function<bool(const QString& base, const QString& clef)>& remplace) {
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
