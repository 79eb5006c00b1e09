// The sweep over pages: every printed document (a publication's acts, index and statistics, the
// lists, the coherence report) of a base of hostile names, under the font set-ups a society's
// machines meet (the installed fonts, DejaVu alone, URW alone, URW with a face without Latin
// letters), written by the built-in PDF printer and read back with poppler: no two words of a page
// on one another, none off the page, every stored name read back as stored, the body drawn by the
// face expected and no symbol face, the file's Title the title printed. Under the set-ups where no
// face draws Latin letters (Droid Sans Fallback alone, symbol faces alone) every document is refused
// at once, saying why, before any file is asked for. It lists what it reached, and it catches faults
// planted in the pages on purpose.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "commun/lecteurs_pdf.h"
#include "commun/polices_essai.h"
#include "commun/relais_imprimante.h"
#include "controles/coherence.h"
#include "demarrage/progression.h"
#include "impression/banc_impression.h"

namespace {

// Names a society's bases hold when other programs and imports wrote them.
const QString kLong = QStringLiteral("DELAROCHEFOUCAULD").repeated(15);  // 255 letters, no blank
struct Nom {
  QString nom, prenom;
};
const std::vector<Nom> kNoms = {
    {kLong, QStringLiteral("Toinette")},
    {QStringLiteral("MARTIN\r\nDUPUY"), QStringLiteral("Jean\nBaptiste")},
    {QStringLiteral("محمد الحسن"), QStringLiteral("Youssef")},
    {QStringLiteral("כהן לוי"), QStringLiteral("David")},
    {QStringLiteral("Ve\u0301rite\u0301"), QStringLiteral("Zoe\u0308")},
    {QStringLiteral("FAMILLE \U0001F468\u200D\U0001F469\u200D\U0001F467"), QStringLiteral("Coeur \u2764\uFE0F")},
    {QStringLiteral("D'AUBIGNÉ \"le Grand\""), QStringLiteral("« Petit » Jean")},
    {QStringLiteral("de la TOUR-DU-PIN-") + QStringLiteral("CHAMBLY").repeated(8),
     QStringLiteral("Anne-Marie-Joséphine")},
    // Letters of scripts that a set-up may have no face for, from either side.
    {QStringLiteral("\u0926 \u0995 \u0A15 \u0A95 \u0B15 \u0B95"), QStringLiteral("\u0C15 \u0C95 \u0D15 \u0D9A \u1780")},
    {QStringLiteral("\u0710\u0712\u0713 \u078B\u07A8"), QStringLiteral("Jean")},
    // Soft hyphens before a face fallen back on and before a run from right to left.
    {QStringLiteral("BOURG\u00ADLA\u00ADREINE \u05DB\u05D4\u05DF"), QStringLiteral("Ma\u00ADrie \uFFFD")},
    // Line ends pasted from a web page, and a letter under a tower of accents.
    {QStringLiteral("DUPONT\u2028MARTIN"), QStringLiteral("Jean\u2029Pierre\u0085Paul")},
    {QStringLiteral("V") + QString(QChar(0x0301)).repeated(200) + QStringLiteral("ERITE"), QStringLiteral("Zoe\u0308")},
    // A letter that a face composes with its first accent (into a letter no other name has), under
    // a hundred, and vowel marks that a set-up may have no face for, one set at its letter's edge.
    {QStringLiteral("VILLARDO") + QString(QChar(0x0302)).repeated(100),
     QStringLiteral("\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD")},
};

// What a reader gets back of a stored text: a line end or a blank is nothing (the words are
// compared joined), a soft hyphen inside a line nothing either; a character that no installed face
// has reads as itself, the box drawn for it keeping its text.
QString lu(const QString& texte) {
  QString r;
  for (char32_t u : texte.normalized(QString::NormalizationForm_C).toUcs4())
    if (!QChar::isSpace(u) && u != 0x00AD) r += QString::fromUcs4(&u, 1);
  return r;
}

struct Mot {
  double x0, y0, x1, y1;
  QString texte;
};
struct Page {
  double largeur = 0, hauteur = 0;
  std::vector<Mot> mots;
};

// Readers leave out what lies outside a page: each page is read through a copy of the file whose
// pages reach this far beyond every edge (points), so that a word off the page is seen.
constexpr double kAuDela = 600;

QByteArray lance(const QString& programme, const QStringList& arguments) {
  QProcess p;
  p.start(programme, arguments);
  p.waitForFinished(-1);
  return p.readAllStandardOutput();
}

// The words of each page with their boxes, in points from the page's top left.
std::vector<Page> pages(const QString& fichier) {
  const QString qdf = fichier + QStringLiteral(".qdf"), large = fichier + QStringLiteral(".large.pdf");
  lance(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), fichier, qdf});
  static const QRegularExpression boite(QStringLiteral("/MediaBox \\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
  const QString avant = QString::fromLatin1(contenu_fichier(qdf));
  QString contenu;
  std::vector<std::pair<double, double>> tailles;
  qsizetype fait = 0;
  for (auto it = boite.globalMatch(avant); it.hasNext();) {
    const auto m = it.next();
    const double largeur = m.captured(1).toDouble(), hauteur = m.captured(2).toDouble();
    tailles.push_back({largeur, hauteur});
    contenu += avant.mid(fait, m.capturedStart() - fait) +
               QStringLiteral("/MediaBox [-%1 -%1 %2 %3]").arg(kAuDela).arg(largeur + kAuDela).arg(hauteur + kAuDela);
    fait = m.capturedEnd();
  }
  contenu += avant.mid(fait);
  {
    QFile f(qdf);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(contenu.toLatin1());
  }
  {
    QFile f(large);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(lance(QStringLiteral("fix-qdf"), {qdf}));
  }

  static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
  static const QRegularExpression mot(QStringLiteral(
      "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  std::vector<Page> r;
  const QString xml = texte_pdf(large, {QStringLiteral("-bbox")});
  for (const QString& morceau : xml.split(QStringLiteral("</page>"))) {
    const auto p = page.match(morceau);
    if (!p.hasMatch()) continue;
    const size_t n = r.size();
    const double largeur = n < tailles.size() ? tailles[n].first : 0,
                 hauteur = n < tailles.size() ? tailles[n].second : 0;
    // The widened page's top is kAuDela above the page's, its left kAuDela left of it.
    const double haut = p.captured(2).toDouble() - kAuDela - hauteur;
    Page pg{largeur, hauteur, {}};
    for (auto it = mot.globalMatch(morceau); it.hasNext();) {
      const auto m = it.next();
      pg.mots.push_back({m.captured(1).toDouble() - kAuDela, m.captured(2).toDouble() - haut,
                         m.captured(3).toDouble() - kAuDela, m.captured(4).toDouble() - haut, m.captured(5)});
    }
    r.push_back(std::move(pg));
  }
  return r;
}

// What the sweep found in one document.
struct Bilan {
  int pages = 0, mots = 0, noms = 0;
  QStringList chevauchements, hors_page, noms_perdus;
  QStringList faces;  // the families of the fonts embedded, their subset tags left out
  bool propre() const { return chevauchements.isEmpty() && hors_page.isEmpty() && noms_perdus.isEmpty(); }
};

Bilan examine(const QString& fichier, const QStringList& noms, const QString& titre) {
  Bilan b;
  for (const QString& l :
       QString::fromUtf8(lance(QStringLiteral("pdffonts"), {fichier})).split(QLatin1Char('\n')).mid(2))
    if (!l.trimmed().isEmpty()) b.faces << l.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), 1);
  const std::vector<Page> pp = pages(fichier);
  b.pages = static_cast<int>(pp.size());
  for (size_t n = 0; n < pp.size(); ++n) {
    const Page& p = pp[n];
    b.mots += static_cast<int>(p.mots.size());
    const QString ici = QStringLiteral("page %1 : ").arg(n + 1);
    for (const Mot& m : p.mots)
      if (m.x0 < -0.5 || m.y0 < -0.5 || m.x1 > p.largeur + 0.5 || m.y1 > p.hauteur + 0.5) b.hors_page << ici + m.texte;
    for (size_t i = 0; i < p.mots.size(); ++i)
      for (size_t j = i + 1; j < p.mots.size(); ++j) {
        const Mot &a = p.mots[i], &c = p.mots[j];
        const double large = std::min(a.x1, c.x1) - std::max(a.x0, c.x0);
        const double haut = std::min(a.y1, c.y1) - std::max(a.y0, c.y0);
        // Two lines 0.4 cm apart may touch by a fraction of a point: a word on another is more.
        if (large > 1 && haut > 0.4 * std::min(a.y1 - a.y0, c.y1 - c.y0))
          b.chevauchements << ici + a.texte + QStringLiteral(" / ") + c.texte;
      }
  }
  // The text read back, its blanks, direction marks, headers and footers left out.
  QString texte = texte_pdf(fichier).normalized(QString::NormalizationForm_C);
  texte.remove(QRegularExpression(QStringLiteral("[\\s\u202A-\u202E\u200E\u200F]")));
  texte.remove(QStringLiteral("T.A.V.O.R.N."));
  texte.remove(QString(titre).remove(QLatin1Char(' ')));
  texte.remove(QRegularExpression(QStringLiteral("Reproduction(Page:\\d+)?(Interdite)?")));
  for (const QString& nom : noms) {
    ++b.noms;
    // Each character as stored; a symbol may read as the replacement character, as Qt falls back
    // on no face for it when it asks to be shown as an emoji.
    QString motif;
    for (char32_t u : lu(nom).toUcs4()) {
      const QString c = QRegularExpression::escape(QString::fromUcs4(&u, 1));
      motif += QChar::category(u) == QChar::Symbol_Other ? QStringLiteral("(?:") + c + QStringLiteral("|\uFFFD)") : c;
    }
    if (!texte.contains(QRegularExpression(motif))) b.noms_perdus << nom;
    // Letters written from right to left that no face draws are read in the order their boxes stand
    // on the page: each is read back, whatever its place.
    if (!b.noms_perdus.isEmpty() && b.noms_perdus.back() == nom && droite_a_gauche_sans_face(nom)) {
      const QList<uint> lettres = lu(nom).toUcs4();
      if (std::all_of(lettres.begin(), lettres.end(), [&](uint u) {
            return texte.contains(QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1));
          }))
        b.noms_perdus.removeLast();
    }
  }
  return b;
}

// A title typed on two lines: printed on one, and so in the file's Title.
const QString kTitre = QStringLiteral("Aixe :\r\nUnions 1780-1790");
const QString kTitreImprime = QStringLiteral("Aixe : Unions 1780-1790");

// The Title in the file's properties, as pdfinfo reads it.
QString titre_du_fichier(const QString& fichier) {
  for (const QString& l : QString::fromUtf8(lance(QStringLiteral("pdfinfo"), {fichier})).split(QLatin1Char('\n')))
    if (l.startsWith(QStringLiteral("Title:"))) return l.mid(6).trimmed();
  return QString();
}

// The hostile base: for each name, a marriage (the spouses, a witness with a comment on two lines,
// the groom's parents), a baptism and a burial (its witness on the line of "En présence de :");
// a person of no act for the coherence report.
void ecrit_base(BancImpression& b, QStringList& noms) {
  int numero = 1;
  for (const Nom& n : kNoms) {
    const QString num = QString::number(numero++).rightJustified(4, QLatin1Char('0'));
    const QString m = QStringLiteral("87001 M1780") + num, bp = QStringLiteral("87001 B1781") + num,
                  s = QStringLiteral("87001 S1782") + num;
    b.ecris(ActeEssai(m, {{"dateacte", Value(QStringLiteral("12/05/1780"))},
                          {"jev", Value(0)},
                          {"actif", Value(QStringLiteral("P"))},
                          {"comment", Value(QStringLiteral("Acte \"barré\"\r\npuis réécrit ") + n.nom)}}));
    b.personne(m, domaine::epoux, n.nom, n.prenom);
    b.personne(m, domaine::epouse, n.nom, n.prenom);
    ActeEssai(m)
        .personne(domaine::role_temoin(1),
                  fusion(ActeEssai::codes_nuls(),
                         {{"nom", Value(n.nom)},
                          {"prenom", Value(n.prenom)},
                          {"sexe", Value("M")},
                          {"comment", Value(QStringLiteral("Nom écrit \"Dumas\"\r\nPrésence du vicaire"))}}))
        .ecris_personnes(b.ecrite());
    b.personne(m, domaine::role_temoin(2), QStringLiteral("PETOUD"), QStringLiteral("Étienne"));
    b.acte(bp, QStringLiteral("03/06/1781"));
    b.personne(bp, domaine::enfant, n.nom, n.prenom);
    b.personne(bp, domaine::pere_enfant, n.nom, n.prenom);
    b.acte(s, QStringLiteral("04/07/1782"));
    b.personne(s, domaine::decede, n.nom, n.prenom);
    b.personne(s, domaine::role_temoin(1), n.nom, n.prenom);
    noms << n.nom << n.prenom;
  }
  // A burial whose first witness has nothing to print: the second (a regular witness, which keeps
  // its slot) stands on the heading's line.
  const QString s = QStringLiteral("87001 S17829998");
  b.acte(s, QStringLiteral("04/07/1782"));
  b.personne(s, domaine::decede, QStringLiteral("FAURE"), QStringLiteral("Louis"));
  b.personne(s, domaine::role_temoin(1), Value(), Value());
  ActeEssai(s)
      .personne(domaine::role_temoin(2),
                fusion(ActeEssai::codes_nuls(), {{"nom", Value(QStringLiteral("PETOUD"))},
                                                 {"prenom", Value(QStringLiteral("Étienne"))},
                                                 {"sexe", Value("M")},
                                                 {"comment", Value(QStringLiteral("cousin du défunt"))}}))
      .ecris_personnes(b.ecrite());
  b.personne(QStringLiteral("87001 M17809999"), domaine::epoux, kLong, QStringLiteral("Toinette"));
}

// A back end that plants faults in the pages it is given, to prove the sweep sees them: a word
// drawn over the one before, a word pushed off the page, a letter of a name changed.
class Piegee : public RelaisImprimante {
 public:
  using RelaisImprimante::RelaisImprimante;
  void text(int p, double x, double y, const PrinterFont& f, const QString& s) override {
    ++n_;
    QString t = s;
    const bool ecrit = !t.trimmed().isEmpty();
    if (n_ >= 40 && !dessus_ && ecrit && dernier_ecrit_) {  // on the word before
      x = dernier_x_;
      y = dernier_y_;
      dessus_ = true;
    }
    if (n_ == 60) x += 30 * 567;  // off the page
    if (t.contains(QStringLiteral("Youssef"))) t.replace(QStringLiteral("Youssef"), QStringLiteral("Yousef"));
    dernier_x_ = x;
    dernier_y_ = y;
    dernier_ecrit_ = ecrit;
    RelaisImprimante::text(p, x, y, f, t);
  }

 private:
  int n_ = 0;
  double dernier_x_ = 0, dernier_y_ = 0;
  bool dernier_ecrit_ = false, dessus_ = false;
};

// Each set-up and the face that draws the body (Times New Roman) under it, or why it has none.
TEST(BalayagePages, TousLesDocumentsSousChaqueJeuDePolices) {
  DossierTemporaire dossier;
  const QString symboles = QStringLiteral("les seules polices installées sont des polices de symboles");
  const struct {
    JeuDePolices jeu;
    QString corps, refus;
  } jeux[] = {
      {polices_installees(), QStringLiteral("LiberationSerif"), {}},
      {polices_dejavu(), QStringLiteral("DejaVuSerif"), {}},
      {polices_urw(), QStringLiteral("NimbusRoman"), {}},
      {polices_urw_sans_latin(), QStringLiteral("NimbusRoman"), {}},
      {polices_droid(), {}, QStringLiteral("aucune police installée ne dessine les lettres latines et les chiffres")},
      {polices_symboles_opentype(dossier(QStringLiteral("symboles-otf"))), {}, symboles},
      {polices_symboles_type1(dossier(QStringLiteral("symboles-t1"))), {}, symboles},
  };
  for (const auto& [jeu, corps, refus] : jeux) {
    SCOPED_TRACE(qPrintable(jeu.nom));
    const Enfant e = lance_sous_polices(
        QStringLiteral("BalayagePages.DISABLED_UnJeuDePolices"), jeu, dossier(jeu.nom),
        {QStringLiteral("LORVANE_ESSAI_CORPS=") + corps, QStringLiteral("LORVANE_ESSAI_REFUS=") + refus});
    // What the child reached, one line a document.
    QStringList atteints;
    for (const QString& l : e.sortie.split(QLatin1Char('\n')))
      if (l.startsWith(QStringLiteral("ATTEINT ")) || l.startsWith(QStringLiteral("REFUSÉ "))) atteints << l;
    std::printf("%s\n%s\n", qPrintable(QStringLiteral("Jeu de polices : ") + jeu.nom),
                qPrintable(atteints.join(QLatin1Char('\n'))));
    EXPECT_EQ(atteints.size(), 7) << qPrintable(e.sortie);
    EXPECT_EQ(e.code, 0) << qPrintable(e.sortie);
    EXPECT_TRUE(e.sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(e.sortie);
  }
}

// The boxes of the sweep, noted and answered: a document with characters that no face of the set-up
// draws says so when it ends.
class BoitesNotees : public DialogService {
 public:
  QStringList messages;
  int message(const MessageBox& m) override {
    messages << m.text;
    return vbOK;
  }
  std::optional<QString> input(const InputBox&) override { return std::nullopt; }
  std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
};

// Run by the test above under each set-up.
TEST(BalayagePages, DISABLED_UnJeuDePolices) {
  BancImpression b;
  BoitesNotees boites;
  b.app.setDialogs(&boites);
  QStringList noms;
  ecrit_base(b, noms);
  QString fichier;
  bool piege = false;
  int demandes = 0;
  QStringList messages;
  auto installe = [&] {
    b.imprimantes.add(impression::kImprimantePdf, [&]() -> std::unique_ptr<PrinterBackend> {
      auto pdf = makePdfBackend(
          [&](const QString&) {
            ++demandes;
            return std::optional<QString>(fichier);
          },
          [&](const QString& m) { messages << m; });
      if (piege) return std::make_unique<Piegee>(std::move(pdf));
      return pdf;
    });
  };
  installe();
  using impression::Option;
  const struct {
    const char* nom;
    QString categorie;
    Option option;
  } documents[] = {
      {"publication des unions (actes, index, statistiques)", impression::kUnions, Option::Totale},
      {"publication de toutes catégories (actes, index)", impression::kToutes, Option::Totale},
      {"liste pour ajouts manuels des baptêmes", impression::kBaptemes, Option::Manu},
      {"liste pour correction partielle", impression::kToutes, Option::Verif},
      {"liste alphabétique des décès", impression::kSepultures, Option::Alpha},
      {"statistiques des unions", impression::kUnions, Option::Stats},
  };
  const QString racine = b.dossier(QStringLiteral("export/"));
  auto choix = [](const QString& categorie, Option option = Option::Totale) {
    impression::Choix c =
        BancImpression::choix(categorie, QStringLiteral("12/05/1780"), QStringLiteral("04/07/1782"), option);
    c.titre = kTitre;
    return c;
  };
  // No face draws the body: each document is refused before its file is asked for, saying why, and
  // nothing is written.
  const QString refus = qEnvironmentVariable("LORVANE_ESSAI_REFUS");
  if (!refus.isEmpty()) {
    const QString debut = QStringLiteral("Aucune police de caractères ne peut imprimer le texte : ") + refus;
    for (const auto& d : documents) {
      messages.clear();
      fichier = racine + QStringLiteral("refuse.pdf");
      EXPECT_EQ(b.imprime(choix(d.categorie, d.option)), impression::Issue::Echec) << d.nom;
      EXPECT_EQ(messages.size(), 1) << d.nom;
      EXPECT_TRUE(messages.value(0).startsWith(debut)) << d.nom << " " << qPrintable(messages.value(0));
      std::printf("REFUSÉ %s : %s\n", d.nom, qPrintable(messages.value(0)));
    }
    messages.clear();
    Printer p(QStringLiteral("PDFCreator"),
              makePdfBackend(racine + QStringLiteral("coherence.pdf"), [&](const QString& m) { messages << m; }));
    EXPECT_FALSE(p.startDoc());
    EXPECT_TRUE(messages.value(0).startsWith(debut)) << qPrintable(messages.value(0));
    std::printf("REFUSÉ rapport de cohérence : %s\n", qPrintable(messages.value(0)));
    EXPECT_EQ(demandes, 0);
    EXPECT_EQ(QDir(racine).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    return;
  }
  // The body is drawn by the face expected, never by a symbol face, whatever the text reads back as.
  const QString corps = qEnvironmentVariable("LORVANE_ESSAI_CORPS");
  ASSERT_FALSE(corps.isEmpty());
  auto rend_compte = [&](const char* nom, const Bilan& bl, const QString& f) {
    std::printf("ATTEINT %s : %d pages, %d mots, %d noms, polices %s\n", nom, bl.pages, bl.mots, bl.noms,
                qPrintable(bl.faces.join(QLatin1Char(' '))));
    EXPECT_TRUE(bl.faces.contains(corps) || bl.faces.contains(corps + QStringLiteral("-Regular")))
        << nom << " " << qPrintable(bl.faces.join(QLatin1Char(' ')));
    for (const QString& face : bl.faces)
      for (const char* symboles : {"D050000L", "Dingbats", "StandardSymbols"})
        EXPECT_FALSE(face.contains(QLatin1String(symboles))) << nom << " " << qPrintable(face);
    EXPECT_GT(bl.pages, 0) << nom;
    EXPECT_EQ(bl.chevauchements, QStringList()) << nom << " " << qPrintable(f);
    EXPECT_EQ(bl.hors_page, QStringList()) << nom;
    EXPECT_EQ(bl.noms_perdus, QStringList()) << nom;
    EXPECT_EQ(defauts_pdf(f), QStringList()) << nom;
  };
  int rang = 0;
  for (const auto& d : documents) {
    fichier = racine + QStringLiteral("document%1.pdf").arg(++rang);
    boites.messages.clear();
    ASSERT_EQ(b.imprime(choix(d.categorie, d.option)), impression::Issue::Imprime)
        << d.nom << " " << qPrintable(messages.join('\n'));
    // Nothing said but the characters some face lacks, at the end.
    EXPECT_LE(boites.messages.size(), 1) << d.nom;
    for (const QString& m : boites.messages)
      EXPECT_TRUE(m.startsWith(QStringLiteral("Impression terminée. ")) && m.contains(QStringLiteral("en case")))
          << d.nom << " " << qPrintable(m);
    // The lists of names: the index and the statistics show names cut to their column.
    const bool actes = d.option != Option::Alpha && d.option != Option::Stats;
    rend_compte(d.nom, examine(fichier, actes ? noms : QStringList(), kTitreImprime), fichier);
    EXPECT_EQ(titre_du_fichier(fichier), kTitreImprime) << d.nom;
  }
  // The coherence report on paper: the person of no act, named whole on lines that fit the page.
  fichier = racine + QStringLiteral("coherence.pdf");
  {
    Printer p(QStringLiteral("PDFCreator"), makePdfBackend(fichier));
    demarrage::ProgressionMuette muette;
    controles::ControleCoherence rapport(b.m, p, QStringLiteral("I"), muette);
    rapport.execute();
    ASSERT_TRUE(p.endDoc());
  }
  rend_compte("rapport de cohérence", examine(fichier, {kLong}, QString()), fichier);

  // Faults planted in the first publication are each caught.
  piege = true;
  installe();
  fichier = racine + QStringLiteral("piegee.pdf");
  ASSERT_EQ(b.imprime(choix(impression::kUnions)), impression::Issue::Imprime);
  const Bilan piegee = examine(fichier, noms, kTitreImprime);
  EXPECT_FALSE(piegee.chevauchements.isEmpty());
  EXPECT_FALSE(piegee.hors_page.isEmpty());
  EXPECT_EQ(piegee.noms_perdus, QStringList{QStringLiteral("Youssef")});
}

}  // namespace
