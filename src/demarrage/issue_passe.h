#pragma once
// The unit of work of a long pass and its outcome, below every subsystem: the frame of the passes
// (revision/passe.h) is built on it, and the checks that write (`controles/`) use it directly.
//
//   const demarrage::IssuePasse issue = demarrage::execute_passe(m, QStringLiteral("Btnintegrite_Click"), [&] {
//     ...                                    // writes; throw demarrage::Refus(texte) to refuse
//   });
//   if (!issue.faite()) app.MsgBox(demarrage::message_echec(nom, issue), vbInformation);
#include <QString>
#include <functional>
#include <stdexcept>

class Database;
class ModulePartage;

namespace demarrage {

// A pass that refuses before or while it writes: nothing stays, `texte` is shown.
class Refus : public std::runtime_error {
 public:
  explicit Refus(const QString& texte) : std::runtime_error(texte.toStdString()), texte_(texte) {}
  const QString& texte() const { return texte_; }

 private:
  QString texte_;
};

struct IssuePasse {
  enum class Genre { Faite, Refusee, Echouee };
  Genre genre = Genre::Faite;
  // The refusal's or the error's text (the box, once the frame has composed it); a pass that tells its own
  // end in words of its own (the export) puts them here when done.
  QString message;
  bool faite() const { return genre == Genre::Faite; }
  // What to tell when it did not go through; empty when done.
  QString echec() const { return faite() ? QString() : message; }
  // Refused before anything was written; an empty text tells nothing (the user said no).
  static IssuePasse refusee(const QString& texte) { return {Genre::Refusee, texte}; }
  static IssuePasse echouee(const QString& texte) { return {Genre::Echouee, texte}; }
  // An outcome that carries more (counts, lists) takes that of the pass that made it, or of a refusal
  // before it, when it did not go through; done, it keeps its own closing words.
  void retient(const IssuePasse& issue) {
    if (issue.faite()) return;
    genre = issue.genre;
    message = issue.message;
  }
};

// The base's page cache at another size for an object's lifetime, then as it was: grown when it is
// smaller (and the memory freed meanwhile, the larger cache's and the pass's own, given back to the system
// after, once), or shrunk when larger.
class CacheLeTempsDe {
 public:
  CacheLeTempsDe(const CacheLeTempsDe&) = delete;
  CacheLeTempsDe& operator=(const CacheLeTempsDe&) = delete;

 protected:
  CacheLeTempsDe(Database& base, int kibioctets, bool agrandit);
  ~CacheLeTempsDe();

 private:
  Database& base_;
  int avant_;
  bool agrandit_, change_;
};

// For the length of a pass, a larger page cache on the base it writes (Database::setCacheSize): a pass
// that writes rows all over a large file then goes at the speed of its writes, not of the journal's
// syncs. The base's cache is as it was once it goes.
class CachePasse : public CacheLeTempsDe {
 public:
  static constexpr int kKibioctets = 32 * 1024;  // the engine's sorts take as much again
  explicit CachePasse(Database& base) : CacheLeTempsDe(base, kKibioctets, true) {}
};

// Within a pass that walks a whole table once and writes few of its rows: the engine's default page
// cache, whose few pages the walk takes in turn, where the pass's cache would take fresh memory for every
// page read (faulted in, then given back) that nothing reads again. The pass's cache is back once it goes.
class CacheParcours : public CacheLeTempsDe {
 public:
  static constexpr int kKibioctets = 2000;  // the engine's default
  explicit CacheParcours(Database& base) : CacheLeTempsDe(base, kKibioctets, false) {}
};

// The closing words of a refused or failed pass.
QString base_telle_quelle();

// `f` in one unit of work on the local base (the action's part; attached bases go with it), made durable
// when it returns. The unit holds them for writing before `f` reads them (Database::holdForWriting): no other
// program commits to them up to its end, a question asked meanwhile without a commit included
// (confirme_perte_tenue), and its writes wait for no other program's. A Refus, a DbError or another runtime
// error leaves nothing of it; the outcome holds the refusal's text or the error's, as is. No box: the caller
// tells it.
// A pass over one act (a move, a deletion) takes neither the pass's page cache nor gives memory back
// after it: both cost more than its few rows.
enum class Etendue { base, acte };
IssuePasse execute_passe(ModulePartage& m, const QString& nom, const std::function<void()>& f,
                         Etendue etendue = Etendue::base);

// The box of a pass that did not go through: the refusal as written, a failure after the pass's name
// ("<nom> : <why>"), both ending "La base est restée telle qu'elle était."; empty when done.
QString message_echec(const QString& nom, const IssuePasse& issue);

}  // namespace demarrage
