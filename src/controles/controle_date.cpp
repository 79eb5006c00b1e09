/*
 * Judges one date text by passing it through successive tests, the first that fails giving the
 * reason. raison_date chooses between the Gregorian and the republican reading, juge_date turns
 * its answer into a verdict and a report line, and controle_date prints that line. An empty reason
 * means accepted only when `testable` is true, so the two must be read together.
 */
#include "controles/controle_date.h"

#include "demarrage/dates.h"
#include "demarrage/module.h"
#include "libelle/page_imprimee.h"
#include "plateforme/ihm/surface.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace controles {

namespace {

bool est_code_mois(const QString& s) {
  for (const char* c : dates::codes_mois_republicains)
    if (s == QLatin1String(c)) return true;
  return false;
}

bool point_separateur(const QString& t) {
  return Mid(t, 3, 1) == QLatin1String(".") || Mid(t, 6, 1) == QLatin1String(".");
}

// After the day and the separators: the month, the year, then the day within them.
QString raison_mois_annee(double jour, double mois, double annee) {
  // The callers have already held the day to 1..31. The order decides which reason is reported:
  // 31/13/1490 is refused for its month, its year never being looked at.
  if (mois < 1 || mois > 12) return QStringLiteral(" a un mois qui parait incohérent ");
  if (annee < 1500 || annee > 2000) return QStringLiteral(" a une année qui parait incohérente ");
  const int j = static_cast<int>(jour), m = static_cast<int>(mois), a = static_cast<int>(annee);
  if (j > 30 && (m == 4 || m == 6 || m == 9 || m == 11))
    return QStringLiteral(" a un jour qui parait incohérent. Pas de 31 ce mois là ");
  // 29/02/1900 is refused, 1900 being divisible by 100 but not by 400; 29/02/1500 passes, since
  // bissextile takes every fourth year up to 1582.
  if (m == 2 && j == 29 && !bissextile(a))
    return QStringLiteral(" a un jour qui parait incohérent. Pas de 29 cette année là ");
  if (m == 2 && j > 29) return QStringLiteral(" a un jour qui parait incohérent. Février n'a jamais plus de 29 jours ");
  return QString();
}

QString raison_gregorienne(const QString& brut) {
  const QString t = Trim(brut);
  const double jour = Val(Mid(t, 1, 2));
  if (jour < 1 || jour > 31) return QStringLiteral(" a un jour qui parait incohérent ");
  if (point_separateur(t)) return QStringLiteral(" a un format incohérent ");
  return raison_mois_annee(jour, Val(Mid(t, 4, 2)), Val(Mid(t, 7, 4)));
}

// The number written by the `n` ASCII digits from `debut`, or -1.
int chiffres(const QString& t, int debut, int n) {
  // The caller must make sure that the text reaches debut + n, as t[i] is not checked here. Digits
  // never give a negative value, which leaves -1 free to mean "not a number".
  int v = 0;
  for (int i = debut; i < debut + n; ++i) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}

QString raison_republicaine(const QString& brut) {
  // Fixed places are read: day in 1-2, month code in 4-5, "AN" in either case in 7-8, year 1 to 14
  // in 9-10.
  const QString t = Trim(brut);
  const double jour = Val(Mid(t, 1, 2));
  if (jour < 1 || jour > 30) return QStringLiteral(" a un jour qui parait incohérent ");
  if (point_separateur(t)) return QStringLiteral(" a un format incohérent ");
  if (!est_code_mois(Mid(t, 4, 2))) return QStringLiteral(" le mois ou l'année paraissent incohérents ");
  if (UCase(Mid(t, 7, 2)) != QLatin1String("AN")) return QStringLiteral(" a une année qui parait incohérente ");
  const double annee = Val(Mid(t, 9, 2));
  if (annee >= 1 && annee <= 14) return QString();
  return QStringLiteral(" a une année qui parait incohérente ");
}

}  // namespace

QString debut_ligne(const ActeNomme& acte) {
  return QStringLiteral("         Acte de ") + acte.typeacte + QStringLiteral(" en date du ") + acte.dateacte;
}

bool bissextile(int annee) {
  if (annee <= 1582) return annee % 4 == 0;
  return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
}

QString raison_date(const QString& date, bool& testable) {
  testable = false;
  if (date.isEmpty()) return QString();
  // Most dates are "jj/mm/aaaa" in digits: read without the general path's strings (a report reads
  // every date of the base).
  if (date.size() == 10 && date[2] != QLatin1Char('.') && date[5] != QLatin1Char('.')) {
    // "02/03/1780" gives 2, 3 and 1780. One character that is not a digit makes its part -1, and
    // the text falls through to the general path, which knows ".." and the republican form.
    const int jour = chiffres(date, 0, 2), mois = chiffres(date, 3, 2), annee = chiffres(date, 6, 4);
    if (jour >= 0 && mois >= 0 && annee >= 0) {
      testable = true;
      if (jour < 1 || jour > 31) return QStringLiteral(" a un jour qui parait incohérent ");
      return raison_mois_annee(jour, mois, annee);
    }
  }
  // The places are the day, the month and the two halves of the year: "12/03/17.." has its dots at
  // 9 and is left untested.
  for (int p : {1, 4, 7, 9})
    if (Mid(date, p, 2) == QLatin1String("..")) return QString();
  testable = true;
  const bool jour = IsNumeric(Mid(date, 1, 2)), mois = IsNumeric(Mid(date, 4, 2)), annee = IsNumeric(Mid(date, 7, 4));
  if (Len(date) == 10 && jour && mois && annee) return raison_gregorienne(date);
  // Reached once the fully numeric ten-character texts are gone: what remains at that length is
  // read as republican, and so is any length where the day alone is numeric. "12/03/178" is
  // neither and is refused for its length.
  if ((!annee && !mois && jour) || Len(date) == 10) return raison_republicaine(date);
  return QStringLiteral(" a une longueur qui parait incohérente ");
}

QString ligne_date_refusee(const ActeNomme& acte, const QString& libelle, const QString& raison, const QString& date) {
  return debut_ligne(acte) + QStringLiteral(":    Une date de ") + libelle + raison + date;
}

VerdictDate juge_date(const QString& date, const QString& libelle, const ActeNomme& acte, QString& ligne) {
  bool testable = false;
  const QString raison = raison_date(date, testable);
  if (!testable) return {false, false};
  if (raison.isEmpty()) return {true, false};
  ligne = ligne_date_refusee(acte, libelle, raison, date);
  return {false, true};
}

VerdictDate controle_date(const QString& date, PrintSurface& sortie, const QString& libelle, const ActeNomme& acte) {
  QString ligne;
  const VerdictDate v = juge_date(date, libelle, acte, ligne);
  if (v.ligne) sortie.print(::libelle::sur_une_ligne(ligne));
  return v;
}

std::optional<QDate> jour_calendrier(const QString& texte) {
  const QDate d = dates::lit_date(texte);
  if (!d.isValid()) return std::nullopt;
  return d;
}

}  // namespace controles
