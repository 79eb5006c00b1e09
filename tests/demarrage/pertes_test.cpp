#include <gtest/gtest.h>

#include "demarrage/pertes.h"

namespace {

using demarrage::ContenuActe;
using demarrage::ContenusActes;

ContenuActe version(quint64 v) { return ContenuActe{QStringLiteral("87085"), v, 0, 0}; }

// What a base loses against another: stored acts absent there or there in another version (by key alone, any
// version keeps it), and acts being typed that the other base holds nowhere as they are (by key alone, its stored
// version is the base's own), the keys of both bases interleaved.
TEST(Pertes, FaceAUneAutreBaseEtParClesSeules) {
  ContenusActes source, autre;
  source.actes = {{"87085 B17800001", version(1)}, {"87085 B17800003", version(3)}, {"87085 B17800005", version(5)},
                  {"87085 B17800007", version(7)}, {"87085 B17800009", version(9)}, {"87085 T17800002", version(2)}};
  autre.actes = {{"87085 B17800002", version(2)}, {"87085 B17800003", version(3)}, {"87085 B17800005", version(50)},
                 {"87085 B17800008", version(8)}, {"87085 T17800001", version(1)}, {"87085 T17800002", version(20)}};
  source.en_saisie = {{"87085 T17800001", version(1)},
                      {"87085 T17800002", version(2)},
                      {"87085 T17800003", version(3)},
                      {"87085 T17800004", version(4)}};
  autre.en_saisie = {{"87085 T17800003", version(3)}};

  const demarrage::Pertes p = demarrage::pertes_face_a(source, &autre);
  EXPECT_EQ(p.clefs, (QStringList{"87085 B17800001", "87085 B17800005", "87085 B17800007", "87085 B17800009",
                                  "87085 T17800002", "87085 T17800004"}));
  EXPECT_EQ(p.absents.at(QStringLiteral("87085")), 3);
  EXPECT_EQ(p.modifies.at(QStringLiteral("87085")), 2);
  EXPECT_EQ(p.en_saisie.at(QStringLiteral("87085")), 2);

  const demarrage::Pertes c = demarrage::absents_de(source, autre);
  EXPECT_EQ(c.clefs, (QStringList{"87085 B17800001", "87085 B17800007", "87085 B17800009", "87085 T17800004"}));
  EXPECT_EQ(c.absents.at(QStringLiteral("87085")), 3);
  EXPECT_TRUE(c.modifies.empty());
  EXPECT_EQ(c.en_saisie.at(QStringLiteral("87085")), 1);

  const demarrage::Pertes r =
      demarrage::pertes_face_a(source, &autre, [](const demarrage::Clef& k) { return k.startsWith("87085 B"); });
  EXPECT_EQ(r.clefs, (QStringList{"87085 B17800001", "87085 B17800005", "87085 B17800007", "87085 B17800009",
                                  "87085 T17800002", "87085 T17800004"}));
}

}  // namespace
