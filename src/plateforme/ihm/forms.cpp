// Forms and the application: load, show, unload, focus order, user actions, timers, dialogs.
#include "plateforme/ihm/forms.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// Thrown by end() inside a user action: nothing after End runs, and the action ends normally.
struct EndOfProgram {};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Form

Form::Form(Application& app, const QString& name) : app_(app), name_(name) {}

Form::~Form() = default;

void Form::changed(Prop p) {
  if (app_.onFormChanged) app_.onFormChanged(this, p);
}

void Form::setCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  changed(Prop::Caption);
}

// Windows take fractional and negative positions; the window system rounds them.
void Form::setTop(double v) {
  top_ = static_cast<int>(std::lround(v));
  changed(Prop::Geometry);
}
void Form::setLeft(double v) {
  left_ = static_cast<int>(std::lround(v));
  changed(Prop::Geometry);
}
void Form::setWidth(double v) {
  width_ = static_cast<int>(std::lround(v));
  changed(Prop::Geometry);
  Form_Resize();
}
void Form::setHeight(double v) {
  height_ = static_cast<int>(std::lround(v));
  changed(Prop::Geometry);
  Form_Resize();
}

void Form::setBackColor(Color c) {
  back_ = c;
  changed(Prop::Colors);
}

void Form::registerControl(Control* c) { controls_.push_back(c); }

Control* Form::find(const QString& name, int index) const {
  for (Control* c : controls_)
    if (c->index() == index && c->name().compare(name, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

void Form::setActiveControl(Control* c) { active_ = c; }

void Form::focusNext(bool backwards, bool byKey) {
  std::vector<Control*> order;
  for (Control* c : controls_)
    if (c->tabStop() && c->canFocus()) order.push_back(c);
  if (order.empty()) return;
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->tabIndex() < b->tabIndex(); });
  const auto at = std::find(order.begin(), order.end(), active_);
  const int n = static_cast<int>(order.size());
  int k;
  if (at == order.end()) {
    k = backwards ? n - 1 : 0;
  } else {
    const int i = static_cast<int>(at - order.begin());
    k = backwards ? (i + n - 1) % n : (i + 1) % n;
  }
  if (byKey)
    order[k]->setFocusByKey();
  else
    order[k]->setFocus();
}

void Form::doLoad() {
  loaded_ = true;
  visible_ = false;
  active_ = nullptr;
  if (isMdiMain && app_.main_ == nullptr) app_.main_ = this;
  if (app_.onFormLoaded) app_.onFormLoaded(this);
  Form_Load();
  // A child of the main window shows itself once loaded.
  if (loaded_ && mdiChild && !isMdiMain && !visible_) Show();
}

void Form::Show() {
  if (!loaded_) {
    const std::type_index t(typeid(*this));
    Form* current = app_.loadedByType(t);
    if (current == nullptr && app_.factories_.count(t)) current = &app_.formByType(t);
    if (current != nullptr && current != this) {
      // A discarded instance: the form's name means the loaded (or a newly loaded) one.
      current->Show();
      return;
    }
    if (!loaded_) doLoad();
    if (!loaded_ || visible_) return;  // unloaded by its load, or shown by it already
  }
  const bool wasActive = visible_ && app_.activeForm_ == this;
  if (!visible_) {
    visible_ = true;
    changed(Prop::Visible);
  }
  app_.formShown(this);
  if (!wasActive) {
    // The first control in tab order takes the focus when the window first comes up.
    if (active_ == nullptr) focusNext();
    Form_Activate();
  }
}

void Form::Hide() {
  if (!loaded_ || !visible_) return;
  visible_ = false;
  // The screen, told of the change, brings the window that was behind it to the front.
  app_.leavesStacking(this);
  changed(Prop::Visible);
}

void Form::SetFocus() {
  if (loaded_ && visible_) Show();
}

void Form::Refresh() { app_.doEvents(); }

void Form::Unload() { unload(1); }

bool Form::unload(int mode) {
  if (!loaded_) return true;
  // The main window is asked first, as the platform asks it, then takes its children with it;
  // any of them may refuse.
  int cancel = 0;
  Form_QueryUnload(cancel, mode);
  if (cancel != 0 || !loaded_) return !loaded_;
  if (isMdiMain) {
    for (Form* f : app_.forms())
      if (f != this && !f->unload(4)) return false;
    if (!loaded_) return true;
  }
  cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0 || !loaded_) return !loaded_;
  for (Control* c : controls_)
    if (c->kind() == ControlKind::Timer) c->setEnabled(false);
  loaded_ = false;
  visible_ = false;
  active_ = nullptr;
  app_.formUnloaded(this);
  return true;
}

void Form::userClose() {
  if (!controlBox || !loaded_) return;
  app_.action(name_ + QStringLiteral("_QueryUnload"), [this] { unload(0); });
}

// ---------------------------------------------------------------------------------------------
// Application

namespace {

// The dialog service as handlers and services reach it: the running action's writes are committed
// before a box waits for the user.
class BoxAfterCommit : public DialogService {
 public:
  explicit BoxAfterCommit(const Application& app) : app_(app) {}
  int message(const MessageBox& box) override {
    avant();
    if (!app_.dialogService()) {
      qWarning("MsgBox without a dialog service: %s", qUtf8Printable(box.text));
      return reponseSansChoix(box.buttons);
    }
    return app_.dialogService()->message(box);
  }
  std::optional<QString> input(const InputBox& box) override {
    avant();
    if (!app_.dialogService()) {
      qWarning("InputBox without a dialog service: %s", qUtf8Printable(box.prompt));
      return std::nullopt;
    }
    return app_.dialogService()->input(box);
  }
  std::optional<QString> saveFile(const QString& title, const QString& proposition) override {
    avant();
    if (!app_.dialogService()) return std::nullopt;
    return app_.dialogService()->saveFile(title, proposition);
  }

 private:
  void avant() {
    if (ActionUnit* u = app_.unitOfWork()) u->commitSoFar();
  }
  const Application& app_;
};

}  // namespace

Application::Application() : guard_(std::make_unique<BoxAfterCommit>(*this)) {}

DialogService& Application::dialogs() const { return *guard_; }

Application::~Application() {
  discarded_.clear();
  while (!loaded_.empty()) loaded_.pop_back();
}

Form* Application::loadedByType(std::type_index t) const {
  for (const auto& [type, f] : loaded_)
    if (type == t) return f.get();
  return nullptr;
}

Form& Application::formByType(std::type_index t, const std::function<void(Form&)>& entree) {
  if (Form* f = loadedByType(t)) return *f;
  const auto it = factories_.find(t);
  if (it == factories_.end()) throw std::logic_error(std::string("form not registered: ") + t.name());
  std::unique_ptr<Form> made = it->second();
  Form* f = made.get();
  if (entree) entree(*f);
  loaded_.emplace_back(t, std::move(made));
  auto load = [this, f] {
    try {
      f->doLoad();
    } catch (...) {
      // A load that failed leaves no half-loaded window behind.
      if (f->loaded_) {
        f->loaded_ = false;
        f->visible_ = false;
        formUnloaded(f);
      }
      throw;
    }
  };
  if (inAction()) {
    load();
  } else {
    ++holdCollect_;
    action(f->name() + QStringLiteral("_Load"), load);
    --holdCollect_;
  }
  return *f;
}

std::vector<Form*> Application::forms() const {
  std::vector<Form*> v;
  v.reserve(loaded_.size());
  for (const auto& e : loaded_) v.push_back(e.second.get());
  return v;
}

bool Application::settleForms() {
  const std::vector<Form*> v = forms();
  for (auto it = v.rbegin(); it != v.rend(); ++it)
    if ((*it)->loaded() && !(*it)->settle()) return false;
  return true;
}

void Application::unloadFormsExcept(const std::vector<const Form*>& keep) {
  const std::vector<Form*> v = forms();
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    Form* f = *it;
    if (f == main_ || std::find(keep.begin(), keep.end(), f) != keep.end()) continue;
    if (f->loaded()) f->Unload();
  }
}

bool Application::replaceForm(Form& f) {
  if (!f.settle()) return false;
  f.Unload();
  return !f.loaded();
}

void Application::formUnloaded(Form* f) {
  for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
    if (it->second.get() == f) {
      discarded_.push_back(std::move(it->second));
      loaded_.erase(it);
      break;
    }
  if (main_ == f) main_ = nullptr;
  leavesStacking(f);
  if (onFormUnloaded) onFormUnloaded(f);
}

void Application::leavesStacking(Form* f) {
  std::erase(stacking_, f);
  if (activeForm_ != f) return;
  activeForm_ = nullptr;
  for (auto it = stacking_.rbegin(); it != stacking_.rend() && !activeForm_; ++it)
    if ((*it)->loaded() && (*it)->visible()) activeForm_ = *it;
}

std::vector<Form*> Application::stacking() const {
  std::vector<Form*> r;
  for (Form* f : stacking_)
    if (f->loaded() && f->visible()) r.push_back(f);
  return r;
}

void Application::formShown(Form* f) {
  std::erase(stacking_, f);
  stacking_.push_back(f);
  activeForm_ = f;
  if (onFormShown) onFormShown(f);
}

// An unloaded window is destroyed, with all it holds, once no handler of it runs: once the action
// that unloaded it has ended (a handler goes on with its own window after unloading it), and not
// inside a load made outside any action (its caller may hold the window).
void Application::collect() {
  if (actionDepth_ != 0 || holdCollect_ != 0) return;
  std::vector<std::unique_ptr<Form>> partants;
  partants.swap(discarded_);
}

QString Application::actionFailedText() {
  return QStringLiteral("L'action a échoué ; rien n'a été modifié dans la base.");
}

QString Application::actionFailedAfterBoxText() {
  return QStringLiteral("L'action a échoué ; rien n'a été modifié dans la base depuis le dernier message.");
}

void Application::action(const QString& name, const std::function<void()>& f) {
  if (actionDepth_ > 0) {
    // Nested: part of the outer action, which commits or rolls back the whole.
    ++actionDepth_;
    try {
      f();
    } catch (...) {
      --actionDepth_;
      throw;
    }
    --actionDepth_;
    return;
  }
  bool failed = false;
  QString failure;
  actionDepth_ = 1;
  actionName_ = name;
  events_.start();
  try {
    if (unitsOfWork) unit_ = unitsOfWork(name);
    try {
      f();
    } catch (const EndOfProgram&) {
    }
    actionDepth_ = 0;
    if (unit_) unit_->commit();
  } catch (const std::exception& e) {
    failed = true;
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failed = true;
  }
  actionDepth_ = 0;
  actionName_.clear();
  // Gone before any box: a unit not committed rolls back here.
  const bool partly = unit_ && unit_->partlyCommitted();
  unit_.reset();
  if (failed) {
    QString text = partly ? actionFailedAfterBoxText() : actionFailedText();
    if (!failure.isEmpty()) text += QStringLiteral("\n\n") + failure;
    // The handler's name is the program's, not the user's: it goes to the log alone.
    qWarning("action %s failed: %s", qUtf8Printable(name), qUtf8Printable(failure));
    MsgBox(text, vbOKOnly | vbCritical);
  }
  collect();
}

namespace {

MessageBox boite(const QString& text, int flags, const QString& titre) {
  MessageBox box;
  box.text = text;
  box.buttons = flags & 0x0F;
  box.icon = flags & 0x70;
  box.defaultButton = (flags & vbDefaultButton2) ? 2 : 1;
  box.title = titre;
  return box;
}

}  // namespace

int Application::MsgBox(const QString& text, int flags, const QString& titre) {
  return dialogs().message(boite(text, flags, titre.isEmpty() ? title : titre));
}

int Application::MsgBoxHeld(const QString& text, int flags, const QString& titre) {
  const MessageBox box = boite(text, flags, titre.isEmpty() ? title : titre);
  if (!dialogs_) {
    qWarning("MsgBox without a dialog service: %s", qUtf8Printable(box.text));
    return reponseSansChoix(box.buttons);
  }
  return dialogs_->message(box);
}

std::optional<QString> Application::InputBoxOrCancel(const QString& prompt, const QString& titre,
                                                     const QString& defaut) {
  ::InputBox box;
  box.prompt = prompt;
  box.title = titre.isEmpty() ? title : titre;
  box.defaut = defaut;
  return dialogs().input(box);
}

QString Application::InputBox(const QString& prompt, const QString& titre, const QString& defaut) {
  return InputBoxOrCancel(prompt, titre, defaut).value_or(QString());
}

void Application::setMousePointer(int p) {
  pointer_ = p;
  if (onMousePointer) onMousePointer(p);
}

void Application::doEvents() {
  if (onDoEvents) onDoEvents();
  events_.start();
}

void Application::end() {
  ended_ = true;
  if (onEnd) onEnd();
  if (inAction()) throw EndOfProgram{};
}

bool Application::openUrl(const QString& url) {
  openedUrls << url;
  return !onOpenUrl || onOpenUrl(url);
}

void Application::advanceClock(qint64 ms) {
  qint64 remaining = ms;
  for (;;) {
    // Rescanned after every tick: a handler may stop timers or unload their forms.
    Timer* next = nullptr;
    qint64 due = 0;
    std::vector<Timer*> running;
    for (const auto& e : loaded_)
      for (Control* c : e.second->controls())
        if (c->kind() == ControlKind::Timer) {
          auto* t = static_cast<Timer*>(c);
          if (!t->timerEnabled() || t->interval() <= 0) continue;
          running.push_back(t);
          const qint64 left = std::max<qint64>(0, t->interval() - t->elapsed);
          if (next == nullptr || left < due) {
            next = t;
            due = left;
          }
        }
    if (next == nullptr) return;
    if (due > remaining) {
      for (Timer* t : running) t->elapsed += remaining;
      return;
    }
    for (Timer* t : running) t->elapsed += due;
    remaining -= due;
    next->tick();
  }
}
