#pragma once
// The act-entry window: the act header (entete_acte.h) and the person side (cote_individu.h)
// composed, with what needs both: choosing the commune and the type, the working copy of the act
// being typed, storing, deleting, browsing, the search list and the change of type.
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "libelle/sortie_libelle.h"
#include "plateforme/ihm/forms.h"
#include "saisie/cote_individu.h"
#include "saisie/entete_acte.h"

class ModulePartage;
class Recordset;
class Value;

// The window is made of its two parts, as bases: the forms model binds their handlers, the
// callers reach their controls as before, and their controls are made in the window's order.
class Fsaisie : public Form, public libelle::SortieLibelle, public EnteteActe, public CoteIndividu {
 public:
  Fsaisie(Application& app, ModulePartage& m);
  ~Fsaisie() override;
  using Form::app;

  void Form_Load() override;
  // Shows the window for the window that put an act in it (or for the menu once the correction
  // tools were opened, with nothing to give back): closing then stores the act shown and runs
  // `retour`, which gives that window back.
  void montre(std::function<void()> retour);

  // ---- Commune, type, title, closing ----
  void Listecom_Click();
  void listeacte_Click();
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
  void dateacte_GotFocus();

  // ---- Working copy ----
  // Writes the act and the person shown into the working tables; true when it refused.
  bool sauve_acte_transit() override;
  // Copies the stored act `clef` into the working tables and shows it; false when it refused (an
  // act is being typed in the working tables).
  bool charge_acte_trans(const QString& clef);
  void restaure_acte_transit();

  // ---- Store, delete, save ----
  void Btnvalider_Click();
  void Btnsupprimer_Click();
  void Psauver_Click();
  // Stores the act of the working tables silently before another act is loaded; true when done
  // (or nothing was there), false when the store was refused.
  bool range_acte_en_cours();

  // ---- Browsing ----
  void Btnlect_Click();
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
  void Typeacte_KeyPress(int& keyAscii);
  void Typeacte_LostFocus();
  // Retypes the stored act `clef`; leaves the new key in it. False when refused.
  bool change_typeacte(const QString& type, QString& clef);

  // ---- Act list ----
  void Btnvoir_Click();

  // Composes the act of the working tables into libacte (mode "O").
  void compose_acte() override;

  // The composer's output.
  void ecrit_libelle(const QString& texte) override;

  ModulePartage& m() { return m_; }
  EtatSaisie& etat() { return s_; }
  using EnteteActe::acte;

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
  using EnteteActe::acte_;
  void date_acte_tapee() override;
  bool acte_montre() const override { return !libacte.text().isEmpty(); }
  void conception();           // design properties of the act side
  void conception_individu();  // design properties of the person side
  void relie();
  // The header, and the person when the person frame is open, from the controls into the model.
  void lit_controles();
  // Ranger l'acte; true when the act was stored. Silent: no message once stored (before a move or
  // a close).
  bool range_acte(bool silencieux);
  bool choisit_acte_defilement(int sens);
  void montre_acte_choisi(const QString& clef, CommandButton& bouton);
  void va_au_bout(CommandButton& bouton, bool debut);
  void va_au_voisin(CommandButton& bouton, int sens, const QString& sans_acte);
  bool recherche_permise(const QString& sans_type);
  void montre_classement(bool visible);
  void coche_classement(CheckBox& coche, CheckBox& autre1, CheckBox& autre2);
  ModulePartage& m_;
  EtatSaisie& s_;
  // The way back to the window that put the act here; none when opened from the menu, where
  // closing keeps the act shown in the working tables for next time.
  std::optional<std::function<void()>> retour_;
  bool bloque_suppression_ = false;
  bool refus_incomplet_ = false;  // the last save refused an act without its full key
};
