// A page of the publication frame through the PDF back end, read back with poppler's tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "commun/dossier_temp.h"
#include "plateforme/imprimante/printer.h"

namespace {

QString lance(const QString& outil, const QStringList& args) {
  QProcess p;
  p.start(outil, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ImprimantePdf, PageEnFrancaisAvecCadres) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()) {
    GTEST_SKIP() << "pdftotext / pdffonts absents";
  }
  DossierTemporaire dossier;
  const QString fichier = dossier(QStringLiteral("page.pdf"));
  Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
  p.setFontName(QStringLiteral("Times new roman"));
  const double twips_cm = 567;
  const double marge = 2.0;
  const QString titre = QStringLiteral("Mariages de Saint-Étienne 1790-1792");
  const int colonne = (120 - titre.size()) / 2;

  // Header: box at 1.0 cm, acronym, title at its column, acronym at column 100.
  double ligne = 1.0;
  const double haut = p.currentY();
  p.setCurrentY(twips_cm * ligne + haut);
  p.box(850, twips_cm * ligne, twips_cm * ligne * 19.5, 850);
  p.setFontSize(12);
  p.setCurrentX(marge * twips_cm);
  p.setCurrentY(twips_cm * ligne + haut);
  p.setFontItalic(true);
  p.print(QStringLiteral("T.A.V.O.R.N."), true);
  p.tab(colonne);
  p.print(titre, true);
  p.tab(100);
  p.print(QStringLiteral("T.A.V.O.R.N."));
  p.setFontItalic(false);
  p.setFontSize(10);

  // Body, with a bold name in the middle of a line.
  const QStringList corps = {
      QStringLiteral("Le 3 août 1790, mariage de "),
      QStringLiteral("Jérôme LEFÈVRE"),
      QStringLiteral(", laboureur, âgé de vingt-cinq ans, fils de René et de Françoise Bénard ;"),
  };
  ligne = 2.0;
  p.setCurrentX(1.5 * twips_cm);
  p.setCurrentY(twips_cm * ligne + haut);
  p.print(corps[0], true);
  p.setFontBold(true);
  p.print(corps[1], true);
  p.setFontBold(false);
  p.print(corps[2]);
  ligne += 0.4;
  p.setCurrentX(1.5 * twips_cm);
  p.setCurrentY(twips_cm * ligne + haut);
  p.print(QStringLiteral("témoins : Aimé Cœur, garçon meunier, et Noël Gaëtan Huë."));

  // Footer: box at 28.5 cm, page number at column 50.
  ligne = 28.5;
  p.setCurrentY(twips_cm * 28.5 + haut);
  p.box(850, twips_cm * ligne, twips_cm * 19.5, (ligne + 0.6) * twips_cm);
  p.setFontSize(12);
  p.setCurrentX(marge * twips_cm);
  p.setCurrentY(twips_cm * ligne + haut);
  p.setFontItalic(true);
  p.print(QStringLiteral("Reproduction"), true);
  p.tab(50);
  p.print(QStringLiteral("Page : 3"), true);
  p.tab(100);
  p.print(QStringLiteral("Interdite"));
  p.setFontItalic(false);
  EXPECT_EQ(p.page(), 1);  // the footer line fits above the bottom
  p.endDoc();

  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5) == "%PDF-");

  const QString texte = lance(QStringLiteral("pdftotext"), {fichier, QStringLiteral("-")});
  EXPECT_EQ(texte.count(QLatin1Char('\f')), 1) << qPrintable(texte);
  const QStringList ordre = {
      QStringLiteral("T.A.V.O.R.N."),       titre,
      QStringLiteral("T.A.V.O.R.N."),       QStringLiteral("Le 3 août 1790, mariage de Jérôme LEFÈVRE"),
      QStringLiteral("Françoise Bénard ;"), QStringLiteral("Aimé Cœur"),
      QStringLiteral("Noël Gaëtan Huë."),   QStringLiteral("Reproduction"),
      QStringLiteral("Page : 3"),           QStringLiteral("Interdite")};
  qsizetype depuis = 0;
  for (const QString& morceau : ordre) {
    const qsizetype ici = texte.indexOf(morceau, depuis);
    EXPECT_GE(ici, 0) << "absent ou hors d'ordre : " << qPrintable(morceau) << "\n" << qPrintable(texte);
    if (ici >= 0) depuis = ici + morceau.size();
  }

  // Every font embedded, and the serif one serving "Times new roman" among them.
  const QStringList polices = lance(QStringLiteral("pdffonts"), {fichier}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GT(polices.size(), 2) << qPrintable(polices.join('\n'));
  bool serif = false;
  for (const QString& l : polices.mid(2)) {
    const QStringList champs = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_GE(champs.size(), 6);
    EXPECT_EQ(champs[champs.size() - 5], "yes") << qPrintable(l);
    if (champs[0].contains(QStringLiteral("LiberationSerif"))) serif = true;
  }
  EXPECT_TRUE(serif) << qPrintable(polices.join('\n'));
}

// Pages written as they end, a font used in three sizes and styles, accents of composite glyphs: all
// read back in order; a document dropped halfway leaves the former file as it was.
TEST(ImprimantePdf, PagesEcritesAuFilEtDocumentAbandonne) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext absent";
  DossierTemporaire dossier;
  const QString fichier = dossier(QStringLiteral("pages.pdf"));
  {
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    p.setFontName(QStringLiteral("Times new roman"));
    const QStringList lignes = {QStringLiteral("Œuvre de Noël, l'aïeul d'Ysaÿe : 12 € à Ängelholm"),
                                QStringLiteral("ÇÀ ÉTÉ ÔTÉ, Ï Û ŸÉ"), QStringLiteral("dernière page")};
    for (qsizetype i = 0; i < lignes.size(); ++i) {
      if (i > 0) p.newPage();
      p.setFontSize(10 + 2 * i);
      p.setFontBold(i == 1);
      p.setFontUnderline(i == 2);
      p.print(lignes[i]);
    }
    ASSERT_TRUE(p.endDoc());
  }
  const QString texte = lance(QStringLiteral("pdftotext"), {fichier, QStringLiteral("-")});
  const QStringList pages = texte.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 3) << qPrintable(texte);
  EXPECT_EQ(pages[0].trimmed(), QStringLiteral("Œuvre de Noël, l'aïeul d'Ysaÿe : 12 € à Ängelholm"));
  EXPECT_EQ(pages[1].trimmed(), QStringLiteral("ÇÀ ÉTÉ ÔTÉ, Ï Û ŸÉ"));
  EXPECT_EQ(pages[2].trimmed(), QStringLiteral("dernière page"));

  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray avant = f.readAll();
  f.close();
  {
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    p.print(QStringLiteral("à moitié"));
    p.newPage();
    p.abortDoc();
  }
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), avant);
  EXPECT_EQ(QDir(dossier(QString())).entryList(QDir::Files), QStringList{QStringLiteral("pages.pdf")});
}

TEST(ImprimantePdf, MesuresDeLaPoliceServie) {
  // "Times new roman" is served by a font of the same metrics: the columns of the frame
  // depend on it (column 113 of 10 pt lies on the 15.8 cm edge of the statistics boxes).
  DossierTemporaire dossier;
  Printer p(QStringLiteral("PDF"), makePdfBackend(dossier(QStringLiteral("m.pdf"))));
  p.setFontName(QStringLiteral("Times new roman"));
  p.setFontSize(10);
  p.tab(113);
  EXPECT_NEAR(p.currentX(), 15.8 * 567, 0.1 * 567);
  EXPECT_NEAR(p.textWidth(QStringLiteral("T.A.V.O.R.N.")), 1133, 5);
  EXPECT_NEAR(p.textHeight(), 230, 5);
  EXPECT_NEAR(p.scaleHeight(), 29.7 * 567, 5);
  EXPECT_NEAR(p.scaleWidth(), 21.0 * 567, 5);
}

}  // namespace
