// The coherence report on small bases that show each anomaly: the lines written on the check
// window's surface and on the printer, and the final message.
#include "controles/coherence.h"
#include "banc_controles.h"
#include "demarrage/dates.h"

namespace {

using controles::ControleCoherence;

// Every anomaly of the report once, with acts and persons that give no line beside them.
void base_a_anomalies(BancControles& b) {
  // The two baptisms show that two separate year checks apply to an act: 2005 gives only the line
  // on an incoherent year, while 2013 gives that line and the one on 2000.
  b.acte("87085 B20050001", "12/05/2005");
  b.personne("87085 B20050001", domaine::enfant);
  b.acte("87085 B20130001", "12/05/2013");
  b.personne("87085 B20130001", domaine::enfant);
  b.acte("87085 M17800001", "02/03/1780");  // no person
  b.acte("87085 M17800002", "02/03/1780");
  // A groom born on the wedding day has age 0, hence the line on less than 10 years. The bride's
  // 31 April is no day, so she gets the day line and no age line.
  b.personne("87085 M17800002", domaine::epoux, {{"datenais", "02/03/1780"}});
  b.personne("87085 M17800002", domaine::epouse, {{"datenais", "31/04/1750"}});
  // Added after the couple, yet its line comes before theirs in the expected list: lines follow
  // the keys and not the order of insertion.
  b.personne("87085 M17800002", domaine::role_temoin(1), {{"datenais", "12/05/1450"}});
  b.acte("87085 M17800003", "02/03/1780");
  // Death the day before the wedding gives the negative age line; the bride's, on the wedding day
  // itself, gives none.
  b.personne("87085 M17800003", domaine::epoux, {{"datedeces", "01/03/1780"}});
  b.personne("87085 M17800003", domaine::epouse, {{"datedeces", "02/03/1780"}});
  b.acte("87085 M17950001", "10/10/1795");
  // Republican dates are compared with the usual ones: the groom's birth falls in autumn 1796,
  // after the marriage of 10/10/1795, and the bride's death in late September 1795, before it. The
  // small letters in "an04" don't prevent the comparison.
  b.personne("87085 M17950001", domaine::epoux, {{"datenais", "12/VD/AN05"}});
  b.personne("87085 M17950001", domaine::epouse, {{"datedeces", "01/VD/an04"}});
  // The report takes the stored number of days and doesn't count them again: from 01/01/1750 to
  // 12/05/1750 there are 131 days, but the line says 101.
  b.acte("87085 N17500001", "12/05/1750", Value(101), "01/01/1750");
  b.personne("87085 N17500001", domaine::enfant);
  // A negative number means that the event follows the act, and the line gives it without its
  // sign: -3 becomes "3 jours après".
  b.acte("87085 S17500002", "10/06/1750", Value(-3), "13/06/1750");
  b.personne("87085 S17500002", domaine::decede, {{"datedeces", "12/05/2001"}});
  b.acte("87085 T17800001", "02/03/1780");
  // The same birth date as the groom of M17800002, but under a T act: no age line is expected.
  b.personne("87085 T17800001", domaine::epoux, {{"datenais", "02/03/1780"}});
  b.acte("87085 Z17800001", "02/03/1780");  // comment act: never "sans individus"
  // A person whose act key matches no stored act. Its key starts with 19001, so it opens the
  // persons' part of the report.
  b.personne("19001 M17500001", domaine::epoux, {{"ref", "19001 M175000015"}});
}

// Two passes, each in key order: six lines from the acts, then eight from the persons. This is why
// the S act shows up twice, once for its number of days and once, at the very end, for the death
// date of its person.
const QStringList lignes_attendues = {
    ligne_acte("B", "12/05/2005", ":    Une date de acte a une année qui parait incohérente ", "12/05/2005"),
    ligne_acte("B", "12/05/2013", ":    Une date de acte a une année qui parait incohérente ", "12/05/2013"),
    ligne_acte("B", "12/05/2013", ":    La date de l'acte est supérieure à 2000   ", "12/05/2013"),
    ligne_acte("M", "02/03/1780", ":    Acte sans individus"),
    ligne_acte("N", "12/05/1750", ":    La naissance a eu lieu  101 jours avant l'enregistrement de l'acte  ",
               "01/01/1750"),
    ligne_acte("S", "10/06/1750", ":    Le décès a eu lieu  3 jours après l'enregistrement de l'acte  ", "13/06/1750"),
    QStringLiteral("         L'individu Jean MARTIN19001 M175000015 n'est rattaché à aucun acte."),
    ligne_acte("M", "02/03/1780", ":    La date de naissance est inférieure à 1500   ", "12/05/1450"),
    ligne_acte("M", "02/03/1780", ":    L'âge d'un des époux est inférieur à 10 ans ", "02/03/1780"),
    ligne_acte("M", "02/03/1780", ":    Une date de naissance a un jour qui parait incohérent. Pas de 31 ce mois là ",
               "31/04/1750"),
    ligne_acte("M", "02/03/1780", ":    L'âge d'un des époux est négatif. Il est décédé avant son mariage ",
               "01/03/1780"),
    ligne_acte("M", "10/10/1795", ":    L'âge d'un des époux est négatif. Il est né après son mariage ", "12/VD/AN05"),
    ligne_acte("M", "10/10/1795", ":    L'âge d'un individu est négatif. Il est décédé avant son mariage ",
               "01/VD/an04"),
    ligne_acte("S", "10/06/1750", ":    La date de décès est supérieure à 2000   ", "12/05/2001"),
};

TEST(Coherence, ChaqueAnomalieSaLigneALEcran) {
  BancControles b;
  base_a_anomalies(b);
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  ControleCoherence rapport(b.m, zone, QStringLiteral("A"), b.progres);
  // The closing text is returned by execute() and not shown, so no dialog has to be expected here.
  EXPECT_EQ(rapport.execute(), ControleCoherence::message_anomalies);
  // Two empty lines first, under the window's note.
  QStringList attendu = {QString(), QString()};
  attendu << lignes_attendues;
  EXPECT_EQ(lignes_ecrites(zone), attendu);
  const QStringList& progres = b.progres.messages;
  // Stops the test here if nothing was reported, since first(), last() and the index below need a
  // filled list.
  ASSERT_FALSE(progres.isEmpty());
  EXPECT_EQ(progres.first(), QStringLiteral(" 1 actes controlés sur  10"));
  // Index 9 holding the tenth act means one message for each act, those without an anomaly
  // included.
  EXPECT_EQ(progres[9], QStringLiteral(" 10 actes controlés sur  10"));
  EXPECT_EQ(progres.last(), QStringLiteral(" 13 individus controlés sur  13"));
  // The person without an act is counted too: 12 attached to the acts and that one.
  EXPECT_EQ(rapport.individus(), 13);
}

TEST(Coherence, BaseSaineOuVide) {
  for (const bool vide : {true, false}) {
    // A new bench for each turn, so that the empty base and the filled one share nothing.
    BancControles b;
    if (!vide) {
      // 999999 days on a marriage gives no line: the number of days isn't held against this kind
      // of act.
      b.acte("87085 M17800001", "02/03/1780", Value(999999));
      b.personne("87085 M17800001", domaine::epoux, {{"datenais", "01/03/1770"}, {"datedeces", "01/03/1790"}});
      // Exactly ten years before the wedding, 3653 days with the leap days of 1772, 1776 and 1780:
      // the youngest age accepted.
      b.personne("87085 M17800001", domaine::epouse, {{"datenais", "02/03/1770"}});
      // 100 is the highest number of days without a line, as 101 gives one in the base with
      // anomalies. The stored number decides again, since these two dates are 102 days apart.
      b.acte("87085 N17800001", "02/03/1780", Value(100), "21/11/1779");
      b.personne("87085 N17800001", domaine::enfant);
      b.acte("87085 S17800001", "02/03/1780", Value(0), "02/03/1780");
      b.personne("87085 S17800001", domaine::decede, {{"datedeces", "01/03/1780"}});
    }
    Form fenetre(b.app, QStringLiteral("F"));
    PrintArea zone(&fenetre, QStringLiteral("Zone"));
    ControleCoherence rapport(b.m, zone, QStringLiteral("A"), b.progres);
    EXPECT_EQ(rapport.execute(), ControleCoherence::message_sans_anomalie);
    EXPECT_TRUE(lignes_ecrites(zone).isEmpty());
    // The two opening empty lines are written even when nothing follows. lignes_ecrites gives an
    // empty list in that case, so they are checked on the area itself.
    EXPECT_EQ(zone.lines(), (QStringList{QString(), QString()}));
  }
}

TEST(Coherence, BornesDesAgesEtDesDeces) {
  BancControles b;
  // Born 3653 days before the marriage: no line; one day less: the line.
  const QDate mariage(1780, 3, 2);
  // The limit is a number of days. Counted back from 02/03/1780, 3653 days lead to 02/03/1770 and
  // 3652 to 03/03/1770, and only the second gives a line.
  b.acte("87085 M17800001", "02/03/1780");
  b.personne("87085 M17800001", domaine::epoux, {{"datenais", dates::ecrit_date(mariage.addDays(-3653))}});
  b.personne("87085 M17800001", domaine::epouse, {{"datenais", dates::ecrit_date(mariage.addDays(-3652))}});
  // A spouse with a death date and no birth date, nothing else wrong: no line.
  b.acte("87085 M17800002", "02/03/1780");
  b.personne("87085 M17800002", domaine::epoux, {{"datedeces", "02/03/1800"}});
  b.personne("87085 M17800002", domaine::epouse);
  // 29 February of a year that is not leap: reported by the date test, never counted.
  b.acte("87085 M17800003", "29/02/1700");
  // The groom's own date is good, but an age needs both days: with a marriage on a day that
  // doesn't exist, nothing is computed for him.
  b.personne("87085 M17800003", domaine::epoux, {{"datenais", "01/01/1680"}});
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  ControleCoherence rapport(b.m, zone, QStringLiteral("A"), b.progres);
  rapport.execute();
  // The act of 1700 was added last and still comes first, because the lines on acts are written
  // before those on persons.
  EXPECT_EQ(lignes_ecrites(zone),
            (QStringList{QString(), QString(),
                         ligne_acte("M", "29/02/1700",
                                    ":    Une date de acte a un jour qui parait incohérent. Pas de 29 cette année là ",
                                    "29/02/1700"),
                         ligne_acte("M", "02/03/1780", ":    L'âge d'un des époux est inférieur à 10 ans ",
                                    dates::ecrit_date(mariage.addDays(-3652)))}));
}

TEST(Coherence, UnEpouxDecedeSansNaissanceFinitSansAnomalie) {
  BancControles b;
  b.acte("87085 M17800001", "02/03/1780");
  b.personne("87085 M17800001", domaine::epoux, {{"datedeces", "02/03/1800"}});
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  ControleCoherence rapport(b.m, zone, QStringLiteral("A"), b.progres);
  EXPECT_EQ(rapport.execute(), ControleCoherence::message_sans_anomalie);
  // The count leaves out the empty lines that open the report.
  EXPECT_EQ(rapport.lignes(), 0);
}

TEST(Coherence, TextesQuiNeSeComptentPasNeFontRienEchouer) {
  BancControles b;
  // The letter stands in the day, yet the expected line speaks of the month or year. The event
  // date is null, which must not stop the report either.
  b.acte("87085 M17800001", "3x/02/1780", Value(), QString(), {{"dateven", Value()}});
  b.personne("87085 M17800001", domaine::epoux, {{"datenais", "29/02/1700"}});
  // 29/02/1500 gives no line, as 1500 counts as a leap year, unlike 1700 for the groom. The death
  // date has the right form but a year out of range.
  b.personne("87085 M17800001", domaine::epouse, {{"datenais", "29/02/1500"}, {"datedeces", "10/FT/AN99"}});
  b.acte("87085 M17950001", "10/10/1795");
  // The date test lets this text through, so it writes no line. The conversion to a day then finds
  // nothing, and the age check has to be skipped without failing.
  b.personne("87085 M17950001", domaine::epoux, {{"datenais", "30/CO/AN13"}});  // no such day in calrep
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  ControleCoherence rapport(b.m, zone, QStringLiteral("A"), b.progres);
  EXPECT_NO_THROW(rapport.execute());
  EXPECT_EQ(lignes_ecrites(zone),
            (QStringList{QString(), QString(),
                         ligne_acte("M", "3x/02/1780",
                                    ":    Une date de acte le mois ou l'année paraissent incohérents ", "3x/02/1780"),
                         ligne_acte("M", "3x/02/1780",
                                    ":    Une date de naissance a un jour qui parait incohérent. Pas de 29 cette "
                                    "année là ",
                                    "29/02/1700"),
                         ligne_acte("M", "3x/02/1780", ":    Une date de décès a une année qui parait incohérente ",
                                    "10/FT/AN99")}));
}

// The report follows the keys, capitals and small letters alike, whatever the order of the rows on file.
TEST(Coherence, LignesDansLOrdreDesClefs) {
  BancControles b;
  // In plain character order "2a004" would come after "2B004". With capitals and small letters
  // alike, it falls under 2A004, where the end of the key decides: M17800001 before M17800002, so
  // the lines of 2013 come first.
  b.acte("2A004 M17800002", "02/03/1780");
  b.acte("2a004 M17800001", "02/03/2013");
  b.acte("2B004 M17800001", "02/03/1780");
  // Keeps this act out of the report: if the two were not matched, there would be a line for the
  // act or for the person.
  b.personne("2B004 M17800001", domaine::epoux);
  // Stored from the highest key to the lowest, with a small "m" in the middle one. The first 15
  // characters of a reference are the key of the act, and the last one is the role.
  for (const QString ref : {"19001 M175000035", "19001 m175000025", "19001 M175000015"})
    b.personne(ref.left(15), domaine::epoux, {{"ref", ref}});
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  ControleCoherence rapport(b.m, zone, QStringLiteral("A"), b.progres);
  rapport.execute();
  // This line has no act to name, so it starts with blanks and carries the person's reference
  // right after the name.
  const auto sans_acte = [](const QString& ref) {
    return QStringLiteral("         L'individu Jean MARTIN") + ref + QStringLiteral(" n'est rattaché à aucun acte.");
  };
  EXPECT_EQ(lignes_ecrites(zone),
            (QStringList{QString(), QString(),
                         ligne_acte("M", "02/03/2013", ":    Une date de acte a une année qui parait incohérente ",
                                    "02/03/2013"),
                         ligne_acte("M", "02/03/2013", ":    La date de l'acte est supérieure à 2000   ", "02/03/2013"),
                         ligne_acte("M", "02/03/2013", ":    Acte sans individus"),
                         ligne_acte("M", "02/03/1780", ":    Acte sans individus"), sans_acte("19001 M175000015"),
                         sans_acte("19001 m175000025"), sans_acte("19001 M175000035")}));
}

TEST(Coherence, SurLImprimanteSansCadreA500Twips) {
  BancControles b;
  b.acte("87085 M17800001", "02/03/1780");
  b.acte("87085 M17800002", "02/03/2013");
  b.personne("87085 M17800002", domaine::epoux);
  Printers imprimantes;
  // The list is shared with the recording printer and fills up as the report prints; it is read
  // after the document has ended.
  auto items = imprimante_enregistreuse(imprimantes);
  Printer& p = imprimantes.current();
  ControleCoherence rapport(b.m, p, QStringLiteral("I"), b.progres);
  EXPECT_EQ(rapport.execute(), ControleCoherence::message_anomalies);
  p.endDoc();
  QStringList textes;
  std::vector<double> y;
  for (const auto& i : *items) {
    // Checked before the other kinds are skipped, so a frame drawn anywhere in the document fails
    // the test.
    EXPECT_NE(i.kind, RecordingBackend::Item::Box);
    if (i.kind != RecordingBackend::Item::Text) continue;
    textes << i.text;
    y.push_back(i.y);
    EXPECT_DOUBLE_EQ(i.x, 0);
  }
  // Unlike on the window, no empty lines come before the first anomaly.
  EXPECT_EQ(
      textes,
      (QStringList{
          ligne_acte("M", "02/03/1780", ":    Acte sans individus"),
          ligne_acte("M", "02/03/2013", ":    Une date de acte a une année qui parait incohérente ", "02/03/2013"),
          ligne_acte("M", "02/03/2013", ":    La date de l'acte est supérieure à 2000   ", "02/03/2013"),
      }));
  EXPECT_EQ(y, (std::vector<double>{500, 740, 980}));  // 10-point lines of 240 twips
}

}  // namespace
