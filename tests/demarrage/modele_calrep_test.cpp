// The republican calendar as the template base carries it.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "demarrage/modele_base.h"

using namespace demarrage;

namespace {

// Checks Gregorian to republican conversion from three sides: known dates compared field by field,
// the two ends of the accepted period, and the whole run of rows from calendrier_republicain. The
// known dates sit in a constant table whose text goes through lit_date into ligne_calrep. The
// structure test instead cuts the eight-character datrep code into day, month code and year, and
// tallies the pieces. The tests share no mutable state, so their order does not matter.
struct DateConnue {
  const char* gregorien;
  const char* datrep;
  const char* jrep;
  const char* Mrep;
  const char* Arep;
  const char* ncal;
  const char* mcal;
};

// The rows crowd around year ends, where an error of one day shows: 22/09/1795 is still the sixth
// complementary day of year III, and the next day opens year IV. The first day reads "1er" and
// complementary days take "e", while other days are bare numbers.
const DateConnue kDates[] = {
    {"22/09/1792", "01VDAN01", "1er", "Vendémiaire", "I", "Samedi", "Septembre"},
    {"21/01/1793", "02PLAN01", "2", "Pluviôse", "I", "Lundi", "Janvier"},
    {"27/07/1794", "09THAN02", "9", "Thermidor", "II", "Dimanche", "Juillet"},
    {"17/09/1794", "01COAN02", "1er", "jour complémentaire", "II", "Mercredi", "Septembre"},
    {"22/09/1795", "06COAN03", "6e", "jour complémentaire", "III", "Mardi", "Septembre"},
    {"23/09/1795", "01VDAN04", "1er", "Vendémiaire", "IV", "Mercredi", "Septembre"},
    {"21/09/1796", "05COAN04", "5e", "jour complémentaire", "IV", "Mercredi", "Septembre"},
    {"22/09/1796", "01VDAN05", "1er", "Vendémiaire", "V", "Jeudi", "Septembre"},
    {"04/09/1797", "18FTAN05", "18", "Fructidor", "V", "Lundi", "Septembre"},
    {"22/09/1799", "06COAN07", "6e", "jour complémentaire", "VII", "Dimanche", "Septembre"},
    {"09/11/1799", "18BRAN08", "18", "Brumaire", "VIII", "Samedi", "Novembre"},
    {"23/09/1803", "06COAN11", "6e", "jour complémentaire", "XI", "Vendredi", "Septembre"},
    {"24/09/1803", "01VDAN12", "1er", "Vendémiaire", "XII", "Samedi", "Septembre"},
    {"29/02/1804", "09VTAN12", "9", "Ventôse", "XII", "Mercredi", "Février"},
    {"02/12/1804", "11FMAN13", "11", "Frimaire", "XIII", "Dimanche", "Décembre"},
    {"23/09/1805", "01VDAN14", "1er", "Vendémiaire", "XIV", "Lundi", "Septembre"},
    {"31/12/1805", "10NIAN14", "10", "Nivôse", "XIV", "Mardi", "Décembre"},
};

// MM must stay in capitals, since Qt reads mm as minutes. Text that does not fit the pattern gives
// a null QDate.
QDate lit_date(const QString& s) { return QDate::fromString(s, QStringLiteral("dd/MM/yyyy")); }

}  // namespace

TEST(ModeleCalrep, DatesConnues) {
  for (const DateConnue& d : kDates) {
    SCOPED_TRACE(d.gregorien);
    const LigneCalrep l = ligne_calrep(lit_date(QString::fromUtf8(d.gregorien)));
    EXPECT_EQ(l.datgreg, QString::fromUtf8(d.gregorien));
    EXPECT_EQ(l.datrep, QString::fromUtf8(d.datrep));
    EXPECT_EQ(l.jrep, QString::fromUtf8(d.jrep));
    EXPECT_EQ(l.Mrep, QString::fromUtf8(d.Mrep));
    EXPECT_EQ(l.Arep, QString::fromUtf8(d.Arep));
    EXPECT_EQ(l.ncal, QString::fromUtf8(d.ncal));
    // The Gregorian day keeps its leading zero, unlike jrep: 09/11/1799 expects "09" here.
    EXPECT_EQ(l.jcal, QString::fromUtf8(d.gregorien).left(2));
    EXPECT_EQ(l.mcal, QString::fromUtf8(d.mcal));
    EXPECT_EQ(l.acal, QString::fromUtf8(d.gregorien).right(4));
  }
}

TEST(ModeleCalrep, HorsDeLaPeriode) {
  // Both ends of the period are inclusive, so each is tested with the day just outside it.
  EXPECT_FALSE(date_republicaine(QDate(1792, 9, 21)).valide());
  EXPECT_FALSE(date_republicaine(QDate(1806, 1, 1)).valide());
  EXPECT_FALSE(date_republicaine(QDate()).valide());
  EXPECT_TRUE(date_republicaine(QDate(1792, 9, 22)).valide());
  EXPECT_TRUE(date_republicaine(QDate(1805, 12, 31)).valide());
}

// Every day once, in order; twelve months of thirty days a year; the complementary days and the
// first days of the years as the calendar fixed them.
TEST(ModeleCalrep, StructureDesAnnees) {
  const auto lignes = calendrier_republicain();
  const QDate debut(1792, 9, 22), fin(1805, 12, 31);
  // The + 1 counts both end days: 4847 days apart makes 4848 rows. Being an ASSERT, it also stops
  // the test before front() and back() could touch an empty list.
  ASSERT_EQ(static_cast<qint64>(lignes.size()), debut.daysTo(fin) + 1);
  EXPECT_EQ(lignes.front().datrep, QStringLiteral("01VDAN01"));
  EXPECT_EQ(lignes.back().datrep, QStringLiteral("10NIAN14"));

  QSet<QString> codes;
  QMap<QString, int> jours_par_mois;  // "AN03CO" -> days
  QMap<int, QString> premier_jour;    // year -> Gregorian date of 1 Vendémiaire
  QDate attendu = debut;
  for (const LigneCalrep& l : lignes) {
    ASSERT_EQ(l.datgreg, attendu.toString(QStringLiteral("dd/MM/yyyy")));
    attendu = attendu.addDays(1);
    // The fixed positions cut below rely on this length.
    ASSERT_EQ(l.datrep.size(), 8);
    ASSERT_FALSE(codes.contains(l.datrep)) << l.datrep.toStdString();
    codes.insert(l.datrep);
    const int an = l.datrep.mid(6, 2).toInt();
    // 01VDAN03 is tallied under "AN03VD".
    jours_par_mois[l.datrep.mid(4, 4) + l.datrep.mid(2, 2)]++;
    if (l.datrep.left(4) == QLatin1String("01VD")) premier_jour[an] = l.datgreg;
  }
  const QMap<int, QString> debuts{{1, "22/09/1792"},  {2, "22/09/1793"},  {3, "22/09/1794"},  {4, "23/09/1795"},
                                  {5, "22/09/1796"},  {6, "22/09/1797"},  {7, "22/09/1798"},  {8, "23/09/1799"},
                                  {9, "23/09/1800"},  {10, "23/09/1801"}, {11, "23/09/1802"}, {12, "24/09/1803"},
                                  {13, "23/09/1804"}, {14, "23/09/1805"}};
  // Map equality also compares the keys, so a missing or extra year fails too.
  EXPECT_EQ(premier_jour, debuts);
  // Year 14 is left out because the list stops at 10 Nivôse, in the middle of a month.
  for (int an = 1; an <= 13; ++an) {
    // Padded to two digits to match the keys built above: 3 gives "AN03".
    const QString a = QStringLiteral("AN%1").arg(an, 2, 10, QLatin1Char('0'));
    for (const char* m : {"VD", "BR", "FM", "NI", "PL", "VT", "GE", "FL", "PR", "ME", "TH", "FT"})
      EXPECT_EQ(jours_par_mois.value(a + QLatin1String(m)), 30) << a.toStdString() << m;
    // A sixth day in year 3 pushes the start of year 4 to 23/09/1795; the 29 February of 1796
    // brings year 5 back to the 22nd.
    const int complementaires = (an == 3 || an == 7 || an == 11) ? 6 : 5;
    EXPECT_EQ(jours_par_mois.value(a + QStringLiteral("CO")), complementaires) << a.toStdString();
  }
}
