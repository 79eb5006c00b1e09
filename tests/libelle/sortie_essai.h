#pragma once
// The composed texts and the title calls, kept where a test can read them.
#include <QStringList>

#include "libelle/sortie_libelle.h"

class SortieEssai : public libelle::SortieLibelle {
 public:
  QStringList textes;
  int titres = 0;
  void ecrit_libelle(const QString& t) override { textes << t; }
  void affiche_titre_saisie() override { ++titres; }
};
