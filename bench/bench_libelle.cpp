// The act text of every act of a generated base, composed for the mother base (string mode),
// against reading the same acts and persons with plain SQLite (one prepared statement for the acts, one
// bound and stepped for each act's persons), and through the database layer without composing.
// Each the best of banc::essais() runs in turns.
// Usage: bench_libelle [number of acts, default 100000 [number of texts to show]]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "pilote/composition.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int nb_actes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
  const int a_montrer = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
  QTemporaryDir dossier;
  const QString racine = dossier.path() + QLatin1Char('/');
  try {
    QDir().mkpath(racine + QStringLiteral("basevide"));
    QDir().mkpath(racine + QStringLiteral("bdd"));
    QString erreur;
    const QString modele = racine + QStringLiteral("basevide/releves.mdb");
    if (!demarrage::construit_base_vide(modele, demarrage::dossier_donnees(), &erreur)) {
      std::fprintf(stderr, "bench_libelle: %s\n", qPrintable(erreur));
      return 1;
    }
    generateur::ParametresBase p;
    p.nb_actes = nb_actes;
    p.graine = 7;
    p.modele = modele;
    QElapsedTimer t;
    t.start();
    const generateur::BilanBase bilan = generateur::genere_base(racine + QStringLiteral("bdd/releves.mdb"), p);
    std::printf("base: %lld acts, %lld persons, generated in %.1f s\n", static_cast<long long>(bilan.actes),
                static_cast<long long>(bilan.individus), t.nsecsElapsed() / 1e9);

    ModulePartage m(racine);
    m.ouvre_base_releves();

    // Each pass runs as one user action does: inside one unit of work on the base. The three sides run
    // in turns, banc::essais() times, each figure the best of its runs.
    // Baseline: the same act rows and person rows with plain SQLite, each column into a text or a number.
    long long actes_sqlite = 0, personnes_sqlite = 0;
    auto lecture_plain = [&] {
      m.base_en_cours->begin();
      t.restart();
      actes_sqlite = personnes_sqlite = 0;
      sqlite3* h = m.base_en_cours->handle();
      sqlite3_stmt* actes = nullptr;
      sqlite3_stmt* personnes = nullptr;
      sqlite3_prepare_v2(h, "SELECT * FROM actes ORDER BY clef", -1, &actes, nullptr);
      sqlite3_prepare_v2(h, "SELECT * FROM individus WHERE codacte = ? AND ref BETWEEN ? AND ? ORDER BY typindiv", -1,
                         &personnes, nullptr);
      auto lit = [](sqlite3_stmt* s) {
        qint64 somme = 0;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
          if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
            somme += sqlite3_column_int64(s, c);
          else if (sqlite3_column_type(s, c) != SQLITE_NULL)
            somme +=
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c))
                    .size();
        }
        return somme;
      };
      const int colClef = [&] {
        for (int c = 0; c < sqlite3_column_count(actes); ++c)
          if (QByteArray(sqlite3_column_name(actes, c)).toLower() == "clef") return c;
        return 0;
      }();
      volatile qint64 puits = 0;
      while (sqlite3_step(actes) == SQLITE_ROW) {
        puits = puits + lit(actes);
        const QByteArray clef = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(actes, colClef)),
                                           sqlite3_column_bytes(actes, colClef))
                                    .left(15);
        const QByteArray bornes[] = {clef, clef + "0", clef + "99"};
        for (int i = 0; i < 3; ++i)
          sqlite3_bind_text(personnes, i + 1, bornes[i].constData(), bornes[i].size(), SQLITE_TRANSIENT);
        while (sqlite3_step(personnes) == SQLITE_ROW) {
          puits = puits + lit(personnes);
          ++personnes_sqlite;
        }
        sqlite3_reset(personnes);
        ++actes_sqlite;
      }
      sqlite3_finalize(actes);
      sqlite3_finalize(personnes);
      const double secondes = t.nsecsElapsed() / 1e9;
      m.base_en_cours->commit();
      return secondes;
    };

    // Composition in string mode, as the export to the mother base does.
    // Ages over 120 would ask the user; the benchmark answers OK and counts them.
    banc::DialoguesMuets dialogues(vbOK);
    long long actes_composes = 0, caracteres = 0;
    double lecture_sqlite = 1e300, lecture = 1e300, composition = 1e300;
    long long actes_lus = 0, personnes_lues = 0, avertissements = 0;
    for (int essai = 0; essai < banc::essais(); ++essai) {
      lecture_sqlite = std::min(lecture_sqlite, lecture_plain());
      // The same through the database layer, read field by field, nothing composed.
      const pilote::Lecture lu = pilote::lecture_couche(m);
      lecture = std::min(lecture, lu.secondes);
      actes_lus = lu.actes;
      personnes_lues = lu.personnes;
      actes_composes = caracteres = 0;
      composition = std::min(composition, pilote::composition(m, &dialogues, [&](const QString& texte) {
                                            caracteres += texte.size();
                                            if (essai == 0 && actes_composes < a_montrer)
                                              std::printf("%s\n\n", qPrintable(QString(texte).replace(
                                                                        QStringLiteral("\r\n"), QStringLiteral("\n"))));
                                            ++actes_composes;
                                          }).secondes);
      if (essai == 0) avertissements = dialogues.messages;
    }

    std::printf("SQLite:   %lld acts, %lld persons in %.2f s (%.0f acts/s)\n", actes_sqlite, personnes_sqlite,
                lecture_sqlite, actes_sqlite / lecture_sqlite);
    std::printf("read:     %lld acts, %lld persons in %.2f s (%.0f acts/s)\n", actes_lus, personnes_lues, lecture,
                actes_lus / lecture);
    std::printf("composed: %lld acts, %lld characters in %.2f s (%.0f acts/s), %lld age warnings\n", actes_composes,
                caracteres, composition, actes_composes / composition, avertissements);
    std::printf("ratio composing / reading through the layer: %.2f\n", composition / lecture);
    std::printf("ratio composing / plain SQLite reading: %.2f (target <= 3)\n", composition / lecture_sqlite);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_libelle: %s\n", e.what());
    return 1;
  }
  return 0;
}
