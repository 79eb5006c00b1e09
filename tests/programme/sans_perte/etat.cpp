#include "programme/sans_perte/etat.h"

#include <sqlite3.h>

#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include "commun/dossier_temp.h"
#include "demarrage/modele_base.h"

namespace sans_perte {
namespace {

QString texte_colonne(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return kNul;
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return QString::fromUtf8(t, sqlite3_column_bytes(s, i));
}

// Each row of `table` by its first column, every column by name.
void lit(sqlite3* db, const QString& table, std::map<QString, Ligne>& r) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table).toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(s) == SQLITE_ROW) {
    Ligne ligne;
    for (int i = 0; i < sqlite3_column_count(s); ++i)
      ligne[QString::fromUtf8(sqlite3_column_name(s, i)).toLower()] = texte_colonne(s, i);
    r[texte_colonne(s, 0)] = std::move(ligne);
  }
  sqlite3_finalize(s);
}

void indexe(Base& b) {
  for (const auto& [ref, p] : b.personnes) b.par_acte[p.at(QStringLiteral("codacte"))].push_back(ref);
  for (const auto& [clef, a] : b.actes) {
    const auto v = [&a](const char* c) {
      const auto it = a.find(QString::fromLatin1(c));
      return it == a.end() || it->second == kNul ? QString() : it->second.trimmed();
    };
    QString commune = v("comacte");
    if (commune.isEmpty()) commune = clef.left(6).trimmed();
    if (commune.endsWith(QLatin1String("000"))) commune = v("lieueven");
    b.communes[clef] = commune;
  }
}

// The mother base's files waiting in import: each line's fields go to the schema's columns, from its second
// one for the acts (their key made from the first four fields), from its first for the persons.
Base lit_import(const QString& dossier) {
  Base b;
  const auto lignes = [&](const char* f) {
    return QString::fromUtf8(contenu_fichier(dossier + QString::fromLatin1(f)))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  };
  const auto range = [](const QString& table, const QStringList& champs, int depuis) {
    Ligne l;
    const auto& colonnes = demarrage::table_du_schema(table)->colonnes;
    for (int i = 0; i < champs.size() && depuis + i < int(colonnes.size()); ++i) {
      QString v = champs[i];
      if (v == QLatin1String("\"\"")) v.clear();
      l[colonnes[size_t(depuis + i)].name.toLower()] = v;
    }
    return l;
  };
  for (const QString& l : lignes("import/actes.csv")) {
    const QStringList c = l.split(QLatin1Char(';'));
    if (c.size() < 4) continue;
    const QString clef =
        (c[0].size() == 5 ? c[0] + QLatin1Char(' ') : c[0]) + c[1] + c[2] + c[3].rightJustified(4, '0');
    b.actes[clef] = range(QStringLiteral("actes"), c, 1);
    b.actes[clef][QStringLiteral("clef")] = clef;
  }
  for (const QString& l : lignes("import/individus.csv")) {
    const QStringList c = l.split(QLatin1Char(';'));
    if (c.size() > 1) b.personnes[c[0]] = range(QStringLiteral("individus"), c, 0);
  }
  return b;
}

}  // namespace

Etat etat(const QString& dossier) {
  Etat r;
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    const QString relatif = chemin.mid(dossier.size());
    if (relatif.startsWith(QStringLiteral("basevide/"))) continue;  // the template, never written
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      Base& b = r[relatif];
      lit(db, QStringLiteral("actes"), b.actes);
      lit(db, QStringLiteral("individus"), b.personnes);
      Base& t = r[relatif + QStringLiteral("#travail")];
      lit(db, QStringLiteral("transactes"), t.actes);
      lit(db, QStringLiteral("transindividus"), t.personnes);
    }
    sqlite3_close_v2(db);
  }
  r[kImport] = lit_import(dossier);
  for (auto i = r.begin(); i != r.end();) {
    if (i->second.actes.empty() && i->second.personnes.empty()) {
      i = r.erase(i);
    } else {
      indexe(i->second);
      ++i;
    }
  }
  return r;
}

bool vide(const QString& v) { return v.isEmpty() || v == kNul; }

QString valeur(const Ligne& l, const QString& colonne) {
  const auto v = l.find(colonne);
  return v == l.end() || v->second == kNul ? QString() : v->second;
}

}  // namespace sans_perte
