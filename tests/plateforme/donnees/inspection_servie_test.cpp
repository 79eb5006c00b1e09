// The whole-file check of a base keeps the windows served: the engine's page walk runs on a thread of its
// own while the caller goes on telling the work in progress, and that thread tells nothing itself.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "commun/dossier_temp.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/inspection_servie.h"
#include "plateforme/fichiers/fichiers.h"

namespace {

// A file layer over the system's: a read of a base on the test's own thread is counted (a check run there serves
// no window while it walks the pages); one on another thread waits until the test's thread has told the work in
// progress, which only a caller that serves its windows during the check does.
struct Barriere {
  std::mutex m;
  std::condition_variable cv;
  bool servi = false;
  std::thread::id principal = std::this_thread::get_id();
  int lectures_ici = 0, lectures_ailleurs = 0;
};
Barriere* barriere = nullptr;
sqlite3_vfs* systeme = nullptr;
sqlite3_io_methods methodes{};
int (*lecture_systeme)(sqlite3_file*, void*, int, sqlite3_int64) = nullptr;

int lit(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
  {
    std::unique_lock<std::mutex> l(barriere->m);
    if (std::this_thread::get_id() == barriere->principal) {
      ++barriere->lectures_ici;
    } else {
      ++barriere->lectures_ailleurs;
      // Bounded only so that a fault ends the test rather than hangs it.
      barriere->cv.wait_for(l, std::chrono::minutes(2), [] { return barriere->servi; });
    }
  }
  return lecture_systeme(f, p, n, o);
}

int ouvre(sqlite3_vfs*, sqlite3_filename nom, sqlite3_file* f, int flags, int* sortie) {
  const int rc = systeme->xOpen(systeme, nom, f, flags, sortie);
  if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && f->pMethods) {
    // The system's own methods for the file, its reads made to wait.
    methodes = *f->pMethods;
    lecture_systeme = f->pMethods->xRead;
    methodes.xRead = lit;
    f->pMethods = &methodes;
  }
  return rc;
}

TEST(InspectionServie, LesFenetresServiesPendantLaLectureDeToutesLesPages) {
  DossierTemporaire dossier;
  const QString chemin = dossier("pleine.mdb");
  {
    auto db = Database::create(chemin);
    db->executeNative(QStringLiteral("CREATE TABLE t (x MEMO)"));
    db->executeNative(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                       "INSERT INTO t SELECT printf('%.2000c', 'x') FROM n"));
    db->close();
  }
  Barriere b;
  barriere = &b;
  systeme = sqlite3_vfs_find(nullptr);
  sqlite3_vfs couche = *systeme;
  couche.zName = "attente_servie";
  couche.xOpen = ouvre;
  ASSERT_EQ(sqlite3_vfs_register(&couche, 1), SQLITE_OK);
  int servi_ailleurs = 0;
  auto avant = fichiers::pendant_le_travail([&] {
    if (std::this_thread::get_id() != b.principal) {
      ++servi_ailleurs;
      return;
    }
    std::lock_guard<std::mutex> l(b.m);
    b.servi = true;
    b.cv.notify_all();
  });
  const DatabaseInspection i = inspectDatabaseFileServed(chemin, true);
  fichiers::pendant_le_travail(std::move(avant));
  sqlite3_vfs_register(systeme, 1);
  sqlite3_vfs_unregister(&couche);
  barriere = nullptr;

  EXPECT_TRUE(i.sound()) << i.detail.toStdString();
  EXPECT_TRUE(i.hasTable(QStringLiteral("t")));
  // Every page read on the worker's connection, and the work told only where the windows are.
  EXPECT_GT(b.lectures_ailleurs, 0);
  EXPECT_EQ(b.lectures_ici, 0);
  EXPECT_TRUE(b.servi);
  EXPECT_EQ(servi_ailleurs, 0);
}

}  // namespace
