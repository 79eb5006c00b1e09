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
#include "commun/panne_disque.h"
#include "demarrage/lancement.h"
#include "demarrage/verification.h"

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
