#pragma once
// Sequences: a button that replaces, swaps or empties the local base, clicked while another window is open
// with its work in progress.
#include <QString>
#include <QStringList>
#include <functional>
#include <typeindex>
#include <vector>

#include "plateforme/ihm/forms.h"
#include "programme/sans_perte/fautes_plantees.h"

namespace sans_perte {

struct Echange {
  QString nom;
  std::type_index type;  // its window
  std::function<void(Application&)> ouvre;
  QString bouton;
  QString fichier;  // the file chosen in the backup dialog
  // What the program folder holds otherwise before the click, so that the button has its work to do.
  std::function<void(const QString& dossier)> prepare = {};
};

std::vector<Echange> echanges();

// The windows with their work in progress.
struct EnCours {
  QString nom;
  std::type_index type;
  std::function<void(Application&)> ouvre;
};

std::vector<EnCours> en_cours();

// The button clicked over the window in progress, "Non" then "Oui", each in a session of its own: the rules
// of every gesture, and no window left open once the local base has changed.
// `prepare`: what the program folder holds more before the click (on connections of its own).
QStringList sequence(const Echange& e, const EnCours& w, const std::vector<Faute>* fautes = nullptr,
                     const std::function<void(const QString& dossier)>& prepare = {});

// The button clicked answering "Oui" while another program (a process of its own) commits acts into the local base
// from the click on: every act it committed is afterwards in one base of the program folder (a backup is a copy
// beside it), or was named by a question answered "Oui"; the gesture's rules as for any other, the other program's
// acts and persons left out of them.
QStringList sequence_ecrivain(const Echange& e, const std::vector<Faute>* fautes = nullptr);

}  // namespace sans_perte
