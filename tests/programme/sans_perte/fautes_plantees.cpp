/*
 * Defers a statement on a base until a folder is given; only pointers are kept, so both texts must
 * outlive it.
 */
#include "programme/sans_perte/fautes_plantees.h"

#include "plateforme/donnees/database.h"

namespace sans_perte {

std::function<void(const QString&)> sur(const char* base, const char* sql) {
  return [base, sql](const QString& dossier) {
    auto b = Database::open(dossier + QString::fromLatin1(base));
    b->execute(QString::fromUtf8(sql));
    b->close();
  };
}

}  // namespace sans_perte
