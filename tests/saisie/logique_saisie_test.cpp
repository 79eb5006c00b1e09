// The logic of the entry window that holds no screen: the act key and number, the queue of the
// last witnesses and the working copy, each driven on a base without the window.
#include <gtest/gtest.h>

#include "demarrage/banc.h"
#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "saisie/copie_travail.h"
#include "saisie/date_acte.h"
#include "saisie/derniers_temoins.h"
#include "saisie/numerotation.h"

namespace {

// Both helpers read the single value of a one-row query, as a whole number here and as text in the
// next one.
qint64 compte(Banc& b, const QString& sql) { return b.m.base_en_cours->scalar(sql).toLong(); }
QString texte(Banc& b, const QString& sql) { return b.m.base_en_cours->scalar(sql).toString(); }

}  // namespace

TEST(LogiqueSaisie, CleDActe) {
  // One act given by its parts as text, with the key and the four-digit number expected from them.
  struct Cas {
    const char *commune, *type, *annee, *numero, *clef, *numero_formate;
  };
  // The key is the commune on six characters, the type letter, the four-digit year and the number
  // on four digits: "87001", one space, "B", "1780" and "0007" give "87001 B17800007". Read back,
  // commune() comes without the filling space.
  const Cas cas[] = {
      {"87001", "B", "1780", "7", "87001 B17800007", "0007"},
      {"87001", "M", "1802", "42", "87001 M18020042", "0042"},
      {"87001", "D", "1850", "123", "87001 D18500123", "0123"},
      {"87001", "N", "1850", "1234", "87001 N18501234", "1234"},
      {"870012", "S", "1700", "5", "870012S17000005", "0005"},  // a six-character code stands as it is
  };
  for (const Cas& c : cas) {
    const domaine::CleActe k = domaine::CleActe::de(QString::fromLatin1(c.commune), QString::fromLatin1(c.type),
                                                    QString::fromLatin1(c.annee), QString::fromLatin1(c.numero));
    EXPECT_EQ(k.clef, QString::fromLatin1(c.clef));
    EXPECT_EQ(k.numero_ecrit(), QString::fromLatin1(c.numero_formate));
    // Read back, the key gives its parts.
    EXPECT_EQ(k.commune(), QString::fromLatin1(c.commune));
    EXPECT_EQ(k.type(), QString::fromLatin1(c.type));
    EXPECT_EQ(k.annee(), QString::fromLatin1(c.annee));
    // The number comes back as an integer, so the zeros written in the key are gone: "0007" gives
    // 7.
    EXPECT_EQ(k.numero(), QString::fromLatin1(c.numero).toLongLong());
  }
  // The prefix is the key without its number, the form numero_libre() searches under in the next
  // test.
  EXPECT_EQ(domaine::CleActe::prefixe(QStringLiteral("87001"), QStringLiteral("B"), QStringLiteral("1780")),
            QStringLiteral("87001 B1780"));
}

TEST(LogiqueSaisie, NumeroLibre) {
  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  saisie::NumerotationActes n(*b.m.base_en_cours);
  // With no act under the prefix the numbering starts at 1.
  EXPECT_EQ(n.numero_libre(QStringLiteral("87001 B1780")), 1);
  // Under "87001 B1780" stand 1, 2 and 4. The 3 of another type or year must not fill the gap, but
  // the one under the lowercase "b" does, so 1 to 4 are taken and 5 is free.
  for (const char* c : {"87001 B17800001", "87001 B17800002", "87001 B17800004", "87001 M17800003", "87001 B17790003",
                        "87001 B17810003", "87001 C17800003", "87001 b17800003"})
    ajoute_acte(base, QString::fromLatin1(c));
  EXPECT_EQ(n.numero_libre(QStringLiteral("87001 B1780")), 5);  // keys compare without regard to case
  base.execute(QStringLiteral("DELETE FROM actes WHERE clef = '87001 b17800003'"));
  EXPECT_EQ(n.numero_libre(QStringLiteral("87001 B1780")), 3);  // the first gap
  // With the year left out, 1, 2 and 4 come from 1780 and 3 from 1779 and 1781, so the next free
  // number is 5.
  EXPECT_EQ(n.numero_libre(QStringLiteral("87001 B")), 5);      // no year: the numbers of every year
  // An act numbered 0 takes the number after the highest, with its persons.
  ajoute_acte(base, QStringLiteral("87001 B17800000"));
  // The person hangs on the act by its key, so renumbering the act has to rewrite the person's row
  // as well.
  ajoute_personne(base, QStringLiteral("87001 B17800000"), domaine::enfant, QStringLiteral("Jean"),
                  Value(QStringLiteral("M")));
  QString nf;
  // This call also writes to the base. The act numbered 0 moves after the highest number, 4, and
  // becomes 5, while the value returned is still the first gap, 3. The second argument receives
  // the number given to the moved act, in its four-digit form.
  EXPECT_EQ(n.numero_libre(QStringLiteral("87001 B1780"), &nf), 3);
  EXPECT_EQ(nf, QStringLiteral("0005"));
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM actes WHERE clef = '87001 B17800005' AND numero = 5")), 1);
  // The person's ref is the act's key followed by the role, here 3 for the child, so it changes
  // together with codacte.
  EXPECT_EQ(texte(b, QStringLiteral("SELECT ref FROM individus WHERE codacte = '87001 B17800005'")),
            QStringLiteral("87001 B178000053"));
}

TEST(LogiqueSaisie, VingtDerniersTemoins) {
  Banc b;
  b.m.ouvre_base_releves();
  // The queue starts empty, so the count and the positions checked below come from this test's
  // additions alone.
  b.m.base_en_cours->execute(QStringLiteral("DELETE FROM dertem"));
  saisie::DerniersTemoins d(*b.m.base_en_cours);
  for (int i = 1; i <= 22; ++i)
    d.ajoute(QStringLiteral("87001 B1780000%1").arg(i), QStringLiteral("NOM%1").arg(i), QStringLiteral("Jean"));
  // A witness is recognised by name and first name whatever act it comes from: the different key
  // "autre" does not make a new entry.
  d.ajoute(QStringLiteral("autre"), QStringLiteral("NOM22"), QStringLiteral("Jean"));  // already there
  d.ajoute(QStringLiteral("autre"), QStringLiteral("nom22"), QStringLiteral("Jean"));  // case tells apart
  // Twenty-two names and "nom22" make 23 entries; the queue keeps 20, so NOM1, NOM2 and NOM3 are
  // gone.
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM dertem")), 20);
  auto rs = b.m.base_en_cours->openQuery(QStringLiteral("SELECT nom FROM dertem ORDER BY code"));
  QStringList noms;
  for (; !rs->eof(); rs->moveNext()) noms << rs->text(QStringLiteral("nom"));
  EXPECT_EQ(noms.first(), QStringLiteral("NOM4"));  // the oldest left
  // Reading by code gives the oldest first: NOM4 at position 0 puts NOM22 at 18, and "nom22",
  // added last, at 19.
  EXPECT_EQ(noms.at(18), QStringLiteral("NOM22"));
  EXPECT_EQ(noms.last(), QStringLiteral("nom22"));
}

TEST(LogiqueSaisie, CopieDeTravailEcriteRelueEtRangee) {
  Banc b;
  b.m.ouvre_base_releves();
  saisie::CopieTravail c(saisie::SourcesSaisie::du_module(b.m));
  // With nothing in the working tables there is no act to read and nothing to store; both calls
  // say so by their result.
  EXPECT_FALSE(c.lit_acte());
  EXPECT_FALSE(c.range());
  saisie::ActeTravail a;
  a.clef = QStringLiteral("87001 B17800001");
  a.comacte = QStringLiteral("87001");
  a.typeacte = QStringLiteral("B");
  a.annee = QStringLiteral("1780");
  a.numero = QStringLiteral("1");
  a.dateacte = QStringLiteral("12/05/1780");
  a.jev = QStringLiteral("0");
  a.cejour = true;
  a.dateven = QStringLiteral("11051780");
  // The apostrophe and the accents must come through the writing, the reading and the storing
  // unchanged.
  a.notaire = QStringLiteral("curé D'Aubigné");
  c.ecrit_acte(a);
  saisie::PersonneTravail p;
  p.ref = a.clef + QStringLiteral("3");
  p.clef = a.clef;
  p.role = QStringLiteral("3");
  p.nom = QStringLiteral("D'AUBIGNÉ");
  p.prenom = QStringLiteral("Jean");
  // A place is a pair, the code first and the free text second. With the text empty, the code 12
  // goes to the domicile column.
  p.domicile = {QStringLiteral("12"), QString()};
  p.naissance = {QStringLiteral("12"), QStringLiteral("à Aixe")};  // the text wins
  c.ecrit_personne(p);
  EXPECT_TRUE(c.personne_existe(p.ref));
  EXPECT_EQ(texte(b, QStringLiteral("SELECT cejour FROM transactes")), QStringLiteral("O"));
  EXPECT_EQ(compte(b, QStringLiteral("SELECT domicile FROM transindividus")), 12);
  // When a place has both a code and a text, the code is written as 0 and the text goes to its own
  // column, librenais.
  EXPECT_EQ(compte(b, QStringLiteral("SELECT lieunais FROM transindividus")), 0);
  EXPECT_EQ(texte(b, QStringLiteral("SELECT librenais FROM transindividus")), QStringLiteral("à Aixe"));

  // Read back, the event date of eight digits comes with its slashes, in the table too.
  const auto lu = c.lit_acte();
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->clef, a.clef);
  EXPECT_EQ(lu->notaire, a.notaire);
  EXPECT_EQ(lu->dateven, QStringLiteral("11/05/1780"));
  // lit_acte() does more than read: it writes the completed date back to the working row.
  EXPECT_EQ(texte(b, QStringLiteral("SELECT dateven FROM transactes")), QStringLiteral("11/05/1780"));

  // Stored: every column as the working row holds it, the act text left empty.
  b.m.base_en_cours->execute(QStringLiteral("INSERT INTO actes (clef, libacte) VALUES (?, 'ancien texte')"),
                             {Value(a.clef)});
  // An act already stands under this key, so storing has to replace its values, and its old
  // composed text must not survive.
  EXPECT_TRUE(c.range());
  // The working tables are emptied before the stored ones are checked, and charge() further down
  // has to fill them again from the base.
  c.vide();
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transactes")), 0);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transindividus")), 0);
  EXPECT_EQ(texte(b, QStringLiteral("SELECT notaire FROM actes")), a.notaire);
  // Either a Null or an empty text counts as emptied.
  EXPECT_TRUE(b.m.base_en_cours->scalar(QStringLiteral("SELECT libacte FROM actes")).isNull() ||
              texte(b, QStringLiteral("SELECT libacte FROM actes")).isEmpty());
  EXPECT_EQ(texte(b, QStringLiteral("SELECT nom FROM individus")), p.nom);

  // Loaded again from the stored tables, then a person removed from both.
  c.charge(a.clef);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transindividus")), 1);
  // One call removes the person from the working table and from the stored one; the ref is the
  // same on both sides here.
  c.efface_personne(p.ref, p.ref);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transindividus")), 0);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM individus")), 0);
}

// The act date read as it is typed, against the act type, without the window: what it becomes and what
// the user is told.
TEST(LogiqueSaisie, DateActeTapee) {
  using Etat = saisie::DateActeTapee::Etat;
  Banc b;
  b.m.ouvre_base_releves();
  // The expected date is taken from the base's own calendar. The check that follows must stop the
  // test if it is missing, as the table of cases reads an3 directly.
  const auto an3 = dates::gregorien_de(b.m.base_en_cours.get(), QStringLiteral("01VDAN03"));
  ASSERT_TRUE(an3.has_value());
  // The expected date and message are QString because some are known at run time alone: the
  // module's messages and the date found in the calendar.
  struct Cas {
    const char *type, *frappe;
    Etat etat;
    QString date, message;
  };
  // Seven digits are still being typed; a final slash is taken off. The limit for baptisms lies
  // between 21/09/1792, accepted, and 22/09/1792. Past it a Gregorian date asks for confirmation,
  // while a republican one is refused outright. A republican month has 30 days, so "31VDAN03" is
  // not in the calendar and ends like an unknown one.
  const Cas cas[] = {
      {"M", "1205178", Etat::en_cours, "", ""},
      {"M", "12/", Etat::barre_finale, "12", b.m.mess_format_date},
      {"M", "31021790", Etat::invalide, "", b.m.mess_date_invalide},
      {"M", "12AB1790", Etat::calendrier_inconnu, "", b.m.mess_date_calendrier},
      {"B", "21091792", Etat::acceptee, "21/09/1792", ""},
      {"B", "22091792", Etat::a_confirmer, "22/09/1792",
       "A cette date il n'existe plus logiquement de Baptêmes, il faudrait saisir cet acte en naissance!!! Voulez "
       "vous continuer quand même!!"},
      {"S", "01011800", Etat::a_confirmer, "01/01/1800",
       "A cette date il n'existe plus logiquement de sépultures, il faudrait saisir cet acte en Décès!!! Voulez vous "
       "continuer quand même!!"},
      {"N", "01VDAN03", Etat::acceptee, an3->datgreg, ""},
      {"B", "01VDAN03", Etat::refusee, an3->datgreg,
       "A cette date il n'existe plus de Baptêmes, il faut saisir cet acte en naissance!!!"},
      {"N", "31VDAN03", Etat::calendrier_inconnu, "", b.m.mess_date_calendrier},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.type) + " " + c.frappe);
    const saisie::DateActeTapee r = saisie::lit_date_acte(saisie::SourcesSaisie::du_module(b.m),
                                                          QString::fromUtf8(c.frappe), QString::fromUtf8(c.type));
    EXPECT_EQ(r.etat, c.etat);
    EXPECT_EQ(r.date, c.date);
    EXPECT_EQ(r.message, c.message);
    // The year is the last four characters of a complete date. The final slash case is set apart
    // because its date is just "12", and right(4) would return that as a year.
    EXPECT_EQ(r.annee, r.date.isEmpty() || c.etat == Etat::barre_finale ? QString() : r.date.right(4));
    // A republican date found in the calendar gives its Gregorian date, refused or not.
    EXPECT_EQ(r.gregorienne, r.republicaine ? r.date : QString());
  }
}
