// The act list grid.
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <stdexcept>

#include "plateforme/ihm/forms.h"

namespace {

// Shared by the indexed accessors. The user-driven methods further down return quietly on a bad
// index instead.
[[noreturn]] void outOfRange() { throw std::out_of_range("Indice hors limites de la grille"); }

// An empty result means "not a number", which the sort must tell apart from a real 0. The
// conversion follows the C locale, so "1.5" parses and "1,5" does not.
std::optional<double> number(QStringView s) {
  bool ok = false;
  const double d = s.trimmed().toDouble(&ok);
  if (ok) return d;
  return std::nullopt;
}

}  // namespace

namespace {

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// AC 02, and anything under 128 takes a single byte.
void metNombre(QByteArray& b, quint32 n) {
  while (n >= 0x80) {
    b += static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  b += static_cast<char>(n);
}

// Reads back what metNombre wrote and leaves p just past it, so successive calls walk through a
// row's header. p must stand at the start of such a number.
quint32 litNombre(const char*& p) {
  quint32 n = 0;
  for (int decalage = 0;; decalage += 7) {
    const auto o = static_cast<unsigned char>(*p++);
    n |= quint32(o & 0x7F) << decalage;
    if (!(o & 0x80)) return n;
  }
}

}  // namespace

// Packs a row into one buffer: the cell count, each cell's UTF-8 byte length, then the texts end
// to end. "ab", "" and "é" give 3, 2, 0, 2 followed by four text bytes. Zero cells leave the
// buffer empty, which the readers test before decoding a count.
Grid::Ligne::Ligne(const std::vector<QString>& cellules) {
  if (cellules.empty()) return;
  std::vector<QByteArray> textes;
  textes.reserve(cellules.size());
  QByteArray entete;
  metNombre(entete, static_cast<quint32>(cellules.size()));
  qsizetype n = 0;
  for (const QString& c : cellules) {
    textes.push_back(c.toUtf8());
    metNombre(entete, static_cast<quint32>(textes.back().size()));
    n += textes.back().size();
  }
  // Sized once: the buffer holds no spare room.
  octets_ = QByteArray(entete.size() + n, Qt::Uninitialized);
  char* p = octets_.data();
  p = std::copy(entete.cbegin(), entete.cend(), p);
  for (const QByteArray& t : textes) p = std::copy(t.cbegin(), t.cend(), p);
}

int Grid::Ligne::size() const {
  if (octets_.isEmpty()) return 0;
  const char* p = octets_.constData();
  return static_cast<int>(litNombre(p));
}

QString Grid::Ligne::cellule(int c) const {
  if (c < 0 || octets_.isEmpty()) return {};
  const char* p = octets_.constData();
  const int n = static_cast<int>(litNombre(p));
  if (c >= n) return {};
  qsizetype debut = 0, longueur = 0;
  // The loop runs through all n lengths even after passing c, because p reaches the first text
  // byte only once the whole header is read.
  for (int i = 0; i < n; ++i) {
    const quint32 l = litNombre(p);
    if (i < c) debut += l;
    if (i == c) longueur = l;
  }
  return QString::fromUtf8(p + debut, longueur);
}

std::vector<QString> Grid::Ligne::cellules() const {
  std::vector<QString> r;
  if (octets_.isEmpty()) return r;
  const char* p = octets_.constData();
  const int n = static_cast<int>(litNombre(p));
  std::vector<quint32> longueurs(n);
  for (quint32& l : longueurs) l = litNombre(p);
  r.reserve(n);
  for (const quint32 l : longueurs) {
    r.push_back(QString::fromUtf8(p, l));
    p += l;
  }
  return r;
}

// Texts sit back to back, so changing one means unpacking and repacking the whole row. A column
// past the end widens the row with empty cells.
void Grid::Ligne::fixe(int c, const QString& s) {
  std::vector<QString> r = cellules();
  if (c >= static_cast<int>(r.size())) r.resize(c + 1);
  r[c] = s;
  *this = Ligne(r);
}

void Grid::Ligne::redimensionne(int n) {
  n = std::max(0, n);
  if (n == size()) return;
  std::vector<QString> r = cellules();
  r.resize(n);
  *this = Ligne(r);
}

void Grid::setRows(int n) {
  n = std::max(0, n);
  if (n == rows_) return;
  rows_ = n;
  // Added rows get cols_ empty cells, so that each row's own count agrees with the grid's.
  cells_.resize(n, Ligne(std::vector<QString>(cols_)));
  if (fixedRows_ > n) fixedRows_ = n;
  // With no rows left the index rests at 0, although no such row exists; the inner max keeps the
  // clamp's upper bound from going negative.
  row_ = std::clamp(row_, 0, std::max(0, n - 1));
  rowSel_ = std::clamp(rowSel_, 0, std::max(0, n - 1));
  changed(Prop::Grid);
}

void Grid::setCols(int n) {
  n = std::max(0, n);
  if (n == cols_) return;
  cols_ = n;
  // Rows carry their own cell count, so each is repacked; narrowing drops the texts of the removed
  // columns.
  for (auto& r : cells_) r.redimensionne(n);
  widths_.resize(n, -1);
  if (fixedCols_ > n) fixedCols_ = n;
  col_ = std::clamp(col_, 0, std::max(0, n - 1));
  colSel_ = std::clamp(colSel_, 0, std::max(0, n - 1));
  changed(Prop::Grid);
}

void Grid::setFixedRows(int n) {
  fixedRows_ = std::clamp(n, 0, rows_);
  changed(Prop::Grid);
}

void Grid::setFixedCols(int n) {
  fixedCols_ = std::clamp(n, 0, cols_);
  changed(Prop::Grid);
}

QString Grid::textMatrix(int r, int c) const {
  if (r < 0 || r >= rows_ || c < 0 || c >= cols_) outOfRange();
  return cells_[r].cellule(c);
}

void Grid::setTextMatrix(int r, int c, const QString& s) {
  if (r < 0 || r >= rows_ || c < 0 || c >= cols_) outOfRange();
  cells_[r].fixe(c, s);
  changed(Prop::Grid);
}

int Grid::colWidth(int c) const {
  if (c < 0 || c >= cols_) outOfRange();
  return widths_[c];
}

void Grid::setColWidth(int c, int twips) {
  if (c < 0 || c >= cols_) outOfRange();
  widths_[c] = twips;
  changed(Prop::Grid);
}

void Grid::addItem(const QString& tabSeparated, int at) {
  std::vector<QString> r(cols_);
  const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
  // Surplus fields are dropped and missing ones stay empty: with three columns, "a\tb" gives "a",
  // "b", "".
  for (int c = 0; c < cols_ && c < parts.size(); ++c) r[c] = parts[c];
  // A position outside 0..rows_ appends; at == rows_ does the same.
  const int pos = (at >= 0 && at <= rows_) ? at : rows_;
  cells_.insert(cells_.begin() + pos, Ligne(r));
  ++rows_;
  changed(Prop::Grid);
}

void Grid::addRows(std::vector<Ligne>&& lignes) {
  cells_.reserve(cells_.size() + lignes.size());
  for (Ligne& l : lignes) {
    // Incoming rows may have been built with another width, so they are fitted to the grid first;
    // those already matching are not repacked.
    l.redimensionne(cols_);
    cells_.push_back(std::move(l));
  }
  rows_ += static_cast<int>(lignes.size());
  changed(Prop::Grid);
}

// Empties the texts, fixed rows included, but keeps the dimensions, column widths and selection.
void Grid::clear() {
  for (auto& r : cells_) r = Ligne(std::vector<QString>(cols_));
  changed(Prop::Grid);
}

// Setting the current cell collapses the selection onto it; RowSel/ColSel then extend it.
void Grid::setRow(int r) {
  if (r < 0 || r >= rows_) outOfRange();
  row_ = rowSel_ = r;
  changed(Prop::Selection);
}

void Grid::setCol(int c) {
  if (c < 0 || c >= cols_) outOfRange();
  col_ = colSel_ = c;
  changed(Prop::Selection);
}

void Grid::setRowSel(int r) {
  if (r < 0 || r >= rows_) outOfRange();
  rowSel_ = r;
  changed(Prop::Selection);
}

void Grid::setColSel(int c) {
  if (c < 0 || c >= cols_) outOfRange();
  colSel_ = c;
  changed(Prop::Selection);
}

// Sorts the rows below the fixed ones on the selected columns, leftmost first. Keys are extracted
// once per row, then whole rows move, so unselected columns follow their row.
void Grid::setSort(int how) {
  if (how == SortNone || rows_ - fixedRows_ < 2 || cols_ == 0) return;
  const int c1 = std::clamp(std::min(col_, colSel_), 0, cols_ - 1);
  const int c2 = std::clamp(std::max(col_, colSel_), 0, cols_ - 1);
  // Each row's keys made once: a column's own key (a date as yyyymmdd), else the cell's text.
  struct Row {
    Ligne cells;
    QStringList keys;
  };
  std::vector<Row> data;
  data.reserve(rows_ - fixedRows_);
  for (int r = fixedRows_; r < rows_; ++r) {
    Row row;
    for (int c = c1; c <= c2; ++c) {
      QString k = sortKey ? sortKey(r, c) : QString();
      row.keys << (k.isEmpty() ? cells_[r].cellule(c) : k);
    }
    // Moved out only after the row's keys are made, since both sortKey and the fallback read may
    // need the row still in cells_.
    row.cells = std::move(cells_[r]);
    data.push_back(std::move(row));
  }
  auto key = [](const Row& row, int i) -> QStringView { return row.keys[i]; };
  QCollator coll{QLocale(QLocale::French, QLocale::France)};
  const bool noCase = how == SortStringNoCaseAscending || how == SortStringNoCaseDescending ||
                      how == SortGenericAscending || how == SortGenericDescending;
  coll.setCaseSensitivity(noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
  const bool descending = how == SortGenericDescending || how == SortNumericDescending ||
                          how == SortStringNoCaseDescending || how == SortStringDescending;
  auto cmpKey = [&](QStringView a, QStringView b) -> int {
    const bool numericSort = how == SortNumericAscending || how == SortNumericDescending;
    if (numericSort || how == SortGenericAscending || how == SortGenericDescending) {
      const auto x = number(a), y = number(b);
      // A numeric sort counts unparsable text as 0 and leaves ties to the next column. A generic
      // sort compares as numbers only when both sides parse, so "9" precedes "10"; otherwise, or
      // when the values are equal, the French collator decides.
      if (numericSort || (x && y)) {
        const double u = x.value_or(0), v = y.value_or(0);
        if (u != v) return u < v ? -1 : 1;
        if (numericSort) return 0;
      }
    }
    return coll.compare(a, b);
  };
  std::stable_sort(data.begin(), data.end(), [&](const Row& a, const Row& b) {
    for (int i = 0; i <= c2 - c1; ++i) {
      const int k = cmpKey(key(a, i), key(b, i));
      // Descending flips the test instead of reversing the sorted result, so rows with equal keys
      // keep their earlier order both ways.
      if (k != 0) return descending ? k > 0 : k < 0;
    }
    return false;
  });
  for (int r = fixedRows_; r < rows_; ++r) cells_[r] = std::move(data[r - fixedRows_].cells);
  changed(Prop::Grid);
}

void Grid::userClickCell(int r, int c) {
  if (!usable() || r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
  app().action(handlerName("Click"), [this, r, c] {
    // If focus is refused, the selection stays as it was and neither event is raised.
    if (!focusForUser()) return;
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    changed(Prop::Selection);
    // The selection is already updated here, so handlers read the new cell; SelChange comes before
    // Click.
    raise(SelChange);
    raise(Click);
  });
}

void Grid::userSelectCols(int c1, int c2) {
  if (!usable() || c1 < 0 || c2 < 0 || c1 >= cols_ || c2 >= cols_) return;
  app().action(handlerName("SelChange"), [this, c1, c2] {
    if (!focusForUser()) return;
    // c1 may exceed c2 when selecting leftwards, and setSort orders the pair itself. The selected
    // rows are left alone.
    col_ = c1;
    colSel_ = c2;
    changed(Prop::Selection);
    raise(SelChange);
  });
}
