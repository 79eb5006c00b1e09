#pragma once
#include <QString>

namespace libelle {

struct EtatComposition;

// Estimates where the printed act ends (from `ligne_impression`, cm), then merges the witness
// slots into the act text, joining bare names and group mentions ("tous"). Returns the last
// grouping state reached ("N", "M10" ... "M14").
QString construction_temoins(EtatComposition& etat, double ligne_impression, const QString& type_acte);

}  // namespace libelle
