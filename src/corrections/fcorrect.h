#pragma once
// The correction window "Correction et contrôle des actes": the commune and the département it
// works on, the one-field reviews, the first-name check and the whole-base tools.
#include <QString>

#include "plateforme/ihm/forms.h"

class ModulePartage;

namespace corrections {

// The département of the first ticked box, 23 first, then 19, then 87: number and name; empty
// when none is ticked.
struct Departement {
  QString code, nom;
};
Departement departement_coche(bool c23, bool c19, bool c87);

// "Correction de la commune d'Aixe - 87001", "Correction de la commune de Limoges - 87085";
// a commune missing from the table is named by its code alone.
QString titre_commune(const QString& libelle, const QString& code);

}  // namespace corrections

class Fcorrect : public Form {
 public:
  Fcorrect(Application& app, ModulePartage& m);
  void Form_Load() override;

  // ---- Frame "Vérifications et corrections" ----
  void Btnqualite_Click();
  void Btnoms_Click();
  void Btnprenom_Click();
  void Btnsurnom_Click();
  void Btnages_Click();
  void Btnlibredom_Click();
  void Btnlibrenais_Click();
  void Btnlibredcd_Click();
  void Btnlibreori_Click();
  void Btncomind_Click();
  void Btnotes_Click();
  void Btncomact_Click();
  void Btnotaire_Click();
  // ---- Frame "Outils" ----
  void Btnmajuscules_Click();
  void Btnmajages_Click();
  void Btnchange_Click();
  void Btn87000_Click();
  void Btn19000_Click();
  void Btntemauto_Click();
  void Btnveuvage_Click();
  void Btndivers_Click();
  void Btnexchte_Click();
  void Btnfermer_Click();

  // "paroisse" and "commune" in the free texts put in line with their dates.
  void vericom();
  // The phrase naming a place within its commune on the date of an act, into
  // phrase_lieu_en_cours (also returned).
  QString misenforme_lieu(QString lieu, const QString& code_commune, const QString& clef);

  Label Ltitre{this, QStringLiteral("Ltitre")};
  Label Ldep{this, QStringLiteral("Ldep")};
  Label Lcodep{this, QStringLiteral("Lcodep")};
  PictureBox Aide{this, QStringLiteral("Aide")};
  TextBox affcom{this, QStringLiteral("affcom"), &Aide};
  Frame Fverif{this, QStringLiteral("Fverif")};
  CommandButton Btnqualite{this, QStringLiteral("Btnqualite"), &Fverif};
  CommandButton Btnoms{this, QStringLiteral("Btnoms"), &Fverif};
  CommandButton Btnprenom{this, QStringLiteral("Btnprenom"), &Fverif};
  CommandButton Btnsurnom{this, QStringLiteral("Btnsurnom"), &Fverif};
  CommandButton Btnages{this, QStringLiteral("Btnages"), &Fverif};
  CommandButton Btnlibredom{this, QStringLiteral("Btnlibredom"), &Fverif};
  CommandButton Btnlibrenais{this, QStringLiteral("Btnlibrenais"), &Fverif};
  CommandButton Btnlibredcd{this, QStringLiteral("Btnlibredcd"), &Fverif};
  CommandButton Btnlibreori{this, QStringLiteral("Btnlibreori"), &Fverif};
  CommandButton Btncomind{this, QStringLiteral("Btncomind"), &Fverif};
  CommandButton Btnotes{this, QStringLiteral("Btnotes"), &Fverif};
  CommandButton Btncomact{this, QStringLiteral("Btncomact"), &Fverif};
  CommandButton Btnotaire{this, QStringLiteral("Btnotaire"), &Fverif};
  Frame Foutils{this, QStringLiteral("Foutils")};
  CommandButton Btnmajuscules{this, QStringLiteral("Btnmajuscules"), &Foutils};
  CommandButton Btnmajages{this, QStringLiteral("Btnmajages"), &Foutils};
  CommandButton Btnchange{this, QStringLiteral("Btnchange"), &Foutils};
  CommandButton Btn87000{this, QStringLiteral("Btn87000"), &Foutils};
  CommandButton Btntemauto{this, QStringLiteral("Btntemauto"), &Foutils};
  CommandButton Btnveuvage{this, QStringLiteral("Btnveuvage"), &Foutils};
  CommandButton Btn19000{this, QStringLiteral("Btn19000"), &Foutils};
  CommandButton Btndivers{this, QStringLiteral("Btndivers"), &Foutils};
  CommandButton Btnexchte{this, QStringLiteral("Btnexchte"), &Foutils};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

  // Set by the load: the commune code of the first act and its name.
  QString code_commune_courante, libelle_commune;

 private:
  void deplace_vers(const char* departement);
  ModulePartage& m_;
};
