#pragma once
// The integrity checks an administrator runs before preparing a base for the mother base: codes
// of places, trades and kinships found in their tables, no placeholder row used, persons' keys
// agreeing with their act's, a sex for every child and deceased, the communes of the acts, the
// category codes of the comment acts. Family names holding "...(" are re-cased.
#include <QString>

#include "demarrage/issue_passe.h"

class ModulePartage;
class PrintSurface;
namespace demarrage {
class Progression;
}

namespace controles {

// The one-commune guard: true when the acts of the local base belong to two communes (its refusal:
// demarrage::message_deux_communes).
bool deux_communes(ModulePartage& m);

class ControleIntegrite {
 public:
  // The counts of the person pass go to `p` as it wants them, the last person's always.
  ControleIntegrite(ModulePartage& m, PrintSurface& sortie, demarrage::Progression& p);
  // Both passes; returns the number of anomalies (lines written).
  long long execute();
  // execute() in one unit of work: the names it re-cases are written whole or not at all; `anomalies`
  // is set when done.
  demarrage::IssuePasse execute_en_une_passe(long long& anomalies);
  // The final message for a number of anomalies.
  static QString message_final(long long anomalies);

 private:
  void ligne(const QString& premiere, const QString& seconde);
  ModulePartage& m_;
  PrintSurface& sortie_;
  demarrage::Progression& progres_;
  long long anomalies_ = 0;
};

}  // namespace controles
