#pragma once
// The program driven headless as a user drives it: a program folder of its own whose local base is
// a copy of a generated base, every window registered as main.cpp registers them, message boxes
// answered at once. The benchmarks time the clicks the user waits for.
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <functional>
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
  double demarre();
  // The record that the base was read whole within the day and the last run ended cleanly: the
  // start that follows is the usual one, not the first of the day.
  void marque_verifiee();
  Fmenu& menu();
  // One click made as the user makes it, inside one user action; its seconds.
  double clic(CommandButton& bouton);
  // Any user action; its seconds.
  double action(const std::function<void()>& f);
  // The Qt view attached as the program attaches it (its dialog boxes left to the session's): what
  // the user waits for includes the screen's updates. After the hooks the caller sets on `app`.
  void attache_ecran();
  // The screen's updates the last gesture left applied as the event loop applies them once the
  // event is over (pending list updates, deferred deletes, repaints); its seconds, 0 without a screen.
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
};

// The captions of the wait window during a run, each with its seconds until the next one (or the
// end): where a long pass spends its time. Listens to the application while it lives.
class Etapes {
 public:
  explicit Etapes(Application& app);
  ~Etapes();
  Etapes(const Etapes&) = delete;
  Etapes& operator=(const Etapes&) = delete;
  // The steps so far, the last one closed now.
  std::vector<std::pair<QString, double>> fin();

 private:
  Application& app_;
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

}  // namespace pilote
