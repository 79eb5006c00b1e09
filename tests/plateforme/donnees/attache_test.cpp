// A second file on the same connection: its tables as a base of their own, and writes to both files
// committed together, even when the program is killed in the middle of the commit.
#include <sqlite3.h>

#include <QFile>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>

#include "base_test.h"
#include "commun/panne_disque.h"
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

// A failure on the attached file names that file, not the one it is attached to: a statement of the
// attached base, a copy of rows into it, and a commit of the two files.
TEST_F(Attache, UneErreurDuFichierAttacheLeNomme) {
  auto entraide = locale->attach(dossier("19000.mdb"));
  sqlite3* autre = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(dossier("19000.mdb")).constData(), &autre), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(autre, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(locale->handle(), 0);  // no waiting in a test
  const QString attendu =
      "Erreur de la base de données « " + dossier("19000.mdb") + " » : la base est occupée par un autre programme.";
  auto echec = [&](const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::Busy);
      EXPECT_TRUE(e.message().startsWith(attendu)) << e.message().toStdString();
      EXPECT_FALSE(e.message().contains("releves.mdb")) << e.message().toStdString();
    }
  };
  echec([&] { entraide->execute("INSERT INTO actes (Clef, numero) VALUES ('19000N0001', 1)"); });
  echec([&] { locale->copyRows("actes", *entraide); });
  // Held for reading only: the two files are written, the commit cannot take the second.
  sqlite3_exec(autre, "ROLLBACK; BEGIN; SELECT count(*) FROM actes", nullptr, nullptr, nullptr);
  ASSERT_EQ(sqlite3_exec(autre, "SELECT count(*) FROM actes", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    UnitOfWork u("deplace_acte", {locale});
    locale->moveRows("actes", *entraide, "Clef = '23001N0001'");
    u.commit();
    ADD_FAILURE() << "no error";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().startsWith("Erreur des bases de données « " + dossier("releves.mdb") + " » et « " +
                                       dossier("19000.mdb") + " » : la base est occupée par un autre programme."))
        << e.message().toStdString();
  }
  sqlite3_exec(autre, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(autre);
  EXPECT_EQ(compte(*locale), 3);
  EXPECT_EQ(compte(*entraide), 0);
}

// A copy refused for a key written twice names that key among the rows copied: one the target holds
// already (its letters' case aside), or one that two rows copied would both write.
TEST_F(Attache, UneCopieEnDoubleNommeSaCle) {
  auto entraide = locale->attach(dossier("19000.mdb"));
  for (int i = 1; i <= 200; ++i)
    entraide->execute("INSERT INTO actes (Clef, numero) VALUES (?, ?)",
                      {QString("19000N%1").arg(i, 4, 10, QChar('0')), i});
  entraide->execute("INSERT INTO actes (Clef, numero) VALUES ('23001n0002', 2)");
  struct Cas {
    const char* nom;
    std::function<void()> copie;
    QString cle;
  };
  const Cas cas[] = {
      {"déjà dans la base", [&] { locale->copyRows("actes", *entraide); }, "23001N0002"},
      {"deux fois dans la copie",
       [&] {
         locale->copyRows("actes", *entraide, "numero >= ?", {2}, {{"Clef", "?", {"23001N0009"}}});
       },
       "23001N0009"},
  };
  for (const Cas& c : cas) {
    try {
      c.copie();
      ADD_FAILURE() << c.nom;
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey) << c.nom;
      EXPECT_TRUE(e.message().startsWith(
          "Les modifications n'ont pas été effectuées car elles créeraient des doublons dans l'index ou la clé "
          "primaire : la table actes de la base « " +
          dossier("19000.mdb") + " » a déjà une ligne de même Clef « " + c.cle +
          " » (index « PrimaryKey »).\nDétail : "))
          << c.nom << " : " << e.message().toStdString();
    }
  }
  EXPECT_EQ(compte(*entraide), 201);
  EXPECT_EQ(compte(*locale), 3);
}

// A base only read: the engine refuses every write to it, naming it, whether it is attached or open on its
// own, and the file stays as it was to the byte; its rows are still read and copied from.
TEST_F(Attache, UneBaseSeulementLueRefuseToutEcriture) {
  const QByteArray avant = contenu_fichier(dossier("19000.mdb"));
  auto refuse = [&](const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::ReadOnly) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(dossier("19000.mdb"))) << e.message().toStdString();
    }
  };
  auto lue = locale->attach(dossier("19000.mdb"), Database::Access::ReadOnly);
  EXPECT_TRUE(lue->isReadOnly());
  EXPECT_FALSE(locale->isReadOnly());
  refuse([&] { locale->copyRows("actes", *lue); });
  refuse([&] { lue->execute("DELETE * FROM actes"); });
  refuse([&] { lue->createIndex("actes", {"nom", {"nom"}, false}); });
  locale->execute("DELETE * FROM actes");
  lue->close();
  auto seule = Database::open(dossier("19000.mdb"), Database::Access::ReadOnly);
  EXPECT_TRUE(seule->isReadOnly());
  refuse([&] { seule->execute("INSERT INTO actes (Clef, numero) VALUES ('19000N0001', 1)"); });
  EXPECT_EQ(compte(*seule), 0);
  seule->close();
  EXPECT_EQ(contenu_fichier(dossier("19000.mdb")), avant);
}

// Dropping what the main file holds never reaches an object of the same name in an attached file: the
// engine looks for an unqualified name in every file of the connection.
TEST_F(Attache, CeQueLaBasePrincipaleRetireNeTouchePasLaBaseAttachee) {
  for (const QString& nom : {dossier("releves.mdb"), dossier("19000.mdb")}) {
    auto b = nom == dossier("releves.mdb") ? locale : Database::open(nom);
    b->rebuildValueCounts("actes", "nom", "comptes");
    b->keepIndex("actes", "par_nom", "nom COLLATE NOCASE");
    if (b != locale) b->close();
  }
  const QByteArray avant = contenu_fichier(dossier("19000.mdb"));
  auto autre = locale->attach(dossier("19000.mdb"));
  locale->pauseValueCounts("comptes");
  EXPECT_TRUE(locale->keepValueCounts("actes", "nom", "comptes"));  // the table, its index, its triggers again
  locale->keepIndex("actes", "par_nom", "nom COLLATE BINARY");
  locale->pauseValueCounts("comptes");
  locale->dropIndex("actes", "par_nom");
  EXPECT_TRUE(autre->valueCountsRight("actes", "nom", "comptes", Database::CountsCheck::Rows));
  autre->close();
  EXPECT_EQ(contenu_fichier(dossier("19000.mdb")), avant);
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

// --- Units inside units --------------------------------------------------------------------------

TEST_F(Attache, UneUniteInterieureNeRendRienDurableAvantLExterieure) {
  Workspace ws;
  ws.add(locale);
  auto entraide = locale->attach(dossier("19000.mdb"));  // before the first write
  try {
    UnitOfWork action(ws, "Btnok_Click");
    locale->execute("DELETE * FROM actes WHERE numero = 1");
    {
      UnitOfWork deplace("deplace_acte", {locale});
      locale->moveRows("actes", *entraide, "numero = 2");
      deplace.commit();  // its part is done, nothing durable yet
    }
    {
      UnitOfWork partie("partie", {locale});
      entraide->execute("INSERT INTO actes (Clef, numero) VALUES ('19000N0009', 9)");
    }  // not committed: its part alone is undone
    EXPECT_EQ(compte(*entraide), 1);
    EXPECT_EQ(compte(*locale), 1);
    throw std::runtime_error("panne");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(compte(*locale), 3);
  EXPECT_EQ(compte(*entraide), 0);
  EXPECT_FALSE(locale->inTransaction());

  // The same with a commit: both files together.
  {
    UnitOfWork action(ws, "Btnok_Click");
    UnitOfWork deplace("deplace_acte", {locale});
    locale->moveRows("actes", *entraide, "numero = 2");
    deplace.commit();
    action.commit();
  }
  entraide->close();
  locale->close();
  locale = Database::open(dossier("releves.mdb"));
  EXPECT_EQ(compte(*locale), 2);
  auto e = Database::open(dossier("19000.mdb"));
  EXPECT_EQ(compte(*e), 1);
}

// A part undone back to where the action had written nothing leaves the file as it was, its header
// included; once the action has written, its writes stay.
TEST_F(Attache, UnePartieAnnuleeSansEcritureAvantLaisseLeFichierIntact) {
  Workspace ws;
  ws.add(locale);
  const auto partie_refusee = [this] {
    EXPECT_THROW(locale->runAtomically([this] {
      locale->execute("DELETE * FROM actes");
      throw std::runtime_error("refus");
    }),
                 std::runtime_error);
  };
  const QByteArray avant = contenu_fichier(dossier("releves.mdb"));
  {
    UnitOfWork action(ws, "Btnextraire_Click");
    partie_refusee();
    EXPECT_EQ(compte(*locale), 3);
    // The action goes on in a transaction of its own and may still write.
    EXPECT_EQ(locale->scalar("SELECT nom FROM actes WHERE numero = 1").toString(), "local 1");
    action.commit();
  }
  EXPECT_EQ(contenu_fichier(dossier("releves.mdb")), avant);
  {
    UnitOfWork action(ws, "Btnextraire_Click");
    locale->execute("DELETE * FROM actes WHERE numero = 1");
    partie_refusee();
    locale->execute("UPDATE actes SET nom = 'deux' WHERE numero = 2");
    action.commit();
  }
  EXPECT_EQ(compte(*locale), 2);
  EXPECT_EQ(locale->scalar("SELECT nom FROM actes WHERE numero = 2").toString(), "deux");
  {
    UnitOfWork action(ws, "Btnextraire_Click");
    partie_refusee();
    locale->execute("DELETE * FROM actes WHERE numero = 2");
    action.commit();
  }
  EXPECT_EQ(compte(*locale), 1);
}

TEST_F(Attache, AttacherApresUneEcritureEstRefuse) {
  Workspace ws;
  ws.add(locale);
  {
    UnitOfWork action(ws, "Btnok_Click");
    EXPECT_EQ(compte(*locale), 3);  // read only so far: the file joins the unit
    auto entraide = locale->attach(dossier("19000.mdb"));
    locale->execute("DELETE * FROM actes WHERE numero = 1");
    EXPECT_THROW(locale->attach(dossier("19000.mdb")), std::logic_error);
    {
      UnitOfWork interieure("interieure", {locale});  // nor inside an inner unit
      EXPECT_THROW(locale->attach(dossier("19000.mdb")), std::logic_error);
    }
    EXPECT_TRUE(locale->inTransaction()) << "the refusal committed nothing";
    locale->moveRows("actes", *entraide, "numero = 2");
  }  // not committed
  EXPECT_EQ(compte(*locale), 3);
  auto e = Database::open(dossier("19000.mdb"));
  EXPECT_EQ(compte(*e), 0);
}

// Another connection of the program on the attached file: one that has only read it in the action lets
// go of the file (the writes through the attach wait for no lock of the program's own); one that has
// written keeps its unit, never committed behind its back.
TEST_F(Attache, UneAutreConnexionQuiALuLeFichierLeLacheCelleQuiAEcritLeGarde) {
  auto ecrivain = Database::open(dossier("releves.mdb"));
  {
    UnitOfWork u("ecriture", {ecrivain});
    ecrivain->execute("UPDATE actes SET nom = 'écrit' WHERE numero = 3");
    auto autre = Database::open(dossier("19000.mdb"));
    autre->attach(dossier("releves.mdb"));
    EXPECT_EQ(sqlite3_txn_state(ecrivain->handle(), nullptr), SQLITE_TXN_WRITE);
    autre->close();
  }  // not committed
  EXPECT_EQ(compte(*locale, "nom = 'écrit'"), 0);
  ecrivain->close();

  auto generale = Database::open(dossier("19000.mdb"));
  generale->execute("INSERT INTO actes (Clef, numero, nom) VALUES (?, ?, ?)", {"19000N0009", 9, "général"});
  Workspace ws;
  ws.add(locale);
  ws.add(generale);
  {
    UnitOfWork action(ws, "Btnremplacer_Click");
    EXPECT_EQ(compte(*generale), 1);  // its shared lock on the file
    auto attachee = locale->attach(dossier("19000.mdb"));
    EXPECT_EQ(sqlite3_txn_state(generale->handle(), nullptr), SQLITE_TXN_NONE);
    EXPECT_TRUE(generale->inTransaction()) << "its unit goes on";
    sqlite3* tiers = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dossier("19000.mdb")).constData(), &tiers), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(tiers, "BEGIN EXCLUSIVE; ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK)
        << "no lock left on the file";
    sqlite3_close(tiers);
    locale->moveRows("actes", *attachee, "numero = 1");
  }  // not committed: neither file changed
  EXPECT_EQ(compte(*generale), 1);
  EXPECT_EQ(compte(*locale), 3);
  generale->close();
}

TEST_F(Attache, UnBoxAuMilieuRendDurableCeQuiPrecedeEtGardeLesNiveaux) {
  Workspace ws;
  ws.add(locale);
  auto entraide = locale->attach(dossier("19000.mdb"));
  {
    UnitOfWork action(ws, "Btnok_Click");
    UnitOfWork interieure("interieure", {locale});
    locale->moveRows("actes", *entraide, "numero = 1");
    EXPECT_TRUE(action.commitSoFar());
    EXPECT_TRUE(action.partlyCommitted());
    locale->moveRows("actes", *entraide, "numero = 2");
  }  // the inner unit and the action end uncommitted: what followed the box is undone
  EXPECT_EQ(compte(*locale), 2);
  EXPECT_EQ(compte(*entraide), 1);
}

// --- A disk that fills up during a commit on two files -------------------------------------------

// A copy of a file without its journal, as someone copying or sending it would have it.
bool entier_seul(const QString& chemin, const QString& copie, qint64 actes) {
  QFile::remove(copie);
  if (!QFile::copy(chemin, copie)) return false;
  auto b = Database::open(copie);
  const bool ok = b->scalar("PRAGMA integrity_check").toString() == "ok" &&
                  b->scalar("SELECT Count(*) FROM actes").toLong() == actes;
  b->close();
  return ok;
}

TEST_F(Attache, DisquePleinAuCommitChaqueFichierResteEntierSeul) {
  // Enough rows that the moves need new pages in both files.
  {
    UnitOfWork u("remplit", {locale});
    for (int i = 10; i < 400; ++i)
      locale->execute("INSERT INTO actes (Clef, numero, nom) VALUES (?, ?, ?)",
                      {QString("23001N%1").arg(i, 4, 10, QChar('0')), i, QString(40, QChar('x'))});
    u.commit();
  }
  locale->close();
  const QString l = dossier("releves.mdb"), e = dossier("19000.mdb");
  const QString sl = dossier("sauve-l.mdb"), se = dossier("sauve-e.mdb");
  QFile::copy(l, sl);
  QFile::copy(e, se);
  long k = 0;
  auto transfert = [&] {
    auto b = Database::open(l);
    auto g = b->attach(e);
    // Recordsets open on the connection, as the program keeps its tables open.
    auto t = b->openTable("actes");
    auto q = g->openQuery("SELECT * FROM actes");
    try {
      UnitOfWork u("Btnajout_Click", {b});
      b->moveRows("actes", *g, "");
      g->execute("INSERT INTO actes (Clef, numero) VALUES ('19000N0001', 1)");
      u.commit();
    } catch (const DbError& err) {
      // As the message shows, the connection still open: no journal left beside either file, and each
      // file alone is as before.
      EXPECT_EQ(err.kind(), DbError::Kind::DiskFull) << k << ": " << err.message().toStdString();
      EXPECT_TRUE(err.message().contains("disque est plein")) << err.message().toStdString();
      EXPECT_FALSE(QFile::exists(l + "-journal")) << k;
      EXPECT_FALSE(QFile::exists(e + "-journal")) << k;
      EXPECT_TRUE(entier_seul(l, dossier("seule-l.mdb"), 393)) << "local, full at " << k;
      EXPECT_TRUE(entier_seul(e, dossier("seule-e.mdb"), 0)) << "mutual-help, full at " << k;
      throw;
    }
  };
  panne_disque::installe();
  panne_disque::remise_a_zero();
  transfert();
  const long n = panne_disque::operations();
  ASSERT_GT(n, 4);
  int pleins = 0;
  for (k = 1; k <= n; ++k) {
    for (auto [de, vers] : {std::pair{sl, l}, std::pair{se, e}}) {
      QFile::remove(vers);
      QFile::copy(de, vers);
    }
    panne_disque::remise_a_zero();
    panne_disque::plein_a(k);
    try {
      transfert();
    } catch (const DbError&) {
      ++pleins;
    }
    panne_disque::remise_a_zero();
  }
  EXPECT_GT(pleins, 0);
}

// --- A kill in the middle of a commit on two files ----------------------------------------------

TEST_F(Attache, TueEntreLesEcrituresDesDeuxFichiersLesDeuxRestentCommeAvant) {
  locale->close();
  locale.reset();
  const QByteArray avantLocale = [&] {
    QFile f(dossier("releves.mdb"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // The child moves the acts into the mutual-help file in one commit, and dies at its first write to a
  // second database file once a first one has been written: one file has its pages, the other not yet.
  const auto fin = panne_disque::dans_un_enfant(0, [&](const panne_disque::Annonce&) {
    std::string premier;
    panne_disque::observe([&](const panne_disque::Operation& op) {
      if (op.genre != panne_disque::Genre::Ecriture || !op.base) return;
      if (premier.empty())
        premier = op.fichier;
      else if (premier != op.fichier)
        raise(SIGKILL);
    });
    auto b = Database::open(dossier("releves.mdb"));
    auto e = b->attach(dossier("19000.mdb"));
    UnitOfWork u("Btnenvoi_Click", {b});
    b->moveRows("actes", *e, "");
    u.commit();
  });
  ASSERT_TRUE(fin.tue) << "the commit went through: the kill never came (status " << fin.statut << ")";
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
