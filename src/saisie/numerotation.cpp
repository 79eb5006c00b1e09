/*
 * Finds the lowest unused number among the acts whose key starts with a prefix, after giving a
 * number to an act left at 0. That act's persons follow it, since their codacte and ref are built
 * from its key, and the numbers are then read again before a gap is sought.
 */
#include "saisie/numerotation.h"

#include "demarrage/domaine.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/like_indexe.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace saisie {

int NumerotationActes::numero_libre(const QString& prefixe, QString* numero_formate) {
  Database& base = base_;
  // The acts of the prefix sought in the key's index, not among every act.
  const QString motif = prefixe + QStringLiteral("*");
  const RequeteLike numeros =
      likeIndexe(QStringLiteral("SELECT clef, numero FROM actes WHERE clef LIKE ? ORDER BY numero"),
                 QStringLiteral("clef"), motif);
  auto rs = base.openQuery(numeros.sql, numeros.params);
  if (rs->eof()) return 1;
  // Rows come in number order, so the first one tells whether an act stands at 0; one such act is
  // renumbered per call.
  if (rs->field(QStringLiteral("numero")).toLong() == 0) {
    // An act numbered 0 takes the number after the highest.
    const QString ancienne = rs->text(QStringLiteral("clef"));
    const RequeteLike plus_haut =
        likeIndexe(QStringLiteral("SELECT Max(numero) FROM actes WHERE clef LIKE ?"), QStringLiteral("clef"), motif);
    const qint64 haut = base.scalar(plus_haut.sql, plus_haut.params).toLong();
    // A highest number of 9998 still gives 9999; from 9999 on, the act stays at 0.
    if (haut < 9999) {
      const domaine::CleActe cle = domaine::CleActe::de(domaine::CleActe{ancienne}.prefixe(), haut + 1);
      if (numero_formate) *numero_formate = cle.numero_ecrit();
      const QString& nouvelle = cle.clef;
      base.execute(QStringLiteral("UPDATE actes SET clef = ?, numero = ? WHERE clef = ?"),
                   {Value(nouvelle), Value(haut + 1), Value(ancienne)});
      auto p = base.openQuery(QStringLiteral("SELECT * FROM individus WHERE codacte = ?"), {Value(ancienne)});
      for (; !p->eof(); p->moveNext()) {
        const qint64 role = p->field(QStringLiteral("typindiv")).toLong();
        p->edit();
        p->setField(QStringLiteral("codacte"), Value(nouvelle));
        p->setField(QStringLiteral("ref"), Value(nouvelle + QString::number(role)));
        p->update();
      }
      // The first reading predates the new number, so the list is read afresh.
      rs = base.openQuery(numeros.sql, numeros.params);
    }
  }
  qint64 attendu = 1;
  for (; !rs->eof(); rs->moveNext()) {
    const qint64 n = rs->field(QStringLiteral("numero")).toLong();
    // A repeated number is passed over here too. With 0, 1, 2, 2, 4 the expected number reaches 3,
    // then 4 stops the loop and 3 is returned.
    if (n < attendu) continue;  // an act left at 0
    if (n != attendu) break;
    ++attendu;
  }
  // With 1 to 9999 all taken, the expected number ends at 10000, hence 0.
  return attendu > 9999 ? 0 : static_cast<int>(attendu);
}

}  // namespace saisie
