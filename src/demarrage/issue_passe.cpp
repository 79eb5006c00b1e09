#include "demarrage/issue_passe.h"

#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/unit_of_work.h"

namespace demarrage {

namespace {

// The memory freed goes back to the system: the allocator otherwise keeps what a whole-base pass held (its page
// cache, its sorts, its walks' rows), and the rest of the session would start from it. Each call walks every free
// block and gives back its pages, which the next allocations take from the system again: once a pass.
void rend_memoire_liberee() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

CacheLeTempsDe::CacheLeTempsDe(Database& base, int kibioctets, bool agrandit)
    : base_(base), avant_(base.cacheSize()), agrandit_(agrandit) {
  change_ = agrandit ? avant_ < kibioctets : avant_ > kibioctets;
  if (change_) base_.setCacheSize(kibioctets);
}

CacheLeTempsDe::~CacheLeTempsDe() {
  try {
    if (change_ && base_.isOpen()) base_.setCacheSize(avant_);
  } catch (const DbError&) {
  }
  // The outermost pass alone: one within it leaves the cache as it found it, and the memory is given back once.
  if (agrandit_ && change_) rend_memoire_liberee();
}

QString base_telle_quelle() { return QStringLiteral("La base est restée telle qu'elle était."); }

IssuePasse execute_passe(ModulePartage& m, const QString& nom, const std::function<void()>& f, Etendue etendue) {
  IssuePasse r;
  try {
    std::optional<CachePasse> cache;
    if (etendue == Etendue::base) cache.emplace(*m.base_en_cours);
    UnitOfWork u(nom, {m.base_en_cours});
    // Held before anything is read: a write lock asked after a read would meet another program's commit
    // half-way, each waiting for the other.
    if (m.base_en_cours && m.base_en_cours->isOpen()) m.base_en_cours->holdForWriting();
    f();
    u.commit();
    // Durable before anything says it is done.
    if (UnitOfWork* action = m.espace_travail.unitOfWork()) action->commitSoFar();
  } catch (const Refus& e) {
    r.genre = IssuePasse::Genre::Refusee;
    r.message = e.texte();
  } catch (const DbError& e) {
    r.genre = IssuePasse::Genre::Echouee;
    r.message = e.message();
  } catch (const std::runtime_error& e) {
    // A file that cannot be read or written, in the pass's own words.
    r.genre = IssuePasse::Genre::Echouee;
    r.message = QString::fromUtf8(e.what());
  }
  return r;
}

QString message_echec(const QString& nom, const IssuePasse& issue) {
  if (issue.faite()) return {};
  const QString t =
      issue.genre == IssuePasse::Genre::Echouee ? nom + QStringLiteral(" : ") + issue.message : issue.message;
  // The closing words end the French part: the engine's own words, when there are some, stay on the last line.
  if (t.contains(base_telle_quelle())) return t;
  return DbError::beforeDetail(t, QLatin1Char(' ') + base_telle_quelle());
}

}  // namespace demarrage
