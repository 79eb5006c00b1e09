// Acts typed through the entry window with faults in them, the coherence report asked from the
// main menu through its input box, the faults found on the check window; and the check window
// drawn offscreen in its first-name check and with the report on it.
#include "banc_fenetre_controles.h"
#include "controles/coherence.h"
#include "ecran/ecran.h"

namespace {

void personne_tapee(BancApercu& b, CommandButton& role, const char* prenom, const char* nom) {
  Fsaisie& f = b.f();
  role.userClick();
  b.tape(f.individu().Prenom, QString::fromUtf8(prenom));
  f.individu().nom.userFocus();
  f.individu().nom.setText(QString::fromUtf8(nom));
}

// A marriage whose groom is four years old and whose bride died the day before it, and a
// marriage stored without any person.
void saisies_fautives(BancApercu& b) {
  Fsaisie& f = b.saisie(kLimoges, QStringLiteral("Mariage"));
  b.m.assistance_saisie = QStringLiteral("N");
  b.date(QStringLiteral("02031780"));
  personne_tapee(b, f.individu().Pepoux, "Jean", "MARTIN");
  b.tape(f.individu().nais, QStringLiteral("05071775"));
  personne_tapee(b, f.individu().Pepouse, "Marie", "DURAND");
  b.tape(f.individu().deces, QStringLiteral("01031780"));
  f.individu().Eautres.userClick();
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  b.date(QStringLiteral("03031780"));
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  f.Btnfermer.userClick();
  b.dialogues.verifie_tout_montre();
  ASSERT_FALSE(b.app.isLoaded<Fsaisie>());
  ASSERT_EQ(b.compte("actes"), 2);
}

const QStringList lignes_du_rapport = {
    QString(),
    QString(),
    ligne_acte("M", "03/03/1780", ":    Acte sans individus"),
    ligne_acte("M", "02/03/1780", ":    L'âge d'un des époux est inférieur à 10 ans ", "05/07/1775"),
    ligne_acte("M", "02/03/1780", ":    L'âge d'un des époux est négatif. Il est décédé avant son mariage ",
               "01/03/1780"),
};

TEST(ControlesBoutEnBout, LesFautesTapeesSontSurLaFenetreDeVerification) {
  BancApercu b;
  saisies_fautives(b);
  b.dialogues.attend_saisie(QStringLiteral(" Affichage ou impression? Tapez A pour affichage à l'écran ou I pour "
                                           "Impression papier."),
                            QStringLiteral("A"));
  b.dialogues.attend_message(controles::ControleCoherence::message_anomalies);
  b.menu().Btntests.userClick();
  b.dialogues.verifie_tout_montre();
  ASSERT_TRUE(b.app.isLoaded<Fapercu>());
  EXPECT_EQ(lignes_ecrites(b.apercu().Surface), lignes_du_rapport);
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_EQ(b.app.mousePointer(), 1);

  // The main window's menu item gives the same report on the printer.
  Printers imprimantes;
  auto items = imprimante_enregistreuse(imprimantes);
  b.app.setService<Printers>(&imprimantes);
  b.dialogues.attend_saisie(QStringLiteral(" ou impression?"), QStringLiteral("i"));
  b.dialogues.attend_message(controles::ControleCoherence::message_anomalies);
  b.app.form<Fprinc>().coh.userClick();
  b.dialogues.verifie_tout_montre();
  QStringList imprime;
  bool fin = false;
  for (const auto& i : *items) {
    if (i.kind == RecordingBackend::Item::Text) imprime << i.text;
    fin = fin || i.kind == RecordingBackend::Item::EndDoc;
  }
  EXPECT_EQ(imprime, lignes_du_rapport.mid(2));
  EXPECT_TRUE(fin);
}

TEST(ControlesBoutEnBout, FenetreDeVerificationEnImage) {
  BancApercu b;
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    acte_stocke(*base, "87085 B17800001", "01/01/1780", {{3, "Jeam"}, {1, "Pierre Paul"}, {2, "Mari"}});
    acte_stocke(*base, "87085 M17800001", "02/03/1780", {{5, "Jean"}, {6, "Marie"}});
    base->execute(QStringLiteral("UPDATE individus SET datenais = ? WHERE ref = ?"),
                  {Value("05/07/1775"), Value("87085 M178000015")});
    acte_stocke(*base, "87085 M17800002", "03/03/1780");
    base->close();
  }
  ecran::Ecran ecran;
  ecran.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  b.saisie();
  b.f().Btnfermer.userClick();
  // A main window large enough for the whole window (a smaller one scrolls it).
  ecran.montrePrincipale(1100, 800);

  b.app.action([&b] { controles::verification_prenoms(b.app, b.m); });
  Fapercu& a = b.apercu();
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Jeam"));
  ecran.rafraichit();
  EXPECT_GT(ecran.photographie(&a, QStringLiteral(LORVANE_BUILD "/controles/fapercu_prenoms.png")), 800);
  a.Btnfermer.userClick();

  b.dialogues.attend_saisie(QStringLiteral(" Affichage ou impression?"), QStringLiteral("A"));
  b.dialogues.attend_message(controles::ControleCoherence::message_anomalies);
  b.menu().Btntests.userClick();
  ecran.rafraichit();
  EXPECT_GT(ecran.photographie(&b.apercu(), QStringLiteral(LORVANE_BUILD "/controles/fapercu_coherence.png")), 800);
  for (Form* f : b.app.forms()) f->Unload();
  b.app.collect();
  ecran.cachePrincipale();
}

}  // namespace
