#pragma once
// The wait window and the placing of child windows.
#include <QElapsedTimer>
#include <QString>

#include "plateforme/donnees/erreur.h"

class Application;
class Form;
class ModulePartage;

namespace demarrage {

// The wait window for the length of a scope, the one way a pass shows it: shown when made with its
// caption (or at ouvre()), closed (arrow pointer, Fmess unloaded) when the scope ends, by its end, a
// return or an error alike. The frame of the long passes (demarrage::ProgressionFenetre, progression.h) holds one.
class MessageAttente {
 public:
  // Closed until ouvre().
  explicit MessageAttente(Application& app) : app_(app) {}
  MessageAttente(Application& app, const QString& titre, const QString& message);
  ~MessageAttente();
  MessageAttente(const MessageAttente&) = delete;
  MessageAttente& operator=(const MessageAttente&) = delete;
  // Shows it, or gives the open window a new caption and message.
  void ouvre(const QString& titre, const QString& message);
  // A new message, painted at once (nothing when the window is not shown).
  void message(const QString& texte);
  // Whether a count given now would be shown: the message of a walk over many rows is rewritten, and the
  // screen repaints, at most every tenth of a second after the last one, so that the walk is not slowed
  // by its own progress. A walk composes its count only then, and always at its last row.
  bool compte_voulu() const { return !depuis_.isValid() || depuis_.elapsed() >= 100; }
  // Closes it before the scope ends (a message box that follows the pass).
  void ferme();
  bool ouverte() const { return ouvert_; }
  Application& app() const { return app_; }

 private:
  Application& app_;
  bool ouvert_ = false;
  QElapsedTimer depuis_;
};
// Sizes a child window and centres it in the main window: a height of 9501 or more goes to
// the top, a width of 15001 or more to the left.
void centre_fenetre(Form& fenetre, int hauteur, int largeur);

// What the user is told when the local base could not be opened at start-up.
inline const QString kSansBase = QStringLiteral(
    "Les fonctions qui ont besoin de la base locale sont indisponibles ; « Restauration » permet de remettre une "
    "sauvegarde.");
// The same when another program held it: nothing is wrong with it, and the program tries again.
inline const QString kBaseOccupee = QStringLiteral(
    "Fermez cet autre programme, ou terminez sa transaction : Lorvane ouvrira la base à votre prochaine action, sans "
    "avoir à être relancé.");
// Why the start-up left the local base closed, as the menu tells it: what happened (the file named), what the user
// can do, the menu's words for it, and whether the start-up is tried again at the user's next gesture (nothing is
// wrong with the base: another program holds it, the disk is full).
struct BaseFermee {
  QString probleme;
  QString conseil;
  QString etat;
  bool reprise = false;
};
// For a failure of kind `genre` (DbError's) of the start-up on the local base of `m`, told by `probleme`. Another
// program holding it: kBaseOccupee, or that program keeps it open in WAL mode, which the program does not use, and
// is to be closed. A full disk: which folder, the room needed, and that the base is not to be restored.
BaseFermee base_fermee(const ModulePartage& m, const QString& probleme, DbError::Kind genre);
// The local base opened again, when only another program's lock or a full disk kept it closed
// (ModulePartage::reprise_base): true when it is open.
bool reprend_base(ModulePartage& m);
// True when the local base is open (tried again first, as above); otherwise tells why in French (the file named)
// and returns false, for the menu entries that need the base.
bool exige_base(Application& app, ModulePartage& m);
// The same words for an operation that needs the base; empty when it is open.
QString refus_sans_base(const ModulePartage& m);

}  // namespace demarrage
