// The first-name check without its window: the values to check, the corrections and the split.
#include "controles/prenoms.h"
#include "banc_controles.h"

namespace {

using controles::VerificationPrenoms;

class BancPrenoms : public BancControles {
 public:
  BancPrenoms() {
    // The reference names are replaced by five known ones, so the expected lists do not depend on
    // rows the bench may install.
    base().execute(QStringLiteral("DELETE FROM prenom"));
    for (const char* p : {"Jean", "Jeanne", "Marie", "Pierre", "Paul"}) ligne("prenom", {{"prenom", p}, {"sexe", "M"}});
    acte("87085 B17800001", "01/01/1780");
  }
  // Every person goes on the single act made by the constructor, and the role ends the key: role 1
  // gives "87085 B178000011". A role can therefore serve only once per test.
  void p(int role, const Value& prenom, const Value& prenom1 = Value(), const Value& prenom2 = Value(),
         const char* nom = "MARTIN") {
    personne("87085 B17800001", role, {{"prenom", prenom}, {"prenom1", prenom1}, {"prenom2", prenom2}, {"nom", nom}});
  }
  // A null column reads back as an empty string, so the expected lists show "" for a first name
  // never filled in. The key must exist, as the row is read without a check.
  QStringList prenoms(const char* ref) {
    auto rs = base().openQuery(QStringLiteral("SELECT prenom, prenom1, prenom2 FROM individus WHERE ref = ?"),
                               {Value(QString::fromLatin1(ref))});
    return {rs->text(QStringLiteral("prenom")), rs->text(QStringLiteral("prenom1")),
            rs->text(QStringLiteral("prenom2"))};
  }
};

TEST(Prenoms, ValeursAVerifierParColonne) {
  BancPrenoms b;
  b.p(1, "jean", "Pierre");
  b.p(2, "Marie ", "Jeane");
  b.p(3, "Jéan", "Paul", "Marie");
  b.p(4, Value(), "Marie");
  b.p(5, "Jean-Marie");
  // The argument "0", "1" or "2" selects prenom, prenom1 or prenom2. The flag starts at true here
  // and at false in the next test, so each test proves that the call really sets it.
  VerificationPrenoms v(b.m);
  bool aucun = true;
  // Case is ignored; an accent, a blank or a hyphen counts; the missing value is an empty entry.
  QStringList l = v.valeurs_a_verifier(QStringLiteral("0"), &aucun);
  EXPECT_FALSE(aucun);
  l.sort();
  EXPECT_EQ(l, (QStringList{"", "Jean-Marie", "Jéan", "Marie "}));
  l = v.valeurs_a_verifier(QStringLiteral("1"));
  l.sort();
  EXPECT_EQ(l, (QStringList{"", "Jeane"}));
  l = v.valeurs_a_verifier(QStringLiteral("2"));
  // Four persons have no third first name, yet the empty entry comes once: values are listed
  // without repeats.
  EXPECT_EQ(l, (QStringList{""}));
  EXPECT_EQ(v.noms_de_reference(), (QStringList{"Jean", "Jeanne", "Marie", "Paul", "Pierre"}));
}

TEST(Prenoms, SansIndividuRienAVerifier) {
  BancPrenoms b;
  bool aucun = false;
  EXPECT_TRUE(VerificationPrenoms(b.m).valeurs_a_verifier(QStringLiteral("0"), &aucun).isEmpty());
  // The flag tells an empty base from one where every name is known, since both give an empty
  // list.
  EXPECT_TRUE(aucun);
}

TEST(Prenoms, PorteurEtRemplacementDansToutesLesPersonnes) {
  BancPrenoms b;
  b.p(1, "Jeam", Value(), Value(), "DURAND");
  b.p(2, "Jeam", Value(), Value(), "PETIT");
  b.p(3, "Jeamm");
  b.acte("87085 B17810001", "01/01/1781");
  b.personne("87085 B17810001", domaine::pere_enfant, {{"prenom", "Jeam"}, {"nom", "LEGRAND"}});
  VerificationPrenoms v(b.m);
  const auto porteur = v.porteur(QStringLiteral("0"), QStringLiteral("Jeam"));
  ASSERT_TRUE(porteur);
  EXPECT_EQ(porteur->nom, "LEGRAND");  // the last in key order
  EXPECT_EQ(porteur->codacte, "87085 B17810001");
  EXPECT_FALSE(v.porteur(QStringLiteral("0"), QStringLiteral("Personne")));
  // Only whole values are replaced: the three "Jeam" change, over both acts, and "Jeamm" stays as
  // the one name still to check.
  EXPECT_EQ(v.remplace(QStringLiteral("0"), QStringLiteral("Jeam"), QStringLiteral("Jean")), 3);
  EXPECT_EQ(b.champ("SELECT Count(*) FROM individus WHERE prenom = ?", {Value("Jean")}), "3");
  EXPECT_EQ(b.prenoms("87085 B178000013"), (QStringList{"Jeamm", "", ""}));
  EXPECT_EQ(v.valeurs_a_verifier(QStringLiteral("0")), (QStringList{"Jeamm"}));
}

TEST(Prenoms, RenommerEtAjouterUnPrenomDeReference) {
  BancPrenoms b;
  b.p(1, "Jeam");
  VerificationPrenoms v(b.m);
  EXPECT_TRUE(v.renomme_reference(QStringLiteral("Paul"), QStringLiteral("Paule")));
  EXPECT_FALSE(v.renomme_reference(QStringLiteral("Jean"), QStringLiteral("Marie")));  // names another row
  // An empty old name and one missing from the table are both refused, and neither adds a row.
  EXPECT_FALSE(v.renomme_reference(QString(), QStringLiteral("Luc")));
  EXPECT_FALSE(v.renomme_reference(QStringLiteral("Luc"), QStringLiteral("Lucien")));
  EXPECT_TRUE(v.renomme_reference(QStringLiteral("Jean"), QStringLiteral("JEAN")));  // the same row, case changed
  EXPECT_EQ(v.noms_de_reference(), (QStringList{"JEAN", "Jeanne", "Marie", "Paule", "Pierre"}));
  // The sex survives because the row is changed in place.
  EXPECT_EQ(b.champ("SELECT sexe FROM prenom WHERE prenom = ?", {Value("Paule")}), "M");
  EXPECT_EQ(b.champ("SELECT prenom FROM individus"), "Jeam");  // persons untouched
  EXPECT_TRUE(v.ajoute_reference(QStringLiteral("Jeam")));
  EXPECT_FALSE(v.ajoute_reference(QStringLiteral("Jeam")));
  EXPECT_FALSE(v.ajoute_reference(QString()));
  // An added name gets no sex, unlike the five of the bench, which all have "M".
  EXPECT_TRUE(b.base().scalar(QStringLiteral("SELECT sexe FROM prenom WHERE prenom = ?"), {Value("Jeam")}).isEmpty());
  EXPECT_TRUE(v.valeurs_a_verifier(QStringLiteral("0")).isEmpty());
  // The list the entry window offers reads the names as they now stand.
  QStringList offerts;
  // This is the shared recordset itself, so its position moves with the loop. The names are sorted
  // afterwards because their order here is not what is tested.
  Recordset& liste = *b.m.prenoms_par_prenom;
  for (liste.moveFirst(); !liste.eof(); liste.moveNext()) offerts << liste.text(QStringLiteral("prenom"));
  offerts.sort();
  EXPECT_EQ(offerts, (QStringList{"JEAN", "Jeam", "Jeanne", "Marie", "Paule", "Pierre"}));
}

TEST(Prenoms, DedoublerLesPrenomsComposes) {
  BancPrenoms b;
  // The outer blanks go, then the first two blanks cut the name. The second blank after "Pierre"
  // is not skipped, so it stays at the head of " Marie".
  b.p(1, " Jean Pierre  Marie ");
  // A filled prenom1 blocks the split, which would otherwise overwrite "Louise".
  b.p(2, "Marie Anne", "Louise");
  b.p(3, "Paul et Jacques");
  // Only prenom is ever split; the compound "Pierre Paul" in prenom1 is left alone.
  b.p(4, "Jean", "Pierre Paul", "Luc");
  b.p(5, "Luc");
  VerificationPrenoms(b.m).dedouble();
  EXPECT_EQ(b.prenoms("87085 B178000011"), (QStringList{"Jean", "Pierre", " Marie"}));
  EXPECT_EQ(b.prenoms("87085 B178000012"), (QStringList{"Marie Anne", "Louise", ""}));
  EXPECT_EQ(b.prenoms("87085 B178000013"), (QStringList{"Paul", "et", "Jacques"}));
  EXPECT_EQ(b.prenoms("87085 B178000014"), (QStringList{"Jean", "Pierre Paul", "Luc"}));
  EXPECT_EQ(b.prenoms("87085 B178000015"), (QStringList{"Luc", "", ""}));
}

TEST(Prenoms, RetirerLesBlancsDesNomsEtDesPrenoms) {
  BancPrenoms b;
  b.p(1, " Jean ", " Pierre", "Luc ", " MARTIN ");
  b.ligne("prenom", {{"prenom", " Louis "}});
  b.ligne("prenom", {{"prenom", "Marie "}});  // "Marie" is there already: it keeps its blank
  // The result lists the reference names that could not be trimmed because the trimmed form
  // already exists. " Louis " is not among them, as no "Louis" stood in its way.
  EXPECT_EQ(VerificationPrenoms(b.m).retire_blancs(), QStringList{"Marie "});
  EXPECT_EQ(b.prenoms("87085 B178000011"), (QStringList{"Jean", "Pierre", "Luc"}));
  EXPECT_EQ(b.champ("SELECT nom FROM individus"), "MARTIN");
  EXPECT_EQ(VerificationPrenoms(b.m).noms_de_reference(),
            (QStringList{"Jean", "Jeanne", "Louis", "Marie", "Marie ", "Paul", "Pierre"}));
}

}  // namespace
