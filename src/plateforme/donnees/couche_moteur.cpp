#include "plateforme/donnees/couche_moteur.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "plateforme/fichiers/fichiers.h"

namespace donnees {

namespace {

bool dernierPleinTemporaire = false;

// The system's layer at the time of the call (a test may put its own above it after this one registered).
sqlite3_vfs* dessous() { return sqlite3_vfs_find(nullptr); }

// The layer each open base was opened on, by the engine's name for it: its journal goes on the same one.
std::unordered_map<const char*, sqlite3_vfs*>& couchesDesBases() {
  static std::unordered_map<const char*, sqlite3_vfs*> c;
  return c;
}

struct Fichier {
  sqlite3_file base;
  sqlite3_file* vrai;
  const char* principal;  // the engine's name of a base, nullptr for any other file
  bool temporaire;
  sqlite3_int64 nonSynchronise;  // bytes written since its last sync
};

Fichier* de(sqlite3_file* f) { return reinterpret_cast<Fichier*>(f); }
sqlite3_file* vrai(sqlite3_file* f) { return de(f)->vrai; }

// A refusal for want of room notes which kind of file it was for.
int note(sqlite3_file* f, int rc) {
  if ((rc & 0xff) == SQLITE_FULL) dernierPleinTemporaire = de(f)->temporaire;
  return rc;
}

int ferme(sqlite3_file* f) {
  if (de(f)->principal) couchesDesBases().erase(de(f)->principal);
  sqlite3_file* v = vrai(f);
  const int rc = v->pMethods ? v->pMethods->xClose(v) : SQLITE_OK;
  sqlite3_free(v);
  return rc;
}
int lis(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return vrai(f)->pMethods->xRead(vrai(f), p, n, o); }
int ecris(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  de(f)->nonSynchronise += n;
  return note(f, vrai(f)->pMethods->xWrite(vrai(f), p, n, o));
}
int tronque(sqlite3_file* f, sqlite3_int64 n) { return note(f, vrai(f)->pMethods->xTruncate(vrai(f), n)); }
// From this many bytes a sync or a removal can keep the disk busy long enough to be seen (a whole base copied, a
// pass's commit). An act stored or moved writes a few dozen pages: a thread started for its syncs would cost more,
// on a busy machine, than the syncs themselves.
constexpr sqlite3_int64 kLong = 1 << 20;

// What waits long for the disk (the sync of a whole base written, its journal removed): on the thread that serves
// the windows it runs on a thread of its own meanwhile, the work in progress told until it is done.
int servi(const std::function<int()>& f) {
  if (!fichiers::travail_suivi()) return f();
  std::mutex m;
  std::condition_variable fin;
  bool fait = false;
  int rc = SQLITE_OK;
  std::thread fil;
  try {
    fil = std::thread([&] {
      const int r = f();
      const std::lock_guard<std::mutex> l(m);
      rc = r;
      fait = true;
      fin.notify_one();
    });
  } catch (const std::system_error&) {
    return f();  // no thread to be had: waited for here
  }
  std::unique_lock<std::mutex> l(m);
  while (!fin.wait_for(l, std::chrono::milliseconds(20), [&fait] { return fait; })) {
    l.unlock();
    fichiers::travail_en_cours();
    l.lock();
  }
  l.unlock();
  fil.join();
  return rc;
}

int synchronise(sqlite3_file* f, int d) {
  sqlite3_file* v = vrai(f);
  const auto sync = [v, d] { return v->pMethods->xSync(v, d); };
  const int rc = de(f)->nonSynchronise >= kLong ? servi(sync) : sync();
  if (rc == SQLITE_OK) de(f)->nonSynchronise = 0;
  return note(f, rc);
}
int taille(sqlite3_file* f, sqlite3_int64* n) { return vrai(f)->pMethods->xFileSize(vrai(f), n); }
int verrouille(sqlite3_file* f, int l) { return vrai(f)->pMethods->xLock(vrai(f), l); }
int deverrouille(sqlite3_file* f, int l) { return vrai(f)->pMethods->xUnlock(vrai(f), l); }
int reserve(sqlite3_file* f, int* r) { return vrai(f)->pMethods->xCheckReservedLock(vrai(f), r); }
int controle(sqlite3_file* f, int op, void* a) { return vrai(f)->pMethods->xFileControl(vrai(f), op, a); }
int secteur(sqlite3_file* f) { return vrai(f)->pMethods->xSectorSize(vrai(f)); }
int caracteristiques(sqlite3_file* f) { return vrai(f)->pMethods->xDeviceCharacteristics(vrai(f)); }
int shmMap(sqlite3_file* f, int i, int n, int e, void volatile** p) {
  return vrai(f)->pMethods->xShmMap(vrai(f), i, n, e, p);
}
int shmLock(sqlite3_file* f, int o, int n, int d) { return vrai(f)->pMethods->xShmLock(vrai(f), o, n, d); }
void shmBarrier(sqlite3_file* f) { vrai(f)->pMethods->xShmBarrier(vrai(f)); }
int shmUnmap(sqlite3_file* f, int d) { return vrai(f)->pMethods->xShmUnmap(vrai(f), d); }
int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
  if (vrai(f)->pMethods->iVersion < 3) {
    *p = nullptr;
    return SQLITE_OK;
  }
  return vrai(f)->pMethods->xFetch(vrai(f), o, n, p);
}
int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
  return vrai(f)->pMethods->iVersion < 3 ? SQLITE_OK : vrai(f)->pMethods->xUnfetch(vrai(f), o, p);
}

const sqlite3_io_methods methodes1 = {1,          ferme,        lis,     ecris,    tronque, synchronise,      taille,
                                      verrouille, deverrouille, reserve, controle, secteur, caracteristiques, nullptr,
                                      nullptr,    nullptr,      nullptr, nullptr,  nullptr};
const sqlite3_io_methods methodes3 = {3,          ferme,        lis,      ecris,    tronque, synchronise,      taille,
                                      verrouille, deverrouille, reserve,  controle, secteur, caracteristiques, shmMap,
                                      shmLock,    shmBarrier,   shmUnmap, fetch,    unfetch};

int ouvre(sqlite3_vfs*, sqlite3_filename nom, sqlite3_file* f, int drapeaux, int* sortie) {
  sqlite3_vfs* d = dessous();
  if (nom && (drapeaux & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))) {
    const auto it = couchesDesBases().find(sqlite3_filename_database(nom));
    if (it != couchesDesBases().end()) d = it->second;
  }
  Fichier* e = de(f);
  e->base.pMethods = nullptr;
  e->principal = nullptr;
  e->nonSynchronise = 0;
  e->vrai = static_cast<sqlite3_file*>(sqlite3_malloc(d->szOsFile));
  if (!e->vrai) return SQLITE_NOMEM;
  std::memset(e->vrai, 0, size_t(d->szOsFile));
  e->temporaire = (drapeaux & (SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB |
                               SQLITE_OPEN_SUBJOURNAL)) != 0;
  const int rc = d->xOpen(d, nom, e->vrai, drapeaux, sortie);
  if (!e->vrai->pMethods) {
    sqlite3_free(e->vrai);
    e->vrai = nullptr;
    return rc;
  }
  e->base.pMethods = e->vrai->pMethods->iVersion >= 2 ? &methodes3 : &methodes1;
  if (nom && (drapeaux & SQLITE_OPEN_MAIN_DB)) {
    e->principal = nom;
    couchesDesBases()[nom] = d;
  }
  return rc;
}

int supprime(sqlite3_vfs*, const char* nom, int sync) {
  sqlite3_vfs* d = dessous();
  const auto retire = [d, nom, sync] { return d->xDelete(d, nom, sync); };
  struct stat s;
  return ::stat(nom, &s) == 0 && s.st_size >= kLong ? servi(retire) : retire();
}
int acces(sqlite3_vfs*, const char* nom, int drapeaux, int* r) {
  return dessous()->xAccess(dessous(), nom, drapeaux, r);
}
int cheminComplet(sqlite3_vfs*, const char* nom, int n, char* sortie) {
  return dessous()->xFullPathname(dessous(), nom, n, sortie);
}
void* dlOuvre(sqlite3_vfs*, const char* nom) { return dessous()->xDlOpen(dessous(), nom); }
void dlErreur(sqlite3_vfs*, int n, char* m) { dessous()->xDlError(dessous(), n, m); }
void (*dlSymbole(sqlite3_vfs*, void* p, const char* s))(void) { return dessous()->xDlSym(dessous(), p, s); }
void dlFerme(sqlite3_vfs*, void* p) { dessous()->xDlClose(dessous(), p); }
int hasard(sqlite3_vfs*, int n, char* s) { return dessous()->xRandomness(dessous(), n, s); }
int dors(sqlite3_vfs*, int us) { return dessous()->xSleep(dessous(), us); }
int heure(sqlite3_vfs*, double* t) { return dessous()->xCurrentTime(dessous(), t); }
int derniereErreur(sqlite3_vfs*, int n, char* m) { return dessous()->xGetLastError(dessous(), n, m); }
int heure64(sqlite3_vfs*, sqlite3_int64* t) {
  sqlite3_vfs* d = dessous();
  if (d->iVersion >= 2 && d->xCurrentTimeInt64) return d->xCurrentTimeInt64(d, t);
  double j = 0;
  const int rc = d->xCurrentTime(d, &j);
  *t = sqlite3_int64(j * 86400000.0);
  return rc;
}

}  // namespace

const char* coucheMoteur() {
  static sqlite3_vfs couche;
  static std::once_flag fait;
  std::call_once(fait, [] {
    sqlite3_initialize();
    sqlite3_vfs* d = dessous();
    couche.iVersion = 2;
    couche.szOsFile = int(sizeof(Fichier));
    couche.mxPathname = d->mxPathname;
    couche.zName = "lv_couche";
    couche.xOpen = ouvre;
    couche.xDelete = supprime;
    couche.xAccess = acces;
    couche.xFullPathname = cheminComplet;
    couche.xDlOpen = dlOuvre;
    couche.xDlError = dlErreur;
    couche.xDlSym = dlSymbole;
    couche.xDlClose = dlFerme;
    couche.xRandomness = hasard;
    couche.xSleep = dors;
    couche.xCurrentTime = heure;
    couche.xGetLastError = derniereErreur;
    couche.xCurrentTimeInt64 = heure64;
    sqlite3_vfs_register(&couche, 0);
  });
  return couche.zName;
}

bool pleinTemporaire() { return std::exchange(dernierPleinTemporaire, false); }

DossierTemporaire dossierTemporaireMoteur() {
  std::vector<DossierTemporaire> candidats;
  if (sqlite3_temp_directory) candidats.push_back({QString::fromUtf8(sqlite3_temp_directory), {}});
  for (const char* v : {"SQLITE_TMPDIR", "TMPDIR"})
    if (const char* d = std::getenv(v)) candidats.push_back({QString::fromLocal8Bit(d), QString::fromLatin1(v)});
  for (const char* d : {"/var/tmp", "/usr/tmp", "/tmp"}) candidats.push_back({QString::fromLatin1(d), {}});
  for (const DossierTemporaire& c : candidats)
    if (QFileInfo(c.dossier).isDir() && ::access(c.dossier.toLocal8Bit().constData(), W_OK | X_OK) == 0) return c;
  return {QStringLiteral("."), {}};
}

}  // namespace donnees
