// The entry window beside another program working on the local base in a process of its own (the sqlite3
// shell), each gesture of the window that writes made after each move of the other program between what the
// window read and the click: an act committed under the window's key, a column of the act shown changed, a
// person added under it, a read transaction held, a write transaction held (both past the program's busy
// timeout, made short here: the program gives up by itself, no test waits on a clock).
// Whatever the case:
// - what the other program wrote is still in the base, unless a question naming the act and the other program
//   was answered "Oui";
// - what the user typed is stored (or kept in the working tables when the window closes), the act the user
//   deleted is gone;
// - a gesture the other program's lock made fail says nothing typed was lost, and leaves the window and its
//   working tables as they were; once the other program lets go, the same click goes through;
// - the base passes the engine's integrity check.
// A failure names the gesture and the move. A second test (Reprises) stores the act shown after the other program's
// move with the window left open, closed and opened again, or the program started again between them, answering
// "Oui" or "Non".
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

// Baptisms of Aixe in 1789, numbered 1 to 5, dated in that order: a new act of the year takes number 6.
const QString kNouvelle = QStringLiteral("87001 B17890006");
// The act the browse shows (the second).
const QString kMontree = QStringLiteral("87001 B17890002");
// What the user types.
const QString kNotes = S("vu par la fenêtre");
const QString kSurnom = S("dit le Petit");
const QString kEchec = S("rien de ce que vous avez tapé n'est perdu");

// The user answers "Oui" (or "Non", `oui` false) to every question and keeps every box's text.
class Utilisateur : public DialogService {
 public:
  struct Vue {
    QString texte;
    bool question = false;
  };
  std::vector<Vue> vues;
  bool oui = true;
  int message(const MessageBox& b) override {
    const int boutons = b.buttons & 7;
    const bool question = boutons == vbYesNo || boutons == vbYesNoCancel;
    vues.push_back({b.text, question});
    return question ? (oui ? vbYes : vbNo) : vbOK;
  }
  std::optional<QString> input(const InputBox& b) override {
    vues.push_back({b.prompt, true});
    return b.defaut;
  }
  std::optional<QString> saveFile(const QString& titre, const QString&) override {
    vues.push_back({titre, true});
    return std::nullopt;
  }
  QString toutes() const {
    QStringList t;
    for (const Vue& v : vues) t << v.texte;
    return t.join(QStringLiteral(" / "));
  }
  QStringList questions() const {
    QStringList t;
    for (const Vue& v : vues)
      if (v.question) t << v.texte;
    return t;
  }
};

// The program started again on the same folder, the same user answering.
struct Relance {
  Relance(const QString& dossier, Utilisateur& u) : m(dossier) {
    app.setDialogs(&u);
    demarrage::relie_unites_de_travail(app);
    programme::enregistre_fenetres(app, m);
    app.action([this] { app.form<Fprinc>().Show(); });
    app.form<Fmenu>().Btnsaisie.userClick();
  }
  ~Relance() {
    for (Form* f : app.forms()) f->Unload();
    app.collect();
  }
  ModulePartage m;
  Application app;
};

// Where the window stands when the other program moves.
enum class Depart {
  nouvel_acte,   // a new act typed (number 6), its child typed in the person frame and not yet saved
  acte_montre,   // the second act shown by the browse, its notes changed, its child's nickname typed
  acte_cherche,  // the same act shown from the search list, as changed
  liste,         // the search list shown, nothing else
  rien,          // the window opened
};

struct Cas;

struct Geste {
  const char* nom;
  Depart depart;
  bool ecrit;  // refused while another program holds the base
  std::function<void(Cas&)> fait;
  // What must hold of the user's side once the gesture went through; empty when it does.
  std::function<QString(Cas&)> fait_son_travail;
};

struct Mouvement {
  const char* nom;
  const char* sql;  // `K`: the key of the act the window works on
  const char* relache = nullptr;
};

// The values the other program writes, each counted in the base once its work is committed: none may go unless a
// question answered "Oui" named the act and the value.
struct Marque {
  const char* compte;
  const char* nom;  // as the questions name it
};
const Marque kMarques[] = {
    {"SELECT count(*) FROM actes WHERE notes = 'autre programme'", "les notes"},
    {"SELECT count(*) FROM actes WHERE dateacte = '20/06/1789'", "la date de l'acte"},
    {"SELECT count(*) FROM actes WHERE notaire = 'Me AUTRE'", "le notaire"},
    {"SELECT count(*) FROM actes WHERE photo = 'tenue'", "le numéro de photo"},
    {"SELECT count(*) FROM individus WHERE age = '40 ans'", "l'âge"},
    {"SELECT count(*) FROM individus WHERE nom = 'AUTRE' AND prenom = 'Marie'", "Marie AUTRE"},
    {"SELECT count(*) FROM individus WHERE nom = 'AJOUT' AND prenom = 'Louise'", "Louise AJOUT"},
};

struct Cas {
  Cas() {
    baptemes_aixe(b);
    b.app.setDialogs(&u);
    programme::enregistre_fenetres(b.app, b.m);
    b.app.action([this] { b.app.form<Fprinc>().Show(); });
    b.menu().Btnsaisie.userClick();
  }
  Fsaisie& f() { return app->form<Fsaisie>(); }
  // The window closed by its button ("Fermer") and opened again from the menu.
  void rouvre() {
    f().Btnfermer.userClick();
    EXPECT_FALSE(app->isLoaded<Fsaisie>());
    app->form<Fmenu>().Btnsaisie.userClick();
  }
  // The program stopped without a word (every window unloaded, the base closed), then started again.
  void relance() {
    for (Form* x : b.app.forms()) x->Unload();
    b.app.collect();
    b.m.ferme_base_releves();
    relancee = std::make_unique<Relance>(b.dossier.chemin(), u);
    app = &relancee->app;
    m = &relancee->m;
  }
  // The act `clef` chosen in the search list.
  void choisit(const QString& clef) {
    for (int i = 0; i < f().listeclef.listCount(); ++i)
      if (f().listeclef.list(i) == clef) f().listemodif.userChoose(i);
  }
  template <class C>
  void tape(C& c, const QString& texte) {
    c.userFocus();
    c.userType(texte);
  }
  void prepare(Depart depart) {
    Fsaisie& s = f();
    switch (depart) {
      case Depart::nouvel_acte:
        tape(s.entete().dateacte, QStringLiteral("12051789"));
        s.entete().heureacte.userFocus();
        s.individu().Pnouvne.userClick();
        tape(s.individu().nom, S("SOIRÉE"));
        tape(s.individu().Prenom, QStringLiteral("Anne"));
        tape(s.individu().sexe, QStringLiteral("F"));
        clef = kNouvelle;
        break;
      case Depart::acte_montre:
      case Depart::acte_cherche:
        if (depart == Depart::acte_montre) {
          s.entete().Btnlect.userClick();
          s.Pdebut.userClick();
          s.Psuivant.userClick();
        } else {
          s.Btnmodif.userClick();
          choisit(kMontree);
        }
        EXPECT_EQ(s.acte().clef_acte(), kMontree);
        tape(s.entete().Notes, kNotes);
        s.entete().heureacte.userFocus();
        s.individu().Pnouvne.userClick();
        tape(s.individu().surnom, kSurnom);
        clef = kMontree;
        break;
      case Depart::liste:
        s.Btnmodif.userClick();
        clef = kMontree;
        break;
      case Depart::rien:
        clef = kNouvelle;
        break;
    }
  }
  // Another program's view of the local base.
  QString lit(const QString& sql) { return autre->execute(sql); }
  qint64 compte(const char* sql) { return lit(QString::fromUtf8(sql) + QLatin1Char(';')).toLongLong(); }
  // The working tables, row by row.
  QStringList tables_de_travail() { return ::tables_de_travail(*m->base_en_cours); }
  // What the user typed, as the window shows it.
  QString a_l_ecran() {
    Fsaisie& s = f();
    return s.entete().Notes.text() + QLatin1Char('|') + s.individu().nom.text() + QLatin1Char('|') +
           s.individu().Prenom.text() + QLatin1Char('|') + s.individu().surnom.text() + QLatin1Char('|') +
           (s.individu().Fraindiv.visible() ? QStringLiteral("cadre") : QString());
  }
  bool echec_dit(std::size_t depuis) {
    for (std::size_t i = depuis; i < u.vues.size(); ++i)
      if (u.vues[i].texte.contains(kEchec)) return true;
    return false;
  }

  Banc b;
  Utilisateur u;
  QString clef;
  std::unique_ptr<AutreProgramme> autre;
  std::unique_ptr<Relance> relancee;
  Application* app = &b.app;
  ModulePartage* m = &b.m;
};

QString attendu(bool vrai, const QString& sinon) { return vrai ? QString() : sinon; }

std::vector<Geste> gestes() {
  const auto clic = [](CommandButton Fsaisie::*bouton) { return [bouton](Cas& c) { (c.f().*bouton).userClick(); }; };
  // The act shown stored with what the user typed in it.
  const auto montree_rangee = [](Cas& c) {
    return attendu(c.compte("SELECT count(*) FROM actes WHERE notes = 'vu par la fenêtre'") == 1 &&
                       c.compte("SELECT count(*) FROM individus WHERE surnom = 'dit le Petit'") == 1,
                   QStringLiteral("les notes ou le surnom tapés ne sont pas rangés"));
  };
  const auto nouvel_acte_range = [](Cas& c) {
    // Alone: no person of the other program's taken into it.
    return attendu(c.compte("SELECT count(*) FROM individus i JOIN actes a ON a.clef = i.codacte WHERE i.prenom = "
                            "'Anne' AND i.typindiv = 3") == 1 &&
                       c.compte("SELECT count(*) FROM individus WHERE codacte = (SELECT codacte FROM individus "
                                "WHERE prenom = 'Anne')") == 1,
                   QStringLiteral("la personne tapée n'est pas rangée seule avec son acte"));
  };
  std::vector<Geste> g;
  g.push_back({"ranger", Depart::nouvel_acte, true, clic(&Fsaisie::Btnvalider), nouvel_acte_range});
  g.push_back({"ranger_acte_montre", Depart::acte_cherche, true, clic(&Fsaisie::Btnvalider), montree_rangee});
  g.push_back({"debut", Depart::acte_montre, true, clic(&Fsaisie::Pdebut), montree_rangee});
  g.push_back({"precedent", Depart::acte_montre, true, clic(&Fsaisie::Pprecedent), montree_rangee});
  g.push_back({"suivant", Depart::acte_montre, true, clic(&Fsaisie::Psuivant), montree_rangee});
  g.push_back({"fin", Depart::acte_montre, true, clic(&Fsaisie::Pfin), montree_rangee});
  g.push_back({"aller_a", Depart::acte_montre, true, clic(&Fsaisie::Paller), montree_rangee});
  g.push_back({"retype", Depart::acte_cherche, true,
               [](Cas& c) {
                 c.f().entete().Typeacte.userFocus();
                 c.f().entete().Typeacte.userType(QString(QChar(2)));
               },
               [montree_rangee](Cas& c) {
                 const QString r = montree_rangee(c);
                 return !r.isEmpty() ? r
                                     : attendu(c.compte("SELECT count(*) FROM actes WHERE typeacte = 'N'") == 1,
                                               QStringLiteral("l'acte n'a pas changé de type"));
               }});
  g.push_back({"supprimer", Depart::acte_cherche, true, clic(&Fsaisie::Btnsupprimer), [](Cas& c) {
                 return attendu(c.lit(QStringLiteral("SELECT count(*) FROM actes WHERE clef = '") + kMontree +
                                      QStringLiteral("';")) == QLatin1String("0"),
                                QStringLiteral("l'acte supprimé est encore là"));
               }});
  g.push_back({"recherche", Depart::liste, true, [](Cas& c) { c.choisit(kMontree); },
               [](Cas& c) {
                 // The act as it stands now, in the working tables and on screen.
                 return attendu(c.f().acte().clef_acte() == kMontree &&
                                    c.f().entete().Notaire.text() ==
                                        c.lit(QStringLiteral("SELECT notaire FROM actes WHERE clef = '") + kMontree +
                                              QStringLiteral("';")),
                                QStringLiteral("l'acte choisi n'est pas montré tel qu'il est rangé"));
               }});
  g.push_back({"changer_type", Depart::rien, false,
               [](Cas& c) {
                 c.f().btnchanger.userClick();
                 ListControl& l = c.f().entete().listeacte;
                 for (int i = 0; i < l.listCount(); ++i)
                   if (l.list(i) == S("Baptême")) l.userChoose(i);
               },
               [](Cas& c) {
                 const QString n = c.lit(QStringLiteral("SELECT count(*) FROM actes WHERE typeacte = 'B';"));
                 return attendu(c.f().entete().Ltitre.caption() ==
                                    S("Relevés des Baptême d'Aixe-sur-Vienne ") + n + QStringLiteral(" (actes)"),
                                QStringLiteral("titre « ") + c.f().entete().Ltitre.caption() +
                                    QStringLiteral(" » pour ") + n + QStringLiteral(" baptêmes"));
               }});
  g.push_back({"fermer", Depart::nouvel_acte, true, clic(&Fsaisie::Btnfermer), [](Cas& c) {
                 // Kept in the working tables for the next opening.
                 return attendu(!c.b.app.isLoaded<Fsaisie>() &&
                                    c.compte("SELECT count(*) FROM transindividus WHERE prenom = 'Anne'") == 1 &&
                                    c.compte("SELECT count(*) FROM transactes") == 1,
                                QStringLiteral("la fenêtre fermée n'a pas gardé l'acte tapé"));
               }});
  return g;
}

std::vector<Mouvement> mouvements() {
  return {
      {"acte_sous_la_clef",
       "INSERT OR REPLACE INTO actes (clef, comacte, typeacte, annee, numero, dateacte, jev, lieueven, notes) "
       "VALUES ('{K}', '87001', 'B', '1789', CAST(substr('{K}', 12) AS INTEGER), '20/06/1789', 0, '87001', "
       "'autre programme'); INSERT INTO individus (ref, codacte, typindiv, nom, prenom, sexe, metier, domicile, "
       "lieunais, lieudeces, origine, parente) VALUES ('{K}2', '{K}', 2, 'AUTRE', 'Marie', 'F', 0, 0, 0, 0, 0, 0);"},
      {"colonne",
       "UPDATE actes SET notaire = 'Me AUTRE' WHERE clef = '{K}'; UPDATE individus SET age = '40 ans' WHERE "
       "ref = '{K}1';"},
      {"personne",
       "INSERT INTO individus (ref, codacte, typindiv, nom, prenom, sexe, metier, domicile, lieunais, lieudeces, "
       "origine, parente) VALUES ('{K}2', '{K}', 2, 'AJOUT', 'Louise', 'F', 0, 0, 0, 0, 0, 0);"},
      {"lecture_tenue", "BEGIN; SELECT count(*) FROM actes;", "COMMIT;"},
      {"ecriture_tenue", "BEGIN IMMEDIATE; UPDATE actes SET photo = 'tenue' WHERE clef = '87001 B17890005';",
       "COMMIT;"},
  };
}

struct Combinaison {
  Geste geste;
  Mouvement mouvement;
};

std::vector<Combinaison> combinaisons() {
  std::vector<Combinaison> r;
  for (const Geste& g : gestes())
    for (const Mouvement& m : mouvements()) r.push_back({g, m});
  return r;
}

std::ostream& operator<<(std::ostream& os, const Combinaison& c) {
  return os << c.geste.nom << " après " << c.mouvement.nom;
}

class SaisieAutreProgramme : public ::testing::TestWithParam<Combinaison> {};

}  // namespace

TEST_P(SaisieAutreProgramme, RienNEstPerdu) {
  const Geste& g = GetParam().geste;
  const Mouvement& mv = GetParam().mouvement;
  Cas c;
  c.prepare(g.depart);
  c.autre = std::make_unique<AutreProgramme>(c.b.dossier(QStringLiteral("bdd/releves.mdb")));
  // The program gives up on a base another program holds sooner than its usual five seconds.
  sqlite3_busy_timeout(c.b.m.base_en_cours->handle(), 200);
  const QString sortie = c.lit(QString::fromLatin1(mv.sql).replace(QStringLiteral("{K}"), c.clef));
  if (!mv.relache) {
    ASSERT_EQ(sortie, QString()) << "l'autre programme n'a pas pu écrire";
  }
  std::vector<qint64> marques;
  const auto compte_marques = [&] {
    for (const Marque& m : kMarques) marques.push_back(c.compte(m.compte));
  };

  const QStringList travail = c.tables_de_travail();
  const QString ecran = c.a_l_ecran();
  const std::size_t vues = c.u.vues.size();
  if (!mv.relache) compte_marques();
  g.fait(c);
  const bool echoue = c.echec_dit(vues);
  if (mv.relache) {
    // Refused while the other program holds the base: said, the window and its working tables as before.
    EXPECT_EQ(echoue, g.ecrit) << c.u.toutes().toStdString();
    if (echoue) {
      EXPECT_TRUE(c.b.app.isLoaded<Fsaisie>() && c.f().visible());
      EXPECT_EQ(c.a_l_ecran(), ecran);
      EXPECT_EQ(c.tables_de_travail(), travail);
    }
    // The other program lets go; the same click goes through.
    c.lit(QString::fromLatin1(mv.relache));
    compte_marques();
    const std::size_t encore = c.u.vues.size();
    if (echoue) g.fait(c);
    EXPECT_FALSE(c.echec_dit(encore)) << c.u.toutes().toStdString();
  } else {
    EXPECT_FALSE(echoue) << c.u.toutes().toStdString();
  }

  if (const QString r = g.fait_son_travail(c); !r.isEmpty())
    ADD_FAILURE() << r.toStdString() << " ; boîtes : " << c.u.toutes().toStdString();
  for (std::size_t i = 0; i < std::size(kMarques); ++i) {
    const QString nom = S(kMarques[i].nom);
    bool nommee = false;
    for (const Utilisateur::Vue& v : c.u.vues)
      nommee = nommee || (v.question && v.texte.contains(c.clef) && v.texte.contains(S("un autre programme a")) &&
                          v.texte.contains(nom));
    if (!nommee) {
      EXPECT_GE(c.compte(kMarques[i].compte), marques[i])
          << "ce que l'autre programme a écrit (" << nom.toStdString()
          << ") a disparu sans question ; boîtes : " << c.u.toutes().toStdString();
    }
  }
  EXPECT_EQ(c.lit(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(GestesEtMouvements, SaisieAutreProgramme, ::testing::ValuesIn(combinaisons()),
                         [](const ::testing::TestParamInfo<Combinaison>& i) {
                           return std::string(i.param.geste.nom) + "_" + i.param.mouvement.nom;
                         });

// The act shown, the user's side done, then the other program's move, then the window left open, closed and opened
// again, or the program started again, and then "Ranger l'acte", each question answered "Oui", or "Non" where the
// case asks one: what the window read is judged as when it was shown, two persons at one place stay two, a re-dated
// act moves in the store alone. A failure names the case, the moment and the answer.
namespace {

enum class Entre { rien, fermer, relance };

struct Reprise {
  const char* nom;
  std::function<void(Cas&)> tape;  // on the act shown (kMontree)
  const char* sql;                 // the other program's move; `K`: the act's key
  bool question;                   // asked at the store: answered "Oui", then "Non" in another case
  // What must hold after the store, `oui` the answer; empty when it does.
  std::function<QString(Cas&, bool oui)> verifie;
};

QString champ(Cas& c, const QString& sql) { return c.lit(sql + QLatin1Char(';')); }

std::vector<Reprise> reprises() {
  const auto clef = [](const char* sql) { return QString::fromUtf8(sql).replace(QStringLiteral("{K}"), kMontree); };
  const auto tape_notes = [](Cas& c) {
    c.tape(c.f().entete().Notes, kNotes);
    c.f().entete().heureacte.userFocus();
  };
  // A person typed in the frame `role` opens, its first name, surname, age and nickname.
  const auto tape_personne = [](CommandButton CoteIndividu::*role, const char* prenom, const char* nom,
                                const char* surnom) {
    return [=](Cas& c) {
      CoteIndividu& i = c.f().individu();
      if (role != &CoteIndividu::Ptemoins) i.Pnouvne.userClick();
      (i.*role).userClick();
      c.tape(i.nom, QString::fromUtf8(nom));
      c.tape(i.Prenom, QString::fromUtf8(prenom));
      c.tape(i.age, QStringLiteral("30 ans"));
      c.tape(i.surnom, QString::fromUtf8(surnom));
      // Into the working tables, as leaving a box of the header writes it.
      c.f().entete().heureacte.userFocus();
      c.f().entete().Notes.userFocus();
    };
  };
  const auto personne = [](Cas& c, const char* role) {
    return champ(c, QStringLiteral("SELECT prenom || ' ' || nom || '|' || ifnull(surnom, '') FROM individus WHERE "
                                   "ref = '") +
                        kMontree + QString::fromLatin1(role) + QLatin1Char('\''));
  };
  std::vector<Reprise> r;
  r.push_back({"rien_tape",
               {},
               "UPDATE actes SET notes = 'note shell', comment = 'commentaire shell' WHERE clef = '{K}';",
               false,
               [=](Cas& c, bool) {
                 return attendu(champ(c, clef("SELECT notes || '|' || comment FROM actes WHERE clef = '{K}'")) ==
                                    QStringLiteral("note shell|commentaire shell"),
                                QStringLiteral("les notes et le commentaire de l'autre programme sont perdus"));
               }});
  r.push_back({"notes_tapees", tape_notes,
               "UPDATE actes SET notaire = 'Me AUTRE' WHERE clef = '{K}'; DELETE FROM individus WHERE ref = '{K}1';",
               false, [=](Cas& c, bool) {
                 return attendu(
                     champ(c, clef("SELECT notes || '|' || notaire FROM actes WHERE clef = '{K}'")) ==
                             kNotes + QStringLiteral("|Me AUTRE") &&
                         champ(c, clef("SELECT count(*) FROM individus WHERE ref = '{K}1'")) == QLatin1String("0"),
                     QStringLiteral("le notaire ou le père supprimé de l'autre programme sont perdus, ou "
                                    "les notes tapées"));
               }});
  r.push_back({"les_deux", tape_notes, "UPDATE actes SET notes = 'note shell' WHERE clef = '{K}';", true,
               [=](Cas& c, bool oui) {
                 return attendu(champ(c, clef("SELECT notes FROM actes WHERE clef = '{K}'")) ==
                                    (oui ? kNotes : QStringLiteral("note shell")),
                                QStringLiteral("les notes rangées ne sont pas celles de la réponse"));
               }});
  r.push_back({"temoin", tape_personne(&CoteIndividu::Ptemoins, "Jacques", "DUPONT", "dit le Grand"),
               "INSERT INTO individus (ref, codacte, typindiv, nom, prenom) VALUES ('{K}12', '{K}', 12, 'AUTRE', "
               "'Paul');",
               false, [=](Cas& c, bool) {
                 return attendu(personne(c, "12") == QStringLiteral("Paul AUTRE|") &&
                                    personne(c, "13") == QStringLiteral("Jacques DUPONT|dit le Grand") &&
                                    c.u.toutes().contains(S("votre témoin Jacques DUPONT a été rangé comme témoin 2")),
                                QStringLiteral("les deux témoins ne sont pas rangés chacun à sa place, dit"));
               }});
  r.push_back({"mere", tape_personne(&CoteIndividu::Enfmere, "Anne", "DURAND", ""),
               "INSERT INTO individus (ref, codacte, typindiv, nom, prenom, surnom) VALUES ('{K}2', '{K}', 2, "
               "'AUTRE', 'Paule', 'la Grande');",
               true, [=](Cas& c, bool oui) {
                 // "Non": nothing stored, the user's person on screen and in the working tables.
                 return attendu(
                     personne(c, "2") ==
                             (oui ? QStringLiteral("Anne DURAND|") : QStringLiteral("Paule AUTRE|la Grande")) &&
                         (oui || (c.f().visible() && !c.f().libacte.text().isEmpty() &&
                                  champ(c, QStringLiteral("SELECT prenom FROM transindividus WHERE ref = '") +
                                               kMontree + QStringLiteral("2'")) == QLatin1String("Anne"))),
                     QStringLiteral("la mère rangée n'est pas celle de la réponse, entière"));
               }});
  r.push_back({"redate",
               [](Cas& c) {
                 c.f().entete().dateacte.userDblClick();
                 c.tape(c.f().entete().dateacte, QStringLiteral("02031790"));
                 c.f().entete().heureacte.userFocus();
               },
               "UPDATE actes SET notaire = 'Me AUTRE' WHERE clef = '{K}'; INSERT INTO individus (ref, codacte, "
               "typindiv, nom, prenom) VALUES ('{K}2', '{K}', 2, 'AJOUT', 'Louise');",
               true,
               [=](Cas& c, bool oui) {
                 const QString nouvelle = QStringLiteral("87001 B17900001");
                 const QString la = oui ? nouvelle : kMontree, pas = oui ? kMontree : nouvelle;
                 return attendu(champ(c, QStringLiteral("SELECT notaire || '|' || (SELECT count(*) FROM individus "
                                                        "WHERE codacte = a.clef) FROM actes a WHERE clef = '") +
                                             la + QLatin1Char('\'')) == QStringLiteral("Me AUTRE|3") &&
                                    champ(c, QStringLiteral("SELECT count(*) FROM actes WHERE clef = '") + pas +
                                                 QLatin1Char('\'')) == QLatin1String("0"),
                                QStringLiteral("l'acte n'est pas sous la clé de la réponse, entier"));
               }});
  return r;
}

struct CasReprise {
  Reprise reprise;
  Entre entre;
  bool oui;
};

std::vector<CasReprise> cas_reprises() {
  std::vector<CasReprise> r;
  for (const Reprise& x : reprises())
    for (const Entre e : {Entre::rien, Entre::fermer, Entre::relance})
      for (const bool oui : {true, false})
        if (oui || x.question) r.push_back({x, e, oui});
  return r;
}

std::string nom_cas(const CasReprise& c) {
  static const char* const entre[] = {"ouverte", "fermee", "relancee"};
  return std::string(c.reprise.nom) + "_" + entre[int(c.entre)] + (c.oui ? "_oui" : "_non");
}

std::ostream& operator<<(std::ostream& os, const CasReprise& c) { return os << nom_cas(c); }

class SaisieAutreProgrammeReprise : public ::testing::TestWithParam<CasReprise> {};

}  // namespace

TEST_P(SaisieAutreProgrammeReprise, CeQueLaFenetreALuTientJusquAuRangement) {
  const CasReprise& x = GetParam();
  Cas c;
  c.u.oui = x.oui;
  c.prepare(Depart::liste);
  c.choisit(kMontree);
  ASSERT_EQ(c.f().acte().clef_acte(), kMontree);
  if (x.reprise.tape) x.reprise.tape(c);
  c.autre = std::make_unique<AutreProgramme>(c.b.dossier(QStringLiteral("bdd/releves.mdb")));
  ASSERT_EQ(c.lit(QString::fromUtf8(x.reprise.sql).replace(QStringLiteral("{K}"), kMontree)), QString());
  if (x.entre == Entre::fermer) c.rouvre();
  if (x.entre == Entre::relance) c.relance();
  ASSERT_FALSE(c.f().libacte.text().isEmpty());
  const std::size_t avant = c.u.vues.size();
  c.f().Btnvalider.userClick();
  EXPECT_FALSE(c.echec_dit(avant)) << c.u.toutes().toStdString();
  EXPECT_EQ(c.u.questions().size(), x.reprise.question ? 1 : 0) << c.u.toutes().toStdString();
  if (const QString r = x.reprise.verifie(c, x.oui); !r.isEmpty())
    ADD_FAILURE() << r.toStdString() << " ; boîtes : " << c.u.toutes().toStdString();
  EXPECT_EQ(c.lit(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Reprises, SaisieAutreProgrammeReprise, ::testing::ValuesIn(cas_reprises()),
                         [](const ::testing::TestParamInfo<CasReprise>& i) { return nom_cas(i.param); });
