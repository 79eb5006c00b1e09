// The mutual-help window ("Gestion des bases entraide") on the one-commune base of the given number
// of persons and the département's mutual-help base, each click as the user makes it: "Voir la
// situation" (both lists read and shown), then "--->" and "<---", one act at a time, each its own user
// action with one commit on both files, the two lists updated. Both bases hold the commune's acts
// (the mutual-help one keyed by the pseudo-commune and, as the society's files, without this
// program's counts of surnames). The baselines are plain SQLite on copies of the two files as the
// started program holds them (the indexes its start keeps included), without the program's triggers:
// for the situation, the two lists' acts and persons read with the same statements; for a move, the
// act's line read from the list it leaves, the act moved by key range in one transaction (the next
// number from the highest number of the prefix's acts, the act copied and deleted by its key, its persons by
// the range of their keys), then its line read in the other base. Time per act, best of interleaved
// runs; for the situation, when the wait window showed.
// Usage: bench_entraide [persons, default 1000000 [acts moved each way a run, default 50]]
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "administration/fentraide.h"
#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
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

// The statement of a list of the window on a base: its acts chosen by `colonne`, each with its
// persons, as the engine finds them fastest.
QByteArray lecture_liste(const char* colonne) {
  return QByteArray(
             "SELECT actes.clef, actes.dateacte, individus.typindiv, individus.prenom, individus.nom FROM actes "
             "LEFT JOIN individus ON individus.codacte = actes.clef WHERE actes.") +
         colonne + " = '87085' AND (?1 = '' OR actes.typeacte = ?1)";
}

// Plain SQLite: the rows of "Voir la situation", both lists.
double situation_sqlite(const QString& local, const QString& entraide) {
  QElapsedTimer t;
  t.start();
  qint64 n = 0;
  for (const auto& [fichier, colonne] : {std::pair{local, "comacte"}, std::pair{entraide, "lieueven"}}) {
    Sqlite b(fichier);
    sqlite3_stmt* s = b.prepare(lecture_liste(colonne));
    sqlite3_bind_text(s, 1, "", 0, SQLITE_STATIC);
    n += banc::lit_tout(s);
    sqlite3_finalize(s);
  }
  if (n == 0) throw std::runtime_error("the baseline read nothing");
  return banc::secondes(t);
}

// Plain SQLite moving the acts `clefs` of `de` (attached as "de" to the connection of `local`)
// into `vers` under `commune`, one transaction per act, the act's line read in the list it leaves
// and in the one it joins; seconds per act.
double deplace_sqlite(const QString& local, const QString& entraide, const QStringList& clefs, bool vers_entraide) {
  Sqlite b(local);
  b.exec("ATTACH DATABASE '" + entraide.toUtf8() + "' AS e");
  const QByteArray de = vers_entraide ? "main" : "e", vers = vers_entraide ? "e" : "main";
  const QByteArray commune = vers_entraide ? "87000" : "87085";
  // The highest number of the prefix, as the program must take it: from the acts' numbers, not their keys.
  sqlite3_stmt* dernier = b.prepare("SELECT Max(numero) FROM " + vers + ".actes WHERE clef >= ?1 AND clef < ?1 || ':'");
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
  const QByteArray ligne =
      "SELECT actes.clef, actes.dateacte, individus.typindiv, individus.prenom, individus.nom "
      "FROM %1.actes LEFT JOIN %1.individus ON individus.codacte = actes.clef WHERE actes.clef "
      "= ?1";
  sqlite3_stmt* ligne_de = b.prepare(QByteArray(ligne).replace("%1", de));
  sqlite3_stmt* ligne_vers = b.prepare(QByteArray(ligne).replace("%1", vers));
  auto pas = [&b](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(b.db));
  };
  auto lit = [](sqlite3_stmt* s, const QByteArray& clef) {
    sqlite3_bind_text(s, 1, clef.constData(), -1, SQLITE_TRANSIENT);
    const qint64 n = banc::lit_tout(s);
    sqlite3_reset(s);
    if (n == 0) throw std::runtime_error("no line read for " + clef.toStdString());
  };
  QElapsedTimer t;
  t.start();
  for (const QString& clef : clefs) {
    const QByteArray c = clef.toUtf8();
    const QByteArray prefixe = commune + (commune.size() == 5 ? " " : "") + c.mid(6, 5);
    lit(ligne_de, c);
    b.exec("BEGIN");
    sqlite3_bind_text(dernier, 1, prefixe.constData(), -1, SQLITE_TRANSIENT);
    int n = 1;
    if (sqlite3_step(dernier) == SQLITE_ROW && sqlite3_column_type(dernier, 0) != SQLITE_NULL)
      n = sqlite3_column_int(dernier, 0) + 1;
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
    lit(ligne_vers, nouvelle);
  }
  const double r = banc::secondes(t) / clefs.size();
  for (sqlite3_stmt* s : {dernier, acte, personnes, supprime_acte, supprime_personnes, ligne_de, ligne_vers})
    sqlite3_finalize(s);
  return r;
}

// The line of `liste` that shows the act `clef`; -1 when none does.
int ligne_de(const ListBox& liste, const QString& clef) {
  const QString debut = clef.mid(6, 9) + QStringLiteral("---");
  for (int i = 0; i < liste.listCount(); ++i)
    if (liste.list(i).startsWith(debut)) return i;
  return -1;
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
    pilote::fais_base_entraide(source, entraide);
    const QString commune = QString::fromUtf8(banc::Sqlite(source).texte("SELECT comacte FROM actes LIMIT 1"));
    if (commune != QLatin1String("87085")) throw std::runtime_error("the base is not of commune 87085");

    pilote::Session s(source);
    banc::copie(entraide, s.chemin(QStringLiteral("bdd/87000.mdb")));
    s.marque_verifiee();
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

    s.clic(s.menu().Btnentraide);
    if (!s.app.isLoaded<Fentraide>()) throw std::runtime_error("the mutual-help window did not open");
    Fentraide& f = s.app.form<Fentraide>();
    double attente = -1;
    const banc::Meilleurs situation = banc::en_alternance(
        [&] {
          QElapsedTimer h;
          double vue = -1;
          s.montree = [&](Form* x) {
            if (vue < 0 && dynamic_cast<Fmess*>(x)) vue = banc::secondes(h);
          };
          h.start();
          const banc::Temps t = s.clic(f.btnchercher);
          s.montree = nullptr;
          attente = vue;
          if (f.Listencours.listCount() == 0 || f.Listentraide.listCount() == 0)
            throw std::runtime_error("the lists are empty");
          return t;
        },
        [&] { return situation_sqlite(ls, es); });
    banc::resultat("entraide_situation", personnes, situation,
                   QStringLiteral("lignes=%1 attente=%2")
                       .arg(f.Listencours.listCount() + f.Listentraide.listCount())
                       .arg(attente, 0, 'f', 3));

    int tour = 0, tour_ref = 0;
    auto par_acte = [&](bool vers_entraide, int t) {
      const QStringList clefs = clefs_reparties(vers_entraide ? source : entraide, n, 2 * t + (vers_entraide ? 0 : 1));
      ListBox& de = vers_entraide ? f.Listencours : f.Listentraide;
      CommandButton& bouton = vers_entraide ? f.btnbcbe : f.btnbebc;
      banc::Temps total;
      for (const QString& clef : clefs) {
        const int i = ligne_de(de, clef);
        if (i < 0) throw std::runtime_error("act not listed: " + clef.toStdString());
        s.geste([&] { de.userChoose(i); });
        const int avant = de.listCount();
        total += s.clic(bouton);
        if (de.listCount() != avant - 1) throw std::runtime_error("act not moved: " + clef.toStdString());
      }
      return total / clefs.size();
    };
    const banc::Meilleurs depot =
        banc::en_alternance([&] { return par_acte(true, tour++); },
                            [&] { return deplace_sqlite(ls, es, clefs_reparties(source, n, 2 * tour_ref++), true); });
    banc::resultat("entraide_depot", personnes, depot);
    tour = tour_ref = 0;
    const banc::Meilleurs reprise = banc::en_alternance(
        [&] { return par_acte(false, tour++); },
        [&] { return deplace_sqlite(ls, es, clefs_reparties(entraide, n, 2 * tour_ref++ + 1), false); });
    banc::resultat("entraide_reprise", personnes, reprise);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_entraide: %s\n", e.what());
    return 1;
  }
  return 0;
}
