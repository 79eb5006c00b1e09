// Whole acts composed from small bases made from the template; the text is compared whole.
#include <gtest/gtest.h>

#include "base_essai.h"
#include "libelle/composeur.h"
#include "libelle/sortie_essai.h"
#include "libelle/sortie_libelle.h"
#include "plateforme/imprimante/printer.h"

using namespace libelle;

namespace {

// Builds known acts in a temporary base, has them composed and compares the result with the exact
// wording expected. Fixture functions write whole acts under fixed keys, which the tables pair
// with their texts; the smaller tests write just the rows they need. Texts mostly come through
// BaseEssai::texte, which reopens the base after writes and composes as a string; other modes are
// reached through compose with a printer, or by calling a composer whose output object collects
// the texts. A change to a fixture row therefore shows in an expected text further down.
const QString crlf = QStringLiteral("\r\n");
// Separates the heading from the photo numbers, which stay on the same line.
const QString photo15 = QString(15, QLatin1Char(' '));

// Each fixture act of the tables below.
void bapteme(BaseEssai& b) {
  const QString c = QStringLiteral("19272 B17800001");
  // A jev of 1 with cejour "N" is what gives "né hier" in the expected text.
  b.acte(c, {{"dateacte", "01/01/1780"},
             {"datecomp", "Samedi 01 Janvier 1780"},
             {"jev", 1},
             {"cejour", "N"},
             {"photo", "12345"}});
  // The "L" in majeur gives "fils légitime". The father has the child's surname, so the text drops
  // it and reads "d'Antoine", while the mother keeps hers.
  b.personne(c, domaine::enfant, {{"prenom", "Jean"}, {"nom", "MARTIN"}, {"sexe", "M"}, {"majeur", "L"}});
  b.personne(c, domaine::pere_enfant,
             {{"prenom", "Antoine"}, {"nom", "MARTIN"}, {"sexe", "M"}, {"metier", 1}, {"domicile", 28}});
  b.personne(c, domaine::mere_enfant, {{"prenom", "Marie"}, {"nom", "ROUX"}, {"sexe", "F"}});
  // Kinship 35 prints after the home, as "oncle du baptisé".
  b.personne(c, domaine::parrain,
             {{"prenom", "Pierre"}, {"nom", "ROUX"}, {"sexe", "M"}, {"parente", 35}, {"domicile", 33}});
  b.personne(c, domaine::marraine,
             {{"qualite", "demoiselle"}, {"prenom", "Anne"}, {"nom", "FAURE"}, {"sexe", "F"}, {"origine", 33}});
  b.personne(c, domaine::role_temoin(1),
             {{"prenom", "Paul"}, {"nom", "FAURE"}, {"sexe", "M"}, {"metier", 1}, {"signatures", "O"}});
  b.personne(c, domaine::role_temoin(2), {{"prenom", "Louis"}, {"nom", "BRUN"}, {"sexe", "M"}});
}

void naissance_republicaine(BaseEssai& b) {
  const QString c = QStringLiteral("19272 N17930001");
  // Hour 14 is worded "2 heures du soir" and event hour 24 "à minuit". The date 05/10/1793 is
  // given first as 14 Vendémiaire An II, with the words of datecomp following in brackets.
  b.acte(c, {{"dateacte", "05/10/1793"},
             {"datecomp", "Samedi 05 Octobre 1793"},
             {"heureacte", "14"},
             {"jev", 0},
             {"cejour", "O"},
             {"heureven", "24"}});
  b.personne(c, domaine::enfant, {{"prenom", "Marie"}, {"prenom1", "Anne"}, {"nom", "DUPUY"}, {"sexe", "F"}});
  // The surname is dropped as in the baptism, but "de" is not elided before the accented capital:
  // the text reads "de Étienne", against "d'Antoine" there.
  b.personne(
      c, domaine::pere_enfant,
      {{"prenom", S("Étienne")}, {"nom", "DUPUY"}, {"sexe", "M"}, {"metier", 4}, {"age", "30"}, {"domicile", 32}});
  b.personne(c, domaine::mere_enfant, {{"prenom", "Jeanne"}, {"nom", "FAURE"}, {"sexe", "F"}, {"age", "25"}});
  b.personne(c, domaine::role_temoin(1),
             {{"prenom", "Jean"}, {"nom", "BRUN"}, {"sexe", "M"}, {"metier", 4}, {"age", "40"}, {"domicile", 29}});
  // A birth date stored in republican form is converted the other way: 12/VD/AN01 prints as 12
  // Vendémiaire An I, with Wednesday 3 October 1792 in brackets.
  b.personne(c, domaine::role_temoin(2),
             {{"prenom", "Pierre"}, {"nom", "MAS"}, {"sexe", "M"}, {"datenais", "12/VD/AN01"}, {"lieunais", 21}});
}

void mariage(BaseEssai& b) {
  const QString c = QStringLiteral("19272 M17900001");
  // The event took place in 19118 while the act belongs to 19272, so the title names the place:
  // "Mariage au Lonzac". Notes and comment each end up on a line of their own after the witnesses.
  b.acte(c, {{"dateacte", "12/05/1790"},
             {"datecomp", "Mercredi 12 Mai 1790"},
             {"heureacte", "12"},
             {"lieueven", "19118"},
             {"notes", "Acte en marge"},
             {"comment", "voir registre"}});
  // Here majeur "O" gives "fils majeur", and "N" on the wife's row "fille mineure"; the word is
  // placed just before the parents, after age, trade and origin.
  b.personne(c, domaine::epoux,
             {{"prenom", "Jean"},
              {"nom", "MARTIN"},
              {"sexe", "M"},
              {"majeur", "O"},
              {"age", "35"},
              {"metier", 2},
              {"origine", 15}});
  b.personne(c, domaine::pere_epoux, {{"prenom", "Antoine"}, {"nom", "MARTIN"}, {"sexe", "M"}, {"defunt", "O"}});
  b.personne(c, domaine::mere_epoux, {{"prenom", "Marie"}, {"nom", "ROUX"}, {"sexe", "F"}});
  // Roles veuf and veuf1 hold the husband's former wives, hence sex F on both rows. They print in
  // that order, the second with "en premières noces". The wife's former husband is under veuve,
  // with sex M.
  b.personne(c, domaine::veuf, {{"prenom", "Marguerite"}, {"nom", "BRUN"}, {"sexe", "F"}});
  b.personne(c, domaine::veuf1, {{"prenom", "Anne"}, {"nom", "FAURE"}, {"sexe", "F"}});
  b.personne(
      c, domaine::epouse,
      {{"prenom", S("Élise")}, {"nom", "DUPUY"}, {"sexe", "F"}, {"majeur", "N"}, {"age", "20"}, {"domicile", 25}});
  b.personne(c, domaine::pere_epouse,
             {{"prenom", "Henri"}, {"nom", "DUPUY"}, {"sexe", "M"}, {"metier", 1}, {"domicile", 25}});
  b.personne(c, domaine::mere_epouse, {{"prenom", "Catherine"}, {"nom", "MAS"}, {"sexe", "F"}});
  b.personne(c, domaine::veuve, {{"prenom", "Louis"}, {"nom", "BRUN"}, {"sexe", "M"}, {"defunt", "O"}});
  b.personne(c, domaine::role_temoin(1), {{"prenom", "Pierre"}, {"nom", "MARTIN"}, {"sexe", "M"}, {"metier", 2}});
  b.personne(c, domaine::role_temoin(2), {{"prenom", "Jacques"}, {"nom", "ROUX"}, {"sexe", "M"}});
  // The free text of libredom is set after "demeurant" as it stands, which lets one row speak for
  // all three witnesses.
  b.personne(c, domaine::role_temoin(3),
             {{"prenom", "Paul"}, {"nom", "MAS"}, {"sexe", "M"}, {"libredom", "tous les trois au bourg"}});
}

void sepultures(BaseEssai& b) {
  // Four acts go into one base and are told apart by key alone, so a test that uses this fixture
  // chooses its act by that key.
  QString c = QStringLiteral("19272 S17850001");
  b.acte(c, {{"dateacte", "15/03/1785"},
             {"datecomp", "Mardi 15 Mars 1785"},
             {"jev", 1},
             {"cejour", "N"},
             {"lieueven", "19272"}});
  // A living spouse gives "époux d'Anne ROUX". The place of the event is the act's own commune and
  // is not named.
  b.personne(c, domaine::decede, {{"prenom", "Jean"}, {"nom", "FAURE"}, {"sexe", "M"}, {"age", "70"}, {"metier", 1}});
  b.personne(c, domaine::conjoint_decede, {{"prenom", "Anne"}, {"nom", "ROUX"}, {"sexe", "F"}});
  // Having a kinship, this witness prints after the second one: Louis MAS follows "En présence de
  // :", then Pierre ROUX comes on the next line as "son frère".
  b.personne(c, domaine::role_temoin(1), {{"prenom", "Pierre"}, {"nom", "ROUX"}, {"sexe", "M"}, {"parente", 3}});
  b.personne(c, domaine::role_temoin(2), {{"prenom", "Louis"}, {"nom", "MAS"}, {"sexe", "M"}, {"age", "50"}});

  c = QStringLiteral("19272 S17850002");  // a widow whose dead husband is named
  b.acte(c, {{"dateacte", "16/03/1785"},
             {"datecomp", "Mercredi 16 Mars 1785"},
             {"jev", 0},
             {"cejour", "O"},
             {"dateven", "16/03/1785"}});
  // Age 1 checks the singular: "âgée de 1 an".
  b.personne(c, domaine::decede, {{"prenom", "Marie"}, {"nom", "BRUN"}, {"sexe", "F"}, {"age", "1"}});
  b.personne(c, domaine::pere_decede, {{"prenom", "Jacques"}, {"nom", "BRUN"}, {"sexe", "M"}, {"defunt", "O"}});
  // The dead mark on the spouse turns the link into "veuve de Jean MAS", without "feu", whereas
  // the father with the same mark prints as "feu Jacques".
  b.personne(c, domaine::conjoint_decede, {{"prenom", "Jean"}, {"nom", "MAS"}, {"sexe", "M"}, {"defunt", "O"}});

  c = QStringLiteral("19272 D17950001");  // a widower: his widowhood words take the spouse
  // Without datecomp the heading is worded from the date itself: 15/03/1795 gives 25 Ventôse An
  // III. With this jev, the day of death is taken from dateven and worded the same way, 23 Ventôse
  // An III.
  b.acte(c, {{"dateacte", "15/03/1795"}, {"jev", 999999}, {"dateven", "13/03/1795"}});
  b.personne(c, domaine::decede, {{"prenom", "Paul"}, {"nom", "FAURE"}, {"sexe", "M"}, {"veuvage", "V"}});
  b.personne(c, domaine::conjoint_decede, {{"prenom", "Marie"}, {"nom", "ROUX"}, {"sexe", "F"}, {"defunt", "O"}});

  c = QStringLiteral("19272 D17950002");  // a spouse with no deceased in the act
  // The delay and the hour print nothing here, since there is no deceased for them to follow; the
  // body is reduced to ", Anne ROUX".
  b.acte(c, {{"dateacte", "16/03/1795"}, {"jev", 2}, {"heureven", "1"}});
  b.personne(c, domaine::conjoint_decede, {{"prenom", "Anne"}, {"nom", "ROUX"}, {"sexe", "F"}});
}

void commentaire(BaseEssai& b) {
  const QString c = QStringLiteral("19272 Z17900001");
  // Photo names lose what precedes the number and their extension, in lower or upper case, and two
  // of them give the plural "Photos N° : 00123, 00124". Notes and comment are joined on one line
  // by two blanks, and the comment's final blank is gone.
  b.acte(c, {{"dateacte", "01/01/1790"},
             {"datecomp", "Vendredi 01 Janvier 1790"},
             {"notes", S("Registre en mauvais état")},
             {"comment", S("pages 3 à 5 manquantes ")},
             {"photo", "AD19_00123.jpg, AD19_00124.JPG"}});
  b.personne(c, domaine::role_temoin(1), {{"prenom", "Jean"}, {"nom", "MARTIN"}});  // never read
}

// Pairs a fixture with the key to compose. Both are needed because one fixture may write several
// acts, as sepultures does.
struct CasActe {
  const char* nom;
  void (*fixture)(BaseEssai&);
  const char* clef;
  QString texte;
};

}  // namespace

TEST(ComposeurActe, ActesComplets) {
  const CasActe cas[] = {
      {"baptême avec parents et parrains", bapteme, "19272 B17800001",
       S("        Tulle le Samedi 01 Janvier 1780,") + photo15 + S("Photo N° : 12345") + crlf +
           S("Baptême de Jean MARTIN, né hier, fils légitime d'Antoine, laboureur, demeurant au Moulin et de Marie "
             "ROUX") +
           crlf +
           S("Parrain : Pierre ROUX, demeurant au Puy, paroisse du Lonzac, oncle du baptisé - Marraine : demoiselle "
             "Anne FAURE, originaire du Puy") +
           crlf + S("Témoins :") + crlf + S(" Paul FAURE, laboureur, qui a signé, Louis BRUN")},
      {"naissance en l'an II", naissance_republicaine, "19272 N17930001",
       S("        Tulle le 14 Vendémiaire An II (Samedi 05 Octobre 1793)  à 2 heures du soir,") + crlf +
           S("Déclaration de naissance de Marie Anne DUPUY, née ce jour à minuit, fille de Étienne, cultivateur, âgé "
             "de 30 ans, demeurant au bourg du Lonzac et de Jeanne FAURE, âgée de 25 ans") +
           crlf + S("Témoins :") + crlf + S(" Jean BRUN, cultivateur, âgé de 40 ans, demeurant aux Fages") + crlf +
           S(" Pierre MAS, né le 12 Vendémiaire An I (Mercredi 03 Octobre 1792) au Palais, commune de Limoges (87)")},
      {"mariage, parents des deux époux, veuvages", mariage, "19272 M17900001",
       S("        Tulle le Mercredi 12 Mai 1790  à midi,") + crlf +
           S("Mariage au Lonzac de Jean MARTIN, journalier, âgé de 35 ans, originaire du Puy, paroisse de Guéret (23), "
             "fils majeur de feu Antoine et de Marie ROUX, veuf de Marguerite BRUN, veuf en premières noces d'Anne "
             "FAURE") +
           crlf +
           S("avec Élise DUPUY, âgée de 20 ans, demeurant en la présente paroisse, fille mineure d'Henri, laboureur, "
             "demeurant en la présente paroisse et de Catherine MAS, veuve de feu Louis BRUN") +
           crlf + S(" En présence de :") + crlf + S(" Pierre MARTIN, journalier") + crlf +
           S(" Jacques ROUX, Paul MAS, demeurant tous les trois au bourg") + crlf + S("Acte en marge") + crlf +
           S("  Commentaires : voir registre")},
      {"sépulture avec le conjoint", sepultures, "19272 S17850001",
       S("        Tulle le Mardi 15 Mars 1785,") + crlf +
           S("Sépulture de Jean FAURE, laboureur, âgé de 70 ans, décédé hier, époux d'Anne ROUX") + crlf +
           S("En présence de : Louis MAS, âgé de 50 ans") + crlf + S(" Pierre ROUX, son frère")},
      {"sépulture d'une veuve", sepultures, "19272 S17850002",
       S("        Tulle le Mercredi 16 Mars 1785,") + crlf +
           S("Sépulture de Marie BRUN, âgée de 1 an, décédée ce jour, fille de feu Jacques, veuve de Jean MAS")},
      {"décès d'un veuf, date de l'événement", sepultures, "19272 D17950001",
       S("        Tulle le 25 Ventôse An III (Dimanche 15 Mars 1795),") + crlf +
           S("Déclaration de décès de Paul FAURE, décédé le 23 Ventôse An III (Vendredi 13 Mars 1795), veuf de "
             "défunte Marie ROUX")},
      {"conjoint sans décédé", sepultures, "19272 D17950002",
       S("        Tulle le 26 Ventôse An III (Lundi 16 Mars 1795),") + crlf + S(", Anne ROUX")},
      {"acte commentaire", commentaire, "19272 Z17900001",
       S("        Tulle le Vendredi 01 Janvier 1790,") + photo15 + S("Photos N° : 00123, 00124") + crlf +
           S("Registre en mauvais état  pages 3 à 5 manquantes")},
  };
  // Each row gets its own base and composer, so a failure points to that act and not to one
  // composed earlier.
  for (const CasActe& c : cas) {
    BaseEssai b;
    c.fixture(b);
    EXPECT_EQ(b.texte(S(c.clef)), c.texte) << c.nom;
  }
}

// The same act whatever was composed before it.
TEST(ComposeurActe, AucuneMemoireDUnActeALAutre) {
  // One base and one composer serve the whole test; a base per act, as in the table test, could
  // not show anything carried over.
  BaseEssai b;
  sepultures(b);
  bapteme(b);
  // Composed first, when the composer has nothing behind it, so it can serve as the reference. A
  // burial with a deceased, a spouse and witnesses is then put between the two readings.
  const QString seul = b.texte(QStringLiteral("19272 D17950002"));
  b.texte(QStringLiteral("19272 S17850001"));
  EXPECT_EQ(b.texte(QStringLiteral("19272 D17950002")), seul);
  // A father named like the child of the act before, in an act without a child, keeps his surname.
  const QString c = QStringLiteral("19272 B17800002");
  // The act just before has a child named MARTIN, and a father's surname is dropped when it equals
  // the child's. A surname left over from that act would shorten the result to " de Pierre".
  b.acte(c, {{"dateacte", "02/01/1780"}, {"datecomp", "Dimanche 02 Janvier 1780"}});
  b.personne(c, domaine::pere_enfant, {{"prenom", "Pierre"}, {"nom", "MARTIN"}, {"sexe", "M"}});
  b.texte(QStringLiteral("19272 B17800001"));
  EXPECT_EQ(b.texte(c), S("        Tulle le Dimanche 02 Janvier 1780,") + crlf + S(" de Pierre MARTIN"));
}

// A composer that has looked up many days still finds those of the republican calendar.
TEST(ComposeurActe, JoursRepublicainsApresBeaucoupDAutres) {
  // The reference text comes from a separate base, whose composer has looked up nothing else.
  BaseEssai seule;
  naissance_republicaine(seule);
  const QString attendu = seule.texte(QStringLiteral("19272 N17930001"));
  // Without this check, two texts that both lacked the republican date would compare equal and the
  // test would pass for nothing.
  ASSERT_TRUE(attendu.contains(S("Vendémiaire An II")));
  BaseEssai b;
  naissance_republicaine(b);
  // A hundred different days, all valid because the day stays within 1 to 28: i = 1 gives
  // 02/01/1780, i = 28 gives 01/02/1780 and i = 100 gives 17/04/1780. None has a datecomp that
  // would supply the words.
  for (int i = 1; i <= 100; ++i) {
    const QString c = QStringLiteral("19272 B1780%1").arg(i, 4, 10, QLatin1Char('0'));
    b.acte(c, {{"dateacte", QStringLiteral("%1/%2/1780")
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                .arg(1 + i / 28, 2, 10, QLatin1Char('0'))}});
    // The text itself is not checked; the call is there to make the same composer handle one more
    // day.
    b.texte(c);
  }
  EXPECT_EQ(b.texte(QStringLiteral("19272 N17930001")), attendu);
}

TEST(ComposeurActe, ModeSaisieVersLaFenetre) {
  BaseEssai b;
  mariage(b);
  const QString clef = QStringLiteral("19272 M17900001");
  // The string mode's text is the reference: entry mode must word the act alike from the working
  // tables.
  const QString attendu = b.texte(clef);
  b.en_saisie(clef);
  SortieEssai sortie;
  // A composer of its own, because the one in BaseEssai is made without an output object.
  ComposeurLibelle composeur(*b.m, QStringLiteral("19272"), &b.dialogues, &sortie);
  // The direct call below bypasses BaseEssai::compose, which would have reopened the base after
  // the rows were copied, so it has to be done by hand and before table_transactes is used.
  b.rouvre_si_besoin();
  // A marker put in beforehand: finding it intact at the end shows that entry mode sends its text
  // to the output and leaves the export text alone.
  composeur.etat().libelle_internet = QStringLiteral("inchangé");
  composeur.compose_libelle_acte(ModeLibelle::saisie, *b.m->table_transactes);
  // Stops the test if nothing was sent, since the next line reads the first element.
  ASSERT_EQ(sortie.textes.size(), 1);
  EXPECT_EQ(sortie.textes[0], attendu);
  EXPECT_EQ(sortie.titres, 1);
  EXPECT_EQ(composeur.etat().libelle_internet, S("inchangé"));
}

TEST(ComposeurActe, EnTetes) {
  // Both headings come from the same fields but are not the same string. The text's line ends with
  // a comma, then the photos if there are some; the printed heading has neither. In string mode
  // the commune 19272 is named ("Tulle le"), in printing mode it is not. In base 19000 the name
  // comes from comacte: 19118 gives "Le Lonzac" in both headings, while 19000 itself gives none,
  // even when lieueven names a place.
  const struct {
    const char* nom;
    const char* clef;
    Colonnes champs;
    ModeLibelle mode;
    const char* courante;
    QString texte;   // first line of the text, CR LF included
    QString entete;  // printed heading
  } cas[] = {
      {"date en lettres et midi, saisie",
       "19272 M18500001",
       {{"dateacte", "12/05/1850"}, {"datecomp", "Dimanche 12 Mai 1850"}, {"heureacte", "12"}, {"jev", 999999}},
       ModeLibelle::chaine,
       "19272",
       S("        Tulle le Dimanche 12 Mai 1850  à midi,") + crlf,
       S("           Le Dimanche 12 Mai 1850  à midi")},
      {"la même en impression",
       "19272 M18500001",
       {{"dateacte", "12/05/1850"}, {"datecomp", "Dimanche 12 Mai 1850"}, {"heureacte", "12"}, {"jev", 3}},
       ModeLibelle::impression,
       "19272",
       S("           Le Dimanche 12 Mai 1850  à midi,") + crlf,
       S("        Dimanche 12 Mai 1850  à midi")},
      {"date du calendrier: le blanc final reste à l'en-tête imprimé",
       "19272 M18000001",
       {{"dateacte", "14/07/1800"}, {"jev", 3}, {"photo", "5"}},
       ModeLibelle::impression,
       "19272",
       S("           Le 25 Messidor An VIII (Lundi 14 Juillet 1800),") + photo15 + S("Photo N° : 5") + crlf,
       S("        25 Messidor An VIII (Lundi 14 Juillet 1800) ")},
      {"jour de l'événement non donné",
       "19272 N18000001",
       {{"dateacte", "14/07/1800"}, {"jev", 999999}, {"dateven", "../07/1800"}},
       ModeLibelle::impression,
       "19272",
       S("           Le ../07/1800,") + crlf,
       S("           Le ../07/1800")},
      {"base d'entraide, vraie commune",
       "19000 M18500001",
       {{"comacte", "19118"}, {"dateacte", "12/05/1850"}, {"datecomp", "Dimanche 12 Mai 1850"}, {"heureacte", "24"}},
       ModeLibelle::impression,
       "19000",
       S("        Le Lonzac le Dimanche 12 Mai 1850  à minuit,") + crlf,
       S("        Le Lonzac le Dimanche 12 Mai 1850  à minuit")},
      {"congé d'une pseudo-commune: ni commune ni heure",
       "19000 C18500001",
       {{"comacte", "19000"},
        {"lieueven", "19118"},
        {"dateacte", "12/05/1850"},
        {"datecomp", "Dimanche 12 Mai 1850"},
        {"heureacte", "8"}},
       ModeLibelle::chaine,
       "19000",
       S("        Le Dimanche 12 Mai 1850,") + crlf,
       S("        Le Dimanche 12 Mai 1850")},
      {"pseudo-commune sans lieu d'événement: aucune commune",
       "19000 M18500002",
       {{"comacte", "19000"}, {"dateacte", "12/05/1850"}, {"datecomp", "Dimanche 12 Mai 1850"}},
       ModeLibelle::chaine,
       "19000",
       S("        Le Dimanche 12 Mai 1850,") + crlf,
       S("        Le Dimanche 12 Mai 1850")},
      {"commune absente de la table",
       "99999 M18500001",
       {{"dateacte", "12/05/1850"}, {"datecomp", "Dimanche 12 Mai 1850"}},
       ModeLibelle::chaine,
       "99999",
       S("        Le Dimanche 12 Mai 1850,") + crlf,
       S("        Dimanche 12 Mai 1850")},
  };
  for (const auto& c : cas) {
    BaseEssai b;
    Colonnes champs = c.champs;
    // No person is written, so libelle_en_cours holds the heading line alone and can be compared
    // whole.
    b.acte(S(c.clef), champs);
    // Only the composer's state is read afterwards, so no handle on the recorded items is kept;
    // the printer is there because this mode prints.
    if (c.mode == ModeLibelle::impression) {
      auto rb = std::make_unique<RecordingBackend>();
      Printer imp(QStringLiteral("essai"), std::move(rb));
      b.compose(S(c.clef), c.mode, S(c.courante), &imp);
    } else {
      // A commune other than 19272 makes BaseEssai replace its composer, so the state has to be
      // read through b.composeur after this call.
      b.compose(S(c.clef), c.mode, S(c.courante));
    }
    EXPECT_EQ(b.composeur->etat().libelle_en_cours, c.texte) << c.nom;
    EXPECT_EQ(b.composeur->etat().entete_acte, c.entete) << c.nom;
  }
}

TEST(ComposeurActe, LieuDeLEvenementEtLignesDeFin) {
  // The same place is worded by the kind of act and by the commune composed for. A marriage takes
  // a contracted form, "au Lonzac" or "aux Angles", while a "Congé pour" keeps the plain name. The
  // department is added when it differs from the current one, "Guéret (23)", or when the current
  // commune is empty, "Le Lonzac (19)". Place 0, the current commune and an unknown code name
  // nothing. Notes made only of blanks still leave their line end.
  const struct {
    const char* nom;
    const char* clef;
    Colonnes champs;
    const char* courante;
    QString texte;
  } cas[] = {
      {"mariage au Lonzac", "19272 M18500001", {{"lieueven", "19118"}}, "19272", S("Mariage au Lonzac de Jean X")},
      {"mariage à La Chapelle",
       "19272 M18500001",
       {{"lieueven", "19043"}},
       "19272",
       S("Mariage à La Chapelle-aux-Brocs de Jean X")},
      {"mariage aux Angles",
       "19272 M18500001",
       {{"lieueven", "19009"}},
       "19272",
       S("Mariage aux Angles-sur-Corrèze de Jean X")},
      {"mariage à Tulle vu d'ailleurs", "19272 M18500001", {{"lieueven", "19272"}}, "", S("Mariage à Tulle de Jean X")},
      {"mariage dans la commune", "19272 M18500001", {{"lieueven", "19272"}}, "19272", S("Mariage de Jean X")},
      {"lieu 0", "19272 M18500001", {{"lieueven", "0"}}, "19272", S("Mariage de Jean X")},
      {"mariage d'une pseudo-commune", "19000 M18500001", {{"lieueven", "19118"}}, "19000", S("Mariage de Jean X")},
      {"87691: toujours nommé, forme du mariage",
       "87691 C18500001",
       {{"lieueven", "19118"}},
       "87691",
       S("Congé pour au Lonzac pour le mariage de Jean X")},
      {"congé, même département",
       "19272 C18500001",
       {{"lieueven", "19118"}},
       "19272",
       S("Congé pour Le Lonzac pour le mariage de Jean X")},
      {"congé, autre département",
       "19272 C18500001",
       {{"lieueven", "23096"}},
       "19272",
       S("Congé pour Guéret (23) pour le mariage de Jean X")},
      {"congé, plusieurs communes",
       "19272 C18500001",
       {{"lieueven", "19118"}},
       "",
       S("Congé pour Le Lonzac (19) pour le mariage de Jean X")},
      {"congé, commune absente",
       "19272 C18500001",
       {{"lieueven", "99999"}},
       "19272",
       S("Congé pour le mariage de Jean X")},
      {"contrat passé ailleurs sans notaire",
       "19272 T18500001",
       {{"lieueven", "19118"}},
       "19272",
       S("Contrat de mariage entre Jean X") + crlf + S(" - Lieu de l'acte : Le Lonzac")},
      {"contrat avec notaire",
       "19272 T18500001",
       {{"lieueven", "19272"}, {"notaire", "Me Blanc"}},
       "19272",
       S("Contrat de mariage entre Jean X") + crlf + S("  Notaire: Me Blanc")},
      {"notes blanches", "19272 M18500001", {{"notes", "   "}}, "19272", S("Mariage de Jean X") + crlf},
  };
  for (const auto& c : cas) {
    BaseEssai b;
    Colonnes champs = c.champs;
    // Added here because the rows leave it out: the date is the same for all and shows only in the
    // heading, which is cut off below.
    champs.push_back({"dateacte", Value("12/05/1850")});
    b.acte(S(c.clef), champs);
    // With a husband alone, the body ends at "Jean X", and whatever follows comes from the act's
    // own fields.
    b.personne(S(c.clef), domaine::epoux, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}});
    const QString t = b.texte(S(c.clef), S(c.courante));
    // Skips the heading line and its two-character CR LF, which would change with the commune and
    // is not under test here.
    EXPECT_EQ(t.mid(t.indexOf(crlf) + 2), c.texte) << c.nom;
  }
}

TEST(ComposeurActe, TitresDesUnions) {
  // The title also sets the word before the wife's name: titles that end in "de" (M, R, C) join
  // her with "avec", those that end in "entre" (T, A, P, F, V) with "et". A new kind of union
  // needs both parts to agree.
  const struct {
    char type;
    const char* texte;
  } cas[] = {
      {'M', "Mariage de Jean X\r\navec Anne Y"},
      {'R', "Réhabilitation du mariage de Jean X\r\navec Anne Y"},
      {'T', "Contrat de mariage entre Jean X\r\net Anne Y"},
      {'A', "Bans de mariage entre Jean X\r\net Anne Y"},
      {'P', "Publication de mariage entre Jean X\r\net Anne Y"},
      {'F', "Fiançailles entre Jean X\r\net Anne Y"},
      {'V', "Divorce entre Jean X\r\net Anne Y"},
      {'C', "Congé pour le mariage de Jean X\r\navec Anne Y"},
  };
  // The base and the composer are shared by the eight acts, so a title or joining word kept from
  // the previous kind would show in the next.
  BaseEssai b;
  for (const auto& c : cas) {
    // The letter inside the key is all that differs between these acts: 'M' gives "19272
    // M18500001", and the composer takes its title from it.
    const QString clef = QStringLiteral("19272 ") + QLatin1Char(c.type) + QStringLiteral("18500001");
    b.acte(clef, {{"dateacte", "12/05/1850"}});
    b.personne(clef, domaine::epoux, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}});
    b.personne(clef, domaine::epouse, {{"prenom", "Anne"}, {"nom", "Y"}, {"sexe", "F"}});
    const QString t = b.texte(clef);
    EXPECT_EQ(t.mid(t.indexOf(crlf) + 2), S(c.texte)) << c.type;
  }
}

TEST(ComposeurActe, AgeTropEleveAvertiDansChaqueMode) {
  BaseEssai b;
  const QString clef = QStringLiteral("19272 S17850009");
  // The act carries a single person, so each composition has one age to warn about.
  b.acte(clef, {{"dateacte", "15/03/1785"}});
  b.personne(clef, domaine::decede, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}, {"age", "121"}});
  // Two identical messages are announced, one for the string and one for the print: having warned
  // once must not silence the second composition. They are declared first because the boxes come
  // up while the act is being composed.
  b.dialogues.attend_message(S("19272 S178500094 âge trop élévé me semble t'il!!!"));
  b.dialogues.attend_message(S("19272 S178500094 âge trop élévé me semble t'il!!!"));
  // The warning does not remove the age, which is still printed. The heading reads "le ," because
  // the act has no datecomp and this date yields no calendar words, unlike the acts of 1795 above.
  EXPECT_EQ(b.texte(clef), S("        Tulle le ,") + crlf + S("Sépulture de Jean X, âgé de 121 ans"));
  Printer imp(QStringLiteral("essai"), std::make_unique<RecordingBackend>());
  b.compose(clef, ModeLibelle::impression, QStringLiteral("19272"), &imp);
  // Checks that both announced messages were really shown; the size test that follows then makes
  // reading the first box possible.
  b.dialogues.verifie_tout_montre();
  ASSERT_EQ(b.dialogues.boites().size(), 2u);
  EXPECT_EQ(b.dialogues.boites()[0].icone, vbInformation);
  EXPECT_EQ(b.dialogues.boites()[0].titre, "");
}

// An apostrophe ends a text literal in SQL, so one in a name or a note is a good probe of the way
// from writing the row to reading it back. The name also shows that "de" stays whole before the
// first name, whatever the surname begins with.
TEST(ComposeurActe, ValeursAvecApostrophes) {
  BaseEssai b;
  const QString clef = QStringLiteral("19272 M18500001");
  b.acte(clef, {{"dateacte", "12/05/1850"}, {"notes", "l'acte"}});
  b.personne(clef, domaine::epoux, {{"prenom", "Jean"}, {"nom", S("D'AUBIGNÉ")}, {"sexe", "M"}});
  EXPECT_EQ(b.texte(clef), S("        Tulle le ,") + crlf + S("Mariage de Jean D'AUBIGNÉ") + crlf + S("l'acte"));
}

// Rows in roles that do not fit the kind of act are left out without a message or a trace in the
// text. The birth keeps its child and ignores the godfather and the deceased; the death keeps its
// deceased and ignores the child and the godmother.
TEST(ComposeurActe, RolesHorsDeLOrdreDeLaFamille) {
  BaseEssai b;
  QString clef = QStringLiteral("19272 N18500001");
  b.acte(clef, {{"dateacte", "12/05/1850"}});
  b.personne(clef, domaine::enfant, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}});
  b.personne(clef, domaine::parrain, {{"prenom", "Paul"}, {"nom", "Y"}, {"sexe", "M"}});  // no godparent in a birth
  b.personne(clef, domaine::decede, {{"prenom", "Louis"}, {"nom", "Z"}, {"sexe", "M"}});
  EXPECT_EQ(b.texte(clef), S("        Tulle le ,") + crlf + S("Déclaration de naissance de Jean X"));
  // The same base goes on with a second act; rows are attached by key, so the persons of the birth
  // do not reach it.
  clef = QStringLiteral("19272 D18500001");
  b.acte(clef, {{"dateacte", "12/05/1850"}});
  // An age of "0" prints nothing: the text stops at the name, with no "âgé de".
  b.personne(clef, domaine::decede, {{"prenom", "Louis"}, {"nom", "Z"}, {"sexe", "M"}, {"age", "0"}});
  // Written after the deceased and still ignored, so the child neither takes over the title nor
  // turns the deceased into a relative.
  b.personne(clef, domaine::enfant, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}});
  b.personne(clef, domaine::marraine, {{"prenom", "Anne"}, {"nom", "Y"}, {"sexe", "F"}});
  EXPECT_EQ(b.texte(clef), S("        Tulle le ,") + crlf + S("Déclaration de décès de Louis Z"));
}
