#include "administration/pertes.h"

#include <QDir>
#include <QSet>
#include <set>

#include "administration/transferts.h"
#include "demarrage/module.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace administration {

namespace {

// The acts of the general base whose keys begin as those of `actes` do (their communes).
ContenusActes de_la_generale(ModulePartage& m, const ContenusActes& actes) {
  std::set<QString> communes;
  for (const auto* t : {&actes.actes, &actes.en_saisie})
    for (const auto& [clef, c] : *t) communes.insert(Left(clef, 6));
  return contenus_actes(*m.base_generale, QStringList(communes.begin(), communes.end()));
}

}  // namespace

Pertes pertes_au_vidage(ModulePartage& m) {
  const ContenusActes local = contenus_actes(*m.base_en_cours);
  const ContenusActes generale = generale_ouverte(m) ? de_la_generale(m, local) : ContenusActes{};
  Pertes p = pertes_face_a(local, generale_ouverte(m) ? &generale : nullptr);
  p.fichier = m.chemin_base_releves();
  return p;
}

Pertes pertes_hors_de(ModulePartage& m, Database& b, const QString& clef) {
  const std::optional<ContenuActe> c = contenu_acte(b, clef);
  if (!c) return {};
  Value type, annee, date;
  b.forEachRow(QStringLiteral("SELECT typeacte, annee, dateacte FROM actes WHERE clef = ?"), {Value(clef)},
               [&](const std::vector<Value>& l) {
                 type = l[0];
                 annee = l[1];
                 date = l[2];
               });
  // The same act under another key: of the same type, year and date.
  const auto ailleurs = [&](Database& autre) {
    QStringList candidats;
    autre.forEachRow(QStringLiteral("SELECT clef, dateacte FROM actes WHERE typeacte = ? AND annee = ?"), {type, annee},
                     [&](const std::vector<Value>& l) {
                       if (l[1] == date) candidats << l[0].toString();
                     });
    for (const QString& k : candidats)
      if (const auto d = contenu_acte(autre, k); d && d->meme_contenu(*c)) return true;
    return false;
  };
  if (ailleurs(*m.base_en_cours) || (generale_ouverte(m) && ailleurs(*m.base_generale))) return {};
  Pertes p;
  p.absents[c->commune] = 1;
  p.clefs << clef;
  p.fichier = b.path();
  return p;
}

Pertes pertes_du_fichier_remplace(ModulePartage& m, const QString& ancien, const QString& nouveau) {
  ContenusActes actes;
  QSet<QString> gardees;
  try {
    auto a = Database::open(ancien, Database::Access::ReadOnly);
    auto n = Database::open(nouveau, Database::Access::ReadOnly);
    actes = contenus_actes(*a);
    n->forEachRow(QStringLiteral("SELECT clef FROM actes"), {},
                  [&](const std::vector<Value>& l) { gardees.insert(l[0].toString()); });
    a->close();
    n->close();
  } catch (const DbError&) {
    return {};
  }
  const auto retenu = [&](const QString& clef) { return !gardees.contains(clef); };
  const ContenusActes generale = generale_ouverte(m) ? de_la_generale(m, actes) : ContenusActes{};
  Pertes p = pertes_face_a(actes, generale_ouverte(m) ? &generale : nullptr, retenu);
  p.fichier = QDir::cleanPath(ancien);
  return p;
}

}  // namespace administration
