// Printed act layout and page frame on the recording printer.
#include <gtest/gtest.h>

#include <cmath>

#include "libelle/etat_composition.h"
#include "libelle/impression_acte.h"
#include "libelle/page_imprimee.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"

using namespace libelle;
using Item = RecordingBackend::Item;

namespace {

struct Imprimante {
  std::shared_ptr<std::vector<Item>> items;
  std::unique_ptr<Printer> p;
  Imprimante() {
    auto b = std::make_unique<RecordingBackend>();
    items = b->items;
    p = std::make_unique<Printer>(QStringLiteral("essai"), std::move(b));
  }
  std::vector<Item> textes() const {
    std::vector<Item> t;
    for (const Item& i : *items)
      if (i.kind == Item::Text) t.push_back(i);
    return t;
  }
  // Kinds and texts in order, for the order of pieces and page changes.
  QStringList suite() const {
    QStringList l;
    for (const Item& i : *items) {
      if (i.kind == Item::Text)
        l << i.text;
      else if (i.kind == Item::Box)
        l << QStringLiteral("[cadre]");
      else if (i.kind == Item::NewPage)
        l << QStringLiteral("[page]");
    }
    return l;
  }
};

EtatImpression corps(double ligne = 2.0, double marge = 1.5) {
  EtatImpression e;
  e.ligne_impression = ligne;
  e.marge_impression = marge;
  e.haut_page = 0;
  e.titre_edition = QStringLiteral("Tulle - Baptêmes");
  e.tabulation_titre = 52;
  return e;
}

constexpr double cm = 567;

}  // namespace

TEST(PageImprimee, EnteteEtPied) {
  Imprimante imp;
  EtatImpression e = corps();
  e.numero_page = 7;
  e.marge_impression = 2.0;
  imp.p->newPage();  // the vertical position is 0 again
  imprime_entete_page(*imp.p, e, e.titre_edition, e.tabulation_titre);
  EXPECT_DOUBLE_EQ(e.ligne_impression, 2.0);
  EXPECT_DOUBLE_EQ(e.haut_page, 0);
  imprime_pied_page(*imp.p, e);
  EXPECT_DOUBLE_EQ(e.numero_page, 8);
  EXPECT_DOUBLE_EQ(e.ligne_impression, 28.5);

  std::vector<Item> cadres;
  for (const Item& i : *imp.items)
    if (i.kind == Item::Box) cadres.push_back(i);
  ASSERT_EQ(cadres.size(), 2u);
  EXPECT_DOUBLE_EQ(cadres[0].x, 850);
  EXPECT_DOUBLE_EQ(cadres[0].y, 567);
  EXPECT_DOUBLE_EQ(cadres[0].x2, 11056.5);
  EXPECT_DOUBLE_EQ(cadres[0].y2, 850);
  EXPECT_DOUBLE_EQ(cadres[1].x, 850);
  EXPECT_DOUBLE_EQ(cadres[1].y, 16159.5);
  EXPECT_DOUBLE_EQ(cadres[1].x2, 11056.5);
  EXPECT_NEAR(cadres[1].y2, 16499.7, 1e-9);

  // Columns lie (n - 1) average widths from the left: 96 twips at 12 points here.
  const auto t = imp.textes();
  ASSERT_EQ(t.size(), 6u);
  const struct {
    const char* texte;
    double x, y;
  } attendu[] = {
      {"T.A.V.O.R.N.", 2.0 * cm, 567},       {"Tulle - Baptêmes", 51 * 96, 567}, {"T.A.V.O.R.N.", 99 * 96, 567},
      {"Reproduction", 2.0 * cm, 28.5 * cm}, {"Page : 7", 49 * 96, 28.5 * cm},   {"Interdite", 99 * 96, 28.5 * cm},
  };
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(t[i].text, S(attendu[i].texte));
    EXPECT_DOUBLE_EQ(t[i].x, attendu[i].x) << i;
    EXPECT_DOUBLE_EQ(t[i].y, attendu[i].y) << i;
    EXPECT_TRUE(t[i].font.italic);
    EXPECT_DOUBLE_EQ(t[i].font.size, 12);
    EXPECT_EQ(t[i].page, 2);
  }
  EXPECT_FALSE(imp.p->fontItalic());
}

// What of a text holds in a width: whole characters only (a letter with its marks, an emoji with
// its joiners), nothing when not even the first one does. The recording printer gives each UTF-16
// unit 80 twips at 10 points.
TEST(PageImprimee, GaucheMesuree) {
  Imprimante imp;
  const QString famille = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // 8 units
  const struct {
    QString texte;
    double largeur;
    QString attendu;
  } cas[] = {
      {QStringLiteral("Marie"), 400, QStringLiteral("Marie")},
      {QStringLiteral("Marie"), 399, QStringLiteral("Mari")},
      {QStringLiteral("Marie Anne"), 560, QStringLiteral("Marie A")},
      {QStringLiteral("Ve\u0301rite\u0301"), 239, QStringLiteral("V")},
      {QStringLiteral("Ve\u0301rite\u0301"), 240, QStringLiteral("Ve\u0301")},
      {QStringLiteral("\U0001F600\U0001F600"), 300, QStringLiteral("\U0001F600")},
      {QStringLiteral("A") + famille + QStringLiteral("B"), 700, QStringLiteral("A")},
      {QStringLiteral("A") + famille + QStringLiteral("B"), 720, QStringLiteral("A") + famille},
      {QStringLiteral("AB"), 79, QString()},
      {QString(), 0, QString()},
  };
  for (const auto& c : cas)
    EXPECT_EQ(gauche_mesuree(*imp.p, c.texte, c.largeur), c.attendu) << qPrintable(c.texte) << " " << c.largeur;
}

TEST(PageImprimee, TitreLongEtGrasEnCours) {
  Imprimante imp;
  EtatImpression e = corps();
  imp.p->setFontBold(true);  // a page change in the middle of a bold name
  const QString titre(110, QLatin1Char('t'));
  imprime_entete_page(*imp.p, e, titre, 30);  // past the first acronym
  const auto t = imp.textes();
  // The title is broken inside the header's box, the acronym pushed to the next line, the box
  // around both lines.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[1].text + t[2].text, titre);
  EXPECT_DOUBLE_EQ(t[2].x, 29 * 96);
  EXPECT_DOUBLE_EQ(t[3].x, 99 * 96);
  EXPECT_DOUBLE_EQ(t[3].y, 567 + 1.2 * 12 * 20);
  EXPECT_LE(t[1].x + t[1].text.size() * 96, kDroiteCadres * cm);
  EXPECT_GT(t[1].x + (t[1].text.size() + 1) * 96, kDroiteCadres * cm);
  ASSERT_EQ(imp.items->back().kind, Item::Box);
  EXPECT_DOUBLE_EQ(imp.items->back().y2, 850 + 1.2 * 12 * 20);
  for (const Item& i : t) EXPECT_TRUE(i.font.bold && i.font.italic);
  EXPECT_NEAR(e.ligne_impression, 2.0 + 1.2 * 12 * 20 / cm, 1e-9);  // the body below the acronym
}

TEST(ImprimeTexte, CoupuresDeLignes) {
  {  // first blank at or after column 90 is at 93
    Imprimante imp;
    EtatImpression e = corps();
    imp.p->setCurrentX(1.5 * cm);
    const QString texte = QString(92, QLatin1Char('a')) + QLatin1Char(' ') + QString(57, QLatin1Char('b'));
    int largeur = 100;
    imprime_texte(texte, *imp.p, e, QStringLiteral("O"), largeur);
    const auto t = imp.textes();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, QString(92, QLatin1Char('a')) + QLatin1Char(' '));
    EXPECT_EQ(t[1].text, QString(57, QLatin1Char('b')));
    EXPECT_DOUBLE_EQ(t[1].x, 1.5 * cm);
    EXPECT_DOUBLE_EQ(t[0].y, 2.0 * cm);
    EXPECT_DOUBLE_EQ(t[1].y, 2.4 * cm);
    EXPECT_DOUBLE_EQ(e.ligne_impression, 2.0 + 0.4 + 0.4);
    EXPECT_EQ(largeur, 100);
  }
  {  // eight characters of room: the first word ends the line, the rest goes on at width 110
    Imprimante imp;
    EtatImpression e = corps();
    imp.p->setCurrentX(15 * cm);
    int largeur = 8;
    imprime_texte(QStringLiteral("laboureur demeurant au bourg"), *imp.p, e, QStringLiteral("N"), largeur);
    const auto t = imp.textes();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "laboureur");
    EXPECT_DOUBLE_EQ(t[0].x, 15 * cm);
    EXPECT_EQ(t[1].text, "demeurant au bourg");
    EXPECT_DOUBLE_EQ(t[1].x, 1.5 * cm);
    EXPECT_DOUBLE_EQ(t[1].y, 2.4 * cm);
    EXPECT_EQ(largeur, 110);
  }
  {  // no blank to cut at: cut at the width, and the print ends
    Imprimante imp;
    EtatImpression e = corps();
    imprime_texte(QString(250, QLatin1Char('x')), *imp.p, e, QStringLiteral("O"), 110);
    const auto t = imp.textes();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text.size(), 110);
    EXPECT_EQ(t[1].text.size(), 100);
    EXPECT_EQ(t[2].text.size(), 40);
  }
  {  // no room at all (a width below 1): the text starts on the next line
    Imprimante imp;
    EtatImpression e = corps();
    imprime_texte(QString(20, QLatin1Char('x')), *imp.p, e, QStringLiteral("O"), -5);
    const auto t = imp.textes();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_DOUBLE_EQ(t[0].y, 2.4 * cm);
    EXPECT_DOUBLE_EQ(t[0].x, 1.5 * cm);
  }
  {  // blanks only, longer than the line: printed and done
    Imprimante imp;
    EtatImpression e = corps();
    imprime_texte(QString(250, QLatin1Char(' ')), *imp.p, e, QStringLiteral("O"), 100);
    int caracteres = 0;
    for (const Item& i : imp.textes()) caracteres += i.text.size();
    EXPECT_LE(caracteres, 250);
    EXPECT_LT(e.ligne_impression, 4.0);
  }
  {  // a first witness line at 3.9 cm that wraps goes on at 1.9 cm, which stays the margin
    Imprimante imp;
    EtatImpression e = corps(2.0, 3.9);
    imp.p->setCurrentX(3.9 * cm);
    const QString texte = QString(92, QLatin1Char('a')) + QLatin1Char(' ') + QString(57, QLatin1Char('b'));
    imprime_texte(texte, *imp.p, e, QStringLiteral("O"), 90);
    const auto t = imp.textes();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t[0].x, 3.9 * cm);
    EXPECT_DOUBLE_EQ(t[1].x, 1.9 * cm);
    EXPECT_DOUBLE_EQ(e.marge_impression, 1.9);
  }
}

TEST(ImprimeTexte, ChangementDePageA27Virgule8) {
  {
    Imprimante imp;
    EtatImpression e = corps(std::nextafter(27.4, 28.0));  // + 0.4 gives 27.8 exactly
    imprime_texte(QStringLiteral("fin"), *imp.p, e, QStringLiteral("O"), 110);
    // Each box drawn around its text.
    EXPECT_EQ(imp.suite(), (QStringList{"fin", "Reproduction", "Page : 1", "Interdite", "[cadre]", "[page]",
                                        "T.A.V.O.R.N.", S("Tulle - Baptêmes"), "T.A.V.O.R.N.", "[cadre]"}));
    EXPECT_DOUBLE_EQ(e.ligne_impression, 2.0);
  }
  {
    Imprimante imp;
    EtatImpression e = corps(27.3);  // 27.7 stays on the page
    imprime_texte(QStringLiteral("fin"), *imp.p, e, QStringLiteral("O"), 110);
    EXPECT_EQ(imp.suite(), QStringList{"fin"});
  }
}

TEST(ImprimeTexte, Paragraphes) {
  Imprimante imp;
  EtatImpression e = corps();
  imprime_paragraphes(QStringLiteral(" un \r\n\r\ndeux\r\n  "), *imp.p, e);
  EXPECT_EQ(imp.suite(), (QStringList{"  un", "  ", "  deux"}));  // a blank last paragraph is left out
  const auto t = imp.textes();
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_DOUBLE_EQ(t[i].x, 1.5 * cm);
    EXPECT_DOUBLE_EQ(t[i].y, (2.0 + 0.4 * i) * cm);
  }
}

namespace {
// An act cleared, then given its header line and its first part's title and name.
EtatComposition acte(const QString& entete, const QString& titre, const QString& nom) {
  EtatComposition a;
  a.reinitialise();
  a.entete_acte = entete;
  a.titre_premiere_partie = titre;
  a.nom_premiere_partie = nom;
  return a;
}

EtatComposition acte_bapteme() {
  EtatComposition a = acte(S("        Samedi 05 Octobre 1793 à midi"), S("Baptême de "), QStringLiteral("Jean Martin"));
  a.photo_impression = S("               Photo N° : 12345");
  a.suite_premiere_partie = QStringLiteral(", fils de Pierre et de Marie Roux");
  a.titre_seconde_partie.clear();
  a.ligne_parrains = QStringLiteral("Parrain : Jean Roux - Marraine : Anne Brun");
  a.entete_temoins = S("Témoins :");
  a.lignes_temoins[0] = QStringLiteral(" Paul Faure");
  a.lignes_temoins[1] = QStringLiteral(" Louis Faure");
  a.ligne_notes = QStringLiteral("Note");
  a.ligne_commentaires = QStringLiteral("  Commentaires : rien");
  a.ligne_notaire = QStringLiteral("  Notaire: Me Blanc");
  return a;
}
}  // namespace

TEST(ImprimeActe, PositionsEtPolices) {
  Imprimante imp;
  EtatImpression e = corps();
  EtatComposition a = acte_bapteme();
  imprime_acte(*imp.p, e, a, QStringLiteral("B"));
  const auto t = imp.textes();
  ASSERT_EQ(t.size(), 13u);
  const QString entete = QStringLiteral("Samedi 05 Octobre 1793 à midi");
  const struct {
    QString texte;
    double x, ligne;
    bool gras, souligne;
  } attendu[] = {
      {entete, 2.5 * cm, 2.0, false, true},
      {a.photo_impression, 2.5 * cm + entete.size() * 80, 2.0, false, false},
      {S("Baptême de "), 1.5 * cm, 2.5, false, false},
      {QStringLiteral("Jean Martin"), 1.5 * cm + 11 * 80, 2.5, true, false},
      {a.suite_premiere_partie, 1.5 * cm + 22 * 80, 2.5, false, false},
      {a.ligne_parrains, 1.5 * cm, 2.9, false, false},
      {S("Témoins :"), 1.5 * cm, 3.3, false, false},
      {QStringLiteral(" Paul Faure"), 1.9 * cm, 3.7, false, false},
      {QStringLiteral(" Louis Faure"), 1.9 * cm, 4.1, false, false},
      {QStringLiteral("Note"), 1.9 * cm, 4.5, false, false},
      {QStringLiteral("  Commentaires : rien"), 1.5 * cm, 4.9, false, false},
      {QStringLiteral("  Notaire: Me Blanc"), 1.5 * cm, 5.3, false, false},
      {QStringLiteral(" "), 1.5 * cm, 5.7, false, false},
  };
  for (size_t i = 0; i < 13; ++i) {
    EXPECT_EQ(t[i].text, attendu[i].texte) << i;
    EXPECT_NEAR(t[i].x, attendu[i].x, 1e-6) << i;
    EXPECT_NEAR(t[i].y, attendu[i].ligne * cm, 1e-6) << i;
    EXPECT_EQ(t[i].font.bold, attendu[i].gras) << i;
    EXPECT_EQ(t[i].font.underline, attendu[i].souligne) << i;
    EXPECT_DOUBLE_EQ(t[i].font.size, 10) << i;
  }
  // The closing blank line, then the margin back at 1.5.
  EXPECT_NEAR(e.ligne_impression, 6.1, 1e-9);
  EXPECT_DOUBLE_EQ(e.marge_impression, 1.5);
}

TEST(ImprimeActe, DecesPremierTemoinSurLaLigneDeLEntete) {
  Imprimante imp;
  EtatImpression e = corps();
  EtatComposition a = acte(S("        Mardi 03 Décembre 1793"), S("Sépulture de "), QStringLiteral("Jean Martin"));
  a.ligne_parrains = S("En présence de :");
  a.lignes_temoins[0] = QStringLiteral(" Paul Faure, laboureur");
  imprime_acte(*imp.p, e, a, QStringLiteral("S"));
  const auto t = imp.textes();
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[3].text, S("En présence de :"));
  EXPECT_EQ(t[4].text, QStringLiteral(" Paul Faure, laboureur"));
  EXPECT_DOUBLE_EQ(t[4].x, 3.9 * cm);
  EXPECT_DOUBLE_EQ(t[4].y, t[3].y);
}

TEST(ImprimeActe, CoupuresC1EtC2) {
  for (const char* coupure : {"C1", "C2"}) {
    Imprimante imp;
    EtatImpression e = corps(20.0);
    EtatComposition a =
        acte(QStringLiteral("        Lundi 12 Mai 1800"), QStringLiteral("Mariage de "), QStringLiteral("Jean Martin"));
    a.titre_seconde_partie = QStringLiteral("avec ");
    a.nom_seconde_partie = QStringLiteral("Marie Roux");
    a.ligne_parrains = QStringLiteral("En présence de:");
    a.coupure_page = QString::fromLatin1(coupure);
    imprime_acte(*imp.p, e, a, QStringLiteral("M"));
    const QStringList s = imp.suite();
    const int page = s.indexOf(QStringLiteral("[page]"));
    ASSERT_GT(page, 0) << coupure;
    const QString avant = QString::fromLatin1(coupure) == QLatin1String("C1") ? QStringLiteral("Jean Martin")
                                                                              : QStringLiteral("Marie Roux");
    EXPECT_EQ(s.indexOf(avant), page - 5) << coupure;  // footer: three texts and their box, then the page
    EXPECT_EQ(s.at(page - 4), "Reproduction");
    EXPECT_EQ(s.at(page - 1), "[cadre]");
    EXPECT_EQ(s.at(page + 4), "[cadre]");
    const QString apres = s.at(page + 5);
    EXPECT_EQ(apres,
              avant == QLatin1String("Jean Martin") ? QStringLiteral("avec ") : QStringLiteral("En présence de:"));
  }
}

TEST(ImprimeActe, ActeCommentaire) {
  {
    Imprimante imp;
    EtatImpression e = corps();
    EtatComposition a;
    a.reinitialise();
    a.entete_acte = QStringLiteral("        Lundi 12 Mai 1800");
    a.photo_impression = S("               Photo N° : 12345");
    imprime_acte(*imp.p, e, a, QStringLiteral("Z"));
    EXPECT_TRUE(imp.items->empty());
    EXPECT_DOUBLE_EQ(e.ligne_impression, 2.0);
  }
  {
    Imprimante imp;
    EtatImpression e = corps();
    EtatComposition a;
    a.reinitialise();
    a.ligne_notaire = QStringLiteral("  Registre incomplet");
    imprime_acte(*imp.p, e, a, QStringLiteral("Z"));
    const auto t = imp.textes();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, QStringLiteral("  ====   Registre incomplet ===="));
    EXPECT_TRUE(t[0].font.bold);
    EXPECT_DOUBLE_EQ(t[0].font.size, 12);
    EXPECT_EQ(t[1].text, QStringLiteral(" "));  // the closing blank line, in the body font
    EXPECT_FALSE(t[1].font.bold);
    EXPECT_DOUBLE_EQ(t[1].font.size, 10);
  }
}

// Every line end and control character inside a value (pasted from a web page, written by another
// tool) prints as a line end does where it stands: a blank in a piece of the act, a new paragraph in
// the notary's; nothing after it is lost, not even the letter after a lone carriage return.
TEST(ImprimeTexte, FinsDeLigneEtCaracteresDeControleDansUneValeur) {
  const struct {
    const char* nom;
    QString signe;
    bool fin_de_ligne;
  } cas[] = {
      {"séparateur de ligne", QStringLiteral("\u2028"), true},
      {"séparateur de paragraphe", QStringLiteral("\u2029"), true},
      {"à la ligne (NEL)", QStringLiteral("\u0085"), true},
      {"tabulation verticale", QStringLiteral("\v"), true},
      {"saut de page", QStringLiteral("\f"), true},
      {"retour chariot seul", QStringLiteral("\r"), true},
      {"saut de ligne seul", QStringLiteral("\n"), true},
      {"retour chariot et saut de ligne", QStringLiteral("\r\n"), true},
      {"tabulation", QStringLiteral("\t"), false},
      {"nul", QString(QChar(0)), false},
      {"séparateur d'unité", QStringLiteral("\x1F"), false},
      {"suppression", QStringLiteral("\x7F"), false},
      {"contrôle C1", QStringLiteral("\u0090"), false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    {  // a piece of the act: one line, the sign a blank
      Imprimante imp;
      EtatImpression e = corps();
      imp.p->setCurrentX(1.5 * cm);
      imprime_texte(QStringLiteral("L'individu Jean DUPONT") + c.signe + QStringLiteral("MARTIN est absent"), *imp.p, e,
                    QStringLiteral("O"), 110);
      EXPECT_EQ(imp.suite(), QStringList{QStringLiteral("L'individu Jean DUPONT MARTIN est absent")});
    }
    {  // the notary's paragraphs
      Imprimante imp;
      EtatImpression e = corps();
      imprime_paragraphes(QStringLiteral("Notaire DUPONT") + c.signe + QStringLiteral("MARTIN"), *imp.p, e);
      EXPECT_EQ(imp.suite(), c.fin_de_ligne
                                 ? (QStringList{QStringLiteral("  Notaire DUPONT"), QStringLiteral("  MARTIN")})
                                 : QStringList{QStringLiteral("  Notaire DUPONT MARTIN")});
    }
    {  // the printer itself: a line end starts the next line at the left edge, as CR LF does
      Imprimante imp;
      imp.p->print(QStringLiteral("DUPONT") + c.signe + QStringLiteral("MARTIN"));
      const auto t = imp.textes();
      if (c.fin_de_ligne) {
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].text, QStringLiteral("DUPONT"));
        EXPECT_EQ(t[1].text, QStringLiteral("MARTIN"));
        EXPECT_DOUBLE_EQ(t[1].x, 0);
        EXPECT_DOUBLE_EQ(t[1].y, 240);
      } else {
        ASSERT_EQ(t.size(), 1u);
        EXPECT_TRUE(t[0].text.endsWith(QStringLiteral("MARTIN")));
      }
    }
  }
}

namespace {

// Texts of one line that lie on one another (the recording printer gives each UTF-16 unit 0.4 of the
// font size, and a text narrowed the room it was given).
QStringList chevauchements(const std::vector<Item>& t) {
  QStringList r;
  auto fin = [](const Item& i) { return i.x2 > 0 ? i.x2 : i.x + i.text.size() * 0.4 * i.font.size * 20; };
  for (size_t a = 0; a < t.size(); ++a)
    for (size_t b = a + 1; b < t.size(); ++b)
      if (t[a].page == t[b].page && std::abs(t[a].y - t[b].y) < 1 && !t[a].text.trimmed().isEmpty() &&
          !t[b].text.trimmed().isEmpty() && std::min(fin(t[a]), fin(t[b])) > std::max(t[a].x, t[b].x) + 0.5)
        r << t[a].text + QStringLiteral(" / ") + t[b].text;
  return r;
}

}  // namespace

// A witness with nothing to print (an empty row) takes no place: the next one stands where the first
// would, on the heading's line at 3.9 cm in a burial, on the line after "Témoins :" in a baptism; a
// heading left alone ends its line.
TEST(ImprimeActe, TemoinSansRienAImprimerNePrendPasDePlace) {
  const struct {
    const char* nom;
    const char* type;
    std::vector<QString> temoins;  // the slots, "" for a witness with nothing to print
    // Where the witnesses printed stand: margin (cm) and line (cm), in order.
    std::vector<std::pair<double, double>> places;
  } cas[] = {
      {"sépulture, premier témoin vide", "S", {"", " Paul Faure"}, {{3.9, 2.9}}},
      {"sépulture, deux premiers vides", "S", {"", "", " Paul Faure", " Louis Roux"}, {{3.9, 2.9}, {1.9, 3.3}}},
      {"décès, un vide entre deux", "D", {" Paul Faure", "", " Louis Roux"}, {{3.9, 2.9}, {1.9, 3.3}}},
      {"sépulture, seul témoin vide", "S", {""}, {}},
      {"baptême, premier témoin vide", "B", {"", " Paul Faure"}, {{1.9, 3.3}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Imprimante imp;
    EtatImpression e = corps();
    EtatComposition a = acte(S("        Mardi 03 Décembre 1793"), S("Sépulture de "), QStringLiteral("Jean Martin"));
    const bool deces = QString::fromLatin1(c.type) != QLatin1String("B");
    if (deces)
      a.ligne_parrains = S("En présence de :");
    else
      a.entete_temoins = S("Témoins :");
    for (size_t i = 0; i < c.temoins.size(); ++i) a.lignes_temoins[i] = c.temoins[i];
    a.ligne_notes = QStringLiteral("Note");
    imprime_acte(*imp.p, e, a, QString::fromLatin1(c.type));
    const auto t = imp.textes();
    EXPECT_EQ(chevauchements(t), QStringList());
    std::vector<Item> temoins;
    const Item* entete = nullptr;
    const Item* note = nullptr;
    for (const Item& i : t) {
      if (i.text.startsWith(QStringLiteral(" Paul")) || i.text.startsWith(QStringLiteral(" Louis")))
        temoins.push_back(i);
      if (i.text == a.ligne_parrains || i.text == a.entete_temoins) entete = &i;
      if (i.text == QStringLiteral("Note")) note = &i;
    }
    ASSERT_TRUE(entete && note);
    ASSERT_EQ(temoins.size(), c.places.size());
    for (size_t i = 0; i < temoins.size(); ++i) {
      EXPECT_NEAR(temoins[i].x, c.places[i].first * cm, 1e-6) << i;
      EXPECT_NEAR(temoins[i].y, c.places[i].second * cm, 1e-6) << i;
    }
    // The notes on the line after the last witness, or after the heading.
    EXPECT_NEAR(note->y, (temoins.empty() ? entete->y : temoins.back().y) + 0.4 * cm, 1e-6);
  }
}

// A character wider than the whole line by itself (a letter under marks that each take room) is
// narrowed to the line: it ends at the right margin, and what follows it (the comma after a name)
// stays inside the margins.
TEST(ImprimeActe, LettrePlusLargeQueLaLigne) {
  Imprimante imp;
  EtatImpression e = corps();
  EtatComposition a = acte(S("        Mardi 03 Décembre 1793"), S("Sépulture de "),
                           QStringLiteral("Jean X") + QString(QChar(0x0301)).repeated(400));
  a.suite_premiere_partie = QStringLiteral(", laboureur");
  imprime_acte(*imp.p, e, a, QStringLiteral("S"));
  const auto t = imp.textes();
  EXPECT_EQ(chevauchements(t), QStringList());
  for (const Item& i : t) {
    SCOPED_TRACE(qPrintable(i.text.left(20)));
    const double fin = i.x2 > 0 ? i.x2 : i.x + i.text.size() * 0.4 * i.font.size * 20;
    EXPECT_GE(i.x, 1.5 * cm - 1e-6);
    EXPECT_LE(fin, e.marge_droite * cm + 0.5);
  }
  const auto lettre = std::find_if(t.begin(), t.end(), [](const Item& i) { return i.text.startsWith(u'X'); });
  ASSERT_NE(lettre, t.end());
  EXPECT_EQ(lettre->text.size(), 401);  // drawn whole, narrowed
  EXPECT_NEAR(lettre->x2, e.marge_droite * cm, 1e-6);
  const auto virgule =
      std::find_if(t.begin(), t.end(), [](const Item& i) { return i.text == QStringLiteral(", laboureur"); });
  ASSERT_NE(virgule, t.end());
  EXPECT_NEAR(virgule->x, 1.5 * cm, 1e-6);
  EXPECT_GT(virgule->y, lettre->y);
}
