#pragma once
// The comment zoom: a large window holding a copy of the act or person comment.
#include <optional>

#include "plateforme/ihm/forms.h"
#include "saisie/etat_saisie.h"

class ModulePartage;

class Fchmemo : public Form {
 public:
  Fchmemo(Application& app, ModulePartage& m);
  // Opens the zoom on `texte`, the comment of `zoom`; a zoom open on the same comment keeps its text and
  // comes to the front, one open on the other gives its text back first.
  static void montre(Application& app, Zoom zoom, const QString& texte);
  void Form_Load() override;
  // Its text goes back to the entry window, as "Fermer" puts it.
  bool settle() override { return rend_texte(); }
  void Btnfermer_Click();

  Label Ltitre{this, QStringLiteral("Ltitre")};
  TextBox contenu{this, QStringLiteral("contenu")};
  Label Label1{this, QStringLiteral("Label1")};
  CommandButton Btnfermer{this, QStringLiteral("Btnfermer")};

 private:
  // The text into the comment it was opened for; false when too long for it (a box said so).
  bool rend_texte();
  // The field the zoom was opened for, and its text: a second Enter elsewhere while it is open
  // changes nothing.
  std::optional<Zoom> zoom_;
  QString texte_;
};
