#pragma once
// The act-entry window: the act header with its dates, key and number, the working copy of the
// act being typed, storing, deleting, browsing, the search list and the change of type. The
// person side is implemented in fsaisie_individu*.cpp.
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "libelle/sortie_libelle.h"
#include "plateforme/ihm/forms.h"
#include "saisie/acte_en_saisie.h"
#include "saisie/controles_personne.h"
#include "saisie/etat_saisie.h"
#include "saisie/ligne_lieu.h"
#include "saisie/listes_saisie.h"

class ModulePartage;
class Recordset;
class Value;

class Fsaisie : public Form, public libelle::SortieLibelle {
 public:
  Fsaisie(Application& app, ModulePartage& m);
  ~Fsaisie() override;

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
  void efface_acte();

  // ---- Key and number ----
  void construction_cle_acte();

  // ---- Working copy ----
  // Writes the act and the person shown into the working tables; true when it refused.
  bool sauve_acte_transit();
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
  // The surname list follows what a store did to it.
  void suit_liste_noms(const saisie::ListesSaisie::Ajout& a);
  void charge_liste_prenoms();
  void charge_liste_parentes();
  void ajout_qualite();
  void aff_autres();

  ModulePartage& m() { return m_; }
  EtatSaisie& etat() { return s_; }
  // The act being typed, as the controls last gave it.
  saisie::ActeEnSaisie& acte() { return acte_; }
  // The controls of the person frame.
  const saisie::ControlesPersonne& personne() const { return personne_; }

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

  // ---- Person side: participant and role buttons, role frames, the person frame ----

  // ---- Participant buttons (in the act side's participant frame) ----
  CommandButton Pepoux{this, QStringLiteral("Pepoux"), &Fraparticipants};
  CommandButton Pnouvne{this, QStringLiteral("Pnouvne"), &Fraparticipants};
  CommandButton Pdecede{this, QStringLiteral("Pdecede"), &Fraparticipants};
  CommandButton Pepouse{this, QStringLiteral("Pepouse"), &Fraparticipants};
  CommandButton Ptemoins{this, QStringLiteral("Ptemoins"), &Fraparticipants};

  // ---- Role frames ----
  Frame Fraenf{this, QStringLiteral("Fraenf")};
  CommandButton Enfpere{this, QStringLiteral("Enfpere"), &Fraenf};
  CommandButton Enfant{this, QStringLiteral("Enfant"), &Fraenf};
  CommandButton Enfmere{this, QStringLiteral("Enfmere"), &Fraenf};
  CommandButton Enfpar{this, QStringLiteral("Enfpar"), &Fraenf};
  CommandButton Enfmar{this, QStringLiteral("Enfmar"), &Fraenf};
  CommandButton Enfautres{this, QStringLiteral("Enfautres"), &Fraenf};

  Frame Fradeces{this, QStringLiteral("Fradeces")};
  CommandButton Decede{this, QStringLiteral("Decede"), &Fradeces};
  CommandButton Dconjoint{this, QStringLiteral("Dconjoint"), &Fradeces};
  CommandButton Dpere{this, QStringLiteral("Dpere"), &Fradeces};
  CommandButton Dmere{this, QStringLiteral("Dmere"), &Fradeces};
  CommandButton Dautres{this, QStringLiteral("Dautres"), &Fradeces};

  Frame Fraepoux{this, QStringLiteral("Fraepoux")};
  CommandButton Eepoux{this, QStringLiteral("Eepoux"), &Fraepoux};
  CommandButton Eperepoux{this, QStringLiteral("Eperepoux"), &Fraepoux};
  CommandButton Emerepoux{this, QStringLiteral("Emerepoux"), &Fraepoux};
  CommandButton Vf{this, QStringLiteral("Vf"), &Fraepoux};
  CommandButton Vf1{this, QStringLiteral("Vf1"), &Fraepoux};
  CommandButton Vf2{this, QStringLiteral("Vf2"), &Fraepoux};
  CommandButton Vf3{this, QStringLiteral("Vf3"), &Fraepoux};
  CommandButton Vfd{this, QStringLiteral("Vfd"), &Fraepoux};
  CommandButton Edivepoux{this, QStringLiteral("Edivepoux"), &Fraepoux};
  CommandButton Eautres{this, QStringLiteral("Eautres"), &Fraepoux};

  Frame Fraepouse{this, QStringLiteral("Fraepouse")};
  CommandButton Eepouse{this, QStringLiteral("Eepouse"), &Fraepouse};
  CommandButton Eperepouse{this, QStringLiteral("Eperepouse"), &Fraepouse};
  CommandButton Emerepouse{this, QStringLiteral("Emerepouse"), &Fraepouse};
  CommandButton Vve{this, QStringLiteral("Vve"), &Fraepouse};
  CommandButton Vve1{this, QStringLiteral("Vve1"), &Fraepouse};
  CommandButton Vve2{this, QStringLiteral("Vve2"), &Fraepouse};
  CommandButton Vve3{this, QStringLiteral("Vve3"), &Fraepouse};
  CommandButton Vved{this, QStringLiteral("Vved"), &Fraepouse};
  CommandButton Edivepouse{this, QStringLiteral("Edivepouse"), &Fraepouse};
  CommandButton Vautres{this, QStringLiteral("Vautres"), &Fraepouse};

  // ---- Witness frames ----
  Frame Fratem1{this, QStringLiteral("Fratem1")};
  CommandButton tem1{this, QStringLiteral("tem1"), &Fratem1};
  CommandButton Tem2{this, QStringLiteral("Tem2"), &Fratem1};
  CommandButton Tem3{this, QStringLiteral("Tem3"), &Fratem1};
  CommandButton Tem4{this, QStringLiteral("Tem4"), &Fratem1};
  CommandButton Tem5{this, QStringLiteral("Tem5"), &Fratem1};
  CommandButton Tem6{this, QStringLiteral("Tem6"), &Fratem1};
  CommandButton Tem7{this, QStringLiteral("Tem7"), &Fratem1};
  CommandButton Temautre1{this, QStringLiteral("Temautre1"), &Fratem1};
  CommandButton Tautre1{this, QStringLiteral("Tautre1"), &Fratem1};
  CommandButton Temde{this, QStringLiteral("Temde"), &Fratem1};
  Frame Fratem2{this, QStringLiteral("Fratem2")};
  CommandButton Tem8{this, QStringLiteral("Tem8"), &Fratem2};
  CommandButton Tem9{this, QStringLiteral("Tem9"), &Fratem2};
  CommandButton Tem10{this, QStringLiteral("Tem10"), &Fratem2};
  CommandButton Tem11{this, QStringLiteral("Tem11"), &Fratem2};
  CommandButton Tem12{this, QStringLiteral("Tem12"), &Fratem2};
  CommandButton Tem13{this, QStringLiteral("Tem13"), &Fratem2};
  CommandButton Temautre2{this, QStringLiteral("Temautre2"), &Fratem2};
  CommandButton Tautre2{this, QStringLiteral("Tautre2"), &Fratem2};
  Frame Fratem3{this, QStringLiteral("Fratem3")};
  CommandButton Tem14{this, QStringLiteral("Tem14"), &Fratem3};
  CommandButton Tem15{this, QStringLiteral("Tem15"), &Fratem3};
  CommandButton Tem16{this, QStringLiteral("Tem16"), &Fratem3};
  CommandButton Tem17{this, QStringLiteral("Tem17"), &Fratem3};
  CommandButton Tem18{this, QStringLiteral("Tem18"), &Fratem3};
  CommandButton Tem19{this, QStringLiteral("Tem19"), &Fratem3};
  CommandButton Tem20{this, QStringLiteral("Tem20"), &Fratem3};
  CommandButton Tautre3{this, QStringLiteral("Tautre3"), &Fratem3};

  // ---- Person frame ----
  Frame Fraindiv{this, QStringLiteral("Fraindiv")};
  Label Vtem{this, QStringLiteral("Vtem"), &Fraindiv};
  ComboBox listemoins{this, QStringLiteral("listemoins"), &Fraindiv};
  TextBox nom1{this, QStringLiteral("nom1"), &Fraindiv};
  Label Lqualite{this, QStringLiteral("Lqualite"), &Fraindiv};
  Label Lprenom{this, QStringLiteral("Lprenom"), &Fraindiv};
  Label Lnom{this, QStringLiteral("Lnom"), &Fraindiv};
  Label Lprenom1{this, QStringLiteral("Lprenom1"), &Fraindiv};
  Label Lprenom2{this, QStringLiteral("Lprenom2"), &Fraindiv};
  ComboBox qualite{this, QStringLiteral("qualite"), &Fraindiv};
  ComboBox Prenom{this, QStringLiteral("Prenom"), &Fraindiv};
  ComboBox nom{this, QStringLiteral("nom"), &Fraindiv};
  ComboBox prenom1{this, QStringLiteral("prenom1"), &Fraindiv};
  ComboBox prenom2{this, QStringLiteral("prenom2"), &Fraindiv};
  Label Lcolonnes{this, QStringLiteral("Lcolonnes"), &Fraindiv};
  TextBox surnom{this, QStringLiteral("surnom"), &Fraindiv};
  TextBox sexe{this, QStringLiteral("sexe"), &Fraindiv};
  TextBox age{this, QStringLiteral("age"), &Fraindiv};
  TextBox majeur{this, QStringLiteral("majeur"), &Fraindiv};
  TextBox defunt{this, QStringLiteral("defunt"), &Fraindiv};
  TextBox veuvage{this, QStringLiteral("veuvage"), &Fraindiv};
  ComboBox metier{this, QStringLiteral("metier"), &Fraindiv};
  ComboBox parente{this, QStringLiteral("parente"), &Fraindiv};
  TextBox Signature{this, QStringLiteral("Signature"), &Fraindiv};
  // Place rows: domicile, birth (with the birth date), death (with the death date), origin.
  Label Ldomicile{this, QStringLiteral("Ldomicile"), &Fraindiv};
  ComboBox depdom{this, QStringLiteral("depdom"), &Fraindiv};
  ComboBox Comdom{this, QStringLiteral("Comdom"), &Fraindiv};
  ComboBox Lieudom{this, QStringLiteral("Lieudom"), &Fraindiv};
  TextBox libredom{this, QStringLiteral("libredom"), &Fraindiv};
  Label Label19{this, QStringLiteral("Label19"), &Fraindiv};
  TextBox nais{this, QStringLiteral("nais"), &Fraindiv};
  ComboBox depnais{this, QStringLiteral("depnais"), &Fraindiv};
  ComboBox Comnais{this, QStringLiteral("Comnais"), &Fraindiv};
  ComboBox Lieunais{this, QStringLiteral("Lieunais"), &Fraindiv};
  TextBox librenais{this, QStringLiteral("librenais"), &Fraindiv};
  Label Label18{this, QStringLiteral("Label18"), &Fraindiv};
  TextBox deces{this, QStringLiteral("deces"), &Fraindiv};
  ComboBox depdcd{this, QStringLiteral("depdcd"), &Fraindiv};
  ComboBox Comdcd{this, QStringLiteral("Comdcd"), &Fraindiv};
  ComboBox Lieudcd{this, QStringLiteral("Lieudcd"), &Fraindiv};
  TextBox libredcd{this, QStringLiteral("libredcd"), &Fraindiv};
  Label Lorigine{this, QStringLiteral("Lorigine"), &Fraindiv};
  ComboBox depori{this, QStringLiteral("depori"), &Fraindiv};
  ComboBox Comori{this, QStringLiteral("Comori"), &Fraindiv};
  ComboBox Lieuori{this, QStringLiteral("Lieuori"), &Fraindiv};
  TextBox libreori{this, QStringLiteral("libreori"), &Fraindiv};
  // Comment and preset observations ("Label4" of the person frame; the act side has its own Label4).
  Label Label21{this, QStringLiteral("Label21"), &Fraindiv};
  Label Lobs{this, QStringLiteral("Lobs"), &Fraindiv};
  ComboBox listexte{this, QStringLiteral("listexte"), &Fraindiv};
  TextBox comindiv{this, QStringLiteral("comindiv"), &Fraindiv};

  // ---- Hidden code boxes ----
  TextBox codetypeindiv{this, QStringLiteral("codetypeindiv")};
  TextBox codemetier{this, QStringLiteral("codemetier")};
  TextBox codeparente{this, QStringLiteral("codeparente")};
  TextBox codecomdom{this, QStringLiteral("codecomdom")};
  TextBox codecomnais{this, QStringLiteral("codecomnais")};
  TextBox codecomdcd{this, QStringLiteral("codecomdcd")};
  TextBox codecomori{this, QStringLiteral("codecomori")};
  TextBox codelieudom{this, QStringLiteral("codelieudom")};
  TextBox codelieunais{this, QStringLiteral("codelieunais")};
  TextBox codelieudcd{this, QStringLiteral("codelieudcd")};
  TextBox codelieuori{this, QStringLiteral("codelieuori")};

  // ---- Opening, closing and chaining persons ----
 public:
  // Opens the person of role `typindiv` in Fraindiv (saving the one shown first).
  void aff_typindiv(const QString& sexe_defaut, const QString& caption, int typindiv);
  // Shows the role frame of the act's category; true when it refused (no commune, type or date).
  bool affiche_cadre_individu(Frame& cadre);
  void temoin_suivant();
  void Vtem_Click();
  void charge_individu();
  // The role in codetypeindiv as a number.
  int role_courant() const;

  // Participant and role buttons.
  void Pepoux_Click();
  void Pepouse_Click();
  void Pnouvne_Click();
  void Pdecede_Click();
  void Ptemoins_Click();
  void Enfpere_Click();
  void Enfant_Click();
  void Enfmere_Click();
  void Enfpar_Click();
  void Enfmar_Click();
  void Decede_Click();
  void Dconjoint_Click();
  void Dpere_Click();
  void Dmere_Click();
  void Eepoux_Click();
  void Eperepoux_Click();
  void Emerepoux_Click();
  void Edivepoux_Click();
  void Vf_Click();
  void Vf1_Click();
  void Vf2_Click();
  void Vf3_Click();
  void Vfd_Click();
  void Eepouse_Click();
  void Eperepouse_Click();
  void Emerepouse_Click();
  void Edivepouse_Click();
  void Vve_Click();
  void Vve1_Click();
  void Vve2_Click();
  void Vve3_Click();
  void Vved_Click();
  // Witness k (1 to 20): role 11 + k.
  void temoin_Click(int k);
  void tem1_Click();
  void Tem2_Click();
  void Tem3_Click();
  void Tem4_Click();
  void Tem5_Click();
  void Tem6_Click();
  void Tem7_Click();
  void Tem8_Click();
  void Tem9_Click();
  void Tem10_Click();
  void Tem11_Click();
  void Tem12_Click();
  void Tem13_Click();
  void Tem14_Click();
  void Tem15_Click();
  void Tem16_Click();
  void Tem17_Click();
  void Tem18_Click();
  void Tem19_Click();
  void Tem20_Click();
  void Temautre1_Click();
  void Temautre2_Click();
  void Enfautres_Click();
  void Dautres_Click();
  void Eautres_Click();
  void Vautres_Click();
  void Tautre1_Click();
  void Tautre2_Click();
  void Tautre3_Click();

  // ---- Names ----
  void Nom_Change();
  void Nom_KeyPress(int& keyAscii);
  void Nom_LostFocus();
  void Prenom_Change();
  void Prenom_KeyPress(int& keyAscii);
  void Prenom_LostFocus();
  void Prenom1_Change();
  void Prenom1_KeyPress(int& keyAscii);
  void Prenom1_LostFocus();
  void Prenom2_Change();
  void Prenom2_KeyPress(int& keyAscii);
  void Prenom2_LostFocus();
  // Capital initials (" et ", " ou " in lower case) into texte_majuscule and the target box.
  void mise_en_forme_prenom(const QString& texte, ComboBox& cible, const QString& drapeau);

  // ---- Attribute fields and dates ----
  void Sexe_Change();
  void Majeur_Change();
  void Defunt_Change();
  void Signature_Change();
  void Surnom_Change();
  void nais_Change();
  void deces_Change();
  void veuvage_Change();
  void touche_temoin(int& keyAscii);  // CTRL+S: next witness
  void Qualite_KeyPress(int& k);
  void Surnom_KeyPress(int& k);
  void Sexe_KeyPress(int& k);
  void Age_KeyPress(int& k);
  void Majeur_KeyPress(int& k);
  void Defunt_KeyPress(int& k);
  void Signature_KeyPress(int& k);
  void veuvage_KeyPress(int& k);

  // ---- Places ----
  // The review window's place rows follow the same rules.
  using Lieu = saisie::LigneLieu;
  void departement_choisi(Lieu l);
  void commune_choisie(Lieu l);
  void lieu_tape(Lieu l);
  void lieu_choisi(Lieu l);
  void lieu_quitte(Lieu l);
  void libre_change(Lieu l);
  void depdom_Click();
  void depnais_Click();
  void depdcd_Click();
  void depori_Click();
  void Comdom_Click();
  void Comnais_Click();
  void Comdcd_Click();
  void Comori_Click();
  void Lieudom_Change();
  void Lieunais_Change();
  void Lieudcd_Change();
  void Lieuori_Change();
  void Lieudom_Click();
  void Lieunais_Click();
  void Lieudcd_Click();
  void Lieuori_Click();
  void Lieudom_LostFocus();
  void Lieunais_LostFocus();
  void Lieudcd_LostFocus();
  void Lieuori_LostFocus();
  void Libredom_Change();
  void Librenais_Change();
  void libredcd_Change();
  void libreori_Change();
  void Lieudom_KeyPress(int& k);
  void Libredom_KeyPress(int& k);
  void Lieunais_KeyPress(int& k);
  void Librenais_KeyPress(int& k);
  void Lieudcd_KeyPress(int& k);
  void libredcd_KeyPress(int& k);
  void Lieuori_KeyPress(int& k);
  void libreori_KeyPress(int& k);

  // ---- Trade and kinship ----
  void metier_Change();
  void metier_Click();
  void metier_KeyPress(int& k);
  void metier_LostFocus();
  void parente_Change();
  void parente_Click();
  void parente_KeyPress(int& k);
  void parente_LostFocus();

  // ---- Comment and preset observations ----
  void Comindiv_Change();
  void Comindiv_KeyPress(int& keyAscii);
  void listexte_Change();
  void listexte_Click();

  // ---- Witnesses ----
  void listemoins_Click();
  void listemoins_LostFocus();
  void Temde_Click();

 private:
  using PrenomConnu = saisie::PrenomConnu;
  void metier_ou_parente_quitte(const saisie::ChampCode& champ, bool est_parente, const QString& question);
  void prenom_change(ComboBox& champ, int gauche, bool et_en_tete);
  void prenom_quitte(ComboBox& champ);
  void date_change(TextBox& champ);
  void lettre_code(TextBox& champ, const QStringList& acceptes);
  void code_majuscule(TextBox& champ, const QStringList& codes);
  void place_suggestion(int gauche);
  // Loads a coded place (code of lieux) into a quartet; false when the code or its commune is stale.
  bool montre_lieu_code(Lieu l, qint64 code, bool listes);
  // A person row (individus or transindividus) by lower-case column name, read before any field
  // is filled: filling a field may move the table.
  // Quality, name, first names and nickname of such a row.
  void montre_noms(std::map<QString, Value>& r);
  // The composer's state (texte_majuscule, code_commune_courante ...).
  QString& texte_majuscule();
  saisie::ListesSaisie listes_;
  // The person's controls, as the review window has them too; the hidden code boxes follow the labels.
  using Personne = saisie::ControlesPersonne;
  Personne personne_{{qualite,
                      nom,
                      Prenom,
                      prenom1,
                      prenom2,
                      surnom,
                      sexe,
                      age,
                      majeur,
                      defunt,
                      veuvage,
                      Signature,
                      nais,
                      deces,
                      comindiv,
                      {metier, codemetier},
                      {parente, codeparente},
                      {{{depdom, Comdom, Lieudom, libredom, codecomdom, codelieudom},
                        {depnais, Comnais, Lieunais, librenais, codecomnais, codelieunais},
                        {depdcd, Comdcd, Lieudcd, libredcd, codecomdcd, codelieudcd},
                        {depori, Comori, Lieuori, libreori, codecomori, codelieuori}}}},
                     Personne::Codes::caches};
  int longueur_saisie_ = 0;

 public:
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
  void relie();
  // The header, and the person when the person frame is open, from the controls into the model.
  void lit_controles();
  // Ranger l'acte; true when the act was stored. Silent: no message once stored (before a move or
  // a close).
  bool range_acte(bool silencieux);
  // Shows the number the model gave (-1: none, 0: all taken, with the message); false without one.
  bool montre_numero(int n);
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
  saisie::ActeEnSaisie acte_;
  bool bloque_suppression_ = false;
  bool ecriture_date_ = false;
  bool refus_incomplet_ = false;  // the last save refused an act without its full key
  QString clef_chargee_;          // the stored act loaded into the working tables, until it is stored
  // The person as its role opened it (the defaults, the surname proposed): what differs was typed.
  saisie::PersonneTravail personne_ouverte_;
  // Acts by type for the title, counted once and forgotten whenever the window writes actes:
  // the title is written at every composition, and counting scans the acts.
  std::map<QString, qint64> actes_par_type_;  // the act date being written in its ten-character form
};
