#pragma once
// What the tests of the administration read back from a base (rows as text, QString shown whole
// in failures), and a program folder with a local base and the département's general base.
#include <gtest/gtest.h>

#include <QStringList>

#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "commun/qstring_gtest.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"

// The rows a query reads, fields joined by "|"; a Null field reads as `nul`.
inline QStringList lignes(Database& b, const QString& sql, const Params& p = {}, const QString& nul = QString()) {
  QStringList r;
  for (auto rs = b.openQuery(sql, p); !rs->eof(); rs->moveNext()) {
    QStringList champs;
    for (int i = 0; i < rs->fieldCount(); ++i) champs << (rs->field(i).isNull() ? nul : rs->field(i).toString());
    r << champs.join(QLatin1Char('|'));
  }
  return r;
}
// The same with a Null field written "<nul>", where it must be told from an empty text.
inline QStringList lignes_nul(Database& b, const QString& sql, const Params& p = {}) {
  return lignes(b, sql, p, QStringLiteral("<nul>"));
}

// Every act and person of a base, whole rows, in key order.
inline QStringList contenu(Database& b) {
  return lignes(b, QStringLiteral("SELECT * FROM actes ORDER BY clef")) +
         lignes(b, QStringLiteral("SELECT * FROM individus ORDER BY ref"));
}

// A program folder with a local base and the general base of the département, both opened.
class BancDeuxBases : public Banc {
 public:
  BancDeuxBases() {
    base_locale();
    copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    b = ouvre(QStringLiteral("bdd/releves.mdb"));
    g = ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
  }
  // The administration window opened from the menu, on the general base.
  Fmanip& fenetre() {
    demarrage::enregistre_fenetres(app, m);
    controles::enregistre_fenetres(app, m);
    administration::enregistre_fenetres(app, m);
    m.ouvre_base_releves();
    m.base_generale = Database::open(dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
    app.action([this] { m.liaisons.montre_manip(); });
    return app.form<Fmanip>();
  }
  // The commune list's item of a code.
  QString item(const QString& code) {
    return b->scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"), {Value(code)}).toString() +
           QStringLiteral("  ") + code;
  }
  void clic(CommandButton& bouton) {
    app.action([&bouton] { bouton.userClick(); });
  }
  std::shared_ptr<Database> b, g;
};
