#pragma once
// The program driven headless as a user drives it: a program folder of its own whose local base is
// a copy of a generated base, every window registered as main.cpp registers them, message boxes
// answered at once. The benchmarks time the clicks the user waits for.
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "commun/banc.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"

class Fmenu;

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
  Fmenu& menu();
  // One click made as the user makes it, inside one user action; its seconds.
  double clic(CommandButton& bouton);
  // Any user action; its seconds.
  double action(const std::function<void()>& f);
  // A path under the program folder.
  QString chemin(const QString& relatif) const { return racine + relatif; }
  QString base() const { return chemin(QStringLiteral("bdd/releves.mdb")); }

  QTemporaryDir dossier;
  QString racine;  // with its closing separator
  banc::DialoguesMuets dialogues;
  Application app;
  ModulePartage m;
};

}  // namespace pilote
