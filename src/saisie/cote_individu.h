#pragma once
// The person side of the entry window: the participant and role buttons, the role and witness
// frames, the person frame with its pick-lists and rules, and the person being typed. A member of the
// window, made after the header, whose participants' frame holds its participant buttons: it knows of the
// header that frame alone, reads the act being typed, makes and binds its controls and asks the window
// through saisie::FenetreParties.
#include <QString>
#include <cstddef>
#include <map>
#include <optional>

#include "plateforme/ihm/forms.h"
#include "saisie/acte_en_saisie.h"
#include "saisie/controles_personne.h"
#include "saisie/etat_saisie.h"
#include "saisie/fenetre_parties.h"
#include "saisie/ligne_lieu.h"
#include "saisie/listes_saisie.h"

class ModulePartage;
class Value;

class CoteIndividu {
  // First: the controls below are made on the window, the participant buttons in the header's frame.
  Form& fenetre_;
  const saisie::FenetreParties& hote_;
  ModulePartage& m_;
  EtatSaisie& s_;
  saisie::ActeEnSaisie& acte_;
  Frame& participants_;
  const std::size_t premier_controle_ = fenetre_.controls().size();

 public:
  // Makes its controls on `fenetre`, its participant buttons in the frame `participants`; the act typed is `acte`.
  CoteIndividu(Form& fenetre, const saisie::FenetreParties& hote, ModulePartage& m, saisie::ActeEnSaisie& acte,
               Frame& participants);
  // Binds its handlers to its controls, after the window's own.
  void relie();
  CoteIndividu(const CoteIndividu&) = delete;
  CoteIndividu& operator=(const CoteIndividu&) = delete;

  // ---- What the window calls ----
  // The person's comment as the zoom window gives it back.
  void rend_commentaire_individu(const QString& texte) { comindiv.setText(texte); }
  void affiche_participants();
  void efface_individu();
  void charge_communes_defaut();
  // The place rows follow the act's commune: its département in each (when known: `departement`),
  // its communes and places in the lists, no place chosen.
  void suit_commune(const std::optional<QString>& departement);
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

  // The controls of the person frame.
  const saisie::ControlesPersonne& personne() const { return personne_; }
  // The person of the frame as typed, with its role; nothing when the frame is closed.
  std::optional<saisie::PersonneTravail> personne_du_cadre() const;
  // Whether something of `p` was typed since its role opened it; `p` taken as opened once kept.
  bool tapee_depuis_ouverture(const saisie::PersonneTravail& p) const;
  void tient_pour_ouverte(const saisie::PersonneTravail& p) { personne_ouverte_ = p; }
  // The pick-lists are read again at their next use (persons removed); they follow an act stored.
  void listes_perimees() { listes_.perime(); }
  void suit_rangement(const QStringList& anciens, const QStringList& nouveaux);

  // ---- Participant buttons (in the header's participant frame) ----
  CommandButton Pepoux{&fenetre_, QStringLiteral("Pepoux"), &participants_};
  CommandButton Pnouvne{&fenetre_, QStringLiteral("Pnouvne"), &participants_};
  CommandButton Pdecede{&fenetre_, QStringLiteral("Pdecede"), &participants_};
  CommandButton Pepouse{&fenetre_, QStringLiteral("Pepouse"), &participants_};
  CommandButton Ptemoins{&fenetre_, QStringLiteral("Ptemoins"), &participants_};

  // ---- Role frames ----
  Frame Fraenf{&fenetre_, QStringLiteral("Fraenf")};
  CommandButton Enfpere{&fenetre_, QStringLiteral("Enfpere"), &Fraenf};
  CommandButton Enfant{&fenetre_, QStringLiteral("Enfant"), &Fraenf};
  CommandButton Enfmere{&fenetre_, QStringLiteral("Enfmere"), &Fraenf};
  CommandButton Enfpar{&fenetre_, QStringLiteral("Enfpar"), &Fraenf};
  CommandButton Enfmar{&fenetre_, QStringLiteral("Enfmar"), &Fraenf};
  CommandButton Enfautres{&fenetre_, QStringLiteral("Enfautres"), &Fraenf};

  Frame Fradeces{&fenetre_, QStringLiteral("Fradeces")};
  CommandButton Decede{&fenetre_, QStringLiteral("Decede"), &Fradeces};
  CommandButton Dconjoint{&fenetre_, QStringLiteral("Dconjoint"), &Fradeces};
  CommandButton Dpere{&fenetre_, QStringLiteral("Dpere"), &Fradeces};
  CommandButton Dmere{&fenetre_, QStringLiteral("Dmere"), &Fradeces};
  CommandButton Dautres{&fenetre_, QStringLiteral("Dautres"), &Fradeces};

  Frame Fraepoux{&fenetre_, QStringLiteral("Fraepoux")};
  CommandButton Eepoux{&fenetre_, QStringLiteral("Eepoux"), &Fraepoux};
  CommandButton Eperepoux{&fenetre_, QStringLiteral("Eperepoux"), &Fraepoux};
  CommandButton Emerepoux{&fenetre_, QStringLiteral("Emerepoux"), &Fraepoux};
  CommandButton Vf{&fenetre_, QStringLiteral("Vf"), &Fraepoux};
  CommandButton Vf1{&fenetre_, QStringLiteral("Vf1"), &Fraepoux};
  CommandButton Vf2{&fenetre_, QStringLiteral("Vf2"), &Fraepoux};
  CommandButton Vf3{&fenetre_, QStringLiteral("Vf3"), &Fraepoux};
  CommandButton Vfd{&fenetre_, QStringLiteral("Vfd"), &Fraepoux};
  CommandButton Edivepoux{&fenetre_, QStringLiteral("Edivepoux"), &Fraepoux};
  CommandButton Eautres{&fenetre_, QStringLiteral("Eautres"), &Fraepoux};

  Frame Fraepouse{&fenetre_, QStringLiteral("Fraepouse")};
  CommandButton Eepouse{&fenetre_, QStringLiteral("Eepouse"), &Fraepouse};
  CommandButton Eperepouse{&fenetre_, QStringLiteral("Eperepouse"), &Fraepouse};
  CommandButton Emerepouse{&fenetre_, QStringLiteral("Emerepouse"), &Fraepouse};
  CommandButton Vve{&fenetre_, QStringLiteral("Vve"), &Fraepouse};
  CommandButton Vve1{&fenetre_, QStringLiteral("Vve1"), &Fraepouse};
  CommandButton Vve2{&fenetre_, QStringLiteral("Vve2"), &Fraepouse};
  CommandButton Vve3{&fenetre_, QStringLiteral("Vve3"), &Fraepouse};
  CommandButton Vved{&fenetre_, QStringLiteral("Vved"), &Fraepouse};
  CommandButton Edivepouse{&fenetre_, QStringLiteral("Edivepouse"), &Fraepouse};
  CommandButton Vautres{&fenetre_, QStringLiteral("Vautres"), &Fraepouse};

  // ---- Witness frames ----
  Frame Fratem1{&fenetre_, QStringLiteral("Fratem1")};
  CommandButton tem1{&fenetre_, QStringLiteral("tem1"), &Fratem1};
  CommandButton Tem2{&fenetre_, QStringLiteral("Tem2"), &Fratem1};
  CommandButton Tem3{&fenetre_, QStringLiteral("Tem3"), &Fratem1};
  CommandButton Tem4{&fenetre_, QStringLiteral("Tem4"), &Fratem1};
  CommandButton Tem5{&fenetre_, QStringLiteral("Tem5"), &Fratem1};
  CommandButton Tem6{&fenetre_, QStringLiteral("Tem6"), &Fratem1};
  CommandButton Tem7{&fenetre_, QStringLiteral("Tem7"), &Fratem1};
  CommandButton Temautre1{&fenetre_, QStringLiteral("Temautre1"), &Fratem1};
  CommandButton Tautre1{&fenetre_, QStringLiteral("Tautre1"), &Fratem1};
  CommandButton Temde{&fenetre_, QStringLiteral("Temde"), &Fratem1};
  Frame Fratem2{&fenetre_, QStringLiteral("Fratem2")};
  CommandButton Tem8{&fenetre_, QStringLiteral("Tem8"), &Fratem2};
  CommandButton Tem9{&fenetre_, QStringLiteral("Tem9"), &Fratem2};
  CommandButton Tem10{&fenetre_, QStringLiteral("Tem10"), &Fratem2};
  CommandButton Tem11{&fenetre_, QStringLiteral("Tem11"), &Fratem2};
  CommandButton Tem12{&fenetre_, QStringLiteral("Tem12"), &Fratem2};
  CommandButton Tem13{&fenetre_, QStringLiteral("Tem13"), &Fratem2};
  CommandButton Temautre2{&fenetre_, QStringLiteral("Temautre2"), &Fratem2};
  CommandButton Tautre2{&fenetre_, QStringLiteral("Tautre2"), &Fratem2};
  Frame Fratem3{&fenetre_, QStringLiteral("Fratem3")};
  CommandButton Tem14{&fenetre_, QStringLiteral("Tem14"), &Fratem3};
  CommandButton Tem15{&fenetre_, QStringLiteral("Tem15"), &Fratem3};
  CommandButton Tem16{&fenetre_, QStringLiteral("Tem16"), &Fratem3};
  CommandButton Tem17{&fenetre_, QStringLiteral("Tem17"), &Fratem3};
  CommandButton Tem18{&fenetre_, QStringLiteral("Tem18"), &Fratem3};
  CommandButton Tem19{&fenetre_, QStringLiteral("Tem19"), &Fratem3};
  CommandButton Tem20{&fenetre_, QStringLiteral("Tem20"), &Fratem3};
  CommandButton Tautre3{&fenetre_, QStringLiteral("Tautre3"), &Fratem3};

  // ---- Person frame ----
  Frame Fraindiv{&fenetre_, QStringLiteral("Fraindiv")};
  Label Vtem{&fenetre_, QStringLiteral("Vtem"), &Fraindiv};
  ComboBox listemoins{&fenetre_, QStringLiteral("listemoins"), &Fraindiv};
  TextBox nom1{&fenetre_, QStringLiteral("nom1"), &Fraindiv};
  Label Lqualite{&fenetre_, QStringLiteral("Lqualite"), &Fraindiv};
  Label Lprenom{&fenetre_, QStringLiteral("Lprenom"), &Fraindiv};
  Label Lnom{&fenetre_, QStringLiteral("Lnom"), &Fraindiv};
  Label Lprenom1{&fenetre_, QStringLiteral("Lprenom1"), &Fraindiv};
  Label Lprenom2{&fenetre_, QStringLiteral("Lprenom2"), &Fraindiv};
  ComboBox qualite{&fenetre_, QStringLiteral("qualite"), &Fraindiv};
  ComboBox Prenom{&fenetre_, QStringLiteral("Prenom"), &Fraindiv};
  ComboBox nom{&fenetre_, QStringLiteral("nom"), &Fraindiv};
  ComboBox prenom1{&fenetre_, QStringLiteral("prenom1"), &Fraindiv};
  ComboBox prenom2{&fenetre_, QStringLiteral("prenom2"), &Fraindiv};
  Label Lcolonnes{&fenetre_, QStringLiteral("Lcolonnes"), &Fraindiv};
  TextBox surnom{&fenetre_, QStringLiteral("surnom"), &Fraindiv};
  TextBox sexe{&fenetre_, QStringLiteral("sexe"), &Fraindiv};
  TextBox age{&fenetre_, QStringLiteral("age"), &Fraindiv};
  TextBox majeur{&fenetre_, QStringLiteral("majeur"), &Fraindiv};
  TextBox defunt{&fenetre_, QStringLiteral("defunt"), &Fraindiv};
  TextBox veuvage{&fenetre_, QStringLiteral("veuvage"), &Fraindiv};
  ComboBox metier{&fenetre_, QStringLiteral("metier"), &Fraindiv};
  ComboBox parente{&fenetre_, QStringLiteral("parente"), &Fraindiv};
  TextBox Signature{&fenetre_, QStringLiteral("Signature"), &Fraindiv};
  // Place rows: domicile, birth (with the birth date), death (with the death date), origin.
  Label Ldomicile{&fenetre_, QStringLiteral("Ldomicile"), &Fraindiv};
  ComboBox depdom{&fenetre_, QStringLiteral("depdom"), &Fraindiv};
  ComboBox Comdom{&fenetre_, QStringLiteral("Comdom"), &Fraindiv};
  ComboBox Lieudom{&fenetre_, QStringLiteral("Lieudom"), &Fraindiv};
  TextBox libredom{&fenetre_, QStringLiteral("libredom"), &Fraindiv};
  Label Label19{&fenetre_, QStringLiteral("Label19"), &Fraindiv};
  TextBox nais{&fenetre_, QStringLiteral("nais"), &Fraindiv};
  ComboBox depnais{&fenetre_, QStringLiteral("depnais"), &Fraindiv};
  ComboBox Comnais{&fenetre_, QStringLiteral("Comnais"), &Fraindiv};
  ComboBox Lieunais{&fenetre_, QStringLiteral("Lieunais"), &Fraindiv};
  TextBox librenais{&fenetre_, QStringLiteral("librenais"), &Fraindiv};
  Label Label18{&fenetre_, QStringLiteral("Label18"), &Fraindiv};
  TextBox deces{&fenetre_, QStringLiteral("deces"), &Fraindiv};
  ComboBox depdcd{&fenetre_, QStringLiteral("depdcd"), &Fraindiv};
  ComboBox Comdcd{&fenetre_, QStringLiteral("Comdcd"), &Fraindiv};
  ComboBox Lieudcd{&fenetre_, QStringLiteral("Lieudcd"), &Fraindiv};
  TextBox libredcd{&fenetre_, QStringLiteral("libredcd"), &Fraindiv};
  Label Lorigine{&fenetre_, QStringLiteral("Lorigine"), &Fraindiv};
  ComboBox depori{&fenetre_, QStringLiteral("depori"), &Fraindiv};
  ComboBox Comori{&fenetre_, QStringLiteral("Comori"), &Fraindiv};
  ComboBox Lieuori{&fenetre_, QStringLiteral("Lieuori"), &Fraindiv};
  TextBox libreori{&fenetre_, QStringLiteral("libreori"), &Fraindiv};
  // Comment and preset observations ("Label4" of the person frame; the header has its own Label4).
  Label Label21{&fenetre_, QStringLiteral("Label21"), &Fraindiv};
  Label Lobs{&fenetre_, QStringLiteral("Lobs"), &Fraindiv};
  ComboBox listexte{&fenetre_, QStringLiteral("listexte"), &Fraindiv};
  TextBox comindiv{&fenetre_, QStringLiteral("comindiv"), &Fraindiv};

  // ---- Hidden code boxes ----
  TextBox codetypeindiv{&fenetre_, QStringLiteral("codetypeindiv")};
  TextBox codemetier{&fenetre_, QStringLiteral("codemetier")};
  TextBox codeparente{&fenetre_, QStringLiteral("codeparente")};
  TextBox codecomdom{&fenetre_, QStringLiteral("codecomdom")};
  TextBox codecomnais{&fenetre_, QStringLiteral("codecomnais")};
  TextBox codecomdcd{&fenetre_, QStringLiteral("codecomdcd")};
  TextBox codecomori{&fenetre_, QStringLiteral("codecomori")};
  TextBox codelieudom{&fenetre_, QStringLiteral("codelieudom")};
  TextBox codelieunais{&fenetre_, QStringLiteral("codelieunais")};
  TextBox codelieudcd{&fenetre_, QStringLiteral("codelieudcd")};
  TextBox codelieuori{&fenetre_, QStringLiteral("codelieuori")};

  // ---- Opening, closing and chaining persons ----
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
  Application& app() const { return fenetre_.app(); }
  void conception();
  // What the window is asked (FenetreParties).
  bool garde_acte() { return hote_.sauve_acte(); }
  // The person `ref` of the working tables with an empty or wrong sex gets the one its first name tells, before it
  // is shown, as a gesture of the window. False when refused (a box said why).
  bool repare_sexe(const QString& ref);
  void recompose() { hote_.compose_texte(); }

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
  // The person as its role opened it (the defaults, the surname proposed): what differs was typed.
  saisie::PersonneTravail personne_ouverte_;

  void info(const QString& texte);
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
  // The upper-case text the composer keeps between persons.
  QString& texte_majuscule();
  int longueur_saisie_ = 0;
};
