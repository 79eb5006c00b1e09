// The record of what was written: the engine's hook before every row added, rewritten or deleted notes the
// row's key (its old and new values are at hand there, a deleted row's included), by level of units of work;
// a level done joins the one before, one undone is dropped, a COMMIT hands everything to the workspace.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <algorithm>
#include <cstring>

#include "interne.h"

namespace {

using donnees::Niveau;
using donnees::Releve;
using donnees::TableEcrite;

// Past this many rows of one table in one level, the table counts as written whole: a pass over a million rows
// keeps no key and compares no column.
constexpr qint64 kLimite = 20000;

void entiere(TableEcrite& t) {
  t.c.whole = true;
  t.c.inserted.clear();
  t.c.updated.clear();
  t.c.deleted.clear();
  t.colonnesLignes.clear();
  t.lignesPropres.clear();
  t.ajoutees.clear();
  t.retirees.clear();
  t.reecrites.clear();
}

void toutesColonnes(TableEcrite& t, size_t n) {
  if (t.colonnes.size() < n) t.colonnes.resize(n);
  std::fill(t.colonnes.begin(), t.colonnes.end(), true);
}

// Rows named by another row's key (a person by its act's) share their key: an addition and a deletion under one
// key may be two rows, told apart by their rowids.
bool partagee(const TableEcrite& t) { return t.propre >= 0; }

// The rows of key `k` rewritten in any column (rows of that key came, went, or were rewritten besides).
void quelconque(TableEcrite& t, const QString& k, size_t colonnes) {
  t.c.inserted.erase(k);
  t.c.deleted.erase(k);
  t.c.updated.insert(k);
  toutesColonnes(t, colonnes);
  t.colonnesLignes[k].assign(colonnes, true);
}

void ajoute(TableEcrite& t, const QString& k, qint64 rowid, size_t colonnes) {
  if (partagee(t)) t.ajoutees.insert(k, rowid);
  // Deleted then added again (or added beside rows of its key rewritten): rewritten, in any column.
  if (t.c.deleted.count(k) || (partagee(t) && t.c.updated.count(k)))
    quelconque(t, k, colonnes);
  else
    t.c.inserted.insert(k);
}

void retire(TableEcrite& t, const QString& k, qint64 rowid, size_t colonnes) {
  if (partagee(t)) {
    // A row the level added goes as if it never came.
    if (t.ajoutees.remove(k, rowid)) {
      if (!t.ajoutees.contains(k)) t.c.inserted.erase(k);
      return;
    }
    if (!t.retirees.contains(k, rowid)) t.retirees.insert(k, rowid);
    // A row that was there goes, while others came under its key.
    if (t.c.inserted.count(k)) return quelconque(t, k, colonnes);
  } else if (t.c.inserted.erase(k)) {
    return;
  }
  t.c.updated.erase(k);
  t.colonnesLignes.remove(k);
  t.c.deleted.insert(k);
}

// `changees`: the row's columns rewritten, by position.
void reecrit(TableEcrite& t, const QString& k, qint64 rowid, const std::vector<bool>& changees, size_t colonnes) {
  if (partagee(t)) {
    if (t.ajoutees.contains(k, rowid)) return;  // a row the level added: every column of it is new already
    if (!t.reecrites.contains(k, rowid)) t.reecrites.insert(k, rowid);
    // A row that was there, rewritten while others came under its key.
    if (t.c.inserted.count(k)) return quelconque(t, k, colonnes);
  } else if (t.c.inserted.count(k)) {
    return;
  }
  t.c.updated.insert(k);
  std::vector<bool>& l = t.colonnesLignes[k];
  if (l.size() < changees.size()) l.resize(changees.size());
  for (size_t i = 0; i < changees.size(); ++i)
    if (changees[i]) l[i] = true;
}

// The row `k` written, by its own key, in the columns `changees` (none: every one, a row added or deleted).
void propre(TableEcrite& t, const QString& k, const std::vector<bool>& changees, size_t colonnes) {
  std::vector<bool>& l = t.lignesPropres[k];
  if (l.size() < colonnes) l.resize(colonnes);
  for (size_t i = 0; i < colonnes; ++i)
    if (changees.empty() || (i < changees.size() && changees[i])) l[i] = true;
}

QString texte(sqlite3_value* v) {
  if (!v || sqlite3_value_type(v) == SQLITE_NULL) return QString();
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

bool memes(sqlite3_value* a, sqlite3_value* b) {
  const int t = sqlite3_value_type(a);
  if (t != sqlite3_value_type(b)) return false;
  switch (t) {
    case SQLITE_NULL:
      return true;
    case SQLITE_INTEGER:
      return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT:
      return sqlite3_value_double(a) == sqlite3_value_double(b);
    default: {
      const void* pa = t == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
      const void* pb = t == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
      const int n = sqlite3_value_bytes(a);
      return n == sqlite3_value_bytes(b) && (n == 0 || std::memcmp(pa, pb, size_t(n)) == 0);
    }
  }
}

QByteArray clePosition(const QByteArray& schema, const QString& table) {
  return schema + '.' + table.toLower().toUtf8();
}

// The table's record in the level, made on its first row.
TableEcrite* table(Database::Impl* r, Niveau& niv, const char* schema, const char* nom) {
  if (niv.dernier >= 0) {
    TableEcrite& t = niv.tables[size_t(niv.dernier)];
    if (std::strcmp(t.table.constData(), nom) == 0 && std::strcmp(t.schema.constData(), schema) == 0) return &t;
  }
  for (size_t i = 0; i < niv.tables.size(); ++i)
    if (niv.tables[i].table == nom && niv.tables[i].schema == schema) {
      niv.dernier = int(i);
      return &niv.tables[i];
    }
  QString chemin;
  for (Database::Impl* i : r->connexion())
    if (i->schema.toUtf8() == schema) chemin = i->chemin;
  if (chemin.isEmpty()) return nullptr;  // the temporary schema
  TableEcrite t;
  t.schema = schema;
  t.table = nom;
  t.chemin = chemin;
  t.c.table = QString::fromUtf8(nom);
  const Releve& rv = *r->releve;
  if (rv.colonnesCles.contains(t.c.table.toLower())) {
    t.cle = rv.positionsCles.value(clePosition(t.schema, t.c.table), -2);
    // A key column not found (a table made since, a load that prepares its own statements): no row named.
    if (t.cle < 0) entiere(t);
    if (rv.colonnesPropres.contains(t.c.table.toLower()))
      t.propre = rv.positionsPropres.value(clePosition(t.schema, t.c.table), -1);
  }
  niv.tables.push_back(std::move(t));
  niv.dernier = int(niv.tables.size() - 1);
  return &niv.tables.back();
}

// The description of `t`'s table as its file has it now (from the descriptions read already, which follow the
// file's schema); null when the table is gone.
std::shared_ptr<const donnees::TableInfo> description(Database::Impl* r, const TableEcrite& t) {
  for (Database::Impl* i : r->connexion()) {
    if (i->schema.toUtf8() != t.schema) continue;
    if (auto d = i->tables.value(t.c.table.toLower())) return d;
    try {
      return i->table(t.c.table);
    } catch (const DbError&) {
      return nullptr;
    }
  }
  return nullptr;
}

// The positions of `t`, noted in the columns of `t.info`, moved to where `apres` has the same columns; false when
// a column written (or the key's) is not in `apres`.
bool deplace(TableEcrite& t, const donnees::TableInfo& apres) {
  const donnees::TableInfo& avant = *t.info;
  const size_t n = avant.champs.size(), m = apres.champs.size();
  std::vector<int> vers(n);
  bool memes = n == m;
  for (size_t p = 0; p < n; ++p) {
    vers[p] = apres.position(avant.champs[p].name);
    memes = memes && vers[p] == int(p);
  }
  if (memes) return true;
  auto place = [&](std::vector<bool>& v) {
    // Every column (a row added or deleted, one deleted then added again) stays every column.
    if (v.size() >= n && std::all_of(v.begin(), v.end(), [](bool b) { return b; })) {
      v.assign(m, true);
      return true;
    }
    std::vector<bool> nv(m);
    for (size_t p = 0; p < v.size(); ++p) {
      if (!v[p]) continue;
      if (p >= n || vers[p] < 0) return false;
      nv[size_t(vers[p])] = true;
    }
    v = std::move(nv);
    return true;
  };
  auto position = [&](int& p) {
    if (p < 0) return true;
    p = size_t(p) < n ? vers[size_t(p)] : -1;
    return p >= 0;
  };
  if (!position(t.cle) || !position(t.propre) || !place(t.colonnes)) return false;
  for (auto l = t.colonnesLignes.begin(); l != t.colonnesLignes.end(); ++l)
    if (!place(l.value())) return false;
  for (auto l = t.lignesPropres.begin(); l != t.lignesPropres.end(); ++l)
    if (!place(l.value())) return false;
  return true;
}

// The table told written by the statement; noted once per statement: a pass writes many rows of one table.
void touchee(Releve& rv, TableEcrite& t) {
  if (t.notee == rv.instruction) return;
  bool connue = false;
  for (const auto& [fichier, nomTable] : rv.touchees) connue = connue || (nomTable == t.c.table && fichier == t.chemin);
  if (!connue) rv.touchees.emplace_back(t.chemin, t.c.table);
  t.notee = rv.instruction;
}

void avantEcriture(void* contexte, sqlite3* db, int op, const char* schema, const char* nom, sqlite3_int64 avantId,
                   sqlite3_int64 apresId) {
  if (std::strncmp(nom, "sqlite_", 7) == 0) return;
  auto* r = static_cast<Database::Impl*>(contexte);
  Releve& rv = *r->releve;
  const size_t n = size_t(std::max(r->profondeur, 0));
  if (rv.niveaux.size() <= n) rv.niveaux.resize(n + 1);
  TableEcrite* t = table(r, rv.niveaux[n], schema, nom);
  if (!t) return;
  touchee(rv, *t);
  if (t->c.whole) return;
  if (++t->lignes > kLimite) {
    entiere(*t);
    return;
  }
  const int colonnes = sqlite3_preupdate_count(db);
  if (t->colonnes.size() < size_t(colonnes)) t->colonnes.resize(size_t(colonnes));
  auto valeur = [&](int position, bool nouvelle) {
    sqlite3_value* v = nullptr;
    if (nouvelle)
      sqlite3_preupdate_new(db, position, &v);
    else
      sqlite3_preupdate_old(db, position, &v);
    return texte(v);
  };
  auto cle = [&](bool nouvelle) { return valeur(t->cle, nouvelle); };
  switch (op) {
    case SQLITE_INSERT:
      if (t->cle >= 0) ajoute(*t, cle(true), apresId, size_t(colonnes));
      if (t->propre >= 0) propre(*t, valeur(t->propre, true), {}, size_t(colonnes));
      break;
    case SQLITE_DELETE:
      if (t->cle >= 0) retire(*t, cle(false), avantId, size_t(colonnes));
      if (t->propre >= 0) propre(*t, valeur(t->propre, false), {}, size_t(colonnes));
      break;
    case SQLITE_UPDATE: {
      // A row written again as it stood is not rewritten. A row named by its key keeps its own columns, so
      // each of them is compared.
      const bool parLigne = t->cle >= 0;
      std::vector<bool> changees(parLigne ? size_t(colonnes) : 0);
      bool change = false;
      auto compare = [&](int i) {
        if (i < 0 || i >= colonnes || (!parLigne && change && t->colonnes[size_t(i)])) return;
        sqlite3_value *avant = nullptr, *apres = nullptr;
        if (sqlite3_preupdate_old(db, i, &avant) != SQLITE_OK || sqlite3_preupdate_new(db, i, &apres) != SQLITE_OK ||
            !memes(avant, apres)) {
          t->colonnes[size_t(i)] = true;
          change = true;
          if (parLigne) changees[size_t(i)] = true;
        }
      };
      // The statement's own rows: the engine copies each new value it is asked for, and only the columns its
      // SET names can differ. A trigger's writes are compared whole.
      const Releve::Affectees& a = rv.affectees;
      if (a.actives && sqlite3_preupdate_depth(db) == 0 && a.schema == schema &&
          a.table.compare(nom, Qt::CaseInsensitive) == 0) {
        for (int i : a.positions) compare(i);
      } else {
        for (int i = 0; i < colonnes; ++i) compare(i);
      }
      if (!parLigne || !change) break;
      if (t->propre >= 0) {
        const QString avant = valeur(t->propre, false), apres = valeur(t->propre, true);
        propre(*t, avant, avant == apres ? changees : std::vector<bool>(), size_t(colonnes));
        if (avant != apres) propre(*t, apres, {}, size_t(colonnes));
      }
      const QString ancienne = cle(false), nouvelle = cle(true);
      if (ancienne == nouvelle && avantId == apresId) {
        reecrit(*t, nouvelle, apresId, changees, size_t(colonnes));
      } else {
        retire(*t, ancienne, avantId, size_t(colonnes));
        ajoute(*t, nouvelle, apresId, size_t(colonnes));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

namespace donnees {

void Niveau::fusionne(const Niveau& apres) {
  for (const TableEcrite& b : apres.tables) {
    TableEcrite* a = nullptr;
    for (TableEcrite& t : tables)
      if (t.table == b.table && t.schema == b.schema) a = &t;
    if (!a) {
      tables.push_back(b);
      continue;
    }
    a->lignes += b.lignes;
    const size_t n = std::max(a->colonnes.size(), b.colonnes.size());
    a->colonnes.resize(n);
    for (size_t i = 0; i < b.colonnes.size(); ++i)
      if (b.colonnes[i]) a->colonnes[i] = true;
    if (a->c.whole || b.c.whole || a->lignes > kLimite) {
      entiere(*a);
      continue;
    }
    if (partagee(b)) {
      // Row by row: a row the outer level added may be one this level deleted or rewritten.
      for (auto l = b.retirees.cbegin(); l != b.retirees.cend(); ++l) retire(*a, l.key(), l.value(), n);
      for (auto l = b.ajoutees.cbegin(); l != b.ajoutees.cend(); ++l) ajoute(*a, l.key(), l.value(), n);
      for (auto l = b.reecrites.cbegin(); l != b.reecrites.cend(); ++l)
        if (b.c.updated.count(l.key())) reecrit(*a, l.key(), l.value(), b.colonnesLignes.value(l.key()), n);
    } else {
      for (const QString& k : b.c.deleted) retire(*a, k, -1, n);
      for (const QString& k : b.c.inserted) ajoute(*a, k, -1, n);
      for (const QString& k : b.c.updated) reecrit(*a, k, -1, b.colonnesLignes.value(k), n);
    }
    for (auto l = b.lignesPropres.cbegin(); l != b.lignesPropres.cend(); ++l) {
      std::vector<bool>& p = a->lignesPropres[l.key()];
      if (p.size() < l.value().size()) p.resize(l.value().size());
      for (size_t i = 0; i < l.value().size(); ++i)
        if (l.value()[i]) p[i] = true;
    }
  }
  dernier = -1;
}

}  // namespace donnees

// ---------------------------------------------------------------------------------------------------------------
// Impl

void Database::Impl::installeReleve() {
  releve = std::make_unique<donnees::Releve>();
  sqlite3_preupdate_hook(db, avantEcriture, this);
}

void Database::Impl::noteEntiere(const QString& nom) {
  Impl* r = racine;
  if (!r->releve) return;
  Releve& rv = *r->releve;
  const size_t n = size_t(std::max(r->profondeur, 0));
  if (rv.niveaux.size() <= n) rv.niveaux.resize(n + 1);
  const QByteArray s = schema.toUtf8(), t = nom.toUtf8();
  TableEcrite* e = ::table(r, rv.niveaux[n], s.constData(), t.constData());
  if (!e) return;
  touchee(rv, *e);
  entiere(*e);
}

void Database::Impl::annuleInstructions(quint64 depuis) {
  Releve& rv = *racine->releve;
  const size_t n = size_t(std::max(racine->profondeur, 0));
  if (n >= rv.niveaux.size()) return;
  // Which rows stand as before is not known: any of them may have changed.
  for (TableEcrite& t : rv.niveaux[n].tables)
    if (t.notee != ~quint64(0) && t.notee >= depuis) entiere(t);
}

void Database::Impl::oublieEcrite(const QString& nom) {
  Releve& rv = *racine->releve;
  const QByteArray s = schema.toUtf8(), t = nom.toUtf8();
  for (donnees::Niveau& n : rv.niveaux) {
    std::erase_if(n.tables, [&](const TableEcrite& e) { return e.schema == s && e.table == t; });
    n.dernier = -1;
  }
}

void Database::Impl::resoudCles() {
  donnees::Releve& rv = *racine->releve;
  rv.clesAJour = true;
  rv.positionsCles.clear();
  rv.positionsPropres.clear();
  if (rv.colonnesCles.isEmpty()) return;
  // A failure here leaves the keys unknown (their tables then count as written whole), never the statement.
  try {
    for (Impl* i : racine->connexion())
      for (auto it = rv.colonnesCles.constBegin(); it != rv.colonnesCles.constEnd(); ++it) {
        if (!i->self->hasTable(it.key())) continue;
        rv.positionsCles.insert(clePosition(i->schema.toUtf8(), it.key()), i->table(it.key())->position(it.value()));
        if (const auto p = rv.colonnesPropres.constFind(it.key()); p != rv.colonnesPropres.constEnd())
          rv.positionsPropres.insert(clePosition(i->schema.toUtf8(), it.key()), i->table(it.key())->position(*p));
      }
  } catch (const DbError&) {
  }
}

void Database::Impl::decritReleve() {
  for (donnees::Niveau& n : racine->releve->niveaux)
    for (TableEcrite& t : n.tables)
      if (!t.info && !t.c.whole) t.info = description(racine, t);
}

void Database::Impl::aligneReleve() {
  Releve& rv = *racine->releve;
  rv.alignees = rv.schemas;
  for (donnees::Niveau& n : rv.niveaux)
    for (TableEcrite& t : n.tables) {
      if (t.c.whole) continue;
      auto apres = description(racine, t);
      // Without the columns it was noted in, or with one of them gone, any row may have changed.
      if (!t.info || !apres || !deplace(t, *apres)) entiere(t);
      t.info = std::move(apres);
    }
}

void Database::Impl::finInstruction() {
  donnees::Releve& rv = *racine->releve;
  if (!rv.touchees.empty()) {
    decritReleve();
    const auto touchees = std::move(rv.touchees);
    rv.touchees.clear();
    ++rv.instruction;
    if (rv.ecrite)
      for (const auto& [chemin, table] : touchees) rv.ecrite(chemin, table);
  }
  if (racine->profondeur == 0 && sqlite3_get_autocommit(db) && !rv.niveaux.empty() && !rv.niveaux[0].tables.empty())
    racine->publieReleve();
}

void Database::Impl::publieReleve() {
  donnees::Releve& rv = *racine->releve;
  if (rv.niveaux.empty()) return;
  donnees::Niveau tout = std::move(rv.niveaux[0]);
  for (size_t n = 1; n < rv.niveaux.size(); ++n) tout.fusionne(rv.niveaux[n]);
  for (donnees::Niveau& n : rv.niveaux) n = donnees::Niveau();
  if (tout.tables.empty()) return;
  Changes c;
  for (donnees::TableEcrite& t : tout.tables) {
    FileChanges* f = nullptr;
    for (FileChanges& x : c.files)
      if (x.path == t.chemin) f = &x;
    if (!f) {
      c.files.push_back({t.chemin, {}});
      f = &c.files.back();
    }
    // The columns named as the description they were noted in names them.
    if (!t.c.whole) {
      const std::shared_ptr<const donnees::TableInfo> info = t.info ? t.info : description(racine, t);
      const auto nom = [&info](size_t p) {
        return info && p < info->champs.size() ? info->champs[p].name.toLower() : QStringLiteral("#%1").arg(p);
      };
      for (size_t p = 0; p < t.colonnes.size(); ++p)
        if (t.colonnes[p]) t.c.columns.insert(nom(p));
      for (auto l = t.colonnesLignes.cbegin(); l != t.colonnesLignes.cend(); ++l) {
        if (!t.c.updated.count(l.key())) continue;
        std::set<QString>& noms = t.c.rowColumns[l.key()];
        for (size_t p = 0; p < l.value().size(); ++p)
          if (l.value()[p]) noms.insert(nom(p));
      }
      for (auto l = t.lignesPropres.cbegin(); l != t.lignesPropres.cend(); ++l) {
        std::set<QString>& noms = t.c.ownRows[l.key()];
        if (std::all_of(l.value().begin(), l.value().end(), [](bool b) { return b; })) {
          noms.insert(QStringLiteral("*"));
          continue;
        }
        for (size_t p = 0; p < l.value().size(); ++p)
          if (l.value()[p]) noms.insert(nom(p));
      }
    }
    f->tables.push_back(std::move(t.c));
  }
  if (rv.publie) rv.publie(c);
}

void Database::Impl::annuleReleve(int depuis) {
  donnees::Releve& rv = *racine->releve;
  rv.touchees.clear();
  ++rv.instruction;
  std::vector<std::pair<QString, QString>> annulees;
  for (size_t n = size_t(std::max(depuis, 0)); n < rv.niveaux.size(); ++n) {
    for (const donnees::TableEcrite& t : rv.niveaux[n].tables) annulees.emplace_back(t.chemin, t.c.table);
    rv.niveaux[n] = donnees::Niveau();
  }
  // What reads the rows as they stand reads them again.
  if (rv.ecrite)
    for (const auto& [chemin, table] : annulees) rv.ecrite(chemin, table);
}

void Database::Impl::relacheNiveau(int niveau) {
  donnees::Releve& rv = *racine->releve;
  if (niveau <= 0 || size_t(niveau) >= rv.niveaux.size()) return;
  rv.niveaux[size_t(niveau) - 1].fusionne(rv.niveaux[size_t(niveau)]);
  rv.niveaux[size_t(niveau)] = donnees::Niveau();
}

// ---------------------------------------------------------------------------------------------------------------
// Changes

const TableChanges* FileChanges::table(const QString& name) const {
  for (const TableChanges& t : tables)
    if (t.table.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

bool TableChanges::rewrote(const QString& key, const QString& column) const {
  if (whole || deleted.count(key)) return true;
  const auto l = rowColumns.find(key);
  if (l == rowColumns.end()) return false;
  return l->second.count(column.toLower()) != 0 || l->second.count(QStringLiteral("*")) != 0;
}

bool TableChanges::ownRewrote(const QString& key, const QString& column) const {
  if (whole) return true;
  const auto l = ownRows.find(key);
  if (l == ownRows.end()) return false;
  return l->second.count(QStringLiteral("*")) != 0 || l->second.count(column.toLower()) != 0;
}

const FileChanges* Changes::file(const QString& path) const {
  for (const FileChanges& f : files)
    if (f.path.compare(path, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

const TableChanges* Changes::table(const QString& path, const QString& name) const {
  const FileChanges* f = file(path);
  return f ? f->table(name) : nullptr;
}

void Changes::merge(const Changes& later) {
  for (const FileChanges& lf : later.files) {
    FileChanges* f = nullptr;
    for (FileChanges& x : files)
      if (x.path.compare(lf.path, Qt::CaseInsensitive) == 0) f = &x;
    if (!f) {
      files.push_back(lf);
      continue;
    }
    for (const TableChanges& lt : lf.tables) {
      TableChanges* t = nullptr;
      for (TableChanges& x : f->tables)
        if (x.table.compare(lt.table, Qt::CaseInsensitive) == 0) t = &x;
      if (!t) {
        f->tables.push_back(lt);
        continue;
      }
      t->columns.insert(lt.columns.begin(), lt.columns.end());
      if (t->whole || lt.whole) {
        t->whole = true;
        t->inserted.clear();
        t->updated.clear();
        t->deleted.clear();
        t->rowColumns.clear();
        t->ownRows.clear();
        continue;
      }
      // Rows named by another row's key (they are named by their own too): an addition and a deletion under one
      // key may be two rows, so that neither undoes the other.
      const bool partagees = !t->ownRows.empty() || !lt.ownRows.empty();
      const auto quelconque = [t](const QString& k) {
        t->inserted.erase(k);
        t->deleted.erase(k);
        t->updated.insert(k);
        t->rowColumns[k] = {QStringLiteral("*")};
      };
      for (const auto& [k, c] : lt.ownRows) {
        std::set<QString>& a = t->ownRows[k];
        if (a.count(QStringLiteral("*"))) continue;
        if (c.count(QStringLiteral("*")))
          a = {QStringLiteral("*")};
        else
          a.insert(c.begin(), c.end());
      }
      for (const QString& k : lt.deleted) {
        if (partagees && t->inserted.count(k)) {
          quelconque(k);
          continue;
        }
        if (t->inserted.erase(k)) continue;
        t->updated.erase(k);
        t->rowColumns.erase(k);
        t->deleted.insert(k);
      }
      // Deleted then added again: any column may differ.
      for (const QString& k : lt.inserted) {
        if (t->deleted.count(k) || (partagees && t->updated.count(k)))
          quelconque(k);
        else
          t->inserted.insert(k);
      }
      for (const QString& k : lt.updated) {
        if (partagees && t->inserted.count(k)) {
          quelconque(k);
          continue;
        }
        if (t->inserted.count(k)) continue;
        t->updated.insert(k);
        const auto c = lt.rowColumns.find(k);
        if (c != lt.rowColumns.end())
          t->rowColumns[k].insert(c->second.begin(), c->second.end());
        else
          t->rowColumns[k].insert(QStringLiteral("*"));
      }
    }
  }
}
