// Controls of the forms model: properties, focus, keys and the events they raise.
#include <QDebug>
#include <algorithm>

#include "plateforme/ihm/forms.h"

namespace {

// The character a key makes, 0 when it makes none (arrows, function keys, Tab, Delete ...).
int keyAscii(int keyCode, int shift) {
  // Letter key codes are the capitals. CTRL is tested before ALT, so both together still give the
  // control character.
  if (keyCode >= 'A' && keyCode <= 'Z') {
    if (shift & vbCtrlMask) return keyCode - 'A' + 1;  // CTRL+S gives 19
    if (shift & vbAltMask) return 0;
    return (shift & vbShiftMask) ? keyCode : keyCode - 'A' + 'a';
  }
  // SHIFT leaves a digit as it is: the symbol above it depends on the keyboard layout, which is
  // not known here.
  if (keyCode >= '0' && keyCode <= '9') return (shift & (vbCtrlMask | vbAltMask)) ? 0 : keyCode;
  switch (keyCode) {
    case vbKeyBack:
    case vbKeyReturn:
    case vbKeyEscape:
    case vbKeySpace:
      return keyCode;
    default:
      return 0;
  }
}

// The key code that goes with a typed character (the key of an ASCII letter is its capital).
int keyCodeOf(QChar c) {
  const ushort u = c.unicode();
  // Only a to z are mapped; an accented letter or a sign passes with its own character value as
  // the key code.
  if (u >= 'a' && u <= 'z') return u - 'a' + 'A';
  return u;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(Form* form, ControlKind kind, const QString& name, Control* container, int index)
    : form_(form), kind_(kind), name_(name), container_(container), index_(index) {
  // This runs before the derived part of the control is built, so registerControl may store the
  // pointer but must not use it as a Label, TextBox and so on.
  form_->registerControl(this);
}

Application& Control::app() const { return form_->app(); }

// Tells the view, through the application's hook, that a property moved. The setters store the new
// value first, so the hook reads the current state. No event of the forms model is raised here.
void Control::changed(Prop p) {
  Application& a = form_->app();
  if (a.onControlChanged) a.onControlChanged(this, p);
}

void Control::setTop(int v) {
  if (v == top_) return;
  top_ = v;
  changed(Prop::Geometry);
}
void Control::setLeft(int v) {
  if (v == left_) return;
  left_ = v;
  changed(Prop::Geometry);
}
void Control::setWidth(int v) {
  if (v == width_) return;
  width_ = v;
  changed(Prop::Geometry);
}
void Control::setHeight(int v) {
  if (v == height_) return;
  height_ = v;
  changed(Prop::Geometry);
}
// One notice for the four values instead of four; unlike the single setters, it is sent even when
// nothing moved.
void Control::move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  changed(Prop::Geometry);
}

// A control is shown only if each container around it is visible too, so hiding a frame hides its
// content without touching the content's own visible_.
bool Control::shown() const {
  for (const Control* c = this; c; c = c->container_)
    if (!c->visible_) return false;
  return true;
}

bool Control::usable() const {
  for (const Control* c = this; c; c = c->container_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

void Control::setVisible(bool v) {
  if (v == visible_) return;
  // Must be stored before the focus test below, because shown() reads it.
  visible_ = v;
  // A control hidden with the focus (or inside a hidden container) loses it without events.
  if (!v && form_->active_ && !form_->active_->shown()) form_->active_ = nullptr;
  changed(Prop::Visible);
}

void Control::setEnabled(bool v) {
  // Enabling a timer that is already enabled stops here, so its elapsed time is not reset.
  if (v == enabled_) return;
  enabled_ = v;
  if (kind_ == ControlKind::Timer) static_cast<Timer*>(this)->elapsed = 0;  // a restarted timer counts afresh
  // The test is on the focused control, not on this one: disabling a frame also takes the focus
  // from a box inside it, with no LostFocus.
  if (!v && form_->active_ && !form_->active_->usable()) form_->active_ = nullptr;
  changed(Prop::Enabled);
}

void Control::setTabIndex(int v) {
  tabIndex_ = v;
  changed(Prop::Other);
}

void Control::setToolTipText(const QString& s) {
  toolTip_ = s;
  changed(Prop::ToolTip);
}

void Control::setForeColor(Color c) {
  fore_ = c;
  changed(Prop::Colors);
}

void Control::setBackColor(Color c) {
  back_ = c;
  changed(Prop::Colors);
}

void Control::setFont(const Font& f) {
  font_ = f;
  changed(Prop::Font);
}

void Control::setFontBold(bool b) {
  font_.bold = b;
  changed(Prop::Font);
}

void Control::setAlignment(int a) {
  alignment_ = a;
  changed(Prop::Other);
}

void Control::zOrder(int position) {
  // Ranks are compared among controls of the same container only. With siblings at 0, 3 and -2,
  // position 0 gives this one 4 and any other position gives -3. Starting from 0 makes the first
  // ranks 1 and -1.
  int lo = 0, hi = 0;
  for (Control* c : form_->controls_)
    if (c != this && c->container_ == container_) {
      lo = std::min(lo, c->zRank_);
      hi = std::max(hi, c->zRank_);
    }
  zRank_ = position == 0 ? hi + 1 : lo - 1;
  changed(Prop::ZOrder);
}

bool Control::canFocus() const {
  switch (kind_) {
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::PictureBox:
    case ControlKind::Image:
    case ControlKind::Timer:
    case ControlKind::Menu:
    case ControlKind::PrintArea:
    case ControlKind::Line:
      return false;
    default:
      return usable();
  }
}

bool Control::hasFocus() const { return form_->active_ == this; }

void Control::setFocus() { takeFocus(false); }
void Control::setFocusByKey() { takeFocus(true); }

// Moves the focus here, running the old control's LostFocus and then this one's GotFocus. The
// result is false only when that LostFocus kept the focus; a control that cannot take it, or has
// it already, returns true because nobody refused.
bool Control::takeFocus(bool byKey) {
  if (!canFocus() || !usable()) return true;
  Form& f = *form_;
  Control* old = f.active_;
  if (old == this) return true;
  // The focus is in transit while the old control's LostFocus runs: a SetFocus made by that
  // handler wins, and this control then gets nothing.
  f.active_ = nullptr;
  // Cleared just before LostFocus runs, so that only a refusal made by that handler counts.
  f.focusKept_ = false;
  if (old) old->raise(old->LostFocus);
  if (f.focusKept_) {
    f.focusKept_ = false;
    // The focus returns to the old control only if the handler sent it nowhere else and the
    // control can still hold it. It gets a notice for the view but no GotFocus.
    if (f.active_ == nullptr && old->canFocus()) {
      f.active_ = old;
      old->changed(Prop::Focus);
    }
    return false;
  }
  if (f.active_ != nullptr || !canFocus()) return true;  // moved elsewhere, or this one hidden meanwhile
  f.active_ = this;
  // Arriving by key selects the whole text, so typing replaces it; otherwise the caret stays where
  // it was.
  if (byKey) {
    if (kind_ == ControlKind::TextBox) {
      auto* t = static_cast<TextBox*>(this);
      // The start goes first, because setSelStart resets the selection length to 0.
      t->setSelStart(0);
      t->setSelLength(static_cast<int>(t->text().size()));
    } else if (kind_ == ControlKind::ComboBox && static_cast<ComboBox*>(this)->style() != ComboBox::DropdownList) {
      auto* c = static_cast<ComboBox*>(this);
      c->setSelStart(0);
      c->setSelLength(static_cast<int>(c->text().size()));
    }
  }
  changed(Prop::Focus);
  // Raised last, when active_ and the view already agree; a GotFocus handler may therefore move
  // the focus again.
  raise(GotFocus);
  return true;
}

QString Control::handlerName(const char* event) const {
  // Gives "Name_Click", or "Name_Click(2)" for the control of index 2; a negative index means no
  // index is written.
  QString r = name_ + QLatin1Char('_') + QLatin1String(event);
  if (index_ >= 0) r += QLatin1Char('(') + QString::number(index_) + QLatin1Char(')');
  return r;
}

void Control::userClick() {
  // User actions are checked here and then run inside app().action, under the name of the handler
  // they lead to. Setters called by the program do not go through it.
  if (!usable()) return;
  app().action(handlerName("Click"), [this] {
    // The box being left gets its LostFocus before the Click, which it may refuse.
    if (canFocus() && !focusForUser()) return;
    if (usable()) raise(Click);  // unless that LostFocus hid or disabled this control
  });
}

void Control::userDblClick() {
  if (!usable()) return;
  app().action(handlerName("DblClick"), [this] {
    if (canFocus() && !focusForUser()) return;
    raise(DblClick);
  });
}

void Control::userFocus() {
  if (!canFocus()) return;
  // A refusal by the box being left needs no handling here, since nothing follows the focus
  // change.
  app().action(handlerName("GotFocus"), [this] { setFocus(); });
}

void Control::userType(const QString& text) {
  Application& a = app();
  // Kept for its address only: after an action the form may be gone, so this pointer is compared
  // with the open forms and not followed.
  const Form* fenetre = form_;
  bool refusee = false;  // the box being left kept the focus: the rest is not typed either
  for (qsizetype i = 0; i < text.size() && !refusee; ++i) {
    // A key that closed the window ends the typing: this box went with it once its action ended (a
    // window made during that action cannot take the freed place, the closed one was still there).
    if (i > 0) {
      const std::vector<Form*> ouvertes = a.forms();
      if (std::find(ouvertes.begin(), ouvertes.end(), fenetre) == ouvertes.end()) return;
    }
    // Tested again for each character, as the handlers of the previous one may have hidden or
    // disabled the box.
    if (!usable()) return;
    const QChar c = text[i];
    // Each character is an action of its own. refusee is captured by reference and read by the
    // loop condition, so the action has to run before action() returns.
    a.action(handlerName("KeyPress"), [this, c, &refusee] {
      if (!hasFocus() && !focusForUser()) {
        refusee = true;
        return;
      }
      Form& f = *form_;
      int code = keyCodeOf(c);
      // The form sees the key before the control when keyPreview is set, and either may change the
      // code or set it to 0 to stop the next step.
      if (f.keyPreview) f.Form_KeyDown(code, 0);
      if (code != 0 && KeyDown) KeyDown(code, 0);
      int ascii = c.unicode();
      if (f.keyPreview) f.Form_KeyPress(ascii);
      // The handler may replace the character: turning 97 into 65 makes the box receive "A" for a
      // typed "a", and 0 makes it receive nothing.
      if (ascii != 0 && KeyPress) KeyPress(ascii);
      if (ascii != 0) insertChar(QChar(ascii));
      // Worked out afresh, so KeyUp reports the typed key even if KeyDown changed the code.
      int up = keyCodeOf(c);
      if (KeyUp) KeyUp(up, 0);
    });
  }
}

void Control::userKey(int keyCode, int shift) {
  if (!usable()) return;
  app().action(handlerName("KeyDown"), [this, keyCode, shift] {
    // A control that cannot hold the focus still gets the key; one that can must first obtain it.
    if (!hasFocus() && canFocus() && !focusForUser()) return;
    Form& f = *form_;
    int code = keyCode;
    if (f.keyPreview) f.Form_KeyDown(code, shift);
    if (code != 0 && KeyDown) KeyDown(code, shift);
    // A KeyDown handler that sets the code to 0 withholds the key's own action (Tab, Enter on
    // a button, arrows ...); the character still goes through KeyPress, as on the platform.
    if (code != 0 && handleNavigation(code, shift)) {
      // The key may have moved the focus, as Tab does; KeyUp is then not raised on the control
      // that was left.
      if (hasFocus() && KeyUp) {
        int up = keyCode;
        KeyUp(up, shift);
      }
      return;
    }
    // Built from keyCode and not from code, which is how a character survives a KeyDown that set
    // the code to 0.
    int ascii = keyAscii(keyCode, shift);
    if (ascii == 0) {
      int up = keyCode;
      if (KeyUp) KeyUp(up, shift);
      return;
    }
    if (f.keyPreview) f.Form_KeyPress(ascii);
    if (ascii != 0 && KeyPress) KeyPress(ascii);
    // A control character such as 19 for CTRL+S does reach KeyPress, but the boxes insert nothing
    // for it.
    if (ascii != 0) insertChar(QChar(ascii));
    int up = keyCode;
    if (KeyUp) KeyUp(up, shift);
  });
}

// Carries out the keys that act rather than type. True means the key is used up, and userKey then
// skips KeyPress; false lets it go on as a character. The casts rely on kind_ matching the real
// class of the control.
bool Control::handleNavigation(int code, int shift) {
  Form& f = *form_;
  {
    // Tab is taken before all else, so even a multi-line box never receives it as a character.
    if (code == vbKeyTab) {
      f.focusNext(shift & vbShiftMask, true);
      return true;
    }
    const bool multiLineBox = kind_ == ControlKind::TextBox && static_cast<TextBox*>(this)->multiLine();
    // Enter clicks the focused button, else the form's default button; Escape its cancel button.
    if (code == vbKeyReturn || code == vbKeyEscape || (code == vbKeySpace && kind_ == ControlKind::CommandButton)) {
      CommandButton* target = nullptr;
      // Escape on a focused button does not click that button: it looks for the cancel button like
      // anywhere else.
      if (kind_ == ControlKind::CommandButton && code != vbKeyEscape) {
        target = static_cast<CommandButton*>(this);
      } else if (!(code == vbKeyReturn && multiLineBox)) {
        for (Control* c : f.controls_)
          if (c->kind_ == ControlKind::CommandButton && c->usable()) {
            auto* b = static_cast<CommandButton*>(c);
            // The first usable match in the order of controls_ wins. With no match the key is not
            // used up here.
            if ((code == vbKeyReturn && b->isDefault()) || (code == vbKeyEscape && b->isCancel())) {
              target = b;
              break;
            }
          }
      }
      if (target) {
        // Raised directly, without moving the focus: the box being typed in gets no LostFocus
        // before this Click.
        target->raise(target->Click);
        return true;
      }
    }
    if (code == vbKeySpace && kind_ == ControlKind::CheckBox) {
      auto* cb = static_cast<CheckBox*>(this);
      // setValue raises Click itself, so none is raised here.
      cb->setValue(cb->value() == 1 ? 0 : 1);
      return true;
    }
    if (code == vbKeySpace && kind_ == ControlKind::OptionButton) {
      auto* ob = static_cast<OptionButton*>(this);
      if (!ob->value()) ob->setValue(true);
      return true;
    }
    // Arrows move the current line of a list, as a choice of the user.
    if ((code == vbKeyUp || code == vbKeyDown) && (kind_ == ControlKind::ListBox || kind_ == ControlKind::ComboBox)) {
      auto* l = static_cast<ListControl*>(this);
      // With no current line (-1), Down gives 0 and Up gives -2, which the test below drops. At
      // either end the key is used up without moving.
      const int to = l->listIndex() + (code == vbKeyDown ? 1 : -1);
      if (to >= 0 && to < l->listCount()) l->userChoose(to);
      return true;
    }
    if (kind_ == ControlKind::TextBox || kind_ == ControlKind::ComboBox) {
      // Caret movements and Delete: no KeyPress.
      TextBox* t = kind_ == ControlKind::TextBox ? static_cast<TextBox*>(this) : nullptr;
      ComboBox* cbx = kind_ == ControlKind::ComboBox ? static_cast<ComboBox*>(this) : nullptr;
      const int len = t ? t->text().size() : cbx->text().size();
      // Caret moves count from the start of the selection, and the setters then clear it: with
      // characters 2 to 4 selected, Left goes to 1.
      const int pos = t ? t->selStart() : cbx->selStart();
      auto setCaret = [&](int p) {
        if (t)
          t->setSelStart(p);
        else
          cbx->setSelStart(p);
      };
      switch (code) {
        case vbKeyLeft:
          setCaret(std::max(0, pos - 1));
          return true;
        case vbKeyRight:
          setCaret(std::min(len, pos + 1));
          return true;
        case vbKeyHome:
          setCaret(0);
          return true;
        case vbKeyEnd:
          setCaret(len);
          return true;
        case vbKeyDelete: {
          const bool locked = t ? t->locked() : cbx->locked();
          // Still true: the key is used up even though the text may not change.
          if (locked || (cbx && cbx->style() == ComboBox::DropdownList)) return true;
          const QString s = t ? t->text() : cbx->text();
          const int selLen = t ? t->selLength() : cbx->selLength();
          if (pos >= len && selLen == 0) return true;
          QString n = s;
          // With "abcd" and the caret at 1, Delete leaves "acd"; with two characters selected it
          // leaves "ad".
          n.remove(pos, selLen > 0 ? selLen : 1);
          if (t) {
            t->setText(n);
            // setText sent the caret to the end and ran the Change handler. The caret comes back
            // only if that handler left the text alone, since pos may mean nothing in a rewritten
            // one.
            if (t->text() == n) t->setSelStart(pos);
          } else {
            cbx->setText(n);
            if (cbx->text() == n) cbx->setSelStart(pos);
          }
          return true;
        }
        default:
          break;
      }
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Label, buttons, boxes

void Label::setCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  changed(Prop::Caption);
}

void Label::userClick() {
  if (!usable()) return;
  app().action(handlerName("Click"), [this] { raise(Click); });  // a label takes no focus
}

void CommandButton::setCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  changed(Prop::Caption);
}

void CheckBox::setCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  changed(Prop::Caption);
}

void CheckBox::setValue(int v) {
  // Setting the same value raises nothing, which also ends the recursion when a Click handler sets
  // the value again.
  if (v == value_) return;
  value_ = v;
  changed(Prop::Value);
  // follow receives the value before Click, so a handler that reads what follow updates finds it
  // current.
  if (follow) follow(value_);
  raise(Click);
}

void CheckBox::userClick() {
  if (!usable()) return;
  app().action(handlerName("Click"), [this] {
    if (!focusForUser()) return;
    // The Click comes from setValue, once the focus has been granted. Any value other than 1
    // becomes 1.
    setValue(value_ == 1 ? 0 : 1);
  });
}

void OptionButton::setCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  changed(Prop::Caption);
}

void OptionButton::setValue(bool v) {
  // Clearing an option raises no Click and chooses no other, so a group can end with none chosen.
  if (!v) {
    if (value_) {
      value_ = false;
      changed(Prop::Value);
    }
    return;
  }
  // The other options of the same container are cleared first, without Click, so that this one's
  // handler finds a single option chosen.
  for (Control* c : form()->controls())
    if (c != this && c->kind() == ControlKind::OptionButton && c->container() == container()) {
      auto* o = static_cast<OptionButton*>(c);
      if (o->value_) {
        o->value_ = false;
        o->changed(Prop::Value);
      }
    }
  if (!value_) {
    value_ = true;
    changed(Prop::Value);
  }
  // Raised even if the option was already chosen; callers acting for the user test value_
  // beforehand to avoid that.
  raise(Click);
}

void OptionButton::userClick() {
  if (!usable()) return;
  app().action(handlerName("Click"), [this] {
    if (!focusForUser()) return;
    if (!value_) setValue(true);
  });
}

// ---------------------------------------------------------------------------------------------
// Text box

void TextBox::setText(const QString& s) {
  // This test also stops the recursion when a Change handler sets the text it has just been told
  // of.
  if (s == text_) return;
  text_ = s;
  // The caret goes to the end, so that a change handler rewriting the text (capitals) lets
  // the next typed character land after it.
  selStart_ = static_cast<int>(text_.size());
  selLength_ = 0;
  changed(Prop::Text);
  if (follow) follow(text_);
  raise(Change);
}

void TextBox::setLocked(bool b) {
  if (b == locked_) return;
  locked_ = b;
  changed(Prop::Locked);
}

void TextBox::setSelStart(int n) {
  // The start is clamped to the text and the selection dropped, so a program sets the start first
  // and the length after.
  selStart_ = std::clamp(n, 0, static_cast<int>(text_.size()));
  selLength_ = 0;
  changed(Prop::Selection);
}

void TextBox::setSelLength(int n) {
  // In a text of 5 characters with the start at 3, a length of 10 becomes 2.
  selLength_ = std::clamp(n, 0, static_cast<int>(text_.size()) - selStart_);
  changed(Prop::Selection);
}

QString TextBox::selText() const { return text_.mid(selStart_, selLength_); }

namespace {

// The text after typing `c` at the caret; nullopt when nothing is inserted.
std::optional<QString> typed(const QString& text, int selStart, int selLength, int maxLength, bool multiLine, QChar c,
                             int* caret) {
  QString ins;
  if (c.unicode() == vbKeyBack) {
    // Backspace on a selection removes just the selection, not the character before it as well.
    if (selLength > 0) {
      *caret = selStart;
      return QString(text).remove(selStart, selLength);
    }
    if (selStart == 0) return std::nullopt;
    *caret = selStart - 1;
    return QString(text).remove(selStart - 1, 1);
  }
  if (c.unicode() == vbKeyReturn) {
    if (!multiLine) return std::nullopt;
    // A line break is two characters, both for the limit below and for the caret.
    ins = QStringLiteral("\r\n");
  } else if (c.unicode() < 32 || c.unicode() == 127) {
    return std::nullopt;  // control characters are never inserted
  } else {
    ins = QString(c);
  }
  // The selection is about to be replaced, so it does not count: with a limit of 5, "hello" and
  // two characters selected, one more gives 5 - 2 + 1 = 4 and passes. A limit of 0 means none.
  // Backspace returned earlier, so a text over the limit can still be shortened.
  if (maxLength > 0 && text.size() - selLength + ins.size() > maxLength) return std::nullopt;
  *caret = selStart + static_cast<int>(ins.size());
  return QString(text).replace(selStart, selLength, ins);
}

}  // namespace

void TextBox::insertChar(QChar c) {
  if (locked_) return;
  int caret = 0;
  // Does not go through setText, which would send the caret to the end in the middle of typing.
  auto n = typed(text_, selStart_, selLength_, maxLength_, multiLine_, c, &caret);
  // Typing a character over the same selected one changes nothing: no event, and the selection
  // stays.
  if (!n || *n == text_) return;
  text_ = *n;
  selStart_ = caret;
  selLength_ = 0;
  changed(Prop::Text);
  if (follow) follow(text_);
  raise(Change);
}

// ---------------------------------------------------------------------------------------------
// Lists

QString ListControl::list(int i) const {
  // Covers -1 too, so the text of "no current line" is empty.
  if (i < 0 || i >= listCount()) return QString();
  return items_[i].text;
}

void ListControl::setList(int i, const QString& s) {
  if (i < 0 || i >= listCount()) return;
  if (items_[i].text == s) return;
  items_[i].text = s;
  // Recorded before changed(), so that a view taking the edits from the hook finds this one among
  // them.
  noteEdit(ListEdit::Rewritten, i);
  changed(Prop::List);
}

qint64 ListControl::itemData(int i) const {
  if (i < 0 || i >= listCount()) return 0;
  return items_[i].data;
}

void ListControl::setItemData(int i, qint64 d) {
  if (i < 0 || i >= listCount()) return;
  // The view is not told: this number is kept beside the line and is not part of its text.
  items_[i].data = d;
}

void ListControl::addItem(const QString& s, int at) {
  int pos = listCount();
  // An explicit position wins even in a sorted list; a negative or too large one means the sorted
  // place, or the end.
  if (at >= 0 && at <= listCount()) {
    pos = at;
  } else if (sorted_) {
    // Goes past equal lines, so they keep their order of arrival: "b" added to "a", "B", "c" lands
    // at 2.
    pos = 0;
    while (pos < listCount() && QString::compare(items_[pos].text, s, Qt::CaseInsensitive) <= 0) ++pos;
  }
  items_.insert(pos, Item{s, 0, false});
  if (listIndex_ >= pos) ++listIndex_;
  newIndex_ = pos;
  noteEdit(ListEdit::Inserted, pos);
  changed(Prop::List);
}

namespace {
// Whether `lignes` are the texts of `items`, in order.
template <class Lignes>
bool memes_lignes(const ItemList& items, const Lignes& lignes) {
  // The containers count in different types, so both sizes are brought to one type first. Equal
  // sizes also keep the index below in range.
  if (static_cast<qsizetype>(items.size()) != static_cast<qsizetype>(lignes.size())) return false;
  int i = 0;
  for (const QString& s : lignes)
    if (items[i++].text != s) return false;
  return true;
}
}  // namespace

void ListControl::setItems(std::vector<QString> items) {
  if (sorted_) {
    // A sorted list has to place each line itself, so the lines go in one by one through addItem.
    clearItems();
    for (const QString& s : items) addItem(s);
    return;
  }
  // The same lines again: nothing for a view to follow.
  if (!memes_lignes(items_, items)) noteWhole();
  // The lines are rebuilt even when the texts are the same, which resets their data to 0 and their
  // selection to false.
  items_.clear();
  for (QString& s : items) items_.push_back(Item{std::move(s), 0, false});
  itemsSet();
}

void ListControl::setItems(const QStringList& items) {
  if (sorted_) {
    clearItems();
    for (const QString& s : items) addItem(s);
    return;
  }
  if (!memes_lignes(items_, items)) noteWhole();
  // The texts shared with the caller's list, not copied.
  items_.clear();
  for (const QString& s : items) items_.push_back(Item{s, 0, false});
  itemsSet();
}

ListEdits ListControl::takeListEdits() {
  ListEdits e = std::move(edits_);
  // Moving does not reset the whole flag, so the record is replaced by a fresh one; the next call
  // reports only later edits.
  edits_ = {};
  return e;
}

void ListControl::noteEdit(ListEdit::Kind k, int row) {
  // A list filled line by line is taken whole: past this many steps a view starts over for less.
  constexpr size_t kEtapes = 256;
  if (edits_.whole) return;
  // The 257th step turns the record into "whole" and drops the 256 before it; later steps then
  // return at the test above.
  if (edits_.edits.size() >= kEtapes) {
    noteWhole();
    return;
  }
  edits_.edits.push_back({k, row});
}

void ListControl::noteWhole() {
  edits_.whole = true;
  edits_.edits.clear();
  edits_.edits.shrink_to_fit();
}

void ListControl::itemsSet() {
  // No line of the old list stays current, and no Click is raised. For an empty list newIndex_
  // comes out as -1.
  listIndex_ = -1;
  newIndex_ = listCount() - 1;
  topIndex_ = 0;
  changed(Prop::List);
}

void ListControl::removeItem(int i) {
  if (i < 0 || i >= listCount()) return;
  items_.erase(i);
  noteEdit(ListEdit::Removed, i);
  // Removing the current line leaves none, silently. Removing one above it shifts the index: with
  // 4 current, removing 1 gives 3.
  if (listIndex_ == i)
    listIndex_ = -1;
  else if (listIndex_ > i)
    --listIndex_;
  changed(Prop::List);
}

void ListControl::setListIndex(int i) {
  if (i < -1 || i >= listCount()) return;  // past the end: nothing selected, nothing raised
  // Choosing the current line again does raise Click; only -1 on top of -1 is silent.
  if (i == -1 && listIndex_ == -1) return;
  listIndex_ = i;
  changed(Prop::ListIndex);
  raise(Click);
}

void ListControl::setTopIndex(int i) {
  // For an empty list the upper bound would be -1, so max keeps it at 0 and the clamp valid.
  topIndex_ = std::clamp(i, 0, std::max(0, listCount() - 1));
  changed(Prop::ListIndex);
}

void ListControl::userChoose(int i) {
  if (!usable() || i < 0 || i >= listCount()) return;
  app().action(handlerName("Click"), [this, i] {
    if (!focusForUser()) return;
    listIndex_ = i;
    changed(Prop::ListIndex);
    raise(Click);
  });
}

void ListControl::clearItems() {
  // Clearing an empty list gives a view nothing to follow, so the edits already recorded stay.
  if (listCount() > 0) noteWhole();
  items_.clear();
  listIndex_ = -1;
  newIndex_ = -1;
  topIndex_ = 0;
  changed(Prop::List);
}

// Combo box

void ComboBox::setText(const QString& s) {
  if (s == text_) return;
  text_ = s;
  selStart_ = static_cast<int>(text_.size());
  selLength_ = 0;
  // Done before Change, so the handler reads a listIndex that agrees with the new text.
  followText();
  changed(Prop::Text);
  raise(Change);
}

// A text that is one of the lines makes it the current line, silently (no Click); any other
// text leaves no current line.
void ComboBox::followText() {
  const int was = listIndex_;
  // The current line is kept if it still matches, ignoring case, so among lines with the same text
  // the chosen one is not swapped for the first.
  if (listIndex_ < 0 || items_[listIndex_].text.compare(text_, Qt::CaseInsensitive) != 0) {
    listIndex_ = -1;
    for (int i = 0; i < listCount(); ++i)
      if (items_[i].text.compare(text_, Qt::CaseInsensitive) == 0) {
        listIndex_ = i;
        break;
      }
  }
  if (listIndex_ != was) changed(Prop::ListIndex);
}

void ComboBox::setLocked(bool b) {
  if (b == locked_) return;
  locked_ = b;
  changed(Prop::Locked);
}

void ComboBox::setSelStart(int n) {
  selStart_ = std::clamp(n, 0, static_cast<int>(text_.size()));
  selLength_ = 0;
  changed(Prop::Selection);
}

void ComboBox::setSelLength(int n) {
  selLength_ = std::clamp(n, 0, static_cast<int>(text_.size()) - selStart_);
  changed(Prop::Selection);
}

void ComboBox::setListIndex(int i) {
  if (i < -1 || i >= listCount()) return;
  if (i == -1 && listIndex_ == -1) return;
  // Hides the ListControl version, because here the text has to follow the line before Click is
  // raised.
  listIndex_ = i;
  // The text follows the line silently: setting ListIndex raises Click only.
  text_ = i >= 0 ? items_[i].text : QString();
  selStart_ = static_cast<int>(text_.size());
  selLength_ = 0;
  changed(Prop::ListIndex);
  changed(Prop::Text);
  raise(Click);
}

void ComboBox::clearList() {
  clearItems();  // the text stays
}

void ComboBox::clear() {
  // The list goes first, then the text; clearList does only the first half.
  clearItems();
  if (!text_.isEmpty()) {
    text_.clear();
    selStart_ = selLength_ = 0;
    changed(Prop::Text);  // no event: clearing raises nothing
  }
}

void ComboBox::userChoose(int i) {
  if (!usable() || locked_ || i < 0 || i >= listCount()) return;
  app().action(handlerName("Click"), [this, i] {
    if (!focusForUser()) return;
    listIndex_ = i;
    changed(Prop::ListIndex);
    const QString t = items_[i].text;
    // Change first, so that the choice's Click has the last word (it sets the codes).
    if (t != text_) {
      // Choosing a line whose text is already shown skips all this and raises Click alone.
      text_ = t;
      selStart_ = static_cast<int>(text_.size());
      selLength_ = 0;
      changed(Prop::Text);
      raise(Change);
    }
    raise(Click);
  });
}

void ComboBox::userDropDown() {
  if (!usable() || locked_) return;
  app().action(handlerName("DropDown"), [this] {
    if (!focusForUser()) return;
    raise(DropDown);
  });
}

void ComboBox::insertChar(QChar c) {
  if (locked_) return;
  if (style_ == DropdownList) {
    // A list-only combo: a letter chooses the next line that starts with it.
    if (c.unicode() < 32 || listCount() == 0) return;
    for (int k = 1; k <= listCount(); ++k) {
      const int i = (listIndex_ + k + listCount()) % listCount();
      if (items_[i].text.startsWith(c, Qt::CaseInsensitive)) {
        listIndex_ = i;
        changed(Prop::ListIndex);
        if (text_ != items_[i].text) {
          text_ = items_[i].text;
          changed(Prop::Text);
          raise(Change);
        }
        raise(Click);
        // Leaves at once: the handlers may have changed the list, so the loop must not go on over
        // it.
        return;
      }
    }
    return;
  }
  int caret = 0;
  // A combo is never multi-line, so Enter inserts nothing.
  auto n = typed(text_, selStart_, selLength_, maxLength_, false, c, &caret);
  if (!n || *n == text_) return;
  text_ = *n;
  selStart_ = caret;
  selLength_ = 0;
  followText();
  changed(Prop::Text);
  raise(Change);
}

// List box

QString ListBox::text() const { return list(listIndex_); }

void ListBox::setListIndex(int i) {
  if (i < -1 || i >= listCount()) return;
  if (i == -1 && listIndex_ == -1) return;
  // In a single-selection list the selection is the current line; an extended one keeps
  // the two apart.
  if (multiSelect_ == None)
    for (int k = 0; k < listCount(); ++k) items_[k].selected = (k == i);
  // The selection flags are set above because this call raises Click, whose handler may read them.
  ListControl::setListIndex(i);
}

bool ListBox::selected(int i) const { return i >= 0 && i < listCount() && items_[i].selected; }

void ListBox::setSelected(int i, bool s) {
  if (i < 0 || i >= listCount()) return;
  // In a single-selection list selecting means moving the current line, with its Click.
  // Deselecting the current line leaves none; deselecting another does nothing.
  if (multiSelect_ == None) {
    if (s)
      setListIndex(i);
    else if (i == listIndex_)
      setListIndex(-1);
    return;
  }
  if (items_[i].selected == s) return;
  // In an extended list only the flag changes: the current line stays and no Click is raised.
  items_[i].selected = s;
  changed(Prop::Selection);
}

int ListBox::selCount() const { return items_.count_selected(); }

void ListBox::clear() { clearItems(); }

void ListBox::userChoose(int i) {
  if (!usable() || i < 0 || i >= listCount()) return;
  app().action(handlerName("Click"), [this, i] {
    if (!focusForUser()) return;
    // A plain choice deselects every other line, in an extended list too.
    for (int k = 0; k < listCount(); ++k) items_[k].selected = (k == i);
    listIndex_ = i;
    changed(Prop::Selection);
    changed(Prop::ListIndex);
    raise(Click);
  });
}

void ListBox::userSelectRange(int from, int to) {
  if (!usable() || from < 0 || to < 0 || from >= listCount() || to >= listCount()) return;
  app().action(handlerName("Click"), [this, from, to] {
    if (!focusForUser()) return;
    if (multiSelect_ == None) {
      for (int k = 0; k < listCount(); ++k) items_[k].selected = (k == to);
    } else {
      const int lo = std::min(from, to), hi = std::max(from, to);
      for (int k = 0; k < listCount(); ++k) items_[k].selected = (k >= lo && k <= hi);
    }
    listIndex_ = to;
    changed(Prop::Selection);
    changed(Prop::ListIndex);
    raise(Click);
  });
}

void ListBox::userToggle(int i) {
  if (!usable() || i < 0 || i >= listCount()) return;
  if (multiSelect_ == None) {
    // Without multiple selection there is nothing to toggle: the line is chosen, and doing it
    // again does not deselect it.
    userChoose(i);
    return;
  }
  app().action(handlerName("Click"), [this, i] {
    if (!focusForUser()) return;
    items_[i].selected = !items_[i].selected;
    // The line becomes current even when this has just deselected it, so current and selected may
    // differ.
    listIndex_ = i;
    changed(Prop::Selection);
    changed(Prop::ListIndex);
    raise(Click);
  });
}

// ---------------------------------------------------------------------------------------------
// Frame, timer, menu

void Frame::setCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  changed(Prop::Caption);
}

void Timer::setInterval(int ms) {
  // A negative interval becomes 0, with which tick() does nothing.
  interval_ = std::max(0, ms);
  elapsed = 0;
  changed(Prop::Other);
}

void Timer::tick() {
  if (!timerEnabled() || interval_ <= 0 || !form()->loaded()) return;
  // Reset before the event runs, so the next interval is not counted from an old value.
  elapsed = 0;
  app().action(handlerName("Timer"), [this] { raise(TimerEvent); });
}

void MenuItem::setCaption(const QString& s) {
  if (s == caption_) return;
  caption_ = s;
  changed(Prop::Caption);
}

void MenuItem::userClick() {
  if (!usable()) return;
  // A menu takes no focus, so the control being used keeps it and gets no LostFocus before this
  // Click.
  app().action(handlerName("Click"), [this] { raise(Click); });
}
