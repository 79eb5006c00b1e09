#include "plateforme/donnees/erreur.h"

#include <sqlite3.h>

QString DbError::reason(int engineCode) {
  switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return QStringLiteral("la base est occupée par un autre programme");
    case SQLITE_FULL:
      return QStringLiteral("le disque est plein");
    case SQLITE_READONLY:
      return QStringLiteral("la base est en lecture seule");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return QStringLiteral("la base est endommagée");
    default:
      return QString();
  }
}

DbError::Kind DbError::kindFor(int engineCode) {
  switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Kind::Busy;
    case SQLITE_FULL:
      return Kind::DiskFull;
    case SQLITE_READONLY:
      return Kind::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Kind::NotADatabase;
    default:
      return Kind::Sql;
  }
}

DbError DbError::fromEngine(int engineCode, const QString& engineText, const QString& file) {
  const QString raison = reason(engineCode);
  QString debut = QStringLiteral("Erreur de la base de données");
  if (!file.isEmpty()) debut += QStringLiteral(" « ") + file + QStringLiteral(" »");
  if (raison.isEmpty()) return DbError(kindFor(engineCode), debut + QStringLiteral(" : ") + engineText);
  return DbError(kindFor(engineCode), debut + QStringLiteral(" : ") + raison + QLatin1Char('.'), engineText);
}
