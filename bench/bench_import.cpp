// The import of the mother base's files: the one-commune base of the benchmarks written out as the
// act file and the persons' file in windows-1252, then read, checked and loaded into an empty local
// base by the administration window's button, the Qt view attached, timed to the screen painted;
// against plain SQLite copying the same rows from the base (INSERT … SELECT, in the files' order, one
// transaction). Each side runs in a process of its own, so that its peak memory is its own.
// Usage: bench_import [persons, default 1000000]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "administration/fmanip.h"
#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "pilote/session.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/fichiers/texte_entrant.h"

namespace {

// A value as the files can carry it: no ";" nor quote, and no line break where the format drops it.
QString propre(QString v, bool sauts) {
  v.remove(QLatin1Char(';')).remove(QLatin1Char('"'));
  if (!sauts) v.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  return v;
}

// Text in windows-1252, as the mother base writes it ("?" for what the code page lacks).
QByteArray cp1252(const QString& t) {
  static const QHash<char16_t, char> haut = [] {
    QHash<char16_t, char> h;
    for (int b = 0x80; b < 0xA0; ++b) {
      const char c = char(b);
      h.insert(fichiers::decode_cp1252(QByteArrayView(&c, 1))[0].unicode(), c);
    }
    return h;
  }();
  QByteArray r(t.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < t.size(); ++i) {
    const char16_t u = t[i].unicode();
    r[i] = (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) ? char(u) : haut.value(u, '?');
  }
  return r;
}

// The act file and the persons' file of a base, as the mother base writes them, a row at a time.
void ecrit_csv(const QString& base, const QString& dossier) {
  auto b = Database::open(base);
  QFile actes(dossier + QStringLiteral("actes.csv")), individus(dossier + QStringLiteral("individus.csv"));
  if (!actes.open(QIODevice::WriteOnly) || !individus.open(QIODevice::WriteOnly))
    throw std::runtime_error("writing the CSV files");
  {
    auto rs = b->openQuery(QStringLiteral("SELECT * FROM actes ORDER BY clef"));
    bool premier = true;
    for (; !rs->eof(); rs->moveNext()) {
      QString l;
      if (!premier) l += QStringLiteral("\r\n");
      premier = false;
      for (int i = 1; i <= 17; ++i) l += propre(rs->field(i).toString(), i == 14 || i == 15) + QLatin1Char(';');
      l += propre(rs->field(18).toString(), false).left(1);
      actes.write(cp1252(l));
    }
    actes.write("\r\n");
  }
  {
    auto rs = b->openQuery(QStringLiteral("SELECT * FROM individus ORDER BY ref"));
    for (; !rs->eof(); rs->moveNext()) {
      QString l;
      for (int i = 0; i < 27; ++i) l += propre(rs->field(i).toString(), false) + QLatin1Char(';');
      l += QLatin1Char('"') + propre(rs->field(27).toString(), false) + QStringLiteral("\"\r\n");
      individus.write(cp1252(l));
    }
  }
  b->close();
}

// One measure in this process: "import" the files into the local base, "sqlite" the baseline.
// Prints the seconds, the rows and the peak memory in KB.
int passe(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  const QString racine = QString::fromLocal8Bit(argv[2]);
  const QString mode = QString::fromLocal8Bit(argv[3]);
  const QString modele = racine + QStringLiteral("basevide/releves.mdb");
  if (mode == QLatin1String("sqlite")) {
    const QString cible = racine + QStringLiteral("s.mdb");
    banc::copie(modele, cible);
    banc::Sqlite b(cible);
    // Plain SQLite copies the rows only: the counts of surnames are the program's work.
    banc::sans_comptes_noms(b);
    b.exec(("ATTACH DATABASE '" + QString::fromLocal8Bit(argv[4]) + "' AS s").toUtf8());
    QElapsedTimer t;
    t.start();
    b.exec("BEGIN");
    b.exec("INSERT INTO main.actes SELECT * FROM s.actes ORDER BY clef");
    b.exec("INSERT INTO main.individus SELECT * FROM s.individus ORDER BY ref");
    b.exec("COMMIT");
    const double s = banc::secondes(t);
    const qint64 n = b.compte("SELECT (SELECT Count(*) FROM main.actes) + (SELECT Count(*) FROM main.individus)");
    std::printf("%.4f %lld %ld\n", s, static_cast<long long>(n), banc::pic_memoire_ko());
    return 0;
  }
  // The program on an empty local base, the files in its import/ folder: "Import base-mère" of the
  // administration window.
  const QString csv = QString::fromLocal8Bit(argv[4]);
  pilote::Session s{QString()};
  for (const char* f : {"actes.csv", "individus.csv"})
    banc::copie(csv + QString::fromLatin1(f), s.chemin(QStringLiteral("import/") + QString::fromLatin1(f)));
  s.marque_verifiee();
  s.demarre();
  // On an empty base the administrator first ticks the département whose general base is used.
  s.geste([&] { s.menu().C87.userClick(); });
  s.clic(s.menu().Btnlecture);
  if (!s.app.isLoaded<Fmanip>())
    throw std::runtime_error("the administration window did not open: " +
                             s.dialogues.textes.join(QLatin1Char(' ')).toStdString());
  const banc::Temps t = s.clic(s.app.form<Fmanip>().Btnimportint);
  const qint64 n = s.m.base_en_cours
                       ->scalar(QStringLiteral("SELECT (SELECT Count(*) FROM actes) + (SELECT "
                                               "Count(*) FROM individus)"))
                       .toLong();
  if (n == 0) throw std::runtime_error("nothing imported: " + s.dialogues.textes.join(' ').toStdString());
  std::printf("%.4f %lld %ld %.4f\n", t.secondes, static_cast<long long>(n), banc::pic_memoire_ko(), t.modele);
  return 0;
}

struct Mesure {
  double secondes = 1e300;
  qint64 lignes = 0;
  long ko = 0;
  double modele = -1;  // the program's: of its seconds, the model's own
};

Mesure mesure(const QString& programme, const QStringList& arguments) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(programme, QStringList{QStringLiteral("--passe")} + arguments);
  if (!p.waitForFinished(-1) || p.exitCode() != 0)
    throw std::runtime_error("measure failed: " + arguments.value(1).toStdString());
  const QStringList l = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
  if (l.size() < 3) throw std::runtime_error("measure gave no figures");
  return {l[0].toDouble(), l[1].toLongLong(), l[2].toLong(), l.size() > 3 ? l[3].toDouble() : -1};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 4 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--passe")) {
    try {
      return passe(argc, argv);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_import: %s\n", e.what());
      return 1;
    }
  }
  try {
    QCoreApplication app(argc, argv);
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString programme = QString::fromLocal8Bit(argv[0]);
    QTemporaryDir dossier;
    const QString racine = dossier.path() + QStringLiteral("/lorvane/");
    banc::prepare_dossier(racine);
    QDir().mkpath(racine + QStringLiteral("import"));
    const QString source = banc::base_commune(personnes);
    const QString csv = dossier.path() + QStringLiteral("/csv/");
    QDir().mkpath(csv);
    ecrit_csv(source, csv);
    const qint64 octets =
        QFile(csv + QStringLiteral("actes.csv")).size() + QFile(csv + QStringLiteral("individus.csv")).size();

    Mesure import, sqlite;
    for (int i = 0; i < banc::essais(); ++i) {
      const Mesure a = mesure(programme, {racine, QStringLiteral("import"), csv});
      if (a.secondes < import.secondes) import = a;
      const Mesure b = mesure(programme, {racine, QStringLiteral("sqlite"), source});
      if (b.secondes < sqlite.secondes) sqlite = b;
    }
    if (import.lignes != sqlite.lignes) throw std::runtime_error("rows lost on the way");
    std::printf("import of %lld rows (%.0f MB of CSV): %.3f s, peak %.1f MB; plain SQLite: %.3f s, peak %.1f MB\n",
                static_cast<long long>(import.lignes), octets / 1e6, import.secondes, import.ko / 1024.0,
                sqlite.secondes, sqlite.ko / 1024.0);
    std::printf("targets: ratio <= 2, peak <= 150 MB\n");
    banc::resultat("import", personnes, banc::Meilleurs{import.secondes, sqlite.secondes, import.modele},
                   QStringLiteral("pic_mo=%1 pic_mo_sqlite=%2 csv_mo=%3")
                       .arg(import.ko / 1024.0, 0, 'f', 1)
                       .arg(sqlite.ko / 1024.0, 0, 'f', 1)
                       .arg(octets / 1e6, 0, 'f', 0));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_import: %s\n", e.what());
    return 1;
  }
  return 0;
}
