#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "acte_banc.h"
#include "demarrage/enregistrement.h"
#include "ecran/ecran.h"

namespace {

// The program started again on the same folder: a new module and a new application.
struct Relance {
  explicit Relance(const QString& dossier) : m(dossier) {
    app.setDialogs(&dialogues);
    demarrage::relie_unites_de_travail(app);
    demarrage::enregistre_fenetres(app, m);
    saisie::enregistre_fenetres(app, m);
    app.action([this] { app.form<Fprinc>().Show(); });
    app.form<Fmenu>().Btnsaisie.userClick();
  }
  ~Relance() {
    for (Form* f : app.forms()) f->Unload();
    app.collect();
  }
  Fsaisie& f() { return app.form<Fsaisie>(); }
  ModulePartage m;
  DialoguesScriptes dialogues;
  Application app;
};

void arrete(BancSaisie& b) {
  for (Form* f : b.app.forms()) f->Unload();
  b.app.collect();
  b.m.ferme_base_releves();
}

}  // namespace

TEST(ActeBoutEnBout, BaptemeTapeRangeEtRetrouveApresRelance) {
  BancSaisie b;
  QString texte;
  {
    Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
    EXPECT_EQ(f.entete().Ltitre.caption(), QStringLiteral("Relevés des Baptême d'Aixe-sur-Vienne (aucun acte)"));
    b.date(QStringLiteral("12051780"));
    b.tape(f.entete().heureacte, QStringLiteral("10"));
    b.tape(f.entete().Notaire, QStringLiteral("curé Lafon"));
    b.tape(f.entete().Notes, QStringLiteral("registre abîmé"));
    // The persons through the role buttons, each saved under its role as the next one opens.
    b.m.assistance_saisie = QStringLiteral("N");
    f.individu().Pnouvne.userClick();
    const std::tuple<CommandButton*, const char*, const char*> personnes[] = {
        {&f.individu().Enfant, "D'Aubigné", "Jean"},
        {&f.individu().Enfpere, "D'Aubigné", "Pierre"},
        {&f.individu().Enfmere, "Lagarde", "Marie"},
        {&f.individu().Enfpar, "Lagarde", "Jacques"},
        {&f.individu().Enfmar, "Dupuy", "Anne"}};
    for (const auto& [bouton, nom, prenom] : personnes) {
      bouton->userClick();
      b.tape(f.individu().Prenom, QString::fromUtf8(prenom));
      f.individu().nom.userFocus();
      f.individu().nom.setText(QString::fromUtf8(nom));
    }
    f.individu().Enfautres.userClick();
    EXPECT_EQ(b.compte("transindividus"), 5);
    EXPECT_TRUE(f.libacte.text().contains(QStringLiteral("Jean"))) << f.libacte.text().toStdString();
    texte = f.libacte.text();
    b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
    f.Btnvalider.userClick();
    f.Btnfermer.userClick();
    EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
    b.dialogues.verifie_tout_montre();
  }
  arrete(b);

  Relance r(b.dossier.chemin());
  EXPECT_EQ(r.m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(), 1);
  EXPECT_EQ(
      r.m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM individus WHERE codacte = '87001 B17800001'"))
          .toLong(),
      5);
  // The text of the act is composed again wherever it is shown; the entry window stores none.
  EXPECT_TRUE(r.m.base_en_cours->scalar(QStringLiteral("SELECT libacte FROM actes")).toString().isEmpty());
  for (const char* nom : {"Jean", "Pierre", "Marie", "Jacques", "Anne", "LAGARDE", "DUPUY"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(nom))) << nom << " : " << texte.toStdString();
  EXPECT_EQ(r.m.base_en_cours->scalar(QStringLiteral("SELECT notaire FROM actes")).toString(),
            QStringLiteral("curé Lafon"));
  // The window opens on the commune and type of the act; browsing shows it with the same text.
  Fsaisie& f = r.f();
  EXPECT_EQ(f.entete().Ltitre.caption(), QStringLiteral("Relevés des Baptême d'Aixe-sur-Vienne 1 (actes)"));
  f.entete().Btnlect.userClick();
  f.Pdebut.userClick();
  EXPECT_EQ(f.entete().dateacte.text(), "12/05/1780");
  EXPECT_EQ(f.entete().heureacte.text(), "10");
  EXPECT_EQ(f.libacte.text(), texte);
  r.dialogues.verifie_tout_montre();
}

// closing writes the act shown to the working tables whatever frame is on show.
TEST(ActeBoutEnBout, FermerGardeLActeEnCours) {
  BancSaisie b;
  {
    Fsaisie& f = b.saisie(kAixe, QStringLiteral("Mariage"));
    b.date(QStringLiteral("12051780"));
    f.entete().Notaire.userFocus();
    f.entete().Notaire.userType(QStringLiteral("Maître Vidal"));  // no save on leaving the notary
    EXPECT_FALSE(f.individu().Fraindiv.visible());
    f.Btnfermer.userClick();
    // An empty base: the main menu is loaded again, the window stays behind it.
    EXPECT_EQ(b.champ("SELECT notaire FROM transactes"), QStringLiteral("Maître Vidal"));
    EXPECT_EQ(b.champ("SELECT libelle FROM Technique WHERE code = 'dertype'"), "M");
  }
  arrete(b);
  Relance r(b.dossier.chemin());
  EXPECT_EQ(r.f().entete().Notaire.text(), QStringLiteral("Maître Vidal"));
  EXPECT_EQ(r.f().entete().dateacte.text(), "12/05/1780");
  EXPECT_EQ(r.f().entete().codeCom.text(), kAixe);
  EXPECT_FALSE(r.f().libacte.text().isEmpty());
}

// Quitting with a person on screen, by the menu, by the main window's close box or by "Compacter la
// base de données" (which ends the program): the person goes to the working tables and the next
// start resumes it. Windows unloaded by code keep nothing; a save refused keeps the program open.
TEST(ActeBoutEnBout, QuitterGardeLaPersonneALEcran) {
  // A baptism whose child, Paul, is being typed.
  const auto enfant_en_cours = [](BancSaisie& b) -> Fsaisie& {
    Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
    b.date(QStringLiteral("12051780"));
    f.individu().Pnouvne.userClick();
    f.individu().Enfant.userClick();
    b.tape(f.individu().Prenom, QStringLiteral("Paul"));
    return f;
  };
  enum class Sortie { menu, case_de_fermeture, compactage, code };
  const QString compactage = QStringLiteral("Cette opération va sauvegarder votre base sous ");
  for (const Sortie sortie : {Sortie::menu, Sortie::case_de_fermeture, Sortie::compactage, Sortie::code}) {
    SCOPED_TRACE(static_cast<int>(sortie));
    BancSaisie b;
    {
      Fsaisie& f = enfant_en_cours(b);
      b.tape(f.individu().nom, QStringLiteral("Vergne"));
      b.tape(f.individu().sexe, QStringLiteral("M"));
      Fprinc& p = b.app.form<Fprinc>();
      if (sortie == Sortie::menu) {
        p.Fappli.userClick();
      } else if (sortie == Sortie::case_de_fermeture) {
        p.userClose();
      } else if (sortie == Sortie::compactage) {
        b.dialogues.attend_message(compactage);
        b.menu().Btncompact.userClick();
        b.dialogues.verifie_tout_montre();
        EXPECT_TRUE(b.app.ended());
      } else {
        p.Unload();
      }
      EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
      EXPECT_EQ(b.ouvre(QStringLiteral("bdd/releves.mdb"))
                    ->scalar(QStringLiteral("SELECT prenom FROM transindividus WHERE typindiv = 3"))
                    .toString(),
                sortie == Sortie::code ? QString() : QStringLiteral("Paul"));
    }
    arrete(b);
    Relance r(b.dossier.chemin());
    EXPECT_EQ(r.f().entete().dateacte.text(), "12/05/1780");
    EXPECT_EQ(r.f().libacte.text().contains(QStringLiteral("Paul")), sortie != Sortie::code)
        << r.f().libacte.text().toStdString();
  }
  for (const Sortie sortie : {Sortie::menu, Sortie::case_de_fermeture, Sortie::compactage}) {
    BancSaisie b;
    Fsaisie& f = enfant_en_cours(b);
    f.individu().comindiv.setText(QString(300, QLatin1Char('x')));  // written by code past the column's 255
    b.dialogues.attend_message(QStringLiteral("Le champ comment contient 300 caractères"));
    if (sortie == Sortie::menu)
      b.app.form<Fprinc>().Fappli.userClick();
    else if (sortie == Sortie::case_de_fermeture)
      b.app.form<Fprinc>().userClose();
    else
      b.menu().Btncompact.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_FALSE(b.app.ended());
    EXPECT_TRUE(b.app.isLoaded<Fsaisie>());
    EXPECT_EQ(f.individu().comindiv.text().size(), 300);
    EXPECT_TRUE(QDir(b.dossier(QStringLiteral("sauve"))).entryList(QDir::Files).isEmpty()) << "nothing compacted";
  }
}

// Closing by who opened the window: from the menu the act stays in the working tables; once the
// correction tools or another window have opened it, the act is stored without a message, and the
// window that put an act there takes it back.
TEST(ActeBoutEnBout, FermerSelonQuiAOuvert) {
  struct Cas {
    const char* nom;
    bool apres_les_corrections;  // the menu's link once the correction tools were opened
    bool par_une_fenetre;
    qint64 actes, transactes;
  };
  const Cas cas[] = {
      {"menu", false, false, 0, 1},
      {"menu after the correction tools", true, false, 1, 0},
      {"another window", false, true, 1, 0},
  };
  for (const Cas& c : cas) {
    BancSaisie b;
    Fsaisie& f = b.saisie();
    int retours = 0;
    if (c.apres_les_corrections) f.montre({});
    if (c.par_une_fenetre) f.montre([&retours] { ++retours; });
    b.commune(kAixe);
    b.type(QStringLiteral("Mariage"));
    b.date(QStringLiteral("12051780"));
    f.Btnfermer.userClick();
    EXPECT_EQ(b.compte("actes"), c.actes) << c.nom;
    EXPECT_EQ(b.compte("transactes"), c.transactes) << c.nom;
    EXPECT_EQ(retours, c.par_une_fenetre ? 1 : 0) << c.nom;
    if (c.actes == 1) {
      EXPECT_FALSE(b.app.isLoaded<Fsaisie>()) << c.nom;
    }
    b.dialogues.verifie_tout_montre();
  }
}

TEST(ActeBoutEnBout, EcranDeSaisieEnImage) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 M17800001", "12/05/1780",
              {{domaine::epoux, "Jean"}, {domaine::epouse, "Marie"}, {domaine::role_temoin(1), "Pierre"}});
  base->execute(
      QStringLiteral("UPDATE actes SET notaire = 'curé Lafon', notes = 'registre abîmé', photo = '12-13', datecomp = "
                     "'Vendredi 12 Mai 1780'"));
  base->close();
  ecran::Ecran ecran;
  saisie::enregistre_fenetres(b.app, b.m);
  demarrage::enregistre_fenetres(b.app, b.m);
  ecran.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  b.app.action([&b] { b.app.form<Fprinc>().Show(); });
  b.menu().Btnsaisie.userClick();
  Fsaisie& f = b.f();
  f.entete().Btnlect.userClick();
  f.Pdebut.userClick();
  ecran.rafraichit();
  // A main window wide enough for the whole window (a narrower one scrolls it).
  ecran.montrePrincipale(1100, 800);
  ASSERT_NE(ecran.fenetre(&f), nullptr);
  EXPECT_GT(ecran.photographie(&f, QStringLiteral(LORVANE_BUILD "/saisie/fsaisie.png")), 800);
  EXPECT_FALSE(f.libacte.text().isEmpty());
  for (Form* fo : b.app.forms()) fo->Unload();
  b.app.collect();
  ecran.cachePrincipale();
}
