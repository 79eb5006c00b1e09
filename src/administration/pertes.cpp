/*
 * Works out which acts would be lost when the local base is emptied, one act is deleted or a base
 * file is replaced by another. Each count loads the contents concerned, compares them with the
 * other bases that may still hold them and returns a Pertes naming the file affected.
 * QuestionPerte::reconfirme repeats such a count just before the writes and asks the user again
 * only if the answer already given no longer covers it.
 */
#include "administration/pertes.h"

#include <QDir>
#include <set>

#include "administration/transferts.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace administration {

namespace {

// The acts of the general base `generale` whose keys begin as those of `actes` do (their communes).
ContenusActes de_la_generale(Database& generale, const ContenusActes& actes) {
  // Keys are reduced to their commune part, for acts being entered as well as for finished ones,
  // so that only those communes are loaded from the general base. The set drops repeats.
  std::set<QString> communes;
  for (const auto* t : {&actes.actes, &actes.en_saisie})
    for (const auto& [clef, c] : *t) communes.insert(domaine::CleActe{demarrage::texte_de_clef(clef)}.partie_commune());
  return contenus_actes(generale, QStringList(communes.begin(), communes.end()));
}
ContenusActes de_la_generale(ModulePartage& m, const ContenusActes& actes) {
  return de_la_generale(*m.base_generale, actes);
}

}  // namespace

// Goes from the cheapest test to the question itself: no callback or unchanged counters need no
// recount, and losses already accepted need no new question. `acceptees` changes only on a yes, so
// a refusal keeps the earlier agreement as it was.
bool QuestionPerte::reconfirme(const std::function<Pertes()>& compte) {
  if (!confirme || comptes.unchanged()) return true;
  Pertes q = compte();
  if (demarrage::deja_acceptees(q, acceptees)) return true;
  if (!confirme(q)) return false;
  acceptees = std::move(q);
  return true;
}

Pertes pertes_au_vidage(ModulePartage& m) {
  return pertes_au_vidage(m, *m.base_en_cours, generale_ouverte(m) ? m.base_generale.get() : nullptr);
}

Pertes pertes_au_vidage(ModulePartage& m, Database& locale, Database* generale) {
  const ContenusActes local = contenus_actes(locale);
  const ContenusActes g = generale ? de_la_generale(*generale, local) : ContenusActes{};
  // A null pointer says there is no general base to compare with, which is not the same as an open
  // one that holds none of these acts.
  Pertes p = pertes_face_a(local, generale ? &g : nullptr);
  p.fichier = m.chemin_base_releves();
  return p;
}

// Tells what deleting one act of `b` would lose. It must not be called with the local or general
// base as `b`: the search below would find the act itself and report no loss.
Pertes pertes_hors_de(ModulePartage& m, Database& b, const QString& clef) {
  const std::optional<ContenuActe> c = contenu_acte(b, clef);
  if (!c) return {};
  Value type, annee;
  b.forEachRow(QStringLiteral("SELECT typeacte, annee FROM actes WHERE clef = ?"), {Value(clef)},
               [&](const std::vector<Value>& l) {
                 type = l[0];
                 annee = l[1];
               });
  // The same act under another key: one of the same type and year with the same content (its date with it);
  // and the version of another base under the same key.
  struct Ailleurs {
    bool meme = false;
    std::optional<ContenuActe> version;
  };
  const auto cherche = [&](Database& autre) {
    Ailleurs r;
    const ContenusActes a =
        demarrage::contenus_choisis(autre, QStringLiteral("typeacte = ? AND annee = ?"), {type, annee});
    for (const auto& [k, d] : a.actes)
      if (d.meme_contenu(*c)) r.meme = true;
    // The version is looked up among acts of the same type and year only, since `a` was loaded
    // with that filter.
    if (const auto v = a.actes.find(clef.toUtf8()); v != a.actes.end()) r.version = v->second;
    return r;
  };
  const Ailleurs locale = cherche(*m.base_en_cours);
  const Ailleurs generale = generale_ouverte(m) ? cherche(*m.base_generale) : Ailleurs{};
  if (locale.meme || generale.meme) return {};
  ContenusActes supprime, autre;
  supprime.actes[clef.toUtf8()] = *c;
  Pertes p;
  // The general base's version takes precedence; the local one is used only when the general base
  // has none under this key.
  if (generale.version) {
    autre.actes[clef.toUtf8()] = *generale.version;
    p = pertes_face_a(supprime, &autre);
  } else if (locale.version) {
    autre.actes[clef.toUtf8()] = *locale.version;
    p = demarrage::remplacees_par(supprime, autre, S("la base en cours"));
  } else {
    p = pertes_face_a(supprime, nullptr);
  }
  p.fichier = b.path();
  return p;
}

Pertes pertes_du_fichier_remplace(ModulePartage& m, const QString& ancien, const QString& nouveau) {
  try {
    auto a = Database::open(ancien, Database::Access::ReadOnly);
    Pertes p = pertes_du_fichier_remplace(m, *a, nouveau);
    a->close();
    return p;
  } catch (const DbError&) {
    return {};
  }
}

// Adds up two kinds of loss: acts whose key the new file lacks, and acts it holds with other
// content.
Pertes pertes_du_fichier_remplace(ModulePartage& m, Database& ancien, const QString& nouveau) {
  ContenusActes actes, nouveaux;
  try {
    auto n = Database::open(nouveau, Database::Access::ReadOnly);
    actes = contenus_actes(ancien);
    nouveaux = contenus_actes(*n);
    n->close();
  } catch (const DbError&) {
    return {};
  }
  const auto retenu = [&](const demarrage::Clef& clef) { return !nouveaux.actes.count(clef); };
  const ContenusActes generale = generale_ouverte(m) ? de_la_generale(m, actes) : ContenusActes{};
  Pertes p = pertes_face_a(actes, generale_ouverte(m) ? &generale : nullptr, retenu);
  // An act the new file brings in another version loses the older one, unless the general base keeps it.
  ContenusActes remplacees;
  for (const auto& [clef, c] : actes.actes) {
    const auto n = nouveaux.actes.find(clef);
    // Acts missing from the new file were already counted through `retenu`, and identical ones
    // lose nothing, so neither is taken here.
    if (n == nouveaux.actes.end() || n->second.meme_contenu(c)) continue;
    if (const auto g = generale.actes.find(clef); g != generale.actes.end() && g->second.meme_contenu(c)) continue;
    remplacees.actes.emplace(clef, c);
  }
  remplacees.noms = actes.noms;
  const Pertes r = remplacees_par(remplacees, nouveaux, S("la base en cours"));
  // The same commune can appear in both results, so its counts are added: 2 and 3 give 5.
  for (const auto& [commune, n] : r.remplaces) p.remplaces[commune] += n;
  p.clefs += r.clefs;
  p.perdus.insert(r.perdus.begin(), r.perdus.end());
  p.noms.insert(r.noms.begin(), r.noms.end());
  p.remplacante = r.remplacante;
  p.fichier = QDir::cleanPath(ancien.path());
  return p;
}

}  // namespace administration
