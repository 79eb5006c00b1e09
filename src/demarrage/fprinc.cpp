#include "demarrage/fprinc.h"

#include "demarrage/fmenu.h"
#include "demarrage/fsauve.h"
#include "demarrage/module.h"

Fprinc::Fprinc(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Fprinc")), m_(m) {
  setCaption(QStringLiteral(
      "Lorvane - Logiciel de saisie des actes d'état-civil destinés à la généalogie. Version utilisateur"));
  isMdiMain = true;
  mdiChild = false;
  setBackColor(0x8000000C);  // application workspace
  setWidth(16260);
  setHeight(10590);
  app.setMainWindow(this);

  saisie.Click = [this] { saisie_Click(); };
  Fouvr.Click = [this] { Fouvr_Click(); };
  Fappli.Click = [this] { Fappli_Click(); };
  rest.Click = [this] { rest_Click(); };
  sauv.Click = [this] { sauv_Click(); };
  chcom.Click = [this] { chcom_Click(); };
  coh.Click = [this] { coh_Click(); };
  majt.Click = [this] { majt_Click(); };
  nouv.Click = [this] { nouv_Click(); };
  // Windows of later subsystems stay out of reach until they are wired.
  saisie.setEnabled(static_cast<bool>(m_.liaisons.montre_saisie));
  coh.setEnabled(static_cast<bool>(m_.liaisons.controle_coherence));
  majt.setEnabled(static_cast<bool>(m_.liaisons.montre_majtext));
}

void Fprinc::Form_Load() {
  setTop(0);
  setLeft(0);
  app().form<Fmenu>().Show();
}

void Fprinc::saisie_Click() {
  m_.rangement_silencieux = QStringLiteral("N");
  if (m_.liaisons.montre_saisie) m_.liaisons.montre_saisie();
}

void Fprinc::Fouvr_Click() { app().form<Fmenu>().Show(); }

void Fprinc::Fappli_Click() { app().form<Fmenu>().quitte(); }

void Fprinc::rest_Click() { app().form<Fmenu>().montre_restaur(QStringLiteral("Restauration")); }

void Fprinc::sauv_Click() { app().form<Fmenu>().montre_restaur(QStringLiteral("Sauvegarde")); }

void Fprinc::chcom_Click() { app().form<Fmenu>().montre_restaur(QStringLiteral("Changer")); }

void Fprinc::coh_Click() { app().form<Fmenu>().coherence(true); }

void Fprinc::majt_Click() {
  if (m_.liaisons.montre_majtext) m_.liaisons.montre_majtext();
}

void Fprinc::nouv_Click() { app().form<Fsauve>().Show(); }
