#pragma once
// The controls of one person as the entry and the review windows show it: its fields read into a
// person, its names shown, its trade and kinship kept in step with their codes, its four place
// rows. Each window keeps its controls under its own names and hands them in; where the two
// windows differ on purpose, the difference is an option of this block.
#include <QString>
#include <array>
#include <vector>

#include "saisie/copie_travail.h"
#include "saisie/ligne_lieu.h"
#include "saisie/listes_saisie.h"

class ComboBox;
class Recordset;
class TextBox;

namespace saisie {

// A text field of the block: a plain box in the review window, a box with its completion list in
// the entry window.
class ChampTexte {
 public:
  ChampTexte(TextBox& boite) : boite_(&boite) {}
  ChampTexte(ComboBox& liste) : liste_(&liste) {}
  QString text() const;
  void setText(const QString& texte) const;

 private:
  TextBox* boite_ = nullptr;
  ComboBox* liste_ = nullptr;
};

// Trade or kinship: the label, picked from its list, and the box of its code.
struct ChampCode {
  ComboBox& libelle;
  TextBox& code;
};

class ControlesPersonne {
 public:
  // The place rows, in this order.
  enum Lieu { domicile = 0, naissance = 1, deces = 2, origine = 3 };
  // How a code box follows its label. The entry window's box is hidden: it always holds the code of
  // the label shown, 0 for none or for a code its table lacks. The review window's box is typed by
  // the user and stays as typed: the label follows a code found, nothing changes otherwise.
  enum class Codes { caches, tapes };
  struct Champs {
    ChampTexte qualite, nom, prenom, prenom1, prenom2, surnom, sexe, age, majeur, defunt, veuvage, signatures, datenais,
        datedeces, comment;
    ChampCode metier, parente;
    std::array<LigneLieu, 4> lieux;
  };
  ControlesPersonne(const Champs& champs, Codes codes) : c(champs), codes_(codes) {}

  Champs c;

  // The fields as a person, the codes as their boxes hold them (role and keys are the caller's).
  PersonneTravail lit() const;
  // Quality, surname, first names and nickname of `p` shown.
  void montre_noms(const PersonneTravail& p) const;
  const LigneLieu& lieu(int i) const { return c.lieux[static_cast<size_t>(i)]; }

  // The label of `code` in `table` (a table recordset on its key) shown. False when the table lacks
  // the code (the entry window then empties the label and its code).
  bool montre_code(const ChampCode& champ, qint64 code, Recordset& table) const;
  // The label chosen or typed: the code of the last row of `codes` (label order) that bears it; with
  // `remise_a_zero`, 0 when the label is empty or unknown.
  void libelle_choisi(const ChampCode& champ, const std::vector<LibelleCode>& codes, bool remise_a_zero) const;
  // A label left empty has code 0; true when it was empty.
  bool libelle_vide(const ChampCode& champ) const;

 private:
  Codes codes_;
};

}  // namespace saisie
