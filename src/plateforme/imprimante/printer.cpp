#include "plateforme/imprimante/printer.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// An item's lines: CR LF starts a new line, and so does any other line end alone (a lone CR or LF,
// VT, FF, NEL, a line or paragraph separator), so that no line end reaches a back end, whose layout
// would drop what follows it.
QStringList lignes(const QString& item) {
  // Most items are one line: no split for them.
  if (std::none_of(item.begin(), item.end(), [](QChar c) { return endsLine(c.unicode()); })) return {item};
  QStringList r;
  qsizetype debut = 0;
  for (qsizetype i = 0; i < item.size(); ++i) {
    if (!endsLine(item[i].unicode())) continue;
    r << item.mid(debut, i - debut);
    if (item[i] == QLatin1Char('\r') && i + 1 < item.size() && item[i + 1] == QLatin1Char('\n')) ++i;
    debut = i + 1;
  }
  r << item.mid(debut);
  return r;
}

}  // namespace

QString withBlanks(const QString& s) {
  if (std::none_of(s.begin(), s.end(), [](QChar c) { return printedAsBlank(c.unicode()); })) return s;
  QString r;
  r.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (!printedAsBlank(s[i].unicode())) {
      r += s[i];
      continue;
    }
    r += QLatin1Char(' ');
    if (s[i] == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) ++i;
  }
  return r;
}

QString emptyBoxesSentence(const EmptyBoxes& boxes) {
  if (boxes.characters <= 0) return QString();
  QStringList pages;
  for (int p : boxes.pages) pages << QString::number(p);
  const qint64 autres = boxes.pageCount - static_cast<qint64>(boxes.pages.size());
  QString ou;
  if (pages.size() == 1 && autres <= 0) {
    ou = QStringLiteral("page ") + pages.front();
  } else {
    ou = QStringLiteral("pages ");
    if (autres > 0)
      ou += pages.join(QStringLiteral(", ")) +
            (autres == 1 ? QStringLiteral(" et une autre") : QStringLiteral(" et %1 autres").arg(autres));
    else
      ou += pages.mid(0, pages.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + pages.back();
  }
  const bool un = boxes.characters == 1;
  return (un ? QStringLiteral("Un caractère qu'aucune police installée ne dessine est sorti en case vide")
             : QStringLiteral("%1 caractères qu'aucune police installée ne dessine sont sortis en cases vides")
                   .arg(boxes.characters)) +
         QStringLiteral(" (") + ou + QStringLiteral(" du fichier) ; ") +
         (un ? QStringLiteral("son texte reste dans le fichier. Pour le voir imprimé, installez une police qui le "
                              "dessine, puis recommencez l'impression.")
             : QStringLiteral("leur texte reste dans le fichier. Pour les voir imprimés, installez une police qui "
                              "les dessine, puis recommencez l'impression."));
}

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
      bool trop_large = false;
      const qsizetype n = largeur <= place + 0.5 ? s.size() : fit(s, place, x_ <= 0, &trop_large);
      if (n > 0) {
        const QString morceau = s.left(n);
        if (trop_large)
          largeur = place;
        else if (n < s.size())
          largeur = backend_->textWidth(font_, morceau);
        drawLine(morceau, largeur, trop_large);
      }
      s.remove(0, n);
      if (!s.isEmpty()) endLine();
    }
  }
  if (!stay) endLine();
}

void Printer::drawLine(const QString& s, double width, bool narrowed) {
  if (narrowed)
    draw([&] { backend_->narrowText(page_, x_, y_, font_, s, width); });
  else
    draw([&] { backend_->text(page_, x_, y_, font_, s); });
  x_ += width;
}

void Printer::printNarrowed(const QString& item, double width, bool stay) {
  const QString s = withBlanks(item);
  if (s.isEmpty() || width <= 0) {
    print(s, stay);
    return;
  }
  ensureStarted();
  if (y_ > 0 && y_ + backend_->lineHeight(font_) > backend_->pageHeight()) newPage();
  drawLine(s, width, backend_->textWidth(font_, s) > width + 0.5);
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

qsizetype Printer::fit(const QString& s, double room, bool wholeLine, bool* tooWide) {
  if (tooWide) *tooWide = false;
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
  if (tooWide) *tooWide = true;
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
