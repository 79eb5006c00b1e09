// The correction window: its title, its département, its review launchers, its tools and its
// opening from the main menu.
#include "corrections/fcorrect.h"

#include "controles/fapercu.h"
#include "controles/lanceurs.h"
#include "corrections/enregistrement.h"
#include "demarrage/fmenu.h"
#include "demarrage/frestaur.h"
#include "revision/banc_revision.h"
#include "saisie/fsaisie.h"

namespace {

// The key is the commune code, a blank, a type letter, the year and a four-digit number: commune
// 87085, S, 1800, number 0001. A person's ref is this key with the number of the person's role
// appended, so the tests below read the deceased at kActe + "4" and the spouse at kActe + "5".
const QString kActe = QStringLiteral("87085 S18000001");

// Both helpers are called directly, without a window. The title takes "d'" before a plain capital
// vowel, H or Y, and "de" otherwise; the accented É of Égletons and the lower-case "aixe" both
// fall in the second group.
TEST(Fcorrect, TitreEtDepartement) {
  using corrections::titre_commune;
  EXPECT_EQ(titre_commune(QStringLiteral("Aixe-sur-Vienne"), QStringLiteral("87001")),
            QStringLiteral("Correction de la commune d'Aixe-sur-Vienne - 87001"));
  EXPECT_EQ(titre_commune(QStringLiteral("Hautefort"), QStringLiteral("24001")),
            QStringLiteral("Correction de la commune d'Hautefort - 24001"));
  EXPECT_EQ(titre_commune(QStringLiteral("Yssandon"), QStringLiteral("19289")),
            QStringLiteral("Correction de la commune d'Yssandon - 19289"));
  EXPECT_EQ(titre_commune(S("Égletons"), QStringLiteral("19073")), S("Correction de la commune de Égletons - 19073"));
  EXPECT_EQ(titre_commune(QStringLiteral("aixe"), QStringLiteral("87001")),
            QStringLiteral("Correction de la commune de aixe - 87001"));
  EXPECT_EQ(titre_commune(QStringLiteral("Limoges"), QStringLiteral("87085")),
            QStringLiteral("Correction de la commune de Limoges - 87085"));

  using corrections::departement_coche;
  // With several boxes ticked the first argument wins: all three give 23, the last two give
  // Corrèze, and the third alone gives Haute-Vienne. With none ticked the code comes back empty,
  // which a caller has to test before using it.
  EXPECT_EQ(departement_coche(true, true, true).code, QStringLiteral("23"));
  EXPECT_EQ(departement_coche(false, true, true).nom, S("Corrèze"));
  EXPECT_EQ(departement_coche(false, false, true).nom, QStringLiteral("Haute-Vienne"));
  EXPECT_TRUE(departement_coche(false, false, false).code.isEmpty());
}

// The program started with the correction window registered, on a base of one commune.
class BancCorrect : public BancRevision {
 public:
  // The rows go in and the base is closed before any window is registered, so the program starts
  // on a finished base. The dialog double is installed before demarre(), so that it is already in
  // place for whatever the start shows.
  BancCorrect() {
    auto b = base();
    acte(*b, kActe);
    // These two persons feed several tests: "3 j" is the abbreviated age that the age tool writes
    // out and the age review lists, and "son mari" is the comment the widowhood tool searches for.
    // A change to either text breaks those tests.
    personne(*b, kActe, domaine::decede, QStringLiteral("Dupont"), {{"age", Value("3 j")}});
    personne(*b, kActe, domaine::epoux, QStringLiteral("Martin"), {{"comment", Value("son mari")}});
    b->close();
    base_.reset();
    saisie::enregistre_fenetres(app, m);
    controles::enregistre_fenetres(app, m);
    revision::enregistre_fenetres(app, m);
    corrections::enregistre_fenetres(app, m);
    copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    app.setDialogs(&dialogues);
    demarre();
  }
  // The main menu's "Correction  des bases" pressed with a box ticked.
  Fcorrect& ouvre(CheckBox Fmenu::*boite = &Fmenu::C87) {
    // The parameter is a pointer to a member of Fmenu, so a test can tick another département by
    // naming its box. A null pointer leaves the boxes as they are.
    if (boite) (menu().*boite).setValue(1);
    app.action([this] { menu().Btnmajbase.userClick(); });
    return app.form<Fcorrect>();
  }
  std::shared_ptr<Database> base_;
};

// Checks what the window shows for the ticked 87 box, then that opening it once has a lasting
// effect: after it is closed, the entry window writes to a different table.
TEST(Fcorrect, OuverteDepuisLeMenu) {
  BancCorrect b;
  EXPECT_TRUE(b.menu().Btnmajbase.enabled());
  Fcorrect& f = b.ouvre();
  ASSERT_TRUE(b.app.isLoaded<Fcorrect>());
  EXPECT_EQ(f.caption(), S("Correction et contrôle des actes"));
  EXPECT_EQ(f.Ltitre.caption(), QStringLiteral("Correction de la commune de Limoges - 87085"));
  EXPECT_EQ(f.Ldep.caption(), QStringLiteral("Haute-Vienne"));
  EXPECT_EQ(f.Lcodep.caption(), QStringLiteral("87"));
  EXPECT_EQ(f.code_commune_courante, QStringLiteral("87085"));
  EXPECT_EQ(f.Btnfermer.caption(), QStringLiteral("Fermer"));
  b.app.action([&] { f.Btnfermer.userClick(); });
  EXPECT_FALSE(b.app.isLoaded<Fcorrect>());

  // From now on the entry window opened from the menu stores the act shown when it closes.
  b.app.action([&b] { b.m.liaisons.montre_saisie(); });
  ASSERT_TRUE(b.app.isLoaded<Fsaisie>());
  Fsaisie& s = b.app.form<Fsaisie>();
  // The count is taken before the entry, so the check at the end measures the one act added and
  // does not depend on how many the constructor wrote.
  const qint64 actes = b.nombre(QStringLiteral("SELECT Count(*) FROM actes"));
  b.app.action([&s] {
    // The commune list shows its codes behind two blanks, so the search text needs them too;
    // without them indexOf would return -1 and nothing valid would be chosen.
    s.entete().listecom.userChoose(BancRevision::items(s.entete().listecom).indexOf(QStringLiteral("  87085")));
    s.entete().listeacte.userChoose(BancRevision::items(s.entete().listeacte).indexOf(QStringLiteral("Mariage")));
    s.entete().dateacte.userFocus();
    s.entete().dateacte.userType(QStringLiteral("12051780"));
    // Focus moves on to the hour so that the date field is left as a user would leave it before
    // the window is closed.
    s.entete().heureacte.userFocus();
    s.Btnfermer.userClick();
  });
  EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM actes")), actes + 1);
  // The act must land in actes directly. A row in transactes would mean that the window had kept
  // to its other destination.
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM transactes")), 0);
}

TEST(Fcorrect, LesDouzeRevuesOuvrentFmisajou) {
  // Each row pairs a launcher button, as a pointer to member, with the field name its review must
  // work on. A new review launcher needs a row here to be covered.
  const std::pair<CommandButton Fcorrect::*, const char*> lanceurs[] = {
      {&Fcorrect::Btnqualite, "qualite"},   {&Fcorrect::Btnoms, "nom"},
      {&Fcorrect::Btnsurnom, "surnom"},     {&Fcorrect::Btnages, "age"},
      {&Fcorrect::Btnlibredom, "libredom"}, {&Fcorrect::Btnlibrenais, "librenais"},
      {&Fcorrect::Btnlibredcd, "libredcd"}, {&Fcorrect::Btnlibreori, "libreori"},
      {&Fcorrect::Btncomind, "comind"},     {&Fcorrect::Btnotes, "notes"},
      {&Fcorrect::Btncomact, "comact"},     {&Fcorrect::Btnotaire, "notaire"},
  };
  BancCorrect b;
  Fcorrect& f = b.ouvre();
  for (const auto& [bouton, champ] : lanceurs) {
    b.app.action([&] { (f.*bouton).userClick(); });
    ASSERT_TRUE(b.app.isLoaded<Fmisajou>()) << champ;
    // The review window holds a field identifier; mode_revue turns it into the description whose
    // name is compared with the table, so a button wired to the wrong review fails with its field
    // name printed.
    EXPECT_EQ(revision::mode_revue(b.app.form<Fmisajou>().champ()).champ, QString::fromLatin1(champ));
    // Loaded anew each time, it reads the field it was given.
    b.app.action([&] { b.app.form<Fmisajou>().Unload(); });
  }
  // The age review lists the ages as typed.
  b.app.action([&] { f.Btnages.userClick(); });
  EXPECT_TRUE(BancRevision::items(b.app.form<Fmisajou>().Listeverif).contains(QStringLiteral("3 j")));
}

TEST(Fcorrect, PrenomsEtTemoinsAuto) {
  BancCorrect b;
  Fcorrect& f = b.ouvre();
  b.app.action([&] { f.Btnprenom.userClick(); });
  EXPECT_TRUE(b.app.isLoaded<Fapercu>());
  // The automatic witnesses button goes through the backup window first: Frestaur opens with its
  // button reading "Sauvegarde".
  b.app.action([&] { f.Btntemauto.userClick(); });
  ASSERT_TRUE(b.app.isLoaded<Frestaur>());
  EXPECT_EQ(b.app.form<Frestaur>().Btnouvrir.caption(), QStringLiteral("Sauvegarde"));
}

TEST(Fcorrect, OutilsDesPersonnes) {
  BancCorrect b;
  Fcorrect& f = b.ouvre();
  b.app.action([&] { f.Btnmajages.userClick(); });
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT age FROM individus WHERE ref = ?"), {Value(kActe + "4")}),
            QStringLiteral("3 jours"));
  // The answers are queued before the click because the tool asks its two questions while the
  // click is being handled: first the text to look for, then the value to store.
  b.dialogues.attend_saisie(QStringLiteral("Quel texte"), QStringLiteral("son mari"));
  b.dialogues.attend_saisie(S("Remplacé par dans veuvage défunt"), QStringLiteral("V"));
  b.app.action([&] { f.Btnveuvage.userClick(); });
  // The text is found in the comment of the spouse, ref 5, but the "V" is written on the deceased
  // of the same act, ref 4.
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT veuvage FROM individus WHERE ref = ?"), {Value(kActe + "4")}),
            QStringLiteral("V"));
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  const auto& boites = b.dialogues.boites();
  // Guards the index below: on an empty list, size() - 1 would wrap round to a huge unsigned
  // value.
  ASSERT_GE(boites.size(), 2u);
  EXPECT_EQ(boites[boites.size() - 1].titre, QStringLiteral("3"));
  EXPECT_TRUE(f.Btnmajuscules.enabled());
}

TEST(Fcorrect, RetypageEtActesVersEntraide) {
  BancCorrect b;
  // The two target bases are copied before the window opens, because the state of their buttons is
  // read straight after the opening.
  b.copie_modele(QStringLiteral("bdd/87000.mdb"));
  b.copie_modele(QStringLiteral("bdd/19000.mdb"));
  Fcorrect& f = b.ouvre();
  EXPECT_TRUE(f.Btnchange.enabled() && f.Btn87000.enabled() && f.Btn19000.enabled());
  // A burial of 1800 is a death.
  b.app.action([&] { f.Btnchange.userClick(); });
  // Only the type letter changes, from S to D; the commune, the year and the number stay, so 87085
  // S18000001 becomes 87085 D18000001.
  EXPECT_EQ(b.colonne(QStringLiteral("SELECT clef FROM actes")), QStringList{"87085 D18000001"});
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  // Marks the act with "P" by hand before the two transfers are tried.
  b.m.base_en_cours->execute(QStringLiteral("UPDATE actes SET actif = ?"), {Value("P")});
  // The box shows once the move is written.
  b.dialogues.attend_message(S("Terminé!!! 0 actes transférés!!"));
  // The act belongs to 87085, so the transfer to the 19000 base finds nothing to move and must
  // leave it there for the next step.
  b.app.action([&] { f.Btn19000.userClick(); });
  b.dialogues.attend_message(S("Terminé!!! 1 actes transférés!!"), vbOK, [&] {
    // Banc:: is spelled out because ouvre in BancCorrect hides the function of the same name in
    // the base class. The check runs while the box is up, and finds both persons under the key
    // rebuilt with 87000 in place of 87085.
    auto e = b.Banc::ouvre(QStringLiteral("bdd/87000.mdb"));
    EXPECT_EQ(e->scalar(QStringLiteral("SELECT count(*) FROM individus WHERE codacte = ?"), {Value("87000 D18000001")})
                  .toLong(),
              2);
  });
  b.app.action([&] { f.Btn87000.userClick(); });
  // The transfer is a move: once it is done, the act is gone from the current base.
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT count(*) FROM actes")), 0);
}

TEST(Fcorrect, MoulinettesDiverses) {
  BancCorrect b;
  Fcorrect& f = b.ouvre();
  ASSERT_TRUE(f.Btndivers.enabled());
  // The spouse gets a title typed into the first name and a Null qualité. "mr jean-louis" must
  // split into "Monsieur" and "Jean-Louis". The act is already number 1 of its year, so
  // renumbering leaves the ref used below valid.
  b.m.base_en_cours->execute(QStringLiteral("UPDATE individus SET prenom = ?, qualite = ? WHERE ref = ?"),
                             {Value("mr jean-louis"), Value(), Value(kActe + "5")});
  b.dialogues.attend_message(S("Terminé!!!"));
  b.app.action([&] { f.Btndivers.userClick(); });
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT prenom FROM individus WHERE ref = ?"), {Value(kActe + "5")}),
            QStringLiteral("Jean-Louis"));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT qualite FROM individus WHERE ref = ?"), {Value(kActe + "5")}),
            QStringLiteral("Monsieur"));
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_TRUE(b.app.isLoaded<Fcorrect>());
}

// A reference first name whose trimmed form is already in the table keeps its blanks, and is named.
TEST(Fcorrect, PrenomsGardantLeursBlancs) {
  BancCorrect b;
  Fcorrect& f = b.ouvre();
  // Any existing name will do, so the first in alphabetical order is taken from the table itself.
  // Adding two blanks to it makes a second row whose trimmed form would collide with the first.
  const QString nom = b.valeur(QStringLiteral("SELECT prenom FROM prenom ORDER BY prenom"));
  ASSERT_FALSE(nom.isEmpty());
  b.m.base_en_cours->execute(QStringLiteral("INSERT INTO prenom (prenom, sexe) VALUES (?, ?)"),
                             {Value(nom + QStringLiteral("  ")), Value("M")});
  // Three blanks stand before the closing quote: the two that belong to the stored name and the
  // one that separates it from the quote.
  b.dialogues.attend_message(QStringLiteral("« ") + nom + QStringLiteral("   »"));
  b.app.action([&] { f.Btnprenom.userClick(); });
  EXPECT_TRUE(b.app.isLoaded<Fapercu>());
  // The row must survive with its blanks, neither trimmed nor deleted, and the preview window
  // still opens in spite of the message.
  EXPECT_EQ(
      b.nombre(QStringLiteral("SELECT Count(*) FROM prenom WHERE prenom = ?"), {Value(nom + QStringLiteral("  "))}), 1);
}

}  // namespace
