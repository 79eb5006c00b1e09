// Acts moved one by one from a local base into the département's mutual-help base, as "--->" moves
// them (the next number of the prefix, the act and its persons copied, then deleted, one commit per
// act), against plain SQLite doing the same copies and deletes one act per transaction.
// Usage: bench_entraide [acts moved, default 1000 [acts of the mutual-help base, default 100000]]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "administration/entraide.h"
#include "commun/banc.h"
#include "commun/generateur.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/donnees/unit_of_work.h"

namespace {

using banc::exec;

// A base of one commune of the Haute-Vienne; the mutual-help one keyed by the pseudo-commune.
void genere(const QString& fichier, int actes, unsigned graine, bool entraide) {
  generateur::ParametresBase p;
  p.nb_actes = actes;
  p.graine = graine;
  p.nb_communes = 1;
  p.departements = {QStringLiteral("87")};
  generateur::genere_base(fichier, p);
  if (!entraide) return;
  sqlite3* db = nullptr;
  sqlite3_open(fichier.toUtf8().constData(), &db);
  exec(db,
       "BEGIN; UPDATE actes SET lieueven = comacte, clef = '87000 ' || substr(clef, 7), comacte = '87000';"
       "UPDATE individus SET codacte = '87000 ' || substr(codacte, 7), ref = '87000 ' || substr(ref, 7); COMMIT;");
  sqlite3_close(db);
}

QStringList clefs(const QString& fichier) {
  auto b = Database::open(fichier);
  QStringList r;
  for (auto rs = b->openQuery(QStringLiteral("SELECT clef FROM actes ORDER BY clef")); !rs->eof(); rs->moveNext())
    r << rs->text(QStringLiteral("clef"));
  b->close();
  return r;
}

double lorvane(const QString& local, const QString& entraide, const QStringList& actes) {
  QElapsedTimer t;
  t.start();
  auto b = Database::open(local);
  auto e = b->attach(entraide);
  for (const QString& clef : actes) {
    const QString prefixe = administration::prefixe_clef(QStringLiteral("87000"), clef.mid(6, 5));
    UnitOfWork u(QStringLiteral("btnbcbe_Click"), {b});
    const int n = administration::numero_suivant(*e, prefixe);
    administration::deplace_acte(*b, *e, clef, {prefixe + administration::numero_clef(n), {}});
    u.commit();
  }
  b->close();
  return t.nsecsElapsed() / 1e9;
}

double sqlite_seul(const QString& local, const QString& entraide, const QStringList& actes) {
  QElapsedTimer t;
  t.start();
  sqlite3* db = nullptr;
  sqlite3_open(local.toUtf8().constData(), &db);
  exec(db, ("ATTACH DATABASE '" + entraide.toStdString() + "' AS e").c_str());
  sqlite3_stmt *max = nullptr, *acte = nullptr, *pers = nullptr, *del1 = nullptr, *del2 = nullptr;
  sqlite3_prepare_v2(db, "SELECT max(numero) FROM e.actes WHERE clef LIKE ?1 || '%'", -1, &max, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO e.actes SELECT ?2, '87000', typeacte, annee, ?3, dateacte, heureacte, jev, cejour, "
                     "dateven, heureven, datecomp, lieueven, notaire, notes, comment, photo, releveurs, actif, "
                     "valeuradh, libacte FROM main.actes WHERE clef = ?1",
                     -1, &acte, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO e.individus SELECT ?2 || Typindiv, ?2, Typindiv, qualite, Nom, Prenom, Prenom1, "
                     "Prenom2, surnom, Sexe, age, majeur, defunt, metier, domicile, libredom, datenais, lieunais, "
                     "librenais, datedeces, lieudeces, libredcd, origine, libreori, parente, veuvage, signatures, "
                     "comment FROM main.individus WHERE codacte = ?1",
                     -1, &pers, nullptr);
  sqlite3_prepare_v2(db, "DELETE FROM main.actes WHERE clef = ?1", -1, &del1, nullptr);
  sqlite3_prepare_v2(db, "DELETE FROM main.individus WHERE codacte = ?1", -1, &del2, nullptr);
  for (const QString& clef : actes) {
    const QByteArray c = clef.toUtf8();
    const QByteArray prefixe = "87000 " + clef.mid(6, 5).toUtf8();
    exec(db, "BEGIN");
    sqlite3_bind_text(max, 1, prefixe.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(max);
    const int n = sqlite3_column_int(max, 0) + 1;
    sqlite3_reset(max);
    const QByteArray nouvelle = prefixe + QByteArray::number(n).rightJustified(4, '0');
    for (sqlite3_stmt* s : {acte, pers}) {
      sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 2, nouvelle.constData(), -1, SQLITE_TRANSIENT);
      if (s == acte) sqlite3_bind_int(s, 3, n);
      if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
      sqlite3_reset(s);
    }
    for (sqlite3_stmt* s : {del1, del2}) {
      sqlite3_bind_text(s, 1, c.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    exec(db, "COMMIT");
  }
  for (sqlite3_stmt* s : {max, acte, pers, del1, del2}) sqlite3_finalize(s);
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qapp(argc, argv);
  const int deplaces = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int taille = argc > 2 ? std::atoi(argv[2]) : 100000;
  try {
    QTemporaryDir dossier;
    const QString local0 = dossier.filePath(QStringLiteral("local0.mdb"));
    const QString entraide0 = dossier.filePath(QStringLiteral("entraide0.mdb"));
    genere(local0, deplaces, 1, false);
    genere(entraide0, taille, 2, true);
    const QStringList actes = clefs(local0);
    auto copie = [&](const QString& de, const QString& nom) {
      const QString f = dossier.filePath(nom);
      QFile::remove(f);
      QFile::copy(de, f);
      return f;
    };
    double meilleur_l = 1e9, meilleur_s = 1e9;
    for (int essai = 0; essai < 3; ++essai) {
      meilleur_s = std::min(meilleur_s, sqlite_seul(copie(local0, QStringLiteral("ls.mdb")),
                                                    copie(entraide0, QStringLiteral("es.mdb")), actes));
      meilleur_l = std::min(meilleur_l, lorvane(copie(local0, QStringLiteral("ll.mdb")),
                                                copie(entraide0, QStringLiteral("el.mdb")), actes));
    }
    std::printf("acts moved one by one into a mutual-help base of %d acts: %lld\n", taille,
                static_cast<long long>(actes.size()));
    std::printf("lorvane: %.3f s (%.0f acts/s)\nplain SQLite: %.3f s (%.0f acts/s)\nratio: %.2f (target <= 2)\n",
                meilleur_l, actes.size() / meilleur_l, meilleur_s, actes.size() / meilleur_s, meilleur_l / meilleur_s);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
