/*
 * Types act dates into the entry window and checks what the window derives from them: the year,
 * the count of days, the event date, the act's number and its key. Each case runs on its own
 * bench, so one case's acts and messages don't reach the next. Expected messages are queued with
 * attend_message before the typing that sets them off, and verifie_tout_montre then checks that
 * they were shown. The tests on numbers first write acts straight into bdd/releves.mdb and close
 * it before the window opens.
 */
#include "acte_banc.h"

namespace {

const QString kBapteme = QStringLiteral(
    "A cette date il n'existe plus logiquement de Baptêmes, il faudrait saisir cet acte en naissance!!! Voulez vous "
    "continuer quand même!!");
const QString kNaissance = QStringLiteral(
    "A cette date il n'existe pas logiquement de naissances, il faudrait saisir cet acte en Baptême!!! Voulez vous "
    "continuer quand même!!");

// One date typed under one type of act. The question is only a fragment of the message, and the
// reply counts only when there is a question. An empty result means the date was turned down and
// the box emptied.
struct CasDate {
  const char* type;
  const char* tape;
  const char* question;  // empty: accepted silently
  int reponse;
  const char* resultat;
};

}  // namespace

// The limit is 22/09/1792: a baptism passes silently up to the day before, a birth from that day
// on. On the wrong side the user decides: "22091792" under Baptême becomes 22/09/1792 on yes and
// an empty box on no.
TEST(ActeDates, HuitChiffresEtBasculeDe1792) {
  const CasDate cas[] = {
      {"Baptême", "21091792", "", 0, "21/09/1792"},
      {"Baptême", "22091792", "plus logiquement de Baptêmes", vbYes, "22/09/1792"},
      {"Baptême", "22091792", "plus logiquement de Baptêmes", vbNo, ""},
      {"Naissance", "21091792", "pas logiquement de naissances", vbYes, "21/09/1792"},
      {"Naissance", "22091792", "", 0, "22/09/1792"},
      {"Mariage", "01011700", "", 0, "01/01/1700"},
  };
  for (const CasDate& c : cas) {
    SCOPED_TRACE(std::string(c.type) + " " + c.tape);
    BancSaisie b;
    Fsaisie& f = b.saisie(kAixe, QString::fromUtf8(c.type));
    if (*c.question) b.dialogues.attend_message(QString::fromUtf8(c.question), c.reponse);
    b.date(QString::fromUtf8(c.tape), false);
    EXPECT_EQ(f.entete().dateacte.text(), QString::fromUtf8(c.resultat));
    if (*c.resultat) {
      EXPECT_EQ(f.entete().Annee.text(), QString::fromUtf8(c.resultat).right(4));
      // No act is stored on this bench, so the first free number is 1.
      EXPECT_EQ(f.entete().Numero.text(), "1");
      // A newly accepted act date starts with a count of 0, which makes the event date equal to
      // it.
      EXPECT_EQ(f.entete().jev.text(), "0");
      EXPECT_EQ(f.entete().dateven.text(), QString::fromUtf8(c.resultat));
      // An accepted date locks its box; the tests below call dateacte_DblClick before typing
      // another one.
      EXPECT_TRUE(f.entete().dateacte.locked());
      EXPECT_FALSE(f.btnchanger.visible());
    } else {
      EXPECT_TRUE(f.entete().Annee.text().isEmpty());
    }
    b.dialogues.verifie_tout_montre();
  }
  (void)kBapteme;
  (void)kNaissance;
}

TEST(ActeDates, BarresRefuseesEtDateImpossible) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Mariage"));
  // Typed with its slashes: each "/" after the first character is refused.
  b.dialogues.attend_message(b.m.mess_format_date);
  b.dialogues.attend_message(b.m.mess_format_date);
  b.date(QStringLiteral("12/05/1790"), false);
  // Of the ten characters typed the two slashes are refused, leaving 12051790; the slashes shown
  // are those the window puts in itself.
  EXPECT_EQ(f.entete().dateacte.text(), "12/05/1790");
  EXPECT_EQ(f.entete().Annee.text(), "1790");
  b.dialogues.verifie_tout_montre();
  // A lone "/" in an empty box stays; the eight characters it then begins make no date.
  f.entete().dateacte_DblClick();
  b.date(QStringLiteral("/"), false);
  EXPECT_EQ(f.entete().dateacte.text(), "/");
  b.dialogues.verifie_tout_montre();
  b.dialogues.attend_message(b.m.mess_date_invalide);
  // Seven more characters after the "/" give "/1051790", the eight at which the box is read as a
  // date.
  f.entete().dateacte.userType(QStringLiteral("1051790"));
  EXPECT_EQ(f.entete().dateacte.text(), "");
  EXPECT_TRUE(f.entete().dateacte.hasFocus());
  EXPECT_TRUE(f.entete().Annee.text().isEmpty());
  EXPECT_TRUE(f.entete().Numero.text().isEmpty());
  b.dialogues.verifie_tout_montre();
  // A day no calendar has, typed with its slashes: the slashes refused, then the date, the box emptied for another.
  for (const char* impossible : {"31/04/1790", "29/02/1790", "12/13/1790", "00/05/1790", "32/01/1790"}) {
    SCOPED_TRACE(impossible);
    // A new bench for each date, as an earlier one would leave its state behind. 1790 is not a
    // leap year, hence 29/02 among the impossible days, and 12/13 fails because the day comes
    // first.
    BancSaisie c;
    Fsaisie& g = c.saisie(kAixe, QStringLiteral("Mariage"));
    c.dialogues.attend_message(c.m.mess_format_date);
    c.dialogues.attend_message(c.m.mess_format_date);
    c.dialogues.attend_message(c.m.mess_date_invalide);
    c.date(QString::fromLatin1(impossible), false);
    c.dialogues.verifie_tout_montre();
    EXPECT_EQ(g.entete().dateacte.text(), "");
    EXPECT_TRUE(g.entete().dateacte.hasFocus());
    EXPECT_TRUE(g.entete().Annee.text().isEmpty());
    EXPECT_TRUE(g.entete().Numero.text().isEmpty());
  }
}

TEST(ActeDates, TrenteEtUnFevrierRefuse) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Mariage"));
  // Typed without slashes, so the invalid date is the only message expected.
  b.dialogues.attend_message(QStringLiteral("Date invalide!!!"));
  b.date(QStringLiteral("31021790"), false);
  EXPECT_EQ(f.entete().dateacte.text(), "");
  EXPECT_TRUE(f.entete().dateacte.hasFocus());
  b.dialogues.verifie_tout_montre();
}

TEST(ActeDates, DateRepublicaine) {
  BancSaisie b;
  Fsaisie& f = b.saisie();
  // The expected day is looked up in the calendar of the same base instead of being written here;
  // the assertion stops the test before an empty result is read.
  const auto jour = dates::gregorien_de(b.m.base_en_cours.get(), QStringLiteral("01VDAN03"));
  ASSERT_TRUE(jour.has_value());
  b.commune(kAixe);
  b.type(QStringLiteral("Naissance"));
  b.date(QStringLiteral("01vdan03"), false);  // typed in small letters: upper-cased
  EXPECT_EQ(f.entete().dateacte.text(), jour->datgreg);
  EXPECT_EQ(f.entete().Annee.text(), jour->datgreg.right(4));
  EXPECT_EQ(b.f().acte().date_gregorienne(), jour->datgreg);
  // A code the calendar lacks stays in the box, refused.
  f.entete().dateacte_DblClick();
  b.dialogues.attend_message(b.m.mess_date_calendrier);
  b.date(QStringLiteral("31VDAN03"), false);
  EXPECT_EQ(f.entete().dateacte.text(), "31VDAN03");
  EXPECT_TRUE(f.entete().Annee.text().isEmpty());
  b.dialogues.verifie_tout_montre();
}

// Any date of the republican calendar falls on or after 22/09/1792, so under Baptême it is refused
// outright, with no yes or no as for a Gregorian date. The code stays in the box and no number is
// given.
TEST(ActeDates, RepublicaineRefuseeSousBapteme) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  b.dialogues.attend_message(
      QStringLiteral("A cette date il n'existe plus de Baptêmes, il faut saisir cet acte en naissance!!!"));
  b.date(QStringLiteral("01VDAN03"), false);
  EXPECT_EQ(f.entete().dateacte.text(), "01VDAN03");
  EXPECT_TRUE(f.entete().Numero.text().isEmpty());
  b.dialogues.verifie_tout_montre();
}

TEST(ActeDates, JoursEntreEvenementEtActe) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Naissance"));
  b.date(QStringLiteral("12031800"));
  // -3 becomes 3 and the event date follows.
  f.entete().jev.userFocus();
  f.entete().jev.setText(QStringLiteral("-3"));  // pasted
  EXPECT_EQ(f.entete().jev.text(), "3");
  // The event comes before the act: 12/03/1800 less 3 days is 09/03/1800.
  EXPECT_EQ(f.entete().dateven.text(), "09/03/1800");
  EXPECT_FALSE(f.entete().cejour.visible());
  // Letters: message, back to 0.
  b.dialogues.attend_message(QStringLiteral("Vous ne pouvez saisir que des nombres entiers!!! logique non!!!"));
  f.entete().jev.setText(QStringLiteral("x"));
  EXPECT_EQ(f.entete().jev.text(), "0");
  EXPECT_EQ(f.entete().dateven.text(), "12/03/1800");
  // cejour shows only while the count is 0, so it comes back with the reset.
  EXPECT_TRUE(f.entete().cejour.visible());
  // An event date with unknown parts: 999999, no "incohérente" box.
  f.entete().dateven.setText(QStringLiteral("../03/1800"));
  // 999999 marks a count that can't be worked out; the event date must stay as typed, not be
  // recomputed from it.
  EXPECT_EQ(f.entete().jev.text(), "999999");
  EXPECT_EQ(f.entete().dateven.text(), "../03/1800");
  // 01-02-1790 gets its slashes.
  f.entete().dateven.setText(QStringLiteral("01-02-1790"));
  EXPECT_EQ(f.entete().dateven.text(), "01/02/1790");
  b.dialogues.verifie_tout_montre();
}

// The act date itself is accepted, but the event date copied from it lies past the years allowed
// for events. That brings the warning and a count of 999999 instead of 0.
TEST(ActeDates, ActeApres2000EvenementIncoherent) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Naissance"));
  b.dialogues.attend_message(QStringLiteral("Elle semble incohérente"));
  b.date(QStringLiteral("02012001"), false);
  EXPECT_EQ(f.entete().dateacte.text(), "02/01/2001");
  EXPECT_EQ(f.entete().jev.text(), "999999");
  b.dialogues.verifie_tout_montre();
}

TEST(ActeNumero, PremierNumeroLibreEtCle) {
  struct Cas {
    std::vector<int> numeros;
    const char* attendu;
  };
  // The lowest gap wins, not the highest number plus one: 1, 2, 3, 5 gives 4, and 2, 3 gives 1.
  const Cas cas[] = {{{}, "1"}, {{1, 2, 3, 5}, "4"}, {{2, 3}, "1"}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "13"}};
  for (const Cas& c : cas) {
    BancSaisie b;
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    for (int n : c.numeros)
      acte_stocke(*base, QStringLiteral("87001 M1790%1").arg(n, 4, 10, QLatin1Char('0')), "01/01/1790");
    acte_stocke(*base, "87001 M17916666", "01/01/1791");  // another year: another domain
    base->close();
    // No commune or type is given here, yet the key expected below holds 87001 and M: the window
    // opens on those of the stored acts. With no numbers in the case, the 1791 act alone supplies
    // them.
    Fsaisie& f = b.saisie();
    f.entete().dateacte.userFocus();
    f.entete().dateacte.userType(QStringLiteral("03031790"));
    EXPECT_EQ(f.entete().Numero.text(), QString::fromUtf8(c.attendu));
    // The number is padded to four figures in the key, so "4" ends it as 87001 M17900004.
    EXPECT_EQ(b.f().acte().cle().clef,
              QStringLiteral("87001 M1790") + QString::fromUtf8(c.attendu).rightJustified(4, '0'));
  }
}

// An act numbered 0 is moved to the first free number when a number is sought for that year. With
// 0 to 5 stored, act 0 becomes 6 and the new act gets 7.
TEST(ActeNumero, NumeroZeroReparé) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  for (int n = 0; n <= 5; ++n)
    acte_stocke(*base, QStringLiteral("87001 M1790%1").arg(n, 4, 10, QLatin1Char('0')), "01/01/1790",
                n == 0 ? std::vector<std::pair<int, QString>>{{domaine::epoux, "Jean"}, {domaine::epouse, "Marie"}}
                       : std::vector<std::pair<int, QString>>{});
  base->close();
  Fsaisie& f = b.saisie();
  f.entete().dateacte.userFocus();
  f.entete().dateacte.userType(QStringLiteral("03031790"));
  EXPECT_EQ(f.entete().Numero.text(), "7");
  EXPECT_EQ(b.compte("actes", "clef = '87001 M17900006' AND numero = 6"), 1);
  // A person's ref is the act's key followed by the role, so both the spouses' codacte and ref
  // must change with the key: 87001 M17900006 followed by 5 or 6.
  EXPECT_EQ(
      b.compte("individus", "codacte = '87001 M17900006' AND (ref = '87001 M179000065' OR ref = '87001 M179000066')"),
      2);
  EXPECT_EQ(b.compte("individus", "codacte = '87001 M17900000'"), 0);
}

// with 1 to 9999 all taken there is no number, never 10000.
TEST(ActeNumero, PlusDeNumeroLibre) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  // One transaction for the 9999 inserts, far quicker than committing each by itself.
  base->begin();
  for (int n = 1; n <= 9999; ++n)
    ajoute_acte(*base, QStringLiteral("87001 M1790%1").arg(n, 4, 10, QLatin1Char('0')), QStringLiteral("01/01/1790"));
  base->commit();
  base->close();
  Fsaisie& f = b.saisie();
  b.dialogues.attend_message(QStringLiteral("Tous les numéros d'actes de 1 à 9999 sont déjà pris"));
  f.entete().dateacte.userFocus();
  f.entete().dateacte.userType(QStringLiteral("03031790"));
  EXPECT_EQ(f.entete().Numero.text(), "");
  // Nothing can be saved without a number.
  b.dialogues.attend_message(QStringLiteral("Acte incomplet"));
  // Moving on to the hour sets off a save, refused because the key has no number; the working
  // table must stay empty.
  f.entete().heureacte.userFocus();
  EXPECT_EQ(b.compte("transactes"), 0);
  b.dialogues.verifie_tout_montre();
}
