// The rules of roles and witnesses of the entry window, on a base without the window: the surname
// a role proposes, the list of the last witnesses, the witnesses of another act.
#include <gtest/gtest.h>

#include "commun/actes_essai.h"
#include "commun/qstring_gtest.h"
#include "demarrage/banc.h"
#include "demarrage/domaine.h"
#include "saisie/derniers_temoins.h"
#include "saisie/temoins.h"

using namespace domaine;

// Checks the witness rules directly against a test base, with no window opened. The first test
// calls plain functions on roles and sexes. The other two open the records base through Banc,
// write acts with ActeEssai into the stored or the working tables, then question DerniersTemoins
// or TemoinsDUnAutreActe and compare keys, names and rows.
TEST(Temoins, RoleDonnantLeNomEtSexes) {
  // Each pair is a role and the role whose surname it proposes, 0 when it proposes none. Only
  // child and father point at each other: pere_epoux takes the name of epoux, but epoux gives 0.
  const std::pair<int, int> cas[] = {
      {pere_epoux, epoux},   {pere_epouse, epouse}, {pere_enfant, enfant}, {enfant, pere_enfant},
      {pere_decede, decede}, {mere_epoux, 0},       {mere_enfant, 0},      {epoux, 0},
      {role_temoin(1), 0},   {parrain, 0},
  };
  for (const auto& [role, donneur] : cas) EXPECT_EQ(saisie::role_donnant_le_nom(role), donneur) << role;
  for (const char* s : {"M", "F", "?"}) EXPECT_TRUE(saisie::sexe_accepte(QString::fromLatin1(s))) << s;
  // The match is exact: lower case, a blank and a longer text that starts with a valid letter are
  // all refused.
  for (const char* s : {"", " ", "m", "X", "MF"}) EXPECT_FALSE(saisie::sexe_accepte(QString::fromLatin1(s))) << s;
}

TEST(Temoins, ListeDesDerniersTemoins) {
  Banc b;
  b.base_locale();
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  // The whole list is compared below, so a row already in dertem would break the expected order
  // and count.
  base.execute(QStringLiteral("DELETE FROM dertem"));
  // A person's ref is the key of the act followed by the role in two digits: 87001 M17800001 and
  // 12, the first witness, give 87001 M1780000112.
  const QString stocke = QStringLiteral("87001 M1780000112"), travail = QStringLiteral("87001 M1780000213");
  ActeEssai(QStringLiteral("87001 M17800001"))
      .personne(role_temoin(1), {{"nom", "MARTIN"}, {"prenom", "Jean"}})
      .ecris(base);
  ActeEssai(QStringLiteral("87001 M17800002"))
      .personne(role_temoin(2), {{"nom", "PETIT"}, {"prenom", "Luc"}})
      .ecris(base, ActeEssai::de_travail);
  int code = 0;
  // The third ref points to an act that is written nowhere, so its entry can be listed but leads
  // to no person.
  for (const auto& [ref, nom, prenom] : {std::tuple{stocke, "MARTIN", "Jean"}, std::tuple{travail, "PETIT", "Luc"},
                                         std::tuple{QStringLiteral("87001 M1780000914"), "EFFACE", "Paul"}})
    base.execute(QStringLiteral("INSERT INTO dertem (code, reft, nom, prenom) VALUES (?, ?, ?, ?)"),
                 {Value(++code), Value(ref), Value(QString::fromLatin1(nom)), Value(QString::fromLatin1(prenom))});
  saisie::DerniersTemoins l(base);
  const QStringList entrees = l.entrees();
  // The highest code comes first: Paul has 3, Luc 2, Jean 1. This is an ASSERT because the entries
  // are indexed just below.
  ASSERT_EQ(entrees, (QStringList{"Paul EFFACE 87001 M1780000914", "Luc PETIT " + travail, "Jean MARTIN " + stocke}));
  // Stored, then working, then gone; an entry not in the list names nobody.
  const auto jean = l.personne(entrees[2]);
  ASSERT_TRUE(jean);
  EXPECT_EQ(jean->at(QStringLiteral("ref")).toString(), stocke);
  const auto luc = l.personne(entrees[1]);
  ASSERT_TRUE(luc);
  EXPECT_EQ(luc->at(QStringLiteral("prenom")).toString(), "Luc");
  EXPECT_FALSE(l.personne(entrees[0]));
  // The name alone is not enough, as an entry also carries its ref.
  EXPECT_FALSE(l.personne(QStringLiteral("Jean MARTIN")));
}

TEST(Temoins, TemoinsDUnAutreActe) {
  Banc b;
  b.base_locale();
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  // Marriages in date order: 0002 of 1779, 0001 of 1780, 0001 of 1781, 0003 (a date that cannot be read).
  ActeEssai(QStringLiteral("87001 M17800001"), {{"dateacte", "12/05/1780"}})
      .personne(epoux, {{"nom", "DUPONT"}})
      .personne(role_temoin(1), {{"nom", "MARTIN"}})
      .personne(role_temoin(3), {{"nom", "PETIT"}})
      .ecris(base);
  ActeEssai(QStringLiteral("87001 M17790002"), {{"dateacte", "01/02/1779"}}).ecris(base);
  ActeEssai(QStringLiteral("87001 M17800003"), {{"dateacte", "vers 1780"}}).ecris(base);
  ActeEssai(QStringLiteral("87001 M17810001"), {{"dateacte", "03/03/1781"}}).ecris(base);
  ActeEssai(QStringLiteral("87001 B17800001"), {{"dateacte", "12/05/1780"}}).ecris(base);
  saisie::TemoinsDUnAutreActe t(base);

  struct Rang {
    const char* clef;
    qint64 decalage;
    const char* source;  // nullptr: none
  };
  // The shift counts places in date order among acts of the type asked for. From M17800001, +1
  // gives M17810001 and +2 gives M17800003; the baptism of the same day takes no place.
  const Rang rangs[] = {
      {"87001 M17790002", 1, "87001 M17800001"}, {"87001 M17800001", -1, "87001 M17790002"},
      {"87001 M17800001", 2, "87001 M17800003"},  // a date that cannot be read comes last
      {"87001 M17800001", 1, "87001 M17810001"}, {"87001 M17800003", 1, nullptr},
      {"87001 M17790002", -1, nullptr},          {"87001 M17999999", 1, nullptr},  // not stored
  };
  for (const Rang& r : rangs) {
    const auto s = t.par_rang(QStringLiteral("M"), QString::fromLatin1(r.clef), r.decalage);
    // No result is turned into an empty text, which is also what a null source becomes, so one
    // comparison serves both cases.
    EXPECT_EQ(s.value_or(QString()), QString::fromLatin1(r.source ? r.source : "")) << r.clef << " " << r.decalage;
  }
  EXPECT_EQ(t.par_numero(QStringLiteral("M"), QStringLiteral("1780"), 1).value_or(QString()), "87001 M17800001");
  EXPECT_FALSE(t.par_numero(QStringLiteral("M"), QStringLiteral("1780"), 4));
  // Two acts of one type, year and number (two communes): none is chosen.
  ActeEssai(QStringLiteral("87002 M17800001"), {{"dateacte", "12/05/1780"}}).ecris(base);
  // The same request found 87001 M17800001 before the act of 87002 was written, so that earlier
  // check has to stay above the insertion.
  EXPECT_FALSE(t.par_numero(QStringLiteral("M"), QStringLiteral("1780"), 1));

  // The witnesses copied, renumbered from N°1 under the act being typed; the spouse stays behind.
  const QString clef = QStringLiteral("87001 M17800009");
  ActeEssai(clef).ecris(base, ActeEssai::de_travail);
  // The act being typed exists in the working tables but has nobody yet; the answer must turn true
  // only after a copy that brings witnesses.
  EXPECT_FALSE(t.acte_a_des_temoins());
  EXPECT_EQ(t.copie(QStringLiteral("87001 M17790002"), clef), 0);  // no witnesses
  // The source has witnesses 1 and 3 and a spouse, so two people are copied.
  EXPECT_EQ(t.copie(QStringLiteral("87001 M17800001"), clef), 2);
  EXPECT_TRUE(t.acte_a_des_temoins());
  auto q = base.openQuery(QStringLiteral("SELECT ref, codacte, typindiv, nom FROM transindividus ORDER BY typindiv"));
  QStringList lignes;
  for (; !q->eof(); q->moveNext())
    lignes << q->text(QStringLiteral("ref")) + "|" + q->text(QStringLiteral("codacte")) + "|" +
                  q->text(QStringLiteral("typindiv")) + "|" + q->text(QStringLiteral("nom"));
  // Witness 3 closes the gap and becomes number 2, role 13, and its ref is rebuilt from the new
  // key and the new role. The query has no filter, so a copied spouse would appear here as an
  // extra row.
  EXPECT_EQ(lignes, (QStringList{clef + "12|" + clef + "|12|MARTIN", clef + "13|" + clef + "|13|PETIT"}));
}
