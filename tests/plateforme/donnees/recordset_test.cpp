// Table recordsets (live, index order, seek) and query recordsets (keyset fixed at first read).
#include "base_test.h"
#include "plateforme/donnees/interne.h"

using Recordsets = BaseTest;

// Walks a query while every row met is changed so that it no longer fits the query's filter, order
// or key. A recordset that ran its query again during the walk would skip or repeat rows.
TEST_F(Recordsets, RequeteEditeeEnMarcheGardeSesLignesEtLeurOrdre) {
  db->begin();
  for (int i = 0; i < 150; ++i)
    personne(QString("R%1").arg(i, 3, 10, QChar('0')), QString("nom%1").arg(i % 7), Value(), 1, Value(),
             i % 3 ? Value("note") : Value(""));
  // Editing the ORDER BY column, the WHERE column and the key: each row once, in the order of the opening.
  auto rs = db->openQuery("SELECT * FROM individus WHERE comment<>'' ORDER BY nom");
  // Collects each ref as it was before its own edit, to show afterwards that no row came twice.
  QStringList vus;
  QString precedent;
  for (; !rs->eof(); rs->moveNext()) {
    const QString nom = rs->text("Nom");
    // An empty precedent lets the first row pass. Later, a row already renamed aaa and met again
    // would break the order.
    EXPECT_LE(precedent, nom);
    precedent = nom;
    vus << rs->text("ref");
    rs->edit();
    // The row stops meeting the WHERE as soon as this is saved, yet the walk must go on from it.
    rs->setField("comment", "");
    rs->setField("Nom", "aaa");
    // The key itself changes, so the recordset can't rely on ref to find its place again.
    rs->setField("ref", "Z" + rs->text("ref"));
    rs->update();
  }
  db->commit();
  // Of 150 rows, the 50 whose number divides by 3 have no note, which leaves 100.
  EXPECT_EQ(vus.size(), 100);
  vus.removeDuplicates();
  EXPECT_EQ(vus.size(), 100);
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE comment<>''").toLong(), 0);
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE ref LIKE 'Z*'").toLong(), 100);
}

// The set of rows is fixed at the first read and not at the opening: A1, added between the two, is
// seen, while A2, added after eof was asked, is not.
TEST_F(Recordsets, RequeteOuverteSansLectureVoitLesEcrituresAnterieuresALaPremiereLecture) {
  auto rs = db->openQuery("SELECT * FROM individus ORDER BY ref");
  personne("A1", "x");
  // This call is the first read, the one that fixes the rows.
  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->text("ref"), "A1");
  personne("A2", "y");  // after the first read: not in the keyset
  EXPECT_EQ(compte(rs), 1);
  // A row deleted elsewhere is skipped, without error.
  personne("A3", "z");
  auto rs2 = db->openQuery("SELECT * FROM individus ORDER BY ref");
  EXPECT_EQ(compte(rs2), 3);
  db->execute("DELETE FROM individus WHERE ref = ?", {"A2"});
  // The same recordset is walked a second time: its keyset still holds three rows, but the deleted
  // one is passed over.
  EXPECT_EQ(compte(rs2), 2);
}

// A query on one table accepts new rows even when it is empty, while a join or a grouping can be
// read but not changed.
TEST_F(Recordsets, AjoutParUneRequeteEtLectureSeuleDesJointuresEtAgregats) {
  auto rs = db->openQuery("SELECT * FROM individus WHERE Typindiv = 5 ORDER BY nom");
  EXPECT_TRUE(rs->bof() && rs->eof());
  rs->addNew();
  rs->setField("ref", "N1");
  rs->setField("Typindiv", 2);  // need not meet the WHERE
  rs->update();
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE ref = 'N1'").toLong(), 1);
  // The new row has joined this recordset although its Typindiv of 2 does not meet the WHERE.
  rs->moveFirst();
  EXPECT_EQ(rs->text("ref"), "N1");

  acte("A1", "N", "01/02/1800", 1);
  personne("P1", "Martin", "Jean", 1, "A1");
  auto j = db->openQuery(
      "SELECT individus.Nom, actes.comment, individus.comment FROM individus INNER JOIN actes ON individus.codacte = "
      "actes.Clef");
  ASSERT_FALSE(j->eof());
  EXPECT_EQ(j->text("nom"), "Martin");
  // The two columns named comment, one from each table, both keep their place.
  EXPECT_EQ(j->fieldCount(), 3);
  EXPECT_THROW(j->edit(), DbError);
  auto g = db->openQuery(
      "SELECT actes.typeacte, Count(actes.Clef) AS Nbactes From actes GROUP BY actes.typeacte HAVING "
      "actes.typeacte='n'");
  ASSERT_FALSE(g->eof());
  EXPECT_EQ(g->field("NBACTES").toLong(), 1);
  EXPECT_TRUE(g->hasField("nbactes"));
  EXPECT_FALSE(g->hasField("autre"));
  // Caught by hand to check the kind of error and not just that one was thrown; FAIL ends the test
  // if addNew is accepted.
  try {
    g->addNew();
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::NotUpdatable);
  }
}

// A table recordset keeps no fixed list of rows: each move looks at the table as it is now, so
// rows added or deleted by SQL show at once.
TEST_F(Recordsets, TableVivanteApresSqlEtDeleteEtoile) {
  auto t = db->openTable("individus");
  EXPECT_TRUE(t->bof() && t->eof());
  personne("B", "b");
  personne("A", "a");
  EXPECT_EQ(compte(t), 2);
  t->moveFirst();
  EXPECT_EQ(t->text("ref"), "A");  // index order
  // AB falls between A, the current row, and B in the index, so the next move must land on it.
  personne("AB", "ab");
  t->moveNext();
  EXPECT_EQ(t->text("ref"), "AB");  // seen without reopening
  db->execute("DELETE * FROM individus");
  // The recordset stays usable on an emptied table: it reports eof and still takes a new row.
  t->moveFirst();
  EXPECT_TRUE(t->eof());
  t->addNew();
  t->setField("ref", "C");
  t->update();
  EXPECT_EQ(compte(t), 1);
  // Walking backwards, and past both ends.
  personne("D", "d");
  t->moveLast();
  EXPECT_EQ(t->text("ref"), "D");
  t->movePrevious();
  EXPECT_EQ(t->text("ref"), "C");
  // Going back from the first row reaches bof without an error, and the next forward move returns
  // to that first row.
  t->movePrevious();
  EXPECT_TRUE(t->bof());
  t->moveNext();
  EXPECT_EQ(t->text("ref"), "C");
}

// Seeks on a one-column index, then on both columns of codelib, then on only the first of them,
// changing index on the same open recordset.
TEST_F(Recordsets, SeekSurUneEtDeuxColonnesEtChangementIndex) {
  const char* lieux[][3] = {
      {"3", "19000", "Assistance"}, {"1", "19000", "école"}, {"2", "19001", "Assistance"}, {"4", "19000", "Bourg"}};
  for (auto& l : lieux)
    db->execute("INSERT INTO lieux VALUES (?, ?, ?)", {QString(l[0]), QString(l[1]), QString(l[2])});
  auto t = db->openTable("lieux", "primarykey");
  // The index name is found whatever its case, and index() gives back the declared spelling.
  EXPECT_EQ(t->index(), "PrimaryKey");
  t->seek("=", {Value(2)});
  ASSERT_FALSE(t->noMatch());
  EXPECT_EQ(t->text("libelle"), "Assistance");
  t->seek("=", {Value("3")});  // a text key on a number index converts
  EXPECT_FALSE(t->noMatch());
  t->setIndex("codelib");
  struct Cas {
    const char* com;
    const char* lib;
    // Code of the row expected, or -1 when the seek must find nothing.
    qint64 code;
  };
  // Case is ignored, accented capitals included, so ÉCOLE finds école. Accents are not: ecole
  // finds nothing.
  const Cas cas[] = {{"19000", "ASSISTANCE", 3},
                     {"19001", "assistance", 2},
                     {"19000", "ÉCOLE", 1},
                     {"19000", "ecole", -1},
                     {"19002", "Bourg", -1}};
  for (const Cas& c : cas) {
    t->seek("=", {c.com, c.lib});
    EXPECT_EQ(t->noMatch(), c.code < 0) << c.lib;
    if (c.code >= 0) {
      EXPECT_EQ(t->field("code").toLong(), c.code) << c.lib;
    }
  }
  // For 19000 the index order is Assistance (3), Bourg (4), école (1), so the seek lands on 3 and
  // the next move on 4.
  t->seek("=", {"19000"});  // first of the index order on a prefix
  EXPECT_EQ(t->field("code").toLong(), 3);
  t->moveNext();
  EXPECT_EQ(t->field("code").toLong(), 4);
  t->setIndex("PrimaryKey");
  t->moveFirst();
  // Back on the primary key, the rows run by code again.
  EXPECT_EQ(t->field("code").toLong(), 1);
  EXPECT_THROW(t->setIndex("absent"), DbError);
  auto physique = db->openTable("lieux", "");
  // Code 3 was inserted first, so this order follows neither the code nor the label.
  EXPECT_EQ(physique->field("code").toLong(), 3);
}

// An edit is saved only by update: any move or seek before it drops the pending values silently.
// Errors must leave the recordset usable.
TEST_F(Recordsets, MouvementAbandonneEditionEtErreurs) {
  personne("A", "a");
  personne("B", "b");
  auto t = db->openTable("individus");
  t->addNew();
  t->setField("ref", "X");
  t->moveNext();  // the pending row goes
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus").toLong(), 2);
  t->edit();
  t->setField("Nom", "changé");
  // A seek drops the pending edit just as a move does, so the changed name never reaches the
  // table.
  t->seek("=", {"A"});
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom = 'changé'").toLong(), 0);
  // A failed seek leaves no current row, so the edit below has nothing to work on and must be
  // refused.
  t->seek("=", {"absent"});
  EXPECT_TRUE(t->noMatch());
  try {
    t->edit();
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::NoCurrentRow);
  }
  // Duplicate key: catchable, nothing changes, the recordset goes on.
  t->seek("=", {"B"});
  t->edit();
  // Keys ignore case, so a collides with the existing row A.
  t->setField("ref", "a");
  try {
    t->update();
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
    // The message quotes the refused key as it was typed, in lower case.
    EXPECT_TRUE(e.message().contains(QStringLiteral("a déjà une ligne de même ref « a » (index « ")))
        << e.message().toStdString();
  }
  // Drops the refused value; the current row then shows its stored ref again.
  t->cancelUpdate();
  EXPECT_EQ(t->text("ref"), "B");
  t->remove();
  // After a removal there is no current row until the next move.
  EXPECT_THROW(t->field("ref"), DbError);
  t->moveFirst();
  EXPECT_EQ(compte(t), 1);
  t->close();
  EXPECT_THROW(t->moveFirst(), DbError);
}

// A column can be reached by name, alias or position, even when the select list repeats it.
TEST_F(Recordsets, ChampsParNomAliasEtPosition) {
  acte("A1", "N", "03/02/1800", 7, "D");
  auto rs = db->openQuery(
      "SELECT actes.*, CDate([dateacte]) AS Expr1, actes.Numero, actes.typeacte, actes.[Actif] From actes Where "
      "(((actes.Typeacte) = 'n') And ((actes.[Actif]) Is Null)) Or (((actes.Typeacte) = 'N') And ((actes.[Actif]) <> "
      "'X'))ORDER BY CDate([dateacte]), actes.Numero");
  ASSERT_FALSE(rs->eof());
  // The star brings the 8 columns of actes at positions 0 to 7, then come Expr1 at 8, Numero at 9,
  // typeacte at 10 and Actif at 11.
  EXPECT_EQ(rs->fieldCount(), 12);
  EXPECT_EQ(rs->text("expr1"), "03/02/1800");
  EXPECT_EQ(rs->field("NUMERO").toLong(), 7);
  EXPECT_EQ(rs->field(9).toLong(), 7);
  EXPECT_EQ(rs->fieldName(0), "Clef");
  EXPECT_EQ(rs->fieldType(3), FieldType::Long);
  rs->edit();
  rs->setField(9, 8);  // the repeated column writes the table's column
  rs->update();
  // Both places of Numero, 3 and 9, show the new value after a write through only one of them.
  EXPECT_EQ(rs->field("numero").toLong(), 8);
  EXPECT_EQ(rs->field(3).toLong(), 8);
  // Expr1 is computed and has no table column to write to.
  EXPECT_THROW(rs->setField("Expr1", "x"), DbError);
}

// Null and empty text stay two different values, both when read through the recordset and in SQL
// conditions.
TEST_F(Recordsets, NullEtTexteVideDistincts) {
  personne("A", Value());
  personne("B", "");
  auto t = db->openTable("individus");
  EXPECT_TRUE(t->field("Nom").isNull());
  t->moveNext();
  EXPECT_FALSE(t->field("Nom").isNull());
  EXPECT_EQ(t->field("Nom").toString(), "");
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom IS NULL").toLong(), 1);
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom = ''").toLong(), 1);
  // Neither row counts: the comparison with Null is not true, so row A is not returned either.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom <> ''").toLong(), 0);
  t->edit();
  t->setField("Nom", Value());
  t->update();
  // A value can be turned back into Null: row B now joins row A.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom IS NULL").toLong(), 2);
}

TEST_F(Recordsets, TaillesEtTypes) {
  auto t = db->openTable("individus");
  struct Cas {
    const char* champ;
    Value valeur;
    // No value means that the write must be accepted.
    std::optional<DbError::Kind> erreur;
    // What must be read back; not looked at when an error is expected.
    Value stocke;
  };
  // A text column holds as many characters as its size (40 here), accented or not.
  const QString plein(40, QChar(0xC9));
  // Long columns take text that reads as a number, spaces around it allowed, and 2.5 is stored as
  // 2. Text columns take numbers as text, and 007 keeps its zeros. The comment column takes 300
  // characters.
  const Cas cas[] = {{"sexe", "MM", DbError::Kind::TooLong, {}},
                     {"sexe", "M", {}, "M"},
                     {"Nom", plein, {}, plein},
                     {"Nom", plein + "E", DbError::Kind::TooLong, {}},
                     {"Typindiv", "12", {}, qint64(12)},
                     {"Typindiv", " 7 ", {}, qint64(7)},
                     {"Typindiv", "", DbError::Kind::TypeMismatch, {}},
                     {"Typindiv", "abc", DbError::Kind::TypeMismatch, {}},
                     {"Typindiv", 2.5, {}, qint64(2)},
                     {"Nom", qint64(1750), {}, "1750"},
                     {"comment", QString(300, 'x'), {}, QString(300, 'x')},
                     {"comment", "007", {}, "007"}};
  int n = 0;
  for (const Cas& c : cas) {
    t->addNew();
    // Each case gets its own ref, so a duplicate key can't be mistaken for the error under test.
    t->setField("ref", QString("R%1").arg(n++));
    t->setField(c.champ, c.valeur);
    if (c.erreur) {
      try {
        // Sizes and types are checked here and not at setField, which runs outside the try block.
        t->update();
        ADD_FAILURE() << c.champ;
      } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), *c.erreur) << c.champ;
        // The message gives the limit of the column: 1 character for sexe, 40 for Nom.
        if (*c.erreur == DbError::Kind::TooLong)
          EXPECT_EQ(e.message(), QString("Le champ « %1 » est trop petit pour accepter la quantité de données que "
                                         "vous avez tenté d'ajouter (%2 caractères au plus).")
                                     .arg(c.champ)
                                     .arg(c.champ == QLatin1String("sexe") ? 1 : 40));
        else
          EXPECT_FALSE(e.message().isEmpty());
      }
      // Clears the refused row before the next case starts a new one.
      t->cancelUpdate();
      continue;
    }
    t->update();
    // The counter has already moved on, hence n - 1. The row is sought again so that the stored
    // value is compared, not the one just set.
    t->seek("=", {QString("R%1").arg(n - 1)});
    EXPECT_EQ(t->field(c.champ), c.stocke) << c.champ;
  }
}

// Apostrophes go through bound values and seeks unchanged, without doubling, and the comparisons
// still ignore case.
TEST_F(Recordsets, ParametresAvecApostrophes) {
  auto t = db->openTable("individus");
  t->addNew();
  t->setField("ref", "R'1");
  t->setField("Nom", "D'Aubigné");
  t->update();
  EXPECT_EQ(db->execute("UPDATE individus SET Prenom = ? WHERE Nom = ?", {"Jeanne d'Arc", "d'aubigné"}), 1);
  auto rs = db->openQuery("SELECT * FROM individus WHERE Nom = ? AND ref = ?", {"D'AUBIGNÉ", "r'1"});
  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->text("Prenom"), "Jeanne d'Arc");
  t->seek("=", {"R'1"});
  EXPECT_FALSE(t->noMatch());
}

// The size and type rules hold for SQL statements with bound values as well as for recordsets.
TEST_F(Recordsets, TaillesEtTypesParSqlAvecParametres) {
  struct Cas {
    const char* sql;
    Params p;
    std::optional<DbError::Kind> erreur;
  };
  // The order counts: the first two inserts are refused, so key A is still free for the third, and
  // the updates then work on that row. One update qualifies its column with the table name, to
  // show that the size check still applies.
  const Cas cas[] = {
      {"INSERT INTO individus (ref, sexe) VALUES (?, ?)", {"A", "MM"}, DbError::Kind::TooLong},
      {"INSERT INTO individus (ref, Typindiv) VALUES (?, ?)", {"A", ""}, DbError::Kind::TypeMismatch},
      {"INSERT INTO individus (ref, Typindiv) VALUES (?, ?)", {"A", "12"}, {}},
      {"UPDATE individus SET Nom = ? WHERE ref = ?", {QString(40, 'x'), "A"}, {}},
      {"UPDATE individus SET Nom = ? WHERE ref = ?", {QString(41, 'x'), "A"}, DbError::Kind::TooLong},
      {"UPDATE individus SET individus.sexe = ?, Nom = ? WHERE ref = ?", {"FF", "x", "A"}, DbError::Kind::TooLong},
      {"UPDATE individus SET Typindiv = ? WHERE ref = ?", {"abc", "A"}, DbError::Kind::TypeMismatch},
      {"UPDATE individus SET Typindiv = ? WHERE ref = ?", {" 7", "A"}, {}}};
  for (const Cas& c : cas) {
    try {
      db->execute(c.sql, c.p);
      EXPECT_FALSE(c.erreur) << c.sql;
    } catch (const DbError& e) {
      // Must stop the test here, since the next line reads the optional's value.
      ASSERT_TRUE(c.erreur) << c.sql << e.message().toStdString();
      EXPECT_EQ(e.kind(), *c.erreur) << c.sql;
    }
  }
  // The refused abc left no trace, and the last text, with its leading space, was stored as the
  // integer 7.
  EXPECT_EQ(db->scalar("SELECT Typindiv FROM individus WHERE ref = 'A'"), Value(qint64(7)));
}

// Nulls sit in either or both columns of the index; walking forward and backward must still meet
// each row once and in the same order.
TEST_F(Recordsets, MarcheDansLesDeuxSensAvecDesClesNulles) {
  const Value lignes[][3] = {{1, "19000", Value()}, {2, Value(), "Bourg"},  {3, "19000", "abbaye"},
                             {4, Value(), Value()}, {5, "19000", "Abbaye"}, {6, "19001", Value()}};
  for (auto& l : lignes) db->execute("INSERT INTO lieux VALUES (?, ?, ?)", {l[0], l[1], l[2]});
  auto t = db->openTable("lieux", "codelib");
  QList<qint64> avant, arriere;
  for (t->moveFirst(); !t->eof(); t->moveNext()) {
    avant << t->field("code").toLong();
    // The third row is code 1, whose libelle is Null. It is saved with its own value, after which
    // the walk must go on from the same place.
    if (avant.size() == 3) {  // a write in the middle of the walk
      t->edit();
      t->setField("libelle", t->field("libelle"));
      t->update();
    }
  }
  // Prepending turns the backward walk round, so the two lists compare directly.
  for (t->moveLast(); !t->bof(); t->movePrevious()) arriere.prepend(t->field("code").toLong());
  // Null sorts first: 4 and 2 have no commune, then 1 has no label. Codes 3 and 5 differ only by
  // case, so the index sees equal labels, and neither may be skipped.
  EXPECT_EQ(avant, QList<qint64>({4, 2, 1, 3, 5, 6}));
  EXPECT_EQ(arriere, avant);
}

// A bookmark brings back the same row after other moves, for a table and for a query alike.
TEST_F(Recordsets, SignetsEtFermetureDeLaBase) {
  for (const char* r : {"A", "B", "C"}) personne(r, r);
  auto t = db->openTable("individus");
  t->moveNext();
  const QByteArray signet = t->bookmark();
  t->moveLast();
  t->setBookmark(signet);
  EXPECT_EQ(t->text("ref"), "B");
  auto q = db->openQuery("SELECT * FROM individus ORDER BY ref DESC");
  // In descending order the second row is B.
  q->moveNext();
  const QByteArray s2 = q->bookmark();
  q->moveFirst();
  q->setBookmark(s2);
  EXPECT_EQ(q->text("ref"), "B");
  // Closing the base closes its recordsets; a pending edit goes with them.
  q->edit();
  q->setField("Nom", "jamais");
  db->close();
  EXPECT_FALSE(q->isOpen());
  EXPECT_FALSE(t->isOpen());
  EXPECT_THROW(q->update(), DbError);
  // Opened again from the file, to check what was really stored.
  db = Database::open(dossier("test.mdb"));
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom = 'jamais'").toLong(), 0);
}

// Rows reached again by their bookmarks, far apart, are read alone; a move from one of them, or a
// row deleted meanwhile, finds the block as it stands.
TEST_F(Recordsets, SignetsEparpillesPuisMouvements) {
  db->begin();
  for (int i = 0; i < 600; ++i) personne(QString("R%1").arg(i, 3, 10, QChar('0')), QString("nom%1").arg(i));
  db->commit();
  auto q = db->openQuery("SELECT ref, Nom FROM individus WHERE Nom <> ''");
  std::vector<QByteArray> signets;
  // Marks rows 7, 157, 307 and 457, and the full walk means that R308 is in the keyset before it
  // is deleted.
  for (int i = 0; !q->eof(); q->moveNext(), ++i)
    if (i % 150 == 7) signets.push_back(q->bookmark());
  ASSERT_EQ(signets.size(), 4u);
  // R308 comes right after the third bookmark, so the move from R307 has to pass over it.
  db->execute("DELETE FROM individus WHERE ref = 'R308'");
  for (size_t k = 0; k < signets.size(); ++k) {
    q->setBookmark(signets[k]);
    const QString ref = QString("R%1").arg(150 * int(k) + 7, 3, 10, QChar('0'));
    EXPECT_EQ(q->text("ref"), ref);
    q->edit();
    // The new name still meets the WHERE.
    q->setField("Nom", "vu");
    q->update();
    EXPECT_EQ(q->text("Nom"), "vu");
    q->moveNext();
    // For k = 2 the next row would be R308, now deleted, so one more is added and R309 is
    // expected.
    EXPECT_EQ(q->text("ref"), QString("R%1").arg(150 * int(k) + 8 + (k == 2), 3, 10, QChar('0')));
    // Two moves back end one row before the bookmark: from R158 through R157 to R156, or from R309
    // through R307 to R306.
    q->movePrevious();
    q->movePrevious();
    EXPECT_EQ(q->text("ref"), QString("R%1").arg(150 * int(k) + 6, 3, 10, QChar('0')));
  }
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Nom = 'vu'").toLong(), 4);
  // A walk from the start passes over the deleted row.
  q->moveFirst();
  // R000 to R307 are 308 rows, so 308 moves from the first would end on R308 if it were still
  // there.
  for (int i = 0; i < 308; ++i) q->moveNext();
  EXPECT_EQ(q->text("ref"), "R309");
}

// A unique text key compares accented letters without regard to case but keeps accented and plain
// letters apart.
TEST_F(Recordsets, ClesAvecCapitalesAccentueesUniques) {
  db->createTable("prenom", {{"prenom", FieldType::Text, 30}, {"sexe", FieldType::Text, 1}});
  db->createIndex("prenom", {"PrimaryKey", {"prenom"}, true});
  auto t = db->openTable("prenom");
  // When update throws, the new row is still pending, so the caller has to cancel it.
  auto ajoute = [&](const QString& p) {
    t->addNew();
    t->setField("prenom", p);
    t->update();
  };
  ajoute("émile");
  ajoute("Zoé");
  // Each one differs from émile or Zoé by case alone and must be refused.
  for (const char* doublon : {"ÉMILE", "Émile", "ZOÉ", "zoÉ"}) {
    try {
      ajoute(doublon);
      ADD_FAILURE() << doublon;
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey) << doublon;
      // The key refused is named.
      EXPECT_TRUE(e.message().endsWith(QStringLiteral("a déjà une ligne de même prenom « ") + doublon +
                                       QStringLiteral(" » (index « PrimaryKey »).")))
          << e.message().toStdString();
      t->cancelUpdate();
    }
  }
  ajoute("Emile");  // accents count
  t->seek("=", {"ÉMILE"});
  ASSERT_FALSE(t->noMatch());
  // The new key equals the old one when case is ignored; the row must not be taken for its own
  // duplicate.
  t->edit();
  t->setField("prenom", "Émile");  // re-casing its own key
  t->update();
  auto q = db->openQuery("SELECT * FROM prenom ORDER BY prenom");
  // The last row is Zoé. Giving it the key of another row is refused, and the list below shows it
  // unchanged.
  q->moveLast();
  q->edit();
  q->setField("prenom", "ÉMILE");
  EXPECT_THROW(q->update(), DbError);
  EXPECT_EQ(colonne("SELECT prenom FROM prenom ORDER BY prenom"), QStringList({"Emile", "Émile", "Zoé"}));
}

// The rowids of a large set are read without the select list: a value only the list holds is not theirs to
// bind, and each row still shows it.
TEST_F(Recordsets, ParametreDeLaSeuleListeSurUnGrandEnsemble) {
  db->begin();
  for (int i = 0; i < 300; ++i) personne(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), "Nom");
  db->commit();
  auto rs = db->openQuery("SELECT ? AS marque, ref FROM individus ORDER BY ref", {"M"});
  int n = 0;
  for (; !rs->eof(); rs->moveNext(), ++n) ASSERT_EQ(rs->text("marque"), "M") << n;
  EXPECT_EQ(n, 300);
}

// A value beyond the statement's parameters is a fault of the caller, not one to drop in silence.
TEST_F(Recordsets, ValeurAuDelaDesParametresRefusee) {
  // Prepared below the recordset layer, to test the binding of values directly.
  donnees::Requete q = db->impl()->prepare("SELECT ?1, ?2");
  q.lieTous({Value(1), Value(2)});
  // Positions start at 1, so 3 is the first one past the end.
  EXPECT_THROW(q.lie(3, Value(3)), std::logic_error);
  EXPECT_THROW(q.lieTous({Value(1), Value(2), Value(3)}), std::logic_error);
}

// count() gives what a walk to the end meets, after writes too, and leaves the current row.
TEST_F(Recordsets, CompteCommeUneMarche) {
  db->begin();
  for (int i = 0; i < 300; ++i) personne(QString("R%1").arg(i, 3, 10, QChar('0')), QString("nom%1").arg(i % 7));
  db->commit();
  auto table = db->openTable("individus");
  auto requete = db->openQuery("SELECT * FROM individus WHERE nom <> 'nom0' ORDER BY nom");
  auto groupes = db->openQuery("SELECT nom, Count(*) AS n FROM individus GROUP BY nom");
  auto vide = db->openQuery("SELECT * FROM individus WHERE nom = 'personne'");
  // The count is taken before the walk, so the walk can't have helped it. The four recordsets
  // cover a table, a filtered query, a grouping and an empty result.
  const auto verifie = [&](const char* quand) {
    for (const RecordsetPtr& rs : {table, requete, groupes, vide}) {
      const qint64 n = rs->count();
      EXPECT_EQ(n, compte(rs)) << quand;
    }
  };
  verifie("opened");
  requete->moveFirst();
  requete->moveNext();
  const QString courante = requete->text("ref");
  // Numbers that divide by 7 give nom0: 43 of the 300, which leaves 257.
  EXPECT_EQ(requete->count(), 257);
  EXPECT_EQ(requete->text("ref"), courante);
  // Rows deleted through the recordset and behind its back; a row added after the keyset.
  requete->moveFirst();
  // The first row in this order is a nom1, so it is none of the three deleted below.
  requete->remove();
  db->execute("DELETE FROM individus WHERE ref IN ('R002', 'R150', 'R299')");
  personne("R999", "nom3");
  verifie("after writes");
  // 300 less the row removed, less the three deleted, plus R999.
  EXPECT_EQ(table->count(), 297);
}

// Rows handed one at a time: the query's Jet translated, its values bound, its order and nulls kept.
TEST_F(Recordsets, LignesUneAUneDUneRequeteJet) {
  personne("A", "Martin", "Jean", 1);
  personne("B", Value(), "Paul", 2);
  personne("C", "Durand", "Marie", 3);
  QStringList lues;
  db->forEachRow("SELECT ref, Nom FROM individus WHERE Typindiv >= ? ORDER BY ref DESC", {Value(2)},
                 [&lues](const std::vector<Value>& l) {
                   // An assertion that fails here leaves only this function, not the whole test.
                   ASSERT_EQ(l.size(), 2u);
                   lues << l[0].toString() + QLatin1Char('|') +
                               (l[1].isNull() ? QStringLiteral("<nul>") : l[1].toString());
                 });
  EXPECT_EQ(lues, QStringList({"C|Durand", "B|<nul>"}));
}

// A row written again as it stands changes nothing in the file (no trigger fires either); a value of
// another type, an empty text for a Null, or a changed value is written.
TEST_F(Recordsets, LigneReecriteTelleQuelleNeChangeRienDuFichier) {
  personne("R1", "Martin", Value(), 1, Value("87085 B17800001"), Value("note"));
  db->execute("CREATE TABLE traces (n INTEGER)");
  // SQLite fires this trigger even for an update that sets equal values, so an empty traces table
  // shows that no update ran at all.
  db->executeNative("CREATE TRIGGER t AFTER UPDATE ON individus BEGIN INSERT INTO traces VALUES (1); END");
  const QString fichier = dossier("test.mdb");
  const auto octets = [&] {
    QFile f(fichier);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  };
  auto rs = db->openTable("individus");
  // Sets Nom and Typindiv to what they already hold, then one chosen column, so that column alone
  // decides whether there is something to write.
  const auto ecrit = [&](const char* colonne, const Value& v) {
    rs->seek("=", {Value("R1")});
    rs->edit();
    rs->setField("Nom", Value("Martin"));
    rs->setField("Typindiv", Value(qint64(1)));
    rs->setField(colonne, v);
    rs->update();
  };
  // Taken after the trigger is created, since creating it changes the file too.
  const QByteArray avant = octets();
  ecrit("comment", Value("note"));
  EXPECT_EQ(octets(), avant);
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM traces").toLong(), 0);
  ecrit("Prenom", Value(""));  // a Null becomes an empty text
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM traces").toLong(), 1);
  EXPECT_EQ(db->scalar("SELECT Prenom FROM individus").type(), Value::Type::Text);
  ecrit("comment", Value("autre"));
  EXPECT_EQ(db->scalar("SELECT comment FROM individus").toString(), "autre");
  EXPECT_NE(octets(), avant);
}
