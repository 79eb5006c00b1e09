// The rules of the acts shared by the entry window and the checks.
#include <gtest/gtest.h>

#include "demarrage/domaine.h"

using domaine::AccordTypeDate;

TEST(Domaine, accord_du_type_et_de_la_date) {
  struct Cas {
    const char* type;
    QDate date;
    AccordTypeDate accord;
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
  EXPECT_EQ(domaine::role_temoin(1), 12);
  EXPECT_EQ(domaine::role_temoin(20), 31);
  EXPECT_EQ(domaine::numero_temoin(25), 14);
  EXPECT_EQ(domaine::nombre_temoins, 20);
}
