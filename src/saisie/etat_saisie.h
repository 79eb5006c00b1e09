#pragma once
// The module variables of the act-entry window that other windows set or read. One object in the
// module: m.etat<EtatSaisie>().
#include <QString>
#include <functional>
#include <optional>

struct EtatSaisie {
  QString clef_acte;       // key of the act in the window (construction_cle_acte, loading)
  QString numero_formate;  // act number on four digits, left by the key builder
  QString clef_affichee;   // act last shown while browsing
  QString code_commune_courante, commune_choisie, libelle_type_acte;
  QString date_modifiable = QStringLiteral("O");
  QString ancienne_date;
  QString date_gregorienne;
  QString mode_verification = QStringLiteral("N");  // "P": the check window opens on its date approach
  std::optional<QString> type_defilement;           // act type of the browse set, once opened
  // Comment zoom.
  QString zoom_acte, zoom_individu, mode_zoom;
  QString sexe_courant;
  // Back to the check ("P") or review ("M") window when the entry window closes towards it.
  std::function<void(const QString&)> retour;
  // Opens the comment zoom (set when the windows are registered).
  std::function<void()> montre_zoom;
  // Opens the check window on its date approach ("Aller à").
  std::function<void()> montre_approche;
};
