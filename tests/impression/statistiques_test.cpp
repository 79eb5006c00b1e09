// Statistics of unions: weekdays (Sunday last), months, years with empty years, first names.
#include <set>

#include "cadre_pages.h"

using impression::Option;

namespace {

void imprime_stats(BancImpression& b, const QString& debut, const QString& fin, Option o = Option::Stats,
                   const QString& npage = "1") {
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kUnions, debut, fin, o, npage)), impression::Issue::Imprime);
}

// The count printed after a label on the same line.
QString apres(const BancImpression& b, const QString& libelle) {
  const auto t = b.textes();
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i].text == libelle) return t[i + 1].text;
  return "<absent>";
}

}  // namespace

TEST(Statistiques, JoursEtMois) {
  BancImpression b;
  // 12/05/1780 a Friday, 14/05/1780 a Sunday, 15/05/1780 a Monday; the bounds count.
  b.mariage("87001 M17800001", "12/05/1780", "A", "Jean", "B", "Marie");
  b.mariage("87001 M17800002", "14/05/1780", "C", "Jean", "D", "Anne");
  b.mariage("87001 P17800003", "15/05/1780", "E", "Paul", "F", "Marie");
  b.mariage("19010 C17800001", "14/06/1780", "G", "Jean", "H", "Rose");  // every commune counts
  b.acte("87001 M17800009", "01/05/1780");                               // outside the range
  b.ecris(ActeEssai("87001 Z17800001", {{"dateacte", "14/05/1780"}, {"notaire", "UN"}}));
  b.lance_programme();
  b.dialogues.attend_message("plusieurs communes", vbNo);
  imprime_stats(b, "12/05/1780", "14/06/1780");
  EXPECT_EQ(b.texte("Quelques statistiques")->page, 1);
  // Each label at its column, never nearer its box's edge than 0.05 cm (Samedi and Dimanche).
  const struct {
    const char* jour;
    const char* nombre;
    double x;
  } jours[] = {{"Lundi", " 1", 11 * 80.0},    {"Mardi", " 0", 27 * 80.0},    {"Mercredi", " 1", 43 * 80.0},
               {"Jeudi", " 0", 62 * 80.0},    {"Vendredi", " 1", 77 * 80.0}, {"Samedi", " 0", 13.45 * cm},
               {"Dimanche", " 1", 15.85 * cm}};
  for (const auto& j : jours) {
    EXPECT_EQ(apres(b, j.jour), j.nombre) << j.jour;
    EXPECT_DOUBLE_EQ(b.texte(j.jour)->x, j.x) << j.jour;
  }
  // Months.
  EXPECT_EQ(apres(b, "Mai"), " 3");
  EXPECT_EQ(apres(b, "Juin"), " 1");
  EXPECT_EQ(apres(b, "Janvier"), " 0");
  EXPECT_EQ(apres(b, S("Décembre")), " 0");
  // Headings and lines (the weekday and month lines go one line below their position: Tab(12)
  // lies left of the 2 cm margin in the 10-point font).
  EXPECT_DOUBLE_EQ(b.texte("Quelques statistiques")->y, 2.0 * cm);
  EXPECT_DOUBLE_EQ(b.texte("Quelques statistiques")->font.size, 16);
  EXPECT_DOUBLE_EQ(b.texte("Actes par jour de semaine")->y, 2.8 * cm);
  EXPECT_DOUBLE_EQ(b.texte("Lundi")->y, 3.3 * cm + 240);
  EXPECT_DOUBLE_EQ(b.texte("Actes par mois")->y, 4.5 * cm);
  EXPECT_DOUBLE_EQ(b.texte("Janvier")->y, 5.0 * cm + 240);
  EXPECT_DOUBLE_EQ(b.texte("Juillet")->y, 5.4 * cm + 240);
  EXPECT_DOUBLE_EQ(b.texte(S("Actes par année"))->y, 6.6 * cm);
  // Boxes: seven for the weekdays, six for the months, at page positions.
  const auto c = b.cadres(1);
  ASSERT_GE(c.size(), 14u);
  const double jours_bords[] = {1.5, 3.7, 5.9, 8.6, 10.8, 13.4, 15.8, 19.0};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(c[1 + i].x, jours_bords[i] * cm, 1e-6);
    EXPECT_NEAR(c[1 + i].x2, jours_bords[i + 1] * cm, 1e-6);
    EXPECT_NEAR(c[1 + i].y, 3.5 * cm, 1e-6);
    EXPECT_NEAR(c[1 + i].y2, 4.3 * cm, 1e-6);
  }
  const double mois_bords[] = {1.5, 4.0, 6.7, 10.0, 13.0, 16.0, 19.0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(c[8 + i].x, mois_bords[i] * cm, 1e-6);
    EXPECT_NEAR(c[8 + i].y, 5.3 * cm, 1e-6);
    EXPECT_NEAR(c[8 + i].y2, 6.3 * cm, 1e-6);
  }
}

TEST(Statistiques, AnneesAvecAnneesVides) {
  BancImpression b;
  int n = 0;
  for (int a : {1780, 1781, 1781, 1785, 1789})
    b.mariage(QStringLiteral("87001 M%1%2").arg(a).arg(++n, 4, 10, QChar('0')), QStringLiteral("10/06/%1").arg(a), "N",
              "Jean", "M", "Marie");
  imprime_stats(b, "10/06/1780", "10/06/1789");
  // Ten years: seven on the first line, three on the second, each with its count; a label at its
  // column, never nearer its box's edge than 0.05 cm.
  const double bords[] = {1.5, 4, 6.5, 9, 11.5, 14, 16.5};
  const int tabs[] = {12, 30, 47, 65, 82, 100, 118};
  const int tabs_nombre[] = {20, 38, 55, 73, 90, 108, 126};
  const int nombres[] = {1, 2, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 10; ++i) {
    const Item* an = b.texte(QStringLiteral("  %1").arg(1780 + i));
    ASSERT_NE(an, nullptr) << i;
    EXPECT_DOUBLE_EQ(an->x, std::max((tabs[i % 7] - 1) * 80.0, (bords[i % 7] + 0.05) * cm)) << i;
    EXPECT_EQ(apres(b, an->text), QStringLiteral(" %1").arg(nombres[i])) << i;
  }
  const Item* premier = b.texte("  1780");
  const Item* huitieme = b.texte("  1787");
  EXPECT_DOUBLE_EQ(premier->y, 7.4 * cm + 240);
  EXPECT_DOUBLE_EQ(huitieme->y, 7.8 * cm + 240);
  for (int i = 0; i < 7; ++i) {
    const auto t = b.textes();
    for (size_t k = 0; k + 1 < t.size(); ++k)
      if (t[k].text == QStringLiteral("  %1").arg(1780 + i)) {
        EXPECT_DOUBLE_EQ(t[k + 1].x, (tabs_nombre[i] - 1) * 80.0);
      }
  }
  // Year boxes from 7.5 cm to the last line + 0.8; the scratch rows are gone.
  std::vector<Item> annees;
  for (const Item& c : b.cadres())
    if (std::abs(c.y - 7.5 * cm) < 1e-6) annees.push_back(c);
  ASSERT_EQ(annees.size(), 7u);
  EXPECT_NEAR(annees[0].y2, (7.8 + 0.8) * cm, 1e-6);
  EXPECT_NEAR(annees[6].x2, 19 * cm, 1e-6);
  EXPECT_EQ(b.compte("SELECT Count(*) FROM transactes"), 0);
}

TEST(Statistiques, PrenomsDesEpouxEtEpouses) {
  BancImpression b;
  const char* prenoms[] = {"Jean", "Jean", "Jean", "Pierre", "Pierre", "Léonard", "Jean-Baptiste-Marie", "Paul"};
  int n = 0;
  for (const char* p : prenoms) {
    ++n;
    b.mariage(QStringLiteral("87001 M1780%1").arg(n, 4, 10, QChar('0')), "12/05/1780", "N", S(p), "M",
              n % 2 ? "Marie" : "Anne");
  }
  imprime_stats(b, "12/05/1780", "12/05/1780");
  const Item* epoux = b.texte(S("Répartition des prénoms des époux"));
  const Item* epouses = b.texte(S("Répartition des prénoms des épouses"));
  ASSERT_NE(epoux, nullptr);
  ASSERT_NE(epouses, nullptr);
  EXPECT_DOUBLE_EQ(epoux->x, 34 * 96.0);
  EXPECT_DOUBLE_EQ(epoux->font.size, 12);
  // Most frequent first; cut at 15 characters; five a line.
  const auto t = b.textes();
  QStringList cellules;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].y > epoux->y && t[i].y < epouses->y && t[i].font.size == 10) cellules << t[i].text;
  ASSERT_GE(cellules.size(), 10);
  EXPECT_EQ(cellules.mid(0, 4), QStringList({"Jean", " 3", "Pierre", " 2"}));
  EXPECT_TRUE(cellules.contains("Jean-Baptiste-M"));
  EXPECT_EQ(apres(b, "Marie"), " 4");
  EXPECT_EQ(apres(b, "Anne"), " 4");
  for (const Item& i : t)
    if (i.text == "Jean") {
      EXPECT_DOUBLE_EQ(i.x, 11 * 80.0);
    }
  // Five first-name boxes under each heading.
  int boites = 0;
  for (const Item& c : b.cadres())
    if (std::abs(c.x - 12 * cm) < 1e-6 && std::abs(c.x2 - 15.5 * cm) < 1e-6) ++boites;
  EXPECT_EQ(boites, 2);
  // The footer of the last statistics page.
  EXPECT_EQ(b.pieds().back().second, "1");
}

TEST(Statistiques, SansUnionDansLaPeriodeEtAutresCategories) {
  {
    BancImpression b;
    b.mariage("87001 M17800001", "12/05/1780", "A", "Jean", "B", "Marie");
    imprime_stats(b, "01/01/1790", "31/12/1790");
    EXPECT_EQ(b.texte("Actes par mois"), nullptr);
    EXPECT_DOUBLE_EQ(b.texte(S("Actes par année"))->y, 4.5 * cm);
    EXPECT_EQ(apres(b, "Dimanche"), " 0");
    // Each first-name table: its heading over one empty row of boxes 0.5 cm high.
    int vides = 0;
    for (const Item& c : b.cadres())
      if (std::abs(c.x - 1.5 * cm) < 1e-6 && std::abs(c.x2 - 5 * cm) < 1e-6 && std::abs(c.y2 - c.y - 0.5 * cm) < 1e-6)
        ++vides;
    EXPECT_EQ(vides, 2);
  }
  {
    BancImpression b;
    b.mariage("87001 M17800001", "12/05/1780", "A", "Jean", "B", "Marie");
    b.acte("87001 B17800001", "12/05/1780");
    b.personne("87001 B17800001", domaine::enfant, "V", "L");
    ASSERT_EQ(b.imprime(BancImpression::choix(impression::kBaptemes, "12/05/1780", "12/05/1780", Option::Stats)),
              impression::Issue::Imprime);
    EXPECT_TRUE(b.textes().empty());
    ASSERT_EQ(b.imprime(BancImpression::choix(impression::kToutes, "12/05/1780", "12/05/1780", Option::Totale)),
              impression::Issue::Imprime);
    EXPECT_EQ(b.texte("Quelques statistiques"), nullptr);
  }
}

// Tables longer than a page: each goes on below the header of the next sheet, its boxes closed on
// every page; every sheet framed and numbered; no name nor year lost or printed twice.
TEST(Statistiques, TableauxSurPlusieursPages) {
  BancImpression b;
  unions_nombreuses(b, 400, 1500, 300);
  imprime_stats(b, "01/01/1500", "31/12/1799", Option::Stats, "5");
  EXPECT_GE(b.pages(), 4);
  EXPECT_EQ(defauts_de_cadre(traces(*b.items), b.pages(), 5), QStringList());
  int annees = 0, prenoms = 0;
  for (const Item& i : b.textes()) {
    annees += i.text.startsWith(QStringLiteral("  1")) && i.text.size() == 6;
    for (const char* debut : {"Jean-Baptiste-M", "Léonard ", "Zoe\u0308 ", "Ève-Angélique ", "Pierre ", "Marie "})
      prenoms += i.text.startsWith(S(debut));
  }
  EXPECT_EQ(annees, 300);
  EXPECT_EQ(prenoms, 800);
  // A table goes on right below the header of the next sheet.
  ASSERT_EQ(b.pieds().size(), static_cast<size_t>(b.pages()));
  for (int page = 2; page <= b.pages(); ++page) {
    double haut = 1e9;
    for (const Item& c : b.cadres(page))
      if (c.y > cm + 1 && c.y < 28 * cm) haut = std::min(haut, c.y);
    EXPECT_LT(haut, 4 * cm) << page;
  }
}

// Whatever the title, the header's text stays in its box, the box growing with the lines it
// takes, and the statistics below it.
TEST(Statistiques, EnTeteDansSonCadre) {
  const struct {
    QString titre;
    int lignes;  // of the header; 0: several
  } cas[] = {
      {QString(), 1},
      {QStringLiteral("Aixe : Unions 1780-1790"), 1},
      {QString(110, QLatin1Char('t')), 2},  // one word: broken at the box
      {QStringLiteral("Paroisse de Saint-Martin ").repeated(24), 0},
      {QStringLiteral("Famille \U0001F468\u200D\U0001F469\u200D\U0001F467 ").repeated(12), 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.titre.left(30)));
    BancImpression b;
    unions_nombreuses(b, 60, 1700, 60);
    auto choix = BancImpression::choix(impression::kUnions, "01/01/1700", "31/12/1759", Option::Stats);
    choix.titre = c.titre;
    ASSERT_EQ(b.imprime(choix), impression::Issue::Imprime);
    EXPECT_EQ(defauts_de_cadre(traces(*b.items), b.pages(), 1), QStringList());
    std::set<double> hauteurs;
    for (const Item& i : b.textes())
      if (i.page == 1 && i.font.italic && i.y < 20 * cm) hauteurs.insert(i.y);
    const int lignes = static_cast<int>(hauteurs.size());
    if (c.lignes > 0)
      EXPECT_EQ(lignes, c.lignes);
    else
      EXPECT_GT(lignes, 2);
    EXPECT_NEAR(b.cadres(1).front().y2, 850 + (lignes - 1) * 288.0, 1e-6);
    EXPECT_NEAR(b.texte("Quelques statistiques")->y, 2 * cm + (lignes - 1) * 288.0, 1e-6);
  }
}
