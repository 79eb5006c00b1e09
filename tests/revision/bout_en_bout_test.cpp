// An act typed through the entry window, found and corrected through the review window, opened
// again in the entry window by "Voir l'acte migré", and the review window back on closing it;
// the review window drawn offscreen.
#include "ecran/ecran.h"
#include "revue_banc.h"

namespace {

const QString kAixe = QStringLiteral("87001");

// The entry window from the main menu, a baptism typed and stored, the window closed.
void tape_bapteme(BancRevision& b) {
  b.menu().Btnsaisie.userClick();
  Fsaisie& f = b.app.form<Fsaisie>();
  for (int i = 0; i < f.entete().listecom.listCount(); ++i)
    if (f.entete().listecom.list(i).endsWith(QStringLiteral("  ") + kAixe)) f.entete().listecom.userChoose(i);
  if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
  for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
    if (f.entete().listeacte.list(i) == S("Baptême")) f.entete().listeacte.userChoose(i);
  f.entete().dateacte.userFocus();
  f.entete().dateacte.userType(QStringLiteral("12051780"));
  f.entete().heureacte.userFocus();
  b.m.assistance_saisie = QStringLiteral("N");
  f.individu().Pnouvne.userClick();
  for (auto [bouton, prenom] : {std::pair{&f.individu().Enfant, "Jean"}, {&f.individu().Enfpere, "Pierre"}}) {
    bouton->userClick();
    f.individu().Prenom.userFocus();
    f.individu().Prenom.userType(QString::fromLatin1(prenom));
    f.individu().nom.userFocus();
    f.individu().nom.setText(QStringLiteral("Martin"));
  }
  f.individu().Enfautres.userClick();
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  f.Btnfermer.userClick();
  ASSERT_FALSE(b.app.isLoaded<Fsaisie>());
}

TEST(RevisionBoutEnBout, ActeSaisiRetrouveCorrigeEtRevuDansLaSaisie) {
  BancRevision b;
  // A name before "Martin" in the list, so that the reloads select it again.
  acte(*b.base(), QStringLiteral("87001 B17790001"));
  personne(*b.base(), QStringLiteral("87001 B17790001"), domaine::enfant, QStringLiteral("Aubert"));
  b.revue(QStringLiteral("nom")).Btnfermer.userClick();
  tape_bapteme(b);
  const QString clef = QStringLiteral("87001 B17800001");
  ASSERT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE codacte = ?"), {Value(clef)}), 2);

  // Found through the review window and corrected there.
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  // The entry window writes surnames in capitals.
  EXPECT_EQ(BancRevision::items(f.Listeverif), (QStringList{"Aubert", "MARTIN"}));
  f.Listeverif.userChoose(1);
  EXPECT_EQ(f.Nbenr.caption(), QStringLiteral("2"));
  const QString ref = f.Ref.text();
  EXPECT_TRUE(ref.startsWith(clef));
  f.Surnom.setText(QStringLiteral("le Jeune"));
  f.Btnvalider.userClick();
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT surnom FROM individus WHERE ref = ?"), {Value(ref)}),
            QStringLiteral("le Jeune"));

  // Opened in the entry window, with the correction.
  f.Btnaffiche.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fsaisie>());
  Fsaisie& s = b.app.form<Fsaisie>();
  EXPECT_TRUE(s.visible());
  EXPECT_FALSE(f.Btnaffiche.visible());
  EXPECT_EQ(b.app.form<Fsaisie>().acte().clef_acte(), clef);
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT clef FROM transactes")), clef);
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT surnom FROM transindividus WHERE ref = ?"), {Value(ref)}),
            QStringLiteral("le Jeune"));
  EXPECT_EQ(s.entete().dateacte.text(), QStringLiteral("12/05/1780"));
  EXPECT_FALSE(b.app.isLoaded<Fmess>());

  // Changed there; closing stores it and brings the review window back, showing the change.
  s.entete().Notes.userFocus();
  s.entete().Notes.userType(QStringLiteral("revu"));
  s.entete().heureacte.userFocus();
  s.Btnfermer.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM transactes")), 0);
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT notes FROM actes WHERE clef = ?"), {Value(clef)}), QStringLiteral("revu"));
  ASSERT_TRUE(b.app.isLoaded<Fmisajou>());
  EXPECT_EQ(f.Listeverif.listIndex(), 1);
  EXPECT_EQ(f.Notes.text(), QStringLiteral("revu"));
  EXPECT_TRUE(f.Ref.text().startsWith(clef));
}

TEST(RevisionBoutEnBout, VoirLActeRefuseQuandUnActeEstEnCoursDEdition) {
  BancRevue b;
  ligne(*b.base(), QStringLiteral("transactes"), {{"clef", Value("87001 B17800009")}, {"jev", Value(0)}});
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  // A value that nobody carries any more: said so, and no person to open.
  f.Listeverif.addItem(QStringLiteral("Personne"));
  b.dialogues.attend_message(QStringLiteral("Plus aucun individu ne porte la valeur « Personne »"));
  f.Listeverif.userChoose(f.Listeverif.listCount() - 1);
  ASSERT_FALSE(f.Btnaffiche.visible());
  ASSERT_EQ(f.Ref.text(), QString());
  b.dialogues.attend_message(QStringLiteral("Aucun individu n'est affiché : pas d'acte à voir!!"));
  f.Btnaffiche.setVisible(true);
  f.Btnaffiche.userClick();
  b.choisit(QStringLiteral("Dupuy"));
  b.dialogues.attend_message(
      QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir déverser vos actes dans la "
                     "base totale!!!"));
  f.Btnaffiche.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_TRUE(f.Btnaffiche.visible());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
}

TEST(RevisionBoutEnBout, RetourRouvreLaFenetreDeRevisionFermeeEntreTemps) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("surnom"));
  b.choisit(QStringLiteral("le Petit"));
  f.Btnaffiche.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fsaisie>());
  f.userClose();
  ASSERT_FALSE(b.app.isLoaded<Fmisajou>());
  b.app.form<Fsaisie>().Btnfermer.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fmisajou>());
  EXPECT_TRUE(b.f().visible());
  // On its own field (the first value of a list is never selected again by a reload).
  EXPECT_EQ(b.f().champ(), revision::ChampRevue::Surnom);
  EXPECT_EQ(BancRevision::items(b.f().Listeverif).first(), QStringLiteral("le Petit"));
}

TEST(RevisionBoutEnBout, FenetreDeRevisionEnImage) {
  BancRevue b;
  ecran::Ecran ecran;
  ecran.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.choisit(QStringLiteral("Bernard"));
  f.Arpl.setText(QStringLiteral("village"));
  f.Par.setText(QStringLiteral("hameau"));
  ecran.rafraichit();
  // A main window large enough for the whole window (a smaller one scrolls it).
  ecran.montrePrincipale(1100, 800);
  ASSERT_NE(ecran.fenetre(&f), nullptr);
  EXPECT_GT(ecran.photographie(&f, QStringLiteral(LORVANE_BUILD "/revision/fmisajou.png")), 1000);
  for (Form* fo : b.app.forms()) fo->Unload();
  b.app.collect();
  ecran.cachePrincipale();
}

}  // namespace
