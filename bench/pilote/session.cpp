/*
 * Sets up a program in a temporary folder, drives it by clicks and actions, and builds the bases
 * that the benchmarks start from. Clicks and actions go through one timing function, which clears
 * pending screen work, runs the gesture, then applies the screen updates it caused. While a
 * gesture runs, the statements of the local base can be counted through SQLite's trace callback.
 * The remaining functions copy a source base and rewrite the copy's keys with direct SQL.
 */
#include "pilote/session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <stdexcept>

#include "demarrage/enregistrement.h"
#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/fprinc.h"
#include "ecran/ecran.h"
#include "plateforme/fichiers/fichiers.h"
#include "programme/enregistrement.h"

namespace pilote {

namespace {
// Runs in the initializer list, so a missing folder throws before anything is built on it. The
// closing separator lets paths be made by plain concatenation.
QString prepare(const QTemporaryDir& d) {
  if (!d.isValid()) throw std::runtime_error("no temporary folder");
  return d.path() + QLatin1Char('/');
}
}  // namespace

Session::Session(const QString& base, bool administrateur) : racine(prepare(dossier)), dialogues(vbOK), m(racine) {
  const QString modele = banc::prepare_dossier(racine);
  banc::copie(base.isEmpty() ? modele : base, this->base());
  // The program writes to this copy, whatever permissions the source file had.
  QFile(this->base()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (administrateur)
    for (const char* g : {"Correze.mdb", "Creuse.mdb", "Hvienne.mdb"})
      banc::copie(modele, chemin(QStringLiteral("bdd-gen/") + QString::fromLatin1(g)));
  demarrage::relie_unites_de_travail(app);
  // The benchmarks' hooks, told before the screen's.
  app.onFormShown = [this](Form* f) {
    if (montree) montree(f);
  };
  app.onFormUnloaded = [this](Form* f) {
    if (dechargee) dechargee(f);
  };
  app.onFormChanged = [this](Form* f, Prop p) {
    if (changee) changee(f, p);
  };
  app.onMousePointer = [this](int p) {
    if (pointeur) pointeur(p);
  };
  // The Qt view as main.cpp attaches it; the session's boxes, and addresses recorded rather than
  // opened in a browser.
  ecran = std::make_unique<ecran::Ecran>();
  ecran->lance(app);
  app.setDialogs(&dialogues);
  app.onOpenUrl = nullptr;
  // Takes the dialogs from the application, so it must come after setDialogs.
  imprimantes = std::make_unique<Printers>(&app.dialogs(), racine + QStringLiteral("export/"));
  app.setService<Printers>(imprimantes.get());
  programme::enregistre_fenetres(app, m);
  affiche();
}

Session::~Session() {
  // Windows go before the module whose bases they use.
  for (Form* f : app.forms()) f->Unload();
  app.collect();
  ecran.reset();
  // A benchmark may already have closed the base to copy its file.
  if (m.base_ouverte()) m.ferme_base_releves();
}

double Session::affiche() { return pilote::affiche(*ecran); }

double affiche(ecran::Ecran& e) {
  QElapsedTimer t;
  t.start();
  e.rafraichit();
  // Deferred deletes are sent explicitly because processEvents does not deliver them: once before
  // it, for what the gesture discarded, and once after, for what the events themselves discarded.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return banc::secondes(t);
}

banc::Temps Session::demarre() {
  return action([this] { app.form<Fprinc>().Show(); });
}

void Session::marque_verifiee() {
  if (!fichiers::ecrit_atomique(chemin(QStringLiteral("bdd/releves.verifiee")),
                                QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()))
    throw std::runtime_error("cannot write the record of the last check");
}

Fmenu& Session::menu() { return app.form<Fmenu>(); }

// Unlike action, does not wrap the call in app.action: the click goes straight to the timing.
banc::Temps Session::clic(CommandButton& bouton) {
  return geste([&bouton] { bouton.userClick(); });
}

banc::Temps Session::action(const std::function<void()>& f) {
  return geste([this, &f] { app.action(f); });
}

banc::Temps Session::geste(const std::function<void()>& f) {
  // What untimed gestures before this one left for the screen is not this one's.
  affiche();
  // The connection is remembered because the gesture itself may close or replace it; counting is
  // later stopped only if the same handle is still in use.
  sqlite3* suivie = instructions && m.base_ouverte() ? m.base_en_cours->handle() : nullptr;
  if (suivie) instructions->suit(suivie, true);
  QElapsedTimer t;
  t.start();
  f();
  const double modele = banc::secondes(t);
  affiche();
  // The first figure runs up to the screen updated and includes the second, which stops when f
  // returns.
  const banc::Temps r{banc::secondes(t), modele};
  // The base may have been closed or put in another file's place meanwhile.
  if (suivie && m.base_ouverte() && m.base_en_cours->handle() == suivie) instructions->suit(suivie, false);
  return r;
}

// SQLite keeps the address of this object until the trace is cleared, so it must not move or die
// while followed. The statement text is counted with its placeholders, not its values: one query
// bound to 500 keys is one entry counted 500 times.
void Instructions::suit(sqlite3* db, bool oui) {
  auto trace = [](unsigned, void* moi, void* instruction, void*) {
    if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(instruction)))
      ++static_cast<Instructions*>(moi)->fois[QByteArray(sql)];
    return 0;
  };
  sqlite3_trace_v2(db, oui ? SQLITE_TRACE_STMT : 0, oui ? +trace : nullptr, oui ? this : nullptr);
}

void Instructions::imprime(const char* operation) const {
  // Lines come out sorted by statement text; simplified() folds line breaks and runs of spaces so
  // that each stays on one line.
  for (const auto& [sql, n] : fois)
    std::printf("INSTRUCTION operation=%s fois=%lld sql=%s\n", operation, static_cast<long long>(n),
                sql.simplified().constData());
  std::fflush(stdout);
}

// Each new caption closes the step before it and restarts the clock. With captions at 1 s and 3 s
// and fin at 7 s, the steps last 2 s and 4 s; the first second belongs to none.
Etapes::Etapes(Session& s) : s_(s) {
  t_.start();
  s.changee = [this](Form* f, Prop p) {
    // A window being made has its first caption before it shows: not a step.
    if (p != Prop::Caption || !dynamic_cast<Fmess*>(f) || !f->loaded()) return;
    if (!etapes_.empty()) etapes_.back().second = banc::secondes(t_);
    etapes_.push_back({f->caption(), 0});
    t_.restart();
  };
}

// The hook holds a pointer to this object, so it is removed here; the session must outlive it.
Etapes::~Etapes() { s_.changee = nullptr; }

std::vector<std::pair<QString, double>> Etapes::fin() {
  // Zero marks a step still open, so a second call leaves a closed step's time alone.
  if (!etapes_.empty() && etapes_.back().second == 0) etapes_.back().second = banc::secondes(t_);
  return etapes_;
}

QString base_demarree(const QString& source, const QString& dossier) {
  const QString f = QDir(dossier).filePath(QStringLiteral("demarree.mdb"));
  // The file name does not depend on the source, so one folder serves a single source.
  if (QFile::exists(f)) return f;
  Session s(source);
  s.demarre();
  for (Form* fenetre : s.app.forms()) fenetre->Unload();
  s.app.collect();
  s.m.ferme_base_releves();
  banc::copie(s.base(), f);
  return f;
}

void fais_base_entraide(const QString& source, const QString& fichier, int une_sur) {
  banc::copie(source, fichier);
  QFile(fichier).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  banc::Sqlite b(fichier);
  b.exec("BEGIN");
  if (une_sur > 1) {
    // With une_sur at 10, the acts of rowid 10, 20, 30 and so on stay. Persons are deleted first,
    // while the acts that select them still exist.
    const QByteArray garde = " WHERE rowid % " + QByteArray::number(une_sur) + " <> 0";
    b.exec("DELETE FROM individus WHERE codacte IN (SELECT clef FROM actes" + garde + ")");
    b.exec("DELETE FROM actes" + garde);
  }
  // SQL reads the old row on the right of each assignment, so lieueven receives the commune from
  // before the change. Keys keep what follows the six-character prefix: '87085 N123' becomes
  // '87000 N123'.
  b.exec(
      "UPDATE actes SET lieueven = comacte, clef = '87000 ' || substr(clef, 7), comacte = '87000';"
      "UPDATE individus SET codacte = '87000 ' || substr(codacte, 7), ref = '87000 ' || substr(ref, 7); COMMIT;");
  banc::sans_comptes_noms(b, true);
  // VACUUM cannot run inside a transaction, so it waits for the commit; it gives back the space of
  // the deleted rows.
  if (une_sur > 1) b.exec("VACUUM");
}

void fais_base_generale(const QString& source, const QString& fichier, const QString& commune) {
  banc::copie(source, fichier);
  QFile(fichier).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  banc::Sqlite b(fichier);
  sqlite3_stmt* s = b.prepare(
      "UPDATE actes SET clef = ?1 || ' ' || substr(clef, 7), comacte = ?1, lieueven = ?1 WHERE comacte = '87085'");
  const QByteArray c = commune.toUtf8();
  sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
  b.exec("BEGIN");
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
  sqlite3_finalize(s);
  // The acts already have their new keys here, so persons are found by the old prefix in codacte
  // rather than through actes.
  s = b.prepare(
      "UPDATE individus SET codacte = ?1 || ' ' || substr(codacte, 7), ref = ?1 || ' ' || substr(ref, 7) WHERE "
      "codacte LIKE '87085 %'");
  sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
  sqlite3_finalize(s);
  b.exec("COMMIT");
  banc::sans_comptes_noms(b, true);
}

void fais_sauvegarde_commune(const QString& source, const QString& fichier) {
  banc::copie(source, fichier);
  QFile(fichier).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  banc::Sqlite b(fichier);
  // Selects the 101st to 110th acts by rowid; a base of 100 acts or fewer has nothing moved.
  const QByteArray dix = "(SELECT clef FROM actes ORDER BY rowid LIMIT 10 OFFSET 100)";
  b.exec("BEGIN");
  // Persons go before the acts, because the subquery must still give the old keys that codacte
  // holds. Taking the text from position 6 keeps the space: '87085 N123' becomes '87086 N123'.
  b.exec(
      "UPDATE individus SET codacte = '87086' || substr(codacte, 6), ref = '87086' || substr(ref, 6) WHERE "
      "codacte IN " +
      dix);
  b.exec("UPDATE actes SET clef = '87086' || substr(clef, 6), comacte = '87086', lieueven = '87086' WHERE clef IN " +
         dix);
  b.exec("COMMIT");
}

}  // namespace pilote
