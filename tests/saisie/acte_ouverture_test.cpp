#include "acte_banc.h"

TEST(ActeOuverture, BaseVideDeuxListesSansTitre) {
  BancSaisie b;
  Fsaisie& f = b.saisie();
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(f.entete().listecom.visible());
  EXPECT_TRUE(f.entete().listeacte.visible());
  EXPECT_FALSE(f.entete().Ltitre.visible());
  EXPECT_EQ(f.individu().nom.listCount(), 0);
  // Only the three départements of the society in the commune list, every commune for the event.
  for (int i = 0; i < f.entete().listecom.listCount(); ++i) {
    const QString code = f.entete().listecom.list(i).right(5);
    EXPECT_TRUE(code.startsWith("19") || code.startsWith("23") || code.startsWith("87")) << code.toStdString();
  }
  EXPECT_GT(f.entete().liblieuacte.listCount(), f.entete().listecom.listCount());
  b.dialogues.verifie_tout_montre();
}

// Both lists in the order ORDER BY libelle gives, on the template's communes: names that differ by
// accents and capitals, "L'" and "Saint-" ones, and a name borne by several communes (as the table holds them).
TEST(ActeOuverture, CommunesDansLOrdreDeLeursNoms) {
  BancSaisie b;
  Fsaisie& f = b.saisie();
  QStringList toutes, limousin;
  for (auto q = b.m.base_en_cours->openQuery(QStringLiteral("SELECT code, libelle FROM commune ORDER BY libelle"));
       !q->eof(); q->moveNext()) {
    const QString code = q->text(QStringLiteral("code"));
    toutes << q->text(QStringLiteral("libelle")) + QStringLiteral("  ") + code;
    if (code.startsWith(QLatin1String("19")) || code.startsWith(QLatin1String("23")) ||
        code.startsWith(QLatin1String("87")))
      limousin << toutes.back();
  }
  auto items = [](const ListControl& l) {
    QStringList r;
    for (int i = 0; i < l.listCount(); ++i) r << l.list(i);
    return r;
  };
  ASSERT_GT(toutes.size(), 30000);
  EXPECT_EQ(items(f.entete().liblieuacte), toutes);
  EXPECT_EQ(items(f.entete().listecom), limousin);
}

TEST(ActeOuverture, CommuneEtTypeDonnentLeTitre) {
  BancSaisie b;
  Fsaisie& f = b.saisie();
  b.commune(kAixe);
  EXPECT_EQ(f.entete().codeCom.text(), kAixe);
  EXPECT_EQ(f.entete().Lieueven.text(), kAixe);
  EXPECT_FALSE(f.entete().listecom.visible());
  b.type(QStringLiteral("Mariage"));
  EXPECT_EQ(f.entete().Typeacte.text(), "M");
  EXPECT_TRUE(f.entete().Ltitre.visible());
  EXPECT_EQ(f.entete().Ltitre.caption(), QStringLiteral("Relevés des Mariage d'Aixe-sur-Vienne (aucun acte)"));
  EXPECT_TRUE(f.entete().dateacte.hasFocus());
  EXPECT_TRUE(f.individu().Pepoux.visible() && f.individu().Pepouse.visible() && f.individu().Ptemoins.visible());
}

TEST(ActeOuverture, PremierActeEtDernierType) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87085 B17800003", "12/05/1780");
  acte_stocke(*base, "19010 M17810001", "12/05/1781");
  acte_stocke(*base, "87001 M17810001", "12/05/1781");
  base->execute(QStringLiteral("UPDATE Technique SET libelle = 'M' WHERE code = 'dertype'"));
  base->close();
  Fsaisie& f = b.saisie();
  // The act with the lowest key gives the commune; "dertype" the type.
  EXPECT_EQ(f.entete().codeCom.text(), kArgentat);
  EXPECT_EQ(f.entete().Typeacte.text(), "M");
  // The count covers every commune of the base; lower-case or accented initials take " de ".
  EXPECT_EQ(f.entete().Ltitre.caption(), QStringLiteral("Relevés des Mariage d'Argentat-sur-Dordogne 2 (actes)"));
}

TEST(ActeOuverture, DertypeVidePrendLeTypeDuPremierActe) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87085 B17800003", "12/05/1780");
  base->close();
  Fsaisie& f = b.saisie();
  EXPECT_EQ(f.entete().Typeacte.text(), "B");
  EXPECT_EQ(f.entete().Ltitre.caption(), QStringLiteral("Relevés des Baptême de Limoges 1 (actes)"));
}

TEST(ActeOuverture, EntreesDuMenu) {
  BancSaisie b;
  saisie::enregistre_fenetres(b.app, b.m);
  b.demarre();
  EXPECT_TRUE(b.menu().Btnsaisie.enabled());
  EXPECT_TRUE(b.app.form<Fprinc>().saisie.enabled());
  b.app.form<Fprinc>().saisie.userClick();
  EXPECT_TRUE(b.app.isLoaded<Fsaisie>() && b.f().visible());
  b.f().Unload();
  b.menu().Btnsaisie.userClick();
  EXPECT_TRUE(b.f().visible());
}

// "Changer de type d'acte" with an act resumed in the working tables is refused: nothing is
// stored behind the user's back, and the next act typed cannot overwrite it. Once the user has
// stored it with "Ranger l'acte", the type can change.
TEST(ActeOuverture, ActeReprisRangeAvantChangementDeType) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  ActeEssai("87001 M17800001", {{"dateacte", Value("12/05/1780")},
                                {"jev", Value(0)},
                                {"dateven", Value("12/05/1780")},
                                {"lieueven", Value("87001")},
                                {"notaire", Value("repris")}})
      .ecris(*base, ActeEssai::de_travail);
  personne_travail(*base, "87001 M17800001", domaine::epoux, "D'AUBIGNÉ", "Jean");
  base->close();
  Fsaisie& f = b.saisie();
  EXPECT_EQ(f.entete().Notaire.text(), "repris");
  EXPECT_EQ(f.entete().codeCom.text(), kAixe);
  EXPECT_TRUE(f.libacte.text().contains("Jean"));
  EXPECT_EQ(f.entete().Ltitre.caption(), QStringLiteral("Relevés des Mariage d'Aixe-sur-Vienne (aucun acte)"));
  b.dialogues.attend_message(
      QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir faire autre chose!!!"));
  f.btnchanger.userClick();
  EXPECT_EQ(b.compte("actes"), 0);
  EXPECT_EQ(b.compte("transactes"), 1);
  EXPECT_FALSE(f.entete().listeacte.visible());
  EXPECT_EQ(f.entete().Notaire.text(), "repris");
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  f.btnchanger.userClick();
  EXPECT_EQ(b.compte("actes", "clef = '87001 M17800001' AND notaire = 'repris'"), 1);
  EXPECT_EQ(b.compte("individus", "ref = '87001 M178000015'"), 1);
  EXPECT_EQ(b.compte("transactes"), 0);
  EXPECT_TRUE(f.entete().listeacte.visible());
  b.type(QStringLiteral("Baptême"));
  b.date(QStringLiteral("01011781"));
  EXPECT_EQ(b.champ("SELECT clef FROM transactes"), "87001 B17810001");
  EXPECT_EQ(b.compte("transindividus"), 0);
  b.dialogues.verifie_tout_montre();
}

// Closing while the date is being retyped: the working tables keep the act's last complete state.
TEST(ActeOuverture, FermerPendantQueLaDateEstRetapee) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Mariage"));
  b.date(QStringLiteral("12051780"));
  f.entete().dateacte.userDblClick();
  b.dialogues.attend_message(QStringLiteral("Acte incomplet"));
  f.Btnfermer.userClick();
  EXPECT_EQ(b.champ("SELECT dateacte FROM transactes"), "12/05/1780");
  b.dialogues.verifie_tout_montre();
}

// The header's boxes write into the act as they change; "Changer" clears the act's type with its box.
TEST(ActeOuverture, LesCasesDeLEnteteEcriventLActe) {
  BancSaisie b;
  Fsaisie& f = b.saisie();
  b.commune(kAixe);
  b.type(QStringLiteral("Baptême"));
  b.date(QStringLiteral("12051780"), false);
  const saisie::ActeTravail& a = f.acte().entete();
  EXPECT_EQ(a.comacte, kAixe);
  EXPECT_EQ(a.typeacte, "B");
  EXPECT_EQ(a.dateacte, "12/05/1780");
  EXPECT_EQ(a.annee, "1780");
  EXPECT_EQ(a.numero, "1");
  f.entete().Notaire.setText(QStringLiteral("Me Durand"));
  f.entete().cejour.setValue(0);
  EXPECT_EQ(a.notaire, "Me Durand");
  EXPECT_FALSE(a.cejour);
  EXPECT_EQ(f.acte().cle().clef, "87001 B17800001");
  f.entete().heureacte.userFocus();
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  f.btnchanger.userClick();
  EXPECT_TRUE(f.entete().Typeacte.text().isEmpty());
  EXPECT_TRUE(f.acte().type().isEmpty());
  b.dialogues.verifie_tout_montre();
}
