#pragma once
// The notes and comments of every comment act joined into one text, with or without the dates.
#include <QString>

class Recordset;

namespace controles {

// The comment acts of the local base in the order of their year.
extern const QString requete_commentaires;
// The piece of one act: notes and comment trimmed, joined by " - " when both are present.
QString piece_commentaire(const QString& notes, const QString& comment);
// The listing of every act of `actes` (read from its first row), separated by " ==== ".
QString liste_commentaires(Recordset& actes, bool avec_dates);

}  // namespace controles
