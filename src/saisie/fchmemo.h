#pragma once
// The comment zoom: a large window holding a copy of the act or person comment.
#include <optional>

#include "plateforme/ihm/forms.h"
#include "saisie/etat_saisie.h"

class ModulePartage;

class Fchmemo : public Form {
 public:
  Fchmemo(Application& app, ModulePartage& m);
  // Opens the zoom on `texte`, the comment of `zoom` (an open zoom keeps its own and comes to the front).
  static void montre(Application& app, Zoom zoom, const QString& texte);
  void Form_Load() override;
  void Btnfermer_Click();

  Label Ltitre{this, QStringLiteral("Ltitre")};
  TextBox contenu{this, QStringLiteral("contenu")};
  Label Label1{this, QStringLiteral("Label1")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

 private:
  // The field the zoom was opened for, and its text: a second Enter elsewhere while it is open
  // changes nothing.
  std::optional<Zoom> zoom_;
  QString texte_;
};
