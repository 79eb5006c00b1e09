#pragma once
// The statistics window of the local base.
#include "plateforme/ihm/forms.h"

class ModulePartage;

class Fsauve : public Form {
 public:
  explicit Fsauve(Application& app);
  void Btnfermer_Click();

  Label Lcom{this, QStringLiteral("Lcom")};
  Frame Frame1{this, QStringLiteral("Frame1")};
  TextBox Situbase{this, QStringLiteral("Situbase"), &Frame1};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};
};

namespace demarrage {
// The summary of the local base. Mode "U" writes the statistics window (the label passed is its
// Lcom); mode "A" belongs to the administration window, which brings its own.
void affiche_situation(ModulePartage& m, Application& app, Label& Lcom, const QString& mode);
}  // namespace demarrage
