/*
 * Builds the main frame and routes its menu clicks to the windows that do the work. The
 * constructor ties the menu entries to their handlers, and loading the frame shows Fmenu, which
 * also receives the closing, backup, restore and coherence commands. The handlers of saisie, majt
 * and nouv act from here instead, and stop when exige_base returns false.
 */
#include "demarrage/fprinc.h"

#include "demarrage/commun.h"
#include "demarrage/fmenu.h"
#include "demarrage/frestaur.h"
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

  static const BindingTable<Fprinc> liaisons = {
      BIND(Fprinc, saisie, Click, saisie_Click), BIND(Fprinc, Fouvr, Click, Fouvr_Click),
      BIND(Fprinc, Fappli, Click, Fappli_Click), BIND(Fprinc, rest, Click, rest_Click),
      BIND(Fprinc, sauv, Click, sauv_Click),     BIND(Fprinc, chcom, Click, chcom_Click),
      BIND(Fprinc, coh, Click, coh_Click),       BIND(Fprinc, majt, Click, majt_Click),
      BIND(Fprinc, nouv, Click, nouv_Click),

  };

  bind(liaisons);
  // Windows of later subsystems stay out of reach until they are wired.
  saisie.setEnabled(static_cast<bool>(m_.liaisons.montre_saisie));
  // Read once, at construction: a callback set in m_.liaisons afterwards does not enable its
  // entry.
  coh.setEnabled(static_cast<bool>(m_.liaisons.coherence));
  majt.setEnabled(static_cast<bool>(m_.liaisons.montre_majtext));
}

void Fprinc::Form_Load() {
  setTop(0);
  setLeft(0);
  app().form<Fmenu>().Show();
}

void Fprinc::saisie_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.montre_saisie) m_.liaisons.montre_saisie();
}

void Fprinc::Fouvr_Click() { app().form<Fmenu>().Show(); }

void Fprinc::Fappli_Click() { app().form<Fmenu>().quitte_a_la_demande(); }

void Fprinc::Form_QueryUnload(int& cancel, int unloadMode) {
  // Closed by its close box: the user quits, as by the menu; code unloading it saves nothing.
  constexpr int kCaseDeFermeture = 0;
  // The mode is tested first, so an unload made by code never calls settleForms. When settleForms
  // returns false, cancel = 1 keeps the frame open.
  if (unloadMode == kCaseDeFermeture && !app().settleForms()) cancel = 1;
}

// No exige_base here, unlike saisie_Click: a restore must stay reachable when the local base could
// not be opened, and Frestaur makes the check for the other two modes.
void Fprinc::rest_Click() { app().form<Fmenu>().montre_restaur(ModeRestaur::Restauration); }

void Fprinc::sauv_Click() { app().form<Fmenu>().montre_restaur(ModeRestaur::Sauvegarde); }

void Fprinc::chcom_Click() { app().form<Fmenu>().montre_restaur(ModeRestaur::Changer); }

void Fprinc::coh_Click() { app().form<Fmenu>().coherence(LanceurCoherence::fenetre_principale); }

void Fprinc::majt_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.montre_majtext) m_.liaisons.montre_majtext();
}

void Fprinc::nouv_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  app().form<Fsauve>().Show();
}
