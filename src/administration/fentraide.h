#pragma once
// "Gestion des bases entraide": the acts of one commune in the local base beside those that the
// département's mutual-help base holds for it, and the moves of one act between them.
#include "plateforme/ihm/forms.h"

class Database;
class ModulePartage;

class Fentraide : public Form {
 public:
  Fentraide(Application& app, ModulePartage& m);
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void btnchercher_Click();
  void typacte_Change();
  void Listencours_Click();
  void Listentraide_Click();
  void btnbcbe_Click();
  void btnbebc_Click();
  void Btnsupent_Click();
  void btnsupenc_Click();
  void Btnfermer_Click();

  Label Ltitre{this, QStringLiteral("Ltitre")};
  Label Label5{this, QStringLiteral("Label5")};
  TextBox codecommune{this, QStringLiteral("codecommune")};
  Label Label6{this, QStringLiteral("Label6")};
  TextBox typacte{this, QStringLiteral("typacte")};
  CommandButton btnchercher{this, QStringLiteral("btnchercher")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};
  Label Label1{this, QStringLiteral("Label1")};
  TextBox nbaeco{this, QStringLiteral("nbaeco")};
  Label Label4{this, QStringLiteral("Label4")};
  Label Label2{this, QStringLiteral("Label2")};
  TextBox nbaent{this, QStringLiteral("nbaent")};
  Label Label3{this, QStringLiteral("Label3")};
  ListBox Listencours{this, QStringLiteral("Listencours")};
  ListBox Listentraide{this, QStringLiteral("Listentraide")};
  CommandButton btnbcbe{this, QStringLiteral("btnbcbe")};
  CommandButton btnbebc{this, QStringLiteral("btnbebc")};
  CommandButton Btnsupent{this, QStringLiteral("Btnsupent")};
  CommandButton btnsupenc{this, QStringLiteral("btnsupenc")};

 private:
  // "--->" and "Sup <---" for the local list, "<---" and "Sup --->" for the mutual-help list.
  void montre_boutons(bool local, bool entraide);
  // The current line of a list gone; the line of the act `clef` of `base` put in its place in a list.
  void retire_ligne(ListBox& liste, TextBox& compte);
  void ajoute_ligne(ListBox& liste, TextBox& compte, Database& base, const QString& colonne, const QString& clef);
  QString type_liste_;  // the type the lists show
  ModulePartage& m_;
};

namespace administration {
// Registers Fentraide and gives the main menu its entry "Gérer bases entraide".
void enregistre_fentraide(Application& app, ModulePartage& m);
}  // namespace administration
