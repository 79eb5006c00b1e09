#pragma once
// The check window driven from the program's own launchers, the entry window beside it.
#include "banc_controles.h"
#include "controles/etat_controles.h"
#include "controles/fapercu.h"
#include "saisie/acte_banc.h"

class BancApercu : public BancSaisie {
 public:
  BancApercu() { controles::enregistre_fenetres(app, m); }
  Fapercu& apercu() { return app.form<Fapercu>(); }
  EtatControles& controles() { return m.etat<EtatControles>(); }
  static int entree(const ListControl& l, const QString& texte) {
    for (int i = 0; i < l.listCount(); ++i)
      if (l.list(i) == texte) return i;
    return -1;
  }
  static QStringList entrees(const ListControl& l) {
    QStringList r;
    for (int i = 0; i < l.listCount(); ++i) r << l.list(i);
    return r;
  }
};
