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
// A failure names the gesture and the move.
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

// The user answers "Oui" to every question and keeps every box's text.
class Utilisateur : public DialogService {
 public:
  struct Vue {
    QString texte;
    bool question = false;
  };
  std::vector<Vue> vues;
  int message(const MessageBox& b) override {
    const int boutons = b.buttons & 7;
    const bool question = boutons == vbYesNo || boutons == vbYesNoCancel;
    vues.push_back({b.text, question});
    return question ? vbYes : vbOK;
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
  explicit Cas(const Geste& g) : geste(g) {
    baptemes_aixe(b);
    b.app.setDialogs(&u);
    programme::enregistre_fenetres(b.app, b.m);
    b.app.action([this] { b.app.form<Fprinc>().Show(); });
    b.menu().Btnsaisie.userClick();
  }
  Fsaisie& f() { return b.app.form<Fsaisie>(); }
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
  void prepare() {
    Fsaisie& s = f();
    switch (geste.depart) {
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
        if (geste.depart == Depart::acte_montre) {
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
  QStringList tables_de_travail() { return ::tables_de_travail(*b.m.base_en_cours); }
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

  const Geste& geste;
  Banc b;
  Utilisateur u;
  QString clef;
  std::unique_ptr<AutreProgramme> autre;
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
  Cas c(g);
  c.prepare();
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
