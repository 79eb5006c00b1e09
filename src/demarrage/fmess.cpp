/*
 * Shows a small waiting window around a multi-line message: the constructor sets sizes and binds
 * the button that unloads it, and loading centres it.
 */
#include "demarrage/fmess.h"

#include "demarrage/commun.h"

Fmess::Fmess(Application& app) : Form(app, QStringLiteral("Fmess")) {
  setCaption(QStringLiteral("Message d'attente"));
  controlBox = false;
  setWidth(6210);
  setHeight(1005);
  message.move(0, 0, 6135, 615);
  message.setMultiLine(true);
  message.setBackColor(0x00C0FFC0);  // light green
  message.setFont(Font{QStringLiteral("Times New Roman"), 8.25});
  Btnfermer.move(2280, 3360, 1095, 375);
  Btnfermer.setCaption(QStringLiteral("Fermer"));
  static const BindingTable<Fmess> liaisons = {
      BIND(Fmess, Btnfermer, Click, Btnfermer_Click),
  };
  bind(liaisons);
}

// Height goes before width here; both repeat the constructor's values, so change them together.
void Fmess::Form_Load() { demarrage::centre_fenetre(*this, 1005, 6210); }

void Fmess::Btnfermer_Click() { Unload(); }
