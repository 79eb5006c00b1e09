#pragma once
// Rows written straight into a table of a base, column by column.
#include <QStringList>
#include <utility>
#include <vector>

#include "plateforme/donnees/database.h"

using Colonnes = std::vector<std::pair<const char*, Value>>;

// One row written straight into a table.
inline void ligne(Database& b, const QString& table, const Colonnes& colonnes) {
  QStringList noms, marques;
  Params p;
  for (const auto& [nom, v] : colonnes) {
    noms << QString::fromLatin1(nom);
    marques << QStringLiteral("?");
    p.push_back(v);
  }
  b.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + noms.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + marques.join(QStringLiteral(", ")) + QStringLiteral(")"),
            p);
}

// The columns given replace those of the same name, the others are added.
inline void remplace(Colonnes& c, const Colonnes& autres) {
  for (const auto& a : autres) {
    bool trouve = false;
    for (auto& d : c)
      if (QLatin1String(d.first) == QLatin1String(a.first)) {
        d.second = a.second;
        trouve = true;
      }
    if (!trouve) c.push_back(a);
  }
}
// `c` with the columns of `autres` replacing or added.
inline Colonnes fusion(Colonnes c, const Colonnes& autres) {
  remplace(c, autres);
  return c;
}
