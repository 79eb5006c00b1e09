#pragma once
// What the parts of the entry window (the header, entete_acte.h, and the person side, cote_individu.h)
// ask of the window that holds them, and what they tell it: the only way either reaches past itself.
// Neither part knows the window or the other part; the window fills each entry in when it makes them
// (the person side's requests on the participants' frame go on to the header), a test its own.
#include <QString>
#include <functional>
#include <optional>

namespace saisie {

struct FenetreParties {
  // ---- What a part asks ----
  // The act and the person shown into the working tables; true when refused (a box said why).
  std::function<bool()> sauve_acte;
  // A part's write into the working tables, as a gesture of the window (Fsaisie::geste): under the base's write
  // lock, waiting for another program's write, made durable. False when refused or failed (a box said why), the act
  // being typed as before.
  std::function<bool(const QString& nom, const std::function<void()>& en_base)> geste;
  // The act of the working tables composed again into the act text.
  std::function<void()> compose_texte;
  // Whether an act text is shown.
  std::function<bool()> texte_montre;
  // The header's participants' frame, where the person side's participant buttons stand, shown or
  // hidden; "Sauver" shown above its empty buttons (an act type without roles), or hidden.
  std::function<void(bool)> cadre_participants;
  std::function<void(bool)> bouton_sauver;

  // ---- What the header tells ----
  // An act date was typed: the buttons for another act go.
  std::function<void()> date_tapee;
  // The act date takes the focus: the search list goes.
  std::function<void()> date_entree;
  // A commune was chosen in the list (its département; nothing when none was found).
  std::function<void(const std::optional<QString>& departement)> commune_prise;
  // A type was chosen in the list.
  std::function<void()> type_pris;
  // A browse was asked for: true when the type has acts to browse.
  std::function<void(bool ouvert)> defilement_ouvert;
  // The stored act `clef` is to be retyped into `type` (CTRL+B on the type box).
  std::function<void(const QString& clef, const QString& type)> retype;
};

}  // namespace saisie
