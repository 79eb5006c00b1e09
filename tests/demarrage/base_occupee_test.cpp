// A local base that another program holds when the program starts, or that a full disk keeps closed: said to be so,
// with what to do, never damaged nor lost; opened at the user's next gesture once that program is done, or room made,
// without a restart. The template or a backup another program holds is said to be busy, and is never replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDateTime>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "banc.h"
#include "commun/autre_programme.h"
#include "commun/ecrivains_etrangers.h"
#include "commun/panne_disque.h"
#include "commun/qstring_gtest.h"
#include "demarrage/commun.h"
#include "demarrage/frestaur.h"
#include "demarrage/fsauve.h"
#include "demarrage/verification.h"

namespace {

// Another program's transaction on the local base across the start: a write (its lock taken, its pages still its
// own), a write that has spilled pages into the file (no reading then), and a read while the start has an upgrade to
// write (its commit would wait for it). Once it ends, the user's next gesture finds the base open and the start-up
// done. The run before ended without closing: a whole-file check that the lock stopped has judged nothing and stays
// due, and the next gesture makes it. A read across the menu's reload, which has nothing to write, keeps nothing
// from working.
TEST(BaseOccupee, DiteOccupeePuisOuverteAuGesteSuivant) {
  struct Cas {
    const char* nom;
    const char* tient;
    bool mise_a_niveau;  // the base's version row says an older one
    const char* fin;
    bool recharge;              // the menu loaded again after a start without the other program, not the first start
    bool verification_arretee;  // the lock keeps the whole-file check from reading the base
    bool occupee;               // the start is refused as busy
  };
  const Cas cas[] = {
      {"écriture", "BEGIN IMMEDIATE; UPDATE actes SET notes = 'autre';", false, "COMMIT;", false, false, true},
      {"écriture déversée", "PRAGMA cache_size = 8; BEGIN; UPDATE actes SET comment = hex(randomblob(300));", false,
       "ROLLBACK;", false, true, true},
      {"lecture, mise à niveau", "BEGIN; SELECT count(*) > 0 FROM actes;", true, "COMMIT;", false, false, true},
      {"lecture, menu rechargé", "BEGIN; SELECT count(*) > 0 FROM actes;", false, "COMMIT;", true, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Banc b;
    b.base_locale();
    {
      auto l = b.ouvre(QStringLiteral("bdd/releves.mdb"));
      l->begin();
      for (int i = 1; i <= 2000; ++i) ajoute_acte(*l, QStringLiteral("87085 N1795%1").arg(i, 4, 10, QLatin1Char('0')));
      if (c.mise_a_niveau) l->execute(QStringLiteral("UPDATE Technique SET libelle = '5.00' WHERE code = 'Version'"));
      l->commit();
      l->close();
    }
    // A check passed an hour ago, then a run that did not end cleanly.
    ASSERT_TRUE(
        fichiers::ecrit_atomique(b.dossier(QStringLiteral("bdd/releves.verifiee")),
                                 QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate).toUtf8()));
    ASSERT_TRUE(fichiers::ecrit_atomique(b.dossier(QStringLiteral("bdd/releves.en_cours")), "x"));
    if (c.recharge) b.demarre();
    AutreProgramme autre(b.dossier(QStringLiteral("bdd/releves.mdb")));
    const QString lu = autre.execute(QString::fromUtf8(c.tient));
    ASSERT_TRUE(lu.isEmpty() || lu == QStringLiteral("1")) << lu.toStdString();
    if (c.occupee) b.dialogues.attend_message(demarrage::kBaseOccupee);
    if (c.recharge)
      b.app.action([&] {
        b.menu().Unload();
        b.menu().Show();
      });
    else
      b.demarre();
    b.dialogues.verifie_tout_montre();
    if (!c.occupee) {
      EXPECT_TRUE(b.dialogues.boites().empty());
      EXPECT_TRUE(b.m.base_ouverte());
      EXPECT_TRUE(b.menu().Lcomencours.caption().isEmpty());
      EXPECT_EQ(autre.execute(QString::fromUtf8(c.fin)), QString());
      continue;
    }
    {
      const QString texte = b.dialogues.boites().back().texte;
      EXPECT_TRUE(texte.contains(QStringLiteral("occupée par un autre programme"))) << texte.toStdString();
      for (const char* mot : {"endommagée", "inutilisable", "Restauration", "L'action a échoué"})
        EXPECT_FALSE(texte.contains(QString::fromUtf8(mot))) << texte.toStdString();
      EXPECT_EQ(b.menu().Lcomencours.caption(), QStringLiteral("Base locale occupée par un autre programme"));
      EXPECT_FALSE(b.m.base_ouverte());
      EXPECT_EQ(b.m.verification_complete_due(), c.verification_arretee);
      EXPECT_EQ(autre.execute(QString::fromUtf8(c.fin)), QString());
      // The user's next gesture, with no box: the base is open and the start-up done.
      b.menu().Btncommencer.userClick();
      b.dialogues.verifie_tout_montre();
      EXPECT_TRUE(b.app.isLoaded<Fsauve>());
      EXPECT_TRUE(b.menu().Lcomencours.caption().isEmpty());
      EXPECT_FALSE(b.m.verification_complete_due());
    }
    ASSERT_TRUE(b.m.base_ouverte());
    EXPECT_EQ(b.dialogues.boites().size(), 1u);
    EXPECT_EQ(
        b.m.base_en_cours->scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'Version'")).toString(),
        QStringLiteral("6.00"));
    EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE notes = 'autre'")).toLong(),
              QByteArray(c.nom) == "écriture" ? 2000 : 0);
  }
}

}  // namespace

namespace {

// The identity of a file on its disk: another file renamed onto its name has another.
ino_t inode(const QString& fichier) {
  struct stat s {};
  EXPECT_EQ(::stat(QFile::encodeName(fichier).constData(), &s), 0);
  return s.st_ino;
}

// Another program's write transaction on a file, its lock exclusive: no other program reads it meanwhile.
const QString kEcritureExclusive =
    QStringLiteral("BEGIN EXCLUSIVE; CREATE TABLE autre (x TEXT); INSERT INTO autre VALUES ('gardée');");

}  // namespace

// The template held by another program's write across a start is neither built again nor renamed over (that
// program's commit would go into a file no longer there): the start goes on, and a local base still to be made
// from it waits for the user's next gesture, the box saying the template is busy and what to do.
TEST(BaseOccupee, ModeleTenuParUnAutreProgrammeAuDemarrage) {
  for (const bool locale : {true, false}) {
    SCOPED_TRACE(locale ? "base locale présente" : "base locale à faire");
    Banc b;
    if (locale) b.base_locale();
    const QString modele = b.dossier(QStringLiteral("basevide/releves.mdb"));
    const ino_t avant = inode(modele);
    AutreProgramme autre(modele);
    EXPECT_EQ(autre.execute(kEcritureExclusive), QString());
    QString erreur;
    EXPECT_TRUE(demarrage::prepare_dossier_programme(b.dossier.programme(), &erreur)) << erreur.toStdString();
    EXPECT_EQ(inode(modele), avant);
    if (!locale) b.dialogues.attend_message(demarrage::kBaseOccupee);
    b.demarre();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(b.m.base_ouverte(), locale);
    if (!locale) {
      const QString texte = b.dialogues.boites().back().texte;
      EXPECT_TRUE(texte.startsWith(QStringLiteral("La base vide ") + modele +
                                   QStringLiteral(" est occupée par un autre programme")))
          << texte.toStdString();
      for (const char* mot : {"ne peut pas servir", "endommagée", "Restauration"})
        EXPECT_FALSE(texte.contains(QString::fromUtf8(mot))) << texte.toStdString();
      EXPECT_EQ(b.menu().Lcomencours.caption(), QStringLiteral("Base locale occupée par un autre programme"));
    }
    EXPECT_EQ(autre.execute(QStringLiteral("COMMIT;")), QString());
    EXPECT_EQ(etranger::lit(modele, QStringLiteral("SELECT x FROM autre")), QStringList{QStringLiteral("gardée")});
    EXPECT_EQ(inode(modele), avant);
    if (!locale) {
      // Once that program is done, the user's next gesture makes the base and opens it.
      b.menu().Btncommencer.userClick();
      b.dialogues.verifie_tout_montre();
      EXPECT_TRUE(b.m.base_ouverte());
      EXPECT_TRUE(b.app.isLoaded<Fsauve>());
    }
  }
}

// The template, or the backup chosen, that another program holds is busy, not unfit: the département ticked on an
// empty local base, "Restauration" and "Changer de commune" say so and what to do, and change nothing.
TEST(BaseOccupee, ModeleOuSauvegardeTenusSontDitsOccupes) {
  struct Cas {
    const char* nom;
    const char* fichier;  // the file the other program holds
    const char* sujet;    // as the box names it
    // The gesture, the box `occupee` expected once its questions are answered.
    std::function<void(Banc&, const QString& occupee)> geste;
  };
  const Cas cas[] = {
      {"département coché", "basevide/releves.mdb", "La base vide ",
       [](Banc& b, const QString& occupee) {
         b.dialogues.attend_message(occupee);
         b.menu().C87.userClick();
       }},
      {"Restauration", "sauve/LO87085.mdb", "La sauvegarde ",
       [](Banc& b, const QString& occupee) {
         b.menu().Btnrestaure.userClick();
         b.app.form<Frestaur>().ficsel.setText(QStringLiteral("LO87085.mdb"));
         b.dialogues.attend_message(QStringLiteral("La restauration va irrémèdiablement écraser la base existante"),
                                    vbYes);
         b.dialogues.attend_message(occupee);
         b.app.form<Frestaur>().Btnouvrir.userClick();
       }},
      {"Changer de commune", "sauve/LO87085.mdb", "La sauvegarde ",
       [](Banc& b, const QString& occupee) {
         b.menu().btnchcom.userClick();
         b.app.form<Frestaur>().ficsel.setText(QStringLiteral("LO87085.mdb"));
         b.dialogues.attend_message(occupee);
         b.app.form<Frestaur>().Btnouvrir.userClick();
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Banc b;
    b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    b.copie_modele(QStringLiteral("sauve/LO87085.mdb"));
    if (QByteArray(c.nom) != "département coché") actes_locaux(b, {"87001 B17800001"});
    b.base_locale();
    b.demarre();
    ASSERT_TRUE(b.m.base_ouverte());
    const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
    const QByteArray avant = contenu_fichier(locale);
    const QString fichier = b.dossier(QString::fromLatin1(c.fichier));
    AutreProgramme autre(fichier);
    EXPECT_EQ(autre.execute(kEcritureExclusive), QString());
    c.geste(b, QString::fromUtf8(c.sujet) + fichier +
                   QStringLiteral(" est occupée par un autre programme, qui la lit ou l'écrit en ce moment. ") +
                   demarrage::kFichierOccupe);
    b.dialogues.verifie_tout_montre();
    const QString texte = b.dialogues.boites().back().texte;
    for (const char* mot : {"ne peut pas servir", "n'est pas une sauvegarde", "endommagée"})
      EXPECT_FALSE(texte.contains(QString::fromUtf8(mot))) << texte.toStdString();
    EXPECT_EQ(autre.execute(QStringLiteral("COMMIT;")), QString());
    EXPECT_TRUE(b.m.base_ouverte());
    b.m.ferme_base_releves();
    EXPECT_EQ(contenu_fichier(locale), avant);
  }
}

// A base another program merely keeps open in WAL mode, without a transaction, cannot be put back to the rollback
// journal the program writes through: the box says so and to close that program, not to end a transaction, and the
// base opens at the user's next gesture once that program has closed it.
TEST(BaseOccupee, OuverteEnModeWalParUnAutreProgramme) {
  Banc b;
  b.base_locale();
  std::optional<AutreProgramme> autre(std::in_place, b.dossier(QStringLiteral("bdd/releves.mdb")));
  EXPECT_EQ(autre->execute(QStringLiteral("PRAGMA journal_mode = WAL; SELECT count(*) FROM actes;")),
            QStringLiteral("wal\n0"));
  b.dialogues.attend_message(QStringLiteral("Un autre programme garde cette base ouverte en mode WAL"));
  b.demarre();
  b.dialogues.verifie_tout_montre();
  const QString texte = b.dialogues.boites().back().texte;
  for (const char* mot : {"terminez sa transaction", "endommagée", "Restauration"})
    EXPECT_FALSE(texte.contains(QString::fromUtf8(mot))) << texte.toStdString();
  EXPECT_FALSE(b.m.base_ouverte());
  // A gesture while it still has the base open says the same.
  b.dialogues.attend_message(QStringLiteral("Un autre programme garde cette base ouverte en mode WAL"));
  b.menu().Btncommencer.userClick();
  b.dialogues.verifie_tout_montre();
  autre.reset();
  b.menu().Btncommencer.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_TRUE(b.m.base_ouverte());
  EXPECT_TRUE(b.app.isLoaded<Fsauve>());
}

// A full disk at start, when the start has something to write (an older base to upgrade): the box says the disk is
// full, in which folder, the room needed, and that the base is not to be restored; nothing is written, and the base
// opens at the user's next gesture once there is room.
TEST(BaseOccupee, DisquePleinAuDemarrage) {
  panne_disque::installe();
  Banc b;
  b.base_locale();
  const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
  {
    auto l = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    ajoute_acte(*l, QStringLiteral("87085 N17950001"));
    l->execute(QStringLiteral("UPDATE Technique SET libelle = '5.00' WHERE code = 'Version'"));
    l->close();
  }
  const QByteArray avant = contenu_fichier(locale);
  b.dialogues.attend_message(QStringLiteral("le disque est plein"));
  panne_disque::remise_a_zero();
  panne_disque::plein_a(1);
  b.demarre();
  panne_disque::remise_a_zero();
  b.dialogues.verifie_tout_montre();
  const QString texte = b.dialogues.boites().back().texte;
  EXPECT_TRUE(texte.contains(QStringLiteral("Le disque du dossier ") + QFileInfo(locale).absolutePath() +
                             QStringLiteral(" est plein. Libérez-y au moins autant de place que la base en occupe (")))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral(" Mo nécessaires, "))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("La base n'a pas été modifiée et n'est pas à restaurer.")))
      << texte.toStdString();
  for (const char* mot : {"Restauration", "inutilisable", "endommagée"})
    EXPECT_FALSE(texte.contains(QString::fromUtf8(mot))) << texte.toStdString();
  EXPECT_EQ(b.menu().Lcomencours.caption(), QStringLiteral("Disque plein : base locale fermée"));
  EXPECT_FALSE(b.m.base_ouverte());
  EXPECT_EQ(contenu_fichier(locale), avant);
  // Room made: the next gesture opens the base and upgrades it, with no box.
  b.menu().Btncommencer.userClick();
  b.dialogues.verifie_tout_montre();
  ASSERT_TRUE(b.m.base_ouverte());
  EXPECT_TRUE(b.app.isLoaded<Fsauve>());
  EXPECT_EQ(
      b.m.base_en_cours->scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'Version'")).toString(),
      QStringLiteral("6.00"));
}
