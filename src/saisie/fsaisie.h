#pragma once
// The act-entry window: the act header (entete_acte.h) and the person side (cote_individu.h) as its
// members, with what needs both: the act being typed, its working copy, storing, deleting,
// browsing, the search list and the change of type.
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "libelle/sortie_libelle.h"
#include "plateforme/ihm/forms.h"
#include "saisie/cote_individu.h"
#include "saisie/entete_acte.h"
#include "saisie/fenetre_parties.h"

class ModulePartage;
class Recordset;
class Value;

// The window holds the act being typed and its two parts, which make their controls (the header's
// first, then the person side's, then the window's own), bind them when the window says, and ask it
// through FenetreParties, which the window fills in and relays.
class Fsaisie : public Form, public libelle::SortieLibelle {
  ModulePartage& m_;
  EtatSaisie& s_;
  saisie::ActeEnSaisie acte_;
  saisie::FenetreParties parties_;
  EnteteActe entete_;
  CoteIndividu individu_;
  const std::size_t premier_controle_ = controls().size();

 public:
  Fsaisie(Application& app, ModulePartage& m);
  ~Fsaisie() override;

  void Form_Load() override;
  // Shows the window for the window that put an act in it (or for the menu once the correction
  // tools were opened, with nothing to give back): closing then stores the act shown and runs
  // `retour`, which gives that window back.
  void montre(std::function<void()> retour);

  // The parts, for the other windows' named operations.
  EnteteActe& entete() { return entete_; }
  CoteIndividu& individu() { return individu_; }
  // The act being typed.
  saisie::ActeEnSaisie& acte() { return acte_; }

  // ---- Title, closing ----
  void affiche_titre_saisie() override;
  void btnchanger_Click();
  void Btnfermer_Click();
  // The user quits the program, or the base is about to be replaced: the act and the person on screen go
  // to the working tables, as moving to another role does. False when the save was refused (a box said
  // why).
  bool garde_avant_de_quitter();
  bool settle() override { return garde_avant_de_quitter(); }

  // Clears the header and the act text.
  void efface_acte();

  // ---- Working copy ----
  // Writes the act and the person shown into the working tables; true when it refused.
  bool sauve_acte_transit();
  // Shows the stored act `clef`: copied into the working tables, its header filled, its text composed,
  // "Supprimer l'acte" offered. False when refused (an act is being typed in the working tables, or the
  // act is gone: a box said so), the window as it was. The one way an act is shown here: browsing, the
  // search list, the change of type, and the windows that open an act in this one.
  bool montre_acte_range(const QString& clef);

  // ---- Store, delete, save ----
  void Btnvalider_Click();
  void Btnsupprimer_Click();

  // ---- Browsing ----
  void Pdebut_Click();
  void Pfin_Click();
  void Pprecedent_Click();
  void Psuivant_Click();
  void Paller_Click();
  void Pterminer_Click();
  void ouvre_defilement();

  // ---- Search list ----
  void Btnmodif_Click();
  void affiche_recherche();
  void Cepoux_Click();
  void Cepouse_Click();
  void Cdat_Click();
  void listemodif_Click();
  void listemodif_LostFocus();
  void Btnannuler_Click();
  void efface_recherche();

  // ---- Change of type ----
  // Retypes the stored act `clef`; leaves the new key in it. False when refused.
  bool change_typeacte(const QString& type, QString& clef);

  // ---- Act list ----
  void Btnvoir_Click();

  // Composes the act of the working tables into libacte (mode "O").
  void compose_acte();

  // The composer's output.
  void ecrit_libelle(const QString& texte) override;

  ModulePartage& m() { return m_; }
  EtatSaisie& etat() { return s_; }

  // ---- Act text ----
  Label Label6{this, QStringLiteral("Label6")};
  TextBox libacte{this, QStringLiteral("libacte")};

  // ---- Button row ----
  CommandButton btnchanger{this, QStringLiteral("btnchanger")};
  CommandButton Paller{this, QStringLiteral("Paller")};
  CommandButton Pdebut{this, QStringLiteral("Pdebut")};
  CommandButton Pprecedent{this, QStringLiteral("Pprecedent")};
  CommandButton Psuivant{this, QStringLiteral("Psuivant")};
  CommandButton Pfin{this, QStringLiteral("Pfin")};
  CommandButton Pterminer{this, QStringLiteral("Pterminer")};
  CommandButton Btnmodif{this, QStringLiteral("Btnmodif")};
  CommandButton Btnsupprimer{this, QStringLiteral("Btnsupprimer")};
  CommandButton Btnvalider{this, QStringLiteral("Btnvalider")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

  // ---- Lower row ----
  CheckBox verif{this, QStringLiteral("verif")};
  CommandButton Btnvoir{this, QStringLiteral("Btnvoir")};
  ComboBox listemodif{this, QStringLiteral("listemodif")};
  Label Lclassement{this, QStringLiteral("Lclassement")};
  CheckBox Cepoux{this, QStringLiteral("Cepoux")};
  CheckBox Cepouse{this, QStringLiteral("Cepouse")};
  CheckBox Cdat{this, QStringLiteral("Cdat")};
  CommandButton Btnannuler{this, QStringLiteral("Btnannuler")};

  // ---- Hidden working boxes ----
  ComboBox listeclef{this, QStringLiteral("listeclef")};

 private:
  // What the header tells the window (FenetreParties).
  void date_acte_tapee();
  void date_acte_entree();
  void commune_choisie(const std::optional<QString>& departement);
  void type_choisi();
  void defilement_demande(bool ouvert);
  void retype_acte(const QString& clef, const QString& type);

  void conception();
  void relie();
  // A gesture that writes: `avant` (false: refused, a box said why), then `en_base` under the unit's write
  // hold (a demarrage::Refus refuses it, its text shown), made durable before the window changes. False when
  // refused or failed, the window and the act being typed as before the click; a failure's box says nothing
  // typed is lost. `avant` is one unit of its own (a failure in it leaves none of its writes); without `en_base`
  // the gesture is `avant` alone.
  bool geste(const QString& nom, const std::function<bool()>& avant, const std::function<void()>& en_base);
  // The local base held for writing in the unit running, waiting for another program's write (DbError Busy past
  // the busy timeout): before the working tables are written after a read.
  void tient_base();
  // sauve_acte_transit as a part of the window asks for it (a box left): refused by another program's lock, as a
  // gesture is, nothing of it written and the box saying nothing typed is lost. True when refused.
  bool sauve_acte_depuis_partie();
  // A question asked while the unit keeps its hold: what it compared stays so until the answer is acted on.
  bool demande_tenue(const QString& question);
  // Ranger l'acte; true when the act was stored. Silent: no message once stored (before a move or
  // a close). `ensuite` runs with the store, in its unit (the next act loaded).
  bool range_acte(bool silencieux, const std::function<void()>& ensuite = {});
  // The store's writes (in a gesture's unit) and what the window shows once they are durable.
  std::optional<saisie::Rangement> range_en_base();
  void montre_rangement(const saisie::Rangement& r, bool silencieux);
  // The stored act `clef` copied into the working tables (in a gesture's unit), then shown.
  void charge_en_base(const QString& clef);
  void montre_charge();
  // The stored act `clef` retyped and loaded (in a gesture's unit); its new key in `nouvelle`, left empty
  // when the act is not stored.
  void retype_en_base(const QString& type, const QString& clef, QString& nouvelle);
  void restaure_acte_transit();
  // A move of the browse: the act shown stored, then the act `choisit` names loaded, in one gesture; none
  // named: `sans_acte` said, when given.
  void deplace(const QString& nom, const std::function<std::optional<QString>()>& choisit, const QString& sans_acte);
  void va_au_bout(CommandButton& bouton, bool debut);
  void va_au_voisin(CommandButton& bouton, int sens, const QString& sans_acte);
  bool recherche_permise(const QString& sans_type);
  void montre_classement(bool visible);
  void coche_classement(CheckBox& coche, CheckBox& autre1, CheckBox& autre2);
  // The way back to the window that put the act here; none when opened from the menu, where
  // closing keeps the act shown in the working tables for next time.
  std::optional<std::function<void()>> retour_;
  bool bloque_suppression_ = false;
  bool refus_incomplet_ = false;  // the last save refused an act without its full key
};
