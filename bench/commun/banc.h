#pragma once
// What the benchmarks share: boxes answered without a screen, the program folder laid out, and the
// plain SQLite their figures are set against.
#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>

#include "demarrage/modele_base.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/dialogues.h"
#include "plateforme/ihm/forms.h"

namespace banc {

// Every message box answered at once with `reponse`, and counted; input and file boxes cancelled.
class DialoguesMuets : public DialogService {
 public:
  explicit DialoguesMuets(int reponse = vbOK) : reponse_(reponse) {}
  long long messages = 0;
  int message(const MessageBox&) override {
    ++messages;
    return reponse_;
  }
  std::optional<QString> input(const InputBox&) override { return std::nullopt; }
  std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }

 private:
  int reponse_;
};

// A program folder laid out under `racine` (closing separator included) with its empty template
// built; returns the template's path. Throws with the reason when either step fails.
inline QString prepare_dossier(const QString& racine) {
  QDir().mkpath(racine + QStringLiteral("basevide"));
  QDir().mkpath(racine + QStringLiteral("bdd"));
  const QString modele = racine + QStringLiteral("basevide/releves.mdb");
  QString erreur;
  if (!demarrage::construit_base_vide(modele, demarrage::dossier_donnees(), &erreur) ||
      !demarrage::prepare_dossier_programme(fichiers::DossierProgramme(racine), &erreur))
    throw std::runtime_error(erreur.toStdString());
  return modele;
}

// Runs `sql` on a plain SQLite connection; throws with SQLite's words when it fails.
inline void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}
inline void exec(sqlite3* db, const std::string& sql) { exec(db, sql.c_str()); }

// Plain SQLite on a base file, the baseline of the figures.
struct Sqlite {
  explicit Sqlite(const QString& f) {
    if (sqlite3_open(f.toUtf8().constData(), &db) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
  }
  ~Sqlite() { sqlite3_close(db); }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;
  void exec(const char* sql) { banc::exec(db, sql); }
  void exec(const QByteArray& sql) { banc::exec(db, sql.constData()); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return s;
  }
  sqlite3_stmt* prepare(const QByteArray& sql) { return prepare(sql.constData()); }
  // The first column of the first row of a query, as a whole number.
  qint64 compte(const char* sql) {
    sqlite3_stmt* s = prepare(sql);
    sqlite3_step(s);
    const qint64 n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
  }
  sqlite3* db = nullptr;
};

// `vers` replaced by a copy of `de`.
inline void copie(const QString& de, const QString& vers) {
  QFile::remove(vers);
  if (!QFile::copy(de, vers)) throw std::runtime_error("copy");
}

inline double secondes(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

}  // namespace banc
