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

// A character that ends a printed line: LF, VT, FF, CR, NEL and the line and paragraph separators.
inline bool endsLine(char16_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }
// A character that draws nothing of its own and would cut or shift a laid-out line: a line end or
// another control character (a tab among them). Where a text is one line it prints as a blank.
inline bool printedAsBlank(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }
// `s` with every such character as a blank (a CR LF pair as one).
QString withBlanks(const QString& s);

struct PrinterFont {
  QString name = QStringLiteral("Times new roman");
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// The characters of a document that no installed face draws: they print as empty boxes, their text
// kept for the reader.
struct EmptyBoxes {
  static constexpr size_t kPages = 5;
  qint64 characters = 0;
  std::vector<int> pages;  // the first pages (of the document, from 1) holding one, kPages at most
  qint64 pageCount = 0;    // the pages holding one
};
// What the end of a run says of them, in French; empty when there were none.
QString emptyBoxesSentence(const EmptyBoxes& boxes);

// What a back end draws and measures. Positions are twips on the page.
class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  virtual bool startDoc(const QString& title) = 0;  // false when the user cancelled
  // The title the next document bears in its properties (a PDF file's Title), when not its title.
  virtual void setHeading(const QString&) {}
  virtual void text(int page, double x, double y, const PrinterFont& f, const QString& s) = 0;
  // The same drawn narrowed to `width` twips: a character wider than a whole line by itself.
  virtual void narrowText(int page, double x, double y, const PrinterFont& f, const QString& s, double width) = 0;
  virtual void box(int page, double x1, double y1, double x2, double y2) = 0;
  virtual void newPage(int page) = 0;
  virtual void endDoc() = 0;
  // Drops the document begun: nothing reaches its destination.
  virtual void abortDoc() { endDoc(); }
  // The last document could not be written (its file could not be made or completed).
  virtual bool failed() const { return false; }
  // The empty boxes of the last document.
  virtual EmptyBoxes emptyBoxes() const { return {}; }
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
  // `tooWide` tells when what is given back is one character wider than `room` by itself.
  qsizetype fit(const QString& s, double room, bool wholeLine = true, bool* tooWide = nullptr);
  // Prints `item` (one line) narrowed to `width` twips at the print position, which moves past it:
  // a character wider than a line by itself (a letter under marks no face has) stays inside the
  // margins and what follows after it.
  void printNarrowed(const QString& item, double width, bool stay = false);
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
  // The characters of the last document that came out as empty boxes, no installed face drawing them.
  EmptyBoxes emptyBoxes() const { return backend_->emptyBoxes(); }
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
  // Draws one line of an item at the print position, which moves past it.
  void drawLine(const QString& s, double width, bool narrowed);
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
  // Kept as a text whose x2 is where it ends.
  void narrowText(int page, double x, double y, const PrinterFont& f, const QString& s, double width) override;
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
// Qt's own writer on a PDF file: the painting back end of the system printers, on A4 without margins,
// so that what it is handed can be read back as the built-in printer's files are.
std::unique_ptr<PrinterBackend> makeQtPdfBackend(const QString& fileName);
// Why the PDF printer begins no document when no installed face has outlines, and what to install.
QString noUsableFontMessage();
