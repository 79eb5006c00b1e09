#pragma once
// The windows as the program opens them, each once for each of its inputs; their targets and what they are given.
#include <QString>
#include <functional>
#include <set>
#include <typeindex>
#include <vector>

#include "plateforme/ihm/forms.h"

namespace sans_perte {

// A window as the program opens it, named with its input.
struct Parcours {
  std::type_index type;
  QString nom;
  std::function<void(Application&)> ouvre;
  bool base_vide = false;  // the program started on a local base without acts, as on a new machine
  bool listes = true;      // a target usable as the window opens is raised after its lists' lines are chosen
  // The program folder made ready before the program starts (a state the fixture's files do not hold).
  std::function<void(const QString& dossier)> prepare = {};
  // The only targets this opening is there to reach (their handlers); none: every one.
  std::set<QString> seules = {};
  // What another program does to the program folder once the window is open (between two of the program's
  // actions).
  std::function<void(const QString& dossier)> ensuite = {};
};

std::vector<Parcours> parcours(Application& app);

std::vector<Parcours> tous_les_parcours();

// A control of the window and the event a user raises on it; no control: the window's close box.
struct Cible {
  QString controle;
  int index;
  Event evenement;
  QString nom;  // its handler, "Btnvider_Click", "Tem_Click(5)", "Fmisajou_QueryUnload"
  bool fermeture = false;
};

std::vector<Cible> cibles(const Form& f);

// What is typed into a text box or a combo of a window (by "Window.control"), "1" when none is named: what
// its rules accept, so that what follows it is reached.
QString saisie_de(const QString& fenetre, const QString& controle);

// The boxes without a handler of their own that a button takes its values from (by "Window.button"), each with
// what is typed there before the button is clicked: a value other than the one the window put there.
std::vector<std::pair<QString, QString>> sources_de(const QString& fenetre, const QString& bouton);

}  // namespace sans_perte
