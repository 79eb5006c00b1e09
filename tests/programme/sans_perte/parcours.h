#pragma once
// The walker: every target of a window, "Non" then "Oui", each judged.
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

#include "programme/sans_perte/etat.h"
#include "programme/sans_perte/fautes_plantees.h"
#include "programme/sans_perte/fenetres.h"

namespace sans_perte {

struct Bilan {
  QStringList fautes;
  QStringList hors_datteinte;   // "window.handler"
  std::set<QString> atteintes;  // handlers
  int gestes = 0;
  // Each handler whose gestures wrote: the rows the program's record says they wrote (added, rewritten,
  // deleted), and the files they put in place whole or removed.
  std::map<QString, int> ecrits = {};
  // The files before and after each gesture of the handler the walk ends at that changed them.
  std::vector<std::pair<Etat, Etat>> etats = {};
};

// Every target of the window, "Non" then "Oui", each from the state the window had before the "Non". A target
// that another opening of the window reached (`deja`) is not sought by replaying every preparation.
// `jusqua`: the walk ends once that handler is judged (a planted fault's).
Bilan parcourt(const Parcours& p, const std::vector<Faute>* fautes = nullptr, const std::set<QString>& deja = {},
               const QString& jusqua = {});

// The targets the sweep cannot reach, each with why.
const std::map<QString, QString>& hors_datteinte_permis();

}  // namespace sans_perte
