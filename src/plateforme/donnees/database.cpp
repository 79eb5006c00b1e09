#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "interne.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/vb.h"
#include "texte_jet.h"

using namespace donnees;

namespace donnees {

QString nomFichier(const QString& chemin) { return QFileInfo(chemin).fileName(); }

void verifieParametres(const Traduction& t, const Params& p) {
  if (t.nbParametres == int(p.size())) return;
  throw DbError(DbError::Kind::Syntax, QStringLiteral("La requête attend %1 valeur(s) et en reçoit %2 : %3")
                                           .arg(t.nbParametres)
                                           .arg(p.size())
                                           .arg(t.jet));
}

QString quote(const QString& id) {
  QString v = id;
  v.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + v + QLatin1Char('"');
}

void erreurSql(Database::Impl* d, int rc, const QString& contexte) {
  const QString msg = d->db ? QString::fromUtf8(sqlite3_errmsg(d->db)) : QString::fromUtf8(sqlite3_errstr(rc));
  if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
    throw DbError(DbError::Kind::DuplicateKey,
                  QStringLiteral("Les modifications n'ont pas été effectuées car elles créeraient des doublons dans "
                                 "l'index ou la clé primaire."));
  if (rc == SQLITE_CONSTRAINT_NOTNULL) {
    // None of this program's columns demands a value: the column is another program's ("…failed: t.c").
    const QString colonne = msg.section(QLatin1Char(' '), -1);
    throw DbError(
        DbError::Kind::Sql,
        QStringLiteral("La colonne %1 de la table %2 de la base %3 n'est pas une colonne de Lorvane : un autre "
                       "programme l'a ajoutée et elle exige une valeur, que Lorvane ne sait pas lui donner. "
                       "Retirez cette colonne, ou donnez-lui une valeur par défaut, avec ce programme.")
            .arg(colonne.section(QLatin1Char('.'), -1), colonne.section(QLatin1Char('.'), -2, -2), d->chemin),
        msg);
  }
  throw DbError::fromEngine(rc, contexte.isEmpty() ? msg : msg + QStringLiteral(" (") + contexte + QLatin1Char(')'),
                            {d->chemin});
}

Value lisValeur(sqlite3_stmt* s, int i, bool booleen) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
      return Value();
    case SQLITE_INTEGER: {
      const qint64 n = sqlite3_column_int64(s, i);
      return booleen ? Value(n != 0) : Value(n);
    }
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(s, i));
    default: {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return Value(QString::fromUtf8(t, sqlite3_column_bytes(s, i)));
    }
  }
}

Value convertis(const FieldDef& f, const Value& v) {
  if (v.isNull()) return v;
  auto refus = [&]() -> Value {
    throw DbError(
        DbError::Kind::TypeMismatch,
        QStringLiteral("Type de données incompatible dans le champ « %1 » : « %2 ».").arg(f.name, v.toString()));
  };
  const bool texte = v.type() == Value::Type::Text;
  switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
      const QString s = v.toString();
      if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
        throw DbError(
            DbError::Kind::TooLong,
            QStringLiteral("Le champ « %1 » est trop petit pour accepter la quantité de données que vous avez "
                           "tenté d'ajouter (%2 caractères au plus).")
                .arg(f.name)
                .arg(f.size));
      return Value(s);
    }
    case FieldType::Long:
      if (texte && !vb::IsNumeric(v.toString())) return refus();
      return Value(v.toLong());
    case FieldType::Double:
      if (texte && !vb::IsNumeric(v.toString())) return refus();
      return Value(v.toDouble());
    case FieldType::Boolean:
      if (texte) {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("vrai") || s == QLatin1String("true")) return Value(true);
        if (s == QLatin1String("faux") || s == QLatin1String("false")) return Value(false);
        if (!vb::IsNumeric(s)) return refus();
      }
      return Value(v.toBool());
    case FieldType::DateTime: {
      if (!texte) return refus();
      const QDate d = lisDate(v.toString());
      if (!d.isValid()) return refus();
      return Value(dateCourte(d));
    }
  }
  return v;
}

void verifieUnicite(Database::Impl* d, const TableInfo& info, qint64 rowid, const std::vector<int>& cols,
                    const Params& vals) {
  for (const IndexInfo& ix : info.index) {
    if (!ix.def.unique) continue;
    bool touche = false;
    for (const QString& c : ix.def.fields) {
      const int p = info.position(c);
      for (size_t k = 0; k < cols.size(); ++k)
        if (cols[k] == p && vals[k].type() == Value::Type::Text && horsAscii(vals[k].toString())) touche = true;
    }
    if (!touche) continue;
    QByteArray sql = "SELECT 1 FROM " + info.sql + " WHERE ";
    Params cle;
    for (const QString& c : ix.def.fields) {
      const int p = info.position(c);
      Value v;
      bool ecrite = false;
      for (size_t k = 0; k < cols.size(); ++k)
        if (cols[k] == p) {
          v = vals[k];
          ecrite = true;
        }
      if (!ecrite && rowid >= 0) {
        Requete q =
            d->prepare("SELECT " + quote(info.champs[p].name).toUtf8() + " FROM " + info.sql + " WHERE rowid = ?1");
        q.lie(1, Value(rowid));
        if (q.pas()) v = q.colonne(0);
      }
      cle.push_back(v);
      sql += quote(info.champs[p].name).toUtf8() + (v.isNull() ? " IS ?" : " = ?") + QByteArray::number(cle.size()) +
             (v.type() == Value::Type::Text ? " COLLATE LVNOCASE AND " : " AND ");
    }
    cle.push_back(Value(rowid));
    sql += "rowid <> ?" + QByteArray::number(cle.size()) + " LIMIT 1";
    Requete q = d->prepare(sql);
    q.lieTous(cle);
    if (q.pas())
      throw DbError(DbError::Kind::DuplicateKey,
                    QStringLiteral("Les modifications n'ont pas été effectuées car elles créeraient des doublons dans "
                                   "l'index ou la clé primaire."));
  }
}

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

bool enteteSqlite(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

}  // namespace

Requete::~Requete() {
  if (!s_) return;
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
  if (cache_)
    cache_->occupe = false;
  else
    sqlite3_finalize(s_);
}

void Requete::lie(int i, const Value& v) {
  const int n = sqlite3_bind_parameter_count(s_);
  if (i < 1 || i > n)
    throw std::logic_error("parameter ?" + std::to_string(i) + " beyond the " + std::to_string(n) +
                           " of the statement: " + sqlite3_sql(s_));
  switch (v.type()) {
    case Value::Type::Null:
      sqlite3_bind_null(s_, i);
      break;
    case Value::Type::Text: {
      const QByteArray u = v.toString().toUtf8();
      sqlite3_bind_text(s_, i, u.constData(), u.size(), SQLITE_TRANSIENT);
      break;
    }
    case Value::Type::Integer:
      sqlite3_bind_int64(s_, i, v.toLong());
      break;
    case Value::Type::Double:
      sqlite3_bind_double(s_, i, v.toDouble());
      break;
    case Value::Type::Boolean:
      sqlite3_bind_int(s_, i, v.toBool() ? -1 : 0);
      break;
  }
}

void Requete::lieTous(const Params& p, int premier) {
  for (size_t k = 0; k < p.size(); ++k) lie(premier + int(k), p[k]);
}

void Requete::lieNommes(const Params& p) {
  const size_t n = std::min(p.size(), size_t(sqlite3_bind_parameter_count(s_)));
  for (size_t k = 0; k < n; ++k) lie(1 + int(k), p[k]);
}

bool Requete::pas() {
  const int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  try {
    erreurSql(d_, rc);
  } catch (const DbError& e) {
    sqlite3_reset(s_);
    d_->racine->apresEchec(rc, e.message());
    throw;
  }
}

Value Requete::colonne(int i) const { return lisValeur(s_, i); }

}  // namespace donnees

// ---------------------------------------------------------------------------------------------------------------
// Impl

Requete Database::Impl::prepare(const QByteArray& sql) {
  verifieOuvert();
  const std::string_view cle(sql.constData(), sql.size());
  auto it = cache.find(cle);
  if (it != cache.end() && !it->second.occupe) {
    if (racine->perdue && !sqlite3_stmt_readonly(it->second.s)) racine->verifieNonPerdue();
    it->second.occupe = true;
    return Requete(this, it->second.s, &it->second);
  }
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.constData(), sql.size(), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    erreurSql(this, rc, QString::fromUtf8(sql));
  }
  if (racine->perdue && !sqlite3_stmt_readonly(s)) {
    sqlite3_finalize(s);
    racine->verifieNonPerdue();
  }
  if (it != cache.end()) return Requete(this, s, nullptr);
  if (cache.size() > 400) {  // statements with inlined values: keep the cache bounded
    for (auto i = cache.begin(); i != cache.end();) {
      if (!i->second.occupe) {
        sqlite3_finalize(i->second.s);
        i = cache.erase(i);
      } else {
        ++i;
      }
    }
  }
  auto nouvelle = cache.emplace(std::string(cle), Entree{s, true});
  return Requete(this, s, &nouvelle.first->second);
}

std::shared_ptr<const Traduction> Database::Impl::traduction(const QString& jetSql) {
  auto it = traductions.constFind(jetSql);
  if (it != traductions.constEnd()) return *it;
  if (traductions.size() > 400) traductions.clear();
  auto t = std::make_shared<const Traduction>(traduis(jetSql, prefixe));
  traductions.insert(jetSql, t);
  return t;
}

void Database::Impl::verifieOuvert() const {
  if (!db) throw DbError(DbError::Kind::Closed, QStringLiteral("La base de données est fermée."));
}

void Database::Impl::exec(const char* sql) {
  verifieOuvert();
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) erreurSql(this, rc, QString::fromUtf8(sql));
}

void Database::Impl::schemaChange() {
  tables.clear();
  ++generationSchema;
}

std::shared_ptr<const TableInfo> Database::Impl::table(const QString& nom) {
  verifieOuvert();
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

void Database::Impl::commitAvantCopie() {
  verifieOuvert();
  Impl* r = racine;
  r->verifieNonPerdue();
  if (!sqlite3_get_autocommit(db)) {
    if (r->profondeur > 0 && sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE) r->partiel = true;
    r->valide();
  }
  r->detacheEnAttente();
}

void Database::Impl::repriseApresCopie() { racine->rouvreNiveaux(); }

void Database::Impl::verifieNonPerdue() const {
  if (!racine->perdue) return;
  throw DbError(DbError::Kind::Sql,
                QStringLiteral("Les modifications en cours ont été annulées après une erreur : ") + racine->perte);
}

void Database::Impl::annuleTout() {
  if (!db) return;
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  ++generationPropre;
  for (Impl* i : connexion()) i->tables.clear();  // a schema change may have been undone
  // A failed write leaves pages of the file beside a hot journal until the engine reads it again: read
  // each file now, so that each is whole on its own (and its journal gone) before anyone sees a message.
  for (Impl* i : connexion()) {
    const QByteArray sql = "SELECT count(*) FROM " + i->prefixe + "sqlite_master";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
  }
  detacheEnAttente();
}

void Database::Impl::apresEchec(int rc, const QString& message) {
  const int p = rc & 0xff;
  const bool douteux =
      p == SQLITE_FULL || p == SQLITE_IOERR || p == SQLITE_CORRUPT || p == SQLITE_NOMEM || p == SQLITE_NOTADB;
  const bool finie = sqlite3_get_autocommit(db) != 0;
  // A constraint or a misspelt statement undoes that statement alone; the transaction goes on.
  if (!douteux && !(finie && profondeur > 0)) return;
  annuleTout();
  if (profondeur > 0 && !perdue) {
    perdue = true;
    perte = message;
  }
}

void Database::Impl::valide() {
  // The files the transaction writes: a failed commit names them (the engine does not say which one).
  QStringList ecrits;
  for (Impl* i : connexion())
    if (sqlite3_txn_state(db, i->schema.toUtf8().constData()) == SQLITE_TXN_WRITE) ecrits << i->chemin;
  char* err = nullptr;
  const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc == SQLITE_OK) {
    detacheEnAttente();
    return;
  }
  try {
    if (ecrits.isEmpty()) ecrits << chemin;
    throw DbError::fromEngine(rc, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" (COMMIT)"), ecrits);
  } catch (const DbError& e) {
    annuleTout();
    if (profondeur > 0) {
      perdue = true;
      perte = e.message();
    }
    throw;
  }
}

void Database::Impl::rouvreNiveaux() {
  if (profondeur == 0 || perdue || !sqlite3_get_autocommit(db)) return;
  exec("BEGIN");
  premierEnPoint = false;
  for (int n = 2; n <= profondeur; ++n) exec(QByteArray("SAVEPOINT lv_" + QByteArray::number(n)).constData());
}

std::vector<Database::Impl*> Database::Impl::connexion() {
  std::vector<Database::Impl*> r{racine};
  for (auto& w : racine->attachees)
    if (auto p = w.lock(); p && p->isOpen()) r.push_back(p->impl());
  return r;
}

void Database::Impl::detacheEnAttente() {
  if (!db || !sqlite3_get_autocommit(db)) return;
  while (!aDetacher.isEmpty()) {
    const QByteArray sql = "DETACH DATABASE " + quote(aDetacher.takeFirst()).toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Database

Database::Database() : d_(std::make_unique<Impl>()) { d_->self = this; }

Database::~Database() {
  try {
    close();
  } catch (...) {
  }
}

namespace {

// The connections of the program that own their file (an attached base shares another's): a file attached
// to one of them may be open on another.
std::vector<Database::Impl*>& connexionsPropres() {
  static std::vector<Database::Impl*> c;
  return c;
}

bool memeFichier(const QString& a, const QString& b) {
  return a == b || QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

std::shared_ptr<Database> connecte(std::shared_ptr<Database> base, const QString& chemin, bool creer,
                                   Database::Access acces = Database::Access::ReadWrite) {
  Database::Impl* d = base->impl();
  d->chemin = chemin;
  const QByteArray fichier = QFile::encodeName(chemin);
  const bool lecture = acces == Database::Access::ReadOnly;
  // URIs for the files attached read-only ("file:…?mode=ro"); the paths of the program are absolute, never
  // taken for one.
  const int drapeaux = (lecture ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (creer ? SQLITE_OPEN_CREATE : 0) |
                       SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(fichier.constData(), &d->db, drapeaux, nullptr);
  auto echec = [&](const QString& message) {
    if (d->db) sqlite3_close_v2(d->db);
    d->db = nullptr;
    throw DbError(DbError::Kind::NotADatabase, message);
  };
  const QString pasUneBase = QStringLiteral("Le fichier « %1 » n'est pas une base de données.").arg(chemin);
  if (rc != SQLITE_OK)
    echec(QStringLiteral("Impossible d'ouvrir la base de données « %1 » : %2")
              .arg(chemin, QString::fromUtf8(sqlite3_errstr(rc))));
  sqlite3_extended_result_codes(d->db, 1);
  // Our SQL quotes strings with ' only: a misspelt "column" must fail, not become a text.
  sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_busy_timeout(d->db, 5000);
  // The engine's own cache and temporary storage: a larger cache in memory makes its sorts slower.
  for (const char* p : {"PRAGMA journal_mode = DELETE", "SELECT count(*) FROM sqlite_master"}) {
    if (lecture && p[0] == 'P') continue;  // the mode of a file only read stays as its writers left it
    rc = sqlite3_exec(d->db, p, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) continue;
    // A file held by another program, or a damaged one, says so rather than "not a database".
    if ((rc & 0xff) == SQLITE_NOTADB) echec(pasUneBase);
    const DbError e = DbError::fromEngine(rc, QString::fromUtf8(sqlite3_errmsg(d->db)), {chemin});
    sqlite3_close_v2(d->db);
    d->db = nullptr;
    throw e;
  }
  if (creer) sqlite3_exec(d->db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);  // writes the header
  installeFonctions(d->db);
  connexionsPropres().push_back(d);
  return base;
}

}  // namespace

FileStamp Database::fileStamp(const QString& path) {
  FileStamp s;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return s;
  const QFileInfo i(path);
  s.size = i.size();
  s.written = i.lastModified().toMSecsSinceEpoch();
  s.counter = f.read(28).mid(24);
  return s;
}

std::shared_ptr<Database> Database::open(const QString& chemin, Access access) {
  const QString path = fichiers::chemin(chemin);  // "bdd\releves.mdb", names without regard to case
  if (!QFileInfo::exists(path))
    throw DbError(DbError::Kind::NotADatabase, QStringLiteral("Le fichier « %1 » est introuvable.").arg(path));
  if (!enteteSqlite(path))
    throw DbError(DbError::Kind::NotADatabase,
                  QStringLiteral("Le fichier « %1 » n'est pas une base de données.").arg(path));
  return connecte(std::shared_ptr<Database>(new Database()), path, false, access);
}

std::shared_ptr<Database> Database::create(const QString& chemin) {
  const QString path = fichiers::chemin(chemin);
  if (QFileInfo::exists(path))
    throw DbError(DbError::Kind::Sql, QStringLiteral("Le fichier « %1 » existe déjà.").arg(path));
  return connecte(std::shared_ptr<Database>(new Database()), path, true);
}

void Database::close() {
  if (!d_->db) return;
  for (auto& w : d_->recordsets)
    if (auto r = w.lock()) r->fermeInterne();
  d_->recordsets.clear();
  if (d_->racine != d_.get()) {
    // An attached file: its writes belong to the connection's transaction, which goes on.
    for (auto& [k, e] : d_->cache) sqlite3_finalize(e.s);
    d_->cache.clear();
    d_->tables.clear();
    d_->racine->aDetacher << d_->schema;
    d_->racine->detacheEnAttente();
    d_->db = nullptr;
    return;
  }
  for (auto& w : d_->attachees)
    if (auto p = w.lock()) {
      p->close();
      p->impl()->racine = p->impl();
    }
  d_->attachees.clear();
  d_->aDetacher.clear();
  std::erase(connexionsPropres(), d_.get());
  bool commitRate = false;
  int rc = SQLITE_OK;
  QString message;
  if (!sqlite3_get_autocommit(d_->db)) {
    // What the open levels wrote becomes durable here: for their units, an early commit as a box makes one.
    if (d_->profondeur > 0 && sqlite3_txn_state(d_->db, nullptr) == SQLITE_TXN_WRITE)
      for (const auto& w : d_->engagesALaFermeture)
        if (auto e = w.lock()) *e = true;
    rc = sqlite3_exec(d_->db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      commitRate = true;
      message = QString::fromUtf8(sqlite3_errmsg(d_->db));
      sqlite3_exec(d_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  d_->profondeur = 0;
  d_->perdue = false;
  for (auto& [k, e] : d_->cache) sqlite3_finalize(e.s);
  d_->cache.clear();
  d_->tables.clear();
  sqlite3_close_v2(d_->db);
  d_->db = nullptr;
  if (commitRate)
    throw DbError(DbError::kindFor(rc),
                  QStringLiteral("Les dernières modifications de la base « %1 » n'ont pas pu être enregistrées : %2.")
                      .arg(d_->chemin, DbError::reason(rc)),
                  message);
}

bool Database::isOpen() const { return d_->db != nullptr; }
bool Database::isReadOnly() const {
  return d_->db && sqlite3_db_readonly(d_->db, d_->schema.toUtf8().constData()) == 1;
}
QString Database::path() const { return d_->chemin; }
sqlite3* Database::handle() const { return d_->db; }

int Database::cacheSize() {
  d_->verifieOuvert();
  auto pragma = [this](const char* nom) {
    Requete q = d_->prepare("PRAGMA " + d_->prefixe + nom);
    return q.pas() ? sqlite3_column_int64(q.get(), 0) : 0;
  };
  const qint64 n = pragma("cache_size");
  // Negative: kibibytes; positive: pages.
  return static_cast<int>(n < 0 ? -n : n * pragma("page_size") / 1024);
}

void Database::setCacheSize(int kibibytes) {
  d_->exec(QByteArray("PRAGMA " + d_->prefixe + "cache_size = -" + QByteArray::number(kibibytes)).constData());
}

qint64 Database::execute(const QString& jetSql, const Params& params) {
  auto tr = d_->traduction(jetSql);
  verifieParametres(*tr, params);
  Params convertis_ = params;
  if (!tr->parametresEcrits.empty() && hasTable(tr->tableEcrite)) {
    auto info = d_->table(tr->tableEcrite);
    for (const auto& [colonne, i] : tr->parametresEcrits) {
      const int p = info->position(colonne);
      if (p >= 0 && i < int(convertis_.size())) convertis_[i] = convertis(info->champs[p], convertis_[i]);
    }
  }
  Requete q = d_->prepare(tr->pour(convertis_));
  q.lieTous(convertis_);
  while (q.pas()) {
  }
  if (sqlite3_stmt_readonly(q.get())) return 0;
  {
    const QString debut = jetSql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (debut == QLatin1String("CREATE") || debut == QLatin1String("DROP") || debut == QLatin1String("ALTER"))
      d_->schemaChange();
  }
  return sqlite3_changes64(d_->db);
}

void Database::prepare(const QString& jetSql) {
  auto tr = d_->traduction(jetSql);
  for (const QByteArray* sql : {&tr->sql, &tr->sqlUnicode, &tr->keyset, &tr->keysetUnicode})
    if (!sql->isEmpty()) Requete q = d_->prepare(*sql);
}

Value Database::scalar(const QString& jetSql, const Params& params) {
  auto tr = d_->traduction(jetSql);
  verifieParametres(*tr, params);
  Requete q = d_->prepare(tr->pour(params));
  q.lieTous(params);
  if (!q.pas()) return Value();
  return q.colonne(0);
}

namespace {
// The rows of a statement bound, one at a time.
void rendsLignes(Requete& q, const std::function<void(const std::vector<Value>& ligne)>& f) {
  const int n = sqlite3_column_count(q.get());
  std::vector<Value> ligne;
  ligne.reserve(n);
  while (q.pas()) {
    ligne.clear();
    for (int i = 0; i < n; ++i) ligne.push_back(q.colonne(i));
    f(ligne);
  }
}
}  // namespace

void Database::forEachRow(const QString& jetSql, const Params& params,
                          const std::function<void(const std::vector<Value>& ligne)>& f) {
  d_->verifieOuvert();
  auto tr = d_->traduction(jetSql);
  verifieParametres(*tr, params);
  Requete q = d_->prepare(tr->pour(params));
  q.lieTous(params);
  rendsLignes(q, f);
}

void Database::forEachRawRow(const QString& jetSql, const Params& params,
                             const std::function<void(const RawRow& ligne)>& f) {
  d_->verifieOuvert();
  auto tr = d_->traduction(jetSql);
  verifieParametres(*tr, params);
  Requete q = d_->prepare(tr->pour(params));
  q.lieTous(params);
  const RawRow ligne(q.get());
  while (q.pas()) f(ligne);
}

bool Database::RawRow::isNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }

QByteArrayView Database::RawRow::utf8(int i) const {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
  return t ? QByteArrayView(t, sqlite3_column_bytes(s_, i)) : QByteArrayView();
}

qint64 Database::RawRow::toLong(int i) const { return sqlite3_column_int64(s_, i); }

Value Database::RawRow::value(int i) const { return lisValeur(s_, i); }

std::shared_ptr<Recordset> Database::openTable(const QString& table, const QString& index) {
  d_->verifieOuvert();
  auto r = ouvreTable(shared_from_this(), table, index);
  d_->recordsets.push_back(r);
  return r;
}

std::shared_ptr<Recordset> Database::openQuery(const QString& jetSql, const Params& params) {
  d_->verifieOuvert();
  auto r = ouvreRequete(shared_from_this(), jetSql, params);
  if (d_->recordsets.size() > 64)
    d_->recordsets.erase(std::remove_if(d_->recordsets.begin(), d_->recordsets.end(),
                                        [](const std::weak_ptr<RecordsetBase>& w) { return w.expired(); }),
                         d_->recordsets.end());
  d_->recordsets.push_back(r);
  return r;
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
  d->exec("SAVEPOINT lv_schema");
  try {
    f();
  } catch (...) {
    sqlite3_exec(d->db, "ROLLBACK TO lv_schema; RELEASE lv_schema", nullptr, nullptr, nullptr);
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
    for (const auto& [type, nom] : presents)
      lance(d_.get(),
            QStringLiteral("DROP %1 IF EXISTS %2%3").arg(type, QString::fromUtf8(d_->qualifie()), quote(nom)));
    lance(d_.get(), objets[0].cree(d_->prefixe));
    lance(d_.get(), objets[1].cree(d_->prefixe));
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

namespace {
void refuseAttachee(const Database& base) {
  if (base.isAttached())
    throw std::logic_error("SQL of the engine's own names the tables of the main file: not on an attached base");
}
}  // namespace

void Database::forEachRowNative(const QString& sql, const Params& params,
                                const std::function<void(const std::vector<Value>& ligne)>& f) {
  refuseAttachee(*this);
  Requete q = d_->prepare(sql.toUtf8());
  q.lieTous(params);
  rendsLignes(q, f);
}

qint64 Database::executeNative(const QString& sql, const Params& params) {
  refuseAttachee(*this);
  Requete q = d_->prepare(sql.toUtf8());
  q.lieTous(params);
  while (q.pas()) {
  }
  return sqlite3_stmt_readonly(q.get()) ? 0 : sqlite3_changes64(d_->db);
}

void Database::pauseValueCounts(const QString& counts) {
  const QString prefixe = QString::fromUtf8(d_->qualifie());
  etape(d_.get(), [&] {
    for (const QString& d : declencheursDesComptes(counts))
      lance(d_.get(), QStringLiteral("DROP TRIGGER IF EXISTS ") + prefixe + quote(d));
  });
}

namespace {

// A whole-file copy that failed: a failure to write it names the folder of the copy (a full disk is the
// folder's, not the base's), any other the base copied.
[[noreturn]] void echecCopie(Database::Impl* d, int rc, const QString& moteur, const QString& cible) {
  const int p = rc & 0xff;
  const bool lecture = rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
  if (!lecture &&
      (p == SQLITE_FULL || p == SQLITE_IOERR || p == SQLITE_CANTOPEN || p == SQLITE_READONLY || p == SQLITE_PERM)) {
    const QFileInfo f(cible);
    throw DbError(DbError::kindFor(rc),
                  QStringLiteral("La copie de la base « %1 » n'a pas pu être écrite dans le dossier « %2 » (fichier "
                                 "%3) : %4.")
                      .arg(d->chemin, f.absolutePath(), f.fileName(), DbError::reason(rc)),
                  moteur);
  }
  throw DbError::fromEngine(rc, moteur, {d->chemin});
}

// A copy given up, with the journal the engine may have left beside it.
void retireCopie(const QString& copie) {
  QFile::remove(copie);
  QFile::remove(copie + QStringLiteral("-journal"));
}

void remplaceParCopie(const QString& copie, const QString& cible) {
  if (fichiers::renomme_sur(copie, cible)) return;
  retireCopie(copie);
  throw DbError(DbError::Kind::Sql,
                QStringLiteral("La copie de la base n'a pas pu remplacer le fichier « %1 ».").arg(cible));
}

}  // namespace

// Whole-file writes go to a temporary file beside the target, renamed into place once complete.
void Database::copyTo(const QString& cible) {
  d_->commitAvantCopie();
  const QString final = fichiers::chemin(cible);
  const QString path = fichiers::temporaire_a_cote(final);
  sqlite3* dest = nullptr;
  int rc =
      sqlite3_open_v2(QFile::encodeName(path).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_exec(dest, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    const QByteArray schema = d_->schema.toUtf8();
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", d_->db, schema.constData());
    if (b) {
      rc = sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    } else {
      rc = sqlite3_errcode(dest);
    }
  }
  const QString message = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QString::fromUtf8(sqlite3_errstr(rc));
  sqlite3_close_v2(dest);
  d_->repriseApresCopie();
  if (rc != SQLITE_OK) {
    retireCopie(path);
    echecCopie(d_.get(), rc, message, final);
  }
  remplaceParCopie(path, final);
}

void Database::compactTo(const QString& cible) {
  d_->commitAvantCopie();
  const QString final = fichiers::chemin(cible);
  const QString path = fichiers::temporaire_a_cote(final);
  // The engine writes the copy alone: a failure leaves the base and its unit of work as they were.
  sqlite3_stmt* s = nullptr;
  const QByteArray sql = "VACUUM " + quote(d_->schema).toUtf8() + " INTO ?1";
  const QByteArray fichier = path.toUtf8();
  int rc = sqlite3_prepare_v2(d_->db, sql.constData(), int(sql.size()), &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 1, fichier.constData(), int(fichier.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  const QString message = QString::fromUtf8(sqlite3_errmsg(d_->db));
  sqlite3_finalize(s);
  d_->repriseApresCopie();
  if (rc != SQLITE_OK) {
    retireCopie(path);
    echecCopie(d_.get(), rc, message, final);
  }
  remplaceParCopie(path, final);
}

void Database::runAtomically(const std::function<void()>& f) {
  d_->verifieOuvert();
  begin();
  try {
    f();
  } catch (...) {
    try {
      rollback();
    } catch (...) {
    }
    d_->schemaChange();
    throw;
  }
  commit();
}

void Database::begin() {
  d_->verifieOuvert();
  Impl* r = d_->racine;
  r->verifieNonPerdue();
  const int niveau = r->profondeur + 1;
  if (niveau == 1 && sqlite3_get_autocommit(r->db)) {
    r->exec("BEGIN");
    r->premierEnPoint = false;
    r->partiel = false;
  } else {
    r->exec(QByteArray("SAVEPOINT lv_" + QByteArray::number(niveau)).constData());
    if (niveau == 1) r->premierEnPoint = true;
  }
  r->profondeur = niveau;
}

void Database::commit() {
  d_->verifieOuvert();
  Impl* r = d_->racine;
  if (r->profondeur == 0) return;
  const int niveau = r->profondeur--;
  if (r->perdue) {
    const QString perte = r->perte;
    if (r->profondeur == 0) r->perdue = false;
    throw DbError(DbError::Kind::Sql,
                  QStringLiteral("Les modifications en cours ont été annulées après une erreur : ") + perte);
  }
  if (niveau > 1 || r->premierEnPoint) {
    r->exec(QByteArray("RELEASE lv_" + QByteArray::number(niveau)).constData());
    return;
  }
  if (!sqlite3_get_autocommit(r->db)) r->valide();
  r->detacheEnAttente();
}

void Database::rollback() {
  d_->verifieOuvert();
  Impl* r = d_->racine;
  const int niveau = r->profondeur;
  if (niveau > 0) --r->profondeur;
  if (niveau > 1 || (niveau == 1 && r->premierEnPoint)) {
    if (!r->perdue && !sqlite3_get_autocommit(r->db)) {
      const QByteArray n = QByteArray::number(niveau);
      r->exec(QByteArray("ROLLBACK TO lv_" + n + "; RELEASE lv_" + n).constData());
      ++r->generationPropre;
      for (Impl* i : r->connexion()) i->tables.clear();
    }
    if (r->profondeur == 0) r->perdue = false;
    return;
  }
  r->perdue = false;
  r->annuleTout();
}

bool Database::commitSoFar() {
  d_->verifieOuvert();
  Impl* r = d_->racine;
  if (r->profondeur == 0) return false;
  if (r->perdue) {
    // Everything was undone already: the work goes on in a transaction of its own.
    r->perdue = false;
    r->rouvreNiveaux();
    return false;
  }
  if (sqlite3_get_autocommit(r->db) || r->premierEnPoint) return false;
  const bool ecrit = sqlite3_txn_state(r->db, nullptr) == SQLITE_TXN_WRITE;
  r->valide();
  r->partiel = r->partiel || ecrit;
  r->rouvreNiveaux();
  return ecrit;
}

bool Database::partlyCommitted() const { return d_->db && d_->racine->partiel; }

bool Database::transactionLost() const { return d_->db && d_->racine->perdue; }

bool Database::inTransaction() const { return d_->db && !sqlite3_get_autocommit(d_->db); }

bool Database::isAttached() const { return d_->racine != d_.get(); }

namespace {

// The file as the engine's URIs name it, to be opened read-only.
QByteArray uriLectureSeule(const QString& path) {
  QByteArray u = "file:";
  for (const char c : QFile::encodeName(path)) {
    if (c == '%' || c == '?' || c == '#')
      u += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
    else
      u += c;
  }
  return u + "?mode=ro";
}

}  // namespace

std::shared_ptr<Database> Database::attach(const QString& chemin, Access access) {
  d_->verifieOuvert();
  Impl* r = d_->racine;
  const QString path = fichiers::chemin(chemin);
  if (!QFileInfo::exists(path))
    throw DbError(DbError::Kind::NotADatabase, QStringLiteral("Le fichier « %1 » est introuvable.").arg(path));
  if (!enteteSqlite(path))
    throw DbError(DbError::Kind::NotADatabase,
                  QStringLiteral("Le fichier « %1 » n'est pas une base de données.").arg(path));
  // Another connection of the program that has only read the file in its unit of work holds the file's
  // shared lock until that unit ends: every write of this connection to the file that cannot wait for the
  // commit (a spill of the page cache) would wait out the busy timeout for it. That read keeps nothing:
  // it ends, its levels go on.
  for (Impl* autre : connexionsPropres())
    if (autre != r && autre->profondeur > 0 && !autre->premierEnPoint &&
        sqlite3_txn_state(autre->db, nullptr) == SQLITE_TXN_READ && memeFichier(autre->chemin, path)) {
      autre->valide();
      autre->rouvreNiveaux();
    }
  // The engine attaches outside a transaction only: a unit that has not written yet ends its transaction
  // (nothing to make durable) and begins it again with the file; after a write, that would commit behind
  // the action's back.
  if (!sqlite3_get_autocommit(r->db)) {
    if (sqlite3_txn_state(r->db, nullptr) == SQLITE_TXN_WRITE || r->premierEnPoint)
      throw std::logic_error("Database::attach inside a transaction that has written: attach first");
    r->exec("COMMIT");
  }
  r->detacheEnAttente();
  const QString schema = QStringLiteral("lv_%1").arg(++r->alias);
  const QByteArray prefixe = quote(schema).toUtf8() + '.';
  auto reprise = [&] { r->rouvreNiveaux(); };
  try {
    {
      Requete q = r->prepare("ATTACH DATABASE ?1 AS ?2");
      q.lie(1, Value(QString::fromUtf8(access == Access::ReadOnly ? uriLectureSeule(path) : QFile::encodeName(path))));
      q.lie(2, Value(schema));
      q.pas();
    }
    const QByteArray verif[] = {"SELECT count(*) FROM " + prefixe + "sqlite_master",
                                "PRAGMA " + prefixe + "journal_mode = DELETE"};
    for (const QByteArray& sql : verif) {
      if (access == Access::ReadOnly && sql.startsWith("PRAGMA")) continue;
      const int rc = sqlite3_exec(r->db, sql.constData(), nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) continue;
      const QString message = QString::fromUtf8(sqlite3_errmsg(r->db));
      sqlite3_exec(r->db, ("DETACH DATABASE " + quote(schema).toUtf8()).constData(), nullptr, nullptr, nullptr);
      if ((rc & 0xff) == SQLITE_NOTADB)
        throw DbError(DbError::Kind::NotADatabase,
                      QStringLiteral("Le fichier « %1 » n'est pas une base de données.").arg(path));
      throw DbError::fromEngine(rc, message, {path});
    }
  } catch (...) {
    reprise();
    throw;
  }
  reprise();
  auto base = std::shared_ptr<Database>(new Database());
  Impl* d = base->impl();
  d->db = r->db;
  d->chemin = path;
  d->racine = r;
  d->schema = schema;
  d->prefixe = prefixe;
  r->attachees.push_back(base);
  return base;
}

namespace {

// The SELECT of a copy by column name: each column of the target that the source holds too (or that
// `valeurs` gives another value), the names of the target's columns in `colonnes`, the values of the
// expressions given in `params`, in the order of the columns.
QString selection(Database::Impl* source, Database::Impl* cible, const QString& table,
                  const std::vector<Database::ColumnValue>& valeurs, QByteArray* colonnes, Params* params) {
  auto de = source->table(table);
  auto vers = cible->table(table);
  QStringList jet;
  for (const FieldDef& f : vers->champs) {
    const Database::ColumnValue* donnee = nullptr;
    for (const Database::ColumnValue& v : valeurs)
      if (v.column.compare(f.name, Qt::CaseInsensitive) == 0) donnee = &v;
    if (donnee) {
      jet << donnee->expression;
      params->insert(params->end(), donnee->params.begin(), donnee->params.end());
    } else if (de->position(f.name) >= 0) {
      jet << QLatin1Char('[') + de->champs[de->position(f.name)].name + QLatin1Char(']');
    } else {
      continue;  // left to its default
    }
    if (!colonnes->isEmpty()) *colonnes += ", ";
    *colonnes += quote(f.name).toUtf8();
  }
  return QStringLiteral("SELECT ") + jet.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + de->nom +
         QLatin1Char(']');
}

}  // namespace

qint64 Database::copyRows(const QString& table, Database& target, const QString& jetWhere, const Params& params) {
  return copyRows(table, target, jetWhere, params, {});
}

qint64 Database::copyRows(const QString& table, Database& target, const QString& jetWhere, const Params& params,
                          const std::vector<ColumnValue>& values) {
  d_->verifieOuvert();
  target.d_->verifieOuvert();
  if (target.d_->racine != d_->racine)
    throw DbError(DbError::Kind::Sql, QStringLiteral("La base « %1 » n'est pas attachée à la base « %2 ».")
                                          .arg(nomFichier(target.path()), nomFichier(path())));
  QByteArray colonnes;
  Params tous;
  QString jet = selection(d_.get(), target.d_.get(), table, values, &colonnes, &tous);
  if (!jetWhere.trimmed().isEmpty()) jet += QStringLiteral(" WHERE ") + jetWhere;
  tous.insert(tous.end(), params.begin(), params.end());
  auto tr = d_->traduction(jet);
  verifieParametres(*tr, tous);
  const QByteArray sql =
      "INSERT INTO " + target.d_->nomSql(target.d_->table(table)->nom) + " (" + colonnes + ") " + tr->pour(tous);
  // Run as the target's statement: a failure to write names the file written.
  Requete q = target.d_->prepare(sql);
  q.lieTous(tous);
  while (q.pas()) {
  }
  return sqlite3_changes64(d_->db);
}

qint64 Database::deleteRows(const QString& table, const QString& jetWhere, const Params& params) {
  d_->verifieOuvert();
  QString jet = QStringLiteral("DELETE FROM [") + d_->table(table)->nom + QLatin1Char(']');
  if (!jetWhere.trimmed().isEmpty()) jet += QStringLiteral(" WHERE ") + jetWhere;
  return execute(jet, params);
}

qint64 Database::moveRows(const QString& table, Database& target, const QString& jetWhere, const Params& params) {
  d_->verifieOuvert();
  d_->verifieNonPerdue();
  // Whole or nothing even outside a transaction: the copy and the removal are one step.
  d_->exec("SAVEPOINT lv_deplace");
  try {
    const qint64 n = copyRows(table, target, jetWhere, params);
    deleteRows(table, jetWhere, params);
    d_->exec("RELEASE lv_deplace");
    return n;
  } catch (...) {
    sqlite3_exec(d_->db, "ROLLBACK TO lv_deplace; RELEASE lv_deplace", nullptr, nullptr, nullptr);
    ++d_->racine->generationPropre;
    throw;
  }
}
