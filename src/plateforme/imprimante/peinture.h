#pragma once
// Back ends that draw with QPainter on a paged device (a PDF file, a system printer).
// Twips are 1/1440 inch; device units are twips × k, k = device resolution / 1440.
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "plateforme/imprimante/polices.h"
#include "plateforme/imprimante/printer.h"

class FontePdf;
class QRawFont;

class PaintBackend : public PrinterBackend {
 public:
  ~PaintBackend() override;
  bool startDoc(const QString& title) override;
  void text(int page, double x, double y, const PrinterFont& f, const QString& s) override;
  void narrowText(int page, double x, double y, const PrinterFont& f, const QString& s, double width) override;
  void box(int page, double x1, double y1, double x2, double y2) override;
  void newPage(int page) override;
  void endDoc() override;
  void abortDoc() override;
  bool failed() const override { return failed_; }
  double textWidth(const PrinterFont& f, const QString& s) override;
  double lineHeight(const PrinterFont& f) override;
  double averageCharWidth(const PrinterFont& f) override;
  double pageHeight() const override;
  double pageWidth() const override;

 protected:
  // The device of one document, ready to paint on; nullptr when nothing is to be printed.
  virtual QPagedPaintDevice* open(const QString& title) = 0;
  // After the painter has ended.
  virtual void close() = 0;
  // After the painter has ended, for a document dropped: by default it goes out as it stands.
  virtual void discard() { close(); }
  bool failed_ = false;
  virtual QPagedPaintDevice* metrics() const = 0;
  void finish();
  // A font, its metrics on the device and its average character width, made once per font: a
  // publication sets fonts for every item.
  struct Police {
    QFont font;
    QFontMetricsF metrics;
    double moyenne = -1;
  };
  Police& police(const PrinterFont& f);

 private:
  QHash<QString, std::shared_ptr<Police>> polices_;
  PrinterFont derniere_;  // the font asked last, and its entry
  Police* police_derniere_ = nullptr;
  const Police* police_peinte_ = nullptr;  // set on the painter, with a black pen
  double k() const;
  QPainter painter_;
  QPagedPaintDevice* device_ = nullptr;
};

// The built-in PDF printer: it measures as the painted back ends do (a text of the characters
// its face draws alone from the advances of their glyphs, as Qt sums them), and writes its file
// itself (pdf.cpp), a page at a time, with its fonts embedded. A character the face lacks is drawn
// from the face Qt falls back on, where Qt's layout puts it.
class PdfBackend : public PaintBackend {
 public:
  // `chooseFile` gives the file of a document from its title, nullopt to print nothing;
  // `error` hears why a file could not be made or completed (a message naming it). A page that
  // cannot be written stops the document at once: newPage throws with that message.
  PdfBackend(std::function<std::optional<QString>(const QString&)> chooseFile,
             std::function<void(const QString&)> error = {});
  ~PdfBackend() override;
  bool startDoc(const QString& title) override;
  void setHeading(const QString& heading) override { heading_ = heading; }
  void text(int page, double x, double y, const PrinterFont& f, const QString& s) override;
  void narrowText(int page, double x, double y, const PrinterFont& f, const QString& s, double width) override;
  void box(int page, double x1, double y1, double x2, double y2) override;
  void newPage(int page) override;
  void endDoc() override;
  void abortDoc() override;
  double textWidth(const PrinterFont& f, const QString& s) override;
  EmptyBoxes emptyBoxes() const override { return cases_; }

 protected:
  QPagedPaintDevice* open(const QString&) override { return nullptr; }
  void close() override {}
  QPagedPaintDevice* metrics() const override { return metrics_.get(); }

 private:
  struct Document;
  // A bold or italic that the face drawing it lacks, and the offset of the bold's copy (points).
  struct Synthese {
    bool gras = false, italique = false;
    double decalage = 0;
  };
  FontePdf& fonte(const Police& p);
  FontePdf& fonte(const QRawFont& face);
  Synthese synthese(const Police& p, const FontePdf& f) const;
  void pose(FontePdf& f, double taille);
  // `largeur`: the glyphs widened by that factor.
  void trace(FontePdf& f, double taille, const Synthese& sy, double x, double y, const QByteArray& codes,
             double largeur = 1);
  void glyphes(const Police& p, FontePdf& f, double x, double y, const QString& s, qsizetype debut, qsizetype fin);
  void compose(const Police& p, FontePdf& f, double x, double y, const QString& s);
  void caracteres_invisibles(const Police& p, FontePdf& f, const QString& texte, double gauche, double droite,
                             double y);
  void finPage();
  void ecritFonte(FontePdf& f);
  void oublie();
  static void layOut(QPdfWriter& w);
  std::function<std::optional<QString>(const QString&)> chooseFile_;
  std::function<void(const QString&)> error_;
  QBuffer sink_;  // the measuring writer never paints, so never writes
  std::unique_ptr<QPdfWriter> metrics_;
  QString titre_, heading_;
  std::unique_ptr<Document> doc_;
  const Police* derniere_police_ = nullptr;
  FontePdf* derniere_fonte_ = nullptr;
  EmptyBoxes cases_;
  int derniere_page_de_cases_ = 0;
};

class SystemPrinterBackend : public PaintBackend {
 public:
  explicit SystemPrinterBackend(const QPrinterInfo& info);
  ~SystemPrinterBackend() override;

 protected:
  QPagedPaintDevice* open(const QString& title) override;
  void close() override {}
  QPagedPaintDevice* metrics() const override { return printer_.get(); }

 private:
  std::unique_ptr<QPrinter> printer_;
};
