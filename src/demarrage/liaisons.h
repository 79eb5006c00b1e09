#pragma once
// What the main menu opens of the later subsystems. Each subsystem sets its entries when it
// registers its windows; an entry left empty keeps its button and menu item disabled.
#include <QString>
#include <functional>

// Where the coherence report is asked for: the main menu's button, the main window's menu item, the
// administration window's button. Each words its question and takes an empty answer its own way.
enum class LanceurCoherence { menu, fenetre_principale, administration };

struct LiaisonsMenu {
  std::function<void()> montre_saisie;    // Fsaisie (act entry)
  std::function<void()> montre_majtext;   // Fmajtext (preset observation texts)
  std::function<void()> montre_manip;     // Fmanip (administration)
  std::function<void()> montre_imprime;   // Fimprime (publication printing)
  std::function<void()> montre_correct;   // Fcorrect (bulk corrections)
  std::function<void()> montre_entraide;  // Fentraide (mutual-help bases)
  std::function<void()> envoi_sib;        // Btnenvoisib: Lorvane --> Miravel
  std::function<void()> retour_sib;       // Btnretoursib: Miravel --> Lorvane
  // The coherence report asked from `lanceur`: its question, then the report on screen or on paper.
  std::function<void(LanceurCoherence lanceur)> coherence;
  // Clears the verification marks of the acts.
  std::function<void()> raz_verification;
  // Whether the entry window is open: it shows the act of the working tables, being typed.
  std::function<bool()> saisie_ouverte;
};
