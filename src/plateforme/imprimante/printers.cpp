#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include "plateforme/ihm/dialogues.h"
#include "plateforme/imprimante/peinture.h"
#include "plateforme/imprimante/printer.h"

namespace {

const QString kPdf = QStringLiteral("PDFCreator");

// Stands for "no printer at all": it measures like the recording back end and prints nothing.
class AucuneImprimante : public RecordingBackend {
 public:
  bool startDoc(const QString&) override { return false; }
};

// A file name made from the document's title and the time: "Relevé 1790_20261214_051502.pdf".
QString nomPropose(const QString& titre) {
  static const QRegularExpression interdits(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
  QString base = titre;
  base.replace(interdits, QStringLiteral("_"));
  base = base.trimmed();
  // Eighty UTF-16 units at most, cut between two whole characters (an emoji sequence, a letter and
  // its marks stay whole or go).
  if (base.size() > 80) {
    QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, base);
    caracteres.setPosition(80);
    if (!caracteres.isAtBoundary()) caracteres.toPreviousBoundary();
    base = base.left(std::max<qsizetype>(caracteres.position(), 0));
  }
  base = base.trimmed();
  if (base.isEmpty() || base.startsWith(QLatin1Char('.'))) base.prepend(QStringLiteral("impression"));
  return base + QLatin1Char('_') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
         QStringLiteral(".pdf");
}

}  // namespace

Printers::Printers(DialogService* dialogs, const QString& pdfFolder) : dialogs_(dialogs), pdfFolder_(pdfFolder) {
  if (pdfFolder_.isEmpty()) pdfFolder_ = QDir::currentPath();
  if (!pdfFolder_.endsWith(QLatin1Char('/'))) pdfFolder_ += QLatin1Char('/');
  for (const QString& nom : QPrinterInfo::availablePrinterNames()) {
    add(nom, [nom] { return std::make_unique<SystemPrinterBackend>(QPrinterInfo::printerInfo(nom)); });
  }
  // Copies, not `this`: the factory keeps working if the list is moved.
  add(kPdf, [dialogs = dialogs_, dossier = pdfFolder_] {
    auto choisir = [dialogs, dossier](const QString& titre) -> std::optional<QString> {
      const QString proposition = dossier + nomPropose(titre);
      if (!dialogs) return proposition;
      return dialogs->saveFile(QStringLiteral("Impression PDF"), proposition);
    };
    auto erreur = [dialogs](const QString& message) {
      if (dialogs) dialogs->message({message, vbOKOnly, vbExclamation, QStringLiteral("Impression PDF")});
    };
    return std::make_unique<PdfBackend>(choisir, erreur);
  });
}

QStringList Printers::names() const {
  QStringList l;
  for (const Entry& e : entries_) l << e.name;
  return l;
}

namespace {
template <class V>
auto trouve(V& entries, const QString& nom) {
  return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == nom; });
}
}  // namespace

QString Printers::currentName() const {
  if (printer_) return printer_->deviceName();
  if (trouve(entries_, current_) != entries_.end()) return current_;
  // The system's default printer, else the first one installed.
  const QString defaut = QPrinterInfo::defaultPrinterName();
  if (!defaut.isEmpty() && trouve(entries_, defaut) != entries_.end()) return defaut;
  return entries_.empty() ? QString() : entries_.front().name;
}

Printer& Printers::current() {
  if (!printer_) {
    current_ = currentName();
    auto it = trouve(entries_, current_);
    printer_ = std::make_unique<Printer>(current_,
                                         it != entries_.end() ? it->factory() : std::make_unique<AucuneImprimante>());
  }
  return *printer_;
}

bool Printers::select(const QString& deviceName) {
  if (trouve(entries_, deviceName) == entries_.end()) return false;
  if (printer_ && printer_->deviceName() == deviceName) return true;
  printer_.reset();  // a document left open on the former printer is ended
  current_ = deviceName;
  return true;
}

void Printers::add(const QString& deviceName, std::function<std::unique_ptr<PrinterBackend>()> factory) {
  auto it = trouve(entries_, deviceName);
  if (it != entries_.end()) {
    it->factory = std::move(factory);
  } else {
    entries_.push_back({deviceName, std::move(factory)});
  }
  if (printer_ && printer_->deviceName() == deviceName) printer_.reset();
}

void Printers::remove(const QString& deviceName) {
  auto it = trouve(entries_, deviceName);
  if (it != entries_.end()) entries_.erase(it);
  if (printer_ && printer_->deviceName() == deviceName) printer_.reset();
}
