#pragma once
// Where the composer delivers an act in entry mode: the act-text box of the entry window.
#include <QString>

namespace libelle {

class SortieLibelle {
 public:
  virtual ~SortieLibelle() = default;
  // Replaces the whole text of the act-text box.
  virtual void ecrit_libelle(const QString& texte) = 0;
  // Refreshes the window's title once the text is shown.
  virtual void affiche_titre_saisie() {}
};

}  // namespace libelle
