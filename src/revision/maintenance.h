#pragma once
// The whole-base maintenance passes on the local base: renumbering of the acts and of the
// witnesses, clean-up of the texts, replacement of a text everywhere in the persons, clearing of
// the verification marks. They have no window of their own: the export to the mother base, the
// correction tools, the review window and the main menu call them.
//
// The renumberings and the clean-ups are steps of the pass that runs them (revision/passe.h): they
// write in its unit of work, and a refusal (a key that would be doubled, a text too long for its
// column) refuses the whole pass in the step's words. The replacement is a pass of its own.
#include <QString>

#include "demarrage/issue_passe.h"
#include "revision/progression.h"

class ModulePartage;
class Recordset;

namespace revision {

// A pass's outcome (refused or failed: the base as it was before it, `message` the box shown; done:
// `message` the pass's own closing words, if any) and what it wrote.
struct Bilan : demarrage::IssuePasse {
  qint64 modifications = 0;  // rows (renumbering) or fields (clean-up, replacement) written
  int passages = 0;          // walks of the rows (clean-up, replacement)
  bool plafond = false;      // the replacement stopped at its bound of passes
  // IssuePasse::retient, the count of what was written dropped when the pass did not go through.
  void retient(const demarrage::IssuePasse& issue);
};

// Numbers the acts 1, 2, 3 ... within each key prefix (commune, type letter, year: the first 11
// characters of `clef`, without regard to case) in key order; `numero` and the last four
// characters of `clef` receive the number. Every person of an act takes the act's new key in
// `codacte` and in the first 15 characters of `ref` (its role digits stay). The unique index
// "PrimaryKey" of actes (on clef) and of individus (on ref) is built again. The module's
// recordsets on actes and individus are closed during the step and opened again after it.
// Refused when a prefix holds more than 9999 acts or when two persons would end with the same `ref`.
Bilan renumerotation_actes(ModulePartage& m, Progression& p);

// Closes the gaps in the witness roles of every act: its witnesses (roles 12 to 31), in role
// order, hold 12, 13, 14 ...; `ref` becomes `codacte` followed by the role.
Bilan renumerotation_temoins(ModulePartage& m, Progression& p);

// Takes one comma from the end of twelve text fields of every person (qualite, Nom, Prenom,
// Prenom1, Prenom2, surnom, age, libredom, librenais, libredcd, libreori, comment); a field that
// loses it also loses its outer blanks.
Bilan suppression_virgules(ModulePartage& m, Progression& p);

// In every text field of every row of `rs` (the callers give table_individus, then table_actes):
// semicolons become commas, line feeds and carriage returns blanks, double quotes go, and, when
// the rows have a field Nom, the capitals É and È of Nom become E. Walks again while a walk
// changes something (one occurrence of each character per field and per walk).
Bilan elimination_guillemets(ModulePartage& m, Progression& p, Recordset& rs);

// The same pass on every row of one table, in the order the rows are stored, with the same result
// and messages; only the rows holding one of the characters it changes are read.
enum class TableNettoyee { individus, actes };
Bilan elimination_guillemets(ModulePartage& m, Progression& p, TableNettoyee table);

// Clears the mark "P" of every act and the pending-verification setting ("verifacte").
void raz_verification(ModulePartage& m);

// Replaces `ancien` by `nouveau` inside every text field of every person but the keys `ref` and
// `codacte`, one occurrence per field and per pass, passes following while one changes something,
// up to one more pass than the longest text can hold; at that bound it stops and says so (the
// replacements made are kept). Neither text may be empty or contain the other (refused otherwise,
// before any pass). "Aucun enregistrement dans votre base!!" on a base without persons. A pass of
// its own.
Bilan remplace_texte(ModulePartage& m, Progression& p, const QString& ancien, const QString& nouveau);

}  // namespace revision
