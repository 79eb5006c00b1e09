// The export for the mother base ("Mise en forme pour envoi vers base-mère" of the administration
// window: renumbering, clean-up, the text and weight of every act, the file written into export/,
// the local base emptied) on the one-commune base of the given number of persons, in administrator
// mode. Its baseline is plain SQLite copying the same acts and persons into a fresh copy of the
// template in one transaction; its target adds to that baseline the composing of the same acts'
// texts (string mode, through the composer the export uses), also measured here. Best of
// interleaved runs.
// Usage: bench_export [persons, default 1000000]
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "administration/fmanip.h"
#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "libelle/composeur.h"
#include "pilote/session.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"

namespace {

// Plain SQLite: a fresh copy of the template receives every act and person and the commune's row,
// in one transaction.
double copie_sqlite(const QString& modele, const QString& source, const QString& cible, const QString& commune) {
  banc::copie(modele, cible);
  QElapsedTimer t;
  t.start();
  banc::Sqlite b(cible);
  b.exec("PRAGMA journal_mode = DELETE");
  b.exec("ATTACH DATABASE '" + source.toUtf8() + "' AS s");
  b.exec("BEGIN");
  b.exec("DELETE FROM main.commune WHERE code <> '" + commune.toUtf8() + "'");
  b.exec("INSERT INTO main.actes SELECT * FROM s.actes");
  b.exec("INSERT INTO main.individus SELECT * FROM s.individus");
  b.exec("COMMIT");
  return banc::secondes(t);
}

// The acts' texts composed alone, as the export composes them.
double composition_seule(const QString& source) {
  pilote::Session s(source);
  ModulePartage& m = s.m;
  m.ouvre_base_releves();
  QElapsedTimer t;
  t.start();
  m.base_en_cours->begin();
  libelle::ComposeurLibelle composeur(m, &s.dialogues);
  composeur.etat().mode_libelle = libelle::mode_chaine;
  for (m.table_actes->moveFirst(); !m.table_actes->eof(); m.table_actes->moveNext()) {
    composeur.etat().code_commune_courante = m.table_actes->text(QStringLiteral("comacte"));
    composeur.compose_libelle_acte(*m.table_actes);
  }
  m.base_en_cours->commit();
  return banc::secondes(t);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;
    const QString modele = banc::prepare_dossier(dossier.path() + QLatin1Char('/'));
    const QString commune = [&] {
      banc::Sqlite b(source);
      sqlite3_stmt* s = b.prepare("SELECT comacte FROM actes LIMIT 1");
      sqlite3_step(s);
      const QString c = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      sqlite3_finalize(s);
      return c;
    }();

    double export_ = 1e300, copie = 1e300, composition = 1e300;
    qint64 taille = 0;
    for (int i = 0; i < banc::essais(); ++i) {
      {
        pilote::Session s(source);
        s.demarre();
        s.clic(s.menu().Btnlecture);
        if (!s.app.isLoaded<Fmanip>()) throw std::runtime_error("the administration window did not open");
        export_ = std::min(export_, s.clic(s.app.form<Fmanip>().Btnbasemere));
        taille = 0;
        for (const QFileInfo& f : QDir(s.chemin(QStringLiteral("export"))).entryInfoList(QDir::Files))
          taille += f.size();
        if (taille == 0 || s.m.compte_actes() != 0) throw std::runtime_error("the export did not take place");
      }
      copie = std::min(copie, copie_sqlite(modele, source, dossier.filePath(QStringLiteral("copie.mdb")), commune));
      composition = std::min(composition, composition_seule(source));
    }
    banc::resultat("export", personnes, export_, copie,
                   QStringLiteral("composition=%1 octets=%2").arg(composition, 0, 'f', 6).arg(taille));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_export: %s\n", e.what());
    return 1;
  }
  return 0;
}
