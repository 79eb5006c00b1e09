// The PDF printer writes its file itself: one content stream a page, written and forgotten when
// the page ends, and the fonts embedded at the end with only the glyphs used. A publication of
// tens of thousands of pages costs little more than its text, in time and in memory.
#include <QDir>
#include <QFileInfo>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "plateforme/imprimante/peinture.h"

namespace {

// A4 portrait in points.
constexpr double kLargeurPt = 595.2756;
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

quint16 u16(const QByteArray& t, int i) {
  return i + 2 <= t.size() ? qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(t.constData()) + i) : 0;
}
qint16 s16(const QByteArray& t, int i) { return static_cast<qint16>(u16(t, i)); }
quint32 u32(const QByteArray& t, int i) {
  return i + 4 <= t.size() ? qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(t.constData()) + i) : 0;
}
void met16(QByteArray& t, int i, quint16 v) { qToBigEndian<quint16>(v, reinterpret_cast<uchar*>(t.data()) + i); }
void ajoute16(QByteArray& t, quint16 v) {
  t += static_cast<char>(v >> 8);
  t += static_cast<char>(v & 0xff);
}
void ajoute32(QByteArray& t, quint32 v) {
  ajoute16(t, static_cast<quint16>(v >> 16));
  ajoute16(t, static_cast<quint16>(v & 0xffff));
}

// A text string of the document's dictionary: UTF-16BE with its mark, in hexadecimal.
QByteArray texte_pdf(const QString& s) {
  QByteArray o = "<FEFF";
  for (QChar c : s) o += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
  o += '>';
  return o;
}

const char kHex[] = "0123456789ABCDEF";

}  // namespace

// One font of the document: its glyphs by character, those used, and what it embeds at the end.
struct PdfBackend::Fonte {
  QRawFont brute;
  int numero = 0;  // /F<numero>
  int objet = 0;   // its Type0 object, reserved when first used
  double unites = 1000;
  QByteArray hmtx;
  int metriques = 0;                 // numberOfHMetrics
  std::vector<qint32> glyphes;       // by UTF-16 unit: glyph + 1, 0 not looked up yet
  std::vector<char32_t> caracteres;  // by glyph: the character it was used for, 0 unused

  quint16 glyphe(const QString& s, qsizetype& i) {
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
      const QList<quint32> g = brute.glyphIndexesForString(s.mid(i, 2));
      const char32_t u = QChar::surrogateToUcs4(c, s.at(i + 1));
      ++i;
      return marque(g.isEmpty() ? 0 : static_cast<quint16>(g.front()), u);
    }
    qint32& g = glyphes[c.unicode()];
    if (g == 0) {
      quint32 gid = 0;
      int n = 1;
      if (!brute.glyphIndexesForChars(&c, 1, &gid, &n) || n != 1) gid = 0;
      g = static_cast<qint32>(gid) + 1;
    }
    return marque(static_cast<quint16>(g - 1), c.unicode());
  }
  quint16 marque(quint16 g, char32_t u) {
    if (g >= caracteres.size()) caracteres.resize(g + 1, 0);
    if (caracteres[g] == 0) caracteres[g] = u ? u : 0xFFFD;
    return g;
  }
  double largeur(quint16 g) const {
    if (metriques <= 0) return 0;
    const int i = std::min<int>(g, metriques - 1);
    return u16(hmtx, 4 * i) * 1000.0 / unites;
  }
};

struct PdfBackend::Document {
  std::unique_ptr<QSaveFile> fichier;
  qint64 position = 0;
  std::vector<qint64> objets{0};  // offset of each object by number; 0 is the free head
  std::vector<int> pages;         // page objects
  QByteArray page;                // the content of the page being drawn
  bool en_texte = false;
  const Fonte* fonte_posee = nullptr;
  double taille_posee = -1;
  bool erreur = false;

  int reserve() {
    objets.push_back(0);
    return static_cast<int>(objets.size() - 1);
  }
  void ecrit(const QByteArray& b) {
    if (erreur) return;
    if (fichier->write(b) != b.size()) erreur = true;
    position += b.size();
  }
  void objet(int n, const QByteArray& corps) {
    objets[static_cast<size_t>(n)] = position;
    ecrit(QByteArray::number(n) + " 0 obj\n" + corps + "\nendobj\n");
  }
  void flux(int n, const QByteArray& dict, const QByteArray& donnees, bool comprime) {
    objets[static_cast<size_t>(n)] = position;
    QByteArray z;
    if (comprime) z = qCompress(donnees, 1).mid(4);  // the zlib stream without Qt's length
    const QByteArray& d = comprime ? z : donnees;
    ecrit(QByteArray::number(n) + " 0 obj\n<<" + dict + (comprime ? " /Filter /FlateDecode" : "") + " /Length " +
          QByteArray::number(d.size()) + ">>\nstream\n");
    ecrit(d);
    ecrit("\nendstream\nendobj\n");
  }
};

// Objects 1 to 3: the catalogue, the page tree, the resources every page shares.
namespace {
constexpr int kCatalogue = 1, kPages = 2, kRessources = 3;
}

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
  doc_.reset();
  const std::optional<QString> chemin = chooseFile_ ? chooseFile_(title) : std::nullopt;
  if (!chemin || chemin->isEmpty()) return false;
  QDir().mkpath(QFileInfo(*chemin).absolutePath());
  auto d = std::make_unique<Document>();
  // Written beside and renamed at the end: a document cut short never replaces a good file.
  d->fichier = std::make_unique<QSaveFile>(*chemin);
  if (!d->fichier->open(QIODevice::WriteOnly)) {
    failed_ = true;
    if (error_) error_(*chemin);
    return false;
  }
  titre_ = title;
  for (int i = 0; i < 3; ++i) d->reserve();
  d->ecrit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  oublie();
  doc_ = std::move(d);
  return true;
}

PdfBackend::Fonte& PdfBackend::fonte(const Police& p) {
  if (derniere_police_ == &p) return *derniere_fonte_;
  auto it = fonte_de_.find(&p);
  if (it == fonte_de_.end()) {
    // One PDF font a face: the sizes share it.
    const QFont& q = p.font;
    const QString clef = q.family() + QLatin1Char('|') + QString::number(q.weight()) + QLatin1Char('|') +
                         QLatin1Char(q.italic() ? '1' : '0');
    Fonte* f = nullptr;
    for (const auto& x : fontes_)
      if (x.first == clef) f = x.second.get();
    if (!f) {
      auto n = std::make_unique<Fonte>();
      QFont taille(q);
      taille.setPixelSize(1000);
      n->brute = QRawFont::fromFont(taille);
      n->numero = static_cast<int>(fontes_.size()) + 1;
      n->objet = doc_->reserve();
      const QByteArray head = n->brute.fontTable("head");
      n->unites = u16(head, 18) > 0 ? u16(head, 18) : 1000;
      n->metriques = u16(n->brute.fontTable("hhea"), 34);
      n->hmtx = n->brute.fontTable("hmtx");
      n->glyphes.assign(65536, 0);
      f = n.get();
      fontes_.emplace_back(clef, std::move(n));
    }
    it = fonte_de_.insert(&p, f);
  }
  derniere_police_ = &p;
  derniere_fonte_ = *it;
  return **it;
}

void PdfBackend::text(int, double x, double y, const PrinterFont& f, const QString& s) {
  if (!doc_) return;
  const Police& p = police(f);
  Fonte& fo = fonte(p);
  QByteArray& o = doc_->page;
  if (!doc_->en_texte) {
    o += "BT\n";
    doc_->en_texte = true;
    doc_->fonte_posee = nullptr;
  }
  if (doc_->fonte_posee != &fo || doc_->taille_posee != p.font.pointSizeF()) {
    o += "/F";
    entier(o, fo.numero);
    o += ' ';
    nombre(o, p.font.pointSizeF());
    o += " Tf\n";
    doc_->fonte_posee = &fo;
    doc_->taille_posee = p.font.pointSizeF();
  }
  // Twips from the top left to points from the bottom left, on the baseline.
  const double xp = x / 20.0;
  const double yp = kHauteurPt - (y + p.metrics.ascent()) / 20.0;
  o += "1 0 0 1 ";
  nombre(o, xp);
  o += ' ';
  nombre(o, yp);
  o += " Tm <";
  for (qsizetype i = 0; i < s.size(); ++i) {
    const quint16 g = fo.glyphe(s, i);
    o += kHex[g >> 12];
    o += kHex[(g >> 8) & 15];
    o += kHex[(g >> 4) & 15];
    o += kHex[g & 15];
  }
  o += "> Tj\n";
  if (f.underline) {
    o += "ET\n";
    doc_->en_texte = false;
    const double largeur = p.metrics.horizontalAdvance(s) / 20.0;
    const double haut = yp - p.metrics.underlinePos() / 20.0;
    const double epaisseur = std::max(0.5, p.metrics.lineWidth() / 20.0);
    nombre(o, xp);
    o += ' ';
    nombre(o, haut - epaisseur / 2);
    o += ' ';
    nombre(o, largeur);
    o += ' ';
    nombre(o, epaisseur);
    o += " re f\n";
  }
}

void PdfBackend::box(int, double x1, double y1, double x2, double y2) {
  if (!doc_) return;
  QByteArray& o = doc_->page;
  if (doc_->en_texte) {
    o += "ET\n";
    doc_->en_texte = false;
  }
  // Half a point wide, as drawn on the screen.
  o += "0.5 w ";
  nombre(o, x1 / 20.0);
  o += ' ';
  nombre(o, kHauteurPt - y2 / 20.0);
  o += ' ';
  nombre(o, (x2 - x1) / 20.0);
  o += ' ';
  nombre(o, (y2 - y1) / 20.0);
  o += " re S\n";
}

void PdfBackend::finPage() {
  Document& d = *doc_;
  if (d.en_texte) d.page += "ET\n";
  d.en_texte = false;
  const int contenu = d.reserve();
  const int page = d.reserve();
  d.flux(contenu, QByteArray(), d.page, true);
  d.page.clear();
  d.objet(page, "<</Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 595.2756 841.8898] /Contents " +
                    QByteArray::number(contenu) + " 0 R>>");
  d.pages.push_back(page);
}

void PdfBackend::newPage(int) {
  if (doc_) finPage();
}

void PdfBackend::ecritFonte(Fonte& f) {
  Document& d = *doc_;
  // The glyphs used, with the parts of the composite ones.
  const QByteArray head0 = f.brute.fontTable("head");
  const QByteArray loca0 = f.brute.fontTable("loca");
  const QByteArray glyf0 = f.brute.fontTable("glyf");
  const bool longue = s16(head0, 50) == 1;
  const int nombre_glyphes = u16(f.brute.fontTable("maxp"), 4);
  auto debut = [&](int g) -> quint32 { return longue ? u32(loca0, 4 * g) : 2u * u16(loca0, 2 * g); };
  std::vector<char> garde(static_cast<size_t>(nombre_glyphes) + 1, 0);
  std::vector<int> a_voir;
  auto prend = [&](int g) {
    if (g < 0 || g >= nombre_glyphes || garde[static_cast<size_t>(g)]) return;
    garde[static_cast<size_t>(g)] = 1;
    a_voir.push_back(g);
  };
  prend(0);
  for (size_t g = 0; g < f.caracteres.size(); ++g)
    if (f.caracteres[g]) prend(static_cast<int>(g));
  while (!a_voir.empty()) {
    const int g = a_voir.back();
    a_voir.pop_back();
    const quint32 a = debut(g), b = debut(g + 1);
    if (b <= a + 10 || s16(glyf0, static_cast<int>(a)) >= 0) continue;
    int i = static_cast<int>(a) + 10;
    for (;;) {
      const quint16 drapeaux = u16(glyf0, i);
      prend(u16(glyf0, i + 2));
      i += 4 + ((drapeaux & 0x0001) ? 4 : 2);
      if (drapeaux & 0x0008)
        i += 2;
      else if (drapeaux & 0x0040)
        i += 4;
      else if (drapeaux & 0x0080)
        i += 8;
      if (!(drapeaux & 0x0020) || i >= static_cast<int>(b)) break;
    }
  }
  QByteArray glyf, loca;
  for (int g = 0; g < nombre_glyphes; ++g) {
    ajoute32(loca, static_cast<quint32>(glyf.size()));
    if (!garde[static_cast<size_t>(g)]) continue;
    const quint32 a = debut(g), b = debut(g + 1);
    if (b > a && b <= static_cast<quint32>(glyf0.size())) glyf += glyf0.mid(a, b - a);
    while (glyf.size() % 4) glyf += '\0';
  }
  ajoute32(loca, static_cast<quint32>(glyf.size()));
  QByteArray head = head0;
  if (head.size() >= 52) met16(head, 50, 1);  // long offsets

  // The font file: the tables a PDF reader needs, in tag order.
  struct Table {
    const char* tag;
    QByteArray donnees;
  };
  std::vector<Table> tables;
  for (const char* tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
    QByteArray t = !std::strcmp(tag, "glyf")   ? glyf
                   : !std::strcmp(tag, "loca") ? loca
                   : !std::strcmp(tag, "head") ? head
                                               : f.brute.fontTable(tag);
    if (!t.isEmpty()) tables.push_back({tag, t});
  }
  const quint16 n = static_cast<quint16>(tables.size());
  quint16 puissance = 1, log = 0;
  while (puissance * 2 <= n) {
    puissance *= 2;
    ++log;
  }
  QByteArray fichier;
  ajoute32(fichier, 0x00010000);
  ajoute16(fichier, n);
  ajoute16(fichier, static_cast<quint16>(puissance * 16));
  ajoute16(fichier, log);
  ajoute16(fichier, static_cast<quint16>(n * 16 - puissance * 16));
  quint32 decalage = 12 + 16u * n;
  QByteArray corps;
  for (const Table& t : tables) {
    QByteArray d4 = t.donnees;
    while (d4.size() % 4) d4 += '\0';
    quint32 somme = 0;
    for (int i = 0; i < d4.size(); i += 4) somme += u32(d4, i);
    fichier.append(t.tag, 4);
    ajoute32(fichier, somme);
    ajoute32(fichier, decalage + static_cast<quint32>(corps.size()));
    ajoute32(fichier, static_cast<quint32>(t.donnees.size()));
    corps += d4;
  }
  fichier += corps;

  // Its PostScript name, from the name table.
  QByteArray nom;
  const QByteArray noms = f.brute.fontTable("name");
  const int nb = u16(noms, 2), chaines = u16(noms, 4);
  for (int i = 0; i < nb && nom.isEmpty(); ++i) {
    const int r = 6 + 12 * i;
    if (u16(noms, r + 6) != 6) continue;
    const int plateforme = u16(noms, r), longueur = u16(noms, r + 8), depart = chaines + u16(noms, r + 10);
    const QByteArray brut = noms.mid(depart, longueur);
    if (plateforme == 3 || plateforme == 0) {
      for (int k = 0; k + 1 < brut.size(); k += 2) nom += brut[k + 1];
    } else {
      nom = brut;
    }
  }
  QByteArray propre;
  for (char c : nom)
    if (c > 32 && c < 127 && !std::strchr("()<>[]{}/%#", c)) propre += c;
  if (propre.isEmpty()) propre = "Police";
  QByteArray etiquette = "LRVAA";
  etiquette += static_cast<char>('A' + (f.numero % 26));
  const QByteArray base = etiquette + '+' + propre;

  const int descendante = d.reserve(), descripteur = d.reserve(), police = d.reserve(), unicode = d.reserve();
  d.flux(police, " /Length1 " + QByteArray::number(fichier.size()), fichier, true);

  const QByteArray hhea = f.brute.fontTable("hhea");
  const QByteArray post = f.brute.fontTable("post");
  const QByteArray os2 = f.brute.fontTable("OS/2");
  auto mille = [&](double v) { return QByteArray::number(std::lround(v * 1000.0 / f.unites)); };
  const double angle = static_cast<qint32>(u32(post, 4)) / 65536.0;
  const int hauteur_capitales = (os2.size() >= 90 && u16(os2, 0) >= 2) ? s16(os2, 88) : s16(hhea, 4);
  d.objet(descripteur, "<</Type /FontDescriptor /FontName /" + base + " /Flags " +
                           QByteArray::number(angle != 0 ? 32 + 64 : 32) + " /FontBBox [" + mille(s16(head0, 36)) +
                           ' ' + mille(s16(head0, 38)) + ' ' + mille(s16(head0, 40)) + ' ' + mille(s16(head0, 42)) +
                           "] /ItalicAngle " + QByteArray::number(angle, 'f', 2) + " /Ascent " + mille(s16(hhea, 4)) +
                           " /Descent " + mille(s16(hhea, 6)) + " /CapHeight " + mille(hauteur_capitales) +
                           " /StemV 80 /FontFile2 " + QByteArray::number(police) + " 0 R>>");
  QByteArray largeurs = "[";
  for (size_t g = 0; g < f.caracteres.size(); ++g)
    if (f.caracteres[g]) {
      entier(largeurs, static_cast<long long>(g));
      largeurs += " [";
      nombre(largeurs, f.largeur(static_cast<quint16>(g)));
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
  std::vector<std::pair<quint16, char32_t>> paires;
  for (size_t g = 0; g < f.caracteres.size(); ++g)
    if (f.caracteres[g]) paires.emplace_back(static_cast<quint16>(g), f.caracteres[g]);
  auto hex16 = [](QByteArray& o, quint16 v) {
    o += kHex[v >> 12];
    o += kHex[(v >> 8) & 15];
    o += kHex[(v >> 4) & 15];
    o += kHex[v & 15];
  };
  for (size_t i = 0; i < paires.size(); i += 100) {
    const size_t fin = std::min(paires.size(), i + 100);
    entier(cmap, static_cast<long long>(fin - i));
    cmap += " beginbfchar\n";
    for (size_t k = i; k < fin; ++k) {
      cmap += '<';
      hex16(cmap, paires[k].first);
      cmap += "> <";
      const char32_t u = paires[k].second;
      if (u > 0xFFFF) {
        hex16(cmap, QChar::highSurrogate(u));
        hex16(cmap, QChar::lowSurrogate(u));
      } else {
        hex16(cmap, static_cast<quint16>(u));
      }
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  d.flux(unicode, QByteArray(), cmap, true);
  d.objet(f.objet, "<</Type /Font /Subtype /Type0 /BaseFont /" + base + " /Encoding /Identity-H /DescendantFonts [" +
                       QByteArray::number(descendante) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R>>");
}

void PdfBackend::endDoc() {
  if (!doc_) return;
  Document& x = *doc_;
  finPage();
  QByteArray polices;
  for (auto& [clef, f] : fontes_) {
    ecritFonte(*f);
    polices += " /F" + QByteArray::number(f->numero) + ' ' + QByteArray::number(f->objet) + " 0 R";
  }
  x.objet(kRessources, "<</ProcSet [/PDF /Text] /Font <<" + polices + ">>>>");
  QByteArray kids;
  for (int p : x.pages) kids += QByteArray::number(p) + " 0 R ";
  x.objet(kPages, "<</Type /Pages /Count " + QByteArray::number(static_cast<qint64>(x.pages.size())) + " /Kids [" +
                      kids + "]>>");
  x.objet(kCatalogue, "<</Type /Catalog /Pages 2 0 R>>");
  const int info = x.reserve();
  x.objet(info, "<</Title " + texte_pdf(titre_) + " /Creator " + texte_pdf(QStringLiteral("Lorvane")) + ">>");
  const qint64 xref = x.position;
  QByteArray table = "xref\n0 " + QByteArray::number(static_cast<qint64>(x.objets.size())) + "\n0000000000 65535 f \n";
  for (size_t i = 1; i < x.objets.size(); ++i)
    table += QByteArray::number(x.objets[i]).rightJustified(10, '0') + " 00000 n \n";
  table += "trailer\n<</Size " + QByteArray::number(static_cast<qint64>(x.objets.size())) + " /Root 1 0 R /Info " +
           QByteArray::number(info) + " 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  x.ecrit(table);
  const QString chemin = x.fichier->fileName();
  const bool ecrit = !x.erreur && x.fichier->commit();
  oublie();
  if (!ecrit) {
    failed_ = true;
    if (error_) error_(chemin);
  }
}

void PdfBackend::abortDoc() {
  if (!doc_) return;
  doc_->fichier->cancelWriting();
  oublie();
}

void PdfBackend::oublie() {
  doc_.reset();
  fontes_.clear();
  fonte_de_.clear();
  derniere_police_ = nullptr;
  derniere_fonte_ = nullptr;
}
