// One long piece of work of the engine or the file layer tells, every so often, that it goes on: a
// program keeps its windows served through a statement of many rows, a copy of a whole base or of a
// file, as through its own walks.
#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "commun/dossier_temp.h"
#include "commun/panne_disque.h"
#include "plateforme/donnees/database.h"
#include "plateforme/fichiers/fichiers.h"

namespace {

TEST(TravailEnCours, UneLongueInstructionEtLesCopiesLeDisent) {
  DossierTemporaire dossier;
  int fois = 0;
  auto avant = fichiers::pendant_le_travail([&fois] { ++fois; });
  {
    auto db = Database::create(dossier("long.mdb"));
    // One statement of a hundred thousand rows, walked by the engine alone.
    qint64 lignes = 0;
    db->forEachRowNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                        "100000) SELECT Count(*) FROM n"),
                         {}, [&lignes](const std::vector<Value>& l) { lignes = l[0].toLong(); });
    EXPECT_EQ(lignes, 100000);
    EXPECT_GT(fois, 0);
    db->executeNative(QStringLiteral("CREATE TABLE t (x MEMO)"));
    db->executeNative(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO t SELECT printf('%.2000c', 'x') FROM n"));
    fois = 0;
    db->copyTo(dossier("copie.mdb"));
    EXPECT_GT(fois, 0);
    db->close();
  }
  fois = 0;
  ASSERT_TRUE(fichiers::copie(dossier("copie.mdb"), dossier("copie2.mdb")));
  EXPECT_GT(fois, 0);
  EXPECT_EQ(QFile(dossier("copie2.mdb")).size(), QFile(dossier("copie.mdb")).size());
  // A statement run on another thread tells nothing: the hook serves the windows of the thread that set it.
  fois = 0;
  std::thread([&dossier] {
    auto db = Database::open(dossier("long.mdb"));
    db->forEachRowNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                        "100000) SELECT Count(*) FROM n"),
                         {}, [](const std::vector<Value>&) {});
    db->close();
  }).join();
  EXPECT_EQ(fois, 0);
  // Nothing is told once the program takes its hook back.
  fichiers::pendant_le_travail(std::move(avant));
  fois = 0;
  ASSERT_TRUE(fichiers::copie(dossier("copie.mdb"), dossier("copie3.mdb")));
  EXPECT_EQ(fois, 0);
}

// A sync or a file removed that waits long for the disk (a base's contents written by megabytes, a journal of as
// many removed) runs while the thread that set the hook goes on telling the work goes on: here the disk answers
// each only once told so (a disk that never answers would fail the test, not hang it). Those of a commit of a few
// pages, an act stored, are done at once on the thread that commits: no thread is started for them.
TEST(TravailEnCours, LesLonguesSynchronisationsEtSuppressionsLeDisent) {
  using panne_disque::Genre;
  DossierTemporaire dossier;
  panne_disque::installe();
  const std::thread::id ici = std::this_thread::get_id();
  std::mutex m;
  std::condition_variable dit;
  int fois = 0;
  auto avant = fichiers::pendant_le_travail([&] {
    const std::lock_guard<std::mutex> l(m);
    ++fois;
    dit.notify_all();
  });
  std::set<Genre> surPlace, servies, muettes;
  panne_disque::observe([&](const panne_disque::Operation& op) {
    if (op.genre != Genre::Synchronisation && op.genre != Genre::Suppression) return;
    std::unique_lock<std::mutex> l(m);
    if (std::this_thread::get_id() == ici) {
      surPlace.insert(op.genre);
      return;
    }
    if (!muettes.empty()) return;  // failed already
    const int deja = fois;
    const bool servie = dit.wait_for(l, std::chrono::seconds(10), [&] { return fois > deja; });
    (servie ? servies : muettes).insert(op.genre);
  });
  const std::set<Genre> lesDeux = {Genre::Synchronisation, Genre::Suppression};
  const auto vus = [&] {
    const std::lock_guard<std::mutex> l(m);
    std::array<std::set<Genre>, 3> r = {std::exchange(surPlace, {}), std::exchange(servies, {}),
                                        std::exchange(muettes, {})};
    return r;
  };
  auto db = Database::create(dossier("servie.mdb"));
  db->executeNative(QStringLiteral("CREATE TABLE t (x TEXT)"));
  db->executeNative(
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                     "INSERT INTO t SELECT printf('%.1000c', 'x') FROM n"));
  // Every page of the table changed in place: the journal holds 12 MB, the base as much again to sync.
  vus();
  db->executeNative(QStringLiteral("UPDATE t SET x = upper(x)"));
  auto [surPlaceLong, serviesLong, muettesLong] = vus();
  EXPECT_EQ(serviesLong, lesDeux);
  EXPECT_TRUE(muettesLong.empty());
  // One row: its journal synced, the base synced, the journal removed, here.
  db->executeNative(QStringLiteral("UPDATE t SET x = 'y' WHERE rowid = 5"));
  auto [surPlaceCourt, serviesCourt, muettesCourt] = vus();
  EXPECT_EQ(surPlaceCourt, lesDeux);
  EXPECT_TRUE(serviesCourt.empty());
  EXPECT_TRUE(muettesCourt.empty());
  db->close();
  panne_disque::observe({});
  fichiers::pendant_le_travail(std::move(avant));
}

}  // namespace
