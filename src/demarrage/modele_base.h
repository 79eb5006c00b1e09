#pragma once
// The empty template base and the layout of the program folder, standing in for the installer.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "plateforme/donnees/database.h"
#include "plateforme/fichiers/fichiers.h"

namespace demarrage {

// Folder of the schema and reference rows (donnees/ of the source tree).
QString dossier_donnees();

// --- Schema -------------------------------------------------------------------------------

struct TableSchema {
  QString nom;
  std::vector<FieldDef> colonnes;  // in order
  std::vector<IndexDef> index;     // "PrimaryKey" (unique) first
};

// Reads donnees/schema.txt. Throws std::runtime_error with a French message when unreadable.
std::vector<TableSchema> lit_schema(const QString& donnees = dossier_donnees());

// The table `nom` of the schema of donnees/schema.txt, read once (names compared without regard to case);
// null when the schema has no such table. Throws std::runtime_error as lit_schema when unreadable.
const TableSchema* table_du_schema(const QString& nom);

// Creates the tables and indexes of the schema in an open, empty database (no rows).
void cree_schema(Database& base, const std::vector<TableSchema>& schema);

// Leaves in `base` only what every base of the society shares, for a file that another system loads:
// the counts of surnames and their triggers go, the tables the schema lacks, the columns it lacks (a table
// whose columns are not the schema's, in its order, is made again as the schema has it, each value kept in
// its column), and every index but the tables' "PrimaryKey" and "codelib" of lieux (the program's own
// indexes of persons among them).
void reduit_au_schema_commun(Database& base);

// --- Republican calendar ------------------------------------------------------------------

struct DateRepublicaine {
  int jour = 0;   // 1..30 (1..6 in the complementary days)
  int mois = 0;   // 1..12, 13 for the complementary days
  int annee = 0;  // 1..14
  bool valide() const { return annee > 0; }
};

QDate debut_calendrier_republicain();  // 22/09/1792, 1 Vendémiaire An I
QDate fin_calendrier_republicain();    // 31/12/1805, 10 Nivôse An XIV
// The republican date of a Gregorian day of that span; not valide() outside it.
DateRepublicaine date_republicaine(const QDate& gregorien);

// One row of table calrep, columns in table order.
struct LigneCalrep {
  QString datgreg;  // "27/07/1794"
  QString datrep;   // "09THAN02"
  QString jrep;     // "9", "1er", "3e" (complementary days)
  QString Mrep;     // "Thermidor", "jour complémentaire"
  QString Arep;     // "II"
  QString ncal;     // "Dimanche"
  QString jcal;     // "27"
  QString mcal;     // "Juillet"
  QString acal;     // "1794"
};
LigneCalrep ligne_calrep(const QDate& gregorien);   // precondition: within the span
std::vector<LigneCalrep> calendrier_republicain();  // every day of the span, in order

// --- Template and program folder ----------------------------------------------------------

// Builds the empty template base at `fichier`: every table, column and PrimaryKey index of the
// schema, the reference rows of the CSV files of `donnees`, the first names of Rprenom.csv and
// the republican calendar. Written beside then renamed into place: on failure the file at
// `fichier` is left as it was and false is returned with a French message in `erreur`.
bool construit_base_vide(const QString& fichier, const QString& donnees = dossier_donnees(), QString* erreur = nullptr);

// The folders of the program folder (relative names, without separator).
QStringList dossiers_programme();

// Lays out a missing or incomplete program folder: every folder
// of dossiers_programme(), basevide/releves.mdb built when missing (or damaged; one another program holds is
// left as it is), bdd/Rprenom.csv copied when missing. Nothing present is touched. Returns false with a French message
// in `erreur` when something could not be made.
bool prepare_dossier_programme(const fichiers::DossierProgramme& dossier, QString* erreur = nullptr);

}  // namespace demarrage
