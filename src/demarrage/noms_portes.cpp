#include "demarrage/noms_portes.h"

#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"

namespace demarrage {

namespace {
const QString kTable = QStringLiteral("comptes_noms");
}

bool tient_comptes_noms(Database& base) {
  return base.keepValueCounts(QStringLiteral("individus"), QStringLiteral("nom"), kTable);
}

void sans_comptes_noms(Database& base, const std::function<void()>& f) {
  // A base without them (a département's base) is left without them.
  if (!base.hasTable(kTable)) return f();
  base.pauseValueCounts(kTable);
  try {
    f();
  } catch (...) {
    // Outside a unit of work nothing undoes the pause: the counts are made again as they stand.
    try {
      if (!base.transactionLost()) tient_comptes_noms(base);
    } catch (...) {
    }
    throw;
  }
  tient_comptes_noms(base);
}

std::vector<TexteCompte> noms_groupes(Database& base) {
  // A base the program has not opened as its own (or older) is read from the persons' index.
  const bool comptes = base.hasTable(kTable);
  auto rs = base.openQuery(
      comptes ? QStringLiteral("SELECT Min(valeur COLLATE BINARY), Sum(nombre) FROM comptes_noms GROUP BY valeur "
                               "COLLATE NOCASE")
              : QStringLiteral("SELECT Min(nom COLLATE BINARY), Count(*) FROM individus WHERE nom IS NOT NULL "
                               "GROUP BY nom COLLATE NOCASE"));
  std::vector<TexteCompte> groupes;
  for (; !rs->eof(); rs->moveNext()) groupes.push_back({rs->field(0).toString(), rs->field(1).toLong()});
  regroupeCommeGroupBy(groupes);
  return groupes;
}

}  // namespace demarrage
