// Looking at the windows from a test or a capture: places, pictures, captions and contrasts as
// drawn, and clicks and keys sent through Qt as the user would.
#include "ecran/ecran.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWindow>
#include <algorithm>

#include "ecran/conversions.h"
#include "ecran/interne.h"
#include "ecran/widgets.h"

namespace ecran {

// Gives both sorts of window in one coordinate system, that of the working area, so their places
// can be compared. A sub-window's geometry is already relative to it; a window of its own reports
// its frame in screen coordinates, hence the shift back by the area's origin. A form without a
// window gives a null rectangle.
QRect Ecran::cadre(const Form* f) const {
  QWidget* w = fenetre(f);
  if (!w) return {};
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub->geometry();  // in the area's viewport
  return w->frameGeometry().translated(-origineFenetres());
}

// Sends a close event, as the title bar's close box would, instead of unloading the form:
// fermeture ignores such an event and leaves the decision to the model, so the window may still
// stand afterwards.
void Ecran::fermeFenetre(const Form* f) {
  if (QWidget* w = fenetre(f)) w->close();
}

QSize Ecran::zoneDeTravail() const { return mdi_ ? mdi_->viewport()->size() : QSize(); }

// Answers from the window's own flags rather than from the form's properties, so it tells what
// construit really set up.
Ecran::BoutonsTitre Ecran::boutonsTitre(const Form* f) const {
  QWidget* w = fenetre(f);
  if (!w) return {};
  const Qt::WindowFlags g = w->windowFlags();
  bool icone = false;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && g.testFlag(Qt::WindowSystemMenuHint)) {
    // The icon the title bar draws: the window's, else the style's.
    const QIcon i = sub->windowIcon().isNull() ? sub->style()->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, sub)
                                               : sub->windowIcon();
    const QImage image = i.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // One pixel that is not fully transparent is enough. The blank icon construit gives its
    // sub-windows is not null, so the style's icon is not looked up, and it counts here as no
    // icon.
    for (int y = 0; y < image.height() && !icone; ++y)
      for (int x = 0; x < image.width() && !icone; ++x) icone = qAlpha(image.pixel(x, y)) != 0;
  }
  return {g.testFlag(Qt::WindowCloseButtonHint), g.testFlag(Qt::WindowMinimizeButtonHint),
          g.testFlag(Qt::WindowMaximizeButtonHint), icone};
}

// Compares the two palette colours that the kind of control uses for its text and its background;
// no pixel is read. 0 means there is nothing to measure: no widget, or a kind the switch does not
// handle.
double Ecran::contrasteTexte(const Control* c) const {
  QWidget* w = widget(c);
  if (!w) return 0;
  QPalette::ColorRole texte = QPalette::WindowText, fond = QPalette::Window;
  switch (c->kind()) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
      texte = QPalette::Text;
      fond = QPalette::Base;
      break;
    case ControlKind::CommandButton:
      texte = QPalette::ButtonText;
      fond = QPalette::Button;
      break;
    case ControlKind::Label:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      break;
    default:
      return 0;
  }
  // A disabled control has colours of its own. An enabled one is measured with the active group
  // even in a window that is behind, so the result does not depend on which window is in front.
  const QPalette::ColorGroup g = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
  return contraste(w->palette().color(g, texte), w->palette().color(g, fond));
}

// A width or height of zero or less keeps the present size. The result is true only once the
// window system has exposed the window.
bool Ecran::montrePrincipale(int largeur, int hauteur) {
  if (!principale_) return false;
  if (largeur > 0 && hauteur > 0) {
    // A maximized or full-screen window goes back to its normal state first, so that the size
    // asked for is the one it takes.
    principale_->setWindowState(Qt::WindowNoState);
    principale_->resize(largeur, hauteur);
  }
  principale_->show();
  // The window system exposes the window through queued events: a bounded number of passes,
  // no clock.
  for (int i = 0; i < 100; ++i) {
    QCoreApplication::processEvents();
    if (principale_->windowHandle() && principale_->windowHandle()->isExposed()) return true;
  }
  return false;
}

void Ecran::cachePrincipale() {
  if (principale_) principale_->hide();
}

QString Ecran::titrePrincipal() const { return principale_ ? principale_->windowTitle() : QString(); }

QString Ecran::titre(const Form* f) const {
  const QWidget* w = fenetre(f);
  return w ? w->windowTitle() : QString();
}

// Counts the entries of the bar itself, hidden ones included, not the items inside each menu.
int Ecran::nombreMenus() const { return principale_ ? principale_->menuBar()->actions().size() : 0; }

// False also when the form or a container around the control is hidden; a control merely scrolled
// out of sight still counts as visible.
bool Ecran::estVisible(const Control* c) const {
  QWidget* w = widget(c);
  return w && w->isVisible();
}

// A null form means the main window. Returns the picture's width in pixels, or 0 when there is no
// window or the file could not be written.
int Ecran::photographie(const Form* f, const QString& png) const {
  QWidget* w = f ? fenetre(f) : principale_;
  if (!w) return 0;
  const QImage image = w->grab().toImage();
  // Saving does not create missing folders, so they are made first.
  QDir().mkpath(QFileInfo(png).path());
  return image.save(png) ? image.width() : 0;
}

QSize Ecran::client(const Form* f) const {
  QWidget* s = surface(f);
  return s ? s->size() : QSize();
}

// Tells whether the form's surface lies whole within its window. A surface 300 wide that starts at
// x = 4 in a window 300 wide reaches x = 303, past the last column 299, and gives false.
bool Ecran::clientEntier(const Form* f) const {
  QWidget* s = surface(f);
  QWidget* fen = fenetre(f);
  if (!s || !fen) return false;
  return QRect(QPoint(0, 0), fen->size()).contains(QRect(s->mapTo(fen, QPoint(0, 0)), s->size()));
}

// Measured from the form's surface, whatever containers lie between, so scrolling the form does
// not change it.
QRect Ecran::place(const Control* c) const {
  QWidget* w = widget(c);
  QWidget* s = w ? surface(c->form()) : nullptr;
  if (!s) return {};
  return QRect(w->mapTo(s, QPoint(0, 0)), w->size());
}

// The deepest child under the point may be only a part of a control, so its parents are climbed
// until one is known as a control's; the surface ends the search.
Control* Ecran::controleA(const Form* f, QPoint p) const {
  QWidget* s = surface(f);
  for (QWidget* w = s ? s->childAt(p) : nullptr; w && w != s; w = w->parentWidget())
    if (Control* c = controle(w)) return c;
  return nullptr;
}

// The point is in the surface's coordinates. The widget on top there gets the events, or the
// surface itself where no child lies.
void Ecran::clique(const Form* f, QPoint p) {
  QWidget* s = surface(f);
  if (!s) return;
  QWidget* w = s->childAt(p);
  if (!w) w = s;
  const QPointF l = w->mapFrom(s, p), g = w->mapToGlobal(l);
  QMouseEvent appui(QEvent::MouseButtonPress, l, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // The press may run code that destroys the widget; the guarded pointer then turns null and no
  // release is sent.
  QPointer<QWidget> cible = w;
  QApplication::sendEvent(w, &appui);
  if (!cible) return;
  QMouseEvent relache(QEvent::MouseButtonRelease, l, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(cible, &relache);
  rafraichit();
}

// Clicks the middle of the control: one at 10, 20 of 100 by 24 is clicked at 59, 31. Whatever lies
// on top at that point receives the click, such as a control inside a frame.
void Ecran::clique(const Control* c) {
  if (estVisible(c)) clique(c->form(), place(c).center());
}

void Ecran::touche(const Control* c, int cleQt) {
  QWidget* w = widget(c);
  if (!w) return;
  // In a combo box that can be edited, the keys go to its edit field.
  if (QLineEdit* l = ligneDe(w)) w = l;
  // Only Return carries a text. Another key arrives as a bare key code, so a letter sent this way
  // types nothing into a text field.
  const QString t = cleQt == Qt::Key_Return ? QStringLiteral("\r") : QString();
  QKeyEvent appui(QEvent::KeyPress, cleQt, Qt::NoModifier, t);
  QPointer<QWidget> cible = w;
  QApplication::sendEvent(w, &appui);
  if (cible) {
    QKeyEvent relache(QEvent::KeyRelease, cleQt, Qt::NoModifier, t);
    QApplication::sendEvent(cible, &relache);
  }
  rafraichit();
}

bool Ecran::montreControle(const Control* c) {
  QWidget* w = widget(c);
  Vue* v = w ? vue(c->form()) : nullptr;
  if (!v || !v->defilement || !w->isVisible()) return false;
  amene(v->defilement, w);
  QWidget* vp = v->defilement->viewport();
  // Mapped after amene has scrolled, since scrolling moves the control within the viewport.
  const QRect vu = vp->rect(), r(w->mapTo(vp, QPoint(0, 0)), w->size());
  const QRect montre = r.intersected(vu);
  // A control larger than the view need only fill it. One 400 wide at x = 50 in a view 300 wide is
  // scrolled to 50 and shows 300 pixels, which is enough.
  return montre.width() >= std::min(r.width(), vu.width()) && montre.height() >= std::min(r.height(), vu.height());
}

// Gives the caption's font, its lines, the zone they may use and the rectangle each line takes, in
// the surface's coordinates. The line rectangles are worked out from font metrics and alignment,
// not read from a picture.
Ecran::Legende Ecran::legende(const Control* c) const {
  QWidget* w = widget(c);
  if (!w) return {};
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    // The title stands in the frame's top edge, from the style's indent to as far from the right.
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.subControls = QStyle::SC_GroupBoxLabel;
    const QRect t = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
    // The indent is taken off both sides: a title starting at 9 in a frame 200 wide has a zone of
    // 182.
    const int marge = std::max(0, t.left());
    return {g->font(),
            {g->title()},
            QRect(marge, t.top(), g->width() - 2 * marge, t.height()).translated(place(c).topLeft()),
            {t.translated(place(c).topLeft())}};
  }
  Legende l{w->font(), lignesAffichees(w), zoneDeTexte(w).translated(place(c).topLeft()), {}};
  Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
  if (auto* cb = qobject_cast<QComboBox*>(w)) {
    // The text goes in the box's edit field; a line edit keeps a margin of 2 pixels inside it.
    l.lignes = {cb->currentText()};
    QRect z;
    if (QLineEdit* e = cb->lineEdit()) {
      l.police = e->font();
      const QMargins m = e->textMargins();
      z = QRect(e->mapTo(w, QPoint(0, 0)), e->size()).marginsRemoved(m).adjusted(2, 0, -2, 0);
    } else {
      QStyleOptionComboBox o;
      o.initFrom(cb);
      z = cb->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, cb);
    }
    l.zone = z.translated(place(c).topLeft());
  } else if (auto* e = qobject_cast<QLabel*>(w))
    a = e->alignment();
  else if (qobject_cast<QPushButton*>(w))
    a = Qt::AlignCenter;
  // Taken only now, because an edit field may have replaced the font above.
  const QFontMetrics fm(l.police);
  const int hauteur = static_cast<int>(l.lignes.size()) * fm.lineSpacing();
  // With a zone from y = 10, 40 high, two lines of 15 start at 10, 20 or 15 for top, bottom or
  // centre. Text too tall for its zone is not clamped, so its rectangles stick out of it.
  int y = (a & Qt::AlignTop)      ? l.zone.top()
          : (a & Qt::AlignBottom) ? l.zone.bottom() + 1 - hauteur
                                  : l.zone.top() + (l.zone.height() - hauteur) / 2;
  for (const QString& ligne : l.lignes) {
    const int largeur = fm.horizontalAdvance(ligne);
    const int x = (a & Qt::AlignRight)     ? l.zone.right() + 1 - largeur
                  : (a & Qt::AlignHCenter) ? l.zone.left() + (l.zone.width() - largeur) / 2
                                           : l.zone.left();
    l.traces.emplace_back(x, y, largeur, fm.lineSpacing());
    y += fm.lineSpacing();
  }
  return l;
}

// Describes each line whose text needs more width than it can show. A combo box has its list
// opened for the measure; if the list does not show, or the control has no item view, the result
// is empty.
QStringList Ecran::lignesCoupees(const Control* c) {
  QWidget* w = widget(c);
  auto* v = qobject_cast<QAbstractItemView*>(w);
  auto* cb = qobject_cast<QComboBox*>(w);
  if (cb) {
    cb->showPopup();
    v = cb->view();
    if (!v->isVisible()) return {};
  }
  QStringList r;
  if (v && v->model() && v->itemDelegate()) {
    // Lays the lines out now, since the scroll range and line rectangles read below depend on it.
    v->doItemsLayout();
    // As far as the scroll bar takes the view's right edge.
    const int portee = v->horizontalScrollBar()->maximum() + v->viewport()->width();
    for (int i = 0; i < v->model()->rowCount(); ++i) {
      const QModelIndex ligne = v->model()->index(i, 0);
      QStyleOptionViewItem o;
      o.initFrom(v);
      o.font = v->font();
      o.fontMetrics = QFontMetrics(o.font);
      // The room of its text alone (a combo box's menu-like lines take it as their content's).
      o.rect = QRect(0, 0, o.fontMetrics.horizontalAdvance(ligne.data().toString()), o.fontMetrics.height());
      // A line's own need, not the one size a list gives them all.
      const auto* element = dynamic_cast<const ElementVue*>(v->itemDelegate());
      const int besoin = (element ? element->besoin(o, ligne) : v->itemDelegate()->sizeHint(o, ligne)).width();
      const QRect place = v->visualRect(ligne);
      // visualRect follows the scrolling; adding the scroll bar's value gives the start within the
      // whole content, comparable with portee.
      const int debut = place.x() + v->horizontalScrollBar()->value();
      // A line is limited by its own width and by what scrolling can reach: needing 120 in a width
      // of 200, but starting at 40 with 150 within reach, it has only 110 and is reported.
      if (besoin > std::min(place.width(), portee - debut))
        r << QStringLiteral("%1 px wide in %2 from %3 (%4 within reach): %5")
                 .arg(besoin)
                 .arg(place.width())
                 .arg(debut)
                 .arg(portee)
                 .arg(ligne.data().toString());
    }
  }
  if (cb) cb->hidePopup();
  return r;
}

// Each heading's rectangle is moved from the label's coordinates to the surface's, and its widget
// is turned back into the control it belongs to.
std::vector<Ecran::Titre> Ecran::titres(const Control* etiquette) const {
  std::vector<Titre> r;
  auto* l = dynamic_cast<EtiquetteVue*>(widget(etiquette));
  if (!l) return r;
  for (const EtiquetteVue::Titre& t : l->titres())
    r.push_back({t.texte, t.rect.translated(place(etiquette).topLeft()), t.police, controle(t.boite)});
  return r;
}

// Draws the whole surface, including what the window has scrolled out of sight, whereas
// photographie takes the window as it stands.
QImage Ecran::image(const Form* f) const {
  QWidget* s = surface(f);
  return s ? s->grab().toImage() : QImage();
}

QImage Ecran::image(const Control* c) const {
  QWidget* w = widget(c);
  return w ? w->grab().toImage() : QImage();
}

QRect Ecran::cellule(const Control* grille, int ligne, int colonne) const {
  auto* t = qobject_cast<QTableView*>(widget(grille));
  if (!t || ligne >= t->model()->rowCount() || colonne >= t->model()->columnCount()) return {};
  const QRect r = t->visualRect(t->model()->index(ligne, colonne));
  // A cell only partly in view gives a null rectangle, just as one outside the table does.
  if (!t->viewport()->rect().contains(r)) return {};
  const QRect texte = r.adjusted(CelluleVue::marge, 0, -CelluleVue::marge, 0);
  return QRect(t->viewport()->mapTo(surface(grille->form()), texte.topLeft()), texte.size());
}

// Read from the table's model, so a cell scrolled out of view still gives its text.
QString Ecran::texteCellule(const Control* grille, int ligne, int colonne) const {
  auto* t = qobject_cast<QTableView*>(widget(grille));
  if (!t) return {};
  return t->model()->index(ligne, colonne).data().toString();
}

}  // namespace ecran
