#pragma once
// What the files of a program folder hold: the rows of every table of every base, by key, column by column.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace sans_perte {

using Ligne = std::map<QString, QString>;  // a row's columns by name

// A table other than the acts' and the persons': each row by its key (the columns of the unique index
// "PrimaryKey", or of the primary key; the whole row where the table has neither), its values in one text.
struct Table {
  QStringList colonnes;               // lower-case, in order
  std::map<QString, QString> lignes;  // by key, the values joined by kSeparateur
  Ligne ligne(const QString& clef) const;
};
inline const QChar kSeparateur = QChar(0x1f);

struct Base {
  std::map<QString, Ligne> actes;                          // by key
  std::map<QString, Ligne> personnes;                      // by reference, their act's key in "codacte"
  std::map<QString, std::vector<QString>> par_acte;        // the references of each act's persons
  std::map<QString, QString> communes;                     // each act's commune (the event's for a mutual-help act)
  std::map<QString, std::shared_ptr<const Table>> tables;  // the file's other tables, by lower-case name
};
// By file (relative to the program folder; "#travail" after it for its working tables, "import/actes.csv" for
// the mother base's files waiting in import).
using Etat = std::map<QString, Base>;

inline const QString kNul = QStringLiteral("<nul>");
// The mother base's files waiting in import, as one base.
inline const QString kImport = QStringLiteral("import/actes.csv");

Etat etat(const QString& dossier);

// The mother base's files as they wait in import (the acts' file and the persons'), read as the import reads
// them: each act by the key its fields build, with every column the file gives it; each person by its reference.
Base lit_import(const QByteArray& actes, const QByteArray& individus);

// The local base of a program folder as it stood when the program put a backup of sauve/ in place (a step of the
// files, fichiers::apres_chaque_etape), by the backup's absolute path; `rang` counts them in order.
struct BaseSauvee {
  Base base, travail;
  quint64 rang = 0;
};
// Followed from the first call on.
void suit_les_sauvegardes();
const std::map<QString, BaseSauvee>& bases_sauvees();
// The rang of the last one seen so far.
quint64 sauvegardes_vues();
// Each of them taken after `depuis` given to `f` (rows left out of every state judged).
void retouche_sauvegardes(quint64 depuis, const std::function<void(Base&)>& f);

// The act of the working tables of an open base, as its connection sees them (what it has not committed too).
Base travail_de(sqlite3* db);

bool vide(const QString& v);
QString valeur(const Ligne& l, const QString& colonne);

}  // namespace sans_perte
