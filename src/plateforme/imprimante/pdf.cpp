// The PDF printer writes its file itself: one content stream a page, written and forgotten when
// the page ends, and the fonts embedded at the end with only the glyphs used. A publication of
// tens of thousands of pages costs little more than its text, in time and in memory.
#include <limits.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QScopeGuard>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <stdexcept>
#include <tuple>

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

// The causes the system gives in its own words, in French. A folder that exists but says it does
// not (the kernel's /proc or /sys) takes no new file.
QString en_francais(const QString& chemin, const QString& raison) {
  if (raison == fichiers::raison_systeme(ENOENT) && QFileInfo(QFileInfo(chemin).absolutePath()).isDir())
    return QStringLiteral("le dossier n'accepte pas de nouveau fichier");
  static const std::pair<int, const char*> causes[] = {
      {ENAMETOOLONG, "le nom du fichier ou son chemin est trop long"},
      {ELOOP, "le chemin passe par trop de liens symboliques"},
      {EMFILE, "trop de fichiers sont ouverts"},
      {ENFILE, "trop de fichiers sont ouverts"},
      {ENOMEM, "la mémoire manque"},
      {EINVAL, "le système de fichiers refuse ce nom"},
      {ENXIO, "le périphérique n'existe pas"},
      {ENODEV, "le périphérique n'existe pas"},
      {ETXTBSY, "le fichier est en cours d'utilisation"},
      {EBUSY, "le fichier est en cours d'utilisation"},
      {EEXIST, "un fichier de ce nom vient d'être créé"},
      {EOVERFLOW, "le fichier dépasse la taille que le disque accepte"},
      {ESTALE, "le partage réseau ne répond plus"},
      {EOPNOTSUPP, "le système de fichiers ne le permet pas"},
      {EXDEV, "le fichier et son dossier sont sur deux disques"},
  };
  for (const auto& [e, cause] : causes)
    if (raison == fichiers::raison_systeme(e)) return QString::fromUtf8(cause);
  return raison;
}

QString echec_ecriture(const QString& chemin, const QString& raison) {
  return QStringLiteral("Le fichier ") + QDir::toNativeSeparators(chemin) +
         QStringLiteral(" n'a pas pu être écrit : ") + en_francais(chemin, raison) + QLatin1Char('.');
}

// Why `chemin` cannot take the document, found before anything is made; empty when it can. Only a
// plain file is replaced: the file is written beside and renamed, which would put a plain file in
// the place of a link, a named pipe or a device.
QString cible_refusee(const QString& chemin) {
  const QFileInfo info(chemin);
  const QByteArray complet = QFile::encodeName(info.absoluteFilePath());
  const auto octets = QFile::encodeName(info.fileName()).size();
  if (complet.size() >= PATH_MAX) return QStringLiteral("son chemin est trop long (%1 octets)").arg(complet.size());
  if (octets > NAME_MAX)
    return QStringLiteral("son nom est trop long (%1 octets, le système en accepte %2)").arg(octets).arg(NAME_MAX);
  struct stat st {};
  if (::lstat(complet.constData(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return QStringLiteral("c'est un lien symbolique, pas un fichier ordinaire");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("c'est un dossier");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("c'est un tube nommé, pas un fichier ordinaire");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
      return QStringLiteral("c'est un périphérique, pas un fichier ordinaire");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("ce n'est pas un fichier ordinaire");
  }
  // The file is first written under a longer name beside it.
  const auto provisoire = QFile::encodeName(QFileInfo(fichiers::temporaire_a_cote(chemin)).fileName()).size();
  if (provisoire > NAME_MAX)
    return QStringLiteral(
               "son nom est trop long (%1 octets, %2 au plus pour écrire le fichier à côté avant de le "
               "renommer)")
        .arg(octets)
        .arg(NAME_MAX - (provisoire - octets));
  return QString();
}

// The body's face draws the Latin letters and the digits: the family served is such a face
// whenever one is installed.
bool police_utilisable() {
  QFont q(policeQt(PrinterFont()));
  q.setPixelSize(1000);
  return FontePdf::lettres(QRawFont::fromFont(q));
}

// Objects 1 to 3: the catalogue, the page tree, the resources every page shares.
constexpr int kCatalogue = 1, kPages = 2, kRessources = 3;

}  // namespace

struct PdfBackend::Document {
  std::unique_ptr<fichiers::FichierAtomique> fichier;
  qint64 position = 0;
  std::vector<qint64> objets{0};  // offset of each object by number; 0 is the free head
  std::vector<int> pages;         // page objects
  QByteArray page;                // the content of the page being drawn
  bool en_texte = false;
  bool dans_texte_a_part = false;  // inside marked content that says what its glyphs read as
  const FontePdf* fonte_posee = nullptr;
  double taille_posee = -1;
  // One deflate state for every stream of the document: its window is made once.
  z_stream z{};
  QByteArray comprime;
  // The fonts: one a face, found from the fonts asked and from the faces Qt falls back on.
  std::vector<std::unique_ptr<FontePdf>> fontes;
  QHash<QString, FontePdf*> fonte_de_face;
  QHash<const Police*, FontePdf*> fonte_de_police;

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

PdfBackend::~PdfBackend() {
  try {
    endDoc();
  } catch (...) {
    oublie();  // the temporary file goes; a destructor throws nothing
  }
}

void PdfBackend::layOut(QPdfWriter& w) {
  w.setResolution(1440);  // one device unit a twip
  w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                              QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
}

bool PdfBackend::startDoc(const QString& title) {
  failed_ = false;
  cases_ = EmptyBoxes();
  derniere_page_de_cases_ = 0;
  oublie();
  // Nothing can be drawn without a face that has outlines: said at once, before any file is made.
  if (!police_utilisable()) {
    failed_ = true;
    if (error_) error_(noUsableFontMessage());
    return false;
  }
  const std::optional<QString> chemin = chooseFile_ ? chooseFile_(title) : std::nullopt;
  if (!chemin || chemin->isEmpty()) return false;
  // What could only be refused at the end, once every page was made, is refused now.
  if (const QString refus = cible_refusee(*chemin); !refus.isEmpty()) {
    failed_ = true;
    if (error_) error_(echec_ecriture(*chemin, refus));
    return false;
  }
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
    const QRawFont face = QRawFont::fromFont(taille);
    // A font name served by no face with outlines: the document stops rather than print blanks.
    // A face that lacks letters is used: they come from the faces Qt falls back on.
    if (!FontePdf::dessine_du_texte(face)) throw std::runtime_error(noUsableFontMessage().toStdString());
    f = &fonte(face);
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

// A glyph code drawn at (x, y) on the baseline, in points: slanted for an italic the face lacks,
// drawn again a little to the left for a bold it lacks (that copy reads as nothing), as Qt's own
// writer synthesises them.
void PdfBackend::trace(FontePdf& f, double taille, const Synthese& sy, double x, double y, const QByteArray& codes,
                       double largeur) {
  pose(f, taille);
  QByteArray& o = doc_->page;
  // Inside marked content of its own the copy reads as what that content says.
  const bool a_part = !doc_->dans_texte_a_part;
  for (int fois = 0; fois < (sy.gras ? 2 : 1); ++fois) {
    if (fois == 1 && a_part) o += "/Span <</ActualText ()>> BDC\n";
    if (largeur == 1) {
      o += sy.italique ? "1 0 0.3 1 " : "1 0 0 1 ";
    } else {
      nombre(o, largeur);
      o += sy.italique ? " 0 0.3 1 " : " 0 0 1 ";
    }
    nombre(o, fois == 0 ? x : x - sy.decalage);
    o += ' ';
    nombre(o, y);
    o += " Tm <";
    o += codes;
    o += "> Tj\n";
    if (fois == 1 && a_part) o += "EMC\n";
  }
}

PdfBackend::Synthese PdfBackend::synthese(const Police& p, const FontePdf& f) const {
  return {p.font.bold() && !f.gras(), p.font.italic() && !f.italique(), p.metrics.lineWidth() / 40.0};
}

// Characters [debut, fin) of s, each drawn by its own glyph, from (x, y) on the baseline, in points.
void PdfBackend::glyphes(const Police& p, FontePdf& f, double x, double y, const QString& s, qsizetype debut,
                         qsizetype fin) {
  QByteArray codes;
  for (qsizetype i = debut; i < fin; ++i) {
    hex16(codes, static_cast<quint16>(f.direct(s.at(i))));
  }
  trace(f, p.font.pointSizeF(), synthese(p, f), x, y, codes);
}

// A text of characters the face draws alone takes the advances of their glyphs, as it is drawn:
// no layout to make. Any other goes through Qt's layout.
double PdfBackend::textWidth(const PrinterFont& f, const QString& texte) {
  const QString s = withBlanks(texte);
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

namespace {

// A character of a script written from right to left, or a mark that makes a run so: the text is
// then placed by the bidirectional order of Qt's layout.
bool droite_a_gauche(const QString& s) {
  for (char32_t u : s.toUcs4()) {
    switch (QChar::direction(u)) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

void PdfBackend::text(int, double x, double y, const PrinterFont& f, const QString& texte) {
  if (!doc_) return;
  // A line end or a tab would cut or shift the line Qt lays out: a blank, as measured.
  const QString s = withBlanks(texte);
  const Police& p = police(f);
  FontePdf& fo = fonte(p);
  // Twips from the top left to points from the bottom left, on the baseline.
  const double xp = x / 20.0;
  const double yp = kHauteurPt - (y + p.metrics.ascent()) / 20.0;
  bool direct = !droite_a_gauche(s);
  for (qsizetype i = 0; direct && i < s.size(); ++i) direct = fo.direct(s.at(i)) >= 0;
  if (direct)
    glyphes(p, fo, xp, yp, s, 0, s.size());
  else
    compose(p, fo, xp, yp, s);
  if (f.underline) {
    const double haut = yp - p.metrics.underlinePos() / 20.0;
    const double epaisseur = std::max(0.5, p.metrics.lineWidth() / 20.0);
    doc_->rectangle(xp, haut - epaisseur / 2, textWidth(f, s) / 20.0, epaisseur, "f");
  }
}

namespace {

// One line of text laid out by Qt as it measures it, in twips, from left to right as a French line
// is: a name written from right to left is one run inside it.
struct Ligne {
  QTextLayout mise_en_page;
  QTextLine ligne;
  Ligne(const QString& s, const QFont& f, QPaintDevice* appareil) : mise_en_page(s, f, appareil) {
    QTextOption o;
    o.setWrapMode(QTextOption::NoWrap);
    o.setTextDirection(Qt::LeftToRight);
    mise_en_page.setTextOption(o);
    mise_en_page.beginLayout();
    ligne = mise_en_page.createLine();
    mise_en_page.endLayout();
  }
};

qsizetype glyphes_de(const QList<QGlyphRun>& runs) {
  qsizetype n = 0;
  for (const QGlyphRun& r : runs) n += r.glyphIndexes().size();
  return n;
}

// Characters kept in the text map even where no glyph shows them: joiners, variation selectors and
// the other characters a reader never draws.
bool ignorable(char32_t u) {
  return u == 0x200C || u == 0x200D || u == 0x2060 || u == 0xFEFF || u == 0x034F || (u >= 0xFE00 && u <= 0xFE0F) ||
         (u >= 0xE0100 && u <= 0xE01EF) || (u >= 0x180B && u <= 0x180D);
}

}  // namespace

// A text with characters the face cannot draw alone, or written in part from right to left: it is
// laid out whole by Qt's layout, as measured (bidirectional order, joined and shaped forms), and
// each cluster of characters is drawn, in the order of the text, with the glyphs the layout gave it
// where the layout put them. The characters the face draws alone, in a text from left to right,
// keep their glyphs. A control or format character is drawn as measured: room, no glyph.
void PdfBackend::compose(const Police& p, FontePdf& f, double x, double y, const QString& s) {
  // A soft hyphen inside a line shows nothing and takes no room, as measured; Qt's glyph runs would
  // still count its hyphen's advance in the positions after it. The line is laid out without them,
  // `ici` giving the place in it of a place in `s`.
  const QChar tiret(0x00AD);
  std::vector<int> sans_tirets;
  if (s.contains(tiret)) {
    sans_tirets.reserve(static_cast<size_t>(s.size()) + 1);
    int n = 0;
    for (QChar c : s) {
      sans_tirets.push_back(n);
      n += c != tiret;
    }
    sans_tirets.push_back(n);
  }
  auto ici = [&](qsizetype i) {
    return sans_tirets.empty() ? static_cast<int>(i) : sans_tirets[static_cast<size_t>(i)];
  };
  const Ligne l(sans_tirets.empty() ? s : QString(s).remove(tiret), p.font, metrics_.get());
  const bool bidi = droite_a_gauche(s);
  const double base = l.ligne.y() + l.ligne.ascent();
  // What a letter and its marks may fill about the baseline, in points: a line's height above it
  // (two marks on a capital, as Vietnamese writes them), the line's own depth below it.
  const double corps = p.font.pointSizeF();
  const double au_dessus = p.metrics.lineSpacing() / 20,
               au_dessous = (p.metrics.lineSpacing() - p.metrics.ascent()) / 20;
  std::vector<qsizetype> bornes{0};
  QTextBoundaryFinder grappes(QTextBoundaryFinder::Grapheme, s);
  for (qsizetype b = grappes.toNextBoundary(); b > 0 && b <= s.size(); b = grappes.toNextBoundary())
    bornes.push_back(b);
  if (bornes.back() != s.size()) bornes.push_back(s.size());
  qsizetype directs = -1;  // start of the characters drawn alone not drawn yet
  auto dessine_directs = [&](qsizetype fin) {
    if (directs < 0) return;
    glyphes(p, f, x + l.ligne.cursorToX(ici(directs)) / 20.0, y, s, directs, fin);
    directs = -1;
  };
  struct Glyphe {
    FontePdf* fonte;
    quint16 glyphe;
    double x, y;
    double manque = -1;  // the room of a glyph that no face has, in points: a box is drawn there
  };
  // The runs of the characters [a, b) of `s`.
  auto runs_de = [&](qsizetype a, qsizetype b) {
    const int debut = ici(a), fin = ici(b);
    return fin > debut ? l.ligne.glyphRuns(debut, fin - debut) : QList<QGlyphRun>();
  };
  std::vector<Glyphe> vus;
  // In a text with a part from right to left the clusters are written in the order they are seen,
  // from left to right, as readers expect to find a line's characters: each sets its own font.
  std::vector<std::pair<double, QByteArray>> vus_de_gauche;
  pose(f, p.font.pointSizeF());
  // A character the face draws alone, given its own advance by the layout: a blank inside a run of
  // what no face has takes the room of a box, and is drawn where the layout puts it.
  auto seul = [&](qsizetype a) {
    const int g = f.direct(s.at(a));
    if (g < 0) return false;
    const double largeur = l.ligne.cursorToX(ici(a + 1)) - l.ligne.cursorToX(ici(a));
    return std::abs(largeur - f.avance(static_cast<quint16>(g)) * p.font.pointSizeF() / 50) < 0.5;
  };
  for (size_t k = 0; k + 1 < bornes.size(); ++k) {
    const qsizetype a = bornes[k];
    qsizetype b = bornes[k + 1];
    if (!bidi && b == a + 1 && seul(a)) {
      if (directs < 0) directs = a;
      continue;
    }
    dessine_directs(a);
    QByteArray page;
    if (bidi) {
      std::swap(page, doc_->page);
      doc_->fonte_posee = nullptr;
    }
    const auto range = qScopeGuard([&] {
      if (!bidi) return;
      std::swap(page, doc_->page);
      if (!page.isEmpty()) vus_de_gauche.push_back({vus.empty() ? x : vus.front().x, std::move(page)});
      doc_->fonte_posee = nullptr;
    });
    // The glyphs of the cluster; the next clusters that add none (a ligature shared with it) join it.
    QList<QGlyphRun> runs = runs_de(a, b);
    const qsizetype n = glyphes_de(runs);
    while (n > 0 && k + 2 < bornes.size()) {
      QList<QGlyphRun> plus = runs_de(a, bornes[k + 2]);
      if (glyphes_de(plus) != n) break;
      runs = std::move(plus);
      b = bornes[++k + 1];
    }
    const QString texte = sans_tirets.empty() ? s.mid(a, b - a) : s.mid(a, b - a).remove(tiret);
    vus.clear();
    std::vector<const FontePdf*> faces_du_groupe;
    for (const QGlyphRun& run : runs) {
      // What no installed face has comes in Qt's boxes, which are no face to embed, or as glyph 0
      // of a face; a glyph of a face without outlines (a bitmap one) has nothing to embed. Each is
      // glyph 0 of the font, reading as the replacement character, in a box of its room.
      // A face with tables is told by its own font, which knows whether it has outlines.
      const QRawFont brute = run.rawFont();
      const bool face = brute.isValid() && (!brute.fontTable("head").isEmpty() || FontePdf::dessinable(brute));
      FontePdf* fr = face ? &fonte(brute) : nullptr;
      if (fr && !fr->contours()) fr = nullptr;
      if (fr) faces_du_groupe.push_back(fr);
      const QList<quint32> indices = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      QList<QPointF> avances;
      if (brute.isValid() && (!fr || indices.contains(0u)))
        avances = brute.advancesForGlyphIndexes(indices, QRawFont::UseDesignMetrics);
      // A blank that comes in Qt's boxes (within a run of what no face has) is a blank.
      const quint32 blanc = fr || !texte.trimmed().isEmpty() ? 0 : f.glyphe(U' ');
      for (qsizetype i = 0; i < indices.size(); ++i) {
        // The layout's y goes down, the page's up: a glyph the layout raises (a mark stacked on
        // another) goes up.
        const double gx = x + positions[i].x() / 20.0, gy = y + (base - positions[i].y()) / 20.0;
        if (fr && indices[i] != 0)
          vus.push_back({fr, static_cast<quint16>(indices[i]), gx, gy});
        else if (blanc != 0 && blanc <= 0xffff)
          vus.push_back({&f, static_cast<quint16>(blanc), gx, gy});
        else
          vus.push_back({&f, quint16(0), gx, gy,
                         std::max(avances.value(i, QPointF(p.metrics.averageCharWidth(), 0)).x(), 0.0) / 20.0});
      }
    }
    // A joiner or a variation selector is laid out as a blank of no width: nothing to draw.
    const QList<uint> points = texte.toUcs4();
    if (std::any_of(points.begin(), points.end(), ignorable) && !texte.contains(QLatin1Char(' ')))
      vus.erase(std::remove_if(vus.begin(), vus.end(),
                               [](const Glyphe& g) { return g.glyphe != 0 && g.glyphe == g.fonte->glyphe(U' '); }),
                vus.end());
    // A mark the layout stacks beyond what the line's height holds (a letter under tens of accents)
    // would run over the lines around it and off the paper: it is left out of the drawing, its
    // character kept in the text read back.
    vus.erase(std::remove_if(vus.begin(), vus.end(),
                             [&](const Glyphe& g) {
                               if (std::abs(g.y - y) < 0.01) return false;
                               double haut = 0.7 * corps, bas = 0;  // a box, from the baseline up
                               if (g.glyphe != 0) {
                                 const QRectF r = g.fonte->encre(g.glyphe);
                                 haut = -r.top() * corps / 1000;
                                 bas = -r.bottom() * corps / 1000;
                               }
                               return g.y + haut > y + au_dessus + 0.01 || g.y + bas < y - au_dessous - 0.01;
                             }),
              vus.end());
    if (vus.empty()) continue;
    // Drawn from left to right: a reader puts the text where its glyphs begin.
    std::stable_sort(vus.begin(), vus.end(), [](const Glyphe& g, const Glyphe& h) { return g.x < h.x; });
    // The room a glyph takes: the layout's for what no face has, else its advance in its face.
    const double taille = p.font.pointSizeF();
    auto etendue = [&](const Glyphe& g) {
      return g.manque >= 0 ? g.manque : g.fonte->avance(g.glyphe) * taille / 1000;
    };
    // A mark that no face has (a vowel mark on its letter) has no advance of its own, as Qt's
    // layout gives it none, wherever the layout sets it (on its letter, at its edge, raised or
    // lowered): it takes no room and gets no box, the letter's standing for both. Its face's own
    // width would run over what follows (the comma after a name). So the boxes that take room are
    // as many as the cluster's characters that no face has, marks aside: those on the baseline
    // first, from the left, each where no glyph already stands.
    if (std::any_of(vus.begin(), vus.end(), [](const Glyphe& g) { return g.manque > 0; })) {
      qsizetype places = 0;
      for (char32_t u : points) {
        const QChar::Category c = QChar::category(u);
        if (c == QChar::Mark_NonSpacing || c == QChar::Mark_Enclosing || c == QChar::Other_Format ||
            c == QChar::Other_Control || ignorable(u))
          continue;
        places += std::none_of(faces_du_groupe.begin(), faces_du_groupe.end(),
                               [u](const FontePdf* fa) { return fa->glyphe(u) != 0; });
      }
      std::vector<Glyphe*> boites, places_prises;
      for (Glyphe& g : vus) (g.manque > 0 ? boites : places_prises).push_back(&g);
      std::stable_partition(boites.begin(), boites.end(), [&](const Glyphe* g) { return std::abs(g->y - y) < 0.01; });
      for (Glyphe* g : boites) {
        const bool sur_une_autre = std::any_of(places_prises.begin(), places_prises.end(), [&](const Glyphe* h) {
          return g->x > h->x - 0.01 && g->x < h->x + etendue(*h) - 0.01;
        });
        if (places > 0 && !sur_une_autre) {
          --places;
          places_prises.push_back(g);
        } else {
          g->manque = 0;
        }
      }
    }
    // What a reader gets back: the cluster's text. Each glyph stands for the character of the
    // cluster that its face draws with it, or for the whole cluster when it is its only glyph. When
    // the glyphs do not give that back (a glyph taken by another character, a shaped or composed
    // glyph, a joiner, a box for what no face has) it goes as marked content.
    QString lu;
    QList<uint> composes;  // the cluster's characters composed, when a glyph asks for them
    for (const Glyphe& gl : vus) {
      QString sien = vus.size() == 1 ? texte : QString();
      for (qsizetype c = 0; c < points.size() && gl.glyphe != 0; ++c)
        if (gl.fonte->glyphe(points[c]) == gl.glyphe) {
          sien = QString::fromUcs4(reinterpret_cast<const char32_t*>(&points[c]), 1);
          break;
        }
      // A glyph of none of the cluster's characters (a letter composed with its mark), or one that
      // would stand for more than readers take (a letter under tens of marks left out of the
      // drawing): it stands for the composed letter it draws ("É" for E and an acute), when the face
      // has it, and the cluster goes as marked content.
      if ((sien.isEmpty() || sien.size() > FontePdf::kTexteLuMax) && gl.glyphe != 0) {
        sien.clear();
        if (composes.isEmpty()) composes = texte.normalized(QString::NormalizationForm_C).toUcs4();
        for (char32_t u : composes)
          if (gl.fonte->glyphe(u) == gl.glyphe) {
            sien = QString::fromUcs4(&u, 1);
            break;
          }
      }
      gl.fonte->utilise(gl.glyphe, sien);
      lu += gl.fonte->texte(gl.glyphe);
    }
    // What no face has comes out as empty boxes, told at the end of the document with their pages:
    // the boxes drawn, not the marks that take no room.
    const auto cases =
        std::count_if(vus.begin(), vus.end(), [](const Glyphe& g) { return g.glyphe == 0 && g.manque > 0; });
    if (cases > 0) {
      cases_.characters += cases;
      const int page = static_cast<int>(doc_->pages.size()) + 1;
      if (page != derniere_page_de_cases_) {
        derniere_page_de_cases_ = page;
        ++cases_.pageCount;
        if (cases_.pages.size() < EmptyBoxes::kPages) cases_.pages.push_back(page);
      }
    }
    // Readers keep one of the same glyphs drawn at one place (marks a face fallen back on leaves
    // unstacked): the text then goes as marked content too.
    bool doublons = false;
    if (vus.size() > 2) {
      std::set<std::tuple<const FontePdf*, quint16, long long, long long>> places;
      for (const Glyphe& gl : vus)
        doublons = doublons ||
                   !places.insert({gl.fonte, gl.glyphe, std::llround(gl.x * 100), std::llround(gl.y * 100)}).second;
    }
    const QString& attendu = texte;
    const bool a_part = lu != attendu || doublons;
    // Several characters of a text written from right to left in one cluster (a letter with its
    // vowel mark, a ligature): readers would turn their text around with the line. The glyphs read
    // as nothing, and each character is an invisible glyph of its own, from right to left across the
    // room they take.
    const bool un_a_un = bidi && points.size() > 1 && droite_a_gauche(texte);
    QByteArray& o = doc_->page;
    pose(*vus.front().fonte, p.font.pointSizeF());
    if (a_part || un_a_un) o += "/Span <</ActualText " + (un_a_un ? QByteArray("()") : texte_pdf(attendu)) + ">> BDC\n";
    doc_->dans_texte_a_part = a_part || un_a_un;
    double gauche = vus.front().x, droite = gauche;
    for (const Glyphe& gl : vus) {
      QByteArray code;
      hex16(code, gl.glyphe);
      // Glyph 0 is widened or narrowed to the room the layout gave what no face has; given none,
      // it shows nothing and takes nothing.
      const double zero = gl.fonte->avance(0) * taille / 1000;
      const bool sans_place = gl.manque == 0;
      const double largeur = sans_place ? 0.01 : gl.manque > 0 && zero > 0 ? gl.manque / zero : 1;
      if (sans_place) {
        pose(*gl.fonte, taille);
        o += "3 Tr\n";
      }
      trace(*gl.fonte, taille, synthese(p, *gl.fonte), gl.x, gl.y, code, largeur);
      if (sans_place) o += "0 Tr\n";
      droite = std::max(droite, gl.x + etendue(gl));
    }
    doc_->dans_texte_a_part = false;
    if (a_part || un_a_un) o += "EMC\n";
    // A glyph 0 that shows nothing of its own gets a box, as Qt's writer draws one: what no face
    // has is seen on the page. Drawn out of the text, which then goes on in the same state.
    if (f.zero_vide() && std::any_of(vus.begin(), vus.end(), [](const Glyphe& g) { return g.manque > 0; })) {
      for (const Glyphe& gl : vus)
        if (gl.manque > 0) {
          const double largeur = gl.manque;
          doc_->hors_texte();
          o += "0.4 w ";
          doc_->rectangle(gl.x + 0.1 * largeur, gl.y, 0.8 * largeur, 0.7 * taille, "S");
        }
      pose(f, taille);
    }
    if (un_a_un) caracteres_invisibles(p, f, attendu, gauche, droite, y);
  }
  dessine_directs(s.size());
  std::stable_sort(vus_de_gauche.begin(), vus_de_gauche.end(),
                   [](const auto& g, const auto& h) { return g.first < h.first; });
  for (const auto& [gauche, contenu] : vus_de_gauche) doc_->page += contenu;
}

// The characters of `texte` as invisible glyphs, the first at the right, sharing [gauche, droite]
// (points), written from left to right: each reads as its character.
void PdfBackend::caracteres_invisibles(const Police& p, FontePdf& f, const QString& texte, double gauche, double droite,
                                       double y) {
  const QList<uint> points = texte.toUcs4();
  const double pas = (droite - gauche) / static_cast<double>(points.size());
  QByteArray& o = doc_->page;
  pose(f, p.font.pointSizeF());
  o += "3 Tr\n";
  for (qsizetype i = points.size() - 1; i >= 0; --i) {
    const char32_t u = points[i];
    const QString c = QString::fromUcs4(&u, 1);
    const quint32 g = f.glyphe(u);
    const bool sien = g != 0 && g <= 0xffff && f.utilise(static_cast<quint16>(g), c);
    if (!sien) f.utilise(0, QString());
    if (!sien) o += "/Span <</ActualText " + texte_pdf(c) + ">> BDC\n";
    QByteArray code;
    hex16(code, sien ? static_cast<quint16>(g) : quint16(0));
    // Each glyph takes its character's share of the room: readers see no blank inside, and no overlap.
    const double avance = f.avance(sien ? static_cast<quint16>(g) : quint16(0)) * p.font.pointSizeF() / 1000;
    trace(f, p.font.pointSizeF(), Synthese{}, droite - (i + 1) * pas, y, code, avance > 0 ? pas / avance : 1);
    if (!sien) o += "EMC\n";
  }
  o += "0 Tr\n";
}

// Drawn in a space narrowed about the text's left edge; the state of the page comes back after it.
void PdfBackend::narrowText(int page, double x, double y, const PrinterFont& f, const QString& s, double width) {
  if (!doc_) return;
  const double naturelle = textWidth(f, s);
  if (naturelle <= width || width <= 0) {
    text(page, x, y, f, s);
    return;
  }
  const double k = width / naturelle;
  doc_->hors_texte();
  doc_->page +=
      "q " + QByteArray::number(k, 'f', 6) + " 0 0 1 " + QByteArray::number(x / 20.0 * (1 - k), 'f', 4) + " 0 cm\n";
  text(page, x, y, f, s);
  doc_->hors_texte();
  doc_->page += "Q\n";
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
  const QByteArray base = FontePdf::etiquette(f.numero) + '+' + f.nom();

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
  // However it stops, the file not ended goes with its document.
  auto abandon = qScopeGuard([this] { oublie(); });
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
  // Made something else than a plain file meanwhile, the name is left to what it is now.
  const QString refus = cible_refusee(x.fichier->nom());
  const bool ecrit = refus.isEmpty() && x.fichier->termine();
  const QString message = echec_ecriture(x.fichier->nom(), refus.isEmpty() ? x.fichier->raison() : refus);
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
