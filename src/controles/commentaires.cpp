#include "controles/commentaires.h"

#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace controles {

const QString requete_commentaires =
    QStringLiteral("SELECT dateacte, notes, comment FROM actes WHERE typeacte = ? ORDER BY annee");

QString piece_commentaire(const QString& notes, const QString& comment) {
  QString piece;
  if (!notes.isEmpty()) piece = Trim(notes);
  if (!comment.isEmpty()) {
    if (!piece.isEmpty())
      piece += QStringLiteral(" - ") + Trim(comment);
    else
      piece = Trim(comment);
  }
  return piece;
}

QString liste_commentaires(Recordset& actes, bool avec_dates) {
  QString liste;
  for (actes.moveFirst(); !actes.eof(); actes.moveNext()) {
    const QString piece = piece_commentaire(actes.text(QStringLiteral("notes")), actes.text(QStringLiteral("comment")));
    if (!avec_dates) {
      if (!liste.isEmpty())
        liste += QStringLiteral(" ==== ") + piece;
      else
        liste = piece;
    } else {
      if (!liste.isEmpty()) liste += QStringLiteral(" ==== ");
      liste += actes.text(QStringLiteral("dateacte")) + QStringLiteral(" - ") + piece;
    }
  }
  return liste;
}

}  // namespace controles
