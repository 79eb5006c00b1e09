// Windows and the application: load, show, unload, user actions, timers, message and input boxes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "formes_essai.h"

namespace {

// --- 8. Load, show, unload --------------------------------------------------------------------

TEST(Formes, UnEnfantSeMontreAuChargementUneFenetreDeHautNiveauNon) {
  AppliEssai a;
  EXPECT_FALSE(a.app.isLoaded<Fessai>());
  Fessai& f = a.f();
  EXPECT_TRUE(f.loaded());
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.journal, QStringList({"Form_Load", "Texte.GotFocus", "Form_Activate"}));
  EXPECT_EQ(a.uow, QStringList({"begin", "commit"})) << "a load outside any event is one unit of work";

  Fhaut& h = a.app.form<Fhaut>();
  EXPECT_TRUE(h.loaded());
  EXPECT_FALSE(h.visible());
  h.Show();
  EXPECT_TRUE(h.visible());
  EXPECT_EQ(a.app.activeForm(), &h);

  // Showing a loaded window brings it to the front and runs no load.
  f.journal.clear();
  f.Show();
  EXPECT_EQ(f.chargements, 1);
  EXPECT_EQ(f.journal, QStringList({"Form_Activate"}));
  EXPECT_EQ(a.app.activeForm(), &f);
  EXPECT_EQ(a.app.forms(), (std::vector<Form*>{&f, &h})) << "load order";
}

// The windows stand in the order they were last brought to the front: one that closes or hides leaves in
// front the one that was right behind it, whatever the order they were loaded in.
TEST(Formes, LaFenetreQuiPartLaisseCelleQuiEtaitDerriere) {
  AppliEssai a;
  Fprincipal& p = a.app.form<Fprincipal>();
  p.Show();
  Fhaut& h = a.app.form<Fhaut>();
  h.Show();
  Fessai& f = a.f();  // loaded last, in front
  h.Show();
  EXPECT_EQ(a.app.stacking(), (std::vector<Form*>{&p, &f, &h}));
  p.Show();
  p.Hide();
  EXPECT_EQ(a.app.activeForm(), &h) << "the one behind, not the one loaded last";
  p.Show();
  EXPECT_EQ(a.app.stacking(), (std::vector<Form*>{&f, &h, &p}));
  h.Hide();
  EXPECT_EQ(a.app.activeForm(), &p);
  EXPECT_EQ(a.app.stacking(), (std::vector<Form*>{&f, &p}));
  h.Show();
  f.Show();
  EXPECT_EQ(a.app.stacking(), (std::vector<Form*>{&p, &h, &f}));
  f.Unload();
  EXPECT_EQ(a.app.activeForm(), &h);
  h.Unload();
  EXPECT_EQ(a.app.activeForm(), &p);
  EXPECT_EQ(a.app.stacking(), (std::vector<Form*>{&p}));
}

TEST(Formes, DechargerPuisRechargerRepartDeZero) {
  AppliEssai a;
  Fessai& f = a.f();
  f.Texte.setText("reste");
  f.Minuterie.setInterval(1000);
  f.journal.clear();
  f.Unload();
  EXPECT_EQ(f.journal, QStringList({"Form_QueryUnload 1", "Form_Unload"}));
  EXPECT_FALSE(f.loaded());
  EXPECT_FALSE(f.Minuterie.enabled()) << "unloading stops the timers";
  EXPECT_FALSE(a.app.isLoaded<Fessai>());
  f.Unload();  // not loaded: nothing
  EXPECT_EQ(f.journal.size(), 2);

  Fessai& g = a.f();  // touching the window again loads a fresh one
  EXPECT_NE(&g, &f);
  EXPECT_EQ(g.Texte.text(), "");
  EXPECT_EQ(g.chargements, 1);
}

TEST(Formes, ShowSurUneInstanceDechargeeChargeLaFenetreAFrais) {
  AppliEssai a;
  Fessai& f = a.f();
  f.Unload();
  f.Show();  // as "Unload Fmenu: Fmenu.Show" written on the old reference
  ASSERT_TRUE(a.app.isLoaded<Fessai>());
  EXPECT_NE(&a.f(), &f);
  EXPECT_EQ(a.f().chargements, 1);
}

struct CasAnnule {
  const char* nom;
  int query, unload;
  bool decharge;
};

class AnnulerDechargement : public ::testing::TestWithParam<CasAnnule> {};

TEST_P(AnnulerDechargement, QueryUnloadPuisUnloadPeuventAnnuler) {
  const CasAnnule& c = GetParam();
  AppliEssai a;
  Fessai& f = a.f();
  f.annuleQuery = c.query;
  f.annuleUnload = c.unload;
  f.Minuterie.setInterval(10);
  // Read as it goes: a closed window is destroyed once its action ends.
  QStringList journal;
  bool minuterie = false;
  const auto lit = [&] {
    journal = f.journal;
    minuterie = f.Minuterie.enabled();
  };
  a.app.onFormUnloaded = [&lit](Form*) { lit(); };
  f.userClose();  // the close box: mode 0
  EXPECT_EQ(a.app.isLoaded<Fessai>(), !c.decharge);
  if (!c.decharge) lit();
  EXPECT_TRUE(journal.contains("Form_QueryUnload 0"));
  EXPECT_EQ(journal.contains("Form_Unload"), c.query == 0);
  EXPECT_EQ(minuterie, !c.decharge);
}

INSTANTIATE_TEST_SUITE_P(Cas, AnnulerDechargement,
                         ::testing::Values(CasAnnule{"rien", 0, 0, true}, CasAnnule{"query", 1, 0, false},
                                           CasAnnule{"unload", 0, 1, false}),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST(Formes, SansCaseDeFermetureLaFenetreNeSeFermeQueParLeCode) {
  AppliEssai a;
  Fhaut& h = a.app.form<Fhaut>();
  h.userClose();
  EXPECT_TRUE(h.loaded());
  h.Unload();
  EXPECT_FALSE(h.loaded());
}

TEST(Formes, LeCodeContinueApresLeDechargementDeSaPropreFenetre) {
  AppliEssai a;
  Fessai& f = a.f();
  f.Btnok.Click = [&] {
    f.Unload();
    // Still a valid object until the action ends; its controls keep their values.
    f.Texte.setText("après");
    a.app.form<Fessai>().journal << "rechargée";
  };
  f.Btnok.userClick();
  ASSERT_TRUE(a.app.isLoaded<Fessai>());
  EXPECT_TRUE(a.f().journal.contains("rechargée"));
}

TEST(Formes, LeChargementPeutSeRappelerCommeUneMethode) {
  AppliEssai a;
  Fessai& f = a.f();
  f.Form_Load();
  EXPECT_EQ(f.chargements, 2);
  EXPECT_EQ(a.app.forms().size(), 1u);
}

TEST(Formes, UnChargementQuiEchoueNeLaissePasDeFenetreAMoitieChargee) {
  AppliEssai a;
  a.app.registerForm<Fessai>([&a] {
    auto g = std::make_unique<Fessai>(a.app);
    g->auChargement = [] { throw std::runtime_error("base absente"); };
    return g;
  });
  a.dialogues.attend_message("base absente");
  a.app.form<Fessai>();
  EXPECT_FALSE(a.app.isLoaded<Fessai>());
  EXPECT_EQ(a.uow, QStringList({"begin", "rollback"}));
}

TEST(Formes, DechargerLaFenetrePrincipaleDechargeLesAutresDAbord) {
  AppliEssai a;
  Fprincipal& p = a.app.form<Fprincipal>();
  EXPECT_EQ(a.app.mainWindow(), &p) << "the main window, once loaded";
  Fessai& f = a.f();
  f.annuleQuery = 1;
  p.Unload();
  EXPECT_TRUE(p.loaded()) << "a child refused";
  EXPECT_TRUE(f.journal.contains("Form_QueryUnload 4"));
  f.annuleQuery = 0;
  p.Unload();
  EXPECT_TRUE(a.app.forms().empty());
  EXPECT_EQ(a.app.mainWindow(), nullptr);
}

// A window that counts its living instances and lists what its handlers read after closing it.
class Fcomptee : public Form {
 public:
  static inline int vivantes = 0;
  static inline QStringList touches;  // each key its box received, with the list the handler read
  explicit Fcomptee(Application& a) : Form(a, QStringLiteral("Fcomptee")) {
    ++vivantes;
    Texte.KeyPress = [this](int& k) {
      if (k == 'x') Unload();
      touches << QStringLiteral("%1 %2").arg(QChar(k)).arg(Liste.listCount());
    };
  }
  ~Fcomptee() override { --vivantes; }
  TextBox Texte{this, "Texte"};
  ListBox Liste{this, "Liste"};
  CommandButton Btnok{this, "Btnok"};
};

struct AppliComptee : AppliEssai {
  AppliComptee() {
    app.registerForm<Fcomptee>([this] { return std::make_unique<Fcomptee>(app); });
  }
  Fcomptee& f() { return app.form<Fcomptee>(); }
};

TEST(Formes, UneFenetreFermeeEstDetruiteDesQueSonActionEstFinie) {
  {
    AppliComptee a;
    for (int i = 0; i < 20; ++i) {
      a.f().userClose();
      EXPECT_EQ(Fcomptee::vivantes, 0) << "closed by its close box, round " << i;
    }
    // The handler that unloads its window goes on reading it; the window goes when the action ends.
    Fcomptee& f = a.f();
    for (int i = 0; i < 1000; ++i) f.Liste.addItem(QStringLiteral("ligne %1").arg(i));
    int vuDedans = -1;
    f.Btnok.Click = [&] {
      f.Unload();
      a.app.action([&] { a.app.form<Fessai>(); });  // an action nested in it collects nothing
      vuDedans = f.Liste.listCount();
    };
    f.Btnok.userClick();
    EXPECT_EQ(vuDedans, 1000);
    EXPECT_EQ(Fcomptee::vivantes, 0);

    // Unloaded outside any action: kept until the next action ends.
    a.f().Unload();
    EXPECT_EQ(Fcomptee::vivantes, 1);
    a.app.action([] {});
    EXPECT_EQ(Fcomptee::vivantes, 0);
  }
  EXPECT_EQ(Fcomptee::vivantes, 0);
}

TEST(Formes, UnTexteFrappeQuiFermeSaFenetreNeLitPasUneFenetreDetruite) {
  AppliComptee a;
  Fcomptee& f = a.f();
  f.Liste.addItem(QStringLiteral("une"));
  Fcomptee::touches.clear();
  f.Texte.userType(QStringLiteral("abxcd"));  // each key its own action; "x" closes the window
  EXPECT_EQ(Fcomptee::vivantes, 0);
  EXPECT_EQ(Fcomptee::touches, QStringList({"a 1", "b 1", "x 1"})) << "the keys after the close go nowhere";
}

// --- 9. The application -----------------------------------------------------------------------

TEST(Application, PointeurEvenementsFinEtAdresses) {
  AppliEssai a;
  QList<int> pointeurs;
  a.app.onMousePointer = [&](int p) { pointeurs << p; };
  a.app.setMousePointer(11);
  a.app.setMousePointer(1);
  EXPECT_EQ(pointeurs, QList<int>({11, 1}));
  EXPECT_EQ(a.app.mousePointer(), 1);

  int repeints = 0;
  a.app.doEvents();  // nothing headless
  a.app.onDoEvents = [&] { ++repeints; };
  a.app.doEvents();
  EXPECT_EQ(repeints, 1);

  a.app.openUrl("http://www.exemple.fr/");
  EXPECT_EQ(a.app.openedUrls, QStringList({"http://www.exemple.fr/"}));

  // End stops the handler at once; what ran before it is committed.
  Fessai& f = a.f();
  f.Btnok.Click = [&] {
    f.journal << "avant";
    a.app.end();
    f.journal << "après";
  };
  a.uow.clear();
  f.Btnok.userClick();
  EXPECT_TRUE(a.app.ended());
  EXPECT_TRUE(f.journal.contains("avant"));
  EXPECT_FALSE(f.journal.contains("après"));
  EXPECT_EQ(a.uow, QStringList({"begin", "commit"}));
}

// --- 10. Timers -------------------------------------------------------------------------------

struct CasMinuterie {
  const char* nom;
  int intervalle;
  bool active;
  QList<qint64> pas;  // clock steps in ms
  int tops;
};

class Minuteries : public ::testing::TestWithParam<CasMinuterie> {};

TEST_P(Minuteries, TopsParIntervalle) {
  const CasMinuterie& c = GetParam();
  AppliEssai a;
  Fessai& f = a.f();
  f.Minuterie.setInterval(c.intervalle);
  f.Minuterie.setEnabled(c.active);
  f.journal.clear();
  for (qint64 ms : c.pas) a.app.advanceClock(ms);
  EXPECT_EQ(f.journal.count("Minuterie.Timer"), c.tops);
}

INSTANTIATE_TEST_SUITE_P(Cas, Minuteries,
                         ::testing::Values(CasMinuterie{"zero_jamais", 0, true, {100000}, 0},
                                           CasMinuterie{"desactivee", 100, false, {1000}, 0},
                                           CasMinuterie{"juste_avant", 100, true, {99}, 0},
                                           CasMinuterie{"une_fois", 100, true, {100}, 1},
                                           CasMinuterie{"par_petits_pas", 100, true, {40, 40, 40, 40, 40}, 2},
                                           CasMinuterie{"grand_saut", 100, true, {1050}, 10}),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST(Minuterie, LeGestionnaireArreteSaMinuterieEtDechargeSaFenetre) {
  // As the restore window does: stop the timer, unload its window, load another.
  AppliEssai a;
  Fessai& f = a.f();
  f.Minuterie.setInterval(500);
  f.Minuterie.TimerEvent = [&] {
    f.Minuterie.setEnabled(false);
    f.Unload();
    a.app.form<Fhaut>().Show();
  };
  a.uow.clear();
  a.app.advanceClock(5000);
  EXPECT_FALSE(a.app.isLoaded<Fessai>());
  EXPECT_TRUE(a.app.isLoaded<Fhaut>());
  EXPECT_EQ(a.uow, QStringList({"begin", "commit"})) << "one tick, one unit of work";
}

TEST(Minuterie, ReactiverRepartDeZero) {
  AppliEssai a;
  Fessai& f = a.f();
  f.Minuterie.setInterval(100);
  a.app.advanceClock(90);
  f.Minuterie.setEnabled(false);
  f.Minuterie.setEnabled(true);
  f.journal.clear();
  a.app.advanceClock(90);
  EXPECT_TRUE(f.journal.isEmpty());
  a.app.advanceClock(10);
  EXPECT_EQ(f.journal, QStringList({"Minuterie.Timer"}));
}

// --- 11. User actions as units of work --------------------------------------------------------

TEST(Actions, SeulLActionExterieureOuvreEtValide) {
  AppliEssai a;
  Fessai& f = a.f();
  // A click whose handler "clicks" other controls: one unit of work.
  f.Btnok.Click = [&] {
    f.Case.userClick();
    f.Liste.addItem("x");
    f.Liste.userChoose(0);
  };
  a.uow.clear();
  f.Btnok.userClick();
  EXPECT_EQ(a.uow, QStringList({"begin", "commit"}));
  EXPECT_FALSE(a.app.inAction());
}

TEST(Actions, UneActionQuiEchoueEstAnnuleeEtLUtilisateurPrevenu) {
  AppliEssai a;
  Fessai& f = a.f();
  f.Btnok.Click = [&] {
    f.Case.userClick();  // nested: the failure below undoes it too
    throw std::runtime_error("Texte trop long pour le champ nom");
  };
  a.uow.clear();
  // The box comes once the work is undone and the action is over.
  a.dialogues.attend_message("Texte trop long pour le champ nom", vbOK, [&] {
    EXPECT_EQ(a.uow, QStringList({"begin", "rollback"}));
    EXPECT_FALSE(a.app.inAction());
  });
  f.Btnok.userClick();
  EXPECT_EQ(a.uow, QStringList({"begin", "rollback"}));
  ASSERT_EQ(a.dialogues.boites().size(), 1u);
  const auto& b = a.dialogues.boites()[0];
  EXPECT_TRUE(b.texte.startsWith(Application::actionFailedText()));
  EXPECT_EQ(b.icone, vbCritical);
  EXPECT_EQ(b.titre, "Lorvane");
  EXPECT_FALSE(a.app.inAction());

  // The next action runs normally.
  a.uow.clear();
  f.Texte.userType("a");
  EXPECT_EQ(a.uow, QStringList({"begin", "commit"}));
}

TEST(Actions, UneValidationQuiEchoueEstAnnulee) {
  AppliEssai a;
  Fessai& f = a.f();
  a.echecCommit = "disque plein";
  a.uow.clear();
  a.dialogues.attend_message("disque plein");
  f.Btnok.userClick();
  EXPECT_EQ(a.uow, QStringList({"begin", "commit", "rollback"}));
}

TEST(Actions, LUniteDeTravailPorteLeNomDuControleEtDeLEvenement) {
  AppliEssai a;
  Fessai& f = a.f();
  a.noms.clear();
  f.Btnok.userClick();
  f.Texte.userType("a");
  EXPECT_EQ(a.noms, QStringList({"Btnok_Click", "Texte_KeyPress"}));
  EXPECT_EQ(a.app.actionName(), "");

  // A failure's box says that nothing was changed, then why; the handler's name is the program's, kept out of it.
  f.Btnok.Click = [&] { throw std::runtime_error("le disque est plein"); };
  a.dialogues.attend_message("le disque est plein");
  f.Btnok.userClick();
  const QString texte = a.dialogues.boites().back().texte;
  EXPECT_TRUE(texte.startsWith(Application::actionFailedText())) << texte.toStdString();
  EXPECT_TRUE(texte.endsWith("le disque est plein")) << texte.toStdString();
  EXPECT_FALSE(texte.contains("Btnok_Click")) << texte.toStdString();
}

TEST(Actions, ChaqueBoiteAttendQueLeTravailSoitValide) {
  AppliEssai a;
  Fessai& f = a.f();
  // Every way to a box (message, input, file, the service itself) commits the work first.
  f.Btnok.Click = [&] {
    EXPECT_EQ(a.avantBoites, 0);
    a.app.MsgBox("acte rangé et sauvegardé!!");
    EXPECT_EQ(a.avantBoites, 1);
    a.app.InputBox("Quel texte");
    a.app.dialogs().saveFile("Enregistrer", "x.pdf");
    a.app.dialogs().message(MessageBox{"Opération terminée!!", vbOKOnly, 0, QString()});
    EXPECT_EQ(a.avantBoites, 4);
  };
  a.dialogues.attend_message("acte rangé");
  a.dialogues.attend_saisie("Quel texte", QString("x"));
  a.dialogues.attend_fichier("Enregistrer", std::nullopt);
  a.dialogues.attend_message("Opération terminée!!");
  a.uow.clear();
  f.Btnok.userClick();
  EXPECT_EQ(a.uow, QStringList({"begin", "commit"})) << "the action goes on as one unit after each box";
  // Outside any action a box commits nothing.
  a.dialogues.attend_message("hors action");
  a.app.MsgBox("hors action");
  EXPECT_EQ(a.avantBoites, 4);
}

// --- Message and input boxes ------------------------------------------------------------------

TEST(Boites, TitreParDefautBoutonsIconesEtReponses) {
  AppliEssai a;
  a.dialogues.attend_message("existe déjà", vbNo);
  a.dialogues.attend_message("Opération terminée!! A bientôt!!");
  a.dialogues.attend_saisie(" ou impression?", QString("a"));
  a.dialogues.attend_saisie("Quel texte", QString(""));
  a.dialogues.attend_saisie("Quel texte", std::nullopt);
  a.dialogues.attend_saisie("Quel chemin", std::nullopt);

  EXPECT_EQ(a.app.MsgBox("C:/x.mdb existe déjà, voulez vous l'écraser ?", vbYesNo | vbDefaultButton2), vbNo);
  EXPECT_EQ(a.app.MsgBox("Opération terminée!! A bientôt!!", vbOKOnly | vbInformation), vbOK);
  EXPECT_EQ(a.app.InputBox(" ou impression? Tapez A"), "a");
  EXPECT_EQ(a.app.InputBoxOrCancel("Quel texte", "3"), std::optional<QString>(""));
  EXPECT_EQ(a.app.InputBoxOrCancel("Quel texte", "3"), std::nullopt);
  EXPECT_EQ(a.app.InputBox("Quel chemin pour vos photos", "Tapez le chemin"), "") << "cancel reads as empty";

  const auto& b = a.dialogues.boites();
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(b[0].titre, "Lorvane");
  EXPECT_EQ(b[0].boutons, vbYesNo);
  EXPECT_EQ(b[0].boutonDefaut, 2);
  EXPECT_EQ(b[0].icone, 0);
  EXPECT_EQ(b[1].icone, vbInformation);
  EXPECT_EQ(b[1].boutonDefaut, 1);
  EXPECT_EQ(b[1].boutons, vbOKOnly);
  EXPECT_EQ(b[3].titre, "3");
  EXPECT_EQ(a.dialogues.messages().size(), 2);
}

TEST(Boites, UneBoiteInattendueOuJamaisMontreeFaitEchouerLeTest) {
  Application app;
  auto* d = new DialoguesScriptes;
  app.setDialogs(d);
  int reponse = 0;
  EXPECT_NONFATAL_FAILURE(reponse = app.MsgBox("Voulez vous continuer ?", vbYesNo), "Voulez vous continuer ?");
  EXPECT_EQ(reponse, vbNo);
  d->attend_message("Opération terminée");
  EXPECT_NONFATAL_FAILURE(app.MsgBox("Autre chose"), "Opération terminée");

  EXPECT_NONFATAL_FAILURE(delete d, "jamais montrée");

  // A deletion asked with "Oui" as the default button.
  DialoguesScriptes e;
  app.setDialogs(&e);
  e.attend_message("supprimer", vbNo);
  EXPECT_NONFATAL_FAILURE(app.MsgBox("Voulez vous supprimer ce texte ?", vbYesNo), "par défaut");
  e.attend_message("supprimer", vbNo);
  EXPECT_EQ(app.MsgBox("Voulez vous supprimer ce texte ?", vbYesNo | vbDefaultButton2), vbNo);
  app.setDialogs(nullptr);
}

}  // namespace
