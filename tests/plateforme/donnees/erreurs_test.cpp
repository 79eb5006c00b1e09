// The engine's failures reach the user in French, the engine's own text kept as a detail line.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <tuple>
#include <utility>

#include "base_test.h"
#include "commun/panne_disque.h"
#include "plateforme/donnees/couche_moteur.h"

using Erreurs = BaseTest;

TEST(ErreursMoteur, ChaqueCodeASonMessageFrancais) {
  struct Cas {
    int code;
    DbError::Kind genre;
    const char* raison;
  };
  const Cas cas[] = {
      {SQLITE_BUSY, DbError::Kind::Busy, "la base est occupée par un autre programme"},
      {SQLITE_BUSY_SNAPSHOT, DbError::Kind::Busy, "la base est occupée par un autre programme"},
      {SQLITE_LOCKED, DbError::Kind::Busy, "la base est occupée par un autre programme"},
      {SQLITE_FULL, DbError::Kind::DiskFull, "le disque est plein"},
      {SQLITE_READONLY, DbError::Kind::ReadOnly, "la base est en lecture seule"},
      {SQLITE_READONLY_DIRECTORY, DbError::Kind::ReadOnly, "la base est en lecture seule"},
      {SQLITE_CORRUPT, DbError::Kind::NotADatabase, "la base est endommagée"},
      {SQLITE_NOTADB, DbError::Kind::NotADatabase, "la base est endommagée"},
  };
  for (const Cas& c : cas) {
    const DbError e = DbError::fromEngine(c.code, "engine text", {"bdd/releves.mdb"});
    EXPECT_EQ(e.kind(), c.genre) << c.code;
    EXPECT_EQ(e.message(),
              QString("Erreur de la base de données « bdd/releves.mdb » : ") + c.raison + ".\nDétail : engine text");
    EXPECT_EQ(e.detail(), "engine text");
  }
  // Other failures have French words too, the engine's text only as the detail; a failure of a commit
  // over two files names both.
  const DbError autre = DbError::fromEngine(SQLITE_ERROR, "no such table: x", {"bdd/releves.mdb", "bdd/87000.mdb"});
  EXPECT_EQ(autre.kind(), DbError::Kind::Sql);
  EXPECT_EQ(autre.message(),
            "Erreur des bases de données « bdd/releves.mdb » et « bdd/87000.mdb » : l'opération ne convient pas à la "
            "structure de cette base.\nDétail : no such table: x");
}

// What the layer finds missing names the file as well.
TEST_F(Erreurs, CeQuiManqueNommeLeFichier) {
  const std::pair<std::function<void()>, QString> cas[] = {
      {[&] { db->openTable("absente"); },
       "La table « absente » est introuvable dans la base « " + dossier("test.mdb") + " »."},
      {[&] { db->openTable("individus", "codacte"); },
       "L'index « codacte » n'existe pas sur la table « individus » de la base « " + dossier("test.mdb") + " »."},
  };
  for (const auto& [f, message] : cas) {
    try {
      f();
      ADD_FAILURE() << message.toStdString();
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::NotFound);
      EXPECT_EQ(e.message(), message);
    }
  }
}

TEST_F(Erreurs, BaseOccupeeParUnAutreProgramme) {
  sqlite3* autre = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(dossier("test.mdb")).constData(), &autre), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(autre, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(db->handle(), 0);  // no waiting in a test
  try {
    personne("A", "a");
    ADD_FAILURE();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Busy);
    EXPECT_TRUE(e.message().contains("la base est occupée par un autre programme")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("\nDétail : database is locked")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("test.mdb"));
  }
  sqlite3_exec(autre, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(autre);
  personne("A", "a");
  EXPECT_EQ(compte(db->openTable("individus")), 1);
}

// A whole-file copy (a backup, the daily compaction) that finds the disk full names the folder it could
// not write, not the base copied, and leaves the base usable and nothing in the folder.
TEST_F(Erreurs, UneCopieSurUnDisquePleinNommeSonDossier) {
  for (int i = 0; i < 300; ++i) personne(QString("R%1").arg(i), QString("nom %1").arg(i).repeated(5));
  db->close();
  panne_disque::installe();  // for the connections opened from now on
  db = Database::open(dossier("test.mdb"));
  QDir().mkpath(dossier("sauve"));
  const std::pair<const char*, std::function<void(const QString&)>> copies[] = {
      {"copyTo", [&](const QString& f) { db->copyTo(f); }},
      {"compactTo", [&](const QString& f) { db->compactTo(f); }},
  };
  for (const auto& [nom, copie] : copies) {
    panne_disque::remise_a_zero();
    panne_disque::plein_a(1);
    try {
      copie(dossier("sauve/LO20261213.mdb"));
      ADD_FAILURE() << nom;
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::DiskFull) << nom;
      EXPECT_TRUE(e.message().startsWith("La copie de la base « " + dossier("test.mdb") +
                                         " » n'a pas pu être écrite dans le dossier « " + dossier("sauve") +
                                         " » (fichier LO20261213.mdb) : le disque est plein.\nDétail : "))
          << nom << " : " << e.message().toStdString();
    }
    panne_disque::retablit();
    EXPECT_EQ(QDir(dossier("sauve")).entryList(QDir::Files | QDir::Hidden), QStringList()) << nom;
    personne(QString("apres-%1").arg(nom), "a");
  }
  panne_disque::remise_a_zero();
  EXPECT_EQ(compte(db->openTable("individus")), 302);
}

// The engine's temporary folder full (a sort spilling to disk) is named as such, not the disk of the base;
// the disk of the base full still says so.
TEST_F(Erreurs, DossierTemporairePleinNommeCommeTel) {
  db->begin();
  // Keys of about a hundred bytes: more than the engine sorts in memory.
  for (int i = 0; i < 30000; ++i)
    personne(QString("R%1").arg(i), QString("nom %1 ").arg(i % 997).repeated(5).left(40),
             QString("prenom %1 ").arg(i).repeated(3).left(30), 1, QString("C%1").arg(i, 14, 10, QChar('0')));
  db->commit();
  db->close();
  panne_disque::installe();
  db = Database::open(dossier("test.mdb"));
  const auto indexe = [&](const char* nom) { db->createIndex("individus", IndexDef{nom, {"Nom", "Prenom"}, false}); };
  // Named by the variable that set it, as the engine reads them (SQLITE_TMPDIR first); the system's own
  // folder without one.
  const QByteArray sqlite_avant = qgetenv("SQLITE_TMPDIR"), tmpdir_avant = qgetenv("TMPDIR");
  const bool sqlite_mis = qEnvironmentVariableIsSet("SQLITE_TMPDIR"), tmpdir_mis = qEnvironmentVariableIsSet("TMPDIR");
  QDir().mkpath(dossier("tmp-moteur"));
  QDir().mkpath(dossier("tmp-systeme"));
  struct Cas {
    const char* sqlite_tmpdir;  // nullptr: unset
    const char* tmpdir;
    QString attendu;
  };
  const QString systeme = [&] {
    qunsetenv("SQLITE_TMPDIR");
    qunsetenv("TMPDIR");
    return donnees::dossierTemporaireMoteur().dossier;
  }();
  const Cas cas[] = {
      {"tmp-moteur", "tmp-systeme", "« " + dossier("tmp-moteur") + " » (SQLITE_TMPDIR), où le moteur"},
      {nullptr, "tmp-systeme", "« " + dossier("tmp-systeme") + " » (TMPDIR), où le moteur"},
      {"absent", "tmp-systeme", "« " + dossier("tmp-systeme") + " » (TMPDIR), où le moteur"},
      {nullptr, nullptr, "« " + systeme + " », où le moteur"},
  };
  panne_disque::remise_a_zero();
  panne_disque::temporaires_pleins(true);
  for (const Cas& c : cas) {
    for (auto [variable, valeur] : {std::pair{"SQLITE_TMPDIR", c.sqlite_tmpdir}, std::pair{"TMPDIR", c.tmpdir}})
      if (valeur)
        qputenv(variable, QFile::encodeName(dossier(valeur)));
      else
        qunsetenv(variable);
    try {
      indexe("ix_tri");
      ADD_FAILURE() << "no temporary file written";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::DiskFull);
      EXPECT_TRUE(e.message().startsWith("Erreur de la base de données « " + dossier("test.mdb") +
                                         " » : le dossier temporaire du système " + c.attendu +
                                         " écrit ses fichiers de travail, est plein.\nDétail : "))
          << e.message().toStdString();
    }
  }
  for (auto [variable, mis, valeur] :
       {std::tuple{"SQLITE_TMPDIR", sqlite_mis, sqlite_avant}, std::tuple{"TMPDIR", tmpdir_mis, tmpdir_avant}})
    if (mis)
      qputenv(variable, valeur);
    else
      qunsetenv(variable);
  panne_disque::temporaires_pleins(false);
  panne_disque::plein_a(1);
  try {
    indexe("ix_disque");
    ADD_FAILURE();
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(" : le disque est plein.\nDétail : ")) << e.message().toStdString();
  }
  panne_disque::remise_a_zero();
  indexe("ix_apres");
}

TEST_F(Erreurs, BaseEndommagee) {
  db->begin();
  for (int i = 0; i < 200; ++i) personne(QString("R%1").arg(i), QString("nom %1").arg(i).repeated(5));
  db->commit();
  db->close();
  {
    QFile f(dossier("test.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 taille = f.size();
    f.seek(4096);  // every page after the first, which holds the schema
    f.write(QByteArray(taille - 4096, '\x5a'));
  }
  db = Database::open(dossier("test.mdb"));
  try {
    db->scalar("SELECT Count(*) FROM individus WHERE Nom LIKE 'x*'");
    ADD_FAILURE();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::NotADatabase);
    EXPECT_TRUE(e.message().startsWith("Erreur de la base de données")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("la base est endommagée.\nDétail : ")) << e.message().toStdString();
  }
}
