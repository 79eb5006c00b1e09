// The rules the scopes hold the passes to, each on the cases its pass is given.
#include <gtest/gtest.h>

#include "programme/sans_perte/regles.h"

namespace sans_perte {
namespace {

// The first names and the qualité as the clean-up leaves them, by its rules: a title taken away or shifting the
// first names and written to the qualité, each first name written out, an abbreviated qualité written out.
TEST(SansPerteRegles, PrenomsNets) {
  const QString nul = kNul;
  // Most rows give one title rule a first name it should catch; the later ones leave the titles
  // aside and try the writing out, the markers and the quotes. Each row goes through the whole
  // chain, so a change in the order of the rules can show up in a row written for another rule.
  const struct {
    std::array<QString, 3> avant;
    // The qualité before. A title found in the first name replaces it; otherwise it is only
    // written out when it is a known abbreviation, as "mr" is beside "monsieur Jean".
    QString qualite;
    std::array<QString, 3> apres;
    QString qualite_apres;
  } cas[] = {
      {{"mr jean-louis", nul, nul}, nul, {"Jean-Louis", nul, nul}, "Monsieur"},
      {{"Sr Jean", nul, nul}, nul, {"Jean", nul, nul}, "Sieur"},
      {{"sieur Jean", "", ""}, "", {"Jean", "", ""}, "Sieur"},
      {{"Sieur", "Jean", "Pierre"}, nul, {"Jean", "Pierre", ""}, "Sieur"},
      {{"M° Jean", nul, nul}, nul, {"Jean", nul, nul}, "Messire"},
      {{"ms Jean", nul, nul}, nul, {"Jean", nul, nul}, "Messire"},
      {{"Me. Jean", nul, nul}, nul, {"Jean", nul, nul}, "Maître"},
      {{"Sgr", nul, nul}, nul, {"...", nul, ""}, "Seigneur"},
      {{"Melle Marie", nul, nul}, nul, {"Melle Marie", nul, nul}, "Mademoiselle"},
      {{"Melle", "Marie", nul}, nul, {"Marie", nul, ""}, "Mademoiselle"},
      {{"monsieur Jean", nul, nul}, "mr", {"Monsieur Jean", nul, nul}, "Monsieur"},
      {{"jean-baptiste et marie", ",pierre", "ANNE ou louise"},
       " sgr ",
       {"Jean-Baptiste et Marie", ",pierre", "Anne ou Louise"},
       "Seigneur"},
      {{nul, nul, nul}, "Sr.", {"...", nul, nul}, "Sr."},
      {{"...(mère inconnue)", nul, nul}, nul, {"...(mère inconnue)", nul, nul}, nul},
      {{"a et b et c", nul, nul}, "Mr Dupont", {"A et B Et C", nul, nul}, "Mr Dupont"},
      {{"jean \"le petit\"", nul, nul}, nul, {"Jean le Petit", nul, nul}, nul},
  };
  for (const auto& c : cas) {
    // Names the row in a failure message by its first name before the rules, as the loop itself
    // gives no other clue.
    SCOPED_TRACE(c.avant[0].toStdString());
    const Prenoms p = prenoms_nets(c.avant, c.qualite);
    // The three are compared as a whole, so the row for "Sgr" also checks where things land after
    // a shift: "..." for the Null moved to the front, Null in second place, an empty text in
    // third.
    EXPECT_EQ(p.prenoms, c.apres);
    EXPECT_EQ(p.qualite, c.qualite_apres);
  }
}

// One value to another, each rule with the cases that tell it from its neighbours.
TEST(SansPerteRegles, Valeurs) {
  const struct {
    const char* regle;
    // One type for all the rules. Those taking a single text go in directly; sans_guillemets has a
    // second parameter, whose default is lost through a function pointer, so it is wrapped in a
    // lambda for each setting.
    std::function<QString(const QString&)> f;
    // Plain bytes, turned to text as UTF-8 in the loop, so that accents such as those of "ÉTIENNE"
    // reach the rule as single characters.
    const char *avant, *apres;
  } cas[] = {
      {"re-casing", nom_recasse, "dupont...(Martin ?)", "DUPONT...(martin ?)"},
      {"re-casing", nom_recasse, "...(Illisible)", "...(illisible)"},
      {"re-casing", nom_recasse, "Dupont (Martin)", "Dupont (Martin)"},
      {"age", age_ecrit, "5h", "5 heures"},
      {"age", age_ecrit, "1H", "1 heure"},
      {"age", age_ecrit, "3 m", "3 mois"},
      {"age", age_ecrit, "3m.", "3 mois"},
      {"age", age_ecrit, " 3m", "3 mois"},
      {"age", age_ecrit, "10 jours", "10 jours"},
      {"age", age_ecrit, "1j", "1 jour"},
      {"age", age_ecrit, "01 h", "01 heures"},
      {"age", age_ecrit, "18 mois", "18 mois"},
      {"age", age_ecrit, "25 ans", "25 ans"},
      {"comment", commentaire_net, "sr Jean, fils du sgr de Laval", "Sieur Jean, fils du Seigneur de Laval"},
      {"comment", commentaire_net, "présent mr Pierre", "présent Monsieur Pierre"},
      {"comment", commentaire_net, "MR Pierre", "Monsieur Pierre"},
      {"comment", commentaire_net, "fils de monsieur Paul", "fils de Monsieur Paul"},
      {"comment", commentaire_net, "témoin le sieur Paul", "témoin le Sieur Paul"},
      {"comment", commentaire_net, "sgr de A et sgr de B", "Seigneur de A et Seigneur de B"},
      {"comment", commentaire_net, "sgr de A, mr B et sgr de C", "Seigneur de A, Monsieur B et sgr de C"},
      {"comment", commentaire_net, "le sr et le sr Paul", "le Sieur et le sr Paul"},
      {"comment", commentaire_net, "SIEUR Jean", "SIEUR Jean"},
      {"comment", commentaire_net, ",, veuf", ", veuf"},
      {"comment", commentaire_net, " , veuf", ", veuf"},
      {"quotes", [](const QString& v) { return sans_guillemets(v); }, "a;b\r\n\"c\"", "a,b  c"},
      {"quotes in a surname", [](const QString& v) { return sans_guillemets(v, true); }, "ÉTIENNE;È", "ETIENNE,E"},
  };
  for (const auto& c : cas) {
    // The rule's name goes in front because the same table serves several rules.
    SCOPED_TRACE(std::string(c.regle) + ": " + c.avant);
    EXPECT_EQ(c.f(QString::fromUtf8(c.avant)), QString::fromUtf8(c.apres));
  }
}

// The words "paroisse" and "commune" by the date, the eve of the commune on either side.
TEST(SansPerteRegles, ParoisseCommune) {
  // Two days in a row: no date lies strictly between them, so at most one of the two replacements
  // applies to a text.
  const QDate veille(1792, 9, 21), premier(1792, 9, 22);
  const struct {
    const char* texte;
    QDate date;
    // Chooses the bound given as `avant`. When true it is the eve itself, and "commune" on the eve
    // stays because the comparison is strict; when false it is the day after, and the same text
    // becomes "paroisse".
    bool par_naissance;
    const char* apres;
  } cas[] = {
      {"Paroisse de X", premier, false, "commune de X"},
      {"Paroisse de X", veille, false, "Paroisse de X"},
      {"commune de X", veille, false, "paroisse de X"},
      {"commune de X", premier, false, "commune de X"},
      {"commune de X", veille, true, "commune de X"},
      {"commune de X", veille.addDays(-1), true, "paroisse de X"},
      {"paroisse et paroisse", premier, false, "commune et paroisse"},
      {"paroisses", QDate(1800, 1, 1), false, "communes"},
      {"paroisse", QDate(), false, "paroisse"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    // `apres` is the eve in every row, so "paroisse" changes from the 22nd on, whatever
    // par_naissance says.
    EXPECT_EQ(paroisse_commune(QString::fromUtf8(c.texte), c.date, veille, c.par_naissance ? veille : premier),
              QString::fromUtf8(c.apres));
  }
}

// The rows cover a split that runs on to the third place, a next place already taken, which blocks
// the split, and a Null first name, which does not keep the second from being split.
TEST(SansPerteRegles, PrenomsDedoubles) {
  const QString nul = kNul;
  const struct {
    std::array<QString, 3> avant, apres;
  } cas[] = {
      {{"Jean Baptiste Marie", nul, ""}, {"Jean", "Baptiste", "Marie"}},
      {{"Marie Anne", "Louis", nul}, {"Marie Anne", "Louis", nul}},
      {{" Jean  Paul ", "", nul}, {"Jean", " Paul", nul}},
      {{nul, "Jean Paul", nul}, {nul, "Jean", "Paul"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.avant[0].toStdString());
    // Blanks are compared too: " Jean  Paul " is trimmed and cut at its first inner blank, so the
    // second blank stays in front of " Paul".
    EXPECT_EQ(prenoms_dedoubles(c.avant), c.apres);
  }
}

// Each occurrence replaced, the first one again and again: what a replacement brings together too.
TEST(SansPerteRegles, RemplacePartout) {
  // The plain case: one occurrence, and a replacement that brings no new one.
  EXPECT_EQ(remplace_partout(QStringLiteral("au village de la croix"), "village", "hameau"), "au hameau de la croix");
  // "aab" becomes "aba" by the match at 1, then "baa" by the new match at 0. A single pass over
  // the text would stop at "aba".
  EXPECT_EQ(remplace_partout(QStringLiteral("aab"), "ab", "ba"), "baa");
  // The capital in "Bourg" keeps it from matching.
  EXPECT_EQ(remplace_partout(QStringLiteral("Bourg et bourg"), "bourg", "village"), "Bourg et village");
}

}  // namespace
}  // namespace sans_perte
