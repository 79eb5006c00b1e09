// The entry window beside another program (the sqlite3 shell, a process of its own) that holds the local base in a
// write transaction for a while, as a database tool that commits now and then:
// - each gesture of the window that writes waits for the other program like the program's other gestures, and goes
//   through once it commits: the other program commits from inside the program's own wait (its busy handler), so
//   that no verdict rests on a clock;
// - a gesture the other program's lock still refuses once the wait is over says that nothing typed is lost, once, and
//   leaves the window and its working tables as they were: a field left that is refused ends the click that left it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <ostream>

#include "commun/autre_programme.h"
#include "demarrage/banc.h"
#include "demarrage/domaine.h"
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
  std::optional<QString> reponse;               // typed into an input box, else its default
  int message(const MessageBox& b) override {
    vues << b.text;
    if (pendant) pendant(b.text);
    const int boutons = b.buttons & 7;
    return boutons == vbYesNo || boutons == vbYesNoCancel ? vbYes : vbOK;
  }
  std::optional<QString> input(const InputBox& b) override {
    vues << b.prompt;
    return reponse ? *reponse : b.defaut;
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
  // In WAL mode when `wal`: the other program puts the base in it while the window has it open.
  void journal(bool wal) {
    if (wal) {
      ASSERT_EQ(lit(QStringLiteral("PRAGMA journal_mode = WAL;")), QStringLiteral("wal"));
    }
  }
  // The other program takes the base's write lock, with a change of its own.
  void tient() {
    ASSERT_EQ(lit(QStringLiteral("BEGIN IMMEDIATE; UPDATE actes SET photo = 'tenue' WHERE clef = '87001 B17890005';")),
              QString());
  }
  void attend(Attente& a) { sqlite3_busy_handler(b.m.base_en_cours->handle(), &Attente::rappel, &a); }
  QString lit(const QString& sql) {
    if (!autre) autre = std::make_unique<AutreProgramme>(b.dossier(QStringLiteral("bdd/releves.mdb")));
    return autre->execute(sql);
  }
  QStringList tables_de_travail() { return ::tables_de_travail(*b.m.base_en_cours); }

  Banc b;
  Utilisateur u;
  std::unique_ptr<AutreProgramme> autre;
};

struct GesteTenu {
  const char* nom;
  bool par_liste;  // the act chosen in the search list, not shown by the browse
  std::function<void(Fenetre&)> fait;
  QString stocke = {};                         // what the other program stored before the act was shown
  std::function<void(Fenetre&)> prepare = {};  // once the act is shown, before the other program's lock
  bool verrou_pendant_la_question = false;     // the other program takes its lock while the gesture's question is up
};

// Witness `n` of the stored act `clef`, as the other program writes it.
QString temoin_stocke(const QString& clef, int n, const char* sexe) {
  return QStringLiteral(
             "INSERT INTO individus (ref, codacte, typindiv, nom, prenom, sexe, metier, domicile, lieunais, lieudeces, "
             "origine, parente) VALUES ('%1%2', '%1', %2, 'DUPONT', 'Paul', '%3', 0, 0, 0, 0, 0, 0);")
      .arg(clef)
      .arg(domaine::role_temoin(n))
      .arg(QLatin1String(sexe));
}

std::vector<GesteTenu> gestes() {
  const auto clic = [](CommandButton Fsaisie::*bouton) {
    return [bouton](Fenetre& x) { (x.f().*bouton).userClick(); };
  };
  const auto clic_individu = [](CommandButton CoteIndividu::*bouton) {
    return [bouton](Fenetre& x) { (x.f().individu().*bouton).userClick(); };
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
      // CTRL+B in the type box, the field left in the same action.
      {"retype", true, [](Fenetre& x) { x.f().entete().Typeacte.userType(QString(QChar(2))); }},
      // A witness of the act shown stored with a wrong sex, repaired when it is opened; the question for the witness
      // left without a first name lets the base go, and the other program takes it meanwhile.
      {"sexe_repare", false, clic_individu(&CoteIndividu::Tem2), temoin_stocke(kMontree, 2, "X"),
       [](Fenetre& x) {
         x.f().individu().Ptemoins.userClick();
         x.f().individu().nom.userFocus();
         x.f().individu().nom.userType(QStringLiteral("DURAND"));
       },
       true},
      // "Témoins de" the next act, which has one.
      {"temoins_de", false,
       [](Fenetre& x) {
         x.u.reponse = QStringLiteral("1");
         x.f().individu().Temde.userClick();
       },
       temoin_stocke(QStringLiteral("87001 B17890003"), 1, "M"),
       [](Fenetre& x) { x.f().individu().Ptemoins.userClick(); }},
  };
}

struct Cas {
  GesteTenu geste;
  bool wal;
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.geste.nom << (c.wal ? " (WAL)" : ""); }

std::vector<Cas> cas() {
  std::vector<Cas> r;
  for (const GesteTenu& g : gestes())
    for (const bool wal : {false, true}) r.push_back({g, wal});
  return r;
}

class EcritureTenue : public ::testing::TestWithParam<Cas> {
 protected:
  // The act shown, its notes typed, the case prepared, the other program holding its write (from the gesture's
  // question when the case says so), the program's wait given to `a`; then the gesture. The boxes it showed.
  QStringList fait(Attente& a) {
    const GesteTenu& g = GetParam().geste;
    if (!g.stocke.isEmpty()) {
      EXPECT_EQ(x.lit(g.stocke), QString());
    }
    x.montre(g.par_liste);
    if (g.prepare) g.prepare(x);
    x.journal(GetParam().wal);
    if (g.verrou_pendant_la_question)
      x.u.pendant = [this](const QString&) {
        if (!tenu) x.tient();
        tenu = true;
      };
    else
      x.tient();
    x.attend(a);
    travail = x.tables_de_travail();
    quitte = x.f().activeControl();
    const qsizetype vues = x.u.vues.size();
    g.fait(x);
    return x.u.vues.mid(vues);
  }
  Fenetre x;
  QStringList travail;        // the working tables before the gesture
  Control* quitte = nullptr;  // the box the gesture leaves
  bool tenu = false;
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
// The gesture waits once and says it once: a field left that the lock refuses ends the click that left it, the field
// keeping the focus.
TEST_P(EcritureTenue, RefusDitQueRienNEstPerdu) {
  Attente a;
  const QStringList apres = fait(a);
  int dit = 0;
  for (const QString& v : apres) {
    EXPECT_FALSE(v.startsWith(S("L'action a échoué ; rien n'a été modifié"))) << v.toStdString();
    dit += v.contains(kPasPerdu) ? 1 : 0;
  }
  EXPECT_EQ(dit, 1) << apres.join(QStringLiteral(" / ")).toStdString();
  EXPECT_EQ(a.appels, 1);
  EXPECT_TRUE(x.b.app.isLoaded<Fsaisie>());
  EXPECT_EQ(x.tables_de_travail(), travail);
  if (quitte == &x.f().entete().Notes) {
    EXPECT_TRUE(x.f().entete().Notes.hasFocus());
    EXPECT_EQ(x.f().entete().Notes.text(), kNotes);
  }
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
