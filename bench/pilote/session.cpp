#include "pilote/session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
QString prepare(const QTemporaryDir& d) {
  if (!d.isValid()) throw std::runtime_error("no temporary folder");
  return d.path() + QLatin1Char('/');
}
}  // namespace

Session::Session(const QString& base, bool administrateur) : racine(prepare(dossier)), dialogues(vbOK), m(racine) {
  const QString modele = banc::prepare_dossier(racine);
  banc::copie(base.isEmpty() ? modele : base, this->base());
  QFile(this->base()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (administrateur)
    for (const char* g : {"Correze.mdb", "Creuse.mdb", "Hvienne.mdb"})
      banc::copie(modele, chemin(QStringLiteral("bdd-gen/") + QString::fromLatin1(g)));
  app.setDialogs(&dialogues);
  imprimantes = std::make_unique<Printers>(&app.dialogs(), racine + QStringLiteral("export/"));
  app.setService<Printers>(imprimantes.get());
  demarrage::relie_unites_de_travail(app);
  programme::enregistre_fenetres(app, m);
}

Session::~Session() {
  // Windows go before the module whose bases they use.
  for (Form* f : app.forms()) f->Unload();
  app.collect();
  ecran.reset();
  if (m.base_ouverte()) m.ferme_base_releves();
}

void Session::attache_ecran() {
  ecran = std::make_unique<ecran::Ecran>();
  ecran->lance(app);
  // The session's boxes, and addresses recorded rather than opened in a browser.
  app.setDialogs(&dialogues);
  app.onOpenUrl = nullptr;
  affiche();
}

double Session::affiche() {
  if (!ecran) return 0;
  QElapsedTimer t;
  t.start();
  ecran->rafraichit();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return banc::secondes(t);
}

double Session::demarre() {
  return action([this] { app.form<Fprinc>().Show(); });
}

void Session::marque_verifiee() {
  if (!fichiers::ecrit_atomique(chemin(QStringLiteral("bdd/releves.verifiee")),
                                QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()))
    throw std::runtime_error("cannot write the record of the last check");
}

Fmenu& Session::menu() { return app.form<Fmenu>(); }

double Session::clic(CommandButton& bouton) {
  return action([&bouton] { bouton.userClick(); });
}

double Session::action(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  app.action(f);
  return banc::secondes(t);
}

Etapes::Etapes(Application& app) : app_(app) {
  t_.start();
  app.onFormChanged = [this](Form* f, Prop p) {
    // A window being made has its first caption before it shows: not a step.
    if (p != Prop::Caption || !dynamic_cast<Fmess*>(f) || !f->loaded()) return;
    if (!etapes_.empty()) etapes_.back().second = banc::secondes(t_);
    etapes_.push_back({f->caption(), 0});
    t_.restart();
  };
}

Etapes::~Etapes() { app_.onFormChanged = nullptr; }

std::vector<std::pair<QString, double>> Etapes::fin() {
  if (!etapes_.empty() && etapes_.back().second == 0) etapes_.back().second = banc::secondes(t_);
  return etapes_;
}

QString base_demarree(const QString& source, const QString& dossier) {
  const QString f = QDir(dossier).filePath(QStringLiteral("demarree.mdb"));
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
    const QByteArray garde = " WHERE rowid % " + QByteArray::number(une_sur) + " <> 0";
    b.exec("DELETE FROM individus WHERE codacte IN (SELECT clef FROM actes" + garde + ")");
    b.exec("DELETE FROM actes" + garde);
  }
  b.exec(
      "UPDATE actes SET lieueven = comacte, clef = '87000 ' || substr(clef, 7), comacte = '87000';"
      "UPDATE individus SET codacte = '87000 ' || substr(codacte, 7), ref = '87000 ' || substr(ref, 7); COMMIT;");
  banc::sans_comptes_noms(b, true);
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
  s = b.prepare(
      "UPDATE individus SET codacte = ?1 || ' ' || substr(codacte, 7), ref = ?1 || ' ' || substr(ref, 7) WHERE "
      "codacte LIKE '87085 %'");
  sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
  sqlite3_finalize(s);
  b.exec("COMMIT");
  banc::sans_comptes_noms(b, true);
}

}  // namespace pilote
