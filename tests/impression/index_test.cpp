// The alphabetical index: particle rule, rows built in transindividus, texts and pages printed.
#include <algorithm>

#include "banc_impression.h"
#include "impression/index_alphabetique.h"
#include "libelle/etat_composition.h"
#include "libelle/page_imprimee.h"
#include "plateforme/donnees/recordset.h"

using impression::Option;

TEST(Index, RegleDeLaParticule) {
  const std::pair<const char*, const char*> cas[] = {
      {"de la Tour", "Tour (de la)"},
      {"De La Tour", "Tour (De La)"},
      {"du Puy", "Puy (du)"},
      {"De Lage", "Lage (De)"},
      {"Delage", "Delage"},
      {"d'Orme", "d'Orme"},
      {"des Champs", "des Champs"},
      {"le Blanc", "le Blanc"},
      {" de Lage", " de Lage"},
      {"de ", " (de)"},
      {"", ""},
  };
  for (const auto& [nom, attendu] : cas) EXPECT_EQ(impression::regle_particule(S(nom)), S(attendu)) << nom;
  EXPECT_TRUE(impression::regle_particule(Value()).isNull());
}

namespace {

struct Ligne {
  QString ref, Nom, Prenom, surnom, libredom, librenais, libredcd, libreori, comment, defunt, datenais;
};

std::vector<Ligne> lignes(Database& brouillon) {
  // The scratch table goes with the run: read it from the index phase's own base.
  std::vector<Ligne> l;
  auto q = brouillon.openQuery("SELECT * FROM transindividus ORDER BY ref");
  for (; !q->eof(); q->moveNext()) {
    auto t = [&](const char* c) {
      const Value v = q->field(QString::fromLatin1(c));
      return v.isNull() ? QStringLiteral("<null>") : v.toString();
    };
    l.push_back({t("ref"), t("Nom"), t("Prenom"), t("surnom"), t("libredom"), t("librenais"), t("libredcd"),
                 t("libreori"), t("comment"), t("defunt"), t("datenais")});
  }
  return l;
}

// The rows as the index phase leaves them, before the end of the run empties the table.
std::vector<Ligne> construit(BancImpression& b, const QString& categorie) {
  b.lance_programme();
  b.m.ouvre_recordsets();
  std::vector<Ligne> resultat;
  b.app.action([&] {
    auto r = std::make_unique<RecordingBackend>();
    Printer p("essai", std::move(r));
    impression::Contexte x{b.m,
                           p,
                           b.m.etat<libelle::EtatImpression>(),
                           b.m.etat<libelle::EtatComposition>(),
                           BancImpression::choix(categorie, "01/01/1700", "31/12/1800"),
                           impression::categorie(categorie),
                           {},
                           {},
                           {}};
    x.c.code_commune_courante = "87001";
    x.actes = b.m.base_en_cours->openQuery("SELECT * FROM actes ORDER BY CDate(dateacte), numero");
    impression::prepare_index(x);
    resultat = lignes(x.tables_de_brouillon());
    // Out of the user's base.
    EXPECT_EQ(b.compte("SELECT Count(*) FROM transindividus"), 0);
  });
  return resultat;
}

}  // namespace

TEST(Index, LignesDesConjoints) {
  BancImpression b;
  b.mariage("87001 M17800001", "12/05/1780", "de la Tour", "Pierre", "du Puy", "Anne");
  b.acte("87001 M17800002", "13/05/1780");  // a bride without groom
  b.personne("87001 M17800002", domaine::epouse, "Blanc", "Rose");
  b.personne("87001 M17800002", domaine::role_temoin(1), "Témoin", "Jacques");  // a witness gives no row
  const auto l = construit(b, impression::kUnions);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].ref, "87001 M178000015");
  EXPECT_EQ(l[0].Nom, "Tour (de la)");
  EXPECT_EQ(l[0].surnom, "du Puy");  // the bride's name as stored
  EXPECT_EQ(l[0].libredom, "Anne");
  EXPECT_EQ(l[0].datenais, "12/05/1780");
  EXPECT_EQ(l[1].Nom, "Puy (du)");
  EXPECT_EQ(l[1].surnom, "Tour (de la)");  // the groom's name after the rule
  EXPECT_EQ(l[1].libredom, "Pierre");
  EXPECT_EQ(l[2].ref, "87001 M178000026");
  EXPECT_EQ(l[2].surnom, "");
  EXPECT_EQ(l[2].libredom, "");
}

// A spouse's name longer than the scratch column that receives it (50 characters) is cut to the
// column, not a failed run, and between whole characters: a letter keeps its marks, an emoji is
// whole or left out. A character longer than the column by itself (a letter under 60 marks) is cut
// inside: its letter stays, with the marks that fit, and never half of a surrogate pair.
TEST(Index, NomPlusLongQueSaColonne) {
  const QString a49(49, QLatin1Char('A'));
  auto aigus = [](int n) { return QString(QChar(0x0301)).repeated(n); };
  const struct {
    QString nom, coupe;
  } cas[] = {
      {QString(80, QLatin1Char('L')), QString(50, QLatin1Char('L'))},
      {a49 + QStringLiteral("\U0001F600"), a49},
      {a49 + QStringLiteral("e\u0301"), a49},
      {a49.left(48) + QStringLiteral("e\u0301x"), a49.left(48) + QStringLiteral("e\u0301")},
      {a49 + QStringLiteral("B"), a49 + QStringLiteral("B")},
      {QStringLiteral("e") + aigus(60), QStringLiteral("e") + aigus(49)},
      {QStringLiteral("\U0001D400") + aigus(60), QStringLiteral("\U0001D400") + aigus(48)},
      {QStringLiteral("e") + aigus(48) + QStringLiteral("\U0001D165"), QStringLiteral("e") + aigus(48)},
  };
  for (const auto& c : cas) {
    BancImpression b;
    b.mariage("87001 M17800001", "12/05/1780", c.nom, "Pierre", "Blanc", "Anne");
    const auto l = construit(b, impression::kUnions);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Nom, c.nom);
    EXPECT_EQ(l[1].surnom, c.coupe) << qPrintable(c.nom);
  }
}

TEST(Index, LignesDesNaissancesEtDesDeces) {
  BancImpression b;
  b.acte("87001 B17800001", "01/03/1780");
  b.personne("87001 B17800001", domaine::enfant, "Vidal", "Louis");
  b.personne("87001 B17800001", domaine::mere_enfant, "Roux", Value());  // mother with a Null first name, no father
  b.acte("87001 S17800001", "02/03/1780");
  b.personne("87001 S17800001", domaine::decede, "de Lage", "Jean");
  b.personne("87001 S17800001", domaine::pere_decede, "de Lage", "Léonard");
  b.personne("87001 S17800001", domaine::conjoint_decede, "Martin", "Marie", "O");
  b.acte("87001 S17800002", "03/03/1780");
  b.personne("87001 S17800002", domaine::decede, "Blanc", "Paul");
  b.personne("87001 S17800002", domaine::conjoint_decede, "Noir", "Rose", "");
  b.acte("87001 S17800003", "04/03/1780");  // no spouse
  b.personne("87001 S17800003", domaine::decede, "Gris", "Luc");
  const auto l = construit(b, impression::kBaptemesSepultures);
  ASSERT_EQ(l.size(), 4u);
  const Ligne& n = l[0];
  EXPECT_EQ(n.ref, "87001 B178000013");
  EXPECT_EQ(n.surnom, "");
  EXPECT_EQ(n.libredom, "");
  EXPECT_EQ(n.librenais, "Roux");
  EXPECT_EQ(n.libredcd, "<null>");
  EXPECT_EQ(l[1].Nom, "Lage (de)");
  EXPECT_EQ(l[1].surnom, "de Lage");  // relatives as stored
  EXPECT_EQ(l[1].libredom, S("Léonard"));
  EXPECT_EQ(l[1].libreori, "Martin");
  EXPECT_EQ(l[1].comment, "Marie");
  EXPECT_EQ(l[1].defunt, "O");
  EXPECT_EQ(l[2].defunt, "N");
  EXPECT_EQ(l[3].libreori, "");
  EXPECT_EQ(l[3].comment, "");
  EXPECT_EQ(l[3].defunt, "N");
}

// More acts than the index reads at a time: every spouse of every act has its row, once.
TEST(Index, PlusDActesQuUnLot) {
  BancImpression b;
  const int n = 2100;
  b.base->runAtomically([&] {
    for (int i = 1; i <= n; ++i) {
      const QString clef = QStringLiteral("87001 M1780%1").arg(i, 4, 10, QLatin1Char('0'));
      b.mariage(clef,
                QStringLiteral("%1/%2/1780")
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                QStringLiteral("Epoux%1").arg(i), "Jean", QStringLiteral("Epouse%1").arg(i), "Marie");
    }
  });
  const auto l = construit(b, impression::kUnions);
  ASSERT_EQ(l.size(), 2u * n);
  for (int i = 1; i <= n; ++i) {
    const QString clef = QStringLiteral("87001 M1780%1").arg(i, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(l[2 * (i - 1)].ref, clef + "5");
    EXPECT_EQ(l[2 * (i - 1) + 1].ref, clef + "6");
  }
}

namespace {
// A scratch row read back as the printing reads it.
impression::TexteIndex texte(BancImpression& b, const QString& ref, const Colonnes& champs) {
  Colonnes c = {{"ref", ref}, {"codacte", ref.left(15)}};
  c.insert(c.end(), champs.begin(), champs.end());
  b.insere("transindividus", c);
  auto q = b.base->openQuery("SELECT * FROM transindividus WHERE ref = ?", {ref});
  return impression::texte_index(*q);
}
}  // namespace

TEST(Index, TextesDesLignes) {
  BancImpression b;
  const QString longs = QString(30, 'X');
  const struct {
    const char* ref;
    Colonnes champs;
    const char *nom, *relations;
  } cas[] = {
      // Unions: whole, however long.
      {"87001 M178000015",
       {{"Nom", longs + longs}, {"Prenom", "Jean"}, {"surnom", "Dupuy"}, {"libredom", "Anne"}},
       "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX Jean",
       "Dupuy Anne"},
      // Births: father's first name, mother's name and first name; cut at 40.
      {"87001 B178000013",
       {{"Nom", "Vidal"}, {"Prenom", "Louis"}, {"libredom", "Jean"}, {"librenais", "Roux"}, {"libredcd", "Marie"}},
       "Vidal Louis",
       "Jean et Roux Marie"},
      {"87001 B178000023",
       {{"Nom", "Vidal"}, {"Prenom", "Paul"}, {"libredom", "Jean"}, {"librenais", "Roux"}},
       "Vidal Paul",
       "Jean Roux "},
      {"87001 N178000033",
       {{"Nom", "Vidal"}, {"Prenom", "Luc"}, {"librenais", "Roux"}, {"libredcd", "Marie"}},
       "Vidal Luc",
       "Roux Marie"},
      {"87001 N178000043",
       {{"Nom", longs + longs}, {"Prenom", "Luc"}, {"libredom", longs}, {"librenais", longs}, {"libredcd", "M"}},
       "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
       "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX et XXXXXX"},
      // Deaths: spouse first, else mother, else father's first name; 37 + "...".
      {"87001 S178000014",
       {{"Nom", "Gris"},
        {"Prenom", "Luc"},
        {"libreori", "Martin"},
        {"comment", "Marie"},
        {"defunt", "O"},
        {"libredom", "Jean"},
        {"librenais", "Roux"},
        {"libredcd", "Rose"}},
       "Gris Luc",
       "v. Marie Martin"},
      {"87001 S178000024",
       {{"Nom", "Gris"}, {"Prenom", "Léa"}, {"libreori", "Martin"}, {"defunt", "N"}},
       "Gris Léa",
       "ep. Martin"},
      {"87001 D178000034",
       {{"Nom", "Gris"}, {"Prenom", "Jo"}, {"libredom", "Jean"}, {"librenais", "Roux"}, {"libredcd", "Rose"}},
       "Gris Jo",
       "f. Jean-Rose Roux"},
      {"87001 D178000044",
       {{"Nom", "Gris"}, {"Prenom", "Al"}, {"librenais", "Roux"}, {"libredcd", "Rose"}},
       "Gris Al",
       "f. Rose Roux"},
      {"87001 D178000054", {{"Nom", "Gris"}, {"Prenom", "Ed"}, {"libredom", "Jean"}}, "Gris Ed", "f. Jean"},
      {"87001 D178000064", {{"Nom", "Gris"}, {"Prenom", "Ed"}}, "Gris Ed", ""},
  };
  for (const auto& c : cas) {
    const impression::TexteIndex t = texte(b, c.ref, c.champs);
    EXPECT_TRUE(t.imprime) << c.ref;
    EXPECT_EQ(t.nom, S(c.nom)) << c.ref;
    EXPECT_EQ(t.relations, S(c.relations)) << c.ref;
    EXPECT_EQ(t.type, QString(c.ref).mid(6, 1));
  }
  // A relatives text of 37 characters prints whole; of 38, as 37 and "...".
  const QString y33(33, 'y');
  EXPECT_EQ(
      texte(b, "87001 D178000074", {{"Nom", "Gris"}, {"Prenom", "A"}, {"libreori", y33}, {"defunt", "N"}}).relations,
      "ep. " + y33);
  EXPECT_EQ(texte(b, "87001 D178000084", {{"Nom", "Gris"}, {"Prenom", "B"}, {"libreori", y33 + "y"}, {"defunt", "N"}})
                .relations,
            "ep. " + y33 + "...");
  EXPECT_FALSE(texte(b, "87001 Z178000015", {{"Nom", "Z"}}).imprime);
}

namespace {
// n marriages of Aixe whose grooms sort as G000 .. and brides as B000 ...
void mariages(BancImpression& b, int n, const QString& commune = "87001") {
  for (int i = 0; i < n; ++i) {
    const QString clef = commune + QStringLiteral(" M1780") + QString::number(i + 1).rightJustified(4, '0');
    b.mariage(clef, "12/05/1780", QStringLiteral("G%1").arg(i, 3, 10, QChar('0')), "Jean",
              QStringLiteral("B%1").arg(i, 3, 10, QChar('0')), "Anne");
  }
}
}  // namespace

// One commune: title page and legend, headings, rows by name, as many a page as stay above the footer.
TEST(Index, PagesDUneCommune) {
  BancImpression b;
  mariages(b, 32);  // 64 rows: 61 on the first page, 3 on the second
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "12/05/1780", Option::Alpha)),
            impression::Issue::Imprime);
  // Title page (page 1) at 48 points, legend at 8.
  const Item* liste = b.texte("LISTE");
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->page, 1);
  EXPECT_DOUBLE_EQ(liste->x, 12 * 384);
  EXPECT_DOUBLE_EQ(liste->y, 11 * cm);
  EXPECT_DOUBLE_EQ(b.texte("ALPHABETIQUE")->x, 6 * 384);
  EXPECT_DOUBLE_EQ(b.texte("DES CONJOINTS")->x, 6 * 384);
  EXPECT_DOUBLE_EQ(b.texte("DES CONJOINTS")->y, 15 * cm);
  EXPECT_EQ(b.texte(S("   Abréviations des communes")), nullptr);
  const Item* types = b.texte(S("   Types d'actes"));
  ASSERT_NE(types, nullptr);
  EXPECT_TRUE(types->font.bold);
  EXPECT_DOUBLE_EQ(types->y, 25.6 * cm);
  const double hauteurs[] = {26.4, 26.9, 27.4, 27.9, 28.4};
  int k = 0;
  for (const Item& i : b.textes())
    if (i.page == 1 && i.font.size == 8) {
      ASSERT_LT(k, 5);
      EXPECT_NEAR(i.y, hauteurs[k++] * cm, 1e-6);
      EXPECT_DOUBLE_EQ(i.x, 2 * cm);
    }
  EXPECT_EQ(k, 5);
  EXPECT_TRUE(b.textes_page(2).isEmpty());
  // First index page: number Npage + 2; headings at 2 cm.
  const auto pieds = b.pieds();
  ASSERT_EQ(pieds.size(), 2u);
  EXPECT_EQ(pieds[0], std::make_pair(3, QStringLiteral("3")));
  EXPECT_EQ(pieds[1], std::make_pair(4, QStringLiteral("4")));
  const Item* h1 = b.texte(S("Nom prénom époux/épouse"));
  ASSERT_NE(h1, nullptr);
  EXPECT_DOUBLE_EQ(h1->x, 11 * 80);
  EXPECT_DOUBLE_EQ(h1->y, 2 * cm);
  EXPECT_DOUBLE_EQ(b.texte(S("Nom prénom conjoint"))->x, 67 * 80);
  EXPECT_DOUBLE_EQ(b.texte("Date acte")->x, 122 * 80);
  EXPECT_DOUBLE_EQ(b.texte("Acte")->x, 132 * 80);
  // Rows sorted by name: brides B000.. then grooms G000..
  std::vector<Item> noms;
  for (const Item& i : b.textes())
    if (i.x == 880 && (i.text.startsWith('B') || i.text.startsWith('G'))) noms.push_back(i);
  ASSERT_EQ(noms.size(), 64u);
  EXPECT_EQ(noms[0].text, "B000 Anne");
  EXPECT_EQ(noms[31].text, "B031 Anne");
  EXPECT_EQ(noms[32].text, "G000 Jean");
  // The rows follow one another by the font's line (240 twips here, taller than the 0.4 cm the
  // counter adds): the 62nd would reach the footer, so it opens the next page.
  for (int i = 0; i < 61; ++i) EXPECT_EQ(noms[i].page, 3) << i;
  for (int i = 61; i < 64; ++i) EXPECT_EQ(noms[i].page, 4) << i;
  // The first page's rows follow the headings line; a later page starts at 2.6 cm.
  EXPECT_DOUBLE_EQ(noms[0].y, 2 * cm + 240);
  EXPECT_DOUBLE_EQ(noms[1].y, 2 * cm + 480);
  EXPECT_DOUBLE_EQ(noms[61].y, 2.6 * cm);
  EXPECT_EQ(b.textes_page(4).mid(3, 4),
            QStringList({S("Nom prénom époux/épouse"), S("Nom prénom conjoint"), "Date acte", "Acte"}));
  // Relatives, date and type of a row.
  const Item* rel = b.texte("G000 Jean");
  ASSERT_NE(rel, nullptr);
  const QStringList page3 = b.textes_page(3);
  const int i = page3.indexOf("B000 Anne");
  EXPECT_EQ(page3.mid(i, 4), QStringList({"B000 Anne", "G000 Jean", "12/05/1780", "M"}));
  for (const Item& it : b.textes())
    if (it.text == "12/05/1780") {
      EXPECT_DOUBLE_EQ(it.x, 122 * 80);
    }
}

// A name wider than its whole line from the names' column (the index's margin) but not than the
// page: it is not set at the right edge, left of the margin; it starts at its column and is broken at
// the edge, as a long name is in the acts, the rest on the next line. Every row's text stays between
// the margin and the edge, and the name reads whole.
TEST(Index, NomPlusLargeQueSaLigne) {
  BancImpression b;
  const QString nom = QString(130, 'L');  // "L... Jean": 135 characters, 10,800 twips
  b.mariage("87001 M17800001", "12/05/1780", nom, "Jean", "B", "Anne");
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "12/05/1780", Option::Alpha)),
            impression::Issue::Imprime);
  const double marge = 11 * 80, droite = 20 * cm;
  QString lu;
  for (const Item& i : b.textes()) {
    if (i.page < 3) continue;
    EXPECT_GE(i.x, marge - 1e-6) << qPrintable(i.text);
    EXPECT_LE(i.x + i.text.size() * 0.4 * i.font.size * 20, droite + 0.5) << qPrintable(i.text);
    lu += i.text;
  }
  EXPECT_TRUE(lu.contains(nom + QStringLiteral(" Jean"))) << qPrintable(lu);
  const Item* debut = b.texte(nom);
  ASSERT_NE(debut, nullptr);
  EXPECT_DOUBLE_EQ(debut->x, marge);
}

// Several communes: abbreviations on the title page, the last column with the commune's abbreviation.
TEST(Index, PlusieursCommunes) {
  BancImpression b;
  b.base->execute("UPDATE commune SET ajout = 'AIX' WHERE code = '87001'");
  b.base->execute("UPDATE commune SET ajout = 'ARG' WHERE code = '19010'");
  mariages(b, 1);
  mariages(b, 1, "19010");
  b.mariage("23001 M17800001", "12/05/1780", "Zed", "Jo", "Yod", "Al");  // a commune without abbreviation
  b.lance_programme();
  b.dialogues.attend_message("plusieurs communes", vbNo);
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "12/05/1780", Option::Alpha)),
            impression::Issue::Imprime);
  const QString aixe = b.m.base_en_cours->scalar("SELECT libelle FROM commune WHERE code = '87001'").toString();
  const QString argentat = b.m.base_en_cours->scalar("SELECT libelle FROM commune WHERE code = '19010'").toString();
  const Item* titre = b.texte(S("   Abréviations des communes"));
  ASSERT_NE(titre, nullptr);
  EXPECT_DOUBLE_EQ(titre->y, 23 * cm);
  EXPECT_DOUBLE_EQ(titre->font.size, 12);
  const Item* bloc = b.texte(QStringLiteral("ARG = ") + argentat + QStringLiteral(" ** AIX = ") + aixe);
  ASSERT_NE(bloc, nullptr);
  EXPECT_DOUBLE_EQ(bloc->y, 23.8 * cm);
  EXPECT_DOUBLE_EQ(bloc->font.size, 8);
  ASSERT_NE(b.texte("Date acte-type-paroisse"), nullptr) << qPrintable(b.textes_page(3).join('|'));
  EXPECT_DOUBLE_EQ(b.texte("Date acte-type-paroisse")->x, 116 * 80);
  EXPECT_NE(b.texte("12/05/1780 M-AIX"), nullptr);
  EXPECT_NE(b.texte("12/05/1780 M-ARG"), nullptr);
  const Item* sans = b.texte("12/05/1780 M-");
  ASSERT_NE(sans, nullptr);
  EXPECT_DOUBLE_EQ(sans->x, 118 * 80);
}

TEST(Index, BlocDAbreviationsLong) {
  BancImpression b;
  QStringList codes;
  auto q = b.base->openQuery("SELECT code FROM commune WHERE codedep = '87' ORDER BY code");
  for (int i = 0; i < 12 && !q->eof(); ++i, q->moveNext()) codes << q->text("code");
  q->close();
  for (const QString& c : codes) {
    b.base->execute("UPDATE commune SET ajout = ?, libelle = ? WHERE code = ?", {"C" + c, "Commune " + c, c});
    b.mariage(c + " M17800001", "12/05/1780", "A", "B", "C", "D");
  }
  b.lance_programme();
  b.dialogues.attend_message("plusieurs communes", vbNo);
  b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "12/05/1780", Option::Alpha));
  // Each entry "C87xxx = Commune 87xxx" is 22 characters, 26 with " ** ": a line is cut past 100.
  QStringList lignes;
  for (const Item& i : b.textes())
    if (i.font.size == 8 && i.page == 1 && i.y < 25 * cm) lignes << i.text;
  ASSERT_GE(lignes.size(), 3);
  EXPECT_EQ(lignes[0].size(), 22 + 4 * 26);
  EXPECT_TRUE(lignes[1].startsWith(QString(28, ' ') + "C")) << lignes[1].toStdString();
}

// A publication whose acts give no index row: the index page, opened with its header, closes with
// its footer, and every sheet after it keeps its number.
TEST(Index, SansLigneLaPageGardeSonPied) {
  BancImpression b;
  b.acte("87001 M17800001", "12/05/1780");  // no spouse
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "12/05/1780", Option::Totale)),
            impression::Issue::Imprime);
  const auto pieds = b.pieds();
  ASSERT_GE(pieds.size(), 3u);  // acts, index, statistics
  for (const auto& [page, numero] : pieds) EXPECT_EQ(numero.toInt(), page) << page;
  for (const Item& c : b.cadres())
    if (c.y == cm) {
      EXPECT_TRUE(std::any_of(pieds.begin(), pieds.end(), [&](const auto& p) { return p.first == c.page; })) << c.page;
    }
}
