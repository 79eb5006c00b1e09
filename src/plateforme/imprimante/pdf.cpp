// The PDF printer writes its file itself: one content stream a page, written and forgotten when
// the page ends, and the fonts embedded at the end with only the glyphs used. A publication of
// tens of thousands of pages costs little more than its text, in time and in memory.
#include <zlib.h>

#include <QDateTime>
#include <QDir>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "plateforme/fichiers/fichiers.h"
#include "plateforme/imprimante/fonte_pdf.h"
#include "plateforme/imprimante/peinture.h"

namespace {

// The height of A4 portrait in points.
constexpr double kHauteurPt = 841.8898;

// Numbers as PDF reads them, two decimals at most, without the cost of a general formatter.
void nombre(QByteArray& o, double v) {
  long long c = std::llround(v * 100);
  if (c < 0) {
    o += '-';
    c = -c;
  }
  char tampon[24];
  int n = 0;
  long long e = c / 100;
  do {
    tampon[n++] = static_cast<char>('0' + e % 10);
    e /= 10;
  } while (e > 0);
  while (n > 0) o += tampon[--n];
  const int d = static_cast<int>(c % 100);
  if (d != 0) {
    o += '.';
    o += static_cast<char>('0' + d / 10);
    if (d % 10 != 0) o += static_cast<char>('0' + d % 10);
  }
}

void entier(QByteArray& o, long long v) { o += QByteArray::number(v); }

const char kHex[] = "0123456789ABCDEF";

void hex16(QByteArray& o, quint16 v) {
  o += kHex[v >> 12];
  o += kHex[(v >> 8) & 15];
  o += kHex[(v >> 4) & 15];
  o += kHex[v & 15];
}

// A text string: UTF-16BE with its mark, in hexadecimal.
QByteArray texte_pdf(const QString& s) {
  QByteArray o = "<FEFF";
  for (QChar c : s) hex16(o, c.unicode());
  o += '>';
  return o;
}

// "D:20261214051502+01'00'".
QByteArray date_pdf(const QDateTime& t) {
  const int decalage = t.offsetFromUtc() / 60;
  const int a = std::abs(decalage);
  return "D:" + t.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + (decalage < 0 ? '-' : '+') +
         QByteArray::number(a / 60).rightJustified(2, '0') + '\'' + QByteArray::number(a % 60).rightJustified(2, '0') +
         '\'';
}

QString echec_ecriture(const QString& chemin, const QString& raison) {
  return QStringLiteral("Le fichier ") + QDir::toNativeSeparators(chemin) +
         QStringLiteral(" n'a pas pu être écrit : ") + raison + QLatin1Char('.');
}

// Objects 1 to 3: the catalogue, the page tree, the resources every page shares.
constexpr int kCatalogue = 1, kPages = 2, kRessources = 3;

}  // namespace

// A character, or a character with its marks, drawn through Qt's layout: the glyphs of the faces
// Qt takes them from, placed from the start of the cluster in points.
struct PdfBackend::Grappe {
  struct Glyphe {
    FontePdf* fonte;
    quint16 glyphe;
    double x, y;
  };
  std::vector<Glyphe> glyphes;
  QString texte_a_part;  // what a reader gets as marked content, when the Unicode map does not give it
};

struct PdfBackend::Document {
  std::unique_ptr<fichiers::FichierAtomique> fichier;
  qint64 position = 0;
  std::vector<qint64> objets{0};  // offset of each object by number; 0 is the free head
  std::vector<int> pages;         // page objects
  QByteArray page;                // the content of the page being drawn
  bool en_texte = false;
  const FontePdf* fonte_posee = nullptr;
  double taille_posee = -1;
  // One deflate state for every stream of the document: its window is made once.
  z_stream z{};
  QByteArray comprime;
  // The fonts: one a face, found from the fonts asked and from the faces Qt falls back on.
  std::vector<std::unique_ptr<FontePdf>> fontes;
  QHash<QString, FontePdf*> fonte_de_face;
  QHash<const Police*, FontePdf*> fonte_de_police;
  QHash<const Police*, QHash<QString, Grappe>> grappes;

  explicit Document(const QString& chemin) : fichier(std::make_unique<fichiers::FichierAtomique>(chemin)) {
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) throw std::bad_alloc();
  }
  ~Document() { deflateEnd(&z); }

  // Out of the text object: a drawing, the end of the page.
  void hors_texte() {
    if (en_texte) page += "ET\n";
    en_texte = false;
  }
  // A rectangle in points from the bottom left, stroked ("S") or filled ("f").
  void rectangle(double x, double y, double largeur, double hauteur, const char* trace) {
    hors_texte();
    for (double v : {x, y, largeur, hauteur}) {
      nombre(page, v);
      page += ' ';
    }
    page += "re ";
    page += trace;
    page += '\n';
  }

  int reserve() {
    objets.push_back(0);
    return static_cast<int>(objets.size() - 1);
  }
  // False from the first failure on; the file says why.
  bool ecrit(const char* b, qsizetype n) {
    position += n;
    return fichier->ecrit(b, n);
  }
  bool ecrit(const QByteArray& b) { return ecrit(b.constData(), b.size()); }
  void objet(int n, const QByteArray& corps) {
    objets[static_cast<size_t>(n)] = position;
    ecrit(QByteArray::number(n) + " 0 obj\n" + corps + "\nendobj\n");
  }
  void flux(int n, const QByteArray& dict, const QByteArray& donnees) {
    deflateReset(&z);
    comprime.resize(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(donnees.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(donnees.constData()));
    z.avail_in = static_cast<uInt>(donnees.size());
    z.next_out = reinterpret_cast<Bytef*>(comprime.data());
    z.avail_out = static_cast<uInt>(comprime.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::logic_error("deflate: output shorter than its bound");
    const qsizetype longueur = comprime.size() - z.avail_out;
    objets[static_cast<size_t>(n)] = position;
    ecrit(QByteArray::number(n) + " 0 obj\n<<" + dict + " /Filter /FlateDecode /Length " +
          QByteArray::number(longueur) + ">>\nstream\n");
    ecrit(comprime.constData(), longueur);
    ecrit("\nendstream\nendobj\n");
  }
};

PdfBackend::PdfBackend(std::function<std::optional<QString>(const QString&)> chooseFile,
                       std::function<void(const QString&)> error)
    : chooseFile_(std::move(chooseFile)), error_(std::move(error)) {
  metrics_ = std::make_unique<QPdfWriter>(&sink_);
  layOut(*metrics_);
}

PdfBackend::~PdfBackend() { endDoc(); }

void PdfBackend::layOut(QPdfWriter& w) {
  w.setResolution(1440);  // one device unit a twip
  w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                              QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
}

bool PdfBackend::startDoc(const QString& title) {
  failed_ = false;
  oublie();
  const std::optional<QString> chemin = chooseFile_ ? chooseFile_(title) : std::nullopt;
  if (!chemin || chemin->isEmpty()) return false;
  // Written beside and renamed at the end: a document cut short never replaces a good file.
  auto d = std::make_unique<Document>(*chemin);
  if (!d->fichier->ouvert()) {
    failed_ = true;
    if (error_) error_(echec_ecriture(*chemin, d->fichier->raison()));
    return false;
  }
  titre_ = heading_.isEmpty() ? title : heading_;
  for (int i = 0; i < 3; ++i) d->reserve();
  d->ecrit("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
  doc_ = std::move(d);
  return true;
}

FontePdf& PdfBackend::fonte(const QRawFont& face) {
  Document& d = *doc_;
  const QString clef = FontePdf::clef(face);
  if (FontePdf* f = d.fonte_de_face.value(clef)) return *f;
  auto f = std::make_unique<FontePdf>(face, static_cast<int>(d.fontes.size()) + 1);
  d.fonte_de_face.insert(clef, f.get());
  d.fontes.push_back(std::move(f));
  return *d.fontes.back();
}

FontePdf& PdfBackend::fonte(const Police& p) {
  if (derniere_police_ == &p) return *derniere_fonte_;
  FontePdf*& f = doc_->fonte_de_police[&p];
  if (!f) {
    // The face that serves the font, as Qt picks it; the sizes share its PDF font.
    QFont taille(p.font);
    taille.setPixelSize(1000);
    f = &fonte(QRawFont::fromFont(taille));
  }
  derniere_police_ = &p;
  derniere_fonte_ = f;
  return *f;
}

void PdfBackend::pose(FontePdf& f, double taille) {
  QByteArray& o = doc_->page;
  if (!doc_->en_texte) {
    o += "BT\n";
    doc_->en_texte = true;
    doc_->fonte_posee = nullptr;
  }
  if (doc_->fonte_posee == &f && doc_->taille_posee == taille) return;
  if (f.objet == 0) f.objet = doc_->reserve();  // a font only measured is not in the file
  o += "/F";
  entier(o, f.numero);
  o += ' ';
  nombre(o, taille);
  o += " Tf\n";
  doc_->fonte_posee = &f;
  doc_->taille_posee = taille;
}

// Characters [debut, fin) of s, each drawn by its own glyph, from (x, y) on the baseline, in points.
void PdfBackend::glyphes(FontePdf& f, double taille, double x, double y, const QString& s, qsizetype debut,
                         qsizetype fin) {
  pose(f, taille);
  QByteArray& o = doc_->page;
  o += "1 0 0 1 ";
  nombre(o, x);
  o += ' ';
  nombre(o, y);
  o += " Tm <";
  for (qsizetype i = debut; i < fin; ++i) hex16(o, static_cast<quint16>(f.direct(s.at(i))));
  o += "> Tj\n";
}

// A text of characters the face draws alone takes the advances of their glyphs, as it is drawn:
// no layout to make. Any other goes through Qt's layout.
double PdfBackend::textWidth(const PrinterFont& f, const QString& s) {
  if (!doc_) return PaintBackend::textWidth(f, s);
  const Police& p = police(f);
  FontePdf& fo = fonte(p);
  double milliemes = 0;
  for (QChar c : s) {
    const int g = fo.direct(c);
    if (g < 0) return PaintBackend::textWidth(f, s);
    milliemes += fo.avance(static_cast<quint16>(g));
  }
  return milliemes * p.font.pointSizeF() / 50;  // an em is 20 twips a point
}

void PdfBackend::text(int, double x, double y, const PrinterFont& f, const QString& s) {
  if (!doc_) return;
  const Police& p = police(f);
  FontePdf& fo = fonte(p);
  // Twips from the top left to points from the bottom left, on the baseline.
  const double xp = x / 20.0;
  const double yp = kHauteurPt - (y + p.metrics.ascent()) / 20.0;
  bool direct = true;
  for (QChar c : s)
    if (fo.direct(c) < 0) {
      direct = false;
      break;
    }
  if (direct)
    glyphes(fo, p.font.pointSizeF(), xp, yp, s, 0, s.size());
  else
    compose(p, fo, xp, yp, s);
  if (f.underline) {
    const double haut = yp - p.metrics.underlinePos() / 20.0;
    const double epaisseur = std::max(0.5, p.metrics.lineWidth() / 20.0);
    doc_->rectangle(xp, haut - epaisseur / 2, textWidth(f, s) / 20.0, epaisseur, "f");
  }
}

namespace {

// One line of text laid out by Qt as it measures it, in twips.
struct Ligne {
  QTextLayout mise_en_page;
  QTextLine ligne;
  Ligne(const QString& s, const QFont& f, QPaintDevice* appareil) : mise_en_page(s, f, appareil) {
    QTextOption o;
    o.setWrapMode(QTextOption::NoWrap);
    mise_en_page.setTextOption(o);
    mise_en_page.beginLayout();
    ligne = mise_en_page.createLine();
    mise_en_page.endLayout();
  }
};

}  // namespace

// A text with characters the face cannot draw alone: each cluster of characters goes where Qt's
// layout puts it, so that the text takes the room it was measured for. The characters the face
// draws alone keep their glyphs; the others (a mark, a character of another face, a control or
// format character) are drawn as Qt draws them: from the face it falls back on, or not at all.
void PdfBackend::compose(const Police& p, FontePdf& f, double x, double y, const QString& s) {
  const Ligne l(s, p.font, metrics_.get());
  QTextBoundaryFinder grappes(QTextBoundaryFinder::Grapheme, s);
  qsizetype directs = -1;  // start of the characters drawn alone not drawn yet
  auto dessine_directs = [&](qsizetype fin) {
    if (directs < 0) return;
    glyphes(f, p.font.pointSizeF(), x + l.ligne.cursorToX(static_cast<int>(directs)) / 20.0, y, s, directs, fin);
    directs = -1;
  };
  for (qsizetype a = 0; a < s.size();) {
    qsizetype b = grappes.toNextBoundary();
    if (b < 0) b = s.size();
    if (b == a + 1 && f.direct(s.at(a)) >= 0) {
      if (directs < 0) directs = a;
      a = b;
      continue;
    }
    dessine_directs(a);
    const QString texte = s.mid(a, b - a);
    // A control or format character (a tab, a soft hyphen) is drawn as measured: room, no glyph.
    const bool invisible = std::all_of(texte.begin(), texte.end(), [](QChar c) {
      return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
    const Grappe* g = invisible ? nullptr : &grappe(p, texte);
    if (g && !g->glyphes.empty()) {
      QByteArray& o = doc_->page;
      const double x0 = x + l.ligne.cursorToX(static_cast<int>(a)) / 20.0;
      pose(*g->glyphes.front().fonte, p.font.pointSizeF());
      if (!g->texte_a_part.isEmpty()) o += "/Span <</ActualText " + texte_pdf(g->texte_a_part) + ">> BDC\n";
      for (const Grappe::Glyphe& gl : g->glyphes) {
        pose(*gl.fonte, p.font.pointSizeF());
        o += "1 0 0 1 ";
        nombre(o, x0 + gl.x);
        o += ' ';
        nombre(o, y - gl.y);
        o += " Tm <";
        hex16(o, gl.glyphe);
        o += "> Tj\n";
      }
      if (!g->texte_a_part.isEmpty()) o += "EMC\n";
    }
    a = b;
  }
  dessine_directs(s.size());
}

const PdfBackend::Grappe& PdfBackend::grappe(const Police& p, const QString& texte) {
  QHash<QString, Grappe>& grappes = doc_->grappes[&p];
  auto it = grappes.find(texte);
  if (it != grappes.end()) return *it;
  Grappe g;
  const Ligne l(texte, p.font, metrics_.get());
  const double base = l.ligne.y() + l.ligne.ascent();
  for (const QGlyphRun& run : l.mise_en_page.glyphRuns()) {
    FontePdf& f = fonte(run.rawFont());
    const QList<quint32> indices = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indices.size(); ++i) {
      g.glyphes.push_back(
          {&f, static_cast<quint16>(indices[i]), positions[i].x() / 20.0, (base - positions[i].y()) / 20.0});
    }
  }
  // Drawn from left to right: a reader puts the text where its glyphs begin.
  std::stable_sort(g.glyphes.begin(), g.glyphes.end(),
                   [](const Grappe::Glyphe& a, const Grappe::Glyphe& b) { return a.x < b.x; });
  // What a reader gets back. Each glyph stands for the character of the cluster that its face draws
  // with it, or for the whole cluster when it is its only glyph; a character that no face has (glyph
  // 0, never in the Unicode map) reads as the replacement character. When the glyphs do not give
  // that back (a glyph taken by another character, a composed glyph, a character missing), it goes
  // as marked content.
  QList<char32_t> points;
  for (uint u : texte.toUcs4()) points.push_back(u);
  std::vector<char> trouves(static_cast<size_t>(points.size()), 0);
  bool manque = false;
  QString lu;
  for (const Grappe::Glyphe& gl : g.glyphes) {
    QString sien = g.glyphes.size() == 1 ? texte : QString();
    for (qsizetype k = 0; k < points.size() && gl.glyphe != 0; ++k)
      if (gl.fonte->glyphe(points[k]) == gl.glyphe) {
        trouves[static_cast<size_t>(k)] = 1;
        sien = QString::fromUcs4(&points[k], 1);
        break;
      }
    gl.fonte->utilise(gl.glyphe, sien);
    lu += gl.fonte->texte(gl.glyphe);
    manque = manque || gl.glyphe == 0;
  }
  QString attendu;
  for (qsizetype k = 0; k < points.size(); ++k)
    attendu += trouves[static_cast<size_t>(k)] || !manque ? QString::fromUcs4(&points[k], 1) : QString(QChar(0xFFFD));
  if (lu != attendu) g.texte_a_part = attendu;
  return *grappes.insert(texte, std::move(g));
}

void PdfBackend::box(int, double x1, double y1, double x2, double y2) {
  if (!doc_) return;
  doc_->hors_texte();
  doc_->page += "0.5 w ";  // half a point wide, as drawn on the screen
  doc_->rectangle(x1 / 20.0, kHauteurPt - y2 / 20.0, (x2 - x1) / 20.0, (y2 - y1) / 20.0, "S");
}

void PdfBackend::finPage() {
  Document& d = *doc_;
  d.hors_texte();
  const int contenu = d.reserve();
  const int page = d.reserve();
  d.flux(contenu, QByteArray(), d.page);
  d.page.clear();
  d.objet(page, "<</Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 595.2756 841.8898] /Contents " +
                    QByteArray::number(contenu) + " 0 R>>");
  d.pages.push_back(page);
}

void PdfBackend::newPage(int) {
  if (!doc_) return;
  finPage();
  if (doc_->fichier->ouvert()) return;
  // The disk refused the page: the document stops here, and the former file stays.
  const QString message = echec_ecriture(doc_->fichier->nom(), doc_->fichier->raison());
  failed_ = true;
  oublie();
  throw std::runtime_error(message.toStdString());
}

void PdfBackend::ecritFonte(FontePdf& f) {
  Document& d = *doc_;
  QByteArray etiquette = "LRVAA";
  etiquette += static_cast<char>('A' + (f.numero % 26));
  const QByteArray base = etiquette + '+' + f.nom();

  const int descendante = d.reserve(), descripteur = d.reserve(), programme = d.reserve(), unicode = d.reserve();
  const QByteArray fichier = f.programme();
  d.flux(programme, " /Length1 " + QByteArray::number(fichier.size()), fichier);

  const QRectF b = f.boite();
  QByteArray desc = "<</Type /FontDescriptor /FontName /" + base + " /Flags ";
  entier(desc, f.angle() != 0 ? 32 + 64 : 32);
  desc += " /FontBBox [";
  for (double v : {b.left(), b.top(), b.right(), b.bottom()}) {
    entier(desc, std::lround(v));
    desc += ' ';
  }
  desc += "] /ItalicAngle ";
  nombre(desc, f.angle());
  for (const auto& [nom, v] :
       {std::pair{" /Ascent ", f.ascendante()}, {" /Descent ", f.descendante()}, {" /CapHeight ", f.capitales()}}) {
    desc += nom;
    entier(desc, std::lround(v));
  }
  desc += " /StemV 80 /FontFile2 " + QByteArray::number(programme) + " 0 R>>";
  d.objet(descripteur, desc);

  QByteArray largeurs = "[";
  for (quint16 g = 0; g < f.glyphes(); ++g)
    if (f.utilise(g)) {
      entier(largeurs, g);
      largeurs += " [";
      nombre(largeurs, f.avance(g));
      largeurs += "] ";
    }
  largeurs += ']';
  d.objet(descendante, "<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + base +
                           " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor " +
                           QByteArray::number(descripteur) + " 0 R /CIDToGIDMap /Identity /W " + largeurs + ">>");

  // What each glyph stands for, so that the text can be searched and copied.
  QByteArray cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <</Registry (Adobe) /Ordering "
      "(UCS) /Supplement 0>> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n"
      "<0000> <FFFF>\nendcodespacerange\n";
  std::vector<quint16> lus;
  for (quint16 g = 0; g < f.glyphes(); ++g)
    if (f.utilise(g) && !f.texte(g).isEmpty()) lus.push_back(g);
  for (size_t i = 0; i < lus.size(); i += 100) {
    const size_t fin = std::min(lus.size(), i + 100);
    entier(cmap, static_cast<long long>(fin - i));
    cmap += " beginbfchar\n";
    for (size_t k = i; k < fin; ++k) {
      cmap += '<';
      hex16(cmap, lus[k]);
      cmap += "> <";
      for (QChar c : f.texte(lus[k])) hex16(cmap, c.unicode());
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  d.flux(unicode, QByteArray(), cmap);
  d.objet(f.objet, "<</Type /Font /Subtype /Type0 /BaseFont /" + base + " /Encoding /Identity-H /DescendantFonts [" +
                       QByteArray::number(descendante) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R>>");
}

void PdfBackend::endDoc() {
  if (!doc_) return;
  Document& x = *doc_;
  finPage();
  QByteArray polices;
  for (const auto& f : x.fontes) {
    if (f->objet == 0) continue;
    ecritFonte(*f);
    polices += " /F" + QByteArray::number(f->numero) + ' ' + QByteArray::number(f->objet) + " 0 R";
  }
  x.objet(kRessources, "<</ProcSet [/PDF /Text] /Font <<" + polices + ">>>>");
  QByteArray kids;
  for (int p : x.pages) kids += QByteArray::number(p) + " 0 R ";
  x.objet(kPages, "<</Type /Pages /Count " + QByteArray::number(static_cast<qint64>(x.pages.size())) + " /Kids [" +
                      kids + "]>>");
  x.objet(kCatalogue, "<</Type /Catalog /Pages 2 0 R /Lang (fr-FR)>>");
  const int info = x.reserve();
  const QByteArray lorvane = texte_pdf(QStringLiteral("Lorvane"));
  x.objet(info, "<</Title " + texte_pdf(titre_) + " /Producer " + lorvane + " /Creator " + lorvane +
                    " /CreationDate (" + date_pdf(QDateTime::currentDateTime()) + ")>>");
  const qint64 xref = x.position;
  QByteArray table = "xref\n0 " + QByteArray::number(static_cast<qint64>(x.objets.size())) + "\n0000000000 65535 f \n";
  for (size_t i = 1; i < x.objets.size(); ++i)
    table += QByteArray::number(x.objets[i]).rightJustified(10, '0') + " 00000 n \n";
  table += "trailer\n<</Size " + QByteArray::number(static_cast<qint64>(x.objets.size())) + " /Root 1 0 R /Info " +
           QByteArray::number(info) + " 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  x.ecrit(table);
  const bool ecrit = x.fichier->termine();
  const QString message = echec_ecriture(x.fichier->nom(), x.fichier->raison());
  oublie();
  if (!ecrit) {
    failed_ = true;
    if (error_) error_(message);
  }
}

void PdfBackend::abortDoc() { oublie(); }

void PdfBackend::oublie() {
  doc_.reset();  // a file not ended is dropped with it
  derniere_police_ = nullptr;
  derniere_fonte_ = nullptr;
}
