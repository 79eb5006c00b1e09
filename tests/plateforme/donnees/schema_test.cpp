// Schema operations, whole-file copies, units of work, files that are not bases.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "base_test.h"
#include "commun/ecrivains_etrangers.h"
#include "plateforme/donnees/unit_of_work.h"

using Schema = BaseTest;

namespace {
QStringList noms(const std::vector<FieldDef>& f) {
  QStringList r;
  for (const FieldDef& x : f) r << x.name;
  return r;
}

// The plain sqlite3 shell's verdict on a file, or "" when the shell is not installed.
QString verifieParLeShell(const QString& chemin) {
  const QString shell = QStandardPaths::findExecutable("sqlite3");
  if (shell.isEmpty()) return QString();
  QProcess p;
  // Given a file and a statement as arguments, the shell runs the statement and exits by itself,
  // so nothing has to be fed to its input.
  p.start(shell, {chemin, "PRAGMA integrity_check;"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
}  // namespace

TEST_F(Schema, OrdreDesColonnesApresAjoutSuppressionElargissement) {
  personne("A", "Martin", "Jean");
  db->addField("individus", {"paroisse", FieldType::Text, 4});
  db->addField("individus", {"photo", FieldType::Memo});
  EXPECT_EQ(noms(db->fields("individus")),
            QStringList({"ref", "codacte", "Typindiv", "Nom", "Prenom", "sexe", "comment", "paroisse", "photo"}));
  // Column names match without regard to case: the column was added as "paroisse".
  db->dropField("individus", "PAROISSE");
  db->widenText("individus", "sexe", 2);
  const auto f = db->fields("individus");
  EXPECT_EQ(noms(f), QStringList({"ref", "codacte", "Typindiv", "Nom", "Prenom", "sexe", "comment", "photo"}));
  // With paroisse gone, sexe is the sixth column, f[5], where it stood before it was widened; the
  // others checked keep their type or size, such as the 17 characters of ref.
  EXPECT_EQ(f[5].type, FieldType::Text);
  EXPECT_EQ(f[5].size, 2);
  EXPECT_EQ(f[0].size, 17);
  EXPECT_EQ(f[2].type, FieldType::Long);
  EXPECT_EQ(f[6].type, FieldType::Memo);
  // Data, index and the new size after the rebuild.
  auto t = db->openTable("individus");
  // The row was stored under "A": finding it by "a" shows that the key index still ignores case
  // after the rebuild.
  t->seek("=", {"a"});
  ASSERT_FALSE(t->noMatch());
  EXPECT_EQ(t->text("Prenom"), "Jean");
  t->edit();
  // Two characters fill exactly the width just given to sexe.
  t->setField("sexe", "MF");
  t->update();
  EXPECT_EQ(db->indexes("individus").size(), 1u);
  EXPECT_THROW(db->dropField("individus", "absent"), DbError);
  // SQLite heads its list of damaged pages with "*** in database", hence the two asterisks; the
  // empty string returned when the shell is not installed passes too.
  EXPECT_NE(verifieParLeShell(dossier("test.mdb")).left(2), "**");
}

TEST_F(Schema, IndexSupprimeEtRecree) {
  personne("A", "x");
  auto ix = db->indexes("individus");
  ASSERT_EQ(ix.size(), 1u);
  EXPECT_EQ(ix[0].name, "PrimaryKey");  // listed exactly as stored
  EXPECT_TRUE(ix[0].unique);
  EXPECT_EQ(ix[0].fields, QStringList{"ref"});
  EXPECT_EQ(db->indexes("actes")[0].name, "PrimaryKey");  // one name on two tables
  db->dropIndex("individus", "PrimaryKey");
  EXPECT_TRUE(db->indexes("individus").empty());
  // Without a name, openTable asks for the primary key's index, which has just been dropped; an
  // empty name, as below, opens the table with no index at all.
  EXPECT_THROW(db->openTable("individus"), DbError);
  auto physique = db->openTable("individus", "");
  EXPECT_EQ(physique->text("ref"), "A");
  physique->close();
  // Accepted only because the unique index is gone. This row then makes createIndex fail, and has
  // to be deleted before the index can be made again.
  personne("a", "doublon");
  EXPECT_THROW(db->createIndex("individus", {"PrimaryKey", {"ref"}, true}), DbError);  // "A" and "a" clash
  db->execute("DELETE FROM individus WHERE Nom = 'doublon'");
  db->createIndex("individus", {"PrimaryKey", {"ref"}, true});
  auto t = db->openTable("individus", "primarykey");
  t->seek("=", {"a"});
  EXPECT_FALSE(t->noMatch());
  EXPECT_EQ(db->indexes("lieux")[1].name, "codelib");
  EXPECT_EQ(db->indexes("lieux")[1].fields, QStringList({"codecom", "libelle"}));
}

TEST_F(Schema, CopieDUneBaseOuverteEtCompactage) {
  db->begin();
  personne("A", "Éric");
  db->copyTo(dossier("copie.mdb"));  // commits first, the unit goes on
  EXPECT_TRUE(db->inTransaction());
  personne("B", "b");
  db->commit();
  db->compactTo(dossier("compacte.mdb"));
  db->compactTo(dossier("compacte.mdb"));             // replaces the earlier file
  auto copie = Database::open(dossier("COPIE.MDB"));  // name without regard to case
  // The copy holds A, which copyTo committed, and not B, added afterwards: 1 row. The compacted
  // file was made after the second commit and holds both.
  EXPECT_EQ(copie->scalar("SELECT Count(*) FROM individus").toLong(), 1);
  // The comparison ignores the case of accented letters as well, while the value comes back as it
  // was stored.
  EXPECT_EQ(copie->scalar("SELECT Nom FROM individus WHERE Nom = 'ÉRIC'").toString(), "Éric");
  auto compacte = Database::open(dossier("compacte.mdb"));
  EXPECT_EQ(compacte->scalar("SELECT Count(*) FROM individus").toLong(), 2);
  EXPECT_TRUE(db->isOpen() && copie->isOpen() && compacte->isOpen());
  copie->close();
  compacte->close();
  // SQLite keeps its rollback journal beside the base under this name; one left behind could be
  // taken at a later opening for an interrupted write.
  EXPECT_FALSE(QFile::exists(dossier("copie.mdb-journal")));
}

TEST_F(Schema, UniteDeTravailAnnuleeNeLaisseRien) {
  personne("A", "a");
  Workspace ws;
  ws.add(db);
  auto autre = Database::create(dossier("autre.mdb"));
  autre->createTable("t", {{"x", FieldType::Long}});
  ws.add(autre);
  try {
    UnitOfWork u(ws, "Btnok_Click");
    // "DELETE *" is Access SQL, which SQLite's own grammar refuses, so execute has to adapt it.
    db->execute("DELETE * FROM individus");
    autre->execute("INSERT INTO t (x) VALUES (1)");
    {
      UnitOfWork imbriquee(ws, "Case_Click");  // nested actions make one unit
      personne("B", "b");
      // This commit only joins the inner part to the outer unit: B is visible to the next
      // insertion, but still disappears if the outer unit is not committed.
      imbriquee.commit();
    }
    // "b" clashes with the "B" of the inner unit, not with A, which the unit has deleted. The
    // exception skips u.commit(), and leaving the block destroys u, which undoes the writes in
    // both files.
    personne("b", "doublon");  // fails halfway: keys ignore case
    u.commit();
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
  }  // the unit goes uncommitted: rolled back
  // A is back and B is gone: 1 row. The other file, written in the same unit, is empty again.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus").toLong(), 1);
  EXPECT_EQ(autre->scalar("SELECT Count(*) FROM t").toLong(), 0);
  EXPECT_FALSE(db->inTransaction());
  {
    // The same workspace must take a new unit after one was rolled back.
    UnitOfWork u(ws, "Btnok_Click");
    personne("C", "c");
    u.commit();
  }
  EXPECT_FALSE(db->inTransaction());
  autre->close();
  db->close();
  db = Database::open(dossier("test.mdb"));
  // A and C, read from the file by a new connection, so the count does not rest on what the old
  // one held.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus").toLong(), 2);
}

TEST_F(Schema, FichierQuiNEstPasUneBase) {
  QFile f(dossier("texte.mdb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("Ceci n'est pas une base de données, seulement du texte.\r\n");
  f.close();
  QFile vide(dossier("vide.mdb"));
  ASSERT_TRUE(vide.open(QIODevice::WriteOnly));
  vide.close();
  // SQLite itself would take a file of zero bytes for an empty base, so that case has to be
  // refused by open, just like plain text and a missing file, with the file's name in the message.
  for (const char* nom : {"texte.mdb", "vide.mdb", "absent.mdb"}) {
    try {
      Database::open(dossier(nom));
      ADD_FAILURE() << nom;
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::NotADatabase);
      EXPECT_TRUE(e.message().contains(nom)) << e.message().toStdString();
    }
  }
}

TEST_F(Schema, IntegriteVueParLeShellApresNosEcritures) {
  if (QStandardPaths::findExecutable("sqlite3").isEmpty()) GTEST_SKIP() << "sqlite3 shell absent";
  const QStringList noms = {"Émile", "émile", "Zoé", "ÉCOLE", "école", "eve", "Ève", "abc", "ABD", "Œuf"};
  db->begin();
  // The number keeps the keys apart: "Émile" and "émile" would be one key, "Émile0" and "émile1"
  // are two.
  for (int i = 0; i < noms.size(); ++i) personne(noms[i] + QString::number(i), noms[i]);
  db->createIndex("individus", {"parnom", {"Nom", "Prenom"}, false});
  auto t = db->openTable("individus");
  // The walk follows the key on ref while Prenom changes: no row moves within the index being
  // walked, but each update moves an entry in parnom.
  for (t->moveFirst(); !t->eof(); t->moveNext()) {
    t->edit();
    t->setField("Prenom", t->text("Nom").toUpper());
    t->update();
  }
  // Nom is a column of parnom, so the widening must carry that index along, inside the same
  // transaction as the writes before it.
  db->widenText("individus", "Nom", 60);
  db->commit();
  db->close();
  EXPECT_EQ(verifieParLeShell(dossier("test.mdb")), "ok");
  // The shell writes in its turn; our connections agree with its index order.
  QProcess shell;
  // An index is only usable by programs that sort its text alike: with another order, searches
  // would miss rows and integrity_check would complain. Accents and mixed case put that to the
  // test.
  shell.start(
      QStandardPaths::findExecutable("sqlite3"),
      {dossier("test.mdb"), "INSERT INTO individus (ref, Nom) VALUES ('Éa', 'Éb'), ('éb', 'éa'), ('Zz', 'zZ');"});
  shell.waitForFinished(30000);
  db = Database::open(dossier("test.mdb"));
  EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString(), "ok");
  // "Émile" and "émile", both from the list above; the shell added neither.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom = 'émile'").toLong(), 2);
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom = ?", {"ÉA"}).toLong(), 1);
  // Walked through parnom: the ten names of the list and the shell's three rows, 13 in all.
  EXPECT_EQ(compte(db->openTable("individus", "parnom")), noms.size() + 3);
  // Removes the shell's "Zz", so the shell then checks index entries that it wrote and this
  // program deleted.
  db->execute("DELETE FROM individus WHERE ref = ?", {"zz"});
  db->close();
  EXPECT_EQ(verifieParLeShell(dossier("test.mdb")), "ok");
}

TEST_F(Schema, TableOuverteAvantUnChangementDeSchemaGardeSonIndex) {
  personne("A", "Martin", "Jean");
  personne("B", "Durand", "Paul");
  auto t = db->openTable("individus");
  db->addField("individus", {"paroisse", FieldType::Text, 4});
  // The recordset was opened before the column was added; its seek must still go through the key
  // index, where "b" finds "B".
  t->seek("=", {"b"});
  ASSERT_FALSE(t->noMatch());
  EXPECT_EQ(t->text("Nom"), "Durand");
  EXPECT_EQ(t->index().toLower(), "primarykey");
}

// A table recordset placed on a row follows the table made again by another program with its columns reversed, and
// a column added by this program: the row it stands on, the next one in its index and the values set before are
// each in their own column.
TEST_F(Schema, TableOuverteSuitSesColonnesRefaitesAilleurs) {
  acte("87001 M17800001", "M", Value("12/05/1780"), 1);
  acte("87001 M17800002", "M", Value("13/05/1780"), 2);
  acte("87001 M17800003", "M", Value("14/05/1780"), 3);
  auto t = db->openTable("actes", "PrimaryKey");
  t->seek("=", {"87001 M17800001"});
  t->edit();
  // Set but not yet written: the value has to wait through the change of column order and still
  // reach numero at update().
  t->setField("numero", 11);
  etranger::refait(db->path(), "actes", true);
  db->scalar("SELECT count(*) FROM lieux");  // any statement: the program sees the table made again
  // Read by position as before the reversal, this would give another column's value.
  EXPECT_EQ(t->text("dateacte"), "12/05/1780");
  t->update();
  t->moveNext();
  EXPECT_EQ(t->text("Clef"), "87001 M17800002");
  db->addField("actes", {"paroisse", FieldType::Text, 4});
  // The new column can be read without opening the recordset again, and is null in a row that
  // existed before it.
  EXPECT_TRUE(t->field("paroisse").isNull());
  EXPECT_EQ(t->field("numero").toLong(), 2);
  t->moveNext();
  EXPECT_EQ(t->text("dateacte"), "14/05/1780");
  // Only the first act took the pending 11; the others keep their 2 and 3, so the update touched
  // neither another row nor another column.
  EXPECT_EQ(colonne("SELECT numero FROM actes ORDER BY Clef"), (QStringList{"11", "2", "3"}));
}

// The same for a query recordset of every column: the rows it reads again come in the columns as they now stand.
TEST_F(Schema, RequeteOuverteSuitSesColonnesRefaitesAilleurs) {
  acte("87001 M17800001", "M", Value("12/05/1780"), 1);
  acte("87001 M17800002", "M", Value("13/05/1780"), 2);
  auto q = db->openQuery("SELECT * FROM actes WHERE typeacte = ? ORDER BY Clef", {"M"});
  ASSERT_EQ(q->text("Clef"), "87001 M17800001");
  q->edit();
  // As with the table recordset, the value is pending when the columns are reversed, but here the
  // rows come from a query with a parameter and a sort, not from a walk of an index chosen by
  // name.
  q->setField("numero", 11);
  etranger::refait(db->path(), "actes", true);
  db->scalar("SELECT count(*) FROM lieux");
  EXPECT_EQ(q->text("dateacte"), "12/05/1780");
  q->update();
  q->moveNext();
  EXPECT_EQ(q->text("dateacte"), "13/05/1780");
  EXPECT_EQ(colonne("SELECT numero FROM actes ORDER BY Clef"), (QStringList{"11", "2"}));
}
