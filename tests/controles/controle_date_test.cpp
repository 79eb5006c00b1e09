// The date test: each text, the reason line it writes (or none) and the verdict it leaves.
#include <QDate>

#include "banc_controles.h"
#include "controles/controle_date.h"

namespace {

// The reason and the verdict are kept apart because a date can be refused without a line: an empty
// text or one with dots for an unknown part has no reason and still isn't valid.
struct CasDate {
  const char* date;
  const char* raison;  // nullptr: accepted
  bool valide;         // the verdict
};

// Where a text has several faults, one reason is given: "ab/cd/efgh" is reported for its day
// alone. Both separators must agree, and dashes are accepted but dots are not. A republican month
// goes up to day 30 and its code must be in capitals, while "an" may be in small letters.
const CasDate cas[] = {
    {"", nullptr, false},
    {"15/../1750", nullptr, false},
    {"../05/1750", nullptr, false},
    {"15/05/17..", nullptr, false},
    {"31/04/1750", " a un jour qui parait incohérent. Pas de 31 ce mois là ", false},
    {"30/04/1750", nullptr, true},
    {"29/02/1752", nullptr, true},
    {"29/02/1600", nullptr, true},
    {"29/02/1500", nullptr, true},  // every fourth year up to 1582
    {"29/02/1700", " a un jour qui parait incohérent. Pas de 29 cette année là ", false},
    {"29/02/1900", " a un jour qui parait incohérent. Pas de 29 cette année là ", false},
    {"29/02/1751", " a un jour qui parait incohérent. Pas de 29 cette année là ", false},
    {"30/02/1752", " a un jour qui parait incohérent. Février n'a jamais plus de 29 jours ", false},
    {"00/05/1750", " a un jour qui parait incohérent ", false},
    {"32/05/1750", " a un jour qui parait incohérent ", false},
    {"15/13/1750", " a un mois qui parait incohérent ", false},
    {"15/05/1499", " a une année qui parait incohérente ", false},
    {"15/05/2001", " a une année qui parait incohérente ", false},
    {"12.05.1750", " a un format incohérent ", false},
    {"12/05.1750", " a un format incohérent ", false},
    {"12-05-1750", nullptr, true},
    {"12/VD/AN02", nullptr, true},
    {"12/vd/AN02", " le mois ou l'année paraissent incohérents ", false},
    {"12/VD/an02", nullptr, true},
    {"30/CO/AN02", nullptr, true},
    {"31/VD/AN02", " a un jour qui parait incohérent ", false},
    {"12.VD/AN02", " a un format incohérent ", false},
    {"12/VD/AN15", " a une année qui parait incohérente ", false},
    {"12/VD/AN00", " a une année qui parait incohérente ", false},
    {"12/VD/XX02", " a une année qui parait incohérente ", false},
    {"12/05/17a0", " le mois ou l'année paraissent incohérents ", false},
    {"1/5/1750", " a une longueur qui parait incohérente ", false},
    {"12/05/17500", " a une longueur qui parait incohérente ", false},
    {"x", " a une longueur qui parait incohérente ", false},
    {"ab/cd/efgh", " a un jour qui parait incohérent ", false},
};

TEST(ControleDate, ChaqueTexteSaRaisonEtSonVerdict) {
  BancControles b;
  Form fenetre(b.app, QStringLiteral("F"));
  for (const CasDate& c : cas) {
    // A new area for each case, so that the lines of the cases before it don't add up.
    PrintArea zone(&fenetre, QStringLiteral("Zone"));
    const QString date = QString::fromUtf8(c.date);
    // The word given here ends up in the line, as "Une date de naissance", after the kind and date
    // of the act that open it.
    const controles::VerdictDate v = controles::controle_date(date, zone, QStringLiteral("naissance"),
                                                              {QStringLiteral("M"), QStringLiteral("02/03/1780")});
    EXPECT_EQ(v.valide, c.valide) << c.date;
    // The verdict also says whether a line was written, which must agree with what is found on the
    // area.
    EXPECT_EQ(v.ligne, c.raison != nullptr) << c.date;
    const QStringList attendu =
        c.raison
            ? QStringList{ligne_acte("M", "02/03/1780",
                                     QStringLiteral(":    Une date de naissance") + QString::fromUtf8(c.raison), date)}
            : QStringList{};
    EXPECT_EQ(lignes_ecrites(zone), attendu) << c.date;
  }
}

TEST(ControleDate, LaLigneFinitSurLeTexteTelQuIlEstRecu) {
  BancControles b;
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  // Ten characters with the leading blank, nine without it. The reason expected is the one on
  // length, so the blank isn't counted, but the line shows the text with it: one blank ends the
  // reason and the other belongs to the date.
  controles::controle_date(QStringLiteral(" 1/05/1750"), zone, QStringLiteral("décès"),
                           {QStringLiteral("S"), QStringLiteral("01/01/1751")});
  // Stops here if there isn't exactly one line, as the next check reads the first.
  ASSERT_EQ(lignes_ecrites(zone).size(), 1);
  EXPECT_TRUE(lignes_ecrites(zone)[0].endsWith(QStringLiteral("incohérente  1/05/1750")))
      << lignes_ecrites(zone)[0].toStdString();
}

TEST(ControleDate, JoursDuCalendrier) {
  // 1500 and 1700 are both divisible by 100 and not by 400; the first is a leap year because the
  // rule of one year in four holds up to 1582.
  EXPECT_TRUE(controles::bissextile(1500));
  EXPECT_TRUE(controles::bissextile(1600));
  EXPECT_FALSE(controles::bissextile(1700));
  EXPECT_TRUE(controles::bissextile(1792));
  EXPECT_EQ(controles::jour_calendrier(QStringLiteral("01/02/1790")), QDate(1790, 2, 1));
  EXPECT_FALSE(controles::jour_calendrier(QStringLiteral("31/04/1750")));
  // A republican date that the date test accepts still gives no day here: this function converts
  // usual dates, and an empty result doesn't mean that the text is wrong.
  EXPECT_FALSE(controles::jour_calendrier(QStringLiteral("12/VD/AN02")));
  EXPECT_FALSE(controles::jour_calendrier(QString()));
}

}  // namespace
