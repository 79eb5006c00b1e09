#pragma once
// What the benchmarks share: boxes answered without a screen, the program folder laid out, and the
// plain SQLite their figures are set against.
#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "demarrage/modele_base.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/dialogues.h"
#include "plateforme/ihm/forms.h"

namespace banc {

// Every message box answered at once with `reponse` (kSansChoix: as a user who only looks, OK, Non
// or Annuler), counted and its text kept; file boxes cancelled.
class DialoguesMuets : public DialogService {
 public:
  static constexpr int kSansChoix = -1;
  explicit DialoguesMuets(int reponse = vbOK) : reponse_(reponse) {}
  long long messages = 0;
  long long refus = 0;  // boxes refused: a question answered "Non" or "Annuler", an input or file box cancelled
  QStringList textes;   // of the first boxes shown since the caller last cleared it
  // Told of each box as it shows: on screen its own loop handles the user's events, the program answers.
  std::function<void()> montree;
  int message(const MessageBox& b) override {
    ++messages;
    if (montree) montree();
    garde(b.text);
    const int r = reponse_ == kSansChoix ? reponseSansChoix(b.buttons) : reponse_;
    if (b.buttons != vbOKOnly && (r == vbNo || r == vbCancel)) ++refus;
    return r;
  }
  // The texts typed into the next input boxes, one each in turn; then `saisie` into every other one
  // (none: they are cancelled).
  QStringList saisies;
  std::optional<QString> saisie;
  std::optional<QString> input(const InputBox& b) override {
    ++messages;
    if (montree) montree();
    garde(b.prompt);
    if (!saisies.isEmpty()) return saisies.takeFirst();
    if (!saisie) ++refus;
    return saisie;
  }
  std::optional<QString> saveFile(const QString&, const QString&) override {
    if (montree) montree();
    ++refus;
    return std::nullopt;
  }
  void repond(int reponse) { reponse_ = reponse; }

 private:
  void garde(const QString& t) {
    if (textes.size() < 8) textes << t;
  }
  int reponse_;
};

// A program folder laid out under `racine` (closing separator included) with its empty template
// (built once for the process); returns the template's path. Throws with the reason when either
// step fails.
QString prepare_dossier(const QString& racine);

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
  // The first column of the first row of a query (with `valeur` bound to ?1 when given), as UTF-8
  // text; empty without a row.
  QByteArray texte(const QByteArray& sql, const QByteArray& valeur = QByteArray()) {
    sqlite3_stmt* s = prepare(sql);
    if (!valeur.isNull()) sqlite3_bind_text(s, 1, valeur.constData(), static_cast<int>(valeur.size()), SQLITE_STATIC);
    QByteArray r;
    if (sqlite3_step(s) == SQLITE_ROW) r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return r;
  }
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

// The program's counts of surnames taken off a base, for plain SQLite, which copies rows only: their
// triggers, and with `table` the table itself (a base the program did not make has none).
inline void sans_comptes_noms(Sqlite& b, bool table = false) {
  b.exec(
      "DROP TRIGGER IF EXISTS comptes_noms_ajout; DROP TRIGGER IF EXISTS comptes_noms_retrait; "
      "DROP TRIGGER IF EXISTS comptes_noms_change");
  if (table) b.exec("DROP TABLE IF EXISTS comptes_noms");
}

// The columns of the row `s` stands on, each read through the UTF-8 interface (sqlite3_column_text
// alone, the length found from the text's end) and made a string; the number of characters read.
// What every baseline does with the rows it reads.
qint64 lit_ligne(sqlite3_stmt* s);
// `s` stepped to its end, each row read so; the number of characters read.
qint64 lit_tout(sqlite3_stmt* s);

// `vers` replaced by a copy of `de`.
inline void copie(const QString& de, const QString& vers) {
  QFile::remove(vers);
  if (!QFile::copy(de, vers)) throw std::runtime_error("copy");
}

inline double secondes(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// The peak resident memory of this process, in kB, since it began or since remet_pic_memoire().
long pic_memoire_ko();
// The resident memory of this process in use now, in kB, freed memory given back to the system first.
long memoire_ko();
// Starts the peak again from the memory in use now, freed memory given back to the system first
// (Linux: /proc/self/clear_refs); false where the system cannot.
bool remet_pic_memoire();

// ---- What every benchmark shares: sizes, kept bases, runs in turns, the figures' lines ----

// The number of persons asked on the command line ("10000", "1e6"), else `defaut`.
qint64 personnes_demandees(int argc, char** argv, qint64 defaut = 1000000);

// The folder of the kept generated bases: $LORVANE_BENCH_BASES, else a temporary folder that
// lasts as long as the process.
QString dossier_bases();

// The base the benchmarks measure on: one commune of the Haute-Vienne of about `personnes`
// persons, made once and kept (callers copy it before writing).
QString base_commune(qint64 personnes);

// How many runs of each side a figure is the best of: $LORVANE_BENCH_ESSAIS, else `defaut`.
int essais(int defaut = 3);

// What the user waited for in a run of the program: the seconds to the screen painted (what the
// figures judge), and of them the model's own, the screen's updates left out (-1: not told apart).
struct Temps {
  double secondes = 0;
  double modele = -1;
  Temps& operator+=(const Temps& t) {
    secondes += t.secondes;
    modele = (modele < 0 ? 0 : modele) + std::max(0.0, t.modele);
    return *this;
  }
  Temps operator/(double n) const { return {secondes / n, modele < 0 ? modele : modele / n}; }
};

// The best of `n` runs of the program and of its baseline, made in turns (program, baseline,
// program, ...) so that a change of load on the machine touches both alike. Each run returns the
// seconds it measured, its own preparation left out; the model's own seconds are those of the
// program's best run.
struct Meilleurs {
  double programme = 0, reference = 0;
  double modele = -1;
};
Meilleurs en_alternance(const std::function<Temps()>& programme, const std::function<double()>& reference,
                        int n = essais());
Meilleurs en_alternance(const std::function<double()>& programme, const std::function<double()>& reference,
                        int n = essais());

// One line of figures for scripts/mesure_performances.sh:
//   RESULTAT operation=<name> personnes=<n> secondes=<s> reference=<s> ratio=<s/reference> <key=value>...
// `reference` is plain SQLite doing the same reads and writes (0: none); `autres` adds figures of
// the same run ("pages=26813 pic_mo=48.2").
void resultat(const char* operation, qint64 personnes, double secondes, double reference,
              const QString& autres = QString());
// The same with the model's own seconds beside the program's ("modele=<s>").
void resultat(const char* operation, qint64 personnes, const Meilleurs& m, const QString& autres = QString());

}  // namespace banc
