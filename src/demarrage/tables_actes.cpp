#include "demarrage/tables_actes.h"

namespace demarrage {

namespace {

QString ou_(const QString& condition) {
  return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

}  // namespace

void supprime_actes(Database& b, const ActesChoisis& quels) {
  b.execute(QStringLiteral("DELETE * FROM individus") + ou_(quels.individus), quels.params);
  b.execute(QStringLiteral("DELETE * FROM actes") + ou_(quels.actes), quels.params);
}

void vide_tables_travail(Database& b, TablesTravail quelles) {
  if (static_cast<int>(quelles) & static_cast<int>(TablesTravail::actes))
    b.execute(QStringLiteral("DELETE * FROM transactes"));
  if (static_cast<int>(quelles) & static_cast<int>(TablesTravail::individus))
    b.execute(QStringLiteral("DELETE * FROM transindividus"));
}

}  // namespace demarrage
