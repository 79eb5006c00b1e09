#pragma once
// What the mother base sends back: the CSV files of a département's tables, packed in
// import\archiveExport.zip. The archive is unpacked into import\, then each file present replaces
// the whole content of its table in the local base.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "administration/pertes.h"
#include "demarrage/issue_passe.h"
#include "plateforme/fichiers/texte_entrant.h"
#include "revision/progression.h"

class ModulePartage;

namespace administration {

// One file of the mother base and the table it fills, in the order of the import.
struct FichierMere {
  QString nom;      // under import\ ("actes.csv"); found whatever the case of its letters
  QString legende;  // caption of the wait window while the table is filled
  QString table;
  int dernier;  // the last column a record fills; -1 for the act file
};
const std::vector<FichierMere>& fichiers_mere();

// The text of one file, piece by piece, read one character at a time.
class FluxMere {
 public:
  explicit FluxMere(fichiers::SourceTexte& source) : source_(&source) {}
  explicit FluxMere(const QString& texte);
  // The next character; false at the end of the text.
  bool lit(char16_t& c) {
    if (pos_ == morceau_.size() && !remplit()) return false;
    c = morceau_.constData()[pos_++].unicode();
    return true;
  }

 private:
  bool remplit();
  std::unique_ptr<fichiers::SourceTexte> propre_;
  fichiers::SourceTexte* source_;
  QString morceau_;
  qsizetype pos_ = 0;
};

// Where the double quotes of a field stand, as it is read: around its whole value, or nowhere. A quote
// anywhere else (inside the value, or a third one) is a stray one.
class PlaceGuillemets {
 public:
  void debut() { etat_ = Etat::Rien; }  // a new field
  // Each character of the field in turn; false for a stray quote.
  bool lit(char16_t u);

 private:
  enum class Etat { Rien, Texte, Ouvert, Ferme } etat_ = Etat::Rien;
};

// The table files: fields end at ";"; the last field of a record also ends at its second double
// quote, keeps its line breaks (CR LF), and loses its quotes; the other fields lose CR and LF, and the
// quotes around them. The quote state runs over the whole file. A record is written on a line of its
// own (its quoted last value may hold line breaks): a line with another count of fields is a fault, as
// is a stray quote, a quote left open or a NUL character, each told at its own line.
class LecteurTableMere {
 public:
  LecteurTableMere(fichiers::SourceTexte& source, int dernier);
  LecteurTableMere(const QString& texte, int dernier);
  // Reads the next complete record; false at the end of the text, or at a fault.
  bool suivant();
  const std::vector<QString>& champs() const { return champs_; }
  int debut() const { return debut_; }  // the line where the record read begins (from 1)
  // Why the text stopped being read before its end (empty at the end), and on which line.
  const QString& faute() const { return faute_; }
  int ligne_faute() const { return ligne_faute_; }

 private:
  bool fautif(const QString& pourquoi, int ligne);
  // A line holding more fields than a record: the count, the rest of the line read.
  bool trop_de_champs(int deja);
  FluxMere flux_;
  PlaceGuillemets guillemets_;
  int dernier_;
  int col_ = 0;
  int ligne_ = 1;
  int debut_ = 1;
  bool guillemet_ = false;
  int ligne_guillemet_ = 0;  // where the quote of the last value opened
  bool apres_ = false;       // a record ended on this line: only blanks may follow it
  QString faute_;
  int ligne_faute_ = 0;
  std::vector<QString> champs_;
};

// The act file: 18 fields per act (columns 1 to 18 of actes), each ended by ";" except `actif`, which is
// followed directly by the next act's `comacte`: the text between the ";" after `releveurs` and the next
// ";" is the act's tail. The first field of the file is the reference commune: a tail equal to it is an
// empty `actif` then the next `comacte`; any other tail holds `actif` in its first character and the next
// `comacte` in the rest. Acts run on or stand one a line alike: CR and LF belong to `notes` and `comment`
// only, the double quote to no field. The last act's `actif` runs to the end of the file, blanks after it
// dropped. A next `comacte` other than the reference, a NUL character or an act cut short by the end of
// the file is a fault, told at the line where it stands.
class LecteurActesMere {
 public:
  explicit LecteurActesMere(fichiers::SourceTexte& source);
  explicit LecteurActesMere(const QString& texte);
  // Reads the next complete act (the last one at the end of the text); false after it, or at a fault.
  bool suivant();
  // Columns 1 to 18 of actes (index 0 unused).
  const std::vector<QString>& champs() const { return champs_; }
  int debut() const { return debut_; }  // the line where the act read begins: its comacte (from 1)
  const QString& reference() const { return reference_; }
  const QString& faute() const { return faute_; }
  int ligne_faute() const { return ligne_faute_; }

 private:
  bool fautif(const QString& pourquoi, int ligne);
  // The tail read: this act's actif, and the next act's comacte kept for it.
  bool coupe_queue();
  bool fin_du_fichier();
  // Nothing but blanks and line ends up to the end of the text.
  bool reste_blanc();
  FluxMere flux_;
  int col_ = 1;
  int ligne_ = 1;
  int debut_ = 1;
  bool premier_ = true;
  bool fini_ = false;
  bool en_attente_ = false;   // suivante_ holds the commune of the act to come
  int ligne_suivante_ = 1;    // and the line where it begins
  QString queue_;             // the tail being read; fields 1 to 17 are read straight into champs_
  int lignes_queue_[2] = {};  // the lines of its first two characters
  QString reference_, suivante_, faute_;
  int ligne_faute_ = 0;
  std::vector<QString> champs_;
};

// The key of an imported act from its commune, type, year and number: the number on four digits
// (five from 10000), a blank after a five-character commune.
QString clef_importee(const QString& comacte, const QString& typeacte, const QString& annee, qint64 numero);

// Refused or failed, nothing changed: `message` the file and line of a bad record, or why a file cannot be
// read or the base written; refused with no text: the user said "Non" to the question, nothing read.
struct BilanImport : demarrage::IssuePasse {
  struct Table {
    QString table;
    qint64 lignes = 0;
  };
  std::vector<Table> recus;  // the tables replaced, with the rows each received
  QStringList restes;        // files imported but still in import\ (they could not be deleted)
  QString reference;         // the commune of the first imported act
  QString dossier;           // the import folder as it stands on disk, for the messages
};

// Asked, once every file is read and checked and before anything is written, when the import would
// lose local acts or changes that no other base holds: true to go on. `tenue`: asked again, once the unit of
// work that writes holds the bases, with them held (nothing must commit before the box:
// demarrage::confirme_perte_tenue); its count is final.
using ConfirmePerte = std::function<bool(const Pertes&, bool tenue)>;
// Reads and checks every file present, then replaces their tables in one unit of work, and
// deletes the files once it is committed; the module's recordsets are opened anew. `pret`, once the user
// has said yes and before anything is written, may still stop it (false: nothing written, nothing told).
BilanImport importe_base_mere(ModulePartage& m, revision::Progression& p, const ConfirmePerte& confirme = {},
                              const std::function<bool()>& pret = {});
// What the user is told at the end (nothing when the user declined).
QString message_import(const BilanImport& b);

// Refused (the archive) or failed (a file that cannot be written): `message` says why nothing was extracted.
struct BilanArchive : demarrage::IssuePasse {
  QStringList fichiers;  // the files written into import\, in the archive's order
  QString dossier;       // the import folder as it stands on disk, for the messages
};
// Extracts the expected CSV files of import\archiveExport.zip into import\. Only plain names are
// taken, matched without regard to case; an entry with a folder, ".." or a drive refuses the whole
// archive, as a damaged or missing one does: then no file is written.
BilanArchive decompresse_archive_mere(ModulePartage& m);
QString message_archive(const BilanArchive& b);

}  // namespace administration
