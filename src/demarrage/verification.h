#pragma once
// Whether a file may serve as a Lorvane base, before it replaces or becomes the local base.
#include <QString>
#include <QStringList>

class Database;

namespace demarrage {

// Empty when `fichier` opens, passes the engine's quick check and holds every table and column of
// a Lorvane base (an older base that the start-up upgrade brings to "6.00" counts as one);
// otherwise one French sentence naming the file and what is wrong.
// `complete` false leaves out the quick check (every page read): the file opens and its schema
// is a Lorvane base's. The quick check runs while the windows stay served (inspectDatabaseFileServed).
// A file another program holds (its lock kept past the busy timeout) is said to be in use, never damaged, and
// `occupee`, when given, is set: nothing could be judged, and the same look may pass once that program is done.
QString probleme_base(const QString& fichier, bool complete = true, bool* occupee = nullptr);

// The empty template as the user is told of it.
inline const QString kBaseVide = QStringLiteral("La base vide");
inline const QString kBaseVideInutilisable = QStringLiteral("La base vide ne peut pas servir : ");
// What to do when another program holds a file a gesture needs: nothing is wrong with the file.
inline const QString kFichierOccupe =
    QStringLiteral("Fermez cet autre programme, ou terminez sa transaction, puis recommencez.");
// Why `fichier`, a base that a gesture puts in place of the local one (the empty template, a backup), cannot serve
// now; empty when it can (every page read). One another program holds is said to be so, named `nom` ("La base
// vide"), and `occupee` is set; any other fault is `refus` followed by probleme_base's words.
QString probleme_base_posee(const QString& fichier, const QString& nom, const QString& refus, bool* occupee = nullptr);
// The same for the user, with what to do when another program holds it (kFichierOccupe) and `suite` (what was left
// as it was) at the end of the French words, before the engine's.
QString refus_base_posee(const QString& fichier, const QString& nom, const QString& refus, const QString& suite = {},
                         bool* occupee = nullptr);

// Why the rows of `table` cannot go from `source` into `cible` column by column, by name, without a
// value lost or a row refused: a column of the schema that either base lacks (another program rebuilt
// the table without it), or a column of `cible` that another program added and that demands a value
// (NOT NULL without a default) `source` does not hold. One French sentence naming the file and the
// column; empty when they can.
QString refus_copie(Database& source, Database& cible, const QString& table);
// The same for rows of `table` loaded into `cible` from a file that fills the columns `colonnes`.
QString refus_chargement(Database& cible, const QString& table, const QStringList& colonnes);

// Empty when the program may write `fichier` and the folder that holds it (the engine writes its
// journal beside the base); otherwise a French sentence naming what is read-only.
QString probleme_ecriture(const QString& fichier);

// What a gesture needs on a disk and what the disk has left, in megabytes to the tenth: "(4.1 Mo nécessaires,
// 4.0 Mo libres)", the need rounded up, the room down, so that a need larger than the room never reads as the
// same figure; the room left out when unknown (below 0).
QString place_manquante(qint64 besoin, qint64 libre);

// The folder that forbids the program to write into `dossier`: `dossier` itself, or the nearest folder
// above it that exists when it does not; empty when nothing forbids it.
QString dossier_en_lecture_seule(const QString& dossier);

}  // namespace demarrage
