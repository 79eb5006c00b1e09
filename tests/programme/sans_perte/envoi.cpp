/*
 * Builds in memory the acts and persons an export of a local base should give, then lists where a
 * real file departs from that and from the base's other tables. The comparison calls the builder
 * first, matches acts and persons by their new keys in both directions, then goes through the
 * remaining tables, whose expected rows come straight from the local base. Differences collect in
 * one list, joined at the end into a single message. The base passed in must have its index of
 * persons by act filled, since that index decides which acts count as having persons.
 */
#include "programme/sans_perte/envoi.h"

#include <set>

#include "demarrage/modele_base.h"
#include "programme/sans_perte/regles.h"

namespace sans_perte {
namespace {

// The person's fields whose trailing comma goes.
const std::set<QString> kVirgules = {"qualite", "nom",      "prenom",    "prenom1",  "prenom2",  "surnom",
                                     "age",     "libredom", "librenais", "libredcd", "libreori", "comment"};

// The tables the export empties in its file.
const std::set<QString> kVidees = {"lieux",     "metier", "parente",  "aide",    "calrep",    "dep",
                                   "dertem",    "prenom", "qualite",  "rempl",   "technique", "texteobs",
                                   "releveurs", "suivi",  "typindiv", "typacte", "idindiv"};

// The columns that are numbers in the schema's table: compared by their value.
bool nombre(const QString& table, const QString& colonne) {
  // A table or column the schema does not know is compared as text. Case is ignored because the
  // rows read from a file carry lower-case column names.
  const demarrage::TableSchema* t = demarrage::table_du_schema(table);
  if (!t) return false;
  for (const FieldDef& f : t->colonnes)
    if (f.name.compare(colonne, Qt::CaseInsensitive) == 0)
      return f.type == FieldType::Long || f.type == FieldType::Double || f.type == FieldType::Boolean;
  return false;
}

bool meme(const QString& table, const QString& colonne, const QString& a, const QString& b) {
  const QString x = a == kNul ? QString() : a, y = b == kNul ? QString() : b;
  if (x == y) return true;
  if (!nombre(table, colonne)) return false;
  bool ox = false, oy = false;
  // A blank counts as 0 in a number column, so '' equals '0' and '3' equals '3.0'. Text that does
  // not parse leaves its flag false and so differs from 0.
  const double nx = x.trimmed().isEmpty() ? 0 : x.trimmed().toDouble(&ox);
  const double ny = y.trimmed().isEmpty() ? 0 : y.trimmed().toDouble(&oy);
  return (ox || x.trimmed().isEmpty()) && (oy || y.trimmed().isEmpty()) && nx == ny;
}

// How `y` differs from `x`, column by column (`libre`: a column left to the program).
void compare(QStringList& r, const QString& quoi, const QString& table, const Ligne& x, const Ligne& y,
             const QString& libre = {}) {
  // The union of both rows' columns is walked, so a column held by one side only is still judged.
  // Absent, it reads as Null, and differs only if the other side has a value there (in a number
  // column, one other than 0).
  std::set<QString> colonnes;
  for (const auto* l : {&x, &y})
    for (const auto& [c, v] : *l) colonnes.insert(c);
  for (const QString& c : colonnes) {
    const auto a = x.find(c), b = y.find(c);
    const QString va = a == x.end() ? kNul : a->second, vb = b == y.end() ? kNul : b->second;
    if (c != libre && !meme(table, c, va, vb))
      r << quoi + QLatin1Char(' ') + c + QStringLiteral(" '") + valeur(y, c).left(30) + QStringLiteral("', not '") +
               valeur(x, c).left(30) + QLatin1Char('\'');
  }
}

}  // namespace

Base envoi(const Base& l) {
  Base r;
  const std::map<QString, QString> cles = renumerotes(l);
  // A key absent from the renumbering is kept as it is, which also covers a person whose act is
  // not in the base.
  const auto nouvelle = [&cles](const QString& clef) {
    const auto c = cles.find(clef);
    return c == cles.end() ? clef : c->second;
  };
  // Persons go before acts because the weight below is computed from their cleaned rows, looked up
  // under their new references.
  for (const auto& [ref, p] : l.personnes) {
    Ligne n;
    for (const auto& [c, v] : p) {
      const QString net = sans_guillemets(v, c == QLatin1String("nom"));
      n[c] = kVirgules.count(c) ? sans_virgule_finale(net) : net;
    }
    const QString k = nouvelle(valeur(p, QStringLiteral("codacte")));
    n[QStringLiteral("codacte")] = k;
    // A reference is its act's 15-character key followed by the person's own suffix. If "87085
    // B17800012" becomes "87085 B17800007", person "87085 B178000123" becomes "87085 B178000073".
    n[QStringLiteral("ref")] = k + ref.mid(15);
    r.personnes[k + ref.mid(15)] = n;
  }
  for (const auto& [clef, a] : l.actes) {
    Ligne n;
    for (const auto& [c, v] : a) n[c] = sans_guillemets(v);
    const QString k = nouvelle(clef);
    n[QStringLiteral("clef")] = k;
    // The number is what follows commune, type and year (6 + 1 + 4 characters): "87085 B17800012"
    // gives "0012", written "12" without its leading zeros.
    n[QStringLiteral("numero")] = QString::number(k.mid(11).toInt());
    const auto p = l.par_acte.find(clef);
    if (p != l.par_acte.end() && !p->second.empty()) {
      std::vector<Ligne> personnes;
      for (const QString& ref : p->second) personnes.push_back(r.personnes.at(k + ref.mid(15)));
      n[QStringLiteral("valeuradh")] = poids(n, personnes);
      // The mark is read from the original row, not the cleaned one, and a missing column counts
      // as Null.
      const QString actif = a.count(QStringLiteral("actif")) ? a.at(QStringLiteral("actif")) : kNul;
      n[QStringLiteral("actif")] = actif == kNul || actif == QLatin1String("B") ? actif : QStringLiteral("O");
    }
    r.actes[k] = n;
  }
  // Indexed again under the new keys; the comparison relies on it to tell which acts have persons.
  for (const auto& [ref, p] : r.personnes) r.par_acte[valeur(p, QStringLiteral("codacte"))].push_back(ref);
  return r;
}

QStringList envoi_different(const Base& l, const Base& x, const QString& nom) {
  QStringList r;
  const Base e = envoi(l);
  for (const auto& [clef, a] : e.actes) {
    const auto y = x.actes.find(clef);
    if (y == x.actes.end()) {
      r << QStringLiteral("act ") + clef + QStringLiteral(" missing");
      continue;
    }
    // The composed text of an act with persons is the composer's.
    const bool personnes = e.par_acte.count(clef) != 0;
    compare(r, QStringLiteral("act ") + clef, QStringLiteral("actes"), a, y->second,
            personnes ? QStringLiteral("libacte") : QString());
  }
  for (const auto& [clef, a] : x.actes)
    if (!e.actes.count(clef)) r << QStringLiteral("act ") + clef + QStringLiteral(" more");
  for (const auto& [ref, p] : e.personnes) {
    const auto y = x.personnes.find(ref);
    if (y == x.personnes.end())
      r << QStringLiteral("person ") + ref + QStringLiteral(" missing");
    else
      compare(r, QStringLiteral("person ") + ref, QStringLiteral("individus"), p, y->second);
  }
  for (const auto& [ref, p] : x.personnes)
    if (!e.personnes.count(ref)) r << QStringLiteral("person ") + ref + QStringLiteral(" more");
  // The other tables: the schema's, each as the export leaves it.
  QString commune;
  // The commune kept is that of the first act in key order, or the first six characters of its key
  // when its column is blank. With no act it stays empty, and just the commune rows whose code is
  // empty are expected.
  if (!l.actes.empty()) {
    commune = valeur(l.actes.begin()->second, QStringLiteral("comacte")).trimmed();
    if (commune.isEmpty()) commune = l.actes.begin()->first.left(6).trimmed();
  }
  // Names come from both bases, so a table present on one side only is judged too.
  std::set<QString> noms;
  for (const auto* b : {&l, &x})
    for (const auto& [t, table] : b->tables) noms.insert(t);
  for (const QString& t : noms) {
    const demarrage::TableSchema* schema = demarrage::table_du_schema(t);
    const auto tl = l.tables.find(t), tx = x.tables.find(t);
    // A table outside the schema is a fault if the file has it; its absence there is what is
    // expected.
    if (!schema) {
      if (tx != x.tables.end()) r << QStringLiteral("table ") + t + QStringLiteral(" kept");
      continue;
    }
    std::set<QString> colonnes;
    for (const FieldDef& f : schema->colonnes) colonnes.insert(f.name.toLower());
    // Cuts each row down to the schema's columns on both sides, so an extra column in either base
    // raises no difference. Schema names are lowered above to match the lower-case names of the
    // rows.
    const auto lignes = [&colonnes](const auto& table) {
      std::map<QString, Ligne> m;
      for (const auto& [clef, v] : table->second->lignes) {
        Ligne l;
        for (const auto& [c, w] : table->second->ligne(clef))
          if (colonnes.count(c)) l[c] = w;
        m[clef] = l;
      }
      return m;
    };
    std::map<QString, Ligne> attendues, tenues;
    // For an emptied table, or one the local base lacks, nothing is expected, so each row found in
    // the file is reported as one more.
    if (tl != l.tables.end() && !kVidees.count(t)) attendues = lignes(tl);
    if (t == QLatin1String("commune"))
      for (auto i = attendues.begin(); i != attendues.end();)
        i = valeur(i->second, QStringLiteral("code")) == commune ? std::next(i) : attendues.erase(i);
    // A table missing from the file reads as one without rows: each expected row is then missing,
    // and nothing is reported if none was expected.
    if (tx != x.tables.end()) tenues = lignes(tx);
    for (const auto& [clef, v] : attendues) {
      // In a table without key columns the whole row serves as key, so a changed value shows as
      // one row missing and one more.
      const auto y = tenues.find(clef);
      if (y == tenues.end())
        r << t + QStringLiteral(" row ") + clef + QStringLiteral(" missing");
      else
        compare(r, t + QStringLiteral(" row ") + clef, t, v, y->second);
    }
    for (const auto& [clef, v] : tenues)
      if (!attendues.count(clef)) r << t + QStringLiteral(" row ") + clef + QStringLiteral(" more");
  }
  // An empty list means no difference; otherwise the caller gets exactly one entry, opened by
  // `nom`, however many differences were found.
  if (!r.isEmpty()) r = QStringList{nom + QStringLiteral(" unlike the local base it was made of: ") + r.join(", ")};
  return r;
}

}  // namespace sans_perte
