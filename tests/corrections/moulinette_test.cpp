// "Moulinettes diverses": the titles typed into the first names, the first names' capitals, the
// qualités and the comments written out, the trims, the place conflicts and the whole sequence.
#include "corrections/moulinette.h"

#include "revision/banc_revision.h"

namespace {

using corrections::Prenoms;
using corrections::Texte;

const QString kBapteme = QStringLiteral("87085 B17800001");

// Keeps Null and empty apart: nullptr gives an empty optional, "" gives a text of length zero. The
// tables below rely on that difference.
Texte t(const char* s) {
  if (!s) return std::nullopt;
  return QString::fromUtf8(s);
}

// What the person walk does to the qualité and the first names.
Prenoms nettoie(Prenoms p) {
  // The titles come out first, so the capitals are then given to the names that remain, including
  // one moved up from the next field: " sr " with "jean" ends as "Jean".
  corrections::regles_titres_prenom(p);
  corrections::forme_prenoms(p);
  // A Null qualité is skipped, since there is nothing to dereference. qualite_ecrite returns an
  // empty result when it has no full form to offer, and the text typed is then kept.
  if (p.qualite)
    if (auto q = corrections::qualite_ecrite(*p.qualite)) p.qualite = *q;
  return p;
}

// One row holds the four fields before and after. They are checked together because a title can
// move the first names from one field to the next.
struct CasPrenoms {
  // Null and "" are not interchangeable here: a Null first name becomes "...", while an empty one
  // stays empty.
  const char *qualite, *prenom, *prenom1, *prenom2;          // as typed (nullptr: Null)
  // When a title stood alone in prenom, the expected prenom2 is "" and not Null, even if no field
  // after it held anything.
  const char *qualite_a, *prenom_a, *prenom1_a, *prenom2_a;  // expected
};

// A title followed by a name is cut off, with whatever stood before it: "pierre sr jean" leaves
// "Jean". A title alone shifts the names up by one: "Sieur", "Jean", "Pierre" gives "Jean",
// "Pierre", "". If nothing follows, prenom becomes Null and then "...". The spelling matters: "M."
// alone is a title but "Mr." is not, "M°" gives Messire before a name and Maître alone, and
// "Adelle" must not be taken for "delle". For the qualité the whole trimmed text has to match, so
// "Mr Dupont" stays.
const CasPrenoms cas_prenoms[] = {
    // 1 to 3: "sr " anywhere, "sieur " in front, either alone.
    {nullptr, "Sr Jean", nullptr, nullptr, "Sieur", "Jean", nullptr, nullptr},
    {nullptr, "sieur Jean", nullptr, nullptr, "Sieur", "Jean", nullptr, nullptr},
    {nullptr, "pierre sr jean", nullptr, nullptr, "Sieur", "Jean", nullptr, nullptr},
    {nullptr, "Sieur", "Jean", "Pierre", "Sieur", "Jean", "Pierre", ""},
    {nullptr, " sr ", "jean", nullptr, "Sieur", "Jean", nullptr, ""},
    // 4, 5: "dame ".
    {nullptr, "Dame Marie", nullptr, nullptr, "Dame", "Marie", nullptr, nullptr},
    {nullptr, "dame", "Marie", "Anne", "Dame", "Marie", "Anne", ""},
    // 6 to 10: the demoiselles.
    {nullptr, "Delle.Marie", nullptr, nullptr, "Demoiselle", "Marie", nullptr, nullptr},
    {nullptr, "Dlle Marie", nullptr, nullptr, "Demoiselle", "Marie", nullptr, nullptr},
    {nullptr, "Demoiselle Marie", nullptr, nullptr, "Demoiselle", "Marie", nullptr, nullptr},
    {nullptr, "Delle Marie", nullptr, nullptr, "Demoiselle", "Marie", nullptr, nullptr},
    {nullptr, "damoiselle", "Marie", nullptr, "Demoiselle", "Marie", nullptr, ""},
    {nullptr, "dlle.", "Marie", nullptr, "Demoiselle", "Marie", nullptr, ""},
    {nullptr, "Adelle", nullptr, nullptr, nullptr, "Adelle", nullptr, nullptr},
    // 11, 12: "mr".
    {nullptr, "Mr Jean", nullptr, nullptr, "Monsieur", "Jean", nullptr, nullptr},
    {nullptr, "Mr. Jean", nullptr, nullptr, "Monsieur", "Jean", nullptr, nullptr},
    {nullptr, "M.", "Jean", nullptr, "Monsieur", "Jean", nullptr, ""},
    {nullptr, "Mr.", "Jean", nullptr, nullptr, "Mr.", "Jean", nullptr},
    {nullptr, "monsieur Jean", nullptr, nullptr, nullptr, "Monsieur Jean", nullptr, nullptr},
    // 13 to 15: messire, "ms", "m°".
    {nullptr, "Messire Jean", nullptr, nullptr, "Messire", "Jean", nullptr, nullptr},
    {nullptr, "ms Jean", nullptr, nullptr, "Messire", "Jean", nullptr, nullptr},
    {nullptr, "M° Jean", nullptr, nullptr, "Messire", "Jean", nullptr, nullptr},
    {nullptr, "mre", "Jean", nullptr, "Messire", "Jean", nullptr, ""},
    // 16, 17: "mme".
    {nullptr, "Mme Marie", nullptr, nullptr, "Madame", "Marie", nullptr, nullptr},
    {nullptr, "MME", "Marie", nullptr, "Madame", "Marie", nullptr, ""},
    {nullptr, "madame Marie", nullptr, nullptr, nullptr, "Madame Marie", nullptr, nullptr},
    // 18, 19: "melle" writes the qualité only, alone it shifts.
    {nullptr, "Melle Marie", nullptr, nullptr, "Mademoiselle", "Melle Marie", nullptr, nullptr},
    {nullptr, "Melle", "Marie", nullptr, "Mademoiselle", "Marie", nullptr, ""},
    {nullptr, "mademoiselle Marie", nullptr, nullptr, nullptr, "Mademoiselle Marie", nullptr, nullptr},
    // 20 to 22: maître.
    {nullptr, "Maître Jean", nullptr, nullptr, "Maître", "Jean", nullptr, nullptr},
    {nullptr, "Me. Jean", nullptr, nullptr, "Maître", "Jean", nullptr, nullptr},
    {nullptr, "maitre", "Jean", nullptr, "Maître", "Jean", nullptr, ""},
    {nullptr, "M°", "Jean", nullptr, "Maître", "Jean", nullptr, ""},
    // 23, 24: seigneur.
    {nullptr, "Sgr Louis", nullptr, nullptr, "Seigneur", "Louis", nullptr, nullptr},
    {nullptr, "Sgr", "Louis", "Jean", "Seigneur", "Louis", "Jean", ""},
    {"Messire", "Seigneur", nullptr, nullptr, "Seigneur", "...", nullptr, ""},
    // 25, 26: "autre", written in lower case.
    {nullptr, "autre Jean", nullptr, nullptr, "autre", "Jean", nullptr, nullptr},
    {nullptr, "Autre", "Jean", nullptr, "autre", "Jean", nullptr, ""},
    // A title found replaces the qualité typed.
    {"honnête", "Sr Jean", nullptr, nullptr, "Sieur", "Jean", nullptr, nullptr},
    // The first names' capitals.
    {nullptr, nullptr, "jean", nullptr, nullptr, "...", "Jean", nullptr},
    {nullptr, "...(mère inconnue)", "...", "...x", nullptr, "...(mère inconnue)", "...", "...x"},
    {nullptr, "jean-baptiste et marie", "PIERRE OU PAUL", "anne", nullptr, "Jean-Baptiste et Marie", "Pierre ou Paul",
     "Anne"},
    {nullptr, "", ", fils", ", dit", nullptr, "", ", fils", ", Dit"},
    // The qualités typed abbreviated.
    {" Mr ", "Jean", nullptr, nullptr, "Monsieur", "Jean", nullptr, nullptr},
    {"MME", "Marie", nullptr, nullptr, "Madame", "Marie", nullptr, nullptr},
    {"Melle", "Marie", nullptr, nullptr, "Mademoiselle", "Marie", nullptr, nullptr},
    {"Me", "Jean", nullptr, nullptr, "Maître", "Jean", nullptr, nullptr},
    {"SGR", "Jean", nullptr, nullptr, "Seigneur", "Jean", nullptr, nullptr},
    {"sr", "Jean", nullptr, nullptr, "Sieur", "Jean", nullptr, nullptr},
    {"mre", "Jean", nullptr, nullptr, "Messire", "Jean", nullptr, nullptr},
    {"Dlle", "Marie", nullptr, nullptr, "Demoiselle", "Marie", nullptr, nullptr},
    {"Mr.", "Jean", nullptr, nullptr, "Mr.", "Jean", nullptr, nullptr},
    {"Sieur", "Jean", nullptr, nullptr, "Sieur", "Jean", nullptr, nullptr},
    {"Mr Dupont", "Jean", nullptr, nullptr, "Mr Dupont", "Jean", nullptr, nullptr},
};

TEST(Moulinette, TitresEtPrenoms) {
  for (const CasPrenoms& c : cas_prenoms) {
    // Each row goes through the same three steps in the same order, so a row can fail because of a
    // later step than the one its group is about.
    const Prenoms r = nettoie({t(c.qualite), t(c.prenom), t(c.prenom1), t(c.prenom2)});
    const Prenoms attendu{t(c.qualite_a), t(c.prenom_a), t(c.prenom1_a), t(c.prenom2_a)};
    // Null is turned into a visible mark so that it cannot pass for an empty text in the
    // comparison, and so that a failure shows which of the two was found.
    const auto montre = [](const Texte& x) { return x ? *x : QStringLiteral("<Null>"); };
    EXPECT_EQ(montre(r.qualite), montre(attendu.qualite)) << c.prenom;
    EXPECT_EQ(montre(r.prenom), montre(attendu.prenom)) << c.prenom;
    EXPECT_EQ(montre(r.prenom1), montre(attendu.prenom1)) << c.prenom;
    EXPECT_EQ(montre(r.prenom2), montre(attendu.prenom2)) << c.prenom;
  }
}

// Comments are running text, so titles are rewritten in place and nothing moves to another field.
TEST(Moulinette, TitresDuCommentaire) {
  // In these cases at most one title is rewritten at the very start and one further in: "sgr de A
  // et sgr de B" changes twice, but in "sgr de A, mr B et sgr de C" the last "sgr" stays. Inside
  // the text a title needs a blank on both sides, which spares "monseigneur" and a final "sr".
  // Full words in capitals, such as "SIEUR", are left alone, while "monsieur" gains its capital.
  const std::pair<const char*, const char*> cas[] = {
      {"sr Jean, fils du sgr de Laval", "Sieur Jean, fils du Seigneur de Laval"},
      {"présent mr Pierre", "présent Monsieur Pierre"},
      {"MR Pierre", "Monsieur Pierre"},
      {"Monsieur Pierre", "Monsieur Pierre"},
      {"témoin le sieur Paul", "témoin le Sieur Paul"},
      {"fils de monsieur Paul", "fils de Monsieur Paul"},
      {"sgr de A et sgr de B", "Seigneur de A et Seigneur de B"},
      {"sgr de A, mr B et sgr de C", "Seigneur de A, Monsieur B et sgr de C"},
      {"le sr et le sr Paul", "le Sieur et le sr Paul"},
      {"SIEUR Jean", "SIEUR Jean"},
      {"MONSIEUR Jean", "MONSIEUR Jean"},
      {"monsieur le curé", "Monsieur le curé"},
      {"sieur Jean", "Sieur Jean"},
      {"seigneur de Laval", "Seigneur de Laval"},
      {"témoin le sr", "témoin le sr"},
      {"en présence de monseigneur l'évêque", "en présence de monseigneur l'évêque"},
  };
  for (const auto& [avant, apres] : cas) EXPECT_EQ(corrections::titres_commentaire(S(avant)), S(apres)) << avant;

  // One leading comma is dropped, and then the blanks at both ends. The comma has to be the very
  // first character: in " , veuf" a blank comes first, so the comma stays and the trim gives ",
  // veuf". Of two commas, the second remains.
  const std::pair<const char*, const char*> rognes[] = {
      {", veuf", "veuf"}, {",, veuf", ", veuf"}, {" , veuf", ", veuf"}, {"  veuf  ", "veuf"}, {"", ""}};
  for (const auto& [avant, apres] : rognes) EXPECT_EQ(corrections::commentaire_rogne(S(avant)), S(apres)) << avant;
}

TEST(Moulinette, ConflitsDeLieux) {
  corrections::Lieux l;
  // A conflict needs both halves: a code above zero and a text that is more than blanks. The
  // checks below take away one half at a time, first the text and then the code.
  l.domicile = 12;
  l.libredom = QStringLiteral("au bourg");
  EXPECT_EQ(corrections::conflits_lieux(l, kBapteme),
            QStringList{S("code lieux Domicile > 0 et libredom avec du texte sur acte N° ") + kBapteme});
  l.libredom = QStringLiteral("   ");
  EXPECT_TRUE(corrections::conflits_lieux(l, kBapteme).isEmpty());
  l.domicile = 0;
  l.libredom = QStringLiteral("au bourg");
  EXPECT_TRUE(corrections::conflits_lieux(l, kBapteme).isEmpty());
  // Birth before origin; a Null text is no conflict.
  corrections::Lieux d;
  // The origin is filled in first, yet the birth must be reported first, so the order comes from
  // the function. The death has a code but a Null text and adds nothing, which leaves two messages
  // out of three codes.
  d.origine = 3;
  d.libreori = QStringLiteral("Limoges");
  d.lieunais = 4;
  d.librenais = QStringLiteral("Aixe");
  d.lieudeces = 5;
  const QStringList c = corrections::conflits_lieux(d, kBapteme);
  ASSERT_EQ(c.size(), 2);
  EXPECT_TRUE(c[0].startsWith(QStringLiteral("code lieux Naissance")));
  EXPECT_TRUE(c[1].startsWith(QStringLiteral("code lieux Origine")));
}

// The whole button on a small base: every step of the sequence leaves its mark.
TEST(Moulinette, SequenceComplete) {
  BancRevision b;
  auto base = b.base();
  // The numbers 5 and 9 are not the first of their year, so that the renumbering at the end of the
  // sequence can be seen.
  const QString a1 = QStringLiteral("87085 B17800005"), a2 = QStringLiteral("87085 N17930009");
  // A Null place of event is to be filled from the commune in the key, and the notes carry a
  // semicolon and quotes for the last cleaning step.
  acte(*base, a1, {{"lieueven", Value()}, {"notes", Value("Paroisse de Limoges; \"vu\"")}});
  // This act has its place of event already, and must keep 87001 even though its key says 87085.
  acte(*base, a2, {{"dateacte", Value("12/05/1793")}, {"lieueven", Value("87001")}});
  // One row for several steps: blanks around the surname, a title in the first name, and a comment
  // with a leading comma, an abbreviated title and a trailing blank.
  personne(*base, a1, domaine::enfant, QStringLiteral("  DUPONT "),
           {{"prenom", Value("Sr jean")}, {"qualite", Value()}, {"comment", Value(", fils du sgr de Laval ")}});
  // A Null first name must become "...". The code 7 next to a written home makes the first
  // conflict, and "commune" is the wrong word for an act of 1780.
  personne(*base, a1, domaine::pere_enfant, QStringLiteral("DUPONT"),
           {{"prenom", Value()}, {"libredom", Value("commune de Aixe")}, {"domicile", Value(7)}});
  // The title stands alone, so "marie" has to move up from prenom1. The birth date is republican:
  // it must be converted before it can judge the birth place, which also conflicts with code 3.
  personne(*base, a2, domaine::epoux, QStringLiteral("MARTIN"),
           {{"prenom", Value("Mme")},
            {"prenom1", Value("marie")},
            {"lieunais", Value(3)},
            {"librenais", Value("paroisse de Couzeix")},
            {"datenais", Value("01/VD/AN01")}});
  base->close();
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = corrections::moulinettes_diverses(b.m, p);
  EXPECT_TRUE(r.faite());

  // Renumbered: the acts are now number 1 of their year.
  const QString n1 = QStringLiteral("87085 B17800001"), n2 = QStringLiteral("87085 N17930001");
  EXPECT_EQ(b.champ_personne("prenom", n1 + "3"), QStringLiteral("Jean"));
  EXPECT_EQ(b.champ_personne("qualite", n1 + "3"), QStringLiteral("Sieur"));
  EXPECT_EQ(b.champ_personne("nom", n1 + "3"), QStringLiteral("DUPONT"));
  // Three steps meet here: the comma goes, "sgr" becomes "Seigneur", and the blank at the end is
  // trimmed.
  EXPECT_EQ(b.champ_personne("comment", n1 + "3"), QStringLiteral("fils du Seigneur de Laval"));
  EXPECT_EQ(b.champ_personne("prenom", n1 + "1"), QStringLiteral("..."));
  // The wording was changed although this field is also in conflict with its code: a conflict is
  // reported and does not stop the other steps.
  EXPECT_EQ(b.champ_personne("libredom", n1 + "1"), QStringLiteral("paroisse de Aixe"));
  EXPECT_EQ(b.champ_personne("qualite", n2 + "5"), QStringLiteral("Madame"));
  EXPECT_EQ(b.champ_personne("prenom", n2 + "5"), QStringLiteral("Marie"));
  // The shift moved the Null of prenom2 into prenom1 and left an empty text in prenom2, hence two
  // different expectations on two fields that both look blank.
  EXPECT_EQ(b.champ_personne("prenom1", n2 + "5"), QStringLiteral("<Null>"));
  EXPECT_EQ(b.champ_personne("prenom2", n2 + "5"), QString());
  EXPECT_EQ(b.champ_personne("datenais", n2 + "5"), QStringLiteral("22/09/1792"));
  // The converted date is 22/09/1792, the first day of "commune".
  EXPECT_EQ(b.champ_personne("librenais", n2 + "5"), QStringLiteral("commune de Couzeix"));
  // The place of event comes from the first five characters of the key. On the other act a value
  // was present, so it was not replaced.
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT lieueven FROM actes WHERE clef = ?"), {Value(n1)}),
            QStringLiteral("87085"));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT lieueven FROM actes WHERE clef = ?"), {Value(n2)}),
            QStringLiteral("87001"));
  // The wording pass, then the quotes and semicolons.
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT notes FROM actes WHERE clef = ?"), {Value(n1)}),
            QStringLiteral("Paroisse de Limoges, vu"));

  // The conflicts in the order of the keys, then the end.
  EXPECT_EQ(p.informations,
            (QStringList{S("code lieux Domicile > 0 et libredom avec du texte sur acte N° ") + a1,
                         S("code lieux Naissance > 0 et librenais avec du texte sur acte N° ") + a2, S("Terminé!!!")}));
  EXPECT_TRUE(p.titres.contains(S("Mises à jour diverses")));
  // Its steps end inside the pass: the wait window stays up until the commit, closed once.
  EXPECT_EQ(p.fermetures, 1);
  EXPECT_TRUE(p.titres.contains(S("Renumérotation des index de la base")));
  EXPECT_TRUE(p.messages.contains(QStringLiteral(" 3 Enregistrements parcourus sur  3")));
  // Both acts are read but one is changed: the second already had its place of event and has no
  // notes to clean.
  EXPECT_TRUE(p.messages.contains(S(" 2 Enregistrements parcourus sur  2 dont  1 modifiés")));
  EXPECT_FALSE(p.ouverte);
}

// Two ways of having little to do: a base with no person at all, and a person whose act does not
// exist. In both, the button must still end with its closing message.
TEST(Moulinette, BaseVideOuSansActe) {
  {
    BancRevision b;
    b.ouvre_module();
    ProgressionJournal p;
    corrections::moulinettes_diverses(b.m, p);
    // The whole list is compared, so no other message may appear. Without persons the sequence
    // stops before the renumbering, which the next check confirms from the titles.
    EXPECT_EQ(p.informations, (QStringList{S("Aucun individu en base!!désolé!!"), S("Terminé!!!")}));
    EXPECT_FALSE(p.titres.contains(S("Renumérotation des index de la base")));
  }
  {
    BancRevision b;
    personne(*b.base(), kBapteme, domaine::pere_enfant, QStringLiteral("DUPONT"), {{"prenom", Value("jean")}});
    b.ouvre_module();
    ProgressionJournal p;
    corrections::moulinettes_diverses(b.m, p);
    // The person is cleaned even though no act exists, and the key is still the one it was created
    // with.
    EXPECT_EQ(b.champ_personne("prenom", kBapteme + "1"), QStringLiteral("Jean"));
    // Stops the test before front() and back() are read on a list too short to hold both messages.
    ASSERT_GE(p.informations.size(), 2);
    EXPECT_EQ(p.informations.front(), S("Pas d'actes en base!!! Alors on fait quoi!!Hein!!"));
    EXPECT_EQ(p.informations.back(), S("Terminé!!!"));
  }
}

// A comment that its titles would make longer than its 255 characters stays whole and is named.
TEST(Moulinette, TexteTropLongPourSonChamp) {
  BancRevision b;
  auto base = b.base();
  acte(*base, kBapteme);
  // "sr" becomes "Sieur", three letters more: 253 characters would become 256, one too many for
  // the field, while 252 become exactly 255 and fit.
  const QString long_ = QStringLiteral("sr ") + QString(250, QLatin1Char('x'));  // 253 characters
  const QString juste = QStringLiteral("sr ") + QString(249, QLatin1Char('x'));  // 255 once written out
  personne(*base, kBapteme, domaine::pere_enfant, QStringLiteral("DUPONT"), {{"comment", Value(long_)}});
  personne(*base, kBapteme, domaine::mere_enfant, QStringLiteral("DUPONT"), {{"comment", Value(juste)}});
  base->close();
  b.ouvre_module();
  ProgressionJournal p;
  // The cleaning of the persons is run alone inside a pass, not through the button, so that its
  // own result can be read: the entry in trop_longs comes from this step and no other.
  const corrections::BilanNettoyage r =
      en_passe(b.m, p, [&](auto& q) { return corrections::nettoyage_individus(b.m, q); });
  EXPECT_TRUE(r.faite());
  // The text is kept whole: it is neither cut at 255 characters nor partly rewritten.
  EXPECT_EQ(b.champ_personne("comment", kBapteme + "1"), long_);
  EXPECT_EQ(b.champ_personne("comment", kBapteme + "2"), QStringLiteral("Sieur ") + QString(249, QLatin1Char('x')));
  // The comment of exactly 255 characters must not be listed, so this also checks that the limit
  // itself is allowed.
  ASSERT_EQ(r.trop_longs.size(), 1);
  // The entry shows the text that was refused, which begins with "Sieur", and not the one still in
  // the base.
  EXPECT_TRUE(r.trop_longs[0].startsWith(kBapteme + QStringLiteral("1 comment : Sieur")));
  const QString rapport = corrections::rapport_trop_longs(r.trop_longs);
  EXPECT_TRUE(rapport.contains(kBapteme + QStringLiteral("1 comment")));
}

// In the button's walk the wording of the comment follows its titles: each rewrite that would not
// fit leaves the text as the step before it left it, and the report names it.
TEST(Moulinette, TexteTropLongApresLaFormulation) {
  BancRevision b;
  auto base = b.base();
  acte(*base, kBapteme);  // 1780: "commune" becomes "paroisse", one letter longer
  // "sr commune " is 11 characters and the filler 244. Writing out the title would give 258 and
  // changing the word 256, so both steps are refused one after the other, each starting from the
  // same 255 characters.
  const QString plein = QStringLiteral("sr commune ") + QString(244, QLatin1Char('x'));  // 255 characters
  personne(*base, kBapteme, domaine::pere_enfant, QStringLiteral("DUPONT"), {{"comment", Value(plein)}});
  // The short comment goes through the same two steps and shows that both do apply when there is
  // room.
  personne(*base, kBapteme, domaine::mere_enfant, QStringLiteral("DUPONT"), {{"comment", Value("sr de la commune")}});
  base->close();
  b.ouvre_module();
  ProgressionJournal p;
  corrections::moulinettes_diverses(b.m, p);
  EXPECT_EQ(b.champ_personne("comment", kBapteme + "1"), plein);
  EXPECT_EQ(b.champ_personne("comment", kBapteme + "2"), QStringLiteral("Sieur de la paroisse"));
  // Guards the index below: with fewer than two messages, size() - 2 would point before the start
  // of the list.
  ASSERT_GE(p.informations.size(), 2);
  // The report comes just before the closing message, so it is the last but one.
  const QString rapport = p.informations[p.informations.size() - 2];
  EXPECT_TRUE(rapport.startsWith(QStringLiteral("Ces textes, trop longs"))) << rapport.toStdString();
  // The same ref and field appear twice in the report, once for the title and once for the
  // wording, since each step adds its own refusal.
  EXPECT_EQ(rapport.count(kBapteme + QStringLiteral("1 comment : ")), 2);
  EXPECT_EQ(p.informations.last(), S("Terminé!!!"));
}

}  // namespace
