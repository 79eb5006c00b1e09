#pragma once
// What several windows read and write alike on the acts' tables: the first act, acts deleted with their
// persons, the working tables asked and emptied.
#include <QString>
#include <memory>
#include <optional>

#include "plateforme/donnees/database.h"

namespace demarrage {

// Which acts a deletion takes: the condition on `actes`, the one on `individus` that picks their
// persons, and the values of both.
struct ActesChoisis {
  QString actes;
  QString individus;
  Params params;

  // Every act.
  static ActesChoisis tous() { return {}; }
  // The act of a key.
  static ActesChoisis cle(const QString& clef) {
    return {QStringLiteral("clef = ?"), QStringLiteral("codacte = ?"), {Value(clef)}};
  }
  // The acts whose key lies from `bas` to `haut`, both included.
  static ActesChoisis entre(const QString& bas, const QString& haut) {
    return {QStringLiteral("clef >= ? AND clef <= ?"),
            QStringLiteral("codacte >= ? AND codacte <= ?"),
            {Value(bas), Value(haut)}};
  }
  // The acts whose key matches a LIKE pattern, and the persons whose ref does.
  static ActesChoisis motif(const QString& motif) {
    return {QStringLiteral("clef LIKE ?"), QStringLiteral("ref LIKE ?"), {Value(motif)}};
  }
  // The acts a condition on their columns picks (its values in `params`): their persons are found
  // through them.
  static ActesChoisis ou(const QString& condition, const Params& params) {
    return {condition, QStringLiteral("codacte IN (SELECT clef FROM actes WHERE ") + condition + QLatin1Char(')'),
            params};
  }
};

// The first act of the base in the order of its key (the order of a table recordset of `actes`): its key and
// its commune as stored (null when missing); nothing when the base holds no act. No recordset moves.
struct PremierActe {
  QString clef;
  Value comacte;
};
std::optional<PremierActe> premier_acte(Database& b);

// The acts chosen deleted with their persons; the persons first, as they may be found through their acts.
void supprime_actes(Database& b, const ActesChoisis& quels);

// The working tables: the copy of the act being typed, and the scratch rows of the prints. Emptying the act's
// table empties what the entry window read with it.
enum class TablesTravail { actes = 1, individus = 2, toutes = 3 };
void vide_tables_travail(Database& b, TablesTravail quelles = TablesTravail::toutes);
// What the entry window read of the stored act whose working copy the working tables hold, kept beside them so
// that the act resumed after a close, a restart or a crash is judged as when it was shown: a table of the
// program's own (one row for each row read, by `quoi` and `ref`, its columns in `ligne`), which no other base
// carries (the file for the mother base leaves it out). Made where the base lacks it (the template, an older
// local base); true when made.
extern const QString table_lue;
bool tient_table_lue(Database& b);
// The working tables' columns, empty, in a base of the connection of `b` that no file of the program folder holds
// (Database::attachTemporary), gone once closed: the scratch rows of a pass that only reads `b` (a print) kept out
// of the user's base. Their rows are in no order of their own: read them with an ORDER BY.
std::shared_ptr<Database> tables_de_brouillon(Database& b);
// Whether the working table holds an act being typed: the one answer to "is an act in progress?".
bool acte_en_cours(Database& b);

}  // namespace demarrage
