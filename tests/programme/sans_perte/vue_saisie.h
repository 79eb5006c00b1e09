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

// An act typed in the entry window, box by box: the act date typed as eight digits, the days from the event
// ("": none typed), the header's other boxes and each person's, by the columns they stand for (a place as its free
// text), the persons by role.
struct ActeTape {
  QString commune, type, date, jours;
  Ligne entete;
  std::vector<std::pair<int, Ligne>> personnes;
};

// The act the entry window must store from what was typed, by its rules, over the local base as it stood
// (`locale`): the act date written out and its year; the first number from 1 that no stored act of its commune,
// type and year uses; the key; the event date that many days before the act date, and the event commune the
// commune typed in; the day-of-act mark unticked; the act date in words. Each person under the act's key and its
// role, a place typed as free text with the code 0, the codes left empty 0.
Base selon_les_regles(const ActeTape& t, const Base& locale);

// What of `attendu` the local base `range` does not hold: each column it names of its act and of its persons.
QStringList ecarts_aux_regles(const Base& attendu, const Base& range);

// The entry window's act as it showed it when the program wrote the local base's version of it: `rang` when it
// wrote the acts' table (the act stored whole), else only persons of it.
struct Montree {
  Base vu;
  bool rang = false;
};

// Whether two values of `colonne` are the same as a box shows them: a date with or without its slashes, a
// number or code with or without its zeros (an empty box is 0), any other text as it is (empty and Null alike).
bool meme_valeur(const QString& colonne, const QString& a, const QString& b);

// The entry window's columns of an act that no box shows, in the local base and its working tables after a gesture,
// against the act's row before it (the same table's, else the other's): the transcribers' key never written; the
// mark as it was or "P" (the verification box); the weight and the composed text as they were or empty (the working
// row never holds them, and storing copies it whole); the day-of-act mark as it was, "N", or "O" for an event on
// the act's day (jev 0 or 999999); the date in words as it was or that of the act's date. Each other value named.
QStringList cachees_fausses(const Etat& avant, const Etat& apres);

}  // namespace sans_perte
