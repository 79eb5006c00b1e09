/*
 * Keeps in memory the names that completion searches, and the surname list in step with the stored
 * persons. Surnames live in parallel vectors: the spelling shown, the number of bearers and a
 * lower-case copy made on demand. After a store, range_noms edits them from the names that left
 * and came, noting each change in order, or falls back on a full charge_noms when the list cannot
 * be relied on. The binary search needs noms_ in compareOrderBy order, which the insertions keep.
 */
#include "saisie/listes_saisie.h"

#include <algorithm>

#include "demarrage/module.h"
#include "demarrage/noms_portes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace saisie {

void ListesSaisie::charge_noms() {
  noms_.clear();
  noms_minuscules_.clear();
  comptes_.clear();
  perime_ = false;
  std::vector<TexteCompte> groupes = demarrage::noms_groupes(*m_.base_en_cours);
  noms_.reserve(groupes.size());
  comptes_.reserve(groupes.size());
  for (TexteCompte& g : groupes) {
    // range_noms skips blank names too, so they neither count nor look like missing groups.
    if (g.texte.isNull() || Trim(g.texte).isEmpty()) continue;
    noms_.push_back(std::move(g.texte));
    comptes_.push_back(g.nombre);
  }
}

// Equal sizes are the sign that the lower-case copy is complete: charge_noms empties it, and
// retire and insere keep it up only when it is already full.
const std::vector<QString>& ListesSaisie::minuscules() const {
  // Made at the first completion, not at each reading of the list.
  if (noms_minuscules_.size() != noms_.size()) {
    noms_minuscules_.clear();
    noms_minuscules_.reserve(noms_.size());
    for (const QString& n : noms_) noms_minuscules_.push_back(LCase(n));
  }
  return noms_minuscules_;
}

// Gives the first position whose name does not sort before `nom`, which is the list's size when
// every name does.
int ListesSaisie::place(const QString& nom) const {
  return static_cast<int>(
      std::lower_bound(noms_.begin(), noms_.end(), nom,
                       [](const QString& a, const QString& b) { return compareOrderBy(a, b) < 0; }) -
      noms_.begin());
}

int ListesSaisie::position(const QString& nom) const {
  const int i = place(nom);
  return (i < static_cast<int>(noms_.size()) && compareOrderBy(noms_[i], nom) == 0) ? i : -1;
}

void ListesSaisie::retire(int i, Ajout& a) {
  // Noted before the erasure, while noms_[i] still holds the name that leaves.
  a.changements.push_back({false, i, noms_[i]});
  // The sizes must be compared before noms_ changes, or a complete copy would look incomplete;
  // insere keeps the same order.
  if (noms_minuscules_.size() == noms_.size()) noms_minuscules_.erase(noms_minuscules_.begin() + i);
  noms_.erase(noms_.begin() + i);
  comptes_.erase(comptes_.begin() + i);
}

void ListesSaisie::insere(int i, const QString& nom, qint64 compte, Ajout& a) {
  if (noms_minuscules_.size() == noms_.size()) noms_minuscules_.insert(noms_minuscules_.begin() + i, LCase(nom));
  noms_.insert(noms_.begin() + i, nom);
  comptes_.insert(comptes_.begin() + i, compte);
  a.changements.push_back({true, i, nom});
}

ListesSaisie::Ajout ListesSaisie::range_noms(const QStringList& anciens, const QStringList& nouveaux) {
  auto relit = [this] {
    charge_noms();
    return Ajout{true, {}};
  };
  if (perime_) return relit();
  // A person stored again under the same name changes nothing.
  QStringList partis, venus = nouveaux;
  // removeOne takes out a single exact occurrence, so bearers are counted: Petit twice before and
  // once after leaves one Petit in `partis`. Petit turned into PETIT counts as one leaving and one
  // coming.
  for (const QString& nom : anciens)
    if (!venus.removeOne(nom)) partis << nom;
  Ajout a;
  // A group shows its first spelling in binary order: when that spelling leaves while others
  // stay, only the engine knows which one shows now.
  QStringList a_relire;
  for (const QString& nom : partis) {
    if (Trim(nom).isEmpty()) continue;
    const int i = position(nom);
    if (i < 0) return relit();  // a stored name the list lacks: the list is not the engine's
    if (--comptes_[i] == 0)
      retire(i, a);
    else if (noms_[i] == nom)
      a_relire << nom;
  }
  for (const QString& nom : venus) {
    if (Trim(nom).isEmpty()) continue;
    const int i = position(nom);
    if (i < 0) {
      insere(place(nom), nom, 1, a);
      continue;
    }
    const qint64 n = ++comptes_[i];
    // The same name in other capitals: the group may show this spelling now.
    if (nom.toUtf8() < noms_[i].toUtf8()) {
      // PETIT comes before Petit in bytes, so it takes over the group. Both compare equal in list
      // order, so the same position stays right.
      retire(i, a);
      insere(i, nom, n, a);
    }
  }
  for (const QString& nom : a_relire) {
    // Earlier changes may have shifted positions, so the group is found again by name; it is gone
    // if its other bearers left too.
    const int i = position(nom);
    if (i < 0) continue;
    const std::vector<TexteCompte> g = demarrage::noms_groupes(*m_.base_en_cours, noms_[i]);
    if (g.size() != 1) return relit();
    if (g.front().texte != noms_[i]) {
      retire(i, a);
      insere(i, g.front().texte, g.front().nombre, a);
    }
  }
  return a;
}

int ListesSaisie::nom_commencant_par(const QString& debut) const {
  const QString tape = LCase(debut);
  const std::vector<QString>& minuscules = this->minuscules();
  // Scans in list order, so the first match is the first in the list; an empty beginning matches
  // the first name.
  for (size_t i = 0; i < minuscules.size(); ++i)
    if (minuscules[i].startsWith(tape)) return static_cast<int>(i);
  return -1;
}

void ListesSaisie::charge_prenoms() {
  prenoms_.clear();
  Recordset& p = *m_.prenoms_par_prenom;
  for (p.moveFirst(); !p.eof(); p.moveNext()) {
    const QString pr = p.text(QStringLiteral("prenom"));
    prenoms_.push_back({pr, LCase(pr), p.text(QStringLiteral("sexe"))});
  }
}

const PrenomConnu* ListesSaisie::prenom_commencant_par(const QString& debut, bool feminin, bool masculin) const {
  const QString tape = LCase(debut);
  for (const PrenomConnu& p : prenoms_) {
    if (!p.prenom_minuscule.startsWith(tape)) continue;
    // With both flags set only "?" passes; with neither, any sex does.
    if (feminin && p.sexe != QLatin1String("F") && p.sexe != QLatin1String("?")) continue;
    if (masculin && p.sexe != QLatin1String("M") && p.sexe != QLatin1String("?")) continue;
    // Points into prenoms_, so it holds only until charge_prenoms fills that list again.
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
