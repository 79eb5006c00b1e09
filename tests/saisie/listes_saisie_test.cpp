// The pick and completion lists of the entry window: the reference first names from the first act
// of a new base, and the surnames kept after each store as a full reading gives them.
#include "saisie/listes_saisie.h"
#include "individu_banc.h"

namespace {

QStringList noms_du_combo(const ComboBox& c) {
  QStringList l;
  for (int i = 0; i < c.listCount(); ++i) l << c.list(i);
  return l;
}

// The engine's own grouping of every person, blank names left out.
QStringList lecture_complete(ModulePartage& m) {
  QStringList r;
  auto q = m.base_en_cours->openQuery(QStringLiteral("SELECT nom FROM individus GROUP BY nom ORDER BY nom"));
  for (; !q->eof(); q->moveNext())
    if (!q->text(QStringLiteral("nom")).trimmed().isEmpty()) r << q->text(QStringLiteral("nom"));
  return r;
}

}  // namespace

// A new base holds no person: the first names come from the reference first names all the same.
TEST(ListesSaisie, PrenomsDesLePremierActeDUneBaseNeuve) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  ASSERT_EQ(b.compte(QStringLiteral("SELECT Count(*) FROM individus")), 0);
  const qint64 reference = b.m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM prenom")).toLong();
  ASSERT_GT(reference, 100);
  EXPECT_EQ(f.individu().Prenom.listCount(), reference);
  EXPECT_EQ(f.individu().prenom1.listCount(), reference);
  EXPECT_EQ(f.individu().prenom2.listCount(), reference);
  b.m.assistance_saisie = QStringLiteral("O");
  f.individu().Pepoux.userClick();
  f.individu().Eepoux.userClick();
  b.tape(f.individu().Prenom, QStringLiteral("Pie"));
  EXPECT_EQ(f.individu().nom1.text(), QStringLiteral("Pierre"));
  EXPECT_TRUE(f.individu().nom1.visible());
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Pierre"));
}

// After every store the surname list is what reading every person again would give, also when
// a stored person's name changes and the old name is borne by nobody any more, and when the base
// spells a name in other capitals than the window stores it.
TEST(ListesSaisie, NomsApresRangementCommeUneLectureComplete) {
  BancIndividu b;
  b.acte_ancien(QStringLiteral("23176 M17790001"), QStringLiteral("10/11/1779"),
                {{domaine::epoux, QStringLiteral("Dupont"), QStringLiteral("Jean")},
                 {domaine::epouse, QStringLiteral("ÉLIE"), QStringLiteral("Anne")},
                 {domaine::role_temoin(1), QStringLiteral("D'AUBIGNÉ"), QStringLiteral("Léonard")}});
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  b.m.assistance_saisie = QStringLiteral("N");  // the names as typed, no completion
  EXPECT_EQ(noms_du_combo(f.individu().nom), lecture_complete(b.m));
  const std::pair<const char*, const char*> actes[][2] = {
      {{"MARTIN", "Jean"}, {"ELIE", "Marie"}},     // another spelling next to ÉLIE
      {{"DUPONT", "Pierre"}, {"AUBERT", "Anne"}},  // "Dupont" in capitals
      {{"DUPONT-MOREAU", "Paul"}, {"ZOLA", "Anne"}},
  };
  int jour = 12;
  for (const auto& acte : actes) {
    if (jour > 12) {
      f.entete().dateacte.userFocus();
      f.entete().dateacte.userType(QString::number(jour) + QStringLiteral("051780"));
      f.entete().heureacte.userFocus();
    }
    ++jour;
    f.individu().Pepoux.userClick();
    f.individu().Eepoux.userClick();
    b.tape(f.individu().Prenom, QString::fromUtf8(acte[0].second));
    b.tape(f.individu().nom, QString::fromUtf8(acte[0].first));
    f.individu().Eautres.userClick();
    f.individu().Pepouse.userClick();
    f.individu().Eepouse.userClick();
    b.tape(f.individu().Prenom, QString::fromUtf8(acte[1].second));
    b.tape(f.individu().nom, QString::fromUtf8(acte[1].first));
    f.individu().Vautres.userClick();
    b.dialogues.attend_message(S("acte rangé et sauvegardé!!"));
    f.Btnvalider.userClick();
    EXPECT_EQ(noms_du_combo(f.individu().nom), lecture_complete(b.m)) << acte[0].first;
  }
  // A stored act reloaded, its groom renamed: MARTIN is borne by nobody any more.
  f.Btnmodif.userClick();
  for (int i = 0; i < f.listemodif.listCount(); ++i)
    if (f.listemodif.list(i).startsWith(QStringLiteral("MARTIN"))) f.listemodif.userChoose(i);
  ASSERT_EQ(f.entete().dateacte.text(), QStringLiteral("12/05/1780"));
  f.individu().Pepoux.userClick();
  f.individu().Eepoux.userClick();
  f.individu().nom.setText(QString());
  b.tape(f.individu().nom, QStringLiteral("BERTRAND"));
  f.individu().Eautres.userClick();
  b.dialogues.attend_message(S("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  EXPECT_EQ(noms_du_combo(f.individu().nom), lecture_complete(b.m));
  EXPECT_FALSE(noms_du_combo(f.individu().nom).contains(QStringLiteral("MARTIN")));
  EXPECT_TRUE(noms_du_combo(f.individu().nom).contains(QStringLiteral("DUPONT")));
  // The only "DUPONT" renamed: the group shows the spelling the base keeps, "Dupont".
  f.Btnmodif.userClick();
  for (int i = 0; i < f.listemodif.listCount(); ++i)
    if (f.listemodif.list(i).startsWith(QStringLiteral("DUPONT Pierre"))) f.listemodif.userChoose(i);
  f.individu().Pepoux.userClick();
  f.individu().Eepoux.userClick();
  f.individu().nom.setText(QString());
  b.tape(f.individu().nom, QStringLiteral("BERNARD"));
  f.individu().Eautres.userClick();
  b.dialogues.attend_message(S("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  EXPECT_EQ(noms_du_combo(f.individu().nom), lecture_complete(b.m));
  EXPECT_TRUE(noms_du_combo(f.individu().nom).contains(QStringLiteral("Dupont")));
  b.dialogues.verifie_tout_montre();
}

// The list followed by hand, without the window: inserted in French order, counted, removed.
TEST(ListesSaisie, NomsSuivisSansRelecture) {
  Banc b;
  b.m.ouvre_base_releves();
  saisie::ListesSaisie l(b.m);
  l.charge_noms();
  EXPECT_TRUE(l.noms().empty());
  auto a = l.range_noms({}, {QStringLiteral("MARTIN"), QStringLiteral("ÉLIE"), QStringLiteral("BRUN")});
  EXPECT_FALSE(a.relu);
  EXPECT_EQ(l.noms(), (std::vector<QString>{QStringLiteral("BRUN"), QStringLiteral("ÉLIE"), QStringLiteral("MARTIN")}));
  EXPECT_EQ(l.nom_commencant_par(QStringLiteral("é")), 1);
  EXPECT_EQ(l.nom_commencant_par(QStringLiteral("x")), -1);
  a = l.range_noms({QStringLiteral("BRUN")}, {QStringLiteral("BRUNET")});
  EXPECT_FALSE(a.relu);
  ASSERT_EQ(a.changements.size(), 2u);
  EXPECT_FALSE(a.changements[0].insere);
  EXPECT_EQ(a.changements[1].position, 0);
  // A name the list never read: the list is read again from the base.
  a = l.range_noms({QStringLiteral("INCONNU")}, {});
  EXPECT_TRUE(a.relu);
  EXPECT_TRUE(l.noms().empty());
}
