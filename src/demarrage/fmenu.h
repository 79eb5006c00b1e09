#pragma once
// The main menu window: the start-up sequence at every load, the département choice and every
// function of the program.
#include <memory>

#include "demarrage/index_base.h"
#include "demarrage/liaisons.h"
#include "plateforme/ihm/forms.h"

class ModulePartage;
enum class ModeRestaur;
namespace demarrage {
class MessageAttente;
struct NoticeActes;
struct BaseFermee;
}  // namespace demarrage

class Fmenu : public Form {
 public:
  Fmenu(Application& app, ModulePartage& m);
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  // Start-up steps; `complete` when the whole file is checked (once a day, after an unclean end).
  void sequence_demarrage(bool complete, demarrage::MessageAttente& attente);
  // The counts of surnames made again when they disagree with the persons (whatever program wrote
  // the file): cheaply at every start, spelling by spelling with `complete`. The recount is told to
  // `etape` before it begins.
  void verifie_comptes_noms(bool complete, const demarrage::EtapeMiseANiveau& etape);
  // The start-up on the local base (the whole-file check when due, then sequence_demarrage): true when the base is
  // open and the menu shows it; otherwise `fermee` says why not, the file named, and what to do.
  bool demarre_sur_la_base(demarrage::BaseFermee& fermee);
  // No usable local base: says why (the file named) and leaves the menu usable without it. One that another
  // program holds, or that a full disk kept closed, is said to be so, with what to do, and is tried again at the
  // user's next gesture.
  void sans_base(const demarrage::BaseFermee& fermee);
  // The steps of the upgrade and the sex fill tell `etape` what they do before they begin.
  void mise_a_niveau_schema(const demarrage::EtapeMiseANiveau& etape);
  void maj_categories_typacte();
  void remplit_sexes(const demarrage::EtapeMiseANiveau& etape);
  // Département choice.
  void C19_Click();
  void C23_Click();
  void C87_Click();
  // The local base fits the département ticked (an empty one is replaced by the template first);
  // false after saying why not.
  bool choix_departement();
  // A département base is ticked; false after saying so.
  bool verif_base_departementale();
  // "En cours:" and the commune of the local base's first act, read again (the base has changed).
  void affiche_commune_en_cours();
  // The commune shown follows the acts, whatever window changed them.
  void suit_actes(const demarrage::NoticeActes& n);
  void Cassist_Click();

  // Buttons.
  void Btnsaisie_Click();
  void Btncommencer_Click();
  void Btntests_Click();
  void Btnsauve_Click();
  void btnchcom_Click();
  void Btnrestaure_Click();
  void Btnmajtext_Click();
  void Btncompact_Click();
  void Btnfermer_Click();
  void Btnlecture_Click();
  void Btnimpression_Click();
  void Btnmajbase_Click();
  void btnadminbm_Click();
  void Btnadminsite_Click();
  void Btnsite_Click();
  void Btnentraide_Click();
  void Btnenvoisib_Click();
  void Btnretoursib_Click();

  // Shared with the main window's menu.
  void coherence(LanceurCoherence lanceur);
  void montre_restaur(ModeRestaur mode);
  void quitte();
  // Quitting at the user's request: the entry window's screen is kept first.
  void quitte_a_la_demande();
  void StartProcess(const QString& adresse, const QString& parametres);

  // Top row.
  PictureBox Picture1{this, QStringLiteral("Picture1")};
  Label Autorisation{this, QStringLiteral("Autorisation")};
  CommandButton Btnsaisie{this, QStringLiteral("Btnsaisie")};
  TextBox version{this, QStringLiteral("version")};
  PictureBox Picture2{this, QStringLiteral("Picture2")};
  // Boxes, titles, statistics and coherence.
  CheckBox C19{this, QStringLiteral("C19")};
  CheckBox C23{this, QStringLiteral("C23")};
  CheckBox C87{this, QStringLiteral("C87")};
  CheckBox Cassist{this, QStringLiteral("Cassist")};
  Label Ltitre{this, QStringLiteral("Ltitre")};
  TextBox Tsociete{this, QStringLiteral("Tsociete")};
  CommandButton Btncommencer{this, QStringLiteral("Btncommencer")};
  CommandButton Btntests{this, QStringLiteral("Btntests")};
  Label Lcomencours{this, QStringLiteral("Lcomencours")};
  // The row of five.
  PictureBox Picture3{this, QStringLiteral("Picture3")};
  CommandButton Btnsauve{this, QStringLiteral("Btnsauve")};
  CommandButton btnchcom{this, QStringLiteral("btnchcom")};
  CommandButton Btnrestaure{this, QStringLiteral("Btnrestaure")};
  CommandButton Btnmajtext{this, QStringLiteral("Btnmajtext")};
  CommandButton Btncompact{this, QStringLiteral("Btncompact")};
  // The administrators' panel.
  Frame Frameadm{this, QStringLiteral("Frameadm")};
  CommandButton Btnlecture{this, QStringLiteral("Btnlecture"), &Frameadm};
  CommandButton Btnimpression{this, QStringLiteral("Btnimpression"), &Frameadm};
  CommandButton Btnmajbase{this, QStringLiteral("Btnmajbase"), &Frameadm};
  CommandButton btnadminbm{this, QStringLiteral("btnadminbm"), &Frameadm};
  CommandButton Btnadminsite{this, QStringLiteral("Btnadminsite"), &Frameadm};
  CommandButton Btnsite{this, QStringLiteral("Btnsite"), &Frameadm};
  CommandButton Btnentraide{this, QStringLiteral("Btnentraide"), &Frameadm};
  CommandButton Btnenvoisib{this, QStringLiteral("Btnenvoisib"), &Frameadm};
  CommandButton Btnretoursib{this, QStringLiteral("Btnretoursib"), &Frameadm};
  PictureBox Picture4{this, QStringLiteral("Picture4")};
  // Foot.
  PictureBox Picture5{this, QStringLiteral("Picture5")};
  Label Lcredit{this, QStringLiteral("Lcredit")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};
  // Orange lines from the entry button down to the rows.
  Line Line1{this, QStringLiteral("Line1")};
  Line Line2{this, QStringLiteral("Line2")};
  Line Line3{this, QStringLiteral("Line3")};
  Line Line4{this, QStringLiteral("Line4")};

 private:
  void clic_departement(CheckBox& box, const QString& fichier, const QString& nom);
  // sans_base without its box.
  void menu_sans_base(const demarrage::BaseFermee& fermee);
  void coche_premier_acte(const QString& clef);
  ModulePartage& m_;
  bool coche_par_le_menu_ = false;
  int abonnement_ = 0;
  std::shared_ptr<bool> vivante_ = std::make_shared<bool>(true);
};
