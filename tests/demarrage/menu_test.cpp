/*
 * Clicks through Fmenu and Fprinc on a test bench and checks what follows: the window loaded, the
 * message shown, the link called, the label changed. A test builds a Banc, binds a Journal to the
 * m.liaisons callbacks and copies a general base when it needs them, then calls demarre() before
 * reaching for the forms. Expected boxes are announced to b.dialogues before the click that brings
 * them up. The Fenetres tests cover window placing and the wait window, which works on two things
 * shared by the whole application: the loaded Fmess and the mouse pointer.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "banc.h"
#include "demarrage/commun.h"
#include "demarrage/fmess.h"
#include "demarrage/frestaur.h"
#include "demarrage/fsauve.h"
#include "demarrage/progression.h"
#include "plateforme/ihm/navigateur.h"

namespace {

// Expected from both Btnlecture and Btnmajbase as long as transactes holds a row; emptying that
// table lifts the refusal.
const QString kActeEnCours = QStringLiteral(
    "Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir déverser vos actes dans la base totale!!!");
const QString kMarques = QStringLiteral("Vous avez un ou plusieurs actes sélectionnés pour impression");
const QString kDepartement = QStringLiteral("Vous devez sélectionner une base départementale");

// What the later windows would do, recorded.
struct Journal {
  // Calls in the order they came. The tests compare the whole list, so a call too many fails as
  // surely as one that did not come.
  QStringList appels;
  // The callbacks capture this journal by address, so it must stay in place as long as a click can
  // reach them. The tests bind it before demarre(), since an entry with no link comes up disabled.
  void lie(ModulePartage& m) {
    m.liaisons.montre_saisie = [this] { appels << "saisie"; };
    m.liaisons.montre_majtext = [this] { appels << "majtext"; };
    m.liaisons.montre_manip = [this] { appels << "manip"; };
    m.liaisons.montre_imprime = [this] { appels << "imprime"; };
    m.liaisons.montre_correct = [this] { appels << "correct"; };
    m.liaisons.montre_entraide = [this] { appels << "entraide"; };
    m.liaisons.envoi_sib = [this] { appels << "envoi"; };
    m.liaisons.retour_sib = [this] { appels << "retour"; };
    m.liaisons.coherence = [this](LanceurCoherence l) {
      // Button and menu item share this one link; the argument is the sole trace of which of them
      // was used.
      appels << (l == LanceurCoherence::menu ? "coherence menu" : "coherence fenêtre");
    };
    // Does real work besides logging: it sets the verifacte flag back to Null. Without the UPDATE,
    // the next click on Btnlecture would ask about the marks again, where ManipulationDesReleves
    // expects no box.
    m.liaisons.raz_verification = [this, &m] {
      appels << "raz";
      m.base_en_cours->execute(QStringLiteral("UPDATE Technique SET libelle = Null WHERE code = 'verifacte'"));
    };
  }
};

// Started with the Creuse general base in place, the later windows recorded in `j`.
void demarre_creuse(Banc& b, Journal& j) {
  // Links and base come before demarre(), because the start-up decides from them which entries are
  // enabled and whether the menu is the administrator's.
  j.lie(b.m);
  b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
  b.demarre();
}

// Sets the flag that raz_verification clears. Being an UPDATE, it counts on the verifacte row
// already being in Technique; without that row it would change nothing.
void marque_verification(Database& b) {
  b.execute(QStringLiteral("UPDATE Technique SET libelle = 'O' WHERE code = 'verifacte'"));
}

// No journal is bound, so the links behind the first nine buttons are empty and those buttons must
// be disabled. The second list needs no link and stays usable. The general base is in place so
// that this is checked on the administrator's menu.
TEST(Menu, EntreesNonRaccordeesDesactivees) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
  b.demarre();
  Fmenu& f = b.menu();
  for (CommandButton* c : {&f.Btnsaisie, &f.Btntests, &f.Btnmajtext, &f.Btnlecture, &f.Btnimpression, &f.Btnmajbase,
                           &f.Btnentraide, &f.Btnenvoisib, &f.Btnretoursib})
    EXPECT_FALSE(c->enabled()) << c->name().toStdString();
  for (CommandButton* c : {&f.Btncommencer, &f.Btnsauve, &f.btnchcom, &f.Btnrestaure, &f.Btncompact, &f.btnadminbm,
                           &f.Btnadminsite, &f.Btnsite, &f.Btnfermer})
    EXPECT_TRUE(c->enabled()) << c->name().toStdString();
  Fprinc& p = b.app.form<Fprinc>();
  EXPECT_FALSE(p.saisie.enabled());
  EXPECT_FALSE(p.coh.enabled());
  EXPECT_FALSE(p.majt.enabled());
  EXPECT_TRUE(p.sauv.enabled() && p.rest.enabled() && p.chcom.enabled() && p.nouv.enabled());
}

TEST(Menu, LibellesDesDeuxFenetres) {
  Banc b;
  b.demarre();
  Fprinc& p = b.app.form<Fprinc>();
  EXPECT_EQ(p.caption(),
            QStringLiteral(
                "Lorvane - Logiciel de saisie des actes d'état-civil destinés à la généalogie. Version utilisateur"));
  EXPECT_EQ(p.top(), 0);
  EXPECT_EQ(p.left(), 0);
  const std::pair<MenuItem*, const char*> items[] = {{&p.fichier, "&Fichier"},
                                                     {&p.saisie, "&Saisie"},
                                                     {&p.Fouvr, "&Ouvrir l'application"},
                                                     {&p.Fappli, "Fermer l'&application"},
                                                     {&p.securite, "Séc&urité"},
                                                     {&p.rest, "Restauration"},
                                                     {&p.sauv, "&Sauvegarde"},
                                                     {&p.chcom, "Changer de commune"},
                                                     {&p.outils, "&Outils"},
                                                     {&p.coh, "&Cohérence des données"},
                                                     {&p.majt, "&Maj textes"},
                                                     {&p.nouv, "&Statistiques de saisie"}};
  for (const auto& [item, titre] : items) EXPECT_EQ(item->caption(), QString::fromUtf8(titre));
  Fmenu& f = b.menu();
  EXPECT_EQ(f.caption(), QStringLiteral("Relevés des actes pour le compte du TAVORN"));
  EXPECT_EQ(f.Btnmajbase.caption(), QStringLiteral("Correction  des bases"));
  EXPECT_EQ(f.Frameadm.caption(), QStringLiteral("Fonctions dédiées aux administrateurs de département"));
  EXPECT_EQ(f.Btnsaisie.toolTipText(),
            QStringLiteral("En cliquant sur ce bouton, vous atteindrez la saisie des actes"));
  EXPECT_EQ(f.Btnenvoisib.caption(), QStringLiteral("Lorvane-->Miravel-Ostelin"));
  EXPECT_EQ(f.Btnretoursib.caption(), QStringLiteral("Miravel-Ostelin-->Lorvane"));
}

TEST(Menu, SaisieEtFenetresSimples) {
  Banc b;
  Journal j;
  demarre_creuse(b, j);
  b.menu().Btnsaisie.userClick();
  b.app.form<Fprinc>().saisie.userClick();
  b.menu().Btnmajtext.userClick();
  b.app.form<Fprinc>().majt.userClick();
  EXPECT_EQ(j.appels, (QStringList{"saisie", "saisie", "majtext", "majtext"}));
  // The web pages.
  b.menu().btnadminbm.userClick();
  b.menu().Btnadminsite.userClick();
  b.menu().Btnsite.userClick();
  EXPECT_EQ(b.app.openedUrls, (QStringList{"https://tavorn.example.org/admin_tavorn",
                                           "https://tavorn.example.org/admin", "https://tavorn.example.org"}));
  // Without a browser, each says so with the address to open.
  b.app.onOpenUrl = [](const QString&) { return false; };
  for (const auto& [bouton, adresse] : {std::pair{&b.menu().btnadminbm, "https://tavorn.example.org/admin_tavorn"},
                                        std::pair{&b.menu().Btnadminsite, "https://tavorn.example.org/admin"},
                                        std::pair{&b.menu().Btnsite, "https://tavorn.example.org"}}) {
    // The message is announced before the click, and verifie_tout_montre runs within the loop, so
    // a button that stays silent is caught at its own turn.
    b.dialogues.attend_message(
        QString::fromUtf8("Aucun navigateur Internet n'a pu être lancé pour ouvrir la page. Ouvrez-la vous-même "
                          "à l'adresse :\r\n") +
        QString::fromLatin1(adresse));
    bouton->userClick();
    b.dialogues.verifie_tout_montre();
  }
  b.app.onOpenUrl = nullptr;
  // So does a browser opener that starts, then says it could not open the page; one that opens it says
  // nothing.
  struct Ouvreur : Browser {
    // One failure callback per open(), in call order, kept so that the test can report a failure
    // after the click has returned.
    std::vector<std::function<void()>> echecs;
    // True says that the opener has started, not that the page is open: the later call of echec is
    // what brings the message.
    bool open(const QString&, const std::function<void()>& echec) override {
      echecs.push_back(echec);
      return true;
    }
  } ouvreur;
  b.app.setService<Browser>(&ouvreur);
  b.menu().Btnsite.userClick();
  b.menu().Btnadminsite.userClick();
  ASSERT_EQ(ouvreur.echecs.size(), 2u);
  b.dialogues.verifie_tout_montre();
  b.dialogues.attend_message(QStringLiteral("Ouvrez-la vous-même à l'adresse :\r\nhttps://tavorn.example.org/admin"));
  // Index 1 is the second click, Btnadminsite. The box must therefore carry the administration
  // address and not that of Btnsite, clicked first: each callback keeps its own page.
  ouvreur.echecs[1]();
  b.dialogues.verifie_tout_montre();
  // The backup dialog in each of its modes.
  const std::pair<CommandButton*, const char*> boutons[] = {{&b.menu().Btnrestaure, "Restauration"},
                                                            {&b.menu().btnchcom, "Changer"}};
  for (const auto& [bouton, mode] : boutons) {
    bouton->userClick();
    ASSERT_TRUE(b.app.isLoaded<Frestaur>());
    // One window, Frestaur, serves both modes; the caption of Btnouvrir is what tells them apart.
    // It is closed at each turn so that the next button loads it afresh.
    EXPECT_EQ(b.app.form<Frestaur>().Btnouvrir.caption(), QString::fromLatin1(mode));
    b.app.form<Frestaur>().Btnfermer.userClick();
  }
}

// Btnlecture checks three things in order: an act being typed, marks kept, a département chosen.
// The test starts with all three against it and lifts them one by one.
TEST(Menu, ManipulationDesReleves) {
  Banc b;
  Journal j;
  demarre_creuse(b, j);
  Database& base = *b.m.base_en_cours;
  marque_verification(base);
  // An act being typed: refused before the marks are asked about.
  ajoute_acte(base, QStringLiteral("23001 N17950001"), QStringLiteral("01/01/1795"), ActeEssai::de_travail);
  b.dialogues.attend_message(kActeEnCours);
  b.menu().Btnlecture.userClick();
  base.execute(QStringLiteral("DELETE * FROM transactes"));
  // Marks kept: No opens nothing and keeps them.
  b.dialogues.attend_message(kMarques, vbNo);
  b.menu().Btnlecture.userClick();
  EXPECT_EQ(b.dialogues.boites().back().boutons, vbYesNo);
  EXPECT_EQ(b.dialogues.boites().back().icone, 0);
  EXPECT_TRUE(j.appels.isEmpty());
  // Yes clears them, then a département is still required.
  b.dialogues.attend_message(kMarques, vbYes);
  // Two boxes for a single click: after the Yes, the checks go on and stop at the département.
  b.dialogues.attend_message(kDepartement);
  b.menu().Btnlecture.userClick();
  // The marks are cleared although the window did not open: the refusal that follows does not
  // bring them back.
  EXPECT_EQ(j.appels, QStringList{"raz"});
  // With the département chosen, the window opens.
  b.menu().C23.userClick();
  b.menu().Btnlecture.userClick();
  EXPECT_EQ(j.appels, (QStringList{"raz", "manip"}));
}

// The administrator's menu names the commune of the local base's first act as the acts and the communes change,
// whatever window writes them; the user's menu names none.
TEST(Menu, LaCommuneEnCoursSuitLesActes) {
  for (const bool admin : {true, false}) {
    SCOPED_TRACE(admin ? "administrateur" : "utilisateur");
    Banc b;
    Journal j;
    if (admin)
      demarre_creuse(b, j);
    else
      b.demarre();
    Database& base = *b.m.base_en_cours;
    Label& l = b.menu().Lcomencours;
    // Empty at first even for the administrator; the text for a base without acts comes when the
    // acts are deleted, at the end.
    ASSERT_TRUE(l.caption().isEmpty());
    const QString nom = base.scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = '23001'")).toString();
    // The writes run inside app.action and the label is read as soon as it returns, with no menu
    // method called by the test.
    b.app.action([&] { ajoute_acte(base, QStringLiteral("23001 N17950001"), QStringLiteral("01/01/1795")); });
    EXPECT_EQ(l.caption(), admin ? QStringLiteral("En cours: ") + nom : QString());
    b.app.action([&] { base.execute(QStringLiteral("UPDATE commune SET libelle = 'Ailleurs' WHERE code = '23001'")); });
    EXPECT_EQ(l.caption(), admin ? QStringLiteral("En cours: Ailleurs") : QString());
    b.app.action([&] { base.execute(QStringLiteral("DELETE * FROM actes")); });
    EXPECT_EQ(l.caption(), admin ? QStringLiteral("Aucune commune en cours") : QString());
  }
}

// Btnmajbase checks in this order: no act, two communes, an act being typed, no département. The
// causes of later refusals are left standing while an earlier one is tested, so the box shown
// tells which check runs first.
TEST(Menu, CorrectionDesBases) {
  Banc b;
  Journal j;
  demarre_creuse(b, j);
  Database& base = *b.m.base_en_cours;
  // Empty base.
  b.dialogues.attend_message(QStringLiteral("Aucun acte en base. Il faut une base pour la corriger !!! non!!!!"));
  b.menu().Btnmajbase.userClick();
  // Two communes come first, even with an act being typed.
  ajoute_acte(base, QStringLiteral("23001 N17950001"));
  ajoute_acte(base, QStringLiteral("23002 N17950001"));
  ajoute_acte(base, QStringLiteral("23001 N17950002"), QStringLiteral("01/01/1795"), ActeEssai::de_travail);
  b.dialogues.attend_message(QStringLiteral("Votre base en cours contient deux communes"));
  b.menu().Btnmajbase.userClick();
  base.execute(QStringLiteral("DELETE * FROM actes WHERE comacte = '23002'"));
  b.dialogues.attend_message(kActeEnCours);
  b.menu().Btnmajbase.userClick();
  base.execute(QStringLiteral("DELETE * FROM transactes"));
  b.dialogues.attend_message(kDepartement);
  b.menu().Btnmajbase.userClick();
  EXPECT_TRUE(j.appels.isEmpty());
  b.menu().C23.setValue(1);
  b.menu().Btnmajbase.userClick();
  EXPECT_EQ(j.appels, QStringList{"correct"});
}

// The button and the menu item each ask the report in their own words (the question is the checks').
TEST(Menu, RapportDeCoherence) {
  Banc b;
  Journal j;
  j.lie(b.m);
  b.demarre();
  b.menu().Btntests.userClick();
  b.app.form<Fprinc>().coh.userClick();
  EXPECT_EQ(j.appels, (QStringList{"coherence menu", "coherence fenêtre"}));
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
}

TEST(Menu, StatistiquesDeSaisie) {
  Banc b;
  b.demarre();
  // Empty base: an empty line and the waiting text, no caption.
  b.menu().Btncommencer.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fsauve>());
  Fsauve& s = b.app.form<Fsauve>();
  EXPECT_FALSE(s.mdiChild);
  EXPECT_EQ(s.caption(), QStringLiteral("Statistiques de saisie"));
  EXPECT_EQ(s.Situbase.text(), QStringLiteral("\r\nAucun acte en base"));
  EXPECT_TRUE(s.Lcom.caption().isEmpty());
  s.Btnfermer.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fsauve>());

  Database& base = *b.m.base_en_cours;
  // The dates are out of order. Compared as text, 15/12/1794 would come after 02/01/1795 and be
  // taken for the last birth; compared as dates, the births run from 01/02/1794 to 02/01/1795.
  ajoute_acte(base, QStringLiteral("23001 N17950001"), QStringLiteral("02/01/1795"));
  ajoute_acte(base, QStringLiteral("23001 N17950002"), QStringLiteral("01/02/1794"));
  ajoute_acte(base, QStringLiteral("23001 N17950003"), QStringLiteral("15/12/1794"));
  ajoute_acte(base, QStringLiteral("23001 M17950001"), QStringLiteral("03/03/1795"));
  b.menu().Btncommencer.userClick();
  Fsauve& s2 = b.app.form<Fsauve>();
  const QString commune = base.scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = '23001'")).toString();
  EXPECT_EQ(s2.Lcom.caption(), commune + QStringLiteral(" - 23001 -  4 actes"));
  EXPECT_EQ(b.m.commune_choisie, QStringLiteral("23001"));
  EXPECT_EQ(s2.Situbase.text(), QStringLiteral("\r\nMariage   1 actes du 03/03/1795 au 03/03/1795\r\n"
                                               "Naissance   3 actes du 01/02/1794 au 02/01/1795\r\n"));
  // The menu item shows the window as it stands, without filling it.
  s2.Btnfermer.userClick();
  b.app.form<Fprinc>().nouv.userClick();
  EXPECT_TRUE(b.app.form<Fsauve>().Situbase.text().isEmpty());
}

// "Ouvrir l'application" only shows the menu; loaded again, it runs the whole start-up.
TEST(Menu, OuvrirLApplication) {
  Banc b;
  b.demarre();
  // A mark that a start-up would wipe out: still there after Fouvr, it shows that the start-up did
  // not run.
  b.menu().Lcomencours.setCaption(QStringLiteral("marque"));
  b.app.form<Fprinc>().Fouvr.userClick();
  EXPECT_EQ(b.menu().Lcomencours.caption(), QStringLiteral("marque"));
  // The base copied in has no effect on the loaded menu; it counts once the menu has been unloaded
  // and Fouvr loads it again.
  b.copie_modele(QStringLiteral("bdd-gen/Correze.mdb"));
  b.app.action([&] { b.menu().Unload(); });
  b.app.form<Fprinc>().Fouvr.userClick();
  EXPECT_TRUE(b.menu().Lcomencours.caption().isEmpty());
  EXPECT_EQ(b.m.mode_admin, QStringLiteral("A"));
  EXPECT_TRUE(b.menu().C19.visible());
}

TEST(Menu, QuitterFermeToutesLesFenetres) {
  Banc b;
  b.demarre();
  b.menu().Btncommencer.userClick();
  b.menu().Btnfermer.userClick();
  EXPECT_TRUE(b.app.ended());
  EXPECT_TRUE(b.app.forms().empty());
}

// ---- Wait window and placing.

TEST(Fenetres, CentreFenetre) {
  Banc b;
  b.demarre();
  // Centred in the main window, 600 twips left for its title bar and menu; from 9501 high or
  // 15001 wide, against its top or left edge.
  const Fprinc& p = b.app.form<Fprinc>();
  Fsauve& f = b.app.form<Fsauve>();
  // Worked example: in a main window 12000 high, a form 7200 high goes to (12000 - 7200 - 600) / 2
  // = 2100. The width has no such 600 taken off. The 0.5 allows for rounding to whole twips.
  demarrage::centre_fenetre(f, 7200, 10185);
  EXPECT_NEAR(f.top(), (p.height() - 7200 - 600) / 2.0, 0.5);
  EXPECT_NEAR(f.left(), (p.width() - 10185) / 2.0, 0.5);
  EXPECT_EQ(f.height(), 7200);
  EXPECT_EQ(f.width(), 10185);
  // First values past the limits, where both edges are used; 9500 and 15000 below are the last
  // that are still centred.
  demarrage::centre_fenetre(f, 9501, 15001);
  EXPECT_EQ(f.top(), 0);
  EXPECT_EQ(f.left(), 0);
  demarrage::centre_fenetre(f, 9500, 15000);
  EXPECT_NEAR(f.top(), (p.height() - 9500 - 600) / 2.0, 0.5);
  EXPECT_NEAR(f.left(), (p.width() - 15000) / 2.0, 0.5);
}

TEST(Fenetres, MessageDAttente) {
  Banc b;
  b.demarre();
  // Starts from 0 so that the 11 seen later comes from the wait window. Closing sets 1 rather than
  // the earlier value: the former pointer is not restored.
  b.app.setMousePointer(0);
  demarrage::MessageAttente attente(b.app, QStringLiteral("Premier"), QStringLiteral("un"));
  // Opening again reuses the loaded Fmess with new texts; the loop over the forms counts it by
  // name to show that there is no second one.
  attente.ouvre(QStringLiteral("Second"), QStringLiteral("deux"));
  int ouvertes = 0;
  for (Form* f : b.app.forms()) ouvertes += f->name() == QLatin1String("Fmess");
  EXPECT_EQ(ouvertes, 1);
  Fmess& m = b.app.form<Fmess>();
  EXPECT_EQ(m.caption(), QStringLiteral("Second"));
  EXPECT_EQ(m.message.text(), QStringLiteral("deux"));
  EXPECT_EQ(m.height(), 1005);
  EXPECT_EQ(m.width(), 6210);
  EXPECT_NEAR(m.top(), (b.app.form<Fprinc>().height() - 1005 - 600) / 2.0, 0.5);
  EXPECT_EQ(b.app.mousePointer(), 11);
  attente.ferme();
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_EQ(b.app.mousePointer(), 1);
  // An inner wait window's end closes the one window: the outer one's end has nothing more to close.
  {
    demarrage::MessageAttente dehors(b.app, QStringLiteral("Premier"), QStringLiteral("un"));
    { demarrage::MessageAttente dedans(b.app, QStringLiteral("Second"), QStringLiteral("deux")); }
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
  }
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_EQ(b.app.mousePointer(), 1);
}

// The wait window of a pass closes with its scope: at its end, early, and on an error alike.
TEST(Fenetres, MessageDAttenteFermeEnFinDePortee) {
  Banc b;
  b.demarre();
  {
    demarrage::MessageAttente attente(b.app, QStringLiteral("Titre"), QStringLiteral("texte"));
    EXPECT_TRUE(b.app.isLoaded<Fmess>());
    EXPECT_EQ(b.app.mousePointer(), 11);
  }
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_EQ(b.app.mousePointer(), 1);
  {
    demarrage::MessageAttente attente(b.app, QStringLiteral("Titre"), QStringLiteral("texte"));
    attente.ferme();
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
    // If the destructor closed a second time, it would set the pointer to 1 and this 0 would be
    // lost.
    b.app.setMousePointer(0);
  }
  EXPECT_EQ(b.app.mousePointer(), 0);  // closed once only
  // The exception destroys attente on its way to the catch, so the checks after it look at what
  // the destructor did.
  try {
    demarrage::MessageAttente attente(b.app, QStringLiteral("Titre"), QStringLiteral("texte"));
    throw std::runtime_error("panne");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_EQ(b.app.mousePointer(), 1);
  {
    // A walk's last count, given at once after another, is shown: the window shows what it is given.
    demarrage::ProgressionFenetre p(b.app, QStringLiteral("Titre"), QStringLiteral("texte"));
    p.message(QStringLiteral("1 sur 2"));
    p.message(QStringLiteral("2 sur 2"));
    EXPECT_EQ(b.app.form<Fmess>().message.text(), QStringLiteral("2 sur 2"));
  }
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
}

// A coherence check that fails: the user is told, and the wait window and hourglass are gone.
TEST(Menu, CoherenceEnEchecFermeLAttente) {
  Banc b;
  Journal j;
  j.lie(b.m);
  b.m.liaisons.coherence = [&](LanceurCoherence) {
    demarrage::MessageAttente attente(b.app, QStringLiteral("Contrôles de cohérence"), QString());
    throw std::runtime_error("panne");
  };
  b.demarre();
  // The exception must not leave userClick: the application turns it into this box.
  b.dialogues.attend_message(Application::actionFailedText());
  b.menu().Btntests.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_EQ(b.app.mousePointer(), 1);
}

}  // namespace
