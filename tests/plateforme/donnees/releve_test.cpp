// What the bases record of the rows their units of work write, told after each commit.
#include <set>

#include "base_test.h"
#include "plateforme/donnees/unit_of_work.h"

namespace {

using Clefs = std::set<QString>;

class Releve : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    acte("87001 M17800001", "M", Value("12/05/1780"), 1);
    acte("87001 M17800002", "M", Value("13/05/1780"), 2);
    personne("87001 M178000011", "FAURE", "Jean", 1, "87001 M17800001");
    ws.add(db);
    ws.recordKeys("actes", "clef");
    ws.recordKeys("individus", "codacte");
    ws.watch([this](const Changes& c) { notices.push_back(c); });
  }
  const TableChanges* table(size_t notice, const QString& nom) const {
    return notice < notices.size() ? notices[notice].table(db->path(), nom) : nullptr;
  }
  Workspace ws;
  std::vector<Changes> notices;
};

// A table dropped and made again (the counts of a column's values rebuilt once persons went) is named written whole:
// its rows went without the engine telling them one by one.
TEST_F(Releve, UneTableRefaiteEstNommeeEntiere) {
  db->rebuildValueCounts("individus", "Nom", "comptes");
  notices.clear();
  {
    UnitOfWork u(ws, "essai");
    db->pauseValueCounts("comptes");
    db->execute("DELETE FROM individus");
    db->rebuildValueCounts("individus", "Nom", "comptes");
    u.commit();
  }
  // (The rebuild before the unit is told once the next statement ends.)
  ASSERT_FALSE(notices.empty());
  const TableChanges* c = table(notices.size() - 1, "comptes");
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->whole);
}

TEST_F(Releve, UneUniteNommeLesLignesAjouteesReecritesEtRetirees) {
  {
    UnitOfWork u(ws, "essai");
    acte("87001 M17800003", "M", Value("14/05/1780"), 3);
    // A column given its own value is not rewritten, nor a row that keeps all of them.
    db->execute("UPDATE actes SET numero = numero");
    db->execute("UPDATE actes SET dateacte = ?, numero = numero WHERE Clef = ?", {"15/05/1780", "87001 M17800001"});
    db->execute("DELETE FROM actes WHERE Clef = ?", {"87001 M17800002"});
    auto rs = db->openTable("individus");
    rs->moveFirst();
    rs->edit();
    rs->setField("Nom", "FAURIE");
    rs->update();
    // Added then deleted: nothing; deleted then added again: rewritten.
    acte("87001 M17800009", "M", Value("16/05/1780"), 9);
    db->execute("DELETE FROM actes WHERE Clef = ?", {"87001 M17800009"});
    EXPECT_TRUE(notices.empty());
    u.commit();
  }
  ASSERT_EQ(notices.size(), 1u);
  const TableChanges* a = table(0, "ACTES");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->inserted, Clefs{"87001 M17800003"});
  EXPECT_EQ(a->updated, Clefs{"87001 M17800001"});
  EXPECT_EQ(a->deleted, Clefs{"87001 M17800002"});
  EXPECT_EQ(a->columns, Clefs{"dateacte"});
  EXPECT_EQ(a->rowColumns.size(), 1u);
  EXPECT_FALSE(a->whole);
  const TableChanges* i = table(0, "individus");
  ASSERT_TRUE(i);
  EXPECT_EQ(i->updated, Clefs{"87001 M17800001"});
  EXPECT_EQ(i->columns, Clefs{"nom"});
  EXPECT_FALSE(table(0, "lieux"));
}

// Each row rewritten keeps its own columns, through inner units and from one commit to the next.
TEST_F(Releve, ChaqueLigneReecriteGardeSesColonnes) {
  {
    UnitOfWork u(ws, "lignes");
    db->execute("UPDATE actes SET dateacte = ? WHERE Clef = ?", {"15/05/1780", "87001 M17800001"});
    db->execute("UPDATE actes SET Actif = ? WHERE Clef = ?", {"D", "87001 M17800002"});
    {
      UnitOfWork dedans(ws, "dedans");
      db->execute("UPDATE actes SET numero = 7 WHERE Clef = ?", {"87001 M17800002"});
      dedans.commit();
    }
    u.commit();
  }
  ASSERT_EQ(notices.size(), 1u);
  const TableChanges* a = table(0, "actes");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rowColumns.at("87001 M17800001"), Clefs{"dateacte"});
  EXPECT_EQ(a->rowColumns.at("87001 M17800002"), (Clefs{"actif", "numero"}));
  EXPECT_TRUE(a->rewrote("87001 M17800002", "Numero"));
  EXPECT_FALSE(a->rewrote("87001 M17800001", "numero"));
  // Deleted in one commit, added again in the next: any of its columns may differ.
  db->execute("DELETE FROM actes WHERE Clef = ?", {"87001 M17800001"});
  acte("87001 M17800001", "M", Value("12/05/1780"), 1);
  ASSERT_EQ(notices.size(), 3u);
  Changes tout = notices[0];
  tout.merge(notices[1]);
  tout.merge(notices[2]);
  const TableChanges* t = tout.table(db->path(), "actes");
  EXPECT_EQ(t->updated, (Clefs{"87001 M17800001", "87001 M17800002"}));
  EXPECT_TRUE(t->deleted.empty());
  EXPECT_TRUE(t->rewrote("87001 M17800001", "notes"));
  EXPECT_FALSE(t->rewrote("87001 M17800002", "notes"));
}

// A statement's rows are compared in the columns its SET names; what a trigger of the file writes besides, in the
// same row or in another table, is told as well.
TEST_F(Releve, CeQuUnDeclencheurEcritEnPlusEstDit) {
  db->executeNative(
      "CREATE TRIGGER notes_datees AFTER UPDATE OF dateacte ON actes BEGIN UPDATE actes SET comment = 'redatée' "
      "WHERE rowid = new.rowid; UPDATE individus SET prenom = 'Jacques' WHERE codacte = new.clef; END");
  {
    UnitOfWork u(ws, "lignes");
    db->execute("UPDATE [actes] SET [DateActe] = ?, numero = numero + 0 WHERE Clef = ?",
                {"15/05/1780", "87001 M17800001"});
    u.commit();
  }
  ASSERT_EQ(notices.size(), 1u);
  const TableChanges* a = table(0, "actes");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rowColumns.at("87001 M17800001"), (Clefs{"comment", "dateacte"}));
  const TableChanges* i = table(0, "individus");
  ASSERT_TRUE(i);
  EXPECT_EQ(i->rowColumns.at("87001 M17800001"), Clefs{"prenom"});
}

// Rows named by another row's key (a person by its act's) are named by their own key too, each with the columns
// written: a person of an act that the unit wrote, left alone, is not named; work undone names nothing.
TEST_F(Releve, LesLignesNommeesParUneAutreLeSontAussiParLaLeur) {
  ws.recordKeys("individus", "codacte", "ref");
  personne("87001 M178000012", "LAGE", "Marie", 2, "87001 M17800001");
  personne("87001 M178000013", "ROUX", "Anne", 3, "87001 M17800001");
  notices.clear();
  {
    UnitOfWork u(ws, "personnes");
    db->execute("UPDATE individus SET prenom = ? WHERE ref = ?", {"Pierre", "87001 M178000011"});
    db->execute("DELETE FROM individus WHERE ref = ?", {"87001 M178000012"});
    personne("87001 M178000014", "MAS", "Paul", 4, "87001 M17800001");
    {
      UnitOfWork defaite(ws, "défaite");
      db->execute("UPDATE individus SET nom = ? WHERE ref = ?", {"X", "87001 M178000013"});
    }
    u.commit();
  }
  ASSERT_EQ(notices.size(), 1u);
  const TableChanges* i = table(0, "individus");
  ASSERT_TRUE(i);
  EXPECT_EQ(i->updated, Clefs{"87001 M17800001"});
  ASSERT_EQ(i->ownRows.size(), 3u);
  EXPECT_EQ(i->ownRows.at("87001 M178000011"), Clefs{"prenom"});
  // Deleted or added: every column, under one name.
  EXPECT_EQ(i->ownRows.at("87001 M178000012"), Clefs{"*"});
  EXPECT_EQ(i->ownRows.at("87001 M178000014"), Clefs{"*"});
  EXPECT_TRUE(i->ownRewrote("87001 M178000014", "ref"));
  EXPECT_TRUE(i->ownRewrote("87001 M178000012", "NOM"));
  EXPECT_FALSE(i->ownRewrote("87001 M178000011", "nom"));
  EXPECT_FALSE(i->ownRows.count("87001 M178000013"));
  // Across commits, the rows of each join.
  db->execute("UPDATE individus SET comment = ? WHERE ref = ?", {"vu", "87001 M178000011"});
  Changes tout = notices[0];
  tout.merge(notices.at(1));
  EXPECT_EQ(tout.table(db->path(), "individus")->ownRows.at("87001 M178000011"), (Clefs{"comment", "prenom"}));
  // The acts, named by their own key, have none.
  EXPECT_TRUE(table(0, "actes") == nullptr || table(0, "actes")->ownRows.empty());
}

TEST_F(Releve, CeQuiEstAnnuleNEstPasDit) {
  {
    UnitOfWork u(ws, "annulee");
    acte("87001 M17800003", "M", Value("14/05/1780"), 3);
  }
  EXPECT_TRUE(notices.empty());
  {
    UnitOfWork u(ws, "dehors");
    acte("87001 M17800004", "M", Value("14/05/1780"), 4);
    {
      UnitOfWork dedans(ws, "dedans");  // its part undone alone
      db->execute("DELETE FROM actes WHERE Clef = ?", {"87001 M17800001"});
    }
    u.commit();
    EXPECT_EQ(u.changes().table(db->path(), "actes")->inserted, Clefs{"87001 M17800004"});
  }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(table(0, "actes")->inserted, Clefs{"87001 M17800004"});
  EXPECT_TRUE(table(0, "actes")->deleted.empty());
}

// Before a box: what is made durable is told then; what is undone after is not.
TEST_F(Releve, UnEngagementAnticipeDitCeQuIlRendDurable) {
  {
    UnitOfWork u(ws, "boite");
    acte("87001 M17800003", "M", Value("14/05/1780"), 3);
    EXPECT_TRUE(u.commitSoFar());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(table(0, "actes")->inserted, Clefs{"87001 M17800003"});
    db->execute("DELETE FROM actes WHERE Clef = ?", {"87001 M17800003"});
    EXPECT_TRUE(u.changes().table(db->path(), "actes")->deleted.empty());
  }
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(colonne("SELECT Clef FROM actes WHERE Clef = '87001 M17800003'").size(), 1);
}

// A statement outside any unit is told at once; a table of many rows counts as written whole.
TEST_F(Releve, HorsUniteEtTableEntiere) {
  db->execute("UPDATE actes SET Actif = ? WHERE Clef = ?", {"D", "87001 M17800002"});
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(table(0, "actes")->updated, Clefs{"87001 M17800002"});
  EXPECT_EQ(table(0, "actes")->columns, Clefs{"actif"});
  {
    UnitOfWork u(ws, "passe");
    db->executeNative(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO lieux (code, codecom, libelle) SELECT i, '87001', 'x' FROM n");
    db->execute("DELETE FROM lieux WHERE code = 1");
    u.commit();
  }
  ASSERT_EQ(notices.size(), 2u);
  ASSERT_TRUE(table(1, "lieux"));
  EXPECT_TRUE(table(1, "lieux")->whole);
  EXPECT_TRUE(table(1, "lieux")->rewrote("libelle"));
  EXPECT_FALSE(table(1, "actes"));
}

}  // namespace
