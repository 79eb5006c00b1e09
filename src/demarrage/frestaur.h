#pragma once
// The file dialog of the backup, the restore and the change of commune.
#include <memory>
#include <optional>
#include <vector>

#include "demarrage/commun.h"
#include "demarrage/pertes.h"
#include "plateforme/donnees/unit_of_work.h"
#include "plateforme/ihm/forms.h"

class ModulePartage;

// What the dialog is opened for; its text is the caption of the button that runs it.
enum class ModeRestaur { Sauvegarde, Restauration, Changer };

class Frestaur : public Form {
 public:
  Frestaur(Application& app, ModulePartage& m);
  // Opens the dialog for `mode`: open for another mode it is made anew for this one, but a dialog waiting
  // for its copy to end only comes to the front.
  static void montre(Application& app, ModeRestaur mode);
  static QString texte(ModeRestaur mode);
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  void Drigene_Change();
  void Dirgene_Change();
  void typfic_Change();
  void Filgene_Click();
  void Btnouvrir_Click();
  void Btnfermer_Click();
  void Wtimer_Timer();

  // Seconds of wait for a file of `octets` bytes: size / 800000 to the nearest (halves to
  // even), at most 65.
  static int estimation(qint64 octets);

  Frame Frame1{this, QStringLiteral("Frame1")};
  DriveListBox Drigene{this, QStringLiteral("Drigene"), &Frame1};
  DirListBox Dirgene{this, QStringLiteral("Dirgene"), &Frame1};
  FileListBox Filgene{this, QStringLiteral("Filgene"), &Frame1};
  Label Lnom{this, QStringLiteral("Lnom"), &Frame1};
  TextBox ficsel{this, QStringLiteral("ficsel"), &Frame1};
  Label Ltype{this, QStringLiteral("Ltype"), &Frame1};
  ComboBox typfic{this, QStringLiteral("typfic"), &Frame1};
  CommandButton Btnouvrir{this, QStringLiteral("Btnouvrir"), &Frame1};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};
  Timer Wtimer{this, QStringLiteral("Wtimer")};
  Label Lgrr{this, QStringLiteral("Lgrr")};
  PictureBox Picture1{this, QStringLiteral("Picture1")};
  PictureBox Picture2{this, QStringLiteral("Picture2")};

  bool attente_en_cours() const { return attente_ != nullptr; }

 private:
  void sauvegarde(const QString& fichier);
  void restauration(const QString& fichier);
  void changement(const QString& fichier);
  void lance_attente(const QString& titre, const QString& message, int secondes);
  void fin_attente(bool avec_message, bool en_dechargement = false);
  // After the copy: a failure stops the wait with `echec`; a wait of no seconds ends at once.
  void termine_copie(bool ok, int secondes, const QString& echec, const QString& raison = QString());
  // The acts of the base `ecrasee` that `remplacante` lacks (by key alone with `cles_seules`, else in the
  // same version too), asked about when there are some; one that cannot be read is said so and asked about;
  // true to go on. When nothing would be lost, `sinon` (if any) is asked instead.
  bool confirme_ecrasement(const QString& ecrasee, const QString& remplacante, const QString& ou, const QString& autre,
                           const QString& action, bool cles_seules, const QString& sinon = QString());
  // The files of a copy held against other writers, the local base closed: `remplacante` (read), then
  // `ecrasee` (written). What `ecrasee` loses is counted again under the holds when either file changed since
  // the question's count; more than the question
  // accepted, the question is asked again naming it all, the holds kept: its count is final. False when the
  // button stops (a box said why, the base opened again); the holds, to keep through the copy, in `geste`
  // (`remplacante`'s first), which opens the base again once it lets them go.
  bool tiens_fichiers(std::optional<HeldGesture>& geste, const QString& ecrasee, const QString& remplacante,
                      const QString& ou, const QString& autre, const QString& action, bool cles_seules,
                      const QString& titre, const QString& message, int secondes, const QString& echec,
                      FileHold::Mode mode_remplacante = FileHold::Mode::Read);
  // The base `source` copied onto `cible` through the engine (from the first of `tenues` when it holds `source`;
  // onto the hold this process has on `cible`, if any); false with why in `raison`.
  bool copie_base(const std::vector<std::unique_ptr<FileHold>>& tenues, const QString& source, const QString& cible,
                  QString& raison);
  void rouvre();
  QString dossier_liste() const;
  ModulePartage& m_;
  ModeRestaur mode_ = ModeRestaur::Sauvegarde;
  // The window the user worked in when the dialog was asked for: back in front once the operation ends,
  // when it is still there.
  Form* origine_ = nullptr;
  // The wait window while a copy's estimated time runs out.
  std::unique_ptr<demarrage::MessageAttente> attente_;
  // What the last loss question named and the user accepted; none: whatever goes (a file that could not be
  // read).
  std::optional<demarrage::Pertes> acceptees_;
  // The files that question read, as they were just before: unchanged once held, they are not read again.
  CountedFiles comptes_;
};
