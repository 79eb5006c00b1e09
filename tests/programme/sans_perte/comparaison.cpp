#include "programme/sans_perte/comparaison.h"
#include "programme/sans_perte/vue_saisie.h"

#include "demarrage/modele_base.h"
#include "programme/sans_perte/portees.h"

#include <algorithm>

namespace sans_perte {

bool colonne_de_clef(const QString& c) {
  static const std::set<QString> cles = {"clef",      "comacte", "typeacte", "annee", "numero",
                                         "valeuradh", "libacte", "actif",    "ref",   "codacte"};
  return cles.count(c) != 0;
}

namespace {

// A number column of the acts or the persons, where the program reads a Null as 0.
bool colonne_nombre(const QString& nom) {
  static const std::set<QString> noms = [] {
    std::set<QString> r;
    for (const char* table : {"actes", "individus"})
      for (const FieldDef& f : demarrage::table_du_schema(QString::fromLatin1(table))->colonnes)
        if (f.type == FieldType::Long) r.insert(f.name.toLower());
    return r;
  }();
  return noms.count(nom) != 0;
}

// `lu`: as the program reads it, a Null and an empty text alike, and in a number column a Null and 0.
QString en_texte(const Ligne& ligne, bool lu = false) {
  QString t;
  for (const auto& [nom, valeur] : ligne)
    if (!colonne_de_clef(nom) && !(lu && (vide(valeur) || (valeur == QLatin1String("0") && colonne_nombre(nom)))))
      t += nom + QLatin1Char('=') + valeur + QLatin1Char('|');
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
    // A person added under an act kept under its key changes that act, as a column given a value would.
    for (const auto& [ref, l] : bn.personnes) {
      const QString acte = valeur(l, QStringLiteral("codacte"));
      if (!b.personnes.count(ref) && b.actes.count(acte) && bn.actes.count(acte))
        r.push_back({base, true, ref, acte, false, {}, {}, true, l});
    }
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

// The columns an act moved takes from its new key rather than from its source: the key, the commune, the number, the
// persons' references.
bool de_la_nouvelle_cle(const QString& c) {
  static const std::set<QString> cles = {"clef", "comacte", "numero", "ref", "codacte"};
  return cles.count(c) != 0;
}

// How the row `y` differs from `x` as it is to arrive (`arrivee` applied), column by column, a Null and an empty
// text alike: each column it does not hold as `x` had it, told with `x`'s value. `toutes`: the columns `y` holds
// beside `x`'s are compared too (a file's row holds every column, a record of the mother base's files only its
// own).
QStringList ecarts_de(const QString& qui, Ligne x, bool personne, const Ligne& y, const Arrivee& arrivee, bool toutes) {
  if (arrivee) x = arrivee(x, personne);
  QStringList r;
  std::set<QString> colonnes;
  for (const auto& [c, v] : x) colonnes.insert(c);
  if (toutes)
    for (const auto& [c, v] : y) colonnes.insert(c);
  for (const QString& c : colonnes)
    if (!de_la_nouvelle_cle(c) && valeur(x, c) != valeur(y, c)) {
      QString e = qui + c + QStringLiteral(" '") + valeur(x, c).left(30) + QLatin1Char('\'');
      if (!vide(valeur(y, c))) e += QStringLiteral(" (holds '") + valeur(y, c).left(30) + QStringLiteral("')");
      r << e;
    }
  return r;
}

// How the act `clef` of `d` differs from the act `sclef` of `s` it is to be, value for value: its row and its
// persons, each under the same role, none more; empty when it is the same.
QStringList manques(const Base& s, const QString& sclef, const Base& d, const QString& clef, const Arrivee& arrivee,
                    bool toutes) {
  QStringList r = ecarts_de({}, s.actes.at(sclef), false, d.actes.at(clef), arrivee, toutes);
  std::set<QString> venues;
  if (const auto p = s.par_acte.find(sclef); p != s.par_acte.end())
    for (const QString& ref : p->second) {
      const QString nref = clef + ref.mid(sclef.size());
      venues.insert(nref);
      const auto q = d.personnes.find(nref);
      if (q == d.personnes.end())
        r << QStringLiteral("person ") + ref;
      else
        r << ecarts_de(ref + QLatin1Char(' '), s.personnes.at(ref), true, q->second, arrivee, toutes);
    }
  if (const auto q = d.par_acte.find(clef); q != d.par_acte.end())
    for (const QString& ref : q->second)
      if (!venues.count(ref)) r << QStringLiteral("no person ") + ref;
  return r;
}

bool entraide(const QString& clef) { return clef.left(5).endsWith(QLatin1String("000")); }

}  // namespace

QStringList arrives_partiels(const Etat& avant, const Etat& apres,
                             const std::function<std::optional<Arrivee>(const QString&)>& juge) {
  QStringList r;
  for (const auto& [base, b] : apres) {
    if (base == kImport || base.contains(QLatin1Char('#'))) continue;
    const std::optional<Arrivee> arrivee = juge(base);
    if (!arrivee) continue;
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
        const QStringList m = manques(avant.at(*sbase), sclef, b, clef, *arrivee, *sbase != kImport);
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

QStringList range_different(const Montree& m, const Etat& avant, const Etat& apres) {
  QStringList r;
  const QString locale = QStringLiteral("bdd/releves.mdb");
  const auto b = apres.find(locale);
  if (b == apres.end()) return r;
  static const Base rien;
  const auto a = avant.find(locale);
  const Base& ba = a == avant.end() ? rien : a->second;
  const Base& bn = b->second;
  const Base& vu = m.vu;
  for (const auto& [clef, acte] : vu.actes) {
    const auto d = bn.actes.find(clef);
    if (d == bn.actes.end()) continue;
    QStringList ecarts;
    const auto compare = [&](const QString& qui, const Ligne& montre, const Ligne& range) {
      for (const auto& [col, v] : montre) {
        if (col == QLatin1String("libacte") || col == QLatin1String("valeuradh")) continue;
        const auto w = range.find(col);
        const QString rv = w == range.end() ? kNul : w->second;
        if (!meme_valeur(col, v, rv))
          ecarts << qui + col + QStringLiteral(" '") + v.left(30) + "' -> '" + rv.left(30) + "'";
      }
    };
    // Stored whole, the act is all the window showed; otherwise each of its persons the gesture wrote (added,
    // rewritten or gone) is as the window shows it, or gone from both.
    if (m.rang) compare({}, acte, d->second);
    const auto refs = [&clef](const Base& x) {
      const auto p = x.par_acte.find(clef);
      return p == x.par_acte.end() ? std::set<QString>() : std::set<QString>(p->second.begin(), p->second.end());
    };
    const std::set<QString> montres = refs(vu), ranges = refs(bn);
    std::set<QString> tous = montres;
    for (const std::set<QString>& x : {ranges, refs(ba)}) tous.insert(x.begin(), x.end());
    for (const QString& ref : tous) {
      if (!m.rang) {
        const auto x = ba.personnes.find(ref), y = bn.personnes.find(ref);
        if ((x == ba.personnes.end()) == (y == bn.personnes.end()) &&
            (x == ba.personnes.end() || x->second == y->second))
          continue;
      }
      if (montres.count(ref) && !ranges.count(ref))
        ecarts << QStringLiteral("person ") + ref + QStringLiteral(" missing");
      else if (!montres.count(ref) && ranges.count(ref))
        ecarts << QStringLiteral("person ") + ref + QStringLiteral(" not shown");
      else if (montres.count(ref))
        compare(ref + QLatin1Char(' '), vu.personnes.at(ref), bn.personnes.at(ref));
    }
    if (!ecarts.isEmpty())
      r << locale + QStringLiteral(": act ") + clef + QStringLiteral(" stored unlike the window: ") +
               ecarts.join(QStringLiteral(", "));
  }
  return r;
}

namespace {

const Base& base_de(const Etat& e, const QString& nom) {
  static const Base rien;
  const auto b = e.find(nom);
  return b == e.end() ? rien : b->second;
}

// A value in a message: its line ends seen.
QString montre(const QString& v) {
  return QString(v.left(40))
      .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
      .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

}  // namespace

QStringList importes_differents(const Etat& avant, const Etat& apres) {
  QStringList r;
  const Base& fichier = base_de(avant, kImport);
  const Base& reste = base_de(apres, kImport);
  const QString nom = QStringLiteral("bdd/releves.mdb");
  const Base& locale = base_de(apres, nom);
  const auto compare = [&](const QString& table, const QString& quoi, const Ligne& f, const Ligne* b) {
    if (!b) {
      r << nom + QStringLiteral(": ") + quoi + QStringLiteral(" not imported");
      return;
    }
    const auto* schema = demarrage::table_du_schema(table);
    QStringList e;
    for (const auto& [col, v] : f) {
      const QString w = valeur(*b, col);
      const auto c = std::find_if(schema->colonnes.begin(), schema->colonnes.end(),
                                  [&](const FieldDef& d) { return d.name.compare(col, Qt::CaseInsensitive) == 0; });
      bool x = false, y = false;
      const qint64 nv = v.trimmed().isEmpty() ? 0 : v.trimmed().toLongLong(&x);
      const qint64 nw = w.trimmed().isEmpty() ? 0 : w.trimmed().toLongLong(&y);
      const bool pareil = c != schema->colonnes.end() && c->type == FieldType::Long && (x || v.trimmed().isEmpty()) &&
                                  (y || w.trimmed().isEmpty())
                              ? nv == nw
                              : v == w;
      if (!pareil) e << col + QStringLiteral(" '") + montre(w) + QStringLiteral("', in the file '") + montre(v) + "'";
    }
    if (!e.isEmpty())
      r << nom + QStringLiteral(": ") + quoi + QStringLiteral(" imported unlike its record: ") +
               e.join(QStringLiteral(", "));
  };
  for (const auto& [clef, a] : fichier.actes)
    if (!reste.actes.count(clef)) {
      const auto b = locale.actes.find(clef);
      compare(QStringLiteral("actes"), QStringLiteral("act ") + clef, a,
              b == locale.actes.end() ? nullptr : &b->second);
    }
  for (const auto& [ref, p] : fichier.personnes)
    if (!reste.personnes.count(ref)) {
      const auto b = locale.personnes.find(ref);
      compare(QStringLiteral("individus"), QStringLiteral("person ") + ref, p,
              b == locale.personnes.end() ? nullptr : &b->second);
    }
  return r;
}

QStringList copie_differente(const Etat& avant, const QString& source, const Etat& apres, const QString& base,
                             bool ouverte) {
  QStringList r;
  // What differs in `colonne` only, between two rows.
  const auto seule = [](const Ligne& a, const Ligne& b, const QString& colonne) {
    for (const auto* x : {&a, &b})
      for (const auto& [c, v] : *x)
        if (c != colonne && valeur(a, c) != valeur(b, c)) return false;
    return true;
  };
  for (const QString& suffixe : {QString(), QStringLiteral("#travail")}) {
    const Base& s = base_de(avant, source + suffixe);
    const Base& d = base_de(apres, base + suffixe);
    QStringList e;
    // `permis`: a row added (before: null), or rewritten, that the opening of a base writes.
    const auto compare = [&e](const QString& quoi, const std::map<QString, Ligne>& a, const std::map<QString, Ligne>& b,
                              const std::function<bool(const Ligne*, const Ligne&)>& permis) {
      for (const auto& [clef, l] : a) {
        const auto m = b.find(clef);
        if (m == b.end())
          e << quoi + QLatin1Char(' ') + clef + QStringLiteral(" missing");
        else if (l != m->second && !permis(&l, m->second))
          e << quoi + QLatin1Char(' ') + clef + QStringLiteral(" unlike");
      }
      for (const auto& [clef, l] : b)
        if (!a.count(clef) && !permis(nullptr, l)) e << quoi + QLatin1Char(' ') + clef + QStringLiteral(" added");
    };
    const auto rien = [](const Ligne*, const Ligne&) { return false; };
    compare(QStringLiteral("act"), s.actes, d.actes, rien);
    // Opened, the base gives a sex to each person who had none.
    compare(QStringLiteral("person"), s.personnes, d.personnes, [&](const Ligne* a, const Ligne& b) {
      return ouverte && a && vide(valeur(*a, QStringLiteral("sexe"))) && seule(*a, b, QStringLiteral("sexe"));
    });
    std::set<QString> noms;
    for (const auto* x : {&s.tables, &d.tables})
      for (const auto& [nom, t] : *x)
        if (!table_derivee(nom)) noms.insert(nom);
    for (const QString& nom : noms) {
      const auto ts = s.tables.find(nom), td = d.tables.find(nom);
      if (ts == s.tables.end() || td == d.tables.end() || ts->second->colonnes != td->second->colonnes) {
        e << QStringLiteral("table ") + nom + QStringLiteral(" unlike");
        continue;
      }
      const auto lignes = [](const Table& t) {
        std::map<QString, Ligne> r;
        for (const auto& [clef, v] : t.lignes) r[clef] = t.ligne(clef);
        return r;
      };
      const std::map<QString, Ligne> la = lignes(*ts->second);
      // Opened, the base gets the first names again when one of its own has no sex (or it has none), its settings
      // rows when it lacks them and its version written, each act type's category.
      if (ouverte && nom == QLatin1String("prenom") &&
          (la.empty() || std::any_of(la.begin(), la.end(),
                                     [](const auto& l) { return vide(valeur(l.second, QStringLiteral("sexe"))); })))
        continue;
      compare(nom + QStringLiteral(" row"), la, lignes(*td->second), [&](const Ligne* a, const Ligne& b) {
        if (!ouverte) return false;
        const QString code = valeur(b, QStringLiteral("code"));
        if (nom == QLatin1String("technique"))
          return a ? code == QLatin1String("Version") && seule(*a, b, QStringLiteral("libelle"))
                   : QStringList{"assistance", "verifacte", "dertype", "Version"}.contains(code);
        return nom == QLatin1String("typacte") && a && seule(*a, b, QStringLiteral("categorie"));
      });
    }
    if (!e.isEmpty())
      r << base + suffixe + QStringLiteral(" unlike ") + source + suffixe +
               QStringLiteral(" it was put in place of: ") + e.join(QStringLiteral(", "));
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
        lus_apres.insert(contenu(b, clef, true));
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
      // Found as it was somewhere, the program's forms of an empty value aside (an act of the working tables is the
      // stored act with an empty text for each Null, and 0 for a Null number).
      if (tous_apres.count(contenu(b, clef)) || lus_apres.count(contenu(b, clef, true))) continue;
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
