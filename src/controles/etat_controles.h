#pragma once
// Module variables of the checks: m.etat<EtatControles>().
#include <QString>

struct EtatControles {
  int position_verif = 0;  // value list index at the last replacement; the reload selects the one before
  QString colonne_verifiee = QStringLiteral("0");  // "0" Prenom, "1" Prenom1, "2" Prenom2
};
