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

// The folder that forbids the program to write into `dossier`: `dossier` itself, or the nearest folder
// above it that exists when it does not; empty when nothing forbids it.
QString dossier_en_lecture_seule(const QString& dossier);

}  // namespace demarrage
