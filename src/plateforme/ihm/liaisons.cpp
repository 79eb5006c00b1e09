// Binding tables: each event of a control goes to one named member of its form.
#include <QDebug>

#include "plateforme/ihm/forms.h"

QString eventName(Event e) {
  switch (e) {
    case Event::Click:
      return QStringLiteral("Click");
    case Event::DblClick:
      return QStringLiteral("DblClick");
    case Event::GotFocus:
      return QStringLiteral("GotFocus");
    case Event::LostFocus:
      return QStringLiteral("LostFocus");
    case Event::KeyPress:
      return QStringLiteral("KeyPress");
    case Event::KeyDown:
      return QStringLiteral("KeyDown");
    case Event::KeyUp:
      return QStringLiteral("KeyUp");
    case Event::Change:
      return QStringLiteral("Change");
    case Event::DropDown:
      return QStringLiteral("DropDown");
    case Event::Timer:
      return QStringLiteral("Timer");
    case Event::SelChange:
      return QStringLiteral("SelChange");
  }
  return QString();
}

// Click and DblClick go by exclusion, so a new kind raises them unless it is named here; the other
// events go by inclusion and stay off until the kind is listed. attach() asks this before it
// touches a slot.
bool raises(ControlKind kind, Event e) {
  const bool focusable = kind == ControlKind::TextBox || kind == ControlKind::CommandButton ||
                         kind == ControlKind::CheckBox || kind == ControlKind::OptionButton ||
                         kind == ControlKind::ComboBox || kind == ControlKind::ListBox || kind == ControlKind::Grid ||
                         kind == ControlKind::DriveListBox || kind == ControlKind::DirListBox ||
                         kind == ControlKind::FileListBox;
  switch (e) {
    case Event::Click:
      return kind != ControlKind::Timer && kind != ControlKind::Line && kind != ControlKind::PrintArea;
    case Event::DblClick:
      return kind != ControlKind::Timer && kind != ControlKind::Line && kind != ControlKind::PrintArea &&
             kind != ControlKind::Menu;
    case Event::GotFocus:
    case Event::LostFocus:
    case Event::KeyPress:
    case Event::KeyDown:
    case Event::KeyUp:
      return focusable;
    case Event::Change:
      return kind == ControlKind::TextBox || kind == ControlKind::ComboBox || kind == ControlKind::DriveListBox ||
             kind == ControlKind::DirListBox;
    case Event::DropDown:
      return kind == ControlKind::ComboBox;
    case Event::Timer:
      return kind == ControlKind::Timer;
    case Event::SelChange:
      return kind == ControlKind::Grid;
  }
  return false;
}

namespace {

// The slot of a plain event (no arguments), null for the key events or one the kind lacks.
std::function<void()>* plainSlot(Control& c, Event e) {
  switch (e) {
    case Event::Click:
      return &c.Click;
    case Event::DblClick:
      return &c.DblClick;
    case Event::GotFocus:
      return &c.GotFocus;
    case Event::LostFocus:
      return &c.LostFocus;
    case Event::Change:
      // Change is a member of each of these classes, not of Control. The casts are unchecked, so
      // kind() must agree with the real class of the object.
      switch (c.kind()) {
        case ControlKind::TextBox:
          return &static_cast<TextBox&>(c).Change;
        case ControlKind::ComboBox:
          return &static_cast<ComboBox&>(c).Change;
        case ControlKind::DriveListBox:
          return &static_cast<DriveListBox&>(c).Change;
        case ControlKind::DirListBox:
          return &static_cast<DirListBox&>(c).Change;
        default:
          return nullptr;
      }
    case Event::DropDown:
      return c.kind() == ControlKind::ComboBox ? &static_cast<ComboBox&>(c).DropDown : nullptr;
    case Event::Timer:
      return c.kind() == ControlKind::Timer ? &static_cast<Timer&>(c).TimerEvent : nullptr;
    case Event::SelChange:
      return c.kind() == ControlKind::Grid ? &static_cast<Grid&>(c).SelChange : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

bool Form::hasHandler(const Control& control, Event e) {
  // plainSlot() hands out a writable pointer and so takes a non-const control; here the slot is
  // only tested for being filled.
  Control& c = const_cast<Control&>(control);
  // The key events carry arguments and have slots of another type, for which plainSlot() gives
  // null; they are tested one by one first.
  if (e == Event::KeyPress) return static_cast<bool>(c.KeyPress);
  if (e == Event::KeyDown) return static_cast<bool>(c.KeyDown);
  if (e == Event::KeyUp) return static_cast<bool>(c.KeyUp);
  std::function<void()>* slot = plainSlot(c, e);
  return slot != nullptr && static_cast<bool>(*slot);
}

// Fills the slot of each target with a lambda that reports through ran() and then calls the
// handler. The form of the handler must match the event: key for KeyPress, keyShift for KeyDown
// and KeyUp, plain or indexed for the others. The outcome is recorded in bindings_ even when
// nothing could be bound.
void Form::attach(const QString& control, Event e, const QString& handler, const Handlers& h) {
  BoundHandler b{control, e, handler, {}, false};
  // The control by its name, or every element of the control array of that name.
  if (Control* c = find(control)) {
    b.targets.push_back(c);
  } else {
    for (Control* k : controls_)
      if (k->index() >= 0 && k->name().compare(control, Qt::CaseInsensitive) == 0) b.targets.push_back(k);
  }
  const bool key = e == Event::KeyPress;
  const bool keyShift = e == Event::KeyDown || e == Event::KeyUp;
  // A name that finds no control counts as a misfit from the start.
  bool fits = !b.targets.empty();
  // Each handler tells the application it runs, then runs.
  const std::size_t k = bindings_.size();
  for (Control* c : b.targets) {
    // A target that lacks the event is skipped, but the loop goes on: the remaining elements of
    // the array are still bound.
    if (!raises(c->kind(), e)) {
      fits = false;
      continue;
    }
    if (key && h.key) {
      // The lambda keeps its own copy of the handler, so `h` need not outlive attach(). `code`
      // goes through by reference, so what the handler writes there reaches whoever raised the
      // key.
      c->KeyPress = [this, k, f = h.key](int& code) {
        ran(k);
        f(code);
      };
    } else if (keyShift && h.keyShift) {
      (e == Event::KeyDown ? c->KeyDown : c->KeyUp) = [this, k, f = h.keyShift](int& code, int shift) {
        ran(k);
        f(code, shift);
      };
    } else if (!key && !keyShift && (h.plain || (h.indexed && c->index() >= 0))) {
      std::function<void()>* slot = plainSlot(*c, e);
      if (slot == nullptr) {
        fits = false;
      } else if (h.plain) {
        *slot = [this, k, f = h.plain] {
          ran(k);
          f();
        };
      } else {
        *slot = [this, k, f = h.indexed, i = c->index()] {
          ran(k);
          f(i);
        };
      }
    } else {
      fits = false;
    }
  }
  // One misfit marks the whole binding, though the targets that did fit keep their slots filled.
  b.fits = fits;
  if (!fits)
    qWarning("%s: %s bound to no %s of %s", qUtf8Printable(name_), qUtf8Printable(handler),
             qUtf8Printable(eventName(e)), qUtf8Printable(control));
  // The binding lands at position k, the size read before the loop, which the lambdas already
  // hold. Nothing may be added to bindings_ between the two, or ran() would report another
  // binding.
  bindings_.push_back(std::move(b));
}

// Runs before the handler's own body, so the application hears of a handler even if that body
// fails.
void Form::ran(std::size_t binding) {
  if (app_.onHandler) app_.onHandler(*this, bindings_[binding]);
}

std::vector<std::type_index> Application::registeredForms() const {
  std::vector<std::type_index> v;
  for (const auto& e : factories_) v.push_back(e.first);
  return v;
}

// A type without a registered factory makes at() throw rather than give a null form.
std::unique_ptr<Form> Application::makeForm(std::type_index t) const { return factories_.at(t)(); }
