#pragma once
// What the parts of the entry window (the header, entete_acte.h, and the person side,
// cote_individu.h) ask of the window that holds them. The window implements it; a test gives a fake.
#include <QString>
#include <optional>

#include "libelle/sortie_libelle.h"

namespace saisie {

class FenetreParties : public libelle::SortieLibelle {
 public:
  // The act and the person shown into the working tables; true when refused (a box said why).
  virtual bool sauve_acte_transit() = 0;
  // The act of the working tables composed again into the act text.
  virtual void compose_acte() = 0;
  // Whether an act text is shown.
  virtual bool acte_montre() const = 0;

  // What the header tells the window.
  // An act date was typed: the buttons for another act go.
  virtual void date_acte_tapee() = 0;
  // The act date takes the focus: the search list goes.
  virtual void date_acte_entree() = 0;
  // A commune was chosen in the list (`departement`: its département; nothing when none was found).
  virtual void commune_choisie(const std::optional<QString>& departement) = 0;
  // A type was chosen in the list.
  virtual void type_choisi() = 0;
  // A browse was asked for: `ouvert` when the type has acts to browse.
  virtual void defilement_demande(bool ouvert) = 0;
  // The stored act `clef` is to be retyped into `type` (CTRL+B on the type box).
  virtual void retype_acte(const QString& clef, const QString& type) = 0;
};

}  // namespace saisie
