// A file held for writing stays held whatever the program reads of it, and a base is replaced in place: a
// connection another program opened before the replacement writes into the new contents, and a program writing
// the file keeps it from being replaced at all.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

#include "commun/autre_programme.h"
#include "commun/dossier_temp.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/inspection.h"
#include "plateforme/donnees/unit_of_work.h"

namespace {

// A base of one table `t` holding `valeurs`.
void base(const QString& fichier, const QStringList& valeurs) {
  auto b = Database::create(fichier);
  b->createTable(QStringLiteral("t"), {{QStringLiteral("x"), FieldType::Text, 20}});
  for (const QString& v : valeurs) b->execute(QStringLiteral("INSERT INTO t (x) VALUES (?)"), {Value(v)});
  b->close();
}

QStringList valeurs(const QString& fichier) {
  auto b = Database::open(fichier, Database::Access::ReadOnly);
  QStringList r;
  b->forEachRow(QStringLiteral("SELECT x FROM t ORDER BY x"), {},
                [&r](const std::vector<Value>& l) { r << l[0].toString(); });
  EXPECT_EQ(b->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
  b->close();
  return r;
}

}  // namespace

// Every way the program reads a file it may have open goes through the engine: the write lock of a hold is
// still there after each (closing a descriptor of the file beside the engine's would drop it).
TEST(Tenue, LireLeFichierLaisseSesVerrous) {
  DossierTemporaire d;
  const QString fichier = d(QStringLiteral("tenue.mdb")), autre = d(QStringLiteral("autre.mdb"));
  base(fichier, {QStringLiteral("a")});
  base(autre, {});
  const std::pair<const char*, std::function<void(FileHold&)>> lectures[] = {
      {"fileStamp", [&](FileHold&) { EXPECT_TRUE(Database::fileStamp(fichier).known()); }},
      {"open", [&](FileHold&) { Database::open(fichier, Database::Access::ReadOnly)->close(); }},
      {"attach",
       [&](FileHold&) {
         auto b = Database::open(autre);
         b->attach(fichier, Database::Access::ReadOnly)->close();
         b->close();
       }},
      {"inspectDatabaseFile (header)", [&](FileHold&) { EXPECT_TRUE(inspectDatabaseFile(fichier, false).sound()); }},
      {"inspectDatabaseFile (whole)", [&](FileHold&) { EXPECT_TRUE(inspectDatabaseFile(fichier, true).sound()); }},
      {"FileHold::copyTo", [&](FileHold& t) { t.copyTo(d(QStringLiteral("copie.mdb"))); }},
  };
  AutreProgramme shell(fichier);
  for (const auto& [nom, lecture] : lectures) {
    SCOPED_TRACE(nom);
    FileHold tenue(fichier, FileHold::Mode::Write);
    lecture(tenue);
    EXPECT_TRUE(shell.ecriture_refusee());
  }
  EXPECT_EQ(valeurs(d(QStringLiteral("copie.mdb"))), QStringList{QStringLiteral("a")});
  EXPECT_FALSE(shell.ecriture_refusee());
}

// A base replaced by a copy: another program's connection opened before goes on in the new contents (a file
// renamed over the base would take its writes to the file that went).
TEST(Tenue, RemplaceeEnPlace) {
  DossierTemporaire d;
  const QString cible = d(QStringLiteral("cible.mdb")), source = d(QStringLiteral("source.mdb"));
  base(cible, {QStringLiteral("ancienne")});
  base(source, {QStringLiteral("nouvelle")});
  for (const bool compacte : {false, true}) {
    SCOPED_TRACE(compacte ? "compactTo" : "copyTo");
    AutreProgramme shell(cible);
    EXPECT_EQ(shell.execute(QStringLiteral("SELECT count(*) FROM t;")),
              compacte ? QStringLiteral("2") : QStringLiteral("1"));
    auto s = Database::open(source, Database::Access::ReadOnly);
    if (compacte)
      s->compactTo(cible);
    else
      s->copyTo(cible);
    s->close();
    EXPECT_EQ(shell.execute(QStringLiteral("INSERT INTO t (x) VALUES ('autre'); SELECT count(*) FROM t;")),
              QStringLiteral("2"));
    EXPECT_EQ(valeurs(cible), (QStringList{QStringLiteral("autre"), QStringLiteral("nouvelle")}));
  }
}

// A program writing the base (its transaction open) keeps it from being replaced: refused at once as busy,
// nothing written, and its commit goes through. While this program holds it for writing, the others read it
// and cannot write, and a copy onto it goes through the hold.
TEST(Tenue, UnAutreEcrivainEmpecheLeRemplacement) {
  DossierTemporaire d;
  const QString cible = d(QStringLiteral("cible.mdb")), source = d(QStringLiteral("source.mdb"));
  base(cible, {QStringLiteral("ancienne")});
  base(source, {QStringLiteral("nouvelle")});
  AutreProgramme shell(cible);
  EXPECT_EQ(shell.execute(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO t (x) VALUES ('autre');")), QString());
  auto s = Database::open(source, Database::Access::ReadOnly);
  try {
    s->copyTo(cible);
    ADD_FAILURE() << "replaced under a writer";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Busy);
    EXPECT_TRUE(e.message().contains(QStringLiteral("la base est occupée par un autre programme")))
        << e.message().toStdString();
  }
  EXPECT_EQ(shell.execute(QStringLiteral("COMMIT;")), QString());
  EXPECT_EQ(valeurs(cible), (QStringList{QStringLiteral("ancienne"), QStringLiteral("autre")}));

  {
    FileHold tenue(cible, FileHold::Mode::Write);
    EXPECT_EQ(shell.execute(QStringLiteral("SELECT count(*) FROM t;")), QStringLiteral("2"));
    EXPECT_TRUE(shell.ecriture_refusee());
    s->copyTo(cible);
    EXPECT_FALSE(shell.ecriture_refusee());
  }
  s->close();
  EXPECT_EQ(valeurs(cible), QStringList{QStringLiteral("nouvelle")});
}

// A gesture on held files: this program's own connection closed first, opened again only once every hold is let go,
// whatever the way out (its end, an error); counted and asked again only when another program wrote since the count,
// the answer then the gesture's.
TEST(Tenue, UnGesteRendSesTenuesAvantDeRouvrir) {
  DossierTemporaire d;
  const QString fichier = d(QStringLiteral("geste.mdb"));
  base(fichier, {QStringLiteral("a")});
  AutreProgramme shell(fichier);
  for (const bool erreur : {false, true}) {
    SCOPED_TRACE(erreur ? "erreur" : "fin");
    QStringList journal;
    const CountedFiles compte({fichier});
    try {
      HeldGesture g(
          [&] { journal << QStringLiteral("ferme"); },
          [&] { journal << (shell.ecriture_refusee() ? QStringLiteral("rouvre tenu") : QStringLiteral("rouvre")); });
      g.hold(fichier, FileHold::Mode::Write);
      EXPECT_TRUE(shell.ecriture_refusee());
      EXPECT_TRUE(g.confirmAgain(compte, [&] {
        journal << QStringLiteral("recompte");
        return false;
      }));
      if (erreur) throw DbError(DbError::Kind::Sql, QStringLiteral("échec"));
      g.release();
    } catch (const DbError&) {
    }
    EXPECT_EQ(journal, (QStringList{QStringLiteral("ferme"), QStringLiteral("rouvre")}));
  }
  const CountedFiles compte({fichier});
  EXPECT_EQ(shell.execute(QStringLiteral("INSERT INTO t (x) VALUES ('b');")), QString());
  HeldGesture g({}, {});
  g.hold(fichier, FileHold::Mode::Read);
  EXPECT_FALSE(g.confirmAgain(compte, [] { return false; }));
}

namespace {

// The file's time of last write, to the nanosecond.
timespec ecrit_le(const QString& fichier) {
  struct stat s {};
  EXPECT_EQ(::stat(QFile::encodeName(fichier).constData(), &s), 0);
  return s.st_mtim;
}

// Puts the file's time of last write back to `t`, as a program covering its tracks would.
void remet_l_heure(const QString& fichier, const timespec& t) {
  const timespec temps[2] = {{0, UTIME_OMIT}, t};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(fichier).constData(), temps, 0), 0);
}

// Waits until the system's clock for the files' change times has gone past the change time of `fichier`: a change
// made afterwards cannot bear the same one, however quick (the clock goes by ticks of a few milliseconds).
void apres_son_changement(const DossierTemporaire& d, const QString& fichier) {
  const auto change_le = [](const QString& f) {
    struct stat s {};
    EXPECT_EQ(::stat(QFile::encodeName(f).constData(), &s), 0);
    return std::pair(s.st_ctim.tv_sec, s.st_ctim.tv_nsec);
  };
  const auto avant = change_le(fichier);
  const QString sonde = d(QStringLiteral("sonde"));
  do {
    QFile f(sonde);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("x");
  } while (change_le(sonde) <= avant);
}

}  // namespace

// A file counted is seen changed whatever the length, time and change counter it shows afterwards: another file
// with the same ones renamed onto its name, and a base in WAL mode that a program gone wrote (its log checkpointed
// into the file, which its change counter does not tell) and whose time it put back.
TEST(Tenue, UnFichierCompteSeVoitChangerSousLesMemesLongueurHeureEtCompteur) {
  struct Cas {
    const char* nom;
    std::function<void(const DossierTemporaire& d, const QString& fichier)> change;
  };
  const Cas cas[] = {
      {"un autre fichier renommé sur son nom",
       [](const DossierTemporaire& d, const QString& fichier) {
         const QString autre = d(QStringLiteral("autre.mdb"));
         ASSERT_TRUE(QFile::copy(fichier, autre));
         remet_l_heure(autre, ecrit_le(fichier));
         ASSERT_TRUE(fichiers::renomme_sur(autre, fichier));
       }},
      {"une base en WAL écrite par un programme parti, son heure remise",
       [](const DossierTemporaire&, const QString& fichier) {
         const timespec avant = ecrit_le(fichier);
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(QFile::encodeName(fichier).constData(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "UPDATE t SET x = 'b'", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);  // its log checkpointed into the file and removed
         EXPECT_FALSE(QFile::exists(fichier + QStringLiteral("-wal")));
         remet_l_heure(fichier, avant);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire d;
    const QString fichier = d(QStringLiteral("base.mdb"));
    base(fichier, {QStringLiteral("a")});
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(QFile::encodeName(fichier).constData(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    const FileStamp avant = Database::fileStamp(fichier);
    const CountedFiles compte({fichier});
    ASSERT_TRUE(compte.unchanged());
    apres_son_changement(d, fichier);
    c.change(d, fichier);
    const FileStamp apres = Database::fileStamp(fichier);
    // What the stamp held before its identity and change time: the same.
    EXPECT_EQ(apres.size, avant.size);
    EXPECT_EQ(apres.written, avant.written);
    EXPECT_EQ(apres.counter, avant.counter);
    EXPECT_FALSE(apres == avant);
    EXPECT_FALSE(compte.unchanged());
  }
}
