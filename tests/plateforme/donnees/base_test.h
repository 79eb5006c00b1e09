/*
 * Gives each test a new database with three tables, and closes it when the test ends. The derived
 * tests write rows through personne and acte, or by SQL on db, and read them back through colonne
 * or a recordset of their own. The PrintTo overloads stand outside the fixture so that gtest can
 * find them and show texts and values in a readable form when an expectation fails.
 */
#pragma once
// A small base for the database layer's tests, in a temporary program folder.
#include <gtest/gtest.h>

#include "commun/dossier_temp.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

// The type's number goes before the text, so that two values with the same text but different
// types can be told apart in a failure message.
inline void PrintTo(const Value& v, std::ostream* os) {
  if (v.isNull())
    *os << "Null";
  else
    *os << int(v.type()) << ":" << v.toString().toStdString();
}

class BaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = Database::create(dossier("test.mdb"));
    db->createTable("individus", {{"ref", FieldType::Text, 17},
                                  {"codacte", FieldType::Text, 15},
                                  {"Typindiv", FieldType::Long},
                                  {"Nom", FieldType::Text, 40},
                                  {"Prenom", FieldType::Text, 30},
                                  {"sexe", FieldType::Text, 1},
                                  {"comment", FieldType::Memo}});
    db->createIndex("individus", {"PrimaryKey", {"ref"}, true});
    db->createTable("actes", {{"Clef", FieldType::Text, 15},
                              {"typeacte", FieldType::Text, 1},
                              {"dateacte", FieldType::Text, 10},
                              {"numero", FieldType::Long},
                              {"Actif", FieldType::Text, 1},
                              {"comment", FieldType::Memo},
                              {"annee", FieldType::Text, 4},
                              {"comacte", FieldType::Text, 6}});
    db->createIndex("actes", {"PrimaryKey", {"Clef"}, true});
    db->createTable("lieux",
                    {{"code", FieldType::Long}, {"codecom", FieldType::Text, 6}, {"libelle", FieldType::Text, 50}});
    db->createIndex("lieux", {"PrimaryKey", {"code"}, true});
    db->createIndex("lieux", {"codelib", {"codecom", "libelle"}, false});
  }
  // gtest calls this even when SetUp has thrown, and db is then still null if the creation itself
  // failed.
  void TearDown() override {
    if (db) db->close();
  }

  void personne(const QString& ref, const Value& nom, const Value& prenom = Value(), qint64 typ = 1,
                const Value& codacte = Value(), const Value& comment = Value()) {
    db->execute("INSERT INTO individus (ref, Nom, Prenom, Typindiv, codacte, comment) VALUES (?, ?, ?, ?, ?, ?)",
                {ref, nom, prenom, typ, codacte, comment});
  }
  // The year is the last four characters of the date and the commune code the first five of the
  // key: "12/03/1850" gives "1850", "23001N0001" gives "23001".
  void acte(const QString& clef, const QString& type, const Value& date, qint64 numero, const Value& actif = Value()) {
    db->execute(
        "INSERT INTO actes (Clef, typeacte, dateacte, numero, Actif, annee, comacte) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {clef, type, date, numero, actif, date.toString().right(4), clef.left(5)});
  }
  QStringList colonne(const QString& sql, const Params& p = {}, int col = 0) {
    QStringList r;
    auto rs = db->openQuery(sql, p);
    for (; !rs->eof(); rs->moveNext()) r << rs->field(col).toString();
    return r;
  }
  // An empty recordset is at both ends at once and is answered before moveFirst. Otherwise the
  // count moves the caller's own cursor and leaves it past the last row.
  int compte(RecordsetPtr rs) {
    int n = 0;
    if (rs->bof() && rs->eof()) return 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) ++n;
    return n;
  }

  // Declared before db, so destroyed after it: the base goes before the folder that holds its
  // file.
  DossierTemporaire dossier;
  std::shared_ptr<Database> db;
};
