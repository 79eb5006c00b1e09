// The screen's frame: it starts, hooks itself to the application and lets go of it, finds the
// widget of a control and the control of a widget, and follows the model's pointer and timers.
// What it draws is in the files beside it: windows (fenetres.cpp), controls (controles.cpp),
// lists and grids (listes.cpp), menus (menus.cpp), the user's keys and clicks (evenements.cpp)
// and the looks that tests and captures take (inspection.cpp).
#include "ecran/ecran.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "ecran/conversions.h"
#include "ecran/dialogues_qt.h"
#include "ecran/interne.h"
#include "plateforme/ihm/navigateur.h"

namespace ecran {

namespace {

class NavigateurQt : public Browser {
 public:
  bool open(const QString& url, const std::function<void()>& failed) override { return ouvreAdresse(url, failed); }
};

Browser& navigateur() {
  static NavigateurQt n;
  return n;
}

}  // namespace

bool ouvreAdresse(const QString& adresse, const std::function<void()>& echec) {
  const QUrl url = QUrl::fromUserInput(adresse);
  const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdg.isEmpty()) return QDesktopServices::openUrl(url);
  // xdg-open says by its exit status whether a browser took the page, and may wait for the browser
  // to end: it is heard when it ends, never waited for.
  auto* p = new QProcess;
  p->setProgram(xdg);
  p->setArguments({url.toString()});
  p->setStandardInputFile(QProcess::nullDevice());
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(p, &QProcess::finished, p, [p, echec](int code, QProcess::ExitStatus etat) {
    p->deleteLater();
    if ((etat != QProcess::NormalExit || code != 0) && echec) echec();
  });
  QObject::connect(p, &QProcess::errorOccurred, p, [p, echec](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;
    p->deleteLater();
    if (echec) echec();
  });
  p->start();
  return true;
}

namespace {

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

}  // namespace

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
  // At the top left of the screen at every size: a window shown without a place of its own is
  // centred by the window system.
  principale_->move(dispo.topLeft());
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
  app.onOpenUrl = [](const QString& url) { return ouvreAdresse(url, {}); };
  app.setService<Browser>(&navigateur());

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

}  // namespace ecran
