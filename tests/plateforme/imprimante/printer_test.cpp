// The printer's layout rules, on the recording back end (10 pt: a character and a column are
// 80 twips wide, a line is 240 twips high).
#include <gtest/gtest.h>

#include "commun/dossier_temp.h"
#include "plateforme/imprimante/printer.h"

namespace {

using Item = RecordingBackend::Item;

struct Enregistreuse {
  std::shared_ptr<std::vector<Item>> items;
  Printer imprimante;
  Enregistreuse() : items(), imprimante(QStringLiteral("Enregistreuse"), cree(items)) {}
  static std::unique_ptr<PrinterBackend> cree(std::shared_ptr<std::vector<Item>>& out) {
    auto b = std::make_unique<RecordingBackend>();
    out = b->items;
    return b;
  }
  std::vector<Item> textes() const {
    std::vector<Item> t;
    for (const Item& i : *items)
      if (i.kind == Item::Text) t.push_back(i);
    return t;
  }
};

// Each test in a program folder of its own, printing on a recording printer.
class Imprimante : public ::testing::Test {
 protected:
  DossierTemporaire dossier;
  Enregistreuse e;
  Printer& p = e.imprimante;
};

TEST_F(Imprimante, ArticleResteSurLaLigneOuLaTermine) {
  p.setCurrentX(1134);
  p.setCurrentY(567);
  p.print(QStringLiteral("abc"), true);
  EXPECT_DOUBLE_EQ(p.currentX(), 1374);
  EXPECT_DOUBLE_EQ(p.currentY(), 567);
  p.print(QStringLiteral("de"));
  EXPECT_DOUBLE_EQ(p.currentX(), 0);
  EXPECT_DOUBLE_EQ(p.currentY(), 807);
  p.print(QStringLiteral("f"));
  p.endLine();  // an empty line
  p.print(QStringLiteral("g"));
  const auto t = e.textes();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].text, "abc");
  EXPECT_DOUBLE_EQ(t[0].x, 1134);
  EXPECT_DOUBLE_EQ(t[0].y, 567);
  EXPECT_EQ(t[1].text, "de");
  EXPECT_DOUBLE_EQ(t[1].x, 1374);
  EXPECT_DOUBLE_EQ(t[1].y, 567);
  EXPECT_DOUBLE_EQ(t[2].x, 0);
  EXPECT_DOUBLE_EQ(t[2].y, 807);
  EXPECT_DOUBLE_EQ(t[3].y, 807 + 2 * 240);  // below the empty line
}

TEST_F(Imprimante, ColonnesTab) {
  struct Cas {
    double x;
    int n;
    double xAttendu;
    bool ligneSuivante;
  };
  const Cas cas[] = {
      {0, 5, 320, false},                            // column 5: 4 widths from the edge
      {320, 5, 320, false},                          // already on the column
      {321, 5, 320, true},                           // passed: same column, next line
      {0, 1, 0, false},         {0, 0, 0, false},    // below 1 counts as 1
      {0, -5, 0, false},        {250, -5, 0, true},  // and column 1 is passed by anything on the line
      {1134, 100, 7920, false},
  };
  for (const Cas& c : cas) {
    Enregistreuse neuve;  // a printer of its own for each case
    Printer& q = neuve.imprimante;
    q.setCurrentY(1000);
    q.setCurrentX(c.x);
    q.tab(c.n);
    q.print(QStringLiteral("X"), true);
    SCOPED_TRACE(testing::Message() << "x " << c.x << " Tab(" << c.n << ")");
    EXPECT_DOUBLE_EQ(neuve.textes().at(0).x, c.xAttendu);
    EXPECT_DOUBLE_EQ(neuve.textes().at(0).y, c.ligneSuivante ? 1240 : 1000);
  }
}

TEST_F(Imprimante, TitreLongRepousseLaColonneALaLigneSuivante) {
  // The header line: acronym, title at its column, acronym at column 100.
  p.setCurrentX(2.0 * 567);
  p.setCurrentY(567);
  p.print(QStringLiteral("T.A.V.O.R.N."), true);
  p.tab(30);
  p.print(QString(75, QLatin1Char('t')), true);  // ends past column 100
  p.tab(100);
  p.print(QStringLiteral("T.A.V.O.R.N."));
  const auto t = e.textes();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_DOUBLE_EQ(t[1].x, 29 * 80);
  EXPECT_DOUBLE_EQ(t[1].y, 567);
  EXPECT_DOUBLE_EQ(t[2].x, 99 * 80);
  EXPECT_DOUBLE_EQ(t[2].y, 567 + 240);
}

// Nothing runs past the right edge of the page (21 cm, 148 characters of 80 twips): an item goes on
// at the left edge of the next line, cut after its last blank that fits, or inside a word that
// fills a whole line; an item that starts too far right for its first word begins on the next line.
TEST_F(Imprimante, RienAuDelaDuBordDeLaPage) {
  p.setCurrentY(1000);
  p.print(QString(130, QLatin1Char('a')) + QStringLiteral(" ") + QString(30, QLatin1Char('b')));
  p.setCurrentX(0);
  p.print(QString(310, QLatin1Char('c')));
  p.setCurrentX(11300);
  p.print(QStringLiteral("dddddddddd"));
  const auto t = e.textes();
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0].text, QString(130, QLatin1Char('a')) + QStringLiteral(" "));
  EXPECT_EQ(t[1].text, QString(30, QLatin1Char('b')));
  EXPECT_DOUBLE_EQ(t[1].x, 0);
  EXPECT_DOUBLE_EQ(t[1].y, 1240);
  EXPECT_EQ(t[2].text, QString(148, QLatin1Char('c')));
  EXPECT_EQ(t[3].text, QString(148, QLatin1Char('c')));
  EXPECT_EQ(t[4].text, QString(14, QLatin1Char('c')));
  EXPECT_DOUBLE_EQ(t[4].y, 1480 + 2 * 240);
  EXPECT_EQ(t[5].text, QStringLiteral("dddddddddd"));
  EXPECT_DOUBLE_EQ(t[5].x, 0);
  EXPECT_DOUBLE_EQ(t[5].y, 1480 + 4 * 240);
  for (const auto& i : t) EXPECT_LE(i.x + i.text.size() * 80, 21.0 * 567) << qPrintable(i.text);
}

// A character wider than the page by itself (a letter under hundreds of marks that each take room)
// is narrowed to the line, starting it afresh when text stood before it; what follows it goes on at
// the next line's left edge, never beyond the page.
TEST_F(Imprimante, CaracterePlusLargeQueLaPage) {
  const QString lettre = QStringLiteral("X") + QString(QChar(0x0301)).repeated(200);  // 16,080 twips
  p.setCurrentX(5000);
  p.setCurrentY(1000);
  p.print(lettre + QStringLiteral(", fin"));
  const auto t = e.textes();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, lettre);
  EXPECT_DOUBLE_EQ(t[0].x, 0);
  EXPECT_DOUBLE_EQ(t[0].x2, 21.0 * 567);
  EXPECT_DOUBLE_EQ(t[0].y, 1240);
  EXPECT_EQ(t[1].text, QStringLiteral(", fin"));
  EXPECT_DOUBLE_EQ(t[1].x, 0);
  EXPECT_DOUBLE_EQ(t[1].y, 1480);
}

// What the end of a run says of the characters that came out as empty boxes.
TEST(CasesVides, Phrase) {
  const QString fin_un = QStringLiteral(
      " ; son texte reste dans le fichier. Pour le voir imprimé, installez une police qui le dessine, puis "
      "recommencez l'impression.");
  const QString fin = QStringLiteral(
      " ; leur texte reste dans le fichier. Pour les voir imprimés, installez une police qui les dessine, puis "
      "recommencez l'impression.");
  const QString plusieurs =
      QStringLiteral(" caractères qu'aucune police installée ne dessine sont sortis en cases vides");
  // Built one by one: GCC's -O3 takes an array of aggregates holding vectors for uninitialised.
  const auto phrase = [](qint64 caracteres, std::vector<int> pages, qint64 nombre) {
    EmptyBoxes cases;
    cases.characters = caracteres;
    cases.pages = std::move(pages);
    cases.pageCount = nombre;
    return emptyBoxesSentence(cases);
  };
  EXPECT_EQ(phrase(0, {}, 0), QString());
  EXPECT_EQ(
      phrase(1, {3}, 1),
      QStringLiteral("Un caractère qu'aucune police installée ne dessine est sorti en case vide (page 3 du fichier)") +
          fin_un);
  EXPECT_EQ(phrase(40, {3}, 1), QStringLiteral("40") + plusieurs + QStringLiteral(" (page 3 du fichier)") + fin);
  EXPECT_EQ(phrase(80, {3, 9}, 2),
            QStringLiteral("80") + plusieurs + QStringLiteral(" (pages 3 et 9 du fichier)") + fin);
  EXPECT_EQ(
      phrase(9000, {3, 4, 5, 6, 7}, 6),
      QStringLiteral("9000") + plusieurs + QStringLiteral(" (pages 3, 4, 5, 6, 7 et une autre du fichier)") + fin);
  EXPECT_EQ(
      phrase(9000, {3, 4, 5, 6, 7}, 40),
      QStringLiteral("9000") + plusieurs + QStringLiteral(" (pages 3, 4, 5, 6, 7 et 35 autres du fichier)") + fin);
}

TEST_F(Imprimante, RetourALaLigneDansUnArticle) {
  p.setCurrentX(1134);
  p.setCurrentY(1000);
  p.print(QStringLiteral("ab\r\ncd\r\n\r\nef"), true);
  EXPECT_DOUBLE_EQ(p.currentX(), 160);
  EXPECT_DOUBLE_EQ(p.currentY(), 1720);
  const auto t = e.textes();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_DOUBLE_EQ(t[0].x, 1134);
  EXPECT_DOUBLE_EQ(t[1].x, 0);
  EXPECT_DOUBLE_EQ(t[1].y, 1240);
  EXPECT_EQ(t[2].text, "ef");
  EXPECT_DOUBLE_EQ(t[2].x, 0);
  EXPECT_DOUBLE_EQ(t[2].y, 1720);
  EXPECT_DOUBLE_EQ(p.textHeight(QStringLiteral("a\r\nb")), 480);
  EXPECT_DOUBLE_EQ(p.textWidth(QStringLiteral("abcd\r\nef")), 320);
}

TEST_F(Imprimante, ChangementDePageAutomatique) {
  // Bare lines from 500 twips down, as the coherence report prints them.
  p.setCurrentY(500);
  for (int i = 0; i < 150; ++i) p.print(QStringLiteral("ligne %1").arg(i));
  const double hauteur = p.scaleHeight();
  const int parPage = 1 + static_cast<int>((hauteur - 500 - 240) / 240);  // lines of the first page
  const auto t = e.textes();
  ASSERT_EQ(t.size(), 150u);
  int sauts = 0;
  for (const Item& i : *e.items) {
    if (i.kind == Item::NewPage) {
      ++sauts;
      EXPECT_EQ(i.page, sauts + 1);
    }
  }
  EXPECT_EQ(sauts, 2);
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].text, QStringLiteral("ligne %1").arg(i));
    EXPECT_LE(t[i].y + 240, hauteur);
  }
  EXPECT_EQ(t[parPage - 1].page, 1);
  EXPECT_EQ(t[parPage].page, 2);
  EXPECT_DOUBLE_EQ(t[parPage].y, 0);
  EXPECT_EQ(p.page(), 3);
  // A line that fits exactly stays on its page.
  Enregistreuse f;
  f.imprimante.setCurrentY(hauteur - 240);
  f.imprimante.print(QStringLiteral("juste"));
  EXPECT_EQ(f.textes().at(0).page, 1);
}

TEST_F(Imprimante, Rectangles) {
  const double twips_cm = 567;
  double ligne = 28.5;
  p.box(850, twips_cm * ligne, twips_cm * 19.5, (ligne + 0.6) * twips_cm);
  EXPECT_DOUBLE_EQ(p.currentX(), twips_cm * 19.5);
  EXPECT_DOUBLE_EQ(p.currentY(), (ligne + 0.6) * twips_cm);
  ligne = 1.0;
  p.box(850, twips_cm * ligne, twips_cm * ligne * 19.5, 850);  // corners given bottom up
  ASSERT_EQ(e.items->size(), 2u);
  const Item& pied = e.items->at(0);
  EXPECT_EQ(pied.kind, Item::Box);
  EXPECT_EQ(pied.x, 850);
  EXPECT_EQ(pied.y, 16159.5);
  EXPECT_EQ(pied.x2, 11056.5);
  EXPECT_EQ(pied.y2, (28.5 + 0.6) * 567);  // the same double as the caller's
  EXPECT_NEAR(pied.y2, 16499.7, 1e-9);
  const Item& tete = e.items->at(1);
  EXPECT_EQ(tete.y, 567);
  EXPECT_EQ(tete.y2, 850);
  EXPECT_EQ(tete.x2, 11056.5);
}

TEST_F(Imprimante, PolicesChangeesEnCoursDeLigneEtGardeesAuChangementDePage) {
  p.setFontName(QStringLiteral("Times new roman"));
  p.setCurrentX(850.5);
  p.setCurrentY(2000);
  p.setFontUnderline(true);
  p.print(QStringLiteral("Baptême "), true);
  p.setFontUnderline(false);
  p.setFontBold(true);
  p.print(QStringLiteral("JEAN"), true);
  p.setFontBold(false);
  p.setFontSize(12);
  p.print(QStringLiteral(" fils"));
  p.setFontBold(true);
  p.setFontItalic(true);
  p.newPage();
  p.print(QStringLiteral("pied"));
  p.setCurrentY(p.scaleHeight());
  p.print(QStringLiteral("suite"));  // past the bottom: a page of its own, same font
  const auto t = e.textes();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_TRUE(t[0].font.underline);
  EXPECT_FALSE(t[0].font.bold);
  EXPECT_FALSE(t[1].font.underline);
  EXPECT_TRUE(t[1].font.bold);
  EXPECT_DOUBLE_EQ(t[1].x, 850.5 + 8 * 80);
  EXPECT_DOUBLE_EQ(t[2].x, 850.5 + 12 * 80);
  EXPECT_EQ(t[2].font.size, 12);
  EXPECT_DOUBLE_EQ(t[2].y, 2000);
  for (int i : {3, 4}) {
    EXPECT_EQ(t[i].page, i - 1);
    EXPECT_TRUE(t[i].font.bold);
    EXPECT_TRUE(t[i].font.italic);
    EXPECT_EQ(t[i].font.size, 12);
    EXPECT_EQ(t[i].font.name, "Times new roman");
  }
}

TEST_F(Imprimante, PositionApresNouvellePageEtFinDeDocument) {
  p.setCurrentX(3000);
  p.setCurrentY(9000);
  p.print(QStringLiteral("a"), true);
  p.newPage();
  EXPECT_EQ(p.currentX(), 0);
  EXPECT_EQ(p.currentY(), 0);
  EXPECT_EQ(p.page(), 2);
  p.print(QStringLiteral("b"));
  p.endDoc();
  EXPECT_EQ(p.page(), 1);
  EXPECT_EQ(p.currentY(), 0);
  p.print(QStringLiteral("c"));  // a second document
  p.endDoc();
  ASSERT_EQ(e.items->size(), 6u);
  EXPECT_EQ(e.items->at(1).kind, Item::NewPage);
  EXPECT_EQ(e.items->at(2).page, 2);
  EXPECT_DOUBLE_EQ(e.items->at(2).y, 0);
  EXPECT_EQ(e.items->at(3).kind, Item::EndDoc);
  EXPECT_EQ(e.items->at(4).page, 1);
  EXPECT_EQ(e.items->at(5).kind, Item::EndDoc);
  // Nothing printed: ending the document sends nothing.
  p.endDoc();
  EXPECT_EQ(e.items->size(), 6u);
}

}  // namespace
