#pragma once
// The print window: category, first and last act dates, title, first page number and the six
// printing options of a publication; "Lancer l'impression" starts the print run.
#include <memory>

#include "impression/tirage.h"
#include "plateforme/ihm/forms.h"

class ModulePartage;
namespace demarrage {
struct NoticeActes;
}

class Fimprime : public Form {
 public:
  Fimprime(Application& app, ModulePartage& m);
  void Form_Load() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
  void Form_Unload(int& cancel) override;
  void Listetypeactes_Click();
  void listedebut_Click();
  void listefin_Click();
  void Ctotal_Click();
  void Ccorect_Click();
  void Csimple_Click();
  void Cstat_Click();
  void Cverif_Click();
  void Cmanu_Click();
  void Btnfermer_Click();
  void Btnimprime_Click();

  // The choices as the run reads them.
  impression::Choix choix() const;
  bool en_cours() const { return en_cours_; }
  impression::Issue derniere_issue = impression::Issue::Refuse;

  Label Ltitre{this, QStringLiteral("Ltitre")};
  Label Ldates{this, QStringLiteral("Ldates")};
  Frame Framimp{this, QStringLiteral("Framimp")};
  Label Label5{this, QStringLiteral("Label5"), &Framimp};
  Label Label2{this, QStringLiteral("Label2"), &Framimp};
  ComboBox Listetypeactes{this, QStringLiteral("Listetypeactes"), &Framimp};
  Label Label3{this, QStringLiteral("Label3"), &Framimp};
  ComboBox listedebut{this, QStringLiteral("listedebut"), &Framimp};
  Label Label4{this, QStringLiteral("Label4"), &Framimp};
  ComboBox listefin{this, QStringLiteral("listefin"), &Framimp};
  Frame Frame3{this, QStringLiteral("Frame3")};
  TextBox Titredition{this, QStringLiteral("Titredition"), &Frame3};
  Frame Frame2{this, QStringLiteral("Frame2")};
  Label Label1{this, QStringLiteral("Label1"), &Frame2};
  TextBox Npage{this, QStringLiteral("Npage"), &Frame2};
  CheckBox Ctotal{this, QStringLiteral("Ctotal")};
  CheckBox Ccorect{this, QStringLiteral("Ccorect")};
  CheckBox Csimple{this, QStringLiteral("Csimple")};
  CheckBox Cstat{this, QStringLiteral("Cstat")};
  CheckBox Cverif{this, QStringLiteral("Cverif")};
  CheckBox Cmanu{this, QStringLiteral("Cmanu")};
  Frame Frame1{this, QStringLiteral("Frame1")};
  Label Label7{this, QStringLiteral("Label7"), &Frame1};
  Label Label6{this, QStringLiteral("Label6"), &Frame1};
  Label Label8{this, QStringLiteral("Label8"), &Frame1};
  CommandButton Btnimprime{this, QStringLiteral("Btnimprime")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

 private:
  void options_exclusives(CheckBox& cochee);
  void date_choisie();
  void lit_dates();
  // Acts added or deleted elsewhere, or given another type or date: the lists read again.
  void suit_actes(const demarrage::NoticeActes& n);
  ModulePartage& m_;
  bool en_cours_ = false;
  int abonnement_ = 0;
  std::shared_ptr<bool> vivante_ = std::make_shared<bool>(true);
};

namespace impression {
// Registers Fimprime and gives the main menu its "Impression PDF".
void enregistre_fenetres(Application& app, ModulePartage& m);
}  // namespace impression
