// The rules of the acts shared by the entry window and the checks.
#include <gtest/gtest.h>

#include "demarrage/domaine.h"

using domaine::AccordTypeDate;

// The types change on 22 September 1792. A baptism dated the 21st agrees with its date, while one
// dated the 22nd should be N; burials and deaths follow the same limit with S and D. Marriages
// agree on either side, and so does an act whose date is not valid.
TEST(Domaine, accord_du_type_et_de_la_date) {
  struct Cas {
    const char* type;
    QDate date;
    AccordTypeDate accord;
    // The type that the date calls for, left empty when type and date agree.
    const char* attendu;
  };
  const Cas cas[] = {
      {"B", QDate(1792, 9, 21), AccordTypeDate::conforme, ""},
      {"B", QDate(1792, 9, 22), AccordTypeDate::bapteme_apres, "N"},
      {"S", QDate(1700, 1, 1), AccordTypeDate::conforme, ""},
      {"S", QDate(1792, 9, 22), AccordTypeDate::sepulture_apres, "D"},
      {"N", QDate(1792, 9, 21), AccordTypeDate::naissance_avant, "B"},
      {"N", QDate(1792, 9, 22), AccordTypeDate::conforme, ""},
      {"D", QDate(1792, 9, 21), AccordTypeDate::deces_avant, "S"},
      {"D", QDate(1850, 3, 4), AccordTypeDate::conforme, ""},
      {"M", QDate(1700, 1, 1), AccordTypeDate::conforme, ""},
      {"M", QDate(1850, 1, 1), AccordTypeDate::conforme, ""},
      {"B", QDate(), AccordTypeDate::conforme, ""},
  };
  for (const Cas& c : cas) {
    const AccordTypeDate a = domaine::accord_type_date(QString::fromLatin1(c.type), c.date);
    EXPECT_EQ(a, c.accord) << c.type << " " << c.date.toString().toStdString();
    EXPECT_EQ(domaine::type_attendu(a), QString::fromLatin1(c.attendu)) << c.type;
  }
}

TEST(Domaine, familles_des_types_d_acte) {
  // An unknown letter and an empty code both give an empty family, unlike Z, which has one of its
  // own.
  const std::pair<const char*, const char*> cas[] = {{"B", "BN"}, {"N", "BN"}, {"D", "DS"}, {"S", "DS"}, {"A", "UN"},
                                                     {"C", "UN"}, {"M", "UN"}, {"F", "UN"}, {"V", "UN"}, {"R", "UN"},
                                                     {"T", "UN"}, {"P", "UN"}, {"Z", "AU"}, {"X", ""},   {"", ""}};
  for (const auto& [code, famille] : cas)
    EXPECT_EQ(domaine::famille_type_acte(QString::fromLatin1(code)), QString::fromLatin1(famille)) << code;
}

TEST(Domaine, roles_des_temoins) {
  EXPECT_FALSE(domaine::est_temoin(11));
  EXPECT_TRUE(domaine::est_temoin(12));
  EXPECT_TRUE(domaine::est_temoin(31));
  EXPECT_FALSE(domaine::est_temoin(32));
  // Witness n has role n + 11, so the twenty witnesses take roles 12 to 31. In the other direction
  // role 25 gives 25 - 11 = 14.
  EXPECT_EQ(domaine::role_temoin(1), 12);
  EXPECT_EQ(domaine::role_temoin(20), 31);
  EXPECT_EQ(domaine::numero_temoin(25), 14);
  EXPECT_EQ(domaine::nombre_temoins, 20);
}

// A person's reference read as its act's key and its role; the commune as the key writes it.
TEST(Domaine, reference_d_une_personne) {
  struct Cas {
    const char *ref, *clef, *role, *type, *commune, *partie;
  };
  // The key takes 15 characters: six for the commune, filled with a space when it has five, one
  // for the type, four for the year and four for the number. What follows is the role:
  // 870012S1700000512 splits into 870012S17000005 and 12.
  const Cas cas[] = {
      {"87001 B178000073", "87001 B17800007", "3", "B", "87001", "87001 "},
      {"870012S1700000512", "870012S17000005", "12", "S", "870012", "870012"},
  };
  for (const Cas& c : cas) {
    const domaine::CleActe k = domaine::CleActe::de_reference(QString::fromLatin1(c.ref));
    EXPECT_EQ(k.clef, QString::fromLatin1(c.clef)) << c.ref;
    EXPECT_EQ(domaine::CleActe::role_ecrit(QString::fromLatin1(c.ref)), QString::fromLatin1(c.role)) << c.ref;
    EXPECT_EQ(k.type(), QString::fromLatin1(c.type)) << c.ref;
    EXPECT_EQ(k.commune(), QString::fromLatin1(c.commune)) << c.ref;
    EXPECT_EQ(k.partie_commune(), QString::fromLatin1(c.partie)) << c.ref;
    EXPECT_EQ(k.departement(), QStringLiteral("87")) << c.ref;
    // The prefix keeps the commune's six characters and the year but changes the type: the first
    // case gives 87001 N1780.
    EXPECT_EQ(k.prefixe_du_type(QStringLiteral("N")), QString::fromLatin1(c.partie) + QStringLiteral("N") + k.annee());
  }
  // A key past 9999 acts: its persons' references begin with its first 15 characters.
  EXPECT_EQ(domaine::CleActe{QStringLiteral("87001 B178012345")}.debut_references(), QStringLiteral("87001 B17801234"));
}
