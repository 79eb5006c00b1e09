#include "pilote/session.h"

#include <QElapsedTimer>
#include <QFile>
#include <stdexcept>

#include "demarrage/enregistrement.h"
#include "demarrage/fmenu.h"
#include "demarrage/fprinc.h"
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
  demarrage::relie_unites_de_travail(app);
  programme::enregistre_fenetres(app, m);
}

Session::~Session() {
  // Windows go before the module whose bases they use.
  for (Form* f : app.forms()) f->Unload();
  app.collect();
  if (m.base_ouverte()) m.ferme_base_releves();
}

double Session::demarre() {
  return action([this] { app.form<Fprinc>().Show(); });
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

}  // namespace pilote
