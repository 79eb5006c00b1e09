// A whole commune added from the local base to the département's general base, then extracted back,
// as the administration window's buttons do it (no key of the target overwritten, both files in one unit of work,
// the local base reset to the template), against plain SQLite doing the same copies between attached
// files in one transaction each.
// Usage: bench_transferts [persons of the commune, default 1000000 [persons generated for the general base, default
// 1100000, of which the commune's share is removed]]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "administration/transferts.h"
#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "revision/progression.h"

namespace {

using banc::copie;
using banc::secondes;
using banc::Sqlite;

struct Temps {
  double ajout = 0, extraction = 0;
};

// The two clicks: "Ajouter les actes à la commune dans base totale", then "Extraire la totalité de la
// commune sélectionnée" on the same commune.
Temps lorvane(const QString& racine, const QString& generale, const QString& code) {
  ModulePartage m(racine);
  m.ouvre_base_releves();
  m.base_generale = Database::open(generale);
  Temps r;
  QElapsedTimer t;
  t.start();
  revision::ProgressionMuette sans_fenetre;
  QString refus = administration::ajout(m, sans_fenetre).echec();
  r.ajout = secondes(t);
  if (!refus.isEmpty()) throw std::runtime_error(refus.toStdString());
  m.table_commune->seek(QStringLiteral("="), {Value(code)});
  const QString item = m.table_commune->text(QStringLiteral("libelle")) + QStringLiteral("  ") + code;
  t.restart();
  refus = administration::extraction(m, item, sans_fenetre).echec();
  r.extraction = secondes(t);
  if (!refus.isEmpty()) throw std::runtime_error(refus.toStdString());
  m.ferme_base_releves();
  m.base_generale->close();
  return r;
}

Temps sqlite_seul(const QString& local, const QString& generale, const QString& code) {
  Temps r;
  Sqlite b(local);
  // Plain SQLite moves the rows only: the local base's counts of surnames are not its work.
  banc::sans_comptes_noms(b);
  b.exec("ATTACH DATABASE '" + generale.toUtf8() + "' AS g");
  QElapsedTimer t;
  t.start();
  b.exec(
      "BEGIN; INSERT OR REPLACE INTO g.releveurs SELECT * FROM main.releveurs;"
      "INSERT INTO g.actes SELECT * FROM main.actes; INSERT INTO g.individus SELECT * FROM main.individus;"
      "DELETE FROM main.actes; DELETE FROM main.individus; COMMIT");
  r.ajout = secondes(t);
  const QByteArray motif = "'" + code.toUtf8() + " %'";
  t.restart();
  b.exec(
      "BEGIN; DELETE FROM main.releveurs; INSERT INTO main.releveurs SELECT * FROM g.releveurs;"
      "INSERT INTO main.actes SELECT * FROM g.actes WHERE clef LIKE " +
      motif + "; INSERT INTO main.individus SELECT * FROM g.individus WHERE ref LIKE " + motif + "; COMMIT");
  r.extraction = secondes(t);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 personnes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
  const qint64 personnes_generale = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : 1100000;
  QTemporaryDir dossier;
  const QString racine = dossier.path() + QLatin1Char('/');
  try {
    const QString modele = banc::prepare_dossier(racine);
    QDir().mkpath(racine + QStringLiteral("bdd-gen"));
    QElapsedTimer t;
    t.start();
    generateur::ParametresBase p;
    p.nb_individus = personnes;
    p.nb_communes = 1;
    p.departements = {QStringLiteral("87")};
    p.graine = 3;
    p.modele = modele;
    const QString local0 = racine + QStringLiteral("local0.mdb");
    const generateur::BilanBase commune = generateur::genere_base(local0, p);
    const QString code = commune.communes.value(0);
    p.nb_individus = personnes_generale;
    p.nb_communes = 12;
    p.graine = 4;
    const QString generale0 = racine + QStringLiteral("generale0.mdb");
    generateur::genere_base(generale0, p);
    qint64 actes = 0, individus = 0, actes_g = 0, individus_g = 0;
    {
      // The commune is new to the general base, which the département makes, not this program:
      // it keeps no counts of surnames.
      Sqlite g(generale0);
      const QByteArray c = "'" + code.toUtf8() + "'";
      banc::sans_comptes_noms(g, true);
      g.exec("BEGIN; DELETE FROM actes WHERE comacte = " + c +
             "; DELETE FROM individus WHERE substr(ref, 1, 5) = " + c + "; COMMIT");
      actes_g = g.compte("SELECT count(*) FROM actes");
      individus_g = g.compte("SELECT count(*) FROM individus");
      Sqlite l(local0);
      actes = l.compte("SELECT count(*) FROM actes");
      individus = l.compte("SELECT count(*) FROM individus");
    }
    std::printf("commune %s: %lld acts, %lld persons; general base: %lld acts, %lld persons (generated in %.1f s)\n",
                qPrintable(code), static_cast<long long>(actes), static_cast<long long>(individus),
                static_cast<long long>(actes_g), static_cast<long long>(individus_g), secondes(t));

    const QString local = racine + QStringLiteral("bdd/releves.mdb");
    const QString generale = racine + QStringLiteral("bdd-gen/Hvienne.mdb");
    Temps l{1e9, 1e9}, s{1e9, 1e9};
    for (int essai = 0; essai < 2; ++essai) {
      copie(local0, local);
      copie(generale0, generale);
      const Temps x = sqlite_seul(local, generale, code);
      s = {std::min(s.ajout, x.ajout), std::min(s.extraction, x.extraction)};
      copie(local0, local);
      copie(generale0, generale);
      const Temps y = lorvane(racine, generale, code);
      l = {std::min(l.ajout, y.ajout), std::min(l.extraction, y.extraction)};
    }
    const double lignes = static_cast<double>(actes + individus);
    auto ligne = [&](const char* quoi, double tl, double ts) {
      std::printf("%s: lorvane %.2f s (%.0f rows/s), plain SQLite %.2f s (%.0f rows/s), ratio %.2f (target <= 2)\n",
                  quoi, tl, lignes / tl, ts, lignes / ts, tl / ts);
    };
    ligne("add to the general base", l.ajout, s.ajout);
    ligne("extraction back", l.extraction, s.extraction);
    ligne("both", l.ajout + l.extraction, s.ajout + s.extraction);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
