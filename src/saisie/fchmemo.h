#pragma once
// The comment zoom: a large window holding a copy of the act or person comment.
#include "plateforme/ihm/forms.h"

class ModulePartage;

class Fchmemo : public Form {
 public:
  Fchmemo(Application& app, ModulePartage& m);
  void Form_Load() override;
  void Btnfermer_Click();

  Label Ltitre{this, QStringLiteral("Ltitre")};
  TextBox contenu{this, QStringLiteral("contenu")};
  Label Label1{this, QStringLiteral("Label1")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

 private:
  ModulePartage& m_;
  // The field the zoom was opened for: a second Enter elsewhere while it is open changes nothing.
  QString mode_;
};
