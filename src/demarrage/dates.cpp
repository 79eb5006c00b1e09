/*
 * Checks dates typed as text, turns them into words or a QDate, and finds their Republican or
 * Gregorian counterpart in the calrep table. Texts are cut at fixed places: day at 1, month at 4,
 * year at 7. date_valide chooses between the two calendars' checks by which pieces are numeric.
 * The two lookups give nothing when the table or base is not open, while compose_date_complete
 * then falls back on other text.
 */
#include "demarrage/dates.h"

#include "demarrage/module.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace dates {

const char* const codes_mois_republicains[13] = {"VD", "BR", "FM", "NI", "PL", "VT", "GE",
                                                 "FL", "PR", "ME", "TH", "FT", "CO"};

namespace {

bool est_code_mois(const QString& s) {
  for (const char* c : codes_mois_republicains)
    if (s == QLatin1String(c)) return true;
  return false;
}

bool bissextile(int annee) { return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0; }

bool gregorienne_valide(const QString& brut) {
  const QString t = Trim(brut);
  const double jour = Val(Mid(t, 1, 2));
  if (jour < 1 || jour > 31) return false;
  // Dots are refused as separators, so 14.07.1789 fails; no other character is ruled out at these
  // two places.
  if (Mid(t, 3, 1) == QLatin1String(".") || Mid(t, 6, 1) == QLatin1String(".")) return false;
  const double mois = Val(Mid(t, 4, 2));
  if (mois < 1 || mois > 12) return false;
  const double annee = Val(Mid(t, 7, 4));
  if (annee < 1500 || annee > 2000) return false;
  // Val may read a fraction ("1." is numeric): only whole parts name a day.
  if (jour != Int(jour) || mois != Int(mois) || annee != Int(annee)) return false;
  const int j = static_cast<int>(jour), m = static_cast<int>(mois), a = static_cast<int>(annee);
  if (j == 31 && (m == 4 || m == 6 || m == 9 || m == 11)) return false;
  if (m == 2) {
    if (j >= 30) return false;
    // A century year is leap only when 400 divides it: 29/02/1600 passes, 29/02/1700 does not.
    if (j == 29 && !bissextile(a)) return false;
  }
  return true;
}

bool republicaine_valide(const QString& brut) {
  const QString t = Trim(brut);
  const double jour = Val(Mid(t, 1, 2));
  if (jour < 1 || jour > 30) return false;
  if (Mid(t, 3, 1) == QLatin1String(".") || Mid(t, 6, 1) == QLatin1String(".")) return false;
  // The month code must match in capitals, whereas the AN before the year is accepted in either
  // case.
  if (!est_code_mois(Mid(t, 4, 2))) return false;
  if (UCase(Mid(t, 7, 2)) != QLatin1String("AN")) return false;
  const double annee = Val(Mid(t, 9, 2));
  if (annee < 1 || annee > 14) return false;
  return true;
}

JourRepublicain lit_ligne(const Recordset& rs) {
  JourRepublicain j;
  j.datgreg = rs.text(QStringLiteral("datgreg"));
  j.datrep = rs.text(QStringLiteral("datrep"));
  j.jrep = rs.text(QStringLiteral("jrep"));
  j.Mrep = rs.text(QStringLiteral("Mrep"));
  j.Arep = rs.text(QStringLiteral("Arep"));
  j.ncal = rs.text(QStringLiteral("ncal"));
  j.jcal = rs.text(QStringLiteral("jcal"));
  j.mcal = rs.text(QStringLiteral("mcal"));
  j.acal = rs.text(QStringLiteral("acal"));
  return j;
}

}  // namespace

bool date_valide(const QString& date) {
  if (date.isEmpty()) return false;
  // Two dots stand in for an unread day, month, or first or last half of the year: 14/07/17.. is
  // refused at position 9.
  for (int p : {1, 4, 7, 9})
    if (Mid(date, p, 2) == QLatin1String("..")) return false;
  const bool p1 = IsNumeric(Mid(date, 1, 2)), p2 = IsNumeric(Mid(date, 4, 2)), p3 = IsNumeric(Mid(date, 7, 4));
  if (Len(date) == 10 && p1 && p2 && p3) return gregorienne_valide(date);
  // A Republican year may have one digit, so a shorter text passes here if only its day is
  // numeric: 12/VD/AN3 gives year 3. Ten characters that are not all numeric also end up here, and
  // fail on the month code if they are not Republican.
  if (Len(date) == 10 || (p1 && !p2 && !p3)) return republicaine_valide(date);
  return false;
}

QString jour_semaine(const QDate& d) {
  static const char* const noms[7] = {"Lundi ", "Mardi ", "Mercredi ", "Jeudi ", "Vendredi ", "Samedi ", "Dimanche "};
  if (!d.isValid()) return QString();
  // dayOfWeek runs from 1 for Monday to 7 for Sunday. The names end with a space, so callers join
  // them directly and an empty result leaves no gap.
  return QString::fromUtf8(noms[d.dayOfWeek() - 1]);
}

QString mois_en_lettres(const QString& mm) {
  static const char* const noms[12] = {"Janvier ", "Février ", "Mars ",      "Avril ",   "Mai ",      "Juin ",
                                       "Juillet ", "Août ",    "Septembre ", "Octobre ", "Novembre ", "Décembre "};
  // Only the two-digit form matches: 03 gives Mars, 3 gives an empty text.
  for (int i = 0; i < 12; ++i)
    if (mm == QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'))) return QString::fromUtf8(noms[i]);
  return QString();
}

// Stricter than Val: toInt refuses a piece with any stray character. The separators are not looked
// at, and a day that does not exist, such as 31/02/1789, comes back as an invalid QDate, which
// ecrit_date writes as an empty text.
QDate lit_date(const QString& texte) {
  if (Len(texte) != 10) return QDate();
  const QString j = Mid(texte, 1, 2), m = Mid(texte, 4, 2), a = Mid(texte, 7, 4);
  bool ok1 = false, ok2 = false, ok3 = false;
  const int jj = j.toInt(&ok1), mm = m.toInt(&ok2), aa = a.toInt(&ok3);
  if (!ok1 || !ok2 || !ok3) return QDate();
  return QDate(aa, mm, jj);
}

QString ecrit_date(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString JourRepublicain::gregorien_en_lettres() const {
  return ncal + QStringLiteral(" ") + jcal + QStringLiteral(" ") + mcal + QStringLiteral(" ") + acal;
}

QString code_republicain(const QString& republicaine) {
  // Drops the two slashes: 12/VD/AN03 becomes 12VDAN03. Any other shape is returned untouched, so
  // a text already in the short form can be passed too.
  if (Len(republicaine) == 10 && Mid(republicaine, 3, 1) == QLatin1String("/") &&
      Mid(republicaine, 6, 1) == QLatin1String("/"))
    return Mid(republicaine, 1, 2) + Mid(republicaine, 4, 2) + Mid(republicaine, 7, 4);
  return republicaine;
}

// Tries in turn the numeric date put into words, the calrep row for a Republican one, the dateacte
// of the current act, and last the text itself. For example, 14/07/1789 gives Mardi 14 Juillet
// 1789.
QString compose_date_complete(Database* base, const Recordset* acte_en_cours, const QString& date) {
  const QString jour = Mid(date, 1, 2), mois = Mid(date, 4, 2), annee = Mid(date, 7, 4);
  if (IsNumeric(jour + mois + annee)) {
    // A text that names no real day (31/02) gets no weekday word; everything else as typed.
    const double j = Val(jour), mo = Val(mois), a = Val(annee);
    QDate d;
    // Val gives doubles, so the parts are checked to be whole before the casts; otherwise d stays
    // invalid and jour_semaine adds nothing.
    if (j == Int(j) && mo == Int(mo) && a == Int(a) && a >= 1 && a <= 9999)
      d = QDate(static_cast<int>(a), static_cast<int>(mo), static_cast<int>(j));
    return jour_semaine(d) + jour + QStringLiteral(" ") + mois_en_lettres(mois) + annee;
  }
  if (base && base->isOpen()) {
    auto rs = base->openQuery(QStringLiteral("SELECT * FROM calrep WHERE datrep = ?"), {Value(date)});
    if (!rs->eof()) {
      const JourRepublicain r = lit_ligne(*rs);
      rs->close();
      return r.gregorien_en_lettres();
    }
    rs->close();
  }
  // Reading a field needs a current row, hence the bof and eof tests as well as isOpen.
  if (acte_en_cours && acte_en_cours->isOpen() && !acte_en_cours->bof() && !acte_en_cours->eof())
    return acte_en_cours->text(QStringLiteral("dateacte"));
  return date;
}

std::optional<JourRepublicain> republicain_de(ModulePartage& m, const QString& datgreg) {
  if (!m.table_calrep || !m.table_calrep->isOpen()) return std::nullopt;
  // This moves the module's shared recordset to the row found, so a caller must not count on its
  // earlier position; gregorien_de opens a query of its own instead.
  m.table_calrep->seek(QStringLiteral("="), {Value(datgreg)});
  if (m.table_calrep->noMatch()) return std::nullopt;
  return lit_ligne(*m.table_calrep);
}

std::optional<JourRepublicain> gregorien_de(Database* base, const QString& republicaine) {
  if (!base || !base->isOpen()) return std::nullopt;
  auto rs =
      base->openQuery(QStringLiteral("SELECT * FROM calrep WHERE datrep = ?"), {Value(code_republicain(republicaine))});
  std::optional<JourRepublicain> r;
  // The row is read before the recordset is closed; with no match the result stays empty.
  if (!rs->eof()) r = lit_ligne(*rs);
  rs->close();
  return r;
}

}  // namespace dates
