#include "corrections/retypage.h"

#include <QSet>
#include <vector>

#include "administration/entraide.h"
#include "corrections/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "revision/maintenance.h"
#include "revision/progression.h"

using namespace vb;

namespace corrections {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// An act of the walk, as it stood when the walk began.
struct ActeLu {
  QString clef, typeacte, dateacte;
};

std::vector<ActeLu> actes_par_clef(Database& b) {
  std::vector<ActeLu> r;
  auto q = b.openQuery(QStringLiteral("SELECT clef, typeacte, dateacte FROM actes ORDER BY clef"));
  for (; !q->eof(); q->moveNext())
    r.push_back(
        {q->text(QStringLiteral("clef")), q->text(QStringLiteral("typeacte")), q->text(QStringLiteral("dateacte"))});
  return r;
}

struct Personne {
  QString ref;
  int role = 0;
  int nouveau = 0;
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
// on a key nobody holds. False when a person can find none.
bool attribue_roles(Database& b, const QString& clef, const QString& avant, const QString& apres,
                    std::vector<Personne>& personnes) {
  QSet<QString> refs_prises;
  {
    // Persons left under that key by an act deleted without them.
    auto q = b.openQuery(QStringLiteral("SELECT ref FROM individus WHERE codacte = ?"), {Value(clef)});
    for (; !q->eof(); q->moveNext()) refs_prises.insert(UCase(q->text(QStringLiteral("ref"))));
  }
  QSet<int> roles;
  auto pris = [&](int role) { return roles.contains(role) || refs_prises.contains(UCase(clef + CStr(role))); };
  for (Personne& p : personnes) p.nouveau = role_retype(avant, apres, p.role);
  for (int tour = 0; tour < 2; ++tour) {
    for (Personne& p : personnes) {
      const bool remappe = p.nouveau != p.role;
      if (remappe != (tour == 1)) continue;
      if (pris(p.nouveau)) {
        const int depart = domaine::est_temoin(p.nouveau) ? p.nouveau
                           : domaine::est_temoin(p.role)  ? p.role
                                                          : domaine::premier_temoin;
        if (!domaine::est_temoin(p.nouveau) && !domaine::est_temoin(p.role) && !remappe) return false;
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

// One walk over the acts as they stand when it begins.
void passe(ModulePartage& m, revision::Progression& p, const Passe& passe, BilanRetypage& b) {
  Database& base = *m.base_en_cours;
  for (const ActeLu& a : actes_par_clef(base)) {
    ++b.parcourus;
    QString apres;
    for (const auto& t : passe.types)
      if (a.typeacte == QLatin1String(t[0])) {
        const std::optional<Jour> jour = lit_jour(a.dateacte);
        if (!jour) {
          b.dates_invalides << a.clef + S(" : date « ") + a.dateacte + S(" »");
        } else if (type_selon_date(a.typeacte, a.dateacte) == QLatin1String(t[1])) {
          apres = QString::fromLatin1(t[1]);
        }
      }
    if (!apres.isEmpty()) {
      const QString prefixe = Left(a.clef, 6) + apres + Mid(a.clef, 8, 4);
      const int numero = administration::numero_suivant(base, prefixe);
      const QString clef = prefixe + administration::numero_clef(numero);
      std::vector<Personne> personnes;
      {
        auto q = base.openQuery(
            QStringLiteral("SELECT ref, Typindiv FROM individus WHERE codacte = ? ORDER BY typindiv"), {Value(a.clef)});
        for (; !q->eof(); q->moveNext())
          personnes.push_back(
              {q->text(QStringLiteral("ref")), static_cast<int>(q->field(QStringLiteral("Typindiv")).toLong()), 0});
      }
      const QString vers = a.clef + S(" → ") + apres;
      if (numero > administration::kNumeroMaximum) {
        b.ecartes << vers + S(" : plus aucun numéro libre pour ") + prefixe;
      } else if (base.scalar(QStringLiteral("SELECT count(*) FROM actes WHERE clef = ?"), {Value(clef)}).toLong() > 0) {
        b.ecartes << vers + S(" : la clé ") + clef + S(" est déjà celle d'un autre acte");
      } else if (!attribue_roles(base, clef, a.typeacte, apres, personnes)) {
        b.ecartes << vers + S(" : aucune place de témoin libre pour une des personnes");
      } else {
        base.execute(QStringLiteral("UPDATE actes SET clef = ?, numero = ?, typeacte = ? WHERE clef = ?"),
                     {Value(clef), Value(numero), Value(apres), Value(a.clef)});
        for (const Personne& x : personnes)
          base.execute(QStringLiteral("UPDATE individus SET ref = ?, codacte = ?, Typindiv = ? WHERE ref = ?"),
                       {Value(clef + CStr(x.nouveau)), Value(clef), Value(x.nouveau), Value(x.ref)});
        ++b.modifies;
      }
    }
    p.message(Str(b.parcourus) + S(" actes parcourus dont ") + Str(b.modifies) + S(" modifiés"));
  }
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
  p.ouvre(S("Transformation des type d'actes"), QString());
  try {
    m.base_en_cours->runAtomically([&] {
      passe(m, p, Passe{{{"S", "D"}, {"D", "S"}}}, b);
      p.ouvre(S("Transformation des naissances en Baptêmes"), QString());
      passe(m, p, Passe{{{"N", "B"}, {"B", "N"}}}, b);
    });
  } catch (const DbError& e) {
    b.fait = false;
    b.modifies = 0;
    b.erreur = S("Le changement des types d'actes n'a pas été fait : ") + e.message() +
               S(" La base est restée telle qu'elle était.");
  }
  for (const char* r : {"table_actes", "actes_par_clef", "table_individus", "individus_par_nom"})
    m.reouvre(QString::fromLatin1(r));
  p.ferme();
  if (!b.fait) {
    p.information(b.erreur);
    return b;
  }
  revision::renumerotation_temoins(m, p);
  if (!b.ecartes.isEmpty() || !b.dates_invalides.isEmpty()) {
    QString texte;
    if (!b.ecartes.isEmpty()) texte += S("Ces actes n'ont pas changé de type :\n") + b.ecartes.join(QLatin1Char('\n'));
    if (!b.dates_invalides.isEmpty()) {
      if (!texte.isEmpty()) texte += S("\n\n");
      texte += S("Ces actes n'ont pas de date valide et restent tels quels :\n") +
               b.dates_invalides.mid(0, 30).join(QLatin1Char('\n'));
      if (b.dates_invalides.size() > 30) texte += S("\n... et ") + CStr(b.dates_invalides.size() - 30) + S(" autres");
    }
    p.information(texte);
  }
  return b;
}

}  // namespace corrections
