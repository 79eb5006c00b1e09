// A button that replaces, swaps or empties the local base settles every open window first and closes
// those that read the base that left: the act typed in the entry window lands in the working tables of
// its own commune's base, never in the next one.
#include "administration/banc_administration.h"
#include "administration/enregistrement.h"
#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "controles/fapercu.h"
#include "controles/lanceurs.h"
#include "demarrage/frestaur.h"
#include "programme/commune_tapee.h"
#include "revision/enregistrement.h"
#include "revision/fmisajou.h"

namespace {

const QString kAmbazac = QStringLiteral("87002");
const QString kTerminee = QStringLiteral("Opération terminée!! A bientôt!!");
const QString kActeEnCours =
    QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir faire autre chose!!!");

struct BancBases : BancCommuneTapee {
  BancBases() {
    controles::enregistre_fenetres(app, m);
    revision::enregistre_fenetres(app, m);
    administration::enregistre_fenetres(app, m);
  }
  // Four baptisms of Ambazac typed and stored, the entry window closed.
  void quatre_actes() {
    saisie(kAmbazac, QStringLiteral("Baptême"));
    bapteme("02021760", "Jean", "Pierre", "Marie", "Faure");
    bapteme("03031760", "Anne", "Louis", "Rose", "Blanc");
    bapteme("04041760", "Paul", "Jacques", "Jeanne", "Roux");
    bapteme("05051760", "Marc", "Léonard", "Catherine", "Lage");
    f().Btnfermer.userClick();
    ASSERT_EQ(compte("actes"), 4);
  }
  // A baptism begun in the entry window, not stored: its date and its child.
  void acte_commence() {
    menu().Btnsaisie.userClick();
    date(QStringLiteral("01061761"));
    f().individu().Pnouvne.userClick();
    f().individu().Enfant.userClick();
    tape(f().individu().Prenom, QStringLiteral("Louis"));
    f().individu().nom.userFocus();
    f().individu().nom.setText(QStringLiteral("MARTIN"));
  }
  // The dialog of the menu's button, the file chosen, the operation run to its end.
  void dialogue(CommandButton& bouton, const QString& fichier) {
    bouton.userClick();
    Frestaur& d = app.form<Frestaur>();
    d.ficsel.setText(fichier);
    d.Btnouvrir.userClick();
    app.advanceClock(65000);
  }
  qint64 compte_dans(const QString& base, const QString& table) {
    auto b = ouvre(base);
    const qint64 n = b->scalar(QStringLiteral("SELECT Count(*) FROM ") + table).toLong();
    b->close();
    return n;
  }
};

// Four acts, a backup of another commune, and the review window on the surnames with "FAURE" chosen.
Fmisajou& revue_sur_faure(BancBases& b) {
  b.quatre_actes();
  b.copie_modele(QStringLiteral("sauve/LO87003.mdb"));
  b.app.action([&b] { Fmisajou::montre(b.app, revision::ChampRevue::Nom); });
  Fmisajou& r = b.app.form<Fmisajou>();
  r.Listeverif.userChoose(BancSaisie::item(r.Listeverif, QStringLiteral("FAURE")));
  return r;
}

}  // namespace

TEST(ChangementDeBase, ChangerDeCommuneSousLaSaisie) {
  BancBases b;
  b.quatre_actes();
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().Btnsauve, QStringLiteral("LO87002.mdb"));
  b.copie_modele(QStringLiteral("sauve/LO87003.mdb"));
  b.acte_commence();

  // The act on screen goes to the working tables of Ambazac's base, saved as its backup; the entry window
  // is gone before the base is replaced.
  b.dialogues.attend_message(kTerminee);
  b.menu().btnchcom.userClick();
  Frestaur& d = b.app.form<Frestaur>();
  d.ficsel.setText(QStringLiteral("LO87003.mdb"));
  d.Btnouvrir.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
  b.app.advanceClock(65000);
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("actes"), 0);
  EXPECT_EQ(b.compte("transactes"), 0);
  EXPECT_EQ(b.compte_dans(QStringLiteral("sauve/LO87002.mdb"), QStringLiteral("actes")), 4);
  EXPECT_EQ(b.compte_dans(QStringLiteral("sauve/LO87002.mdb"), QStringLiteral("transactes")), 1);
  EXPECT_EQ(b.compte_dans(QStringLiteral("sauve/LO87002.mdb"), QStringLiteral("transindividus")), 1);

  // Back to Ambazac: the act begun comes back in the entry window.
  b.dialogues.attend_message(QStringLiteral("La restauration va irrémèdiablement écraser la base existante"), vbYes);
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().Btnrestaure, QStringLiteral("LO87002.mdb"));
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("actes"), 4);
  b.menu().Btnsaisie.userClick();
  EXPECT_EQ(b.f().entete().dateacte.text(), QStringLiteral("01/06/1761"));
  EXPECT_EQ(b.f().entete().codeCom.text(), kAmbazac);
  EXPECT_EQ(b.champ(QStringLiteral("SELECT nom FROM transindividus")), QStringLiteral("MARTIN"));
}

TEST(ChangementDeBase, RestaurationRefuseeAvecUnActeEnCours) {
  BancBases b;
  b.quatre_actes();
  b.copie_modele(QStringLiteral("sauve/LO87003.mdb"));
  b.acte_commence();
  b.dialogues.attend_message(kActeEnCours +
                             QStringLiteral("\r\nL'acte en cours d'édition : Baptême du 01/06/1761, commune Ambazac "
                                            "(87002). Il est repris dans « Saisie des actes » : terminez-le puis "
                                            "« Ranger l'acte »."));
  b.dialogue(b.menu().Btnrestaure, QStringLiteral("LO87003.mdb"));
  b.dialogues.verifie_tout_montre();
  // Nothing replaced; the act is kept in the working tables, the entry window still shows it.
  EXPECT_EQ(b.compte("actes"), 4);
  EXPECT_EQ(b.compte("transactes"), 1);
  EXPECT_TRUE(b.app.isLoaded<Fsaisie>());
  EXPECT_EQ(b.f().individu().Prenom.text(), QStringLiteral("Louis"));
}

TEST(ChangementDeBase, ViderFermeLesFenetresOuRefuseUnActeEnCours) {
  BancBases b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  b.quatre_actes();
  // The administration window first, then the entry window with an act begun.
  b.menu().C87.userClick();
  b.menu().Btnlecture.userClick();
  Fmanip& f = b.app.form<Fmanip>();
  EXPECT_EQ(b.menu().Lcomencours.caption(), QStringLiteral("En cours: Ambazac"));
  b.acte_commence();
  b.dialogues.attend_message(kActeEnCours);
  f.Btnvider.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("actes"), 4);
  EXPECT_EQ(b.compte("transactes"), 1);
  EXPECT_TRUE(b.app.isLoaded<Fsaisie>());

  // The act stored, the review window opened too: emptying the base closes both.
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  b.f().Btnvalider.userClick();
  b.app.action([&b] { Fmisajou::montre(b.app, revision::ChampRevue::Nom); });
  b.dialogues.attend_message(QStringLiteral("Attention : 5 actes de la commune Ambazac (87002) n'existent que dans la "
                                            "base en cours : le vidage de la base les supprimera définitivement."),
                             vbYes);
  f.Btnvider.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("actes"), 0);
  EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
  EXPECT_FALSE(b.app.isLoaded<Fmisajou>());
  EXPECT_TRUE(b.app.isLoaded<Fmanip>());
  EXPECT_TRUE(b.app.isLoaded<Fmenu>());
  // The main menu no longer names the commune gone.
  EXPECT_EQ(b.menu().Lcomencours.caption(), QStringLiteral("Aucune commune en cours"));
}

// The administration window's buttons refuse an act in edition in their own words; with no act stored,
// there is nothing to empty, whatever is being typed.
TEST(ChangementDeBase, LaFenetreDAdministrationRefuseAvecSesMots) {
  BancBases b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  saisie::enregistre_fenetres(b.app, b.m);
  b.demarre();
  b.menu().C87.userClick();
  b.menu().Btnlecture.userClick();
  Fmanip& f = b.app.form<Fmanip>();
  b.menu().Btnsaisie.userClick();
  b.commune(kAmbazac);
  b.type(QStringLiteral("Baptême"));
  b.date(QStringLiteral("01061761"));
  b.f().individu().Pnouvne.userClick();
  b.f().individu().Enfant.userClick();
  b.tape(b.f().individu().Prenom, QStringLiteral("Louis"));
  b.dialogues.attend_message(
      QStringLiteral("Vider quoi?? votre base transitoire est vide d'actes!!Pas possible de voir ça!!"));
  f.Btnvider.userClick();
  b.dialogues.attend_message(
      QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir "
                     "déverser vos actes dans la base totale!!!"));
  f.Btnbasemere.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("transactes"), 1);
  EXPECT_EQ(b.f().individu().Prenom.text(), QStringLiteral("Louis"));
}

// From a base without acts there is no commune to change from: the message says where the way back is.
TEST(ChangementDeBase, ChangerDepuisUneBaseVideIndiqueLaRestauration) {
  BancBases b;
  b.copie_modele(QStringLiteral("sauve/LO87003.mdb"));
  saisie::enregistre_fenetres(b.app, b.m);
  b.demarre();
  b.dialogues.attend_message(
      QStringLiteral("Votre base en cours ne contient aucun acte: il n'y a pas de commune à sauvegarder avant le "
                     "changement!! Pour reprendre une commune sauvegardée, passez par « Restauration »."));
  b.dialogue(b.menu().btnchcom, QStringLiteral("LO87003.mdb"));
  b.dialogues.verifie_tout_montre();
}

TEST(ChangementDeBase, LeZoomRendSonTexteEnQuittant) {
  BancBases b;
  b.saisie(kAmbazac, QStringLiteral("Baptême"));
  b.date(QStringLiteral("02021760"));
  b.f().entete().Comment.userFocus();
  b.f().entete().Comment.userKey(vbKeyReturn);
  Fchmemo& z = b.app.form<Fchmemo>();
  z.contenu.setText(QStringLiteral("vu le registre, second folio"));
  b.menu().Btnfermer.userClick();
  EXPECT_TRUE(b.app.ended());
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  EXPECT_EQ(base->scalar(QStringLiteral("SELECT comment FROM transactes")).toString(),
            QStringLiteral("vu le registre, second folio"));
}

TEST(ChangementDeBase, ImportArreteParLaSaisieQuiRefuse) {
  // The mother base's files waiting, the entry window holding a person typed without a first name: the user
  // says "Oui" to the import's question, then "Non" to losing that person. Nothing is imported, no file
  // changed, the entry window still shows the person.
  BancBases b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  b.quatre_actes();
  QDir().mkpath(b.dossier(QStringLiteral("import")));
  for (const auto& [nom, texte] :
       {std::pair{"import/actes.csv", "87002;B;1760;9;12/05/1760;;0;N;;;;87002;;vu;;;;O\r\n"},
        std::pair{"import/individus.csv",
                  "87002 B176000093;87002 B17600009;3;;MARTIN;Jean;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n"}}) {
    QFile f(b.dossier(QString::fromLatin1(nom)));
    f.open(QIODevice::WriteOnly);
    f.write(texte);
  }
  b.menu().C87.userClick();
  b.menu().Btnlecture.userClick();
  Fmanip& f = b.app.form<Fmanip>();
  b.menu().Btnsaisie.userClick();
  b.date(QStringLiteral("01061761"));
  b.f().individu().Pnouvne.userClick();
  b.f().individu().Enfant.userClick();
  b.f().individu().nom.userFocus();
  b.f().individu().nom.setText(QStringLiteral("MARTIN"));
  const auto octets = [&b] {
    std::map<QString, QByteArray> r;
    for (const char* n : {"bdd/releves.mdb", "import/actes.csv", "import/individus.csv"}) {
      QFile x(b.dossier(QString::fromLatin1(n)));
      x.open(QIODevice::ReadOnly);
      r[QString::fromLatin1(n)] = x.readAll();
    }
    return r;
  };
  const auto avant = octets();
  b.dialogues.attend_message(QStringLiteral("Attention : 4 actes de la commune Ambazac (87002) n'existent que dans la "
                                            "base en cours : l'import les supprimera définitivement."),
                             vbYes);
  b.dialogues.attend_message(QStringLiteral("Attention : cet individu n'a pas de prénom."), vbNo);
  f.Btnimportint.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(octets(), avant);
  EXPECT_TRUE(b.app.isLoaded<Fsaisie>());
  EXPECT_EQ(b.f().individu().nom.text(), QStringLiteral("MARTIN"));
}

TEST(ChangementDeBase, AllerRetourVersLaSauvegardeDeLaCommune) {
  // Ambazac's four acts copied under another name (the day's copy), then an act begun with a comment in the
  // zoom. "Changer de commune" to the copy saves the base as Ambazac's backup; going back to that backup would
  // overwrite it before loading it: refused, nothing changed. Any other change that would overwrite it names
  // the act being typed it holds.
  BancBases b;
  b.quatre_actes();
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().Btnsauve, QStringLiteral("LOJOUR.mdb"));
  b.acte_commence();
  b.f().entete().Comment.userFocus();
  b.f().entete().Comment.userKey(vbKeyReturn);
  b.app.form<Fchmemo>().contenu.setText(QStringLiteral("vu le registre, second folio"));
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().btnchcom, QStringLiteral("LOJOUR.mdb"));
  b.dialogues.verifie_tout_montre();
  const QString sauvegarde = b.dossier(QStringLiteral("sauve/LO87002.mdb"));
  QString clef;
  {
    auto s = b.ouvre(QStringLiteral("sauve/LO87002.mdb"));
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT comment FROM transactes")).toString(),
              QStringLiteral("vu le registre, second folio"));
    clef = s->scalar(QStringLiteral("SELECT clef FROM transactes")).toString();
  }
  const auto octets = [&b] {
    std::map<QString, QByteArray> r;
    for (const char* n : {"bdd/releves.mdb", "sauve/LO87002.mdb", "sauve/LOJOUR.mdb"}) {
      QFile x(b.dossier(QString::fromLatin1(n)));
      x.open(QIODevice::ReadOnly);
      r[QString::fromLatin1(n)] = x.readAll();
    }
    return r;
  };
  const auto avant = octets();
  b.dialogues.attend_message(
      QStringLiteral("Le fichier ") + sauvegarde +
      QStringLiteral(" est la sauvegarde où le changement de commune enregistre la base en cours : il l'écraserait "
                     "avant de la charger.\r\nPour la reprendre, faites d'abord une « Sauvegarde » de la base en "
                     "cours sous un autre nom, puis une « Restauration » de ce fichier."));
  b.dialogue(b.menu().btnchcom, QStringLiteral("LO87002.mdb"));
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(octets(), avant);

  b.copie_modele(QStringLiteral("sauve/LO87003.mdb"));
  const QString question = QStringLiteral(
                               "Attention : un acte en cours de saisie de la commune Ambazac (87002) n'existe que "
                               "dans la sauvegarde ") +
                           sauvegarde +
                           QStringLiteral(
                               " : le changement de commune le supprimera définitivement.\r\n"
                               "Voulez-vous continuer ?");
  b.dialogues.attend_message(question, vbNo);
  b.dialogue(b.menu().btnchcom, QStringLiteral("LO87003.mdb"));
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(octets(), avant);
  EXPECT_TRUE(b.m.pertes_acceptees.empty());
  // "Oui": the loss is noted with the file and the key it names.
  b.dialogues.attend_message(question, vbYes);
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().btnchcom, QStringLiteral("LO87003.mdb"));
  b.dialogues.verifie_tout_montre();
  ASSERT_EQ(b.m.pertes_acceptees.size(), 1u);
  EXPECT_EQ(b.m.pertes_acceptees[0].fichier, sauvegarde);
  EXPECT_EQ(b.m.pertes_acceptees[0].clefs, QStringList{clef});
}

TEST(ChangementDeBase, LeConseilDuRefusSuiviALaLettre) {
  // The day's copy carries an act being typed of its own (Louis MARTIN), Ambazac's backup another version of it
  // (MARTINET). Back to that backup, "Changer de commune" is refused with its advice; followed to the letter,
  // "Sauvegarde" proposes a name that overwrites nothing and "Restauration" of the backup asks about the act
  // being typed of the base it overwrites, then brings back the backup's own.
  BancBases b;
  b.quatre_actes();
  b.acte_commence();
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().Btnsauve, QStringLiteral("LOJOUR.mdb"));
  b.f().individu().nom.setText(QStringLiteral("MARTINET"));
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().btnchcom, QStringLiteral("LOJOUR.mdb"));
  b.dialogues.verifie_tout_montre();
  ASSERT_FALSE(b.app.isLoaded<Fsaisie>());
  ASSERT_EQ(b.champ(QStringLiteral("SELECT nom FROM transindividus")), QStringLiteral("MARTIN"));
  b.dialogues.attend_message(
      QStringLiteral("Pour la reprendre, faites d'abord une « Sauvegarde » de la base en cours "
                     "sous un autre nom, puis une « Restauration » de ce fichier."));
  b.dialogue(b.menu().btnchcom, QStringLiteral("LO87002.mdb"));
  b.dialogues.verifie_tout_montre();

  b.menu().Btnsauve.userClick();
  Frestaur& d = b.app.form<Frestaur>();
  EXPECT_EQ(d.ficsel.text(), QStringLiteral("LO87002_2.mdb"));
  b.dialogues.attend_message(kTerminee);
  d.Btnouvrir.userClick();
  b.app.advanceClock(65000);
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte_dans(QStringLiteral("sauve/LO87002_2.mdb"), QStringLiteral("transindividus WHERE nom = 'MARTIN'")),
            1);

  const QString question = QStringLiteral(
      "Attention : un acte en cours de saisie de la commune Ambazac (87002) n'existe que dans la base en cours : la "
      "restauration le supprimera définitivement.\r\nVoulez-vous continuer ?");
  for (const int reponse : {vbNo, vbYes}) {
    b.dialogues.attend_message(QStringLiteral("La restauration va irrémèdiablement écraser la base existante"), vbYes);
    b.dialogues.attend_message(question, reponse);
    if (reponse == vbYes) b.dialogues.attend_message(kTerminee);
    b.dialogue(b.menu().Btnrestaure, QStringLiteral("LO87002.mdb"));
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(b.champ(QStringLiteral("SELECT nom FROM transindividus")),
              reponse == vbYes ? QStringLiteral("MARTINET") : QStringLiteral("MARTIN"));
  }
  EXPECT_EQ(b.compte("actes"), 4);
  ASSERT_EQ(b.m.pertes_acceptees.size(), 1u);
  EXPECT_EQ(b.m.pertes_acceptees[0].clefs.size(), 1);
  b.menu().Btnsaisie.userClick();
  EXPECT_EQ(b.f().entete().dateacte.text(), QStringLiteral("01/06/1761"));
}

// Where a window stands in front of another (the model's stacking, back to front).
bool devant(Application& app, const Form& avant, const Form& arriere) {
  const std::vector<Form*> pile = app.stacking();
  const auto a = std::find(pile.begin(), pile.end(), &avant), b = std::find(pile.begin(), pile.end(), &arriere);
  return a != pile.end() && b != pile.end() && a > b;
}

// "Sauvegarde" asked from the main window's menu while typing an act: once "Opération terminée!! A bientôt!!"
// is answered, the entry window is in front again, its box with the focus, the menu behind.
TEST(ChangementDeBase, ApresLaSauvegardeLaSaisieResteDevant) {
  BancBases b;
  b.quatre_actes();
  b.acte_commence();
  ASSERT_EQ(b.app.activeForm(), &b.f());
  Control* focus = b.f().activeControl();
  ASSERT_NE(focus, nullptr);
  b.app.form<Fprinc>().sauv.userClick();
  Frestaur& d = b.app.form<Frestaur>();
  d.ficsel.setText(QStringLiteral("NOUVEAU.mdb"));
  b.dialogues.attend_message(kTerminee);
  d.Btnouvrir.userClick();
  b.app.advanceClock(65000);
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.app.isLoaded<Frestaur>());
  EXPECT_EQ(b.app.activeForm(), &b.f());
  EXPECT_TRUE(devant(b.app, b.f(), b.menu()));
  EXPECT_EQ(b.f().activeControl(), focus);
}

// The review window's change not validated: while "Changer de commune" and "Restauration" ask their questions
// (the menu brought in front by the click on its button), the review window stands in front of the menu; "Non"
// leaves the user in the dialog, the review window still in front of the menu.
TEST(ChangementDeBase, LesQuestionsLaissentVoirLaFenetreDeRevue) {
  BancBases b;
  Fmisajou& r = revue_sur_faure(b);
  r.Prenom.setText(QStringLiteral("Marie-Anne"));
  const auto en_vue = [&b, &r] {
    EXPECT_TRUE(r.visible());
    EXPECT_TRUE(devant(b.app, r, b.menu()));
  };
  const QString non_validee = QStringLiteral("n'a pas été validée : elle sera perdue.");
  struct {
    CommandButton& bouton;
    std::vector<QString> questions;
  } cas[] = {
      {b.menu().btnchcom, {non_validee}},
      {b.menu().Btnrestaure,
       {QStringLiteral("La restauration va irrémèdiablement écraser la base existante"),
        QStringLiteral("Attention : 4 actes de la commune Ambazac (87002) n'existent que dans la base en cours : la "
                       "restauration les supprimera définitivement.")}},
  };
  for (auto& c : cas) {
    b.app.action([&b] { b.menu().Show(); });
    ASSERT_FALSE(devant(b.app, r, b.menu()));
    for (size_t i = 0; i < c.questions.size(); ++i)
      b.dialogues.attend_message(c.questions[i], i + 1 < c.questions.size() ? vbYes : vbNo, en_vue);
    c.bouton.userClick();
    Frestaur& d = b.app.form<Frestaur>();
    d.ficsel.setText(QStringLiteral("LO87003.mdb"));
    d.Btnouvrir.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(b.app.activeForm(), &d);
    EXPECT_TRUE(devant(b.app, r, b.menu()));
    EXPECT_EQ(r.Prenom.text(), QStringLiteral("Marie-Anne"));
    d.Unload();
  }
}

// The administration window's coherence check on screen, no anomaly: once its "OK" is answered, the check
// window is in front and the administration window right behind it, not the menu.
TEST(ChangementDeBase, ApresLeControleLaFenetreDAdministrationResteDerriere) {
  BancBases b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  b.quatre_actes();
  b.menu().C87.userClick();
  b.menu().Btnlecture.userClick();
  Fmanip& f = b.app.form<Fmanip>();
  b.dialogues.attend_saisie(QStringLiteral("Tapez A pour affichage"), QStringLiteral("A"));
  b.dialogues.attend_message(QStringLiteral("félicitations!!"));
  f.Btncoherence.userClick();
  b.dialogues.verifie_tout_montre();
  ASSERT_TRUE(b.app.isLoaded<Fapercu>());
  const std::vector<Form*> pile = b.app.stacking();
  ASSERT_GE(pile.size(), 2u);
  EXPECT_EQ(pile.back(), &b.app.form<Fapercu>());
  EXPECT_EQ(pile[pile.size() - 2], &f);
  EXPECT_EQ(b.app.activeForm(), &b.app.form<Fapercu>());
}

TEST(ChangementDeBase, LaSauvegardeEcritCeQueMontreLEcran) {
  // An age typed and a note typed, its box not left: the backup holds both, as quitting would.
  BancBases b;
  b.quatre_actes();
  b.acte_commence();
  b.tape(b.f().individu().age, QStringLiteral("77"));
  b.tape(b.f().entete().Notes, QStringLiteral("registre abîmé"));
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().Btnsauve, QStringLiteral("AVECDEMI.mdb"));
  b.dialogues.verifie_tout_montre();
  auto s = b.ouvre(QStringLiteral("sauve/AVECDEMI.mdb"));
  EXPECT_EQ(s->scalar(QStringLiteral("SELECT age FROM transindividus WHERE prenom = 'Louis'")).toString(),
            QStringLiteral("77"));
  EXPECT_EQ(s->scalar(QStringLiteral("SELECT Notes FROM transactes")).toString(), QStringLiteral("registre abîmé"));
}

TEST(ChangementDeBase, LaCorrectionNonValideeDemandeeAvantLeChangement) {
  // "Correction des bases" on the surnames, "Marie" changed into "Marie-Anne" without "Valider": "Changer de
  // commune" asks first; "Non" keeps the window and every file, "Oui" drops the change and goes on.
  BancBases b;
  Fmisajou& r = revue_sur_faure(b);
  ASSERT_EQ(r.Prenom.text(), QStringLiteral("Marie"));
  const QString ref = r.Ref.text();
  r.Prenom.setText(QStringLiteral("Marie-Anne"));
  const auto octets = [&b] {
    std::map<QString, QByteArray> o;
    for (const char* n : {"bdd/releves.mdb", "sauve/LO87003.mdb"}) {
      QFile x(b.dossier(QString::fromLatin1(n)));
      x.open(QIODevice::ReadOnly);
      o[QString::fromLatin1(n)] = x.readAll();
    }
    return o;
  };
  const auto avant = octets();
  const QString question = QStringLiteral("Attention : la modification de l'individu ") + ref +
                           QStringLiteral(" n'a pas été validée : elle sera perdue.\r\nVoulez-vous continuer ?");
  b.dialogues.attend_message(question, vbNo);
  b.dialogue(b.menu().btnchcom, QStringLiteral("LO87003.mdb"));
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(octets(), avant);
  ASSERT_TRUE(b.app.isLoaded<Fmisajou>());
  EXPECT_EQ(r.Prenom.text(), QStringLiteral("Marie-Anne"));
  b.dialogues.attend_message(question, vbYes);
  b.dialogues.attend_message(kTerminee);
  b.dialogue(b.menu().btnchcom, QStringLiteral("LO87003.mdb"));
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.app.isLoaded<Fmisajou>());
  EXPECT_EQ(b.compte_dans(QStringLiteral("sauve/LO87002.mdb"), QStringLiteral("individus WHERE prenom = 'Marie-Anne'")),
            0);
}
