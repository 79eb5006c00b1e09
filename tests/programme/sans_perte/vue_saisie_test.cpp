// An act typed in the entry window, person by person, is stored as the window showed it (every box of its header
// and of each of its persons, the last one included) and as its rules give it from what was typed (the number,
// the key, the event date from the days typed), computed here: a window that shows a wrong value stores it too.
#include "demarrage/domaine.h"
#include "demarrage/fmenu.h"
#include "programme/sans_perte/comparaison.h"
#include "programme/sans_perte/session.h"
#include "programme/sans_perte/suite.h"
#include "saisie/fsaisie.h"

namespace sans_perte {
namespace {

const QString kLocale = QStringLiteral("bdd/releves.mdb");

struct Saisie {
  QStringList fautes;
  std::vector<Montree> ranges;
  Etat apres;
};

// The baptism `t` typed as a user types it (its date, its days, its header's boxes, each person from its role
// button), then "Valider"; a planted fault's work after each gesture. The faults: a box that refused, the act
// stored unlike the window or unlike its rules.
Saisie saisit(const ActeTape& t, const std::vector<Faute>* fautes = nullptr) {
  const Parcours p{typeid(Fsaisie), QStringLiteral("Fsaisie"), [](Application& a) {
                     a.form<Fmenu>().Btnsaisie.userClick();
                     Fsaisie& f = a.form<Fsaisie>();
                     if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
                     for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
                       if (f.entete().listeacte.list(i) == QStringLiteral("Baptême"))
                         f.entete().listeacte.userChoose(i);
                   }};
  Repondeur r;
  Session s(p, r, fautes);
  Saisie resultat;
  if (!s.fenetre()) return {{QStringLiteral("the entry window not opened")}, {}, {}};
  const QString dossier = s.b.dossier.chemin();
  const Etat avant_saisie = etat(dossier);
  const auto fini = [&s] {
    if (s.apres) std::exchange(s.apres, nullptr)();
  };
  Fsaisie& f = s.b.app.form<Fsaisie>();
  EnteteActe& e = f.entete();
  tape(e.dateacte, t.date);
  e.dateacte.userKey(vbKeyTab);
  fini();
  if (!t.jours.isEmpty()) {
    tape(e.jev, t.jours);
    e.jev.userKey(vbKeyTab);
    fini();
  }
  const std::map<QString, Control*> entete = {
      {"heureacte", &e.heureacte}, {"notaire", &e.Notaire}, {"notes", &e.Notes}, {"photo", &e.Nphoto}};
  for (const auto& [colonne, v] : t.entete) tape(*entete.at(colonne), v);
  CoteIndividu& i = f.individu();
  const std::map<QString, Control*> boites = {
      {"nom", &i.nom}, {"age", &i.age}, {"qualite", &i.qualite}, {"comment", &i.comindiv}, {"libredom", &i.libredom}};
  const std::map<int, CommandButton*> roles = {
      {domaine::enfant, &i.Enfant}, {domaine::pere_enfant, &i.Enfpere}, {domaine::mere_enfant, &i.Enfmere}};
  i.Pnouvne.userClick();
  for (const auto& [role, colonnes] : t.personnes) {
    roles.at(role)->userClick();
    // The first name first, as a user does: leaving it proposes the sex.
    tape(i.Prenom, colonnes.at(QStringLiteral("prenom")));
    for (const auto& [colonne, v] : colonnes)
      if (colonne != QLatin1String("prenom")) tape(*boites.at(colonne), v);
  }
  const Etat avant = etat(dossier);
  s.ranges.clear();
  f.Btnvalider.userClick();
  fini();
  for (const Repondeur::Vue& v : r.vues)
    if (v.refus) resultat.fautes << QStringLiteral("refused: ") + v.texte;
  resultat.ranges = s.ranges;
  resultat.apres = etat(dossier);
  for (const Montree& m : s.ranges) resultat.fautes << range_different(m, avant, resultat.apres);
  static const Base rien;
  const auto locale = [&](const Etat& x) -> const Base& {
    const auto b = x.find(kLocale);
    return b == x.end() ? rien : b->second;
  };
  resultat.fautes << ecarts_aux_regles(selon_les_regles(t, locale(avant_saisie)), locale(resultat.apres));
  return resultat;
}

// A baptism of the local base's commune, the first of 1780 after the two stored, its event two days before it.
const ActeTape kBapteme = {
    QStringLiteral("87085"),
    QStringLiteral("B"),
    QStringLiteral("14051780"),
    QStringLiteral("2"),
    {{"notes", "registre paroissial"}, {"notaire", "curé Dubois"}},
    {{domaine::enfant, {{"prenom", "Louis"}, {"nom", "MARTIN"}, {"comment", "né la veille"}}},
     {domaine::pere_enfant, {{"prenom", "Pierre"}, {"nom", "MARTIN"}, {"age", "30 ans"}, {"libredom", "au bourg"}}},
     {domaine::mere_enfant, {{"prenom", "Anne"}, {"nom", "ROUX"}, {"age", "25 ans"}}}}};

TEST_F(SansPerte, ActeRangeCommeLaSaisieLeMontraitEtSelonSesRegles) {
  // And two more: one whose event falls on a leap day, one whose event falls in the year before its act's.
  const ActeTape autres[] = {
      {QStringLiteral("87085"),
       QStringLiteral("B"),
       QStringLiteral("01031780"),
       QStringLiteral("1"),
       {},
       {{domaine::enfant, {{"prenom", "Marie"}, {"nom", "FAURE"}}}}},
      {QStringLiteral("87085"),
       QStringLiteral("B"),
       QStringLiteral("02011781"),
       QStringLiteral("3"),
       {{"photo", "12"}},
       {{domaine::enfant, {{"prenom", "Jean"}, {"nom", "VERGNE"}}}}},
  };
  const Saisie s = saisit(kBapteme);
  EXPECT_TRUE(s.fautes.isEmpty()) << s.fautes.join(QLatin1Char('\n')).toStdString();
  // What the window showed, read from its boxes: the header, and each person as it left the frame.
  ASSERT_EQ(s.ranges.size(), 1u);
  const Base& vu = s.ranges.front().vu;
  const QString clef = QStringLiteral("87085 B17800003");
  ASSERT_TRUE(vu.actes.count(clef)) << vu.actes.begin()->first.toStdString();
  EXPECT_EQ(valeur(vu.actes.at(clef), QStringLiteral("notaire")), QStringLiteral("curé Dubois"));
  QStringList prenoms;
  for (const QString& ref : vu.par_acte.at(clef)) prenoms << valeur(vu.personnes.at(ref), QStringLiteral("prenom"));
  prenoms.sort();
  EXPECT_EQ(prenoms, (QStringList{"Anne", "Louis", "Pierre"}));
  EXPECT_EQ(valeur(s.apres.at(kLocale).actes.at(clef), QStringLiteral("dateven")), QStringLiteral("12/05/1780"));
  for (const ActeTape& t : autres) {
    SCOPED_TRACE(t.date.toStdString());
    const Saisie a = saisit(t);
    EXPECT_TRUE(a.fautes.isEmpty()) << a.fautes.join(QLatin1Char('\n')).toStdString();
  }
}

// A window that derives a value wrongly shows it and stores it: only the rules tell.
TEST_F(SansPerte, ActeRangeContreSesReglesVu) {
  const struct {
    const char* nom;
    Faute faute;
    const char* attendu;
  } cas[] = {
      {"the event date one day off",
       {QStringLiteral("jev_KeyDown"),
        Faute::toutes,
        {},
        [](Application& a) {
          a.action([&a] { a.form<Fsaisie>().entete().dateven.setText(QStringLiteral("11/05/1780")); });
        }},
       "act 87085 B17800003 dateven '11/05/1780', by its rule '12/05/1780'"},
      {"a number already taken",
       {QStringLiteral("dateacte_KeyDown"),
        Faute::toutes,
        {},
        [](Application& a) { a.action([&a] { a.form<Fsaisie>().entete().Numero.setText(QStringLiteral("4")); }); }},
       "act 87085 B17800003 not stored"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::vector<Faute> fautes = {c.faute};
    const Saisie s = saisit(kBapteme, &fautes);
    EXPECT_FALSE(s.fautes.filter(QString::fromUtf8(c.attendu)).isEmpty())
        << "expected: " << c.attendu << "\nseen:\n"
        << s.fautes.join(QLatin1Char('\n')).toStdString();
  }
}

// The rules by themselves: the key's number the lowest gap, the event date across a month and a year, the date
// in words.
TEST(VueSaisie, ReglesDeLaSaisie) {
  Base locale;
  for (const char* clef : {"87085 B17800001", "87085 B17800002", "87085 B17800004", "87085 S17800003"})
    locale.actes[QString::fromLatin1(clef)] = {{"numero", QString::fromLatin1(clef).right(1)}};
  const struct {
    const char *date, *jours, *clef, *dateven, *datecomp;
  } cas[] = {
      {"14051780", "2", "87085 B17800003", "12/05/1780", "Dimanche 14 Mai 1780"},
      {"01031780", "1", "87085 B17800003", "29/02/1780", "Mercredi 01 Mars 1780"},
      {"02011781", "3", "87085 B17810001", "30/12/1780", "Mardi 02 Janvier 1781"},
      {"05011750", "", "87085 B17500001", "05/01/1750", "Lundi 05 Janvier 1750"},
  };
  for (const auto& c : cas) {
    const ActeTape t{QStringLiteral("87085"),
                     QStringLiteral("B"),
                     QString::fromLatin1(c.date),
                     QString::fromLatin1(c.jours),
                     {},
                     {{domaine::enfant, {{"prenom", "Jean"}, {"libredom", "au bourg"}}}}};
    const Base b = selon_les_regles(t, locale);
    ASSERT_EQ(b.actes.size(), 1u);
    const auto& [clef, a] = *b.actes.begin();
    EXPECT_EQ(clef, QString::fromLatin1(c.clef)) << c.date;
    EXPECT_EQ(valeur(a, QStringLiteral("dateven")), QString::fromLatin1(c.dateven)) << c.date;
    EXPECT_EQ(valeur(a, QStringLiteral("datecomp")), QString::fromUtf8(c.datecomp)) << c.date;
    const Ligne& p = b.personnes.at(clef + QString::number(domaine::enfant));
    EXPECT_EQ(valeur(p, QStringLiteral("codacte")), clef);
    EXPECT_EQ(valeur(p, QStringLiteral("domicile")), QStringLiteral("0"));
  }
}

// Dates with or without their slashes, numbers with or without their zeros, an empty box as 0 or Null.
TEST(VueSaisie, ValeursCommeUneBoiteLesMontre) {
  struct Cas {
    const char *colonne, *a, *b;
    bool meme;
  } cas[] = {
      {"dateven", "12/05/1780", "12051780", true},
      {"dateven", "12/05/1780", "13/05/1780", false},
      {"numero", "0001", "1", true},
      {"jev", "", "0", true},
      {"jev", "2", "3", false},
      {"metier", "<nul>", "0", true},
      {"nom", "MARTIN", "martin", false},
      {"notes", "", "<nul>", true},
      {"age", "030", "30", false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(meme_valeur(QString::fromLatin1(c.colonne), QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.meme)
        << c.colonne << " " << c.a << " / " << c.b;
}

}  // namespace
}  // namespace sans_perte
