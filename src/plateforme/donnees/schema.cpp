// The schema of a base: its tables and their columns and indexes as the program sees them, their changes
// (each one step, all or nothing), and the tables of counts kept by triggers.
#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

#include "interne.h"

using namespace donnees;

namespace {

FieldType typeDeclare(const QString& declare, int& taille) {
  const QString t = declare.trimmed().toUpper();
  taille = 0;
  const qsizetype p = t.indexOf(QLatin1Char('('));
  const QString base = (p >= 0 ? t.left(p) : t).trimmed();
  if (p >= 0) taille = t.mid(p + 1, t.indexOf(QLatin1Char(')')) - p - 1).toInt();
  auto parmi = [&](std::initializer_list<const char*> l) {
    for (const char* x : l)
      if (base == QLatin1String(x)) return true;
    return false;
  };
  if (parmi({"VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "CHARACTER", "TEXT", "STRING"}) && taille > 0)
    return FieldType::Text;
  taille = 0;
  if (parmi({"LONG", "INTEGER", "INT", "SMALLINT", "SHORT", "BYTE", "COUNTER", "AUTOINCREMENT", "BIGINT"}))
    return FieldType::Long;
  if (parmi({"DOUBLE", "REAL", "FLOAT", "SINGLE", "CURRENCY", "NUMERIC", "DECIMAL", "NUMBER"}))
    return FieldType::Double;
  if (parmi({"BIT", "BOOLEAN", "YESNO", "LOGICAL"})) return FieldType::Boolean;
  if (parmi({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) return FieldType::DateTime;
  return FieldType::Memo;
}

// Declared types keep their Jet names; memos are LONGTEXT (Jet's other name for MEMO) so that SQLite gives
// them text affinity and keeps "007" as written.
QString sqlType(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Text:
      return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo:
      return QStringLiteral("LONGTEXT COLLATE NOCASE");
    case FieldType::Long:
      return QStringLiteral("LONG");
    case FieldType::Double:
      return QStringLiteral("DOUBLE");
    case FieldType::Boolean:
      return QStringLiteral("BIT");
    case FieldType::DateTime:
      return QStringLiteral("DATETIME");
  }
  return QString();
}

}  // namespace

void Database::Impl::schemaChange() {
  tables.clear();
  ++generationSchema;
  // This program's own change: the descriptions follow whatever the file says next.
  cookie = -1;
  cookieLu = false;
  if (racine->releve) {
    racine->releve->clesAJour = false;
    ++racine->releve->schemas;
  }
}

namespace {

// The file's schema cookie, read through the engine (-1 when it cannot be read). Its statement stays prepared in
// the cache, apart from `prepare`, which asks for this. A file another program holds is said busy at once: the
// statement to come would wait for it as long again.
qint64 lisCookie(Database::Impl* d) {
  const QByteArray sql = "PRAGMA " + d->qualifie() + "schema_version";
  const std::string_view cle(sql.constData(), size_t(sql.size()));
  auto it = d->cache.find(cle);
  if (it == d->cache.end()) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(d->db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
        SQLITE_OK) {
      sqlite3_finalize(s);
      return -1;
    }
    it = d->cache.emplace(std::string(cle), EntreeCache{s, false}).first;
  }
  sqlite3_stmt* s = it->second.s;
  const int rc = sqlite3_step(s);
  const qint64 c = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_reset(s);
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) erreurSql(d, rc);
  return c;
}

// The statements prepared on the connection: those prepared before another program changed a schema tell the
// columns as they stood until they run again (the engine prepares them anew only then).
void oublieInstructions(Database::Impl* r) {
  for (Database::Impl* i : r->connexion())
    for (auto it = i->cache.begin(); it != i->cache.end();) {
      if (it->second.occupe) {
        ++it;
        continue;
      }
      sqlite3_finalize(it->second.s);
      it = i->cache.erase(it);
    }
}

}  // namespace

void Database::Impl::verifieSchemas() {
  Impl* r = racine;
  if (r->verifiantSchemas || !r->db) return;
  r->verifiantSchemas = true;
  struct Fin {
    bool& b;
    ~Fin() { b = false; }
  } fin{r->verifiantSchemas};
  auto verifie = [r](Impl* i) {
    if (i->nomSchema.isEmpty()) i->nomSchema = i->schema.toUtf8();
    if (i->cookieLu && sqlite3_txn_state(r->db, i->nomSchema.constData()) != SQLITE_TXN_NONE) return;
    const qint64 c = lisCookie(i);
    if (c < 0) return;
    if (i->cookie >= 0 && c != i->cookie) {
      i->schemaChange();
      oublieInstructions(r);
    }
    i->cookie = c;
    i->cookieLu = sqlite3_txn_state(r->db, i->nomSchema.constData()) != SQLITE_TXN_NONE;
  };
  verifie(r);
  for (auto& w : r->attachees)
    if (auto p = w.lock(); p && p->isOpen()) verifie(p->impl());
  // The positions the open levels noted follow the descriptions (a schema changed by this program too).
  if (r->releve && r->releve->alignees != r->releve->schemas) r->aligneReleve();
}

std::shared_ptr<const TableInfo> Database::Impl::table(const QString& nom) {
  verifieOuvert();
  racine->verifieSchemas();
  const QString cle = nom.toLower();
  auto it = tables.constFind(cle);
  if (it != tables.constEnd()) return *it;
  auto info = std::make_shared<TableInfo>();
  {
    Requete q =
        prepare("SELECT name FROM " + prefixe + "sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    q.lie(1, Value(nom));
    if (!q.pas())
      throw DbError(DbError::Kind::NotFound,
                    QStringLiteral("La table « %1 » est introuvable dans la base « %2 ».").arg(nom, chemin));
    info->nom = q.colonne(0).toString();
    info->sql = nomSql(info->nom);
  }
  {
    Requete q = prepare("SELECT name, type, \"notnull\" AND dflt_value IS NULL FROM pragma_table_info(?1, ?2)");
    q.lie(1, Value(info->nom));
    q.lie(2, Value(schema));
    while (q.pas()) {
      FieldDef f;
      f.name = q.colonne(0).toString();
      f.type = typeDeclare(q.colonne(1).toString(), f.size);
      f.required = q.colonne(2).toLong() != 0;
      info->positions.insert(f.name.toLower(), int(info->champs.size()));
      info->champs.push_back(f);
    }
  }
  {
    Requete q = prepare("SELECT m.name, l.\"unique\" FROM " + prefixe +
                        "sqlite_master m JOIN pragma_index_list(?1, ?2) l ON l.name = "
                        "m.name WHERE m.type = 'index' AND l.origin = 'c' ORDER BY m.rowid");
    q.lie(1, Value(info->nom));
    q.lie(2, Value(schema));
    while (q.pas()) {
      IndexInfo ix;
      ix.nomStocke = q.colonne(0).toString();
      ix.def.unique = q.colonne(1).toLong() != 0;
      const QString prefixe = info->nom + QLatin1Char('.');
      ix.def.name =
          ix.nomStocke.startsWith(prefixe, Qt::CaseInsensitive) ? ix.nomStocke.mid(prefixe.size()) : ix.nomStocke;
      info->index.push_back(ix);
    }
  }
  for (IndexInfo& ix : info->index) {
    Requete q = prepare("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno");
    q.lie(1, Value(ix.nomStocke));
    q.lie(2, Value(schema));
    while (q.pas()) ix.def.fields << q.colonne(0).toString();
  }
  tables.insert(cle, info);
  return info;
}

QStringList Database::tables() {
  QStringList r;
  Requete q = d_->prepare("SELECT name FROM " + d_->prefixe +
                          "sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                          "ORDER BY rowid");
  while (q.pas()) r << q.colonne(0).toString();
  return r;
}

bool Database::hasTable(const QString& table) {
  Requete q =
      d_->prepare("SELECT 1 FROM " + d_->prefixe + "sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
  q.lie(1, Value(table));
  return q.pas();
}

std::vector<FieldDef> Database::fields(const QString& table) { return d_->table(table)->champs; }

namespace {

void verifieNom(const QString& nom) {
  if (nom.trimmed().isEmpty())
    throw DbError(DbError::Kind::Sql, QStringLiteral("Un nom de champ ou d'index est vide."));
}

// Runs a schema change as one step: all or nothing, inside or outside a unit of work.
template <class F>
void etape(Database::Impl* d, F f) {
  d->verifieNonPerdue();
  // In a unit that has read the file, the write lock is taken first: asked by the change itself, it would meet
  // another program's commit half-way, each waiting for the other.
  if (!d->temporaire()) d->racine->self->holdForWriting();
  d->exec("SAVEPOINT lv_schema");
  const quint64 depuis = d->racine->releve->instruction;
  try {
    f();
  } catch (...) {
    sqlite3_exec(d->db, "ROLLBACK TO lv_schema; RELEASE lv_schema", nullptr, nullptr, nullptr);
    d->racine->annuleInstructions(depuis);
    d->schemaChange();
    throw;
  }
  d->exec("RELEASE lv_schema");
  d->schemaChange();
}

void lance(Database::Impl* d, const QString& sql) {
  Requete q = d->prepare(sql.toUtf8());
  while (q.pas()) {
  }
}

}  // namespace

void Database::addField(const QString& table, const FieldDef& f) {
  verifieNom(f.name);
  auto t = d_->table(table);
  if (t->position(f.name) >= 0)
    throw DbError(DbError::Kind::Sql,
                  QStringLiteral("Le champ « %1 » existe déjà dans la table « %2 ».").arg(f.name, t->nom));
  etape(d_.get(), [&] {
    lance(d_.get(),
          QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(QString::fromUtf8(t->sql), quote(f.name), sqlType(f)));
  });
}

void Database::dropField(const QString& table, const QString& field) {
  auto t = d_->table(table);
  const int p = t->position(field);
  if (p < 0)
    throw DbError(DbError::Kind::NotFound,
                  QStringLiteral("Le champ « %1 » est introuvable dans la table « %2 ».").arg(field, t->nom));
  for (const IndexInfo& ix : t->index)
    for (const QString& c : ix.def.fields)
      if (c.compare(field, Qt::CaseInsensitive) == 0)
        throw DbError(DbError::Kind::Sql,
                      QStringLiteral("Le champ « %1 » fait partie de l'index « %2 » : supprimez d'abord l'index.")
                          .arg(field, ix.def.name));
  etape(d_.get(), [&] {
    lance(d_.get(),
          QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QString::fromUtf8(t->sql), quote(t->champs[p].name)));
  });
}

namespace {

// The table made anew with `champs` (in that order, their types), as one step: its rows with their rowids,
// each column by its name (a column `champs` lacks dropped, one the table lacks left Null), then the indexes
// and triggers as they were (dropping the table drops them), those that name a column dropped left out.
void reconstruit(Database::Impl* d, const TableInfo& t, const std::vector<FieldDef>& champs) {
  std::vector<QString> indexSql;
  {
    Requete q = d->prepare("SELECT sql FROM " + d->prefixe +
                           "sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ?1 AND sql IS NOT NULL "
                           "ORDER BY rowid");
    q.lie(1, Value(t.nom));
    while (q.pas()) indexSql.push_back(q.colonne(0).toString());
  }
  etape(d, [&] {
    const QString tmp = t.nom + QStringLiteral("__lv_reconstruction");
    QStringList defs, noms;
    for (const FieldDef& f : champs) {
      defs << quote(f.name) + QLatin1Char(' ') + sqlType(f);
      if (t.position(f.name) >= 0) noms << quote(f.name);
    }
    lance(d, QStringLiteral("CREATE TABLE %1 (%2)").arg(quote(tmp), defs.join(QStringLiteral(", "))));
    lance(d, QStringLiteral("INSERT INTO %1 (rowid%2) SELECT rowid%2 FROM %3")
                 .arg(quote(tmp), noms.isEmpty() ? QString() : QStringLiteral(", ") + noms.join(QStringLiteral(", ")),
                      quote(t.nom)));
    lance(d, QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(d->qualifie()) + quote(t.nom)));
    lance(d, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quote(tmp), quote(t.nom)));
    d->oublieEcrite(tmp);  // the same rows, in the table made anew
    for (const QString& s : indexSql) {
      d->exec("SAVEPOINT lv_index");
      try {
        lance(d, s);
      } catch (const DbError&) {
        sqlite3_exec(d->db, "ROLLBACK TO lv_index", nullptr, nullptr, nullptr);
      }
      d->exec("RELEASE lv_index");
    }
  });
}

}  // namespace

void Database::widenText(const QString& table, const QString& field, int size) {
  auto t = d_->table(table);
  const int p = t->position(field);
  if (p < 0)
    throw DbError(DbError::Kind::NotFound,
                  QStringLiteral("Le champ « %1 » est introuvable dans la table « %2 ».").arg(field, t->nom));
  if (t->champs[p].type != FieldType::Text || size <= 0)
    throw DbError(DbError::Kind::TypeMismatch, QStringLiteral("Le champ « %1 » n'est pas un texte.").arg(field));
  if (isAttached())
    throw DbError(DbError::Kind::NotUpdatable,
                  QStringLiteral("Le champ « %1 » ne s'élargit pas dans une base attachée.").arg(field));
  if (size < t->champs[p].size) {
    Requete q = d_->prepare(QStringLiteral("SELECT max(length(%1)) FROM %2")
                                .arg(quote(t->champs[p].name), QString::fromUtf8(t->sql))
                                .toUtf8());
    if (q.pas() && q.colonne(0).toLong() > size)
      throw DbError(
          DbError::Kind::TooLong,
          QStringLiteral("Le champ « %1 » contient des textes de plus de %2 caractères.").arg(field).arg(size));
  }
  std::vector<FieldDef> champs = t->champs;
  champs[size_t(p)].size = size;
  reconstruit(d_.get(), *t, champs);
}

void Database::rebuildTable(const QString& table, const std::vector<FieldDef>& fields) {
  if (isAttached())
    throw DbError(DbError::Kind::NotUpdatable,
                  QStringLiteral("La table « %1 » ne se refait pas dans une base attachée.").arg(table));
  for (const FieldDef& f : fields) verifieNom(f.name);
  reconstruit(d_.get(), *d_->table(table), fields);
}

std::vector<IndexDef> Database::indexes(const QString& table) {
  std::vector<IndexDef> r;
  for (const IndexInfo& ix : d_->table(table)->index) r.push_back(ix.def);
  return r;
}

void Database::createIndex(const QString& table, const IndexDef& idx) {
  verifieNom(idx.name);
  auto t = d_->table(table);
  for (const IndexInfo& ix : t->index)
    if (ix.def.name.compare(idx.name, Qt::CaseInsensitive) == 0)
      throw DbError(DbError::Kind::Sql,
                    QStringLiteral("L'index « %1 » existe déjà sur la table « %2 ».").arg(idx.name, t->nom));
  QStringList cols;
  for (const QString& c : idx.fields) {
    const int p = t->position(c);
    if (p < 0)
      throw DbError(DbError::Kind::NotFound,
                    QStringLiteral("Le champ « %1 » est introuvable dans la table « %2 ».").arg(c, t->nom));
    cols << quote(t->champs[p].name);
  }
  etape(d_.get(), [&] {
    lance(d_.get(), QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(),
                             QString::fromUtf8(d_->prefixe) + quote(t->nom + QLatin1Char('.') + idx.name),
                             quote(t->nom), cols.join(QStringLiteral(", "))));
  });
}

void Database::dropIndex(const QString& table, const QString& name) {
  auto t = d_->table(table);
  for (const IndexInfo& ix : t->index)
    if (ix.def.name.compare(name, Qt::CaseInsensitive) == 0) {
      etape(d_.get(), [&] {
        lance(d_.get(), QStringLiteral("DROP INDEX %1").arg(QString::fromUtf8(d_->qualifie()) + quote(ix.nomStocke)));
      });
      return;
    }
  throw DbError(DbError::Kind::NotFound,
                QStringLiteral("L'index « %1 » est introuvable sur la table « %2 ».").arg(name, t->nom));
}

void Database::createTable(const QString& table, const std::vector<FieldDef>& fields) {
  verifieNom(table);
  if (hasTable(table)) throw DbError(DbError::Kind::Sql, QStringLiteral("La table « %1 » existe déjà.").arg(table));
  QStringList defs;
  for (const FieldDef& f : fields) {
    verifieNom(f.name);
    defs << quote(f.name) + QLatin1Char(' ') + sqlType(f);
  }
  etape(d_.get(), [&] {
    lance(d_.get(), QStringLiteral("CREATE TABLE %1 (%2)")
                        .arg(QString::fromUtf8(d_->nomSql(table)), defs.join(QStringLiteral(", "))));
  });
}

namespace {

// The triggers that keep a table of counts.
std::array<QString, 3> declencheursDesComptes(const QString& counts) {
  return {counts + QStringLiteral("_ajout"), counts + QStringLiteral("_retrait"), counts + QStringLiteral("_change")};
}

// One object that keeps a table of counts, as the engine stores its statement: "CREATE <KIND> <name>" and
// what follows, without the schema of an attached file.
struct ObjetDesComptes {
  const char* type;  // as sqlite_master names it
  QString nom;
  QString suite;
  QString stocke() const {
    return QStringLiteral("CREATE ") + QString::fromLatin1(type).toUpper() + QLatin1Char(' ') + quote(nom) + suite;
  }
  QString cree(const QByteArray& prefixe) const {
    return QStringLiteral("CREATE ") + QString::fromLatin1(type).toUpper() + QLatin1Char(' ') +
           QString::fromUtf8(prefixe) + quote(nom) + suite;
  }
};

// The table of counts, its index, then its triggers, for the column `colonne` of `table` (names as stored).
std::array<ObjetDesComptes, 5> objetsDesComptes(const QString& table, const QString& colonne, const QString& counts) {
  const QString c = quote(colonne), tb = quote(table), n = quote(counts);
  const std::array<QString, 3> declencheurs = declencheursDesComptes(counts);
  // The counts follow every row written, whatever writes it; a value leaving its last row leaves
  // the table, so that it lists what the rows hold.
  // No upsert nor conflict clause: any version of the engine reads the file's schema, and the
  // conflict clause of the statement that fires a trigger (INSERT OR REPLACE) would override one.
  const QString ajoute =
      QStringLiteral(
          "INSERT INTO %1 (valeur, nombre) SELECT new.%2, 0 WHERE new.%2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
          "%1 WHERE valeur = new.%2); UPDATE %1 SET nombre = nombre + 1 WHERE valeur = new.%2;")
          .arg(n, c);
  const QString retire = QStringLiteral(
                             "UPDATE %1 SET nombre = nombre - 1 WHERE valeur = old.%2; DELETE FROM %1 WHERE valeur = "
                             "old.%2 AND nombre <= 0;")
                             .arg(n, c);
  return {
      ObjetDesComptes{
          "table", counts,
          QStringLiteral(" (valeur VARCHAR(255) COLLATE BINARY NOT NULL PRIMARY KEY, nombre LONG NOT NULL)")},
      // The values in the column's own order with their counts: grouping them as the column compares
      // reads this index alone.
      ObjetDesComptes{"index", counts + QStringLiteral("_groupes"),
                      QStringLiteral(" ON %1 (valeur COLLATE NOCASE, nombre)").arg(n)},
      ObjetDesComptes{"trigger", declencheurs[0], QStringLiteral(" AFTER INSERT ON %1 BEGIN %2 END").arg(tb, ajoute)},
      ObjetDesComptes{"trigger", declencheurs[1], QStringLiteral(" AFTER DELETE ON %1 BEGIN %2 END").arg(tb, retire)},
      // Compared in binary: a value changing only its capitals moves to another row of counts.
      ObjetDesComptes{
          "trigger", declencheurs[2],
          QStringLiteral(" AFTER UPDATE OF %1 ON %2 WHEN old.%1 IS NOT new.%1 COLLATE BINARY BEGIN %3 %4 END")
              .arg(c, tb, retire, ajoute)},
  };
}

// The table and the stored name of the column whose values are counted.
std::pair<std::shared_ptr<const TableInfo>, QString> colonneComptee(Database::Impl* d, const QString& table,
                                                                    const QString& column, const QString& counts) {
  verifieNom(counts);
  auto t = d->table(table);
  const int p = t->position(column);
  if (p < 0)
    throw DbError(DbError::Kind::NotFound,
                  QStringLiteral("Le champ « %1 » est introuvable dans la table « %2 ».").arg(column, t->nom));
  return {t, t->champs[p].name};
}

// The rows of `colonne` counted by value into the empty table `counts`, in the order of their values as
// bytes, as a GROUP BY of the column compared in binary would write them. Counted in one walk, without
// the engine's sort: that sort of a million values takes as much memory as the page cache of a pass
// (a base's surnames are a few tens of thousands). False, nothing written, when a value is not a text
// of a UTF-8 file: the engine groups those.
bool compteTextes(Database::Impl* d, const QByteArray& counts, const QByteArray& colonne, const QByteArray& table) {
  {
    Requete q = d->prepare("PRAGMA " + d->prefixe + "encoding");
    if (!q.pas() || q.colonne(0).toString() != QLatin1String("UTF-8")) return false;
  }
  QHash<QByteArray, qint64> nombres;
  {
    Requete q = d->prepare("SELECT " + colonne + " FROM " + table + " WHERE " + colonne + " IS NOT NULL");
    // Read from the column's index, the rows come in its order: a value mostly follows itself.
    QByteArray dernier;
    qint64* compte = nullptr;
    while (q.pas()) {
      if (sqlite3_column_type(q.get(), 0) != SQLITE_TEXT) return false;
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
      const QByteArrayView v(t, sqlite3_column_bytes(q.get(), 0));
      if (!compte || v != dernier) {
        dernier = v.toByteArray();
        compte = &nombres[dernier];
      }
      ++*compte;
    }
  }
  std::vector<const QByteArray*> valeurs;
  valeurs.reserve(size_t(nombres.size()));
  for (auto it = nombres.cbegin(); it != nombres.cend(); ++it) valeurs.push_back(&it.key());
  std::sort(valeurs.begin(), valeurs.end(), [](const QByteArray* a, const QByteArray* b) { return *a < *b; });
  Requete q = d->prepare("INSERT INTO " + d->prefixe + counts + " (valeur, nombre) VALUES (?1, ?2)");
  for (const QByteArray* v : valeurs) {
    sqlite3_bind_text(q.get(), 1, v->constData(), int(v->size()), SQLITE_STATIC);
    sqlite3_bind_int64(q.get(), 2, nombres.value(*v));
    q.pas();
    sqlite3_reset(q.get());
  }
  sqlite3_clear_bindings(q.get());
  return true;
}

}  // namespace

bool Database::valueCountsRight(const QString& table, const QString& column, const QString& counts, CountsCheck check) {
  const auto [t, colonne] = colonneComptee(d_.get(), table, column, counts);
  for (const ObjetDesComptes& o : objetsDesComptes(t->nom, colonne, counts)) {
    Requete q =
        d_->prepare("SELECT sql FROM " + d_->prefixe + "sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE");
    q.lie(1, Value(QString::fromLatin1(o.type)));
    q.lie(2, Value(o.nom));
    if (!q.pas()) return false;
    // Another text under the same name (a table of another shape, a trigger replaced) keeps nothing right.
    if (check != CountsCheck::Present && q.colonne(0).toString() != o.stocke()) return false;
  }
  if (check == CountsCheck::Present) return true;
  const QByteArray c = quote(colonne).toUtf8(), tb = t->sql, n = d_->nomSql(counts);
  {
    // The rows that bear a value, counted from the pages of the smallest index and the index of the
    // column (its nulls), without reading the rows; against the counts' total.
    Requete q = d_->prepare("SELECT (SELECT count(*) FROM " + tb + ") - (SELECT count(*) FROM " + tb + " WHERE " + c +
                            " IS NULL), (SELECT coalesce(sum(nombre), 0) FROM " + n + "), (SELECT count(*) FROM " + n +
                            " WHERE nombre <= 0)");
    if (!q.pas() || q.colonne(0).toLong() != q.colonne(1).toLong() || q.colonne(2).toLong() != 0) return false;
  }
  if (check == CountsCheck::Totals) return true;
  // Every value's count against the rows grouped: each group found with its count, and no other row.
  Requete q =
      d_->prepare("SELECT count(*), coalesce(sum(c.nombre IS g.n), 0), (SELECT count(*) FROM " + n + ") FROM (SELECT " +
                  c + " COLLATE BINARY AS v, count(*) AS n FROM " + tb + " WHERE " + c + " IS NOT NULL GROUP BY " + c +
                  " COLLATE BINARY) AS g LEFT JOIN " + n + " AS c ON c.valeur = g.v");
  return q.pas() && q.colonne(0).toLong() == q.colonne(1).toLong() && q.colonne(1).toLong() == q.colonne(2).toLong();
}

void Database::rebuildValueCounts(const QString& table, const QString& column, const QString& counts) {
  const auto [t, colonne] = colonneComptee(d_.get(), table, column, counts);
  const std::array<ObjetDesComptes, 5> objets = objetsDesComptes(t->nom, colonne, counts);
  // Whatever stands under their names goes first: a table of another shape, an index or a trigger of
  // another text.
  std::vector<std::pair<QString, QString>> presents;
  for (const ObjetDesComptes& o : objets) {
    Requete q = d_->prepare("SELECT type, name FROM " + d_->prefixe +
                            "sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view', 'index', "
                            "'trigger')");
    q.lie(1, Value(o.nom));
    while (q.pas()) presents.emplace_back(q.colonne(0).toString().toUpper(), q.colonne(1).toString());
  }
  const QString prefixe = QString::fromUtf8(d_->prefixe);
  etape(d_.get(), [&] {
    // The counts' rows go with their table, unseen by the record of rows written.
    for (const auto& [type, nom] : presents)
      if (type == QLatin1String("TABLE")) d_->noteEntiere(nom);
    for (const auto& [type, nom] : presents)
      lance(d_.get(),
            QStringLiteral("DROP %1 IF EXISTS %2%3").arg(type, QString::fromUtf8(d_->qualifie()), quote(nom)));
    lance(d_.get(), objets[0].cree(d_->prefixe));
    lance(d_.get(), objets[1].cree(d_->prefixe));
    if (!compteTextes(d_.get(), quote(counts).toUtf8(), quote(colonne).toUtf8(), t->sql))
      lance(d_.get(), QStringLiteral("INSERT INTO %1%2 (valeur, nombre) SELECT %3 COLLATE BINARY, count(*) FROM %4 "
                                     "WHERE %3 IS NOT NULL GROUP BY %3 COLLATE BINARY")
                          .arg(prefixe, quote(counts), quote(colonne), QString::fromUtf8(t->sql)));
    for (size_t i = 2; i < objets.size(); ++i) lance(d_.get(), objets[i].cree(d_->prefixe));
  });
}

bool Database::keepValueCounts(const QString& table, const QString& column, const QString& counts) {
  if (valueCountsRight(table, column, counts, CountsCheck::Present)) return false;
  rebuildValueCounts(table, column, counts);
  return true;
}

bool Database::keepIndex(const QString& table, const QString& name, const QString& terms, const QString& where,
                         const std::function<void()>& avant) {
  verifieNom(name);
  auto t = d_->table(table);
  const QString nom = quote(t->nom + QLatin1Char('.') + name);
  const QString sql = QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(nom, quote(t->nom), terms) +
                      (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
  bool present = false;
  {
    Requete q = d_->prepare("SELECT sql FROM " + d_->prefixe + "sqlite_master WHERE type = 'index' AND name = ?1");
    q.lie(1, Value(t->nom + QLatin1Char('.') + name));
    if (q.pas()) {
      if (q.colonne(0).toString() == sql) return false;
      present = true;
    }
  }
  if (avant) avant();
  const QString prefixe = QString::fromUtf8(d_->prefixe);
  etape(d_.get(), [&] {
    if (present) lance(d_.get(), QStringLiteral("DROP INDEX ") + QString::fromUtf8(d_->qualifie()) + nom);
    lance(d_.get(), QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)").arg(prefixe, nom, quote(t->nom), terms) +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
  });
  return true;
}

void Database::pauseValueCounts(const QString& counts) {
  const QString prefixe = QString::fromUtf8(d_->qualifie());
  etape(d_.get(), [&] {
    for (const QString& d : declencheursDesComptes(counts))
      lance(d_.get(), QStringLiteral("DROP TRIGGER IF EXISTS ") + prefixe + quote(d));
  });
}
