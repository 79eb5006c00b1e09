#pragma once
// The check window "Faperçu": the first-name check, the approach of an act by its date, the screen
// of the coherence report and a plain print surface, as its opener asks.
#include <functional>

#include "plateforme/ihm/forms.h"

class ModulePartage;
struct EtatControles;

// What the check window is opened for.
enum class ModeVerification {
  Surface,       // a plain print surface (integrity checks, transcribers of a commune)
  Prenoms,       // the first-name check
  Approche,      // the approach of an act by its date, for the entry window
  Incoherences,  // the screen of the coherence report
};

class Fapercu : public Form {
 public:
  Fapercu(Application& app, ModulePartage& m);
  // Opens the window for `mode`: open for the same mode, it comes to the front; open for another, it is
  // made anew for this one.
  static Fapercu& montre(Application& app, ModeVerification mode);
  // The screen of the coherence report: open as a plain surface (the integrity checks' lines), it comes
  // to the front as it is laid out and the report follows those lines; otherwise as montre().
  static Fapercu& montre_rapport(Application& app);
  void Form_Load() override;

  void charge_prenom(const std::function<void()>& change = {});
  void charge_retour();
  // The plain surface of the integrity checks: 14000 × 10000 at the left edge, font size 8.
  void dispose_surface_integrite();

  void Btnp0_Click();
  void Btnp1_Click();
  void Btnp2_Click();
  void Nverif_Click();
  void Nbons_Click();
  void Btnmodifier_Click();
  void btninvalides_Click();
  void Btnvalides_Click();
  void Nverif_DblClick();
  void Btndedoubler_Click();
  void Btnvoiracte_Click();
  void Btnfermer_Click();
  void Datedemande_Change();

  // The surface that report lines are printed on, behind every other control.
  PrintArea Surface{this, QStringLiteral("Surface")};
  Frame Framerecherche{this, QStringLiteral("Framerecherche")};
  Label Label6{this, QStringLiteral("Label6"), &Framerecherche};
  Label Label5{this, QStringLiteral("Label5"), &Framerecherche};
  TextBox Datedemande{this, QStringLiteral("Datedemande"), &Framerecherche};
  Label Lresu{this, QStringLiteral("Lresu"), &Framerecherche};
  Frame Frameapercu{this, QStringLiteral("Frameapercu")};
  Label Label1{this, QStringLiteral("Label1"), &Frameapercu};
  ListBox Nbons{this, QStringLiteral("Nbons"), &Frameapercu};
  Label Label2{this, QStringLiteral("Label2"), &Frameapercu};
  ListBox Nverif{this, QStringLiteral("Nverif"), &Frameapercu};
  Frame Framprenom{this, QStringLiteral("Framprenom"), &Frameapercu};
  TextBox prenom{this, QStringLiteral("prenom"), &Framprenom};
  TextBox prenomold{this, QStringLiteral("prenomold"), &Framprenom};
  CommandButton btninvalides{this, QStringLiteral("btninvalides"), &Framprenom};
  CommandButton Btnp0{this, QStringLiteral("Btnp0"), &Framprenom};
  CommandButton Btnp1{this, QStringLiteral("Btnp1"), &Framprenom};
  CommandButton Btnp2{this, QStringLiteral("Btnp2"), &Framprenom};
  Label Label3{this, QStringLiteral("Label3"), &Framprenom};
  TextBox Nom{this, QStringLiteral("Nom"), &Framprenom};
  CommandButton Btnvalides{this, QStringLiteral("Btnvalides"), &Framprenom};
  CommandButton Btnvoiracte{this, QStringLiteral("Btnvoiracte"), &Framprenom};
  TextBox clef{this, QStringLiteral("clef"), &Framprenom};
  CommandButton Btndedoubler{this, QStringLiteral("Btndedoubler"), &Framprenom};
  CommandButton Btnmodifier{this, QStringLiteral("Btnmodifier"), &Framprenom};
  TextBox libacte{this, QStringLiteral("libacte")};
  Label Ltitre{this, QStringLiteral("Ltitre")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

 private:
  void ajuste_surface();
  void choisit_colonne(const QString& colonne);
  void ferme_approche();
  ModulePartage& m_;
  EtatControles& c_;
  ModeVerification mode_ = ModeVerification::Surface;
  // Reference name selected after a reload of the first-name lists.
  int position_liste_ = 0;
  // Index of the value replaced last in the list to check: the reload selects the one before.
  int position_verif_ = 0;
};
