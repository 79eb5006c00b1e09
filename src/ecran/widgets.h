#pragma once
// The few widgets Qt lacks for the model's controls.
#include <QComboBox>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace ecran {

// A combo box that tells the model before its list drops down.
class ComboVue : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Told first; false keeps the list closed (a locked box).
  std::function<bool()> avantOuverture;
  void showPopup() override {
    if (avantOuverture && !avantOuverture()) return;
    QComboBox::showPopup();
  }
};

// A check box or option button that reacts to a click anywhere on it, as the platform's do.
template <class B>
class BoutonEntier : public B {
 public:
  using B::B;

 protected:
  bool hitButton(const QPoint& p) const override { return this->rect().contains(p); }
};

// A decoration line, drawn inside the widget's rectangle from (x1, y1) to (x2, y2) in pixels.
class LigneVue : public QWidget {
 public:
  using QWidget::QWidget;
  QPoint a, b;
  QColor couleur = Qt::black;
  int epaisseur = 1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(couleur, epaisseur, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
  }
};

}  // namespace ecran
