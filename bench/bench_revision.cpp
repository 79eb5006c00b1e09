// The bulk replacement of a frequent surname and the renumbering of the acts, on a generated base
// of 10^6 persons where 10^5 acts are numbered out of place (their numbers moved up by 5000), each
// against plain SQLite making the same row changes in one transaction on a copy of the same base.
// Usage: bench_revision [persons, default 1000000 [acts out of place, default 100000]]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "revision/maintenance.h"
#include "revision/progression.h"
#include "revision/revue.h"

namespace {

using banc::copie;
using banc::secondes;
using banc::Sqlite;

// The passes' progress goes nowhere.
class Muette : public revision::Progression {
 public:
  void ouvre(const QString&, const QString&) override {}
  void message(const QString&) override {}
  void ferme() override {}
  void information(const QString& t) override { std::fprintf(stderr, "%s\n", qPrintable(t)); }
};

QString texte(sqlite3_stmt* s, int i) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}
void lie(sqlite3_stmt* s, int i, const QString& t) {
  const QByteArray u = t.toUtf8();
  sqlite3_bind_text(s, i, u.constData(), u.size(), SQLITE_TRANSIENT);
}
void pas(sqlite3_stmt* s) {
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error("step");
  sqlite3_reset(s);
}

// Baseline of the renumbering: the keys read, numbered within their prefix in key order, and the
// acts and persons whose key changes rewritten by rowid, in key order so that the unique indexes
// never see two equal keys.
qint64 renumerote_sqlite(const QString& fichier) {
  Sqlite b(fichier);
  b.exec("BEGIN");
  struct Acte {
    qint64 rowid;
    QString clef;
  };
  std::vector<Acte> actes;
  {
    sqlite3_stmt* s = b.prepare("SELECT rowid, clef FROM actes ORDER BY clef");
    while (sqlite3_step(s) == SQLITE_ROW) actes.push_back({sqlite3_column_int64(s, 0), texte(s, 1)});
    sqlite3_finalize(s);
  }
  QHash<QString, std::vector<std::pair<qint64, QString>>> personnes;  // codacte -> (rowid, ref)
  {
    sqlite3_stmt* s = b.prepare("SELECT rowid, codacte, ref FROM individus");
    while (sqlite3_step(s) == SQLITE_ROW) personnes[texte(s, 1)].push_back({sqlite3_column_int64(s, 0), texte(s, 2)});
    sqlite3_finalize(s);
  }
  sqlite3_stmt* ua = b.prepare("UPDATE actes SET clef = ?1, numero = ?2 WHERE rowid = ?3");
  sqlite3_stmt* ui = b.prepare("UPDATE individus SET codacte = ?1, ref = ?2 WHERE rowid = ?3");
  qint64 changes = 0;
  QString prefixe;
  int n = 0;
  for (const Acte& a : actes) {
    const QString p = a.clef.left(11);
    n = p == prefixe ? n + 1 : 1;
    prefixe = p;
    const QString nouvelle = p + QString::number(n).rightJustified(4, QLatin1Char('0'));
    if (nouvelle == a.clef) continue;
    lie(ua, 1, nouvelle);
    sqlite3_bind_int(ua, 2, n);
    sqlite3_bind_int64(ua, 3, a.rowid);
    pas(ua);
    ++changes;
    for (const auto& [rowid, ref] : personnes.value(a.clef)) {
      lie(ui, 1, nouvelle);
      lie(ui, 2, nouvelle + ref.mid(15));
      sqlite3_bind_int64(ui, 3, rowid);
      pas(ui);
    }
  }
  sqlite3_finalize(ua);
  sqlite3_finalize(ui);
  b.exec("COMMIT");
  return changes;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 individus = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
  const qint64 deplaces = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : 100000;
  QTemporaryDir dossier;
  const QString racine = dossier.path() + QLatin1Char('/');
  try {
    QDir().mkpath(racine + QStringLiteral("basevide"));
    QDir().mkpath(racine + QStringLiteral("bdd"));
    QString erreur;
    const QString modele = racine + QStringLiteral("basevide/releves.mdb");
    if (!demarrage::construit_base_vide(modele, demarrage::dossier_donnees(), &erreur))
      throw std::runtime_error(erreur.toStdString());
    generateur::ParametresBase p;
    p.nb_individus = individus;
    p.graine = 11;
    p.modele = modele;
    QElapsedTimer t;
    t.start();
    const QString source = racine + QStringLiteral("source.mdb");
    const generateur::BilanBase bilan = generateur::genere_base(source, p);
    // Acts numbered out of place, their persons with them: numbers moved up by 5000 stay free.
    {
      Sqlite b(source);
      const QByteArray n = QByteArray::number(deplaces);
      b.exec("BEGIN");
      b.exec("CREATE TEMP TABLE deplaces AS SELECT clef FROM actes ORDER BY rowid LIMIT " + n);
      b.exec(
          "UPDATE individus SET codacte = substr(codacte, 1, 11) || printf('%04d', CAST(substr(codacte, 12, 4) "
          "AS INTEGER) + 5000), ref = substr(codacte, 1, 11) || printf('%04d', CAST(substr(codacte, 12, 4) AS "
          "INTEGER) + 5000) || substr(ref, 16) WHERE codacte IN (SELECT clef FROM deplaces)");
      b.exec(
          "UPDATE actes SET numero = numero + 5000, clef = substr(clef, 1, 11) || printf('%04d', "
          "CAST(substr(clef, 12, 4) AS INTEGER) + 5000) WHERE clef IN (SELECT clef FROM deplaces)");
      b.exec("COMMIT");
    }
    qint64 actes = 0, personnes = 0;
    QString nom;
    qint64 porteurs = 0;
    {
      Sqlite b(source);
      sqlite3_stmt* s = b.prepare("SELECT (SELECT count(*) FROM actes), (SELECT count(*) FROM individus)");
      sqlite3_step(s);
      actes = sqlite3_column_int64(s, 0);
      personnes = sqlite3_column_int64(s, 1);
      sqlite3_finalize(s);
      s = b.prepare("SELECT nom, count(*) FROM individus GROUP BY nom COLLATE BINARY ORDER BY 2 DESC LIMIT 1");
      sqlite3_step(s);
      nom = texte(s, 0);
      porteurs = sqlite3_column_int64(s, 1);
      sqlite3_finalize(s);
    }
    std::printf("base: %lld acts, %lld persons (generated: %lld acts, %lld persons, in %.1f s)\n",
                static_cast<long long>(actes), static_cast<long long>(personnes), static_cast<long long>(bilan.actes),
                static_cast<long long>(bilan.individus), secondes(t));

    const QString base = racine + QStringLiteral("bdd/releves.mdb");
    Muette muette;

    // ---- Bulk replacement of the most frequent surname ----
    const QString nouveau = nom + QStringLiteral("-Remplacé");
    copie(source, base);
    double ms_remplacement = 0, ms_clic = 0;
    qint64 remplaces = 0;
    {
      ModulePartage m(racine);
      m.ouvre_base_releves();
      t.restart();
      m.base_en_cours->begin();
      remplaces = revision::remplace_valeur(m, revision::ColonneRemplacee::Nom, nom, nouveau);
      m.base_en_cours->commit();
      ms_remplacement = secondes(t);
      // What the button does after it: the list of names filled again.
      t.restart();
      const QStringList liste = revision::valeurs_liste(*m.base_en_cours, *revision::mode_revue(QStringLiteral("nom")));
      ms_clic = ms_remplacement + secondes(t);
      if (!liste.contains(nouveau)) throw std::runtime_error("replaced name not listed");
      m.ferme_base_releves();
    }
    copie(source, base);
    double ms_remplacement_sqlite = 0;
    {
      Sqlite b(base);
      t.restart();
      b.exec("BEGIN");
      sqlite3_stmt* s = b.prepare("UPDATE individus SET nom = ?1 WHERE nom = ?2 COLLATE BINARY");
      lie(s, 1, nouveau);
      lie(s, 2, nom);
      pas(s);
      if (sqlite3_changes(b.db) != remplaces) throw std::runtime_error("baseline replaced another count");
      sqlite3_finalize(s);
      b.exec("COMMIT");
      ms_remplacement_sqlite = secondes(t);
    }
    std::printf("bulk replacement of \"%s\" (%lld persons): %.2f s, plain SQLite %.2f s, ratio %.2f (target <= 3) %s\n",
                qPrintable(nom), static_cast<long long>(remplaces), ms_remplacement, ms_remplacement_sqlite,
                ms_remplacement / ms_remplacement_sqlite,
                ms_remplacement / ms_remplacement_sqlite <= 3 ? "OK" : "OVER");
    std::printf("  with the list of names filled again, as the button does: %.2f s\n", ms_clic);
    (void)porteurs;

    // ---- Renumbering of the acts ----
    copie(source, base);
    double s_renum = 0;
    qint64 renumerotes = 0;
    {
      ModulePartage m(racine);
      m.ouvre_base_releves();
      t.restart();
      m.base_en_cours->begin();
      const revision::Bilan r = revision::renumerotation_actes(m, muette);
      m.base_en_cours->commit();
      s_renum = secondes(t);
      if (!r.fait) throw std::runtime_error(r.erreur.toStdString());
      renumerotes = r.modifications;
      m.ferme_base_releves();
    }
    copie(source, base);
    t.restart();
    const qint64 renumerotes_sqlite = renumerote_sqlite(base);
    const double s_renum_sqlite = secondes(t);
    if (renumerotes_sqlite != renumerotes) throw std::runtime_error("baseline renumbered another count");
    std::printf(
        "renumbering of %lld acts (%lld renumbered): %.2f s, plain SQLite %.2f s, ratio %.2f (target <= 3) %s\n",
        static_cast<long long>(actes), static_cast<long long>(renumerotes), s_renum, s_renum_sqlite,
        s_renum / s_renum_sqlite, s_renum / s_renum_sqlite <= 3 ? "OK" : "OVER");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_revision: %s\n", e.what());
    return 1;
  }
}
