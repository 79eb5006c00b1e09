/*
 * Declares the frame window, its menu tree and one click handler for each entry that carries a
 * command. The three top-level titles only group their entries and have no handler. The handlers
 * share no state of their own: they work through the application and the shared module given to
 * the constructor.
 */
#pragma once
// The main window: a multiple-document frame with its menu bar.
#include "plateforme/ihm/forms.h"

class ModulePartage;

class Fprinc : public Form {
 public:
  Fprinc(Application& app, ModulePartage& m);
  void Form_Load() override;  // MDIForm_Load
  void Form_QueryUnload(int& cancel, int unloadMode) override;

  void saisie_Click();
  void Fouvr_Click();
  void Fappli_Click();
  void rest_Click();
  void sauv_Click();
  void chcom_Click();
  void coh_Click();
  void majt_Click();
  void nouv_Click();

  // A title is declared before the entries that take its address, because members are constructed
  // in declaration order; keep it above them.
  MenuItem fichier{this, QStringLiteral("fichier"), QStringLiteral("&Fichier")};
  MenuItem saisie{this, QStringLiteral("saisie"), QStringLiteral("&Saisie"), &fichier};
  MenuItem Fouvr{this, QStringLiteral("Fouvr"), QStringLiteral("&Ouvrir l'application"), &fichier};
  MenuItem Fappli{this, QStringLiteral("Fappli"), QStringLiteral("Fermer l'&application"), &fichier};
  MenuItem securite{this, QStringLiteral("securite"), QStringLiteral("Séc&urité")};
  MenuItem rest{this, QStringLiteral("rest"), QStringLiteral("Restauration"), &securite};
  MenuItem sauv{this, QStringLiteral("sauv"), QStringLiteral("&Sauvegarde"), &securite};
  MenuItem chcom{this, QStringLiteral("chcom"), QStringLiteral("Changer de commune"), &securite};
  MenuItem outils{this, QStringLiteral("outils"), QStringLiteral("&Outils")};
  MenuItem coh{this, QStringLiteral("coh"), QStringLiteral("&Cohérence des données"), &outils};
  MenuItem majt{this, QStringLiteral("majt"), QStringLiteral("&Maj textes"), &outils};
  MenuItem nouv{this, QStringLiteral("nouv"), QStringLiteral("&Statistiques de saisie"), &outils};

 private:
  // Held by reference, not owned: the module must outlive this window.
  ModulePartage& m_;
};
