#include "corrections/dates.h"

#include <QDate>

namespace corrections {

namespace {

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
  Jour j;
  if (!chiffres(t, 0, 2, j.jour) || !chiffres(t, 3, 2, j.mois) || !chiffres(t, 6, 4, j.annee)) return std::nullopt;
  if (!QDate::isValid(j.annee, j.mois, j.jour)) return std::nullopt;
  return j;
}

std::optional<bool> avant_republique(const QString& texte) {
  const std::optional<Jour> j = lit_jour(texte);
  if (!j) return std::nullopt;
  return *j < premier_jour_republique;
}

}  // namespace corrections
