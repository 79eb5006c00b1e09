// The windows of the forms: a sub-window of the working area, a window of its own, or the main
// window for the main form; built, placed within the working area, drawn smaller when their
// design does not fit it, and followed back to the model when the user moves, closes or brings
// one to the front.
#include "ecran/ecran.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "ecran/conversions.h"
#include "ecran/interne.h"

namespace ecran {

namespace {

// The frame and title bar a sub-window adds around its client area.
QMargins bord(QMdiSubWindow* sub) {
  sub->ensurePolished();
  return sub->contentsMargins();
}

// An icon that draws nothing.
const QIcon& sansIcone() {
  static const QIcon icone = [] {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    return QIcon(p);
  }();
  return icone;
}

}  // namespace

void Ecran::formChargee(Form* f) {
  construit(f);
  horloge();
}

void Ecran::formMontree(Form* f) {
  if (!f->loaded()) return;
  Vue& v = construit(f);
  synchroniseForme(v);
  if (f == formePrincipale_) return;
  ++synchro_;  // the model brought it to the front: no activation to report back
  if (auto* sub = qobject_cast<QMdiSubWindow*>(v.fenetre.data())) {
    if (sub->isMinimized()) sub->showNormal();
    mdi_->setActiveSubWindow(sub);
    sub->raise();
  } else if (v.fenetre) {
    v.fenetre->raise();
    v.fenetre->activateWindow();
  }
  --synchro_;
  focus(f);
}

void Ecran::formChangee(Form* f, Prop p) {
  if (!f->loaded() || synchro_) return;  // our own write-back of a move
  Vue* v = vue(f);
  if (!v) {
    if (!f->visible()) return;
    v = &construit(f);
  }
  synchroniseForme(*v);
  if (p == Prop::Focus) focus(f);
}

void Ecran::formDechargee(Form* f) {
  // The other windows' lists are brought up to date before this one goes: a wait window closes once
  // the screen has shown what the pass under it made, and the window then answers at once.
  for (Control* c : f->controls()) enAttente_.erase(c);
  rafraichit();
  oublie(f);
  horloge();
}

void Ecran::oublie(Form* f) {
  auto it = vues_.find(f);
  for (Control* c : f->controls()) {
    enAttente_.erase(c);
    parColonnes_.erase(c);
    if (QWidget* w = widget(c)) {
      controles_.erase(w);
      for (QObject* o : w->findChildren<QObject*>()) controles_.erase(o);
    }
    widgets_.erase(c);
  }
  if (f == formePrincipale_) {
    videMenus();
    formePrincipale_ = nullptr;
    if (principale_) principale_->setWindowTitle(app_->title);
  }
  if (it == vues_.end()) return;
  QPointer<QWidget> fen = it->second.fenetre;
  vues_.erase(it);
  // The window may be in the middle of one of its own events (a button that unloads its form):
  // hide it now, destroy it once the event is over.
  if (fen && fen != principale_) {
    fen->removeEventFilter(this);
    ++synchro_;  // Qt hands the focus on as it hides: the model says where it goes
    fen->hide();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(fen.data())) mdi_->removeSubWindow(sub);
    --synchro_;
    fen->deleteLater();
    suitFormeActive();
  }
}

void Ecran::suitFormeActive() {
  // The windows stand in the model's order, the model's active form in front: a window gone leaves the one
  // that was behind it, never the one the window system picks next.
  Form* a = app_ ? app_->activeForm() : nullptr;
  Vue* v = a ? vue(a) : nullptr;
  if (!v || !v->fenetre || !a->visible()) return;
  ++synchro_;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(v->fenetre.data()); sub && mdi_->currentSubWindow() != sub)
    mdi_->setActiveSubWindow(sub);
  // From the front to the back, each window under the one before it.
  const std::vector<Form*> pile = app_->stacking();
  QWidget* devant = nullptr;
  for (auto it = pile.rbegin(); it != pile.rend(); ++it) {
    Vue* w = vue(*it);
    auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->fenetre.data()) : nullptr;
    if (!sub) continue;
    if (devant) sub->stackUnder(devant);
    devant = sub;
  }
  --synchro_;
  focus(a);
}

Ecran::Vue& Ecran::construit(Form* f) {
  if (Vue* v = vue(f)) return *v;
  Vue& v = vues_[f];
  v.form = f;
  if (f->isMdiMain || f == app_->mainWindow()) {
    adopteFormePrincipale(f);
    v.fenetre = principale_;
    return v;
  }
  ++synchro_;
  auto* s = new QWidget;
  s->setAutoFillBackground(true);
  s->setFocusPolicy(Qt::NoFocus);
  Qt::WindowFlags boutons = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (f->controlBox) {
    boutons |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (f->minButton) boutons |= Qt::WindowMinimizeButtonHint;
    if (f->maxButton) boutons |= Qt::WindowMaximizeButtonHint;
  }
  // The surface keeps the form's size; a window smaller than that (a working area smaller than
  // the design) scrolls it rather than cutting it.
  auto* d = new QScrollArea;
  d->setFrameShape(QFrame::NoFrame);
  d->setWidgetResizable(false);
  d->setFocusPolicy(Qt::NoFocus);
  d->setWidget(s);
  if (f->mdiChild) {
    auto* sub = new QMdiSubWindow(nullptr, Qt::SubWindow | boutons);
    // The system menu of a window with a close box draws no icon (the style's would be Qt's own).
    sub->setWindowIcon(sansIcone());
    sub->setWidget(d);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!f->controlBox) sub->setSystemMenu(nullptr);
    mdi_->addSubWindow(sub, Qt::SubWindow | boutons);
    sub->hide();
    v.fenetre = sub;
  } else {
    d->setParent(principale_, Qt::Window | boutons);
    v.fenetre = d;
  }
  v.surface = s;
  v.defilement = d;
  v.fenetre->installEventFilter(this);
  s->installEventFilter(this);
  // The controls made at the scale the window is drawn at: not laid out and fitted twice.
  ajusteEchelle(v, false);
  for (Control* c : f->controls()) creeControle(v, c);
  for (Control* c : f->controls())
    if (!c->container()) {
      empile(c);
      break;
    }
  for (Control* c : f->controls())
    if (c->kind() == ControlKind::Frame || c->kind() == ControlKind::PictureBox) {
      for (Control* e : f->controls())
        if (e->container() == c) {
          empile(e);
          break;
        }
    }
  for (Control* c : f->controls())
    if (c->kind() == ControlKind::Label) compagnon(c);
  --synchro_;
  synchroniseForme(v);
  return v;
}

void Ecran::adopteFormePrincipale(Form* f) {
  formePrincipale_ = f;
  ++synchro_;
  principale_->setWindowTitle(f->caption().isEmpty() ? app_->title : f->caption());
  --synchro_;
  construitMenus(f);
  // The main window keeps the size the screen gave it; the model reads it (windows centre on it).
  deplacement(principale_);
}

void Ecran::synchroniseForme(Vue& v) {
  Form* f = v.form;
  if (!v.fenetre) return;
  ++synchro_;
  if (f == formePrincipale_) {
    principale_->setWindowTitle(f->caption().isEmpty() ? app_->title : f->caption());
    // The workspace colour unless the main form has one of its own.
    mdi_->setBackground(QBrush(couleur(f->backColor() == 0x00C0C0C0u ? 0x8000000Cu : f->backColor())));
    const QRect g = principale_->frameGeometry();
    if (twips(g.width()) != f->width() || twips(g.height()) != f->height()) {
      // Sizes written by code move the main window too.
      principale_->resize(pixels(f->width()) - (g.width() - principale_->width()),
                          pixels(f->height()) - (g.height() - principale_->height()));
    }
    if (f->left() != twips(g.x()) || f->top() != twips(g.y())) principale_->move(pixels(f->left()), pixels(f->top()));
    --synchro_;
    return;
  }
  // A window of its own without a caption shows the program's title, not the name of its file.
  v.fenetre->setWindowTitle(f->caption().isEmpty() && !f->mdiChild ? app_->title : f->caption());
  QPalette pal = v.surface->palette();
  if (pal.color(QPalette::Window) != couleur(f->backColor())) {
    pal.setColor(QPalette::Window, couleur(f->backColor()));
    v.surface->setPalette(pal);
    // The controls' text reads over the window's new colour.
    for (Control* c : f->controls())
      if (QWidget* w = widget(c)) couleurs(c, w);
  }
  // The model's place is the window's, frame included; its size is the client area's, so that
  // the controls laid out over the design size all show.
  ajusteEchelle(v, false);
  const QRect r = placeModele(v);
  if (v.surface->size() != r.size()) v.surface->resize(r.size());
  if (v.place != r) {
    v.place = r;
    pose(v);
  }
  const bool cache = !f->visible() && v.fenetre->isVisible();
  if (f->visible() != v.fenetre->isVisible()) {
    v.fenetre->setVisible(f->visible());
    // A window of its own has its frame once shown: placed again with it.
    if (f->visible() && !qobject_cast<QMdiSubWindow*>(v.fenetre.data())) pose(v);
    if (f->visible()) focus(f);
  }
  --synchro_;
  if (cache) suitFormeActive();
}

QRect Ecran::placeModele(const Vue& v) const {
  const Form* f = v.form;
  return QRect(pixels(f->left()), pixels(f->top()), std::max(1, pixels(f->width(), v.echelle)),
               std::max(1, pixels(f->height(), v.echelle)));
}

double Ecran::echelle(const Form* f) const {
  auto it = vues_.find(f);
  return it == vues_.end() ? 1.0 : it->second.echelle;
}

double Ecran::echelleDe(const Control* c) const { return echelle(c->form()); }

bool Ecran::ajusteEchelle(Vue& v, bool toujours) {
  // A window whose design is larger than the working area (a small screen) is drawn smaller, controls
  // and fonts alike, so that it shows whole; chosen when code sizes the form or the area changes,
  // never while the user resizes it.
  Form* f = v.form;
  const QSize dessin(f->width(), f->height());
  if (!toujours && dessin == v.dessin) return false;
  v.dessin = dessin;
  double e = 1.0;
  const QSize zone = espaceFenetres();
  if (zone.width() < QWIDGETSIZE_MAX && f->width() > 0 && f->height() > 0) {
    QMargins m;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(v.fenetre.data())) {
      m = bord(sub);
    } else if (v.fenetre && v.fenetre->isVisible()) {
      const QRect fr = v.fenetre->frameGeometry(), g = v.fenetre->geometry();
      m = QMargins(g.left() - fr.left(), g.top() - fr.top(), fr.right() - g.right(), fr.bottom() - g.bottom());
    }
    const double large = (zone.width() - m.left() - m.right()) / static_cast<double>(pixels(f->width()));
    const double haut = (zone.height() - m.top() - m.bottom()) / static_cast<double>(pixels(f->height()));
    // In hundredths, so that a pixel more or less of the area does not redraw the window.
    e = std::clamp(std::floor(std::min(large, haut) * 100.0) / 100.0, echelleMinimale, 1.0);
  }
  if (e == v.echelle) return false;
  v.echelle = e;
  ++synchro_;
  for (Control* c : f->controls()) {
    QWidget* w = widget(c);
    if (!w) continue;
    geometrie(c, w);
    w->setFont(police(c->font(), e));
    if (c->kind() == ControlKind::Grid) grille(c, w);
    if (c->kind() == ControlKind::PrintArea) texte(c, w);
    if (aLegende(c->kind())) ajusteLegende(c, w);
  }
  --synchro_;
  return true;
}

QSize Ecran::espaceFenetres() const {
  // Before the main window shows, its working area has no size yet: nothing to keep within.
  if (!principale_ || !principale_->isVisible()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  return mdi_->contentsRect().size();
}

void Ecran::pose(Vue& v) {
  // The window goes where the model puts it, moved and shrunk as little as needed to lie whole in
  // the working area (windows centred on a main window smaller than their design would start
  // above or left of it); what it cannot show of its form, it scrolls.
  const QRect& r = v.place;
  const QSize zone = espaceFenetres();
  auto dans = [](int x, int taille, int place) { return std::max(0, std::min(x, place - taille)); };
  // Too tall for the area, a window is as much wider as its scroll bar, not scrolled both ways.
  const int barre = v.defilement ? v.defilement->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  auto avecBarres = [&](const QMargins& m) {
    QSize d = r.size().grownBy(m);
    const bool haute = d.height() > zone.height(), large = d.width() > zone.width();
    if (haute) d.rwidth() += barre;
    if (large) d.rheight() += barre;
    return d.boundedTo(zone);
  };
  if (auto* sub = qobject_cast<QMdiSubWindow*>(v.fenetre.data())) {
    if (sub->isMaximized()) return;
    const QSize dehors = avecBarres(bord(sub));
    const QRect g(dans(r.x(), dehors.width(), zone.width()), dans(r.y(), dehors.height(), zone.height()),
                  dehors.width(), dehors.height());
    if (sub->geometry() != g) sub->setGeometry(g);
  } else if (v.fenetre) {
    // A window of its own is placed from the main window's working area, as the children are:
    // at 0, 0 it stands below the menu bar, not over it.
    const QRect f = v.fenetre->frameGeometry(), c = v.fenetre->geometry();
    const QMargins cadre = v.fenetre->isVisible() ? QMargins(c.left() - f.left(), c.top() - f.top(),
                                                             f.right() - c.right(), f.bottom() - c.bottom())
                                                  : QMargins();
    const QSize dehors = avecBarres(cadre), taille = dehors.shrunkBy(cadre);
    const QPoint p = QPoint(dans(r.x(), dehors.width(), zone.width()), dans(r.y(), dehors.height(), zone.height())) +
                     origineFenetres();
    if (v.fenetre->size() != taille) v.fenetre->resize(taille);
    if (v.fenetre->pos() != p) v.fenetre->move(p);
  }
}

void Ecran::fermeture(QWidget* fen, QCloseEvent* e) {
  e->ignore();
  if (fen == principale_) {
    if (formePrincipale_) {
      Form* f = formePrincipale_;
      utilisateur([f] { f->userClose(); });
      if (formePrincipale_ == f && f->loaded()) return;  // the main form refused to close
    }
    QCoreApplication::exit(0);
    return;
  }
  for (auto& [f, v] : vues_) {
    if (v.fenetre != fen) continue;
    Form* form = v.form;
    if (!form->controlBox) {
      // No close box: its own buttons are the way out. A window of its own may still get one
      // from the window manager; there it does what the window's "Fermer" does.
      if (qobject_cast<QMdiSubWindow*>(fen)) return;
      for (Control* c : form->controls())
        if (c->kind() == ControlKind::CommandButton && c->usable() &&
            sansMnemonique(static_cast<CommandButton*>(c)->caption()) == QLatin1String("Fermer")) {
          utilisateur([c] { c->userClick(); });
          return;
        }
      return;
    }
    utilisateur([form] { form->userClose(); });
    return;
  }
}

void Ecran::active(Form* f) {
  // The user brought a window to the front: once the event is over, the model's active form
  // follows (Show on a shown form only activates it, running Form_Activate).
  QTimer::singleShot(0, this, [this, f] {
    if (!app_ || app_->inAction() || !vue(f) || !f->loaded() || !f->visible() || app_->activeForm() == f) return;
    // A window the model has brought to the front since (the one a click on this window opened) stays
    // there: this window is no longer the one in front.
    QWidget* fen = vue(f)->fenetre;
    auto* sub = qobject_cast<QMdiSubWindow*>(fen);
    if (!fen || (sub ? mdi_->currentSubWindow() != sub : !fen->isActiveWindow())) return;
    utilisateur([this, f] { app_->action([f] { f->Show(); }); });
  });
}

QPoint Ecran::origineFenetres() const { return mdi_ ? mdi_->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0); }

void Ecran::deplacement(QWidget* fen) {
  // The user moved or resized a window: the model follows.
  Form* f = nullptr;
  for (auto& [form, v] : vues_)
    if (v.fenetre == fen) f = v.form;
  if (fen == principale_) f = formePrincipale_;
  if (!f || !f->loaded()) return;
  QRect g;
  Vue* v = fen == principale_ ? nullptr : vue(f);
  if (fen == principale_) {
    g = fen->frameGeometry();
  } else if (auto* sub = qobject_cast<QMdiSubWindow*>(fen)) {
    g = QRect(sub->pos(), sub->size().shrunkBy(bord(sub)));
  } else {
    g = QRect(fen->frameGeometry().topLeft() - origineFenetres(), fen->size());
  }
  if (!fen->isVisible() && fen != principale_) return;
  if (v && v->surface && v->defilement) {
    // Made larger, the form grows with its window to what the window shows beside its scroll
    // bars; made smaller, the window scrolls the form.
    const QSize s = v->surface->size();
    const int barre = v->defilement->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool haute = s.height() > g.height(), large = s.width() > g.width();
    if (haute && !large) large = s.width() > g.width() - barre;
    if (large && !haute) haute = s.height() > g.height() - barre;
    g.setSize(QSize(g.width() - (haute ? barre : 0), g.height() - (large ? barre : 0)).expandedTo(s));
  }
  ++synchro_;
  if (f->left() != twips(g.x())) f->setLeft(twips(g.x()));
  if (f->top() != twips(g.y())) f->setTop(twips(g.y()));
  const double e = v ? v->echelle : 1.0;
  if (f->width() != twips(g.width(), e)) f->setWidth(twips(g.width(), e));
  if (f->height() != twips(g.height(), e)) f->setHeight(twips(g.height(), e));
  if (v && v->surface) {
    v->dessin = QSize(f->width(), f->height());  // the user's size: the scale stays
    v->place = placeModele(*v);
    if (v->surface->size() != v->place.size()) v->surface->resize(v->place.size());
  }
  --synchro_;
}

}  // namespace ecran
