/*
 * Puts a counting layer between SQLite and its default file system: each opened file is a wrapper
 * whose writes, truncations and syncs go through one counter before they reach the real file,
 * while reads and locks pass uncounted. The counter, the two thresholds and the observer are
 * variables shared by the whole process and hold no lock. dans_un_enfant forks, so that a kill
 * ends only the child, and rebuilds what the child did from the text lines it sent through a pipe.
 */
#include "commun/panne_disque.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace panne_disque {

namespace {

// Null until installe() has run, which also makes it the mark that the layer is in place.
sqlite3_vfs* vrai = nullptr;
long compte = 0;
long tuer = 0;   // 0: never
long plein = 0;  // 0: never
bool temporaires = false;
std::function<void(const Operation&)> observateur;

// SQLite allocates this block and knows it only as a sqlite3_file*, so `base` must stay the first
// member for the cast in de() to hold. The real file's own block follows directly in the same
// allocation.
struct Fichier {
  sqlite3_file base;
  sqlite3_file* vrai;
  const char* nom;
  bool principal;
  bool temporaire;
};

Fichier* de(sqlite3_file* f) { return reinterpret_cast<Fichier*>(f); }

// Counts one operation; true when it must fail for want of room.
bool compte_operation(Genre g, const char* nom, bool principal) {
  // The count rises before it is compared, so the first operation is number 1 and a threshold of 0
  // matches nothing. With plein = 3, operations 1 and 2 return false, 3 and later return true.
  const Operation op{g, nom, principal, ++compte};
  if (observateur) observateur(op);
  // SIGKILL cannot be caught: no destructor or rollback runs, and the files stay as the previous
  // operations left them.
  if (tuer > 0 && op.numero == tuer) raise(SIGKILL);
  return plein > 0 && op.numero >= plein;
}

int ecris(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  Fichier* e = de(f);
  // The count stands first in the condition, so a write to a temporary file is numbered even when
  // it is then refused.
  if (compte_operation(Genre::Ecriture, e->nom, e->principal) || (temporaires && e->temporaire)) {
    sqlite3_int64 taille = 0;
    // In a file of 4096 bytes, 4096 bytes written at offset 0 end at 4096 and pass; at offset 4096
    // they would end at 8192 and are refused. A size that cannot be read refuses the write too.
    if (e->vrai->pMethods->xFileSize(e->vrai, &taille) != SQLITE_OK || o + n > taille) return SQLITE_FULL;
  }
  return e->vrai->pMethods->xWrite(e->vrai, p, n, o);
}

int tronque(sqlite3_file* f, sqlite3_int64 n) {
  Fichier* e = de(f);
  // The answer is dropped: a truncation or a sync can be the kill point, but never reports a full
  // disk.
  compte_operation(Genre::Troncature, e->nom, e->principal);
  return e->vrai->pMethods->xTruncate(e->vrai, n);
}

int synchronise(sqlite3_file* f, int d) {
  Fichier* e = de(f);
  compte_operation(Genre::Synchronisation, e->nom, e->principal);
  return e->vrai->pMethods->xSync(e->vrai, d);
}

// Each relayed method has the name of its slot in sqlite3_io_methods and swaps the wrapper for the
// real file.
#define RELAIE(nom, sig, args) \
  int nom sig { return de(f)->vrai->pMethods->nom args; }
RELAIE(xRead, (sqlite3_file * f, void* p, int n, sqlite3_int64 o), (de(f)->vrai, p, n, o))
RELAIE(xFileSize, (sqlite3_file * f, sqlite3_int64* n), (de(f)->vrai, n))
RELAIE(xLock, (sqlite3_file * f, int l), (de(f)->vrai, l))
RELAIE(xUnlock, (sqlite3_file * f, int l), (de(f)->vrai, l))
RELAIE(xCheckReservedLock, (sqlite3_file * f, int* r), (de(f)->vrai, r))
RELAIE(xFileControl, (sqlite3_file * f, int op, void* a), (de(f)->vrai, op, a))
RELAIE(xSectorSize, (sqlite3_file * f), (de(f)->vrai))
RELAIE(xDeviceCharacteristics, (sqlite3_file * f), (de(f)->vrai))
#undef RELAIE

int ferme(sqlite3_file* f) {
  sqlite3_file* v = de(f)->vrai;
  return v->pMethods ? v->pMethods->xClose(v) : SQLITE_OK;
}

// Version 1: no shared memory nor memory mapping, which the rollback journal does not need.
const sqlite3_io_methods methodes = {1,
                                     ferme,
                                     xRead,
                                     ecris,
                                     tronque,
                                     synchronise,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int ouvre(sqlite3_vfs*, sqlite3_filename nom, sqlite3_file* f, int drapeaux, int* sortie) {
  Fichier* e = de(f);
  // The real file lives just past the wrapper, in the room that szOsFile reserves in installe().
  e->vrai = reinterpret_cast<sqlite3_file*>(e + 1);
  // The pointer is kept, not copied: SQLite holds the name valid until the file is closed. It is
  // null for an unnamed temporary file, so an observer must expect that.
  e->nom = nom;
  e->principal = (drapeaux & SQLITE_OPEN_MAIN_DB) != 0;
  e->temporaire = (drapeaux & (SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB |
                               SQLITE_OPEN_SUBJOURNAL)) != 0;
  const int rc = vrai->xOpen(vrai, nom, e->vrai, drapeaux, sortie);
  // SQLite closes a file whenever its pMethods is set, even after a failed open, so the wrapper
  // shows methods only if the real file has some.
  e->base.pMethods = e->vrai->pMethods ? &methodes : nullptr;
  return rc;
}

int supprime(sqlite3_vfs*, const char* nom, int sync) {
  // No open flags come with a deletion, so its `base` is false whatever the file.
  compte_operation(Genre::Suppression, nom, false);
  return vrai->xDelete(vrai, nom, sync);
}

}  // namespace

void installe() {
  static sqlite3_vfs couche;
  // A second pass would find this layer as the default and make it forward to itself without end.
  if (vrai) return;
  sqlite3_initialize();
  vrai = sqlite3_vfs_find(nullptr);
  // The copy keeps the real layer's other functions and its private data; only opening and
  // deleting are replaced below.
  couche = *vrai;
  couche.iVersion = 1;
  couche.zName = "lv_panne_disque";
  couche.szOsFile = int(sizeof(Fichier)) + vrai->szOsFile;
  couche.xOpen = ouvre;
  couche.xDelete = supprime;
  sqlite3_vfs_register(&couche, 1);
}

long operations() { return compte; }

// The observer and the temporary-file switch are left as they were; each has its own call to undo
// it.
void remise_a_zero() {
  compte = 0;
  tuer = 0;
  plein = 0;
}

void tue_a(long n) { tuer = n; }
void plein_a(long n) { plein = n; }
void retablit() { plein = 0; }
void temporaires_pleins(bool pleins) { temporaires = pleins; }
void observe(std::function<void(const Operation&)> f) { observateur = std::move(f); }

namespace {

// A pipe may take only part of a line, hence the loop. Exit code 4 tells the parent that the child
// could not report.
void ecris_ligne(int fd, const std::string& l) {
  const char* p = l.data();
  size_t reste = l.size();
  while (reste > 0) {
    const ssize_t n = ::write(fd, p, reste);
    if (n <= 0) ::_exit(4);
    p += n;
    reste -= size_t(n);
  }
}

}  // namespace

Enfant dans_un_enfant(long tuer, const std::function<void(const Annonce&)>& travail) {
  installe();
  int tube[2];
  Enfant r;
  if (::pipe(tube) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tube[0]);
    // The child inherits the parent's count and thresholds, so they are cleared before its own
    // kill point is set.
    remise_a_zero();
    tue_a(tuer);
    try {
      // Step 2 begun after 17 operations is sent as "e 2 17". It is written at once, without a
      // buffer, so it survives a later kill.
      travail(
          [&](int etape) { ecris_ligne(tube[1], "e " + std::to_string(etape) + " " + std::to_string(compte) + "\n"); });
    } catch (...) {
      ::_exit(2);
    }
    // Sent only when the work returned: after a kill or an exception, the parent keeps operations
    // at -1.
    ecris_ligne(tube[1], "f " + std::to_string(compte) + "\n");
    ::_exit(0);
  }
  ::close(tube[1]);
  // The pipe is emptied before the wait: a child blocked on a full pipe would never end.
  std::string lu;
  char tampon[4096];
  for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) != 0;)
    if (n > 0) lu.append(tampon, size_t(n));
  ::close(tube[0]);
  int statut = 0;
  if (pid < 0 || ::waitpid(pid, &statut, 0) != pid) return r;
  r.tue = WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL;
  if (WIFEXITED(statut)) r.statut = WEXITSTATUS(statut);
  size_t debut = 0;
  // Only lines closed by a newline are read. "e 2 17\nf 40\n" gives the step (2, 17) and 40
  // operations.
  for (size_t fin; (fin = lu.find('\n', debut)) != std::string::npos; debut = fin + 1) {
    const std::string l = lu.substr(debut, fin - debut);
    int etape = 0;
    long n = 0;
    if (std::sscanf(l.c_str(), "e %d %ld", &etape, &n) == 2)
      r.etapes.emplace_back(etape, n);
    else if (std::sscanf(l.c_str(), "f %ld", &n) == 1)
      r.operations = n;
  }
  return r;
}

}  // namespace panne_disque
