#include "plateforme/donnees/unit_of_work.h"

#include <algorithm>

#include "interne.h"

namespace {

// The base that owns the connection (an attached base shares its transaction).
std::shared_ptr<Database> racine(const std::shared_ptr<Database>& b) {
  Database::Impl* r = b->impl()->racine;
  return r == b->impl() ? b : r->self->shared_from_this();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Workspace

Workspace::~Workspace() {
  if (unit_) unit_->ws_ = nullptr;
}

std::shared_ptr<Database> Workspace::open(const QString& path) {
  auto base = Database::open(path);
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
  for (const auto& w : bases_)
    if (w.lock() == base) return;
  bases_.push_back(base);
  if (unit_ && unit_->active()) unit_->span(base);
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
  if (ws.unit_ && ws.unit_->active()) {
    outer_ = ws.unit_;
    return;
  }
  ws.unit_ = this;
  for (const auto& b : ws.databases()) span(b);
}

UnitOfWork::UnitOfWork(const QString& name, const std::vector<std::shared_ptr<Database>>& bases) : name_(name) {
  for (const auto& b : bases) span(b);
}

UnitOfWork::~UnitOfWork() {
  if (!outer_ && !done_) {
    try {
      rollback();
    } catch (...) {
    }
  }
  if (ws_ && ws_->unit_ == this) ws_->unit_ = nullptr;
}

std::vector<std::shared_ptr<Database>> UnitOfWork::databases() const {
  if (outer_) return outer_->databases();
  std::vector<std::shared_ptr<Database>> r;
  for (const auto& w : bases_)
    if (auto p = w.lock(); p && p->isOpen()) r.push_back(p);
  return r;
}

bool UnitOfWork::spans(const Database& base) const {
  if (outer_) return outer_->spans(base);
  if (!base.isOpen()) return false;
  const Database::Impl* r = base.impl()->racine;
  for (const auto& b : databases())
    if (b->impl() == r) return true;
  return false;
}

void UnitOfWork::span(const std::shared_ptr<Database>& base) {
  if (outer_) return outer_->span(base);
  if (done_ || !base || !base->isOpen() || spans(*base)) return;
  auto r = racine(base);
  r->begin();
  bases_.push_back(r);
}

void UnitOfWork::commit() {
  if (outer_ || done_) {
    done_ = true;
    return;
  }
  done_ = true;
  auto bases = databases();
  for (size_t i = 0; i < bases.size(); ++i) {
    Database::Impl* d = bases[i]->impl();
    try {
      d->profondeur = 0;
      if (!sqlite3_get_autocommit(d->db)) d->exec("COMMIT");
      d->detacheEnAttente();
    } catch (...) {
      for (size_t j = i; j < bases.size(); ++j) {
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
  if (outer_) {
    done_ = true;
    return outer_->rollback();
  }
  done_ = true;
  std::exception_ptr premiere;
  for (const auto& b : databases()) {
    try {
      b->rollback();
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

bool UnitOfWork::commitSoFar() {
  if (outer_) return outer_->commitSoFar();
  if (done_) return false;
  bool ecrit = false;
  for (const auto& b : databases()) {
    Database::Impl* d = b->impl();
    if (sqlite3_get_autocommit(d->db)) {
      d->exec("BEGIN");
      continue;
    }
    if (sqlite3_txn_state(d->db, nullptr) == SQLITE_TXN_WRITE) ecrit = true;
    d->exec("COMMIT");
    d->detacheEnAttente();
    d->exec("BEGIN");
  }
  partly_ = partly_ || ecrit;
  return ecrit;
}
