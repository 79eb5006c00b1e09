// Units of work beside another program that reads the file (the sqlite3 shell, a process of its own, in a read
// transaction): a unit that changed nothing of the file ends without a commit the reader could refuse, whatever
// write lock it took; one that changed it still waits for the reader and, refused, leaves the file as it was.
#include <sqlite3.h>

#include <functional>

#include "commun/autre_programme.h"
#include "commun/dossier_temp.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/unit_of_work.h"

namespace {

struct Unite {
  const char* nom;
  std::function<void(Database&)> fait;
  bool ecrit;  // it changes the file
};

}  // namespace

TEST(Lecteur, UneUniteQuiNeChangeRienFinitACoteDUnLecteur) {
  const Unite unites[] = {
      {"lue", [](Database& b) { b.scalar("SELECT Count(*) FROM actes"); }, false},
      {"tenue", [](Database& b) { b.holdForWriting(); }, false},
      {"lue puis tenue",
       [](Database& b) {
         b.scalar("SELECT Count(*) FROM actes");
         b.holdForWriting();
       },
       false},
      {"rien de trouve", [](Database& b) { b.execute("UPDATE actes SET nom = 'x' WHERE numero = 99"); }, false},
      {"table temporaire",
       [](Database& b) {
         auto t = b.attachTemporary("brouillon");
         t->createTable("lignes", {{"nom", FieldType::Text, 40}});
         for (const char* nom : {"un", "deux"}) t->execute("INSERT INTO lignes (nom) VALUES (?)", {Value(nom)});
         EXPECT_EQ(t->scalar("SELECT Count(*) FROM lignes").toLong(), 2);
         t->close();
       },
       false},
      {"ecrite", [](Database& b) { b.execute("UPDATE actes SET nom = 'x' WHERE numero = 1"); }, true},
  };
  for (const Unite& u : unites) {
    SCOPED_TRACE(u.nom);
    DossierTemporaire dossier;
    {
      auto b = Database::create(dossier("releves.mdb"));
      b->createTable("actes", {{"numero", FieldType::Long}, {"nom", FieldType::Text, 40}});
      b->execute("INSERT INTO actes (numero, nom) VALUES (1, 'un')");
      b->execute("INSERT INTO actes (numero, nom) VALUES (2, 'deux')");
      b->close();
    }
    auto base = Database::open(dossier("releves.mdb"));
    AutreProgramme autre(dossier("releves.mdb"));
    ASSERT_EQ(autre.execute("BEGIN; SELECT count(*) FROM actes;"), "2");
    sqlite3_busy_timeout(base->handle(), 0);  // a commit that waits for the reader fails at once
    const FileStamp avant = Database::fileStamp(dossier("releves.mdb"));
    bool refusee = false;
    try {
      UnitOfWork unite("Btn_Click", {base});
      u.fait(*base);
      unite.commit();
    } catch (const DbError& e) {
      refusee = true;
      EXPECT_EQ(e.kind(), DbError::Kind::Busy) << e.message().toStdString();
    }
    EXPECT_EQ(refusee, u.ecrit);
    EXPECT_EQ(Database::fileStamp(dossier("releves.mdb")), avant);
    EXPECT_EQ(autre.execute("COMMIT;"), "");
    // Alone again, the same unit goes through, and what it wrote is durable.
    sqlite3_busy_timeout(base->handle(), 5000);
    {
      UnitOfWork unite("Btn_Click", {base});
      u.fait(*base);
      unite.commit();
    }
    EXPECT_EQ(autre.execute("SELECT nom FROM actes WHERE numero = 1;"), u.ecrit ? "x" : "un");
    base->close();
  }
}
