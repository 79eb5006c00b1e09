#pragma once
// Editor of the preset observation texts (table texteobs) that the entry window offers for the
// comment of a person.
#include "plateforme/ihm/forms.h"

class ModulePartage;

class Fmajtext : public Form {
 public:
  Fmajtext(Application& app, ModulePartage& m);
  void Form_Load() override;
  void Litext_Click();
  void Btnvalider_Click();
  void Btnsupprimer_Click();
  void Btnfermer_Click();

  Label Label1{this, QStringLiteral("Label1")};
  ComboBox Litext{this, QStringLiteral("Litext")};
  Label Label2{this, QStringLiteral("Label2")};
  TextBox Textencours{this, QStringLiteral("Textencours")};
  TextBox code{this, QStringLiteral("code")};
  TextBox Datemaj{this, QStringLiteral("Datemaj")};
  CommandButton Btnsupprimer{this, QStringLiteral("Btnsupprimer")};
  CommandButton Btnvalider{this, QStringLiteral("Btnvalider")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

 private:
  void efface_editeur();
  ModulePartage& m_;
};

namespace saisie {
// Registers Fmajtext and gives the main menu its entries ("Maj des textes préenregistrés", "Maj textes").
void enregistre_fmajtext(Application& app, ModulePartage& m);
}  // namespace saisie
