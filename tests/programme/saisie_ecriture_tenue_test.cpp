// The entry window beside another program (the sqlite3 shell, a process of its own) that holds the local base in a
// write transaction for a while, as a database tool that commits now and then:
// - each gesture of the window that writes waits for the other program like the program's other gestures, and goes
//   through once it commits: the other program commits from inside the program's own wait (its busy handler), so
//   that no verdict rests on a clock;
// - a gesture the other program's lock still refuses once the wait is over says that nothing typed is lost, and
//   leaves the window and its working tables as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "commun/autre_programme.h"
#include "demarrage/banc.h"
#include "demarrage/fprinc.h"
#include "plateforme/ihm/dialogues.h"
#include "plateforme/texte/litteral.h"
#include "programme/baptemes_aixe.h"
#include "programme/enregistrement.h"
#include "saisie/fsaisie.h"

namespace {

const QString kMontree = QStringLiteral("87001 B17890002");
const QString kNotes = S("vu par la fenêtre");
const QString kPasPerdu = S("rien de ce que vous avez tapé n'est perdu");
const QString kRienModifie = S("rien n'a été modifié dans la base");

class Utilisateur : public DialogService {
 public:
  QStringList vues;
  std::function<void(const QString&)> pendant;  // while a box is up
  int message(const MessageBox& b) override {
    vues << b.text;
    if (pendant) pendant(b.text);
    const int boutons = b.buttons & 7;
    return boutons == vbYesNo || boutons == vbYesNoCancel ? vbYes : vbOK;
  }
  std::optional<QString> input(const InputBox& b) override {
    vues << b.prompt;
    return b.defaut;
  }
  std::optional<QString> saveFile(const QString& titre, const QString&) override {
    vues << titre;
    return std::nullopt;
  }
};

// What the program's connection does when it meets the other program's lock: its busy handler, which lets the
// other program commit at its first call (`relache`), or gives up at once.
struct Attente {
  std::function<void()> relache;
  int appels = 0;
  static int rappel(void* p, int) {
    auto* a = static_cast<Attente*>(p);
    if (++a->appels == 1 && a->relache) a->relache();
    return a->relache && a->appels < 1000 ? 1 : 0;
  }
};

struct Fenetre {
  Fenetre() {
    baptemes_aixe(b);
    b.app.setDialogs(&u);
    programme::enregistre_fenetres(b.app, b.m);
    b.app.action([this] { b.app.form<Fprinc>().Show(); });
    b.menu().Btnsaisie.userClick();
  }
  ~Fenetre() { sqlite3_busy_timeout(b.m.base_en_cours->handle(), 5000); }
  Fsaisie& f() { return b.app.form<Fsaisie>(); }
  // The second act shown by the browse (or chosen in the search list), its notes typed.
  void montre(bool par_liste) {
    if (par_liste) {
      f().Btnmodif.userClick();
      for (int i = 0; i < f().listeclef.listCount(); ++i)
        if (f().listeclef.list(i) == kMontree) f().listemodif.userChoose(i);
    } else {
      f().entete().Btnlect.userClick();
      f().Pdebut.userClick();
      f().Psuivant.userClick();
    }
    ASSERT_EQ(f().acte().clef_acte(), kMontree);
    f().entete().Notes.userFocus();
    f().entete().Notes.userType(kNotes);
  }
  // The other program takes the base's write lock, with a change of its own.
  // In WAL mode when `wal`: the other program puts the base in it while the window has it open.
  void tient(bool wal) {
    autre = std::make_unique<AutreProgramme>(b.dossier(QStringLiteral("bdd/releves.mdb")));
    if (wal) {
      ASSERT_EQ(autre->execute(QStringLiteral("PRAGMA journal_mode = WAL;")), QStringLiteral("wal"));
    }
    ASSERT_EQ(autre->execute(
                  QStringLiteral("BEGIN IMMEDIATE; UPDATE actes SET photo = 'tenue' WHERE clef = '87001 B17890005';")),
              QString());
  }
  void attend(Attente& a) { sqlite3_busy_handler(b.m.base_en_cours->handle(), &Attente::rappel, &a); }
  QString lit(const QString& sql) { return autre->execute(sql); }
  QStringList tables_de_travail() { return ::tables_de_travail(*b.m.base_en_cours); }

  Banc b;
  Utilisateur u;
  std::unique_ptr<AutreProgramme> autre;
};

struct GesteTenu {
  const char* nom;
  bool par_liste;  // the act chosen in the search list, not shown by the browse
  std::function<void(Fenetre&)> fait;
};

std::vector<GesteTenu> gestes() {
  const auto clic = [](CommandButton Fsaisie::*bouton) {
    return [bouton](Fenetre& x) { (x.f().*bouton).userClick(); };
  };
  return {
      {"ranger", true, clic(&Fsaisie::Btnvalider)},
      {"debut", false, clic(&Fsaisie::Pdebut)},
      {"precedent", false, clic(&Fsaisie::Pprecedent)},
      {"suivant", false, clic(&Fsaisie::Psuivant)},
      {"fin", false, clic(&Fsaisie::Pfin)},
      {"aller_a", false, clic(&Fsaisie::Paller)},
      {"terminer", false, clic(&Fsaisie::Pterminer)},
      {"fermer", false, clic(&Fsaisie::Btnfermer)},
      {"notes_quittees", false, [](Fenetre& x) { x.f().entete().Notes.userKey(vbKeyTab); }},
      {"retype", true,
       [](Fenetre& x) {
         x.f().entete().Typeacte.userFocus();
         x.f().entete().Typeacte.userType(QString(QChar(2)));
       }},
  };
}

struct Cas {
  GesteTenu geste;
  bool wal;
};

std::vector<Cas> cas() {
  std::vector<Cas> r;
  for (const GesteTenu& g : gestes())
    for (const bool wal : {false, true}) r.push_back({g, wal});
  return r;
}

class EcritureTenue : public ::testing::TestWithParam<Cas> {
 protected:
  // The act shown, its notes typed, the other program holding its write, the program's wait given to `a`; then the
  // gesture. The boxes it showed.
  QStringList fait(Attente& a) {
    x.montre(GetParam().geste.par_liste);
    x.tient(GetParam().wal);
    x.attend(a);
    travail = x.tables_de_travail();
    const qsizetype vues = x.u.vues.size();
    GetParam().geste.fait(x);
    return x.u.vues.mid(vues);
  }
  Fenetre x;
  QStringList travail;  // the working tables before the gesture
};

}  // namespace

// The other program commits while the gesture waits for it: the gesture goes through, as the program's other
// gestures do, and what the other program wrote stays.
TEST_P(EcritureTenue, LeGesteAttendPuisPasse) {
  Attente a;
  a.relache = [this] { x.lit(QStringLiteral("COMMIT;")); };
  const QStringList apres = fait(a);
  EXPECT_GT(a.appels, 0) << "le geste n'a pas rencontré le verrou de l'autre programme";
  for (const QString& v : apres) EXPECT_FALSE(v.contains(kRienModifie) || v.contains(kPasPerdu)) << v.toStdString();
  EXPECT_EQ(x.lit(QStringLiteral("SELECT photo FROM actes WHERE clef = '87001 B17890005';")), QStringLiteral("tenue"));
  // Stored, or kept in the working tables.
  EXPECT_GE(x.lit(QStringLiteral("SELECT count(*) FROM actes WHERE notes = 'vu par la fenêtre';")).toInt() +
                x.lit(QStringLiteral("SELECT count(*) FROM transactes WHERE notes = 'vu par la fenêtre';")).toInt(),
            1)
      << apres.join(QStringLiteral(" / ")).toStdString();
}

// The other program keeps its lock past the wait: the gesture is refused with the box that says nothing typed is
// lost, the window and its working tables as they were.
TEST_P(EcritureTenue, RefusDitQueRienNEstPerdu) {
  Attente a;
  const QStringList apres = fait(a);
  bool dit = false;
  for (const QString& v : apres) {
    EXPECT_FALSE(v.startsWith(S("L'action a échoué ; rien n'a été modifié"))) << v.toStdString();
    dit = dit || v.contains(kPasPerdu);
  }
  EXPECT_TRUE(dit) << apres.join(QStringLiteral(" / ")).toStdString();
  EXPECT_TRUE(x.b.app.isLoaded<Fsaisie>());
  EXPECT_EQ(x.tables_de_travail(), travail);
}

INSTANTIATE_TEST_SUITE_P(Gestes, EcritureTenue, ::testing::ValuesIn(cas()), [](const ::testing::TestParamInfo<Cas>& i) {
  return std::string(i.param.geste.nom) + (i.param.wal ? "_wal" : "");
});

// Another program stores an act under the number the window gives the act typed: the store takes the next number, and
// the title counts both acts.
TEST(EcritureTenue, LeTitreCompteLActeDeLAutreProgramme) {
  Fenetre x;
  Fsaisie& s = x.f();
  s.entete().dateacte.userFocus();
  s.entete().dateacte.userType(QStringLiteral("12051789"));
  s.entete().heureacte.userFocus();
  s.individu().Pnouvne.userClick();
  s.individu().nom.userFocus();
  s.individu().nom.userType(QStringLiteral("SOIREE"));
  s.individu().Prenom.userFocus();
  s.individu().Prenom.userType(QStringLiteral("Anne"));
  s.individu().sexe.userFocus();
  s.individu().sexe.userType(QStringLiteral("F"));
  x.autre = std::make_unique<AutreProgramme>(x.b.dossier(QStringLiteral("bdd/releves.mdb")));
  ASSERT_EQ(x.lit(QStringLiteral("INSERT INTO actes (clef, comacte, typeacte, annee, numero, dateacte, jev, lieueven) "
                                 "VALUES ('87001 B17890006', '87001', 'B', '1789', 6, '20/06/1789', 0, '87001');")),
            QString());
  // The title as the box that says so stands in front of it, and once it is gone.
  QString pendant;
  x.u.pendant = [&](const QString& texte) {
    if (texte.contains(S("Un autre programme a pris le numéro 6"))) pendant = s.entete().Ltitre.caption();
  };
  s.Btnvalider.userClick();
  ASSERT_EQ(x.lit(QStringLiteral("SELECT count(*) FROM actes WHERE typeacte = 'B';")), QStringLiteral("7"));
  const QString attendu = S("Relevés des Baptême d'Aixe-sur-Vienne 7 (actes)");
  EXPECT_EQ(pendant, attendu) << x.u.vues.join(QStringLiteral(" / ")).toStdString();
  EXPECT_EQ(s.entete().Ltitre.caption(), attendu);
}
