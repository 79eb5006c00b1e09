// Drive, folder and file lists, and the print area of a window.
#include <QDir>
#include <algorithm>
#include <cmath>

#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/forms.h"

namespace {

// Paths come written the platform's way too ("C:\lorvane\sauve\", names in any case), taken
// under the application's program folder when it has one; a folder path keeps no closing slash.
QString folderPath(const Application& app, const QString& p) {
  // Empty stays empty: folders() and refresh() read it as no folder to list.
  if (p.isEmpty()) return p;
  if (app.hasService<fichiers::DossierProgramme>())
    return QDir::cleanPath(app.service<fichiers::DossierProgramme>().chemin(p));
  return QDir::cleanPath(fichiers::chemin(p));
}

}  // namespace

void DriveListBox::setDrive(const QString& d) {
  if (d == drive_) return;
  drive_ = d;
  changed(Prop::Path);
  raise(Change);
}

void DirListBox::setPath(const QString& p) {
  // The path is normalised before the comparison, so a closing slash alone is no change. path_ is
  // set before Change is raised, so a handler that sets the same path again stops at this test.
  const QString n = folderPath(app(), p);
  if (n == path_) return;
  path_ = n;
  changed(Prop::Path);
  raise(Change);
}

QStringList DirListBox::folders() const {
  if (path_.isEmpty()) return {};
  return QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

void DirListBox::userOpen(const QString& folder) {
  if (!usable()) return;
  app().action(handlerName("Change"), [this, folder] {
    if (!focusForUser()) return;
    // At the root cdUp() fails and the path stays as it was; from "/a/b" it goes to "/a".
    if (folder == QLatin1String("..")) {
      QDir d(path_);
      if (d.cdUp()) setPath(d.path());
    } else {
      setPath(path_ + QLatin1Char('/') + folder);
    }
  });
}

void FileListBox::setPath(const QString& p) {
  const QString n = folderPath(app(), p);
  if (n == path_) return;
  path_ = n;
  changed(Prop::Path);
  refresh();
}

void FileListBox::setPattern(const QString& p) {
  if (p == pattern_) return;
  pattern_ = p;
  refresh();
}

void FileListBox::refresh() {
  // The name is read before files_ is cleared, since fileName() looks it up there. The selection
  // follows the name, not the row: a file moved from row 1 to row 2 stays selected, and one that
  // is gone gives -1. No Click is raised.
  const QString current = fileName();
  files_.clear();
  if (!path_.isEmpty()) {
    // "*.*" is the platform's "every file", names without a dot included.
    QStringList filters = pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "*.txt; *.*" becomes "*.txt" and "*". An empty pattern leaves no filter, and QDir then lists
    // every file.
    for (QString& f : filters) {
      f = f.trimmed();
      if (f == QLatin1String("*.*")) f = QStringLiteral("*");
    }
    files_ = QDir(path_).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
  }
  listIndex_ = current.isEmpty() ? -1 : static_cast<int>(files_.indexOf(current));
  changed(Prop::List);
}

void FileListBox::setListIndex(int i) {
  if (i < -1 || i >= files_.size()) return;
  // Choosing the current row again still raises Click; only clearing an already empty selection is
  // silent.
  if (i == -1 && listIndex_ == -1) return;
  listIndex_ = i;
  changed(Prop::ListIndex);
  raise(Click);
}

QString FileListBox::fileName() const {
  if (listIndex_ < 0 || listIndex_ >= files_.size()) return QString();
  return files_[listIndex_];
}

void FileListBox::userChoose(int i) {
  if (!usable() || i < 0 || i >= files_.size()) return;
  app().action(handlerName("Click"), [this, i] {
    if (!focusForUser()) return;
    listIndex_ = i;
    changed(Prop::ListIndex);
    raise(Click);
  });
}

// ---------------------------------------------------------------------------------------------
// Print area: a character grid of lines under the window's font.

double PrintArea::lineHeight() const { return std::round(fontSize_ * 20.0 * 1.2); }
double PrintArea::charWidth() const { return fontSize_ * 20.0 * 0.5; }

void PrintArea::print(const QString& item, bool stay) {
  while (lines_.size() <= row_) lines_.append(QString());
  QString& line = lines_[row_];
  // replace() does nothing beyond the end of the string, so the line is first padded with blanks
  // up to col_. Text already there is overwritten, not pushed along.
  if (line.size() < col_) line += QString(col_ - line.size(), QLatin1Char(' '));
  line.replace(col_, item.size(), item);
  col_ += static_cast<int>(item.size());
  if (!stay) {
    ++row_;
    col_ = 0;
  }
  changed(Prop::Lines);
}

void PrintArea::endLine() {
  while (lines_.size() <= row_) lines_.append(QString());
  ++row_;
  col_ = 0;
  changed(Prop::Lines);
}

void PrintArea::tab(int n) {
  // Columns count from 1, col_ from 0: tab(10) aims at 9. From col_ 12 it ends the line and lands
  // on 9 of the next one; from 9 it stays.
  const int target = std::max(0, n - 1);
  if (col_ > target) endLine();
  col_ = target;
}

double PrintArea::currentX() const { return col_ * charWidth(); }
double PrintArea::currentY() const { return row_ * lineHeight(); }

// Positions snap to the nearest cell: at 10 points, 260 twips gives column 3, and currentX() then
// reads 300. Negative values stop at 0.
void PrintArea::setCurrentX(double twips) { col_ = std::max(0, static_cast<int>(std::lround(twips / charWidth()))); }
void PrintArea::setCurrentY(double twips) { row_ = std::max(0, static_cast<int>(std::lround(twips / lineHeight()))); }

void PrintArea::cls() {
  lines_.clear();
  row_ = col_ = 0;
  changed(Prop::Lines);
}
