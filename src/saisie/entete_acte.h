#pragma once
// The act header of the entry window: the choice of commune and type with the title, the header's
// boxes with their dates, key and number, the participants' frame, and the act being typed that
// they feed. A member of the window, beside the person side (cote_individu.h), which it does not know;
// it makes and binds its controls and tells the window what it needs through saisie::FenetreParties.
#include <QString>
#include <cstddef>
#include <map>
#include <utility>

#include "plateforme/ihm/forms.h"
#include "saisie/acte_en_saisie.h"
#include "saisie/etat_saisie.h"
#include "saisie/fenetre_parties.h"

class ModulePartage;
namespace demarrage {
struct NoticeActes;
}

class EnteteActe {
  // First: the controls below are made on the window.
  Form& fenetre_;
  const saisie::FenetreParties& hote_;
  ModulePartage& m_;
  EtatSaisie& s_;
  saisie::ActeEnSaisie& acte_;
  const std::size_t premier_controle_ = fenetre_.controls().size();

 public:
  // Makes its controls on `fenetre`; the act typed is `acte`.
  EnteteActe(Form& fenetre, const saisie::FenetreParties& hote, ModulePartage& m, saisie::ActeEnSaisie& acte);
  ~EnteteActe();
  // Binds its handlers to its controls, when the window binds its own: the window's handlers follow
  // the header's and the person side's follow the window's, as the users' walks through them expect.
  void relie();
  EnteteActe(const EnteteActe&) = delete;
  EnteteActe& operator=(const EnteteActe&) = delete;

  // ---- Commune and type ----
  void Listecom_Click();
  void listeacte_Click();

  // ---- Header fields and dates ----
  void dateacte_Change();
  void Annee_Change();
  void jev_Change();
  void dateven_Change();
  void Lieueven_DblClick();
  void liblieuacte_Click();
  void liblieuacte_LostFocus();
  void dateacte_DblClick();
  void dateacte_GotFocus();
  void dateacte_LostFocus();
  void Comment_KeyPress(int& keyAscii);
  void heureacte_LostFocus();
  void jev_LostFocus();
  void cejour_LostFocus();
  void Heureven_LostFocus();
  void Lieueven_LostFocus();
  void Notes_LostFocus();
  void Notes_DblClick();
  void Comment_DblClick();

  // ---- Participants ----
  void Psauver_Click();
  void Btnlect_Click();

  // ---- Change of type ----
  void Typeacte_KeyPress(int& keyAscii);
  void Typeacte_LostFocus();

  // ---- What the window asks of the header ----
  // The lists: every commune for the event's place, those of the home départements and the types
  // for the choice; the title hidden until both are chosen.
  void charge_listes();
  // The commune of code `code` chosen as its line of the list would choose it (none: nothing).
  void choisit_commune(const QString& code);
  // The type named `libelle` put on its line of the list, for listeacte_Click to choose.
  void propose_type(const QString& libelle) { listeacte.setText(libelle); }
  // The act restored from the working tables into the boxes, in the order their rules read each
  // other: commune and type, year and number, the act date, the event date and its count of days.
  void montre_acte(const saisie::ActeRestaure& lu);
  // The title: commune, type and the count of acts of the type.
  void montre_titre();
  // The acts of `type` counted again from the base (another program stored one), the title shown anew.
  void recompte(const QString& type);
  // Clears the header's boxes.
  void efface_entete();
  // The type is chosen again: the box and the act lose it, the list of types shows.
  void rend_choix_type();
  // The act date free to be typed (a new act), and given the focus.
  void deverrouille_date() { dateacte.setLocked(false); }
  void va_a_la_date() { dateacte.setFocus(); }
  // The participants' frame and its buttons of the header, as the person side and the browse show them.
  void montre_participants(bool visible) { Fraparticipants.setVisible(visible); }
  void montre_lecture() { Btnlect.setVisible(true); }
  // "Sauver" shown above the frame's empty buttons (an act type without roles), or hidden.
  void montre_sauver(bool visible);

  // ---- What other windows ask of the header ----
  // The act's comment as the zoom window gives it back.
  void rend_commentaire_acte(const QString& texte) { Comment.setText(texte); }
  // The participants' frame shown at its place under the header (an act reached from the check window).
  void replace_participants();

  // ---- Choice line and title ----
  ComboBox listeacte{&fenetre_, QStringLiteral("listeacte")};
  Label Label3{&fenetre_, QStringLiteral("Label3")};
  ComboBox listecom{&fenetre_, QStringLiteral("listecom")};
  Label Ltitre{&fenetre_, QStringLiteral("Ltitre")};

  // ---- Act header ----
  Frame Frame1{&fenetre_, QStringLiteral("Frame1")};
  Label Flacte{&fenetre_, QStringLiteral("Flacte"), &Frame1};
  TextBox codeCom{&fenetre_, QStringLiteral("codeCom"), &Frame1};
  TextBox Typeacte{&fenetre_, QStringLiteral("Typeacte"), &Frame1};
  TextBox Annee{&fenetre_, QStringLiteral("Annee"), &Frame1};
  TextBox Numero{&fenetre_, QStringLiteral("Numero"), &Frame1};
  TextBox dateacte{&fenetre_, QStringLiteral("dateacte"), &Frame1};
  TextBox heureacte{&fenetre_, QStringLiteral("heureacte"), &Frame1};
  TextBox jev{&fenetre_, QStringLiteral("jev"), &Frame1};
  CheckBox cejour{&fenetre_, QStringLiteral("cejour"), &Frame1};
  TextBox dateven{&fenetre_, QStringLiteral("dateven"), &Frame1};
  TextBox Heureven{&fenetre_, QStringLiteral("Heureven"), &Frame1};
  TextBox Lieueven{&fenetre_, QStringLiteral("Lieueven"), &Frame1};
  TextBox Notaire{&fenetre_, QStringLiteral("Notaire"), &Frame1};
  Label Label4{&fenetre_, QStringLiteral("Label4"), &Frame1};
  TextBox Notes{&fenetre_, QStringLiteral("Notes"), &Frame1};
  Label Label5{&fenetre_, QStringLiteral("Label5"), &Frame1};
  TextBox Nphoto{&fenetre_, QStringLiteral("Nphoto"), &Frame1};
  Label Label7{&fenetre_, QStringLiteral("Label7"), &Frame1};
  TextBox Comment{&fenetre_, QStringLiteral("Comment"), &Frame1};
  ComboBox liblieuacte{&fenetre_, QStringLiteral("liblieuacte"), &Frame1};

  // ---- Participants ----
  Frame Fraparticipants{&fenetre_, QStringLiteral("Fraparticipants")};
  CommandButton Psauver{&fenetre_, QStringLiteral("Psauver"), &Fraparticipants};
  CommandButton Btnlect{&fenetre_, QStringLiteral("Btnlect"), &Fraparticipants};

 private:
  Application& app() const { return fenetre_.app(); }
  void conception();
  // Shows the number the model gave (-1: none, 0: all taken, with the message); false without one.
  bool montre_numero(int n);

  // Acts by type for the title, counted from the base's index when the type is chosen (another program's
  // acts with them), then following what each commit of this program adds or deletes, whatever window wrote
  // it (forgotten when the acts' types change or too many changed to name): the title is written at every
  // composition.
  std::map<QString, qint64> actes_par_type_;
  void suit_actes(const demarrage::NoticeActes& n);
  int abonnement_ = 0;
  // The boxes that write a field of the act.
  using Champ = QString saisie::ActeTravail::*;
  const std::pair<TextBox*, Champ> champs_[14] = {
      {&codeCom, &saisie::ActeTravail::comacte},   {&Typeacte, &saisie::ActeTravail::typeacte},
      {&Annee, &saisie::ActeTravail::annee},       {&Numero, &saisie::ActeTravail::numero},
      {&dateacte, &saisie::ActeTravail::dateacte}, {&heureacte, &saisie::ActeTravail::heureacte},
      {&jev, &saisie::ActeTravail::jev},           {&dateven, &saisie::ActeTravail::dateven},
      {&Heureven, &saisie::ActeTravail::heureven}, {&Lieueven, &saisie::ActeTravail::lieueven},
      {&Notaire, &saisie::ActeTravail::notaire},   {&Notes, &saisie::ActeTravail::notes},
      {&Comment, &saisie::ActeTravail::comment},   {&Nphoto, &saisie::ActeTravail::photo},
  };
  bool ecriture_date_ = false;  // the act date being written in its ten-character form
};
