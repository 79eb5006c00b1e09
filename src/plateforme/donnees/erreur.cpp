/*
 * Turns an engine result code into a DbError: kindFor picks what callers test, reason the French
 * words, and fromEngine joins them with the file names and the engine's own text. The two switches
 * are separate, so a code may have words of its own and still fall under the general kind Sql.
 * beforeDetail later extends such a message without disturbing its detail line.
 */
#include "plateforme/donnees/erreur.h"

#include <sqlite3.h>

#include "plateforme/donnees/couche_moteur.h"

QString DbError::reason(int engineCode) {
  // An extended code keeps its primary code in the low byte: SQLITE_IOERR_WRITE, 778, is 10 + 3 *
  // 256, so the mask gives 10, SQLITE_IOERR.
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
    case SQLITE_IOERR:
      return QStringLiteral("la lecture ou l'écriture du fichier sur le disque a échoué");
    case SQLITE_CANTOPEN:
      return QStringLiteral("le fichier ne peut pas être ouvert");
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return QStringLiteral("l'accès au fichier est refusé");
    case SQLITE_NOMEM:
      return QStringLiteral("la mémoire manque");
    case SQLITE_TOOBIG:
      return QStringLiteral("une valeur est trop grande pour la base");
    case SQLITE_CONSTRAINT:
      return QStringLiteral("une règle de la base refuse la modification");
    case SQLITE_SCHEMA:
      return QStringLiteral("la structure de la base a changé pendant l'opération");
    default:
      return QStringLiteral("l'opération ne convient pas à la structure de cette base");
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
    // I/O errors, refused access and broken constraints all end here; DuplicateKey does not come
    // from this mapping, even for a unique index.
    default:
      return Kind::Sql;
  }
}

DbError DbError::fromEngine(int engineCode, const QString& engineText, const QStringList& files) {
  QString debut =
      files.size() > 1 ? QStringLiteral("Erreur des bases de données") : QStringLiteral("Erreur de la base de données");
  QStringList noms;
  for (const QString& f : files) noms << QStringLiteral("« ") + f + QStringLiteral(" »");
  if (!noms.isEmpty()) {
    // The last name is set apart for the "et": three files read « a », « b » et « c », one file
    // just « a ».
    const QString dernier = noms.takeLast();
    debut += QLatin1Char(' ') +
             (noms.isEmpty() ? dernier : noms.join(QStringLiteral(", ")) + QStringLiteral(" et ") + dernier);
  }
  // The engine's temporary files are not the base's: a full temporary folder is named as itself.
  QString pourquoi = reason(engineCode);
  // Only the words change in this case; the kind stays DiskFull, as it is taken from the code
  // alone.
  if ((engineCode & 0xff) == SQLITE_FULL && donnees::pleinTemporaire()) {
    const donnees::DossierTemporaire t = donnees::dossierTemporaireMoteur();
    pourquoi = QStringLiteral(
                   "le dossier temporaire du système « %1 »%2, où le moteur écrit ses fichiers de "
                   "travail, est plein")
                   .arg(t.dossier, t.variable.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(t.variable));
  }
  return DbError(kindFor(engineCode), debut + QStringLiteral(" : ") + pourquoi + QLatin1Char('.'), engineText);
}

QString DbError::beforeDetail(const QString& text, const QString& addition) {
  // The marker must stay the same as the one DbError::texte writes, or the addition would land
  // after the engine's words. "A.\nDétail : x" with " B." becomes "A. B.\nDétail : x".
  const qsizetype detail = text.lastIndexOf(QStringLiteral("\nDétail : "));
  if (detail < 0) return text + addition;
  return text.left(detail) + addition + text.mid(detail);
}
