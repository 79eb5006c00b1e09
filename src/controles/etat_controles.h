#pragma once
// Module variables of the checks: m.etat<EtatControles>().
#include <QString>

struct EtatControles {
  QString colonne_verifiee = QStringLiteral("0");  // "0" Prenom, "1" Prenom1, "2" Prenom2
};
