// The moves of the mutual-help window, one act at a time, each its own user action with one commit
// on both files, as "--->" and "<---" make them: acts of the local base deposited into the
// département's mutual-help base, then acts of the mutual-help base taken into the local base. Both
// bases are the one-commune base of the given number of persons (the mutual-help one keyed by the
// pseudo-commune and, as the society's files, without this program's counts of surnames). The
// baseline is plain SQLite doing the same moves by key range, one transaction per act, on copies of
// the two files as the started program holds them (the indexes its start keeps included), without
// the program's triggers: the next number read from the last key of the prefix, the act copied and
// deleted by its key, its persons by the range of their keys. Time per act, best of interleaved runs.
// Usage: bench_entraide [persons, default 1000000 [acts moved each way a run, default 50]]
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "administration/entraide.h"
#include "commun/banc.h"
#include "ecran/application_qt.h"
#include "pilote/session.h"

namespace {

using banc::Sqlite;

// `n` keys of a base spread over it.
QStringList clefs_reparties(const QString& fichier, int n, int decalage) {
  Sqlite b(fichier);
  const qint64 total = b.compte("SELECT count(*) FROM actes WHERE typeacte <> 'Z'");
  sqlite3_stmt* s = b.prepare("SELECT clef FROM actes WHERE typeacte <> 'Z' ORDER BY rowid");
  QStringList r;
  const qint64 pas = std::max<qint64>(1, total / n);
  for (qint64 i = 0; sqlite3_step(s) == SQLITE_ROW && r.size() < n; ++i)
    if (i % pas == decalage % pas) r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  return r;
}

// Plain SQLite moving the acts `clefs` of `de` (attached as "de" to the connection of `local`)
// into `vers` under `commune`, one transaction per act; seconds per act.
double deplace_sqlite(const QString& local, const QString& entraide, const QStringList& clefs, bool vers_entraide) {
  Sqlite b(local);
  b.exec("ATTACH DATABASE '" + entraide.toUtf8() + "' AS e");
  const QByteArray de = vers_entraide ? "main" : "e", vers = vers_entraide ? "e" : "main";
  const QByteArray commune = vers_entraide ? "87000" : "87085";
  sqlite3_stmt* dernier =
      b.prepare("SELECT clef FROM " + vers + ".actes WHERE clef >= ?1 AND clef < ?1 || ':' ORDER BY clef DESC LIMIT 1");
  sqlite3_stmt* acte = b.prepare("INSERT INTO " + vers + ".actes SELECT ?2, '" + commune +
                                 "', typeacte, annee, ?3, dateacte, heureacte, jev, cejour, dateven, heureven, "
                                 "datecomp, lieueven, notaire, notes, comment, photo, releveurs, actif, valeuradh, "
                                 "libacte FROM " +
                                 de + ".actes WHERE clef = ?1");
  sqlite3_stmt* personnes = b.prepare("INSERT INTO " + vers +
                                      ".individus SELECT ?2 || Typindiv, ?2, Typindiv, qualite, Nom, Prenom, Prenom1, "
                                      "Prenom2, surnom, Sexe, age, majeur, defunt, metier, domicile, libredom, "
                                      "datenais, lieunais, librenais, datedeces, lieudeces, libredcd, origine, "
                                      "libreori, parente, veuvage, signatures, comment FROM " +
                                      de + ".individus WHERE ref >= ?1 AND ref < ?1 || ':'");
  sqlite3_stmt* supprime_acte = b.prepare("DELETE FROM " + de + ".actes WHERE clef = ?1");
  sqlite3_stmt* supprime_personnes = b.prepare("DELETE FROM " + de + ".individus WHERE ref >= ?1 AND ref < ?1 || ':'");
  auto pas = [&b](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(b.db));
  };
  QElapsedTimer t;
  t.start();
  for (const QString& clef : clefs) {
    const QByteArray c = clef.toUtf8();
    const QByteArray prefixe = commune + (commune.size() == 5 ? " " : "") + c.mid(6, 5);
    b.exec("BEGIN");
    sqlite3_bind_text(dernier, 1, prefixe.constData(), -1, SQLITE_TRANSIENT);
    int n = 1;
    if (sqlite3_step(dernier) == SQLITE_ROW)
      n = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(dernier, 0))).mid(11, 4).toInt() + 1;
    sqlite3_reset(dernier);
    const QByteArray nouvelle = prefixe + QByteArray::number(n).rightJustified(4, '0');
    for (sqlite3_stmt* s : {acte, personnes}) {
      sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 2, nouvelle.constData(), -1, SQLITE_TRANSIENT);
      if (s == acte) sqlite3_bind_int(s, 3, n);
      pas(s);
      sqlite3_reset(s);
    }
    for (sqlite3_stmt* s : {supprime_acte, supprime_personnes}) {
      sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
      pas(s);
      sqlite3_reset(s);
    }
    b.exec("COMMIT");
  }
  const double r = banc::secondes(t) / clefs.size();
  for (sqlite3_stmt* s : {dernier, acte, personnes, supprime_acte, supprime_personnes}) sqlite3_finalize(s);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const int n = argc > 2 ? std::atoi(argv[2]) : 50;
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;
    // The mutual-help base: the same acts under the pseudo-commune, their event commune kept.
    const QString entraide = dossier.filePath(QStringLiteral("entraide.mdb"));
    banc::copie(source, entraide);
    {
      Sqlite b(entraide);
      b.exec(
          "BEGIN; UPDATE actes SET lieueven = comacte, clef = '87000 ' || substr(clef, 7), comacte = '87000';"
          "UPDATE individus SET codacte = '87000 ' || substr(codacte, 7), ref = '87000 ' || substr(ref, 7); COMMIT;");
      // A mutual-help base comes from the society, not from this program: without its counts.
      banc::sans_comptes_noms(b, true);
    }
    const QString commune = QString::fromUtf8(banc::Sqlite(source).texte("SELECT comacte FROM actes LIMIT 1"));
    if (commune != QLatin1String("87085")) throw std::runtime_error("the base is not of commune 87085");

    pilote::Session s(source);
    banc::copie(entraide, s.chemin(QStringLiteral("bdd/87000.mdb")));
    s.demarre();
    // Runs in turns on copies: each run moves other acts, so that no run finds its acts gone. The
    // copies are of the two files as the program holds them once started (the local base with the
    // indexes its start keeps), without the program's triggers.
    const QString ls = dossier.filePath(QStringLiteral("ls.mdb")), es = dossier.filePath(QStringLiteral("es.mdb"));
    banc::copie(s.base(), ls);
    banc::copie(s.chemin(QStringLiteral("bdd/87000.mdb")), es);
    for (const QString& f : {ls, es}) {
      Sqlite b(f);
      banc::sans_comptes_noms(b);
    }
    int tour = 0, tour_ref = 0;
    auto par_acte = [&](bool vers_entraide, int t) {
      const QStringList clefs = clefs_reparties(vers_entraide ? source : entraide, n, 2 * t + (vers_entraide ? 0 : 1));
      QElapsedTimer chrono;
      chrono.start();
      for (const QString& clef : clefs) {
        const QString ligne = clef.mid(6, 9);
        bool fait = false;
        s.action([&] {
          fait = (vers_entraide ? administration::depose_acte(s.m, commune, ligne)
                                : administration::reprend_acte(s.m, commune, ligne))
                     .faite();
        });
        if (!fait) throw std::runtime_error("act not moved: " + clef.toStdString());
      }
      return banc::secondes(chrono) / clefs.size();
    };
    const banc::Meilleurs depot =
        banc::en_alternance([&] { return par_acte(true, tour++); },
                            [&] { return deplace_sqlite(ls, es, clefs_reparties(source, n, 2 * tour_ref++), true); });
    banc::resultat("entraide_depot", personnes, depot.programme, depot.reference);
    tour = tour_ref = 0;
    const banc::Meilleurs reprise = banc::en_alternance(
        [&] { return par_acte(false, tour++); },
        [&] { return deplace_sqlite(ls, es, clefs_reparties(entraide, n, 2 * tour_ref++ + 1), false); });
    banc::resultat("entraide_reprise", personnes, reprise.programme, reprise.reference);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_entraide: %s\n", e.what());
    return 1;
  }
  return 0;
}
