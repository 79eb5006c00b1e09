// The check window: its layout in each mode, the first-name check with its corrections, "Voir
// l'acte" and the return from the entry window, and the approach of an act by its date.
#include "banc_fenetre_controles.h"
#include "controles/approche.h"
#include "controles/controle_date.h"
#include "demarrage/fmess.h"
#include "plateforme/texte/litteral.h"
#include "saisie/actes_atypiques.h"

namespace {

// Baptisms of Limoges in date order, the first two on the same day.
void baptemes(BancApercu& b) {
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87085 B17890002", "21/06/1789", {{3, "Jean"}});
  acte_stocke(*base, "87085 B17890001", "21/06/1789", {{3, "Jeam"}});
  acte_stocke(*base, "87085 B17900001", "01/02/1790", {{3, "Pierre"}});
  acte_stocke(*base, "87085 B17930001", "05/10/1793", {{3, "Paul"}});
  acte_stocke(*base, "87085 B17950001", "10/10/1795", {{3, "Luc"}});
  base->close();
}

// The entry window browsing the baptisms, "Aller à" pressed.
Fapercu& approche(BancApercu& b) {
  baptemes(b);
  Fsaisie& f = b.saisie(kLimoges, QStringLiteral("Baptême"));
  f.entete().Btnlect.userClick();
  f.Paller.userClick();
  EXPECT_FALSE(f.Paller.enabled());
  EXPECT_TRUE(b.app.isLoaded<Fapercu>());
  return b.apercu();
}

TEST(Fapercu, DispositionEnApproche) {
  BancApercu b;
  Fapercu& a = approche(b);
  EXPECT_EQ(a.caption(), "Approche d'un acte par sa date");
  EXPECT_EQ(a.width(), 6750);
  EXPECT_EQ(a.height(), 2200);
  EXPECT_EQ(a.top(), 3000);
  EXPECT_EQ(a.left(), 3000);
  EXPECT_EQ(a.Btnfermer.top(), 1400);
  EXPECT_EQ(a.Btnfermer.left(), 5750);
  EXPECT_TRUE(a.visible());
  EXPECT_TRUE(a.Framerecherche.shown());
  EXPECT_TRUE(a.Datedemande.hasFocus());
  EXPECT_FALSE(a.Lresu.visible());
  for (Control* c : std::initializer_list<Control*>{&a.Frameapercu, &a.Framprenom, &a.libacte, &a.Ltitre})
    EXPECT_FALSE(c->shown()) << c->name().toStdString();
  EXPECT_EQ(a.Label6.caption(),
            QStringLiteral("Tapez la date sans formatage. Exemple 21061789 et non 21/06/1789. Le logiciel formatera en "
                           "ajoutant les /.") +
                QString(26, QLatin1Char(' ')) + QStringLiteral("Vers quelle date voulez vous aller ??"));
  // Closing gives "Aller à" back.
  a.Btnfermer.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fapercu>());
  EXPECT_TRUE(b.f().Paller.enabled());
}

struct CasApproche {
  const char* frappe;
  const char* clef;     // act loaded, nullptr: none
  const char* message;  // box shown, nullptr: none
};

TEST(Fapercu, ApprocheParLaDate) {
  const CasApproche cas[] = {
      {"21061789", "87085 B17890001", nullptr},  // the same day: the lowest number
      {"01011700", "87085 B17890001", nullptr},  // before every act: the first
      {"22061789", "87085 B17900001", nullptr},  // dates, not texts: 01/02/1790 after 31/12/1789
      {"14vdan02", "87085 B17930001", nullptr},  // republican, in lower case
      {"01011800", "87085 B17950001", nullptr},  // after the last act: the last
      {"29021792", "87085 B17930001", nullptr},
      {"29021789", nullptr, "Votre date est inexistante dans le calendrier!!"},
      {"3104178a", nullptr, "Votre date est inexistante dans le calendrier!!"},
      {"21/06/17", nullptr, "La date saisie est incorrecte!!! ou n'est pas une date du calendrier républicain"},
      {"31ZZAN02", nullptr, "La date saisie est incorrecte!!! ou n'est pas une date du calendrier républicain"},
  };
  for (const CasApproche& c : cas) {
    BancApercu b;
    Fapercu& a = approche(b);
    if (c.message) b.dialogues.attend_message(QString::fromUtf8(c.message));
    a.Datedemande.userType(QString::fromUtf8(c.frappe));
    b.dialogues.verifie_tout_montre();
    if (c.clef) {
      EXPECT_FALSE(b.app.isLoaded<Fapercu>()) << c.frappe;
      EXPECT_EQ(b.f().acte().clef_acte(), c.clef) << c.frappe;
      Fsaisie& f = b.f();
      EXPECT_FALSE(f.libacte.text().isEmpty());
      EXPECT_TRUE(f.Btnsupprimer.visible());
      EXPECT_TRUE(f.entete().Fraparticipants.visible());
      EXPECT_EQ(f.entete().Fraparticipants.left(), 120);
      EXPECT_EQ(f.entete().Fraparticipants.top(), 2280);
      EXPECT_TRUE(f.Paller.enabled());
      EXPECT_EQ(b.m.table_typacte->text(QStringLiteral("code")), "B");
      // The browse goes on from the act found.
      if (QString::fromLatin1(c.clef) != QLatin1String("87085 B17950001")) {
        f.Psuivant.userClick();
        EXPECT_NE(b.f().acte().clef_acte(), c.clef);
      }
    } else {
      ASSERT_TRUE(b.app.isLoaded<Fapercu>()) << c.frappe;
      EXPECT_FALSE(a.Lresu.visible());
      EXPECT_EQ(a.Datedemande.selStart(), 8);
      EXPECT_TRUE(b.f().acte().clef_acte().isEmpty());
    }
  }
}

TEST(Fapercu, ApprocheSeptOuDixCaracteres) {
  BancApercu b;
  Fapercu& a = approche(b);
  a.Datedemande.userType(QStringLiteral("2106178"));
  EXPECT_TRUE(b.app.isLoaded<Fapercu>());
  a.Datedemande.setText(QStringLiteral("21/06/1789"));  // ten characters: nothing converted
  EXPECT_TRUE(b.app.isLoaded<Fapercu>());
  EXPECT_FALSE(a.Lresu.visible());
  EXPECT_TRUE(b.f().acte().clef_acte().isEmpty());
  a.Datedemande.setText(QStringLiteral("2106178"));
  a.Datedemande.userType(QStringLiteral("9"));  // the eighth digit starts the search
  EXPECT_FALSE(b.app.isLoaded<Fapercu>());
  EXPECT_EQ(b.f().acte().clef_acte(), "87085 B17890001");
}

TEST(Fapercu, DispositionsRapportEtSurface) {
  BancApercu b;
  b.saisie();
  // The coherence report's view.
  b.dialogues.attend_saisie(QStringLiteral(" Affichage ou impression?"), QStringLiteral("a"));
  b.dialogues.attend_message(QStringLiteral("Vraisemblablement aucune anomalie!! félicitations!!"));
  b.menu().Btntests.userClick();
  b.dialogues.verifie_tout_montre();
  Fapercu& a = b.apercu();
  EXPECT_EQ(a.caption(),
            "Contrôle des incohérences de la base de données - (Naissance > date de l'acte, décès après "
            "l'enterrement...etc...)");
  EXPECT_EQ(a.width(), 14500);
  EXPECT_EQ(a.height(), 11500);
  EXPECT_EQ(a.top(), 0);
  EXPECT_EQ(a.left(), 0);
  EXPECT_EQ(a.Btnfermer.left(), 13400);
  EXPECT_EQ(a.Btnfermer.top(), 100);
  EXPECT_TRUE(a.Ltitre.shown());
  for (Control* c : std::initializer_list<Control*>{&a.Frameapercu, &a.Framerecherche, &a.libacte})
    EXPECT_FALSE(c->shown()) << c->name().toStdString();
  EXPECT_EQ(a.Surface.lines(), (QStringList{QString(), QString()}));
  a.Btnfermer.userClick();
  // The plain surface, as designed.
  b.app.action([&b] { Fapercu::montre(b.app, ModeVerification::Surface); });
  Fapercu& n = b.apercu();
  EXPECT_EQ(n.caption(), "Module de vérification et de correction des bases");
  EXPECT_EQ(n.width(), 14000);
  EXPECT_EQ(n.height(), 10000);
  EXPECT_TRUE(n.Frameapercu.shown());
  EXPECT_FALSE(n.Framerecherche.shown());
  EXPECT_FALSE(n.Ltitre.shown());
}

// ---------------------------------------------------------------------------------------------
// First-name check.

class BancPrenomsFenetre : public BancApercu {
 public:
  BancPrenomsFenetre() {
    auto base = ouvre(QStringLiteral("bdd/releves.mdb"));
    base->execute(QStringLiteral("DELETE FROM prenom"));
    for (const char* p : {"Jacques", "Jean", "Marie", "Pierre"})
      base->execute(QStringLiteral("INSERT INTO prenom (prenom, sexe) VALUES (?, ?)"), {Value(p), Value("M")});
    acte_stocke(*base, "87085 B17800001", "01/01/1780", {{3, " Jeam "}, {1, "Pierre Paul"}, {2, "Mari"}});
    acte_stocke(*base, "87085 B17810001", "01/01/1781", {{3, "Jeam"}}, QString(), QStringLiteral("LEGRAND"));
    base->close();
    saisie::enregistre_fenetres(app, m);
    demarre();
  }
  // The correction window's button.
  Fapercu& ouvre_prenoms() {
    app.action([this] { controles::verification_prenoms(app, m); });
    return apercu();
  }
};

TEST(FapercuPrenoms, DispositionEtListes) {
  BancPrenomsFenetre b;
  Fapercu& a = b.ouvre_prenoms();
  EXPECT_EQ(a.caption(), "vérification des prénoms");
  EXPECT_EQ(a.width(), 14000);
  EXPECT_EQ(a.height(), 10000);
  EXPECT_TRUE(a.Frameapercu.shown());
  EXPECT_TRUE(a.Framprenom.shown());
  EXPECT_FALSE(a.libacte.shown());
  EXPECT_FALSE(a.Framerecherche.shown());
  // The blanks went first: " Jeam " is checked as "Jeam".
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{"Jeam", "Mari", "Pierre Paul"}));
  EXPECT_EQ(BancApercu::entrees(a.Nbons), (QStringList{"Jacques", "Jean", "Marie", "Pierre"}));
  EXPECT_EQ(a.Nbons.listIndex(), 0);
  EXPECT_EQ(a.prenom.text(), "Jacques");
  EXPECT_EQ(a.Nverif.listIndex(), -1);
  // The other columns: persons with a single first name make an empty entry.
  a.Btnp1.userClick();
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{""}));
}

TEST(FapercuPrenoms, ChoixEtRemplacement) {
  BancPrenomsFenetre b;
  Fapercu& a = b.ouvre_prenoms();
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Jeam"));
  EXPECT_EQ(a.Nom.text(), "LEGRAND");  // the last person in key order
  EXPECT_EQ(a.clef.text(), "87085 B17810001");
  EXPECT_EQ(a.Nbons.text(), "Jean");  // the first whose three letters match
  EXPECT_EQ(a.prenom.text(), "Jean");
  EXPECT_EQ(a.prenomold.text(), "Jean");
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Pierre Paul"));
  EXPECT_EQ(a.Nbons.text(), "Pierre");
  // A value without a match keeps the reference selection.
  b.app.action([&b] {
    ActeEssai("87085 B17810001")
        .personne(domaine::role_temoin(1), {{"prenom", Value("Zoé")}})
        .ecris_personnes(*b.m.base_en_cours);
  });
  a.Btnp0.userClick();
  EXPECT_EQ(a.Nbons.text(), "Jacques");
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Zoé"));
  EXPECT_EQ(a.Nbons.text(), "Jacques");
  EXPECT_EQ(a.clef.text(), "87085 B17810001");
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Mari"));
  EXPECT_EQ(a.Nbons.text(), "Marie");
  a.Nbons.userChoose(BancApercu::entree(a.Nbons, "Marie"));
  a.Btnmodifier.userClick();
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{"Jeam", "Pierre Paul", "Zoé"}));
  // The entry before the one replaced is chosen again, which preselects its reference name.
  EXPECT_EQ(a.Nverif.text(), "Jeam");
  EXPECT_EQ(a.Nbons.text(), "Jean");
  EXPECT_EQ(b.champ("SELECT prenom FROM individus WHERE ref = ?", {Value("87085 B178000012")}), "Marie");
  // Jeam in both acts.
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Jeam"));
  a.Btnmodifier.userClick();
  EXPECT_EQ(b.compte("individus", "prenom = ?", {Value("Jean")}), 2);
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{"Pierre Paul", "Zoé"}));
  // Without a selection in the values nothing happens.
  a.Nverif.setListIndex(-1);
  a.Btnmodifier.userClick();
  EXPECT_EQ(b.compte("individus", "prenom = ?", {Value("Pierre Paul")}), 1);
}

TEST(FapercuPrenoms, AjouterRenommerDedoubler) {
  BancPrenomsFenetre b;
  Fapercu& a = b.ouvre_prenoms();
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Mari"));
  a.Btnvalides.userClick();
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{"Jeam", "Pierre Paul"}));
  EXPECT_EQ(b.compte("prenom", "prenom = ?", {Value("Mari")}), 1);
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Jeam"));
  a.Nverif.userDblClick();
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{"Pierre Paul"}));
  // Renaming a reference name changes table prenom only.
  a.Nbons.userChoose(BancApercu::entree(a.Nbons, "Jeam"));
  a.prenom.setText(QStringLiteral("Jeanot"));
  a.btninvalides.userClick();
  EXPECT_NE(BancApercu::entree(a.Nbons, "Jeanot"), -1);
  EXPECT_EQ(BancApercu::entree(a.Nbons, "Jeam"), -1);
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{"Jeam", "Pierre Paul"}));
  EXPECT_EQ(b.compte("individus", "prenom = ?", {Value("Jeam")}), 2);
  // The split shows at the next column button.
  a.Btndedoubler.userClick();
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{"Jeam", "Pierre Paul"}));
  a.Btnp0.userClick();
  EXPECT_EQ(BancApercu::entrees(a.Nverif), (QStringList{"Jeam"}));
  EXPECT_EQ(b.champ("SELECT prenom1 FROM individus WHERE ref = ?", {Value("87085 B178000011")}), "Paul");
}

// A first name listed that another program changed since: the window says so and writes nobody.
TEST(FapercuPrenoms, PrenomDisparuDepuisLaLecture) {
  BancPrenomsFenetre b;
  Fapercu& a = b.ouvre_prenoms();
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Mari"));
  a.Nbons.userChoose(BancApercu::entree(a.Nbons, "Marie"));
  b.m.base_en_cours->execute(QStringLiteral("UPDATE individus SET prenom = 'Marion' WHERE prenom = 'Mari'"));
  b.dialogues.attend_message(
      S("Plus aucun individu ne porte le prénom « Mari » : il a été changé depuis la lecture "
        "de la liste. Rien n'a été modifié."));
  a.Btnmodifier.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("individus", "prenom = ?", {Value("Marie")}), 0);
  // A reference name renamed elsewhere meanwhile.
  a.Nbons.userChoose(BancApercu::entree(a.Nbons, "Pierre"));
  b.m.base_en_cours->execute(QStringLiteral("UPDATE prenom SET prenom = 'Pierrot' WHERE prenom = 'Pierre'"));
  a.prenom.setText(QStringLiteral("Petrus"));
  b.dialogues.attend_message(
      S("Le prénom « Pierre » n'est plus dans la table des prénoms : il a été changé depuis "
        "la lecture de la liste. Rien n'a été modifié."));
  a.btninvalides.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.compte("prenom", "prenom = ?", {Value("Petrus")}), 0);
}

TEST(FapercuPrenoms, VoirLActeEtRetour) {
  BancPrenomsFenetre b;
  Fapercu& a = b.ouvre_prenoms();
  // Nothing chosen yet.
  b.dialogues.attend_message(
      QStringLiteral("Sélectionner un prénom coté droit c'est nettement mieux!! vous croyez "
                     "pas!!!"));
  a.Btnvoiracte.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Mari"));
  a.Btnvoiracte.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fsaisie>());
  EXPECT_EQ(b.f().acte().clef_acte(), "87085 B17800001");
  EXPECT_FALSE(b.f().libacte.text().isEmpty());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  // The first name corrected in the entry window, then the window closed: the check window is
  // loaded again and its lists show the correction.
  b.app.action([&b] {
    b.m.base_en_cours->execute(QStringLiteral("UPDATE transindividus SET prenom = ? WHERE ref = ?"),
                               {Value("Marie"), Value("87085 B178000012")});
  });
  b.f().Btnfermer.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
  ASSERT_TRUE(b.app.isLoaded<Fapercu>());
  EXPECT_EQ(BancApercu::entrees(b.apercu().Nverif), (QStringList{"Jeam", "Pierre Paul"}));
  EXPECT_EQ(b.compte("transactes"), 0);
}

TEST(FapercuPrenoms, VoirLActePendantUneSaisie) {
  BancPrenomsFenetre b;
  Fapercu& a = b.ouvre_prenoms();
  b.app.action([&b] {
    ajoute_acte(*b.m.base_en_cours, QStringLiteral("87085 B17820001"), QStringLiteral("01/01/1782"),
                ActeEssai::de_travail);
  });
  a.Nverif.userChoose(BancApercu::entree(a.Nverif, "Mari"));
  b.dialogues.attend_message(
      QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir "
                     "faire autre chose!!!"));
  a.Btnvoiracte.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.app.isLoaded<Fsaisie>());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
}

}  // namespace

// The approach of a date on a set whose dates are not all written usually: it stops on the first act of the
// set (worked out by hand) dated on or after the day, or on an act met before it whose date is no day
// written dd/mm/yyyy.
TEST(Fapercu, ApprocheCommeUnParcoursDepuisLePremierActe) {
  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  actes_atypiques(base);
  saisie::DefilementActes d(base, QStringLiteral("B"));
  const QString inexistante = QStringLiteral("inexistante");
  auto approche = [&](const QDate& jour) {
    QString message;
    const QString clef = controles::acte_a_la_date(d, jour, &message);
    EXPECT_EQ(message.isEmpty(), !clef.isEmpty()) << jour.toString().toStdString();
    return clef.isEmpty() ? inexistante : clef;
  };
  struct Cas {
    QDate jour;
    QString clef;
  };
  // "1/2/1779", the set's third, stops every walk past the first of February 1779.
  for (const Cas& c :
       {Cas{QDate(1700, 1, 1), "87001 B17790001"}, Cas{QDate(1779, 2, 1), "87001 B17790001"},
        Cas{QDate(1779, 2, 2), inexistante}, Cas{QDate(1781, 3, 3), inexistante}, Cas{QDate(1800, 1, 1), inexistante}})
    EXPECT_EQ(approche(c.jour), c.clef) << c.jour.toString().toStdString();
  // Written usually, it lets the walk on to " 20/01/1780", the set's fourth, which stops it in turn.
  base.executeNative(QStringLiteral("UPDATE actes SET dateacte = '01/02/1779' WHERE dateacte = '1/2/1779'"));
  EXPECT_EQ(approche(QDate(1779, 2, 2)), inexistante);
  // The two others written usually, the walk goes on to "31/02/1780", which comes after every day.
  base.executeNative(QStringLiteral(
      "UPDATE actes SET dateacte = CASE dateacte WHEN ' 20/01/1780' THEN '20/01/1780' WHEN '1780-05-12' THEN "
      "'12/05/1780' ELSE dateacte END"));
  for (const Cas& c : {Cas{QDate(1779, 2, 2), "87001 B17800009"}, Cas{QDate(1780, 1, 21), "87001 B17800001"},
                       Cas{QDate(1780, 5, 12), "87001 B17800001"}, Cas{QDate(1781, 3, 3), "87001 B17810007"},
                       Cas{QDate(1781, 3, 4), inexistante}, Cas{QDate(1800, 1, 1), inexistante}})
    EXPECT_EQ(approche(c.jour), c.clef) << c.jour.toString().toStdString();
  // Without the acts whose dates are no day, a day after every act goes to the last.
  base.executeNative(
      QStringLiteral("DELETE FROM actes WHERE clef IN ('87001 B17800006', '87001 B17900001', "
                     "'87001 B17000002', '87001 B17800005')"));
  EXPECT_EQ(approche(QDate(1800, 1, 1)), "87001 B17810008");
}
