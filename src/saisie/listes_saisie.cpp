#include "saisie/listes_saisie.h"

#include <algorithm>

#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace saisie {

void ListesSaisie::charge_noms() {
  if (m_.noms_distincts) m_.noms_distincts->close();
  // Surnames grouped as the engine groups them (capitals aside), with the number of persons of each
  // name so that stores can keep the list up to date.
  m_.noms_distincts = m_.base_en_cours->openQuery(
      QStringLiteral("SELECT nom, Count(*) AS nombre FROM individus GROUP BY nom ORDER BY nom"));
  noms_.clear();
  noms_minuscules_.clear();
  comptes_.clear();
  perime_ = false;
  Recordset& n = *m_.noms_distincts;
  if (m_.compte_enregistrements(n) == 0) return;
  for (; !n.eof(); n.moveNext()) {
    const Value v = n.field(QStringLiteral("nom"));
    if (v.isNull() || Trim(v.toString()).isEmpty()) continue;
    noms_.push_back(v.toString());
    noms_minuscules_.push_back(LCase(v.toString()));
    comptes_.push_back(n.field(QStringLiteral("nombre")).toLong());
  }
}

namespace {
bool avant(const QString& x, const QString& y) { return compareOrderBy(x, y) < 0; }
}  // namespace

ListesSaisie::Ajout ListesSaisie::range_noms(const QStringList& anciens, const QStringList& nouveaux) {
  auto relit = [this] {
    charge_noms();
    return Ajout{true, {}};
  };
  if (perime_) return relit();
  Ajout a;
  // The position of a name spelled exactly so; -1 when absent; -2 when the engine alone knows
  // where it goes or how its group is spelled.
  auto place = [this](const QString& nom) -> int {
    const auto debut = std::lower_bound(noms_.begin(), noms_.end(), nom, avant);
    const auto fin = std::upper_bound(debut, noms_.end(), nom, avant);
    int exact = -1;
    for (auto it = debut; it != fin; ++it) {
      if (*it == nom)
        exact = static_cast<int>(it - noms_.begin());
      else
        return -2;
    }
    // The same name in other capitals falls into the group of the engine's spelling.
    const qsizetype b = debut - noms_.begin(), e = fin - noms_.begin();
    for (qsizetype k = std::max<qsizetype>(0, b - 8); k < std::min<qsizetype>(noms_.size(), e + 8); ++k)
      if (noms_[k] != nom && compareNoCase(noms_[k], nom) == 0) return -2;
    return exact;
  };
  for (const QString& nom : anciens) {
    if (Trim(nom).isEmpty()) continue;
    const int i = place(nom);
    if (i < 0) return relit();  // a stored name the list lacks: the list is not the engine's
    if (--comptes_[i] > 0) continue;
    noms_.erase(noms_.begin() + i);
    noms_minuscules_.erase(noms_minuscules_.begin() + i);
    comptes_.erase(comptes_.begin() + i);
    a.changements.push_back({false, i, nom});
  }
  for (const QString& nom : nouveaux) {
    if (Trim(nom).isEmpty()) continue;
    const int i = place(nom);
    if (i == -2) return relit();
    if (i >= 0) {
      ++comptes_[i];
      continue;
    }
    const int at = static_cast<int>(std::lower_bound(noms_.begin(), noms_.end(), nom, avant) - noms_.begin());
    noms_.insert(noms_.begin() + at, nom);
    noms_minuscules_.insert(noms_minuscules_.begin() + at, LCase(nom));
    comptes_.insert(comptes_.begin() + at, 1);
    a.changements.push_back({true, at, nom});
  }
  return a;
}

int ListesSaisie::nom_commencant_par(const QString& debut) const {
  const QString tape = LCase(debut);
  for (size_t i = 0; i < noms_minuscules_.size(); ++i)
    if (noms_minuscules_[i].startsWith(tape)) return static_cast<int>(i);
  return -1;
}

void ListesSaisie::charge_prenoms() {
  prenoms_.clear();
  if (!m_.prenoms_par_prenom)
    m_.prenoms_par_prenom = m_.base_en_cours->openQuery(QStringLiteral("SELECT * FROM prenom order by prenom"));
  Recordset& p = *m_.prenoms_par_prenom;
  if (m_.compte_enregistrements(p) == 0) return;
  for (; !p.eof(); p.moveNext()) {
    const QString pr = p.text(QStringLiteral("prenom"));
    prenoms_.push_back({pr, LCase(pr), p.text(QStringLiteral("sexe"))});
  }
}

const PrenomConnu* ListesSaisie::prenom_commencant_par(const QString& debut, bool feminin, bool masculin) const {
  const QString tape = LCase(debut);
  for (const PrenomConnu& p : prenoms_) {
    if (!p.prenom_minuscule.startsWith(tape)) continue;
    if (feminin && p.sexe != QLatin1String("F") && p.sexe != QLatin1String("?")) continue;
    if (masculin && p.sexe != QLatin1String("M") && p.sexe != QLatin1String("?")) continue;
    return &p;
  }
  return nullptr;
}

std::vector<LibelleCode> ListesSaisie::lit_codes(Recordset& rs) {
  std::vector<LibelleCode> v;
  if (rs.bof() && rs.eof()) return v;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    v.push_back({rs.text(QStringLiteral("libelle")), rs.field(QStringLiteral("code")).toString()});
  return v;
}

}  // namespace saisie
