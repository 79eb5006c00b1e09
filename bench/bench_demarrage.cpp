// The start of the program (main window, main menu and its whole sequence), usual and first of the
// day, and the return to the main menu that every window makes when it closes (the menu unloaded
// and shown again), headless,
// in administrator mode, on the one-commune base of the given number of persons. The baseline is
// plain SQLite on the same file doing what the menu's load needs: open it, read its schema and
// settings, find the first act and the persons without a sex, write the version row.
// Usage: bench_demarrage [persons, default 1000000]
#include <sqlite3.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "pilote/session.h"
#include "plateforme/fichiers/fichiers.h"

namespace {

// Plain SQLite: what the load of the main menu reads and writes, on one connection.
double reference(const QString& fichier) {
  QElapsedTimer t;
  t.start();
  banc::Sqlite b(fichier);
  qint64 n = 0;
  for (const char* sql : {"SELECT name, sql FROM sqlite_master", "SELECT code, libelle FROM Technique",
                          "SELECT clef, comacte FROM actes ORDER BY clef LIMIT 1",
                          "SELECT prenom, sexe FROM individus WHERE sexe = '' OR sexe IS NULL",
                          "SELECT code, libelle FROM commune WHERE code = '87085'"}) {
    sqlite3_stmt* s = b.prepare(sql);
    while (sqlite3_step(s) == SQLITE_ROW) n += sqlite3_column_bytes(s, 0);
    sqlite3_finalize(s);
  }
  b.exec("BEGIN");
  b.exec("UPDATE Technique SET libelle = '6.00' WHERE code = 'Version'");
  b.exec("COMMIT");
  if (n == 0) throw std::runtime_error("the baseline read nothing");
  return banc::secondes(t);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    // The first start of a generated base fills what it lacks (settings rows, the index of the
    // sexes); the starts measured are the following ones.
    QTemporaryDir dossier;
    const QString demarree = dossier.filePath(QStringLiteral("demarree.mdb"));
    double premier = 0;
    {
      pilote::Session s(source);
      premier = s.demarre();
      for (Form* f : s.app.forms()) f->Unload();
      s.app.collect();
      s.m.ferme_base_releves();
      banc::copie(s.base(), demarree);
    }
    std::printf("first start of the generated base: %.3f s\n", premier);

    // The usual start: the last run ended cleanly and the base was read whole within the day (its
    // record in the program folder). The first start of a day, or one after an unclean end, reads
    // every page: timed apart.
    const banc::Meilleurs demarrage = banc::en_alternance(
        [&] {
          pilote::Session s(demarree);
          if (!fichiers::ecrit_atomique(s.chemin(QStringLiteral("bdd/releves.verifiee")),
                                        QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()))
            throw std::runtime_error("cannot write the record of the last check");
          return s.demarre();
        },
        [&] { return reference(demarree); });
    banc::resultat("demarrage", personnes, demarrage.programme, demarrage.reference);
    const banc::Meilleurs du_jour = banc::en_alternance(
        [&] {
          pilote::Session s(demarree);
          return s.demarre();
        },
        [&] { return reference(demarree); });
    banc::resultat("demarrage_verification_complete", personnes, du_jour.programme, du_jour.reference);

    pilote::Session s(demarree);
    s.demarre();
    const banc::Meilleurs retour = banc::en_alternance(
        [&] {
          return s.action([&s] {
            s.menu().Unload();
            s.menu().Show();
          });
        },
        [&] { return reference(s.base()); });
    banc::resultat("retour_menu", personnes, retour.programme, retour.reference,
                   QStringLiteral("boites=%1").arg(s.dialogues.messages));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_demarrage: %s\n", e.what());
    return 1;
  }
  return 0;
}
