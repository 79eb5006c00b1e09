#include "ecran/ecran.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ecran/conversions.h"
#include "ecran/dialogues_qt.h"
#include "ecran/widgets.h"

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

// Drops the user's input while the model lets the screen repaint in the middle of an action:
// a long pass must not run clicks and keys re-entrantly, nor keep them for afterwards.
class Bouchon : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return true;
      case QEvent::Close:
        return e->spontaneous();  // the window system's close box
      default:
        return false;
    }
  }
};

Bouchon& bouchon() {
  static Bouchon b;
  return b;
}

// A key that types a character: printable text, without Ctrl or Alt (both together are AltGr).
bool caractere(const QKeyEvent* e) {
  const QString t = e->text();
  if (t.isEmpty() || t[0] < QLatin1Char(' ') || t[0] == QChar(0x7f)) return false;
  const bool ctrl = e->modifiers() & Qt::ControlModifier, alt = e->modifiers() & Qt::AltModifier;
  return ctrl == alt;
}

// Scrolls a form so that a control of it shows whole, or from its top left when larger than the
// view (Qt's own brings only a text box's caret into view).
void amene(QScrollArea* d, QWidget* w) {
  if (!d->widget()) return;
  const QRect r(w->mapTo(d->widget(), QPoint(0, 0)), w->size());
  const QSize vu = d->viewport()->size();
  auto axe = [](QScrollBar* b, int debut, int taille, int place) {
    int v = b->value();
    if (debut + taille > v + place) v = debut + taille - place;
    if (debut < v) v = debut;
    b->setValue(v);
  };
  axe(d->horizontalScrollBar(), r.x(), r.width(), vu.width());
  axe(d->verticalScrollBar(), r.y(), r.height(), vu.height());
}

// Controls that draw a caption of their own.
bool aLegende(ControlKind k) {
  return k == ControlKind::Label || k == ControlKind::CommandButton || k == ControlKind::CheckBox ||
         k == ControlKind::OptionButton;
}

bool estTexte(const Control* c) { return c->kind() == ControlKind::TextBox || c->kind() == ControlKind::ComboBox; }

// Controls that show their container's background unless given a colour of their own.
bool transparentParDefaut(ControlKind k) {
  switch (k) {
    case ControlKind::Label:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::Frame:
    case ControlKind::CommandButton:
    case ControlKind::PrintArea:
    case ControlKind::Image:
      return true;
    default:
      return false;
  }
}

bool couleurDeFond(const Control* c) {
  if (!transparentParDefaut(c->kind())) return true;
  const Color b = c->backColor();
  return b != 0x00FFFFFFu && b != 0x8000000Fu;
}

// The colour a control's text is drawn over: its own, else that of the first container that has
// one, else its window's.
Color fondSous(const Control* c) {
  if (couleurDeFond(c)) return c->backColor();
  for (const Control* k = c->container(); k; k = k->container())
    if (couleurDeFond(k)) return k->backColor();
  return c->form()->backColor();
}

QLineEdit* ligneDe(QWidget* w) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) return l;
  if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->lineEdit();
  return nullptr;
}

// The text of a text box or a combo box.
QString texteModele(const Control* c) {
  if (c->kind() == ControlKind::TextBox) return static_cast<const TextBox*>(c)->text();
  if (c->kind() == ControlKind::ComboBox) return static_cast<const ComboBox*>(c)->text();
  return {};
}

}  // namespace

template <class F>
void Ecran::utilisateur(F&& f) {
  if (!app_) return;
  f();
  rafraichit();
  curseur();
  if (Form* a = app_->activeForm()) focus(a);
}

Ecran::Ecran() {
  minuterie_.setInterval(20);
  connect(&minuterie_, &QTimer::timeout, this, [this] { tick(); });
}

Ecran::~Ecran() {
  if (app_) {
    // The hooks found at start come back.
    app_->onControlChanged = avant_.onControlChanged;
    app_->onFormChanged = avant_.onFormChanged;
    app_->onFormLoaded = avant_.onFormLoaded;
    app_->onFormUnloaded = avant_.onFormUnloaded;
    app_->onFormShown = avant_.onFormShown;
    app_->onDoEvents = avant_.onDoEvents;
    app_->onEnd = avant_.onEnd;
    app_->onOpenUrl = avant_.onOpenUrl;
    app_->onMousePointer = avant_.onMousePointer;
    if (dialogues_ && app_->dialogService() == dialogues_.get()) app_->setDialogs(nullptr);
  }
  minuterie_.stop();
  if (sablier_) QGuiApplication::restoreOverrideCursor();
  widgets_.clear();
  controles_.clear();
  delete principale_;
}

// ---------------------------------------------------------------------------------------------
// Start

void Ecran::lance(Application& app) {
  app_ = &app;
  installeSubstitutions();
  QApplication::setQuitOnLastWindowClosed(false);

  dialogues_ = std::make_unique<DialoguesQt>(app.title);
  dialogues_->avant = [this] {
    curseur();
    rafraichit();
  };
  app.setDialogs(dialogues_.get());

  principale_ = new QMainWindow;
  principale_->setWindowTitle(app.title);
  mdi_ = new QMdiArea(principale_);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  principale_->setCentralWidget(mdi_);
  mdi_->installEventFilter(this);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    for (auto& [f, v] : vues_)
      if (sub && v.fenetre == sub) {
        focus(v.form);
        if (!synchro_) active(v.form);
      }
  });
  principale_->installEventFilter(this);
  QRect dispo(0, 0, 1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) dispo = s->availableGeometry();
  principale_->resize(std::min(dispo.width(), 1100), std::min(dispo.height(), 800));
  // On a smaller screen the main window takes all of it that the task bar leaves, its frame included.
  if (dispo.width() <= 1100 || dispo.height() <= 800) principale_->setWindowState(Qt::WindowMaximized);

  // Keep what was hooked before (tests may record too).
  avant_ = {app.onControlChanged, app.onFormChanged, app.onFormLoaded, app.onFormUnloaded, app.onFormShown,
            app.onDoEvents,       app.onEnd,         app.onOpenUrl,    app.onMousePointer};
  auto cc = app.onControlChanged;
  app.onControlChanged = [this, cc](Control* c, Prop p) {
    if (cc) cc(c, p);
    controleChange(c, p);
  };
  auto fc = app.onFormChanged;
  app.onFormChanged = [this, fc](Form* f, Prop p) {
    if (fc) fc(f, p);
    formChangee(f, p);
  };
  auto fl = app.onFormLoaded;
  app.onFormLoaded = [this, fl](Form* f) {
    if (fl) fl(f);
    formChargee(f);
  };
  auto fu = app.onFormUnloaded;
  app.onFormUnloaded = [this, fu](Form* f) {
    if (fu) fu(f);
    formDechargee(f);
  };
  auto fs = app.onFormShown;
  app.onFormShown = [this, fs](Form* f) {
    if (fs) fs(f);
    formMontree(f);
  };
  app.onDoEvents = [this] {
    curseur();
    rafraichitBientot();
    if (pompe_) return;
    pompe_ = true;
    qApp->installEventFilter(&bouchon());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&bouchon());
    pompe_ = false;
  };
  app.onEnd = [] { QCoreApplication::exit(0); };
  auto mp = app.onMousePointer;
  app.onMousePointer = [this, mp](int p) {
    if (mp) mp(p);
    curseur();
  };
  app.onOpenUrl = [](const QString& url) { QDesktopServices::openUrl(QUrl::fromUserInput(url)); };

  // Forms loaded before the screen started.
  for (Form* f : app.forms()) {
    construit(f);
    if (f->visible()) formMontree(f);
  }
  principale_->show();
  curseur();
  horloge();
}

int Ecran::execute() {
  if (app_ && app_->ended()) return 0;
  return QApplication::exec();
}

// ---------------------------------------------------------------------------------------------
// Lookups

Ecran::Vue* Ecran::vue(const Form* f) {
  auto it = vues_.find(f);
  return it == vues_.end() ? nullptr : &it->second;
}

QWidget* Ecran::fenetre(const Form* f) const {
  auto it = vues_.find(f);
  return it == vues_.end() ? nullptr : it->second.fenetre.data();
}

QWidget* Ecran::surface(const Form* f) const {
  auto it = vues_.find(f);
  return it == vues_.end() ? nullptr : it->second.surface.data();
}

QWidget* Ecran::widget(const Control* c) const {
  auto it = widgets_.find(c);
  return it == widgets_.end() ? nullptr : it->second.data();
}

QAction* Ecran::action(const Control* c) const {
  auto it = actions_.find(c);
  return it == actions_.end() ? nullptr : it->second.data();
}

Control* Ecran::controle(const QObject* o) const {
  auto it = controles_.find(o);
  return it == controles_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Looking at the windows

QRect Ecran::cadre(const Form* f) const {
  QWidget* w = fenetre(f);
  if (!w) return {};
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub->geometry();  // in the area's viewport
  return w->frameGeometry().translated(-origineFenetres());
}

void Ecran::fermeFenetre(const Form* f) {
  if (QWidget* w = fenetre(f)) w->close();
}

QSize Ecran::zoneDeTravail() const { return mdi_ ? mdi_->viewport()->size() : QSize(); }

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
    for (int y = 0; y < image.height() && !icone; ++y)
      for (int x = 0; x < image.width() && !icone; ++x) icone = qAlpha(image.pixel(x, y)) != 0;
  }
  return {g.testFlag(Qt::WindowCloseButtonHint), g.testFlag(Qt::WindowMinimizeButtonHint),
          g.testFlag(Qt::WindowMaximizeButtonHint), icone};
}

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
  const QPalette::ColorGroup g = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
  return contraste(w->palette().color(g, texte), w->palette().color(g, fond));
}

bool Ecran::montrePrincipale(int largeur, int hauteur) {
  if (!principale_) return false;
  if (largeur > 0 && hauteur > 0) {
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

int Ecran::nombreMenus() const { return principale_ ? principale_->menuBar()->actions().size() : 0; }

bool Ecran::estVisible(const Control* c) const {
  QWidget* w = widget(c);
  return w && w->isVisible();
}

int Ecran::photographie(const Form* f, const QString& png) const {
  QWidget* w = f ? fenetre(f) : principale_;
  if (!w) return 0;
  const QImage image = w->grab().toImage();
  QDir().mkpath(QFileInfo(png).path());
  return image.save(png) ? image.width() : 0;
}

QSize Ecran::client(const Form* f) const {
  QWidget* s = surface(f);
  return s ? s->size() : QSize();
}

bool Ecran::clientEntier(const Form* f) const {
  QWidget* s = surface(f);
  QWidget* fen = fenetre(f);
  if (!s || !fen) return false;
  return QRect(QPoint(0, 0), fen->size()).contains(QRect(s->mapTo(fen, QPoint(0, 0)), s->size()));
}

QRect Ecran::place(const Control* c) const {
  QWidget* w = widget(c);
  QWidget* s = w ? surface(c->form()) : nullptr;
  if (!s) return {};
  return QRect(w->mapTo(s, QPoint(0, 0)), w->size());
}

Control* Ecran::controleA(const Form* f, QPoint p) const {
  QWidget* s = surface(f);
  for (QWidget* w = s ? s->childAt(p) : nullptr; w && w != s; w = w->parentWidget())
    if (Control* c = controle(w)) return c;
  return nullptr;
}

void Ecran::clique(const Form* f, QPoint p) {
  QWidget* s = surface(f);
  if (!s) return;
  QWidget* w = s->childAt(p);
  if (!w) w = s;
  const QPointF l = w->mapFrom(s, p), g = w->mapToGlobal(l);
  QMouseEvent appui(QEvent::MouseButtonPress, l, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QPointer<QWidget> cible = w;
  QApplication::sendEvent(w, &appui);
  if (!cible) return;
  QMouseEvent relache(QEvent::MouseButtonRelease, l, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(cible, &relache);
  rafraichit();
}

void Ecran::clique(const Control* c) {
  if (estVisible(c)) clique(c->form(), place(c).center());
}

void Ecran::touche(const Control* c, int cleQt) {
  QWidget* w = widget(c);
  if (!w) return;
  if (QLineEdit* l = ligneDe(w)) w = l;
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
  const QRect vu = vp->rect(), r(w->mapTo(vp, QPoint(0, 0)), w->size());
  const QRect montre = r.intersected(vu);
  return montre.width() >= std::min(r.width(), vu.width()) && montre.height() >= std::min(r.height(), vu.height());
}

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
    const int marge = std::max(0, t.left());
    return {g->font(),
            {g->title()},
            QRect(marge, t.top(), g->width() - 2 * marge, t.height()).translated(place(c).topLeft())};
  }
  return {w->font(), lignesAffichees(w), zoneDeTexte(w).translated(place(c).topLeft())};
}

std::vector<Ecran::Titre> Ecran::titres(const Control* etiquette) const {
  std::vector<Titre> r;
  auto* l = dynamic_cast<EtiquetteVue*>(widget(etiquette));
  if (!l) return r;
  for (const EtiquetteVue::Titre& t : l->titres())
    r.push_back({t.texte, t.rect.translated(place(etiquette).topLeft()), t.police, controle(t.boite)});
  return r;
}

QImage Ecran::image(const Form* f) const {
  QWidget* s = surface(f);
  return s ? s->grab().toImage() : QImage();
}

QImage Ecran::image(const Control* c) const {
  QWidget* w = widget(c);
  return w ? w->grab().toImage() : QImage();
}

QRect Ecran::cellule(const Control* grille, int ligne, int colonne) const {
  auto* t = qobject_cast<QTableWidget*>(widget(grille));
  if (!t || ligne >= t->rowCount() || colonne >= t->columnCount()) return {};
  const QRect r = t->visualRect(t->model()->index(ligne, colonne));
  if (!t->viewport()->rect().contains(r)) return {};
  const QRect texte = r.adjusted(CelluleVue::marge, 0, -CelluleVue::marge, 0);
  return QRect(t->viewport()->mapTo(surface(grille->form()), texte.topLeft()), texte.size());
}

QString Ecran::texteCellule(const Control* grille, int ligne, int colonne) const {
  auto* t = qobject_cast<QTableWidget*>(widget(grille));
  if (!t || !t->item(ligne, colonne)) return {};
  return t->item(ligne, colonne)->text();
}

// ---------------------------------------------------------------------------------------------
// Forms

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
  // The window in front is the model's active form.
  Form* a = app_ ? app_->activeForm() : nullptr;
  Vue* v = a ? vue(a) : nullptr;
  if (!v || !v->fenetre || !a->visible()) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(v->fenetre.data()); sub && mdi_->currentSubWindow() != sub) {
    ++synchro_;
    mdi_->setActiveSubWindow(sub);
    --synchro_;
  }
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

void Ecran::compagnon(Control* c) {
  // A label's mnemonic gives the focus to the control after it in tab order (through the model:
  // Qt's shortcut focus is reported as the user's).
  auto* l = qobject_cast<QLabel*>(widget(c));
  if (!l) return;
  const QString& legende = static_cast<Label*>(c)->caption();
  QWidget* suivant = nullptr;
  if (legende.contains(QLatin1Char('&')) && !sansMnemonique(legende).contains(QLatin1Char('&'))) {
    Control* meilleur = nullptr;
    for (Control* k : c->form()->controls())
      if (k != c && k->tabStop() && k->canFocus() && k->tabIndex() > c->tabIndex() && widget(k) &&
          (!meilleur || k->tabIndex() < meilleur->tabIndex()))
        meilleur = k;
    if (meilleur) suivant = widget(meilleur);
  }
  l->setBuddy(suivant);
  l->setText(suivant ? legende : sansMnemonique(legende));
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
  v.fenetre->setWindowTitle(f->caption());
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

// ---------------------------------------------------------------------------------------------
// Controls

QWidget* Ecran::creeControle(Vue& v, Control* c) {
  if (QWidget* w = widget(c)) return w;
  if (c->kind() == ControlKind::Timer || c->kind() == ControlKind::Menu) return nullptr;
  QWidget* parent = v.surface;
  if (Control* k = c->container()) {
    if (QWidget* pw = creeControle(v, k)) parent = pw;
  }
  QWidget* w = creeWidget(c, parent);
  if (!w) return nullptr;
  relie(w, c);
  synchronise(c, Prop::Other);
  return w;
}

void Ecran::relie(QWidget* w, Control* c) {
  widgets_[c] = w;
  controles_[w] = c;
  w->installEventFilter(this);
  w->setObjectName(c->index() >= 0 ? QStringLiteral("%1(%2)").arg(c->name()).arg(c->index()) : c->name());
  if (auto* vue = qobject_cast<QAbstractScrollArea*>(w)) {
    controles_[vue->viewport()] = c;
    vue->viewport()->installEventFilter(this);
  }
  if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) {
    controles_[cb->lineEdit()] = c;
    cb->lineEdit()->installEventFilter(this);
  }
  QObject::connect(w, &QObject::destroyed, this, [this, w](QObject*) {
    // Forget a widget Qt destroyed on its own (its window went away).
    auto it = controles_.find(w);
    if (it != controles_.end()) {
      widgets_.erase(it->second);
      controles_.erase(it);
    }
  });
}

QWidget* Ecran::creeWidget(Control* c, QWidget* parent) {
  QWidget* w = nullptr;
  switch (c->kind()) {
    case ControlKind::Label: {
      auto* l = new EtiquetteVue(parent);
      l->setWordWrap(true);
      l->setTextFormat(Qt::PlainText);
      w = l;
      break;
    }
    case ControlKind::TextBox: {
      auto* t = static_cast<TextBox*>(c);
      if (t->multiLine()) {
        auto* e = new QPlainTextEdit(parent);
        e->setTabChangesFocus(true);
        e->setVerticalScrollBarPolicy(t->scrollBars() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        e->setUndoRedoEnabled(false);
        w = e;
      } else {
        auto* e = new QLineEdit(parent);
        e->setFrame(true);
        w = e;
      }
      w->setContextMenuPolicy(Qt::NoContextMenu);  // its paste and undo would bypass the model
      w->setAcceptDrops(false);
      break;
    }
    case ControlKind::CommandButton: {
      auto* b = new BoutonVue(parent);
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, this, [this, b] {
        if (Control* k = controle(b)) utilisateur([k] { k->userClick(); });
      });
      w = b;
      break;
    }
    case ControlKind::CheckBox: {
      auto* b = new BoutonEntier<QCheckBox>(parent);
      connect(b, &QCheckBox::clicked, this, [this, b] {
        if (Control* k = controle(b)) utilisateur([k] { k->userClick(); });
        if (Control* k = controle(b)) synchronise(k, Prop::Value);
      });
      w = b;
      break;
    }
    case ControlKind::OptionButton: {
      auto* b = new BoutonEntier<QRadioButton>(parent);
      b->setAutoExclusive(false);  // the model clears the siblings
      connect(b, &QRadioButton::clicked, this, [this, b] {
        if (Control* k = controle(b)) utilisateur([k] { k->userClick(); });
        if (Control* k = controle(b)) synchronise(k, Prop::Value);
      });
      w = b;
      break;
    }
    case ControlKind::ComboBox: {
      auto* cb = static_cast<ComboBox*>(c);
      auto* b = new ComboVue(parent);
      b->setEditable(cb->style() != ComboBox::DropdownList);
      b->setInsertPolicy(QComboBox::NoInsert);
      b->setMaxVisibleItems(12);
      if (b->lineEdit()) {
        b->setCompleter(nullptr);
        b->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        b->lineEdit()->setAcceptDrops(false);
      }
      b->avantOuverture = [this, b] {
        auto* k = static_cast<ComboBox*>(controle(b));
        if (!k) return false;
        if (k->locked() || !k->usable()) return false;
        if (!synchro_) utilisateur([k] { k->userDropDown(); });
        return controle(b) == k;  // its handler may have unloaded the window
      };
      connect(b, &QComboBox::activated, this, [this, b](int i) {
        auto* k = static_cast<ComboBox*>(controle(b));
        if (!k || synchro_) return;
        utilisateur([k, i] { k->userChoose(i); });
        if (controle(b) == k) synchronise(k, Prop::Text);
      });
      w = b;
      break;
    }
    case ControlKind::ListBox:
    case ControlKind::DirListBox:
    case ControlKind::FileListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(c->kind() == ControlKind::ListBox && static_cast<ListBox*>(c)->multiSelect() != ListBox::None
                              ? QAbstractItemView::MultiSelection
                              : QAbstractItemView::SingleSelection);
      l->setUniformItemSizes(true);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      w = l;
      break;
    }
    case ControlKind::Frame: {
      auto* g = new QGroupBox(parent);
      g->setFocusPolicy(Qt::NoFocus);
      w = g;
      break;
    }
    case ControlKind::PictureBox: {
      auto* p = new QFrame(parent);
      p->setFrameShape(QFrame::NoFrame);
      w = p;
      break;
    }
    case ControlKind::Image: {
      auto* l = new QLabel(parent);
      l->setScaledContents(true);
      w = l;
      break;
    }
    case ControlKind::Grid: {
      auto* t = new QTableWidget(parent);
      t->horizontalHeader()->hide();
      t->verticalHeader()->hide();
      t->setEditTriggers(QAbstractItemView::NoEditTriggers);
      t->setItemDelegate(new CelluleVue(t));
      t->setSelectionMode(QAbstractItemView::NoSelection);
      t->setFocusPolicy(Qt::StrongFocus);
      t->verticalHeader()->setDefaultSectionSize(QFontMetrics(t->font()).height() + 4);
      t->verticalHeader()->setMinimumSectionSize(1);
      w = t;
      break;
    }
    case ControlKind::DriveListBox: {
      auto* b = new QComboBox(parent);
      w = b;
      break;
    }
    case ControlKind::PrintArea: {
      auto* e = new QPlainTextEdit(parent);
      e->setReadOnly(true);
      e->setFrameShape(QFrame::NoFrame);
      e->setFocusPolicy(Qt::NoFocus);
      e->setLineWrapMode(QPlainTextEdit::NoWrap);
      e->viewport()->setAutoFillBackground(false);
      w = e;
      break;
    }
    case ControlKind::Line: {
      auto* l = new LigneVue(parent);
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      w = l;
      break;
    }
    case ControlKind::Timer:
    case ControlKind::Menu:
      return nullptr;
  }
  // Buttons and boxes take the focus from the model (a click moves it there first), not from the mouse.
  switch (c->kind()) {
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      w->setFocusPolicy(Qt::TabFocus);
      break;
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::PictureBox:
    case ControlKind::Line:
      w->setFocusPolicy(Qt::NoFocus);
      break;
    default:
      break;
  }
  return w;
}

void Ecran::controleChange(Control* c, Prop p) {
  if (miroir_) return;  // the model takes the screen's own caret: nothing to show back
  if (c->kind() == ControlKind::Menu) {
    menu(c);
    return;
  }
  if (c->kind() == ControlKind::Timer) {
    horloge();
    return;
  }
  if (!widget(c)) {
    // A control of a form the screen shows but whose widget is not there yet.
    if (Vue* v = vue(c->form()); v && v->surface) creeControle(*v, c);
    return;
  }
  synchronise(c, p);
  curseur();
}

void Ecran::synchronise(Control* c, Prop p) {
  QWidget* w = widget(c);
  if (!w) return;
  ++synchro_;
  const bool tout = p == Prop::Other;
  if (tout || p == Prop::Geometry) geometrie(c, w);
  if (tout || p == Prop::Visible) w->setVisible(c->visible());
  if (tout || p == Prop::Enabled) w->setEnabled(c->enabled());
  if (tout || p == Prop::ToolTip) w->setToolTip(c->toolTipText());
  if (tout || p == Prop::Font) w->setFont(police(c->font(), echelleDe(c)));
  if (tout || p == Prop::Colors || p == Prop::Font) couleurs(c, w);
  if (p == Prop::Lines)
    differe(c);  // printed line by line: shown in batches
  else if (tout || p == Prop::Caption || p == Prop::Text || p == Prop::Value || p == Prop::Path)
    texte(c, w);
  if (tout) {
    if (c->kind() == ControlKind::Grid)
      grille(c, w);
    else
      liste(c, w);
  } else if (p == Prop::List || p == Prop::Grid || p == Prop::Path ||
             ((p == Prop::ListIndex || p == Prop::Selection) && c->kind() == ControlKind::Grid)) {
    differe(c);
  } else if (p == Prop::ListIndex || p == Prop::Selection || p == Prop::Text) {
    if (enAttente_.count(c))
      differe(c);
    else
      selection(c, w);
  }
  if (aLegende(c->kind()) && (tout || p == Prop::Geometry || p == Prop::Font || p == Prop::Caption || p == Prop::Text))
    ajusteLegende(c, w);
  if (p == Prop::Colors && (c->kind() == ControlKind::Frame || c->kind() == ControlKind::PictureBox)) {
    // Its controls' text reads over its colour.
    for (Control* k : c->form()->controls())
      if (k->container() == c && widget(k)) couleurs(k, widget(k));
  }
  if (p == Prop::ZOrder) empile(c);
  if (p == Prop::Focus) {
    // The box that had the focus loses its selection, the one that takes it shows its own.
    for (Control* k : c->form()->controls())
      if (estTexte(k) && widget(k)) selection(k, widget(k));
    focus(c->form());
  }
  --synchro_;
}

void Ecran::ajusteLegende(Control* c, QWidget* w) {
  // The font a caption is drawn in: its own, else half a point smaller at a time down to 6 points
  // (never below its own size), the first at which the caption fits.
  auto reduite = [](QFont f, const std::function<bool(const QFont&)>& tient) {
    const double depart = f.pointSizeF();
    for (double taille = depart - 0.5; !tient(f) && taille >= std::min(depart, 6.0); taille -= 0.5)
      f.setPointSizeF(taille);
    return f;
  };
  if (c->kind() != ControlKind::Label) {
    // The same for a button or a box whose caption is wider than its room, on one line or two.
    const QFont f = police(c->font(), echelleDe(c));
    if (w->font() != f) w->setFont(f);
    if (lignesAffichees(w).join(QString()).isEmpty()) return;
    auto tient = [w](const QFont& p) {
      if (w->font() != p) w->setFont(p);
      const QRect z = zoneDeTexte(w);
      const QFontMetrics fm(p);
      const QStringList l = lignesAffichees(w);
      for (const QString& ligne : l)
        if (fm.horizontalAdvance(ligne) > z.width()) return false;
      return l.size() < 2 || l.size() * fm.lineSpacing() <= z.height();
    };
    reduite(f, tient);
    return;
  }
  // A caption whose lines need more height than its label has is drawn a little smaller, rather
  // than losing its last line (fonts here are wider than the platform's).
  auto* l = static_cast<EtiquetteVue*>(w);
  QFont f = police(c->font(), echelleDe(c));
  const QRect z = l->contentsRect();
  const QString t = l->text();
  auto tient = [&](const QFont& p) {
    const QFontMetrics fm(p);
    return static_cast<int>(lignes(t, p, z.width()).size()) * fm.lineSpacing() <= std::max(z.height(), fm.height());
  };
  if (!t.isEmpty() && l->titres().empty()) f = reduite(f, tient);
  if (l->font() != f) l->setFont(f);
}

void Ecran::geometrie(Control* c, QWidget* w) {
  if (c->kind() == ControlKind::Line) {
    auto* l = static_cast<Line*>(c);
    auto* v = static_cast<LigneVue*>(w);
    const int e = std::max(1, l->borderWidth);
    const double k = echelleDe(c);
    const QPoint a(pixels(l->x1, k), pixels(l->y1, k)), b(pixels(l->x2, k), pixels(l->y2, k));
    const QRect r = QRect(a, b).normalized().adjusted(-e, -e, e, e);
    v->a = a - r.topLeft();
    v->b = b - r.topLeft();
    v->epaisseur = e;
    w->setGeometry(r);
    return;
  }
  const double k = echelleDe(c);
  w->setGeometry(pixels(c->left(), k), pixels(c->top(), k), std::max(0, pixels(c->width(), k)),
                 std::max(0, pixels(c->height(), k)));
}

void Ecran::couleurs(Control* c, QWidget* w) {
  // Only the roles set here are the control's own; the others follow its container.
  QPalette pal;
  // The text colour of an enabled control only: a disabled one keeps the greyed text that says so.
  // Either reads over what it is drawn on (a red caption on the grey of its window too).
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  const bool boutonSansCouleur = c->kind() == ControlKind::CommandButton && !couleurDeFond(c);
  const QColor dessous = boutonSansCouleur ? face : couleur(fondSous(c));
  const QColor avant = lisible(couleur(c->foreColor()), dessous);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(g, r, avant);
  if (couleurDeFond(c)) {
    const QColor fond = couleur(c->backColor());
    // Greyed, but readable on the control's own colour (a disabled box on pink stays legible).
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(QPalette::Disabled, r, griseLisible(fond));
    if (c->kind() == ControlKind::CommandButton) {
      pal.setColor(QPalette::Button, fond);
    } else {
      pal.setColor(QPalette::Base, fond);
      pal.setColor(QPalette::Window, fond);
      w->setAutoFillBackground(!estTexte(c) && c->kind() != ControlKind::ListBox && c->kind() != ControlKind::Grid);
    }
  } else if (c->kind() == ControlKind::Frame) {
    // A frame is opaque in its container's colour: shown over another, it hides it.
    w->setAutoFillBackground(true);
  } else if (c->kind() != ControlKind::CommandButton) {
    w->setAutoFillBackground(false);
    if (c->kind() == ControlKind::PrintArea && w->parentWidget())
      pal.setColor(QPalette::Base, w->parentWidget()->palette().color(QPalette::Window));
  } else {
    // The button's own face, whatever its container's colour: so is its greyed text.
    pal.setColor(QPalette::Button, face);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText,
                 lisible(QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText), face));
  }
  w->setPalette(pal);
  if (auto* l = dynamic_cast<LigneVue*>(w)) {
    l->couleur = couleur(c->foreColor());
    l->update();
  }
}

void Ecran::texte(Control* c, QWidget* w) {
  switch (c->kind()) {
    case ControlKind::Label: {
      auto* l = static_cast<QLabel*>(w);
      if (l->buddy())
        compagnon(c);
      else
        l->setText(sansMnemonique(static_cast<Label*>(c)->caption()));
      l->setAlignment(alignement(c->alignment()) | Qt::AlignTop);
      break;
    }
    case ControlKind::TextBox: {
      const QString t = texteAffiche(static_cast<TextBox*>(c)->text());
      if (auto* l = qobject_cast<QLineEdit*>(w)) {
        if (l->text() != t) l->setText(t);
        l->setAlignment(alignement(c->alignment()) | Qt::AlignVCenter);
      } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        if (e->toPlainText() != t) e->setPlainText(t);
      }
      selection(c, w);
      break;
    }
    case ControlKind::CommandButton:
      static_cast<QPushButton*>(w)->setText(static_cast<CommandButton*>(c)->caption());
      break;
    case ControlKind::CheckBox: {
      auto* k = static_cast<CheckBox*>(c);
      auto* b = static_cast<QCheckBox*>(w);
      b->setText(k->caption());
      b->setTristate(k->value() == 2);
      b->setCheckState(k->value() == 1 ? Qt::Checked : k->value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
      break;
    }
    case ControlKind::OptionButton: {
      auto* k = static_cast<OptionButton*>(c);
      auto* b = static_cast<QRadioButton*>(w);
      b->setText(k->caption());
      b->setChecked(k->value());
      break;
    }
    case ControlKind::ComboBox: {
      auto* k = static_cast<ComboBox*>(c);
      auto* b = static_cast<QComboBox*>(w);
      if (b->isEditable()) {
        if (b->currentText() != k->text()) b->setEditText(k->text());
        selection(c, w);
      } else {
        selection(c, w);
      }
      break;
    }
    case ControlKind::Frame:
      static_cast<QGroupBox*>(w)->setTitle(static_cast<Frame*>(c)->caption());
      break;
    case ControlKind::PictureBox:
    case ControlKind::Image: {
      const QString& img = static_cast<PictureBox*>(c)->picture;
      if (auto* l = qobject_cast<QLabel*>(w)) {
        QPixmap px;
        if (!img.isEmpty() && (QFileInfo::exists(img) || img.startsWith(QLatin1Char(':')))) px.load(img);
        l->setPixmap(px);
      }
      break;
    }
    case ControlKind::DriveListBox: {
      auto* b = static_cast<QComboBox*>(w);
      const QString d = static_cast<DriveListBox*>(c)->drive();
      if (b->count() != 1 || b->itemText(0) != d) {
        b->clear();
        b->addItem(d.isEmpty() ? QStringLiteral("/") : d);
      }
      break;
    }
    case ControlKind::PrintArea: {
      auto* k = static_cast<PrintArea*>(c);
      auto* e = static_cast<QPlainTextEdit*>(w);
      // A grid of characters: columns line up in a fixed-pitch face.
      ::Font f = c->font();
      f.name = QStringLiteral("Courier New");
      f.size = k->fontSize();
      f.bold = k->fontBold();
      e->setFont(police(f, echelleDe(c)));
      const QString t = k->lines().join(QLatin1Char('\n'));
      if (e->toPlainText() != t) {
        e->setPlainText(t);
        e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
      }
      break;
    }
    default:
      break;
  }
}

void Ecran::selection(Control* c, QWidget* w) {
  switch (c->kind()) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox: {
      int debut = 0, longueur = 0;
      if (c->kind() == ControlKind::TextBox) {
        debut = static_cast<TextBox*>(c)->selStart();
        longueur = static_cast<TextBox*>(c)->selLength();
      } else {
        auto* k = static_cast<ComboBox*>(c);
        auto* b = static_cast<QComboBox*>(w);
        if (b->currentIndex() != k->listIndex() && k->listIndex() < b->count()) {
          b->setCurrentIndex(k->listIndex());
          if (b->isEditable() && b->currentText() != k->text()) b->setEditText(k->text());
        }
        if (!b->isEditable()) return;
        debut = k->selStart();
        longueur = k->selLength();
      }
      const QString t = texteModele(c);
      // A box without the focus shows no selection; the model keeps it for when the focus comes back.
      if (!c->hasFocus()) longueur = 0;
      const int a = positionAffichee(t, debut), z = positionAffichee(t, debut + longueur);
      if (QLineEdit* l = ligneDe(w)) {
        const int la = l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
        const int lz = l->hasSelectedText() ? la + static_cast<int>(l->selectedText().size()) : la;
        if (la == a && lz == z) return;  // the same selection, whichever way it was made
        if (z > a)
          l->setSelection(a, z - a);
        else
          l->setCursorPosition(a);
      } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor cur = e->textCursor();
        if (cur.selectionStart() == a && cur.selectionEnd() == z) return;
        cur.setPosition(std::min(a, static_cast<int>(e->document()->characterCount()) - 1));
        cur.setPosition(std::min(z, static_cast<int>(e->document()->characterCount()) - 1), QTextCursor::KeepAnchor);
        e->setTextCursor(cur);
      }
      break;
    }
    case ControlKind::ListBox: {
      auto* k = static_cast<ListBox*>(c);
      auto* l = static_cast<QListWidget*>(w);
      if (l->count() != k->listCount()) return;
      for (int i = 0; i < l->count(); ++i) {
        const bool s = k->multiSelect() != ListBox::None ? k->selected(i) : i == k->listIndex();
        if (l->item(i)->isSelected() != s) l->item(i)->setSelected(s);
      }
      if (k->listIndex() >= 0 && k->listIndex() < l->count()) {
        l->setCurrentRow(k->listIndex(), QItemSelectionModel::NoUpdate);
        l->scrollToItem(l->item(k->listIndex()));
      }
      break;
    }
    case ControlKind::FileListBox: {
      auto* k = static_cast<FileListBox*>(c);
      auto* l = static_cast<QListWidget*>(w);
      l->clearSelection();
      if (k->listIndex() >= 0 && k->listIndex() < l->count()) {
        l->item(k->listIndex())->setSelected(true);
        l->setCurrentRow(k->listIndex(), QItemSelectionModel::NoUpdate);
      }
      break;
    }
    case ControlKind::Grid:
      grille(c, w);
      break;
    default:
      break;
  }
}

void Ecran::liste(Control* c, QWidget* w) {
  QStringList items;
  switch (c->kind()) {
    case ControlKind::ListBox:
    case ControlKind::ComboBox: {
      auto* k = static_cast<ListControl*>(c);
      items.reserve(k->listCount());
      for (int i = 0; i < k->listCount(); ++i) items << k->list(i);
      break;
    }
    case ControlKind::DirListBox: {
      auto* k = static_cast<DirListBox*>(c);
      items << k->path();
      for (const QString& d : k->folders()) items << QStringLiteral("    ") + d;
      break;
    }
    case ControlKind::FileListBox:
      items = static_cast<FileListBox*>(c)->files();
      break;
    default:
      return;
  }
  if (auto* b = qobject_cast<QComboBox*>(w)) {
    QStringList avant;
    for (int i = 0; i < b->count(); ++i) avant << b->itemText(i);
    if (avant != items) {
      const QString t = b->currentText();
      b->clear();
      b->addItems(items);
      b->setCurrentIndex(-1);
      if (b->isEditable()) b->setEditText(t);
      // The dropped list as wide as its longest line: a long category is read whole there.
      const QFontMetrics fm(b->view()->font());
      int large = 0;
      for (const QString& i : items) large = std::max(large, fm.horizontalAdvance(i));
      b->view()->setMinimumWidth(large + 2 * fm.averageCharWidth() +
                                 b->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, b));
    }
    texte(c, w);
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    QStringList avant;
    for (int i = 0; i < l->count(); ++i) avant << l->item(i)->text();
    if (avant != items) {
      l->clear();
      l->addItems(items);
    }
    selection(c, w);
  }
}

void Ecran::grille(Control* c, QWidget* w) {
  auto* g = static_cast<Grid*>(c);
  auto* t = static_cast<QTableWidget*>(w);
  t->setUpdatesEnabled(false);
  if (t->rowCount() != g->rows()) t->setRowCount(g->rows());
  if (t->columnCount() != g->cols()) t->setColumnCount(g->cols());
  const QPalette pal = t->palette();
  const QColor fixe = QGuiApplication::palette().color(QPalette::Button);
  const QColor base = pal.color(QPalette::Base), sel = pal.color(QPalette::Highlight);
  const QColor texteBase = pal.color(QPalette::Text), texteSel = pal.color(QPalette::HighlightedText);
  // Columns picked on the fixed row show whole; otherwise the range of cells.
  const bool colonnes = parColonnes_.count(c) != 0;
  const int r1 = colonnes ? g->fixedRows() : std::min(g->row(), g->rowSel());
  const int r2 = colonnes ? g->rows() - 1 : std::max(g->row(), g->rowSel());
  const int c1 = std::min(g->col(), g->colSel()), c2 = std::max(g->col(), g->colSel());
  const bool plage = colonnes || r1 != r2 || c1 != c2;
  for (int j = 0; j < g->cols(); ++j) {
    const int l = g->colWidth(j);
    const int px = pixels(l >= 0 ? l : 975, echelleDe(c));
    if (t->columnWidth(j) != px) t->setColumnWidth(j, px);
  }
  for (int i = 0; i < g->rows(); ++i) {
    for (int j = 0; j < g->cols(); ++j) {
      QTableWidgetItem* it = t->item(i, j);
      if (!it) {
        it = new QTableWidgetItem;
        t->setItem(i, j, it);
      }
      const QString s = g->textMatrix(i, j);
      if (it->text() != s) it->setText(s);
      const bool fixee = i < g->fixedRows() || j < g->fixedCols();
      // A selected range is highlighted; a single current cell shows by its focus frame only.
      const bool choisie = plage && !fixee && i >= r1 && i <= r2 && j >= c1 && j <= c2;
      const QColor fond = fixee ? fixe : choisie ? sel : base;
      if (it->background().color() != fond) it->setBackground(fond);
      const QColor enc = choisie ? texteSel : texteBase;
      if (it->foreground().color() != enc) it->setForeground(enc);
    }
  }
  if (g->row() < t->rowCount() && g->col() < t->columnCount()) {
    t->setCurrentCell(g->row(), g->col(), QItemSelectionModel::NoUpdate);
  }
  t->setUpdatesEnabled(true);
}

void Ecran::empile(Control* c) {
  // Siblings in the same container, from back to front by their rank.
  std::vector<Control*> freres;
  for (Control* k : c->form()->controls())
    if (k->container() == c->container() && widget(k)) freres.push_back(k);
  std::stable_sort(freres.begin(), freres.end(), [](Control* a, Control* b) { return a->zRank() < b->zRank(); });
  for (Control* k : freres) widget(k)->raise();
}

void Ecran::focus(Form* f) {
  if (!f || !f->loaded()) return;
  Vue* v = vue(f);
  if (!v || !v->fenetre) return;
  // Giving the focus to a widget of another sub-window would activate it behind the user's back.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(v->fenetre.data()); sub && mdi_->currentSubWindow() != sub) return;
  Control* a = f->activeControl();
  QWidget* w = a ? widget(a) : nullptr;
  if (!w || !w->isEnabled() || w->hasFocus()) return;
  ++synchro_;
  w->setFocus(Qt::OtherFocusReason);
  // In a window that scrolls its form, the box being typed in is brought into view.
  if (v->defilement) amene(v->defilement, w);
  --synchro_;
}

void Ecran::differe(Control* c) {
  enAttente_.insert(c);
  if (flushPrevu_) return;
  flushPrevu_ = true;
  QTimer::singleShot(0, this, [this] {
    flushPrevu_ = false;
    rafraichitBientot();
  });
}

void Ecran::rafraichitBientot() {
  // Inside a long pass that lets the screen repaint after every row, rebuilding a big list each
  // time would cost more than the pass: ten times a second is enough to show progress.
  if (app_ && (pompe_ || app_->inAction()) && dernierRafraichissement_.isValid() &&
      dernierRafraichissement_.elapsed() < 100) {
    if (!flushPrevu_ && !enAttente_.empty()) {
      flushPrevu_ = true;
      QTimer::singleShot(100, this, [this] {
        flushPrevu_ = false;
        rafraichitBientot();
      });
    }
    return;
  }
  rafraichit();
}

void Ecran::rafraichit() {
  dernierRafraichissement_.start();
  while (!enAttente_.empty()) {
    std::set<Control*> lot;
    lot.swap(enAttente_);
    for (Control* c : lot) {
      QWidget* w = widget(c);
      if (!w) continue;
      ++synchro_;
      if (c->kind() == ControlKind::Grid)
        grille(c, w);
      else if (c->kind() == ControlKind::PrintArea)
        texte(c, w);
      else
        liste(c, w);
      --synchro_;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Menus

void Ecran::videMenus() {
  for (auto& [c, a] : actions_)
    if (a) menus_.erase(a.data());
  actions_.clear();
  menus_.clear();
  if (principale_) principale_->menuBar()->clear();
}

void Ecran::construitMenus(Form* f) {
  videMenus();
  QMenuBar* barre = principale_->menuBar();
  std::function<void(MenuItem*, QWidget*)> ajoute = [&](MenuItem* m, QWidget* dans) {
    std::vector<MenuItem*> enfants;
    for (Control* c : f->controls())
      if (c->kind() == ControlKind::Menu && c->container() == m) enfants.push_back(static_cast<MenuItem*>(c));
    QAction* a = nullptr;
    if (!enfants.empty()) {
      auto* menu = new QMenu(m->caption(), dans);
      if (auto* b = qobject_cast<QMenuBar*>(dans))
        b->addMenu(menu);
      else
        static_cast<QMenu*>(dans)->addMenu(menu);
      a = menu->menuAction();
      for (MenuItem* e : enfants) ajoute(e, menu);
    } else {
      a = new QAction(m->caption(), dans);
      if (m->caption() == QLatin1String("-")) a->setSeparator(true);
      dans->addAction(a);
      connect(a, &QAction::triggered, this, [this, a] {
        auto it = menus_.find(a);
        if (it == menus_.end() || synchro_) return;
        Control* k = it->second;
        utilisateur([k] { k->userClick(); });
      });
    }
    actions_[m] = a;
    menus_[a] = m;
    menu(m);
  };
  for (Control* c : f->controls())
    if (c->kind() == ControlKind::Menu && !c->container()) ajoute(static_cast<MenuItem*>(c), barre);
}

void Ecran::menu(Control* c) {
  QAction* a = action(c);
  if (!a) {
    if (c->form() == formePrincipale_ && principale_) construitMenus(formePrincipale_);
    return;
  }
  auto* m = static_cast<MenuItem*>(c);
  ++synchro_;
  if (!a->isSeparator()) a->setText(m->caption());
  a->setVisible(m->visible());
  a->setEnabled(m->enabled());
  --synchro_;
}

// ---------------------------------------------------------------------------------------------
// Pointer and timers

void Ecran::curseur() {
  if (!app_) return;
  const bool sablier = app_->mousePointer() == 11;
  if (sablier == sablier_) return;
  sablier_ = sablier;
  if (sablier)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void Ecran::horloge() {
  if (!app_) return;
  bool besoin = false;
  for (Form* f : app_->forms()) {
    for (Control* c : f->controls())
      if (c->kind() == ControlKind::Timer && c->enabled() && static_cast<Timer*>(c)->interval() > 0) {
        besoin = true;
        break;
      }
    if (besoin) break;
  }
  if (besoin && !minuterie_.isActive()) {
    depuis_.start();
    minuterie_.start();
  } else if (!besoin && minuterie_.isActive()) {
    minuterie_.stop();
  }
}

void Ecran::tick() { avanceHorloge(depuis_.isValid() ? depuis_.restart() : 0); }

void Ecran::avanceHorloge(qint64 ms) {
  // Timers fire between user actions only, never inside one (a box or a long pass).
  if (!app_ || app_->inAction() || pompe_ || ms <= 0) return;
  utilisateur([this, ms] { app_->advanceClock(ms); });
  if (depuis_.isValid()) depuis_.restart();
  horloge();
}

// ---------------------------------------------------------------------------------------------
// Screen to model

void Ecran::selectionVersModele(Control* c, QWidget* w) {
  if (!estTexte(c)) return;
  const QString t = texteModele(c);
  int a = 0, z = 0;
  if (QLineEdit* l = ligneDe(w)) {
    if (l->hasSelectedText()) {
      a = l->selectionStart();
      z = a + static_cast<int>(l->selectedText().size());
    } else {
      a = z = l->cursorPosition();
    }
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    const QTextCursor cur = e->textCursor();
    a = cur.selectionStart();
    z = cur.selectionEnd();
  } else {
    return;
  }
  const int debut = positionModele(t, a), fin = positionModele(t, z);
  ++synchro_;
  miroir_ = true;
  if (c->kind() == ControlKind::TextBox) {
    auto* k = static_cast<TextBox*>(c);
    if (k->selStart() != debut || k->selLength() != fin - debut) {
      k->setSelStart(debut);
      k->setSelLength(fin - debut);
    }
  } else {
    auto* k = static_cast<ComboBox*>(c);
    if (k->selStart() != debut || k->selLength() != fin - debut) {
      k->setSelStart(debut);
      k->setSelLength(fin - debut);
    }
  }
  miroir_ = false;
  --synchro_;
}

bool Ecran::eventFilter(QObject* o, QEvent* e) {
  if (!app_) return false;
  switch (e->type()) {
    case QEvent::Close: {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && (w == principale_ || w->isWindow() || qobject_cast<QMdiSubWindow*>(w))) {
        fermeture(w, static_cast<QCloseEvent*>(e));
        return true;
      }
      return false;
    }
    case QEvent::WindowActivate: {
      // A window of its own brought to the front by the user.
      if (synchro_) return false;
      for (auto& [f, v] : vues_)
        if (v.fenetre == o && o != principale_ && !qobject_cast<QMdiSubWindow*>(o)) active(v.form);
      return false;
    }
    case QEvent::Shortcut: {
      // A button's mnemonic clicks at once, where Qt would first animate the press for a tenth
      // of a second: the model sees the same focus change and click, with no delay.
      auto* b = qobject_cast<QAbstractButton*>(o);
      if (!b || !controle(b) || !b->isEnabled() || static_cast<QShortcutEvent*>(e)->isAmbiguous()) return false;
      if (b->focusPolicy() != Qt::NoFocus) b->setFocus(Qt::ShortcutFocusReason);
      b->click();
      return true;
    }
    case QEvent::Move:
    case QEvent::Resize: {
      if (o == mdi_) {
        // The working area changed size: the windows are kept within it again.
        if (e->type() == QEvent::Resize) {
          ++synchro_;
          for (auto& [f, v] : vues_) {
            if (v.fenetre == principale_ || !v.fenetre || !v.fenetre->isVisible()) continue;
            if (ajusteEchelle(v, true)) {
              v.place = placeModele(v);
              v.surface->resize(v.place.size());
            }
            pose(v);
          }
          --synchro_;
        }
        return false;
      }
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !synchro_ && (w == principale_ || qobject_cast<QMdiSubWindow*>(w) || (w->isWindow() && !controle(w))))
        deplacement(w);
      return false;
    }
    default:
      break;
  }
  Control* c = controle(o);
  if (!c) {
    // The form surface: Tab still walks the model's order.
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        for (auto& [f, v] : vues_)
          if (v.surface == o) {
            Form* form = v.form;
            utilisateur([this, form, k] { app_->action([form, k] { form->focusNext(k->key() == Qt::Key_Backtab); }); });
            return true;
          }
      }
    }
    return false;
  }
  QWidget* w = widget(c);
  if (!w) return false;
  switch (e->type()) {
    case QEvent::KeyPress:
      return touche(c, w, static_cast<QKeyEvent*>(e));
    case QEvent::KeyRelease:
      return estTexte(c);
    case QEvent::InputMethod: {
      auto* im = static_cast<QInputMethodEvent*>(e);
      if (!estTexte(c)) return false;
      if (!im->commitString().isEmpty()) {
        selectionVersModele(c, w);
        const QString s = im->commitString();
        utilisateur([c, s] { c->userType(s); });
        if (widget(c) == w) synchronise(c, Prop::Text);
      }
      return true;
    }
    case QEvent::FocusIn: {
      if (o != w || synchro_) return false;
      const auto raison = static_cast<QFocusEvent*>(e)->reason();
      if (raison == Qt::MouseFocusReason || raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason ||
          raison == Qt::ShortcutFocusReason) {
        if (!c->hasFocus())
          utilisateur([c] { c->userFocus(); });
        else if (Form* f = c->form())
          focus(f);
        if (estTexte(c) && raison != Qt::MouseFocusReason) {
          // Qt selects the whole text of a box reached by the keyboard; the model's selection stands.
          QPointer<QWidget> p = w;
          QTimer::singleShot(0, this, [this, p, c] {
            if (!p || widget(c) != p) return;
            ++synchro_;
            selection(c, p);
            --synchro_;
          });
        }
      }
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return souris(c, w, static_cast<QMouseEvent*>(e));
    case QEvent::Wheel:
      // A wheel turned over a closed combo box would change its item behind the model's back.
      return qobject_cast<QComboBox*>(w) != nullptr && o == w;
    case QEvent::Drop:
    case QEvent::DragEnter:
      return estTexte(c);
    default:
      return false;
  }
}

bool Ecran::touche(Control* c, QWidget* w, QKeyEvent* e) {
  const int k = e->key();
  const auto mods = e->modifiers();
  const int shift = etatShift(mods);
  // Tab, Enter and Escape go to the model, which walks the tab order and clicks the focused,
  // default or cancel button exactly as in tests.
  if (estTexte(c) && (c->kind() == ControlKind::TextBox || qobject_cast<QComboBox*>(w)->isEditable()))
    return toucheTexte(c, w, e);
  switch (c->kind()) {
    case ControlKind::ListBox:
    case ControlKind::FileListBox:
    case ControlKind::DirListBox:
    case ControlKind::ComboBox:
      if (toucheListe(c, w, e)) return true;
      break;
    case ControlKind::Grid:
      if (toucheGrille(c, w, e)) return true;
      break;
    default:
      break;
  }
  if (k == Qt::Key_Space && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    // Space presses a button or ticks a box in the model.
    utilisateur([c, shift] { c->userKey(vbKeySpace, shift); });
    return true;
  }
  const QString t = e->text();
  if (caractere(e)) {
    utilisateur([c, t] { c->userType(t); });
    return true;
  }
  if (const int code = codeTouche(k)) {
    utilisateur([c, code, shift] { c->userKey(code, shift); });
    return true;
  }
  return false;
}

namespace {

// A text widget's caret and anchor, to put back after the model had its say on a key Qt moves.
struct Curseur {
  int ancre = 0, position = 0;
};

Curseur curseurDe(QWidget* w) {
  if (QLineEdit* l = ligneDe(w)) {
    if (!l->hasSelectedText()) return {l->cursorPosition(), l->cursorPosition()};
    const int a = l->selectionStart(), z = a + static_cast<int>(l->selectedText().size());
    return {l->cursorPosition() == a ? z : a, l->cursorPosition()};
  }
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return {p->textCursor().anchor(), p->textCursor().position()};
  return {};
}

void remetCurseur(QWidget* w, Curseur c) {
  if (QLineEdit* l = ligneDe(w)) {
    l->setCursorPosition(c.ancre);
    if (c.position != c.ancre) l->cursorForward(true, c.position - c.ancre);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cur = p->textCursor();
    cur.setPosition(c.ancre);
    cur.setPosition(c.position, QTextCursor::KeepAnchor);
    p->setTextCursor(cur);
  }
}

}  // namespace

bool Ecran::toucheTexte(Control* c, QWidget* w, QKeyEvent* e) {
  const int k = e->key();
  const auto mods = e->modifiers();
  const int shift = etatShift(mods);
  // The model may leave the caret where it likes: show its text and selection after each key.
  auto montre = [this, c, w] {
    if (widget(c) == w) synchronise(c, Prop::Text);
  };
  QObject* cible = ligneDe(w) ? static_cast<QObject*>(ligneDe(w)) : static_cast<QObject*>(w);
  if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
    cible->event(e);
    selectionVersModele(c, w);
    return true;
  }
  selectionVersModele(c, w);
  if (e->matches(QKeySequence::Paste)) {
    QString s = QGuiApplication::clipboard()->text();
    const bool multi = c->kind() == ControlKind::TextBox && static_cast<TextBox*>(c)->multiLine();
    if (!multi)
      s = s.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    else
      s.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // Pasting types the text: the model's rules (key press, MaxLength, Locked) apply to each character.
    if (!s.isEmpty()) utilisateur([c, s] { c->userType(s); });
    montre();
    return true;
  }
  if (e->matches(QKeySequence::Cut)) {
    if (QLineEdit* l = ligneDe(w); l && l->hasSelectedText()) QGuiApplication::clipboard()->setText(l->selectedText());
    if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && p->textCursor().hasSelection()) p->copy();
    utilisateur([c] { c->userKey(vbKeyDelete); });
    montre();
    return true;
  }
  if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) return true;
  const QString t = e->text();
  if (caractere(e)) {
    utilisateur([c, t] { c->userType(t); });
    montre();
    return true;
  }
  if (c->kind() == ControlKind::ComboBox && (k == Qt::Key_F4 || (k == Qt::Key_Down && (mods & Qt::AltModifier)))) {
    static_cast<QComboBox*>(w)->showPopup();
    return true;
  }
  const int code = codeTouche(k);
  const bool caret = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End;
  const bool lignes = c->kind() == ControlKind::TextBox &&
                      (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown);
  if ((caret && (mods & (Qt::ShiftModifier | Qt::ControlModifier))) || lignes) {
    // Selecting with Shift, moving by words or lines: the model sees the key, Qt moves the caret.
    const Curseur avant = curseurDe(w);
    utilisateur([c, code, shift] { c->userKey(code, shift); });
    if (widget(c) != w) return true;
    ++synchro_;
    remetCurseur(w, avant);
    --synchro_;
    cible->event(e);
    selectionVersModele(c, w);
    return true;
  }
  if (code) {
    utilisateur([c, code, shift] { c->userKey(code, shift); });
    montre();
  }
  return true;  // keys the model knows nothing of change nothing
}

bool Ecran::toucheListe(Control* c, QWidget* w, QKeyEvent* e) {
  const int k = e->key();
  const auto mods = e->modifiers();
  int courant = -1, nombre = 0;
  switch (c->kind()) {
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
      courant = static_cast<ListControl*>(c)->listIndex();
      nombre = static_cast<ListControl*>(c)->listCount();
      break;
    case ControlKind::FileListBox:
      courant = static_cast<FileListBox*>(c)->listIndex();
      nombre = static_cast<int>(static_cast<FileListBox*>(c)->files().size());
      break;
    case ControlKind::DirListBox: {
      // Enter opens the highlighted folder.
      auto* l = static_cast<QListWidget*>(w);
      if ((k == Qt::Key_Return || k == Qt::Key_Enter) && l->currentRow() >= 0) {
        auto* d = static_cast<DirListBox*>(c);
        const QString nom = l->currentRow() == 0 ? QStringLiteral("..") : l->currentItem()->text().trimmed();
        utilisateur([d, nom] { d->userOpen(nom); });
        return true;
      }
      if (k == Qt::Key_Up || k == Qt::Key_Down) {
        l->setCurrentRow(std::clamp(l->currentRow() + (k == Qt::Key_Down ? 1 : -1), 0, l->count() - 1));
        return true;
      }
      return false;
    }
    default:
      return false;
  }
  if (c->kind() == ControlKind::ComboBox && ((k == Qt::Key_Down && (mods & Qt::AltModifier)) || k == Qt::Key_F4)) {
    static_cast<QComboBox*>(w)->showPopup();
    return true;
  }
  int cible = courant;
  const int page = 8;
  switch (k) {
    case Qt::Key_Up:
      cible = courant - 1;
      break;
    case Qt::Key_Down:
      cible = courant + 1;
      break;
    case Qt::Key_Home:
      cible = 0;
      break;
    case Qt::Key_End:
      cible = nombre - 1;
      break;
    case Qt::Key_PageUp:
      cible = courant - page;
      break;
    case Qt::Key_PageDown:
      cible = courant + page;
      break;
    default:
      return false;
  }
  const int code = codeTouche(k);
  const int shift = etatShift(mods);
  const bool modele = c->kind() != ControlKind::FileListBox && (k == Qt::Key_Up || k == Qt::Key_Down);
  utilisateur([c, code, shift] { c->userKey(code, shift); });
  // The model walks a list with the arrows itself; the other moves are the screen's.
  if (modele || widget(c) != w || nombre == 0) return true;
  cible = std::clamp(cible, 0, nombre - 1);
  if (cible == courant) return true;
  if (c->kind() == ControlKind::FileListBox) {
    auto* fl = static_cast<FileListBox*>(c);
    utilisateur([fl, cible] { fl->userChoose(cible); });
  } else {
    auto* l = static_cast<ListControl*>(c);
    utilisateur([l, cible] { l->userChoose(cible); });
  }
  return true;
}

bool Ecran::toucheGrille(Control* c, QWidget* w, QKeyEvent* e) {
  auto* g = static_cast<Grid*>(c);
  int r = g->row(), k = g->col();
  switch (e->key()) {
    case Qt::Key_Up:
      --r;
      break;
    case Qt::Key_Down:
      ++r;
      break;
    case Qt::Key_Left:
      --k;
      break;
    case Qt::Key_Right:
      ++k;
      break;
    case Qt::Key_PageUp:
      r -= 10;
      break;
    case Qt::Key_PageDown:
      r += 10;
      break;
    case Qt::Key_Home:
      k = g->fixedCols();
      break;
    case Qt::Key_End:
      k = g->cols() - 1;
      break;
    default:
      return false;
  }
  const int code = codeTouche(e->key()), shift = etatShift(e->modifiers());
  utilisateur([g, code, shift] { g->userKey(code, shift); });
  if (widget(c) != w) return true;
  r = std::clamp(r, g->fixedRows(), std::max(g->fixedRows(), g->rows() - 1));
  k = std::clamp(k, g->fixedCols(), std::max(g->fixedCols(), g->cols() - 1));
  if ((r != g->row() || k != g->col()) && r < g->rows() && k < g->cols()) {
    parColonnes_.erase(c);
    utilisateur([g, r, k] { g->userClickCell(r, k); });
  }
  if (auto* t = qobject_cast<QTableWidget*>(widget(c)); t && t->item(g->row(), g->col()))
    t->scrollToItem(t->item(g->row(), g->col()));
  return true;
}

bool Ecran::souris(Control* c, QWidget* w, QMouseEvent* e) {
  auto* vue = qobject_cast<QAbstractItemView*>(w);
  if (!vue) {
    // Buttons and boxes report through their signals; labels, pictures and frames are clicked here.
    switch (c->kind()) {
      case ControlKind::TextBox:
      case ControlKind::ComboBox:
        // The caret and the word selection are Qt's; the double click is the model's event.
        if (e->type() == QEvent::MouseButtonDblClick && e->button() == Qt::LeftButton)
          utilisateur([c] { c->userDblClick(); });
        return false;
      case ControlKind::Label:
      case ControlKind::Image:
      case ControlKind::PictureBox:
      case ControlKind::Frame:
        if (e->button() != Qt::LeftButton) return false;
        if (e->type() == QEvent::MouseButtonRelease && w->rect().contains(e->position().toPoint()))
          utilisateur([c] { c->userClick(); });
        else if (e->type() == QEvent::MouseButtonDblClick)
          utilisateur([c] { c->userDblClick(); });
        return false;
      default:
        return false;
    }
  }
  if (e->type() == QEvent::MouseMove) return e->buttons() != Qt::NoButton;
  if (e->button() != Qt::LeftButton) return true;
  const QModelIndex i = vue->indexAt(e->position().toPoint());
  if (e->type() == QEvent::MouseButtonRelease) return true;
  if (!w->hasFocus() && w->focusPolicy() != Qt::NoFocus && !c->hasFocus()) utilisateur([c] { c->userFocus(); });
  if (widget(c) != w) return true;
  const bool double_ = e->type() == QEvent::MouseButtonDblClick;
  switch (c->kind()) {
    case ControlKind::ListBox: {
      auto* l = static_cast<ListBox*>(c);
      if (!i.isValid()) return true;
      const int row = i.row();
      if (double_) {
        utilisateur([l] { l->userDblClick(); });
      } else if (l->multiSelect() == ListBox::Extended && (e->modifiers() & Qt::ShiftModifier)) {
        const int depuis = std::max(0, l->listIndex());
        utilisateur([l, depuis, row] { l->userSelectRange(depuis, row); });
      } else if (l->multiSelect() != ListBox::None &&
                 ((e->modifiers() & Qt::ControlModifier) || l->multiSelect() == ListBox::Simple)) {
        utilisateur([l, row] { l->userToggle(row); });
      } else {
        utilisateur([l, row] { l->userChoose(row); });
      }
      return true;
    }
    case ControlKind::FileListBox: {
      auto* fl = static_cast<FileListBox*>(c);
      if (!i.isValid()) return true;
      if (double_)
        utilisateur([fl] { fl->userDblClick(); });
      else
        utilisateur([fl, i] { fl->userChoose(i.row()); });
      return true;
    }
    case ControlKind::DirListBox: {
      auto* d = static_cast<DirListBox*>(c);
      if (!i.isValid()) return true;
      auto* l = static_cast<QListWidget*>(w);
      l->setCurrentRow(i.row());
      if (double_) {
        // The first line is the folder itself: opening it goes up.
        const QString nom = i.row() == 0 ? QStringLiteral("..") : l->item(i.row())->text().trimmed();
        utilisateur([d, nom] { d->userOpen(nom); });
      }
      return true;
    }
    case ControlKind::Grid: {
      auto* g = static_cast<Grid*>(c);
      if (!i.isValid()) return true;
      const int r = i.row(), k = i.column();
      if (double_) {
        utilisateur([g] { g->userDblClick(); });
      } else if (r < g->fixedRows() && k >= g->fixedCols()) {
        // A click on the fixed row picks columns (shift extends from the current one).
        const int depuis = (e->modifiers() & Qt::ShiftModifier) ? g->col() : k;
        parColonnes_.insert(c);
        utilisateur([g, depuis, k] { g->userSelectCols(std::min(depuis, k), std::max(depuis, k)); });
      } else if (r >= g->fixedRows() && k >= g->fixedCols()) {
        parColonnes_.erase(c);
        utilisateur([g, r, k] { g->userClickCell(r, k); });
      }
      return true;
    }
    default:
      return false;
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
