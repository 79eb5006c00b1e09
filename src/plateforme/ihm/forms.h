#pragma once
// Headless model of the original platform's windows: forms, controls, properties in twips
// and events with the semantics the windows rely on. The screen (ecran/) mirrors it.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <variant>
#include <vector>

#include "plateforme/ihm/dialogues.h"
#include "plateforme/ihm/lignes_liste.h"
#include "plateforme/ihm/surface.h"

class Form;
class Application;

// Colours are written as the platform writes them: &H00BBGGRR&.
using Color = quint32;

struct Font {
  QString name = QStringLiteral("MS Sans Serif");
  double size = 8.25;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

enum class Prop {
  Caption,
  Text,
  Visible,
  Enabled,
  Locked,
  Geometry,
  Colors,
  Font,
  Value,
  List,
  ListIndex,
  Selection,
  Focus,
  Grid,
  Path,
  Lines,
  ZOrder,
  ToolTip,
  Other
};

enum class ControlKind {
  Label,
  TextBox,
  CommandButton,
  CheckBox,
  OptionButton,
  ComboBox,
  ListBox,
  Frame,
  PictureBox,
  Image,
  Timer,
  Grid,
  DriveListBox,
  DirListBox,
  FileListBox,
  Menu,
  PrintArea,
  Line
};

// Events a control raises. A form handles each one in its member `Control_Event`
// (`Btnvalider_Click`, `Lieudom_LostFocus`, `Wtimer_Timer`), bound through its binding table.
enum class Event { Click, DblClick, GotFocus, LostFocus, KeyPress, KeyDown, KeyUp, Change, DropDown, Timer, SelChange };
// "Click", "LostFocus" ... as the handler names end.
QString eventName(Event e);
// Whether a control of that kind raises the event.
bool raises(ControlKind kind, Event e);

// Key codes for KeyDown/KeyUp (the platform's vbKey values).
enum : int {
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyReturn = 13,
  vbKeyShift = 16,
  vbKeyControl = 17,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeyDelete = 46,
  vbKeyF1 = 112,
};
// Shift state bits for KeyDown/KeyUp.
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

class Control {
 public:
  Control(Form* form, ControlKind kind, const QString& name, Control* container = nullptr, int index = -1);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  const QString& name() const { return name_; }
  int index() const { return index_; }  // position in a control array, -1 otherwise
  Form* form() const { return form_; }
  Control* container() const { return container_; }
  Application& app() const;

  // Geometry in twips.
  int top() const { return top_; }
  int left() const { return left_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setTop(int v);
  void setLeft(int v);
  void setWidth(int v);
  void setHeight(int v);
  void move(int left, int top, int width, int height);

  bool visible() const { return visible_; }
  bool shown() const;  // visible, with every container visible
  void setVisible(bool v);
  bool enabled() const { return enabled_; }
  bool usable() const;  // shown and enabled, with every container enabled
  void setEnabled(bool v);
  int tabIndex() const { return tabIndex_; }
  void setTabIndex(int v);
  bool tabStop() const { return tabStop_; }
  void setTabStop(bool v) { tabStop_ = v; }
  const QString& toolTipText() const { return toolTip_; }
  void setToolTipText(const QString& s);
  Color foreColor() const { return fore_; }
  Color backColor() const { return back_; }
  void setForeColor(Color c);
  void setBackColor(Color c);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  void setFontBold(bool b);
  int alignment() const { return alignment_; }
  void setAlignment(int a);
  void zOrder(int position = 0);  // 0 brings it in front of its siblings
  int zRank() const { return zRank_; }

  // Moves the focus here (lost-focus of the old control, then got-focus); nothing on a hidden
  // or disabled control, or one that cannot take the focus.
  void setFocus();
  // The same as the Tab key moves it: a text box or combo box that takes the focus so has its
  // whole text selected before its GotFocus runs (typing then replaces it).
  void setFocusByKey();
  virtual bool canFocus() const;
  bool hasFocus() const;

  // Events.
  std::function<void()> Click, DblClick, GotFocus, LostFocus;
  std::function<void(int& keyAscii)> KeyPress;
  std::function<void(int&keyCode, int shift)> KeyDown, KeyUp;

  // What a user does, each as one user action (a unit of work). Used by the screen and by tests.
  virtual void userClick();
  void userDblClick();
  // Types text character by character (key down, key press, insertion, change, key up).
  virtual void userType(const QString& text);
  // Presses a key: key down, then for keys that make a character, key press and insertion, then key up.
  virtual void userKey(int keyCode, int shift = 0);
  void userFocus();

  // The name of one of its events as a handler is named: "Btnvalider_Click", "Tem_Click(5)" in an array.
  QString handlerName(const char* event) const;

  // Runs an event handler when set.
  void raise(const std::function<void()>& h) const {
    if (h) h();
  }

 protected:
  void changed(Prop p);
  // Applies a typed character once key press has run (text boxes and combos; others ignore it).
  virtual void insertChar(QChar c) {}
  // The focus moved here for what the user does with this control; false when the control being left kept it
  // (Form::keepFocus): the user's gesture ends there.
  bool focusForUser() { return takeFocus(false); }

 private:
  // False when the control being left kept the focus.
  bool takeFocus(bool byKey);
  // Tab, Enter and Escape on buttons, Space, arrows, caret keys and Delete; true when the key
  // was used up without a character.
  bool handleNavigation(int code, int shift);
  Form* form_;
  ControlKind kind_;
  QString name_;
  Control* container_;
  int index_;
  int top_ = 0, left_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true, tabStop_ = true;
  int tabIndex_ = 0;
  QString toolTip_;
  Color fore_ = 0x00000000, back_ = 0x00FFFFFF;
  Font font_;
  int alignment_ = 0;
  int zRank_ = 0;
};

class Label : public Control {
 public:
  Label(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::Label, name, container, index) {}
  const QString& caption() const { return caption_; }
  void setCaption(const QString& s);
  bool canFocus() const override { return false; }
  void userClick() override;  // does not move the focus

 private:
  QString caption_;
};

class TextBox : public Control {
 public:
  TextBox(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::TextBox, name, container, index) {}
  const QString& text() const { return text_; }
  // Runs Change at once when the text differs; writing the same text runs nothing.
  void setText(const QString& s);
  bool locked() const { return locked_; }
  void setLocked(bool b);
  int maxLength() const { return maxLength_; }  // 0: no limit; limits typing only
  void setMaxLength(int n) { maxLength_ = n; }
  bool multiLine() const { return multiLine_; }
  void setMultiLine(bool b) { multiLine_ = b; }
  bool scrollBars() const { return scrollBars_; }
  void setScrollBars(bool b) { scrollBars_ = b; }
  int selStart() const { return selStart_; }
  void setSelStart(int n);
  int selLength() const { return selLength_; }
  void setSelLength(int n);
  QString selText() const;
  std::function<void()> Change;
  // A box that holds a value of the model: its text goes there whenever it changes, before Change runs.
  std::function<void(const QString&)> follow;

 protected:
  void insertChar(QChar c) override;

 private:
  QString text_;
  bool locked_ = false, multiLine_ = false, scrollBars_ = false;
  int maxLength_ = 0, selStart_ = 0, selLength_ = 0;
};

class CommandButton : public Control {
 public:
  CommandButton(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::CommandButton, name, container, index) {}
  const QString& caption() const { return caption_; }
  void setCaption(const QString& s);
  bool isDefault() const { return default_; }
  void setDefault(bool b) { default_ = b; }
  bool isCancel() const { return cancel_; }
  void setCancel(bool b) { cancel_ = b; }
  QString picture;  // design decoration only

 private:
  QString caption_;
  bool default_ = false, cancel_ = false;
};

class CheckBox : public Control {
 public:
  CheckBox(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::CheckBox, name, container, index) {}
  const QString& caption() const { return caption_; }
  void setCaption(const QString& s);
  int value() const { return value_; }  // 0 unticked, 1 ticked, 2 greyed
  // Runs Click when the value changes (also on a hidden box).
  void setValue(int v);
  // A box that holds a value of the model: its value goes there whenever it changes, before Click runs.
  std::function<void(int)> follow;
  void userClick() override;  // toggles, then Click

 private:
  QString caption_;
  int value_ = 0;
};

class OptionButton : public Control {
 public:
  OptionButton(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::OptionButton, name, container, index) {}
  const QString& caption() const { return caption_; }
  void setCaption(const QString& s);
  bool value() const { return value_; }
  // True clears the siblings in the same container and runs Click.
  void setValue(bool v);
  void userClick() override;

 private:
  QString caption_;
  bool value_ = false;
};

// What became of a list's lines since a view last took them: each line inserted, removed or
// rewritten, in turn (the row as it was at that step); or the whole list, made anew, or changed too
// much to be followed line by line.
struct ListEdit {
  enum Kind : char { Inserted, Removed, Rewritten };
  Kind kind;
  int row;
};
struct ListEdits {
  bool whole = false;
  std::vector<ListEdit> edits;
};

// Items of a combo or list box, with their item data.
class ListControl : public Control {
 public:
  using Control::Control;
  int listCount() const { return static_cast<int>(items_.size()); }
  QString list(int i) const;
  void setList(int i, const QString& s);
  qint64 itemData(int i) const;
  void setItemData(int i, qint64 d);
  int newIndex() const { return newIndex_; }
  void addItem(const QString& s, int at = -1);  // runs no event
  // The list made of these items, as clearing it and adding each would make it, in one change (the
  // texts moved in when handed over).
  void setItems(std::vector<QString> items);
  void setItems(const QStringList& items);
  void removeItem(int i);
  int listIndex() const { return listIndex_; }
  // Runs Click at once, also when the line is already current; -1 clears the current line (Click
  // only when there was one); past the end selects nothing and raises nothing.
  virtual void setListIndex(int i);
  bool sorted() const { return sorted_; }
  void setSorted(bool b) { sorted_ = b; }
  int topIndex() const { return topIndex_; }
  void setTopIndex(int i);
  // Chooses an item as the user does (Click, and Change when a combo's text changes).
  virtual void userChoose(int i);
  // The changes of the lines since the last call, forgotten once taken: what a view (one) follows.
  // Lines set again as they were are no change.
  ListEdits takeListEdits();

 protected:
  using Item = ListItem;
  ItemList items_;
  ListEdits edits_;
  void noteEdit(ListEdit::Kind k, int row);
  void noteWhole();
  int listIndex_ = -1;
  int newIndex_ = -1;
  int topIndex_ = 0;
  bool sorted_ = false;
  void clearItems();
  void itemsSet();
};

class ComboBox : public ListControl {
 public:
  enum Style { DropdownCombo = 0, SimpleCombo = 1, DropdownList = 2 };
  ComboBox(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : ListControl(f, ControlKind::ComboBox, name, container, index) {}
  int style() const { return style_; }
  void setStyle(int s) { style_ = s; }
  const QString& text() const { return text_; }
  // Runs Change, never Click; a text equal to a line (without regard to case) makes it current.
  void setText(const QString& s);
  bool locked() const { return locked_; }
  void setLocked(bool b);
  int maxLength() const { return maxLength_; }
  void setMaxLength(int n) { maxLength_ = n; }
  int selStart() const { return selStart_; }
  void setSelStart(int n);
  int selLength() const { return selLength_; }
  void setSelLength(int n);
  // Click only: the text follows the line without Change.
  void setListIndex(int i) override;
  // The list only; the text stays.
  void clearList();
  // List and text.
  void clear();
  void userChoose(int i) override;
  // The user opens the list part (DropDown).
  void userDropDown();
  std::function<void()> Change, DropDown;

 protected:
  void insertChar(QChar c) override;

 private:
  void followText();
  QString text_;
  int style_ = DropdownCombo;
  bool locked_ = false;
  int maxLength_ = 0, selStart_ = 0, selLength_ = 0;
};

class ListBox : public ListControl {
 public:
  enum MultiSelect { None = 0, Simple = 1, Extended = 2 };
  ListBox(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : ListControl(f, ControlKind::ListBox, name, container, index) {}
  int multiSelect() const { return multiSelect_; }
  void setMultiSelect(int m) { multiSelect_ = m; }
  QString text() const;  // the current line
  void setListIndex(int i) override;
  bool selected(int i) const;
  // Single selection: as setListIndex. Extended: marks the line only, raising nothing.
  void setSelected(int i, bool s);
  int selCount() const;
  void clear();  // ListIndex -1, text ""
  void userChoose(int i) override;
  // Extended selection as the user makes it: shift click (a range) and ctrl click (one line
  // added or removed); the clicked line becomes the current one.
  void userSelectRange(int from, int to);
  void userToggle(int i);

 private:
  int multiSelect_ = None;
};

class Frame : public Control {
 public:
  Frame(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::Frame, name, container, index) {}
  const QString& caption() const { return caption_; }
  void setCaption(const QString& s);
  bool canFocus() const override { return false; }

 private:
  QString caption_;
};

class PictureBox : public Control {
 public:
  PictureBox(Form* f, const QString& name, Control* container = nullptr, int index = -1,
             ControlKind k = ControlKind::PictureBox)
      : Control(f, k, name, container, index) {}
  QString picture;  // resource name, decoration
  bool canFocus() const override { return false; }
};

class Image : public PictureBox {
 public:
  Image(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : PictureBox(f, name, container, index, ControlKind::Image) {}
};

// A decoration line (thick coloured lines of the menus).
class Line : public Control {
 public:
  Line(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::Line, name, container, index) {}
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, borderWidth = 1;
  bool canFocus() const override { return false; }
};

class Timer : public Control {
 public:
  Timer(Form* f, const QString& name) : Control(f, ControlKind::Timer, name) { setVisible(false); }
  int interval() const { return interval_; }  // ms; 0 never fires
  void setInterval(int ms);
  bool timerEnabled() const { return enabled(); }
  bool canFocus() const override { return false; }
  std::function<void()> TimerEvent;
  qint64 elapsed = 0;  // ms since last tick or (re)start; kept by the application clock
  // One tick as a user action (the screen's QTimer and the test clock call it); nothing when
  // disabled, with interval 0, or on an unloaded form.
  void tick();

 private:
  int interval_ = 0;
};

// The act list grid: rows and columns of text, fixed first row and column, sort on selected columns.
class Grid : public Control {
 public:
  enum Sort {
    SortNone = 0,
    SortGenericAscending = 1,
    SortGenericDescending = 2,
    SortNumericAscending = 3,
    SortNumericDescending = 4,
    SortStringNoCaseAscending = 5,
    SortStringNoCaseDescending = 6,
    SortStringAscending = 7,
    SortStringDescending = 8,
  };
  // One row held in one buffer of UTF-8: the number of cells and each cell's length in bytes (seven
  // bits a byte), then the cells' texts. A list of a whole category of acts costs one small
  // allocation a row, about half what the same texts take as UTF-16 strings.
  class Ligne {
   public:
    Ligne() = default;
    explicit Ligne(const std::vector<QString>& cellules);
    int size() const;
    QString cellule(int c) const;
    void fixe(int c, const QString& s);
    void redimensionne(int n);  // cells added empty, or the last ones dropped

   private:
    std::vector<QString> cellules() const;
    QByteArray octets_;
  };
  Grid(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::Grid, name, container, index) {}
  int rows() const { return rows_; }
  void setRows(int n);
  int cols() const { return cols_; }
  void setCols(int n);
  int fixedRows() const { return fixedRows_; }
  void setFixedRows(int n);
  int fixedCols() const { return fixedCols_; }
  void setFixedCols(int n);
  QString textMatrix(int r, int c) const;
  void setTextMatrix(int r, int c, const QString& s);
  int colWidth(int c) const;
  void setColWidth(int c, int twips);
  void addItem(const QString& tabSeparated, int at = -1);
  // Rows of cells (as many as the grid has columns, or fewer) added at the end at once.
  void addRows(std::vector<Ligne>&& lignes);
  void clear();  // texts emptied, size kept
  int row() const { return row_; }
  void setRow(int r);
  int col() const { return col_; }
  void setCol(int c);
  int rowSel() const { return rowSel_; }
  void setRowSel(int r);
  int colSel() const { return colSel_; }
  void setColSel(int c);
  // Sorts the non-fixed rows on columns col..colSel, stable.
  void setSort(int how);
  // A custom key per cell for sorting (e.g. dates as yyyymmdd); empty uses the text.
  std::function<QString(int row, int col)> sortKey;
  std::function<void()> SelChange;
  void userClickCell(int r, int c);
  void userSelectCols(int c1, int c2);

 private:
  int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
  std::vector<Ligne> cells_ = {Ligne(std::vector<QString>(2)), Ligne(std::vector<QString>(2))};
  std::vector<int> widths_ = {-1, -1};
};

// Drive, folder and file lists over the program folder's file system (one drive).
class DriveListBox : public Control {
 public:
  DriveListBox(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::DriveListBox, name, container, index) {}
  const QString& drive() const { return drive_; }
  void setDrive(const QString& d);  // runs Change
  std::function<void()> Change;

 private:
  QString drive_;
};

class DirListBox : public Control {
 public:
  DirListBox(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::DirListBox, name, container, index) {}
  const QString& path() const { return path_; }
  void setPath(const QString& p);  // runs Change when it differs
  QStringList folders() const;     // sub-folders of path
  void userOpen(const QString& folder);
  std::function<void()> Change;

 private:
  QString path_;
};

class FileListBox : public Control {
 public:
  FileListBox(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::FileListBox, name, container, index) {}
  const QString& path() const { return path_; }
  void setPath(const QString& p);
  const QString& pattern() const { return pattern_; }
  void setPattern(const QString& p);
  void refresh();
  QStringList files() const { return files_; }
  int listIndex() const { return listIndex_; }
  void setListIndex(int i);  // runs Click
  QString fileName() const;
  void userChoose(int i);

 private:
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
  QStringList files_;
  int listIndex_ = -1;
};

class MenuItem : public Control {
 public:
  MenuItem(Form* f, const QString& name, const QString& caption, MenuItem* parent = nullptr)
      : Control(f, ControlKind::Menu, name, parent), caption_(caption) {}
  const QString& caption() const { return caption_; }
  void setCaption(const QString& s);
  bool canFocus() const override { return false; }
  void userClick() override;

 private:
  QString caption_;
};

// Lines printed on a window, one below the other; "the output" of reports shown on screen.
class PrintArea : public Control, public PrintSurface {
 public:
  PrintArea(Form* f, const QString& name, Control* container = nullptr, int index = -1)
      : Control(f, ControlKind::PrintArea, name, container, index) {}
  void print(const QString& item, bool stay = false) override;
  void endLine() override;
  void tab(int n) override;
  double currentX() const override;
  double currentY() const override;
  void setCurrentX(double twips) override;
  void setCurrentY(double twips) override;
  double fontSize() const override { return fontSize_; }
  void setFontSize(double points) override { fontSize_ = points; }
  void setFontBold(bool b) override { bold_ = b; }
  void cls();  // clears the lines
  // Printed lines; the line being printed (after an item printed with `stay`) is the last one.
  const QStringList& lines() const { return lines_; }
  bool fontBold() const { return bold_; }
  bool canFocus() const override { return false; }

 private:
  double lineHeight() const;
  double charWidth() const;
  QStringList lines_;
  int row_ = 0;  // line of the print position
  int col_ = 0;  // character column of the print position
  double fontSize_ = 8.25;
  bool bold_ = false;
};

// The calls an event of a control makes: one of them is set. A handler takes nothing, the key
// (`KeyPress`), the key and shift state (`KeyDown`, `KeyUp`), or, for a control array bound by its
// name, the index of the element.
struct EventHandlers {
  std::function<void()> plain;
  std::function<void(int&)> key;
  std::function<void(int&, int)> keyShift;
  std::function<void(int)> indexed;
};
// The calls of a member function of `owner`.
template <class P>
EventHandlers handlersOf(P& owner, void (P::*m)()) {
  return {[o = &owner, m] { (o->*m)(); }, {}, {}, {}};
}
template <class P>
EventHandlers handlersOf(P& owner, void (P::*m)(int& keyAscii)) {
  return {{}, [o = &owner, m](int& key) { (o->*m)(key); }, {}, {}};
}
template <class P>
EventHandlers handlersOf(P& owner, void (P::*m)(int& keyCode, int shift)) {
  return {{}, {}, [o = &owner, m](int& key, int shift) { (o->*m)(key, shift); }, {}};
}
template <class P>
EventHandlers handlersOf(P& owner, void (P::*m)(int index)) {
  return {{}, {}, {}, [o = &owner, m](int index) { (o->*m)(index); }};
}

// One row of a binding table of F (a form, or a part of a form that owns some of its controls): the
// member function that handles one event of one control, of F itself or of one of its parts (a
// member of F).
template <class F>
struct Binding {
  const char* control;
  Event event;
  std::function<EventHandlers(F&)> handlers;  // the calls, for the instance of F bound
  const char* handler;
};
template <class F>
using BindingTable = std::vector<Binding<F>>;
// The handlers of a member function of F, or of a member function of F's member `part`.
template <class F, class M>
std::function<EventHandlers(F&)> boundTo(M m) {
  return [m](F& f) { return handlersOf<F>(f, m); };
}
template <class F, class P, class M>
std::function<EventHandlers(F&)> boundTo(P F::*part, M m) {
  return [part, m](F& f) { return handlersOf<P>(f.*part, m); };
}
// A row of the table of F: BIND(Fmenu, Btnfermer, Click, Btnfermer_Click); a handler of one of its
// parts: BIND_PART(Fmanip, releveurs, Btnvoir, Click, Btnvoir_Click).
#define BIND(F, control, event, handler) \
  ::Binding<F> { #control, ::Event::event, ::boundTo < F>(&F::handler), #handler }
#define BIND_PART(F, part, control, event, handler) \
  ::Binding<F> { #control, ::Event::event, ::boundTo < F>(&F::part, &decltype(F::part)::handler), #handler }

// What a binding table bound, kept by the form for the tests that walk it.
struct BoundHandler {
  QString control;
  Event event;
  QString handler;
  std::vector<Control*> targets;  // the control, or every element of a control array; empty when absent
  bool fits = false;              // every target raises the event and the handler takes its arguments
};

// A window. Subclasses declare their controls as members (designer style) and set handlers.
class Form {
 public:
  Form(Application& app, const QString& name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& app() const { return app_; }
  const QString& name() const { return name_; }

  const QString& caption() const { return caption_; }
  void setCaption(const QString& s);
  int top() const { return top_; }
  int left() const { return left_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setTop(double v);
  void setLeft(double v);
  void setWidth(double v);
  void setHeight(double v);
  Color backColor() const { return back_; }
  void setBackColor(Color c);

  // Design attributes.
  bool mdiChild = true;
  bool controlBox = true;
  bool minButton = true;
  bool maxButton = true;
  bool isMdiMain = false;

  bool visible() const { return visible_; }
  // Shows the form (loading it first when needed); an already loaded form only comes to the front.
  void Show();
  void Hide();
  // Gives the focus to the window: a shown window comes to the front; nothing on a hidden one.
  void SetFocus();
  // Lets the screen repaint the window now (nothing headless).
  void Refresh();
  // Query unload, unload, timers stopped; the application discards the instance afterwards.
  void Unload();
  bool loaded() const { return loaded_; }

  const std::vector<Control*>& controls() const { return controls_; }
  Control* find(const QString& name, int index = -1) const;
  Control* activeControl() const { return active_; }
  void setActiveControl(Control* c);  // focus bookkeeping only; use Control::setFocus
  // From a LostFocus handler that would not let its control go (a box said why): the control keeps the focus, and
  // what the user did to move it (a click, a choice, a key) goes no further.
  void keepFocus() { focusKept_ = true; }
  // Moves the focus along TabIndex; `byKey`: as the Tab key does (Control::setFocusByKey).
  void focusNext(bool backwards = false, bool byKey = false);
  // Closing from the window's close box (runs query unload with mode 0).
  void userClose();
  // Before the program ends, or the data the window shows is replaced under it: what the window holds
  // and would lose is put where it is kept. False when it could not (a box has said why): the caller
  // stops. Nothing to keep by default.
  virtual bool settle() { return true; }

  // Events.
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  // Modes: 0 the window's close box, 1 code, 4 the main window taking its children. The main
  // window is asked before its children.
  virtual void Form_QueryUnload(int& cancel, int unloadMode) {}
  virtual void Form_Unload(int& cancel) {}
  virtual void Form_Resize() {}
  // Key preview: the form sees keys before its controls.
  bool keyPreview = false;
  virtual void Form_KeyDown(int& keyCode, int shift) {}
  virtual void Form_KeyPress(int& keyAscii) {}

  // The handlers bound by the form's binding table, in table order.
  const std::vector<BoundHandler>& bindings() const { return bindings_; }
  // Whether an event of the control has a handler set.
  static bool hasHandler(const Control& c, Event e);
  // Applies a binding table whose handlers belong to `owner`: the form, or a part of it that binds the
  // controls it owns. Once the controls exist.
  template <class P>
  void bind(P& owner, const BindingTable<P>& table) {
    for (const Binding<P>& b : table)
      attach(QString::fromLatin1(b.control), b.event, QString::fromLatin1(b.handler), b.handlers(owner));
  }

  // Internal: called by the application.
  void doLoad();
  void registerControl(Control* c);

 protected:
  void changed(Prop p);
  // Applies the form's binding table (from its constructor, once its controls exist).
  template <class F>
  void bind(const BindingTable<F>& table) {
    bind(*static_cast<F*>(this), table);
  }

 private:
  friend class Control;
  friend class Application;
  using Handlers = EventHandlers;
  void attach(const QString& control, Event e, const QString& handler, const Handlers& h);
  void ran(std::size_t binding);  // tells the application that a bound handler runs
  std::vector<BoundHandler> bindings_;
  // Query unload (with its mode: 0 close box, 1 code, 4 the main window closing) and unload;
  // false when a handler cancelled.
  bool unload(int mode);
  Application& app_;
  QString name_;
  QString caption_;
  int top_ = 0, left_ = 0, width_ = 4800, height_ = 3600;
  Color back_ = 0x00C0C0C0;
  bool visible_ = false;
  bool loaded_ = false;
  std::vector<Control*> controls_;
  Control* active_ = nullptr;
  bool focusKept_ = false;  // set by the LostFocus running (keepFocus)
};

// The unit of work of one user action as the forms model sees it; the program makes it on the database
// layer. Destroyed without commit, it rolls back.
class ActionUnit {
 public:
  virtual ~ActionUnit() = default;
  virtual void commit() = 0;
  // Before a modal box waits for the user: what is written so far is committed, the work goes on in a
  // new transaction.
  virtual void commitSoFar() = 0;
  // True once commitSoFar() made writes durable: a rollback no longer undoes the whole action.
  virtual bool partlyCommitted() const = 0;
};

// The running program: loaded forms, main window, pointer, timers, dialogs and user actions.
class Application {
 public:
  Application();
  ~Application();

  QString title = QStringLiteral("Lorvane");

  // Forms are created on first use by their factory and discarded when unloaded;
  // `form<F>()` loads F when it is not loaded (reading a control of an unloaded form loads it).
  template <class F>
  void registerForm(std::function<std::unique_ptr<F>()> factory) {
    factories_[typeid(F)] = [factory]() -> std::unique_ptr<Form> { return factory(); };
  }
  template <class F>
  F& form() {
    return static_cast<F&>(formByType(typeid(F)));
  }
  // As form<F>(), a newly made F first taking its input from `entree`, before its Form_Load; an F
  // already loaded keeps the input it was loaded with (it only comes to the front when shown).
  template <class F>
  F& form(const std::function<void(F&)>& entree) {
    return static_cast<F&>(formByType(typeid(F), [&entree](Form& f) { entree(static_cast<F&>(f)); }));
  }
  // A form shown with an input takes it every time it is shown: an F loaded with another input (`autre`
  // says so) is settled and unloaded first, then made anew from `entree`; one loaded with the same input
  // is kept. Null when the loaded one refused to go, or when the new one unloaded itself at its load.
  template <class F>
  F* formFor(const std::function<bool(const F&)>& autre, const std::function<void(F&)>& entree) {
    if (Form* f = loadedByType(typeid(F)); f && autre(static_cast<const F&>(*f)) && !replaceForm(*f)) return nullptr;
    F& f = form<F>(entree);
    return f.loaded() ? &f : nullptr;
  }
  template <class F>
  bool isLoaded() const {
    return loadedByType(typeid(F)) != nullptr;
  }
  // The registered forms, and a new unloaded instance of one (to read its design and bindings).
  std::vector<std::type_index> registeredForms() const;
  std::unique_ptr<Form> makeForm(std::type_index t) const;
  Form& formByType(std::type_index t, const std::function<void(Form&)>& entree = {});
  Form* loadedByType(std::type_index t) const;
  // Loaded forms in load order.
  std::vector<Form*> forms() const;
  // Every loaded form settled (Form::settle), the last loaded first: a form opened from another gives
  // its work back to it before that one settles. False at the first that refuses.
  bool settleForms();
  // Unloads every loaded form but the main window and those of `keep`, the last loaded first.
  void unloadFormsExcept(const std::vector<const Form*>& keep);
  Form* mainWindow() const { return main_; }
  void setMainWindow(Form* f) { main_ = f; }
  // The window in front: the one last shown (brought to the front) of those still visible.
  Form* activeForm() const { return activeForm_; }
  // The visible windows from the back to the front, as they were last brought to the front: a window
  // that closes or hides leaves in front the one that was behind it.
  std::vector<Form*> stacking() const;

  // Services (the module state, the printers ...), by type.
  template <class T>
  void setService(T* s) {
    services_[typeid(T)] = s;
  }
  template <class T>
  T& service() const {
    return *std::any_cast<T*>(services_.at(typeid(T)));
  }
  template <class T>
  bool hasService() const {
    return services_.count(typeid(T)) != 0;
  }

  // Dialog boxes. Every box goes through dialogs(), which commits the running action's writes before
  // the box waits for the user (a box that says a change is done shows once it is committed).
  void setDialogs(DialogService* d) { dialogs_ = d; }
  DialogService& dialogs() const;
  DialogService* dialogService() const { return dialogs_; }  // as set, without the commit
  // MsgBox(text, flags, title): flags combine buttons and icon; returns vbOK, vbYes ...
  int MsgBox(const QString& text, int flags = vbOKOnly, const QString& title = QString());
  // The same box with the running action's writes left uncommitted: the locks its unit holds stay taken while
  // the user reads (a question whose count must stay true until the answer is acted on).
  int MsgBoxHeld(const QString& text, int flags = vbOKOnly, const QString& title = QString());
  // InputBox: "" for cancel as for an empty answer.
  QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaut = QString());
  // The same, telling cancel apart (nullopt).
  std::optional<QString> InputBoxOrCancel(const QString& prompt, const QString& title = QString(),
                                          const QString& defaut = QString());

  // The screen's mouse pointer: 0 default, 1 arrow, 11 hourglass.
  int mousePointer() const { return pointer_; }
  void setMousePointer(int p);
  std::function<void(int)> onMousePointer;  // the screen sets its override cursor here
  void doEvents();
  std::function<void()> onDoEvents;  // the screen repaints here
  // Milliseconds since the screen last handled its events: the running action's start or its last
  // doEvents (-1 outside an action).
  qint64 msSinceEvents() const { return inAction() && events_.isValid() ? events_.elapsed() : -1; }

  // Ends the program at once (the platform's End).
  void end();
  bool ended() const { return ended_; }
  std::function<void()> onEnd;

  // Opens an address in the user's browser; recorded for tests. False when no browser could be
  // started.
  bool openUrl(const QString& url);
  QStringList openedUrls;
  std::function<bool(const QString&)> onOpenUrl;

  // Runs one user action as one unit of work on the open databases: committed when it ends,
  // rolled back when it throws, after which the user is told nothing was changed (the error and the
  // action's name follow as details). `name`: the control and event that started it
  // ("Btnvalider_Click"). An action started inside another is part of it.
  void action(const QString& name, const std::function<void()>& f);
  void action(const std::function<void()>& f) { action(QString(), f); }
  bool inAction() const { return actionDepth_ > 0; }
  // The outermost action running ("" when none).
  const QString& actionName() const { return actionName_; }
  // Makes the unit of work of each outermost action (none when unset); the program wires it to the
  // database layer. The application owns the unit while the action runs.
  std::function<std::unique_ptr<ActionUnit>(const QString& name)> unitsOfWork;
  ActionUnit* unitOfWork() const { return unit_.get(); }

  // Timers: the clock advances by `ms`; each enabled timer with a non-zero interval fires
  // once per interval elapsed.
  void advanceClock(qint64 ms);

  // Each bound handler as it starts to run (the benchmarks' sweep notes what a gesture reaches).
  std::function<void(Form&, const BoundHandler&)> onHandler;

  // Property changes, for the screen.
  std::function<void(Control*, Prop)> onControlChanged;
  std::function<void(Form*, Prop)> onFormChanged;
  std::function<void(Form*)> onFormLoaded, onFormUnloaded, onFormShown;

  // Internal.
  // Settles and unloads `f` so that it can be made anew with another input; false when it refused.
  bool replaceForm(Form& f);
  void formUnloaded(Form* f);
  void formShown(Form* f);
  void collect();  // destroys older unloaded instances once no handler of theirs runs
  // The message shown when a user action fails (its text follows).
  static QString actionFailedText();
  // The same when the action had made writes durable before a box, then failed.
  static QString actionFailedAfterBoxText();

 private:
  friend class Form;
  std::map<std::type_index, std::function<std::unique_ptr<Form>()>> factories_;
  std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> loaded_;
  std::vector<std::unique_ptr<Form>> discarded_;
  std::map<std::type_index, std::any> services_;
  DialogService* dialogs_ = nullptr;
  Form* main_ = nullptr;
  Form* activeForm_ = nullptr;
  std::vector<Form*> stacking_;  // shown windows, back to front
  // A window left the front (hidden or unloaded): the front is the last visible one that was behind it.
  void leavesStacking(Form* f);
  int pointer_ = 0;
  bool ended_ = false;
  int actionDepth_ = 0;
  QElapsedTimer events_;  // since the screen last handled its events
  QString actionName_;
  std::unique_ptr<ActionUnit> unit_;
  std::unique_ptr<DialogService> guard_;  // dialogs() : commits before each box, then the service set
  int holdCollect_ = 0;                   // a load outside any action collects nothing: its caller may hold old forms
};

// The hourglass pointer for the length of a scope; the pointer found is put back when the scope
// ends, on every path.
class Hourglass {
 public:
  explicit Hourglass(Application& app) : app_(app), before_(app.mousePointer()) { app_.setMousePointer(11); }
  ~Hourglass() { app_.setMousePointer(before_); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  Application& app_;
  int before_;
};
