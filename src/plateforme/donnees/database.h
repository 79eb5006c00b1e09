#pragma once
// A database file (SQLite 3 under the Jet names) with the semantics the program expects of Jet/DAO.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "plateforme/donnees/erreur.h"
#include "plateforme/donnees/value.h"

struct sqlite3;
struct sqlite3_stmt;
class Recordset;

using Params = std::vector<Value>;

enum class FieldType { Text, Memo, Long, Double, Boolean, DateTime };

struct FieldDef {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;  // characters for Text; 0 otherwise
  // NOT NULL without a default: a row written without a value for it is refused (a column another
  // program added may be so; none of this program's is).
  bool required = false;
};

struct IndexDef {
  QString name;
  QStringList fields;
  bool unique = false;
};

// What tells that a database file changed since it was last looked at, whoever wrote it: its length, the
// time of its last write and the change counter of its header (any commit changes one of them), the file's
// identity on its disk (another file renamed onto the name is another file, whatever its length, time and
// counter) and the time its inode last changed, which the system alone sets (a program that puts a file's
// time back, or a checkpoint of a write-ahead log by a program gone, changes it all the same).
struct FileStamp {
  qint64 size = -1;  // -1: the file could not be read
  qint64 written = 0;
  QByteArray counter;
  quint64 device = 0, inode = 0;
  qint64 changed = 0;  // nanoseconds
  bool known() const { return size >= 0; }
  bool operator==(const FileStamp&) const = default;
};

class Database : public std::enable_shared_from_this<Database> {
 public:
  static FileStamp fileStamp(const QString& path);
  // How a file is opened. A base that an action only reads is opened read-only: the engine then refuses
  // every write to it (DbError ReadOnly, naming the file), whatever pass would make one by mistake.
  enum class Access { ReadWrite, ReadOnly };
  // Opens an existing file; throws DbError(NotADatabase) with a French message when the file is missing
  // or is not a database.
  static std::shared_ptr<Database> open(const QString& path, Access access = Access::ReadWrite);
  // Creates a new empty database file (used to build the empty template).
  static std::shared_ptr<Database> create(const QString& path);
  ~Database();

  // Commits, closes every recordset opened on it (pending edits dropped) and the file.
  void close();
  bool isOpen() const;
  bool isReadOnly() const;
  QString path() const;

  // Runs one Jet SQL statement (translated); values as bound parameters (`?`). Rows affected.
  qint64 execute(const QString& jetSql, const Params& params = {});
  // Translates a Jet statement and has the engine prepare it, without running it: a DbError tells what
  // either cannot read (the statements written in the program are checked this way).
  void prepare(const QString& jetSql);
  // First column of the first row, Null when no row.
  Value scalar(const QString& jetSql, const Params& params = {});
  // Hands the rows of a Jet query to `f` one at a time, as the engine reads them, keeping none
  // (a long list read once through); `f` gets the row's values by column.
  void forEachRow(const QString& jetSql, const Params& params,
                  const std::function<void(const std::vector<Value>& ligne)>& f);
  // A row as the engine holds it, nothing converted; valid only while `f` runs.
  class RawRow {
   public:
    explicit RawRow(sqlite3_stmt* s) : s_(s) {}
    bool isNull(int i) const;
    // What value(i) would give (Null, Integer, Double, or Text for a text or a blob), without making it.
    Value::Type type(int i) const;
    QByteArrayView utf8(int i) const;  // the text in UTF-8 (empty for Null)
    qint64 toLong(int i) const;
    Value value(int i) const;  // as forEachRow gives it
    // value(i).toString() appended to `s`, without making either (a text in ASCII taken as it stands).
    void appendText(int i, QString& s) const;

   private:
    sqlite3_stmt* s_;
  };
  // As forEachRow, for long lists where making a Value of every field costs more than the reading.
  void forEachRawRow(const QString& jetSql, const Params& params, const std::function<void(const RawRow& ligne)>& f);

  // Table recordset on an index ("primarykey" by default, matched without regard to case;
  // an empty name gives physical order).
  std::shared_ptr<Recordset> openTable(const QString& table, const QString& index = QStringLiteral("primarykey"));
  // Query recordset: rows and order fixed at first read; updatable when it selects from one table.
  std::shared_ptr<Recordset> openQuery(const QString& jetSql, const Params& params = {});

  // Schema.
  QStringList tables();
  bool hasTable(const QString& table);
  std::vector<FieldDef> fields(const QString& table);      // in column order
  void addField(const QString& table, const FieldDef& f);  // goes last
  void dropField(const QString& table, const QString& field);
  void widenText(const QString& table, const QString& field, int size);  // keeps its position
  // Makes `table` anew with `fields`, in that order and of those types, as one step: its rows kept, each
  // column by its name (a column `fields` lacks dropped, one the table lacks left Null), its indexes and
  // triggers made again but those that name a column dropped. On a base of its own only.
  void rebuildTable(const QString& table, const std::vector<FieldDef>& fields);
  std::vector<IndexDef> indexes(const QString& table);  // names exactly as stored
  void createIndex(const QString& table, const IndexDef& idx);
  void dropIndex(const QString& table, const QString& name);
  void createTable(const QString& table, const std::vector<FieldDef>& fields);
  // The table `counts` (valeur, nombre) holds how many rows of `table` bear each non-null value of
  // `column`, values told apart exactly (capitals included), kept by triggers of the file itself so
  // that every writer keeps it right, this program or another, with an index on (valeur COLLATE
  // NOCASE, nombre) for grouping them as text columns compare.
  // How far a check looks: the table, its index and its triggers are there (Present); they are as
  // rebuildValueCounts makes them and their total is the number of rows bearing a value, counted from
  // the pages of an index without reading the rows (Totals); every value's count is that of the rows
  // grouped (Rows: reads every row).
  enum class CountsCheck { Present, Totals, Rows };
  bool valueCountsRight(const QString& table, const QString& column, const QString& counts, CountsCheck check);
  // Makes them afresh from the rows, as one step; whatever stands under their names goes first (a table
  // of another shape, a trigger of another text).
  void rebuildValueCounts(const QString& table, const QString& column, const QString& counts);
  // Rebuilds them when they are not Present; true when it had to.
  bool keepValueCounts(const QString& table, const QString& column, const QString& counts);
  // Stops keeping the counts (their triggers dropped, as one step), for writes of many rows: the
  // next keepValueCounts counts the rows again, at once.
  void pauseValueCounts(const QString& counts);
  // The index `name` of `table` as `terms` (and `where`, for a partial index) define it, in the engine's own
  // SQL: columns and expressions of its built-in functions only, so that every program that writes the file
  // keeps it right. Made as one step when the file lacks it or holds it defined otherwise; true when made.
  // `avant`, when given, runs just before it is made (to tell the user what takes the time).
  bool keepIndex(const QString& table, const QString& name, const QString& terms, const QString& where = QString(),
                 const std::function<void()>& avant = {});

  // Statements in the engine's own SQL, run as written (no Jet translation): for the reads and writes that
  // must go through an index of keepIndex, whose terms only the engine's own SQL names. Values bound as
  // parameters. On a base of its own only (not one attached to another's connection).
  void forEachRowNative(const QString& sql, const Params& params,
                        const std::function<void(const std::vector<Value>& ligne)>& f);
  qint64 executeNative(const QString& sql, const Params& params = {});  // rows changed

  // Whole-file copies while open (commits first).
  void copyTo(const QString& path);     // backup API
  void compactTo(const QString& path);  // VACUUM INTO

  // Runs `f` as one step (a unit of work of its own on this base, nested in the one running): when it
  // throws, every change it made (rows and schema) is undone and the exception goes on.
  void runAtomically(const std::function<void()>& f);

  // Another database file on this base's connection: the base returned reads and writes that file as a
  // base of its own (tables, queries, recordsets, execute, schema), and its writes commit and roll back
  // with this base's, atomically across both files. The engine attaches outside a transaction only: an
  // action attaches the files it will write before its first write (a unit that has only read goes on,
  // the file joining it); attaching after a write is a programming error (std::logic_error), never a
  // commit behind the action's back. Another connection of the program on the same file that has only
  // read it in its unit of work ends that read (its levels go on): the writes through the attach wait for
  // no lock of the program's own. Closing the base returned detaches the file (once no transaction runs);
  // closing this base closes it too. A file attached read-only refuses every write (its rows are read,
  // copied from).
  std::shared_ptr<Database> attach(const QString& path, Access access = Access::ReadWrite);
  // A base of this connection's own that no file of the program folder holds (the engine's temporary storage,
  // gone once closed), empty, attached as attach() attaches: for the rows an action writes for itself alone while
  // it only reads its bases (a print's scratch rows). Writing there takes no lock on any other file, so that a unit
  // that wrote nothing else ends without a commit that another program's reader could refuse. `name` names it in
  // the messages.
  std::shared_ptr<Database> attachTemporary(const QString& name);
  bool isAttached() const;
  // Copies the rows of `table` selected by a Jet condition (empty: every row) into the table of the same
  // name of `target`, a base attached to this one or the base this one is attached to (one connection),
  // columns matched by name. Rows copied. With `moveRows` the rows then leave this base; inside one
  // transaction both files change together or not at all.
  qint64 copyRows(const QString& table, Database& target, const QString& jetWhere = QString(),
                  const Params& params = {});
  // A column of the rows copied given another value than the source row's: a Jet expression over the
  // source row, with its values bound (`?`, bound before the condition's). A column the target lacks is
  // left out, as a column the source lacks that is given no value.
  struct ColumnValue {
    QString column;
    QString expression;
    Params params;
  };
  qint64 copyRows(const QString& table, Database& target, const QString& jetWhere, const Params& params,
                  const std::vector<ColumnValue>& values);
  qint64 moveRows(const QString& table, Database& target, const QString& jetWhere = QString(),
                  const Params& params = {});
  // Deletes the rows of `table` selected by a Jet condition (empty: every row). Rows deleted.
  qint64 deleteRows(const QString& table, const QString& jetWhere = QString(), const Params& params = {});

  // Levels of units of work on the connection (attached bases share it); UnitOfWork (unit_of_work.h) is
  // made of these and is what the program uses. The outermost level is the transaction; each level inside
  // it is a savepoint: its commit only marks its part done, its rollback undoes its part alone.
  // The outermost commit makes everything durable; when it fails, everything is rolled back, each file is
  // whole on its own again, and the DbError goes on.
  void begin();
  void commit();
  void rollback();
  bool inTransaction() const;
  // Makes what the open levels wrote durable and opens them again (before a box waits for the user).
  // True when something had been written.
  bool commitSoFar();
  // True once commitSoFar made writes durable since the outermost level began.
  bool partlyCommitted() const;
  // Inside a unit of work (outside, nothing): the engine's write lock on this file and on those attached to its
  // connection (but those attached read-only, and the temporary ones), taken now and kept until the outermost
  // level ends. From here on no other connection, of this program or another, commits to them, and what the unit
  // reads stays as it is up to its writes (a question asked meanwhile must not commit the unit: commitSoFar would
  // let the lock go). The engine waits for a write lock only in a transaction that holds no read: one that has
  // only read ends first (nothing to make durable) and begins again. Throws DbError (Busy) when another program
  // keeps writing past the busy timeout, the levels as they were. A transaction that changed nothing under the
  // lock ends without writing: another program's read transaction does not refuse its end.
  void holdForWriting();
  // The engine ended the transaction after a failure (disk full, I/O error) or its commit failed: every
  // level is undone already, writes are refused until the outermost level ends (its commit throws).
  bool transactionLost() const;

  // The pages of this file the engine keeps in memory, in kibibytes. A pass that writes rows all over a
  // large file takes a larger cache for its length: the engine then writes pages out, and syncs its
  // journal first, every few thousand pages instead of every few hundred.
  int cacheSize();
  void setCacheSize(int kibibytes);

  sqlite3* handle() const;

  struct Impl;
  Impl* impl() const { return d_.get(); }

 private:
  Database();
  // `fichier` attached as the engine takes it (a path, a read-only URI, "" for a temporary base), `path` its name.
  std::shared_ptr<Database> attache(const QString& fichier, const QString& path, Access access);
  std::unique_ptr<Impl> d_;
};

// A file held against other writers for a while, through a connection of its own: the engine's write lock
// (Write: no other connection, of this program or another, commits to the file) or read lock (Read: none changes
// it) taken at once and kept until the hold goes. Meanwhile its base reads the file as it stays (others may
// read it too), and a copy made through the hold is that file (a copy by the file's bytes would close a handle
// of the file, and with it the engine's locks).
//
// A file held for writing is the one way its contents are replaced: in place, through the engine's journal
// (a stop leaves it whole, as it was or replaced), never by another file renamed onto its name, which a
// connection opened before would go on writing into. Database::copyTo and compactTo onto a file this process
// holds for writing go through its hold; onto another base they take a hold of their own.
class FileHold {
 public:
  enum class Mode { Read, Write };
  // Throws DbError (Busy, naming the file, when another program holds it; NotADatabase, ...).
  FileHold(const QString& path, Mode mode);
  ~FileHold();
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  // For reading only.
  Database& base() { return *base_; }
  // Database::copyTo, the hold kept.
  void copyTo(const QString& path);
  // A write hold: the file's contents replaced by those of the base `source` (another file). The exclusive
  // lock is taken first, waiting for the readers of the moment (a DbError Busy, nothing written, when one
  // keeps reading); the other connections of this program must have ended their reads. Done or failed, the
  // hold holds nothing more: the others read the new contents at their next read.
  void replaceWith(const QString& source);
  // A write hold takes the whole file now, before a gesture writes anything that depends on it: the exclusive
  // lock, waiting for the readers of the moment (a DbError Busy, naming the file, when one keeps reading; the hold
  // then holds nothing more), after which no other connection reads the file either. A replacement takes it
  // itself.
  void takeWhole();

  struct Acces;  // what the database layer does through a hold

 private:
  void prendTout();
  void remplacePar(Database::Impl* source, sqlite3* db, const QByteArray& schema);
  void libere();
  std::shared_ptr<Database> base_;
  Mode mode_;
  bool scellee_ = false;  // the exclusive lock taken
  bool libre_ = false;    // replaced: nothing held any more
};
