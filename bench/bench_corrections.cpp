// "Moulinettes diverses" on a generated base of 10^6 persons, some of them typed carelessly (first
// names in small letters, titles in the first names, the qualités and the comments, blanks around
// the surnames): the person walk alone, then the whole button (persons, event communes, renumbering,
// parish and commune wording, quotes). Each is set against plain SQLite reading the same columns of
// every row and writing the same row changes in one transaction, on a copy of the same base.
// Usage: bench_corrections [persons, default 1000000]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "corrections/moulinette.h"
#include "demarrage/module.h"
#include "revision/progression.h"

namespace {

using banc::copie;
using banc::secondes;
using banc::Sqlite;

class Muette : public revision::Progression {
 public:
  // The time of each wait window opened, by its caption.
  void ouvre(const QString& titre, const QString&) override {
    if (!horloge.isValid()) horloge.start();
    etapes.push_back({titre, horloge.nsecsElapsed() / 1e9});
  }
  void ecris_etapes(double fin) const {
    for (size_t i = 0; i < etapes.size(); ++i)
      std::printf("  %6.2f s  %s\n", (i + 1 < etapes.size() ? etapes[i + 1].second : fin) - etapes[i].second,
                  qPrintable(etapes[i].first));
  }
  std::vector<std::pair<QString, double>> etapes;
  QElapsedTimer horloge;
  void message(const QString&) override {}
  void ferme() override {}
  void information(const QString& t) override {
    if (++informations <= 3 && t != QStringLiteral("Terminé!!!")) std::fprintf(stderr, "%s\n", qPrintable(t.left(200)));
  }
  long long informations = 0;
};

// One stored value, as the engine gives it.
struct Cellule {
  int type = SQLITE_NULL;
  qint64 entier = 0;
  double reel = 0;
  QString texte;
  bool operator==(const Cellule&) const = default;
};

Cellule lit(sqlite3_stmt* s, int i) {
  Cellule c;
  c.type = sqlite3_column_type(s, i);
  if (c.type == SQLITE_INTEGER) c.entier = sqlite3_column_int64(s, i);
  if (c.type == SQLITE_FLOAT) c.reel = sqlite3_column_double(s, i);
  if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
    const auto* t = static_cast<const QChar*>(sqlite3_column_text16(s, i));
    c.texte = QString(t, sqlite3_column_bytes16(s, i) / 2);
    c.type = SQLITE_TEXT;
  }
  return c;
}

void lie(sqlite3_stmt* s, int i, const Cellule& c) {
  switch (c.type) {
    case SQLITE_INTEGER:
      sqlite3_bind_int64(s, i, c.entier);
      break;
    case SQLITE_FLOAT:
      sqlite3_bind_double(s, i, c.reel);
      break;
    case SQLITE_TEXT:
      sqlite3_bind_text16(s, i, c.texte.utf16(), static_cast<int>(c.texte.size() * 2), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_null(s, i);
  }
}

QStringList colonnes(Sqlite& b, const char* table) {
  QStringList r;
  sqlite3_stmt* s = b.prepare(QByteArray("PRAGMA table_info(") + table + ")");
  while (sqlite3_step(s) == SQLITE_ROW)
    r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
  sqlite3_finalize(s);
  return r;
}

// The rows a run changed: for each, the columns changed and their new values.
struct Changement {
  qint64 rowid;
  std::vector<int> colonnes;
  std::vector<Cellule> valeurs;
};
struct Changements {
  QByteArray table;
  QStringList colonnes;
  std::vector<Changement> lignes;
  bool cles = false;  // a key column changes: the unique indexes are built again around the writes
};

Changements compare(const QString& avant, const QString& apres, const char* table, const char* cle) {
  Changements c;
  c.table = table;
  Sqlite a(avant), b(apres);
  c.colonnes = colonnes(a, table);
  const QByteArray sql = "SELECT rowid, * FROM " + c.table + " ORDER BY rowid";
  sqlite3_stmt* sa = a.prepare(sql);
  sqlite3_stmt* sb = b.prepare(sql);
  const int n = static_cast<int>(c.colonnes.size());
  while (sqlite3_step(sa) == SQLITE_ROW) {
    if (sqlite3_step(sb) != SQLITE_ROW || sqlite3_column_int64(sa, 0) != sqlite3_column_int64(sb, 0))
      throw std::runtime_error("rows added or removed");
    Changement ch{sqlite3_column_int64(sa, 0), {}, {}};
    for (int i = 0; i < n; ++i) {
      Cellule x = lit(sa, i + 1), y = lit(sb, i + 1);
      if (x == y) continue;
      ch.colonnes.push_back(i);
      ch.valeurs.push_back(std::move(y));
      if (c.colonnes[i].compare(QLatin1String(cle), Qt::CaseInsensitive) == 0) c.cles = true;
    }
    if (!ch.colonnes.empty()) c.lignes.push_back(std::move(ch));
  }
  sqlite3_finalize(sa);
  sqlite3_finalize(sb);
  return c;
}

// Plain SQLite: every row of each table read (the columns named, each text as a string), the
// changed rows written by rowid, one statement per set of columns, in one transaction.
qint64 sans_couche(const QString& fichier, const std::vector<std::pair<const Changements*, QByteArray>>& tables) {
  Sqlite b(fichier);
  b.exec("BEGIN");
  qint64 ecrites = 0;
  for (const auto& [c, lues] : tables) {
    QStringList index;
    if (c->cles) {
      sqlite3_stmt* s = b.prepare("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = '" +
                                  c->table + "' AND sql IS NOT NULL");
      QStringList noms;
      while (sqlite3_step(s) == SQLITE_ROW) {
        noms << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        index << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
      }
      sqlite3_finalize(s);
      for (const QString& n : noms) b.exec("DROP INDEX \"" + n.toUtf8() + "\"");
    }
    {
      sqlite3_stmt* s = b.prepare("SELECT rowid, " + lues + " FROM " + c->table);
      const int n = sqlite3_column_count(s);
      std::vector<QString> ligne(static_cast<size_t>(n));
      while (sqlite3_step(s) == SQLITE_ROW)
        for (int i = 1; i < n; ++i) {
          const auto* t = static_cast<const QChar*>(sqlite3_column_text16(s, i));
          ligne[static_cast<size_t>(i)] = t ? QString(t, sqlite3_column_bytes16(s, i) / 2) : QString();
        }
      sqlite3_finalize(s);
    }
    QHash<QByteArray, sqlite3_stmt*> instructions;
    for (const Changement& ch : c->lignes) {
      QByteArray forme;
      for (int i : ch.colonnes) forme += QByteArray::number(i) + ',';
      sqlite3_stmt*& s = instructions[forme];
      if (!s) {
        QByteArray sql = "UPDATE " + c->table + " SET ";
        for (size_t k = 0; k < ch.colonnes.size(); ++k)
          sql += (k ? ", \"" : "\"") + c->colonnes[ch.colonnes[k]].toUtf8() + "\" = ?" + QByteArray::number(k + 1);
        sql += " WHERE rowid = ?" + QByteArray::number(ch.colonnes.size() + 1);
        s = b.prepare(sql);
      }
      for (size_t k = 0; k < ch.valeurs.size(); ++k) lie(s, static_cast<int>(k + 1), ch.valeurs[k]);
      sqlite3_bind_int64(s, static_cast<int>(ch.colonnes.size() + 1), ch.rowid);
      if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
      sqlite3_reset(s);
      ++ecrites;
    }
    for (sqlite3_stmt* s : instructions) sqlite3_finalize(s);
    for (const QString& sql : index) b.exec(sql.toUtf8());
  }
  b.exec("COMMIT");
  return ecrites;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qint64 individus = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
  QTemporaryDir dossier;
  const QString racine = dossier.path() + QLatin1Char('/');
  try {
    generateur::ParametresBase p;
    p.nb_individus = individus;
    p.graine = 19;
    p.modele = banc::prepare_dossier(racine);
    const QString source = racine + QStringLiteral("source.mdb");
    generateur::genere_base(source, p);
    // What careless typing leaves in a base.
    {
      Sqlite b(source);
      b.exec("BEGIN");
      b.exec("UPDATE individus SET prenom = lower(prenom) WHERE rowid % 10 = 0");
      b.exec("UPDATE individus SET prenom = 'sr ' || prenom WHERE rowid % 50 = 1");
      b.exec("UPDATE individus SET prenom = 'Mme', prenom1 = 'marie' WHERE rowid % 200 = 3");
      b.exec("UPDATE individus SET qualite = 'mr' WHERE rowid % 100 = 2");
      b.exec("UPDATE individus SET nom = ' ' || nom || ' ' WHERE rowid % 100 = 5");
      b.exec("UPDATE individus SET comment = ', présent le sr Pierre' WHERE rowid % 100 = 7");
      b.exec("UPDATE actes SET lieueven = NULL WHERE rowid % 20 = 1");
      b.exec("COMMIT");
    }
    qint64 personnes = 0, actes = 0;
    {
      Sqlite b(source);
      sqlite3_stmt* s = b.prepare("SELECT (SELECT count(*) FROM individus), (SELECT count(*) FROM actes)");
      sqlite3_step(s);
      personnes = sqlite3_column_int64(s, 0);
      actes = sqlite3_column_int64(s, 1);
      sqlite3_finalize(s);
    }
    std::printf("base: %lld persons, %lld acts\n", static_cast<long long>(personnes), static_cast<long long>(actes));
    const QString base = racine + QStringLiteral("bdd/releves.mdb");
    const QString resultat = racine + QStringLiteral("resultat.mdb");
    const QString temoin = racine + QStringLiteral("temoin.mdb");
    Muette muette;
    QElapsedTimer t;

    // ---- The person walk ----
    copie(source, base);
    double s_marche = 0;
    qint64 modifies = 0;
    {
      ModulePartage m(racine);
      m.ouvre_base_releves();
      t.start();
      const corrections::BilanNettoyage r = corrections::nettoyage_individus(m, muette);
      s_marche = secondes(t);
      if (!r.fait) throw std::runtime_error(r.erreur.toStdString());
      modifies = r.modifications;
      m.ferme_base_releves();
    }
    copie(base, resultat);
    const Changements ci = compare(source, resultat, "individus", "ref");
    copie(source, temoin);
    t.restart();
    const qint64 lignes = sans_couche(
        temoin, {{&ci,
                  "ref, codacte, qualite, Nom, Prenom, Prenom1, Prenom2, comment, domicile, libredom, lieunais, "
                  "librenais, lieudeces, libredcd, origine, libreori"}});
    const double s_marche_sqlite = secondes(t);
    const double r1 = s_marche / s_marche_sqlite;
    std::printf(
        "person walk: %.2f s (%.0f persons/s, %lld fields in %lld rows changed), plain SQLite %.2f s, ratio %.2f "
        "(target <= 3) %s\n",
        s_marche, personnes / s_marche, static_cast<long long>(modifies), static_cast<long long>(lignes),
        s_marche_sqlite, r1, r1 <= 3 ? "OK" : "OVER");

    // ---- The whole button ----
    copie(source, base);
    double s_tout = 0;
    Muette etapes;
    {
      ModulePartage m(racine);
      m.ouvre_base_releves();
      t.restart();
      etapes.horloge.start();
      m.base_en_cours->begin();
      const revision::Bilan r = corrections::moulinettes_diverses(m, etapes);
      m.base_en_cours->commit();
      s_tout = secondes(t);
      if (!r.fait) throw std::runtime_error(r.erreur.toStdString());
      m.ferme_base_releves();
    }
    copie(base, resultat);
    const Changements ti = compare(source, resultat, "individus", "ref");
    const Changements ta = compare(source, resultat, "actes", "clef");
    copie(source, temoin);
    t.restart();
    const qint64 lignes_tout = sans_couche(temoin, {{&ti, "*"}, {&ta, "*"}});
    const double s_tout_sqlite = secondes(t);
    const double r2 = s_tout / s_tout_sqlite;
    std::printf(
        "whole button: %.2f s (%.0f persons/s, %lld rows changed), plain SQLite %.2f s, ratio %.2f (target <= 3) "
        "%s\n",
        s_tout, personnes / s_tout, static_cast<long long>(lignes_tout), s_tout_sqlite, r2, r2 <= 3 ? "OK" : "OVER");
    etapes.ecris_etapes(s_tout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_corrections: %s\n", e.what());
    return 1;
  }
}
