#pragma once
// The file for the mother base, as the export's rules make it of the local base before it.
#include <QString>
#include <QStringList>

#include "programme/sans_perte/etat.h"

namespace sans_perte {

// "Mise en forme pour envoi vers base-mère": the file it writes, made of the local base `locale` as it stood before:
// - every act renumbered (renumerotes), every value of every act and person without quotes, semicolons or line ends
//   (sans_guillemets; in a surname no É or È), then the trailing comma of a person's twelve text fields removed;
// - an act with persons: its weight (poids), its mark "O" but a "B" or a Null kept; its composed text is the act
//   text composer's, which this rule does not restate (any). An act without persons keeps those three as cleaned;
// (its acts and persons here; its other tables in envoi_different).
Base envoi(const Base& locale);

// How the file `fichier` differs from envoi(locale), and from its tables: the lookup tables empty, the communes but
// the acts' one gone, the other tables of the society's schema as the local base holds them (on the schema's
// columns), no table of the program's own or another program's. An act, person or row missing, more, or of another
// value (a number by its value, a Null and an empty text alike), each named.
QStringList envoi_different(const Base& locale, const Base& fichier, const QString& nom);

}  // namespace sans_perte
