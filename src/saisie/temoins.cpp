/*
 * Settles which role lends its surname to another, which sexes are accepted, and how a stored
 * act's witnesses reach the working tables. The source act is found by year and number or by its
 * distance from another act in date order, and the key obtained serves as the source for copie.
 * copie does not look for witnesses already present, so acte_a_des_temoins has to be asked
 * beforehand.
 */
#include "saisie/temoins.h"

#include <QDate>
#include <algorithm>
#include <vector>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "plateforme/donnees/recordset.h"

namespace saisie {

LignePersonne lit_personne(Recordset& t) {
  LignePersonne r;
  // Lower-case names let copie match columns between two tables whatever capitals each uses.
  for (int i = 0; i < t.fieldCount(); ++i) r[t.fieldName(i).toLower()] = t.field(i);
  return r;
}

int role_donnant_le_nom(int role) {
  using namespace domaine;
  switch (role) {
    case pere_epoux:
      return epoux;
    case pere_epouse:
      return epouse;
    case pere_enfant:
      return enfant;
    case enfant:
      return pere_enfant;
    case pere_decede:
      return decede;
    default:
      return 0;
  }
}

bool sexe_accepte(const QString& sexe) {
  // The comparison is exact: "m" or an empty sex is refused.
  return sexe == QLatin1String("M") || sexe == QLatin1String("F") || sexe == QLatin1String("?");
}

// ---------------------------------------------------------------------------------------------
// The witnesses of another act.

bool TemoinsDUnAutreActe::acte_a_des_temoins() {
  return base_
             .scalar(QStringLiteral("SELECT Count(*) FROM transindividus WHERE typindiv >= ? AND typindiv <= ?"),
                     {Value(int(domaine::premier_temoin)), Value(int(domaine::dernier_temoin))})
             .toLong() != 0;
}

std::optional<QString> TemoinsDUnAutreActe::par_numero(const QString& type, const QString& annee, qint64 numero) {
  auto q = base_.openQuery(
      QStringLiteral("SELECT clef FROM actes WHERE annee = ? AND numero = ? AND typeacte = ? ORDER BY numero"),
      {Value(annee), Value(numero), Value(type)});
  QStringList clefs;
  for (; !q->eof(); q->moveNext()) clefs << q->text(QStringLiteral("clef"));
  // Every matching key is gathered first, so that an ambiguous number gives nothing rather than an
  // arbitrary act.
  if (clefs.size() != 1) return std::nullopt;
  return clefs.first();
}

std::optional<QString> TemoinsDUnAutreActe::par_rang(const QString& type, const QString& clef, qint64 decalage) {
  struct Rang {
    QDate date;
    QString clef;
  };
  std::vector<Rang> actes;
  auto q = base_.openQuery(QStringLiteral("SELECT clef, dateacte FROM actes WHERE typeacte = ?"), {Value(type)});
  for (; !q->eof(); q->moveNext())
    actes.push_back({dates::lit_date(q->text(QStringLiteral("dateacte"))), q->text(QStringLiteral("clef"))});
  std::stable_sort(actes.begin(), actes.end(), [](const Rang& a, const Rang& b) {
    // Without this test an invalid QDate would sort before every valid one.
    if (a.date.isValid() != b.date.isValid()) return a.date.isValid();
    return a.date < b.date;
  });
  for (size_t i = 0; i < actes.size(); ++i) {
    if (actes[i].clef != clef) continue;
    // The rank is made signed before the offset is added, so going too far back gives a negative
    // target: rank 2 with offset -3 gives -1, hence nothing.
    const qint64 cible = static_cast<qint64>(i) + decalage;
    if (cible >= 0 && cible < static_cast<qint64>(actes.size())) return actes[static_cast<size_t>(cible)].clef;
    return std::nullopt;
  }
  return std::nullopt;
}

int TemoinsDUnAutreActe::copie(const QString& source, const QString& clef) {
  auto q = base_.openQuery(
      QStringLiteral("SELECT * FROM individus WHERE codacte = ? AND typindiv >= ? AND typindiv <= ? ORDER BY typindiv"),
      {Value(source), Value(int(domaine::premier_temoin)), Value(int(domaine::dernier_temoin))});
  std::vector<LignePersonne> temoins;
  for (; !q->eof(); q->moveNext()) temoins.push_back(lit_personne(*q));
  // Checked before anything is written, so too many witnesses means no copy at all, not a partial
  // one.
  if (temoins.empty() || temoins.size() > size_t(domaine::nombre_temoins)) return 0;
  auto ti = base_.openTable(QStringLiteral("transindividus"));
  // Roles are dealt out afresh without gaps: witnesses stored as the first and third become the
  // first and second.
  int role = domaine::premier_temoin;
  for (LignePersonne& r : temoins) {
    ti->addNew();
    // The target's columns lead: a source column it lacks is dropped, and one the source lacks
    // gets a default Value from r[c]. The key, act and role are rebuilt, since the source's own
    // would tie the row to the other act.
    for (int i = 0; i < ti->fieldCount(); ++i) {
      const QString c = ti->fieldName(i).toLower();
      if (c == QLatin1String("ref"))
        ti->setField(i, Value(clef + QString::number(role)));
      else if (c == QLatin1String("codacte"))
        ti->setField(i, Value(clef));
      else if (c == QLatin1String("typindiv"))
        ti->setField(i, Value(role));
      else
        ti->setField(i, r[c]);
    }
    ti->update();
    ++role;
  }
  return static_cast<int>(temoins.size());
}

}  // namespace saisie
