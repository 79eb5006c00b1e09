#include "plateforme/imprimante/peinture.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "plateforme/imprimante/fonte_pdf.h"

namespace {

// The face Qt serves for a family name, as the printers ask for it.
QRawFont face_servie(const QString& famille) {
  QFont q(famille);
  q.setPixelSize(1000);
  q.setStyleStrategy(QFont::PreferOutline);
  return QRawFont::fromFont(q);
}

// An installed family whose face draws body text, checked once a process.
bool famille_de_texte(const QString& famille) {
  static QHash<QString, bool> vues;
  auto it = vues.find(famille);
  if (it == vues.end())
    it = vues.insert(famille, QFontDatabase::hasFamily(famille) && FontePdf::lettres(face_servie(famille)));
  return *it;
}

// The first of `familles` that draws body text; else any installed family that does, serif ones
// first; else empty.
QString premiere_de_texte(const QStringList& familles) {
  for (const QString& f : familles)
    if (famille_de_texte(f)) return f;
  static const QString autre = [] {
    const QStringList toutes = QFontDatabase::families();
    for (bool serif : {true, false})
      for (const QString& f : toutes)
        if (f.contains(QLatin1String("Serif"), Qt::CaseInsensitive) == serif && famille_de_texte(f)) return f;
    return QString();
  }();
  return autre;
}

// Any installed family with outlines and no symbol face, when none draws Latin letters.
QString premiere_dessinable() {
  static const QString f = [] {
    for (const QString& f : QFontDatabase::families())
      if (FontePdf::dessine_du_texte(face_servie(f))) return f;
    return QString();
  }();
  return f;
}

}  // namespace

bool marques_empilees(const QString& s) {
  int suite = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    char32_t u = s[i].unicode();
    if (u < 0x300) {
      suite = 0;
      continue;
    }
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
      u = QChar::surrogateToUcs4(s[i], s[i + 1]), ++i;
    const QChar::Category c = QChar::category(u);
    suite = c == QChar::Mark_NonSpacing || c == QChar::Mark_Enclosing ? suite + 1 : 0;
    if (suite >= 2) return true;
  }
  return false;
}

QString familleServie(const QString& nom) {
  // The usual Windows families go to the faces of the same metrics: Liberation, else URW's; else
  // DejaVu's, else any face that draws letters. Left to the system, the name may reach a symbol
  // face (URW's Dingbats, with no aliases installed).
  static const QStringList serif = {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
                                    QStringLiteral("DejaVu Serif")};
  static const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                                   QStringLiteral("DejaVu Sans")};
  static const QStringList mono = {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
                                   QStringLiteral("DejaVu Sans Mono")};
  static const QHash<QString, const QStringList*> equivalents = {
      {QStringLiteral("times new roman"), &serif},
      {QStringLiteral("times"), &serif},
      {QStringLiteral("arial"), &sans},
      {QStringLiteral("helvetica"), &sans},
      {QStringLiteral("courier new"), &mono},
      {QStringLiteral("courier"), &mono},
  };
  static QHash<QString, QString> servies;
  auto it = servies.find(nom);
  if (it != servies.end()) return *it;
  QString servie;
  if (const QStringList* liste = equivalents.value(nom.trimmed().toLower())) {
    servie = premiere_de_texte(*liste);
  } else {
    // Another name stays when the face it reaches has outlines and is no symbol face, whatever
    // letters it lacks: these come from the faces Qt falls back on.
    if (!FontePdf::dessine_du_texte(face_servie(nom))) servie = premiere_de_texte(serif);
  }
  if (servie.isEmpty() && !FontePdf::dessine_du_texte(face_servie(nom))) servie = premiere_dessinable();
  if (servie.isEmpty()) servie = nom;
  servies.insert(nom, servie);
  return servie;
}

QFont policeQt(const PrinterFont& f) {
  QFont q(familleServie(f.name));
  q.setPointSizeF(f.size > 0 ? f.size : 1);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  // Widths are the sum of the advances, as column arithmetic expects.
  q.setKerning(false);
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setStyleStrategy(QFont::PreferOutline);
  return q;
}

QString noUsableFontMessage() {
  // Why no installed family draws the body, from the best face there is.
  FontePdf::Sorte meilleure = FontePdf::Sorte::Aucune;
  bool symboles_seuls = true;
  for (const QString& f : QFontDatabase::families()) {
    const FontePdf::Sorte s = FontePdf::sorte(face_servie(f));
    meilleure = std::max(meilleure, s);
    if (s > FontePdf::Sorte::Symboles) symboles_seuls = false;
  }
  QString cause;
  if (meilleure == FontePdf::Sorte::Aucune)
    cause = QStringLiteral("aucune police n'est installée");
  else if (meilleure == FontePdf::Sorte::Bitmap)
    cause = QStringLiteral("les seules polices installées sont des polices bitmap, sans contours");
  else if (symboles_seuls)
    cause = QStringLiteral(
        "les seules polices installées sont des polices de symboles, qui dessinent des images à "
        "la place des lettres");
  else
    cause = QStringLiteral("aucune police installée ne dessine les lettres latines et les chiffres");
  return QStringLiteral("Aucune police de caractères ne peut imprimer le texte : ") + cause +
         QStringLiteral(
             ". Rien n'a été imprimé. Installez les polices Liberation (paquet fonts-liberation), puis "
             "recommencez l'impression.");
}

PaintBackend::~PaintBackend() = default;

PaintBackend::Police& PaintBackend::police(const PrinterFont& f) {
  if (police_derniere_ && f.size == derniere_.size && f.bold == derniere_.bold && f.italic == derniere_.italic &&
      f.underline == derniere_.underline && f.name == derniere_.name)
    return *police_derniere_;
  const QString clef = f.name + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|') +
                       QLatin1Char(f.bold ? '1' : '0') + QLatin1Char(f.italic ? '1' : '0') +
                       QLatin1Char(f.underline ? '1' : '0');
  auto it = polices_.find(clef);
  if (it == polices_.end()) {
    const QFont q = policeQt(f);
    it = polices_.insert(clef, std::make_shared<Police>(Police{q, QFontMetricsF(q, metrics())}));
  }
  derniere_ = f;
  police_derniere_ = it->get();
  return **it;
}

double PaintBackend::k() const { return metrics()->logicalDpiY() / 1440.0; }

bool PaintBackend::startDoc(const QString& title) {
  failed_ = false;
  device_ = open(title);
  if (!device_) return false;
  if (!painter_.begin(device_)) {
    device_ = nullptr;
    failed_ = true;
    discard();
    return false;
  }
  painter_.setRenderHint(QPainter::TextAntialiasing);
  police_peinte_ = nullptr;
  return true;
}

void PaintBackend::text(int, double x, double y, const PrinterFont& f, const QString& s) {
  if (!device_) return;
  const Police& p = police(f);
  // Each change of the painter's state costs the PDF engine a state update: only real changes.
  if (police_peinte_ != &p) {
    painter_.setFont(p.font);
    painter_.setPen(Qt::black);
    police_peinte_ = &p;
  }
  const double kk = k();
  const QString t = withBlanks(s);
  if (!marques_empilees(t)) {
    painter_.drawText(QPointF(x * kk, y * kk + p.metrics.ascent()), t);
    return;
  }
  // Marks stacked on a letter: drawn as laid out, but for those that would leave the line's height
  // and run over the lines around it (a letter under tens of accents).
  QTextLayout l(t, p.font, metrics());
  QTextOption o;
  o.setWrapMode(QTextOption::NoWrap);
  o.setTextDirection(Qt::LeftToRight);
  l.setTextOption(o);
  l.beginLayout();
  const QTextLine ligne = l.createLine();
  l.endLayout();
  // A line's height above the baseline (two marks on a capital), the line's own depth below it.
  const double base = ligne.ascent();
  const double haut = base - p.metrics.lineSpacing(), bas = base + p.metrics.lineSpacing() - p.metrics.ascent();
  for (QGlyphRun run : ligne.glyphRuns()) {
    const QRawFont face = run.rawFont();
    const QList<quint32> indices = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> gardes;
    QList<QPointF> places;
    for (qsizetype i = 0; i < indices.size(); ++i) {
      const QRectF encre = face.boundingRect(indices[i]).translated(positions[i]);
      if (std::abs(positions[i].y() - base) < 0.5 || (encre.top() >= haut - 0.5 && encre.bottom() <= bas + 0.5)) {
        gardes << indices[i];
        places << positions[i];
      }
    }
    run.setGlyphIndexes(gardes);
    run.setPositions(places);
    run.setUnderline(p.font.underline());
    painter_.drawGlyphRun(QPointF(x * kk, y * kk + p.metrics.ascent() - base), run);
  }
}

void PaintBackend::narrowText(int page, double x, double y, const PrinterFont& f, const QString& s, double width) {
  if (!device_) return;
  const double naturelle = textWidth(f, s);
  if (naturelle <= width || width <= 0) {
    text(page, x, y, f, s);
    return;
  }
  const double kk = k();
  painter_.save();
  painter_.translate(x * kk, 0);
  painter_.scale(width / naturelle, 1);
  painter_.translate(-x * kk, 0);
  text(page, x, y, f, s);
  painter_.restore();
  police_peinte_ = nullptr;  // the font set inside is gone with the state
}

void PaintBackend::box(int, double x1, double y1, double x2, double y2) {
  if (!device_) return;
  const double kk = k();
  QPen pen(Qt::black);
  pen.setWidthF(10 * kk);  // half a point
  painter_.setPen(pen);
  police_peinte_ = nullptr;
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(QRectF(QPointF(x1 * kk, y1 * kk), QPointF(x2 * kk, y2 * kk)));
}

void PaintBackend::newPage(int) {
  if (device_) device_->newPage();
  police_peinte_ = nullptr;
}

void PaintBackend::endDoc() { finish(); }

void PaintBackend::abortDoc() {
  if (!device_) return;
  painter_.end();
  device_ = nullptr;
  discard();
}

void PaintBackend::finish() {
  if (!device_) return;
  painter_.end();
  device_ = nullptr;
  close();
}

double PaintBackend::textWidth(const PrinterFont& f, const QString& s) {
  return police(f).metrics.horizontalAdvance(withBlanks(s)) / k();
}

double PaintBackend::lineHeight(const PrinterFont& f) { return police(f).metrics.lineSpacing() / k(); }

// The classic average width: lowercase letters and the blank weighted by their frequency in text
// (per thousand). Fonts now store an average over all their glyphs, far wider, which would put
// every print column out of place.
double PaintBackend::averageCharWidth(const PrinterFont& f) {
  static const int poids[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  Police& p = police(f);
  if (p.moyenne < 0) {
    double somme = 0;
    for (int i = 0; i < 27; ++i) {
      const QChar c = i < 26 ? QChar(u'a' + i) : QChar(u' ');
      somme += poids[i] * p.metrics.horizontalAdvance(c);
    }
    p.moyenne = somme / 1000;
  }
  return p.moyenne / k();
}

double PaintBackend::pageHeight() const {
  return metrics()->pageLayout().fullRect(QPageLayout::Millimeter).height() / 25.4 * 1440;
}

double PaintBackend::pageWidth() const {
  return metrics()->pageLayout().fullRect(QPageLayout::Millimeter).width() / 25.4 * 1440;
}

// System printers

SystemPrinterBackend::SystemPrinterBackend(const QPrinterInfo& info)
    : printer_(std::make_unique<QPrinter>(info, QPrinter::HighResolution)) {
  printer_->setFullPage(true);
  printer_->setPageSize(QPageSize(QPageSize::A4));
  printer_->setPageOrientation(QPageLayout::Portrait);
}

SystemPrinterBackend::~SystemPrinterBackend() { finish(); }

QPagedPaintDevice* SystemPrinterBackend::open(const QString& title) {
  printer_->setDocName(title);
  return printer_.get();
}

namespace {

class QtPdfBackend : public PaintBackend {
 public:
  explicit QtPdfBackend(const QString& fichier) : writer_(fichier) {
    writer_.setResolution(1440);  // one device unit a twip
    writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
  }
  ~QtPdfBackend() override { finish(); }

 protected:
  QPagedPaintDevice* open(const QString&) override { return &writer_; }
  void close() override {}
  QPagedPaintDevice* metrics() const override { return &writer_; }

 private:
  mutable QPdfWriter writer_;
};

}  // namespace

std::unique_ptr<PrinterBackend> makeQtPdfBackend(const QString& fileName) {
  return std::make_unique<QtPdfBackend>(fileName);
}

std::unique_ptr<PrinterBackend> makePdfBackend(const QString& fileName, std::function<void(const QString&)> error) {
  return std::make_unique<PdfBackend>([fileName](const QString&) { return std::optional<QString>(fileName); },
                                      std::move(error));
}

std::unique_ptr<PrinterBackend> makePdfBackend(std::function<std::optional<QString>(const QString&)> chooseFile,
                                               std::function<void(const QString&)> error) {
  return std::make_unique<PdfBackend>(std::move(chooseFile), std::move(error));
}
