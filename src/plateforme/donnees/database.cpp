// The connection to a base: opened, created, attached and closed; its units of work (a transaction and
// its savepoints); and the whole-file copies.
#include <QFile>
#include <QFileInfo>
#include <optional>

#include <sys/stat.h>

#include "interne.h"
#include "plateforme/donnees/couche_moteur.h"
#include "plateforme/donnees/entete_fichier.h"
#include "plateforme/fichiers/fichiers.h"

using namespace donnees;

namespace {

// Whether the transaction of `db` changed a page of one of its files. The engine opens a file's rollback journal at
// the first page it changes, so that a write lock taken for a unit that then wrote nothing (held for writing, a
// statement that matched no row) leaves it closed; a file in WAL mode always counts as changed.
bool pagesChangees(sqlite3* db) {
  for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
    if (sqlite3_txn_state(db, schema) != SQLITE_TXN_WRITE) continue;
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK || !journal ||
        journal->pMethods)
      return true;
  }
  return false;
}

// How a transaction of `db` ends: a COMMIT, unless it holds write locks and changed nothing, since that COMMIT
// would wait for every reader of the files (another program's read transaction would refuse it).
const char* fin(sqlite3* db) {
  return sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE && !pagesChangees(db) ? "ROLLBACK" : "COMMIT";
}

}  // namespace

void Database::Impl::commitAvantCopie() {
  verifieOuvert();
  Impl* r = racine;
  r->verifieNonPerdue();
  if (!sqlite3_get_autocommit(db)) {
    if (r->profondeur > 0 && pagesChangees(db)) r->partiel = true;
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
  // A schema change may have been undone: the cookie is read again.
  for (Impl* i : connexion()) {
    i->tables.clear();
    i->cookieLu = false;
  }
  releve->clesAJour = false;
  annuleReleve(0);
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
  const int rc = sqlite3_exec(db, fin(db), nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc == SQLITE_OK) {
    detacheEnAttente();
    publieReleve();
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
  int rc = sqlite3_open_v2(fichier.constData(), &d->db, drapeaux, donnees::coucheMoteur());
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
  // The header read through the connection's own handle of the file, before the engine reads a page: a file
  // that is not a base (an empty one included, which the engine would take for a new base) is refused.
  if (!creer && !enteteBase(debutFichier(d->db, 16))) echec(pasUneBase);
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
  donnees::suitLeTravail(d->db);
  d->installeReleve();
  connexionsPropres().push_back(d);
  return base;
}

}  // namespace

void donnees::suitLeTravail(sqlite3* db) {
  // A few thousand steps of the engine: well under a millisecond, a check of the clock at most.
  sqlite3_progress_handler(
      db, 4000,
      [](void*) {
        fichiers::travail_en_cours();
        return 0;
      },
      nullptr);
}

FileStamp Database::fileStamp(const QString& path) {
  FileStamp s;
  // Length, times and identity without opening the file; the counter through the engine (a connection, a hold
  // or a copy of the program may have the file open and locked).
  struct stat i;
  if (::stat(QFile::encodeName(path).constData(), &i) != 0 || !S_ISREG(i.st_mode)) return s;
  const QByteArray debut = debutFichier(path, 28);
  if (debut.isNull()) return s;
  s.size = i.st_size;
  s.written = qint64(i.st_mtim.tv_sec) * 1000 + i.st_mtim.tv_nsec / 1000000;
  s.counter = debut.mid(24);
  s.device = i.st_dev;
  s.inode = i.st_ino;
  s.changed = qint64(i.st_ctim.tv_sec) * 1000000000 + i.st_ctim.tv_nsec;
  return s;
}

std::shared_ptr<Database> Database::open(const QString& chemin, Access access) {
  const QString path = fichiers::chemin(chemin);  // "bdd\releves.mdb", names without regard to case
  if (!QFileInfo::exists(path))
    throw DbError(DbError::Kind::NotADatabase, QStringLiteral("Le fichier « %1 » est introuvable.").arg(path));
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
    if (d_->profondeur > 0 && pagesChangees(d_->db))
      for (const auto& w : d_->engagesALaFermeture)
        if (auto e = w.lock()) *e = true;
    rc = sqlite3_exec(d_->db, fin(d_->db), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      commitRate = true;
      message = QString::fromUtf8(sqlite3_errmsg(d_->db));
      sqlite3_exec(d_->db, "ROLLBACK", nullptr, nullptr, nullptr);
      d_->annuleReleve(0);
    }
  }
  if (!commitRate) d_->publieReleve();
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

namespace {

// A whole-file copy that failed: a failure to write it names the folder of the copy (a full disk is the
// folder's, not the base's), any other the base copied.
[[noreturn]] void echecCopie(Database::Impl* d, int rc, const QString& moteur, const QString& cible) {
  const int p = rc & 0xff;
  const bool lecture = rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
  if (!lecture &&
      (p == SQLITE_FULL || p == SQLITE_IOERR || p == SQLITE_CANTOPEN || p == SQLITE_READONLY || p == SQLITE_PERM)) {
    const QFileInfo f(cible);
    // The engine cannot open a file in a folder it may not write: that folder is the cause.
    const bool seule =
        p != SQLITE_FULL && QFileInfo(f.absolutePath()).isDir() && !fichiers::ecriture_possible(f.absolutePath());
    throw DbError(seule ? DbError::Kind::ReadOnly : DbError::kindFor(rc),
                  QStringLiteral("La copie de la base « %1 » n'a pas pu être écrite dans le dossier « %2 » (fichier "
                                 "%3) : %4.")
                      .arg(d->chemin, f.absolutePath(), f.fileName(),
                           seule ? QStringLiteral("le dossier est en lecture seule") : DbError::reason(rc)),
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

namespace {

// The file of schema `schema` of the connection `db` copied whole to `final` (the engine's backup), through a
// temporary file beside it renamed into place once complete.
void copieSauvegarde(Database::Impl* d, sqlite3* db, const QByteArray& schema, const QString& final) {
  const QString path = fichiers::temporaire_a_cote(final);
  sqlite3* dest = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           donnees::coucheMoteur());
  if (rc == SQLITE_OK) {
    sqlite3_exec(dest, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", db, schema.constData());
    if (b) {
      // A few megabytes at a time, the work hook called between them.
      while ((rc = sqlite3_backup_step(b, 1024)) == SQLITE_OK) fichiers::travail_en_cours();
      sqlite3_backup_finish(b);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    } else {
      rc = sqlite3_errcode(dest);
    }
  }
  const QString message = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QString::fromUtf8(sqlite3_errstr(rc));
  sqlite3_close_v2(dest);
  if (rc != SQLITE_OK) {
    retireCopie(path);
    echecCopie(d, rc, message, final);
  }
  remplaceParCopie(path, final);
}

// A file as the system knows it, whatever the path that names it.
struct Inode {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const Inode&) const = default;
};
std::optional<Inode> inode(const QString& path) {
  struct stat s;
  if (::stat(QFile::encodeName(path).constData(), &s) != 0) return std::nullopt;
  return Inode{s.st_dev, s.st_ino};
}

// The files the process holds for writing, each with its hold: a copy onto one of them goes through it.
std::vector<std::pair<Inode, FileHold*>>& tenuesEcriture() {
  static std::vector<std::pair<Inode, FileHold*>> t;
  return t;
}

}  // namespace

// What the layer does through a hold that its users do not.
struct FileHold::Acces {
  static FileHold* ecriture(const QString& path) {
    const std::optional<Inode> i = inode(path);
    if (!i) return nullptr;
    for (const auto& [fichier, tenue] : tenuesEcriture())
      if (fichier == *i && !tenue->libre_) return tenue;
    return nullptr;
  }
  static void remplace(FileHold& h, Database::Impl* source, sqlite3* db, const QByteArray& schema) {
    h.remplacePar(source, db, schema);
  }
};

namespace {

// The file of schema `schema` of the connection `db` (the base `d`) copied whole to `final`. A file that is a base
// is never replaced by another under its name (a connection another program opened before would go on writing
// into the file that went, its writes lost, and the locks on it would hold nothing on the new one): its contents
// are replaced in place, through the hold this process has on it for writing, else through one of its own.
// Another name (a file missing, or that is not a base) is written beside and renamed into place. `apres` runs
// once the source is read, whatever happened.
void copieVers(Database::Impl* d, sqlite3* db, const QByteArray& schema, const QString& final,
               const std::function<void()>& apres) {
  struct Apres {
    const std::function<void()>& f;
    ~Apres() {
      if (f) f();
    }
  } fin{apres};
  if (FileHold* h = FileHold::Acces::ecriture(final)) return FileHold::Acces::remplace(*h, d, db, schema);
  if (QFileInfo(final).isFile()) {
    std::unique_ptr<FileHold> propre;
    try {
      propre = std::make_unique<FileHold>(final, FileHold::Mode::Write);
    } catch (const DbError& e) {
      // Not a base (or gone): nothing reads or writes it through the engine.
      if (e.kind() != DbError::Kind::NotADatabase) throw;
    }
    if (propre) return FileHold::Acces::remplace(*propre, d, db, schema);
  }
  copieSauvegarde(d, db, schema, final);
}

}  // namespace

void Database::copyTo(const QString& cible) {
  d_->commitAvantCopie();
  copieVers(d_.get(), d_->db, d_->schema.toUtf8(), fichiers::chemin(cible), [this] { d_->repriseApresCopie(); });
}

FileHold::FileHold(const QString& path, Mode mode)
    : base_(Database::open(path, mode == Mode::Write ? Database::Access::ReadWrite : Database::Access::ReadOnly)),
      mode_(mode) {
  sqlite3* db = base_->handle();
  // The write lock at once (another writer waits for it, as this waits for another's), kept by the engine's
  // exclusive mode when the transaction ends; the read lock by a read. The exclusive mode only once the write
  // lock is taken: in it, the engine would keep its read lock while it waits, and a writer committing then
  // would wait for it in turn, both until their busy timeouts.
  int rc = sqlite3_exec(db, mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && mode == Mode::Write)
    rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && mode == Mode::Read)
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  const std::optional<Inode> i = inode(base_->path());
  if (rc == SQLITE_OK && mode == Mode::Write && !i) rc = SQLITE_CANTOPEN;
  if (rc != SQLITE_OK) {
    const QString moteur = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    base_->close();
    throw DbError::fromEngine(rc, moteur, {base_->path()});
  }
  if (mode == Mode::Write) tenuesEcriture().emplace_back(*i, this);
}

FileHold::~FileHold() {
  std::erase_if(tenuesEcriture(), [this](const auto& t) { return t.second == this; });
  if (!base_->isOpen()) return;
  sqlite3_exec(base_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  try {
    base_->close();  // the engine's locks go with the connection
  } catch (...) {
  }
}

void FileHold::prendTout() {
  if (mode_ != Mode::Write || libre_) throw std::logic_error("FileHold: only a write hold takes the whole file");
  if (scellee_) return;
  sqlite3* db = base_->handle();
  // In the exclusive mode, the end of the transaction takes the exclusive lock and keeps it: it waits for the
  // readers that are reading (up to the busy timeout), and none begins after it.
  const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const DbError e = DbError::fromEngine(rc, QString::fromUtf8(sqlite3_errmsg(db)), {base_->path()});
    libere();
    throw e;
  }
  scellee_ = true;
}

void FileHold::takeWhole() { prendTout(); }

void FileHold::remplacePar(Database::Impl* source, sqlite3* db, const QByteArray& schema) {
  prendTout();
  sqlite3* dest = base_->handle();
  // Written through the engine's journal beside the file: a stop leaves it whole, as it was or replaced, and
  // every connection on it reads the new contents at its next read (the file's change counter tells it).
  int rc = SQLITE_OK;
  sqlite3_backup* b = sqlite3_backup_init(dest, "main", db, schema.constData());
  if (b) {
    while ((rc = sqlite3_backup_step(b, 1024)) == SQLITE_OK) fichiers::travail_en_cours();
    sqlite3_backup_finish(b);  // undoes what a failure left
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  } else {
    rc = sqlite3_errcode(dest);
  }
  const QString message = QString::fromUtf8(sqlite3_errmsg(dest));
  libere();
  if (rc != SQLITE_OK) echecCopie(source, rc, message, base_->path());
  fichiers::fichier_remplace(base_->path());
}

void FileHold::libere() {
  // The others may read and write the file again (this program's own connections first of all).
  sqlite3* db = base_->handle();
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA locking_mode = NORMAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  libre_ = true;
}

void FileHold::copyTo(const QString& cible) {
  const QString final = fichiers::chemin(cible);
  if (mode_ == Mode::Write && !scellee_ && !libre_) {
    // The engine copies no file whose connection is writing: a read of its own, which the hold keeps as it is.
    auto lecture = Database::open(base_->path(), Database::Access::ReadOnly);
    copieVers(lecture->impl(), lecture->handle(), QByteArrayLiteral("main"), final, {});
    lecture->close();
    return;
  }
  copieVers(base_->impl(), base_->handle(), QByteArrayLiteral("main"), final, {});
}

void FileHold::replaceWith(const QString& source) {
  auto s = Database::open(source, Database::Access::ReadOnly);
  remplacePar(s->impl(), s->handle(), QByteArrayLiteral("main"));
  s->close();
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
  // A base already under that name is replaced in place, from the compacted copy.
  if (FileHold::Acces::ecriture(final) || QFileInfo(final).isFile()) {
    try {
      auto compacte = Database::open(path, Database::Access::ReadOnly);
      copieVers(d_.get(), compacte->handle(), QByteArrayLiteral("main"), final, {});
      compacte->close();
    } catch (...) {
      retireCopie(path);
      throw;
    }
    retireCopie(path);
    return;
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
  r->niveauPropre.resize(niveau + 1);
  r->niveauPropre[niveau] = sqlite3_txn_state(r->db, nullptr) != SQLITE_TXN_WRITE;
  if (niveau == 1 && sqlite3_get_autocommit(r->db)) {
    r->publieReleve();  // statements run outside any level, durable already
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
    r->relacheNiveau(niveau);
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
      // Undone back to where nothing was written: the transaction ends without a write and begins again,
      // since a COMMIT would still rewrite the files' headers (a refused action leaves its files as they were).
      if (!r->premierEnPoint && r->niveauPropre[niveau] && sqlite3_txn_state(r->db, nullptr) == SQLITE_TXN_WRITE) {
        r->exec("ROLLBACK");
        r->rouvreNiveaux();
      }
      ++r->generationPropre;
      for (Impl* i : r->connexion()) {
        i->tables.clear();
        i->cookieLu = false;
      }
      r->releve->clesAJour = false;
      ++r->releve->schemas;  // the outer levels' positions follow the tables as they stand again
      r->annuleReleve(niveau);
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
  const bool ecrit = pagesChangees(r->db);
  r->valide();
  r->partiel = r->partiel || ecrit;
  r->rouvreNiveaux();
  return ecrit;
}

bool Database::partlyCommitted() const { return d_->db && d_->racine->partiel; }

void Database::holdForWriting() {
  d_->verifieOuvert();
  Impl* r = d_->racine;
  r->verifieNonPerdue();
  // Outside any unit each statement is a transaction of its own: nothing to hold.
  if (r->profondeur == 0) return;
  std::vector<Impl*> a_tenir;
  bool ecrit = false;
  for (Impl* i : r->connexion()) {
    const QByteArray schema = i->schema.toUtf8();
    if (i->temporaire()) continue;
    if (sqlite3_txn_state(r->db, schema.constData()) == SQLITE_TXN_WRITE)
      ecrit = true;
    else if (sqlite3_db_readonly(r->db, schema.constData()) == 0)
      a_tenir.push_back(i);
  }
  if (a_tenir.empty()) return;
  if (!ecrit && !r->premierEnPoint) {
    // Nothing written yet: the transaction begins again as one that takes every write lock at once, waiting
    // for other writers. What it had read may have changed meanwhile: the schemas are read again.
    if (!sqlite3_get_autocommit(r->db)) r->valide();
    const int rc = sqlite3_exec(r->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      const QString moteur = QString::fromUtf8(sqlite3_errmsg(r->db));
      r->rouvreNiveaux();
      QStringList fichiers;
      for (Impl* i : a_tenir) fichiers << i->chemin;
      throw DbError::fromEngine(rc, moteur, fichiers);
    }
    r->premierEnPoint = false;
    for (int n = 2; n <= r->profondeur; ++n) r->exec(QByteArray("SAVEPOINT lv_" + QByteArray::number(n)).constData());
    for (Impl* i : r->connexion()) i->cookieLu = false;
    return;
  }
  // Written already, or inside a transaction begun elsewhere: a statement that would delete rows takes each
  // lock left (it deletes none). The engine cannot wait for it behind a read: busy at once if another writes.
  for (Impl* i : a_tenir) {
    QByteArray table;
    const QByteArray lecture = "SELECT name FROM " + i->qualifie() +
                               "sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' LIMIT 1";
    sqlite3_exec(
        r->db, lecture.constData(),
        [](void* t, int, char** v, char**) {
          if (v[0]) *static_cast<QByteArray*>(t) = v[0];
          return 0;
        },
        &table, nullptr);
    if (table.isEmpty()) continue;
    i->exec(
        QByteArray("DELETE FROM " + i->qualifie() + quote(QString::fromUtf8(table)).toUtf8() + " WHERE 0").constData());
  }
}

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
  // The header read through the engine (the file may be open and locked by a connection of the program), before
  // the engine reads it on this connection, where a file that is not a base would end the transaction.
  if (!enteteBase(debutFichier(path, 16)))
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
  return attache(QString::fromUtf8(access == Access::ReadOnly ? uriLectureSeule(path) : QFile::encodeName(path)), path,
                 access);
}

std::shared_ptr<Database> Database::attachTemporary(const QString& name) {
  d_->verifieOuvert();
  // An empty name: the engine's own temporary file, deleted once detached.
  return attache(QStringLiteral(""), name, Access::ReadWrite);
}

std::shared_ptr<Database> Database::attache(const QString& fichier, const QString& path, Access access) {
  Impl* r = d_->racine;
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
      q.lie(1, Value(fichier));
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
  r->releve->clesAJour = false;
  return base;
}
