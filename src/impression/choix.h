#pragma once
// What the print window offers: the categories of the act types present, the act dates of a
// category, and the proposed publication title.
#include <QString>
#include <QStringList>
#include <optional>

class ModulePartage;

namespace impression {

// Entries of the category list, in the order the grouped act types give them.
QStringList categories_presentes(ModulePartage& m);

// Dates of the acts of a category (comment acts of that category included), one per act, by date
// ascending and descending (acts of one date in the order they were written, texts that are no
// date last, in both).
struct DatesCategorie {
  QStringList croissantes, decroissantes;
};
DatesCategorie dates_categorie(ModulePartage& m, const QString& categorie);

struct TitrePropose {
  QString titre;    // for Titredition
  QString legende;  // for Ltitre: the commune and its code
};
// The commune of the first act in key order; nothing when the base has no act or that commune
// is missing from table commune.
std::optional<TitrePropose> titre_propose(ModulePartage& m, const QString& categorie, const QString& debut,
                                          const QString& fin);

}  // namespace impression
