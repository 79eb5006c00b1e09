// The whole-base passes of the correction window on the one-commune base of the given number of
// persons, in administrator mode, each as its button runs it:
// - "Extractions diverses" and "Moulinettes diverses", on the base as careless typing leaves it
//   (first names in small letters, titles in the first names and the qualités, words typed into
//   the surnames and the comments, trades as comments, blanks and trailing commas);
// - "D <--> S et B <--> N", on the base where one birth or death in ten after the change of
//   registers was typed as a baptism or a burial.
// Each against plain SQLite reading every row of the tables the pass walks, whole and in key
// order (the retyping: the rows and columns it reads), and writing the rows it changed
// (pilote/passes.h), best of interleaved runs.
// Then the clicks whose work lies behind a question, each answered as the user who accepts it
// answers (pilote/passes.h: the baseline reads the rows and columns the click reads and writes the
// rows it changed), on a fresh copy of the base each time:
// - "Veuvages Décès" of the correction window, a widowhood written for the persons whose comment says so;
// - of the administration window, "Concat. commentaires" (the comment acts listed with their dates),
//   "Associer les photos" (the photos' numbers made references), "Vider la base en cours" (the base read
//   for the acts it alone holds, then the template put in its place).
// Usage: bench_corrections [persons, default 1000000]
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "administration/fmanip.h"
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

// A button of the administration window, opened from the main menu beforehand.
std::function<double(pilote::Session&)> manip(CommandButton Fmanip::*b) {
  return [b](pilote::Session& s) {
    s.clic(s.menu().Btnlecture);
    if (!s.app.isLoaded<Fmanip>()) throw std::runtime_error("the administration window did not open");
    return s.clic(s.app.form<Fmanip>().*b);
  };
}

// `lance` with the session's boxes answered `reponse` and its input boxes given `saisies` in turn.
std::function<double(pilote::Session&)> repond(int reponse, const QStringList& saisies,
                                               const std::function<double(pilote::Session&)>& lance) {
  return [=](pilote::Session& s) {
    s.dialogues.repond(reponse);
    s.dialogues.saisies = saisies;
    return lance(s);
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
    // Its baseline reads what the pass reads: the acts' keys, types and dates, and the persons of the
    // acts it retypes.
    pilote::mesure_passe(
        mal_typee, personnes,
        {"retypage",
         tout,
         bouton(&Fcorrect::Btnchange),
         {"SELECT clef, typeacte, dateacte FROM actes ORDER BY clef",
          "SELECT i.ref, i.Typindiv FROM actes a JOIN individus i ON i.codacte = a.clef WHERE "
          "a.typeacte IN ('B', 'S') AND CAST(a.annee AS INTEGER) > 1792 ORDER BY a.clef, i.Typindiv"}});

    // The accepted paths of the clicks behind a question.
    const QString annotee = dossier.filePath(QStringLiteral("annotee.mdb"));
    banc::copie(source, annotee);
    {
      banc::Sqlite b(annotee);
      b.exec("BEGIN");
      b.exec("UPDATE individus SET comment = 'veuf' WHERE rowid % 40 = 1");
      b.exec("UPDATE actes SET photo = CAST(rowid % 100000 AS TEXT) WHERE rowid % 3 = 0");
      b.exec("COMMIT");
    }
    pilote::mesure_passe(annotee, personnes,
                         {"veuvages",
                          personnes_seules,
                          repond(vbYes, {QStringLiteral("veuf"), QStringLiteral("V")}, bouton(&Fcorrect::Btnveuvage)),
                          {"SELECT i.ref, i.codacte, i.comment, d.veuvage FROM individus i LEFT JOIN individus d ON "
                           "d.ref = i.codacte || '4' WHERE i.comment = 'veuf'"}});
    pilote::mesure_passe(annotee, personnes,
                         {"concat_commentaires",
                          {},
                          repond(vbYes, {QStringLiteral("O")}, manip(&Fmanip::btnconcatcom)),
                          {"SELECT dateacte, notes, comment FROM actes WHERE typeacte = 'Z' ORDER BY annee"}});
    // Its first question offers a backup first: "Non" goes on to the photos.
    pilote::mesure_passe(annotee, personnes,
                         {"association_photos",
                          {QStringLiteral("actes")},
                          repond(vbNo, {QStringLiteral("Soumans/")}, manip(&Fmanip::Btnphotos)),
                          {"SELECT clef, photo FROM actes ORDER BY clef"}});
    pilote::mesure_passe(source, personnes,
                         {"vidage_base",
                          {},
                          repond(vbYes, {}, manip(&Fmanip::Btnvider)),
                          {"SELECT * FROM actes ORDER BY clef", "SELECT * FROM individus ORDER BY ref"},
                          true});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_corrections: %s\n", e.what());
    return 1;
  }
  return 0;
}
