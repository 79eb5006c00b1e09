// Moves of a commune between the local base and the general base through the administration window,
// and the situation of both bases.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <memory>

#include "administration/banc_administration.h"
#include "administration/enregistrement.h"
#include "administration/entraide.h"
#include "administration/fmanip.h"
#include "administration/partiel.h"
#include "administration/transferts.h"
#include "commun/autre_programme.h"
#include "commun/panne_disque.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "demarrage/commun.h"
#include "demarrage/fmess.h"
#include "demarrage/tables_actes.h"
#include "demarrage/verification.h"

using namespace administration;

namespace {

const QString crlf = QStringLiteral("\r\n");

QByteArray octets(const QString& fichier) {
  QFile f(fichier);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder with a local base and the general base of the département.
class BancTransfert : public BancDeuxBases {
 public:
  static void acte(Database& base, const char* clef, const char* date = "12/05/1780", int personnes = 2) {
    ajoute_acte(base, QString::fromLatin1(clef), QString::fromLatin1(date));
    // The first roles in their order: father, mother, child…
    for (int role = domaine::pere_enfant; role <= personnes; ++role)
      ajoute_personne(base, QString::fromLatin1(clef), role, QStringLiteral("Jean"), Value(QStringLiteral("M")));
  }
  QString libelle_type(const char* t) {
    return b->scalar(QStringLiteral("SELECT libelle FROM typacte WHERE code = ?"), {Value(QString::fromLatin1(t))})
        .toString();
  }
};

}  // namespace

TEST(Transferts, MotifDeCommune) {
  EXPECT_EQ(motif_de_commune(QStringLiteral("87085")), QStringLiteral("87085 *"));
  EXPECT_EQ(motif_de_commune(QStringLiteral("870851")), QStringLiteral("870851*"));
}

TEST(Situation, BaseLocaleVide) {
  BancTransfert t;
  Fmanip& f = t.fenetre();
  EXPECT_EQ(f.Situbase.text(), crlf + S("Aucun acte en base"));
  EXPECT_EQ(f.Situtotal.text(), crlf + S("En attente d'une commune à traiter"));
  EXPECT_EQ(f.Lcom.caption(), QString());
  for (CommandButton* c : {&f.Btnajout, &f.Btnremplacer, &f.Btnrempart}) EXPECT_FALSE(c->visible());
  EXPECT_EQ(f.Listecom.listCount(), 0);  // a general base without acts
  EXPECT_TRUE(f.Listecom.visible());
}

TEST(Situation, DeuxBasesEtSpan) {
  BancTransfert t;
  BancTransfert::acte(*t.b, "87085 B17550001", "02/01/1755");
  BancTransfert::acte(*t.b, "87085 B17800001", "01/02/1780");
  BancTransfert::acte(*t.b, "87085 S17900001", "illisible");  // left out of the span of dates
  BancTransfert::acte(*t.b, "87085 S17910001", "03/03/1791");
  BancTransfert::acte(*t.g, "87085 B17000001", "05/06/1700");
  BancTransfert::acte(*t.g, "87085 B17000002", "05/06/1701");
  BancTransfert::acte(*t.g, "87086 B17000001", "05/06/1702");
  t.b->execute(QStringLiteral("UPDATE actes SET typeacte = 'Q' WHERE clef = '87085 S17910001'"));
  Fmanip& f = t.fenetre();
  const QString b = t.libelle_type("B"), s = t.libelle_type("S");
  EXPECT_EQ(f.Lcom.caption(), t.item(QStringLiteral("87085")).replace(QStringLiteral("  "), QStringLiteral(" - ")) +
                                  QStringLiteral(" -  4 actes"));
  EXPECT_EQ(t.m.commune_choisie, QStringLiteral("87085"));
  // A type missing from typacte gives an empty label, never a failure.
  EXPECT_EQ(f.Situbase.text(), crlf + b + S("   2 actes du 02/01/1755 au 01/02/1780") + crlf +
                                   S("   1 actes du 03/03/1791 au 03/03/1791") + crlf + s + S("   1 actes du  au ") +
                                   crlf);
  EXPECT_EQ(f.Situtotal.text(), crlf + b + S("   2 actes du 05/06/1700 au 05/06/1701") + crlf);
  for (CommandButton* c : {&f.Btnajout, &f.Btnremplacer, &f.Btnrempart}) EXPECT_TRUE(c->visible());
  EXPECT_FALSE(f.Listecom.visible());
  EXPECT_FALSE(f.Btnextraire.visible());

  f.Andebut.setText(QStringLiteral("1750"));
  f.Anfin.setText(QStringLiteral("1760"));
  t.clic(f.Btnaff);
  EXPECT_EQ(f.Situbase.text(), crlf + b + S("   1 actes du 02/01/1755 au 02/01/1755") + crlf);
  EXPECT_TRUE(f.Lcom.caption().endsWith(QStringLiteral(" -  4 actes")));
  f.Andebut.setText(QStringLiteral("175"));
  t.clic(f.Btnaff);
  EXPECT_TRUE(f.Situbase.text().contains(QStringLiteral("   2 actes du ")));
  f.Andebut.setText(QStringLiteral("1600"));
  f.Anfin.setText(QStringLiteral("1601"));
  t.clic(f.Btnaff);
  EXPECT_EQ(f.Situbase.text(), crlf + S("Aucun acte en base"));
}

// The situation follows the acts whatever window writes them, as the unit of work's record tells them; a write
// it does not show counts nothing again.
TEST(Situation, SuitLesActesEcritsAilleurs) {
  BancTransfert t;
  Fmanip& f = t.fenetre();
  ASSERT_EQ(f.Situbase.text(), crlf + S("Aucun acte en base"));
  t.app.action([&t] { BancTransfert::acte(*t.m.base_en_cours, "87085 B17800001"); });
  EXPECT_TRUE(f.Lcom.caption().endsWith(QStringLiteral(" -  1 actes"))) << f.Lcom.caption().toStdString();
  EXPECT_EQ(t.m.commune_choisie, QStringLiteral("87085"));
  for (CommandButton* c : {&f.Btnajout, &f.Btnremplacer, &f.Btnrempart}) EXPECT_TRUE(c->visible());
  f.Lcom.setCaption(QStringLiteral("inchangée"));
  t.app.action([&t] {
    t.m.base_en_cours->execute(QStringLiteral("UPDATE actes SET photo = '00001.jpg'"));
    t.m.base_en_cours->execute(QStringLiteral("UPDATE individus SET nom = 'MARTIN'"));
  });
  EXPECT_EQ(f.Lcom.caption(), QStringLiteral("inchangée"));
  t.app.action([&t] { t.m.base_en_cours->execute(QStringLiteral("UPDATE actes SET dateacte = '13/05/1780'")); });
  EXPECT_TRUE(f.Situbase.text().contains(QStringLiteral("du 13/05/1780 au 13/05/1780")))
      << f.Situbase.text().toStdString();
  t.app.action([&t] { demarrage::supprime_actes(*t.m.base_en_cours, demarrage::ActesChoisis::tous()); });
  EXPECT_EQ(f.Situbase.text(), crlf + S("Aucun acte en base"));
  for (CommandButton* c : {&f.Btnajout, &f.Btnremplacer, &f.Btnrempart}) EXPECT_FALSE(c->visible());
}

TEST(Listes, CommunesEtTypes) {
  BancTransfert t;
  BancTransfert::acte(*t.g, "87085 B17000001");
  BancTransfert::acte(*t.g, "87085 S17000001");
  BancTransfert::acte(*t.g, "87001 B17000001");
  BancTransfert::acte(*t.b, "87085 B17800001");
  BancTransfert::acte(*t.b, "87085 B17550001");
  BancTransfert::acte(*t.b, "87085 S17900001");
  Fmanip& f = t.fenetre();
  ASSERT_EQ(f.Listecom.listCount(), 2);
  EXPECT_EQ(f.Listecom.list(0), t.item(QStringLiteral("87001")));
  EXPECT_EQ(f.Listecom.list(1), t.item(QStringLiteral("87085")));
  ASSERT_EQ(f.liac.listCount(), 2);
  EXPECT_EQ(f.liac.list(0), QStringLiteral("B-") + t.libelle_type("B"));
  t.app.action([&f] { f.liac.userChoose(0); });
  EXPECT_EQ(f.debut.text(), QStringLiteral("1755"));
  EXPECT_EQ(f.fin.text(), QStringLiteral("1780"));
}

TEST(Transferts, ExtraireRemplacerAjouter) {
  BancTransfert t;
  BancTransfert::acte(*t.g, "87085 B17000001");
  BancTransfert::acte(*t.g, "87085 B17000002");
  BancTransfert::acte(*t.g, "870851B17000001");  // a six-character code that begins the same
  BancTransfert::acte(*t.g, "87001 B17000001");
  t.g->execute(
      QStringLiteral("INSERT INTO releveurs (Ref, commune, libelle1) VALUES ('87001 BN1700-1710', '87001', 'x')"));
  const QStringList commune_avant =
      lignes(*t.g, QStringLiteral("SELECT * FROM actes WHERE clef LIKE '87085 *' ORDER BY clef")) +
      lignes(*t.g, QStringLiteral("SELECT * FROM individus WHERE ref LIKE '87085 *' ORDER BY ref"));
  Fmanip& f = t.fenetre();

  // Extraction.
  f.Listecom.setText(t.item(QStringLiteral("87085")));
  t.clic(f.Btnextraire);
  EXPECT_EQ(contenu(*t.b), commune_avant);
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT Ref FROM releveurs")), QStringList{"87001 BN1700-1710"});
  EXPECT_EQ(t.m.commune_choisie, QStringLiteral("87085"));
  EXPECT_FALSE(f.Listecom.visible());
  EXPECT_TRUE(f.Btnremplacer.visible());

  // Adding what the general base already holds is refused before any change, naming the key.
  const QStringList g_avant = contenu(*t.g), b_avant = contenu(*t.b);
  t.dialogues.attend_message(
      S("La clé 87085 B17000001 existe déjà dans la base de destination : le transfert est refusé et aucune base "
        "n'a été modifiée."));
  t.clic(f.Btnajout);
  EXPECT_EQ(contenu(*t.g), g_avant);
  EXPECT_EQ(contenu(*t.b), b_avant);

  // Replacing: the general base then holds exactly the local acts of the commune.
  t.b->execute(QStringLiteral("DELETE * FROM actes WHERE clef = '87085 B17000002'"));
  t.b->execute(QStringLiteral("DELETE * FROM individus WHERE codacte = '87085 B17000002'"));
  t.b->execute(QStringLiteral("UPDATE individus SET prenom = 'Pierre'"));
  const QStringList local = contenu(*t.b);
  // Both communes compared under the wait window, gone before the question.
  int attentes = 0;
  t.app.onFormShown = [&attentes](Form* g) { attentes += dynamic_cast<Fmess*>(g) != nullptr; };
  t.dialogues.attend_message(S("Attention : 1 acte de la commune "), vbYes, [&t, &attentes] {
    EXPECT_GT(attentes, 0);
    EXPECT_FALSE(t.app.isLoaded<Fmess>());
  });
  t.clic(f.Btnremplacer);
  t.app.onFormShown = nullptr;
  EXPECT_EQ(lignes(*t.g, QStringLiteral("SELECT * FROM actes WHERE clef LIKE '87085 *' ORDER BY clef")) +
                lignes(*t.g, QStringLiteral("SELECT * FROM individus WHERE ref LIKE '87085 *' ORDER BY ref")),
            local);
  EXPECT_EQ(t.g->scalar(QStringLiteral("SELECT count(*) FROM actes")).toDouble(), 3);
  EXPECT_TRUE(contenu(*t.b).isEmpty());
  EXPECT_EQ(t.m.commune_choisie, QString());
  EXPECT_TRUE(f.Listecom.visible());
  EXPECT_FALSE(f.Btnajout.visible());

  // Adding a new commune: appended, the local base back to the template.
  BancTransfert::acte(*t.b, "87002 B17500001");
  // Replacing kept the local transcribers.
  t.b->execute(QStringLiteral("UPDATE releveurs SET libelle1 = 'y'"));
  t.clic(f.Btnaff);
  t.clic(f.Btnajout);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(t.g->scalar(QStringLiteral("SELECT count(*) FROM actes WHERE comacte = '87002'")).toDouble(), 1);
  EXPECT_EQ(t.g->scalar(QStringLiteral("SELECT count(*) FROM individus WHERE codacte = '87002 B17500001'")).toDouble(),
            2);
  EXPECT_EQ(lignes(*t.g, QStringLiteral("SELECT libelle1 FROM releveurs")), QStringList{"y"});
  auto b = t.ouvre(QStringLiteral("bdd/releves.mdb"));
  EXPECT_TRUE(contenu(*b).isEmpty());
  EXPECT_TRUE(lignes(*b, QStringLiteral("SELECT * FROM releveurs")).isEmpty());
  EXPECT_EQ(f.Listecom.listCount(), 4);  // 87001, 87002, 87085 and 870851
}

// Each step of a whole-commune transfer is told in the wait window as it begins.
TEST(Transferts, EtapesDansLaFenetreDAttente) {
  BancTransfert t;
  BancTransfert::acte(*t.g, "87085 B17000001");
  Fmanip& f = t.fenetre();
  QStringList textes;
  t.app.onControlChanged = [&textes](Control* c, Prop p) {
    if (p == Prop::Text && c->form()->name() == QLatin1String("Fmess") && c->name() == QLatin1String("message"))
      textes << static_cast<TextBox*>(c)->text();
  };
  auto etapes = [&textes] {
    QStringList l;
    for (const QString& x : textes)
      if (x.contains(QStringLiteral(" en cours")) && x.endsWith(QStringLiteral("!!!"))) l << x;
    textes.clear();
    return l;
  };
  f.Listecom.setText(t.item(QStringLiteral("87085")));
  t.clic(f.Btnextraire);
  const QString comptage = S("comptage des actes pour affichage de la situation de la commune en cours!!!");
  EXPECT_EQ(etapes(), (QStringList{S("Extraction des releveurs en cours!!!"), S("Extraction des actes en cours!!!"),
                                   S("Extraction des individus en cours!!!"), comptage}));
  t.clic(f.Btnremplacer);
  // The transcriber records go first.
  EXPECT_EQ(etapes(),
            (QStringList{
                S("Mise à jour en cours!!!"), S("Effacement des actes de la commune en cours dans la base générale!!!"),
                S("Remplacement des actes en cours!!!"), S("Remplacement des individus en cours!!!"), comptage}));
  BancTransfert::acte(*t.b, "87002 B17500001");
  t.clic(f.Btnaff);
  EXPECT_EQ(etapes(), QStringList{S("Patience!! Chargement en cours!!!")})
      << "both bases counted under the wait window";
  t.clic(f.Btnajout);
  EXPECT_EQ(etapes(), (QStringList{S("Mise à jour en cours!!!"), S("Ajout des actes en cours!!!"),
                                   S("Ajout des individus en cours!!!"), comptage}));
  t.dialogues.verifie_tout_montre();
}

TEST(Transferts, Gardes) {
  struct Cas {
    std::vector<const char*> clefs;
    const char* verifacte;
    const char* message;  // nullptr: goes through
  };
  const char* deux =
      "Votre base en cours contient deux communes, sans doute parce que vous avez voulu les imprimer "
      "ensemble. Vous ne pouvez donc pas faire autre chose que le l'impression. Vous ne pouvez que "
      "vider votre base en cours si vous avez fini vos impressions. Désolé!!!";
  const std::vector<Cas> cas = {
      {{"87001 B17000001", "87085 B17000001"}, "", deux},
      {{"87085 B17000001"},
       "1750-1790",
       "Votre base en cours est une extraction partielle de cette commune de 1750 à 1790. Vous ne pouvez pas passer "
       "par ce menu. Désolé!!!"},
      {{"23000 B17000001", "87085 B17000001"}, "1750-1790", nullptr},
      {{"87085 B17000001"}, "O", nullptr},
  };
  for (const Cas& c : cas) {
    for (bool ajout : {true, false}) {
      SCOPED_TRACE(c.clefs.front());
      BancTransfert t;
      for (const char* k : c.clefs) BancTransfert::acte(*t.b, k);
      t.b->execute(QStringLiteral("UPDATE Technique SET libelle = ? WHERE code = 'verifacte'"),
                   {Value(QString::fromLatin1(c.verifacte))});
      Fmanip& f = t.fenetre();
      const QStringList b_avant = contenu(*t.b);
      if (c.message) t.dialogues.attend_message(S(c.message));
      t.clic(ajout ? f.Btnajout : f.Btnremplacer);
      t.dialogues.verifie_tout_montre();
      auto g = t.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
      auto b = t.ouvre(QStringLiteral("bdd/releves.mdb"));
      if (c.message) {
        EXPECT_TRUE(contenu(*g).isEmpty());
        EXPECT_EQ(contenu(*b), b_avant);
      } else {
        EXPECT_EQ(contenu(*g), b_avant);
        EXPECT_TRUE(contenu(*b).isEmpty());
      }
    }
  }
}

TEST(Transferts, ExtraireSansCommune) {
  BancTransfert t;
  BancTransfert::acte(*t.g, "87085 B17000001");
  t.b->execute(QStringLiteral("INSERT INTO releveurs (Ref, commune) VALUES ('87085 BN1700-1710', '87085')"));
  Fmanip& f = t.fenetre();
  t.dialogues.attend_message(S("Sélectionner une commune à extraire!!!"));
  t.clic(f.Btnextraire);
  t.dialogues.verifie_tout_montre();
  EXPECT_TRUE(contenu(*t.b).isEmpty());
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT Ref FROM releveurs")).size(), 1);
  EXPECT_TRUE(f.Listecom.visible());
}

TEST(Vider, BaseEnCours) {
  BancTransfert t;
  Fmanip& f = t.fenetre();
  t.dialogues.attend_message(S("Vider quoi?? votre base transitoire est vide d'actes!!Pas possible de voir ça!!"));
  t.clic(f.Btnvider);
  t.dialogues.verifie_tout_montre();

  BancTransfert::acte(*t.b, "87085 B17000001");
  t.b->execute(QStringLiteral("INSERT INTO releveurs (Ref, commune) VALUES ('87085 BN1700-1710', '87085')"));
  t.clic(f.Btnaff);
  EXPECT_EQ(t.m.commune_choisie, QStringLiteral("87085"));
  // The act exists nowhere else: "Non" (the default button) keeps both bases as they are.
  const QByteArray locale = octets(t.dossier(QStringLiteral("bdd/releves.mdb")));
  const QByteArray generale = octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  const QString question =
      S("Attention : 1 acte de la commune Limoges (87085) n'existe que dans la base en cours : le vidage de la base le "
        "supprimera "
        "définitivement.\r\nVoulez-vous continuer ?");
  // Both bases are compared under a wait window that says so, closed before the question (the bench
  // fails a question asked behind it); the base is said to be emptied only once the user said "Oui".
  QStringList attente;
  t.app.onControlChanged = [&attente](Control* c, Prop p) {
    if (p == Prop::Text && c->form()->name() == QLatin1String("Fmess") && c->name() == QLatin1String("message"))
      attente << static_cast<TextBox*>(c)->text();
  };
  const QString comparaison = S("Comparaison de la base en cours avec la base générale");
  const QString patience = S("Patience!! Traitement en cours!!!");
  t.dialogues.attend_message(question, vbNo, [&] { EXPECT_EQ(attente, QStringList{comparaison}); });
  t.clic(f.Btnvider);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(attente, QStringList{comparaison});
  EXPECT_FALSE(t.app.isLoaded<Fmess>());
  ASSERT_FALSE(t.dialogues.boites().empty());
  EXPECT_EQ(t.dialogues.boites().back().boutons, vbYesNo);
  EXPECT_EQ(t.dialogues.boites().back().boutonDefaut, 2);
  EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd/releves.mdb"))), locale);
  EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb"))), generale);
  attente.clear();
  t.dialogues.attend_message(question, vbYes);
  t.clic(f.Btnvider);
  t.dialogues.verifie_tout_montre();
  t.app.onControlChanged = nullptr;
  EXPECT_EQ(attente, (QStringList{comparaison, patience}));
  EXPECT_FALSE(t.app.isLoaded<Fmess>());
  auto b = t.ouvre(QStringLiteral("bdd/releves.mdb"));
  EXPECT_TRUE(contenu(*b).isEmpty());
  EXPECT_TRUE(lignes(*b, QStringLiteral("SELECT * FROM releveurs")).isEmpty());
  EXPECT_EQ(t.m.commune_choisie, QString());
  EXPECT_TRUE(f.Listecom.visible());
  EXPECT_EQ(f.Situbase.text(), crlf + S("Aucun acte en base"));
}

// "Vider la base en cours" on a full disk says so; the local base and its folder stay as they were.
TEST(Vider, DisquePleinLeDit) {
  panne_disque::installe();
  BancTransfert t;
  for (Database* base : {t.b.get(), t.g.get()}) BancTransfert::acte(*base, "87085 B17000001");  // no question
  Fmanip& f = t.fenetre();
  const QString bdd = t.dossier(QStringLiteral("bdd"));
  const QByteArray locale = octets(t.dossier(QStringLiteral("bdd/releves.mdb")));
  const QStringList fichiers = QDir(bdd).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  t.dialogues.attend_message(S("le disque est plein"));
  panne_disque::remise_a_zero();
  panne_disque::plein_a(1);
  t.clic(f.Btnvider);
  panne_disque::remise_a_zero();
  t.dialogues.verifie_tout_montre();
  EXPECT_TRUE(t.dialogues.boites().back().texte.contains(S("La base en cours n'a pas été changée.")))
      << t.dialogues.boites().back().texte.toStdString();
  EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd/releves.mdb"))), locale);
  EXPECT_EQ(QDir(bdd).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), fichiers);
  EXPECT_EQ(t.m.compte_actes(), 1);
}

// "Vider la base en cours" compares the local acts with the general base's, persons included: an act
// corrected since its extraction (a surname MAZAUD made MAZEAUD) is named as such and "Non" keeps both
// files as they were; acts the general base holds as they are ask nothing.
TEST(Vider, QuestionSurLesModificationsAbsentesDeLaBaseGenerale) {
  BancTransfert t;
  for (Database* base : {t.b.get(), t.g.get()}) {
    BancTransfert::acte(*base, "87085 B17000001");
    BancTransfert::acte(*base, "87085 B17000002");
  }
  BancTransfert::acte(*t.b, "87085 B17000003");
  t.b->execute(QStringLiteral("UPDATE individus SET nom = 'MAZEAUD' WHERE ref = '87085 B170000022'"));
  t.g->execute(QStringLiteral("UPDATE individus SET nom = 'MAZAUD' WHERE ref = '87085 B170000022'"));
  Fmanip& f = t.fenetre();
  const QString modifie =
      S("1 acte de la commune Limoges (87085) est aussi dans la base générale, mais ses modifications n'existent que "
        "dans la base en cours : le vidage de la base les supprimera définitivement.\r\nVoulez-vous continuer ?");
  for (const QString& question :
       {S("Attention : 1 acte de la commune Limoges (87085) n'existe que dans la base en cours, et ") + modifie,
        S("Attention : ") + modifie}) {
    const QByteArray locale = octets(t.dossier(QStringLiteral("bdd/releves.mdb")));
    const QByteArray generale = octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
    t.dialogues.attend_message(question, vbNo);
    t.clic(f.Btnvider);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(t.dialogues.boites().back().boutonDefaut, 2);
    EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd/releves.mdb"))), locale);
    EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb"))), generale);
    // Without the act found nowhere else, the change is still asked about.
    t.b->execute(QStringLiteral("DELETE FROM actes WHERE clef = '87085 B17000003'"));
    t.b->execute(QStringLiteral("DELETE FROM individus WHERE codacte = '87085 B17000003'"));
  }
  t.b->execute(QStringLiteral("UPDATE individus SET nom = 'MAZAUD' WHERE ref = '87085 B170000022'"));
  t.clic(f.Btnvider);  // nothing lost: no question
  t.dialogues.verifie_tout_montre();
  EXPECT_TRUE(contenu(*t.ouvre(QStringLiteral("bdd/releves.mdb"))).isEmpty());
  EXPECT_EQ(contenu(*t.g).size(), 6);
}

// The commune replaced is the one the local base holds, even when another window has changed the
// shared commune since the window showed it.
TEST(Transferts, RemplacerLaCommuneDeLaBaseLocale) {
  for (const char* laissee : {"", "87001"}) {
    SCOPED_TRACE(laissee);
    BancTransfert t;
    BancTransfert::acte(*t.g, "87085 B17000001");
    BancTransfert::acte(*t.g, "87001 B17000001");
    BancTransfert::acte(*t.b, "87085 B17000001", "12/05/1780", 3);
    const QStringList autre = lignes(*t.g, QStringLiteral("SELECT * FROM actes WHERE clef LIKE '87001 *'")) +
                              lignes(*t.g, QStringLiteral("SELECT * FROM individus WHERE ref LIKE '87001 *'"));
    const QStringList local = contenu(*t.b);
    Fmanip& f = t.fenetre();
    t.m.commune_choisie = QString::fromLatin1(laissee);
    // The general base's version, with a person fewer, goes.
    t.dialogues.attend_message(S("Attention : 1 acte de la commune Limoges (87085) est aussi dans la base en cours, "
                                 "mais ses modifications n'existent que dans la base générale"),
                               vbYes);
    t.clic(f.Btnremplacer);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(lignes(*t.g, QStringLiteral("SELECT * FROM actes WHERE clef LIKE '87001 *'")) +
                  lignes(*t.g, QStringLiteral("SELECT * FROM individus WHERE ref LIKE '87001 *'")),
              autre);
    EXPECT_EQ(lignes(*t.g, QStringLiteral("SELECT * FROM actes WHERE clef LIKE '87085 *' ORDER BY clef")) +
                  lignes(*t.g, QStringLiteral("SELECT * FROM individus WHERE ref LIKE '87085 *' ORDER BY ref")),
              local);
    EXPECT_TRUE(contenu(*t.b).isEmpty());
  }
}

namespace {

// The template the local base becomes, and is emptied into, missing or held by another program's write.
struct ModeleIndisponible {
  const char* nom;
  bool tenu;
};
const ModeleIndisponible kModelesIndisponibles[] = {{"absent", false}, {"tenu par un autre programme", true}};

// What the box says of the template: a missing one cannot serve; one another program holds is busy, with what to do,
// never unfit.
QString dit_du_modele(BancTransfert& t, bool tenu) {
  if (!tenu) return S("La base vide ne peut pas servir");
  return S("La base vide ") + t.dossier(QStringLiteral("basevide/releves.mdb")) +
         S(" est occupée par un autre programme, qui la lit ou l'écrit en ce moment. ") + demarrage::kFichierOccupe;
}

// The template made unavailable; with another program holding it, that program (its commit goes through after).
std::unique_ptr<AutreProgramme> rend_indisponible(BancTransfert& t, bool tenu) {
  const QString modele = t.dossier(QStringLiteral("basevide/releves.mdb"));
  if (!tenu) {
    EXPECT_TRUE(QFile::remove(modele));
    return nullptr;
  }
  auto autre = std::make_unique<AutreProgramme>(modele);
  EXPECT_EQ(autre->execute(S("BEGIN EXCLUSIVE; DELETE FROM metier;")), QString());
  return autre;
}

}  // namespace

// Without the template the local base cannot be reset: adding is refused before either base changes,
// and the local base is still there.
TEST(Transferts, AjoutSansModeleRefuse) {
  for (const ModeleIndisponible& c : kModelesIndisponibles) {
    SCOPED_TRACE(c.nom);
    BancTransfert t;
    BancTransfert::acte(*t.b, "87085 B17000001");
    t.b->execute(QStringLiteral("INSERT INTO releveurs (Ref, commune) VALUES ('87085 BN1700-1710', '87085')"));
    const QStringList local = contenu(*t.b) + lignes(*t.b, QStringLiteral("SELECT * FROM releveurs"));
    Fmanip& f = t.fenetre();
    const auto autre = rend_indisponible(t, c.tenu);
    t.dialogues.attend_message(dit_du_modele(t, c.tenu));
    t.clic(f.Btnajout);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(t.dialogues.messages().last().contains(S("ne peut pas servir")), !c.tenu);
    if (autre) {
      EXPECT_EQ(autre->execute(S("COMMIT;")), QString());
    }
    EXPECT_TRUE(contenu(*t.g).isEmpty());
    EXPECT_TRUE(lignes(*t.g, QStringLiteral("SELECT * FROM releveurs")).isEmpty());
    auto b = t.ouvre(QStringLiteral("bdd/releves.mdb"));
    EXPECT_EQ(contenu(*b) + lignes(*b, QStringLiteral("SELECT * FROM releveurs")), local);
    EXPECT_TRUE(f.Btnajout.visible());
  }
}

// Without a sound template, "Vider la base en cours" says so and keeps the local base.
TEST(Vider, SansModele) {
  for (const ModeleIndisponible& c : kModelesIndisponibles) {
    SCOPED_TRACE(c.nom);
    BancTransfert t;
    BancTransfert::acte(*t.b, "87085 B17000001");
    const QStringList local = contenu(*t.b);
    Fmanip& f = t.fenetre();
    const auto autre = rend_indisponible(t, c.tenu);
    t.dialogues.attend_message(S("Attention : "), vbYes);
    t.dialogues.attend_message(dit_du_modele(t, c.tenu));
    t.clic(f.Btnvider);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(t.dialogues.messages().last().contains(S("ne peut pas servir")), !c.tenu);
    if (autre) {
      EXPECT_EQ(autre->execute(S("COMMIT;")), QString());
    }
    EXPECT_EQ(contenu(*t.m.base_en_cours), local);
    auto b = t.ouvre(QStringLiteral("bdd/releves.mdb"));
    EXPECT_EQ(contenu(*b), local);
  }
}

// "Remplacer la totalité de la commune dans la base totale" when the general base holds acts of the
// commune that the local base lacks: "Non" leaves both files as they were, "Oui" replaces.
TEST(Transferts, QuestionAvantDeSupprimerLaSeuleCopie) {
  BancTransfert t;
  BancTransfert::acte(*t.g, "87085 B17000001");
  BancTransfert::acte(*t.g, "87085 B17000002");
  BancTransfert::acte(*t.g, "87085 B17000003");
  BancTransfert::acte(*t.b, "87085 B17000001");
  Fmanip& f = t.fenetre();
  t.clic(f.Btnaff);
  const QByteArray locale = octets(t.dossier(QStringLiteral("bdd/releves.mdb")));
  const QByteArray generale = octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  const QString question =
      S("Attention : 2 actes de la commune Limoges (87085) n'existent que dans la base générale : le remplacement "
        "les supprimera définitivement.\r\nVoulez-vous continuer ?");
  t.dialogues.attend_message(question, vbNo);
  t.clic(f.Btnremplacer);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(t.dialogues.boites().back().boutonDefaut, 2);
  EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd/releves.mdb"))), locale);
  EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb"))), generale);

  t.dialogues.attend_message(question, vbYes);
  t.clic(f.Btnremplacer);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(lignes(*t.g, QStringLiteral("SELECT clef FROM actes ORDER BY clef")), QStringList{"87085 B17000001"});
  EXPECT_TRUE(contenu(*t.b).isEmpty());
}

// A transfer whose commit fails for want of room on the file it fills (the local base for an extraction,
// the general base for an addition): the box says the transfer failed and changed nothing, and while it
// shows each file is whole on its own, without a journal beside it; both hold their rows as before.
TEST(Transferts, DisquePleinChaqueFichierEntierSeul) {
  panne_disque::installe();
  struct Cas {
    const char* nom;
    bool extraction;
  };
  for (const Cas& c : {Cas{"extraction", true}, Cas{"ajout", false}}) {
    SCOPED_TRACE(c.nom);
    auto prepare = [&](BancTransfert& t) -> Fmanip& {
      for (int i = 1; i <= 40; ++i)
        BancTransfert::acte(c.extraction ? *t.g : *t.b,
                            QStringLiteral("87085 B1780%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1().constData(),
                            "12/05/1780", 4);
      Fmanip& f = t.fenetre();
      if (c.extraction) f.Listecom.setText(t.item(QStringLiteral("87085")));
      return f;
    };
    const QString local = QStringLiteral("bdd/releves.mdb"), generale = QStringLiteral("bdd-gen/Hvienne.mdb");
    // A first run: the operations on disk, and the first write to the file that grows.
    long premiere = 0, total = 0;
    {
      BancTransfert t;
      Fmanip& f = prepare(t);
      const QString cible = t.dossier(c.extraction ? local : generale);
      panne_disque::remise_a_zero();
      panne_disque::observe([&](const panne_disque::Operation& op) {
        if (premiere == 0 && op.base && op.genre == panne_disque::Genre::Ecriture &&
            QFileInfo(QString::fromUtf8(op.fichier)) == QFileInfo(cible))
          premiere = op.numero;
      });
      t.clic(c.extraction ? f.Btnextraire : f.Btnajout);
      panne_disque::observe({});
      total = panne_disque::operations();
      panne_disque::remise_a_zero();
      t.dialogues.verifie_tout_montre();
    }
    ASSERT_GT(premiere, 0);
    // Full from the middle of the work (a statement fails), then from the commit's first write to the file.
    for (const long k : {total / 2, premiere}) {
      SCOPED_TRACE(k);
      BancTransfert t;
      Fmanip& f = prepare(t);
      const QStringList b_avant = contenu(*t.b), g_avant = contenu(*t.g);
      t.dialogues.attend_message(S("Le transfert a échoué, aucune base n'a été modifiée : "), vbOK, [&] {
        for (const QString& fichier : {local, generale}) {
          const QString chemin = t.dossier(fichier);
          EXPECT_FALSE(QFile::exists(chemin + QStringLiteral("-journal"))) << fichier.toStdString();
          const QString seule = t.dossier(QStringLiteral("seule.mdb"));
          QFile::remove(seule);
          ASSERT_TRUE(QFile::copy(chemin, seule));
          auto copie = Database::open(seule);
          EXPECT_EQ(copie->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"))
              << fichier.toStdString();
          EXPECT_EQ(contenu(*copie), fichier == local ? b_avant : g_avant) << fichier.toStdString();
          copie->close();
        }
      });
      panne_disque::remise_a_zero();
      panne_disque::plein_a(k);
      t.clic(c.extraction ? f.Btnextraire : f.Btnajout);
      panne_disque::remise_a_zero();
      t.dialogues.verifie_tout_montre();
      EXPECT_EQ(contenu(*t.b), b_avant);
      EXPECT_EQ(contenu(*t.g), g_avant);
    }
  }
}

// An operation run without the local base open (a base refused at start-up, the general base open): a
// refusal naming the base and the way back, never a crash; no file changes.
TEST(Transferts, SansBaseLocaleRefus) {
  BancTransfert t;
  t.acte(*t.b, "87085 B17800001");
  const QString item = t.item(QStringLiteral("87085"));
  t.b->close();
  t.g->close();
  t.m.base_generale = Database::open(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  t.m.commune_choisie = QStringLiteral("87085");
  const auto avant = instantane(t.dossier(QStringLiteral("bdd")));
  revision::ProgressionMuette p;
  const std::pair<const char*, std::function<demarrage::IssuePasse()>> operations[] = {
      {"ajout", [&] { return ajout(t.m, p); }},
      {"remplacement", [&] { return remplacement(t.m, p); }},
      {"extraction", [&] { return extraction(t.m, item, p); }},
      {"ajout par type", [&] { return transfert_par_type(t.m, false, "B", "1780", "1780", p); }},
      {"remplacement par type", [&] { return transfert_par_type(t.m, true, "B", "1780", "1780", p); }},
      {"--->", [&] { return depose_acte(t.m, QStringLiteral("87085"), QStringLiteral("B17800001---")); }},
      {"<---", [&] { return reprend_acte(t.m, QStringLiteral("87085"), QStringLiteral("B17800001---")); }},
      {"Sup --->",
       [&] { return supprime_acte_entraide(t.m, QStringLiteral("87085"), QStringLiteral("B17800001---")); }},
  };
  for (const auto& [nom, operation] : operations) {
    const demarrage::IssuePasse r = operation();
    EXPECT_EQ(r.genre, demarrage::IssuePasse::Genre::Refusee) << nom;
    EXPECT_EQ(r.message, S("La base ") + t.dossier(QStringLiteral("bdd/releves.mdb")) + S(" n'est pas ouverte.\r\n") +
                             demarrage::kSansBase)
        << nom;
  }
  EXPECT_TRUE(perdus_au_remplacement(t.m).vide());
  EXPECT_TRUE(perdus_au_remplacement_par_type(t.m, "B", "1780", "1780").vide());
  t.m.base_generale->close();
  const auto apres = instantane(t.dossier(QStringLiteral("bdd")));
  for (const auto& [fichier, octets] : avant) EXPECT_TRUE(apres.at(fichier) == octets) << fichier.toStdString();
  EXPECT_EQ(apres.size(), avant.size());
}

// An act another program adds to the local base while the question is up is named before the base is emptied:
// the question comes again with it, "Non" leaves it there, "Oui" notes both keys.
TEST(Vider, UnActeEcritPendantLaQuestionEstNomme) {
  for (const int reponse : {vbNo, vbYes}) {
    BancTransfert t;
    BancTransfert::acte(*t.b, "87085 B17000001");
    Fmanip& f = t.fenetre();
    const auto question = [](const char* combien) {
      return S("Attention : ") + S(combien) + S(" de la commune Limoges (87085) ") +
             (combien[0] == '1' ? S("n'existe") : S("n'existent")) +
             S(" que dans la base en cours : le vidage de la base ") + (combien[0] == '1' ? S("le") : S("les")) +
             S(" supprimera définitivement.\r\nVoulez-vous continuer ?");
    };
    t.dialogues.attend_message(question("1 acte"), vbYes, [&t] { BancTransfert::acte(*t.b, "87085 B17000002"); });
    t.dialogues.attend_message(question("2 actes"), reponse);
    t.clic(f.Btnvider);
    t.dialogues.verifie_tout_montre();
    auto l = Database::open(t.dossier(QStringLiteral("bdd/releves.mdb")), Database::Access::ReadOnly);
    EXPECT_EQ(l->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(), reponse == vbNo ? 2 : 0);
    l->close();
    ASSERT_EQ(t.m.pertes_acceptees.size(), reponse == vbNo ? 1u : 2u);
    if (reponse == vbYes) {
      EXPECT_EQ(t.m.pertes_acceptees[1].clefs, (QStringList{S("87085 B17000001"), S("87085 B17000002")}));
    }
  }
}

// "Vider la base en cours" on a base another program is writing (its transaction open), or still reading when it is
// to be replaced, is refused before anything is written, saying that nothing was emptied, the engine's words last;
// the other program's transaction goes through.
TEST(Vider, BaseTenueParUnAutreProgramme) {
  for (const TransactionAutre& c : kTransactionsAutres) {
    SCOPED_TRACE(c.tient);
    BancTransfert t;
    for (Database* base : {t.b.get(), t.g.get()}) BancTransfert::acte(*base, "87085 B17000001");  // no question
    Fmanip& f = t.fenetre();
    AutreProgramme autre(t.dossier(QStringLiteral("bdd/releves.mdb")));
    EXPECT_EQ(autre.execute(QString::fromLatin1(c.tient)), QString::fromLatin1(c.lu));
    t.dialogues.attend_message(S("la base est occupée par un autre programme"));
    t.clic(f.Btnvider);
    t.dialogues.verifie_tout_montre();
    EXPECT_TRUE(t.dialogues.boites().back().texte.endsWith(
        S("la base est occupée par un autre programme.\r\nRien n'a été vidé : la base en cours n'a pas été "
          "modifiée.\nDétail : database is locked")))
        << t.dialogues.boites().back().texte.toStdString();
    EXPECT_EQ(autre.execute(QStringLiteral("COMMIT; SELECT notes FROM actes;")), QString::fromLatin1(c.notes));
    EXPECT_EQ(t.m.compte_actes(), 1);
  }
}
