// The whole-base passes of the correction window on the one-commune base of the given number of
// persons, in administrator mode, each as its button runs it:
// - "Extractions diverses" and "Moulinettes diverses", on the base as careless typing leaves it
//   (first names in small letters, titles in the first names and the qualités, words typed into
//   the surnames and the comments, trades as comments, blanks and trailing commas);
// - "D <--> S et B <--> N", on the base where one birth or death in ten after the change of
//   registers was typed as a baptism or a burial.
// Each against plain SQLite reading every row of the tables the pass walks, whole and in key
// order, and writing the rows it changed (pilote/passes.h), best of interleaved runs.
// Usage: bench_corrections [persons, default 1000000]
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "corrections/fcorrect.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "pilote/passes.h"

namespace {

// A button of the correction window, opened from the main menu beforehand.
std::function<double(pilote::Session&)> bouton(CommandButton Fcorrect::*b) {
  return [b](pilote::Session& s) {
    s.clic(s.menu().Btnmajbase);
    if (!s.app.isLoaded<Fcorrect>()) throw std::runtime_error("the correction window did not open");
    return s.clic(s.app.form<Fcorrect>().*b);
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;

    const QString negligee = dossier.filePath(QStringLiteral("negligee.mdb"));
    banc::copie(source, negligee);
    {
      banc::Sqlite b(negligee);
      b.exec("BEGIN");
      b.exec("UPDATE individus SET prenom = lower(prenom) WHERE rowid % 10 = 0");
      b.exec("UPDATE individus SET prenom = 'sr ' || prenom WHERE rowid % 50 = 1");
      b.exec("UPDATE individus SET prenom = 'Mme', prenom1 = 'marie' WHERE rowid % 200 = 3");
      b.exec("UPDATE individus SET qualite = 'mr' WHERE rowid % 100 = 2");
      b.exec("UPDATE individus SET nom = ' ' || nom || ' ' WHERE rowid % 100 = 5");
      b.exec("UPDATE individus SET comment = ', présent le sr Pierre' WHERE rowid % 100 = 7");
      b.exec("UPDATE individus SET nom = nom || ' dit Lapierre' WHERE rowid % 97 = 11");
      b.exec("UPDATE individus SET nom = nom || ' fils' WHERE rowid % 89 = 13");
      b.exec("UPDATE individus SET nom = 'père inconnu' WHERE rowid % 997 = 23");
      b.exec("UPDATE individus SET prenom = prenom || ',' WHERE rowid % 71 = 19");
      b.exec("UPDATE individus SET comment = 'a signé' WHERE rowid % 83 = 29");
      b.exec(
          "CREATE TEMP TABLE metiers AS SELECT row_number() OVER (ORDER BY code) - 1 AS n, libelle FROM metier "
          "WHERE code <> 0");
      b.exec(
          "UPDATE individus SET comment = (SELECT libelle FROM metiers WHERE n = individus.rowid % 20) "
          "WHERE rowid % 61 = 17");
      b.exec("UPDATE actes SET lieueven = NULL WHERE rowid % 20 = 1");
      b.exec("COMMIT");
    }
    const QStringList personnes_seules = {QStringLiteral("individus")};
    const QStringList tout = {QStringLiteral("actes"), QStringLiteral("individus")};
    pilote::mesure_passe(negligee, personnes, {"extractions", personnes_seules, bouton(&Fcorrect::Btnexchte)});
    pilote::mesure_passe(negligee, personnes, {"moulinettes", tout, bouton(&Fcorrect::Btndivers)});

    const QString mal_typee = dossier.filePath(QStringLiteral("mal_typee.mdb"));
    banc::copie(source, mal_typee);
    {
      // Years after 1792 hold no baptism nor burial: the new keys are free.
      banc::Sqlite b(mal_typee);
      b.exec("BEGIN");
      b.exec(
          "CREATE TEMP TABLE mal AS SELECT clef, CASE typeacte WHEN 'N' THEN 'B' ELSE 'S' END AS type FROM actes "
          "WHERE typeacte IN ('N', 'D') AND CAST(annee AS INTEGER) > 1792 AND rowid % 10 = 3");
      b.exec(
          "UPDATE individus SET codacte = substr(codacte, 1, 6) || (SELECT type FROM mal WHERE mal.clef = "
          "individus.codacte) || substr(codacte, 8), ref = substr(ref, 1, 6) || (SELECT type FROM mal WHERE "
          "mal.clef = individus.codacte) || substr(ref, 8) WHERE codacte IN (SELECT clef FROM mal)");
      b.exec(
          "UPDATE actes SET typeacte = (SELECT type FROM mal WHERE mal.clef = actes.clef), clef = substr(clef, 1, 6) "
          "|| (SELECT type FROM mal WHERE mal.clef = actes.clef) || substr(clef, 8) WHERE clef IN (SELECT clef FROM "
          "mal)");
      b.exec("COMMIT");
    }
    pilote::mesure_passe(mal_typee, personnes, {"retypage", tout, bouton(&Fcorrect::Btnchange)});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_corrections: %s\n", e.what());
    return 1;
  }
  return 0;
}
