#include "plateforme/imprimante/printer.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

// An item's lines: CR LF starts a new line; a lone CR or LF is taken the same way so that
// no control character reaches the page.
QStringList lignes(const QString& item) {
  // Most items are one line: no expression run for them.
  if (!item.contains(QLatin1Char('\r')) && !item.contains(QLatin1Char('\n'))) return {item};
  static const QRegularExpression fin(QStringLiteral("\r\n|\r|\n"));
  return item.split(fin);
}

}  // namespace

Printer::Printer(const QString& deviceName, std::unique_ptr<PrinterBackend> backend)
    : device_(deviceName), backend_(std::move(backend)) {}

Printer::~Printer() {
  // A document left open still reaches its destination whole.
  if (started_) endDoc();
}

void Printer::ensureStarted() {
  if (started_) return;
  started_ = true;
  backend_->setHeading(documentHeading);
  cancelled_ = !backend_->startDoc(documentTitle);
}

template <class F>
void Printer::draw(F&& f) {
  if (cancelled_) return;
  try {
    f();
  } catch (...) {
    abortDoc();
    throw;
  }
}

void Printer::print(const QString& item, bool stay) {
  if (item.isEmpty()) {
    if (!stay) endLine();
    return;
  }
  const QStringList parts = lignes(item);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) endLine();
    QString s = parts[i];
    while (!s.isEmpty()) {
      ensureStarted();
      // A line that would run past the bottom goes to the top of a new page.
      if (y_ > 0 && y_ + backend_->lineHeight(font_) > backend_->pageHeight()) {
        newPage();
      }
      // Nothing runs past the right edge of the page: what does not fit goes on at the left edge
      // of the next line.
      const double place = backend_->pageWidth() - x_;
      double largeur = backend_->textWidth(font_, s);
      const qsizetype n = largeur <= place + 0.5 ? s.size() : fit(s, place, x_ <= 0);
      if (n > 0) {
        const QString morceau = s.left(n);
        if (n < s.size()) largeur = backend_->textWidth(font_, morceau);
        draw([&] { backend_->text(page_, x_, y_, font_, morceau); });
        x_ += largeur;
      }
      s.remove(0, n);
      if (!s.isEmpty()) endLine();
    }
  }
  if (!stay) endLine();
}

void Printer::endLine() {
  x_ = 0;
  y_ += backend_->lineHeight(font_);
}

void Printer::tab(int n) {
  if (n < 1) n = 1;
  const double colonne = (n - 1) * backend_->averageCharWidth(font_);
  if (x_ > colonne) endLine();
  x_ = colonne;
}

void Printer::box(double x1, double y1, double x2, double y2) {
  ensureStarted();
  draw([&] { backend_->box(page_, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)); });
  // As the platform's Line does: the position ends on the second corner.
  x_ = x2;
  y_ = y2;
}

double Printer::textWidth(const QString& s) {
  double w = 0;
  for (const QString& l : lignes(s)) w = std::max(w, backend_->textWidth(font_, l));
  return w;
}

double Printer::columnX(int n) { return (std::max(n, 1) - 1) * backend_->averageCharWidth(font_); }

qsizetype Printer::fit(const QString& s, double room, bool wholeLine) {
  room += 0.5;  // half a twip: the sums of widths are not exact
  if (backend_->textWidth(font_, s) <= room) return s.size();
  // The longest run of whole characters that fits, found by halves.
  std::vector<qsizetype> bornes;
  QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, s);
  for (qsizetype b = caracteres.toNextBoundary(); b > 0 && b < s.size(); b = caracteres.toNextBoundary())
    bornes.push_back(b);
  size_t dedans = 0, dehors = bornes.size();  // bornes[0 .. dedans) fit, bornes[dehors ..) do not
  while (dedans < dehors) {
    const size_t milieu = (dedans + dehors) / 2;
    if (backend_->textWidth(font_, s.left(bornes[milieu])) <= room)
      dedans = milieu + 1;
    else
      dehors = milieu;
  }
  const qsizetype tient = dedans > 0 ? bornes[dedans - 1] : 0;
  const qsizetype blanc = s.lastIndexOf(QLatin1Char(' '), tient - 1);
  if (tient > 0 && blanc >= 0) return blanc + 1;
  if (!wholeLine) return 0;
  if (tient > 0) return tient;
  return bornes.empty() ? s.size() : bornes.front();
}

double Printer::textHeight(const QString& s) {
  return backend_->lineHeight(font_) * std::max<qsizetype>(1, lignes(s).size());
}

void Printer::newPage() {
  ensureStarted();
  ++page_;
  draw([&] { backend_->newPage(page_); });
  x_ = 0;
  y_ = 0;
}

bool Printer::startDoc() {
  ensureStarted();
  return !cancelled_;
}

bool Printer::endDoc() {
  const bool imprime = started_ && !cancelled_;
  if (imprime) backend_->endDoc();
  closed();
  return !imprime || !backend_->failed();
}

void Printer::abortDoc() {
  if (started_ && !cancelled_) backend_->abortDoc();
  closed();
}

void Printer::closed() {
  started_ = false;
  cancelled_ = false;
  page_ = 1;
  x_ = 0;
  y_ = 0;
  documentHeading.clear();
}

double Printer::scaleHeight() const { return backend_->pageHeight(); }
double Printer::scaleWidth() const { return backend_->pageWidth(); }
