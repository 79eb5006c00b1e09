#pragma once
// Indexes the program keeps in the local base besides those of its schema, so that a click reads
// what it shows and not the whole base. Their terms are columns and expressions of the engine's own
// functions: every program that writes the file keeps them right. They stay in the local base: the
// files made for others carry the schema alone.
#include <QString>
#include <functional>

class Database;

namespace demarrage {

// What a step of the start-up upgrade is doing, said before it begins (the wait window's message).
using EtapeMiseANiveau = std::function<void(const QString& message)>;
// The message of the step that makes an index ("Index des individus (nom) en cours").
QString etape_index(const QString& table, const QString& index);

// Makes those the base lacks or holds defined otherwise (an older base, a base written by another
// program), each told to `etape` before it is made; true when one was made.
bool tient_index_base(Database& base, const EtapeMiseANiveau& etape = {});

// The order in which the entry window reads the acts of a type: by their dates read as dates, texts
// that are no date after every date, then by number, then in the order the acts were written. The
// index "actes.ordre_dates" holds the usual acts in that order; the others are few and read through
// "actes.dates_atypiques". Pieces of the engine's own SQL, for the statements that go through them.
struct OrdreActes {
  static const QString cle_date;  // the sortable date of a usual act (dateTriable's)
  static const QString usuel;     // an act dated "dd/mm/yyyy", with a whole number
  static const QString atypique;  // any other act
  static const QString parcouru;  // an act read while browsing: not marked "D"
};

// Whether the acts name more than one commune, a missing one counting as an empty text: the lowest and
// the highest, as written, read at the ends of the index "actes.comacte".
bool communes_multiples(Database& base);
// The refusal of an action that takes one commune while the acts name two.
extern const QString message_deux_communes;

// The condition of the persons whose name or first names have blanks to trim (the index
// "individus.blancs_a_rogner" holds them), in the engine's own SQL.
extern const QString personnes_a_rogner;

}  // namespace demarrage
