#include <gtest/gtest.h>

#include <QDate>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

#include "banc.h"
#include "commun/ecrivains_etrangers.h"
#include "commun/panne_disque.h"
#include "demarrage/fmess.h"
#include "demarrage/frestaur.h"
#include "demarrage/lancement.h"
#include "demarrage/pertes.h"

namespace {

const QString kTerminee = QStringLiteral("Opération terminée!! A bientôt!!");
const QString kPasLorvane = QStringLiteral("Ce type de fichier n'est pas une sauvegarde lorvane!!");
const QString kConfirmeRestauration = QStringLiteral("La restauration va irrémèdiablement écraser la base existante");

qint64 actes(Database& b) { return b.scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(); }

// A started program whose local base holds one act of commune 23001.
struct BancSauvegarde : Banc {
  BancSauvegarde() {
    actes_locaux(*this, {"23001 N17950001"});
    demarre();
  }
  Frestaur& dialogue(const QString& mode) {
    if (mode == QLatin1String("Sauvegarde"))
      menu().Btnsauve.userClick();
    else if (mode == QLatin1String("Restauration"))
      menu().Btnrestaure.userClick();
    else
      menu().btnchcom.userClick();
    return app.form<Frestaur>();
  }
  void fin_attente(int secondes) { app.advanceClock(secondes * 1000); }
};

TEST(Sauvegarde, Estimation) {
  EXPECT_EQ(Frestaur::estimation(10'000'000), 12);  // 12.5 to the even 12
  EXPECT_EQ(Frestaur::estimation(11'600'000), 14);  // 14.5 to the even 14
  EXPECT_EQ(Frestaur::estimation(60'000'000), 65);
  EXPECT_EQ(Frestaur::estimation(400'000), 0);
  EXPECT_EQ(Frestaur::estimation(400'001), 1);
  EXPECT_EQ(Frestaur::estimation(-1), 0);
}

TEST(Sauvegarde, NomsEtCopie) {
  struct {
    const char* tape;
    const char* ecrit;
  } cas[] = {{"test", "test.mdb"}, {"copie.MDB", "copie.MDB"}, {"sauve.old", "sauve.old.mdb"}};
  for (const auto& c : cas) {
    BancSauvegarde b;
    Frestaur& f = b.dialogue(QStringLiteral("Sauvegarde"));
    EXPECT_EQ(f.caption(), QStringLiteral("Recherche du dossier de sauvegarde"));
    EXPECT_EQ(f.ficsel.text(), QStringLiteral("LO23001.mdb"));
    EXPECT_EQ(f.typfic.text(), QStringLiteral("*.mdb"));
    f.ficsel.setText(QString::fromLatin1(c.tape));
    f.Btnouvrir.userClick();
    EXPECT_EQ(f.ficsel.text(), QString::fromLatin1(c.ecrit));
    EXPECT_TRUE(QFile::exists(b.dossier(QStringLiteral("sauve/") + c.ecrit))) << c.ecrit;
    EXPECT_TRUE(b.m.base_ouverte());  // open again right after the copy
    EXPECT_TRUE(b.app.isLoaded<Fmess>());
    b.dialogues.attend_message(kTerminee);
    b.fin_attente(65);
    EXPECT_FALSE(b.app.isLoaded<Frestaur>());
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
    EXPECT_TRUE(b.app.isLoaded<Fmenu>());
    EXPECT_EQ(actes(*b.m.base_en_cours), 1);
    auto copie = b.ouvre(QStringLiteral("sauve/") + c.ecrit);
    EXPECT_EQ(actes(*copie), 1);
  }
}

// The name proposed overwrites nothing: the commune's backup when free, else the next free one of its pattern.
TEST(Sauvegarde, LeNomProposeNEcraseRien) {
  struct {
    std::vector<const char*> presents;
    const char* propose;
  } cas[] = {
      {{}, "LO23001.mdb"},
      {{"LO23001_2.mdb"}, "LO23001.mdb"},
      {{"LO23001.mdb"}, "LO23001_2.mdb"},
      {{"LO23001.mdb", "LO23001_2.mdb", "LO23001_4.mdb"}, "LO23001_3.mdb"},
  };
  for (const auto& c : cas) {
    BancSauvegarde b;
    for (const char* n : c.presents) b.copie_modele(QStringLiteral("sauve/") + QString::fromLatin1(n));
    EXPECT_EQ(b.dialogue(QStringLiteral("Sauvegarde")).ficsel.text(), QString::fromLatin1(c.propose));
    b.app.form<Frestaur>().Unload();
  }
}

TEST(Sauvegarde, NonALEcrasementGardeLaBaseOuverte) {
  BancSauvegarde b;
  b.copie_modele(QStringLiteral("sauve/LO23001.mdb"));
  Frestaur& f = b.dialogue(QStringLiteral("Sauvegarde"));
  f.ficsel.setText(QStringLiteral("LO23001.mdb"));
  b.dialogues.attend_message(QStringLiteral(" existe déjà, voulez vous l'écraser ?"), vbNo);
  f.Btnouvrir.userClick();
  EXPECT_EQ(b.dialogues.boites().back().boutons, vbYesNo);
  EXPECT_TRUE(b.m.base_ouverte());
  EXPECT_EQ(actes(*b.ouvre(QStringLiteral("sauve/LO23001.mdb"))), 0);
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  // Nom vide.
  f.ficsel.setText(QString());
  b.dialogues.attend_message(
      QStringLiteral("Vous devez sélectionner un fichier pour réaliser l'opération de Sauvegarde"));
  f.Btnouvrir.userClick();
  EXPECT_TRUE(b.m.base_ouverte());
}

// A backup overwritten that holds an act the base lacks, another version of one, and an act being typed:
// named before the copy, under the wait window; "Non" leaves both files as they were, "Oui" notes the keys.
TEST(Sauvegarde, EcrasementCompteCeQueSeuleLaSauvegardeTient) {
  Banc b;
  actes_locaux(b, {"23001 N17950001", "23001 N17950003"});
  b.demarre();
  const QString sauve = b.dossier(QStringLiteral("sauve/LO23001.mdb"));
  b.copie_modele(QStringLiteral("sauve/LO23001.mdb"));
  {
    auto s = b.ouvre(QStringLiteral("sauve/LO23001.mdb"));
    ajoute_acte(*s, QStringLiteral("23001 N17950001"));  // the same: not counted
    ajoute_acte(*s, QStringLiteral("23001 N17950002"));
    ajoute_acte(*s, QStringLiteral("23001 N17950003"), QStringLiteral("13/05/1780"));
    ajoute_acte(*s, QStringLiteral("23001 N17950004"), QStringLiteral("12/05/1780"), ActeEssai::de_travail);
    s->close();
  }
  const QString question =
      QStringLiteral("Attention : 1 acte de la commune Ahun (23001) n'existe que dans la sauvegarde ") + sauve +
      QStringLiteral(
          ", et 1 acte de la commune Ahun (23001) est aussi dans la base en cours, mais ses modifications "
          "n'existent que dans la sauvegarde ") +
      sauve +
      QStringLiteral(", et un acte en cours de saisie de la commune Ahun (23001) n'existe que dans la sauvegarde ") +
      sauve +
      QStringLiteral(
          " : la sauvegarde les supprimera définitivement.\r\n"
          "Voulez-vous continuer ?");
  const auto instantane = [&b] {
    std::map<QString, QByteArray> r;
    for (const char* f : {"bdd/releves.mdb", "sauve/LO23001.mdb"}) {
      QFile x(b.dossier(QString::fromLatin1(f)));
      x.open(QIODevice::ReadOnly);
      r[QString::fromLatin1(f)] = x.readAll();
    }
    return r;
  };
  b.menu().Btnsauve.userClick();
  Frestaur& f = b.app.form<Frestaur>();
  f.ficsel.setText(QStringLiteral("LO23001.mdb"));
  const auto avant = instantane();
  int attentes = 0;
  b.app.onFormShown = [&attentes](Form* g) { attentes += dynamic_cast<Fmess*>(g) != nullptr; };
  b.dialogues.attend_message(question, vbNo, [&attentes] { EXPECT_GT(attentes, 0); });
  f.Btnouvrir.userClick();
  b.app.onFormShown = nullptr;
  EXPECT_EQ(b.dialogues.boites().back().boutons, vbYesNo);
  EXPECT_EQ(b.dialogues.boites().back().boutonDefaut, 2);
  EXPECT_EQ(instantane(), avant);
  EXPECT_FALSE(f.attente_en_cours());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_TRUE(b.m.pertes_acceptees.empty());
  b.dialogues.attend_message(question, vbYes);
  b.dialogues.attend_message(kTerminee);
  f.Btnouvrir.userClick();
  b.app.advanceClock(65000);
  ASSERT_EQ(b.m.pertes_acceptees.size(), 1u);
  EXPECT_EQ(b.m.pertes_acceptees[0].fichier, sauve);
  QStringList clefs = b.m.pertes_acceptees[0].clefs;
  clefs.sort();
  EXPECT_EQ(clefs, (QStringList{QStringLiteral("23001 N17950002"), QStringLiteral("23001 N17950003"),
                                QStringLiteral("23001 N17950004")}));
  EXPECT_EQ(actes(*b.ouvre(QStringLiteral("sauve/LO23001.mdb"))), 2);
}

// A copy that fails stops the wait and says so; the dialog and the base stay.
TEST(Sauvegarde, CopieEnEchec) {
  BancSauvegarde b;
  Frestaur& f = b.dialogue(QStringLiteral("Sauvegarde"));
  f.ficsel.setText(QStringLiteral("absent/LO23001.mdb"));  // a folder that does not exist
  b.dialogues.attend_message(QStringLiteral("absent/LO23001.mdb a échoué!!\r\nRaison : le dossier n'existe pas."));
  f.Btnouvrir.userClick();
  EXPECT_FALSE(f.attente_en_cours());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_TRUE(b.app.isLoaded<Frestaur>());
  EXPECT_TRUE(b.m.base_ouverte());
  b.fin_attente(70);  // no end message after the failure
  EXPECT_EQ(b.dialogues.messages().size(), 1);
}

TEST(Sauvegarde, FermerPendantLAttente) {
  BancSauvegarde b;
  // A base big enough to wait: the estimate is more than zero.
  b.m.base_en_cours->execute(QStringLiteral("UPDATE actes SET comment = ?"),
                             {Value(QString(600000, QLatin1Char('x')))});
  Frestaur& f = b.dialogue(QStringLiteral("Sauvegarde"));
  f.Btnouvrir.userClick();
  ASSERT_TRUE(f.attente_en_cours());
  f.Btnfermer.userClick();
  EXPECT_FALSE(b.app.isLoaded<Frestaur>());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_TRUE(b.m.base_ouverte());
  EXPECT_TRUE(b.app.isLoaded<Fmenu>());
  EXPECT_EQ(b.app.mousePointer(), 1);
  b.fin_attente(70);  // the stopped timer never fires
  EXPECT_TRUE(b.dialogues.messages().isEmpty());
}

TEST(Sauvegarde, BaseVide) {
  // A new machine: an empty base, a backup to restore. The refused backup leaves no dialog behind, and the
  // restore that follows shows its own.
  Banc b;
  b.demarre();
  b.copie_modele(QStringLiteral("sauve/LO23002.mdb"));
  b.dialogues.attend_message(QStringLiteral("Il est inutile de sauvegarder une base vide??  C'est logique non!!!"));
  b.menu().Btnsauve.userClick();
  EXPECT_FALSE(b.app.isLoaded<Frestaur>());
  EXPECT_TRUE(b.m.base_ouverte());
  b.menu().Btnrestaure.userClick();
  Frestaur& f = b.app.form<Frestaur>();
  EXPECT_EQ(f.caption(), QStringLiteral("Recherche du fichier à restaurer"));
  EXPECT_EQ(f.Btnouvrir.caption(), QStringLiteral("Restauration"));
  EXPECT_TRUE(f.Filgene.files().contains(QStringLiteral("LO23002.mdb")));
}

TEST(Sauvegarde, ChaqueModePrendSonDialogue) {
  // A dialog open for one mode is made anew for another, never shown with the first one's.
  BancSauvegarde b;
  b.menu().Btnsauve.userClick();
  EXPECT_EQ(b.app.form<Frestaur>().Btnouvrir.caption(), QStringLiteral("Sauvegarde"));
  b.menu().btnchcom.userClick();
  EXPECT_EQ(b.app.form<Frestaur>().Btnouvrir.caption(), QStringLiteral("Changer"));
  EXPECT_EQ(b.app.form<Frestaur>().caption(), QStringLiteral("Recherche du fichier de remplacement"));
  b.menu().Btnrestaure.userClick();
  EXPECT_EQ(b.app.form<Frestaur>().Btnouvrir.caption(), QStringLiteral("Restauration"));
  EXPECT_TRUE(b.app.form<Frestaur>().ficsel.text().isEmpty());
}

TEST(Restauration, Refus) {
  BancSauvegarde b;
  Frestaur& f = b.dialogue(QStringLiteral("Restauration"));
  EXPECT_EQ(f.caption(), QStringLiteral("Recherche du fichier à restaurer"));
  EXPECT_TRUE(f.ficsel.text().isEmpty());
  // Not confirmed.
  f.ficsel.setText(QStringLiteral("LO23002.mdb"));
  b.dialogues.attend_message(kConfirmeRestauration, vbNo);
  f.Btnouvrir.userClick();
  // Not ending in .mdb.
  f.ficsel.setText(QStringLiteral("sauvegarde"));
  b.dialogues.attend_message(kConfirmeRestauration, vbYes);
  b.dialogues.attend_message(kPasLorvane);
  f.Btnouvrir.userClick();
  // Missing file.
  f.ficsel.setText(QStringLiteral("absent.mdb"));
  b.dialogues.attend_message(kConfirmeRestauration, vbYes);
  b.dialogues.attend_message(QStringLiteral("n'existe pas"));
  f.Btnouvrir.userClick();
  // A file that is no base, and a base that is not ours.
  ASSERT_TRUE(fichiers::ecrit_atomique(b.dossier(QStringLiteral("sauve/faux.mdb")), QByteArray("pas une base")));
  f.ficsel.setText(QStringLiteral("faux.mdb"));
  b.dialogues.attend_message(kConfirmeRestauration, vbYes);
  b.dialogues.attend_message(kPasLorvane);
  f.Btnouvrir.userClick();
  {
    auto autre = Database::create(b.dossier(QStringLiteral("sauve/autre.mdb")));
    autre->createTable(QStringLiteral("t"), {FieldDef{QStringLiteral("a"), FieldType::Text, 5}});
    autre->close();
  }
  f.ficsel.setText(QStringLiteral("autre.mdb"));
  b.dialogues.attend_message(kConfirmeRestauration, vbYes);
  b.dialogues.attend_message(kPasLorvane);
  f.Btnouvrir.userClick();
  // The local base onto itself.
  f.Dirgene.setPath(b.dossier(QStringLiteral("bdd")));
  f.ficsel.setText(QStringLiteral("releves.mdb"));
  b.dialogues.attend_message(kConfirmeRestauration, vbYes);
  b.dialogues.attend_message(QStringLiteral("elle-même"));
  f.Btnouvrir.userClick();
  EXPECT_TRUE(b.m.base_ouverte());
  EXPECT_EQ(actes(*b.m.base_en_cours), 1);
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
}

TEST(Restauration, RemplaceLaBaseEtRelanceLeMenu) {
  BancSauvegarde b;
  b.copie_modele(QStringLiteral("sauve/LO23002.mdb"));
  {
    auto s = b.ouvre(QStringLiteral("sauve/LO23002.mdb"));
    ajoute_acte(*s, QStringLiteral("23002 N17960001"));
    ajoute_acte(*s, QStringLiteral("23002 N17960002"));
    s->close();
  }
  Frestaur& f = b.dialogue(QStringLiteral("Restauration"));
  f.Filgene.refresh();
  const int i = f.Filgene.files().indexOf(QStringLiteral("LO23002.mdb"));
  ASSERT_GE(i, 0);
  f.Filgene.userChoose(i);
  EXPECT_EQ(f.ficsel.text(), QStringLiteral("LO23002.mdb"));
  b.dialogues.attend_message(kConfirmeRestauration, vbYes);
  // The act that only the base overwritten holds is named before it goes, both bases read whole under
  // the wait window.
  int attentes = 0;
  b.app.onFormShown = [&attentes](Form* g) { attentes += dynamic_cast<Fmess*>(g) != nullptr; };
  b.dialogues.attend_message(QStringLiteral("Attention : 1 acte de la commune Ahun (23001) n'existe que dans la base "
                                            "en cours : la restauration le supprimera définitivement.\r\n"
                                            "Voulez-vous continuer ?"),
                             vbYes, [&attentes] { EXPECT_GT(attentes, 0); });
  f.Btnouvrir.userClick();
  b.app.onFormShown = nullptr;
  EXPECT_EQ(b.dialogues.boites().back().boutons, vbYesNo);
  b.dialogues.attend_message(kTerminee);
  b.fin_attente(65);
  EXPECT_FALSE(b.app.isLoaded<Frestaur>());
  EXPECT_EQ(actes(*b.m.base_en_cours), 2);
  EXPECT_EQ(b.m.table_actes->count(), 2);
  EXPECT_TRUE(b.app.isLoaded<Fmenu>());
  EXPECT_EQ(b.menu().version.text(), QStringLiteral("Version 6.00"));
}

TEST(Restauration, LaSauvegardeChoisieDansLaListeEtPasUneAutre) {
  // Three backups: the one restored is the list's line chosen, whatever its place.
  const char* const fichiers[] = {"LO23002.mdb", "LO23003.mdb", "LO23004.mdb"};
  for (int ligne = 0; ligne < 3; ++ligne) {
    SCOPED_TRACE(ligne);
    BancSauvegarde b;
    for (const char* f : fichiers) {
      const QString nom = QStringLiteral("sauve/") + QString::fromLatin1(f);
      b.copie_modele(nom);
      auto s = b.ouvre(nom);
      ajoute_acte(*s, QString::fromLatin1(f).mid(2, 5) + QStringLiteral(" N17960001"));
      s->close();
    }
    Frestaur& f = b.dialogue(QStringLiteral("Restauration"));
    f.Filgene.refresh();
    ASSERT_EQ(f.Filgene.files().mid(0, 3), QStringList({QStringLiteral("LO23002.mdb"), QStringLiteral("LO23003.mdb"),
                                                        QStringLiteral("LO23004.mdb")}));
    f.Filgene.userChoose(ligne);
    b.dialogues.attend_message(kConfirmeRestauration, vbYes);
    b.dialogues.attend_message(QStringLiteral("n'existe que dans la base en cours"), vbYes);
    f.Btnouvrir.userClick();
    b.dialogues.attend_message(kTerminee);
    b.fin_attente(65);
    EXPECT_EQ(
        b.m.base_en_cours->scalar(QStringLiteral("SELECT group_concat(clef) FROM actes")).toString().toStdString(),
        (QString::fromLatin1(fichiers[ligne]).mid(2, 5) + QStringLiteral(" N17960001")).toStdString());
  }
}

TEST(Changement, DeCommune) {
  BancSauvegarde b;
  b.copie_modele(QStringLiteral("sauve/LO23002.mdb"));
  {
    auto s = b.ouvre(QStringLiteral("sauve/LO23002.mdb"));
    ajoute_acte(*s, QStringLiteral("23002 N17960001"));
    s->close();
  }
  Frestaur& f = b.dialogue(QStringLiteral("Changer"));
  EXPECT_EQ(f.caption(), QStringLiteral("Recherche du fichier de remplacement"));
  f.ficsel.setText(QStringLiteral("LO23002.mdb"));
  f.Btnouvrir.userClick();
  b.dialogues.attend_message(kTerminee);
  b.fin_attente(65);
  auto ancienne = b.ouvre(QStringLiteral("sauve/LO23001.mdb"));
  EXPECT_EQ(ancienne->scalar(QStringLiteral("SELECT clef FROM actes")).toString(), QStringLiteral("23001 N17950001"));
  EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT clef FROM actes")).toString(),
            QStringLiteral("23002 N17960001"));
  EXPECT_TRUE(b.app.isLoaded<Fmenu>());
}

TEST(Changement, SauvegardeEcraseeApresQuestion) {
  // The base left holds an act of Ambazac typed into a base begun for another commune; Ambazac's backup
  // holds four acts this base lacks. Replacing the backup asks first, naming the commune and the count.
  Banc b;
  actes_locaux(b, {"87002 B17610001"});
  b.demarre();
  b.copie_modele(QStringLiteral("sauve/LO87002.mdb"));
  {
    auto s = b.ouvre(QStringLiteral("sauve/LO87002.mdb"));
    for (const char* c :
         {"87002 B17600001", "87002 B17600002", "87002 M17600001", "87002 S17600001", "87002 B17610001"})
      ajoute_acte(*s, QString::fromLatin1(c));
    s->close();
  }
  const QString question =
      QStringLiteral("Attention : 4 actes de la commune Ambazac (87002) n'existent que dans la sauvegarde ") +
      b.dossier(QStringLiteral("sauve/LO87002.mdb")) +
      QStringLiteral(
          " : le changement de commune les supprimera définitivement.\r\n"
          "Voulez-vous continuer ?");
  const auto instantane = [&b] {
    std::map<QString, QByteArray> r;
    for (const char* f : {"bdd/releves.mdb", "sauve/LO87002.mdb"}) {
      QFile x(b.dossier(QString::fromLatin1(f)));
      x.open(QIODevice::ReadOnly);
      r[QString::fromLatin1(f)] = x.readAll();
    }
    return r;
  };
  b.copie_modele(QStringLiteral("sauve/AUTRE.mdb"));
  b.menu().btnchcom.userClick();
  Frestaur& d = b.app.form<Frestaur>();
  d.ficsel.setText(QStringLiteral("AUTRE.mdb"));
  const auto avant = instantane();
  // Both bases are read whole under the wait window, shown from the start and closed for the question.
  int attentes = 0;
  b.app.onFormShown = [&attentes](Form* f) { attentes += dynamic_cast<Fmess*>(f) != nullptr; };
  b.dialogues.attend_message(question, vbNo, [&attentes] { EXPECT_GT(attentes, 0); });
  d.Btnouvrir.userClick();
  b.app.onFormShown = nullptr;
  EXPECT_EQ(b.dialogues.boites().back().boutons, vbYesNo);
  EXPECT_EQ(b.dialogues.boites().back().boutonDefaut, 2);
  EXPECT_EQ(instantane(), avant);
  EXPECT_FALSE(d.attente_en_cours());
  // "Oui": the backup becomes the base left.
  b.dialogues.attend_message(question, vbYes);
  b.dialogues.attend_message(kTerminee);
  d.Btnouvrir.userClick();
  b.app.advanceClock(65000);
  EXPECT_EQ(actes(*b.ouvre(QStringLiteral("sauve/LO87002.mdb"))), 1);
}

// A copy refused by the disk names the file that could not be written and its folder, and says where
// the base in progress stands: the backup of the base left (first copy), or the base replaced (second).
// The system's limit on a file's size stands for the full disk.
TEST(Changement, EchecDeCopieNommeLeFichierEtSonDossier) {
  struct Cas {
    const char* nom;
    bool premiere;  // the first copy refused, else the second
  };
  for (const Cas& c : {Cas{"sauvegarde de la base en cours", true}, Cas{"remplacement de la base", false}}) {
    SCOPED_TRACE(c.nom);
    BancSauvegarde b;
    b.copie_modele(QStringLiteral("sauve/LO23002.mdb"));
    {
      auto s = b.ouvre(QStringLiteral("sauve/LO23002.mdb"));
      s->begin();
      for (int i = 1; i <= 2000; ++i) ajoute_acte(*s, QStringLiteral("23002 N1796%1").arg(i, 4, 10, QLatin1Char('0')));
      s->execute(QStringLiteral("UPDATE actes SET comment = ?"), {Value(QString(400, QLatin1Char('z')))});
      s->commit();
      s->close();
    }
    const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
    const QString choisie = b.dossier(QStringLiteral("sauve/LO23002.mdb"));
    const qint64 taille = QFileInfo(locale).size();
    ASSERT_GT(QFileInfo(choisie).size(), taille + 4096);
    const QByteArray avant = contenu_fichier(locale);
    const QString echec = QStringLiteral("Le changement de commune a échoué!! ");
    // Both copies go through the engine, through the locks it holds: the engine's words for the refusal.
    const QString raison_moteur = QStringLiteral("\r\nRaison : La copie de la base « ") + locale +
                                  QStringLiteral(" » n'a pas pu être écrite dans le dossier « ") +
                                  b.dossier(QStringLiteral("sauve")) +
                                  QStringLiteral(
                                      " » (fichier LO23001.mdb) : la lecture ou l'écriture du fichier sur le "
                                      "disque a échoué.\nDétail : disk I/O error.");
    const QString raison_remplacement = QStringLiteral("\r\nRaison : La copie de la base « ") + choisie +
                                        QStringLiteral(" » n'a pas pu être écrite dans le dossier « ") +
                                        b.dossier(QStringLiteral("bdd")) +
                                        QStringLiteral(
                                            " » (fichier releves.mdb) : la lecture ou l'écriture du fichier sur le "
                                            "disque a échoué.\nDétail : disk I/O error.");
    b.dialogues.attend_message(
        c.premiere
            ? echec +
                  QStringLiteral("La base en cours n'a pas pu être enregistrée dans le fichier "
                                 "LO23001.mdb du dossier ") +
                  b.dossier(QStringLiteral("sauve")) + QStringLiteral(" ; elle reste la base en cours.") + raison_moteur
            : echec + QStringLiteral("La base en cours n'a pas pu être remplacée par ") + choisie +
                  QStringLiteral(" : le fichier releves.mdb du dossier ") + b.dossier(QStringLiteral("bdd")) +
                  QStringLiteral(" n'a pas pu être écrit ; elle reste la base en cours, et elle est aussi "
                                 "enregistrée dans ") +
                  b.dossier(QStringLiteral("sauve/LO23001.mdb")) + QStringLiteral(".") + raison_remplacement);
    Frestaur& f = b.dialogue(QStringLiteral("Changer"));
    f.ficsel.setText(QStringLiteral("LO23002.mdb"));
    {
      rlimit limite_avant{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite_avant), 0);
      rlimit limite = limite_avant;
      limite.rlim_cur = c.premiere ? rlim_t(taille / 2) : rlim_t(taille + 4096);
      struct sigaction ignore {
      }, signal_avant{};
      ignore.sa_handler = SIG_IGN;
      sigaction(SIGXFSZ, &ignore, &signal_avant);
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
      f.Btnouvrir.userClick();
      setrlimit(RLIMIT_FSIZE, &limite_avant);
      sigaction(SIGXFSZ, &signal_avant, nullptr);
    }
    b.dialogues.verifie_tout_montre();
    EXPECT_TRUE(contenu_fichier(locale) == avant);
    ASSERT_TRUE(b.m.base_ouverte());
    EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT clef FROM actes")).toString(),
              QStringLiteral("23001 N17950001"));
    QStringList attendus{QStringLiteral("LO23002.mdb")};
    if (!c.premiere) attendus.prepend(QStringLiteral("LO23001.mdb"));
    EXPECT_EQ(QDir(b.dossier(QStringLiteral("sauve"))).entryList(QDir::Files | QDir::Hidden, QDir::Name), attendus);
    EXPECT_EQ(QDir(b.dossier(QStringLiteral("bdd"))).entryList({QStringLiteral(".*tmp*")}, QDir::Files | QDir::Hidden),
              QStringList());
  }
}

TEST(Changement, Refus) {
  Banc b;
  b.demarre();
  b.copie_modele(QStringLiteral("sauve/LO23002.mdb"));
  b.menu().btnchcom.userClick();
  Frestaur& f = b.app.form<Frestaur>();
  f.ficsel.setText(QStringLiteral("LO23002.mdb"));
  b.dialogues.attend_message(QStringLiteral("aucun acte"));
  f.Btnouvrir.userClick();
  ajoute_acte(*b.m.base_en_cours, QStringLiteral("23001 N17950001"));
  f.ficsel.setText(QStringLiteral("absent.mdb"));
  b.dialogues.attend_message(QStringLiteral("n'existe pas"));
  f.Btnouvrir.userClick();
  EXPECT_TRUE(b.m.base_ouverte());
  EXPECT_FALSE(QFile::exists(b.dossier(QStringLiteral("sauve/LO23001.mdb"))));
  EXPECT_EQ(actes(*b.m.base_en_cours), 1);
}

TEST(Compactage, UneFoisParJourPuisFin) {
  BancSauvegarde b;
  const QString cle = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  const QString copie = b.dossier(QStringLiteral("sauve/LO") + cle + QStringLiteral(".mdb"));
  b.dialogues.attend_message(QStringLiteral("Cette opération va sauvegarder votre base sous ") + copie +
                             QStringLiteral(" et diminuer substanciellement son poids en octets."));
  b.menu().Btncompact.userClick();
  EXPECT_TRUE(QFile::exists(copie));
  EXPECT_TRUE(b.app.ended());
  EXPECT_EQ(actes(*b.ouvre(QStringLiteral("bdd/releves.mdb"))), 1);
  EXPECT_EQ(actes(*b.ouvre(QStringLiteral("sauve/LO") + cle + QStringLiteral(".mdb"))), 1);

  // Again the same day: only the message, and the end.
  BancSauvegarde b2;
  b2.copie_modele(QStringLiteral("sauve/LO") + cle + QStringLiteral(".mdb"));
  b2.dialogues.attend_message(
      QStringLiteral("Opération déjà réalisée ce jour. Si vous désirez la recommencer, il vous faut "
                     "effacer manuellement le fichier ") +
      b2.dossier(QStringLiteral("sauve/LO") + cle) +
      QStringLiteral(".mdb. Cette opération n'est pas à répéter à loisir !!!"));
  b2.menu().Btncompact.userClick();
  EXPECT_TRUE(b2.app.ended());
}

// A compaction killed before its copy has replaced the local base (while the copy is written, or once it is
// whole while it replaces the base) is not taken for the day's: the next start's "Compacter" offers it again
// and does it, every act kept, and only then is it the day's (nothing left beside the copy).
TEST(Compactage, TueeAvantLaFinEstOfferteDeNouveau) {
  const QString cle = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  struct Cas {
    const char* nom;
    const char* ecrit;   // the kill at the first write of the file whose name begins so
    bool copie_laissee;  // and once the copy is written (the base replaced in place, through its journal)
  };
  for (const Cas& c :
       {Cas{"pendant la copie", "sauve/.LO", false}, Cas{"pendant le remplacement", "bdd/releves.mdb", true}}) {
    SCOPED_TRACE(c.nom);
    Banc b;
    actes_locaux(b, {"23001 N17950001", "23001 N17950002"});
    const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
    const QString copie = b.dossier(QStringLiteral("sauve/LO") + cle + QStringLiteral(".mdb"));
    const QString offre = QStringLiteral("Cette opération va sauvegarder votre base sous ") + copie +
                          QStringLiteral(" et diminuer substanciellement son poids en octets.");
    const auto fin = panne_disque::dans_un_enfant(0, [&](const panne_disque::Annonce&) {
      const QString tuer = b.dossier(QString::fromLatin1(c.ecrit));
      bool copie_ecrite = false;
      panne_disque::observe([&](const panne_disque::Operation& op) {
        const QString f = QString::fromUtf8(op.fichier);
        if (f.startsWith(tuer) && copie_ecrite == c.copie_laissee) ::raise(SIGKILL);
        if (f.contains(QStringLiteral("/sauve/"))) copie_ecrite = true;
      });
      b.dialogues.attend_message(offre);
      b.demarre();
      b.menu().Btncompact.userClick();
    });
    ASSERT_TRUE(fin.tue) << fin.statut;
    EXPECT_EQ(QFile::exists(copie), c.copie_laissee);
    if (c.copie_laissee) {
      EXPECT_EQ(actes(*Database::open(copie, Database::Access::ReadOnly)), 2);
    }
    {
      auto base = Database::open(locale, Database::Access::ReadOnly);
      EXPECT_EQ(base->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
      EXPECT_EQ(actes(*base), 2);
    }

    std::unique_ptr<fichiers::VerrouDossier> verrou;
    ASSERT_TRUE(demarrage::debut_programme(b.app, b.dossier.programme(), verrou));
    b.demarre();
    b.dialogues.attend_message(offre);
    b.menu().Btncompact.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(b.dialogues.messages().size(), 1);
    EXPECT_TRUE(b.app.ended());
    EXPECT_EQ(actes(*b.ouvre(QStringLiteral("bdd/releves.mdb"))), 2);
    EXPECT_EQ(actes(*b.ouvre(QStringLiteral("sauve/LO") + cle + QStringLiteral(".mdb"))), 2);
    EXPECT_EQ(
        QDir(b.dossier(QStringLiteral("sauve"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("LO") + cle + QStringLiteral(".mdb")});
  }
}

// A compaction on a full disk says so and leaves nothing in sauve/: neither the copy begun nor the
// journal the engine writes beside it; the local base stays as it was.
TEST(Compactage, DisquePleinLeDitSansRienLaisser) {
  panne_disque::installe();
  BancSauvegarde b;
  const QString sauve = b.dossier(QStringLiteral("sauve"));
  const QByteArray locale = contenu_fichier(b.dossier(QStringLiteral("bdd/releves.mdb")));
  b.dialogues.attend_message(QStringLiteral("Cette opération va sauvegarder votre base sous "));
  b.dialogues.attend_message(QStringLiteral("le disque est plein"));
  panne_disque::remise_a_zero();
  panne_disque::plein_a(1);
  b.menu().Btncompact.userClick();
  panne_disque::remise_a_zero();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(QDir(sauve).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_TRUE(contenu_fichier(b.dossier(QStringLiteral("bdd/releves.mdb"))) == locale);
}

// The disk full once the compacted copy is written, while it replaces the local base: the failure names
// the base and the cause, and sauve/ keeps nothing (so the compaction can be done again the same day).
TEST(Compactage, DisquePleinApresLaCopieSansRienGarder) {
  panne_disque::installe();
  BancSauvegarde b;
  const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
  const QString sauve = b.dossier(QStringLiteral("sauve"));
  const QByteArray avant = contenu_fichier(locale);
  b.dialogues.attend_message(QStringLiteral("Cette opération va sauvegarder votre base sous "));
  b.dialogues.attend_message(QStringLiteral("La base compactée n'a pas pu remplacer la base en cours ") + locale);
  panne_disque::remise_a_zero();
  bool copie_ecrite = false;
  // The first write of the local base or its journal once the copy is written (its replacement) finds the disk
  // full.
  panne_disque::observe([&](const panne_disque::Operation& op) {
    const QString f = QString::fromUtf8(op.fichier);
    if (f.contains(QStringLiteral("/sauve/"))) copie_ecrite = true;
    if (copie_ecrite && f.startsWith(locale)) panne_disque::plein_a(op.numero);
  });
  b.menu().Btncompact.userClick();
  panne_disque::observe({});
  panne_disque::remise_a_zero();
  b.dialogues.verifie_tout_montre();
  EXPECT_TRUE(copie_ecrite);
  EXPECT_TRUE(b.dialogues.messages().last().contains(QStringLiteral("le disque est plein")))
      << b.dialogues.messages().last().toStdString();
  EXPECT_EQ(QDir(sauve).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(QDir(b.dossier(QStringLiteral("bdd"))).entryList({QStringLiteral(".*tmp*")}, QDir::Files | QDir::Hidden),
            QStringList());
  EXPECT_TRUE(contenu_fichier(locale) == avant);
}

}  // namespace

namespace {

// A base of acts of the program folder made from the template.
void base_avec(Banc& b, const QString& relatif, std::initializer_list<const char*> clefs) {
  b.copie_modele(relatif);
  auto s = b.ouvre(relatif);
  for (const char* c : clefs) ajoute_acte(*s, QString::fromLatin1(c));
  s->close();
}

qint64 actes_du_fichier(Banc& b, const QString& relatif) {
  auto s = Database::open(b.dossier(relatif), Database::Access::ReadOnly);
  const qint64 n = actes(*s);
  s->close();
  return n;
}

}  // namespace

// While a loss question is up another program adds an act to the file it would overwrite: once the files
// are held the count is made again, and the question asked again names that act too; "Non" then writes
// nothing, "Oui" notes every key named.
TEST(Ecrasement, UnActeEcritPendantLaQuestionEstNomme) {
  const QString kRestauree = QStringLiteral("sauve/LOB.mdb"), kSauve = QStringLiteral("sauve/LO23001.mdb");
  const auto question = [](const QString& n, const QString& ou, const QString& action) {
    return QStringLiteral("Attention : ") + n +
           (n.startsWith(QLatin1Char('1')) ? QStringLiteral(" acte de la commune Ahun (23001) n'existe que dans ")
                                           : QStringLiteral(" actes de la commune Ahun (23001) n'existent que dans ")) +
           ou + QStringLiteral(" : ") + action +
           (n.startsWith(QLatin1Char('1')) ? QStringLiteral(" le supprimera") : QStringLiteral(" les supprimera")) +
           QStringLiteral(" définitivement.\r\nVoulez-vous continuer ?");
  };
  struct Cas {
    ModeRestaur mode;
    QString ecrit;   // the file overwritten, where the other program writes
    QString ou;      // how the question names it
    QString action;  // the button's action
  };
  const Cas cas[] = {
      {ModeRestaur::Restauration, QStringLiteral("bdd/releves.mdb"), QStringLiteral("la base en cours"),
       QStringLiteral("la restauration")},
      {ModeRestaur::Changer, kSauve, QStringLiteral("la sauvegarde "), QStringLiteral("le changement de commune")},
      {ModeRestaur::Sauvegarde, kSauve, QStringLiteral("la sauvegarde "), QStringLiteral("la sauvegarde")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(Frestaur::texte(c.mode).toStdString());
    for (const int reponse : {vbNo, vbYes}) {
      Banc b;
      if (c.mode == ModeRestaur::Restauration) {
        actes_locaux(b, {"23001 N17950001", "23001 N17950002"});
        base_avec(b, kRestauree, {"23001 N17950001"});
      } else {
        actes_locaux(b, {"23001 N17950001"});
        base_avec(b, kSauve, {"23001 N17950001", "23001 N17950002"});
        base_avec(b, kRestauree, {"23002 N17960001"});
      }
      b.demarre();
      const QString ou = c.ou.endsWith(QLatin1Char(' ')) ? c.ou + b.dossier(kSauve) : c.ou;
      const qint64 avant = actes_du_fichier(b, c.ecrit);
      if (c.mode == ModeRestaur::Sauvegarde)
        b.menu().Btnsauve.userClick();
      else if (c.mode == ModeRestaur::Restauration)
        b.menu().Btnrestaure.userClick();
      else
        b.menu().btnchcom.userClick();
      Frestaur& f = b.app.form<Frestaur>();
      // "Sauvegarde" proposes a free name: the user types the backup's own to overwrite it.
      f.ficsel.setText(c.mode == ModeRestaur::Sauvegarde ? QStringLiteral("LO23001.mdb") : QStringLiteral("LOB.mdb"));
      if (c.mode == ModeRestaur::Restauration) b.dialogues.attend_message(kConfirmeRestauration, vbYes);
      b.dialogues.attend_message(question(QStringLiteral("1"), ou, c.action), vbYes, [&] {
        auto autre = b.ouvre(c.ecrit);
        ajoute_acte(*autre, QStringLiteral("23001 N17950003"));
        autre->close();
      });
      b.dialogues.attend_message(question(QStringLiteral("2"), ou, c.action), reponse);
      if (reponse == vbYes) b.dialogues.attend_message(kTerminee);
      f.Btnouvrir.userClick();
      b.app.advanceClock(65000);
      b.dialogues.verifie_tout_montre();
      if (reponse == vbNo) {
        // The file as the other program left it.
        EXPECT_EQ(actes_du_fichier(b, c.ecrit), avant + 1);
        EXPECT_EQ(b.m.pertes_acceptees.size(), 1u);
        EXPECT_TRUE(b.m.base_ouverte());
        continue;
      }
      ASSERT_EQ(b.m.pertes_acceptees.size(), 2u);
      QStringList clefs = b.m.pertes_acceptees[1].clefs;
      clefs.sort();
      EXPECT_EQ(clefs, (QStringList{QStringLiteral("23001 N17950002"), QStringLiteral("23001 N17950003")}));
      EXPECT_EQ(actes_du_fichier(b, c.ecrit), 1);
    }
  }
}

// A file another program is writing (its write lock held) is not overwritten: the copy says which file
// is held, and nothing is written.
TEST(Ecrasement, FichierTenuParUnAutreProgramme) {
  Banc b;
  actes_locaux(b, {"23001 N17950001"});
  base_avec(b, QStringLiteral("sauve/LOB.mdb"), {"23001 N17950001"});
  b.demarre();
  const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
  b.menu().Btnrestaure.userClick();
  Frestaur& f = b.app.form<Frestaur>();
  f.ficsel.setText(QStringLiteral("LOB.mdb"));
  FileHold* autre = nullptr;
  std::unique_ptr<FileHold> tenue;
  b.dialogues.attend_message(kConfirmeRestauration, vbYes, [&] {
    tenue = std::make_unique<FileHold>(locale, FileHold::Mode::Write);
    autre = tenue.get();
  });
  b.dialogues.attend_message(QStringLiteral("LOB.mdb a échoué!!\r\nErreur de la base de données « ") + locale +
                             QStringLiteral(" » : la base est occupée par un autre programme."));
  f.Btnouvrir.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_NE(autre, nullptr);
  tenue.reset();
  EXPECT_TRUE(b.m.base_ouverte());
  EXPECT_EQ(actes(*b.m.base_en_cours), 1);
  EXPECT_TRUE(b.m.pertes_acceptees.empty());
}

// "Restauration" and "Changer de commune" check the whole file chosen under the wait window.
TEST(Ecrasement, LaVerificationSeFaitSousLAttente) {
  for (const ModeRestaur mode : {ModeRestaur::Restauration, ModeRestaur::Changer}) {
    SCOPED_TRACE(Frestaur::texte(mode).toStdString());
    BancSauvegarde b;
    ASSERT_TRUE(fichiers::ecrit_atomique(b.dossier(QStringLiteral("sauve/faux.mdb")), QByteArray("pas une base")));
    Frestaur& f = b.dialogue(Frestaur::texte(mode));
    f.ficsel.setText(QStringLiteral("faux.mdb"));
    int attentes = 0;
    b.app.onFormShown = [&attentes](Form* g) { attentes += dynamic_cast<Fmess*>(g) != nullptr; };
    if (mode == ModeRestaur::Restauration) b.dialogues.attend_message(kConfirmeRestauration, vbYes);
    b.dialogues.attend_message(kPasLorvane, vbOK, [&attentes] { EXPECT_GT(attentes, 0); });
    f.Btnouvrir.userClick();
    b.app.onFormShown = nullptr;
    b.dialogues.verifie_tout_montre();
    EXPECT_FALSE(f.attente_en_cours());
    EXPECT_FALSE(b.app.isLoaded<Fmess>() && b.app.form<Fmess>().visible());
  }
}

// Two acts whose keys differ only in a byte that is not UTF-8 (written by another program) are two acts: the
// restore of a backup that holds one of them names the other before it goes.
TEST(Ecrasement, ClefsDifferantParDesOctetsNonUtf8) {
  Banc b;
  actes_locaux(b, {"23001 N17950001"});
  base_avec(b, QStringLiteral("sauve/LOB.mdb"), {"23001 N17950001"});
  const QByteArray clef = "87085 Z99990001";
  const auto octets = [&clef](char c) {
    return QStringLiteral("CAST(X'") + QString::fromLatin1((clef + c).toHex()) + QStringLiteral("' AS TEXT)");
  };
  const auto ecrit = [&](const QString& relatif, std::initializer_list<char> fins) {
    for (const char c : fins) {
      {
        auto base = b.ouvre(relatif);
        ajoute_acte(*base, QString::fromLatin1(clef));
        base->close();
      }
      etranger::execute(
          b.dossier(relatif),
          QStringLiteral("UPDATE actes SET clef = %1 WHERE clef = '%2'").arg(octets(c), QString::fromLatin1(clef)));
    }
  };
  ecrit(QStringLiteral("bdd/releves.mdb"), {'\xff', '\xfe'});
  ecrit(QStringLiteral("sauve/LOB.mdb"), {'\xff'});
  {
    auto l = Database::open(b.dossier(QStringLiteral("bdd/releves.mdb")), Database::Access::ReadOnly);
    const demarrage::ContenusActes c = demarrage::contenus_actes(*l);
    EXPECT_EQ(c.actes.size(), 3u);
    EXPECT_EQ(c.actes.count(clef + '\xff'), 1u);
    EXPECT_EQ(c.actes.count(clef + '\xfe'), 1u);
    l->close();
  }
  b.demarre();
  b.menu().Btnrestaure.userClick();
  Frestaur& f = b.app.form<Frestaur>();
  f.ficsel.setText(QStringLiteral("LOB.mdb"));
  b.dialogues.attend_message(kConfirmeRestauration, vbYes);
  b.dialogues.attend_message(
      QStringLiteral(" n'existe que dans la base en cours : la restauration le supprimera définitivement."), vbNo);
  f.Btnouvrir.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(actes(*b.m.base_en_cours), 3);
}

// An act's content is the text the program reads of each column: two acts whose columns read alike are the
// same content, whatever another program stored (a number as text, a zero for a Null, a byte order mark, bytes
// that are not UTF-8 read as the replacement character); a changed text or number is another content.
TEST(Ecrasement, ContenuLuCommeLeProgrammeLeLit) {
  struct Cas {
    const char *colonne, *un, *autre;
    bool meme;
  } cas[] = {
      {"notaire", "'Roux'", "'Lafon'", false},
      {"notaire", "CAST(X'EFBBBF526F7578' AS TEXT)", "'Roux'", true},
      {"notaire", "CAST(X'526FFF78' AS TEXT)", "CAST(X'526FEFBFBD78' AS TEXT)", true},
      {"notaire", "CAST(X'526FFF78' AS TEXT)", "'Roux'", false},
      {"notaire", "'Léonard'", "'Leonard'", false},
      {"notaire", "12", "'12'", true},
      {"jev", "3", "4", false},
      {"jev", "3", "'3'", true},
      {"jev", "0", "NULL", true},
      {"jev", "-7", "'-7'", true},
      {"jev", "2.5", "3", false},
  };
  Banc b;
  b.base_locale();
  const QString fichier = b.dossier(QStringLiteral("bdd/releves.mdb"));
  int n = 0;
  for (const Cas& c : cas) {
    for (const char* v : {c.un, c.autre}) {
      const QString clef = QStringLiteral("87085 B1780%1").arg(++n, 4, 10, QLatin1Char('0'));
      {
        auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
        ajoute_acte(*base, clef);
        base->close();
      }
      etranger::execute(fichier, QStringLiteral("UPDATE actes SET %1 = %2 WHERE clef = '%3'")
                                     .arg(QString::fromLatin1(c.colonne), QString::fromUtf8(v), clef));
    }
  }
  auto l = Database::open(fichier, Database::Access::ReadOnly);
  n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(QStringLiteral("%1: %2 / %3").arg(c.colonne, c.un, c.autre).toStdString());
    const auto un = demarrage::contenu_acte(*l, QStringLiteral("87085 B1780%1").arg(++n, 4, 10, QLatin1Char('0')));
    const auto autre = demarrage::contenu_acte(*l, QStringLiteral("87085 B1780%1").arg(++n, 4, 10, QLatin1Char('0')));
    ASSERT_TRUE(un && autre);
    EXPECT_EQ(un->meme_contenu(*autre), c.meme);
  }
  l->close();
}

// Each person counts with its own act, in whatever order the persons' rows lie: an act without persons
// between two, a person whose act is missing, an act's persons apart.
TEST(Ecrasement, PersonnesCompteesAvecLeurActe) {
  Banc b;
  actes_locaux(b, {"87085 B17800001", "87085 B17800002", "87085 B17800003"});
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    const std::pair<const char*, int> personnes[] = {{"87085 B17800001", domaine::enfant},
                                                     {"87085 B17800003", domaine::enfant},
                                                     {"87085 B17800001", domaine::pere_enfant},
                                                     {"87085 B17809999", domaine::enfant},
                                                     {"87085 B17800003", domaine::mere_enfant}};
    for (const auto& [clef, role] : personnes)
      ajoute_personne(*base, QString::fromLatin1(clef), role, QStringLiteral("Jean"), Value("M"));
    const demarrage::ContenusActes c = demarrage::contenus_actes(*base);
    ASSERT_EQ(c.actes.size(), 3u);
    EXPECT_EQ(c.actes.at("87085 B17800001").nb_personnes, 2);
    EXPECT_EQ(c.actes.at("87085 B17800002").nb_personnes, 0);
    EXPECT_EQ(c.actes.at("87085 B17800003").nb_personnes, 2);
    EXPECT_EQ(c.actes.at("87085 B17800002").personnes, 0u);
    base->close();
  }
}
