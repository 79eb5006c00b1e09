// Texts that Qt's layout must shape and order: written from right to left, joined, with marks,
// joiners and variation selectors, in a bold or italic the family lacks. The built-in PDF printer
// draws them as Qt's own writer does, and every reader gets the text back in its logical order.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>

#include "commun/dossier_temp.h"
#include "commun/lecteurs_pdf.h"
#include "plateforme/imprimante/printer.h"

namespace {

struct Ligne {
  QString famille;
  bool gras = false, italique = false;
  QString texte;
};

// One line each, 1.5 cm apart, through the printer or through Qt's writer with the same font.
void imprime(const QString& fichier, const std::vector<Ligne>& lignes) {
  Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
  for (size_t i = 0; i < lignes.size(); ++i) {
    p.setFontName(lignes[i].famille);
    p.setFontSize(14);
    p.setFontBold(lignes[i].gras);
    p.setFontItalic(lignes[i].italique);
    p.setCurrentX(1134);
    p.setCurrentY(1134 + 850 * static_cast<double>(i));
    p.print(lignes[i].texte);
  }
  ASSERT_TRUE(p.endDoc());
}

void imprime_qt(const QString& fichier, const std::vector<Ligne>& lignes) {
  QPdfWriter w(fichier);
  w.setResolution(1440);
  w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  QPainter peintre(&w);
  for (size_t i = 0; i < lignes.size(); ++i) {
    QFont f(lignes[i].famille);
    f.setPointSizeF(14);
    f.setBold(lignes[i].gras);
    f.setItalic(lignes[i].italique);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    peintre.setFont(f);
    peintre.drawText(QPointF(1134, 1134 + 850 * static_cast<double>(i) + QFontMetricsF(f, &w).ascent()),
                     lignes[i].texte);
  }
}

QImage page(const QString& fichier) {
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                       QStringLiteral("-singlefile"), fichier, fichier});
  p.waitForFinished(60000);
  return QImage(fichier + QStringLiteral(".pgm"));
}

// Dark pixels of one image that the other does not have, within one pixel around.
int ecarts(const QImage& a, const QImage& b) {
  int n = 0;
  auto noir = [](const QImage& i, int x, int y) {
    return x >= 0 && y >= 0 && x < i.width() && y < i.height() && qGray(i.pixel(x, y)) < 128;
  };
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (!noir(a, x, y)) continue;
      bool proche = false;
      for (int dy = -1; dy <= 1 && !proche; ++dy)
        for (int dx = -1; dx <= 1 && !proche; ++dx) proche = noir(b, x + dx, y + dy);
      n += !proche;
    }
  return n;
}

int encre(const QImage& a) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += qGray(a.pixel(x, y)) < 128;
  return n;
}

// The lines through the printer (nous.pdf) and through Qt's writer (qt.pdf): every reader takes
// the first, and both draw the same glyphs at the same places (within a pixel at 100 dpi).
void comme_qt(const std::vector<Ligne>& lignes, const DossierTemporaire& dossier) {
  const QString nous = dossier(QStringLiteral("nous.pdf")), qt = dossier(QStringLiteral("qt.pdf"));
  imprime(nous, lignes);
  imprime_qt(qt, lignes);
  EXPECT_EQ(defauts_pdf(nous), QStringList());
  const QImage a = page(nous), b = page(qt);
  ASSERT_FALSE(a.isNull());
  ASSERT_GT(encre(b), 500);
  EXPECT_LT(ecarts(a, b), encre(b) / 50);
  EXPECT_LT(ecarts(b, a), encre(b) / 50);
}

// What pdftotext reads of each line, its direction marks left out; without blanks when asked (a
// reader places the blanks between a part from right to left and the rest as it guesses).
QStringList lus(const QString& fichier, bool sans_blancs = false) {
  QString t = texte_pdf(fichier);
  t.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E\u200E\u200F\f]")));
  QStringList l = t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString& s : l) s = sans_blancs ? s.remove(QLatin1Char(' ')) : s.simplified();
  return l;
}

struct Mot {
  double x0, y0, x1, y1;
  QString texte;
};

std::vector<Mot> mots(const QString& fichier) {
  static const QRegularExpression mot(QStringLiteral(
      "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  std::vector<Mot> r;
  for (auto it = mot.globalMatch(texte_pdf(fichier, {QStringLiteral("-bbox")})); it.hasNext();) {
    const auto m = it.next();
    r.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(),
                 m.captured(5)});
  }
  return r;
}

const QString kSerif = QStringLiteral("Times new roman");

// Arabic joined, Hebrew, both inside a French line, a ligature and vowel marks: drawn as Qt's writer
// draws them (the same glyphs at the same places), read back in logical order, no two words on one
// another.
TEST(EcrituresPdf, DeDroiteAGaucheEtJointes) {
  const std::vector<Ligne> lignes = {
      {kSerif, false, false, QStringLiteral("Le 3 août 1790, mariage de Jean Martin, laboureur, avec Marie Dupuy.")},
      {kSerif, false, false, QStringLiteral("محمد الحسن")},
      {kSerif, false, false, QStringLiteral("כהן לוי")},
      {kSerif, false, false, QStringLiteral("Jean محمد الحسن et Marie כהן veuve Martin")},
      {kSerif, true, false, QStringLiteral("بلال سلام")},  // lam-alef ligatures, in bold
      {kSerif, false, false, QStringLiteral("مُحَمَّد")},      // vowel marks
  };
  DossierTemporaire dossier;
  const QString nous = dossier(QStringLiteral("nous.pdf"));
  comme_qt(lignes, dossier);
  QStringList attendu;
  for (const Ligne& l : lignes) attendu << QString(l.texte).remove(QLatin1Char(' '));
  EXPECT_EQ(lus(nous, true), attendu);
  const std::vector<Mot> m = mots(nous);
  for (size_t i = 0; i < m.size(); ++i)
    for (size_t j = i + 1; j < m.size(); ++j) {
      const double large = std::min(m[i].x1, m[j].x1) - std::max(m[i].x0, m[j].x0);
      const double haut = std::min(m[i].y1, m[j].y1) - std::max(m[i].y0, m[j].y0);
      EXPECT_FALSE(large > 0.5 && haut > 2) << qPrintable(m[i].texte) << " / " << qPrintable(m[j].texte);
    }
}

// A joiner and a variation selector are kept in the text read back, around characters a face has
// or not (those read back as themselves all the same); they take no room.
TEST(EcrituresPdf, JoncteursEtSelecteursDeVariante) {
  const QString homme = QStringLiteral("\U0001F468");
  const QString femme = QStringLiteral("\U0001F469");
  const std::vector<Ligne> lignes = {
      {kSerif, false, false, QStringLiteral("Jean \U0001F468\u200D\U0001F469 fin")},
      {kSerif, false, false, QStringLiteral("Marie \u2764\uFE0F x")},
  };
  DossierTemporaire dossier;
  const QString nous = dossier(QStringLiteral("nous.pdf"));
  imprime(nous, lignes);
  EXPECT_EQ(defauts_pdf(nous), QStringList());
  EXPECT_EQ(lus(nous),
            (QStringList{QStringLiteral("Jean ") + homme + QStringLiteral("\u200D") + femme + QStringLiteral(" fin"),
                         QStringLiteral("Marie \u2764\uFE0F x")}));
  const std::vector<Mot> m = mots(nous);
  for (size_t i = 0; i + 1 < m.size(); ++i) {
    if (m[i].y0 == m[i + 1].y0) {
      EXPECT_LE(m[i].x1, m[i + 1].x0 + 0.05) << qPrintable(m[i].texte);
    }
  }
}

// A family without bold or italic faces: its bold is thickened and its italic slanted as Qt's own
// writer does, and the text reads once.
TEST(EcrituresPdf, GrasEtItaliqueSynthetises) {
  const QString famille = QStringLiteral("DejaVu Math TeX Gyre");
  ASSERT_TRUE(QFontDatabase::families().contains(famille));
  const std::vector<Ligne> lignes = {{famille, false, false, QStringLiteral("Jean Martin")},
                                     {famille, true, false, QStringLiteral("Jean Martin")},
                                     {famille, false, true, QStringLiteral("Jean Martin")},
                                     {famille, true, true, QStringLiteral("Jean Martin")}};
  DossierTemporaire dossier;
  const QString nous = dossier(QStringLiteral("nous.pdf"));
  comme_qt(lignes, dossier);
  EXPECT_EQ(lus(nous), QStringList(4, QStringLiteral("Jean Martin")));
  // Bold carries more ink than regular.
  imprime(nous, {lignes[0]});
  const int regulier = encre(page(nous));
  imprime(nous, {lignes[1]});
  EXPECT_GT(encre(page(nous)), regulier * 11 / 10);
}

}  // namespace
