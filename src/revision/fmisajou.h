#pragma once
// The review window "Mise à jour diverses": the values of one field of the whole base (given
// by its opener), the first person that carries the value chosen, its correction, the bulk
// replacements of a value, the replacement of a text everywhere, and the act of the person
// opened in the act-entry window. The work is done by revue.h and maintenance.h.
#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

#include "plateforme/donnees/value.h"
#include "plateforme/ihm/forms.h"
#include "revision/revue.h"
#include "saisie/controles_personne.h"

class ModulePartage;
class Recordset;

namespace revision {
struct PersonneRevue;
struct PersonneSaisie;
enum class ColonneRemplacee;
}  // namespace revision

class Fmisajou : public Form {
 public:
  Fmisajou(Application& app, ModulePartage& m);
  // Opens the window on `champ`: open on the same field, it comes to the front; on another, it is made
  // anew on this one.
  static Fmisajou& montre(Application& app, revision::ChampRevue champ);
  revision::ChampRevue champ() const { return champ_; }
  // Index of the list item whose persons were last shown (-1: none selected), selected again when
  // the list is filled anew.
  qint16 position_liste = 0;

  void Form_Load() override;
  // A person's edit not validated is dropped only after a question ("Non" keeps the window as it is).
  bool settle() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

  // Back from the act-entry window.
  void charge_retour();

  // ---- Handlers ----
  void Listeverif_Click();
  void Btnaffiche_Click();
  void Btnfermer_Click();
  void Btnvalider_Click();
  void codeMetier_LostFocus();
  void codeParente_LostFocus();
  void metier_Click();
  void parente_Click();
  void metier_LostFocus();
  void parente_LostFocus();
  void depdom_Click();
  void depnais_Click();
  void depdcd_Click();
  void depori_Click();
  void Comdom_Click();
  void Comnais_Click();
  void Comdcd_Click();
  void Comori_Click();
  void Ldom_Click();
  void Lnais_Click();
  void Ldcd_Click();
  void Lori_Click();
  void Ldom_LostFocus();
  void Lnais_LostFocus();
  void Ldcd_LostFocus();
  void Lori_LostFocus();
  void Btnldomcom_Click();
  void Btnlnaiscom_Click();
  void Btnldcdcom_Click();
  void Btnloricom_Click();
  void Comindiv_DblClick();
  void Copycomment_DblClick();
  void copyqualite_DblClick();
  void copysurnom_DblClick();
  void Rplnom_DblClick();
  void Btnrplcom_Click();
  void Btnrplld_Click();
  void Btnrplln_Click();
  void Btnrpldc_Click();
  void Btnrpllo_Click();
  void Btnrplqual_Click();
  void Btnrplsurn_Click();
  void Btnrplnom_Click();
  void Btnrempmot_Click();

  // ---- Value list and counts ----
  ListBox Listeverif{this, QStringLiteral("Listeverif")};
  Label Nbenr{this, QStringLiteral("Nbenr")};
  TextBox nbtotactes{this, QStringLiteral("nbtotactes")};
  Label Label1{this, QStringLiteral("Label1")};
  TextBox nbindiv{this, QStringLiteral("nbindiv")};
  Label Label2{this, QStringLiteral("Label2")};
  TextBox nbtotindiv{this, QStringLiteral("nbtotindiv")};

  // ---- Act and role of the person shown ----
  Label Label3{this, QStringLiteral("Label3")};
  TextBox Typacte{this, QStringLiteral("Typacte")};
  Label Ltypacte{this, QStringLiteral("Ltypacte")};
  TextBox Typindiv{this, QStringLiteral("Typindiv")};
  Label Ltypindiv{this, QStringLiteral("Ltypindiv")};
  Label Label4{this, QStringLiteral("Label4")};
  TextBox dateacte{this, QStringLiteral("dateacte")};
  Label Label5{this, QStringLiteral("Label5")};
  TextBox Ref{this, QStringLiteral("Ref")};

  // ---- Person fields ----
  Label Label6{this, QStringLiteral("Label6")};
  TextBox Qualite{this, QStringLiteral("Qualite")};
  TextBox Nom{this, QStringLiteral("Nom")};
  TextBox Prenom{this, QStringLiteral("Prenom")};
  Label Label7{this, QStringLiteral("Label7")};
  TextBox Prenom1{this, QStringLiteral("Prenom1")};
  TextBox Prenom2{this, QStringLiteral("Prenom2")};
  Label Label8{this, QStringLiteral("Label8")};
  TextBox Surnom{this, QStringLiteral("Surnom")};
  Label Label9{this, QStringLiteral("Label9")};
  TextBox Sexe{this, QStringLiteral("Sexe")};
  Label Label10{this, QStringLiteral("Label10")};
  TextBox Majeur{this, QStringLiteral("Majeur")};
  Label Label11{this, QStringLiteral("Label11")};
  TextBox Defunt{this, QStringLiteral("Defunt")};
  Label Label12{this, QStringLiteral("Label12")};
  TextBox Age{this, QStringLiteral("Age")};
  Label Label13{this, QStringLiteral("Label13")};
  TextBox Veuf{this, QStringLiteral("Veuf")};
  Label Label14{this, QStringLiteral("Label14")};
  TextBox Signe{this, QStringLiteral("Signe")};
  Label Label15{this, QStringLiteral("Label15")};
  TextBox datenais{this, QStringLiteral("datenais")};
  Label Label16{this, QStringLiteral("Label16")};
  TextBox datedeces{this, QStringLiteral("datedeces")};
  Label Label17{this, QStringLiteral("Label17")};
  TextBox codeMetier{this, QStringLiteral("codeMetier")};
  ComboBox metier{this, QStringLiteral("metier")};
  Label Label18{this, QStringLiteral("Label18")};
  TextBox codeParente{this, QStringLiteral("codeParente")};
  ComboBox parente{this, QStringLiteral("parente")};

  // ---- Place rows ----
  Label Label19{this, QStringLiteral("Label19")};
  Label Label20{this, QStringLiteral("Label20")};
  Label Label21{this, QStringLiteral("Label21")};
  Label Label22{this, QStringLiteral("Label22")};
  Label Label23{this, QStringLiteral("Label23")};
  Label Ldomicile{this, QStringLiteral("Ldomicile")};
  TextBox codelieudom{this, QStringLiteral("codelieudom")};
  ComboBox depdom{this, QStringLiteral("depdom")};
  ComboBox Comdom{this, QStringLiteral("Comdom")};
  ComboBox Ldom{this, QStringLiteral("Ldom")};
  TextBox Libredom{this, QStringLiteral("Libredom")};
  Label Lnaissance{this, QStringLiteral("Lnaissance")};
  TextBox Codelieunais{this, QStringLiteral("Codelieunais")};
  ComboBox depnais{this, QStringLiteral("depnais")};
  ComboBox Comnais{this, QStringLiteral("Comnais")};
  ComboBox Lnais{this, QStringLiteral("Lnais")};
  TextBox Librenais{this, QStringLiteral("Librenais")};
  Label Ldeces{this, QStringLiteral("Ldeces")};
  TextBox codelieudcd{this, QStringLiteral("codelieudcd")};
  ComboBox depdcd{this, QStringLiteral("depdcd")};
  ComboBox Comdcd{this, QStringLiteral("Comdcd")};
  ComboBox Ldcd{this, QStringLiteral("Ldcd")};
  TextBox libredcd{this, QStringLiteral("libredcd")};
  Label Lorigine{this, QStringLiteral("Lorigine")};
  TextBox Codelieuori{this, QStringLiteral("Codelieuori")};
  ComboBox depori{this, QStringLiteral("depori")};
  ComboBox Comori{this, QStringLiteral("Comori")};
  ComboBox Lori{this, QStringLiteral("Lori")};
  TextBox libreori{this, QStringLiteral("libreori")};

  // ---- Texts ----
  Label Label24{this, QStringLiteral("Label24")};
  TextBox Comindiv{this, QStringLiteral("Comindiv")};
  Label Label25{this, QStringLiteral("Label25")};
  TextBox Comment{this, QStringLiteral("Comment")};
  Label Label26{this, QStringLiteral("Label26")};
  TextBox Notaire{this, QStringLiteral("Notaire")};
  Label Label27{this, QStringLiteral("Label27")};
  TextBox Notes{this, QStringLiteral("Notes")};

  // ---- Comment moves ----
  CommandButton Btnldomcom{this, QStringLiteral("Btnldomcom")};
  CommandButton Btnlnaiscom{this, QStringLiteral("Btnlnaiscom")};
  CommandButton Btnldcdcom{this, QStringLiteral("Btnldcdcom")};
  CommandButton Btnloricom{this, QStringLiteral("Btnloricom")};

  // ---- Replacement boxes and buttons ----
  CommandButton Btnrplcom{this, QStringLiteral("Btnrplcom")};
  TextBox Copycomment{this, QStringLiteral("Copycomment")};
  CommandButton Btnrplld{this, QStringLiteral("Btnrplld")};
  TextBox copylibredom{this, QStringLiteral("copylibredom")};
  CommandButton Btnrplln{this, QStringLiteral("Btnrplln")};
  TextBox copylibrenais{this, QStringLiteral("copylibrenais")};
  CommandButton Btnrpldc{this, QStringLiteral("Btnrpldc")};
  TextBox copylibredcd{this, QStringLiteral("copylibredcd")};
  CommandButton Btnrpllo{this, QStringLiteral("Btnrpllo")};
  TextBox copylibreori{this, QStringLiteral("copylibreori")};
  CommandButton Btnrplqual{this, QStringLiteral("Btnrplqual")};
  TextBox copyqualite{this, QStringLiteral("copyqualite")};
  CommandButton Btnrplsurn{this, QStringLiteral("Btnrplsurn")};
  TextBox copysurnom{this, QStringLiteral("copysurnom")};
  CommandButton Btnrplnom{this, QStringLiteral("Btnrplnom")};
  TextBox Rplnom{this, QStringLiteral("Rplnom")};
  CheckBox Crech{this, QStringLiteral("Crech")};

  // ---- Text replacement ----
  Frame Frame1{this, QStringLiteral("Frame1")};
  Label Label28{this, QStringLiteral("Label28"), &Frame1};
  TextBox Arpl{this, QStringLiteral("Arpl"), &Frame1};
  Label Label29{this, QStringLiteral("Label29"), &Frame1};
  TextBox Par{this, QStringLiteral("Par"), &Frame1};
  CommandButton Btnrempmot{this, QStringLiteral("Btnrempmot"), &Frame1};

  // ---- Buttons ----
  CommandButton Btnvalider{this, QStringLiteral("Btnvalider")};
  CommandButton Btnaffiche{this, QStringLiteral("Btnaffiche")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

  // ---- Commune codes of the place rows, along the bottom ----
  Label Label30{this, QStringLiteral("Label30")};
  TextBox codecomdom{this, QStringLiteral("codecomdom")};
  TextBox Codecomnais{this, QStringLiteral("Codecomnais")};
  TextBox Codecomdcd{this, QStringLiteral("Codecomdcd")};
  TextBox Codecomori{this, QStringLiteral("Codecomori")};
  TextBox Transit{this, QStringLiteral("Transit")};

 private:
  // The controls of one place row (revision::Domicile ... Origine).
  const saisie::LigneLieu& ligne(int i) const { return personne_.lieu(i); }
  void conception();
  void relie();
  void remplit_liste(const QString& champ, revision::Progression* p = nullptr);
  // The list shown again from valeurs_, as a fill leaves it.
  void montre_liste();
  // The load, the list read again only when it holds another field than the one reviewed.
  void charge(bool relire);
  // The value of the field of a list held by the person shown (or its act), before a write.
  std::optional<Value> valeur_montree(const QString& champ);
  // The list after that value became the one now stored; true when it stands as shown (the value
  // unchanged).
  bool suit_changement(const QString& champ, const std::optional<Value>& avant);
  void montre_personne(const revision::PersonneRevue& p);
  void montre_lieu(int i, const revision::PersonneRevue& p);
  revision::PersonneSaisie personne_saisie() const;
  // The texts of every box that "Valider" writes, and those as last shown or written.
  QStringList saisie_montree() const;
  QStringList montree_;
  void commentaire_vers(TextBox& libre, const QString& jonction);
  void remplace(revision::ColonneRemplacee colonne, TextBox& source, const char* champ);
  // The label follows a code typed; the code follows a label picked.
  void code_vers_libelle(const saisie::ChampCode& champ, Recordset& table);
  void libelle_vers_code(const saisie::ChampCode& champ, Recordset& par_libelle);
  void recharge_et_montre(bool relire = true);
  // The person's controls, as the entry window has them too; the code boxes stay as typed.
  using Personne = saisie::ControlesPersonne;
  Personne personne_{{Qualite,
                      Nom,
                      Prenom,
                      Prenom1,
                      Prenom2,
                      Surnom,
                      Sexe,
                      Age,
                      Majeur,
                      Defunt,
                      Veuf,
                      Signe,
                      datenais,
                      datedeces,
                      Comindiv,
                      {metier, codeMetier},
                      {parente, codeParente},
                      {{{depdom, Comdom, Ldom, Libredom, codecomdom, codelieudom},
                        {depnais, Comnais, Lnais, Librenais, Codecomnais, Codelieunais},
                        {depdcd, Comdcd, Ldcd, libredcd, Codecomdcd, codelieudcd},
                        {depori, Comori, Lori, libreori, Codecomori, Codelieuori}}}},
                     Personne::Codes::tapes};
  ModulePartage& m_;
  QStringList valeurs_;  // the list's items, as the last fill read them
  // The stored bytes of the items that are not text (revision::octets_illisibles), by item.
  std::map<int, QByteArray> octets_;
  QByteArray octets_de(int item) const;
  // Nothing shown: every person field emptied, and why told when a value is picked.
  void vide_personne(const QString& valeur);
  QString champ_liste_;  // the field they are the values of
  int affichages_ = 0;   // persons shown so far, by the list's click
  revision::ChampRevue champ_ = revision::ChampRevue::Nom;
};
