/*
 * Groups the open bases of a program and runs one transaction level per connection across them,
 * ended by commit or rollback. The workspace holds its bases weakly and plugs two callbacks into
 * the record kept by each connection's root base; what comes through them reaches the running unit
 * and the listeners. A unit works on root bases alone, so bases sharing a connection share one
 * level. The last part serves gestures on whole files: connection closed, files held, question
 * asked again if a file changed, then holds dropped before the connection reopens.
 */
#include "plateforme/donnees/unit_of_work.h"

#include <QFileInfo>
#include <algorithm>

#include "interne.h"

namespace {

// The base that owns the connection (an attached base shares its transaction).
std::shared_ptr<Database> racine(const std::shared_ptr<Database>& b) {
  Database::Impl* r = b->impl()->racine;
  // An attached base has another Impl as its root, so the owner is reached through `self`;
  // shared_from_this joins the existing ownership instead of starting a second one.
  return r == b->impl() ? b : r->self->shared_from_this();
}

// Bases that have only read come first: their commit releases the locks that would keep the writers'
// commits waiting (one file may be open on two connections, the second through an attach).
std::vector<std::shared_ptr<Database>> lecteurs_dabord(std::vector<std::shared_ptr<Database>> bases) {
  std::stable_partition(bases.begin(), bases.end(), [](const std::shared_ptr<Database>& b) {
    // With a null schema name SQLite gives the highest state among all files of the connection, so
    // a write in an attached file alone makes the whole connection a writer. The partition is
    // stable: each group keeps its order.
    return sqlite3_txn_state(b->handle(), nullptr) != SQLITE_TXN_WRITE;
  });
  return bases;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Workspace

Workspace::~Workspace() {
  // The unit may outlive the workspace; without this its destructor would read `unit_` in freed
  // memory.
  if (unit_) unit_->ws_ = nullptr;
  for (const auto& b : databases()) {
    donnees::Releve& rv = *b->impl()->racine->releve;
    // Both callbacks capture `this`, and the bases are shared, so they can still be written to
    // after the workspace has gone.
    rv.publie = nullptr;
    rv.ecrite = nullptr;
  }
}

std::shared_ptr<Database> Workspace::open(const QString& path, Database::Access access) {
  auto base = Database::open(path, access);
  add(base);
  return base;
}

void Workspace::add(const std::shared_ptr<Database>& base) {
  bases_.erase(std::remove_if(bases_.begin(), bases_.end(),
                              [](const std::weak_ptr<Database>& w) {
                                auto p = w.lock();
                                return !p || !p->isOpen();
                              }),
               bases_.end());
  // A base added twice keeps its place, and its callbacks and keys are not set again.
  for (const auto& w : bases_)
    if (w.lock() == base) return;
  bases_.push_back(base);
  donnees::Releve& rv = *base->impl()->racine->releve;
  rv.publie = [this](const Changes& c) { publie(c); };
  rv.ecrite = [this](const QString& chemin, const QString& table) { ecrite(chemin, table); };
  // Keys recorded before this base came are handed to it here; recordKeys only reaches the bases
  // open at the time of its call.
  for (auto it = cles_.constBegin(); it != cles_.constEnd(); ++it) rv.colonnesCles.insert(it.key(), it.value());
  for (auto it = propres_.constBegin(); it != propres_.constEnd(); ++it)
    rv.colonnesPropres.insert(it.key(), it.value());
  rv.clesAJour = false;
  // `unit_` is the outermost unit: one begun while another is active never takes its place.
  if (unit_ && unit_->active()) unit_->span(base);
}

void Workspace::recordKeys(const QString& table, const QString& column, const QString& own) {
  // Table names are kept in lower case, so "Actes" and "actes" share one entry. An empty `own`
  // leaves an own key recorded earlier as it was.
  cles_.insert(table.toLower(), column);
  if (!own.isEmpty()) propres_.insert(table.toLower(), own);
  for (const auto& b : databases()) {
    donnees::Releve& rv = *b->impl()->racine->releve;
    rv.colonnesCles.insert(table.toLower(), column);
    if (!own.isEmpty()) rv.colonnesPropres.insert(table.toLower(), own);
    rv.clesAJour = false;
  }
}

int Workspace::watch(std::function<void(const Changes&)> f) {
  // Both kinds of listener draw on one counter, so an id names a single listener and unwatch can
  // search both lists with it. Ids start at 1.
  ecoutes_.emplace_back(++prochain_, std::move(f));
  return prochain_;
}

int Workspace::watchWrites(std::function<void(const QString& path, const QString& table)> f) {
  ecritures_.emplace_back(++prochain_, std::move(f));
  return prochain_;
}

void Workspace::unwatch(int id) {
  std::erase_if(ecoutes_, [id](const auto& e) { return e.first == id; });
  std::erase_if(ecritures_, [id](const auto& e) { return e.first == id; });
}

void Workspace::publie(const Changes& c) {
  // Merged before the listeners run, so one that reads the unit's changes finds this commit in
  // them. `unit_` stays set until the unit is destroyed, which lets commits made during its
  // commit() count too.
  if (unit_) unit_->changes_.merge(c);
  // A copy: one told may stop listening.
  const auto ecoutes = ecoutes_;
  for (const auto& [id, f] : ecoutes) f(c);
}

void Workspace::ecrite(const QString& chemin, const QString& table) {
  // Called after every statement that writes: no copy (one told here never stops listening while told).
  for (size_t i = 0; i < ecritures_.size(); ++i) ecritures_[i].second(chemin, table);
}

std::vector<std::shared_ptr<Database>> Workspace::databases() const {
  std::vector<std::shared_ptr<Database>> r;
  for (const auto& w : bases_)
    if (auto p = w.lock(); p && p->isOpen()) r.push_back(p);
  return r;
}

// ---------------------------------------------------------------------------------------------------------------
// UnitOfWork

UnitOfWork::UnitOfWork(Workspace& ws, const QString& name) : name_(name), ws_(&ws) {
  // A finished unit that still exists is not an outer one: the new unit replaces it in `unit_`.
  if (ws.unit_ && ws.unit_->active())
    outer_ = ws.unit_;
  else
    ws.unit_ = this;
  for (const auto& b : ws.databases()) span(b);
}

UnitOfWork::UnitOfWork(const QString& name, const std::vector<std::shared_ptr<Database>>& bases) : name_(name) {
  // With no workspace, nothing is merged into `changes_`, which stays empty.
  for (const auto& b : bases) span(b);
}

UnitOfWork::~UnitOfWork() {
  if (!done_) {
    try {
      // A destructor may run while another exception unwinds, where a second one would end the
      // program; call rollback() directly to learn of a failure.
      rollback();
    } catch (...) {
    }
  }
  // A later unit may have taken the place once this one was done; only its own pointer is cleared.
  if (ws_ && ws_->unit_ == this) ws_->unit_ = nullptr;
}

std::vector<std::shared_ptr<Database>> UnitOfWork::databases() const {
  std::vector<std::shared_ptr<Database>> r;
  for (const auto& w : bases_)
    if (auto p = w.lock(); p && p->isOpen()) r.push_back(p);
  return r;
}

bool UnitOfWork::spans(const Database& base) const {
  if (!base.isOpen()) return false;
  // `bases_` holds roots, so an attached base counts as spanned once its connection is.
  const Database::Impl* r = base.impl()->racine;
  for (const auto& b : databases())
    if (b->impl() == r) return true;
  return false;
}

void UnitOfWork::span(const std::shared_ptr<Database>& base) {
  if (done_ || !base || !base->isOpen() || spans(*base)) return;
  auto r = racine(base);
  // Begun before it is listed: if begin() throws, no rollback is later asked for a level that
  // never started.
  r->begin();
  bases_.push_back(r);
  auto& engages = r->impl()->engagesALaFermeture;
  engages.erase(
      std::remove_if(engages.begin(), engages.end(), [](const std::weak_ptr<bool>& w) { return w.expired(); }),
      engages.end());
  // Held weakly by the base, since the unit may go first; flags of units already gone were dropped
  // just above.
  engages.push_back(fermeture_);
}

void UnitOfWork::commit() {
  if (done_) return;
  // Set before any work, so that after a failed commit the destructor does not roll back a second
  // time.
  done_ = true;
  auto bases = lecteurs_dabord(databases());
  for (size_t i = 0; i < bases.size(); ++i) {
    try {
      bases[i]->commit();
    } catch (...) {
      // With three bases and the second failing, the first stays committed, the third is rolled
      // back, and the second's error is the one thrown.
      for (size_t j = i + 1; j < bases.size(); ++j) {
        try {
          bases[j]->rollback();
        } catch (...) {
        }
      }
      throw;
    }
  }
}

void UnitOfWork::rollback() {
  if (done_) return;
  done_ = true;
  std::exception_ptr premiere;
  auto bases = databases();
  // Last spanned, first undone. A failure does not stop the loop: every base is tried, then the
  // first error is rethrown.
  for (size_t i = bases.size(); i-- > 0;) {
    try {
      bases[i]->rollback();
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

bool UnitOfWork::commitSoFar() {
  if (done_) return false;
  // On the workspace: every base of the action, not only those this unit spans.
  if (outer_) return outer_->commitSoFar();
  bool ecrit = false;
  // The call stands left of `||`, so a base is not skipped when an earlier one had written.
  for (const auto& b : lecteurs_dabord(databases())) ecrit = b->commitSoFar() || ecrit;
  partly_ = partly_ || ecrit;
  return ecrit;
}

bool UnitOfWork::partlyCommitted() const {
  // A closed base is no longer in databases(), so its close is known only through `fermeture_`.
  if (partly_ || *fermeture_) return true;
  for (const auto& b : databases())
    if (b->partlyCommitted()) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// CountedFiles, HeldGesture

CountedFiles::CountedFiles(const QStringList& paths) {
  for (const QString& p : paths) stamps_.emplace_back(p, Database::fileStamp(p));
}

bool CountedFiles::unchanged() const {
  if (stamps_.empty()) return false;
  for (const auto& [path, before] : stamps_)
    if (!before.known() || QFileInfo::exists(path + QStringLiteral("-wal")) || Database::fileStamp(path) != before)
      return false;
  return true;
}

HeldGesture::HeldGesture(const std::function<void()>& close, std::function<void()> reopen)
    : reopen_(std::move(reopen)) {
  if (close) close();
}

HeldGesture::~HeldGesture() {
  try {
    release();
  } catch (...) {
  }
}

FileHold& HeldGesture::hold(const QString& path, FileHold::Mode mode) {
  // Each hold has its own allocation, so references returned earlier stay valid when the vector
  // grows. They end with release().
  holds_.push_back(std::make_unique<FileHold>(path, mode));
  return *holds_.back();
}

bool HeldGesture::confirmAgain(const CountedFiles& counted, const std::function<bool()>& again) const {
  // `again` runs only when a file changed; without one, the answer is yes.
  return counted.unchanged() || !again || again();
}

void HeldGesture::release() {
  if (released_) return;
  // Set first, so a reopen that throws is not tried again by the destructor.
  released_ = true;
  // The last taken first: a hold for writing taken after a read hold on the same connection's file goes first.
  while (!holds_.empty()) holds_.pop_back();
  if (reopen_) reopen_();
}
