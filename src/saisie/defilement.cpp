/*
 * Moves through the acts of one type by date, then number, then rowid, drawing on two sources at
 * each step. The usual acts are sought one at a time by SQL; the atypical ones are read whole and
 * sorted here on each call. Each public move takes the candidate of both sources and keeps the
 * nearer in the direction asked. Both sources must therefore give dates in the same sortable form,
 * or the merge would put acts out of order.
 */
#include "saisie/defilement.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "demarrage/index_base.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/dates_triables.h"
#include "plateforme/donnees/ordre_textes.h"

using demarrage::OrdreActes;

namespace saisie {

namespace {

// Dates are compared as plain text, which holds because `date` is the sortable form, not the date
// as written. The rowid settles equal dates and numbers, so that two different acts never tie.
int compare(const DefilementActes::Acte& a, const DefilementActes::Acte& b) {
  if (const int c = a.date.compare(b.date)) return c < 0 ? -1 : 1;
  // Numbers as the query the set comes from sorted them.
  if (const int c = compareOrderBy(a.numero, b.numero)) return c;
  return a.rowid < b.rowid ? -1 : a.rowid > b.rowid ? 1 : 0;
}

// The nearer of two acts in the direction `sens`.
std::optional<DefilementActes::Acte> plus_proche(std::optional<DefilementActes::Acte> a,
                                                 std::optional<DefilementActes::Acte> b, int sens) {
  if (!a) return b;
  if (!b) return a;
  // The sign turns the order round for backward moves: with sens -1, a later `a` gives 1 * -1 = -1
  // and is kept.
  return compare(*a, *b) * sens <= 0 ? a : b;
}

// A number compared in SQL with the usual acts' whole numbers: none becomes the lowest of numbers.
Value numero_compare(const Value& v) { return v.isNull() ? Value(-std::numeric_limits<double>::infinity()) : v; }

}  // namespace

std::optional<DefilementActes::Acte> DefilementActes::usuel(int sens, const Acte* depuis, const QString* au_moins) {
  // `{date}` stands for the sort key's expression until the whole text is built; the replacement
  // just before the query fills in each occurrence, those of ORDER BY included.
  QString sql = QStringLiteral("SELECT clef, dateacte, {date}, numero, rowid FROM actes WHERE typeacte = ?1 AND ") +
                OrdreActes::usuel + QStringLiteral(" AND ") + OrdreActes::parcouru;
  Params p = {Value(type_)};
  // `depuis` wins over `au_moins`, which is read only without it.
  if (depuis) {
    // From the act's date on, the acts of that date walked to its place: a few.
    sql += sens > 0
               ? QStringLiteral(" AND {date} >= ?2 AND ({date} > ?2 OR numero > ?3 OR (numero = ?3 AND rowid > ?4))")
               : QStringLiteral(" AND {date} <= ?2 AND ({date} < ?2 OR numero < ?3 OR (numero = ?3 AND rowid < ?4))");
    p.insert(p.end(), {Value(depuis->date), numero_compare(depuis->numero), Value(depuis->rowid)});
  } else if (au_moins) {
    sql += QStringLiteral(" AND {date} >= ?2");
    p.push_back(Value(*au_moins));
  }
  sql += sens > 0 ? QStringLiteral(" ORDER BY {date}, numero, rowid LIMIT 1")
                  : QStringLiteral(" ORDER BY {date} DESC, numero DESC, rowid DESC LIMIT 1");
  // Stays empty when no row answers, which plus_proche takes as no candidate on this side.
  std::optional<Acte> r;
  base_.forEachRowNative(sql.replace(QStringLiteral("{date}"), OrdreActes::cle_date), p,
                         [&r](const std::vector<Value>& l) {
                           r = Acte{l[0].toString(), l[1].toString(), l[2].toString(), l[3], l[4].toLong()};
                         });
  return r;
}

std::vector<DefilementActes::Acte> DefilementActes::atypiques() {
  std::vector<Acte> lus;
  base_.forEachRowNative(
      QStringLiteral("SELECT clef, dateacte, numero, rowid FROM actes WHERE typeacte = ?1 AND ") +
          OrdreActes::atypique + QStringLiteral(" AND ") + OrdreActes::parcouru,
      {Value(type_)}, [&lus](const std::vector<Value>& l) {
        // The sortable date is made here by dateTriable, where the usual acts get theirs from the
        // SQL key.
        lus.push_back(Acte{l[0].toString(), l[1].toString(), dateTriable(l[1].toString()), l[2], l[3].toLong()});
      });
  // Sorted by their places, each act then moved once into its own: no act is swapped about (a sort
  // that swaps them makes GCC 12 at -O3 see the number's text as maybe uninitialised).
  std::vector<size_t> ordre(lus.size());
  std::iota(ordre.begin(), ordre.end(), size_t{0});
  std::sort(ordre.begin(), ordre.end(), [&lus](size_t a, size_t b) { return compare(lus[a], lus[b]) < 0; });
  std::vector<Acte> r;
  r.reserve(lus.size());
  // `lus` is emptied by these moves; each index stands once in `ordre`, so no act is moved twice.
  for (const size_t i : ordre) r.push_back(std::move(lus[i]));
  return r;
}

std::optional<DefilementActes::Acte> DefilementActes::premier() {
  const std::vector<Acte> a = atypiques();
  return plus_proche(usuel(1, nullptr), a.empty() ? std::nullopt : std::optional<Acte>(a.front()), 1);
}

std::optional<DefilementActes::Acte> DefilementActes::dernier() {
  const std::vector<Acte> a = atypiques();
  return plus_proche(usuel(-1, nullptr), a.empty() ? std::nullopt : std::optional<Acte>(a.back()), -1);
}

std::optional<DefilementActes::Acte> DefilementActes::voisin(const QString& clef, int sens) {
  std::optional<Acte> courant;
  base_.forEachRowNative(QStringLiteral("SELECT clef, dateacte, ") + OrdreActes::cle_date +
                             QStringLiteral(", numero, rowid, ") + OrdreActes::usuel +
                             QStringLiteral(" FROM actes WHERE clef = ?1 AND typeacte = ?2 AND ") +
                             OrdreActes::parcouru,
                         {Value(clef), Value(type_)}, [&](const std::vector<Value>& l) {
                           if (l[0].toString() != clef) return;  // the key compared as written
                           // The date must come from the same rule as the act's own source, SQL
                           // key or dateTriable, or its place among its neighbours would shift.
                           const QString date = l[5].toLong() != 0 ? l[2].toString() : dateTriable(l[1].toString());
                           courant = Acte{l[0].toString(), l[1].toString(), date, l[3], l[4].toLong()};
                         });
  if (!courant) return std::nullopt;
  std::optional<Acte> autre;
  const std::vector<Acte> a = atypiques();
  if (sens > 0) {
    // The first atypical act strictly after the current one, which is itself skipped when it is
    // atypical.
    const auto it =
        std::upper_bound(a.begin(), a.end(), *courant, [](const Acte& x, const Acte& y) { return compare(x, y) < 0; });
    if (it != a.end()) autre = *it;
  } else {
    // With acts P1, P2, P3 and P2 current, lower_bound stops on P2, so the one before it, P1, is
    // the neighbour.
    const auto it =
        std::lower_bound(a.begin(), a.end(), *courant, [](const Acte& x, const Acte& y) { return compare(x, y) < 0; });
    if (it != a.begin()) autre = *(it - 1);
  }
  // At the ends the act shown stays.
  return plus_proche(usuel(sens, &*courant), autre, sens).value_or(*courant);
}

std::vector<DefilementActes::Acte> DefilementActes::jusqu_a(const QString& date) {
  const std::optional<Acte> premier_usuel = usuel(1, nullptr, &date);
  std::vector<Acte> r;
  for (const Acte& a : atypiques()) {
    // The cut is the place of the first usual act, not `date` itself; without such an act the loop
    // keeps the whole atypical list.
    if (premier_usuel && compare(a, *premier_usuel) > 0) break;
    r.push_back(a);
  }
  if (premier_usuel) r.push_back(*premier_usuel);
  return r;
}

}  // namespace saisie
