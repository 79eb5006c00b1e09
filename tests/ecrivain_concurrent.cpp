// Another program writing into a base of Lorvane's while Lorvane works on it, as a user's own script or a
// database tool would: one act and its person a transaction, committed one after the other, with a busy
// timeout like a real program's.
//
//   ecrivain_concurrent BASE JOURNAL [--commune 87085] [--lieu 87085] [--type B] [--annee 1785]
//                       [--numero 5000] [--max N] [--date 12/05/1785] [--actif O] [--marque w] [--delai MS]
//                       [--pas MS] [--tient MS]
//
// It opens BASE, says "pret" on its standard output, and waits for a line on its standard input: "go"
// starts it, anything else or the end of the input stops it. Then, after --delai milliseconds, it commits
// acts keyed "<commune> <type><annee><numero>" (the number going up from --numero, --max of them at most), their notes
// "<marque>-<n>", each with one person (a child), until its input says "stop" or ends, --pas milliseconds
// between two. With --tient, its first transaction stays open that long after its rows are written (it says
// "tient" once they are), then commits.
//
// JOURNAL gets a line for each act once its COMMIT returned OK ("acte <clef> <notes>"), one for each act
// whose key the base holds already ("refus <clef>": a program numbering acts in the same base took it first),
// one for each other error the engine gave but a busy base ("erreur <step> <code> <engine's words>"), the
// count of busy waits given up ("occupee <n>") and "fin" at the end. Its output says "ecrit" after each act
// committed.
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct Options {
  const char* base = nullptr;
  const char* journal = nullptr;
  std::string commune = "87085", lieu, type = "B", annee = "1785", date = "12/05/1785", actif = "O", marque = "w";
  int numero = 5000, max = 10000, delai = 0, pas = 0, tient = -1;
};

FILE* journal = nullptr;
int occupations = 0;
int erreurs = 0;

// Whether a line, or the end, has come on the standard input within `ms` (0: without waiting). Any line
// but "go" stops the writer, and so does the end of its input (the test that started it is gone).
enum class Entree { rien, go, stop };
Entree lit_entree(int ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return Entree::rien;
  char ligne[64];
  if (!fgets(ligne, sizeof ligne, stdin)) return Entree::stop;
  return std::strncmp(ligne, "go", 2) == 0 ? Entree::go : Entree::stop;
}

// Sleeps `ms`, unless told to stop meanwhile; true when told.
bool attend(int ms) {
  if (ms <= 0) return lit_entree(0) == Entree::stop;
  timespec debut{};
  clock_gettime(CLOCK_MONOTONIC, &debut);
  for (;;) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long passe = (t.tv_sec - debut.tv_sec) * 1000 + (t.tv_nsec - debut.tv_nsec) / 1000000;
    if (passe >= ms) return false;
    if (lit_entree(int(ms - passe)) == Entree::stop) return true;
  }
}

void dort(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0) {
  }
}

bool occupe(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool deja_pris(int rc) { return rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY; }

void note_erreur(const char* etape, sqlite3* db, int rc) {
  // A base that fails every statement would fill the journal: the first errors tell enough.
  if (++erreurs > 50) return;
  std::fprintf(journal, "erreur %s %d %s\n", etape, rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  std::fflush(journal);
}

// The outcome of one statement, busy and a key taken told apart.
enum class Issue { ok, occupee, pris, erreur };
Issue execute(sqlite3* db, const char* etape, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return Issue::ok;
  if (occupe(rc)) return Issue::occupee;
  note_erreur(etape, db, rc);
  return Issue::erreur;
}

Issue pas_a_pas(sqlite3* db, sqlite3_stmt* s, const char* etape) {
  const int rc = sqlite3_step(s);
  const int precis = sqlite3_extended_errcode(db);
  sqlite3_reset(s);
  if (rc == SQLITE_DONE) return Issue::ok;
  if (occupe(rc)) return Issue::occupee;
  if (deja_pris(precis)) return Issue::pris;
  note_erreur(etape, db, rc);
  return Issue::erreur;
}

void lie(sqlite3_stmt* s, int i, const std::string& v) { sqlite3_bind_text(s, i, v.c_str(), -1, SQLITE_TRANSIENT); }

// Writes act number `n` in one transaction; `tient` >= 0 keeps it open that long before its COMMIT.
Issue ecrit_acte(sqlite3* db, sqlite3_stmt* acte, sqlite3_stmt* personne, const Options& o, int n, int tient) {
  char numero[8];
  std::snprintf(numero, sizeof numero, "%04d", o.numero + n);
  const std::string clef = o.commune + " " + o.type + o.annee + numero;
  const std::string notes = o.marque + "-" + std::to_string(n);
  Issue i = execute(db, "BEGIN", "BEGIN IMMEDIATE");
  if (i != Issue::ok) return i;
  lie(acte, 1, clef);
  lie(acte, 2, o.commune);
  lie(acte, 3, o.type);
  lie(acte, 4, o.annee);
  sqlite3_bind_int(acte, 5, o.numero + n);
  lie(acte, 6, o.date);
  lie(acte, 7, o.lieu.empty() ? o.commune : o.lieu);
  lie(acte, 8, notes);
  lie(acte, 9, o.actif);
  i = pas_a_pas(db, acte, "INSERT actes");
  if (i == Issue::ok) {
    lie(personne, 1, clef + "3");
    lie(personne, 2, clef);
    i = pas_a_pas(db, personne, "INSERT individus");
  }
  if (i == Issue::ok && tient >= 0) {
    std::printf("tient\n");
    std::fflush(stdout);
    dort(tient);
  }
  // A COMMIT that finds the base busy leaves the transaction open: tried again, as a program would.
  for (int essai = 0; i == Issue::ok; ++essai) {
    i = execute(db, "COMMIT", "COMMIT");
    if (i != Issue::occupee || essai == 3) break;
    i = Issue::ok;
  }
  if (i != Issue::ok) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (i == Issue::pris) {
      std::fprintf(journal, "refus %s\n", clef.c_str());
      std::fflush(journal);
    }
    return i;
  }
  std::fprintf(journal, "acte %s %s\n", clef.c_str(), notes.c_str());
  std::fflush(journal);
  // Told on its output too: a test waiting for a commit reads it rather than watching the journal.
  std::printf("ecrit\n");
  std::fflush(stdout);
  return Issue::ok;
}

bool lit_options(int argc, char** argv, Options& o) {
  if (argc < 3) return false;
  o.base = argv[1];
  o.journal = argv[2];
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string nom = argv[i], v = argv[i + 1];
    if (nom == "--commune")
      o.commune = v;
    else if (nom == "--lieu")
      o.lieu = v;
    else if (nom == "--type")
      o.type = v;
    else if (nom == "--annee")
      o.annee = v;
    else if (nom == "--numero")
      o.numero = std::atoi(v.c_str());
    else if (nom == "--date")
      o.date = v;
    else if (nom == "--actif")
      o.actif = v;
    else if (nom == "--marque")
      o.marque = v;
    else if (nom == "--max")
      o.max = std::atoi(v.c_str());
    else if (nom == "--delai")
      o.delai = std::atoi(v.c_str());
    else if (nom == "--pas")
      o.pas = std::atoi(v.c_str());
    else if (nom == "--tient")
      o.tient = std::atoi(v.c_str());
    else
      return false;
  }
  return (argc - 3) % 2 == 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!lit_options(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s BASE JOURNAL [--option valeur]...\n", argv[0]);
    return 2;
  }
  journal = std::fopen(o.journal, "w");
  if (!journal) {
    std::perror(o.journal);
    return 2;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(o.base, &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* acte = nullptr;
  sqlite3_stmt* personne = nullptr;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO actes (clef, comacte, typeacte, annee, numero, dateacte, jev, lieueven, "
                            "notes, actif) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, ?9)",
                            -1, &acte, nullptr);
  }
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO individus (ref, codacte, typindiv, nom, prenom, sexe, metier, domicile, "
                            "lieunais, lieudeces, origine, parente) VALUES (?1, ?2, 3, 'ECRIVAIN', 'Jean', 'M', 0, "
                            "0, 0, 0, 0, 0)",
                            -1, &personne, nullptr);
  if (rc != SQLITE_OK) {
    note_erreur("ouverture", db, rc);
    std::fprintf(journal, "fin\n");
    std::fclose(journal);
    sqlite3_close_v2(db);
    return 1;
  }
  std::printf("pret\n");
  std::fflush(stdout);
  bool arret = false;
  for (Entree e = Entree::rien; e != Entree::go && !arret;) {
    e = lit_entree(-1);
    arret = e == Entree::stop;
  }
  if (!arret) arret = attend(o.delai);
  // Its keys keep their four digits of number, and its acts their range: past --max acts it only waits.
  const int max = std::min(o.max, 10000 - o.numero);
  for (int n = 0; !arret;) {
    if (n >= max) {
      while (lit_entree(-1) != Entree::stop) {
      }
      break;
    }
    const Issue i = ecrit_acte(db, acte, personne, o, n, n == 0 ? o.tient : -1);
    if (i == Issue::occupee) ++occupations;
    // A busy base is tried again with the same act; an error goes on with the next, as a script would.
    if (i != Issue::occupee) ++n;
    arret = attend(o.pas);
  }
  sqlite3_finalize(acte);
  sqlite3_finalize(personne);
  rc = sqlite3_close(db);
  if (rc != SQLITE_OK) note_erreur("fermeture", db, rc);
  std::fprintf(journal, "occupee %d\nfin\n", occupations);
  std::fclose(journal);
  return 0;
}
