#pragma once
// "D <--> S et B <--> N": the act types of burials and deaths, baptisms and births put in line
// with the act date. Up to 22/09/1792 a register holds baptisms (B) and burials (S), from
// 23/09/1792 on births (N) and deaths (D).
#include <QString>
#include <QStringList>

#include "revision/maintenance.h"
#include "revision/progression.h"

class ModulePartage;

namespace corrections {

// The role a person takes when its act is retyped from `avant` to `apres`: toward a baptism the
// first two witnesses become godfather and godmother (12 -> 36, 13 -> 37), toward a birth the
// godfather and godmother become the last two witnesses (36 -> 30, 37 -> 31); every other role
// stays.
int role_retype(const QString& avant, const QString& apres, int role);

// The type the date calls for ("D", "S", "N", "B"), or empty when the act stays as it is: another
// type, a type that fits its date, or a date that is not a day.
QString type_selon_date(const QString& typeacte, const QString& dateacte);

// `modifications`: the acts retyped.
struct BilanRetypage : revision::Bilan {
  qint64 parcourus = 0;         // acts examined by both walks (each act twice)
  QStringList dates_invalides;  // keys of the acts of type B, N, S or D left for their date
  QStringList ecartes;          // acts left as they were, with the reason
};

// Walks every act twice, burials and deaths first, then births and baptisms. A retyped act takes
// the next number of its new type and year in the same commune part (new key), and its persons
// follow it under new keys with their roles remapped by role_retype. A remapped person whose key
// is already used takes the next free witness number; when there is none, or no act number is
// left, the act stays as it was and is reported. The witnesses of every act are then numbered
// again from 12. The walks and the renumbering are one pass on the local base. Nothing is done while
// an act is being typed.
BilanRetypage retypage_par_date(ModulePartage& m, revision::Progression& p);

}  // namespace corrections
