#include "corrections/dates.h"

namespace corrections {

namespace {

bool bissextile(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

int jours_du_mois(int mois, int annee) {
  static const int jours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mois == 2 && bissextile(annee) ? 29 : jours[mois - 1];
}

// The digits of `t` from `debut`, `n` of them; -1 when one is not a digit.
int chiffres(const QString& t, int debut, int n) {
  int v = 0;
  for (int i = debut; i < debut + n; ++i) {
    const QChar c = t.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    v = v * 10 + (c.unicode() - '0');
  }
  return v;
}

bool separateur(QChar c) { return !c.isDigit() && c != QLatin1Char('.'); }

}  // namespace

std::optional<Jour> lit_jour(const QString& texte) {
  const QString t = texte.trimmed();
  if (t.size() != 10 || !separateur(t.at(2)) || !separateur(t.at(5))) return std::nullopt;
  const Jour j{chiffres(t, 6, 4), chiffres(t, 3, 2), chiffres(t, 0, 2)};
  if (j.annee < 0 || j.mois < 1 || j.mois > 12 || j.jour < 1) return std::nullopt;
  if (j.jour > jours_du_mois(j.mois, j.annee)) return std::nullopt;
  return j;
}

}  // namespace corrections
