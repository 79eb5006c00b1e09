#pragma once
// "The output" of report procedures: the printer or a window's print area.
#include <QString>

class PrintSurface {
 public:
  virtual ~PrintSurface() = default;
  // Prints an item at the current position; `stay` keeps the position on the line
  // (the platform's trailing ';'), otherwise the line ends.
  virtual void print(const QString& item, bool stay = false) = 0;
  // Ends the current line (an empty Print).
  virtual void endLine() = 0;
  // Moves to column n (n - 1 average character widths from the left); a passed column goes to the next line.
  virtual void tab(int n) = 0;
  virtual double currentX() const = 0;
  virtual double currentY() const = 0;
  virtual void setCurrentX(double twips) = 0;
  virtual void setCurrentY(double twips) = 0;
  virtual double fontSize() const = 0;
  virtual void setFontSize(double points) = 0;
  virtual void setFontBold(bool b) = 0;
};
