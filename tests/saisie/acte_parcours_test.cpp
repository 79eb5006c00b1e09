#include "acte_banc.h"

namespace {

// Baptisms of two communes and one marriage; dates out of key order; one act marked "D".
std::shared_ptr<Database> base_de_parcours(BancSaisie& b) {
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 B17800001", "12/05/1780",
              {{domaine::enfant, "Jean"}, {domaine::pere_enfant, "Pierre"}, {domaine::mere_enfant, "Marie"}});
  acte_stocke(*base, "87001 B17790001", "01/02/1779", {{domaine::enfant, "Paul"}});
  acte_stocke(*base, "87085 B17800001", "12/05/1780", {{domaine::enfant, "Luc"}});
  acte_stocke(*base, "87001 B17800002", "20/01/1780", {{domaine::enfant, "Marc"}});
  acte_stocke(*base, "87001 B17810001", "03/03/1781", {{domaine::enfant, "Exclu"}}, QStringLiteral("D"));
  acte_stocke(*base, "87001 M17800001", "03/03/1780", {{domaine::epoux, "Epoux"}, {domaine::epouse, "Epouse"}});
  return base;
}

// That base, the window on its baptisms (of a commune when one is given) and the search list open.
Fsaisie& recherche_baptemes(BancSaisie& b, const QString& commune = QString()) {
  base_de_parcours(b)->close();
  Fsaisie& f = b.saisie();
  if (!commune.isEmpty()) b.commune(commune);
  b.type(QStringLiteral("Baptême"));
  f.Btnmodif.userClick();
  return f;
}

}  // namespace

TEST(ActeParcours, DefilementDansLOrdreDesDates) {
  BancSaisie b;
  base_de_parcours(b)->close();
  Fsaisie& f = b.saisie();
  b.type(QStringLiteral("Baptême"));
  // Suivant before anything was shown.
  f.entete().Btnlect.userClick();
  EXPECT_TRUE(f.Pdebut.visible() && f.Psuivant.visible() && f.Pterminer.visible());
  EXPECT_FALSE(f.Btnvalider.visible() || f.entete().Btnlect.visible() || f.Btnmodif.visible());
  b.dialogues.attend_message(QStringLiteral("Pour afficher le suivant, il faut déjà avoir affiché un acte."));
  f.Psuivant.userClick();
  EXPECT_TRUE(f.Psuivant.enabled());
  // Début: the earliest date, across communes; acts marked "D" are left out.
  QStringList vus;
  f.Pdebut.userClick();
  vus << b.f().acte().clef_acte();
  for (int i = 0; i < 4; ++i) {
    f.Psuivant.userClick();
    vus << b.f().acte().clef_acte();
  }
  EXPECT_EQ(vus, (QStringList{"87001 B17790001", "87001 B17800002", "87001 B17800001", "87085 B17800001",
                              "87085 B17800001"}));
  EXPECT_TRUE(f.Btnsupprimer.visible());
  EXPECT_FALSE(f.libacte.text().isEmpty());
  EXPECT_EQ(f.entete().codeCom.text(), kLimoges);  // the window takes the act's commune
  f.Pprecedent.userClick();
  EXPECT_EQ(b.f().acte().clef_acte(), "87001 B17800001");
  f.Pfin.userClick();
  EXPECT_EQ(b.f().acte().clef_acte(), "87085 B17800001");
  // Every move stored the act shown silently: one act in the working tables, nothing said.
  EXPECT_EQ(b.compte("transactes"), 1);
  f.Pterminer.userClick();
  EXPECT_EQ(b.compte("transactes"), 0);
  EXPECT_TRUE(f.entete().Btnlect.visible() && f.Btnvalider.visible() && f.Btnmodif.visible());
  EXPECT_FALSE(f.Pdebut.visible());
  b.dialogues.verifie_tout_montre();
}

TEST(ActeParcours, RefusDuDefilement) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  b.dialogues.attend_message(QStringLiteral("Aucun acte en base!!!"));
  f.entete().Btnlect.userClick();
  b.m.base_en_cours->execute(
      QStringLiteral("INSERT INTO actes (clef, typeacte, dateacte) VALUES ('87001 M17800001', 'M', '01/01/1780')"));
  b.dialogues.attend_message(QStringLiteral("Aucun acte pour ce type d'actes!!!"));
  f.entete().Btnlect.userClick();
  EXPECT_TRUE(f.btnchanger.visible());
  b.date(QStringLiteral("12051780"));
  b.dialogues.attend_message(QStringLiteral("Vous devez sauvegarder l'acte en cours!!!"));
  f.entete().Btnlect.userClick();
  EXPECT_EQ(b.compte("transactes"), 1);
  b.dialogues.verifie_tout_montre();
}

// a key no longer in the browse set loads nothing.
TEST(ActeParcours, CleAfficheeDisparue) {
  BancSaisie b;
  base_de_parcours(b)->close();
  Fsaisie& f = b.saisie();
  b.commune(QStringLiteral("87001"));
  b.type(QStringLiteral("Baptême"));
  b.date(QStringLiteral("12051782"));
  ASSERT_EQ(f.acte().clef_acte(), QStringLiteral("87001 B17820001"));
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  b.m.base_en_cours->execute(QStringLiteral("DELETE FROM actes WHERE clef = '87001 B17820001'"));
  f.entete().Btnlect.userClick();
  b.dialogues.attend_message(QStringLiteral("Pour afficher le précédent, il faut déjà avoir affiché un acte."));
  f.Pprecedent.userClick();
  EXPECT_EQ(b.compte("transactes"), 0);
  EXPECT_TRUE(f.libacte.text().isEmpty());
  b.dialogues.verifie_tout_montre();
}

TEST(ActeParcours, ListeDeRecherche) {
  BancSaisie b;
  Fsaisie& f = recherche_baptemes(b);
  EXPECT_EQ(f.Cepoux.caption(), QStringLiteral("Nouveau-né"));
  EXPECT_EQ(f.Cepoux.width(), 1800);
  EXPECT_FALSE(f.Cepouse.visible());
  ASSERT_EQ(f.listemodif.listCount(), 4);
  // By name: the marked act is left out; parents joined by key.
  EXPECT_EQ(f.listemodif.list(0),
            QStringLiteral("D'Aubigné Jean - Parents: D'Aubigné Pierre et D'Aubigné Marie - 12/05/1780"));
  // By date: date first.
  f.Cdat.userClick();
  EXPECT_EQ(f.Cepoux.value(), 0);
  EXPECT_EQ(f.listemodif.list(0), QStringLiteral("01/02/1779 - D'Aubigné Paul"));
  EXPECT_EQ(f.listeclef.list(0), "87001 B17790001");
  f.listemodif.userChoose(1);
  EXPECT_EQ(b.f().acte().clef_acte(), "87001 B17800002");
  EXPECT_EQ(f.entete().dateacte.text(), "20/01/1780");
  EXPECT_TRUE(f.Btnsupprimer.visible());
  EXPECT_FALSE(f.listemodif.visible() || f.Cdat.visible() || f.btnchanger.visible());
  EXPECT_TRUE(f.libacte.text().contains("Marc"));
  EXPECT_TRUE(
      f.entete().Ltitre.caption().startsWith(QStringLiteral("Relevés des Baptême d'Aixe-sur-Vienne 5 (actes)")));
  b.dialogues.verifie_tout_montre();
}

TEST(ActeParcours, ListeDesUnions) {
  BancSaisie b;
  base_de_parcours(b)->close();
  Fsaisie& f = b.saisie();
  b.type(QStringLiteral("Mariage"));
  f.Btnmodif.userClick();
  ASSERT_EQ(f.listemodif.listCount(), 1);
  EXPECT_EQ(f.listemodif.list(0), QStringLiteral("D'Aubigné Epoux avec D'Aubigné Epouse - 03/03/1780"));
  f.Cepouse.userClick();
  EXPECT_EQ(f.listemodif.list(0), QStringLiteral("D'Aubigné Epouse et D'Aubigné Epoux - 03/03/1780"));
  f.Btnannuler.userClick();
  EXPECT_TRUE(f.btnchanger.visible());
  EXPECT_FALSE(f.Cepouse.visible());
}

// Loading another act while one is in the working tables is refused: nothing is stored behind
// the user's back, and the act typed stays in the working tables and on screen.
TEST(ActeParcours, ChargementRefuseAvecUnActeEnCours) {
  BancSaisie b;
  Fsaisie& f = recherche_baptemes(b, kAixe);
  b.date(QStringLiteral("01061782"));  // a new act typed meanwhile
  f.Cepoux.userClick();
  f.Cepoux.userClick();
  b.dialogues.attend_message(
      QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir faire autre chose!!!"));
  f.listemodif.userChoose(0);
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17820001'"), 0);
  EXPECT_EQ(b.compte("transactes"), 1);
  EXPECT_EQ(b.champ("SELECT clef FROM transactes"), "87001 B17820001");
  EXPECT_EQ(f.entete().dateacte.text(), "01/06/1782");
  b.dialogues.verifie_tout_montre();
}

TEST(ActeParcours, ChargementRefuseQuandLeRangementEstRefuse) {
  BancSaisie b;
  Fsaisie& f = recherche_baptemes(b, kAixe);
  b.date(QStringLiteral("01061782"));
  f.entete().Notes.setText(QString(201, QLatin1Char('n')));  // past the column, written by code
  // Leaving the hour for the sort box saves (refused); the load is refused as well.
  b.dialogues.attend_message(QStringLiteral("Le champ notes contient 201 caractères"));
  f.Cdat.userClick();
  b.dialogues.attend_message(
      QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir faire autre chose!!!"));
  f.listemodif.userChoose(0);
  EXPECT_EQ(b.champ("SELECT clef FROM transactes"), "87001 B17820001");
  EXPECT_EQ(b.compte("transactes"), 1);
  EXPECT_EQ(f.entete().dateacte.text(), "01/06/1782");
  b.dialogues.verifie_tout_montre();
}

// a date remembered for the act shown never deletes another act.
TEST(ActeParcours, AncienneDateOublieeAuChargement) {
  BancSaisie b;
  Fsaisie& f = recherche_baptemes(b);
  f.Cdat.userClick();
  f.listemodif.userChoose(0);  // 01/02/1779
  f.entete().dateacte.userDblClick();
  EXPECT_EQ(b.f().acte().ancienne_date(), "01/02/1779");
  b.date(QStringLiteral("01021779"));
  b.dialogues.attend_message(QStringLiteral("Vous voulez vraiment supprimer cet acte???"), vbYes);
  b.dialogues.attend_message(QStringLiteral("acte supprimé!!"));
  f.Btnsupprimer.userClick();
  EXPECT_TRUE(b.f().acte().ancienne_date().isEmpty());
  f.Btnmodif.userClick();
  f.listemodif.userChoose(1);  // 12/05/1780, another year
  EXPECT_EQ(b.compte("actes", "clef = ?", {Value(b.f().acte().clef_acte())}), 1);
  EXPECT_EQ(b.compte("actes"), 5);
  b.dialogues.verifie_tout_montre();
}

TEST(ActeParcours, ReDaterDansUneAutreAnnee) {
  BancSaisie b;
  Fsaisie& f = recherche_baptemes(b);
  f.Cdat.userClick();
  f.listemodif.userChoose(0);  // 87001 B17790001
  f.entete().dateacte.userDblClick();
  b.date(QStringLiteral("02021782"));
  // The persons of the working copy follow the new key; the stored act stays under its own until it is stored,
  // then moves there with its persons.
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17790001'"), 1);
  EXPECT_EQ(b.champ("SELECT clef FROM transactes"), "87001 B17820001");
  EXPECT_EQ(b.champ("SELECT ref FROM transindividus"), "87001 B178200013");
  b.dialogues.attend_message(QStringLiteral("acte rangé"));
  f.Btnvalider.userClick();
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17790001'"), 0);
  EXPECT_EQ(b.compte("individus", "codacte = '87001 B17790001'"), 0);
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17820001' AND annee = '1782' AND numero = 1"), 1);
  EXPECT_EQ(b.compte("individus", "ref = '87001 B178200013'"), 1);
}

// an event after the act, or a republican event date the calendar lacks, stays.
TEST(ActeParcours, DateEvenementConserveeAuChargement) {
  struct Cas {
    const char* dateven;
    const char* attendu;
    const char* jev;
  };
  const Cas cas[] = {{"11/03/1790", "11/03/1790", "1"},
                     {"15/03/1790", "15/03/1790", "999999"},
                     {"11031790", "11/03/1790", "1"},
                     {"31/VD/AN03", "31/VD/AN03", "999999"},
                     {"../03/1790", "../03/1790", "999999"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.dateven);
    BancSaisie b;
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    acte_stocke(*base, "87001 M17900001", "12/03/1790", {{domaine::epoux, "Jean"}});
    base->execute(QStringLiteral("UPDATE actes SET dateven = ?"), {Value(QString::fromUtf8(c.dateven))});
    base->close();
    Fsaisie& f = b.saisie();
    f.Btnmodif.userClick();
    f.listemodif.userChoose(0);
    EXPECT_EQ(f.entete().dateven.text(), QString::fromUtf8(c.attendu));
    EXPECT_EQ(f.entete().jev.text(), QString::fromUtf8(c.jev));
    EXPECT_EQ(b.champ("SELECT dateven FROM transactes"), QString::fromUtf8(c.attendu));
    b.dialogues.verifie_tout_montre();
  }
}

// a date that is no date sorts last instead of failing.
TEST(ActeParcours, DateIlliblePlaceeEnDernier) {
  BancSaisie b;
  auto base = base_de_parcours(b);
  base->execute(QStringLiteral("UPDATE actes SET dateacte = 'vers 1700' WHERE clef = '87001 B17790001'"));
  base->close();
  Fsaisie& f = b.saisie();
  b.type(QStringLiteral("Baptême"));
  f.Btnmodif.userClick();
  f.Cdat.userClick();
  ASSERT_EQ(f.listeclef.listCount(), 4);
  EXPECT_EQ(f.listeclef.list(3), "87001 B17790001");
  f.Btnannuler.userClick();
  f.entete().Btnlect.userClick();
  // Loading it says the date is none.
  b.dialogues.attend_message(b.m.mess_date_calendrier);
  f.Pfin.userClick();
  EXPECT_EQ(b.champ("SELECT clef FROM transactes"), "87001 B17790001");
}

// An act shown by the browse that another program deletes: storing it asks first, and "Non" leaves it in
// the working tables only; an act of the search list gone since it was listed is said gone.
TEST(ActeParcours, ActeDisparuDepuisSonAffichage) {
  BancSaisie b;
  base_de_parcours(b)->close();
  Fsaisie& f = b.saisie();
  b.type(QStringLiteral("Baptême"));
  f.entete().Btnlect.userClick();
  f.Pdebut.userClick();
  ASSERT_EQ(f.acte().clef_acte(), QStringLiteral("87001 B17790001"));
  b.m.base_en_cours->execute(QStringLiteral("DELETE FROM actes WHERE clef = '87001 B17790001'"));
  const QString question = QStringLiteral(
      "L'acte 87001 B17790001 n'est plus dans la base : un autre programme ou une autre fenêtre l'a supprimé ou "
      "déplacé depuis qu'il est affiché. Voulez-vous le ranger quand même ?");
  b.dialogues.attend_message(question, vbNo);
  f.Psuivant.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.dialogues.boites().back().boutonDefaut, 2);
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17790001'"), 0);
  EXPECT_EQ(b.compte("transactes", "clef = '87001 B17790001'"), 1);
  b.dialogues.attend_message(question, vbYes);
  f.Psuivant.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("actes", "clef = '87001 B17790001'"), 1);
  EXPECT_EQ(f.acte().clef_acte(), QStringLiteral("87001 B17800002"));
  // Loading an act whose key is gone shows nothing of it.
  f.Pterminer.userClick();
  b.app.action([&] {
    b.dialogues.attend_message(
        QStringLiteral("L'acte 87001 B17990009 n'est plus dans la base : un autre programme ou une autre fenêtre l'a "
                       "supprimé ou déplacé depuis qu'il a été listé."));
    EXPECT_FALSE(f.montre_acte_range(QStringLiteral("87001 B17990009")));
  });
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("transactes"), 0);
}
