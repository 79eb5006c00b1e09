/*
 * Binds the module's base, recordsets and date messages as references, listed in the order the
 * struct declares its members.
 */
#include "saisie/sources_saisie.h"

#include "demarrage/module.h"

namespace saisie {

SourcesSaisie SourcesSaisie::du_module(ModulePartage& m) {
  return {m.base_en_cours,        m.table_actes,        m.table_individus,     m.table_transactes,
          m.table_transindividus, m.table_technique,    m.table_commune,       m.table_typacte,
          m.mess_format_date,     m.mess_date_invalide, m.mess_date_calendrier};
}

}  // namespace saisie
