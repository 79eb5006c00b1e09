/*
 * Runs outside PDF readers on a file, either to gather their complaints or to get back the text
 * they extract. Each run goes through `lance`, which hands back one `Sortie`; the callers turn a
 * failed run into a line of the fault list or a bracketed marker, so a missing tool never passes
 * for a clean or empty result.
 */
#include "commun/lecteurs_pdf.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

struct Sortie {
  bool lance = false;
  int code = -1;
  QString texte;  // its output and its errors
};

// With `erreurs` false, stderr stays out of `texte`, so warnings cannot mix with extracted text. A
// program not found returns the defaults: `lance` false, code -1.
Sortie lance(const QString& programme, const QStringList& arguments, bool erreurs = true) {
  Sortie s;
  if (QStandardPaths::findExecutable(programme).isEmpty()) return s;
  QProcess p;
  if (erreurs) p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programme, arguments);
  // False also after two minutes without an end, or after a crash, whatever the exit code then
  // says.
  s.lance = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
  s.code = p.exitCode();
  s.texte = QString::fromUtf8(p.readAllStandardOutput());
  return s;
}

}  // namespace

QStringList defauts_pdf(const QString& fichier) {
  QStringList defauts;
  // With `muet`, any output left is a fault even at code 0.
  auto lit = [&](const QString& programme, const QStringList& arguments, bool muet) {
    const Sortie s = lance(programme, arguments);
    // What a reader says of itself, not of the file.
    QString texte = s.texte;
    texte.remove(QStringLiteral("warning: ICC support is not available"));
    if (!s.lance)
      defauts << programme + QStringLiteral(" : absent ou arrêté");
    else if (s.code != 0 || (muet && !texte.trimmed().isEmpty()))
      defauts << programme + QStringLiteral(" (code %1) : ").arg(s.code) + texte.trimmed();
  };
  // qpdf reports on sound files too, so only its exit code counts.
  lit(QStringLiteral("qpdf"), {QStringLiteral("--check"), fichier}, false);
  lit(QStringLiteral("gs"),
      {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
       QStringLiteral("-sDEVICE=nullpage"), QStringLiteral("-o"), QStringLiteral("/dev/null"), fichier},
      true);
  lit(QStringLiteral("mutool"),
      {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-F"),
       QStringLiteral("pnm"), QStringLiteral("-o"), QStringLiteral("/dev/null"), fichier},
      true);
  lit(QStringLiteral("pdftotext"), {fichier, QStringLiteral("/dev/null")}, true);
  return defauts;
}

QString texte_pdf(const QString& fichier, const QStringList& options) {
  const Sortie s = lance(QStringLiteral("pdftotext"), options + QStringList{fichier, QStringLiteral("-")}, false);
  return s.lance && s.code == 0 ? s.texte : QStringLiteral("<pdftotext absent ou en échec>");
}

QString texte_mupdf(const QString& fichier) {
  const Sortie s = lance(QStringLiteral("mutool"),
                         {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                          QStringLiteral("-o"), QStringLiteral("-"), fichier},
                         false);
  return s.lance && s.code == 0 ? s.texte : QStringLiteral("<mutool absent ou en échec>");
}
