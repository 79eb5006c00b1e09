#pragma once
// The notes and comments of every comment act joined into one text, with or without the dates.
#include <QString>
#include <vector>

class Database;

namespace controles {

// The comment acts of the local base in the order of their year.
extern const QString requete_commentaires;
// The piece of one act: notes and comment trimmed, joined by " - " when both are present.
QString piece_commentaire(const QString& notes, const QString& comment);

// One comment act as the listing shows it.
struct ActeCommentaire {
  QString date, piece;
};
// The comment acts of `base`, read once through in the listing's order.
std::vector<ActeCommentaire> actes_commentaires(Database& base);
// The listing of `actes`, separated by " ==== ".
QString liste_commentaires(const std::vector<ActeCommentaire>& actes, bool avec_dates);

}  // namespace controles
