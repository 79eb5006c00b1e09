#pragma once
// What the act being typed reads and writes: the local base, the recordsets over the working and
// the stored tables and the lists it looks codes up in, and the texts of the date boxes. It refers
// to the module's own members, which the module fills again when it opens its base again: an act
// kept by a window follows.
#include <QString>
#include <memory>

#include "plateforme/donnees/recordset.h"

class Database;
class ModulePartage;

namespace saisie {

struct SourcesSaisie {
  const std::shared_ptr<Database>& base;
  const RecordsetPtr& actes;
  const RecordsetPtr& individus;
  const RecordsetPtr& transactes;
  const RecordsetPtr& transindividus;
  const RecordsetPtr& technique;
  const RecordsetPtr& commune;
  const RecordsetPtr& typacte;
  // The boxes of an act date typed with a closing slash, naming no day, or lacking from the calendar.
  const QString& mess_format_date;
  const QString& mess_date_invalide;
  const QString& mess_date_calendrier;

  static SourcesSaisie du_module(ModulePartage& m);
};

}  // namespace saisie
