#pragma once
// The act-entry window: the act header with its dates, key and number, the working copy of the
// act being typed, storing, deleting, browsing, the search list and the change of type. The
// person side lives in fsaisie_individu.inc and fsaisie_individu*.cpp.
#include <QString>
#include <map>

#include "libelle/sortie_libelle.h"
#include "plateforme/ihm/forms.h"
#include "saisie/etat_saisie.h"

class ModulePartage;
class Recordset;
class Value;

class Fsaisie : public Form, public libelle::SortieLibelle {
 public:
  Fsaisie(Application& app, ModulePartage& m);
  ~Fsaisie() override;

  void Form_Load() override;

  // ---- Commune, type, title, closing ----
  void Listecom_Click();
  void listeacte_Click();
  void affiche_titre_saisie() override;
  void btnchanger_Click();
  void Btnfermer_Click();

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
  void efface_acte();

  // ---- Key and number ----
  void construction_cle_acte();
  // Leaves the number in Numero; false (and a message) when 1 to 9999 are all taken.
  bool recherche_numero();

  // ---- Working copy ----
  // Writes the act and the person shown into the working tables; true when it refused.
  bool sauve_acte_transit();
  // Copies the stored act clef_a_charger into the working tables and shows it; false when it
  // refused (the act in the working tables could not be stored first).
  bool charge_acte_trans();
  void restaure_acte_transit();

  // ---- Store, delete, save ----
  void Btnvalider_Click();
  void enregistre_acte_trans();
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

  // ---- Change of type ----
  void Typeacte_KeyPress(int& keyAscii);
  void Typeacte_LostFocus();
  // Retypes the stored act `clef`; leaves the new key in it. False when refused.
  bool change_typeacte(const QString& type, QString& clef);

  // ---- Act list ----
  void Btnvoir_Click();

  // Composes the act of the working tables into libacte (mode "O").
  void compose_acte();

  // The composer's output.
  void ecrit_libelle(const QString& texte) override;

  // ---- Procedures of the person side that the act side calls ----
  void affiche_participants();
  void efface_individu();
  void charge_communes_defaut();
  void charge_liste_textes();
  void charge_liste_metiers();
  void charge_liste_departements();
  void charge_liste_qualites();
  void charge_liste_noms();
  void charge_liste_prenoms();
  void charge_liste_parentes();
  void ajout_qualite();
  void aff_autres();

  ModulePartage& m() { return m_; }
  EtatSaisie& etat() { return s_; }

  // ---- Choice line and title ----
  ComboBox listeacte{this, QStringLiteral("listeacte")};
  Label Label3{this, QStringLiteral("Label3")};
  ComboBox listecom{this, QStringLiteral("listecom")};
  Label Ltitre{this, QStringLiteral("Ltitre")};

  // ---- Act header ----
  Frame Frame1{this, QStringLiteral("Frame1")};
  Label Flacte{this, QStringLiteral("Flacte"), &Frame1};
  TextBox codeCom{this, QStringLiteral("codeCom"), &Frame1};
  TextBox Typeacte{this, QStringLiteral("Typeacte"), &Frame1};
  TextBox Annee{this, QStringLiteral("Annee"), &Frame1};
  TextBox Numero{this, QStringLiteral("Numero"), &Frame1};
  TextBox dateacte{this, QStringLiteral("dateacte"), &Frame1};
  TextBox heureacte{this, QStringLiteral("heureacte"), &Frame1};
  TextBox jev{this, QStringLiteral("jev"), &Frame1};
  CheckBox cejour{this, QStringLiteral("cejour"), &Frame1};
  TextBox dateven{this, QStringLiteral("dateven"), &Frame1};
  TextBox Heureven{this, QStringLiteral("Heureven"), &Frame1};
  TextBox Lieueven{this, QStringLiteral("Lieueven"), &Frame1};
  TextBox Notaire{this, QStringLiteral("Notaire"), &Frame1};
  Label Label4{this, QStringLiteral("Label4"), &Frame1};
  TextBox Notes{this, QStringLiteral("Notes"), &Frame1};
  Label Label5{this, QStringLiteral("Label5"), &Frame1};
  TextBox Nphoto{this, QStringLiteral("Nphoto"), &Frame1};
  Label Label7{this, QStringLiteral("Label7"), &Frame1};
  TextBox Comment{this, QStringLiteral("Comment"), &Frame1};
  ComboBox liblieuacte{this, QStringLiteral("liblieuacte"), &Frame1};

  // ---- Participants ----
  Frame Fraparticipants{this, QStringLiteral("Fraparticipants")};
  CommandButton Psauver{this, QStringLiteral("Psauver"), &Fraparticipants};
  CommandButton Btnlect{this, QStringLiteral("Btnlect"), &Fraparticipants};

  // ---- Person side ----
#include "saisie/fsaisie_individu.inc"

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
  void conception();           // design properties of the act side
  void conception_individu();  // design properties of the person side (person-side files)
  void relie_individu();       // handlers of the person side (person-side files)
  void relie();
  bool champs_trop_longs();
  // Ranger l'acte; true when the act was stored.
  bool range_acte();
  // First free number of a key prefix (11 characters); 0 when 1 to 9999 are all taken.
  int numero_libre(const QString& prefixe);
  bool choisit_acte_defilement(int sens);
  void montre_acte_choisi(const QString& clef, CommandButton& bouton);
  void va_au_bout(CommandButton& bouton, bool debut);
  void va_au_voisin(CommandButton& bouton, int sens, const QString& sans_acte);
  bool recherche_permise(const QString& sans_type);
  void montre_classement(bool visible);
  void coche_classement(CheckBox& coche, CheckBox& autre1, CheckBox& autre2);
  void ajoute_temoin_dertem(const QString& ref);
  ModulePartage& m_;
  EtatSaisie& s_;
  bool bloque_suppression_ = false;
  bool ecriture_date_ = false;
  bool refus_incomplet_ = false;  // the last save refused an act without its full key
  // Acts by type for the title, counted once and forgotten whenever the window writes actes:
  // the title is written at every composition, and counting scans the acts.
  std::map<QString, qint64> actes_par_type_;  // the act date being written in its ten-character form
};
