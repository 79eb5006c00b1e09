#pragma once
// What the table and the query recordsets share: their errors, their pending add or edit, their bookmarks.
#include <cstring>
#include <optional>
#include <vector>

#include "interne.h"

namespace donnees::jeux {

[[noreturn]] inline void fermeErreur() {
  throw DbError(DbError::Kind::Closed, QStringLiteral("Opération non autorisée : le jeu d'enregistrements est fermé."));
}
[[noreturn]] inline void pasDeLigne() {
  throw DbError(DbError::Kind::NoCurrentRow, QStringLiteral("Aucun enregistrement en cours."));
}
[[noreturn]] inline void sansEdition() {
  throw DbError(DbError::Kind::NoCurrentRow, QStringLiteral("Mise à jour ou annulation sans AddNew ni Edit."));
}
[[noreturn]] inline void lectureSeule() {
  throw DbError(DbError::Kind::NotUpdatable,
                QStringLiteral("Impossible de mettre à jour : ce jeu d'enregistrements est en lecture seule."));
}
[[noreturn]] inline void champInconnu(const QString& nom) {
  throw DbError(DbError::Kind::NotFound, QStringLiteral("Élément non trouvé dans cette collection : « %1 ».").arg(nom));
}

enum class Mode { Aucun, Edition, Ajout };

// The columns set since AddNew / Edit, and their values as the columns' types store them.
inline void valeursEnAttente(const std::vector<std::optional<Value>>& attente, const TableInfo& info,
                             std::vector<int>& cols, Params& vals) {
  cols.clear();
  vals.clear();
  for (size_t i = 0; i < attente.size(); ++i)
    if (attente[i]) {
      cols.push_back(int(i));
      vals.push_back(convertis(info.champs[i], *attente[i]));
    }
}

inline QByteArray nombreOctets(qint64 n) { return QByteArray(reinterpret_cast<const char*>(&n), sizeof n); }
inline qint64 octetsNombre(const QByteArray& b) {
  qint64 n = -1;
  if (b.size() == sizeof n) memcpy(&n, b.constData(), sizeof n);
  return n;
}

}  // namespace donnees::jeux
