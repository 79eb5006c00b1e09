/*
 * Lays out program folders, names the bases to measure on, reads rows and memory figures, and
 * times the program against plain SQLite. The empty template is built on first use and kept in a
 * function static, as is the fallback folder of bases; both go with the process. A benchmark gets
 * its times from en_alternance, which keeps the lowest of each side, and passes them to resultat,
 * which prints one line.
 */
#include "commun/banc.h"

#include <malloc.h>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "commun/generateur.h"

namespace banc {

QString prepare_dossier(const QString& racine) {
  // Set only after a build that succeeded, construit lets later calls go straight to the copy;
  // after a build that threw it is still empty, and the next call tries again.
  static QTemporaryDir dossier;
  static QString construit;
  QString erreur;
  if (construit.isEmpty()) {
    const QString f = dossier.filePath(QStringLiteral("releves.mdb"));
    if (!demarrage::construit_base_vide(f, demarrage::dossier_donnees(), &erreur))
      throw std::runtime_error(erreur.toStdString());
    construit = f;
  }
  QDir().mkpath(racine + QStringLiteral("basevide"));
  QDir().mkpath(racine + QStringLiteral("bdd"));
  const QString modele = racine + QStringLiteral("basevide/releves.mdb");
  copie(construit, modele);
  // QFile::copy carries the source's permissions over, so the copy is made writable by its owner
  // whatever the source had.
  QFile(modele).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!demarrage::prepare_dossier_programme(fichiers::DossierProgramme(racine), &erreur))
    throw std::runtime_error(erreur.toStdString());
  return modele;
}

qint64 personnes_demandees(int argc, char** argv, qint64 defaut) {
  if (argc < 2) return defaut;
  bool ok = false;
  // Read as a double so that "1e6" is accepted; the cast below drops a fraction, 2.7 giving 2.
  const double n = QString::fromLocal8Bit(argv[1]).toDouble(&ok);
  if (!ok || n < 1) throw std::runtime_error("the first argument is the number of persons");
  return static_cast<qint64>(n);
}

QString dossier_bases() {
  const QString d = qEnvironmentVariable("LORVANE_BENCH_BASES");
  if (!d.isEmpty()) return d;
  static std::unique_ptr<QTemporaryDir> temporaire;
  if (!temporaire) temporaire = std::make_unique<QTemporaryDir>();
  return temporaire->path();
}

QString base_commune(qint64 personnes) {
  generateur::ParametresBase p;
  p.nb_individus = personnes;
  p.nb_communes = 1;
  p.departements = {QStringLiteral("87")};
  p.graine = 26;
  return generateur::base_gardee(dossier_bases(), p);
}

qint64 lit_ligne(sqlite3_stmt* s) {
  qint64 n = 0;
  for (int i = 0, c = sqlite3_column_count(s); i < c; ++i) {
    // The text alone, its length found from its end: one call into the engine a column.
    const auto* x = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // A NULL column adds nothing, while an empty text still adds 1.
    if (x) n += QString::fromUtf8(x).size() + 1;
  }
  return n;
}

qint64 lit_tout(sqlite3_stmt* s) {
  qint64 n = 0;
  while (sqlite3_step(s) == SQLITE_ROW) n += lit_ligne(s);
  return n;
}

namespace {
// A figure of /proc/self/status, in kB ("VmHWM:", "VmRSS:").
long statut_ko(const QByteArray& cle) {
  QFile f(QStringLiteral("/proc/self/status"));
  // -1 means no figure: the file cannot be opened, or no line starts with the key.
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(cle)) return l.mid(cle.size()).trimmed().split(' ').value(0).toLong();
  return -1;
}
}  // namespace

long pic_memoire_ko() { return statut_ko("VmHWM:"); }

long memoire_ko() {
  malloc_trim(0);
  return statut_ko("VmRSS:");
}

bool remet_pic_memoire() {
  // Freed memory the allocator still holds goes back first: the peak starts from what is in use.
  malloc_trim(0);
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

int essais(int defaut) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("LORVANE_BENCH_ESSAIS", &ok);
  // A value that is not a number, a zero or a negative one falls back to the default.
  return ok && n > 0 ? n : defaut;
}

Meilleurs en_alternance(const std::function<Temps()>& programme, const std::function<double()>& reference, int n) {
  // Higher than a real time, so the first run of each side replaces it.
  Meilleurs m{1e300, 1e300};
  for (int i = 0; i < n; ++i) {
    const Temps t = programme();
    // The model's seconds follow the run that set the best time and are no minimum of their own:
    // runs of 5 s (model 1 s) and 4 s (model 2 s) give 4 and 2.
    if (t.secondes < m.programme) {
      m.programme = t.secondes;
      m.modele = t.modele;
    }
    m.reference = std::min(m.reference, reference());
  }
  return m;
}

Meilleurs en_alternance(const std::function<double()>& programme, const std::function<double()>& reference, int n) {
  // The Temps made here leaves modele at -1, so resultat prints no model figure for these runs.
  return en_alternance([&programme] { return Temps{programme()}; }, reference, n);
}

void resultat(const char* operation, qint64 personnes, double secondes, double reference, const QString& autres) {
  std::printf("RESULTAT operation=%s personnes=%lld secondes=%.6f reference=%.6f ratio=%.3f%s%s\n", operation,
              static_cast<long long>(personnes), secondes, reference, reference > 0 ? secondes / reference : 0.0,
              autres.isEmpty() ? "" : " ", qPrintable(autres));
  // Sent out at once, so the line is not lost if a later step ends the process.
  std::fflush(stdout);
}

void resultat(const char* operation, qint64 personnes, const Meilleurs& m, const QString& autres) {
  QString a = m.modele >= 0 ? QStringLiteral("modele=%1").arg(m.modele, 0, 'f', 6) : QString();
  if (!autres.isEmpty()) a += (a.isEmpty() ? QString() : QStringLiteral(" ")) + autres;
  resultat(operation, personnes, m.programme, m.reference, a);
}

}  // namespace banc
