// The start before the first window: one program per program folder, and no litter left by a
// copy or a compaction that was killed.
#include <gtest/gtest.h>

#include <QDate>
#include <QDirIterator>
#include <map>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "banc.h"
#include "commun/autre_programme.h"
#include "commun/panne_disque.h"
#include "commun/qstring_gtest.h"
#include "demarrage/lancement.h"
#include "demarrage/verification.h"
#include "plateforme/donnees/unit_of_work.h"

namespace {

// A child process that runs `travail` and never returns; the parent gets its id.
pid_t enfant(const std::function<void()>& travail) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    travail();
    ::_exit(0);
  }
  return pid;
}

void tue(pid_t pid) {
  ::kill(pid, SIGKILL);
  int statut = 0;
  ::waitpid(pid, &statut, 0);
}

// A second start on a folder in use is refused in French and changes nothing; the first goes
// on, and once it ends the folder is free again.
TEST(Lancement, DeuxCopiesSurUnDossier) {
  Banc b;
  std::unique_ptr<fichiers::VerrouDossier> premier;
  ASSERT_TRUE(demarrage::debut_programme(b.app, b.dossier.programme(), premier));
  EXPECT_TRUE(premier->pris());
  b.demarre();
  b.m.ferme_base_releves();
  const auto avant = instantane(b.dossier.chemin());
  b.m.ouvre_base_releves();

  Application deuxieme;
  DialoguesScriptes boites;
  deuxieme.setDialogs(&boites);
  boites.attend_message(demarrage::message_dossier_occupe(b.dossier.programme().racine()));
  std::unique_ptr<fichiers::VerrouDossier> second;
  EXPECT_FALSE(demarrage::debut_programme(deuxieme, b.dossier.programme(), second));
  boites.verifie_tout_montre();
  EXPECT_EQ(boites.boites().front().icone, vbExclamation);
  EXPECT_FALSE(second->pris());
  b.m.ferme_base_releves();
  EXPECT_EQ(instantane(b.dossier.chemin()), avant);
  b.m.ouvre_base_releves();
  EXPECT_TRUE(b.menu().visible());  // the first copy goes on

  premier.reset();
  EXPECT_TRUE(demarrage::debut_programme(deuxieme, b.dossier.programme(), second));
  EXPECT_TRUE(second->pris());
}

// The lock belongs to a process: killed, it leaves the folder free.
TEST(Lancement, LeVerrouDisparaitAvecSonProcessus) {
  DossierTemporaire d;
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t pid = enfant([&] {
    fichiers::VerrouDossier v(d.chemin());
    const char c = v.pris() ? 'o' : 'n';
    if (::write(tube[1], &c, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  });
  ASSERT_GT(pid, 0);
  char c = 0;
  ASSERT_EQ(::read(tube[0], &c, 1), 1);
  EXPECT_EQ(c, 'o');
  {
    fichiers::VerrouDossier v(d.chemin());
    EXPECT_FALSE(v.pris());
    EXPECT_TRUE(v.occupe());
  }
  tue(pid);
  fichiers::VerrouDossier v(d.chemin());
  EXPECT_TRUE(v.pris());
  ::close(tube[0]);
  ::close(tube[1]);
}

// A compaction killed while it writes its copy leaves a temporary file beside the backup; the
// next start removes it (and what older versions left), keeps what a live process writes,
// and opens the base as it was.
TEST(Lancement, CompactageTueSansResteAuDemarrageSuivant) {
  Banc b;
  actes_locaux(b, {});
  const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    base->begin();
    for (int i = 1; i <= 3000; ++i) ajoute_acte(*base, QStringLiteral("23001 N1795%1").arg(i, 4, 10, QLatin1Char('0')));
    base->execute(QStringLiteral("UPDATE actes SET comment = ?"), {Value(QString(400, QLatin1Char('z')))});
    base->commit();
    base->close();
  }
  const QString cible =
      b.dossier(QStringLiteral("sauve/LO") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + ".mdb");
  auto temporaires = [&] {
    QStringList l;
    for (const QString& d : {QStringLiteral("sauve"), QStringLiteral("bdd")})
      for (const QString& n : QDir(b.dossier(d)).entryList(QDir::Files | QDir::Hidden))
        if (n.endsWith(QLatin1String(".tmp")) || n.endsWith(QLatin1String(".tmp-journal"))) l << d + "/" + n;
    return l;
  };
  // The compaction of the menu, killed halfway through the writing of its copy.
  auto compacte = [&](const panne_disque::Annonce&) {
    auto base = Database::open(locale);
    base->compactTo(cible);
    base->close();
  };
  const auto entier = panne_disque::dans_un_enfant(0, compacte);
  ASSERT_EQ(entier.statut, 0);
  QFile::remove(cible);
  const auto fin = panne_disque::dans_un_enfant(entier.operations / 2, compacte);
  ASSERT_TRUE(fin.tue);
  ASSERT_FALSE(temporaires().isEmpty()) << "aucune copie en cours";

  // Left by an older version (no process id), and one of a process that still runs.
  const QString ancien = b.dossier(QStringLiteral("bdd/.releves.mdb.0123456789abcdef.tmp"));
  const QString vivant =
      b.dossier(QStringLiteral(".releves.mdb.%1.0123456789abcdef.tmp").arg(static_cast<qint64>(::getpid())));
  for (const QString& p : {ancien, vivant}) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("reste");
  }

  std::unique_ptr<fichiers::VerrouDossier> verrou;
  ASSERT_TRUE(demarrage::debut_programme(b.app, b.dossier.programme(), verrou));
  EXPECT_TRUE(temporaires().isEmpty()) << temporaires().join(' ').toStdString();
  EXPECT_FALSE(QFile::exists(ancien));
  EXPECT_TRUE(QFile::exists(vivant));
  EXPECT_TRUE(demarrage::probleme_base(locale).isEmpty());
  if (QFile::exists(cible)) {
    EXPECT_TRUE(demarrage::probleme_base(cible).isEmpty());
  }
  b.demarre();
  ASSERT_TRUE(b.m.base_ouverte());
  EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(), 3000);
  EXPECT_TRUE(b.dialogues.boites().empty());
}

}  // namespace

namespace {

// A program killed in the middle of a commit on two files (the local base and an attached general
// base), or while an export prepares its copy: the next start puts each base back whole (as before the
// commit, or as after it, both the same way) and leaves no journal, super-journal nor working folder.
TEST(Lancement, LesRestesDUnProgrammeTueSontEnlevesAuDebut) {
  Banc b;
  b.base_locale();
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
  const QString generale = b.dossier(QStringLiteral("bdd-gen/Hvienne.mdb"));
  QDir().mkpath(b.dossier(QStringLiteral("export/.basemere-a1B2c3/bdd")));
  QFile::copy(locale, b.dossier(QStringLiteral("export/.basemere-a1B2c3/bdd/releves.mdb")));
  auto compte = [](const QString& f) {
    auto base = Database::open(f);
    EXPECT_EQ(base->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const qint64 n = base->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong();
    base->close();
    return n;
  };
  // Dies at the n-th deletion: the first is the super-journal's (the commit point), the next the
  // journals', which are then no longer hot. -1: once the super-journal is written, before the journals
  // name it (their headers still zero, never synced).
  for (int suppression : {1, 2, 0, -1}) {
    const auto fin = panne_disque::dans_un_enfant(0, [&](const panne_disque::Annonce&) {
      int vues = 0;
      bool super = false;
      panne_disque::observe([&](const panne_disque::Operation& op) {
        // Without a kill among the deletions: one at the first write of a base, journals hot.
        if (suppression == 0) {
          if (op.genre == panne_disque::Genre::Ecriture && op.base) raise(SIGKILL);
          return;
        }
        const QString fichier = QString::fromUtf8(op.fichier);
        if (suppression < 0 && super && fichier.endsWith("-journal")) raise(SIGKILL);
        if (op.genre == panne_disque::Genre::Ecriture && fichier.contains("-mj")) super = true;
        if (op.genre == panne_disque::Genre::Suppression && super && ++vues == suppression) raise(SIGKILL);
      });
      auto l = Database::open(locale);
      auto g = l->attach(generale);
      UnitOfWork u(QStringLiteral("Btnajout_Click"), {l});
      ajoute_acte(*l, QStringLiteral("87085 N17950001"));
      ajoute_acte(*g, QStringLiteral("87085 N17950002"));
      u.commit();
    });
    ASSERT_TRUE(fin.tue) << suppression;
    QStringList restes;
    for (const char* d : {"bdd", "bdd-gen"})
      restes << QDir(b.dossier(QString::fromLatin1(d))).entryList({"*-journal", "*-mj*"}, QDir::Files);
    EXPECT_FALSE(restes.isEmpty()) << suppression;

    const QStringList supprimes = demarrage::nettoie_restes(fichiers::DossierProgramme(b.dossier.chemin()));
    for (const char* d : {"bdd", "bdd-gen"})
      EXPECT_EQ(QDir(b.dossier(QString::fromLatin1(d))).entryList({"*-journal", "*-mj*"}, QDir::Files), QStringList())
          << suppression << " " << restes.join(" ").toStdString() << " / " << supprimes.join(" ").toStdString();
    EXPECT_FALSE(QDir(b.dossier(QStringLiteral("export/.basemere-a1B2c3"))).exists());
    const qint64 l = compte(locale), g = compte(generale);
    EXPECT_EQ(l, g) << "both files committed or neither, kill at deletion " << suppression;
    // Back to the state before, for the next kill point.
    for (const QString& f : {locale, generale}) {
      auto base = Database::open(f);
      base->execute(QStringLiteral("DELETE * FROM actes"));
      base->close();
    }
  }
}

// A base replaced in place (a backup overwritten, an older export file) killed while its pages are written: the
// next start plays its journal back, the file whole as it was, and no journal is left beside it.
TEST(Lancement, UnRemplacementEnPlaceTueEstDefaitAuDebut) {
  for (const char* cible : {"sauve/LO87085.mdb", "export/releves87.mdb"}) {
    SCOPED_TRACE(cible);
    Banc b;
    b.base_locale();
    b.copie_modele(QString::fromLatin1(cible));
    const QString fichier = b.dossier(QString::fromLatin1(cible));
    {
      auto l = b.ouvre(QStringLiteral("bdd/releves.mdb"));
      for (int i = 1; i <= 200; ++i) ajoute_acte(*l, QStringLiteral("87085 N1795%1").arg(i, 4, 10, QLatin1Char('0')));
      auto c = b.ouvre(QString::fromLatin1(cible));
      ajoute_acte(*c, QStringLiteral("87085 B17000001"));
    }
    const auto fin = panne_disque::dans_un_enfant(0, [&](const panne_disque::Annonce&) {
      panne_disque::observe([&](const panne_disque::Operation& op) {
        if (op.genre == panne_disque::Genre::Ecriture && op.base && QString::fromUtf8(op.fichier) == fichier)
          raise(SIGKILL);
      });
      Database::open(b.dossier(QStringLiteral("bdd/releves.mdb")), Database::Access::ReadOnly)->copyTo(fichier);
    });
    ASSERT_TRUE(fin.tue);
    ASSERT_TRUE(QFile::exists(fichier + QStringLiteral("-journal")));
    demarrage::nettoie_restes(fichiers::DossierProgramme(b.dossier.chemin()));
    EXPECT_FALSE(QFile::exists(fichier + QStringLiteral("-journal")));
    auto c = Database::open(fichier, Database::Access::ReadOnly);
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT clef FROM actes")).toString(), QStringLiteral("87085 B17000001"));
  }
}

// Another program in a write transaction on the local base while the program starts: its journal is its own
// (zero header until its first sync, as a killed program's would be), and so is a super-journal of a commit it
// is making. Its commit then goes through; killed once it has spilled pages into the base, its journal puts
// the base back whole, its transaction undone. Once it is gone, the next start removes what it left.
TEST(Lancement, LeJournalDUnAutreProgrammeEnTransactionResteLeSien) {
  for (const bool tue : {false, true}) {
    SCOPED_TRACE(tue ? "tué" : "commit");
    Banc b;
    b.base_locale();
    const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
    {
      auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
      base->begin();
      for (int i = 1; i <= 2000; ++i)
        ajoute_acte(*base, QStringLiteral("87085 N1795%1").arg(i, 4, 10, QLatin1Char('0')));
      base->commit();
      base->close();
    }
    const QString journal = locale + QStringLiteral("-journal");
    const QString super = locale + QStringLiteral("-mj0123ABCD9");
    AutreProgramme autre(locale);
    // A cache of a few pages: its large update writes pages into the base before its commit.
    ASSERT_EQ(autre.execute(QStringLiteral("PRAGMA cache_size = 8; BEGIN; "
                                           "UPDATE actes SET comment = 'autre' WHERE clef = '87085 N17950001';")),
              QString());
    ASSERT_TRUE(QFile::exists(journal));
    {
      QFile f(super);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QFile::encodeName(journal) + '\0');
    }

    std::unique_ptr<fichiers::VerrouDossier> verrou;
    ASSERT_TRUE(demarrage::debut_programme(b.app, b.dossier.programme(), verrou));
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_TRUE(QFile::exists(super));

    if (!tue) {
      EXPECT_EQ(autre.execute(QStringLiteral("COMMIT;")), QString());
    } else {
      EXPECT_EQ(autre.execute(QStringLiteral("UPDATE actes SET comment = hex(randomblob(300));")), QString());
      autre.tue();
    }
    verrou.reset();
    ASSERT_TRUE(demarrage::debut_programme(b.app, b.dossier.programme(), verrou));
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_FALSE(QFile::exists(super));
    auto base = Database::open(locale, Database::Access::ReadOnly);
    EXPECT_EQ(base->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(base->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(), 2000);
    EXPECT_EQ(base->scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE comment = 'autre'")).toLong(), tue ? 0 : 1);
    EXPECT_EQ(base->scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE length(comment) = 600")).toLong(), 0);
  }
}

}  // namespace
