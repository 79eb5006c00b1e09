#pragma once
// The program's record of what it wrote (the rows each commit added, rewrote with their columns, and deleted),
// held to the gesture's scope, and against the rows the comparison found changed.
#include <QString>
#include <QStringList>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "plateforme/donnees/changes.h"
#include "programme/sans_perte/portees.h"

namespace sans_perte {

// Each base file of the program folder by its identity on the disk, and how many times the program replaced its
// contents whole where it stands: a file put in place of another (a copy, a restore), or replaced in place by the
// engine, is written whole, outside the engine's record of rows.
using Identites = std::map<QString, std::tuple<quint64, quint64, quint64>>;

Identites identites(const QString& dossier);

// The rows the comparison found changed that the record does not name (a person by its own reference): written
// behind the units of work, so that no window hears of them.
QStringList hors_releve(const std::vector<Changement>& changes, const Changes& releve, const QString& dossier,
                        const Identites& avant, const Identites& apres);

// What the record says the gesture wrote outside its scopes: a row added to a base no scope names, a row deleted
// where none may go, a column rewritten that none may change.
QStringList releve_hors_portee(const Changes& releve, const QString& dossier, const std::vector<PorteeVue>& portees,
                               const Etat& avant, const Etat& apres);

}  // namespace sans_perte
