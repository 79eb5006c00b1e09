// The start of the program (main window, main menu and its whole sequence), usual and first of the
// day, and the return to the main menu that every window makes when it closes (the menu unloaded
// and shown again), headless, in administrator mode, on the one-commune base of the given number of
// persons. The baseline is plain SQLite on the same file doing what the menu's load needs: open it,
// read its schema and settings, find the first act and the persons without a sex, write the version
// row; for the first start of the day, besides, the engine's quick check of the whole file and the
// counts of surnames set against the persons grouped by surname. The first start of the day tells
// when the wait window showed.
// Then the first start on an older base (an earlier version's: without the indexes of the persons
// and of the places, without the counts of surnames, its version row older), which upgrades it;
// whether the wait window showed and when. Its baseline is plain SQLite making the same indexes,
// table of counts and triggers, in one transaction.
// Usage: bench_demarrage [persons, default 1000000]
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <utility>

#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "ecran/application_qt.h"
#include "pilote/session.h"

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

// Plain SQLite: the start of the day, the whole file read by the engine's quick check and the
// counts of surnames set against the persons grouped by surname, then what the usual start does.
double reference_du_jour(const QString& fichier) {
  QElapsedTimer t;
  t.start();
  {
    banc::Sqlite b(fichier);
    if (b.texte("PRAGMA quick_check") != "ok") throw std::runtime_error("the base is damaged");
    b.compte(
        "SELECT count(*), coalesce(sum(c.nombre IS g.n), 0) FROM (SELECT nom COLLATE BINARY AS v, count(*) AS n FROM "
        "individus WHERE nom IS NOT NULL GROUP BY nom COLLATE BINARY) AS g LEFT JOIN comptes_noms AS c ON c.valeur = "
        "g.v");
  }
  return banc::secondes(t) + reference(fichier);
}

// The seconds from the start of `s` to the wait window (-1: none), and the start's own time.
std::pair<double, banc::Temps> demarre_en_guettant(pilote::Session& s) {
  QElapsedTimer t;
  double vue = -1;
  s.montree = [&](Form* f) {
    if (vue < 0 && dynamic_cast<Fmess*>(f)) vue = banc::secondes(t);
  };
  t.start();
  const banc::Temps sec = s.demarre();
  s.montree = nullptr;
  return {vue, sec};
}

// An older base: what the start-up upgrade adds taken away.
void vieillit(const QString& fichier) {
  banc::Sqlite b(fichier);
  banc::sans_comptes_noms(b, true);
  b.exec("BEGIN");
  QList<QByteArray> index;
  sqlite3_stmt* s = b.prepare(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND ((tbl_name = 'individus' AND name "
      "<> 'individus.PrimaryKey') OR (tbl_name = 'lieux' AND name = 'codelib'))");
  while (sqlite3_step(s) == SQLITE_ROW) index << reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  for (const QByteArray& i : index) b.exec("DROP INDEX \"" + i + "\"");
  b.exec("UPDATE Technique SET libelle = '5.00' WHERE code = 'Version'");
  b.exec("COMMIT");
}

// Plain SQLite: the upgrade's writes, in one transaction.
double reference_mise_a_niveau(const QString& fichier) {
  banc::Sqlite b(fichier);
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  for (const char* c : {"sexe", "codacte", "nom", "prenom"})
    b.exec(QByteArray("CREATE INDEX \"individus.") + c + "\" ON individus (" + c + ")");
  b.exec("CREATE INDEX codelib ON lieux (codecom, libelle)");
  b.exec("CREATE TABLE comptes_noms (valeur VARCHAR(255) COLLATE BINARY NOT NULL PRIMARY KEY, nombre LONG NOT NULL)");
  b.exec("CREATE INDEX comptes_noms_groupes ON comptes_noms (valeur COLLATE NOCASE, nombre)");
  b.exec(
      "INSERT INTO comptes_noms (valeur, nombre) SELECT nom COLLATE BINARY, count(*) FROM individus WHERE nom IS NOT "
      "NULL GROUP BY nom COLLATE BINARY");
  b.exec(
      "CREATE TRIGGER comptes_noms_ajout AFTER INSERT ON individus BEGIN UPDATE comptes_noms SET nombre = nombre + 1 "
      "WHERE valeur = new.nom; END");
  b.exec("UPDATE Technique SET libelle = '6.00' WHERE code = 'Version'");
  b.exec("COMMIT");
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
    const QString demarree = pilote::base_demarree(source, dossier.path());

    // The usual start: the last run ended cleanly and the base was read whole within the day (its
    // record in the program folder). The first start of a day, or one after an unclean end, reads
    // every page: timed apart.
    const banc::Meilleurs demarrage = banc::en_alternance(
        [&] {
          pilote::Session s(demarree);
          s.marque_verifiee();
          return s.demarre();
        },
        [&] { return reference(demarree); });
    banc::resultat("demarrage", personnes, demarrage);
    double attente_du_jour = -1;
    const banc::Meilleurs du_jour = banc::en_alternance(
        [&] {
          pilote::Session s(demarree);
          const auto [vue, sec] = demarre_en_guettant(s);
          attente_du_jour = vue;
          return sec;
        },
        [&] { return reference_du_jour(demarree); });
    banc::resultat("demarrage_verification_complete", personnes, du_jour,
                   QStringLiteral("attente=%1").arg(attente_du_jour, 0, 'f', 3));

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
    banc::resultat("retour_menu", personnes, retour, QStringLiteral("boites=%1").arg(s.dialogues.messages));

    // ---- The first start on an older base ----
    const QString ancienne = dossier.filePath(QStringLiteral("ancienne.mdb"));
    banc::copie(demarree, ancienne);
    vieillit(ancienne);
    const QString temoin = dossier.filePath(QStringLiteral("temoin.mdb"));
    double attente = -1;
    const banc::Meilleurs mise_a_niveau = banc::en_alternance(
        [&] {
          pilote::Session a(ancienne);
          a.marque_verifiee();
          const auto [vue, sec] = demarre_en_guettant(a);
          attente = vue;
          return sec;
        },
        [&] {
          banc::copie(ancienne, temoin);
          return reference_mise_a_niveau(temoin);
        });
    banc::resultat("mise_a_niveau", personnes, mise_a_niveau, QStringLiteral("attente=%1").arg(attente, 0, 'f', 3));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_demarrage: %s\n", e.what());
    return 1;
  }
  return 0;
}
