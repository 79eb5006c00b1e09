// The Jet SQL the program writes, translated, and the Jet functions.
#include "base_test.h"

using JetSql = BaseTest;

// Table-driven: each expression runs alone behind a SELECT, and its single value is compared with
// the expected one. An expression that can't be computed, such as CDate on 31/02, is expected to
// give Null and not to throw.
TEST_F(JetSql, FonctionsJet) {
  struct Cas {
    const char* expression;
    // Holds text, an integer, a double or, by default, Null, so one table covers results of
    // different types.
    Value attendu;
  };
  // Texts are read day first: '5/3/1802' is 5 March, and '12/31/1999' gives Null because there is
  // no month 31; the two parts are not swapped. A # literal is month first, which is why
  // #12/31/1999# equals CDate('31/12/1999'). True and IsNumeric give -1, while a comparison gives
  // 1. Int goes down, so -2.5 becomes -3. The & operator skips a Null unless both sides are Null,
  // and + binds tighter, so 'n' & 1 + 2 is n3.
  const Cas cas[] = {
      {"CDate('31/12/1999')", "31/12/1999"},
      {"CDate('5/3/1802')", "05/03/1802"},
      {"CDate('31/02/1999')", Value()},
      {"CDate('1999-12-31x')", Value()},
      {"CDate('12/31/1999')", Value()},
      {"CDate('')", Value()},
      {"CDate(Null)", Value()},
      {"Year('05/03/1802')", qint64(1802)},
      {"Month('05/03/1802')", qint64(3)},
      {"Day('05/03/1802')", qint64(5)},
      {"Year(CDate('05/03/1802'))", qint64(1802)},
      {"Weekday('13/12/2026')", qint64(1)},  // a Sunday
      {"Weekday('19/12/2026')", qint64(7)},
      {"Weekday('pas une date')", Value()},
      {"Mid('abcdef', 2, 3)", "bcd"},
      {"Mid('abcdef', 5)", "ef"},
      {"Mid('abc', 9, 2)", ""},
      {"Left('abcdef', 2)", "ab"},
      {"Right('abcdef', 2)", "ef"},
      {"Len('D''Aubigné')", qint64(9)},
      {"Trim('  a b  ')", "a b"},
      {"LTrim('  a ')", "a "},
      {"RTrim('  a ')", "  a"},
      {"UCase('école')", "ÉCOLE"},
      {"LCase('ÉCOLE')", "école"},
      {"Val(' 12abc')", qint64(12)},
      {"Val('abc')", qint64(0)},
      {"Val('1.5')", 1.5},
      {"IsNumeric('1.5')", qint64(-1)},
      {"IsNumeric('1a')", qint64(0)},
      {"Int(2.7)", qint64(2)},
      {"Int(-2.5)", qint64(-3)},
      {"IIf(1 = 1, 'oui', 'non')", "oui"},
      {"Nz(Null, 'x')", "x"},
      {"Nz('a', 'x')", "a"},
      {"'a' & Null & \"b\"", "ab"},
      {"Null & Null", Value()},
      {"'n' & 1 + 2", "n3"},
      {"True", qint64(-1)},
      {"False", qint64(0)},
      {"#12/31/1999# = CDate('31/12/1999')", qint64(1)},
  };
  // The expression is added to the failure message, since a failing line number would be the same
  // for the whole table.
  for (const Cas& c : cas) EXPECT_EQ(db->scalar(QString("SELECT ") + c.expression), c.attendu) << c.expression;
}

// The rows are chosen so that case, unreadable dates and Null each change a result. The deletions
// come last because each one shrinks the data that the next count relies on.
TEST_F(JetSql, FormesCitees) {
  // The two N acts fall on neighbouring days so that the Weekday grouping further down gives two
  // groups of one.
  acte("19000N0001", "N", "14/12/2026", 1);       // a Monday
  acte("19000N0002", "N", "13/12/2026", 2, "D");  // a Sunday
  acte("19000M0001", "M", "13/12/1850", 1);
  // A date text that can't be read, kept to see where the Null it becomes is sorted, grouped and
  // filtered.
  acte("19000M0002", "M", "inconnue", 2);
  acte("19001D0001", "D", "01/01/1800", 1, "P");
  personne("19000N00014", "Martin", "Jean", 5, "19000N0001");
  personne("19000N00015", "MARTIN", "Paul", 6, "19000N0001");
  personne("19000M00011", "Dupont", "jean", 5, "19000M0001", "note");
  personne("19000M00021", "Abel", Value(), 5, "19000M0002");

  // Each statement runs as the program writes it.
  const char* sql[] = {
      "SELECT * FROM actes ORDER BY clef",
      "SELECT * FROM individus order by nom",
      "SELECT nom FROM individus GROUP BY nom ORDER BY nom desc",
      "SELECT prenom, sexe FROM individus WHERE sexe = '' or sexe is null",
      "SELECT actes.typeacte From actes GROUP BY actes.typeacte",
      "SELECT * FROM individus WHERE codacte = '19000N0001' ORDER BY typindiv",
      "SELECT * FROM actes WHERE typeacte='Z' ORDER BY annee",
      "SELECT * From actes Where actif = 'P' ORDER BY CDate([dateacte]), Numero",
      "SELECT comacte, typeacte, Count(Clef) AS CompteDeClef,Min(CDate([dateacte])) AS Expr1, Max(CDate([dateacte])) "
      "AS "
      "Expr2 From actes GROUP BY actes.comacte, actes.typeacte",
      "SELECT min(annee) as adeb, max(annee) As afin FROM actes WHERE typeacte ='N'",
      "SELECT individus.X From individus GROUP BY individus.X HAVING individus.X <> '' ORDER BY individus.X",
      "SELECT individus.ref, actes.comment FROM individus INNER JOIN actes ON individus.codacte = actes.Clef Where "
      "actes.comment <>'' ORDER BY individus.ref",
      "SELECT actes.dateacte, individus.Nom, individus.Prenom, individus.Typindiv, individus.codacte, actes.typeacte "
      "FROM individus INNER JOIN actes ON individus.codacte = actes.Clef Where individus.Typindiv = 5 ORDER BY "
      "CDate([dateacte])",
      "SELECT releveurs FROM actes WHERE clef like '19000*' GROUP BY releveurs ",
  };
  // Statements in the list above name these two columns, so they must be there before the loop.
  db->addField("individus", {"X", FieldType::Text, 10});
  db->addField("actes", {"releveurs", FieldType::Text, 17});
  for (const char* s : sql) {
    // Caught for each statement, so one refused form is reported with its text and the others
    // still run.
    try {
      auto rs = db->openQuery(s);
      // Opening alone may read nothing; walking the rows makes the statement run and brings out
      // errors that come only at reading.
      compte(rs);
    } catch (const DbError& e) {
      ADD_FAILURE() << s << " : " << e.message().toStdString();
    }
  }

  // Results that depend on the translation.
  EXPECT_EQ(colonne("SELECT actes.typeacte From actes GROUP BY actes.typeacte"), QStringList({"D", "M", "N"}));
  // Column 1 is Nom, after the computed date. MARTIN is left out by its Typindiv of 6. The Is Null
  // branch matters because Null <> 'D' is not true, so the second branch alone would lose acts
  // without an Actif.
  EXPECT_EQ(
      colonne("SELECT CDate([dateacte]) AS dateact, individus.Nom, individus.Prenom, individus.Typindiv, "
              "individus.codacte, actes.[Actif] FROM individus INNER JOIN actes ON individus.codacte = actes.Clef "
              "Where (((individus.Typindiv) = 5) And ((actes.[Actif]) Is Null)) Or (((individus.Typindiv) = 5) "
              "And ((actes.[Actif]) <> 'D')) ORDER BY individus.Nom, individus.Prenom",
              {}, 1),
      QStringList({"Abel", "Dupont", "Martin"}));
  // A text that is not a date gives Null and sorts last, in both directions.
  EXPECT_EQ(colonne("SELECT * From actes Where Typeacte = 'M' Or Typeacte = 'N' ORDER BY CDate([dateacte]), Numero"),
            QStringList({"19000M0001", "19000N0002", "19000N0001", "19000M0002"}));
  EXPECT_EQ(
      colonne(
          "SELECT dateacte,typeacte From actes Where Typeacte = 'M' Or Typeacte = 'N' ORDER BY CDate([dateacte]) DESC")
          .last(),
      "inconnue");
  // Both bounds are inclusive: 13/12/2026 stays and 14/12/2026 goes. The unreadable date is Null,
  // meets neither comparison and drops out.
  EXPECT_EQ(
      colonne("SELECT * From actes Where (Typeacte = 'M' Or Typeacte = 'N') and CDate([dateacte])>= "
              "CDate('01/01/1850') and CDate([dateacte])<= CDate('13/12/2026') ORDER BY CDate([dateacte]), Numero"),
      QStringList({"19000M0001", "19000N0002"}));
  // The lower-case 'n' must match the N acts. The year range removes the 1850 act, leaving Sunday
  // 13/12/2026 as 1 and Monday 14/12/2026 as 2.
  auto semaine = db->openQuery(
      "SELECT Weekday([dateacte]) AS Expr1, Count(actes.dateacte) AS CompteDedateacte From actes WHERE "
      "(((actes.typeacte)='M' Or (actes.typeacte)='n') AND ((CDate([dateacte]))>=CDate('01/01/2000') And "
      "(CDate([dateacte]))<=CDate('31/12/2026'))) GROUP BY Weekday([dateacte]) ORDER BY Weekday([dateacte])");
  EXPECT_EQ(semaine->field("expr1").toLong(), 1);
  EXPECT_EQ(semaine->field("CompteDeDateacte").toLong(), 1);
  semaine->moveNext();
  EXPECT_EQ(semaine->field("Expr1").toLong(), 2);
  // The group of the unreadable date shows as an empty text and comes first: a Null from Year
  // sorts before the numbers, unlike one from CDate. The statement also has no space before ORDER
  // BY.
  EXPECT_EQ(colonne("SELECT Year([dateacte]) AS Expr1, Count(actes.Clef) AS CompteDeClef From actes GROUP BY "
                    "Year(dateacte)ORDER BY Year([dateacte])"),
            QStringList({"", "1800", "1850", "2026"}));
  // Jean and jean form one group of two, ahead of the single row without a Prenom. Either spelling
  // may stand for the group, hence toLower.
  EXPECT_EQ(colonne("SELECT individus.Prenom, Count(individus.ref) AS CompteDeref FROM individus INNER JOIN actes ON "
                    "individus.codacte = actes.Clef Where ((individus.Typindiv = 5) And (actes.Typeacte = 'M' Or "
                    "actes.Typeacte = 'N')) GROUP BY individus.Prenom ORDER BY Count(individus.ref) DESC")
                .first()
                .toLower(),
            "jean");
  // The bounds are bound as integers, so they compare as numbers with Val(annee). The first group
  // is M, whose Min passes over the Null of the unreadable date.
  auto span = db->openQuery(
      "SELECT comacte, typeacte, Count(Clef) AS CompteDeClef,Min(CDate([dateacte])) AS Expr1, "
      "Max(CDate([dateacte])) AS Expr2 From actes WHERE Val(annee) BETWEEN ? AND ? GROUP BY "
      "actes.comacte, actes.typeacte",
      {qint64(1800), qint64(2100)});
  EXPECT_EQ(span->text("typeacte"), "M");
  EXPECT_EQ(span->text("Expr1"), "13/12/1850");
  span->moveNext();
  EXPECT_EQ(span->text("Expr1"), "13/12/2026");
  EXPECT_EQ(span->text("Expr2"), "14/12/2026");
  // For 19000N0001 the pieces are 19000N, 0 and 001: Mid asks for four characters from the eighth,
  // but three remain. The last piece is compared as text with 000 and 999.
  EXPECT_EQ(db->scalar("SELECT Count(*) FROM individus WHERE Mid(codacte,1,6)=? AND Mid(codacte,7,1)=? AND "
                       "Mid(codacte,8,4) BETWEEN ? AND ?",
                       {"19000N", "0", "000", "999"})
                .toLong(),
            2);
  // Ranges ignore case too. Compared byte by byte, the lower-case n would sort after N and the
  // lower bound would shut out both acts.
  EXPECT_EQ(
      db->scalar("SELECT Count(*) FROM actes WHERE clef >= ? AND clef <= ?", {"19000n0001", "19000N9999"}).toLong(), 2);
  // execute returns the number of rows touched: the two persons of this act.
  EXPECT_EQ(db->execute("DELETE * FROM  individus WHERE codacte ='19000N0001'"), 2);
  EXPECT_EQ(db->execute("delete * from ACTES where Actif = \"P\""), 1);
  // The pattern is built in the statement from the bound value and the star, giving 19000N* for
  // the two N acts.
  EXPECT_EQ(db->execute("UPDATE actes SET [Actif] = Null WHERE clef LIKE ? & '*'", {"19000N"}), 2);
  // Five acts less the one deleted above leave four.
  EXPECT_EQ(db->execute("DELETE * FROM actes"), 4);
}
