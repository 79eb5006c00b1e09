#include "programme/sans_perte/releve.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <memory>

#include "plateforme/fichiers/fichiers.h"

namespace sans_perte {
namespace {

// The record's tables of acts and persons, by the sweep's name of their base ("bdd/releves.mdb#travail" for the
// working tables) and whether they hold persons.
struct TableReleve {
  QString base;
  bool personne;
  const TableChanges* t;
  QString autre = {};  // another table (lower-case), whose rows the record does not name
};

std::vector<TableReleve> tables_releve(const Changes& releve, const QString& dossier) {
  std::vector<TableReleve> r;
  const QString racine = QFileInfo(dossier).canonicalFilePath() + QLatin1Char('/');
  for (const FileChanges& f : releve.files) {
    const QFileInfo i(f.path);
    const QString chemin = i.exists() ? i.canonicalFilePath() : QDir::cleanPath(i.absoluteFilePath());
    if (!chemin.startsWith(racine)) continue;
    const QString base = chemin.mid(racine.size());
    static const std::pair<const char*, const char*> tables[] = {
        {"actes", ""}, {"individus", ""}, {"transactes", "#travail"}, {"transindividus", "#travail"}};
    for (const auto& [nom, suffixe] : tables)
      if (const TableChanges* t = f.table(QString::fromLatin1(nom)))
        r.push_back({base + QString::fromLatin1(suffixe), QByteArray(nom).endsWith("individus"), t});
    for (const TableChanges& t : f.tables)
      if (std::none_of(std::begin(tables), std::end(tables), [&](const auto& x) {
            return t.table.compare(QLatin1String(x.first), Qt::CaseInsensitive) == 0;
          }))
        r.push_back({base, false, &t, t.table.toLower()});
  }
  return r;
}

// Whether `s` holds the rows the record names by their act's key: the act's, or a person's of that act.
bool tient_releve(const Selection& s, const QString& acte, bool personne, const Etat& avant, const QString& base) {
  if (s.toutes || s.actes.count(acte) || (!personne && s.rangs.count(acte))) return true;
  if (!personne || s.personnes.empty()) return false;
  const auto b = avant.find(base);
  if (b == avant.end()) return false;
  const auto refs = b->second.par_acte.find(acte);
  if (refs == b->second.par_acte.end()) return false;
  return std::any_of(refs->second.begin(), refs->second.end(), [&](const QString& r) { return s.personnes.count(r); });
}

}  // namespace

namespace {

// The files the program told it replaced whole in place, each with how many times, from the first look on.
std::map<QString, quint64>& remplacements() {
  static std::map<QString, quint64> r;
  return r;
}
void suit_les_remplacements() {
  static bool suivis = false;
  if (suivis) return;
  suivis = true;
  auto avant = std::make_shared<std::function<void(const QString&)>>();
  *avant = fichiers::apres_chaque_etape([avant](const QString& f) {
    ++remplacements()[QFileInfo(f).absoluteFilePath()];
    if (*avant) (*avant)(f);
  });
}

}  // namespace

Identites identites(const QString& dossier) {
  suit_les_remplacements();
  Identites r;
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    struct stat st {};
    if (::stat(QFile::encodeName(chemin).constData(), &st) == 0)
      r[chemin.mid(dossier.size())] = {quint64(st.st_dev), quint64(st.st_ino),
                                       remplacements()[QFileInfo(chemin).absoluteFilePath()]};
  }
  return r;
}

QStringList hors_releve(const std::vector<Changement>& changes, const Changes& releve, const QString& dossier,
                        const Identites& avant, const Identites& apres) {
  const std::vector<TableReleve> tables = tables_releve(releve, dossier);
  QStringList r;
  for (const Changement& c : changes) {
    const QString fichier = c.base.section(QLatin1Char('#'), 0, 0);
    const auto a = avant.find(fichier), n = apres.find(fichier);
    if (a == avant.end() || n == apres.end() || a->second != n->second) continue;  // written whole
    const TableChanges* t = nullptr;
    for (const TableReleve& x : tables)
      if (x.base == c.base && x.personne == c.personne && x.autre == c.table) t = x.t;
    // The other tables' rows are not named: the table written, in that column, is all the record tells.
    if (!c.table.isEmpty()) {
      bool nomme = t != nullptr;
      // In that column; or the table named with no column rewritten: rows added and deleted there, which the record
      // does not name (a row deleted and added again with other values).
      if (nomme && !c.retire && !c.ajoute && !t->columns.empty())
        for (const auto& [colonne, v] : c.colonnes) nomme = nomme && t->rewrote(colonne);
      if (!nomme) r << c.dit();
      continue;
    }
    bool nomme = t && (t->whole || t->deleted.count(c.acte) || t->updated.count(c.acte) ||
                       (c.ajoute && t->inserted.count(c.acte)));
    // An act in its columns; a person by its own reference below (a witness renumbered into the reference another
    // left is named there in every column, its act only in those the statement wrote).
    if (nomme && !c.retire && !c.personne)
      for (const auto& [colonne, v] : c.colonnes) nomme = nomme && t->rewrote(c.acte, colonne);
    // A person by its own reference: another of its act written by the program does not name it.
    if (nomme && c.personne && !t->whole) {
      const auto p = t->ownRows.find(c.clef);
      nomme = p != t->ownRows.end();
      if (nomme && !c.retire)
        for (const auto& [colonne, v] : c.colonnes) nomme = nomme && t->ownRewrote(c.clef, colonne);
    }
    if (!nomme) r << c.dit();
  }
  return r;
}

QStringList releve_hors_portee(const Changes& releve, const QString& dossier, const std::vector<PorteeVue>& portees,
                               const Etat& avant, const Etat& apres) {
  QStringList r;
  for (const TableReleve& x : tables_releve(releve, dossier)) {
    if (!x.autre.isEmpty()) {
      if (table_derivee(x.autre)) continue;
      const auto permet = [&](const std::function<bool(const EcritTable&)>& f) {
        return std::any_of(portees.begin(), portees.end(), [&](const PorteeVue& p) {
          const EcritTable* e = base_tient(p.portee.base, x.base) ? ecrit_table(p.portee, x.autre) : nullptr;
          return e && f(*e);
        });
      };
      const auto colonne = [](const QString& c) {
        return [c](const EcritTable& e) { return e.colonnes.count(c) || e.colonnes.count(QStringLiteral("*")); };
      };
      QStringList hors;
      // (A statement that wrote rows as they stood leaves the table in the record, with no column.)
      if (x.t->whole && !permet(colonne(QStringLiteral("*")))) hors << QStringLiteral("*");
      for (const QString& c : x.t->columns)
        if (!permet(colonne(c))) hors << c;
      if (!hors.isEmpty())
        r << x.base + QStringLiteral(": ") + x.t->table + QStringLiteral(" rewritten in ") +
                 hors.join(QStringLiteral(", "));
      if (!x.t->inserted.empty() && !permet([](const EcritTable& e) { return e.ajoute; }))
        r << x.base + QStringLiteral(": ") + x.t->table + QStringLiteral(" rows added");
      if (!x.t->deleted.empty() && !permet([](const EcritTable& e) { return e.retire; }))
        r << x.base + QStringLiteral(": ") + x.t->table + QStringLiteral(" rows removed");
      continue;
    }
    const QString quoi = x.base + (x.personne ? QStringLiteral(": persons of ") : QStringLiteral(": act "));
    const auto couvrent = [&](const QString& acte, const std::function<bool(const PorteeVue&)>& permet) {
      return std::any_of(portees.begin(), portees.end(), [&](const PorteeVue& p) {
        if (!base_tient(p.portee.base, x.base)) return false;
        bool tient = acte.isEmpty() || tient_releve(p.selection, acte, x.personne, avant, x.base);
        if (!tient && p.portee.travail)
          for (const auto& [base, b] : apres)
            if (base.endsWith(QLatin1String("#travail")) && b.actes.count(acte)) tient = true;
        return tient && permet(p);
      });
    };
    // Rows added (or a table written whole): any scope on the base; persons added under an act kept under its
    // key, a scope that may write any column of that act.
    const bool base_nommee = couvrent({}, [](const PorteeVue&) { return true; });
    if (x.t->whole) {
      if (!base_nommee) r << x.base + QStringLiteral(": ") + x.t->table + QStringLiteral(" written whole");
      continue;
    }
    const auto garde = [&](const Etat& e, const QString& k) {
      const auto b = e.find(x.base);
      return b != e.end() && b->second.actes.count(k);
    };
    for (const QString& k : x.t->inserted)
      if (!base_nommee || (x.personne && garde(avant, k) && garde(apres, k) &&
                           !couvrent(k, [](const PorteeVue& p) { return p.portee.colonnes.empty(); })))
        r << quoi + k + QStringLiteral(" added");
    for (const QString& k : x.t->deleted)
      if (!couvrent(k, [](const PorteeVue& p) { return p.portee.retire; })) r << quoi + k + QStringLiteral(" removed");
    for (const QString& k : x.t->updated) {
      const auto l = x.t->rowColumns.find(k);
      const std::set<QString> colonnes =
          l == x.t->rowColumns.end() ? std::set<QString>{QStringLiteral("*")} : l->second;
      QStringList hors;
      for (const QString& c : colonnes) {
        // The composed text and the weight follow the act's other columns.
        if (c == QLatin1String("libacte") || c == QLatin1String("valeuradh")) continue;
        if (!couvrent(k, [&](const PorteeVue& p) {
              return p.portee.colonnes.empty() || (c != QLatin1String("*") && p.portee.colonnes.count(c));
            }))
          hors << c;
      }
      if (!hors.isEmpty()) r << quoi + k + QStringLiteral(" rewritten in ") + hors.join(QStringLiteral(", "));
    }
  }
  return r;
}

}  // namespace sans_perte
