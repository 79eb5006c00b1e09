#pragma once
// The local base of the entry window's tests beside another program: baptisms of Aixe in 1789, numbered 1 to 5
// and dated in that order (a new act of the year takes number 6), each with its child and its father.
#include <QStringList>

#include "commun/actes_essai.h"
#include "demarrage/banc.h"

// Written into the local base of `b` (made from the template) before the program starts.
inline void baptemes_aixe(Banc& b) {
  b.base_locale();
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  base->runAtomically([&] {
    for (int n = 1; n <= 5; ++n) {
      const QString clef = domaine::CleActe::de(QStringLiteral("87001 B1789"), n).clef;
      const QString date = QStringLiteral("0%1/03/1789").arg(n);
      ActeEssai(clef,
                {{"dateacte", Value(date)}, {"jev", Value(0)}, {"dateven", Value(date)}, {"lieueven", Value("87001")}})
          .personne(domaine::Role::enfant,
                    fusion(ActeEssai::codes_nuls(), {{"nom", Value("MARTIN")},
                                                     {"prenom", Value(QStringLiteral("Jean%1").arg(n))},
                                                     {"sexe", Value("M")}}))
          .personne(domaine::Role::pere_enfant,
                    fusion(ActeEssai::codes_nuls(), {{"nom", Value("MARTIN")},
                                                     {"prenom", Value(QStringLiteral("Pierre%1").arg(n))},
                                                     {"sexe", Value("M")}}))
          .ecris(*base);
    }
  });
  base->close();
}

// The working tables of `base`, row by row.
inline QStringList tables_de_travail(Database& base) {
  QStringList r;
  for (const char* t : {"SELECT * FROM transactes", "SELECT * FROM transindividus ORDER BY ref"})
    base.forEachRow(QString::fromLatin1(t), {}, [&](const std::vector<Value>& l) {
      QStringList v;
      for (const Value& x : l) v << x.toString();
      r << v.join(QLatin1Char('|'));
    });
  return r;
}
