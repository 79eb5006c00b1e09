#include "corrections/retypage.h"

#include <QSet>
#include <algorithm>
#include <vector>

#include "administration/entraide.h"
#include "corrections/dates.h"
#include "demarrage/acte_en_cours.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/maintenance.h"
#include "revision/passe.h"
#include "revision/progression.h"

using namespace vb;

namespace corrections {

namespace {

// An act of the walk that changes type: its key and type when the walk began, and its new type; or
// one left for its date, with the line that names it. Its stored key and rowid order it.
struct ActeLu {
  QString clef, typeacte, apres;
  Value cle;
  qint64 rowid = 0;
};

// The order of "ORDER BY clef" (no key first, then numbers, then texts in French order; ties by
// rowid). The walk reads the table in its own order, cheaper than sorting every act in French order;
// only the few acts it keeps are put in key order.
bool avant(const ActeLu& a, const ActeLu& b) {
  const int c = compareOrderBy(a.cle, b.cle);
  return c != 0 ? c < 0 : a.rowid < b.rowid;
}

struct Personne {
  int role = 0;
  int nouveau = 0;
  qint64 rowid = 0;
};

// What a walk asks of the base as it goes, acts moving under it: the next number of a key prefix,
// whether a key is held (keys compared without regard to case, as the engine does), the persons of
// an act in role order.
struct Etat {
  Database& base;

  bool clef_prise(const QString& clef) const {
    return base.scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE clef = ?"), {Value(clef)}).toLong() > 0;
  }
  bool ref_prise(const QString& ref) const {
    return base.scalar(QStringLiteral("SELECT Count(*) FROM individus WHERE ref = ?"), {Value(ref)}).toLong() > 0;
  }
  std::vector<Personne> personnes(const QString& clef) const {
    std::vector<Personne> r;
    base.forEachRow(QStringLiteral("SELECT Typindiv, rowid FROM individus WHERE codacte = ? ORDER BY Typindiv"),
                    {Value(clef)}, [&r](const std::vector<Value>& l) {
                      r.push_back({static_cast<int>(l[0].toLong()), 0, l[1].toLong()});
                    });
    return r;
  }
};

// The first witness role from `depart` up to the last, then from the first, that `pris` leaves
// free; 0 when every one is taken.
template <class F>
int temoin_libre(int depart, F pris) {
  for (int i = 0; i < domaine::nombre_temoins; ++i) {
    const int r = domaine::premier_temoin + (depart - domaine::premier_temoin + i) % domaine::nombre_temoins;
    if (!pris(r)) return r;
  }
  return 0;
}

// The new roles of the act's persons under `clef`: fixed roles first, remapped ones after, each
// on a key no other person holds. False when a person can find none.
bool attribue_roles(const Etat& e, const QString& clef, const QString& avant, const QString& apres,
                    std::vector<Personne>& personnes) {
  QSet<int> roles;
  auto pris = [&](int role) { return roles.contains(role) || e.ref_prise(clef + CStr(role)); };
  for (Personne& p : personnes) p.nouveau = role_retype(avant, apres, p.role);
  for (int tour = 0; tour < 2; ++tour) {
    for (Personne& p : personnes) {
      const bool remappe = p.nouveau != p.role;
      if (remappe != (tour == 1)) continue;
      if (pris(p.nouveau)) {
        // A witness, or a person on its way to or from the witnesses, stays a witness.
        const int depart = domaine::est_temoin(p.nouveau) ? p.nouveau : domaine::est_temoin(p.role) ? p.role : 0;
        if (depart == 0) return false;
        p.nouveau = temoin_libre(depart, pris);
        if (p.nouveau == 0) return false;
      }
      roles.insert(p.nouveau);
    }
  }
  return true;
}

struct Passe {
  const char* types[2][2];  // {before, after}, tried in this order
};

// One walk over the acts as they stand when it begins. An act's new type depends on its own row
// alone: only the acts that change are kept for the writes, which move keys under the walk.
void passe(ModulePartage& m, revision::Progression& p, const Passe& passe, BilanRetypage& b) {
  Database& base = *m.base_en_cours;
  const Etat e{base};
  administration::NumerosSuivants numeros(base);
  std::vector<ActeLu> actes, invalides;
  auto avance = [&] {
    p.message(Str(b.parcourus) + S(" actes parcourus dont ") + Str(b.modifications) + S(" modifiés"));
  };
  base.forEachRawRow(
      QStringLiteral("SELECT clef, typeacte, dateacte, rowid FROM actes"), {}, [&](const Database::RawRow& l) {
        ++b.parcourus;
        // An act of another type is left as the engine holds it: no value is made of its row.
        for (const auto& t : passe.types) {
          if (l.isNull(1) || l.utf8(1) != QByteArrayView(t[0])) continue;
          const QString typeacte = l.value(1).toString(), dateacte = l.value(2).toString();
          const Value cle = l.value(0);
          if (!lit_jour(dateacte))
            invalides.push_back({cle.toString() + S(" : date « ") + dateacte + S(" »"), {}, {}, cle, l.toLong(3)});
          else if (type_selon_date(typeacte, dateacte) == QLatin1String(t[1]))
            actes.push_back({cle.toString(), typeacte, QString::fromLatin1(t[1]), cle, l.toLong(3)});
        }
        if (p.message_voulu()) avance();
      });
  std::sort(invalides.begin(), invalides.end(), avant);
  for (const ActeLu& a : invalides) b.dates_invalides << a.clef;
  std::sort(actes.begin(), actes.end(), avant);
  for (const ActeLu& a : actes) {
    const QString& apres = a.apres;
    const QString prefixe = domaine::CleActe{a.clef}.prefixe_du_type(apres);
    const qint64 numero = numeros.suivant(prefixe);
    const QString clef = domaine::CleActe::de(prefixe, numero).clef;
    std::vector<Personne> personnes = e.personnes(a.clef);
    const QString vers = a.clef + S(" → ") + apres;
    if (numero > administration::kNumeroMaximum) {
      b.ecartes << vers + S(" : plus aucun numéro libre pour ") + prefixe;
    } else if (e.clef_prise(clef)) {
      b.ecartes << vers + S(" : la clé ") + clef + S(" est déjà celle d'un autre acte");
    } else if (!attribue_roles(e, clef, a.typeacte, apres, personnes)) {
      b.ecartes << vers + S(" : aucune place de témoin libre pour une des personnes");
    } else {
      // Each row written by the rowid it was read with: no lookup of its key, which the write moves.
      base.execute(QStringLiteral("UPDATE actes SET clef = ?, numero = ?, typeacte = ? WHERE rowid = ?"),
                   {Value(clef), Value(numero), Value(apres), Value(a.rowid)});
      numeros.retire(a.clef);
      numeros.ecrit(clef, static_cast<int>(numero));
      for (const Personne& x : personnes)
        base.execute(
            QStringLiteral("UPDATE individus SET ref = ?, codacte = ?, Typindiv = ? WHERE rowid = ?"),
            {Value(clef + CStr(static_cast<qint64>(x.nouveau))), Value(clef), Value(x.nouveau), Value(x.rowid)});
      ++b.modifications;
    }
    if (p.message_voulu()) avance();
  }
  avance();
}

}  // namespace

int role_retype(const QString& avant, const QString& apres, int role) {
  if (avant == QLatin1String("N") && apres == QLatin1String("B")) {
    if (role == domaine::role_temoin(1)) return domaine::parrain;
    if (role == domaine::role_temoin(2)) return domaine::marraine;
  }
  if (avant == QLatin1String("B") && apres == QLatin1String("N")) {
    if (role == domaine::parrain) return domaine::role_temoin(19);
    if (role == domaine::marraine) return domaine::role_temoin(20);
  }
  return role;
}

QString type_selon_date(const QString& typeacte, const QString& dateacte) {
  const bool paroisse = typeacte == QLatin1String("S") || typeacte == QLatin1String("B");
  const bool commune = typeacte == QLatin1String("D") || typeacte == QLatin1String("N");
  if (!paroisse && !commune) return {};
  const std::optional<Jour> jour = lit_jour(dateacte);
  if (!jour) return {};
  // 22/09/1792 itself still falls on the side of baptisms and burials.
  if (paroisse && *jour > premier_jour_republique) return typeacte == QLatin1String("S") ? S("D") : S("N");
  if (commune && *jour <= premier_jour_republique) return typeacte == QLatin1String("D") ? S("S") : S("B");
  return {};
}

BilanRetypage retypage_par_date(ModulePartage& m, revision::Progression& p) {
  BilanRetypage b;
  // The act being typed would be stored again under its former key beside its retyped self.
  if (const QString refus = demarrage::refus_acte_en_cours(m, demarrage::RefusActeEnCours::autre_chose);
      !refus.isEmpty()) {
    b.retient(revision::IssuePasse::refusee(refus));
    p.information(b.message);
    return b;
  }
  // The retyping and the renumbering of the witnesses it calls for are one step.
  const revision::IssuePasse issue =
      revision::passe(m, p, S("Le changement des types d'actes n'a pas été fait"), [&](revision::Progression& q) {
        q.ouvre(S("Transformation des type d'actes"), QString());
        passe(m, q, Passe{{{"S", "D"}, {"D", "S"}}}, b);
        q.ouvre(S("Transformation des naissances en Baptêmes"), QString());
        passe(m, q, Passe{{{"N", "B"}, {"B", "N"}}}, b);
        q.ferme();
        revision::renumerotation_temoins(m, q);
        if (!b.ecartes.isEmpty() || !b.dates_invalides.isEmpty()) {
          QString texte;
          if (!b.ecartes.isEmpty())
            texte += S("Ces actes n'ont pas changé de type :\n") + b.ecartes.join(QLatin1Char('\n'));
          if (!b.dates_invalides.isEmpty()) {
            if (!texte.isEmpty()) texte += S("\n\n");
            texte += S("Ces actes n'ont pas de date valide et restent tels quels :\n") +
                     b.dates_invalides.mid(0, 30).join(QLatin1Char('\n'));
            if (b.dates_invalides.size() > 30)
              texte += S("\n... et ") + CStr(b.dates_invalides.size() - 30) + S(" autres");
          }
          q.information(texte);
        }
      });
  b.retient(issue);
  return b;
}

}  // namespace corrections
