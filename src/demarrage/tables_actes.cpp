#include "demarrage/tables_actes.h"

namespace demarrage {

namespace {

QString ou_(const QString& condition) {
  return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

}  // namespace

std::optional<PremierActe> premier_acte(Database& b) {
  // The first key from the key's index, then its row.
  const Value clef = b.scalar(QStringLiteral("SELECT Min(clef) FROM actes"));
  if (clef.isNull()) return std::nullopt;
  return PremierActe{clef.toString(), b.scalar(QStringLiteral("SELECT comacte FROM actes WHERE clef = ?"), {clef})};
}

void supprime_actes(Database& b, const ActesChoisis& quels) {
  b.execute(QStringLiteral("DELETE * FROM individus") + ou_(quels.individus), quels.params);
  b.execute(QStringLiteral("DELETE * FROM actes") + ou_(quels.actes), quels.params);
}

const QString table_lue = QStringLiteral("translu");

bool tient_table_lue(Database& b) {
  if (b.hasTable(table_lue)) return false;
  b.createTable(table_lue, {{QStringLiteral("quoi"), FieldType::Text, 1},
                            {QStringLiteral("ref"), FieldType::Text, 255},
                            {QStringLiteral("ligne"), FieldType::Memo, 0}});
  b.createIndex(table_lue, {QStringLiteral("PrimaryKey"), {QStringLiteral("quoi"), QStringLiteral("ref")}, true});
  return true;
}

void vide_tables_travail(Database& b, TablesTravail quelles) {
  if (static_cast<int>(quelles) & static_cast<int>(TablesTravail::actes)) {
    b.execute(QStringLiteral("DELETE * FROM transactes"));
    if (b.hasTable(table_lue)) b.execute(QStringLiteral("DELETE * FROM translu"));
  }
  if (static_cast<int>(quelles) & static_cast<int>(TablesTravail::individus))
    b.execute(QStringLiteral("DELETE * FROM transindividus"));
}

bool acte_en_cours(Database& b) { return b.scalar(QStringLiteral("SELECT Count(*) FROM transactes")).toDouble() > 0; }

}  // namespace demarrage
