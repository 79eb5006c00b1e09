// Acts composed in printing mode: page decision, fonts and positions; one page through the PDF printer.
#include <gtest/gtest.h>

#include "base_essai.h"
#include "commun/lecteurs_pdf.h"
#include "libelle/page_imprimee.h"
#include "plateforme/imprimante/printer.h"

using namespace libelle;
using Item = RecordingBackend::Item;

namespace {

// Writes small acts into a temporary base, composes them towards a printer and checks what reaches
// the page. Some tests give the Printer a recording backend and keep a handle on its items, to
// compare texts, positions, fonts and page breaks afterwards; the others write a PDF and read its
// text back. The starting line and, where needed, the title and page number are set on the
// composer's printing state before compose, since they decide where the act lands and whether it
// breaks.
constexpr double cm = 567;

// The early return leaves out the witnesses as well as the wife, which gives the shortest act: the
// heading and the husband's line.
void union_simple(BaseEssai& b, const QString& clef, bool epouse) {
  b.acte(clef, {{"dateacte", "12/05/1850"}, {"datecomp", "Dimanche 12 Mai 1850"}, {"photo", "00042"}});
  b.personne(clef, domaine::epoux, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}});
  if (!epouse) return;
  b.personne(clef, domaine::epouse, {{"prenom", "Anne"}, {"nom", "Y"}, {"sexe", "F"}});
  b.personne(clef, domaine::role_temoin(1), {{"prenom", "Paul"}, {"nom", "Z"}, {"metier", 1}});
  b.personne(clef, domaine::role_temoin(2), {{"prenom", "Louis"}, {"nom", "W"}, {"metier", 1}});
}

// Order is kept while fonts and positions are dropped, so the place of a text before or after
// "[page]" tells which page it fell on.
QStringList suite(const std::vector<Item>& items) {
  QStringList l;
  for (const Item& i : items) {
    if (i.kind == Item::Text)
      l << i.text;
    else if (i.kind == Item::NewPage)
      l << QStringLiteral("[page]");
  }
  return l;
}

}  // namespace

TEST(ActeImprime, DecisionDeChangementDePage) {
  // These rows draw the limit at 27.3, itself included. The husband's part ends 0.8 below the
  // starting line, the wife's 1.2 below. From 26.6 the first ends at 27.4, so the whole act moves;
  // from 26.4 it ends at 27.2 but the wife's at 27.6, so the break falls between them (C1); from
  // 26.0 both fit and the break comes after the wife (C2).
  const struct {
    const char* nom;
    double ligne;
    bool epouse;
    const char* coupure;
    bool change;             // a page change happens
    const char* avant_page;  // the last text before the footer ("" when the footer comes first)
  } cas[] = {
      {"fin de la première partie à 27.4: l'acte passe à la page suivante", 26.6, true, "", true, ""},
      {"seconde partie à 27.6: coupure C1", 26.4, true, "C1", true, "Jean X"},
      {"acte à 28.4: coupure C2", 26.0, true, "C2", true, "Anne Y"},
      {"tout tient", 2.0, true, "", false, ""},
      {"fin exactement à 27.3: tient", 26.5, false, "", false, ""},
  };
  for (const auto& c : cas) {
    BaseEssai b;
    const QString clef = QStringLiteral("19272 M18500001");
    union_simple(b, clef, c.epouse);
    auto backend = std::make_unique<RecordingBackend>();
    // Taken before the move, which leaves backend empty; the handle still shows what the Printer
    // records later.
    auto items = backend->items;
    Printer imp(QStringLiteral("essai"), std::move(backend));
    auto& p = b.composeur->impression();
    p.ligne_impression = c.ligne;
    p.titre_edition = QStringLiteral("Tulle");
    p.tabulation_titre = 57;
    // The commune has to stay 19272: for another one pour_commune would replace the composer after
    // its printing settings were made.
    b.compose(clef, ModeLibelle::impression, QStringLiteral("19272"), &imp);
    EXPECT_EQ(b.composeur->etat().coupure_page, S(c.coupure)) << c.nom;
    const QStringList s = suite(*items);
    const int page = s.indexOf(QStringLiteral("[page]"));
    if (!c.change) {
      EXPECT_EQ(page, -1) << c.nom;
      continue;
    }
    // The footer puts three texts before a break; stopping here also keeps at(page - 3) from a
    // negative index.
    ASSERT_GE(page, 3) << c.nom;
    // At index 3 the marker has only the footer before it, so nothing of the act stayed behind.
    // Otherwise the fourth text back is the act's last one on the old page.
    if (QString::fromUtf8(c.avant_page).isEmpty())
      EXPECT_EQ(page, 3) << c.nom;
    else
      EXPECT_EQ(s.at(page - 4), S(c.avant_page)) << c.nom;  // then the footer's three texts
    EXPECT_EQ(s.at(page - 3), "Reproduction") << c.nom;
    EXPECT_EQ(s.at(page + 1), "T.A.V.O.R.N.") << c.nom;
    EXPECT_EQ(s.at(page + 2), "Tulle") << c.nom;
  }
}

TEST(ActeImprime, PagesSuivantesEtPolices) {
  BaseEssai b;
  const QString clef = QStringLiteral("19272 M18500001");
  union_simple(b, clef, true);
  auto backend = std::make_unique<RecordingBackend>();
  auto items = backend->items;
  Printer imp(QStringLiteral("essai"), std::move(backend));
  auto& p = b.composeur->impression();
  p.ligne_impression = 26.6;  // the act goes to the next page, whose header sets the top at 0
  p.titre_edition = QStringLiteral("Tulle");
  p.tabulation_titre = 57;
  b.compose(clef, ModeLibelle::impression, QStringLiteral("19272"), &imp);
  // Leaving out the italic texts of page 2 must leave the act's texts alone; an upright header
  // text would show as a wrong count.
  std::vector<Item> t;
  for (const Item& i : *items)
    if (i.kind == Item::Text && i.page == 2 && !i.font.italic) t.push_back(i);
  // Widths count 80 per character: "Mariage de " has 11, which puts "Jean X" at 1.5 × 567 + 880 =
  // 1730.5. Lines go down by 0.5 after the heading, then by 0.4. The last row is a lone blank on
  // its own line.
  const struct {
    QString texte;
    double x, ligne;
    bool gras, souligne;
  } attendu[] = {
      {S("Dimanche 12 Mai 1850"), 2.5 * cm, 2.0, false, true},
      {QString(15, QLatin1Char(' ')) + S("Photo N° : 00042"), 2.5 * cm + 20 * 80, 2.0, false, false},
      {S("Mariage de "), 1.5 * cm, 2.5, false, false},
      {S("Jean X"), 1.5 * cm + 11 * 80, 2.5, true, false},
      {S("avec "), 1.5 * cm, 2.9, false, false},
      {S("Anne Y"), 1.5 * cm + 5 * 80, 2.9, true, false},
      {S("En présence de:"), 1.5 * cm, 3.3, false, false},
      {S(" Paul Z, laboureur"), 1.9 * cm, 3.7, false, false},
      {S(" Louis W, laboureur"), 1.9 * cm, 4.1, false, false},
      {S(" "), 1.5 * cm, 4.5, false, false},
  };
  ASSERT_EQ(t.size(), std::size(attendu));
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].text, attendu[i].texte) << i;
    EXPECT_NEAR(t[i].x, attendu[i].x, 1e-6) << i;
    EXPECT_NEAR(t[i].y, attendu[i].ligne * cm, 1e-6) << i;
    EXPECT_EQ(t[i].font.bold, attendu[i].gras) << i;
    EXPECT_EQ(t[i].font.underline, attendu[i].souligne) << i;
  }
  EXPECT_DOUBLE_EQ(p.numero_page, 2);
}

TEST(ActeImprime, PageDePublicationEnPdf) {
  BaseEssai b;
  const QString clef = QStringLiteral("19272 M18500001");
  union_simple(b, clef, true);
  const QString fichier = b.dossier(QStringLiteral("publication.pdf"));
  {
    // The inner block destroys the printer before the file is read.
    Printer imp(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    imp.setFontName(QStringLiteral("Times new roman"));
    auto& p = b.composeur->impression();
    p.numero_page = 3;
    p.titre_edition = S("Tulle - Mariages 1850");
    // Centres the title in 120 columns: it has 21 characters, (120 - 21) / 2 = 49.5, and Int
    // brings that down to 49.
    p.tabulation_titre = vb::Int((120 - vb::Len(p.titre_edition)) / 2.0);
    p.ligne_impression = 1;
    p.marge_impression = 2.0;
    // The act stays on one page, so the header and footer are printed by the test itself, around
    // compose.
    imprime_entete_page(imp, p, p.titre_edition, p.tabulation_titre);
    b.compose(clef, ModeLibelle::impression, QStringLiteral("19272"), &imp);
    imprime_pied_page(imp, p);
    imp.endDoc();
  }
  EXPECT_EQ(defauts_pdf(fichier), QStringList());
  // With -layout, texts printed at one height come back on one line: "Mariage de " and "Jean X",
  // printed separately, read as one sentence.
  const QString texte = texte_pdf(fichier, {QStringLiteral("-layout")});
  QStringList lignes;
  for (const QString& l : texte.split(QLatin1Char('\n'))) {
    // Column spacing shrinks to single blanks, and the act's closing blank line drops out as
    // empty.
    const QString s = l.simplified();
    if (!s.isEmpty()) lignes << s;
  }
  const QStringList attendu = {
      S("T.A.V.O.R.N. Tulle - Mariages 1850 T.A.V.O.R.N."),
      S("Dimanche 12 Mai 1850 Photo N° : 00042"),
      S("Mariage de Jean X"),
      S("avec Anne Y"),
      S("En présence de:"),
      S("Paul Z, laboureur"),
      S("Louis W, laboureur"),
      S("Reproduction Page : 3 Interdite"),
  };
  EXPECT_EQ(lignes, attendu) << texte.toStdString();
}

namespace {

// A burial whose first witness is `premier`, the second a regular one.
void sepulture_a_deux_temoins(BaseEssai& b, const QString& clef, const Colonnes& premier) {
  b.acte(clef, {{"dateacte", "12/05/1850"}, {"datecomp", "Dimanche 12 Mai 1850"}});
  b.personne(clef, domaine::decede, {{"prenom", "Jean"}, {"nom", "X"}, {"sexe", "M"}});
  b.personne(clef, domaine::role_temoin(1), premier);
  // This row holds none of the words looked for as traces of the first witness, so a match cannot
  // come from here.
  b.personne(clef, domaine::role_temoin(2),
             {{"prenom", "Paul"}, {"nom", "Z"}, {"sexe", "M"}, {"metier", 1}, {"comment", "ami du défunt"}});
}

// Names of one blank-like character, pasted from elsewhere.
const char* const kNomsBlancs[] = {"\t", "\r\n", "\u2028", "\u0085", "\u00A0", "\u3000", "\u200B", "\u00AD"};

}  // namespace

// A burial whose first witness has nothing to print (no name, first names, age, trade or home, or
// only blanks of any kind), whatever marks the row carries (signed, deceased, status, widowhood,
// kinship): the second witness (a regular one, which keeps its slot) follows "En présence de :" on
// its line, as the first would, and nothing of the first is printed, nor written in the act's text
// that the export takes.
TEST(ActeImprime, PremierTemoinVide) {
  struct Cas {
    QString nom;
    Colonnes premier;
  };
  std::vector<Cas> cas = {
      {QStringLiteral("rangée vide"), {{"sexe", "M"}}},
      {QStringLiteral("qui a signé"), {{"sexe", "M"}, {"signatures", "O"}}},
      {QStringLiteral("toutes les marques"),
       {{"sexe", "M"}, {"signatures", "O"}, {"defunt", "O"}, {"majeur", "O"}, {"veuvage", "V"}, {"parente", 1}}},
  };
  // Each blank name also carries a signature, so a name wrongly taken as printable would bring
  // "signé" with it. The label uses the first character only: the tab gives U+0009, and "\r\n" is
  // named after its "\r".
  for (const char* blanc : kNomsBlancs)
    cas.push_back({QStringLiteral("nom U+%1").arg(S(blanc).at(0).unicode(), 4, 16, QLatin1Char('0')),
                   {{"sexe", "M"}, {"nom", blanc}, {"signatures", "O"}}});
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.nom));
    BaseEssai b;
    const QString clef = QStringLiteral("19272 S18500001");
    sepulture_a_deux_temoins(b, clef, c.premier);
    auto backend = std::make_unique<RecordingBackend>();
    auto items = backend->items;
    Printer imp(QStringLiteral("essai"), std::move(backend));
    auto& p = b.composeur->impression();
    p.ligne_impression = 2.0;
    b.compose(clef, ModeLibelle::impression, QStringLiteral("19272"), &imp);
    const Item* entete = nullptr;
    const Item* temoin = nullptr;
    for (const Item& i : *items) {
      if (i.kind == Item::Text && i.text == S("En présence de :")) entete = &i;
      if (i.kind == Item::Text && i.text == S(" Paul Z, laboureur, ami du défunt")) temoin = &i;
    }
    // A text worded differently leaves its pointer null; stopping here avoids reading through it,
    // and the message shows what was printed.
    ASSERT_TRUE(entete && temoin) << qPrintable(suite(*items).join('|'));

    EXPECT_DOUBLE_EQ(temoin->y, entete->y);
    EXPECT_NEAR(temoin->x, 3.9 * cm, 1e-6);
    const QString imprime = suite(*items).join('|');
    // Composes the act again as a string, without the printer, so the recorded items do not
    // change.
    const QString exporte = b.texte(clef);
    EXPECT_TRUE(exporte.contains(S("En présence de : Paul Z"))) << qPrintable(exporte);
    for (const char* marque : {"signé", "feu", "majeur", "veuf", "oncle"}) {
      EXPECT_FALSE(imprime.contains(S(marque))) << marque << " " << qPrintable(imprime);
      EXPECT_FALSE(exporte.contains(S(marque))) << marque << " " << qPrintable(exporte);
    }
  }
}

// The same witnesses named by one blank-like character, printed by both writers: each burial reads
// back with its second witness after "En présence de :", and nothing signed.
TEST(ActeImprime, TemoinAuNomBlancDansLesDeuxEcrivains) {
  BaseEssai b;
  QStringList clefs;
  for (const char* blanc : kNomsBlancs) {
    clefs << QStringLiteral("19272 S185%1").arg(clefs.size() + 1, 5, 10, QLatin1Char('0'));
    sepulture_a_deux_temoins(b, clefs.back(), {{"sexe", "M"}, {"nom", blanc}, {"signatures", "O"}});
  }
  for (bool qt : {false, true}) {
    SCOPED_TRACE(qt ? "écrivain de Qt" : "écrivain du programme");
    const QString fichier = b.dossier(qt ? QStringLiteral("qt.pdf") : QStringLiteral("lorvane.pdf"));
    {
      Printer imp(QStringLiteral("PDFCreator"), qt ? makeQtPdfBackend(fichier) : makePdfBackend(fichier));
      for (const QString& clef : clefs) {
        // No page is opened before the first burial, so page i of the file holds clefs[i], as the
        // reading loop expects.
        if (clef != clefs.front()) imp.newPage();
        // Set again for each burial, so that it starts at the same height whatever the one before
        // left.
        b.composeur->impression().ligne_impression = 2.0;
        b.compose(clef, ModeLibelle::impression, QStringLiteral("19272"), &imp);
      }
      imp.endDoc();
    }
    EXPECT_EQ(defauts_pdf(fichier), QStringList());
    // Pages are separated by a form feed. For a missing page, value gives an empty string, and the
    // search for the witness then fails without reading past the list.
    const QStringList pages = texte_pdf(fichier).split(QLatin1Char('\f'));
    for (qsizetype i = 0; i < clefs.size(); ++i) {
      const QString page = pages.value(i).simplified();
      EXPECT_TRUE(page.contains(S("En présence de : Paul Z, laboureur, ami du défunt"))) << qPrintable(page);
      EXPECT_FALSE(page.contains(S("signé"))) << qPrintable(page);
    }
  }
}
