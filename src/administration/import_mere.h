#pragma once
// What the mother base sends back: the CSV files of a département's tables, packed in
// import\archiveExport.zip. The archive is unpacked into import\, then each file present replaces
// the whole content of its table in the local base.
#include <QString>
#include <QStringList>
#include <vector>

class ModulePartage;

namespace revision {
class Progression;
}

namespace administration {

// One file of the mother base and the table it fills, in the order of the import.
struct FichierMere {
  QString nom;      // under import\ ("actes.csv"); found whatever the case of its letters
  QString legende;  // caption of the wait window while the table is filled
  QString table;
  int dernier;  // the last column a record fills; -1 for the act file
};
const std::vector<FichierMere>& fichiers_mere();

// The table files: fields end at ";"; the last field of a record also ends at its second double
// quote, keeps its CR, and loses its quotes; the other fields lose CR and quotes; LF is dropped
// everywhere. The quote state runs over the whole file.
class LecteurTableMere {
 public:
  LecteurTableMere(const QString& texte, int dernier);
  // Reads the next complete record; false at the end of the text.
  bool suivant();
  const std::vector<QString>& champs() const { return champs_; }
  int ligne(int colonne) const { return lignes_[colonne]; }  // where that field ended (from 1)
  // After the end: text of a record that was never closed remains.
  bool inacheve() const;
  int ligne_courante() const { return ligne_; }

 private:
  const QString& t_;
  int dernier_;
  qsizetype pos_ = 0;
  int col_ = 0;
  int ligne_ = 1;
  bool guillemet_ = false;
  QString champ_;
  std::vector<QString> champs_;
  std::vector<int> lignes_;
};

// The act file: 18 fields per act (columns 1 to 18 of actes), each ended by ";" except `actif`,
// which is followed directly by the next act's `comacte` (the "tail"). The first field of the file
// is the reference commune: a tail equal to it is an empty `actif` and the next `comacte`; any
// other tail holds `actif` in its first character. `notes` and `comment` keep CR and LF.
class LecteurActesMere {
 public:
  explicit LecteurActesMere(const QString& texte);
  // Reads the next complete act (the last one at the end of the text); false after it.
  bool suivant();
  // Columns 1 to 18 of actes (index 0 unused).
  const std::vector<QString>& champs() const { return champs_; }
  int ligne(int colonne) const { return lignes_[colonne]; }
  const QString& reference() const { return reference_; }
  // After the end: an act was begun and not finished (a cut file).
  bool inacheve() const { return inacheve_; }
  int ligne_courante() const { return ligne_; }

 private:
  const QString& t_;
  qsizetype pos_ = 0;
  int col_ = 1;
  int ligne_ = 1;
  bool premier_ = true;
  bool fini_ = false;
  bool inacheve_ = false;
  bool en_attente_ = false;  // suivante_ holds the commune of the act to come
  QString champ_, reference_, suivante_;
  std::vector<QString> champs_;
  std::vector<int> lignes_;
};

// The key of an imported act from its commune, type, year and number: the number on four digits
// (five from 10000), a blank after a five-character commune.
QString clef_importee(const QString& comacte, const QString& typeacte, const QString& annee, qint64 numero);

struct BilanImport {
  QString refus;  // the file and line of a bad record, or why a file cannot be read: nothing changed
  struct Table {
    QString table;
    qint64 lignes = 0;
  };
  std::vector<Table> recus;  // the tables replaced, with the rows each received
  QStringList restes;        // files imported but still in import\ (they could not be deleted)
  QString reference;         // the commune of the first imported act
};

// Reads and checks every file present, then replaces their tables in one unit of work, and
// deletes the files once it is committed; the module's recordsets are opened anew.
BilanImport importe_base_mere(ModulePartage& m, revision::Progression& p);
// What the user is told at the end.
QString message_import(const BilanImport& b);

struct BilanArchive {
  QString refus;         // why nothing was extracted
  QStringList fichiers;  // the files written into import\, in the archive's order
};
// Extracts the expected CSV files of import\archiveExport.zip into import\. Only plain names are
// taken, matched without regard to case; an entry with a folder, ".." or a drive refuses the whole
// archive, as a damaged or missing one does: then no file is written.
BilanArchive decompresse_archive_mere(ModulePartage& m);
QString message_archive(const BilanArchive& b);

}  // namespace administration
