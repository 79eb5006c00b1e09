/*
 * Drives the act entry window with clicks, typing and focus moves, then reads the tables to see
 * what was written. Leaving a field such as the hour or the notes saves the act into the working
 * tables transactes and transindividus; Btnvalider then stores it in actes and individus and
 * empties the working tables. The focus moves are therefore real steps of a test, since they
 * trigger the saves. Message boxes are queued with attend_message before the action that raises
 * them, and the tests that queue any then call verifie_tout_montre.
 */
#include "acte_banc.h"
#include "demarrage/tables_actes.h"

namespace {

// A baptism of Aixe typed in the window: date, hour, two persons; left unstored.
void tape_bapteme(BancSaisie& b, const QString& date = QStringLiteral("12051780")) {
  Fsaisie& f = b.f();
  b.date(date);
  b.tape(f.entete().heureacte, QStringLiteral("10"));
  personne(f, domaine::enfant, QStringLiteral("D'Aubigné"), QStringLiteral("Jean"));
  // The same boxes serve one person after another, so the focus moves on here to save the child
  // before the father is typed over him. The callers count on finding two rows in transindividus.
  f.entete().Notaire.userFocus();
  personne(f, domaine::pere_enfant, QStringLiteral("D'Aubigné"), QStringLiteral("Pierre"));
  f.entete().Notes.userFocus();
  f.entete().heureacte.userFocus();
}

}  // namespace

TEST(ActeRangement, SauveEtRange) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  tape_bapteme(b);
  EXPECT_EQ(b.compte("transactes"), 1);
  EXPECT_EQ(b.compte("transindividus"), 2);
  // The key is the commune, a space, the type letter, the year and the number on four figures:
  // 87001, B, 1780, 0001.
  EXPECT_EQ(b.champ("SELECT clef FROM transactes"), "87001 B17800001");
  EXPECT_TRUE(f.libacte.text().contains("Jean")) << f.libacte.text().toStdString();
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17800001'"), 1);
  EXPECT_EQ(b.compte("individus", "codacte = '87001 B17800001'"), 2);
  EXPECT_EQ(b.compte("transactes"), 0);
  EXPECT_EQ(b.compte("transindividus"), 0);
  EXPECT_TRUE(b.champ("SELECT libacte FROM actes").isEmpty());  // composed by the export, not stored here
  EXPECT_EQ(b.champ("SELECT heureacte FROM actes"), "10");
  // The window is ready for the next act: the date is empty, unlocked and focused, while the
  // commune and type stay, as the B and the title show.
  EXPECT_EQ(f.entete().dateacte.text(), "");
  EXPECT_FALSE(f.entete().dateacte.locked());
  EXPECT_TRUE(f.entete().dateacte.hasFocus());
  EXPECT_EQ(f.entete().Typeacte.text(), "B");
  EXPECT_EQ(f.entete().Ltitre.caption(), QStringLiteral("Relevés des Baptême d'Aixe-sur-Vienne 1 (actes)"));
  // The next act of the year takes the next number.
  b.date(QStringLiteral("13051780"), false);
  EXPECT_EQ(f.entete().Numero.text(), "2");
  b.dialogues.verifie_tout_montre();
}

// Both ways to save stop on the empty date, each with its own message: the store button, and
// Psauver_Click called directly.
TEST(ActeRangement, SansDateRienARanger) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  b.dialogues.attend_message(QStringLiteral("Vous n'avez pas d'acte à sauvegarder car pas de date d'acte de saisie"));
  f.Btnvalider.userClick();
  EXPECT_EQ(b.compte("actes"), 0);
  b.dialogues.attend_message(QStringLiteral("pas de date acte saisie"));
  f.entete().Psauver_Click();
  b.dialogues.verifie_tout_montre();
}

// a refused save stores nothing, clears nothing and reports nothing.
TEST(ActeRangement, SauvegardeRefuseeRienNEstRange) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  tape_bapteme(b);
  personne(f, domaine::enfant, QStringLiteral("D'Aubigné"), QStringLiteral("Jean"));
  f.individu().comindiv.setText(QString(300, QLatin1Char('x')));  // written by code past the column's 255
  // Leaving the hour saves (refused), then the store saves again (refused).
  b.dialogues.attend_message(
      QStringLiteral("Le champ comment contient 300 caractères alors qu'il n'en accepte que 255"));
  b.dialogues.attend_message(QStringLiteral("Le champ comment contient 300 caractères"));
  f.Btnvalider.userClick();
  EXPECT_EQ(b.compte("actes"), 0);
  // The working row written by the earlier saves survives both refusals, and the date and the long
  // comment stay on screen, so nothing has to be typed again.
  EXPECT_EQ(b.compte("transactes"), 1);
  EXPECT_EQ(f.entete().dateacte.text(), "12/05/1780");
  EXPECT_EQ(f.individu().comindiv.text().size(), 300);
  // Typindiv 3 is the child: his row keeps the empty comment of the first save, not a text cut to
  // 255.
  EXPECT_EQ(b.champ("SELECT comment FROM transindividus WHERE typindiv = 3"), "");
  b.dialogues.verifie_tout_montre();
}

TEST(ActeRangement, SuppressionAvecConfirmation) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 B17800001", "12/05/1780", {{domaine::enfant, "Jean"}, {domaine::pere_enfant, "Pierre"}});
  acte_stocke(*base, "87001 B17800002", "13/05/1780", {{domaine::enfant, "Paul"}});
  base->close();
  Fsaisie& f = b.saisie();
  f.Btnmodif.userClick();
  ASSERT_EQ(f.listemodif.listCount(), 2);
  f.listemodif.userChoose(0);
  EXPECT_EQ(b.f().acte().clef_acte(), "87001 B17800001");
  EXPECT_TRUE(f.Btnsupprimer.visible());
  // A person stored but not in the working copy goes too.
  b.m.base_en_cours->execute(QStringLiteral("DELETE * FROM transindividus WHERE typindiv = 1"));
  b.dialogues.attend_message(QStringLiteral("Vous voulez vraiment supprimer cet acte???"), vbNo);
  f.Btnsupprimer.userClick();
  EXPECT_EQ(b.compte("actes"), 2);
  EXPECT_EQ(f.entete().dateacte.text(), "12/05/1780");
  b.dialogues.attend_message(QStringLiteral("Vous voulez vraiment supprimer cet acte???"), vbYes);
  b.dialogues.attend_message(QStringLiteral("acte supprimé!! tans pis!!"));
  f.Btnsupprimer.userClick();
  EXPECT_EQ(b.compte("actes"), 1);
  // Zero here means the deletion of the stored persons does not depend on the working copy, where
  // one of the two was missing.
  EXPECT_EQ(b.compte("individus", "codacte = '87001 B17800001'"), 0);
  EXPECT_EQ(b.compte("transactes"), 0);
  EXPECT_EQ(f.entete().dateacte.text(), "");
  EXPECT_FALSE(f.Btnsupprimer.visible());
  EXPECT_TRUE(f.entete().Btnlect.visible() && f.Btnvalider.visible() && f.Btnmodif.visible() && f.btnchanger.visible());
  b.dialogues.verifie_tout_montre();
}

TEST(ActeRangement, CejourEtTemoins) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Naissance"));
  b.date(QStringLiteral("12031800"));
  f.entete().cejour.userClick();
  f.entete().heureacte.userFocus();
  EXPECT_EQ(b.champ("SELECT cejour FROM transactes"), "O");
  // From here jev holds 1 while the box is shown and ticked by code. The save still writes N, so
  // jev wins over the tick; with jev untouched, a ticked box gave O above.
  f.entete().jev.setText(QStringLiteral("1"));
  f.entete().cejour.setVisible(true);
  f.entete().cejour.setValue(1);
  f.entete().heureacte.userFocus();
  f.entete().Notes.userFocus();
  EXPECT_EQ(b.champ("SELECT cejour FROM transactes"), "N");
}

// dertem emptied by the export grows again up to twenty rows, then drops the oldest.
TEST(ActeRangement, VingtDerniersTemoins) {
  BancSaisie b;
  Fsaisie& f = b.saisie();
  b.m.base_en_cours->execute(QStringLiteral("DELETE * FROM dertem"));
  b.commune(kAixe);
  b.type(QStringLiteral("Mariage"));
  b.date(QStringLiteral("12031780"));
  // Roles 12 to 31 are witnesses 1 to 20, so i = 0 fills the first witness and i = 19 the last.
  // Each turn moves the focus to save that person before the next one replaces him.
  for (int i = 0; i < 20; ++i) {
    personne(f, 12 + i, QStringLiteral("Temoin"), QStringLiteral("T%1").arg(i));
    f.entete().heureacte.userFocus();
    f.entete().Notes.userFocus();
  }
  EXPECT_EQ(b.compte("dertem"), 20);
  // The same names again: unchanged; another case: a new witness.
  personne(f, domaine::role_temoin(20), QStringLiteral("Temoin"), QStringLiteral("T5"));
  f.entete().heureacte.userFocus();
  EXPECT_EQ(b.champ("SELECT prenom FROM dertem ORDER BY code"), "T0");
  // A new surname with a known first name counts as another witness. That makes twenty-one, so the
  // oldest row, T0, is dropped and T1 now has the lowest code.
  personne(f, domaine::role_temoin(20), QStringLiteral("Autre"), QStringLiteral("T5"));
  f.entete().Notes.userFocus();
  EXPECT_EQ(b.compte("dertem"), 20);
  EXPECT_EQ(b.champ("SELECT prenom FROM dertem ORDER BY code"), "T1");
  EXPECT_EQ(b.champ("SELECT nom FROM dertem ORDER BY code DESC"), "AUTRE");  // surnames in capitals
  // The reference is the act key followed directly by the role: 87001 M17800001 and 31, the
  // twentieth witness.
  EXPECT_EQ(b.champ("SELECT reft FROM dertem ORDER BY code DESC"), "87001 M1780000131");
  // A godparent never enters the list.
  personne(f, domaine::parrain, QStringLiteral("Parrain"), QStringLiteral("Jacques"));
  f.entete().heureacte.userFocus();
  EXPECT_EQ(b.compte("dertem", "nom = 'Parrain'"), 0);
}

TEST(ActeRangement, PrenomVideEffacePersonne) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  tape_bapteme(b);
  // The father was saved by tape_bapteme; clearing his first name now asks for his removal instead
  // of changing his row.
  personne(f, domaine::pere_enfant, QStringLiteral("D'Aubigné"), QString());
  b.dialogues.attend_message(QStringLiteral("Attention cet individu va être effacé!!!. Voulez vous continuer ?"), vbNo);
  f.entete().Notes.userFocus();
  // After a no, both rows stay but the first name on screen is still empty, so the next focus move
  // asks the same question again.
  EXPECT_EQ(b.compte("transindividus"), 2);
  b.dialogues.attend_message(QStringLiteral("Attention cet individu va être effacé!!!. Voulez vous continuer ?"),
                             vbYes);
  f.entete().heureacte.userFocus();
  EXPECT_EQ(b.compte("transindividus"), 1);
  b.dialogues.verifie_tout_montre();
}

TEST(ActeRangement, LieuLibreLEmporteSurLeCode) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  b.date(QStringLiteral("12051780"));
  personne(f, domaine::enfant, QStringLiteral("D'Aubigné"), QStringLiteral("Jean"));
  // A place code and a free text are given together. The free text is kept and the code is stored
  // as 0, not 42; an emptied trade code is stored as 0 too.
  f.individu().codelieunais.setText(QStringLiteral("42"));
  f.individu().librenais.setText(QStringLiteral("au moulin"));
  f.individu().codemetier.setText(QString());
  f.entete().Notes.userFocus();
  EXPECT_EQ(b.champ("SELECT lieunais FROM transindividus"), "0");
  EXPECT_EQ(b.champ("SELECT librenais FROM transindividus"), "au moulin");
  EXPECT_EQ(b.champ("SELECT metier FROM transindividus"), "0");
}

TEST(ActeRangement, MarqueDeVerification) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Mariage"));
  f.verif.setVisible(true);  // administrator mode
  b.date(QStringLiteral("12051780"));
  f.verif.userClick();
  f.entete().Notes.userFocus();
  f.entete().heureacte.userFocus();  // leaving the notes saves
  EXPECT_EQ(b.champ("SELECT actif FROM transactes"), "P");
  EXPECT_EQ(b.champ("SELECT libelle FROM Technique WHERE code = 'verifacte'"), "O");
  // Unticking never removes a mark already written.
  f.verif.userClick();
  f.entete().Notes.userFocus();
  f.entete().heureacte.userFocus();
  EXPECT_EQ(b.champ("SELECT actif FROM transactes"), "P");
  // A partially extracted commune forbids marking.
  b.m.base_en_cours->execute(QStringLiteral("UPDATE transactes SET actif = Null"));
  // A range of years in this row, where the tick had left O, is what tells the save that the
  // commune is only partly extracted.
  b.m.base_en_cours->execute(QStringLiteral("UPDATE Technique SET libelle = '1780-1790' WHERE code = 'verifacte'"));
  f.verif.userClick();
  b.dialogues.attend_message(
      QStringLiteral("Vous ne pouvez pas marquer un acte pour vérification sur une commune partiellement extraite."));
  f.entete().Notes.userFocus();
  f.entete().heureacte.userFocus();
  // The refused mark is taken off the screen too: the box returns to 0, and actif stays Null, read
  // here as an empty text.
  EXPECT_EQ(f.verif.value(), 0);
  EXPECT_EQ(b.champ("SELECT actif FROM transactes"), "");
  b.dialogues.verifie_tout_montre();
}

// A person typed without a first name is not kept, and the user is told before it goes: "Non" (the
// default) keeps it on screen and stores nothing, "Oui" stores the act without it. A role opened and
// left as it opened (its surname proposed from the father's) asks nothing.
TEST(ActeRangement, PersonneSansPrenomSignaleeAvantDePartir) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  b.date(QStringLiteral("12051780"));
  f.individu().Pnouvne.userClick();
  f.individu().Enfpere.userClick();
  b.tape(f.individu().Prenom, QStringLiteral("Pierre"));
  b.tape(f.individu().nom, QStringLiteral("Vergne"));
  f.individu().Enfant.userClick();
  // Makes sure a surname was proposed; with an empty box, the next click would pass without a
  // question for the wrong reason.
  ASSERT_FALSE(f.individu().nom.text().isEmpty());
  f.individu().Enfmere.userClick();
  // Typing a surname is what separates the mother from the child left as opened: something would
  // now be lost, so the question is due.
  b.tape(f.individu().nom, QStringLiteral("Martin"));
  const QString question = QString::fromUtf8(
      "Attention : cet individu n'a pas de prénom. Un individu sans prénom n'est pas conservé : ce que vous avez "
      "tapé pour lui sera perdu.\r\nVoulez-vous continuer sans lui ?");
  b.dialogues.attend_message(question, vbNo);
  f.Btnvalider.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.dialogues.boites().back().boutonDefaut, 2);
  EXPECT_EQ(b.compte("actes"), 0);
  EXPECT_TRUE(f.individu().Fraindiv.visible());
  EXPECT_EQ(f.individu().codetypeindiv.text(), QString::number(domaine::mere_enfant));
  EXPECT_FALSE(f.individu().nom.text().isEmpty());
  EXPECT_TRUE(f.individu().Prenom.hasFocus());
  // Another role button asks too.
  b.dialogues.attend_message(question, vbNo);
  f.individu().Enfpar.userClick();
  EXPECT_EQ(f.individu().codetypeindiv.text(), QString::number(domaine::mere_enfant));
  b.dialogues.attend_message(question, vbYes);
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("actes"), 1);
  // Only Pierre is stored: the mother was given up with yes, and the child, opened but never
  // filled in, is not kept either.
  EXPECT_EQ(b.compte("individus"), 1);
  EXPECT_EQ(b.compte("individus", QStringLiteral("prenom = 'Pierre'")), 1);
}

// The title's count follows the acts whatever window adds, deletes or retypes them, as each commit tells it.
TEST(ActeRangement, LeTitreSuitLesActesEcritsAilleurs) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  const Label& titre = f.entete().Ltitre;
  ASSERT_EQ(titre.caption(), QStringLiteral("Relevés des Baptême d'Aixe-sur-Vienne (aucun acte)"));
  Database& base = *b.m.base_en_cours;
  // Three acts are committed in one action, outside the window's own save. The title counts two,
  // since the marriage is not of the type shown.
  b.app.action([&] {
    ajoute_acte(base, QStringLiteral("87001 B17800001"));
    ajoute_acte(base, QStringLiteral("87001 B17800002"));
    ajoute_acte(base, QStringLiteral("87001 M17800001"));
  });
  EXPECT_EQ(titre.caption(), QStringLiteral("Relevés des Baptême d'Aixe-sur-Vienne 2 (actes)"));
  b.app.action(
      [&] { demarrage::supprime_actes(base, demarrage::ActesChoisis::cle(QStringLiteral("87001 B17800002"))); });
  EXPECT_EQ(titre.caption(), QStringLiteral("Relevés des Baptême d'Aixe-sur-Vienne 1 (actes)"));
  // Only the typeacte column changes; the key keeps its M. The count still rises from 1 to 2, so
  // it goes by the column, not by the letter in the key.
  b.app.action([&] { base.execute(QStringLiteral("UPDATE actes SET typeacte = 'B' WHERE clef = '87001 M17800001'")); });
  EXPECT_EQ(titre.caption(), QStringLiteral("Relevés des Baptême d'Aixe-sur-Vienne 2 (actes)"));
}
