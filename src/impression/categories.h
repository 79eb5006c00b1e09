#pragma once
// The categories of acts that a publication prints, as the print window offers them, and the
// selections of acts they stand for.
#include <QString>
#include <QStringList>

#include "plateforme/donnees/value.h"

using Params = std::vector<Value>;

namespace impression {

inline const QString kUnions = QStringLiteral("Unions");
inline const QString kBaptemes = QString::fromUtf8("Baptêmes et Naissances");
inline const QString kSepultures = QString::fromUtf8("Sépultures et Décès");
inline const QString kBaptemesSepultures = QString::fromUtf8("Baptêmes, Naissances, Sépultures et Décès");
inline const QString kToutes = QString::fromUtf8("Toutes catégories d'actes");

enum class Categorie { Unions, Baptemes, Sepultures, BaptemesSepultures, Toutes };

// Recognised by exact text; any other text stands for all categories.
Categorie categorie(const QString& texte);

// The act types of a category, comment acts left out.
QStringList types_actes(Categorie c);
// The codes one of which a comment act's `notaire` holds to belong to the category.
QStringList codes_commentaire(Categorie c);
// A comment act belongs to the category when its `notaire` holds one of its codes (case counts).
bool commentaire_retenu(const QString& notaire, Categorie c);
bool est_union(const QString& type);
bool est_naissance(const QString& type);
bool est_deces(const QString& type);

// "(typeacte = ? Or ...)" over the category's types (and the comment acts when asked), with
// the letters appended to `p`.
QString condition_types(Categorie c, bool avec_commentaires, Params& p,
                        const QString& colonne = QStringLiteral("typeacte"));

// The year of a date text (characters 7 to 10 of its trimmed text), 0 when none.
int annee_de(const QString& date);

}  // namespace impression
