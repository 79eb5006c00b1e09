#pragma once
// Shared internals of the database layer.
#include <sqlite3.h>

#include <QHash>
#include <QString>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jet_sql.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "releve.h"

namespace donnees {

struct Ligne {
  qint64 rowid = 0;
  std::vector<Value> v;
};

struct IndexInfo {
  IndexDef def;       // name as the program sees it
  QString nomStocke;  // name in the file ("table.name": index names are per table for the program)
};

struct TableInfo {
  QString nom;     // as stored
  QByteArray sql;  // as statements name it: quoted, with the schema of an attached base
  std::vector<FieldDef> champs;
  std::vector<IndexInfo> index;
  QHash<QString, int> positions;  // lower-case name -> position
  int position(const QString& champ) const { return positions.value(champ.toLower(), -1); }
};

class RecordsetBase;

struct EntreeCache {
  sqlite3_stmt* s = nullptr;
  bool occupe = false;
};

// A prepared statement borrowed from the cache (or its own when the cached one is in use); reset and given
// back when it goes.
class Requete {
 public:
  Requete(Database::Impl* d, sqlite3_stmt* s, EntreeCache* cache) : d_(d), s_(s), cache_(cache) {}
  Requete(Requete&& o) noexcept : d_(o.d_), s_(o.s_), cache_(o.cache_) { o.s_ = nullptr; }
  Requete(const Requete&) = delete;
  ~Requete();
  sqlite3_stmt* get() const { return s_; }
  // `?i` (1-based); a number the statement does not reach is a programming error (std::logic_error).
  void lie(int i, const Value& v);
  void lieTous(const Params& p, int premier = 1);
  // The statement's values, for a statement that keeps the numbers of the query it comes from but may name
  // fewer of them: a keyset leaves out the select list, and with it a `?` only the list holds.
  void lieNommes(const Params& p);
  bool pas();  // one step: true with a row, false when done; throws on error
  Value colonne(int i) const;
  int colonnes() const { return sqlite3_column_count(s_); }

 private:
  Database::Impl* d_;
  sqlite3_stmt* s_;
  EntreeCache* cache_;
};

QString nomFichier(const QString& chemin);
// A statement run with as many values as it has `?`, or a DbError(Syntax).
void verifieParametres(const Traduction& t, const Params& p);
QString quote(const QString& id);
// A failure of the engine on a statement of `d`, naming the file of `d` (an attached file names itself).
[[noreturn]] void erreurSql(Database::Impl* d, int rc, const QString& contexte = QString());
Value lisValeur(sqlite3_stmt* s, int i, bool booleen = false);
void installeFonctions(sqlite3* db);
// The engine tells the work in progress (fichiers::travail_en_cours) every so often while a statement
// of `db` runs.
void suitLeTravail(sqlite3* db);
// Converts a value for a column; throws TooLong or TypeMismatch.
Value convertis(const FieldDef& f, const Value& v);
// Unique indexes are built with SQLite's NOCASE, which folds ASCII letters only: a key written with accented
// capitals is checked here against our folding ("ÉMILE" and "émile" are one key). rowid -1 for a new row.
// With `moteur`, the engine's words on a key it refused: that index checked, whatever its letters, to name
// the key refused.
void verifieUnicite(Database::Impl* d, const TableInfo& info, qint64 rowid, const std::vector<int>& cols,
                    const Params& vals, const QString& moteur = {});
// Steps `q`, which writes `vals` into the columns `cols` of a row of `info` (rowid -1: a new row): a key the
// engine refuses is named with its values.
void ecritLigne(Requete& q, Database::Impl* d, const TableInfo& info, qint64 rowid, const std::vector<int>& cols,
                const Params& vals);

}  // namespace donnees

struct Database::Impl {
  using Entree = donnees::EntreeCache;
  Database* self = nullptr;
  sqlite3* db = nullptr;
  QString chemin;
  // An attached base shares the connection of the base it is attached to (`racine`, itself otherwise):
  // transactions are the connection's; its statements name its tables with its schema.
  Database::Impl* racine = this;
  QString schema = QStringLiteral("main");
  QByteArray prefixe;  // "" for main, "\"lv_1\"." for an attached file
  std::vector<std::weak_ptr<Database>> attachees;
  QStringList aDetacher;  // schemas closed while a transaction ran
  int alias = 0;
  // Units of work open on the connection (on the root): the outermost is a transaction, each inner one a
  // savepoint "lv_<level>".
  int profondeur = 0;
  bool premierEnPoint = false;  // the outermost level opened inside a transaction begun elsewhere
  // By level: nothing had been written in the transaction when it began.
  std::vector<bool> niveauPropre;
  // The engine ended the transaction after a failure (or a commit failed): every level is undone, writes
  // are refused until the outermost level ends. `perte` says why.
  bool perdue = false;
  QString perte;
  bool partiel = false;  // writes made durable by commitSoFar since the outermost level began
  // Told by close() when it commits what the open levels wrote: the units of work spanning the connection.
  std::vector<std::weak_ptr<bool>> engagesALaFermeture;
  qint64 generationPropre = 0;  // data changes sqlite3_total_changes does not count (rollback)
  qint64 generationSchema = 0;
  struct Hache {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, Entree, Hache, std::equal_to<>> cache;
  QHash<QString, std::shared_ptr<const donnees::Traduction>> traductions;
  QHash<QString, std::shared_ptr<const donnees::TableInfo>> tables;  // by lower-case name
  // The file's schema cookie (PRAGMA schema_version) that `tables` follows; -1: whatever it is when next read.
  // `cookieLu`: read within the transaction running, which holds the file: no other program changes it meanwhile.
  qint64 cookie = -1;
  bool cookieLu = false;
  QByteArray nomSchema;  // `schema`, as the engine's calls take it
  std::vector<std::weak_ptr<donnees::RecordsetBase>> recordsets;
  // On the root: what the open levels wrote, row by row (changes.cpp).
  std::unique_ptr<donnees::Releve> releve;

  donnees::Requete prepare(const QByteArray& sql);
  qint64 generation() const { return sqlite3_total_changes64(db) + racine->generationPropre + generationSchema; }
  QByteArray nomSql(const QString& table) const { return prefixe + donnees::quote(table).toUtf8(); }
  // The file's schema before an object's name, "main" included: the engine looks for an unqualified name
  // in every file of the connection, so that a DROP of an object the main file lacks (IF EXISTS) would
  // reach the object of that name in an attached file.
  QByteArray qualifie() const { return prefixe.isEmpty() ? QByteArray("\"main\".") : prefixe; }
  // After a transaction ends: the files closed meanwhile are detached.
  void detacheEnAttente();
  // Every base on this connection (this one and those attached).
  std::vector<Database::Impl*> connexion();
  std::shared_ptr<const donnees::Traduction> traduction(const QString& jetSql);
  std::shared_ptr<const donnees::TableInfo> table(const QString& nom);  // throws NotFound
  void schemaChange();
  // On the root, before a statement or a description is used: each file whose schema moved since its tables were
  // described (another program rebuilt a table, a level undone took a change back) is described again, and the
  // record's pending positions follow. Cheap within a transaction: the cookie is read once per transaction.
  void verifieSchemas();
  bool verifiantSchemas = false;
  void verifieOuvert() const;
  // A base of the engine's temporary storage (Database::attachTemporary): no other connection reaches it, nothing
  // to hold against other programs.
  bool temporaire() const { return db && !*sqlite3_db_filename(db, schema.toUtf8().constData()); }
  void exec(const char* sql);
  void commitAvantCopie();
  void repriseApresCopie();
  // On the root. After a failed statement: a failure that leaves the transaction in doubt (disk full, I/O)
  // or that the engine ended by itself rolls everything back now and marks the levels lost.
  void apresEchec(int rc, const QString& message);
  // COMMIT; on failure everything is rolled back (files whole), the levels marked lost, the error thrown.
  void valide();
  // ROLLBACK when a transaction runs, then every file of the connection made whole on its own.
  void annuleTout();
  // The transaction and savepoints of the open levels begun again (after a COMMIT that kept them).
  void rouvreNiveaux();
  void verifieNonPerdue() const;

  // The record (changes.cpp), on the root. The hook on every row written is installed with the connection.
  void installeReleve();
  void resoudCles();  // the key columns' positions, before a statement runs
  // The levels' records each given the description of its table as it stands (after a statement that wrote), or
  // moved to it (after a schema changed): their positions name the columns they were noted in.
  void decritReleve();
  void aligneReleve();
  // This base's table `nom` rewritten by a statement the hook does not see row by row (a table dropped with its
  // rows): any row of it may have changed.
  void noteEntiere(const QString& nom);
  // The engine undid the statements run since `depuis` (Releve::instruction; a statement that failed, a savepoint of
  // the layer's own rolled back) within the current level: the tables they noted count as written whole.
  void annuleInstructions(quint64 depuis);
  // This base's table `nom`, a table of the program's own that stood for a while (a table made anew), left out of
  // the record.
  void oublieEcrite(const QString& nom);
  // After a statement: the tables it wrote told; outside any level, what it wrote is durable and published.
  void finInstruction();
  void publieReleve();             // after a COMMIT: every level's record
  void annuleReleve(int depuis);   // the levels from `depuis` undone
  void relacheNiveau(int niveau);  // a level done inside the one before
  bool releveEnAttente() const {
    return !releve->touchees.empty() || (!releve->niveaux.empty() && !releve->niveaux[0].tables.empty());
  }
};

namespace donnees {

// The schemas checked once for a whole call that runs several statements and reads descriptions between them
// (outside a transaction each check reads the cookie from the file).
class SchemasVerifies {
 public:
  explicit SchemasVerifies(Database::Impl* d) : r_(d->racine) {
    r_->verifieSchemas();
    tenus_ = r_->verifiantSchemas;
    r_->verifiantSchemas = true;
  }
  ~SchemasVerifies() { r_->verifiantSchemas = tenus_; }
  SchemasVerifies(const SchemasVerifies&) = delete;
  SchemasVerifies& operator=(const SchemasVerifies&) = delete;

 private:
  Database::Impl* r_;
  bool tenus_ = false;
};

// What the two kinds of recordset share.
class RecordsetBase : public Recordset {
 public:
  virtual void fermeInterne() = 0;
};

std::shared_ptr<RecordsetBase> ouvreTable(std::shared_ptr<Database> db, const QString& table, const QString& index);
std::shared_ptr<RecordsetBase> ouvreRequete(std::shared_ptr<Database> db, const QString& jetSql, const Params& p);

}  // namespace donnees
