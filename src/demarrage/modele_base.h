#pragma once
// The empty template base and the layout of the program folder, standing in for the installer.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class Database;

namespace demarrage {

// Folder of the schema and reference rows (donnees/ of the source tree).
QString dossier_donnees();

// Builds the empty template base at `fichier` (every table, column, PrimaryKey index,
// reference rows and the republican calendar) from the schema and CSV files of `donnees`.
// The file is written beside then renamed into place: on failure nothing is left at `fichier`
// and false is returned with a French message in `erreur`.
bool construit_base_vide(const QString& fichier, const QString& donnees = dossier_donnees(),
                         QString* erreur = nullptr);

// Creates the tables and indexes of the schema in an open, empty database (no rows).
// Throws DbError or std::runtime_error when the schema file cannot be read.
void cree_schema(Database& base, const QString& donnees = dossier_donnees());

// Lays out a missing or incomplete program folder (fichiers::dossier_programme()):
// every folder of the program, basevide/releves.mdb built when missing, bdd/Rprenom.csv
// copied when missing. Nothing present is touched. Returns false with a French message
// in `erreur` when something could not be made.
bool prepare_dossier_programme(QString* erreur = nullptr);

// The folders of the program folder, as laid out (relative names).
QStringList dossiers_programme();

// The republican calendar: the republican date "dd/MMMM/AN/yy" style text of `datrep`
// for a Gregorian day of 22/09/1792 .. 31/12/1805, empty outside that span.
struct DateRepublicaine {
  int jour = 0;    // 1..30 (1..6 in the complementary days)
  int mois = 0;    // 1..12, 13 for the complementary days
  int annee = 0;   // 1..14
  bool valide() const { return annee > 0; }
};
DateRepublicaine date_republicaine(const QDate& gregorien);
QDate debut_calendrier_republicain();  // 22/09/1792
QDate fin_calendrier_republicain();    // 31/12/1805

}  // namespace demarrage
