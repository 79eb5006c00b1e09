#pragma once
// What the files of a program folder hold: the rows of acts and persons of every base, by key, column by column.
#include <QString>
#include <map>
#include <vector>

namespace sans_perte {

using Ligne = std::map<QString, QString>;  // a row's columns by name

struct Base {
  std::map<QString, Ligne> actes;                    // by key
  std::map<QString, Ligne> personnes;                // by reference, their act's key in "codacte"
  std::map<QString, std::vector<QString>> par_acte;  // the references of each act's persons
  std::map<QString, QString> communes;               // each act's commune (the event's for a mutual-help act)
};
// By file (relative to the program folder; "#travail" after it for its working tables, "import/actes.csv" for
// the mother base's files waiting in import).
using Etat = std::map<QString, Base>;

inline const QString kNul = QStringLiteral("<nul>");
// The mother base's files waiting in import, as one base.
inline const QString kImport = QStringLiteral("import/actes.csv");

Etat etat(const QString& dossier);

bool vide(const QString& v);
QString valeur(const Ligne& l, const QString& colonne);

}  // namespace sans_perte
