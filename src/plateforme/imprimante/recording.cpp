/*
 * Records print calls as items instead of drawing them, each appended to the list behind items, so
 * that list keeps the order of the calls. Sizes come from plain formulas on the text's length and
 * the font's size.
 */
#include "plateforme/imprimante/printer.h"

// Fixed metrics: layouts compare exactly, whatever fonts the machine has.

bool RecordingBackend::startDoc(const QString&) { return true; }

void RecordingBackend::text(int page, double x, double y, const PrinterFont& f, const QString& s) {
  items->push_back({Item::Text, page, x, y, 0, 0, f, s});
}

void RecordingBackend::narrowText(int page, double x, double y, const PrinterFont& f, const QString& s, double width) {
  // The allowed width is kept as a right edge, x + width, where a box keeps x2; plain text leaves
  // 0 there.
  items->push_back({Item::Text, page, x, y, x + width, 0, f, s});
}

void RecordingBackend::box(int page, double x1, double y1, double x2, double y2) {
  items->push_back({Item::Box, page, x1, y1, x2, y2, {}, {}});
}

void RecordingBackend::newPage(int page) { items->push_back({Item::NewPage, page, 0, 0, 0, 0, {}, {}}); }

void RecordingBackend::endDoc() { items->push_back({Item::EndDoc, 0, 0, 0, 0, 0, {}, {}}); }

void RecordingBackend::abortDoc() { items->push_back({Item::AbortDoc, 0, 0, 0, 0, 0, {}, {}}); }

// Ten characters at size 12 measure 10 * 0.4 * 12 * 20 = 960, whatever the letters.
double RecordingBackend::textWidth(const PrinterFont& f, const QString& s) { return s.size() * 0.4 * f.size * 20; }

double RecordingBackend::lineHeight(const PrinterFont& f) { return 1.2 * f.size * 20; }

double RecordingBackend::averageCharWidth(const PrinterFont& f) { return 0.4 * f.size * 20; }

double RecordingBackend::pageHeight() const { return 29.7 * 567; }

double RecordingBackend::pageWidth() const { return 21.0 * 567; }
