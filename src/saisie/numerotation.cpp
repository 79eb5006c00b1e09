#include "saisie/numerotation.h"

#include "plateforme/donnees/database.h"
#include "plateforme/donnees/like_indexe.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace saisie {

CleActe construit_cle_acte(const QString& commune, const QString& type, const QString& annee, const QString& numero) {
  const int l = Len(Trim(numero));
  CleActe k;
  k.numero_formate = l == 1   ? QStringLiteral("000") + numero
                     : l == 2 ? QStringLiteral("00") + numero
                     : l == 3 ? QStringLiteral("0") + numero
                              : numero;
  const QString c = Len(Trim(commune)) == 5 ? Trim(commune) + QStringLiteral(" ") : commune;
  k.clef = c + type + annee + k.numero_formate;
  return k;
}

QString prefixe_cle(const QString& commune, const QString& type, const QString& annee) {
  return (Len(commune) == 5 ? commune + QStringLiteral(" ") : commune) + type + annee;
}

int NumerotationActes::numero_libre(const QString& prefixe, QString* numero_formate) {
  Database& base = base_;
  // The acts of the prefix sought in the key's index, not among every act.
  const QString motif = prefixe + QStringLiteral("*");
  const RequeteLike numeros =
      likeIndexe(QStringLiteral("SELECT clef, numero FROM actes WHERE clef LIKE ? ORDER BY numero"),
                 QStringLiteral("clef"), motif);
  auto rs = base.openQuery(numeros.sql, numeros.params);
  if (rs->eof()) return 1;
  if (rs->field(QStringLiteral("numero")).toLong() == 0) {
    // An act numbered 0 takes the number after the highest.
    const QString ancienne = rs->text(QStringLiteral("clef"));
    const RequeteLike plus_haut =
        likeIndexe(QStringLiteral("SELECT Max(numero) FROM actes WHERE clef LIKE ?"), QStringLiteral("clef"), motif);
    const qint64 haut = base.scalar(plus_haut.sql, plus_haut.params).toLong();
    if (haut < 9999) {
      const QString nf = QStringLiteral("%1").arg(haut + 1, 4, 10, QLatin1Char('0'));
      if (numero_formate) *numero_formate = nf;
      const QString nouvelle = Left(ancienne, 11) + nf;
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
      rs = base.openQuery(numeros.sql, numeros.params);
    }
  }
  qint64 attendu = 1;
  for (; !rs->eof(); rs->moveNext()) {
    const qint64 n = rs->field(QStringLiteral("numero")).toLong();
    if (n < attendu) continue;  // an act left at 0
    if (n != attendu) break;
    ++attendu;
  }
  return attendu > 9999 ? 0 : static_cast<int>(attendu);
}

}  // namespace saisie
