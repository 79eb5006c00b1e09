#pragma once
// What the entry window shows of its act, read from its boxes as the user reads them (the hidden boxes of the
// codes chosen too): the header's boxes and the person of its frame, each as the column it stands for.
#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "programme/sans_perte/etat.h"

class Application;

namespace sans_perte {

struct VueSaisie {
  QString clef;  // the act's key as its header's boxes compose it
  Ligne acte;
  QString cadre;  // the reference of the frame's person when the frame is open (the key, its role)
  std::optional<std::pair<QString, Ligne>> personne;  // the frame's person when it has a first name
};

// Nothing when the window is not shown or its header names no act.
std::optional<VueSaisie> vue_saisie(Application& app);

// The act `travail` of the working tables with what the window showed over it: its header as `vue`
// shows it, and each person shown (by reference, its act's ones only) as its boxes held it when it was last
// shown; a person shown that the tables lack is added. The persons never shown stay as the tables hold them.
Base montree(Base travail, const VueSaisie& vue, const std::map<QString, Ligne>& personnes);

// The entry window's act as it showed it when the program wrote the local base's version of it: `rang` when it
// wrote the acts' table (the act stored whole), else only persons of it.
struct Montree {
  Base vu;
  bool rang = false;
};

// Whether two values of `colonne` are the same as a box shows them: a date with or without its slashes, a
// number or code with or without its zeros (an empty box is 0), any other text as it is (empty and Null alike).
bool meme_valeur(const QString& colonne, const QString& a, const QString& b);

}  // namespace sans_perte
