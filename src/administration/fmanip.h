#pragma once
// "Manipulation des communes": the administrator's window for the commune of the local base and
// the département's general base.
#include <functional>
#include <map>
#include <memory>

#include "administration/bigenet.h"
#include "administration/pertes.h"
#include "administration/releveurs.h"
#include "demarrage/issue_passe.h"
#include "plateforme/ihm/forms.h"
#include "revision/progression.h"

class ModulePartage;
namespace demarrage {
struct NoticeActes;
}

class Fmanip : public Form {
 public:
  Fmanip(Application& app, ModulePartage& m);
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void Btnfermer_Click();
  // Lists and situation of the bases.
  void charge_comsauve();
  void liac_Click();
  void Btnaff_Click();
  // The situation of both bases into Lcom, Situbase and Situtotal; shows or hides the transfers. Shown
  // again whenever what it counts changes, whatever window changed it.
  void affiche_situation();
  // Whole-commune transfers.
  void Btnextraire_Click();
  void Btnajout_Click();
  void Btnremplacer_Click();
  void Btnautre_Click();
  void Btnvider_Click();
  // The mother base's files: unpacking the archive, then the import.
  void Btndecompresser_Click();
  void Btnimportint_Click();
  // "Mise en forme pour envoi vers base-mère".
  void Btnbasemere_Click();
  // Partial extraction and replacement of a commune.
  void Btnextractpartiel_Click();
  void Bntajoutcat_Click();
  void Btnrempart_Click();
  // Transfers by act type and years.
  void controle_fmanip();
  void Btnajoutactes_Click();
  void Btnremplactes_Click();
  QString resultat_controle;
  // Frame "Préparation pour base mère".
  void Btncoherence_Click();
  void Btnintegrite_Click();
  void btnconcatcom_Click();
  // Frame "Gèrer les photos".
  void Btnphotos_Click();
  void Btnrecon_Click();

  Label Lcom{this, QStringLiteral("Lcom")};
  Frame Frame1{this, QStringLiteral("Frame1")};
  TextBox Situbase{this, QStringLiteral("Situbase"), &Frame1};
  Frame Frame2{this, QStringLiteral("Frame2")};
  TextBox Situtotal{this, QStringLiteral("Situtotal"), &Frame2};

  Frame Frame3{this, QStringLiteral("Frame3")};
  CommandButton Btnajout{this, QStringLiteral("Btnajout"), &Frame3};
  CommandButton Btnremplacer{this, QStringLiteral("Btnremplacer"), &Frame3};
  CommandButton Btnrempart{this, QStringLiteral("Btnrempart"), &Frame3};
  ComboBox Listecom{this, QStringLiteral("Listecom"), &Frame3};
  CommandButton Btnextraire{this, QStringLiteral("Btnextraire"), &Frame3};
  CommandButton Btnextractpartiel{this, QStringLiteral("Btnextractpartiel"), &Frame3};

  Frame Fpartiel{this, QStringLiteral("Fpartiel")};
  Label Label4{this, QStringLiteral("Label4"), &Fpartiel};
  ComboBox listecat{this, QStringLiteral("listecat"), &Fpartiel};
  Label Label5{this, QStringLiteral("Label5"), &Fpartiel};
  TextBox Adeb{this, QStringLiteral("Adeb"), &Fpartiel};
  Label Label6{this, QStringLiteral("Label6"), &Fpartiel};
  TextBox Afin{this, QStringLiteral("Afin"), &Fpartiel};
  Label Label7{this, QStringLiteral("Label7"), &Fpartiel};
  CommandButton Bntajoutcat{this, QStringLiteral("Bntajoutcat"), &Fpartiel};

  Frame Fajreacte{this, QStringLiteral("Fajreacte")};
  Label Label13{this, QStringLiteral("Label13"), &Fajreacte};
  ComboBox liac{this, QStringLiteral("liac"), &Fajreacte};
  TextBox debut{this, QStringLiteral("debut"), &Fajreacte};
  TextBox fin{this, QStringLiteral("fin"), &Fajreacte};
  Label Label14{this, QStringLiteral("Label14"), &Fajreacte};
  CommandButton Btnajoutactes{this, QStringLiteral("Btnajoutactes"), &Fajreacte};
  CommandButton Btnremplactes{this, QStringLiteral("Btnremplactes"), &Fajreacte};

  Frame Frame6{this, QStringLiteral("Frame6")};
  Label Label1{this, QStringLiteral("Label1"), &Frame6};
  TextBox Andebut{this, QStringLiteral("Andebut"), &Frame6};
  Label Label2{this, QStringLiteral("Label2"), &Frame6};
  TextBox Anfin{this, QStringLiteral("Anfin"), &Frame6};
  Label Label3{this, QStringLiteral("Label3"), &Frame6};
  CommandButton Btnaff{this, QStringLiteral("Btnaff"), &Frame6};

  CommandButton Btnvider{this, QStringLiteral("Btnvider")};
  CommandButton Btndecompresser{this, QStringLiteral("Btndecompresser")};
  CommandButton Btnimportint{this, QStringLiteral("Btnimportint")};
  CommandButton Btnbasemere{this, QStringLiteral("Btnbasemere")};

  Frame Frameprep{this, QStringLiteral("Frameprep")};
  CommandButton Btncoherence{this, QStringLiteral("Btncoherence"), &Frameprep};
  CommandButton Btnintegrite{this, QStringLiteral("Btnintegrite"), &Frameprep};
  CommandButton btnconcatcom{this, QStringLiteral("btnconcatcom"), &Frameprep};

  Frame Frame4{this, QStringLiteral("Frame4")};
  CommandButton Btnphotos{this, QStringLiteral("Btnphotos"), &Frame4};
  CommandButton Btnrecon{this, QStringLiteral("Btnrecon"), &Frame4};

  Frame Framedivers{this, QStringLiteral("Framedivers")};
  CommandButton Btnautre{this, QStringLiteral("Btnautre"), &Framedivers};
  CommandButton Btnbigenet{this, QStringLiteral("Btnbigenet"), &Framedivers};
  CommandButton Btnreleveurs{this, QStringLiteral("Btnreleveurs"), &Framedivers};

  Frame Fbig{this, QStringLiteral("Fbig")};
  Label Label20{this, QStringLiteral("Label20"), &Fbig};
  ComboBox typebig{this, QStringLiteral("typebig"), &Fbig};
  Label Label21{this, QStringLiteral("Label21"), &Fbig};
  TextBox datebig{this, QStringLiteral("datebig"), &Fbig};
  CommandButton Btnvalidbig{this, QStringLiteral("Btnvalidbig"), &Fbig};
  CommandButton Btneffacerbig{this, QStringLiteral("Btneffacerbig"), &Fbig};

  Frame Framereleveurs{this, QStringLiteral("Framereleveurs")};
  Label Label10{this, QStringLiteral("Label10"), &Framereleveurs};
  TextBox Rel1{this, QStringLiteral("Rel1"), &Framereleveurs};
  Label Label11{this, QStringLiteral("Label11"), &Framereleveurs};
  TextBox Rel2{this, QStringLiteral("Rel2"), &Framereleveurs};
  Label Label12{this, QStringLiteral("Label12"), &Framereleveurs};
  TextBox Rel3{this, QStringLiteral("Rel3"), &Framereleveurs};
  Label Label22{this, QStringLiteral("Label22"), &Framereleveurs};
  TextBox Communerel{this, QStringLiteral("Communerel"), &Framereleveurs};
  Label Label23{this, QStringLiteral("Label23"), &Framereleveurs};
  ComboBox actesrel{this, QStringLiteral("actesrel"), &Framereleveurs};
  Label Label15{this, QStringLiteral("Label15"), &Framereleveurs};
  TextBox debutrel{this, QStringLiteral("debutrel"), &Framereleveurs};
  Label Label16{this, QStringLiteral("Label16"), &Framereleveurs};
  TextBox finrel{this, QStringLiteral("finrel"), &Framereleveurs};
  Label Label17{this, QStringLiteral("Label17"), &Framereleveurs};
  ComboBox Creleve{this, QStringLiteral("Creleve"), &Framereleveurs};
  CommandButton Btncreer{this, QStringLiteral("Btncreer"), &Framereleveurs};
  CommandButton Btnvoir{this, QStringLiteral("Btnvoir"), &Framereleveurs};
  CommandButton Btnsupprimer{this, QStringLiteral("Btnsupprimer"), &Framereleveurs};
  CommandButton Btneffacer{this, QStringLiteral("Btneffacer"), &Framereleveurs};
  CommandButton Btnfermerel{this, QStringLiteral("Btnfermerel"), &Framereleveurs};

  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

  // The transcribers' pane and the Bigenet marks: their buttons' handlers are theirs.
  administration::PanneauReleveurs releveurs;
  administration::CadreBigenet bigenet;

 private:
  void montre_extraction(bool v);
  // The window once the local base is back to the template.
  void base_videe();
  void transfert_type(bool remplace);
  // Adding or replacing a whole commune: the guards, the wait window, then the window after it; `vide`
  // when the local base is emptied by it.
  void depose_commune(const QString& titre, const QString& texte,
                      const std::function<demarrage::IssuePasse(revision::Progression&)>& transfert, bool vide);
  // The fields of the transcriber pane emptied.
  void vide_releveurs();
  // The window once the local base's commune is in the general base.
  void commune_deposee();
  // The commune of the partial-work pane: the situation shown after a copy names the local base's
  // first commune, which may be another one.
  QString commune_partielle_;
  void message(const QString& refus);
  // Before a button loses acts or changes found in `ou` only (the other base being the general base):
  // the question, "Non" by default. True to go on (nothing to lose, or "Oui"). `tenue`: asked while the unit of
  // work that writes holds the bases (nothing committed before it).
  bool confirme_perte(const administration::Pertes& p, const QString& ou, const QString& action, bool tenue = false);
  // A replacement's question, answered "Oui" with `acceptees`, asked again when more would go once both bases
  // are held, with them held: over no wait window, `p` opened again with `titre` and `texte` on "Oui".
  administration::QuestionPerte question_remplacement(administration::Pertes acceptees, CountedFiles comptes,
                                                      revision::Progression& p, const QString& titre,
                                                      const QString& texte);
  // The local and the general base as they are, before a replacement's question counts them.
  CountedFiles deux_bases() const;
  // The situation follows the acts of both bases.
  void suit_actes(const demarrage::NoticeActes& n);
  ModulePartage& m_;
  int abonnement_ = 0;
  std::shared_ptr<bool> vivante_ = std::make_shared<bool>(true);
};

namespace administration {
// Registers Fmanip and gives the main menu its entry "Manipulation des relevés".
void enregistre_fmanip(Application& app, ModulePartage& m);
}  // namespace administration
