/*
 * Turns the acts of type "Z" into one listing text. The rows are read once and each is reduced at
 * once to its date and a single piece; the joining then works on that vector alone, without the
 * base, so one read can serve the listing with dates and the one without.
 */
#include "controles/commentaires.h"

#include "plateforme/donnees/database.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace controles {

const QString requete_commentaires =
    QStringLiteral("SELECT dateacte, notes, comment FROM actes WHERE typeacte = ? ORDER BY annee");

QString piece_commentaire(const QString& notes, const QString& comment) {
  QString piece;
  if (!notes.isEmpty()) piece = Trim(notes);
  if (!comment.isEmpty()) {
    // Tests the trimmed notes, not the stored ones: notes made of spaces count as absent, and the
    // comment then stands alone without " - ".
    if (!piece.isEmpty())
      piece += QStringLiteral(" - ") + Trim(comment);
    else
      piece = Trim(comment);
  }
  return piece;
}

std::vector<ActeCommentaire> actes_commentaires(Database& base) {
  std::vector<ActeCommentaire> r;
  base.forEachRow(requete_commentaires, {Value(QStringLiteral("Z"))}, [&r](const std::vector<Value>& q) {
    r.push_back({q[0].toString(), piece_commentaire(q[1].toString(), q[2].toString())});
  });
  return r;
}

QString liste_commentaires(const std::vector<ActeCommentaire>& actes, bool avec_dates) {
  QString liste;
  for (const ActeCommentaire& a : actes) {
    if (!avec_dates) {
      if (!liste.isEmpty())
        liste += QStringLiteral(" ==== ") + a.piece;
      else
        liste = a.piece;
    } else {
      if (!liste.isEmpty()) liste += QStringLiteral(" ==== ");
      liste += a.date + QStringLiteral(" - ") + a.piece;
    }
  }
  return liste;
}

}  // namespace controles
