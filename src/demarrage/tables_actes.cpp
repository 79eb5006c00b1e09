/*
 * Finds the first act, deletes acts with their persons, and creates, empties or copies the working
 * tables that hold an act being typed. A deletion runs two statements on one list of values, so
 * its two conditions must take the same values in the same order. The temporary working tables
 * take their columns from those of the base given, which must therefore have them.
 */
#include "demarrage/tables_actes.h"

namespace demarrage {

namespace {

// An empty condition gives no WHERE at all: ActesChoisis::tous() thus empties both tables.
QString ou_(const QString& condition) {
  return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

}  // namespace

std::optional<PremierActe> premier_acte(Database& b) {
  // The first key from the key's index, then its row.
  const Value clef = b.scalar(QStringLiteral("SELECT Min(clef) FROM actes"));
  // Min over an empty table still returns one row, holding Null: that is how a base without acts
  // is told.
  if (clef.isNull()) return std::nullopt;
  return PremierActe{clef.toString(), b.scalar(QStringLiteral("SELECT comacte FROM actes WHERE clef = ?"), {clef})};
}

void supprime_actes(Database& b, const ActesChoisis& quels) {
  b.execute(QStringLiteral("DELETE * FROM individus") + ou_(quels.individus), quels.params);
  b.execute(QStringLiteral("DELETE * FROM actes") + ou_(quels.actes), quels.params);
}

const QString table_lue = QStringLiteral("translu");

bool tient_table_lue(Database& b) {
  // Only the table's presence is tested: one already there is kept with its rows, and the answer
  // is false.
  if (b.hasTable(table_lue)) return false;
  b.createTable(table_lue, {{QStringLiteral("quoi"), FieldType::Text, 1},
                            {QStringLiteral("ref"), FieldType::Text, 255},
                            {QStringLiteral("ligne"), FieldType::Memo, 0}});
  b.createIndex(table_lue, {QStringLiteral("PrimaryKey"), {QStringLiteral("quoi"), QStringLiteral("ref")}, true});
  return true;
}

void vide_tables_travail(Database& b, TablesTravail quelles) {
  // A table already empty is left alone: emptying it would still write the file, and its commit would wait for
  // every reader of another program.
  struct Table {
    TablesTravail laquelle;
    QString nom, compte, vide;
  };
  const Table tables[] = {
      {TablesTravail::actes, QStringLiteral("transactes"), QStringLiteral("SELECT Count(*) FROM transactes"),
       QStringLiteral("DELETE * FROM transactes")},
      {TablesTravail::actes, table_lue, QStringLiteral("SELECT Count(*) FROM translu"),
       QStringLiteral("DELETE * FROM translu")},
      {TablesTravail::individus, QStringLiteral("transindividus"),
       QStringLiteral("SELECT Count(*) FROM transindividus"), QStringLiteral("DELETE * FROM transindividus")},
  };
  // The choice is a mask: toutes (3) shares a bit with both 1 and 2 and takes all three tables,
  // while individus (2) leaves transactes and translu, as 2 & 1 is 0. hasTable is asked before the
  // count, which would fail on a base without translu.
  for (const Table& t : tables)
    if ((static_cast<int>(quelles) & static_cast<int>(t.laquelle)) && b.hasTable(t.nom) &&
        b.scalar(t.compte).toLong() > 0)
      b.execute(t.vide);
}

std::shared_ptr<Database> tables_de_brouillon(Database& b) {
  auto brouillon = b.attachTemporary(QStringLiteral("tables de travail temporaires"));
  // Only the columns are carried over: no row, and no index is created here.
  for (const QString& table : {QStringLiteral("transactes"), QStringLiteral("transindividus")})
    brouillon->createTable(table, b.fields(table));
  return brouillon;
}

bool acte_en_cours(Database& b) { return b.scalar(QStringLiteral("SELECT Count(*) FROM transactes")).toDouble() > 0; }

}  // namespace demarrage
