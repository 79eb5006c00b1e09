#pragma once
// The few widgets Qt lacks for the model's controls.
#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <vector>

class Grid;
class ListControl;
struct ListEdit;

namespace ecran {

// The lines a caption takes in `largeur` pixels, broken between words as the platform breaks
// them (a word longer than the width stays whole on its line).
QStringList lignes(const QString& texte, const QFont& police, int largeur);

// The lines a button, box or label draws its caption on, and the rectangle they go in: a
// caption too long for one line wraps when the control is as tall as two lines.
QStringList lignesAffichees(const QWidget* w);
QRect zoneDeTexte(const QWidget* w);

// A combo box that tells the model before its list drops down. Its dropped list is as wide as its
// longest line (a long category read whole there): the lines inserted or rewritten are measured as
// they come, a list made anew only when it next drops down, never every line at each change.
class ComboVue : public QComboBox {
 public:
  explicit ComboVue(QWidget* parent);
  // Its lines, followed for their width.
  void setModele(QAbstractItemModel* m);
  // Told first; false keeps the list closed (a locked box).
  std::function<bool()> avantOuverture;
  void showPopup() override;
  // The width the dropped list asks for its lines, in pixels.
  int largeurLignes();

 private:
  void mesure(int debut, int fin);
  int large_ = 0;       // the widest line measured
  bool toutes_ = true;  // every line to measure when the list next drops down
};

// A command button whose caption wraps when the button is tall enough for it.
class BoutonVue : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// Draws a caption over `zone` on several lines (centred for buttons, left for boxes).
void dessineLignes(QPainter& p, const QWidget* w, const QRect& zone, const QStringList& l, Qt::Alignment a,
                   QPalette::ColorRole role);

// A check box or option button that reacts to a click anywhere on it, as the platform's do, and
// wraps its caption when it is tall enough for it.
template <class B>
class BoutonEntier : public B {
 public:
  using B::B;
  static constexpr bool radio = std::is_same_v<B, QRadioButton>;

 protected:
  bool hitButton(const QPoint& p) const override { return this->rect().contains(p); }
  void paintEvent(QPaintEvent* e) override {
    const QStringList l = lignesAffichees(this);
    if (l.size() < 2) {
      B::paintEvent(e);
      return;
    }
    QStyleOptionButton opt;
    this->initStyleOption(&opt);
    opt.text.clear();
    QPainter p(this);
    this->style()->drawControl(radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &opt, &p, this);
    dessineLignes(p, this, zoneDeTexte(this), l, Qt::AlignLeft, QPalette::WindowText);
  }
};

// A label. A caption spaced out with runs of blanks above a row of boxes is a row of column
// headings: each heading is drawn over its own box, wherever the font puts the words.
class EtiquetteVue : public QLabel {
 public:
  using QLabel::QLabel;
  struct Titre {
    QString texte;
    QRect rect;  // in the label
    QWidget* boite = nullptr;
    QFont police;  // the label's, or smaller where the columns are too narrow for it
  };
  // The headings and their boxes; empty for an ordinary label.
  std::vector<Titre> titres() const;
  // The boxes its headings stand over, left to right, found without placing the headings; empty for an
  // ordinary label.
  std::vector<QWidget*> colonnes() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<Titre> disposition(const QFont& police, const std::vector<QWidget*>& boites) const;
};

// Lists and grids paint their selection only while they have the focus, as boxes do: without it
// a chosen line of a list keeps a thin frame, a grid's cells are drawn plain.
bool selectionPeinte(const QStyleOptionViewItem& option);

// `police` with the hinting that draws the accent of a capital dark above the letter, when one does.
QFont accentsVisibles(const QFont& police);

// A line of a list box, a file list or a folder list, drawn under that rule, its capitals' accents
// shown whole.
class ElementVue : public QStyledItemDelegate {
 public:
  // `vue` shows every line of its model through this delegate; its model is set.
  explicit ElementVue(QAbstractItemView* vue);
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // As tall as the accented capitals and the cedilla of the font need, not only its ascent and descent;
  // in a view that gives every line one size (Qt takes the last line's), as wide as the widest line,
  // so that none is shortened and the scroll bar reaches the end of each.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The room the line needs for itself.
  QSize besoin(const QStyleOptionViewItem& option, const QModelIndex& index) const;

 private:
  // The widest line is found from each character's advance (kerning aside: no shaping of every line
  // of a list of a whole commune), the lines measured as they come in, all of them again only when
  // the list is made anew or the font changes; a line taken out leaves the width as it was.
  void mesure(int debut, int fin) const;
  qreal estime(const QString& texte) const;
  QAbstractItemView* vue_;
  mutable bool toutes_ = true;  // every line to measure
  mutable QFont police_;        // the font of the estimates
  mutable QString large_;       // the widest line
  mutable qreal largeur_ = 0;   // its estimated width
  mutable std::vector<qreal> latin_;
  mutable QHash<char32_t, qreal> autres_;
};

// A grid cell as the platform draws it: its text whole from a narrow margin, clipped at the
// cell's edge rather than shortened with an ellipsis; the picked range under the rule above.
class CelluleVue : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static constexpr int marge = 2;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The cells of a model grid, read when the view paints them: a list of a whole category of acts
// costs no widget item per cell. The fixed cells are coloured here; the picked range is told by
// `roleChoisie`.
class ModeleGrille : public QAbstractTableModel {
 public:
  static constexpr int roleChoisie = Qt::UserRole + 1;
  explicit ModeleGrille(const Grid* g, QObject* parent) : QAbstractTableModel(parent), g_(g) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : lignes_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : colonnes_; }
  QVariant data(const QModelIndex& index, int role) const override;
  // Takes the grid's size, texts and picked range again; only the size makes the view start over.
  void relit(bool parColonnes, const QColor& fixe, const QPalette& palette);

 private:
  const Grid* g_;
  int lignes_ = 0, colonnes_ = 0;
  int r1_ = 0, r2_ = -1, c1_ = 0, c2_ = -1;
  bool plage_ = false;
  QColor fixe_, fond_, texte_;
};

// The lines of a model list box, read when the view paints them: a commune's every act costs no
// widget item per line.
class ModeleListe : public QAbstractListModel {
 public:
  // Shows the lines `l` holds now, then follows their changes: the only view of `l`.
  ModeleListe(ListControl* l, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : lignes_; }
  // Asked once a row each time the view lays out its rows: no call back into the model for its size.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
    return row >= 0 && row < lignes_ && column == 0 && !parent.isValid() ? createIndex(row, column) : QModelIndex();
  }
  QVariant data(const QModelIndex& index, int role) const override;
  // Follows what became of the model's lines since the last time: the lines inserted, removed or
  // rewritten as rows of the view, the view starting over only when the list was made anew. True
  // when it started over.
  bool suit();

 private:
  // The model's line a row of the view shows: while the steps are told one by one, the rows as they
  // stand between two steps, found through the steps still to come (-1: a line they take out).
  int ligne(int row) const;
  ListControl* l_;
  int lignes_ = 0;
  const std::vector<ListEdit>* etapes_ = nullptr;
  size_t suivante_ = 0;  // the first step not shown yet
};

// A list box's view. Its lines all take the size its delegate gives the last one (as wide as the
// widest line), as uniform item sizes do, set as the grid it lays out on: a line added or taken out
// lays the rows out again without asking the size of each (a commune's every act is two hundred
// thousand lines).
class ListeVue : public QListView {
 public:
  using QListView::QListView;
  void doItemsLayout() override;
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
