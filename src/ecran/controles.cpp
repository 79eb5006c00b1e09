// The controls of a form: the widget each kind is drawn with, and how the model's properties
// show on it (place, colours, caption and font, text, stacking order, focus).
#include "ecran/ecran.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>
#include <functional>

#include "ecran/conversions.h"
#include "ecran/interne.h"
#include "ecran/widgets.h"

namespace ecran {

namespace {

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

}  // namespace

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
      b->setModele(new ModeleListe(cb, b));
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
    case ControlKind::ListBox: {
      auto* l = new ListeVue(parent);
      l->setModel(new ModeleListe(static_cast<ListBox*>(c), l));
      l->setSelectionMode(static_cast<ListBox*>(c)->multiSelect() != ListBox::None
                              ? QAbstractItemView::MultiSelection
                              : QAbstractItemView::SingleSelection);
      l->setEditTriggers(QAbstractItemView::NoEditTriggers);
      l->setUniformItemSizes(true);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      l->setItemDelegate(new ElementVue(l));
      w = l;
      break;
    }
    case ControlKind::DirListBox:
    case ControlKind::FileListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      l->setUniformItemSizes(true);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      l->setItemDelegate(new ElementVue(l));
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
      auto* t = new QTableView(parent);
      t->setModel(new ModeleGrille(static_cast<const Grid*>(c), t));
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
  if (!t.isEmpty() && l->colonnes().empty()) f = reduite(f, tient);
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

}  // namespace ecran
