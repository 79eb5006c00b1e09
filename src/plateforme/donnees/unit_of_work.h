#pragma once
// Units of work: what one user action writes, on every base it touches, is kept whole or not at all.
//
//   Workspace ws;                                  // the bases a program has open together
//   auto base = ws.open("bdd/releves.mdb");
//   {
//     UnitOfWork u(ws, "Btnvalider_Click");          // spans every base open in ws
//     auto entraide = base->attach("bdd/19000.mdb"); // same connection: commits with `base`
//     base->moveRows("actes", *entraide, "clef = ?", {cle});
//     u.commit();                                    // both files, atomically
//   }                                                // not committed: everything rolled back
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "plateforme/donnees/changes.h"
#include "plateforme/donnees/database.h"

class UnitOfWork;

// The bases a program has open together (the platform's workspace). A base opened or added while a
// unit of work runs on the workspace joins the outermost one. One per program state, never process-wide.
class Workspace {
 public:
  Workspace() = default;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;
  ~Workspace();

  // Database::open, then add.
  std::shared_ptr<Database> open(const QString& path, Database::Access access = Database::Access::ReadWrite);
  // A base opened elsewhere (or attached) becomes one of the workspace's.
  void add(const std::shared_ptr<Database>& base);
  // The bases still open, in the order they came.
  std::vector<std::shared_ptr<Database>> databases() const;
  // The unit of work running on the workspace, or null.
  UnitOfWork* unitOfWork() const { return unit_; }

  // What the bases write, as their engine sees it. The rows of `table` (in every base) are named by `column`;
  // `own`, when given, is the rows' own key, by which they are named too (TableChanges::ownRows).
  void recordKeys(const QString& table, const QString& column, const QString& own = {});
  // Told, after each commit of one of its bases (a unit's, an early one before a box, a statement run outside
  // any unit), what that commit made durable.
  int watch(std::function<void(const Changes&)> f);
  // Told, after each statement that wrote rows and after work undone, each table whose rows changed, committed
  // or not: for what reads the bases as they stand (a list read once).
  int watchWrites(std::function<void(const QString& path, const QString& table)> f);
  void unwatch(int id);

 private:
  friend class UnitOfWork;
  void publie(const Changes& c);
  void ecrite(const QString& chemin, const QString& table);
  std::vector<std::weak_ptr<Database>> bases_;
  UnitOfWork* unit_ = nullptr;
  QHash<QString, QString> cles_, propres_;
  int prochain_ = 0;
  std::vector<std::pair<int, std::function<void(const Changes&)>>> ecoutes_;
  std::vector<std::pair<int, std::function<void(const QString&, const QString&)>>> ecritures_;
};

// One level of work on each base it spans (bases sharing a connection count once), rolled back when it
// goes without commit. Named after what started it ("Btnvalider_Click"), for the messages of the action
// that runs it. Units nest: a unit made where another already runs (on the workspace, or on a base's
// connection) is a part of that one. Its commit only marks its part done, its rollback undoes its part
// alone, and nothing is durable before the outermost unit commits; an exception that leaves it goes on
// to the outer units, which roll back the whole.
class UnitOfWork {
 public:
  // Spans every base open in `ws` and those opened in it while the unit runs.
  UnitOfWork(Workspace& ws, const QString& name);
  // Spans the bases given (and those added with span()).
  explicit UnitOfWork(const QString& name, const std::vector<std::shared_ptr<Database>>& bases = {});
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;
  ~UnitOfWork();

  const QString& name() const { return name_; }
  // The bases spanned, still open.
  std::vector<std::shared_ptr<Database>> databases() const;
  bool spans(const Database& base) const;
  // Joins a base (a level begins on its connection).
  void span(const std::shared_ptr<Database>& base);

  // Ends the unit on every base: the outermost commits (a failure rolls back what is left, every file
  // whole on its own, and throws the DbError), an inner one marks its part done.
  void commit();
  void rollback();
  bool committed() const { return done_; }
  bool active() const { return !done_; }
  // Makes what is written so far on its bases durable, the outer units' work included, and goes on in a
  // new transaction with the same levels: before a modal box waits for the user, and before a message
  // says a change is done. True when something had been written since the last such point.
  bool commitSoFar();
  // True when commitSoFar(), a whole-file copy or the close of one of its bases made writes durable: a
  // later rollback no longer undoes everything.
  bool partlyCommitted() const;
  // On a workspace: what its commits made durable while it ran (the outer unit's, for a unit inside one).
  const Changes& changes() const { return outer_ ? outer_->changes() : changes_; }

 private:
  friend class Workspace;
  QString name_;
  Workspace* ws_ = nullptr;
  UnitOfWork* outer_ = nullptr;  // the unit already running on the workspace when this one began
  bool done_ = false;
  bool partly_ = false;
  // Set when one of its bases is closed with writes of its levels, which the close commits.
  std::shared_ptr<bool> fermeture_ = std::make_shared<bool>(false);
  std::vector<std::weak_ptr<Database>> bases_;
  Changes changes_;
};

// Files as they stood when a question counted what a gesture would lose in them (their length, time of last write
// and change counter): when none has changed by the time they are held, nothing can go that the question did not
// name, and counting them again (seconds on a big base) is spared. A file written through a WAL journal cannot be
// judged by its main file: it always counts as changed, and so does a count of no file.
class CountedFiles {
 public:
  CountedFiles() = default;
  explicit CountedFiles(const QStringList& paths);
  bool unchanged() const;

 private:
  std::vector<std::pair<QString, FileStamp>> stamps_;
};

// One gesture on whole files that other programs may have open (a copy, a replacement, a base put back to its
// template), the one way it is run: this program's own connection on them closed (`close`: its writes committed,
// none of its locks in the way, nothing of it reading the old contents after); every file held (FileHold) from the
// last count to the write; counted again and asked again under the holds when another program wrote since the
// question; the connection opened again (`reopen`) once they are let go, whatever the end.
//
//   HeldGesture g([&] { m.ferme_base_releves(); }, [&] { m.ouvre_base_releves(); });
//   FileHold& locale = g.hold(path, FileHold::Mode::Write);    // DbError (Busy: another program holds it)
//   if (!g.confirmAgain(counted, [&] { return ask(count(locale.base())); })) return;   // "Non": let go, reopened
//   locale.replaceWith(source);
//   g.release();                           // or when g goes (a failure to reopen then ignored)
class HeldGesture {
 public:
  // `close` runs now; `reopen` once the holds are let go.
  HeldGesture(const std::function<void()>& close, std::function<void()> reopen);
  ~HeldGesture();
  HeldGesture(const HeldGesture&) = delete;
  HeldGesture& operator=(const HeldGesture&) = delete;

  // The hold on `path`, taken now and kept until the gesture lets go; throws DbError when it cannot be taken
  // (Busy: another program writes the file, or reads it for a Read hold's writer), the holds taken before kept.
  FileHold& hold(const QString& path, FileHold::Mode mode);
  // The holds taken, in order.
  const std::vector<std::unique_ptr<FileHold>>& holds() const { return holds_; }
  // True at once when no file `counted` names has changed since the question; otherwise `again` counts under the
  // holds and asks again when more would go than was accepted, and its answer is the gesture's.
  bool confirmAgain(const CountedFiles& counted, const std::function<bool()>& again) const;
  // Every hold let go, then the connection opened again (once; a failure to reopen goes on to the caller).
  void release();

 private:
  std::function<void()> reopen_;
  std::vector<std::unique_ptr<FileHold>> holds_;
  bool released_ = false;
};
