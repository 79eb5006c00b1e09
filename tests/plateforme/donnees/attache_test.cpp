// A second file on the same connection: its tables as a base of their own, and writes to both files
// committed together, even when the program is killed in the middle of the commit.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <csignal>
#include <cstring>

#include "base_test.h"
#include "plateforme/donnees/unit_of_work.h"

namespace {

class Attache : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* nom : {"releves.mdb", "19000.mdb"}) {
      auto b = Database::create(dossier(nom));
      b->createTable("actes",
                     {{"Clef", FieldType::Text, 15}, {"numero", FieldType::Long}, {"nom", FieldType::Text, 40}});
      b->createIndex("actes", {"PrimaryKey", {"Clef"}, true});
      b->close();
    }
    locale = Database::open(dossier("releves.mdb"));
    for (int i = 1; i <= 3; ++i)
      locale->execute("INSERT INTO actes (Clef, numero, nom) VALUES (?, ?, ?)",
                      {QString("23001N000%1").arg(i), i, QString("local %1").arg(i)});
  }
  void TearDown() override {
    if (locale) locale->close();
  }
  qint64 compte(Database& b, const QString& where = "") {
    return b.scalar("SELECT Count(*) FROM actes" + (where.isEmpty() ? QString() : " WHERE " + where)).toLong();
  }

  DossierTemporaire dossier;
  std::shared_ptr<Database> locale;
};

TEST_F(Attache, LaBaseAttacheeSeLitEtSEcritCommeUneBaseALaPart) {
  auto entraide = locale->attach(dossier("19000.mdb"));
  EXPECT_TRUE(entraide->isAttached());
  EXPECT_FALSE(locale->isAttached());
  // The same table name in both files: each base sees its own.
  entraide->execute("INSERT INTO actes (Clef, numero, nom) VALUES (?, ?, ?)", {"19000N0001", 1, "D'Aubigné"});
  EXPECT_EQ(compte(*entraide), 1);
  EXPECT_EQ(compte(*locale), 3);
  auto t = entraide->openTable("actes");
  t->seek("=", {"19000n0001"});
  ASSERT_FALSE(t->noMatch());
  EXPECT_EQ(t->text("nom"), "D'Aubigné");
  t->addNew();
  t->setField("Clef", "19000N0002");
  t->setField("numero", 2);
  t->update();
  auto q = entraide->openQuery("SELECT * FROM actes WHERE numero >= ? ORDER BY numero DESC", {1});
  EXPECT_EQ(q->text("Clef"), "19000N0002");
  q->edit();
  q->setField("nom", "modifié");
  q->update();
  EXPECT_EQ(entraide->scalar("SELECT nom FROM actes WHERE Clef = ?", {"19000N0002"}).toString(), "modifié");
  EXPECT_EQ(entraide->fields("actes").size(), 3u);
  EXPECT_EQ(entraide->tables(), QStringList({"actes"}));

  // Rows move from one file to the other in one step.
  EXPECT_EQ(locale->moveRows("actes", *entraide, "Clef LIKE ?", {"23001N*"}), 3);
  EXPECT_EQ(compte(*locale), 0);
  EXPECT_EQ(compte(*entraide), 5);
  EXPECT_EQ(entraide->copyRows("actes", *locale, "numero = 2"), 2);
  EXPECT_EQ(compte(*locale), 2);

  // Closing the attached base leaves the other open; the file can be opened on its own again.
  entraide->close();
  EXPECT_TRUE(locale->isOpen());
  EXPECT_EQ(compte(*locale), 2);
  auto seule = Database::open(dossier("19000.mdb"));
  EXPECT_EQ(compte(*seule), 5);
  seule->close();
}

TEST_F(Attache, UneUniteDeTravailCouvreLesDeuxFichiers) {
  Workspace ws;
  ws.add(locale);
  auto entraide = locale->attach(dossier("19000.mdb"));
  ws.add(entraide);
  {
    UnitOfWork u(ws, "Btnenvoi_Click");
    EXPECT_EQ(u.databases().size(), 1u) << "one connection, one transaction";
    EXPECT_TRUE(u.spans(*entraide));
    locale->moveRows("actes", *entraide, "numero <= ?", {2});
    EXPECT_EQ(compte(*entraide), 2);
  }  // not committed
  EXPECT_EQ(compte(*locale), 3);
  EXPECT_EQ(compte(*entraide), 0);
  {
    UnitOfWork u(ws, "Btnenvoi_Click");
    locale->moveRows("actes", *entraide, "numero <= ?", {2});
    u.commit();
  }
  EXPECT_EQ(compte(*locale), 1);
  EXPECT_EQ(compte(*entraide), 2);

  // A base attached inside a unit that has not written yet joins its transaction.
  entraide->close();
  {
    UnitOfWork u(ws, "Btnretour_Click");
    auto retour = locale->attach(dossier("19000.mdb"));
    retour->moveRows("actes", *locale, "");
    EXPECT_EQ(compte(*locale), 3);
  }
  EXPECT_EQ(compte(*locale), 1);
}

TEST_F(Attache, UnFichierQuiNEstPasUneBaseNeSAttachePas) {
  QFile f(dossier("texte.mdb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("pas une base");
  f.close();
  for (const char* nom : {"texte.mdb", "absent.mdb"}) {
    try {
      locale->attach(dossier(nom));
      ADD_FAILURE() << nom;
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::NotADatabase);
      EXPECT_TRUE(e.message().contains(nom));
    }
  }
  EXPECT_EQ(compte(*locale), 3);
}

// --- A kill in the middle of a commit on two files ----------------------------------------------

// A file system that kills the process at its first write to a second database file once a first one
// has been written: the commit has put its pages into one file and not yet into the other.
sqlite3_vfs* vraiVfs = nullptr;
const char* premierFichier = nullptr;

struct FichierEspion {
  sqlite3_file base;
  sqlite3_file* vrai;
  const char* nom;
  bool principal;
};

int ecris(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  auto* e = reinterpret_cast<FichierEspion*>(f);
  if (e->principal) {
    if (!premierFichier)
      premierFichier = e->nom;
    else if (std::strcmp(premierFichier, e->nom) != 0)
      raise(SIGKILL);
  }
  return e->vrai->pMethods->xWrite(e->vrai, p, n, o);
}

#define RELAIE(nom, sig, args)                     \
  int nom sig {                                    \
    auto* e = reinterpret_cast<FichierEspion*>(f); \
    return e->vrai->pMethods->nom args;            \
  }
RELAIE(xRead, (sqlite3_file * f, void* p, int n, sqlite3_int64 o), (e->vrai, p, n, o))
RELAIE(xTruncate, (sqlite3_file * f, sqlite3_int64 n), (e->vrai, n))
RELAIE(xSync, (sqlite3_file * f, int d), (e->vrai, d))
RELAIE(xFileSize, (sqlite3_file * f, sqlite3_int64* n), (e->vrai, n))
RELAIE(xLock, (sqlite3_file * f, int l), (e->vrai, l))
RELAIE(xUnlock, (sqlite3_file * f, int l), (e->vrai, l))
RELAIE(xCheckReservedLock, (sqlite3_file * f, int* r), (e->vrai, r))
RELAIE(xFileControl, (sqlite3_file * f, int op, void* a), (e->vrai, op, a))
RELAIE(xSectorSize, (sqlite3_file * f), (e->vrai))
RELAIE(xDeviceCharacteristics, (sqlite3_file * f), (e->vrai))
#undef RELAIE

int ferme(sqlite3_file* f) {
  auto* e = reinterpret_cast<FichierEspion*>(f);
  const int rc = e->vrai->pMethods ? e->vrai->pMethods->xClose(e->vrai) : SQLITE_OK;
  return rc;
}

const sqlite3_io_methods methodesEspion = {1,
                                           ferme,
                                           xRead,
                                           ecris,
                                           xTruncate,
                                           xSync,
                                           xFileSize,
                                           xLock,
                                           xUnlock,
                                           xCheckReservedLock,
                                           xFileControl,
                                           xSectorSize,
                                           xDeviceCharacteristics};

int ouvre(sqlite3_vfs* vfs, sqlite3_filename nom, sqlite3_file* f, int drapeaux, int* sortie) {
  auto* e = reinterpret_cast<FichierEspion*>(f);
  e->vrai = reinterpret_cast<sqlite3_file*>(e + 1);
  e->nom = nom;
  e->principal = (drapeaux & SQLITE_OPEN_MAIN_DB) != 0;
  const int rc = vraiVfs->xOpen(vraiVfs, nom, e->vrai, drapeaux, sortie);
  e->base.pMethods = e->vrai->pMethods ? &methodesEspion : nullptr;
  return rc;
}

void installeEspion() {
  static sqlite3_vfs espion;
  vraiVfs = sqlite3_vfs_find(nullptr);
  espion = *vraiVfs;
  espion.zName = "lv_espion";
  espion.szOsFile = int(sizeof(FichierEspion)) + vraiVfs->szOsFile;
  espion.xOpen = ouvre;
  sqlite3_vfs_register(&espion, 1);
}

TEST_F(Attache, TueEntreLesEcrituresDesDeuxFichiersLesDeuxRestentCommeAvant) {
  locale->close();
  locale.reset();
  const QByteArray avantLocale = [&] {
    QFile f(dossier("releves.mdb"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child: moves the acts into the mutual-help file in one commit, and dies in its middle.
    installeEspion();
    try {
      auto b = Database::open(dossier("releves.mdb"));
      auto e = b->attach(dossier("19000.mdb"));
      UnitOfWork u("Btnenvoi_Click", {b});
      b->moveRows("actes", *e, "");
      u.commit();
    } catch (...) {
      _exit(2);
    }
    _exit(0);  // the commit went through: the kill never came
  }
  int etat = 0;
  ASSERT_EQ(waitpid(pid, &etat, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL) << "status " << etat;
  // The kill came in the middle of the commit: the first file was written, its journal is still there.
  EXPECT_TRUE(QFile::exists(dossier("releves.mdb-journal")) || QFile::exists(dossier("19000.mdb-journal")));

  // Each file, opened on its own as the next start would, is as before the action.
  auto l = Database::open(dossier("releves.mdb"));
  EXPECT_EQ(l->scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(compte(*l), 3);
  l->close();
  auto e = Database::open(dossier("19000.mdb"));
  EXPECT_EQ(e->scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(compte(*e), 0);
  e->close();
  QFile f(dossier("releves.mdb"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().mid(100), avantLocale.mid(100)) << "pages as before (the header's counters aside)";
}

}  // namespace
