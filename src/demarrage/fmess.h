#pragma once
// The wait window of the long passes.
#include "plateforme/ihm/forms.h"

class Fmess : public Form {
 public:
  explicit Fmess(Application& app);
  void Form_Load() override;
  void Btnfermer_Click();

  TextBox message{this, QStringLiteral("message")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};
};
