// The review and check windows of the correction window, and the renumbering of the acts, on the
// one-commune base of the given number of persons, in administrator mode:
// - the review window on the field "nom" opened from the correction window (its list of surnames
//   filled);
// - a bulk replacement of a surname in it ("Btnrplnom"), its list filled again after;
// - the first-names check window opened from the correction window (the blanks around the names
//   and first names taken away, then the first names the reference table lacks listed), on a base
//   where one person in a thousand has a blank typed before a first name;
// - the renumbering of the acts where half the acts are numbered out of place.
// Baselines, plain SQLite on one connection, on a copy of the same base with an index on the
// surname and one on the first name: the same lists read from those indexes, the replacement as
// one UPDATE, the trims writing only the rows that change; the renumbering as every whole-base
// pass (pilote/passes.h).
// Usage: bench_revision [persons, default 1000000]
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "controles/fapercu.h"
#include "corrections/fcorrect.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "pilote/passes.h"
#include "pilote/session.h"
#include "revision/fmisajou.h"
#include "revision/maintenance.h"

namespace {

using banc::Sqlite;

// Every row of a query read; the number of characters read.
qint64 lit(Sqlite& b, const QByteArray& sql) {
  sqlite3_stmt* s = b.prepare(sql);
  const qint64 n = banc::lit_tout(s);
  sqlite3_finalize(s);
  return n;
}

// What the review window reads when it opens or fills its list again.
void lit_revue(Sqlite& b) {
  lit(b, "SELECT nom FROM individus INDEXED BY banc_nom WHERE nom <> '' GROUP BY nom");
  lit(b, "SELECT count(*) FROM actes");
  lit(b, "SELECT count(*) FROM individus");
  lit(b, "SELECT code, libelle FROM metier ORDER BY libelle");
  lit(b, "SELECT code, libelle FROM parente ORDER BY libelle");
  lit(b, "SELECT code, util FROM Dep");
}

double reference_ouverture(const QString& fichier) {
  Sqlite b(fichier);
  QElapsedTimer t;
  t.start();
  lit_revue(b);
  return banc::secondes(t);
}

double reference_remplacement(const QString& fichier, const QString& ancien, const QString& nouveau) {
  Sqlite b(fichier);
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  sqlite3_stmt* s = b.prepare("UPDATE individus SET nom = ?1 WHERE nom = ?2 COLLATE BINARY");
  sqlite3_bind_text16(s, 1, nouveau.utf16(), static_cast<int>(nouveau.size() * 2), SQLITE_TRANSIENT);
  sqlite3_bind_text16(s, 2, ancien.utf16(), static_cast<int>(ancien.size() * 2), SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
  sqlite3_finalize(s);
  b.exec("COMMIT");
  lit_revue(b);
  return banc::secondes(t);
}

// One person in a thousand with a blank typed before the first name, so that the trims have
// rows to change.
constexpr const char* kBlancs = "UPDATE individus SET prenom = ' ' || prenom WHERE rowid % 1000 = 7 AND prenom <> ''";

double reference_prenoms(const QString& fichier) {
  Sqlite b(fichier);
  b.exec(kBlancs);
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  b.exec(
      "UPDATE individus SET nom = trim(nom), prenom = trim(prenom), prenom1 = trim(prenom1), prenom2 = trim(prenom2) "
      "WHERE nom <> trim(nom) OR prenom <> trim(prenom) OR prenom1 <> trim(prenom1) OR prenom2 <> trim(prenom2)");
  b.exec("COMMIT");
  QSet<QString> connus;
  sqlite3_stmt* s = b.prepare("SELECT prenom FROM prenom");
  while (sqlite3_step(s) == SQLITE_ROW)
    connus.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toLower());
  sqlite3_finalize(s);
  QStringList inconnus;
  s = b.prepare("SELECT prenom FROM individus INDEXED BY banc_prenom GROUP BY prenom");
  while (sqlite3_step(s) == SQLITE_ROW) {
    const QString p = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    if (!connus.contains(p.toLower())) inconnus << p;
  }
  sqlite3_finalize(s);
  if (inconnus.isEmpty()) throw std::runtime_error("no first name to check");
  return banc::secondes(t);
}

// The surnames most borne, as the engine's grouping spells them.
QStringList noms_frequents(const QString& fichier, int n) {
  Sqlite b(fichier);
  sqlite3_stmt* s = b.prepare(QByteArray("SELECT nom FROM individus GROUP BY nom ORDER BY count(*) DESC LIMIT ") +
                              QByteArray::number(n));
  QStringList r;
  while (sqlite3_step(s) == SQLITE_ROW)
    r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  return r;
}

int indice(ListBox& l, const QString& valeur) {
  for (int i = 0; i < l.listCount(); ++i)
    if (l.list(i) == valeur) return i;
  throw std::runtime_error("value not listed: " + valeur.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;
    const QString temoin = dossier.filePath(QStringLiteral("temoin.mdb"));
    banc::copie(source, temoin);
    {
      Sqlite b(temoin);
      b.exec("CREATE INDEX IF NOT EXISTS banc_nom ON individus (nom)");
      b.exec("CREATE INDEX IF NOT EXISTS banc_prenom ON individus (prenom)");
    }

    {
      pilote::Session s(source);
      s.demarre();
      s.clic(s.menu().Btnmajbase);
      if (!s.app.isLoaded<Fcorrect>()) throw std::runtime_error("the correction window did not open");
      Fcorrect& correction = s.app.form<Fcorrect>();

      // ---- The review window on "nom", opened and closed ----
      const banc::Meilleurs ouverture = banc::en_alternance(
          [&] {
            const double t = s.clic(correction.Btnoms);
            Fmisajou& f = s.app.form<Fmisajou>();
            if (f.Listeverif.listCount() == 0) throw std::runtime_error("no surname listed");
            s.clic(f.Btnfermer);
            return t;
          },
          [&] { return reference_ouverture(temoin); });
      banc::resultat("ouverture_revue_nom", personnes, ouverture.programme, ouverture.reference);

      // ---- Bulk replacements of frequent surnames, one a run ----
      const QStringList noms = noms_frequents(source, banc::essais());
      int k = 0, kr = 0;
      s.clic(correction.Btnoms);
      Fmisajou& f = s.app.form<Fmisajou>();
      const banc::Meilleurs remplacement = banc::en_alternance(
          [&] {
            const QString& nom = noms[k++];
            f.Listeverif.userChoose(indice(f.Listeverif, nom));
            f.Rplnom.setText(nom + QStringLiteral("-Remplacé"));
            return s.clic(f.Btnrplnom);
          },
          [&] {
            const QString& nom = noms[kr++];
            return reference_remplacement(temoin, nom, nom + QStringLiteral("-Remplacé"));
          });
      banc::resultat("remplacement_revue_nom", personnes, remplacement.programme, remplacement.reference);
      s.clic(f.Btnfermer);

      // ---- The first-names check window, opened and closed; the blanks typed again before each ----
      qint64 ecrites = 0, a_rogner = 0;
      const banc::Meilleurs prenoms = banc::en_alternance(
          [&] {
            sqlite3* db = s.m.base_en_cours->handle();
            banc::exec(db, kBlancs);
            a_rogner = sqlite3_changes(db);
            const qint64 avant = sqlite3_total_changes64(db);
            const double t = s.clic(correction.Btnprenom);
            ecrites = sqlite3_total_changes64(db) - avant;
            if (!s.app.isLoaded<Fapercu>()) throw std::runtime_error("the check window did not open");
            s.app.form<Fapercu>().Unload();
            return t;
          },
          [&] { return reference_prenoms(temoin); });
      banc::resultat("verification_prenoms", personnes, prenoms.programme, prenoms.reference,
                     QStringLiteral("lignes_ecrites=%1 lignes_a_rogner=%2").arg(ecrites).arg(a_rogner));
    }

    // ---- Renumbering of the acts, half of them numbered out of place (numbers moved up by 5000) ----
    const QString deplaces = dossier.filePath(QStringLiteral("deplaces.mdb"));
    banc::copie(source, deplaces);
    {
      Sqlite b(deplaces);
      b.exec("BEGIN");
      b.exec("CREATE TEMP TABLE deplaces AS SELECT clef FROM actes WHERE rowid % 2 = 0");
      b.exec(
          "UPDATE individus SET codacte = substr(codacte, 1, 11) || printf('%04d', CAST(substr(codacte, 12, 4) "
          "AS INTEGER) + 5000), ref = substr(codacte, 1, 11) || printf('%04d', CAST(substr(codacte, 12, 4) AS "
          "INTEGER) + 5000) || substr(ref, 16) WHERE codacte IN (SELECT clef FROM deplaces)");
      b.exec(
          "UPDATE actes SET numero = numero + 5000, clef = substr(clef, 1, 11) || printf('%04d', "
          "CAST(substr(clef, 12, 4) AS INTEGER) + 5000) WHERE clef IN (SELECT clef FROM deplaces)");
      b.exec("COMMIT");
    }
    pilote::mesure_passe(
        deplaces, personnes,
        {"renumerotation", {QStringLiteral("actes"), QStringLiteral("individus")}, [](pilote::Session& s) {
           return s.action([&s] {
             if (!revision::renumerotation_actes(s.m, s.app).fait) throw std::runtime_error("renumbering refused");
           });
         }});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_revision: %s\n", e.what());
    return 1;
  }
  return 0;
}
