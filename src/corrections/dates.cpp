/*
 * Reads a fixed-width date text in three steps, separators, digits, then calendar, and places the
 * day against the change of calendar.
 */
#include "corrections/dates.h"

namespace corrections {

namespace {

// The range must lie within `t`; lit_jour checks the size first. Only ASCII digits pass, so a sign
// or a blank fails.
bool chiffres(const QString& t, int debut, int n, int& valeur) {
  valeur = 0;
  for (int i = debut; i < debut + n; ++i) {
    const QChar c = t.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    valeur = valeur * 10 + (c.unicode() - '0');
  }
  return true;
}

}  // namespace

std::optional<Jour> lit_jour(const QString& texte) {
  const QString t = texte.trimmed();
  if (t.size() != 10 || t.at(2) != QLatin1Char('/') || t.at(5) != QLatin1Char('/')) return std::nullopt;
  int jour = 0, mois = 0, annee = 0;
  if (!chiffres(t, 0, 2, jour) || !chiffres(t, 3, 2, mois) || !chiffres(t, 6, 4, annee)) return std::nullopt;
  const Jour j(annee, mois, jour);
  // Digits alone do not make a day: 29/02/1791 stops here, 1791 not being a leap year.
  if (!j.isValid()) return std::nullopt;
  return j;
}

std::optional<bool> avant_republique(const QString& texte) {
  const std::optional<Jour> j = lit_jour(texte);
  if (!j) return std::nullopt;
  return domaine::avant_bascule(*j);
}

}  // namespace corrections
