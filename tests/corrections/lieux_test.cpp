// "paroisse" and "commune" by the dates around 22/09/1792, republican dates included, and the
// phrases that name a place within its commune.
#include "corrections/lieux.h"

#include "libelle/etat_composition.h"
#include "revision/banc_revision.h"

namespace {

using corrections::Borne;
using corrections::Jour;

// Checks the rule on bare texts and days, without a base. By the act date the switch falls between
// 21 and 22/09/1792; by a person's own date, 21/09 is neutral, so "paroisse" is imposed up to the
// 20th and "commune" from the 22nd.
TEST(TermesSelonDate, AutourDuPremierJourDeLaRepublique) {
  struct Cas {
    const char* texte;
    Jour jour;
    Borne borne;
    const char* attendu;
  };
  const Jour j20{1792, 9, 20}, j21{1792, 9, 21}, j22{1792, 9, 22};
  // A word that already suits the date is left with its capital, so "Paroisse de Aixe" is
  // unchanged on the 21st, while a replaced word is written in lower case. The match ignores case
  // and covers the singular only: in "PAROISSES" the eight letters become "commune" and the final
  // S stays, giving "communeS". Both words are handled in one call, each at its first occurrence.
  const Cas cas[] = {
      {"Paroisse de Aixe", j22, Borne::date_acte, "commune de Aixe"},
      {"Paroisse de Aixe", j21, Borne::date_acte, "Paroisse de Aixe"},
      {"commune de Aixe", j21, Borne::date_acte, "paroisse de Aixe"},
      {"commune de Aixe", j22, Borne::date_acte, "commune de Aixe"},
      // By a birth or a death date, 21/09/1792 changes neither word.
      {"commune de Aixe", j21, Borne::date_personne, "commune de Aixe"},
      {"paroisse de Aixe", j21, Borne::date_personne, "paroisse de Aixe"},
      {"commune de Aixe", j20, Borne::date_personne, "paroisse de Aixe"},
      {"paroisse de Aixe", j22, Borne::date_personne, "commune de Aixe"},
      // The first occurrence of each word only; plurals and capitals.
      {"paroisse de A et paroisse de B", j22, Borne::date_acte, "commune de A et paroisse de B"},
      {"paroisse de A, COMMUNE de B", {1790, 1, 1}, Borne::date_acte, "paroisse de A, paroisse de B"},
      {"paroisse de A, commune de B", {1800, 1, 1}, Borne::date_acte, "commune de A, commune de B"},
      {"les PAROISSES voisines", {1800, 1, 1}, Borne::date_acte, "les communeS voisines"},
      {"", {1800, 1, 1}, Borne::date_acte, ""},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(corrections::termes_selon_date(S(c.texte), c.jour, c.borne), S(c.attendu)) << c.texte;
}

class Vericom : public ::testing::Test {
 protected:
  // Creates an act and returns its key, with the number padded to four digits: 2 gives "87085
  // M17920002". The key says 1792 whatever the date passed, so a test that uses another year shows
  // that the pass judges by dateacte and not by the key.
  QString acte_du(const char* date, int numero) {
    const QString clef = QStringLiteral("87085 M1792") + QString::number(numero).rightJustified(4, QLatin1Char('0'));
    acte(*b.base(), clef, {{"dateacte", Value(date)}});
    return clef;
  }
  // Call it once the rows are written: it closes the base, opens it again through the module and
  // runs vericom inside a pass, keeping the result in bilan. The progress is recorded in p.
  void passe() {
    b.base()->close();
    b.ouvre_module();
    bilan = en_passe(b.m, p, [&](auto& q) { return corrections::vericom(b.m, q); });
  }
  BancRevision b;
  ProgressionJournal p;
  corrections::BilanTermes bilan;
};

TEST_F(Vericom, TextesDesIndividusEtDesActes) {
  // The three acts stand on the last day of "paroisse", on the first day of "commune", and on 31
  // February, which has the shape of a date but is not one.
  const QString avant = acte_du("21/09/1792", 1), apres = acte_du("22/09/1792", 2), faux = acte_du("31/02/1792", 3);
  auto& base = *b.base();
  // The comment is Null here and empty on the next person. The pass has to leave each as it is,
  // and champ_personne tells them apart by showing "<Null>" for the first.
  personne(base, avant, domaine::epoux, QStringLiteral("A"),
           {{"libredom", Value("Paroisse de X")}, {"libreori", Value("commune de Y")}, {"comment", Value()}});
  personne(base, apres, domaine::epoux, QStringLiteral("B"),
           {{"libredom", Value("Paroisse de X")}, {"libreori", Value("commune de Y")}, {"comment", Value("")}});
  // The act date is not a date: nothing of that act's person changes.
  personne(base, faux, domaine::epoux, QStringLiteral("C"), {{"libredom", Value("commune de X")}});
  // A person whose act is missing.
  personne(base, QStringLiteral("87085 M17920099"), domaine::epoux, QStringLiteral("D"),
           {{"libredom", Value("commune de X")}});
  // On the act dated the 21st, notes has the wrong word and comment the right one, so a single row
  // checks both the rewrite and the text left alone. The act with the false date gets the same two
  // texts and must keep them.
  b.base()->execute(QStringLiteral("UPDATE actes SET notes = ?, comment = ? WHERE clef = ?"),
                    {Value("commune de Z"), Value("paroisse de Z"), Value(avant)});
  b.base()->execute(QStringLiteral("UPDATE actes SET notes = ?, comment = ? WHERE clef = ?"),
                    {Value("commune de Z"), Value("paroisse de Z"), Value(faux)});
  passe();
  EXPECT_TRUE(bilan.faite());
  // The capital survives because the word was already right for the 21st and was not rewritten.
  EXPECT_EQ(b.champ_personne("libredom", avant + "5"), QStringLiteral("Paroisse de X"));
  EXPECT_EQ(b.champ_personne("libreori", avant + "5"), QStringLiteral("paroisse de Y"));
  EXPECT_EQ(b.champ_personne("comment", avant + "5"), QStringLiteral("<Null>"));
  EXPECT_EQ(b.champ_personne("libredom", apres + "5"), QStringLiteral("commune de X"));
  EXPECT_EQ(b.champ_personne("libreori", apres + "5"), QStringLiteral("commune de Y"));
  EXPECT_EQ(b.champ_personne("comment", apres + "5"), QString());
  EXPECT_EQ(b.champ_personne("libredom", faux + "5"), QStringLiteral("commune de X"));
  // This is the ref of the person without an act: the key 87085 M17920099 followed by the role
  // number 5. With no act there is no date to judge by, so the text stays.
  EXPECT_EQ(b.champ_personne("libredom", QStringLiteral("87085 M179200995")), QStringLiteral("commune de X"));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT notes FROM actes WHERE clef = ?"), {Value(avant)}),
            QStringLiteral("paroisse de Z"));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT comment FROM actes WHERE clef = ?"), {Value(avant)}),
            QStringLiteral("paroisse de Z"));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT notes FROM actes WHERE clef = ?"), {Value(faux)}),
            QStringLiteral("commune de Z"));
  EXPECT_EQ(p.titres,
            (QStringList{S("Vérification des termes paroisse et commune en fonction des dates dans individus"),
                         S("Vérification des termes paroisse et commune en fonction des dates dans les actes")}));
  // The counts cover the rows read, not those changed: the four persons include the one without an
  // act, and the three acts include the one whose date is false.
  EXPECT_TRUE(p.messages.contains(S(" 4 enregistrements vérifiés sur  4")));
  EXPECT_EQ(p.messages.last(), S(" 3 enregistrements vérifiés sur  3"));
  EXPECT_FALSE(p.ouverte);
  EXPECT_TRUE(p.informations.isEmpty());
}

TEST_F(Vericom, DatesDeNaissanceEtDeDecesRepublicaines) {
  const QString a = acte_du("12/05/1800", 1);
  auto& base = *b.base();
  // The expected date is read from the calrep table instead of being written in the test. The
  // table's key is the typed date without its slashes, 05/BR/AN02 becoming 05BRAN02. It must be
  // read before passe() closes the base.
  const QString jour_an2 =
      base.scalar(QStringLiteral("SELECT datgreg FROM calrep WHERE datrep = ?"), {Value("05BRAN02")}).toString();
  // Republican, found in calrep: the date becomes Gregorian and judges the place.
  personne(base, a, domaine::epoux, QStringLiteral("A"),
           {{"datenais", Value("01/VD/AN01")},
            {"librenais", Value("paroisse de X")},
            {"datedeces", Value("05/BR/AN02")},
            {"libredcd", Value("paroisse de Y")}});
  // Gregorian around the boundary.
  personne(base, a, domaine::epouse, QStringLiteral("B"),
           {{"datenais", Value("21/09/1792")},
            {"librenais", Value("commune de X")},
            {"datedeces", Value("20/09/1792")},
            {"libredcd", Value("commune de Y")}});
  // No date, or a partial one: the place stays whatever the act date.
  personne(
      base, a, domaine::pere_epoux, QStringLiteral("C"),
      {{"datenais", Value("../09/1780")}, {"librenais", Value("commune de X")}, {"libredcd", Value("commune de Y")}});
  passe();
  // Without this check, a calrep without that row would make the comparison below run against an
  // empty text.
  ASSERT_FALSE(jour_an2.isEmpty());
  // 01/VD/AN01 becomes 22/09/1792, the first day of "commune", so "paroisse de X" changes. The
  // birth place follows the birth date and the death place the death date.
  EXPECT_EQ(b.champ_personne("datenais", a + "5"), QStringLiteral("22/09/1792"));
  EXPECT_EQ(b.champ_personne("librenais", a + "5"), QStringLiteral("commune de X"));
  EXPECT_EQ(b.champ_personne("datedeces", a + "5"), jour_an2);
  EXPECT_EQ(b.champ_personne("libredcd", a + "5"), QStringLiteral("commune de Y"));
  // By a person's date the 21st changes nothing, so the birth place keeps "commune", while the
  // death on the 20th turns the other place into "paroisse".
  EXPECT_EQ(b.champ_personne("librenais", a + "6"), QStringLiteral("commune de X"));
  EXPECT_EQ(b.champ_personne("libredcd", a + "6"), QStringLiteral("paroisse de Y"));
  EXPECT_EQ(b.champ_personne("datenais", a + "38"), QStringLiteral("../09/1780"));
  // The year 1780 can be read in "../09/1780" and would call for "paroisse", but a partial date is
  // not used at all. The role number of this person has two digits, hence the ref ending in 38.
  EXPECT_EQ(b.champ_personne("librenais", a + "38"), QStringLiteral("commune de X"));
  EXPECT_EQ(b.champ_personne("libredcd", a + "38"), QStringLiteral("commune de Y"));
}

TEST_F(Vericom, DeuxPassagesPourDeuxOccurrences) {
  const QString a = acte_du("02/10/1792", 1);
  personne(*b.base(), a, domaine::epoux, QStringLiteral("A"), {{"libredom", Value("paroisse de A et paroisse de B")}});
  passe();
  EXPECT_EQ(b.champ_personne("libredom", a + "5"), QStringLiteral("commune de A et paroisse de B"));
  // The module is already open, so the pass is run again directly. The first run left "commune de
  // A et paroisse de B"; the first "paroisse" is now the second place, which this run rewrites.
  en_passe(b.m, p, [&](auto& q) { return corrections::vericom(b.m, q); });
  EXPECT_EQ(b.champ_personne("libredom", a + "5"), QStringLiteral("commune de A et commune de B"));
}

// "paroisse" is one letter longer than "commune": a text that would no longer fit stays whole.
TEST_F(Vericom, TexteTropLongResteEntier) {
  const QString a = acte_du("01/01/1790", 1);
  // "commune " takes 8 characters and the filler 92, which makes 100. With "paroisse" the text
  // would reach 101 and be refused.
  const QString plein = QStringLiteral("commune ") + QString(92, QLatin1Char('x'));  // 100 characters
  personne(*b.base(), a, domaine::epoux, QStringLiteral("A"),
           {{"libredom", Value(plein)}, {"libreori", Value("commune de B")}});
  passe();
  EXPECT_TRUE(bilan.faite());
  EXPECT_EQ(b.champ_personne("libredom", a + "5"), plein);
  // The refusal concerns one field only: the other place of the same person is still rewritten,
  // and the pass as a whole still counts as done.
  EXPECT_EQ(b.champ_personne("libreori", a + "5"), QStringLiteral("paroisse de B"));
  ASSERT_EQ(bilan.trop_longs.size(), 1);
  // The report entry gives the ref, the field and the text as it would have been, so it starts
  // with "paroisse" although the base still holds "commune".
  EXPECT_TRUE(bilan.trop_longs[0].startsWith(a + QStringLiteral("5 libredom : paroisse ")));
}

// The phrase is built from a place, a commune code and an act key. The code gives the commune's
// name and the act's date chooses between "paroisse" and "commune".
TEST(MiseEnFormeLieu, Phrases) {
  BancRevision b;
  auto base = b.base();
  // One act for each situation: well before the change, on the last day of "paroisse", on the
  // first day of "commune", and without a date.
  const QString av = QStringLiteral("87085 B17900001"), bord = QStringLiteral("87085 B17920002"),
                ap = QStringLiteral("87085 N17920003"), faux = QStringLiteral("87085 N17920004");
  acte(*base, av, {{"dateacte", Value("12/05/1790")}});
  acte(*base, bord, {{"dateacte", Value("21/09/1792")}});
  acte(*base, ap, {{"dateacte", Value("22/09/1792")}});
  acte(*base, faux, {{"dateacte", Value("")}});
  // The labels cover the ways of joining a name: articles to contract, a vowel, an H, an accented
  // capital, and blanks around the name. Code 99099 is left out on purpose, for the unknown
  // commune below.
  for (const auto& [code, libelle] :
       {std::pair{"99001", "Montvert"}, std::pair{"99002", "Les Granges"}, std::pair{"99003", "Le Vernet"},
        std::pair{"99004", "Esmoulins"}, std::pair{"99005", "La Celle"}, std::pair{"99006", "Hautefort"},
        std::pair{"99007", "Égletons"}, std::pair{"99008", " Yssandon "}})
    ligne(*base, QStringLiteral("commune"), {{"code", Value(code)}, {"libelle", Value(S(libelle))}});
  base->close();
  b.ouvre_module();
  struct Cas {
    const char *lieu, *code;
    QString clef;
    const char* attendu;
  };
  // "Le" and "Les" contract for the place (au, aux) and for the commune (du, des), while "La" is
  // kept. A plain vowel or Y elides; H and É do not, so Hautefort takes "de" here. An empty code
  // stops after the place, an unknown one stops after the word "paroisse", and an act that is
  // missing or undated drops that word and joins the name directly: "au Mas de Montvert".
  const Cas cas[] = {
      {"Le Mas", "99001", av, "au Mas, paroisse de Montvert"},
      {"Le Mas", "99001", ap, "au Mas, commune de Montvert"},
      {"Le Mas", "99001", bord, "au Mas, paroisse de Montvert"},
      {"les Bordes", "99002", ap, "aux Bordes, commune des Granges"},
      {"Isle", "99003", av, "à l'Isle, paroisse du Vernet"},
      {"La Roche", "99004", av, "à La Roche, paroisse d'Esmoulins"},
      {"Le Bourg", "99005", av, "au Bourg, paroisse de La Celle"},
      {"Hauteville", "99006", av, "à Hauteville, paroisse de Hautefort"},
      {"Éguzon", "99007", av, "à Éguzon, paroisse de Égletons"},
      {"  Yvrac  ", "99008", av, "à l'Yvrac, paroisse d'Yssandon"},
      {"Le Mas", "", av, "au Mas"},
      {"Le Mas", "99099", av, "au Mas, paroisse"},
      {"Le Mas", "99001", QStringLiteral("87085 B17900099"), "au Mas de Montvert"},
      {"Le Mas", "99001", faux, "au Mas de Montvert"},
      {"", "99001", av, "à , paroisse de Montvert"},
  };
  for (const Cas& c : cas) {
    const QString r = corrections::misenforme_lieu(b.m, S(c.lieu), QString::fromLatin1(c.code), c.clef);
    EXPECT_EQ(r, S(c.attendu)) << c.lieu << " " << c.code;
    // The phrase is returned and also left in the module's composition state. Each call replaces
    // the one before, so a reader of that state sees the last place composed.
    EXPECT_EQ(b.m.etat<libelle::EtatComposition>().phrase_lieu_en_cours, r);
  }
}

}  // namespace
