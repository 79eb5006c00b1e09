/*
 * Declares a window whose controls are members built with the form itself: a grid, two groups of
 * option buttons and three command buttons. The entry window shows it from Btnvoir_Click, once
 * recherche_permise has found a commune, a type and at least one stored act.
 */
#pragma once
// The act list: a read-only grid of the stored acts of one category, sorted again on demand.
#include <array>

#include "plateforme/ihm/forms.h"

class ModulePartage;

class Fliste : public Form {
 public:
  Fliste(Application& app, ModulePartage& m);
  void Form_Load() override;

  void Btnafficher_Click();
  void affiche_titre();
  void affiche_liste();
  void Btntri_Click();
  void tri_donnees();
  void Btnfermer_Click();

  Grid listactes{this, QStringLiteral("listactes")};
  // Declared before Opt1, whose elements receive its address: members are built in declaration
  // order, so the frame exists by then. Frame1 precedes Opt2 and Btntri likewise.
  Frame Catactes{this, QStringLiteral("Catactes")};
  std::array<OptionButton, 3> Opt1{OptionButton{this, QStringLiteral("Opt1"), &Catactes, 0},
                                   OptionButton{this, QStringLiteral("Opt1"), &Catactes, 1},
                                   OptionButton{this, QStringLiteral("Opt1"), &Catactes, 2}};
  CommandButton Btnafficher{this, QStringLiteral("Btnafficher")};
  Frame Frame1{this, QStringLiteral("Frame1")};
  std::array<OptionButton, 8> Opt2{
      OptionButton{this, QStringLiteral("Opt2"), &Frame1, 0}, OptionButton{this, QStringLiteral("Opt2"), &Frame1, 1},
      OptionButton{this, QStringLiteral("Opt2"), &Frame1, 2}, OptionButton{this, QStringLiteral("Opt2"), &Frame1, 3},
      OptionButton{this, QStringLiteral("Opt2"), &Frame1, 4}, OptionButton{this, QStringLiteral("Opt2"), &Frame1, 5},
      OptionButton{this, QStringLiteral("Opt2"), &Frame1, 6}, OptionButton{this, QStringLiteral("Opt2"), &Frame1, 7}};
  CommandButton Btntri{this, QStringLiteral("Btntri"), &Frame1};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

  static const QString titre_conception;

 private:
  // Held by reference, so the ModulePartage must outlive the form.
  ModulePartage& m_;
};
