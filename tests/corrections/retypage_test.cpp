// Baptisms and births, burials and deaths retyped by the act date, with their persons' keys.
#include "corrections/retypage.h"

#include "revision/banc_revision.h"

namespace {

using corrections::type_selon_date;

// The change falls between 22/09/1792, last day of B and S, and 23/09/1792, first day of N and D.
// An empty result means that the act keeps its type.
TEST(RetypageParDate, TypeSelonLaDate) {
  struct Cas {
    const char* type;
    const char* date;
    const char* attendu;
  };
  // Besides the two days of the boundary, "01/10/1792" and "30/12/1791" check that the year counts
  // first, then the month: compared as typed text, both would fall on the wrong side. The type
  // letter must be a capital, so "b" is left alone.
  const Cas cas[] = {
      {"S", "22/09/1792", ""},
      {"S", "23/09/1792", "D"},
      {"D", "22/09/1792", "S"},
      {"D", "23/09/1792", ""},
      {"N", "22/09/1792", "B"},
      {"N", "23/09/1792", ""},
      {"B", "22/09/1792", ""},
      {"B", "23/09/1792", "N"},
      {"B", "01/10/1792", "N"},
      {"N", "30/12/1791", "B"},
      {"S", "01/01/1700", ""},
      {"D", "05/03/1850", ""},
      // Not a day: the act stays.
      {"B", "", ""},
      {"S", "31/02/1795", ""},
      {"D", "1790", ""},
      {"N", "12/VD/AN03", ""},
      // Other types are never retyped.
      {"M", "12/05/1800", ""},
      {"Z", "12/05/1700", ""},
      {"b", "12/05/1800", ""},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(type_selon_date(QString::fromLatin1(c.type), QString::fromLatin1(c.date)), QString::fromLatin1(c.attendu))
        << c.type << " " << c.date;
}

// The persons of an act: "role:name" in role order.
QStringList personnes(BancRevision& b, const QString& clef) {
  QStringList r;
  auto q = b.m.base_en_cours->openQuery(
      QStringLiteral("SELECT ref, Typindiv, Nom FROM individus WHERE codacte = ? ORDER BY Typindiv"), {Value(clef)});
  for (; !q->eof(); q->moveNext()) {
    const QString role = q->field(1).toString();
    // Every call also checks that each person's ref is the act's key followed by the role, so a
    // retyped act whose persons kept their old keys fails here.
    EXPECT_EQ(q->text(QStringLiteral("ref")), clef + role);
    r << role + QStringLiteral(":") + q->text(QStringLiteral("Nom"));
  }
  return r;
}

QStringList cles(BancRevision& b) { return b.colonne(QStringLiteral("SELECT clef FROM actes ORDER BY clef")); }

// Replaces the date an act gets by default, 12/05 of the year in its key.
const Colonnes date(const char* d) { return {{"dateacte", Value(QString::fromLatin1(d))}}; }

TEST(RetypageParDate, ActesEtPersonnesSurLaBase) {
  BancRevision b;
  auto base = b.base();
  // Burials of 1795 become deaths after the highest death number of 1795, in their key order, not
  // in the order they were stored.
  acte(*base, QStringLiteral("87085 D17950001"));
  acte(*base, QStringLiteral("87085 D17950004"));
  acte(*base, QStringLiteral("87085 S17950007"));
  // Stored after number 7 but lower in key order: with 4 the highest death, this burial becomes
  // D17950005 and number 7 becomes D17950006.
  acte(*base, QStringLiteral("87085 S17950003"));
  personne(*base, QStringLiteral("87085 S17950003"), domaine::decede, QStringLiteral("Martin"));
  personne(*base, QStringLiteral("87085 S17950003"), domaine::role_temoin(1), QStringLiteral("Roux"));
  // On each side of the boundary.
  acte(*base, QStringLiteral("87085 D17920002"), date("22/09/1792"));
  acte(*base, QStringLiteral("87085 D17920003"), date("23/09/1792"));
  // The death of 22/09/1792 becomes a burial and takes the number after this one, S17920010.
  acte(*base, QStringLiteral("87085 S17920009"), date("22/09/1792"));
  // A birth of 1780: its first two witnesses become godfather and godmother.
  const QString naissance = QStringLiteral("87085 N17800002");
  // T1 and T2 go from 12 and 13 to 36 and 37. T3, left alone at 14, comes down to 12 in the final
  // renumbering.
  acte(*base, naissance);
  personne(*base, naissance, domaine::enfant, QStringLiteral("Enfant"));
  personne(*base, naissance, domaine::role_temoin(1), QStringLiteral("T1"));
  personne(*base, naissance, domaine::role_temoin(2), QStringLiteral("T2"));
  personne(*base, naissance, domaine::role_temoin(3), QStringLiteral("T3"));
  // A baptism of 1800: its godparents become its last witnesses.
  const QString bapteme = QStringLiteral("87085 B18000005");
  // The godparents, 36 and 37, take 14 and 15, after the two witnesses already there. No birth of
  // 1800 exists, so the act becomes number 1 whatever its old number was.
  acte(*base, bapteme);
  personne(*base, bapteme, domaine::pere_enfant, QStringLiteral("Pere"));
  personne(*base, bapteme, domaine::role_temoin(1), QStringLiteral("T1"));
  personne(*base, bapteme, domaine::role_temoin(2), QStringLiteral("T2"));
  personne(*base, bapteme, domaine::parrain, QStringLiteral("Parrain"));
  personne(*base, bapteme, domaine::marraine, QStringLiteral("Marraine"));
  // Never retyped.
  acte(*base, QStringLiteral("87085 M18000001"));
  acte(*base, QStringLiteral("87085 B17900001"), date(""));
  acte(*base, QStringLiteral("87085 S17900002"), date("31/02/1790"));
  acte(*base, QStringLiteral("87085 D17900001"), date("1790"));
  // Witnesses with a gap, in an act that is not retyped: numbered again all the same.
  acte(*base, QStringLiteral("87085 M17800001"));
  personne(*base, QStringLiteral("87085 M17800001"), domaine::role_temoin(1), QStringLiteral("T1"));
  personne(*base, QStringLiteral("87085 M17800001"), domaine::role_temoin(4), QStringLiteral("T2"));
  b.ouvre_module();

  ProgressionJournal p;
  const corrections::BilanRetypage r = corrections::retypage_par_date(b.m, p);
  EXPECT_TRUE(r.faite());
  // Each of the two walks goes over all fourteen acts, retyped or not.
  EXPECT_EQ(r.parcourus, 2 * 14);
  // Two burials of 1795, the death of 22/09/1792, the birth of 1780 and the baptism of 1800.
  // Renumbering the witnesses of the marriage does not count.
  EXPECT_EQ(r.modifications, 5);
  EXPECT_EQ(cles(b),
            (QStringList{"87085 B17800001", "87085 B17900001", "87085 D17900001", "87085 D17920003", "87085 D17950001",
                         "87085 D17950004", "87085 D17950005", "87085 D17950006", "87085 M17800001", "87085 M18000001",
                         "87085 N18000001", "87085 S17900002", "87085 S17920009", "87085 S17920010"}));
  EXPECT_EQ(personnes(b, QStringLiteral("87085 D17950005")), (QStringList{"4:Martin", "12:Roux"}));
  EXPECT_EQ(personnes(b, QStringLiteral("87085 B17800001")), (QStringList{"3:Enfant", "12:T3", "36:T1", "37:T2"}));
  EXPECT_EQ(personnes(b, QStringLiteral("87085 N18000001")),
            (QStringList{"1:Pere", "12:T1", "13:T2", "14:Parrain", "15:Marraine"}));
  EXPECT_EQ(personnes(b, QStringLiteral("87085 M17800001")), (QStringList{"12:T1", "13:T2"}));
  // The number, type and year are also stored in columns of their own, which must agree with the
  // new key.
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT numero FROM actes WHERE clef = ?"), {Value("87085 D17950006")}), 6);
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT typeacte FROM actes WHERE clef = ?"), {Value("87085 N18000001")}),
            QStringLiteral("N"));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT annee FROM actes WHERE clef = ?"), {Value("87085 N18000001")}),
            QStringLiteral("1800"));
  EXPECT_EQ(p.titres, (QStringList{"Transformation des type d'actes", S("Transformation des naissances en Baptêmes"),
                                   S("renumérotation des témoins")}));
  EXPECT_TRUE(p.messages.contains(S(" 28 actes parcourus dont  5 modifiés")));
  EXPECT_FALSE(p.ouverte);
  // The acts left for their date are named, in key order within each walk.
  ASSERT_EQ(p.informations.size(), 1);
  const QString& texte = p.informations[0];
  EXPECT_TRUE(texte.contains(QStringLiteral("87085 B17900001")));
  EXPECT_LT(texte.indexOf(QStringLiteral("87085 D17900001")), texte.indexOf(QStringLiteral("87085 S17900002")));
  // indexOf gives -1 for a missing text, which would satisfy the comparison above; this line makes
  // sure the key is really there.
  EXPECT_NE(texte.indexOf(QStringLiteral("87085 D17900001")), -1);
}

// Person keys that would be given twice: the next free witness number, or the act left as it was.
TEST(RetypageParDate, ClesDePersonnesDejaPrises) {
  struct Cas {
    const char* nom;
    const char* clef;  // dated 12/05 of its year
    std::vector<std::pair<int, const char*>> roles;
    const char* orphelin;  // a person left in the base under this key, or nullptr
    const char* attendue;  // the act's key afterwards
    QStringList apres;     // its persons after the renumbering
    bool signale;
  };
  // Nineteen witnesses fill the numbers 12 to 30.
  std::vector<std::pair<int, const char*>> dix_neuf_temoins;
  QStringList dix_neuf;
  for (int i = 0; i < 19; ++i) {
    dix_neuf_temoins.push_back({12 + i, "T"});
    dix_neuf << QString::number(12 + i) + QStringLiteral(":T");
  }
  auto plus = [](std::vector<std::pair<int, const char*>> v, std::vector<std::pair<int, const char*>> w) {
    v.insert(v.end(), w.begin(), w.end());
    return v;
  };
  // In the first case the godfather goes after witness 30 and the godmother back to a free number
  // before it; renumbering then gives 12, 13 and 14. In the second there is no room for both
  // godparents, so nothing in the act moves. In the third, 36 is taken: T1 stays a witness and T2
  // becomes 37. In the fourth, the child's new key, "87085 N18000001" and role 3, is already in
  // the base.
  const std::vector<Cas> cas = {
      {"vers une naissance avec un témoin 19",
       "87085 B18000001",
       {{36, "Parrain"}, {37, "Marraine"}, {30, "T19"}},
       nullptr,
       "87085 N18000001",
       {"12:Marraine", "13:T19", "14:Parrain"},
       false},
      {"vers une naissance sans place de témoin libre", "87085 B18000001",
       plus(dix_neuf_temoins, {{36, "Parrain"}, {37, "Marraine"}}), nullptr, "87085 B18000001",
       dix_neuf + QStringList{"36:Parrain", "37:Marraine"}, true},
      {"vers un baptême qui a déjà un parrain",
       "87085 N17800001",
       {{12, "T1"}, {13, "T2"}, {36, "Parrain"}},
       nullptr,
       "87085 B17800001",
       {"12:T1", "36:Parrain", "37:T2"},
       false},
      {"clé de personne laissée par un acte supprimé",
       "87085 B18000001",
       {{3, "Enfant"}},
       "87085 N180000013",
       "87085 B18000001",
       {"3:Enfant"},
       true},
      {"plus de numéro après 9999", "87085 S17950001", {{4, "Defunt"}}, nullptr, "87085 S17950001", {"4:Defunt"}, true},
  };
  for (const Cas& c : cas) {
    // Names the case in every failure, including those raised inside personnes.
    SCOPED_TRACE(c.nom);
    // A new base for each case, because several use the same keys.
    BancRevision b;
    auto base = b.base();
    const QString clef = QString::fromLatin1(c.clef);
    acte(*base, clef);
    for (const auto& [role, nom] : c.roles) personne(*base, clef, role, QString::fromLatin1(nom));
    // Only the person is inserted, without an act: its first fifteen characters name an act that
    // the base does not have.
    if (c.orphelin)
      ligne(*base, QStringLiteral("individus"),
            {{"ref", Value(QString::fromLatin1(c.orphelin))},
             {"codacte", Value(QString::fromLatin1(c.orphelin).left(15))},
             {"typindiv", Value(3)}});
    // Present in every case but only felt by the last: the burial of 1795 would need number 10000,
    // which does not fit in four digits. The other cases concern other years.
    acte(*base, QStringLiteral("87085 D17959999"));
    b.ouvre_module();
    ProgressionJournal p;
    const corrections::BilanRetypage r = corrections::retypage_par_date(b.m, p);
    EXPECT_TRUE(r.faite());
    EXPECT_TRUE(cles(b).contains(QString::fromLatin1(c.attendue)));
    EXPECT_EQ(personnes(b, QString::fromLatin1(c.attendue)), c.apres);
    // An act set aside does not make the run fail: it is listed in the result and named in one
    // message under the key it kept.
    EXPECT_EQ(r.ecartes.size(), c.signale ? 1 : 0);
    EXPECT_EQ(p.informations.size(), c.signale ? 1u : 0u);
    if (c.signale) {
      EXPECT_TRUE(p.informations[0].contains(clef));
    }
  }
}

// A row in transactes stands for an act being entered, and one is enough to refuse the whole
// correction. The refusal comes before the first progress title, and the burial, which its date
// would turn into a death, keeps its key.
TEST(RetypageParDate, RienPendantLaSaisieDUnActe) {
  BancRevision b;
  auto base = b.base();
  acte(*base, QStringLiteral("87085 S17950003"));
  ligne(*base, QStringLiteral("transactes"), {{"clef", Value("87085 S17950003")}});
  b.ouvre_module();
  ProgressionJournal p;
  const corrections::BilanRetypage r = corrections::retypage_par_date(b.m, p);
  EXPECT_FALSE(r.faite());
  EXPECT_EQ(cles(b), QStringList{"87085 S17950003"});
  ASSERT_EQ(p.informations.size(), 1);
  EXPECT_TRUE(p.informations[0].contains(S("en cours d'édition")));
  EXPECT_TRUE(p.titres.isEmpty());
}

}  // namespace
