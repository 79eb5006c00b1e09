/*
 * Forwards each printer call unchanged to a back end it owns, measurements and page sizes
 * included, so a layout computed through the relay matches the one computed on the real back end.
 */
#pragma once
// A printer back end that hands every call to another: a test's back end overrides only what it
// watches or changes, and calls the relay for the rest.
#include <memory>

#include "plateforme/imprimante/printer.h"

class RelaisImprimante : public PrinterBackend {
 public:
  // Takes ownership of the back end, which must not be null: the calls below use it unchecked.
  explicit RelaisImprimante(std::unique_ptr<PrinterBackend> b) : b_(std::move(b)) {}
  bool startDoc(const QString& titre) override { return b_->startDoc(titre); }
  void setHeading(const QString& h) override { b_->setHeading(h); }
  void text(int p, double x, double y, const PrinterFont& f, const QString& s) override { b_->text(p, x, y, f, s); }
  // An override of text() does not see this call, nor any text the inner back end draws by itself.
  void narrowText(int p, double x, double y, const PrinterFont& f, const QString& s, double w) override {
    b_->narrowText(p, x, y, f, s, w);
  }
  EmptyBoxes emptyBoxes() const override { return b_->emptyBoxes(); }
  void box(int p, double x1, double y1, double x2, double y2) override { b_->box(p, x1, y1, x2, y2); }
  void newPage(int p) override { b_->newPage(p); }
  void endDoc() override { b_->endDoc(); }
  void abortDoc() override { b_->abortDoc(); }
  bool failed() const override { return b_->failed(); }
  double textWidth(const PrinterFont& f, const QString& s) override { return b_->textWidth(f, s); }
  double lineHeight(const PrinterFont& f) override { return b_->lineHeight(f); }
  double averageCharWidth(const PrinterFont& f) override { return b_->averageCharWidth(f); }
  double pageHeight() const override { return b_->pageHeight(); }
  double pageWidth() const override { return b_->pageWidth(); }

 private:
  // Private, so a derived class reaches the inner back end through RelaisImprimante's own methods.
  std::unique_ptr<PrinterBackend> b_;
};
