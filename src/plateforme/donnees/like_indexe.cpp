#include "plateforme/donnees/like_indexe.h"

#include <stdexcept>

RequeteLike likeIndexe(const QString& jetSql, const QString& colonne, const QString& motif) {
  const QString like = colonne + QStringLiteral(" LIKE ?");
  if (!jetSql.contains(like)) throw std::logic_error("likeIndexe: no condition " + like.toStdString());
  // Only ASCII letters fold as the column's index does: the range stops before any other letter.
  qsizetype n = 0;
  while (n < motif.size() && !QStringLiteral("*?#[").contains(motif[n]) && motif[n].unicode() < 0x80) ++n;
  if (n == 0) return {jetSql, {Value(motif)}};
  // The texts that begin so, whatever the capitals of their ASCII letters, lie between the beginning and
  // the beginning in lower case with its last character moved on by one.
  QString sql = jetSql;
  sql.replace(like, QStringLiteral("%1 >= ? AND %1 < ? AND %1 LIKE ?").arg(colonne));
  return {sql, {Value(motif.left(n)), Value(finDePrefixeAscii(motif.left(n))), Value(motif)}};
}

QString finDePrefixeAscii(const QString& debut) {
  QString fin = debut.toLower();
  fin.back() = QChar(fin.back().unicode() + 1);
  return fin;
}
