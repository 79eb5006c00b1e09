// Screen to model: the user's keys, clicks and typing go to the model first; the screen then
// shows what the model made of them.
#include "ecran/ecran.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTableView>
#include <algorithm>

#include "ecran/conversions.h"
#include "ecran/interne.h"

namespace ecran {

namespace {

// A key that types a character: printable text, without Ctrl or Alt (both together are AltGr).
bool caractere(const QKeyEvent* e) {
  // Return, Tab, Backspace and Escape carry text below the space character, and Delete carries
  // 0x7f, so a test for non-empty text alone would take them for typing. A space passes, which is
  // why touche deals with Key_Space before it asks here.
  const QString t = e->text();
  if (t.isEmpty() || t[0] < QLatin1Char(' ') || t[0] == QChar(0x7f)) return false;
  const bool ctrl = e->modifiers() & Qt::ControlModifier, alt = e->modifiers() & Qt::AltModifier;
  // Equal flags mean neither key or both: Ctrl+A gives true against false and is refused, while an
  // AltGr character arrives with both true and is typed.
  return ctrl == alt;
}

// A text widget's caret and anchor, to put back after the model had its say on a key Qt moves.
struct Curseur {
  // ancre is the end that stays put and position the end that moves, so ancre is the larger one
  // when the selection was made leftwards.
  int ancre = 0, position = 0;
};

// QLineEdit tells where its selection starts and where its caret is, but not its anchor, so the
// anchor is taken as the end the caret is not on. With characters 2 to 5 selected and the caret at
// 2, the result is {5, 2}; with the caret at 5 it is {2, 5}. Without a selection both are the
// caret, and a widget that holds no text gives {0, 0}.
Curseur curseurDe(QWidget* w) {
  if (QLineEdit* l = ligneDe(w)) {
    if (!l->hasSelectedText()) return {l->cursorPosition(), l->cursorPosition()};
    const int a = l->selectionStart(), z = a + static_cast<int>(l->selectedText().size());
    return {l->cursorPosition() == a ? z : a, l->cursorPosition()};
  }
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return {p->textCursor().anchor(), p->textCursor().position()};
  return {};
}

// Undoes nothing but the caret: the text must still be the one the positions were read from.
void remetCurseur(QWidget* w, Curseur c) {
  if (QLineEdit* l = ligneDe(w)) {
    l->setCursorPosition(c.ancre);
    // A negative count walks backwards: {5, 2} puts the caret at 5, then goes -3 with marking on,
    // which selects 2 to 5 and leaves the caret at 2 as it was.
    if (c.position != c.ancre) l->cursorForward(true, c.position - c.ancre);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cur = p->textCursor();
    cur.setPosition(c.ancre);
    // The first setPosition drops the anchor together with the caret; KeepAnchor then drags the
    // caret alone.
    cur.setPosition(c.position, QTextCursor::KeepAnchor);
    p->setTextCursor(cur);
  }
}

}  // namespace

// Copies the widget's caret and selection into the model. It runs before the model handles typing,
// since a mouse click moves the caret without telling the model, and again after Qt has moved the
// caret itself. The model gets a start and a length only, so which end the caret is on is lost
// here; toucheTexte keeps that in a Curseur when it matters.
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
  // Both ends are converted against the model's text and the length is taken between the converted
  // ends, never from the widget's own count.
  const int debut = positionModele(t, a), fin = positionModele(t, z);
  // While these two are raised, what the model reports back is the echo of the widget's own caret
  // and not a change to show. synchro_ is a counter, so this may nest inside another
  // synchronisation.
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

// Works in two stages. Window matters (close, activation, shortcut, move, resize) are settled by
// event type first and end there, whatever object they came from; what remains is looked up as a
// control and handed to its handler. Returning true keeps the event from Qt. Before an application
// is attached everything passes through.
bool Ecran::eventFilter(QObject* o, QEvent* e) {
  if (!app_) return false;
  switch (e->type()) {
    case QEvent::Close: {
      auto* w = qobject_cast<QWidget*>(o);
      // Main window, windows of their own and child windows all go through fermeture, which holds
      // the event; returning true keeps Qt's own close handler from running as well.
      if (w && (w == principale_ || w->isWindow() || qobject_cast<QMdiSubWindow*>(w))) {
        fermeture(w, static_cast<QCloseEvent*>(e));
        return true;
      }
      return false;
    }
    case QEvent::WindowActivate: {
      // A window of its own brought to the front by the user.
      if (synchro_) return false;
      // The main window and the child windows are left out: only a form shown in a window of its
      // own is made active by this event.
      for (auto& [f, v] : vues_)
        if (v.fenetre == o && o != principale_ && !qobject_cast<QMdiSubWindow*>(o)) active(v.form);
      return false;
    }
    case QEvent::Shortcut: {
      // A button's mnemonic clicks at once, where Qt would first animate the press for a tenth
      // of a second: the model sees the same focus change and click, with no delay.
      auto* b = qobject_cast<QAbstractButton*>(o);
      // A mnemonic shared by several widgets is ambiguous and must not click any of them, so it is
      // left to Qt, as are disabled buttons and buttons that belong to no control.
      if (!b || !controle(b) || !b->isEnabled() || static_cast<QShortcutEvent*>(e)->isAmbiguous()) return false;
      // The focus moves before the click so that the FocusIn case below, which accepts the
      // shortcut reason, tells the model of it first.
      if (b->focusPolicy() != Qt::NoFocus) b->setFocus(Qt::ShortcutFocusReason);
      b->click();
      return true;
    }
    case QEvent::Move:
    case QEvent::Resize: {
      if (o == mdi_) {
        // The working area changed size: the windows are kept within it again.
        if (e->type() == QEvent::Resize) {
          // Raised because posing the windows sends Move and Resize events back through this
          // filter, where they would otherwise be taken for the user's and reach deplacement.
          ++synchro_;
          for (auto& [f, v] : vues_) {
            if (v.fenetre == principale_ || !v.fenetre || !v.fenetre->isVisible()) continue;
            if (ajusteEchelle(v, true)) {
              // A new scale changes the size in pixels of the same model size, so the place is
              // worked out again and the surface resized before the window is posed.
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
      // Only moves made outside a synchronisation are reported to the model. A top-level widget
      // that stands for a control is not a form's window and is left out.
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
        // Shift+Tab reaches Qt handlers as Key_Backtab, which becomes the backward flag of
        // focusNext. Returning true keeps Qt from moving the focus along its own chain too.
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
      // Only committed text reaches the model, typed over the widget's current selection; text
      // still being composed is swallowed. The widget is checked afterwards because a handler run
      // by the typing may have closed the form.
      if (!im->commitString().isEmpty()) {
        selectionVersModele(c, w);
        const QString s = im->commitString();
        utilisateur([c, s] { c->userType(s); });
        if (widget(c) == w) synchronise(c, Prop::Text);
      }
      return true;
    }
    case QEvent::FocusIn: {
      // Inner parts of a control are ignored, and so is focus given by the screen itself while it
      // follows the model.
      if (o != w || synchro_) return false;
      // Other reasons, such as a window becoming active again or a popup closing, are not the user
      // choosing a control, so the model is not told of them.
      const auto raison = static_cast<QFocusEvent*>(e)->reason();
      if (raison == Qt::MouseFocusReason || raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason ||
          raison == Qt::ShortcutFocusReason) {
        if (!c->hasFocus())
          utilisateur([c] { c->userFocus(); });
        else if (Form* f = c->form())
          focus(f);
        // A GotFocus that closed the window took the box with it.
        if (widget(c) != w) return false;
        if (estTexte(c) && raison != Qt::MouseFocusReason) {
          // Qt selects the whole text of a box reached by the keyboard; the model's selection stands.
          QPointer<QWidget> p = w;
          // A zero delay runs this once Qt has finished with the focus event, and so after its
          // select-all. The widget may be gone or replaced by then, hence the guarded pointer and
          // the second lookup.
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
    // Swallowed for text controls: dropped text would change the widget without passing through
    // the model.
    case QEvent::Drop:
    case QEvent::DragEnter:
      return estTexte(c);
    default:
      return false;
  }
}

// Tries the most specific handler first: text, then list or grid, then Space, typed characters and
// finally key codes. A handler that returns false passes the key on to the next step; false from
// here gives it to Qt.
bool Ecran::touche(Control* c, QWidget* w, QKeyEvent* e) {
  const int k = e->key();
  const auto mods = e->modifiers();
  const int shift = etatShift(mods);
  // Tab, Enter and Escape go to the model, which walks the tab order and clicks the focused,
  // default or cancel button exactly as in tests.
  if (estTexte(c) && (c->kind() == ControlKind::TextBox || qobject_cast<QComboBox*>(w)->isEditable()))
    return toucheTexte(c, w, e);
  // A combo box whose text can be typed has already gone to toucheTexte; the others are walked
  // like a list.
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
  // Zero means the key has no code in the model, and Qt then keeps it. toucheTexte differs: it
  // swallows such keys.
  if (const int code = codeTouche(k)) {
    utilisateur([c, code, shift] { c->userKey(code, shift); });
    return true;
  }
  return false;
}

// Every path returns true, so the text widget never edits on its own. The model changes the text
// and montre copies it back; Qt sees a key only where it is passed on through cible.
bool Ecran::toucheTexte(Control* c, QWidget* w, QKeyEvent* e) {
  const int k = e->key();
  const auto mods = e->modifiers();
  const int shift = etatShift(mods);
  // The model may leave the caret where it likes: show its text and selection after each key.
  auto montre = [this, c, w] {
    if (widget(c) == w) synchronise(c, Prop::Text);
  };
  // Calling event() directly on the editor skips the event filters; sending the key again would
  // bring it straight back here.
  QObject* cible = ligneDe(w) ? static_cast<QObject*>(ligneDe(w)) : static_cast<QObject*>(w);
  // Neither changes the text, so Qt does the work and the model only takes over the resulting
  // selection.
  if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
    cible->event(e);
    selectionVersModele(c, w);
    return true;
  }
  selectionVersModele(c, w);
  if (e->matches(QKeySequence::Paste)) {
    QString s = QGuiApplication::clipboard()->text();
    const bool multi = c->kind() == ControlKind::TextBox && static_cast<TextBox*>(c)->multiLine();
    // A single-line box keeps the first line only: "a", CR, LF, "b" gives "a". A multi-line box
    // keeps each break as one CR, the same text giving "a", CR, "b"; CRs are removed first so that
    // a pair does not count twice.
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
  // Swallowed, since the widget's own undo history would bring back text the model knows nothing
  // of.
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
  // Left, Right, Home and End without Shift or Ctrl are not kept for Qt: they go to the model by
  // their code further down, and montre shows where its caret went.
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

// Works out the target line from the index before the key, lets the model see the key, then
// chooses the target where the model does not move by itself. Keys that do not move in a list
// return false and go on in touche.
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
      // The arrows move only the highlight in the widget; the model hears of a folder when Enter
      // or a double click opens it.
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
  // A page is eight lines whatever the height of the list.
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
  // List and combo boxes move in the model when it gets Up or Down, and choosing the line here as
  // well would repeat the choice. A file list is moved by the screen for every key.
  const bool modele = c->kind() != ControlKind::FileListBox && (k == Qt::Key_Up || k == Qt::Key_Down);
  utilisateur([c, code, shift] { c->userKey(code, shift); });
  // The model walks a list with the arrows itself; the other moves are the screen's.
  if (modele || widget(c) != w || nombre == 0) return true;
  cible = std::clamp(cible, 0, nombre - 1);
  // Already at the end of the list: choosing the same line again would only repeat the model's
  // event.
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

// The target is computed from the cell current before the key. The model gets the key first, and
// the cell is then clicked only if the model is not there already.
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
  // Fixed rows and columns are never a target. The inner max keeps the bounds in order when
  // nothing lies beyond them: with one fixed row and one row in all, r becomes 1, and the test r <
  // rows then refuses the click.
  r = std::clamp(r, g->fixedRows(), std::max(g->fixedRows(), g->rows() - 1));
  k = std::clamp(k, g->fixedCols(), std::max(g->fixedCols(), g->cols() - 1));
  if ((r != g->row() || k != g->col()) && r < g->rows() && k < g->cols()) {
    // Going to a single cell ends a selection of whole columns.
    parColonnes_.erase(c);
    utilisateur([g, r, k] { g->userClickCell(r, k); });
  }
  // The widget is looked up again because the click may have closed the form; the cast then gives
  // null and nothing scrolls.
  if (auto* t = qobject_cast<QTableView*>(widget(c)); t && g->row() < g->rows() && g->col() < g->cols())
    t->scrollTo(t->model()->index(g->row(), g->col()));
  return true;
}

// Item views are driven wholly by the model, so nearly all their mouse events are swallowed and
// Qt's own selection never runs. The other widgets always get false: Qt goes on handling the event
// after the model has been told.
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
        // The click counts on release, and only inside the widget, so dragging off before letting
        // go cancels it. A double click comes as press, release, double click, release, which
        // gives the model a click, a double click and another click.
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
  // Moves with a button held would start Qt's drag selection; plain hovering passes.
  if (e->type() == QEvent::MouseMove) return e->buttons() != Qt::NoButton;
  if (e->button() != Qt::LeftButton) return true;
  const QModelIndex i = vue->indexAt(e->position().toPoint());
  if (e->type() == QEvent::MouseButtonRelease) return true;
  // The model takes the focus before the choice, so its focus events precede the click's. They may
  // close the window, hence the check that follows.
  if (!w->hasFocus() && w->focusPolicy() != Qt::NoFocus && !c->hasFocus()) utilisateur([c] { c->userFocus(); });
  if (widget(c) != w) return true;
  const bool double_ = e->type() == QEvent::MouseButtonDblClick;
  switch (c->kind()) {
    case ControlKind::ListBox: {
      auto* l = static_cast<ListBox*>(c);
      if (!i.isValid()) return true;
      const int row = i.row();
      // No row is passed: the first press of the pair has already chosen it.
      if (double_) {
        utilisateur([l] { l->userDblClick(); });
      } else if (l->multiSelect() == ListBox::Extended && (e->modifiers() & Qt::ShiftModifier)) {
        // Extends from the current line, or from the first when none is current: index 2 and a
        // click on row 6 select 2 to 6.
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
      // A single click only highlights the folder; opening it takes a double click.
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
      // Of the fixed cells only those heading a scrollable column react; a click in a fixed
      // column, corner included, does nothing.
      const int r = i.row(), k = i.column();
      if (double_) {
        utilisateur([g] { g->userDblClick(); });
      } else if (r < g->fixedRows() && k >= g->fixedCols()) {
        // A click on the fixed row picks columns (shift extends from the current one).
        const int depuis = (e->modifiers() & Qt::ShiftModifier) ? g->col() : k;
        parColonnes_.insert(c);
        // The bounds are put in order, since Shift may extend leftwards: from column 5, a click on
        // 2 selects 2 to 5.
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

}  // namespace ecran
