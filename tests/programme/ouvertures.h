#pragma once
// Every registered window opened as the program opens it: a window that takes an input once for
// each of its inputs.
#include <QString>
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "controles/fapercu.h"
#include "demarrage/frestaur.h"
#include "plateforme/ihm/forms.h"

struct Ouverture {
  std::type_index type;
  QString mode;  // the input, empty for a window that takes none
  std::function<void(Application&)> ouvre;
};

inline std::vector<Ouverture> ouvertures(Application& app) {
  std::vector<Ouverture> r;
  for (const std::type_index& t : app.registeredForms()) {
    if (t == typeid(Fapercu)) {
      for (const auto& [mode, nom] :
           {std::pair{ModeVerification::Surface, "N"}, std::pair{ModeVerification::Prenoms, "O"},
            std::pair{ModeVerification::Incoherences, "Z"}, std::pair{ModeVerification::Approche, "P"}})
        r.push_back({t, QString::fromLatin1(nom), [mode](Application& a) { Fapercu::montre(a, mode); }});
    } else if (t == typeid(Frestaur)) {
      for (const ModeRestaur mode : {ModeRestaur::Sauvegarde, ModeRestaur::Restauration, ModeRestaur::Changer})
        r.push_back({t, Frestaur::texte(mode), [mode](Application& a) { Frestaur::montre(a, mode); }});
    } else {
      r.push_back({t, QString(), [t](Application& a) { a.formByType(t).Show(); }});
    }
  }
  return r;
}
