#pragma once
// The transcriber records of a commune: the pane "Mise à jour des releveurs pour cette commune" of
// the administration window, over controls that the window owns, and the copy of the records into
// the general base.
#include <QString>
#include <QStringList>

#include "plateforme/ihm/forms.h"
#include "revision/progression.h"

class ModulePartage;
class Database;

namespace administration {

// The category of an act for its transcribers, from its key and, for a comment act, the codes
// written in its `notaire`: "BN", "DS", "UN", or empty for a comment act that names none.
QString categorie_releveurs(const QString& clef, const QString& notaire);
// The category a type letter gives in the lists ("BN", "DS", "UN"), empty for Z and others.
QString categorie_du_type(const QString& type);
// The categories present among the acts whose key is LIKE `motif`, once each, in the order of the
// first of their types.
QStringList categories_presentes(Database& b, const QString& motif);
// The refusal that keeps a commune tool closed (two communes in the local base, an act in edition,
// no act), or empty.
QString refus_outil_commune(ModulePartage& m);
// The key pattern of the local base's commune: the trimmed `comacte` of its first act and "*".
QString motif_commune(ModulePartage& m);

struct ControlesReleveurs {
  CommandButton& Btnreleveurs;
  Frame& Framereleveurs;
  TextBox& Rel1;
  TextBox& Rel2;
  TextBox& Rel3;
  TextBox& Communerel;
  ComboBox& actesrel;
  TextBox& debutrel;
  TextBox& finrel;
  ComboBox& Creleve;
  Frame& Fbig;  // the Bigenet frame, where the pane lies: one of them shown at a time
};

class PanneauReleveurs {
 public:
  PanneauReleveurs(Application& app, ModulePartage& m, ControlesReleveurs c) : app_(app), m_(m), c_(c) {}

  void Btnreleveurs_Click();
  void actesrel_Click();
  void Btncreer_Click();
  void Btnsupprimer_Click();
  void Btneffacer_Click();
  void Btnfermerel_Click();
  void Creleve_Click();
  void Btnvoir_Click();

  // False, after its messages, when a field is not acceptable.
  bool tests_de_validite();
  void construction_cle_releveurs();
  void enregistre_actes_releveurs();
  QString clef_releveurs;

 private:
  QString motif_commune_;  // the LIKE pattern of the commune's act keys, set when the panel opens
  void remplit_creleve();
  void efface_saisie();
  Application& app_;
  ModulePartage& m_;
  ControlesReleveurs c_;
};

// Every local transcriber record written into the general base, replacing the one of the same key; the two
// transfers to the general base call it in their unit of work before they copy the acts. Told in their
// wait window ("Mise à jour diverses").
void maj_lieux(Database& local, Database& generale, revision::Progression& p);

}  // namespace administration
