// Pages through the PDF back end, read back with poppler's tools and checked by every reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <set>

#include "commun/dossier_temp.h"
#include "commun/lecteurs_pdf.h"
#include "commun/polices_essai.h"
#include "plateforme/imprimante/fonte_pdf.h"
#include "plateforme/imprimante/polices.h"
#include "plateforme/imprimante/printer.h"

namespace {

QString lance(const QString& outil, const QStringList& args) {
  QProcess p;
  p.start(outil, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ImprimantePdf, PageEnFrancaisAvecCadres) {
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

  EXPECT_EQ(defauts_pdf(fichier), QStringList());
  const QString texte = texte_pdf(fichier);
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

// Pages written as they end, a blank one among them, a font used in three sizes and styles,
// accents of composite glyphs: all read back in order; a document dropped halfway leaves the former
// file as it was.
TEST(ImprimantePdf, PagesEcritesAuFilEtDocumentAbandonne) {
  DossierTemporaire dossier;
  const QString fichier = dossier(QStringLiteral("pages.pdf"));
  {
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    p.setFontName(QStringLiteral("Times new roman"));
    const QStringList lignes = {QStringLiteral("Œuvre de Noël, l'aïeul d'Ysaÿe : 12 € à Ängelholm"), QString(),
                                QStringLiteral("ÇÀ ÉTÉ ÔTÉ, Ï Û ŸÉ"), QStringLiteral("dernière page")};
    for (qsizetype i = 0; i < lignes.size(); ++i) {
      if (i > 0) p.newPage();
      p.setFontSize(10 + 2 * i);
      p.setFontBold(i == 2);
      p.setFontUnderline(i == 3);
      if (!lignes[i].isEmpty()) p.print(lignes[i]);
    }
    ASSERT_TRUE(p.endDoc());
  }
  EXPECT_EQ(defauts_pdf(fichier), QStringList());
  const QStringList pages = texte_pdf(fichier).split(QLatin1Char('\f'));
  ASSERT_EQ(pages.size(), 5) << qPrintable(pages.join('|'));
  EXPECT_EQ(pages[0].trimmed(), QStringLiteral("Œuvre de Noël, l'aïeul d'Ysaÿe : 12 € à Ängelholm"));
  EXPECT_EQ(pages[1].trimmed(), QString());
  EXPECT_EQ(pages[2].trimmed(), QStringLiteral("ÇÀ ÉTÉ ÔTÉ, Ï Û ŸÉ"));
  EXPECT_EQ(pages[3].trimmed(), QStringLiteral("dernière page"));

  const QByteArray avant = contenu_fichier(fichier);
  {
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    p.print(QStringLiteral("à moitié"));
    p.newPage();
    p.abortDoc();
  }
  EXPECT_EQ(contenu_fichier(fichier), avant);
  EXPECT_EQ(QDir(dossier(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pages.pdf")});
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

// A face of each kind the system serves, told by its tables: TrueType outlines, CFF outlines, and
// neither (Type 1). fonts-liberation and fonts-urw-base35 give the three.
std::map<QString, QString> faces_de_chaque_sorte() {
  std::map<QString, QString> faces;
  for (const QString& famille : QFontDatabase::families()) {
    QFont q(famille);
    q.setPixelSize(100);
    const QRawFont f = QRawFont::fromFont(q);
    if (!f.supportsCharacter(QChar(u'é')) || !f.supportsCharacter(QChar(u'Œ'))) continue;
    const QString sorte = !f.fontTable("glyf").isEmpty()   ? QStringLiteral("TrueType")
                          : !f.fontTable("CFF ").isEmpty() ? QStringLiteral("CFF")
                                                           : QStringLiteral("Type 1");
    faces.emplace(sorte, famille);
  }
  return faces;
}

// What a reader gets back of a text: what it shows, blanks as blanks (the readers make every blank
// a plain space), a character no face has as itself (the boxes drawn for it keep its text).
QString lu(const QString& texte) {
  QString r;
  for (char32_t u : texte.toUcs4()) {
    const QChar::Category c = QChar::category(u);
    if (u == U'\t' || c == QChar::Separator_Space)
      r += QLatin1Char(' ');
    else if (c == QChar::Other_Control || c == QChar::Other_Format)
      continue;
    else
      r += QString::fromUcs4(&u, 1);
  }
  return r.simplified();
}

// The letters of a text, blanks left out, in the order of their codes.
QList<uint> lettres(const QString& texte) {
  QList<uint> l = QString(texte).remove(QLatin1Char(' ')).toUcs4();
  std::sort(l.begin(), l.end());
  return l;
}

struct Mot {
  double debut, fin;
  QString texte;
};

// The words of each page, as pdftotext places them (points).
std::vector<std::vector<Mot>> mots(const QString& fichier) {
  std::vector<std::vector<Mot>> pages;
  static const QRegularExpression mot(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  for (const QString& page : texte_pdf(fichier, {QStringLiteral("-bbox")}).split(QStringLiteral("<page")).mid(1)) {
    pages.emplace_back();
    for (auto it = mot.globalMatch(page); it.hasNext();) {
      const auto m = it.next();
      pages.back().push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
  }
  return pages;
}

// Dark pixels of one page drawn small (`resolution` dots an inch), right of `depuis` points.
int encre(const QString& fichier, int page, const QString& image, int resolution = 72, double depuis = 0) {
  const int gauche = static_cast<int>(std::ceil(depuis / 72 * resolution));
  lance(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-x"),
         QString::number(gauche), QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"),
         QStringLiteral("100000"), QStringLiteral("-H"), QStringLiteral("100000"), fichier, image});
  const QImage i(image + QStringLiteral(".pgm"));
  int n = 0;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) n += qGray(i.pixel(x, y)) < 128;
  return n;
}

// Every kind of face with every kind of character: each page holds one sample and a word after it,
// where the sample was measured to end. The sample reads back as written (a character no face has
// too, never as another), it ends where it was measured (no overlap, no gap), the pages are drawn,
// and every reader reads the file cleanly.
TEST(ImprimantePdf, ToutesSortesDePolicesEtDeCaracteres) {
  const std::map<QString, QString> faces = faces_de_chaque_sorte();
  for (const char* sorte : {"TrueType", "CFF", "Type 1"})
    EXPECT_EQ(faces.count(QString::fromLatin1(sorte)), 1u) << "aucune police " << sorte;
  const QStringList echantillons = {
      QStringLiteral("Œuvre de Noël"),
      QStringLiteral("1\u202F234,5 m"),              // narrow no-break space
      QStringLiteral("4\u2009km, n\u00A0°"),         // thin space, no-break space
      QStringLiteral("Ve\u0301rite\u0301 q\u0301"),  // decomposed accents, one with no composed form
      QStringLiteral("le 3\u1D50\u1D49 jour"),       // modifier letters
      QStringLiteral("Jean \u26AD Marie"),           // a symbol
      QStringLiteral("村\u5C0F"),                    // CJK
      QStringLiteral("né \U0001F600 !"),             // emoji
      QStringLiteral("Mar\u00ADtin"),                // soft hyphen
      QStringLiteral("Jean\tPierre"),                // tab
      QStringLiteral("a\U0010FFFDb"),                // a character no face has
  };
  const double ecart = 10;  // points between a sample and the word after it
  DossierTemporaire dossier;
  for (const auto& [sorte, famille] : faces) {
    SCOPED_TRACE(qPrintable(sorte + QStringLiteral(" : ") + famille));
    const QString fichier = dossier(sorte + QStringLiteral(".pdf"));
    {
      Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
      p.setFontName(famille);
      for (qsizetype i = 0; i < echantillons.size(); ++i) {
        if (i > 0) p.newPage();
        p.setCurrentX(567);
        p.setCurrentY(567);
        p.print(echantillons[i], true);
        p.setCurrentX(p.currentX() + ecart * 20);
        p.print(QStringLiteral("FIN"));
      }
      ASSERT_TRUE(p.endDoc());
    }
    EXPECT_EQ(defauts_pdf(fichier), QStringList());
    const QStringList textes = texte_pdf(fichier).split(QLatin1Char('\f'));
    const auto places = mots(fichier);
    ASSERT_EQ(places.size(), static_cast<size_t>(echantillons.size()));
    for (qsizetype i = 0; i < echantillons.size(); ++i) {
      SCOPED_TRACE(qPrintable(echantillons[i]));
      EXPECT_EQ(textes.value(i).simplified(), lu(echantillons[i]) + QStringLiteral(" FIN"));
      std::vector<Mot> m = places[static_cast<size_t>(i)];
      ASSERT_GE(m.size(), 2u);
      std::sort(m.begin(), m.end(), [](const Mot& a, const Mot& b) { return a.debut < b.debut; });
      ASSERT_EQ(m.back().texte, QStringLiteral("FIN"));
      for (size_t k = 0; k + 2 < m.size(); ++k)
        EXPECT_LE(m[k].fin, m[k + 1].debut + 0.05) << qPrintable(m[k].texte) << " / " << qPrintable(m[k + 1].texte);
      EXPECT_NEAR(m[m.size() - 2].fin, m.back().debut - ecart, 0.3) << qPrintable(m[m.size() - 2].texte);
    }
    // Glyph 0, drawn for what no face has, stands for no character in any Unicode map.
    const QString clair = dossier(sorte + QStringLiteral("-clair.pdf"));
    lance(QStringLiteral("qpdf"),
          {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), fichier, clair});
    static const QRegularExpression cartes(QStringLiteral("beginbfchar\n(.*?)endbfchar"),
                                           QRegularExpression::DotMatchesEverythingOption);
    int n = 0;
    for (auto it = cartes.globalMatch(QString::fromLatin1(contenu_fichier(clair))); it.hasNext(); ++n)
      EXPECT_FALSE(it.next().captured(1).startsWith(QStringLiteral("<0000>")));
    EXPECT_GT(n, 0);
    // The face's own glyphs are drawn: a page of it is not blank.
    EXPECT_GT(encre(fichier, 1, dossier(sorte)), 20);
    for (const QString& l : lance(QStringLiteral("pdffonts"), {fichier}).split(QLatin1Char('\n')).mid(2)) {
      const QStringList champs = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (!champs.isEmpty()) {
        EXPECT_EQ(champs.value(champs.size() - 5), "yes") << qPrintable(l);  // embedded
      }
    }
  }
}

// Where each text operation of each page is put (points, y upwards), and the code of its first glyph.
struct Pose {
  double x, y;
  quint16 glyphe;
};
std::vector<std::vector<Pose>> poses(const QString& fichier, const QString& clair) {
  lance(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), fichier, clair});
  static const QRegularExpression trace(
      QStringLiteral("1 0 0 1 ([-0-9.]+) ([-0-9.]+) Tm <([0-9A-Fa-f]{4})[0-9A-Fa-f]*> Tj"));
  std::vector<std::vector<Pose>> pages;
  for (const QString& page :
       QString::fromLatin1(contenu_fichier(clair)).split(QStringLiteral("%% Contents for page ")).mid(1)) {
    pages.emplace_back();
    for (auto it = trace.globalMatch(page); it.hasNext();) {
      const auto m = it.next();
      pages.back().push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                              static_cast<quint16>(m.captured(3).toUInt(nullptr, 16))});
    }
  }
  return pages;
}

// Marks stacked on a letter (decomposed Vietnamese, several acutes, diaereses) are drawn where Qt's
// layout puts them, raised or lowered: each text operation begins at the layout's place for its
// first glyph from the start of the baseline, and every glyph the layout moves off the baseline is
// drawn where it goes, but for the acutes stacked beyond what the line's height holds.
TEST(ImprimantePdf, MarquesEmpileesOuLesMetLaMiseEnPage) {
  const QStringList textes = {
      QStringLiteral("NGUYE\u0302\u0303N"),
      QStringLiteral("Ve") + QString(QChar(0x0301)).repeated(6) + QStringLiteral("ZAC"),
      QStringLiteral("Noe\u0308\u0308l Ga\u0308\u0308\u0308tan"),
      QStringLiteral("Vie\u0323\u0302t Nam"),
  };
  PrinterFont police;
  police.size = 20;
  DossierTemporaire dossier;
  const QString fichier = dossier(QStringLiteral("marques.pdf"));
  {
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    p.setFontSize(police.size);
    for (qsizetype i = 0; i < textes.size(); ++i) {
      if (i > 0) p.newPage();
      p.setCurrentX(567);
      p.setCurrentY(567);
      p.print(textes[i]);
    }
    ASSERT_TRUE(p.endDoc());
  }
  EXPECT_EQ(defauts_pdf(fichier), QStringList());
  const auto places = poses(fichier, dossier(QStringLiteral("clair.pdf")));
  ASSERT_EQ(places.size(), static_cast<size_t>(textes.size()));
  // The layout as the printer makes it: its font on a device of a twip a unit.
  QBuffer rien;
  QPdfWriter appareil(&rien);
  appareil.setResolution(1440);
  for (qsizetype i = 0; i < textes.size(); ++i) {
    SCOPED_TRACE(qPrintable(textes[i]));
    QTextLayout l(textes[i], policeQt(police), &appareil);
    QTextOption o;
    o.setWrapMode(QTextOption::NoWrap);
    l.setTextOption(o);
    l.beginLayout();
    const QTextLine ligne = l.createLine();
    l.endLayout();
    struct Attendu {
      double x, y;
      quint32 glyphe;
      bool tient;  // its ink within what the line's height holds: up to a line above the baseline
    };
    const double hauteur = QFontMetricsF(policeQt(police), &appareil).lineSpacing();
    std::vector<Attendu> attendus;
    for (const QGlyphRun& run : ligne.glyphRuns()) {
      const QList<QPointF> positions = run.positions();
      const QList<quint32> indices = run.glyphIndexes();
      for (qsizetype g = 0; g < indices.size(); ++g) {
        const double haut = ligne.ascent() - positions[g].y() - run.rawFont().boundingRect(indices[g]).top();
        attendus.push_back(
            {positions[g].x() / 20, (ligne.ascent() - positions[g].y()) / 20, indices[g], haut <= hauteur + 0.5});
      }
    }
    const std::vector<Pose>& vues = places[static_cast<size_t>(i)];
    ASSERT_FALSE(vues.empty());
    // The first glyph begins the baseline.
    const double x0 = vues.front().x, y0 = vues.front().y;
    auto au_meme_endroit = [&](const Attendu& a, const Pose& v) {
      return a.glyphe == v.glyphe && std::abs(x0 + a.x - v.x) < 0.02 && std::abs(y0 + a.y - v.y) < 0.02;
    };
    for (const Pose& v : vues)
      EXPECT_TRUE(
          std::any_of(attendus.begin(), attendus.end(), [&](const Attendu& a) { return au_meme_endroit(a, v); }))
          << "glyphe " << v.glyphe << " en " << v.x - x0 << ", " << v.y - y0;
    // Every glyph the layout moves off the baseline is drawn where it goes when the line's height
    // holds it, and left out beyond. Which glyphs it moves depends on the faces: a face may compose
    // the letter and its marks into one glyph, and the marks Qt takes from a face it falls back on
    // are stacked by Qt (with Liberation Serif and DejaVu Serif, raised).
    for (const Attendu& a : attendus) {
      if (std::abs(a.y) < 0.01) continue;
      EXPECT_EQ(std::any_of(vues.begin(), vues.end(), [&](const Pose& v) { return au_meme_endroit(a, v); }), a.tient)
          << "glyphe " << a.glyphe << " attendu en " << a.x << ", " << a.y;
    }
  }
}

// Characters no face draws print as empty boxes, their text kept for the reader, however many a page
// holds: the document goes on to its end, and the printer tells how many came out as boxes and on
// which pages. The next document counts afresh.
TEST(ImprimantePdf, CasesVidesImprimeesEtComptees) {
  DossierTemporaire dossier;
  const QString fichier = dossier(QStringLiteral("cases.pdf"));
  const char32_t sans_face = 0x10FFFD;
  const QString cases = QString::fromUcs4(&sans_face, 1).repeated(40);
  QStringList messages;
  Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier, [&](const QString& m) { messages << m; }));
  p.print(QStringLiteral("Jean MARTIN, laboureur"));
  for (int page = 2; page <= 8; ++page) {
    p.newPage();
    if (page != 4) p.print(QStringLiteral("Jean ") + cases);
  }
  ASSERT_TRUE(p.endDoc());
  EXPECT_EQ(messages, QStringList());
  const EmptyBoxes c = p.emptyBoxes();
  EXPECT_EQ(c.characters, 6 * 40);
  EXPECT_EQ(c.pages, (std::vector<int>{2, 3, 5, 6, 7}));
  EXPECT_EQ(c.pageCount, 6);
  EXPECT_EQ(defauts_pdf(fichier), QStringList());
  const QStringList pages = texte_pdf(fichier).split(QLatin1Char('\f'));
  EXPECT_EQ(pages.value(0).simplified(), QStringLiteral("Jean MARTIN, laboureur"));
  EXPECT_EQ(pages.value(1).simplified(), QStringLiteral("Jean ") + cases);
  // Seen on the page: the boxes are drawn.
  EXPECT_GT(encre(fichier, 2, dossier(QStringLiteral("cases"))),
            encre(fichier, 4, dossier(QStringLiteral("vide"))) + 40);

  p.print(QStringLiteral("Jean MARTIN"));
  ASSERT_TRUE(p.endDoc());
  EXPECT_EQ(p.emptyBoxes().characters, 0);
  EXPECT_TRUE(p.emptyBoxes().pages.empty());
}

// A file that cannot be written stops its document at once and says why, naming it; the former
// file stays, nothing is left beside it, and the printer's next document is whole.
TEST(ImprimantePdf, EcritureImpossible) {
  DossierTemporaire dossier;
  QStringList messages;
  QString chemin;
  auto imprimante = [&] {
    return Printer(QStringLiteral("PDFCreator"), makePdfBackend(chemin, [&](const QString& m) { messages << m; }));
  };
  auto echec = [&](const QString& raison) {
    return QStringLiteral("Le fichier ") + QDir::toNativeSeparators(chemin) +
           QStringLiteral(" n'a pas pu être écrit : ") + raison + QLatin1Char('.');
  };

  // Its folder is a plain file: nothing begins.
  {
    QFile f(dossier(QStringLiteral("fichier")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  chemin = dossier(QStringLiteral("fichier/publication.pdf"));
  {
    Printer p = imprimante();
    EXPECT_FALSE(p.startDoc());
    EXPECT_TRUE(p.failed());
  }
  EXPECT_EQ(messages, QStringList{echec(QStringLiteral("le dossier n'existe pas"))});

  // The disk takes no more after a few pages: the page that does not fit stops the document.
  chemin = dossier(QStringLiteral("publication.pdf"));
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancien");
  }
  Printer p = imprimante();
  std::string raison;
  int pages = 0;
  {
    rlimit avant{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &avant), 0);
    rlimit limite = avant;
    limite.rlim_cur = 8192;
    struct sigaction ignore {
    }, signal_avant{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &signal_avant);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    try {
      for (; pages < 200; ++pages) {
        for (int l = 0; l < 40; ++l)
          p.print(QStringLiteral("Ligne %1 de la page %2 : %3").arg(l).arg(pages).arg(l * pages * 7919));
        p.newPage();
      }
    } catch (const std::runtime_error& e) {
      raison = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &avant);
    sigaction(SIGXFSZ, &signal_avant, nullptr);
  }
  EXPECT_LT(pages, 200);
  EXPECT_EQ(QString::fromStdString(raison),
            echec(QStringLiteral("le fichier dépasse la taille que le disque accepte")));
  EXPECT_TRUE(p.failed());
  EXPECT_EQ(contenu_fichier(chemin), "ancien");
  EXPECT_EQ(QDir(dossier(QString())).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("fichier"), QStringLiteral("publication.pdf")}));

  p.print(QStringLiteral("Une autre fois"));
  EXPECT_TRUE(p.endDoc());
  EXPECT_EQ(texte_pdf(chemin).trimmed(), QStringLiteral("Une autre fois"));
  EXPECT_EQ(messages.size(), 1);
}

// Without a face that draws the Latin letters and the digits (no font at all, bitmap faces alone,
// Droid Sans Fallback alone, symbol faces alone whatever Qt labels them with) nothing begins: the
// document is refused at once, before its file is asked for, naming the cause and what to install,
// and no file is left, temporary or final. Each set-up runs in a child process, fonts being read
// once a process.
TEST(ImprimantePdf, SansPoliceUtilisableRienNEstCommence) {
  DossierTemporaire dossier;
  const QString symboles = QStringLiteral("les seules polices installées sont des polices de symboles");
  const struct {
    JeuDePolices jeu;
    QString cause;
  } cas[] = {
      {aucune_police(), QStringLiteral("aucune police n'est installée")},
      {polices_bitmap(dossier(QStringLiteral("bitmap"))),
       QStringLiteral("les seules polices installées sont des polices bitmap")},
      {polices_droid(), QStringLiteral("aucune police installée ne dessine les lettres latines et les chiffres")},
      {polices_symboles_opentype(dossier(QStringLiteral("symboles-otf"))), symboles},
      {polices_symboles_type1(dossier(QStringLiteral("symboles-t1"))), symboles},
  };
  for (const auto& [jeu, cause] : cas) {
    SCOPED_TRACE(qPrintable(jeu.nom));
    const QString sortie = dossier(jeu.nom + QStringLiteral("-sortie"));
    QDir().mkpath(sortie);
    const Enfant e = lance_sous_polices(
        QStringLiteral("ImprimantePdf.DISABLED_RefuseSansPolice"), jeu, dossier(jeu.nom),
        {QStringLiteral("LORVANE_ESSAI_SORTIE=") + sortie, QStringLiteral("LORVANE_ESSAI_CAUSE=") + cause});
    EXPECT_EQ(e.code, 0) << qPrintable(e.sortie);
    EXPECT_TRUE(e.sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(e.sortie);
    EXPECT_EQ(QDir(sortie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  }
}

// Run by the test above under a font set-up of its own.
TEST(ImprimantePdf, DISABLED_RefuseSansPolice) {
  const QString sortie = qEnvironmentVariable("LORVANE_ESSAI_SORTIE");
  const QString cause = qEnvironmentVariable("LORVANE_ESSAI_CAUSE");
  ASSERT_FALSE(sortie.isEmpty());
  ASSERT_FALSE(cause.isEmpty());
  QStringList messages;
  bool demande = false;
  Printer p(QStringLiteral("PDFCreator"), makePdfBackend(
                                              [&](const QString&) {
                                                demande = true;
                                                return std::optional<QString>(sortie + QStringLiteral("/a.pdf"));
                                              },
                                              [&](const QString& m) { messages << m; }));
  EXPECT_FALSE(p.startDoc());
  EXPECT_TRUE(p.failed());
  EXPECT_FALSE(demande);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(
      messages[0].startsWith(QStringLiteral("Aucune police de caractères ne peut imprimer le texte : ") + cause))
      << qPrintable(messages[0]);
  EXPECT_TRUE(messages[0].endsWith(
      QStringLiteral(". Rien n'a été imprimé. Installez les polices Liberation (paquet fonts-liberation), puis "
                     "recommencez l'impression.")))
      << qPrintable(messages[0]);
  p.print(QStringLiteral("Jean MARTIN"));
  p.endDoc();
  EXPECT_EQ(messages.size(), 1);
}

// A path that is not a plain file, too long a name, a folder that takes no file: refused when the
// document begins, before anything is composed, in French with the cause; nothing is left in any
// folder, and what the name stood for is as it was (a link's target, a pipe never opened).
TEST(ImprimantePdf, CheminRefuseAvantLeDocument) {
  DossierTemporaire dossier;
  QDir().mkpath(dossier(QStringLiteral("publication.pdf")));
  {
    QFile f(dossier(QStringLiteral("cible.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("cible");
  }
  ASSERT_TRUE(QFile::link(dossier(QStringLiteral("cible.pdf")), dossier(QStringLiteral("lien.pdf"))));
  ASSERT_TRUE(QFile::link(dossier(QStringLiteral("nulle-part.pdf")), dossier(QStringLiteral("lien-mort.pdf"))));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dossier(QStringLiteral("tube.pdf"))).constData(), 0644), 0);
  const QString illisible = QStringLiteral("/sys/lorvane-publication.pdf");  // sysfs takes no file
  // /proc takes none either: the system says the name does not exist, the folder does.
  const bool proc_ouvert = ::access("/proc", W_OK) == 0;
  const QString trop_long = QString(300, QLatin1Char('a')) + QStringLiteral(".pdf");
  // Short enough for the system, not for the temporary file written beside it first.
  const QString presque = QString(236, QLatin1Char('b')) + QStringLiteral(".pdf");
  const QString lecture_seule = QStringLiteral("le dossier est en lecture seule ou son accès est refusé");
  const struct {
    QString chemin, raison;
  } cas[] = {
      {dossier(QStringLiteral("publication.pdf")), QStringLiteral("c'est un dossier")},
      {illisible, lecture_seule},
      {QStringLiteral("/proc/lorvane.pdf"),
       proc_ouvert ? QStringLiteral("le dossier n'accepte pas de nouveau fichier") : lecture_seule},
      {dossier(QStringLiteral("lien.pdf")), QStringLiteral("c'est un lien symbolique, pas un fichier ordinaire")},
      {dossier(QStringLiteral("lien-mort.pdf")), QStringLiteral("c'est un lien symbolique, pas un fichier ordinaire")},
      {dossier(QStringLiteral("tube.pdf")), QStringLiteral("c'est un tube nommé, pas un fichier ordinaire")},
      {QStringLiteral("/dev/full"), QStringLiteral("c'est un périphérique, pas un fichier ordinaire")},
      {dossier(trop_long), QStringLiteral("son nom est trop long (304 octets, le système en accepte 255)")},
      {dossier(presque), QStringLiteral("son nom est trop long (240 octets, ")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.chemin));
    QStringList messages;
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(c.chemin, [&](const QString& m) { messages << m; }));
    EXPECT_FALSE(p.startDoc());
    EXPECT_TRUE(p.failed());
    ASSERT_EQ(messages.size(), 1);
    const QString debut = QStringLiteral("Le fichier ") + c.chemin + QStringLiteral(" n'a pas pu être écrit : ");
    if (c.raison.endsWith(QLatin1Char(' ')))
      EXPECT_TRUE(messages[0].startsWith(debut + c.raison) && messages[0].endsWith(QStringLiteral("renommer).")))
          << qPrintable(messages[0]);
    else
      EXPECT_EQ(messages[0], debut + c.raison + QLatin1Char('.'));
    p.print(QStringLiteral("rien"));
    p.endDoc();
    EXPECT_EQ(messages.size(), 1);
  }
  EXPECT_EQ(QDir(dossier(QStringLiteral("publication.pdf")))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
  EXPECT_EQ(QDir(dossier(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            (QStringList{QStringLiteral("cible.pdf"), QStringLiteral("lien-mort.pdf"), QStringLiteral("lien.pdf"),
                         QStringLiteral("publication.pdf"), QStringLiteral("tube.pdf")}));
  EXPECT_EQ(contenu_fichier(dossier(QStringLiteral("cible.pdf"))), "cible");
  EXPECT_TRUE(QFileInfo(dossier(QStringLiteral("lien.pdf"))).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(illisible));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/lorvane.pdf")));
}

// One face reached both as the font served and as a fallback is embedded once; every font of a
// document has a subset tag of its own, beyond the 26 letters of one place.
TEST(ImprimantePdf, UneFaceUneFoisEtDesEtiquettesUniques) {
  DossierTemporaire dossier;
  const QString fichier = dossier(QStringLiteral("faces.pdf"));
  const QStringList familles = QFontDatabase::families();
  {
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    p.setFontName(QStringLiteral("DejaVu Sans"));
    p.print(QStringLiteral("Abc"));
    p.setFontName(QStringLiteral("Liberation Serif"));
    p.print(QStringLiteral("Abc \u05DB\u05D4\u05DF"));  // Hebrew, from DejaVu Sans
    for (const QString& f : familles)
      for (int style = 0; style < 4; ++style) {
        p.setFontName(f);
        p.setFontBold(style & 1);
        p.setFontItalic(style & 2);
        p.print(f);
      }
    ASSERT_TRUE(p.endDoc());
  }
  EXPECT_EQ(defauts_pdf(fichier), QStringList());
  QStringList noms, etiquettes;
  for (const QString& l : lance(QStringLiteral("pdffonts"), {fichier}).split(QLatin1Char('\n')).mid(2)) {
    const QString nom = l.section(QLatin1Char(' '), 0, 0);
    if (nom.isEmpty()) continue;
    EXPECT_FALSE(noms.contains(nom.section(QLatin1Char('+'), 1))) << qPrintable(nom);
    EXPECT_FALSE(etiquettes.contains(nom.section(QLatin1Char('+'), 0, 0))) << qPrintable(nom);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")).match(nom).hasMatch()) << qPrintable(nom);
    noms << nom.section(QLatin1Char('+'), 1);
    etiquettes << nom.section(QLatin1Char('+'), 0, 0);
  }
  EXPECT_GE(etiquettes.size(), 2);
  // However many fonts the machine has: the tags stay apart beyond the 26 letters of one place.
  std::set<QByteArray> vues;
  for (int n = 1; n <= 26 * 26 + 30; ++n) EXPECT_TRUE(vues.insert(FontePdf::etiquette(n)).second) << n;
}

}  // namespace

namespace {

// The family of each font embedded in a file, its subset tag left out.
QStringList faces_embarquees(const QString& fichier) {
  QStringList r;
  for (const QString& l : lance(QStringLiteral("pdffonts"), {fichier}).split(QLatin1Char('\n')).mid(2))
    if (!l.trimmed().isEmpty()) r << l.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), 1);
  return r;
}

}  // namespace

// Under each font set-up, in a child process of its own (fonts are read once a process): the
// writer's own tests where a face without Latin letters is installed, and the hostile texts under
// every set-up.
TEST(ImprimantePdf, SousChaqueJeuDePolices) {
  DossierTemporaire dossier;
  const QString hostiles = QStringLiteral("ImprimantePdf.DISABLED_TextesHostilesSousUnJeu");
  const struct {
    JeuDePolices jeu;
    QString tests, corps;
  } cas[] = {
      {polices_installees(), hostiles, QStringLiteral("LiberationSerif")},
      {polices_dejavu(), hostiles, QStringLiteral("DejaVuSerif")},
      {polices_urw(), hostiles, QStringLiteral("NimbusRoman")},
      {polices_urw_sans_latin(), hostiles, QStringLiteral("NimbusRoman")},
      {polices_liberation_et_dejavu_serif(dossier(QStringLiteral("faces"))), hostiles,
       QStringLiteral("LiberationSerif")},
      // Every test of the writer that prints, but those that launch children.
      {polices_sans_latin(),
       hostiles + QStringLiteral(":ImprimantePdf.*-ImprimantePdf.SousChaqueJeuDePolices:"
                                 "ImprimantePdf.SansPoliceUtilisableRienNEstCommence:ImprimantePdf.DISABLED_Refuse*"),
       QStringLiteral("LiberationSerif")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.jeu.nom));
    for (const QString& d : c.jeu.dossiers) ASSERT_TRUE(QFileInfo(d).isDir()) << qPrintable(d);
    const Enfant e =
        lance_sous_polices(c.tests, c.jeu, dossier(c.jeu.nom), {QStringLiteral("LORVANE_ESSAI_CORPS=") + c.corps});
    EXPECT_EQ(e.code, 0) << qPrintable(e.sortie);
    EXPECT_FALSE(e.sortie.contains(QStringLiteral("FAILED"))) << qPrintable(e.sortie);
    EXPECT_TRUE(e.sortie.contains(QStringLiteral("[  PASSED  ] "))) << qPrintable(e.sortie);
  }
}

// Run by the test above. Letters of scripts that no face of the set-up may have, written from
// either side, soft hyphens before a face fallen back on and before a run from right to left, and a
// letter under a hundred accents: no crash; each sample reads back as written (what no face has
// too, a soft hyphen as nothing), ends where it was measured, and what no face has shows as a box.
// No glyph stands for more text than readers take (MuPDF reads the accented letter, not a
// replacement character). The body is drawn by the face expected, no symbol face is embedded, and
// no file but the document is left.
TEST(ImprimantePdf, DISABLED_TextesHostilesSousUnJeu) {
  const QString corps = qEnvironmentVariable("LORVANE_ESSAI_CORPS");
  ASSERT_FALSE(corps.isEmpty());
  const QStringList echantillons = {
      QStringLiteral("FIN"),  // the page against which the others' ink is told
      QStringLiteral("\u0926"),
      // Among a line of Latin text: a page of them alone would be mostly empty boxes.
      QStringLiteral("Jean \u0995 \u0A15 \u0A95 \u0B15 \u0B95 \u0C15 \u0C95 \u0D15 \u0D9A \u1780 et Marie MARTIN"),
      QStringLiteral("Jean \u0710\u0712 \u078B\u07A8"),  // Syriac and Thaana, from right to left
      QStringLiteral("Ma\u00ADrie et GR\uFFFD"),
      QStringLiteral("n\u00E9 Bourg\u00ADla\u00ADReine, demeurant \u00E0 \u0627\u0644\u0642\u062F\u0633"),
      QStringLiteral("Ma\u00ADrie \u05DB\u05D4\u05DF"),
      QStringLiteral("Bour\u00ADgogne"),
      QStringLiteral("VILLAGE") + QString(QChar(0x0301)).repeated(100),
  };
  const double ecart = 10;
  DossierTemporaire dossier;
  const QString fichier = dossier(QStringLiteral("hostiles.pdf"));
  {
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    for (qsizetype i = 0; i < echantillons.size(); ++i) {
      if (i > 0) p.newPage();
      p.setCurrentX(567);
      p.setCurrentY(567);
      p.print(echantillons[i], i > 0);
      if (i == 0) continue;
      p.setCurrentX(p.currentX() + ecart * 20);
      p.print(QStringLiteral("FIN"));
    }
    ASSERT_TRUE(p.endDoc());
  }
  EXPECT_EQ(QDir(dossier(QString())).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("hostiles.pdf")});
  EXPECT_EQ(defauts_pdf(fichier), QStringList());
  const QStringList textes = texte_pdf(fichier).split(QLatin1Char('\f'));
  const auto places = mots(fichier);
  ASSERT_EQ(places.size(), static_cast<size_t>(echantillons.size()));
  // Fine enough for the thin lines of a box.
  const int encre_fin = encre(fichier, 1, dossier(QStringLiteral("fin")), 150);
  for (qsizetype i = 1; i < echantillons.size(); ++i) {
    SCOPED_TRACE(qPrintable(echantillons[i]));
    // The marks pdftotext puts around a run from right to left are its own. Words from right to left
    // that no face draws, in boxes, are read in the order they stand on the page: their letters are
    // all read back, in whatever order.
    const QString lus =
        QString(textes.value(i)).remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]"))).simplified();
    const QString attendu = lu(echantillons[i]) + QStringLiteral(" FIN");
    if (droite_a_gauche_sans_face(echantillons[i]))
      EXPECT_EQ(lettres(lus), lettres(attendu)) << qPrintable(lus);
    else
      EXPECT_EQ(lus, attendu) << qPrintable(lus);
    std::vector<Mot> m = places[static_cast<size_t>(i)];
    ASSERT_GE(m.size(), 2u);
    std::sort(m.begin(), m.end(), [](const Mot& a, const Mot& b) { return a.debut < b.debut; });
    ASSERT_EQ(m.back().texte, QStringLiteral("FIN"));
    EXPECT_NEAR(m[m.size() - 2].fin, m.back().debut - ecart, 0.3) << qPrintable(m[m.size() - 2].texte);
    EXPECT_GT(encre(fichier, static_cast<int>(i) + 1, dossier(QString::number(i)), 150), encre_fin + 20);
  }
  const QString mupdf = texte_mupdf(fichier).split(QLatin1Char('\f')).value(echantillons.size() - 1);
  EXPECT_TRUE(mupdf.trimmed().normalized(QString::NormalizationForm_C).startsWith(QStringLiteral("VILLAGÉ")))
      << qPrintable(mupdf);
  const QStringList faces = faces_embarquees(fichier);
  EXPECT_TRUE(faces.contains(corps) || faces.contains(corps + QStringLiteral("-Regular")))
      << qPrintable(faces.join(' '));
  for (const QString& f : faces)
    for (const char* symboles : {"D050000L", "Dingbats", "StandardSymbols"})
      EXPECT_FALSE(f.contains(QLatin1String(symboles))) << qPrintable(f);

  // Names from right to left with their vowel marks, in boxes where no face has them (URW alone):
  // a mark takes no room beside its letter, even one the layout sets at its letter's edge (the shin
  // dot), and nothing is drawn past where the name was measured to end. The ink right of that place
  // is the ink of ", FIN" drawn there alone, in both writers. The boxes told at the end are the
  // letters', on the pages of the names.
  const QStringList voyelles = {QStringLiteral("\u05DB\u05B8\u05BC\u05D4\u05B5\u05DF"),
                                QStringLiteral("\u0645\u064F\u062D\u064E\u0645\u064E\u0651\u062F"),
                                QStringLiteral("\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD")};
  for (bool qt : {false, true}) {
    SCOPED_TRACE(qt ? "écrivain de Qt" : "écrivain du programme");
    const QString ecrit = dossier(qt ? QStringLiteral("voyelles-qt.pdf") : QStringLiteral("voyelles.pdf"));
    std::vector<double> fins;
    EmptyBoxes cases;
    {
      Printer p(QStringLiteral("PDFCreator"), qt ? makeQtPdfBackend(ecrit) : makePdfBackend(ecrit));
      p.setFontSize(20);
      for (const QString& nom : voyelles) {
        const QString debut = QStringLiteral("Jean ") + nom;
        fins.push_back((567 + p.textWidth(debut)) / 20);
        if (fins.size() > 1) p.newPage();
        p.setCurrentX(567);
        p.setCurrentY(567);
        p.print(debut + QStringLiteral(", FIN"));
        p.newPage();
        p.setCurrentX(567 + p.textWidth(debut));
        p.setCurrentY(567);
        p.print(QStringLiteral(", FIN"));
      }
      ASSERT_TRUE(p.endDoc());
      cases = p.emptyBoxes();
    }
    EXPECT_EQ(defauts_pdf(ecrit), QStringList());
    for (qsizetype i = 0; i < voyelles.size(); ++i) {
      const int page = static_cast<int>(2 * i) + 1;
      const QString image = dossier(QStringLiteral("voyelles%1").arg(page));
      const double fin = fins[static_cast<size_t>(i)] + 0.5;
      EXPECT_NEAR(encre(ecrit, page, image, 300, fin), encre(ecrit, page + 1, image, 300, fin), 3)
          << qPrintable(voyelles[i]);
    }
    // Each mark still reads back.
    if (qt) continue;
    qsizetype lettres_en_cases = 0;
    std::vector<int> pages_de_cases;
    for (qsizetype i = 0; i < voyelles.size(); ++i)
      if (const qsizetype n = lettres_sans_face(voyelles[i]); n > 0) {
        lettres_en_cases += n;
        pages_de_cases.push_back(static_cast<int>(2 * i) + 1);
      }
    EXPECT_EQ(cases.characters, lettres_en_cases);
    EXPECT_EQ(cases.pages, pages_de_cases);
    const QStringList pages = texte_pdf(ecrit).split(QLatin1Char('\f'));
    for (qsizetype i = 0; i < voyelles.size(); ++i) {
      const QString lus =
          QString(pages.value(2 * i)).remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]"))).simplified();
      const QString attendu = QStringLiteral("Jean ") + voyelles[i] + QStringLiteral(", FIN");
      if (droite_a_gauche_sans_face(voyelles[i]))
        EXPECT_EQ(lettres(lus), lettres(attendu)) << qPrintable(lus);
      else
        EXPECT_EQ(lus, attendu) << qPrintable(lus);
    }
  }
}

namespace {

// The program's writer, or Qt's own.
std::unique_ptr<PrinterBackend> ecrivain(bool qt, const QString& fichier) {
  if (qt) return makeQtPdfBackend(fichier);
  return makePdfBackend(fichier);
}

}  // namespace

// A line end or a control character given to a back end inside a text is drawn as a blank, as it is
// measured: nothing after it is lost, in the program's writer and in what it hands Qt's. A text
// narrowed to a width ends there.
TEST(ImprimantePdf, FinsDeLigneEtTexteResserreDansLesDeuxEcrivains) {
  const QString signes[] = {QStringLiteral("\u2028"), QStringLiteral("\u2029"), QStringLiteral("\u0085"),
                            QStringLiteral("\v"),     QStringLiteral("\f"),     QStringLiteral("\r"),
                            QStringLiteral("\n"),     QStringLiteral("\t"),     QStringLiteral("\x1F")};
  DossierTemporaire dossier;
  for (bool qt : {false, true}) {
    SCOPED_TRACE(qt ? "écrivain de Qt" : "écrivain du programme");
    const QString fichier = dossier(qt ? QStringLiteral("qt.pdf") : QStringLiteral("lorvane.pdf"));
    const PrinterFont f;
    double resserre = 0;
    {
      std::unique_ptr<PrinterBackend> b = ecrivain(qt, fichier);
      ASSERT_TRUE(b->startDoc(QStringLiteral("essai")));
      int page = 1;
      for (const QString& s : signes) {
        if (page > 1) b->newPage(page);
        const QString texte = QStringLiteral("L'individu Jean DUPONT") + s + QStringLiteral("MARTIN FIN");
        EXPECT_NEAR(b->textWidth(f, texte), b->textWidth(f, QStringLiteral("L'individu Jean DUPONT MARTIN FIN")), 0.01);
        b->text(page++, 567, 567, f, texte);
      }
      b->newPage(page);
      resserre = b->textWidth(f, QStringLiteral("DUPONT MARTIN")) / 2;
      b->narrowText(page, 567, 567, f, QStringLiteral("DUPONT MARTIN"), resserre);
      b->text(page, 567 + resserre + 200, 567, f, QStringLiteral("FIN"));
      b->endDoc();
    }
    EXPECT_EQ(defauts_pdf(fichier), QStringList());
    const QStringList pages = texte_pdf(fichier).split(QLatin1Char('\f'));
    for (size_t i = 0; i < std::size(signes); ++i)
      EXPECT_EQ(pages.value(static_cast<qsizetype>(i)).simplified(),
                QStringLiteral("L'individu Jean DUPONT MARTIN FIN"))
          << i;
    // The narrowed text ends in its width, 10 points before FIN.
    const std::vector<Mot> m = mots(fichier).back();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_NEAR(m[0].debut, 567 / 20.0, 0.3);
    EXPECT_NEAR(m[1].fin, (567 + resserre) / 20.0, 0.3);
    EXPECT_NEAR(m[2].debut, (567 + resserre) / 20.0 + 10, 0.3);
  }
}

// Under Liberation with DejaVu Serif beside it (whose acutes Qt stacks one above the other), in a
// child process of its own (fonts are read once a process): a letter under 200 acutes is drawn
// within its line by both writers, the marks beyond what the line's height holds left out (no ink a
// line above the baseline or below the line's bottom, the letters and the first acutes drawn), and
// the program's writer keeps all of them in the text read back.
TEST(ImprimantePdf, TourDeMarquesDansSaLigne) {
  DossierTemporaire dossier;
  const JeuDePolices jeu = polices_liberation_et_dejavu_serif(dossier(QStringLiteral("faces")));
  const Enfant e =
      lance_sous_polices(QStringLiteral("ImprimantePdf.DISABLED_TourDeMarquesSousUnJeu"), jeu, dossier(jeu.nom));
  EXPECT_EQ(e.code, 0) << qPrintable(e.sortie);
  EXPECT_TRUE(e.sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(e.sortie);
}

// Run by the test above.
TEST(ImprimantePdf, DISABLED_TourDeMarquesSousUnJeu) {
  const QString tour = QStringLiteral("Jean V") + QString(QChar(0x0301)).repeated(200) + QStringLiteral("E FIN");
  DossierTemporaire dossier;
  for (bool qt : {false, true}) {
    SCOPED_TRACE(qt ? "écrivain de Qt" : "écrivain du programme");
    const QString fichier = dossier(qt ? QStringLiteral("qt.pdf") : QStringLiteral("lorvane.pdf"));
    const double haut = 10 * 567;  // the line's top, twips
    double hauteur = 0;
    {
      Printer p(QStringLiteral("PDFCreator"), ecrivain(qt, fichier));
      p.setFontSize(20);
      p.setCurrentX(2 * 567);
      p.setCurrentY(haut);
      p.print(tour);
      hauteur = p.textHeight();
      p.setFontSize(10);
      ASSERT_TRUE(p.endDoc());
    }
    EXPECT_EQ(defauts_pdf(fichier), QStringList());
    // Drawn at a dot a point: every dark dot within what the line's height holds, from a line above
    // its baseline (below the top of the line by the font's ascent) to the line's bottom, a dot of
    // rounding either side.
    const QString image = dossier(qt ? QStringLiteral("qt") : QStringLiteral("lorvane"));
    lance(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                       QStringLiteral("-singlefile"), fichier, image});
    const QImage page(image + QStringLiteral(".pgm"));
    ASSERT_FALSE(page.isNull());
    int dessus = 0, dedans = 0, dessous = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        if (qGray(page.pixel(x, y)) >= 128) continue;
        if (y < (haut - 0.3 * hauteur) / 20 - 1)
          ++dessus;
        else if (y > (haut + hauteur) / 20 + 1)
          ++dessous;
        else
          ++dedans;
      }
    EXPECT_EQ(dessus, 0);
    EXPECT_EQ(dessous, 0);
    EXPECT_GT(dedans, 100);
    if (!qt) {
      // Every acute read back (a reader may see a blank after the tower).
      static const QRegularExpression blancs(QStringLiteral("\\s"));
      EXPECT_EQ(texte_pdf(fichier).remove(blancs), QString(tour).remove(blancs));
    }
  }
}
