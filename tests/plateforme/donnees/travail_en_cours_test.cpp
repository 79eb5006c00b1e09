// One long piece of work of the engine or the file layer tells, every so often, that it goes on: a
// program keeps its windows served through a statement of many rows, a copy of a whole base or of a
// file, as through its own walks.
#include <gtest/gtest.h>

#include <QFile>
#include <thread>

#include "commun/dossier_temp.h"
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

}  // namespace
