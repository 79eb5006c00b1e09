/*
 * Checks the date functions: which typed texts count as dates, how a date is put into words, and
 * how Gregorian and Republican dates are converted into each other. The first three tests need no
 * database, so they pass null for the base and the working table. The last one opens a Banc and
 * reads the calendar through its local base, then falls back on the date of a working act. The
 * tests share nothing but the validation table above the first of them.
 */
#include <gtest/gtest.h>

#include <random>

#include "banc.h"
#include "demarrage/dates.h"

namespace {

struct CasDate {
  const char* texte;
  bool valide;
};

// Gregorian leap rule: the century years are leap years only when divisible by 400.
const CasDate kCas[] = {
    {"", false},           {"../05/1790", false}, {"12/../1790", false}, {"12/05/..90", false}, {"12/05/17..", false},
    {"29/02/1900", false}, {"29/02/1700", false}, {"29/02/1800", false}, {"29/02/1600", true},  {"29/02/2000", true},
    {"29/02/1904", true},  {"29/02/1901", false}, {"30/02/1904", false}, {"31/04/1800", false}, {"30/04/1800", true},
    {"01/01/1499", false}, {"01/01/1500", true},  {"31/12/2000", true},  {"01/01/2001", false}, {"12-05-1800", true},
    {"12 05 1800", true},  {"12.05.1800", false}, {"1/05/1800", false},  {"00/05/1800", false}, {"32/01/1800", false},
    {"12/13/1800", false}, {"31/06/1790", false}, {"31/07/1790", true},  {"12/VD/AN02", true},  {"12/VD/an02", true},
    {"12/vd/AN02", false}, {"31/VD/AN02", false}, {"30/CO/AN02", true},  {"12/VD/AN15", false}, {"12/VD/AN00", false},
    {"12.VD.AN02", false}, {"12VDAN02", false},   {"01/XX/AN02", false}, {"abcdefghij", false},
};

TEST(Dates, ValideDateSuitLesRegles) {
  // The table fixes the limits: years 1500 to 2000, or AN02 style years where AN00 and AN15 are
  // refused. Slash, dash and space separate, a dot does not. The AN may be in lower case, the
  // month code may not. 30/CO/AN02 passes, so a valid text need not be a day that the calendar
  // holds.
  for (const CasDate& c : kCas) EXPECT_EQ(dates::date_valide(QString::fromUtf8(c.texte)), c.valide) << c.texte;
}

TEST(Dates, DateCompleteGregorienne) {
  // A Gregorian date is worded without base or table, hence the two null pointers.
  EXPECT_EQ(dates::compose_date_complete(nullptr, nullptr, QStringLiteral("05/01/1750")),
            QStringLiteral("Lundi 05 Janvier 1750"));
  // Before 1582 the weekday still follows the Gregorian calendar.
  EXPECT_EQ(dates::compose_date_complete(nullptr, nullptr, QStringLiteral("01/01/1500")),
            QStringLiteral("Lundi 01 Janvier 1500"));
  EXPECT_EQ(dates::compose_date_complete(nullptr, nullptr, QStringLiteral("14/07/1789")),
            QStringLiteral("Mardi 14 Juillet 1789"));
  EXPECT_EQ(dates::compose_date_complete(nullptr, nullptr, QStringLiteral("29/02/2000")),
            QStringLiteral("Mardi 29 Février 2000"));
  // No real day: no weekday, the rest as typed.
  EXPECT_EQ(dates::compose_date_complete(nullptr, nullptr, QStringLiteral("31/02/1790")),
            QStringLiteral("31 Février 1790"));
  // There is no thirteenth month to name, so the month drops out and only the day and year remain.
  EXPECT_EQ(dates::compose_date_complete(nullptr, nullptr, QStringLiteral("12/13/1790")), QStringLiteral("12 1790"));
}

// Whatever passes validation words with a weekday; nothing given to either procedure fails.
TEST(Dates, AucuneDateValideSansJourEtAucunTexteNEchoue) {
  // Steps of seven days keep the weekday of 1 January 1500, a Monday, while day, month and year
  // run through the whole accepted range.
  for (QDate d(1500, 1, 1); d <= QDate(2000, 12, 31); d = d.addDays(7)) {
    const QString t = d.toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(dates::date_valide(t)) << t.toStdString();
    ASSERT_FALSE(dates::jour_semaine(dates::lit_date(t)).isEmpty());
    ASSERT_TRUE(dates::compose_date_complete(nullptr, nullptr, t).startsWith(dates::jour_semaine(d)))
        << t.toStdString();
  }
  // The fixed seed repeats the same texts on each run with a given library, so a failure can be
  // reproduced.
  std::mt19937 gen(42);
  const QString alphabet = QStringLiteral("0123456789/.- +ANVDCOab'\"é");
  // Both bounds are inclusive, hence size() - 1. Lengths 0 to 12 fall on both sides of the ten
  // characters of a full date.
  std::uniform_int_distribution<int> longueur(0, 12), lettre(0, alphabet.size() - 1);
  for (int i = 0; i < 20000; ++i) {
    QString t;
    for (int n = longueur(gen); n > 0; --n) t += alphabet[lettre(gen)];
    const bool ok = dates::date_valide(t);
    const QString mots = dates::compose_date_complete(nullptr, nullptr, t);
    // The two calls above are a check in themselves, since an exception would fail the test. Words
    // are required only when the text also reads as a real Gregorian day.
    if (ok && dates::lit_date(t).isValid()) {
      EXPECT_FALSE(mots.isEmpty()) << t.toStdString();
    }
  }
}

TEST(Dates, DateCompleteRepublicaineEtCalendrier) {
  Banc b;
  b.m.ouvre_base_releves();
  // 9 Thermidor An II, 18 Brumaire An VIII, 1 Vendémiaire An XII.
  struct {
    const char* rep;
    // These pairs include the edges of the Republican calendar: its first day, 01/VD/AN01, a sixth
    // complementary day in the leap year 3, and its last day, 10/NI/AN14.
    const char* greg;
  } fixes[] = {{"09/TH/AN02", "27/07/1794"}, {"18/BR/AN08", "09/11/1799"}, {"01/VD/AN12", "24/09/1803"},
               {"01/VD/AN01", "22/09/1792"}, {"06/CO/AN03", "22/09/1795"}, {"10/NI/AN14", "31/12/1805"}};
  for (const auto& f : fixes) {
    const auto g = dates::gregorien_de(b.m.base_en_cours.get(), QString::fromLatin1(f.rep));
    ASSERT_TRUE(g.has_value()) << f.rep;
    EXPECT_EQ(g->datgreg, QString::fromLatin1(f.greg)) << f.rep;
    const auto r = dates::republicain_de(b.m, QString::fromLatin1(f.greg));
    ASSERT_TRUE(r.has_value()) << f.greg;
    // The code found is compared through code_republicain, because the typed form carries slashes
    // while calendar codes look like 09THAN02.
    EXPECT_EQ(r->datrep, dates::code_republicain(QString::fromLatin1(f.rep)));
  }
  // One day before the calendar starts and one year after it ends: both conversions answer with an
  // empty optional.
  EXPECT_FALSE(dates::republicain_de(b.m, QStringLiteral("21/09/1792")).has_value());
  EXPECT_FALSE(dates::gregorien_de(b.m.base_en_cours.get(), QStringLiteral("01/VD/AN15")).has_value());

  auto en_mots = [&b](const QString& date) {
    return dates::compose_date_complete(b.m.base_en_cours.get(), b.m.table_transactes.get(), date);
  };
  // A code of the calendar: the Gregorian day in words, from the four columns.
  const auto thermidor = dates::gregorien_de(b.m.base_en_cours.get(), QStringLiteral("09THAN02"));
  ASSERT_TRUE(thermidor.has_value());
  EXPECT_EQ(en_mots(QStringLiteral("09THAN02")),
            thermidor->ncal + " " + thermidor->jcal + " " + thermidor->mcal + " " + thermidor->acal);
  EXPECT_TRUE(en_mots(QStringLiteral("09THAN02")).contains(QStringLiteral("1794")));
  // A quote in the text is a value, never SQL.
  EXPECT_NO_THROW(en_mots(QStringLiteral("0'VDAN02")));

  // Not in the calendar: the working act's date.
  ajoute_acte(*b.m.base_en_cours, QStringLiteral("23001 N17900001"), QStringLiteral("12/05/1790"),
              ActeEssai::de_travail);
  // An empty text matches no calendar day, so the date of the act just added comes back as stored,
  // not put into words.
  EXPECT_EQ(en_mots(QString()), QStringLiteral("12/05/1790"));
}

}  // namespace
