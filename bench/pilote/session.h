#pragma once
// The program driven as a user drives it: a program folder of its own whose local base is a copy of a
// generated base, the Qt view attached and every window registered as main.cpp does, message boxes
// answered at once. The benchmarks time the clicks the user waits for, each to the screen painted.
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "commun/banc.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/imprimante/printer.h"

class Fmenu;
namespace ecran {
class Ecran;
}

namespace pilote {

// The screen's updates a gesture left applied as the event loop applies them once the event is over
// (pending list updates, deferred deletes, repaints); its seconds.
double affiche(ecran::Ecran& e);

// The statements a connection runs, each with the number of times it ran: what a click reads and
// writes, for its baseline to be read against.
struct Instructions {
  std::map<QByteArray, qint64> fois;
  // Follows `db` (null: stops following it).
  void suit(sqlite3* db, bool oui);
  // One line each: INSTRUCTION operation=<operation> fois=<n> sql=<statement>.
  void imprime(const char* operation) const;
};

class Session {
 public:
  // `base` is copied in as bdd/releves.mdb (none: the template's copy). `administrateur` lays out
  // the general bases of the three départements, empty, so that the program starts in
  // administrator mode.
  explicit Session(const QString& base, bool administrateur = true);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The start (main window, main menu and its sequence) as one user action; its seconds.
  banc::Temps demarre();
  // The record that the base was read whole within the day and the last run ended cleanly: the
  // start that follows is the usual one, not the first of the day.
  void marque_verifiee();
  Fmenu& menu();
  // One click made as the user makes it, inside one user action: its seconds to the screen painted,
  // and of them the model's own.
  banc::Temps clic(CommandButton& bouton);
  // Any user action, likewise.
  banc::Temps action(const std::function<void()>& f);
  // Gestures `f` makes as the user makes them (each its own action), likewise.
  banc::Temps geste(const std::function<void()>& f);
  // The screen's updates the last gesture left applied as the event loop applies them once the
  // event is over (pending list updates, deferred deletes, repaints); its seconds.
  double affiche();
  // A path under the program folder.
  QString chemin(const QString& relatif) const { return racine + relatif; }
  QString base() const { return chemin(QStringLiteral("bdd/releves.mdb")); }

  QTemporaryDir dossier;
  QString racine;  // with its closing separator
  banc::DialoguesMuets dialogues;
  Application app;
  // The built-in PDF printer, as the program sets it, its files proposed in export/.
  std::unique_ptr<Printers> imprimantes;
  ModulePartage m;
  std::unique_ptr<ecran::Ecran> ecran;  // goes before the application it shows
  // What the benchmarks listen to: the application's own hooks are the screen's, which tells these
  // first. A window shown, a window's property changed (its caption), a window unloaded, the pointer set.
  std::function<void(Form*)> montree, dechargee;
  std::function<void(Form*, Prop)> changee;
  std::function<void(int)> pointeur;
  // When set, the statements of the local base during the timed gestures are counted there.
  Instructions* instructions = nullptr;
};

// The captions of the wait window during a run, each with its seconds until the next one (or the
// end): where a long pass spends its time. Listens to the session while it lives.
class Etapes {
 public:
  explicit Etapes(Session& s);
  ~Etapes();
  Etapes(const Etapes&) = delete;
  Etapes& operator=(const Etapes&) = delete;
  // The steps so far, the last one closed now.
  std::vector<std::pair<QString, double>> fin();

 private:
  Session& s_;
  std::vector<std::pair<QString, double>> etapes_;
  QElapsedTimer t_;
};

// A copy in `dossier` of `source` as the program leaves it after its first start (settings rows,
// what the start-up upgrade adds): what the benchmarks of later clicks, and their baselines, start
// from. Made once per process and folder.
QString base_demarree(const QString& source, const QString& dossier);

// Writes into `fichier` the département's mutual-help base made from the one-commune base `source`
// (commune 87085): one of its acts in `une_sur`, with their persons, under the pseudo-commune's keys,
// their event commune kept in `lieueven`; without this program's counts of surnames, as the
// society's files come.
void fais_base_entraide(const QString& source, const QString& fichier, int une_sur = 1);

// Writes into `fichier` a département's general base made from the one-commune base `source`
// (commune 87085): its acts and persons under the commune `commune`, without this program's counts of
// surnames, as the département's bases keep none.
void fais_base_generale(const QString& source, const QString& fichier, const QString& commune);

// Writes into `fichier` the backup of the one-commune base `source` (commune 87085) saved earlier: ten of its
// acts, with their persons, since moved to the commune 87086 (its counts of surnames kept). Restoring it loses
// those ten acts of the base; saving the base over it loses its ten acts that the base lacks.
void fais_sauvegarde_commune(const QString& source, const QString& fichier);

}  // namespace pilote
