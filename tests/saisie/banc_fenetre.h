#pragma once
// The entry window opened from the main menu in a program folder of its own: what the act tests
// and the person tests both drive it with.
#include <gtest/gtest.h>

#include <ostream>

#include "commun/qstring_gtest.h"
#include "demarrage/banc.h"
#include "demarrage/dates.h"
#include "saisie/enregistrement.h"
#include "saisie/fsaisie.h"

inline const QString kLimoges = QStringLiteral("87085");  // Limoges

class BancFenetre : public Banc {
 public:
  BancFenetre() { base_locale(); }

  // Program started, "Saisie des actes" clicked.
  Fsaisie& saisie() {
    saisie::enregistre_fenetres(app, m);
    demarre();
    menu().Btnsaisie.userClick();
    return f();
  }
  Fsaisie& f() { return app.form<Fsaisie>(); }
  EtatSaisie& etat() { return m.etat<EtatSaisie>(); }

  // Focus on a field and type into it.
  template <class C>
  void tape(C& c, const QString& texte) {
    c.userFocus();
    c.userType(texte);
  }
};
