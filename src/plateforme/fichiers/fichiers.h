#pragma once
// The program folder and file operations, with the original platform's habits:
// paths may be written with backslashes, and names match without regard to case
// when the exact name is absent.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace fichiers {

// Turns a full path written with backslashes or slashes into a local path: backslashes become
// slashes, and each component that does not exist under its exact name is looked up without regard
// to case. This and the free functions below take absolute paths only: a relative path throws
// std::logic_error (paths under the program folder go through DossierProgramme::chemin).
QString chemin(const QString& p);

// The program folder, where every file of the program lives. The program makes it once at start
// and passes it to what needs it; nothing reads the environment afterwards.
class DossierProgramme {
 public:
  // A folder as written: backslashes or slashes, relative to the current folder or absolute,
  // with or without its closing separator.
  explicit DossierProgramme(const QString& dossier);
  // The folder named by the value of the variable LORVANE_DOSSIER; an empty value names
  // ~/lorvane/.
  static DossierProgramme depuis_variable(const QString& valeur);
  // Reads LORVANE_DOSSIER: the program's main calls it once.
  static DossierProgramme depuis_environnement();

  // Absolute, with its closing '/'.
  const QString& racine() const { return racine_; }
  // A path as the program writes it, under this folder: relative ("bdd\releves.mdb"), under the
  // historical folder ("C:\lorvane\sauve\") or absolute; then as fichiers::chemin.
  QString chemin(const QString& p) const;

 private:
  QString racine_;
};

bool existe(const QString& p);  // a file (not a folder)
bool dossier_existe(const QString& p);
// Overwrites; atomic on the destination. On failure `raison`, when given, says why in the user's
// words ("le disque est plein", a read-only folder, ...).
bool copie(const QString& source, const QString& destination, QString* raison = nullptr);

// What the program does every so often during one long piece of work of these layers (a file copied,
// a statement of the engine run), so that its windows stay served: nothing by default. It must touch
// no file nor base. It belongs to the thread that set it (the one that serves the windows): work done on
// another thread tells nothing. Returns the one set before.
std::function<void()> pendant_le_travail(std::function<void()> f);
// Calls it, on the thread that set it: the work goes on.
void travail_en_cours();
// Whether it is set, and calling it on this thread would call it.
bool travail_suivi();
// What the program does once each step of these layers that changes a folder is on disk (a file renamed onto
// its name, a file removed), given the file's path: nothing by default. Returns the one set before.
std::function<void(const QString&)> apres_chaque_etape(std::function<void(const QString&)> f);
// Tells it of a file whose contents another layer replaced whole where it stands (a base replaced in place by
// the engine, through its journal), once that is on disk.
void fichier_remplace(const QString& p);
// What the system's error number `e` means for the user, in French.
QString raison_systeme(int e);
bool supprime(const QString& p);
qint64 taille(const QString& p);  // -1 when missing
QStringList liste(const QString& dossier,
                  const QString& motif = QStringLiteral("*"));  // names, sorted, case-blind pattern
bool cree_dossier(const QString& p);                            // with parents
// True when this process may write the file or folder (the system's own answer: a read-only
// mount or a mode that forbids it says no).
bool ecriture_possible(const QString& p);

// Writes a whole file atomically: a temporary file beside it, then rename.
bool ecrit_atomique(const QString& p, const QByteArray& contenu);
// Replaces p by the file written by `ecrire` into the temporary path it receives.
template <class F>
bool remplace_atomique(const QString& p, F&& ecrire);
// A free temporary name in the same folder: ".<name>.<process id>.<random>.tmp".
QString temporaire_a_cote(const QString& p);
bool renomme_sur(const QString& temporaire, const QString& destination);  // atomic rename

// A file written in pieces beside its name and renamed onto it when whole: a file cut short (a
// failure, a kill) never replaces the former one. Each failure keeps why, in the user's words.
class FichierAtomique {
 public:
  explicit FichierAtomique(const QString& p);  // an absolute path; ouvert() says whether it began
  ~FichierAtomique();                          // the file not ended is dropped
  FichierAtomique(const FichierAtomique&) = delete;
  FichierAtomique& operator=(const FichierAtomique&) = delete;
  bool ouvert() const { return fd_ >= 0; }
  bool ecrit(const char* donnees, qint64 n);
  bool ecrit(const QByteArray& b) { return ecrit(b.constData(), b.size()); }
  // Made durable and renamed onto its name.
  bool termine();
  void abandonne();  // the temporary removed, the former file kept
  const QString& nom() const { return nom_; }
  const QString& raison() const { return raison_; }  // why the last step failed

 private:
  bool echoue(int e);
  QString nom_, temporaire_, raison_;
  int fd_ = -1;
};
// Removes, in `dossier` and its folders one level down, the temporary files of temporaire_a_cote
// whose process is gone (a copy, a compaction or a first start cut short), with the journal
// the engine may have left beside them. Returns the paths removed.
QStringList nettoie_temporaires(const QString& dossier);

// One program per folder: an exclusive lock on the folder itself, held while the object lives
// and dropped by the system when its process ends, however it ends.
class VerrouDossier {
 public:
  explicit VerrouDossier(const QString& dossier);
  ~VerrouDossier();
  VerrouDossier(const VerrouDossier&) = delete;
  VerrouDossier& operator=(const VerrouDossier&) = delete;
  bool pris() const { return pris_; }      // this object holds the folder
  bool occupe() const { return occupe_; }  // another holder has it
 private:
  int fd_ = -1;
  bool pris_ = false;
  bool occupe_ = false;
};

// Text files read by the rule of texte_entrant.h (UTF-8 or windows-1252).
class FichierTexte {
 public:
  explicit FichierTexte(const QString& p);
  bool ouvert() const;
  bool fin() const;                  // EOF
  std::optional<QString> ligne();    // one line, CR LF (or LF) removed
  std::optional<QChar> caractere();  // one character
 private:
  QString texte_;
  qsizetype pos_ = 0;
  bool ouvert_ = false;
};

// The lines of a text file whose encoding is told by its byte-order mark (UTF-8, UTF-16 little
// or big endian), else found by its bytes (UTF-16 without mark), else by the rule of texte_entrant.h.
struct LignesTexte {
  bool ouvert = false;  // the file could be read
  bool texte = false;   // it is text: no NUL byte outside UTF-16, most lines readable
  QString encodage;     // "UTF-8", "UTF-16LE", "UTF-16BE" or "windows-1252"
  QStringList lignes;   // the readable lines in order, CR LF (or LF) removed
  int illisibles = 0;   // lines skipped: bytes the encoding cannot read, or control characters
};
LignesTexte lit_lignes_texte(const QString& p);
bool ecrit_cp1252(const QString& p, const QString& texte);  // atomic

template <class F>
bool remplace_atomique(const QString& p, F&& ecrire) {
  const QString tmp = temporaire_a_cote(p);
  if (!ecrire(tmp)) {
    supprime(tmp);
    return false;
  }
  return renomme_sur(tmp, p);
}

}  // namespace fichiers
