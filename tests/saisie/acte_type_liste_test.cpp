/*
 * Checks what can be done with acts already stored: change their type, list and sort them, and
 * edit comments in a larger window. Most tests write acts into bdd/releves.mdb and close it before
 * opening the entry window, which then reads them. For a change of type, montre brings an act on
 * screen and touche_ctrl_b sends the key; the new key and the roles are read back from the tables.
 * The list tests open Fliste from Btnvoir and read its grid, and the zoom tests follow a text
 * between Fsaisie and Fchmemo.
 */
#include "acte_banc.h"
#include "actes_atypiques.h"

namespace {

// Shows a stored act through the search list (by date, first entry of its type).
void montre(BancSaisie& b, const QString& type) {
  b.type(type);
  b.f().Btnmodif.userClick();
  // The date order is clicked only when it is off. Row 0 is then the earliest act, which the
  // callers rely on.
  if (b.f().Cdat.value() == 0) b.f().Cdat.userClick();
  b.f().listemodif.userChoose(0);
}

int touche_ctrl_b(Fsaisie& f) {
  f.entete().Typeacte.userFocus();
  // Ctrl+B arrives as control character 2, B being the second letter. The handler is called
  // directly, with the focus already on the type box.
  int k = 2;
  f.entete().Typeacte_KeyPress(k);
  return k;
}

}  // namespace

TEST(ActeChangeType, BaptemeDevientNaissance) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 B17930012", "12/05/1793",
              {{domaine::enfant, "Jean"},
               {domaine::parrain, "Parrain"},
               {domaine::marraine, "Marraine"},
               {domaine::role_temoin(1), "T1"},
               {domaine::role_temoin(2), "T2"}});
  acte_stocke(*base, "87001 N17930001", "01/01/1793");
  base->close();
  Fsaisie& f = b.saisie();
  montre(b, QStringLiteral("Baptême"));
  f.entete().Notaire.setText(QStringLiteral("Maître Dupont"));  // an edit not yet saved
  touche_ctrl_b(f);
  // The lowest free birth number of that commune and year, not the old 12.
  EXPECT_EQ(b.f().acte().clef_acte(), "87001 N17930002");
  EXPECT_EQ(f.entete().Typeacte.text(), "N");
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17930012'"), 0);
  // The unsaved notary is found under the new key, so the edits on screen are saved before the act
  // is retyped.
  EXPECT_EQ(b.champ("SELECT notaire FROM actes WHERE clef = '87001 N17930002'"), "Maître Dupont");
  auto prenom = [&b](int role) {
    return b.champ("SELECT prenom FROM individus WHERE ref = ?",
                   {Value(QStringLiteral("87001 N17930002") + QString::number(role))});
  };
  // The role number follows the act key in ref. In the birth the godparents take witness places 12
  // and 13, and the two real witnesses move up by two, from 12 and 13 to 14 and 15; the child
  // keeps 3.
  EXPECT_EQ(prenom(3), "Jean");
  EXPECT_EQ(prenom(12), "Parrain");
  EXPECT_EQ(prenom(13), "Marraine");
  EXPECT_EQ(prenom(14), "T1");
  EXPECT_EQ(prenom(15), "T2");
  EXPECT_EQ(b.compte("transindividus"), 5);
  EXPECT_TRUE(f.entete().Typeacte.locked());
  // And back: the first two witnesses become godparents.
  touche_ctrl_b(f);
  EXPECT_EQ(b.f().acte().clef_acte().left(7), "87001 B");
  const QString k = b.f().acte().clef_acte();
  // 36 is the godfather's role in a baptism. The first witness goes from 14 back to 12.
  EXPECT_EQ(b.champ("SELECT prenom FROM individus WHERE ref = ?", {Value(k + "36")}), "Parrain");
  EXPECT_EQ(b.champ("SELECT prenom FROM individus WHERE ref = ?", {Value(k + "12")}), "T1");
  b.dialogues.verifie_tout_montre();
}

// the act retyped is the one shown, stored first; witnesses 19 and 20 refuse a birth.
TEST(ActeChangeType, RefusSansActeRangeOuAvecTemoins19Et20) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  // Witness 19 has role 30. The move up by two that a baptism undergoes when it becomes a birth
  // would make him witness 21, past the twenty there are.
  acte_stocke(*base, "87001 B17800001", "12/05/1780", {{domaine::enfant, "Jean"}, {domaine::role_temoin(19), "T19"}});
  acte_stocke(*base, "87001 M17800001", "12/05/1780", {{domaine::epoux, "Jean"}});
  base->close();
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  // Typing a date begins a new act that has no stored row yet; Ctrl+B must refuse it rather than
  // retype one of the two acts stored.
  b.date(QStringLiteral("13051780"));
  b.dialogues.attend_message(QStringLiteral("Cet acte n'est pas encore rangé!!!"));
  touche_ctrl_b(f);
  EXPECT_EQ(b.compte("actes", "clef = '87001 M17800001'"), 1);
  EXPECT_EQ(b.compte("actes"), 2);
  EXPECT_EQ(f.entete().Typeacte.text(), "B");
  // Other keys: the same message as no act.
  b.dialogues.attend_message(QStringLiteral("Pour modifier un acte, il faut un acte ne croyez vous pas!!!"));
  f.entete().Typeacte.userType(QStringLiteral("x"));
  b.dialogues.attend_message(QStringLiteral("acte rangé"));
  // The new act is dated the 13th, so once it is stored the list by date still opens on the one of
  // the 12th.
  f.Btnvalider.userClick();
  montre(b, QStringLiteral("Baptême"));
  EXPECT_EQ(b.f().acte().clef_acte(), "87001 B17800001");
  b.dialogues.attend_message(QStringLiteral("témoins 19 ou 20"));
  touche_ctrl_b(f);
  EXPECT_EQ(b.compte("individus", "ref = '87001 B1780000130'"), 1);
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17800001'"), 1);
  b.dialogues.verifie_tout_montre();
}

TEST(ActeChangeType, UnionVersLeTypeChoisi) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 M17800004", "12/05/1780",
              {{domaine::epoux, "Jean"}, {domaine::epouse, "Marie"}, {domaine::role_temoin(1), "Temoin"}});
  base->close();
  Fsaisie& f = b.saisie();
  montre(b, QStringLiteral("Mariage"));
  const QString invite = QStringLiteral("Vers quel type d'acte voulez vous migrer cet acte.");
  b.dialogues.attend_saisie(invite, QStringLiteral("M"));
  b.dialogues.attend_message(QStringLiteral("Il ne sert à rien de transformer un acte en son sosie!!! Pas vrai!!!"));
  touche_ctrl_b(f);
  // The answer is compared as given: lower case, a leading space and an empty answer are all
  // refused, and the act stays as it was.
  for (const char* r : {"m", " M", ""}) {
    b.dialogues.attend_saisie(invite, QString::fromUtf8(r));
    b.dialogues.attend_message(QStringLiteral("vous ne pouvez saisir que M C V T F R A et P !! Désolé!!!"));
    touche_ctrl_b(f);
  }
  EXPECT_EQ(b.compte("actes", "clef = '87001 M17800004'"), 1);
  b.dialogues.attend_saisie(invite, QStringLiteral("T"));
  touche_ctrl_b(f);
  // The number is the lowest free one for the new type, 1, and not the 4 of the marriage.
  EXPECT_EQ(b.f().acte().clef_acte(), "87001 T17800001");
  EXPECT_EQ(b.compte("individus", "codacte = '87001 T17800001'"), 3);
  // From M to T no role moves: the first witness keeps 12, unlike in a change from baptism to
  // birth.
  EXPECT_EQ(b.compte("individus", "ref = '87001 T1780000112'"), 1);
  b.dialogues.verifie_tout_montre();
}

// ---------------------------------------------------------------------------------------------
// Act list.

namespace {

void base_de_liste(BancSaisie& b) {
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  // The key says 1780 but the date 1781, which sets the order by key apart from the order by date.
  acte_stocke(*base, "87001 B17800001", "05/01/1781", {{domaine::enfant, "Jean"}});  // no parents
  acte_stocke(*base, "87001 N17950001", "02/03/1795", {{domaine::enfant, "Zoé"}});
  // Adds a father with a first name and no surname; the child then gets the surname Martin (his
  // ref ends in 3, the child's role). This is the case where the list borrows the child's surname.
  ActeEssai("87001 N17950001")
      .personne(domaine::pere_enfant, {{"nom", Value("")}, {"prenom", Value("Pierre")}})
      .ecris_personnes(*base);
  base->execute(QStringLiteral("UPDATE individus SET nom = 'Martin' WHERE ref = '87001 N179500013'"));
  acte_stocke(*base, "87085 M17790001", "20/12/1779", {{domaine::epoux, "Paul"}, {domaine::epouse, "Anne"}});
  acte_stocke(*base, "87001 S17800001", "01/02/1780",
              {{domaine::decede, "Defunt"}, {domaine::conjoint_decede, "Veuve"}}, QString(), QStringLiteral("Blanc"));
  acte_stocke(*base, "87001 S17800002", "03/02/1780", {{domaine::decede, "Albert"}}, QString(),
              QStringLiteral("Blanc"));
  base->close();
}

QStringList colonne(Grid& g, int c) {
  QStringList l;
  // Row 0 holds the headings, so an empty list has one row and gives no text.
  for (int r = 1; r < g.rows(); ++r) l << g.textMatrix(r, c);
  return l;
}

}  // namespace

TEST(ActeListe, TousLesActesEtChaqueTri) {
  BancSaisie b;
  base_de_liste(b);
  Fsaisie& f = b.saisie();
  f.Btnvoir.userClick();
  Fliste& l = b.app.form<Fliste>();
  EXPECT_FALSE(l.listactes.visible());
  // Sort before a first display: nothing happens.
  l.Btntri.userClick();
  l.Btnafficher.userClick();
  // The entry window is hidden while the list is open, and closing the list must bring it back, as
  // the end of the test checks.
  EXPECT_FALSE(f.visible());
  EXPECT_TRUE(l.listactes.visible());
  EXPECT_EQ(l.caption(), Fliste::titre_conception + " (5 actes)");
  Grid& g = l.listactes;
  EXPECT_EQ(g.textMatrix(0, 3), QStringLiteral("Nom époux/père"));
  // Chronological, whatever the commune or type.
  EXPECT_EQ(colonne(g, 2), (QStringList{"20/12/1779", "01/02/1780", "03/02/1780", "05/01/1781", "02/03/1795"}));
  // Birth whose father has a first name only: the child's surname in column 3.
  EXPECT_EQ(g.textMatrix(5, 3), "Martin");
  EXPECT_EQ(g.textMatrix(5, 4), "Pierre");
  EXPECT_EQ(g.textMatrix(5, 7), "Zoé");
  EXPECT_EQ(g.textMatrix(4, 3), "");
  EXPECT_EQ(g.textMatrix(4, 7), "Jean");
  EXPECT_EQ(g.textMatrix(2, 10), "Blanc");
  EXPECT_EQ(g.textMatrix(2, 11), "Veuve");
  // no criterion sorts dates as dates, not as text.
  g.setSort(Grid::SortNone);
  l.Opt2[6].userClick();
  l.Btntri.userClick();
  EXPECT_EQ(colonne(g, 0), (QStringList{"B", "M", "N", "S", "S"}));
  // With every option off the sort falls back on the date. Sorted as text, 20/12/1779 would come
  // last instead of first.
  for (OptionButton& o : l.Opt2) o.setValue(false);
  l.Btntri.userClick();
  EXPECT_EQ(colonne(g, 2), (QStringList{"20/12/1779", "01/02/1780", "03/02/1780", "05/01/1781", "02/03/1795"}));
  l.Opt2[3].userClick();  // deceased's surname alone: equal names keep their order
  l.Btntri.userClick();
  // The three acts without a deceased have no surname to sort on and come first, so mid(3) leaves
  // the two S acts. Their surnames are equal, and Defunt stays ahead of Albert as in the order
  // before the sort.
  EXPECT_EQ(colonne(g, 9).mid(3), (QStringList{"Defunt", "Albert"}));
  l.Opt2[5].userClick();
  l.Btntri.userClick();
  EXPECT_EQ(colonne(g, 1).last(), "87085");
  l.Btnfermer.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fliste>());
  EXPECT_TRUE(f.visible());
}

// Dates written otherwise by another program: the list follows them as dates, texts that are no date last.
TEST(ActeListe, DatesEcritesAutrement) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  actes_atypiques(*base);
  base->executeNative(
      QStringLiteral("INSERT INTO individus (ref, codacte, typindiv, nom, prenom) SELECT clef || '3', "
                     "clef, 3, '', '' FROM actes"));
  // The expected order comes from the database's own CDate, with unreadable dates last. There is
  // no filter on type or actif, so births and acts marked D are expected too.
  QStringList attendu;
  // Links each text as written to the day it reads as, so the comparison below is on days:
  // 01/02/1779 and 1/2/1779 are the same day and may come in either order.
  QHash<QString, QString> date_lue;
  base->forEachRow(QStringLiteral("SELECT dateacte, CDate([dateacte]) FROM actes ORDER BY CDate([dateacte]) Is Null, "
                                  "CDate([dateacte])"),
                   {}, [&](const std::vector<Value>& l) {
                     attendu << l[1].toString();
                     date_lue.insert(l[0].toString(), l[1].toString());
                   });
  base->close();
  b.saisie().Btnvoir.userClick();
  Fliste& l = b.app.form<Fliste>();
  l.Opt1[1].userClick();
  l.Btnafficher.userClick();
  QStringList lu;
  for (const QString& d : colonne(l.listactes, 2)) lu << date_lue.value(d);
  EXPECT_EQ(lu, attendu);
}

TEST(ActeListe, CategorieSansActe) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 B17800001", "05/01/1781", {{domaine::enfant, "Jean"}});
  base->close();
  Fsaisie& f = b.saisie();
  f.Btnvoir.userClick();
  Fliste& l = b.app.form<Fliste>();
  l.Opt1[0].userClick();
  b.dialogues.attend_message(
      QStringLiteral("Pas d'enregistrements pour cette catégorie dans la base en cours!! désolé"));
  l.Btnafficher.userClick();
  EXPECT_EQ(l.listactes.rows(), 1);
  EXPECT_EQ(l.caption(), Fliste::titre_conception + " (0 actes)");
  b.dialogues.verifie_tout_montre();
}

// ---------------------------------------------------------------------------------------------
// Comment zoom.

TEST(ActeZoom, CommentaireActeAllerRetour) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Mariage"));
  f.entete().Comment.setText(QStringLiteral("  vu le registre  "));
  f.entete().Comment.userFocus();
  f.entete().Comment.setSelStart(f.entete().Comment.text().size());
  f.entete().Comment.userKey(vbKeyReturn);
  Fchmemo& z = b.app.form<Fchmemo>();
  EXPECT_EQ(z.Ltitre.caption(), QStringLiteral("Zoom des commentaires acte"));
  // The blanks at both ends are dropped when the zoom opens, and again when the text is given
  // back: the space after folio is gone below, while the line break inside stays.
  EXPECT_EQ(z.contenu.text(), QStringLiteral("vu le registre"));
  z.contenu.setText(QStringLiteral("vu le registre\r\nsecond folio "));
  // Enter in the person comment meanwhile: the act's zoom gives its text back, and the zoom opens on the
  // person comment.
  f.individu().Fraindiv.setVisible(true);
  f.individu().comindiv.setText(QStringLiteral("témoin absent"));
  f.individu().comindiv.userFocus();
  f.individu().comindiv.userKey(vbKeyReturn);
  EXPECT_EQ(f.entete().Comment.text(), QStringLiteral("vu le registre\r\nsecond folio"));
  Fchmemo& zi = b.app.form<Fchmemo>();
  EXPECT_EQ(zi.Ltitre.caption(), QStringLiteral("Zoom des commentaires individu"));
  EXPECT_TRUE(zi.contenu.text().startsWith(QStringLiteral("témoin absent")));
  zi.contenu.setText(QStringLiteral("témoin absent ce jour"));
  zi.Btnfermer.userClick();
  EXPECT_EQ(f.individu().comindiv.text(), QStringLiteral("témoin absent ce jour"));
  EXPECT_FALSE(b.app.isLoaded<Fchmemo>());
}

// the person comment holds 255 characters; the zoom refuses more before writing.
TEST(ActeZoom, CommentaireIndividuTropLong) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Mariage"));
  b.app.action([&b] { Fchmemo::montre(b.app, Zoom::Individu, QString()); });
  Fchmemo& z = b.app.form<Fchmemo>();
  EXPECT_EQ(z.Ltitre.caption(), QStringLiteral("Zoom des commentaires individu"));
  EXPECT_EQ(z.contenu.text(), "");
  // One character over the limit: closing is refused, the window stays loaded and comindiv stays
  // empty. At exactly 255 the text is accepted and written.
  z.contenu.setText(QString(256, QLatin1Char('c')));
  b.dialogues.attend_message(QStringLiteral("Le commentaire de l'individu ne peut dépasser 255 caractères"));
  z.Btnfermer.userClick();
  EXPECT_TRUE(b.app.isLoaded<Fchmemo>());
  EXPECT_EQ(f.individu().comindiv.text(), "");
  z.contenu.setText(QString(255, QLatin1Char('c')));
  z.Btnfermer.userClick();
  EXPECT_EQ(f.individu().comindiv.text().size(), 255);
  b.dialogues.verifie_tout_montre();
}
