// "Restauration" and "Changer de commune" answered "Oui" over an existing backup of the commune, headless, on
// the one-commune base of the given number of persons, each from the window opened with the file chosen to
// the menu shown again on the new base (the wait window's timer let tick at once: its delay is the original
// estimate, not work).
// The commune's backup in sauve/ is the base as saved earlier, ten of its acts since moved to another commune:
// restoring it loses those ten acts of the base, and the change of commune, which saves the base over it, its
// ten acts that the base lacks; each asks, and is answered "Oui". The change loads the backup of another
// commune of the same size.
// The baseline is plain SQLite doing the same reads and writes: the engine's quick check of the file put in
// place, every act and person of the two files compared read (what the program reads to name the acts lost),
// and each file written copied page by page (the engine's backup) into the existing base in place, through the
// engine's journal of the old base, as the program must copy it (the restoration: the backup onto the base; the
// change: the base onto the commune's backup, then the other commune's onto the base). Beside it, the reading
// alone (`lecture=`) and the longest stretch of the program's run without an event handled (`sans_evenement=`).
// Usage: bench_sauvegardes [persons, default 1000000]
#include <sqlite3.h>

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "commun/banc.h"
#include "demarrage/frestaur.h"
#include "ecran/application_qt.h"
#include "pilote/session.h"

namespace {

using banc::Sqlite;

// The backup of another commune (87001) of the same size, as the program saves it (its counts of surnames kept).
void fais_autre_commune(const QString& base, const QString& fichier) {
  banc::copie(base, fichier);
  QFile(fichier).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  Sqlite b(fichier);
  b.exec("BEGIN");
  b.exec("UPDATE individus SET codacte = '87001' || substr(codacte, 6), ref = '87001' || substr(ref, 6)");
  b.exec("UPDATE actes SET clef = '87001' || substr(clef, 6), comacte = '87001', lieueven = '87001'");
  b.exec("COMMIT");
}

// Plain SQLite: the engine's quick check of `fichier`; its seconds.
double verifie(const QString& fichier) {
  QElapsedTimer t;
  t.start();
  Sqlite b(fichier);
  if (b.texte("PRAGMA quick_check") != "ok") throw std::runtime_error("the file is damaged");
  return banc::secondes(t);
}

// Plain SQLite: `de` copied page by page into the existing base `vers`, in place through the engine's journal of
// the old base, made durable; its seconds.
double copie_en_place(const QString& de, const QString& vers) {
  QElapsedTimer t;
  t.start();
  Sqlite source(de), destination(vers);
  sqlite3_backup* b = sqlite3_backup_init(destination.db, "main", source.db, "main");
  if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE) throw std::runtime_error("the engine's backup failed");
  sqlite3_backup_finish(b);
  return banc::secondes(t);
}

// Plain SQLite: every act and person of `fichier` read, each column as text; its seconds.
double lit_actes(const QString& fichier) {
  QElapsedTimer t;
  t.start();
  Sqlite b(fichier);
  qint64 n = 0;
  for (const char* sql : {"SELECT * FROM actes", "SELECT * FROM individus"}) {
    sqlite3_stmt* s = b.prepare(sql);
    n += banc::lit_tout(s);
    sqlite3_finalize(s);
  }
  if (n == 0) throw std::runtime_error("nothing read");
  return banc::secondes(t);
}

// The best of runs of both files read so.
double lecture(const QString& a, const QString& b) {
  double m = 1e300;
  for (int i = 0; i < banc::essais(); ++i) m = std::min(m, lit_actes(a) + lit_actes(b));
  return m;
}

// The longest stretch without an event handled while it is set up: the event loop woken, or a box shown (its
// own loop handles the user's events).
class Veille {
 public:
  explicit Veille(pilote::Session& s) : s_(s) {
    t_.start();
    c_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                          [this] { evenement(); });
    s_.dialogues.montree = [this] { evenement(); };
  }
  ~Veille() {
    QObject::disconnect(c_);
    s_.dialogues.montree = nullptr;
  }
  double plus_long() {
    evenement();
    return plus_long_;
  }

 private:
  void evenement() {
    const double t = banc::secondes(t_);
    plus_long_ = std::max(plus_long_, t - dernier_);
    dernier_ = t;
  }
  pilote::Session& s_;
  QElapsedTimer t_;
  QMetaObject::Connection c_;
  double dernier_ = 0, plus_long_ = 0;
};

struct Fichiers {
  QString demarree;    // the base as the program leaves it after its first start
  QString sauvegarde;  // the commune's backup saved earlier
  QString autre;       // another commune's backup
};

// One accepted path: the window opened in `mode`, `fichier` chosen, "Oui" to every question, the timer let tick.
// The boxes shown must end with the operation done.
banc::Temps lance(pilote::Session& s, ModeRestaur mode, const QString& fichier, double& sans_evenement) {
  s.action([&s, mode] { Frestaur::montre(s.app, mode); });
  Frestaur& f = s.app.form<Frestaur>();
  s.action([&f, &fichier] { f.ficsel.setText(fichier); });
  s.dialogues.repond(vbYes);
  s.dialogues.textes.clear();
  banc::Temps t;
  {
    Veille v(s);
    t = s.clic(f.Btnouvrir);
    if (s.app.isLoaded<Frestaur>() && s.app.form<Frestaur>().Wtimer.timerEnabled()) {
      Frestaur& g = s.app.form<Frestaur>();
      t += s.geste([&s, &g] { s.app.advanceClock(g.Wtimer.interval()); });
    }
    sans_evenement = v.plus_long();
  }
  if (!s.dialogues.textes.contains(QStringLiteral("Opération terminée!! A bientôt!!")))
    throw std::runtime_error(
        ("the operation did not end: " + s.dialogues.textes.join(QStringLiteral(" | "))).toStdString());
  return t;
}

qint64 compte(const QString& fichier, const char* sql) {
  Sqlite b(fichier);
  return b.compte(sql);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;
    Fichiers x;
    x.demarree = pilote::base_demarree(source, dossier.path());
    x.sauvegarde = dossier.filePath(QStringLiteral("sauvegarde.mdb"));
    pilote::fais_sauvegarde_commune(x.demarree, x.sauvegarde);
    x.autre = dossier.filePath(QStringLiteral("autre.mdb"));
    fais_autre_commune(x.demarree, x.autre);
    const QString temoin = dossier.filePath(QStringLiteral("temoin.mdb"));
    const QString temoin_sauvegarde = dossier.filePath(QStringLiteral("temoin_sauvegarde.mdb"));

    // ---- "Restauration" of the commune's backup over the base ----
    double sans_evenement = 0, pire = 0;
    const banc::Meilleurs restauration = banc::en_alternance(
        [&] {
          pilote::Session s(x.demarree);
          s.marque_verifiee();
          s.demarre();
          banc::copie(x.sauvegarde, s.chemin(QStringLiteral("sauve/LO87085.mdb")));
          const banc::Temps t = lance(s, ModeRestaur::Restauration, QStringLiteral("LO87085.mdb"), sans_evenement);
          pire = std::max(pire, sans_evenement);
          for (Form* f : s.app.forms()) f->Unload();
          s.app.collect();
          s.m.ferme_base_releves();
          if (compte(s.base(), "SELECT count(*) FROM actes WHERE comacte = '87086'") != 10)
            throw std::runtime_error("the base is not the backup restored");
          return t;
        },
        [&] {
          banc::copie(x.demarree, temoin);
          return verifie(x.sauvegarde) + lit_actes(temoin) + lit_actes(x.sauvegarde) +
                 copie_en_place(x.sauvegarde, temoin);
        });
    const double lecture_restauration = lecture(x.demarree, x.sauvegarde);
    banc::resultat(
        "restauration", personnes, restauration,
        QStringLiteral("lecture=%1 sans_evenement=%2").arg(lecture_restauration, 0, 'f', 6).arg(pire, 0, 'f', 3));

    // ---- "Changer de commune" for another commune's backup, the base saved over the commune's own ----
    pire = 0;
    const banc::Meilleurs changement = banc::en_alternance(
        [&] {
          pilote::Session s(x.demarree);
          s.marque_verifiee();
          s.demarre();
          banc::copie(x.sauvegarde, s.chemin(QStringLiteral("sauve/LO87085.mdb")));
          banc::copie(x.autre, s.chemin(QStringLiteral("sauve/LO87001.mdb")));
          const banc::Temps t = lance(s, ModeRestaur::Changer, QStringLiteral("LO87001.mdb"), sans_evenement);
          pire = std::max(pire, sans_evenement);
          for (Form* f : s.app.forms()) f->Unload();
          s.app.collect();
          s.m.ferme_base_releves();
          if (compte(s.base(), "SELECT count(*) FROM actes WHERE comacte <> '87001'") != 0 ||
              compte(s.chemin(QStringLiteral("sauve/LO87085.mdb")),
                     "SELECT count(*) FROM actes WHERE comacte = '87086'") != 0)
            throw std::runtime_error("the commune was not changed");
          return t;
        },
        [&] {
          banc::copie(x.demarree, temoin);
          banc::copie(x.sauvegarde, temoin_sauvegarde);
          return verifie(x.autre) + lit_actes(temoin_sauvegarde) + lit_actes(temoin) +
                 copie_en_place(temoin, temoin_sauvegarde) + copie_en_place(x.autre, temoin);
        });
    const double lecture_changement = lecture(x.demarree, x.sauvegarde);
    banc::resultat(
        "changement_commune", personnes, changement,
        QStringLiteral("lecture=%1 sans_evenement=%2").arg(lecture_changement, 0, 'f', 6).arg(pire, 0, 'f', 3));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_sauvegardes: %s\n", e.what());
    return 1;
  }
  return 0;
}
