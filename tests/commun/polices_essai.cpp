/*
 * Describes sets of fonts as lists of folders, some filled on the spot, and runs one test of the
 * current binary under such a set. lance_sous_polices writes the folders into a fontconfig file,
 * names it in the child's environment and starts the binary again. The last two functions query
 * the fonts Qt sees in the process that calls them, so their answers differ between the parent and
 * such a child.
 */
#include "commun/polices_essai.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRawFont>

// The third value makes lance_sous_polices write no fontconfig file, so the child keeps the
// parent's font settings.
JeuDePolices polices_installees() { return {QStringLiteral("installées"), {}, true}; }
JeuDePolices polices_dejavu() {
  return {QStringLiteral("DejaVu seule"), {QStringLiteral("/usr/share/fonts/truetype/dejavu")}};
}
// The order of the folders matters: the symbol sets below take the OpenType copies from index 0
// and the Type 1 copies from index 1.
JeuDePolices polices_urw() {
  return {
      QStringLiteral("URW seule"),
      {QStringLiteral("/usr/share/fonts/opentype/urw-base35"), QStringLiteral("/usr/share/fonts/type1/urw-base35")}};
}
JeuDePolices aucune_police() { return {QStringLiteral("aucune"), {}}; }

namespace {
const QString kDroid = QStringLiteral("/usr/share/fonts/truetype/droid");
}

JeuDePolices polices_sans_latin() {
  return {QStringLiteral("avec une face sans latin"),
          QStringList{QStringLiteral("/usr/share/fonts/truetype/liberation")} + polices_dejavu().dossiers +
              polices_urw().dossiers + QStringList{kDroid}};
}

JeuDePolices polices_urw_sans_latin() {
  return {QStringLiteral("URW et une face sans latin"), polices_urw().dossiers + QStringList{kDroid}};
}

JeuDePolices polices_bitmap(const QString& dossier) {
  QDir().mkpath(dossier);
  // Printable ASCII, each glyph a block of pixels.
  QByteArray bdf =
      "STARTFONT 2.1\nFONT -misc-essai-medium-r-normal--10-100-75-75-c-60-iso10646-1\nSIZE 10 75 75\n"
      "FONTBOUNDINGBOX 6 10 0 -2\nSTARTPROPERTIES 4\nFAMILY_NAME \"Essai bitmap\"\nFONT_ASCENT 8\nFONT_DESCENT 2\n"
      "DEFAULT_CHAR 32\nENDPROPERTIES\nCHARS 95\n";
  // Codes 32 to 126 make 95 glyphs, the number announced by CHARS; the two must change together.
  for (int c = 32; c < 127; ++c) {
    bdf += "STARTCHAR U" + QByteArray::number(c) + "\nENCODING " + QByteArray::number(c) +
           "\nSWIDTH 600 0\nDWIDTH 6 0\nBBX 6 10 0 -2\nBITMAP\n";
    // Each row is one byte, its bits read from the left: FC is 11111100, six lit pixels for a
    // width of 6. Ten rows fill the height of 10, and the space stays blank.
    for (int l = 0; l < 10; ++l) bdf += c == 32 ? "00\n" : "FC\n";
    bdf += "ENDCHAR\n";
  }
  bdf += "ENDFONT\n";
  QFile f(dossier + QStringLiteral("/essai.bdf"));
  if (f.open(QIODevice::WriteOnly)) f.write(bdf);
  return {QStringLiteral("bitmap seule"), {dossier}};
}

JeuDePolices polices_droid() { return {QStringLiteral("Droid Sans Fallback seule"), {kDroid}}; }

namespace {

// QFile::copy does not overwrite, so a folder used again keeps the files it already had.
JeuDePolices copies(const QString& nom, const QString& dossier, const QString& source, const QStringList& fichiers) {
  QDir().mkpath(dossier);
  for (const QString& f : fichiers) QFile::copy(source + QLatin1Char('/') + f, dossier + QLatin1Char('/') + f);
  return {nom, {dossier}};
}

}  // namespace

JeuDePolices polices_liberation_et_dejavu_serif(const QString& dossier) {
  JeuDePolices jeu = copies(QStringLiteral("Liberation et DejaVu Serif"), dossier, polices_dejavu().dossiers[0],
                            {QStringLiteral("DejaVuSerif.ttf")});
  // Liberation is read where it is installed; only DejaVu Serif is copied, since naming DejaVu's
  // own folder would bring in its other faces.
  jeu.dossiers.prepend(QStringLiteral("/usr/share/fonts/truetype/liberation"));
  return jeu;
}

JeuDePolices polices_symboles_opentype(const QString& dossier) {
  return copies(QStringLiteral("symboles OpenType seuls"), dossier, polices_urw().dossiers[0],
                {QStringLiteral("D050000L.otf"), QStringLiteral("StandardSymbolsPS.otf")});
}

// The .afm files hold the metrics that go with the Type 1 outlines, so they are copied beside
// them.
JeuDePolices polices_symboles_type1(const QString& dossier) {
  return copies(QStringLiteral("symboles Type 1 seuls"), dossier, polices_urw().dossiers[1],
                {QStringLiteral("D050000L.t1"), QStringLiteral("D050000L.afm"), QStringLiteral("StandardSymbolsPS.t1"),
                 QStringLiteral("StandardSymbolsPS.afm")});
}

Enfant lance_sous_polices(const QString& test, const JeuDePolices& jeu, const QString& dossier,
                          const QStringList& environnement) {
  // Starts from the parent's environment, so the child also inherits what main() set, such as the
  // offscreen platform.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!jeu.systeme) {
    QDir().mkpath(dossier);
    QByteArray conf = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const QString& d : jeu.dossiers) conf += "  <dir>" + d.toUtf8() + "</dir>\n";
    // No folder at all would let fontconfig add its defaults: an empty one stands for none.
    if (jeu.dossiers.isEmpty()) {
      QDir().mkpath(dossier + QStringLiteral("/vide"));
      conf += "  <dir>" + (dossier + QStringLiteral("/vide")).toUtf8() + "</dir>\n";
    }
    // A cache of its own keeps the set-up from reading or changing the user's font cache.
    conf += "  <cachedir>" + (dossier + QStringLiteral("/cache")).toUtf8() + "</cachedir>\n</fontconfig>\n";
    const QString fichier = dossier + QStringLiteral("/fonts.conf");
    // The file closes at the end of this block, which puts its content on disk before the child
    // starts and reads it.
    QFile f(fichier);
    if (f.open(QIODevice::WriteOnly)) f.write(conf);
    env.insert(QStringLiteral("FONTCONFIG_FILE"), fichier);
  }
  // Added last, so a value given by the caller replaces an inherited one. The cut is at the first
  // equals sign: "A=b=c" sets A to "b=c".
  for (const QString& v : environnement) {
    const qsizetype i = v.indexOf(QLatin1Char('='));
    env.insert(v.left(i), v.mid(i + 1));
  }
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  // Disabled tests must be allowed explicitly, or the filter alone would select a test that gtest
  // then skips.
  p.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
  Enfant e;
  // The wait has no time limit. A child that could not start or that crashed leaves the code at
  // -1, and whatever it printed is still collected below.
  if (p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit) e.code = p.exitCode();
  e.sortie = QString::fromUtf8(p.readAll());
  return e;
}

namespace {

// Asks one default face of each family and stops at the first that has the character. With no
// family at all, every character counts as missing.
bool sans_face(char32_t u) {
  for (const QString& famille : QFontDatabase::families())
    if (QRawFont::fromFont(QFont(famille)).supportsCharacter(u)) return false;
  return true;
}

}  // namespace

bool droite_a_gauche_sans_face(const QString& texte) {
  // Goes by whole code points, so a character stored as two UTF-16 units is tested once.
  for (char32_t u : texte.toUcs4()) {
    const QChar::Direction d = QChar::direction(u);
    // DirR covers Hebrew and DirAL Arabic. The direction is tested first, which spares other
    // characters the walk through all the families.
    if ((d == QChar::DirR || d == QChar::DirAL) && sans_face(u)) return true;
  }
  return false;
}

qsizetype lettres_sans_face(const QString& texte) {
  qsizetype n = 0;
  for (char32_t u : texte.toUcs4()) {
    const QChar::Category c = QChar::category(u);
    // Spacing marks are counted, since they take room; only the non-spacing and enclosing ones are
    // left out. Each occurrence counts: without any font, "ee" followed by U+0301 gives 2.
    if (c != QChar::Mark_NonSpacing && c != QChar::Mark_Enclosing && sans_face(u)) ++n;
  }
  return n;
}
