// The whole-base passes of the correction window on the one-commune base of the given number of
// persons, in administrator mode, each as its button runs it:
// - "Extractions diverses" and "Moulinettes diverses", on the base as careless typing leaves it
//   (first names in small letters, titles in the first names and the qualités, words typed into
//   the surnames and the comments, trades as comments, blanks and trailing commas);
// - "D <--> S et B <--> N", on the base where one birth or death in ten after the change of
//   registers was typed as a baptism or a burial.
// Each against plain SQLite making the reads the click makes, statement by statement (the first run
// prints the click's statements, INSTRUCTION lines, to read them against), and writing the rows it
// changed (pilote/passes.h), best of interleaved runs.
// Then the clicks whose work lies behind a question, each answered as the user who accepts it
// answers (pilote/passes.h: the baseline reads the rows and columns the click reads and writes the
// rows it changed), on a fresh copy of the base each time:
// - "Veuvages Décès" of the correction window, a widowhood written for the persons whose comment says so;
// - of the administration window, "Concat. commentaires" (the comment acts listed with their dates),
//   "Associer les photos" (the photos' numbers made references), "Vider la base en cours" (the base read
//   for the acts it alone holds, then the template put in its place).
// Usage: bench_corrections [persons, default 1000000]
#include <QSet>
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
std::function<banc::Temps(pilote::Session&)> bouton(CommandButton Fcorrect::*b) {
  return [b](pilote::Session& s) {
    s.clic(s.menu().Btnmajbase);
    if (!s.app.isLoaded<Fcorrect>()) throw std::runtime_error("the correction window did not open");
    return s.clic(s.app.form<Fcorrect>().*b);
  };
}

// A button of the administration window, opened from the main menu beforehand.
std::function<banc::Temps(pilote::Session&)> manip(CommandButton Fmanip::*b) {
  return [b](pilote::Session& s) {
    s.clic(s.menu().Btnlecture);
    if (!s.app.isLoaded<Fmanip>()) throw std::runtime_error("the administration window did not open");
    return s.clic(s.app.form<Fmanip>().*b);
  };
}

// `lance` with the session's boxes answered `reponse` and its input boxes given `saisies` in turn.
std::function<banc::Temps(pilote::Session&)> repond(int reponse, const QStringList& saisies,
                                                    const std::function<banc::Temps(pilote::Session&)>& lance) {
  return [=](pilote::Session& s) {
    s.dialogues.repond(reponse);
    s.dialogues.saisies = saisies;
    return lance(s);
  };
}

// The plain SQL of the program's test "one of these values holds one of these characters": each value
// looked at in turn, for the one character (instr), or for any of the several (GLOB).
QByteArray tient_un_de(const QByteArray& caracteres, const QList<QByteArray>& colonnes) {
  QByteArray r;
  for (const QByteArray& c : colonnes) {
    r += r.isEmpty() ? "(" : " OR ";
    r += caracteres.size() == 1 ? "instr(" + c + ", '" + caracteres + "') > 0" : c + " GLOB '*[" + caracteres + "]*'";
  }
  return r + ")";
}

// The columns of a table, in order.
QList<QByteArray> colonnes_de(const QString& fichier, const char* table) {
  banc::Sqlite b(fichier);
  sqlite3_stmt* s = b.prepare(QByteArray("SELECT name FROM pragma_table_info('") + table + "')");
  QList<QByteArray> r;
  while (sqlite3_step(s) == SQLITE_ROW)
    r << '"' + QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + '"';
  sqlite3_finalize(s);
  return r;
}

// The acts' list the program reopens after its writes: its first rows in key order.
const char* const kActesRouverts = "SELECT rowid, * FROM actes ORDER BY clef LIMIT 64";

// What "Extractions diverses" reads: the persons' names and comments (the comment passes take the
// comments from that walk), the parentés, the trades, then the persons with a trailing comma.
QList<QByteArray> lectures_extractions() {
  return {
      "SELECT Count(*) FROM individus",
      "SELECT ref, Nom, Prenom, Prenom1, Prenom2, comment, surnom, qualite, signatures, rowid FROM individus",
      "SELECT code, libelle FROM parente ORDER BY code",
      "SELECT code, libelle FROM metier ORDER BY code",
      "SELECT Count(*) FROM individus",
      "SELECT Qualite, Nom, Prenom, Prenom1, Prenom2, Surnom, Age, Libredom, Librenais, libredcd, libreori, Comment, "
      "rowid FROM individus WHERE " +
          tient_un_de(",", {"qualite", "Nom", "Prenom", "Prenom1", "Prenom2", "surnom", "age", "libredom", "librenais",
                            "libredcd", "libreori", "comment"}),
      kActesRouverts,
      kActesRouverts};
}

// What "Moulinettes diverses" reads: the acts' dates and the republican calendar, the persons' texts,
// the keys of the acts and persons (renumbering), the acts' texts (wording), the rows holding a
// quote, semicolon or line break (and the surnames an accented capital), the surnames for their counts.
QList<QByteArray> lectures_moulinettes(const QString& base) {
  const QList<QByteArray> individus = colonnes_de(base, "individus"), actes = colonnes_de(base, "actes");
  const char* const guillemets = ";\"' || char(10) || char(13) || '";
  return {"SELECT Count(*) FROM individus",
          "SELECT Count(*) FROM individus",
          "SELECT clef, dateacte FROM actes",
          "SELECT datrep, datgreg FROM calrep",
          "SELECT Count(*) FROM individus",
          "SELECT ref, codacte, qualite, Nom, Prenom, Prenom1, Prenom2, comment, domicile, libredom, lieunais, "
          "librenais, lieudeces, libredcd, origine, libreori, datenais, datedeces, rowid FROM individus",
          "SELECT Count(*) FROM actes",
          "SELECT Count(*) FROM actes",
          "SELECT clef, numero, rowid FROM actes",
          "SELECT codacte, ref, rowid FROM individus",
          "SELECT Count(*) FROM actes",
          "SELECT clef, dateacte, notes, comment, rowid FROM actes",
          "SELECT Count(*) FROM actes",
          "SELECT *, rowid FROM individus WHERE " + tient_un_de(guillemets, individus) + " OR " +
              tient_un_de("ÉÈ", {"Nom"}),
          "SELECT Count(*) FROM actes",
          "SELECT *, rowid FROM actes WHERE " + tient_un_de(guillemets, actes),
          "SELECT code, libelle FROM typacte",
          kActesRouverts,
          kActesRouverts};
}

// What "D <--> S et B <--> N" reads for each act it retypes (the baptisms and burials after the
// change of registers): the next number of the new type's year (read once for each year, then
// followed), whether the new key is free, the act's persons in role order and whether each one's new
// reference is free.
qint64 lectures_retypage(banc::Sqlite& b) {
  sqlite3_stmt* actes =
      b.prepare("SELECT clef, typeacte FROM actes WHERE typeacte IN ('B', 'S') AND CAST(annee AS INTEGER) > 1792");
  sqlite3_stmt* numero = b.prepare("SELECT Max(numero) FROM actes WHERE clef >= ?1 AND clef < ?1 || ':'");
  sqlite3_stmt* clef_prise = b.prepare("SELECT Count(*) FROM actes WHERE clef = ?1");
  sqlite3_stmt* personnes = b.prepare("SELECT Typindiv, rowid FROM individus WHERE codacte = ?1 ORDER BY Typindiv");
  sqlite3_stmt* ref_prise = b.prepare("SELECT Count(*) FROM individus WHERE ref = ?1");
  auto lie = [](sqlite3_stmt* s, const QByteArray& v) {
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  };
  qint64 n = 0;
  QSet<QByteArray> prefixes;
  while (sqlite3_step(actes) == SQLITE_ROW) {
    const QByteArray clef = reinterpret_cast<const char*>(sqlite3_column_text(actes, 0));
    const QByteArray type = sqlite3_column_text(actes, 1)[0] == 'B' ? "N" : "D";
    const QByteArray prefixe = clef.left(6) + type + clef.mid(7, 4);
    if (!prefixes.contains(prefixe)) {
      prefixes.insert(prefixe);
      lie(numero, prefixe);
      n += banc::lit_tout(numero);
    }
    const QByteArray nouvelle = prefixe + clef.mid(11);
    lie(clef_prise, nouvelle);
    n += banc::lit_tout(clef_prise);
    lie(personnes, clef);
    while (sqlite3_step(personnes) == SQLITE_ROW) {
      n += banc::lit_ligne(personnes);
      lie(ref_prise, nouvelle + reinterpret_cast<const char*>(sqlite3_column_text(personnes, 0)));
      n += banc::lit_tout(ref_prise);
    }
  }
  for (sqlite3_stmt* s : {actes, numero, clef_prise, personnes, ref_prise}) sqlite3_finalize(s);
  return n;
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
    pilote::mesure_passe(negligee, personnes,
                         {"extractions", personnes_seules, bouton(&Fcorrect::Btnexchte), lectures_extractions()});
    pilote::mesure_passe(
        negligee, personnes,
        {"moulinettes", tout, bouton(&Fcorrect::Btndivers), lectures_moulinettes(negligee), false, {}, true});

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
    // Its baseline reads what the pass reads: the acts' keys, types and dates, once for each way of
    // retyping, the witnesses, then for each act retyped what it looks up.
    pilote::mesure_passe(
        mal_typee, personnes,
        {"retypage",
         tout,
         bouton(&Fcorrect::Btnchange),
         {"SELECT Count(*) FROM actes", "SELECT clef, typeacte, dateacte, rowid FROM actes",
          "SELECT clef, typeacte, dateacte, rowid FROM actes",
          "SELECT codacte, Typindiv, ref, rowid FROM individus WHERE Typindiv >= 12 AND Typindiv <= 31"},
         false,
         lectures_retypage});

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
                          {"SELECT rowid, photo FROM actes"}});
    pilote::mesure_passe(
        source, personnes,
        {"vidage_base",
         {},
         repond(vbYes, {}, manip(&Fmanip::Btnvider)),
         {"SELECT * FROM actes", "SELECT * FROM individus", "SELECT * FROM transactes", "SELECT * FROM transindividus"},
         true});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_corrections: %s\n", e.what());
    return 1;
  }
  return 0;
}
