#pragma once
// A file layer under SQLite for tests, to put a failure at an exact point of an operation instead of at a
// moment: it counts the operations that change what is on disk (writes, truncations, syncs, deletions) of
// every base, journal and super-journal the process opens after installe(), and at the n-th one it can kill
// the process or answer "disk full". The same operation on the same files counts the same, whatever the
// machine's load, so a kill point is a number that a first run measures.
//
//   panne_disque::installe();
//   panne_disque::remise_a_zero();
//   travail();                                  // a first run, on a copy: how many operations
//   const long n = panne_disque::operations();
//   ... in a child: panne_disque::tue_a(k);  travail();   // dies at the k-th, 1 <= k <= n
#include <functional>

namespace panne_disque {

enum class Genre { Ecriture, Troncature, Synchronisation, Suppression };

struct Operation {
  Genre genre;
  const char* fichier;  // as SQLite names it
  bool base;            // a main database file (not a journal)
  long numero;          // 1 for the first since remise_a_zero()
};

// Makes the layer SQLite's default, once per process (connections opened before keep their layer).
void installe();

// Operations counted since the last remise_a_zero() (which also lifts tue_a and plein_a).
long operations();
void remise_a_zero();

// At the n-th operation from the last remise_a_zero(), before it is done: the process kills itself (SIGKILL).
void tue_a(long n);
// From the n-th operation on, every write that would make its file longer fails with SQLITE_FULL, as on a
// full disk (writes inside a file, and the rollback's, still go through).
void plein_a(long n);
// The disk has room again.
void retablit();
// While set, every write that would make one of the engine's temporary files (sorts, statement journals)
// longer fails with SQLITE_FULL, as in a full temporary folder; the bases and their journals are written.
void temporaires_pleins(bool pleins);

// Called before every operation counted (after the count, before a kill or a failure); empty to remove.
void observe(std::function<void(const Operation&)> f);

}  // namespace panne_disque

#include <utility>
#include <vector>

namespace panne_disque {

// How a child process ended.
struct Enfant {
  bool tue = false;                          // by the kill of tue_a
  int statut = -1;                           // its exit code when it ended by itself
  std::vector<std::pair<int, long>> etapes;  // the steps it began, each with the operations counted before it
  long operations = -1;                      // operations counted when it ended by itself
};
using Annonce = std::function<void(int etape)>;

// Runs `travail` in a child process with the layer installed and the count at zero, killed at the `tuer`-th
// operation (0: never); `annonce(n)` tells the parent, through a pipe, that step n begins. An exception
// ends the child with code 2.
Enfant dans_un_enfant(long tuer, const std::function<void(const Annonce&)>& travail);

}  // namespace panne_disque
