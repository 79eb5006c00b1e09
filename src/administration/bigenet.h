#pragma once
// The marks that keep acts off the outside service Bigenet ("B" in `actes.actif`): the frame
// "Ne pas mettre sur Bigenet" of the administration window, over controls the window owns.
#include <QString>

#include "plateforme/ihm/forms.h"

class ModulePartage;

namespace administration {

// Whether the act of type `type` and year `annee` is marked by the choice `choix` ("Tous", "BN",
// "DS", "UN") after the year `apres`.
bool marque_bigenet(const QString& choix, const QString& type, const QString& annee, const QString& apres);

struct ControlesBigenet {
  Frame& Fbig;
  ComboBox& typebig;
  TextBox& datebig;
};

class CadreBigenet {
 public:
  CadreBigenet(Application& app, ModulePartage& m, ControlesBigenet c) : app_(app), m_(m), c_(c) {}
  void Btnbigenet_Click();
  void Btnvalidbig_Click();
  void Btneffacerbig_Click();

 private:
  Application& app_;
  ModulePartage& m_;
  ControlesBigenet c_;
};

}  // namespace administration
