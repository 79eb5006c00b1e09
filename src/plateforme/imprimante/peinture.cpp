#include "plateforme/imprimante/peinture.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPen>

QString familleServie(const QString& nom) {
  static const QHash<QString, QString> equivalents = {
      {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
      {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
      {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
      {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
      {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
  };
  static QHash<QString, bool> installees;
  const QString servie = equivalents.value(nom.trimmed().toLower());
  if (servie.isEmpty()) return nom;
  auto it = installees.find(servie);
  if (it == installees.end()) it = installees.insert(servie, QFontDatabase::hasFamily(servie));
  return *it ? servie : nom;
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
  return QStringLiteral(
      "Aucune police de caractères utilisable n'est installée (il n'y en a aucune, ou seulement des polices bitmap "
      "sans contours) : rien n'a été imprimé. Installez les polices Liberation (paquet fonts-liberation), puis "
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
  painter_.drawText(QPointF(x * kk, y * kk + p.metrics.ascent()), s);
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
  return police(f).metrics.horizontalAdvance(s) / k();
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

std::unique_ptr<PrinterBackend> makePdfBackend(const QString& fileName, std::function<void(const QString&)> error) {
  return std::make_unique<PdfBackend>([fileName](const QString&) { return std::optional<QString>(fileName); },
                                      std::move(error));
}

std::unique_ptr<PrinterBackend> makePdfBackend(std::function<std::optional<QString>(const QString&)> chooseFile,
                                               std::function<void(const QString&)> error) {
  return std::make_unique<PdfBackend>(std::move(chooseFile), std::move(error));
}
