// The counts of a column's values kept by the file itself: right after every kind of write,
// undone with the write, kept when the table is rebuilt, and made again when incomplete.
#include <sqlite3.h>

#include <QList>
#include <algorithm>
#include <map>

#include "base_test.h"
#include "plateforme/donnees/unit_of_work.h"

using ComptesValeurs = BaseTest;

namespace {

std::map<QString, qint64> comptes(Database& db) {
  std::map<QString, qint64> r;
  auto rs = db.openQuery("SELECT valeur, nombre FROM comptes ORDER BY valeur");
  for (; !rs->eof(); rs->moveNext()) r[rs->field(0).toString()] = rs->field(1).toLong();
  return r;
}

// What the counts must hold: the column's values grouped exactly, nulls left out.
std::map<QString, qint64> attendus(Database& db) {
  std::map<QString, qint64> r;
  auto rs = db.openQuery("SELECT Nom FROM individus WHERE Nom IS NOT NULL");
  for (; !rs->eof(); rs->moveNext()) ++r[rs->field(0).toString()];
  return r;
}

}  // namespace

TEST_F(ComptesValeurs, SuiventChaqueEcriture) {
  personne("A", "Martin");
  personne("B", "MARTIN");
  personne("C", "Martin");
  personne("D", Value());
  EXPECT_TRUE(db->keepValueCounts("individus", "Nom", "comptes"));
  EXPECT_EQ(comptes(*db), (std::map<QString, qint64>{{"MARTIN", 1}, {"Martin", 2}}));

  struct Cas {
    const char* ecriture;
    std::map<QString, qint64> apres;
  };
  const Cas cas[] = {
      {"INSERT INTO individus (ref, Nom) VALUES ('E', 'D''Aubigné')", {{"D'Aubigné", 1}, {"MARTIN", 1}, {"Martin", 2}}},
      // Only the capitals change: the person moves to the other spelling.
      {"UPDATE individus SET Nom = 'MARTIN' WHERE ref = 'A'", {{"D'Aubigné", 1}, {"MARTIN", 2}, {"Martin", 1}}},
      {"UPDATE individus SET Nom = 'Durand' WHERE ref = 'D'",
       {{"D'Aubigné", 1}, {"Durand", 1}, {"MARTIN", 2}, {"Martin", 1}}},
      {"UPDATE individus SET Nom = Null WHERE ref = 'E'", {{"Durand", 1}, {"MARTIN", 2}, {"Martin", 1}}},
      {"UPDATE individus SET Prenom = 'Jean'", {{"Durand", 1}, {"MARTIN", 2}, {"Martin", 1}}},
      {"DELETE FROM individus WHERE ref = 'C'", {{"Durand", 1}, {"MARTIN", 2}}},
      {"DELETE FROM individus", {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ecriture);
    db->execute(QString::fromUtf8(c.ecriture));
    EXPECT_EQ(comptes(*db), c.apres);
    EXPECT_EQ(comptes(*db), attendus(*db));
  }
  // Through a recordset as well.
  auto rs = db->openTable("individus");
  rs->addNew();
  rs->setField("ref", Value("F"));
  rs->setField("Nom", Value("Vergne"));
  rs->update();
  EXPECT_EQ(comptes(*db), (std::map<QString, qint64>{{"Vergne", 1}}));
  rs->moveFirst();
  rs->edit();
  rs->setField("Nom", Value("VERGNE"));
  rs->update();
  EXPECT_EQ(comptes(*db), (std::map<QString, qint64>{{"VERGNE", 1}}));
}

TEST_F(ComptesValeurs, AnnulesAvecLEcritureEtGardesQuandLaTableEstRefaite) {
  personne("A", "Martin");
  db->keepValueCounts("individus", "Nom", "comptes");
  {
    UnitOfWork u(QStringLiteral("essai"), {db});
    personne("B", "Martin");
    db->execute("DELETE FROM individus WHERE ref = 'A'");
    u.rollback();
  }
  EXPECT_EQ(comptes(*db), (std::map<QString, qint64>{{"Martin", 1}}));

  // Widening a column rebuilds the table: the counts go on following it.
  db->widenText("individus", "sexe", 2);
  personne("C", "Vergne");
  EXPECT_EQ(comptes(*db), (std::map<QString, qint64>{{"Martin", 1}, {"Vergne", 1}}));
  EXPECT_FALSE(db->keepValueCounts("individus", "Nom", "comptes"));
}

TEST_F(ComptesValeurs, RefaitsQuandIlsSontIncomplets) {
  personne("A", "Martin");
  db->keepValueCounts("individus", "Nom", "comptes");
  // Written while they were not kept (another program dropped a trigger): made again from the rows.
  ASSERT_EQ(sqlite3_exec(db->handle(), "DROP TRIGGER comptes_ajout", nullptr, nullptr, nullptr), SQLITE_OK);
  personne("B", "Durand");
  EXPECT_TRUE(db->keepValueCounts("individus", "Nom", "comptes"));
  EXPECT_EQ(comptes(*db), (std::map<QString, qint64>{{"Durand", 1}, {"Martin", 1}}));
  personne("C", "Durand");
  EXPECT_EQ(comptes(*db), attendus(*db));
}

TEST_F(ComptesValeurs, RefaitsDepuisLIndexDeLaColonne) {
  // The column's index gives the spellings of one name mixed, in the order of their rows.
  db->createIndex("individus", {"Nom", {"Nom"}, false});
  const char* const noms[] = {"Martin", "MARTIN", "émile", "Martin", "Émile", "martin", "ÉMILE", "émile", "Martin"};
  int n = 0;
  for (const char* nom : noms) personne(QString::number(++n), Value(QString::fromUtf8(nom)));
  personne("X", Value());
  EXPECT_TRUE(db->keepValueCounts("individus", "Nom", "comptes"));
  EXPECT_EQ(comptes(*db), attendus(*db));
  EXPECT_EQ(comptes(*db)[QStringLiteral("Martin")], 3);
  // Written in the order of their bytes, as the engine's grouping writes them.
  QList<QByteArray> ordre;
  auto rs = db->openQuery("SELECT valeur FROM comptes ORDER BY rowid");
  for (; !rs->eof(); rs->moveNext()) ordre << rs->field(0).toString().toUtf8();
  QList<QByteArray> triees = ordre;
  std::sort(triees.begin(), triees.end());
  EXPECT_EQ(ordre, triees);
  EXPECT_EQ(ordre.size(), 6);
}
