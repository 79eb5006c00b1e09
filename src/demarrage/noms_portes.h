#pragma once
// The surnames the persons bear and how many bear each, kept by the base itself in a table of
// their own (`comptes_noms`), so that the lists of surnames read one row per spelling instead of
// every person.
#include <QString>
#include <functional>
#include <vector>

#include "plateforme/donnees/ordre_textes.h"

class Database;

namespace demarrage {

// Makes the table of counts and what keeps it (filled from the persons) when the base lacks them.
bool tient_comptes_noms(Database& base);

// Whether the counts agree with the persons, whatever wrote the file: made as this program makes
// them, and their total that of the persons bearing a surname (cheap at any size); with `complete`,
// every spelling's count against the persons grouped (reads every person).
bool comptes_noms_justes(Database& base, bool complete);
// Counts the persons again into a table of counts made afresh, as one step.
void refait_comptes_noms(Database& base);
// Takes the counts and what keeps them out of the file.
void retire_comptes_noms(Database& base);

// Runs `f`, which writes many persons, without keeping the counts row by row: they are counted
// again once it is done (inside the unit of work that runs it, so that they stay whole with it).
// A base that keeps no counts is left so.
void sans_comptes_noms(Database& base, const std::function<void()>& f);

// The surnames as "SELECT nom, Count(*) FROM individus GROUP BY nom ORDER BY nom" gives them: one
// group a name without regard to capitals, shown in its first spelling in binary order, in French
// order, the persons without a surname left out. With `nom`, that name's group alone.
std::vector<TexteCompte> noms_groupes(Database& base, const QString& nom = QString());

}  // namespace demarrage
