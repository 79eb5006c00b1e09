#pragma once
// "The printer": positions in twips (567 a centimetre) from the top left of the printable area,
// fonts switchable mid-line, items, Tab columns, boxes and pages, over a back end.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "plateforme/ihm/surface.h"

class DialogService;

struct PrinterFont {
  QString name = QStringLiteral("Times new roman");
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// What a back end draws and measures. Positions are twips on the page.
class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  virtual bool startDoc(const QString& title) = 0;  // false when the user cancelled
  // The title the next document bears in its properties (a PDF file's Title), when not its title.
  virtual void setHeading(const QString&) {}
  virtual void text(int page, double x, double y, const PrinterFont& f, const QString& s) = 0;
  virtual void box(int page, double x1, double y1, double x2, double y2) = 0;
  virtual void newPage(int page) = 0;
  virtual void endDoc() = 0;
  // Drops the document begun: nothing reaches its destination.
  virtual void abortDoc() { endDoc(); }
  // The last document could not be written (its file could not be made or completed).
  virtual bool failed() const { return false; }
  virtual double textWidth(const PrinterFont& f, const QString& s) = 0;  // twips
  virtual double lineHeight(const PrinterFont& f) = 0;                   // twips
  virtual double averageCharWidth(const PrinterFont& f) = 0;             // twips
  virtual double pageHeight() const = 0;                                 // printable height, twips
  virtual double pageWidth() const = 0;
};

class Printer : public PrintSurface {
 public:
  Printer(const QString& deviceName, std::unique_ptr<PrinterBackend> backend);
  ~Printer() override;

  const QString& deviceName() const { return device_; }
  PrinterBackend& backend() { return *backend_; }

  // PrintSurface
  void print(const QString& item, bool stay = false) override;
  void endLine() override;
  void tab(int n) override;
  double currentX() const override { return x_; }
  double currentY() const override { return y_; }
  void setCurrentX(double twips) override { x_ = twips; }
  void setCurrentY(double twips) override { y_ = twips; }
  double fontSize() const override { return font_.size; }
  void setFontSize(double points) override { font_.size = points; }
  void setFontBold(bool b) override { font_.bold = b; }

  const QString& fontName() const { return font_.name; }
  void setFontName(const QString& n) { font_.name = n; }
  bool fontBold() const { return font_.bold; }
  bool fontItalic() const { return font_.italic; }
  void setFontItalic(bool b) { font_.italic = b; }
  bool fontUnderline() const { return font_.underline; }
  void setFontUnderline(bool b) { font_.underline = b; }
  const PrinterFont& font() const { return font_; }

  // Line (x1,y1)-(x2,y2),,B
  void box(double x1, double y1, double x2, double y2);
  double textWidth(const QString& s);
  // Where print column n lies: n - 1 average widths of the current font from the left edge, twips.
  double columnX(int n);
  // How much of `s` (UTF-16 units, whole characters) fits within `room` twips in the current font:
  // all of it; else up to and with its last blank that fits; else, when `wholeLine` (nothing stands
  // before it on the line), the characters that fit, a word broken, one at least; else none.
  qsizetype fit(const QString& s, double room, bool wholeLine = true);
  double textHeight(const QString& s = QStringLiteral("X"));
  void newPage();
  // Starts the document now rather than at the first item (the PDF printer asks for its file
  // then); false when nothing will be printed: cancelled by the user, or the file failed.
  bool startDoc();
  // Ends the document; false when it could not be written.
  bool endDoc();
  // Drops the document begun: a file already there keeps its former content.
  void abortDoc();
  // The last document failed to reach its destination (not a cancellation).
  bool failed() const { return backend_->failed(); }
  int page() const { return page_; }
  double scaleHeight() const;  // printable height, twips
  double scaleWidth() const;
  // Title of the document, used by the PDF printer to propose a file name.
  QString documentTitle;
  // The title the next document bears in its properties (a PDF file's Title), documentTitle when
  // empty; cleared when the document ends.
  QString documentHeading;

 private:
  void ensureStarted();
  void closed();  // the document ended or dropped: the next one starts afresh
  // A back end that throws has dropped its document: so does the printer, before the throw goes on.
  template <class F>
  void draw(F&& f);
  QString device_;
  std::unique_ptr<PrinterBackend> backend_;
  PrinterFont font_;
  double x_ = 0, y_ = 0;
  int page_ = 1;
  bool started_ = false;
  bool cancelled_ = false;
};

// The installed printers and the current one.
class Printers {
 public:
  // `pdfFolder`: where the built-in PDF printer proposes its files (empty: the current folder).
  explicit Printers(DialogService* dialogs = nullptr, const QString& pdfFolder = QString());
  // Device names: the system's printers and the built-in "PDFCreator".
  QStringList names() const;
  Printer& current();
  QString currentName() const;
  // Switches the current printer; false when no printer has that name.
  bool select(const QString& deviceName);
  // Adds (or replaces) a printer under a device name: tests register the recording back end.
  void add(const QString& deviceName, std::function<std::unique_ptr<PrinterBackend>()> factory);
  void remove(const QString& deviceName);

 private:
  struct Entry {
    QString name;
    std::function<std::unique_ptr<PrinterBackend>()> factory;
  };
  std::vector<Entry> entries_;
  QString current_;
  std::unique_ptr<Printer> printer_;
  DialogService* dialogs_;
  QString pdfFolder_;
};

// Back end that keeps everything, with fixed metrics, for tests.
class RecordingBackend : public PrinterBackend {
 public:
  struct Item {
    enum Kind { Text, Box, NewPage, EndDoc, AbortDoc } kind;
    int page;
    double x, y, x2, y2;
    PrinterFont font;
    QString text;
  };
  std::shared_ptr<std::vector<Item>> items = std::make_shared<std::vector<Item>>();

  bool startDoc(const QString& title) override;
  void text(int page, double x, double y, const PrinterFont& f, const QString& s) override;
  void box(int page, double x1, double y1, double x2, double y2) override;
  void newPage(int page) override;
  void endDoc() override;
  void abortDoc() override;
  // Every character is 0.4 × size × 20 twips wide (bold alike), about the average width of Times at
  // that size, so that the layouts fit the page as they do with it; a line is 1.2 × size × 20 twips.
  double textWidth(const PrinterFont& f, const QString& s) override;
  double lineHeight(const PrinterFont& f) override;
  double averageCharWidth(const PrinterFont& f) override;
  double pageHeight() const override;  // A4 less nothing: 29.7 cm
  double pageWidth() const override;   // 21 cm
};

// Back end writing a PDF file (A4 portrait, origin top left, fonts embedded); `error` hears why
// the file could not be made or completed.
std::unique_ptr<PrinterBackend> makePdfBackend(const QString& fileName, std::function<void(const QString&)> error = {});
// The same, the file of each document given by `chooseFile` from its title (nullopt: nothing printed).
std::unique_ptr<PrinterBackend> makePdfBackend(std::function<std::optional<QString>(const QString&)> chooseFile,
                                               std::function<void(const QString&)> error);
// Why the PDF printer begins no document when no installed face has outlines, and what to install.
QString noUsableFontMessage();
