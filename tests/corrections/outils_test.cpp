// The ages written out, the surnames' capitals and the widowhood of the deceased, on small bases.
#include "corrections/outils.h"

#include "revision/banc_revision.h"

namespace {

// A key has fifteen characters: the commune, a space, the type letter, the year on four digits and
// the number on four. A person's ref is the key of the act followed by the role number, so the
// deceased of this burial, role 4, is "87085 S180000014".
const QString kSepulture = QStringLiteral("87085 S18000001");
const QString kBapteme = QStringLiteral("87085 B18000001");

// The column name goes into the query as text and only the ref is bound, so colonne has to be a
// literal written in the test. Compared with QString(), the result does not tell an empty value
// from a Null one.
QString champ(BancRevision& b, const char* colonne, const QString& ref) {
  return b.valeur(
      QStringLiteral("SELECT ") + QString::fromLatin1(colonne) + QStringLiteral(" FROM individus WHERE ref = ?"),
      {Value(ref)});
}

struct CasAge {
  const char* tape;
  const char* attendu;  // nullptr: left as typed
};

// A whole number followed by h, m or j is written out; a leading space, a final dot and capitals
// do not matter. The digits stay as typed and only a bare "1" takes the singular: "1 heures" gives
// "1 heure", but "01 h" gives "01 heures". Ages already written out come back with their plural
// corrected. Any other unit, a compound age or a missing number gives no result.
const CasAge cas_ages[] = {
    {"5h", "5 heures"},        {"1H", "1 heure"},       {"3 m", "3 mois"},
    {"3m.", "3 mois"},         {" 3m", "3 mois"},       {"1j", "1 jour"},
    {"10 j", "10 jours"},      {"01 h", "01 heures"},   {"2 h.", "2 heures"},
    {"10 jours", "10 jours"},  {"1 heure", "1 heure"},  {"4 heures", "4 heures"},
    {"1 heures", "1 heure"},   {"18 mois", "18 mois"},  {"3 MOIS", "3 mois"},
    {"1 jour", "1 jour"},      {"2 jours", "2 jours"},  {"2 jour", "2 jours"},
    {"25 ans", nullptr},       {"3 semaines", nullptr}, {"1 mois et 3 jours", nullptr},
    {"3h30", nullptr},         {"majeur", nullptr},     {"huit jours", nullptr},
    {"1 an et demi", nullptr}, {"h", nullptr},          {"5 hommes", nullptr},
    {"3 ms", nullptr},
};

TEST(FormatageAges, TableDesCas) {
  for (const CasAge& c : cas_ages) {
    // On a missing result value_or puts "<rien>" in the failure message, where reading the
    // optional directly would be undefined.
    const std::optional<QString> r = corrections::age_en_toutes_lettres(QString::fromUtf8(c.tape));
    if (c.attendu)
      EXPECT_EQ(r.value_or(QStringLiteral("<rien>")), QString::fromUtf8(c.attendu)) << c.tape;
    else
      EXPECT_FALSE(r.has_value()) << c.tape;
  }
}

// The six roles used are numbered 1 to 6 in the order of the inserts, which is how the refs below
// are built. Of the four ages that are read, only "3 j" changes; the others are either not
// recognised or too long.
TEST(FormatageAges, SurLaBaseLocale) {
  BancRevision b;
  auto base = b.base();
  acte(*base, kBapteme);
  personne(*base, kBapteme, domaine::pere_enfant, QStringLiteral("Martin"), {{"age", Value("3 j")}});
  personne(*base, kBapteme, domaine::mere_enfant, QStringLiteral("Martin"), {{"age", Value("25 ans")}});
  personne(*base, kBapteme, domaine::enfant, QStringLiteral("Martin"), {{"age", Value("3 semaines")}});
  personne(*base, kBapteme, domaine::decede, QStringLiteral("Martin"), {{"age", Value("")}});
  personne(*base, kBapteme, domaine::epoux, QStringLiteral("Martin"));
  // Written out, it would not hold in its twenty characters.
  personne(*base, kBapteme, domaine::epouse, QStringLiteral("Martin"), {{"age", Value("12345678901234 h")}});
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = corrections::formatage_ages(b.m, p);
  EXPECT_TRUE(r.faite());
  // Counts the rows really rewritten, not the rows read: one here, against four in the last
  // progress message.
  EXPECT_EQ(r.modifications, 1);
  EXPECT_EQ(champ(b, "age", kBapteme + "1"), QStringLiteral("3 jours"));
  EXPECT_EQ(champ(b, "age", kBapteme + "2"), QStringLiteral("25 ans"));
  EXPECT_EQ(champ(b, "age", kBapteme + "3"), QStringLiteral("3 semaines"));
  EXPECT_EQ(champ(b, "age", kBapteme + "4"), QString());
  // Read through scalar because champ would let an empty string pass for Null: the correction must
  // not turn a missing age into an empty one.
  EXPECT_TRUE(
      b.m.base_en_cours->scalar(QStringLiteral("SELECT age FROM individus WHERE ref = ?"), {Value(kBapteme + "5")})
          .isNull());
  // Fourteen digits and " heures" make 21 characters, one more than the column holds. The age
  // stays as typed and is named in the single message, while the run still counts as done.
  EXPECT_EQ(champ(b, "age", kBapteme + "6"), QStringLiteral("12345678901234 h"));
  EXPECT_EQ(p.titres, QStringList{S("Mise en forme des âges en cours")});
  // Empty and Null ages are not read.
  EXPECT_EQ(p.messages.last(), QStringLiteral(" 4 Enregistrements mis en forme sur  4"));
  ASSERT_EQ(p.informations.size(), 1);
  EXPECT_TRUE(p.informations[0].contains(QStringLiteral("12345678901234 h")));
  EXPECT_FALSE(p.ouverte);
}

// A surname is marked by its three dots. What comes before them goes to capitals, accents
// included, and what follows goes to small letters; a surname without dots keeps its spelling,
// even "Dupont". Three of the five cases therefore change.
TEST(MajusculesNoms, SeulementLesNomsMarques) {
  const std::pair<const char*, const char*> cas[] = {
      {"dupont...(Martin ?)", "DUPONT...(martin ?)"},
      {"...(Illisible)", "...(illisible)"},
      {"Dupont", "Dupont"},
      {"DUPONT", "DUPONT"},
      {"lévêque...(É)", "LÉVÊQUE...(é)"},
  };
  BancRevision b;
  auto base = b.base();
  acte(*base, kBapteme);
  // The running role gives each case its own ref, from 1 to 5. It starts again from 1 before the
  // check, so both loops must go through the cases in the same order.
  int role = 1;
  for (const auto& c : cas) personne(*base, kBapteme, role++, S(c.first));
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = corrections::majuscules_noms(b.m, p);
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(r.modifications, 3);
  role = 1;
  for (const auto& c : cas) EXPECT_EQ(champ(b, "nom", kBapteme + QString::number(role++)), S(c.second)) << c.first;
  // The counts of surnames follow the new spellings, and go on following the persons.
  auto comptes = [&b] {
    QStringList l;
    auto rs = b.m.base_en_cours->openQuery(QStringLiteral("SELECT valeur, nombre FROM comptes_noms ORDER BY valeur"));
    for (; !rs->eof(); rs->moveNext()) l << rs->field(0).toString() + QLatin1Char('|') + rs->field(1).toString();
    return l;
  };
  // "DUPONT" and "Dupont" are counted apart although the sort ignores case: in byte order
  // "DUPONT...(martin ?)" would come before "Dupont".
  EXPECT_EQ(comptes(), QStringList({S("...(illisible)|1"), S("DUPONT|1"), S("Dupont|1"), S("DUPONT...(martin ?)|1"),
                                    S("LÉVÊQUE...(é)|1")}));
  // A plain update, outside any correction, must move the count too: "DUPONT" goes to 2 and the
  // row of "Dupont" disappears instead of staying at 0.
  b.m.base_en_cours->execute(QStringLiteral("UPDATE individus SET nom = 'DUPONT' WHERE nom = 'Dupont'"));
  EXPECT_EQ(comptes(),
            QStringList({S("...(illisible)|1"), S("DUPONT|2"), S("DUPONT...(martin ?)|1"), S("LÉVÊQUE...(é)|1")}));
}

// The answers given, in order; nullopt: cancelled.
std::function<std::optional<QString>(const QString&)> reponses(std::vector<std::optional<QString>> r,
                                                               QStringList* invites) {
  // std::function may be copied; the shared pointer makes all copies draw from the same answers,
  // so none is given twice.
  auto suite = std::make_shared<std::vector<std::optional<QString>>>(std::move(r));
  return [suite, invites](const QString& invite) -> std::optional<QString> {
    *invites << invite;
    // Once the answers run out, a further question is recorded and then treated as cancelled.
    if (suite->empty()) return std::nullopt;
    auto v = suite->front();
    suite->erase(suite->begin());
    return v;
  };
}

class Veuvages : public ::testing::Test {
 protected:
  // The burial has the deceased (4), the husband (5) and two witnesses (12 and 13), whose comments
  // differ by case or by extra words. The baptism's father has the same comment as the husband,
  // but his act has no deceased to receive the widowhood.
  void SetUp() override {
    auto base = b.base();
    acte(*base, kSepulture);
    personne(*base, kSepulture, domaine::decede, QStringLiteral("Dupont"), {{"sexe", Value("F")}});
    personne(*base, kSepulture, domaine::epoux, QStringLiteral("Martin"), {{"comment", Value("son mari")}});
    personne(*base, kSepulture, domaine::role_temoin(1), QStringLiteral("Durand"), {{"comment", Value("Son Mari")}});
    personne(*base, kSepulture, domaine::role_temoin(2), QStringLiteral("Dupuy"),
             {{"comment", Value("son mari, absent")}});
    acte(*base, kBapteme);
    personne(*base, kBapteme, domaine::pere_enfant, QStringLiteral("Roux"), {{"comment", Value("son mari")}});
    personne(*base, kBapteme, domaine::mere_enfant, QStringLiteral("Roux"), {{"comment", Value("")}});
    b.ouvre_module();
  }
  // The questions and messages add up over the calls of one test, since invites and p belong to
  // the fixture.
  revision::Bilan lance(std::vector<std::optional<QString>> r) {
    return corrections::veuvages_deces(b.m, p, reponses(std::move(r), &invites));
  }
  // For a run that must write nothing: the deceased gets no widowhood, the matching comments stay,
  // and the progress window is closed even after a refusal.
  void inchange() {
    EXPECT_EQ(champ(b, "veuvage", kSepulture + "4"), QString());
    EXPECT_EQ(champ(b, "comment", kSepulture + "5"), QStringLiteral("son mari"));
    EXPECT_EQ(champ(b, "comment", kBapteme + "1"), QStringLiteral("son mari"));
    EXPECT_FALSE(p.ouverte);
  }
  BancRevision b;
  ProgressionJournal p;
  QStringList invites;
};

TEST_F(Veuvages, CommentairesEntiersSansEgardAuxMajuscules) {
  const revision::Bilan r = lance({QStringLiteral("son mari"), QStringLiteral("V1")});
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(invites, (QStringList{"Quel texte", S("Remplacé par dans veuvage défunt")}));
  EXPECT_EQ(champ(b, "veuvage", kSepulture + "4"), QStringLiteral("V1"));
  EXPECT_EQ(champ(b, "comment", kSepulture + "5"), QString());
  EXPECT_EQ(champ(b, "comment", kSepulture + "12"), QString());
  EXPECT_EQ(champ(b, "comment", kSepulture + "13"), QStringLiteral("son mari, absent"));
  // A baptism has no deceased: the comment stays.
  EXPECT_EQ(champ(b, "comment", kBapteme + "1"), QStringLiteral("son mari"));
  EXPECT_EQ(r.modifications, 2);
  EXPECT_EQ(p.titres, QStringList{"Extraction des veuvages"});
  // The three persons read are those whose whole comment matches: the husband, the first witness
  // and the baptism's father. The father is the one left unmodified.
  EXPECT_EQ(p.messages.last(), S(" 3 Enregistrements parcourus sur  3 dont  2 modifiés"));
  EXPECT_TRUE(p.informations.isEmpty());
}

TEST_F(Veuvages, LeDefuntLuiMeme) {
  b.m.base_en_cours->execute(QStringLiteral("UPDATE individus SET comment = ? WHERE ref = ?"),
                             {Value("veuve"), Value(kSepulture + "4")});
  // The match is on the deceased's own row, which both receives the code and loses its comment.
  // The code typed in small letters is stored as a capital.
  lance({QStringLiteral("veuve"), QStringLiteral("v")});
  EXPECT_EQ(champ(b, "veuvage", kSepulture + "4"), QStringLiteral("V"));
  EXPECT_EQ(champ(b, "comment", kSepulture + "4"), QString());
}

TEST_F(Veuvages, ReponsesRefusees) {
  // Cancelled or empty first answer: the second is not asked.
  EXPECT_FALSE(lance({std::nullopt}).faite());
  inchange();
  EXPECT_FALSE(lance({QString()}).faite());
  inchange();
  EXPECT_EQ(invites, (QStringList{"Quel texte", "Quel texte"}));
  // Cancelled second answer.
  EXPECT_FALSE(lance({QStringLiteral("son mari"), std::nullopt}).faite());
  inchange();
  EXPECT_TRUE(p.informations.isEmpty());
  // Empty or unknown widowhood: refused with a message.
  EXPECT_FALSE(lance({QStringLiteral("son mari"), QString()}).faite());
  inchange();
  EXPECT_FALSE(lance({QStringLiteral("son mari"), QStringLiteral("veuve")}).faite());
  inchange();
  // One message for the empty code and one for "veuve"; the cancelled runs before them gave none.
  ASSERT_EQ(p.informations.size(), 2);
  EXPECT_TRUE(p.informations[1].contains(QStringLiteral("n'est pas un code de veuvage")));
}

TEST_F(Veuvages, TexteAvecApostropheEtAucunePersonne) {
  // The quote and what follows it must be searched for as plain text; read as part of the query,
  // the condition 1=1 would match every person. Finding nobody is still a completed run, with no
  // modification.
  const revision::Bilan r = lance({QStringLiteral("d'Aubigné ' OR 1=1 --"), QStringLiteral("E")});
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(r.modifications, 0);
  inchange();
}

}  // namespace
