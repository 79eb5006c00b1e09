// The sweep reaches the writing paths with something to lose: walked as the sweep walks them, each gesture
// below writes rows (or puts a file in place) in the fixture, as the program's record of its commits tells.
#include <algorithm>
#include <string>

#include "programme/sans_perte/parcours.h"
#include "programme/sans_perte/suite.h"

namespace sans_perte {
namespace {

// A writing path: the gesture of a window walked as the sweep walks it, and what it must write.
struct Chemin {
  const char* parcours;
  const char* gestionnaire;
  int lignes;  // at least, rows or files
  const char* quoi;
};

void atteint(const std::vector<Chemin>& chemins) {
  const std::vector<Parcours> tous = tous_les_parcours();
  for (const Chemin& c : chemins) {
    SCOPED_TRACE(std::string(c.parcours) + "." + c.gestionnaire + ": " + c.quoi);
    const auto p =
        std::find_if(tous.begin(), tous.end(), [&](const Parcours& x) { return x.nom == QLatin1String(c.parcours); });
    ASSERT_NE(p, tous.end());
    const QString gestionnaire = QString::fromLatin1(c.gestionnaire);
    const Bilan b = parcourt(*p, nullptr, {}, gestionnaire);
    EXPECT_TRUE(b.atteintes.count(gestionnaire));
    const auto e = b.ecrits.find(gestionnaire);
    EXPECT_GE(e == b.ecrits.end() ? 0 : e->second, c.lignes);
  }
}

TEST_F(SansPerte, ChaqueCheminDEcritureAtteint) {
  atteint({
      {"Fcorrect", "Btnchange_Click", 3, "a baptism dated after the calendar's change retyped with its persons"},
      {"Fapercu_O", "Btndedoubler_Click", 1, "a first name split beside one whose second first name is filled"},
      {"Fapercu_O", "btninvalides_Click", 1, "a reference first name renamed"},
      {"Frestaur_Restauration", "Btnouvrir_Click", 1, "the local base restored from a backup not first in the list"},
      {"Frestaur_Changer", "Btnouvrir_Click", 2, "the commune's backup written, the local base replaced"},
      {"Fentraide", "btnbebc_Click", 1, "an act with its texts taken back from a mutual-help base"},
  });
}

// Each replacement of the review window, in the mode that lists its column, has several bearers to rewrite
// (in two tests, each quick to run).
TEST_F(SansPerte, ChaqueRemplacementDeLieuAPlusieursPorteurs) {
  atteint({
      {"Fmisajou_libredom", "Btnrplld_Click", 2, "a domicile"},
      {"Fmisajou_librenais", "Btnrplln_Click", 2, "a place of birth"},
      {"Fmisajou_libredcd", "Btnrpldc_Click", 2, "a place of death"},
      {"Fmisajou_libreori", "Btnrpllo_Click", 2, "an origin"},
  });
}

TEST_F(SansPerte, ChaqueAutreRemplacementAPlusieursPorteurs) {
  atteint({
      {"Fmisajou_nom", "Btnrplnom_Click", 2, "a surname"},
      {"Fmisajou_qualite", "Btnrplqual_Click", 2, "a title"},
      {"Fmisajou_surnom", "Btnrplsurn_Click", 2, "a nickname"},
      {"Fmisajou_comind", "Btnrplcom_Click", 2, "a person's comment"},
  });
}

}  // namespace
}  // namespace sans_perte
