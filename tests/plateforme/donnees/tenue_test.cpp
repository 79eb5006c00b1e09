// A file held for writing stays held whatever the program reads of it, and a base is replaced in place: a
// connection another program opened before the replacement writes into the new contents, and a program writing
// the file keeps it from being replaced at all.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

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
