// Lists, grids, printed lines and selections: the content the model fills row by row is shown
// in batches, once the event that changed it is over.
#include "ecran/ecran.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTextBlock>
#include <algorithm>

#include "ecran/conversions.h"
#include "ecran/interne.h"
#include "ecran/widgets.h"

namespace ecran {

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
      auto* v = static_cast<QListView*>(w);
      const QAbstractItemModel* m = v->model();
      QItemSelectionModel* sm = v->selectionModel();
      const int n = m->rowCount();
      if (n != k->listCount()) return;
      // The selection as ranges: a commune's lines cost no test of the view per line.
      QItemSelection voulue;
      if (k->multiSelect() != ListBox::None) {
        int debut = -1;
        for (int i = 0; i <= n; ++i) {
          const bool s = i < n && k->selected(i);
          if (s && debut < 0) {
            debut = i;
          } else if (!s && debut >= 0) {
            voulue.select(m->index(debut, 0), m->index(i - 1, 0));
            debut = -1;
          }
        }
      } else if (k->listIndex() >= 0 && k->listIndex() < n) {
        voulue.select(m->index(k->listIndex(), 0), m->index(k->listIndex(), 0));
      }
      if (sm->selection() != voulue) sm->select(voulue, QItemSelectionModel::ClearAndSelect);
      if (k->listIndex() >= 0 && k->listIndex() < n) {
        const QModelIndex i = m->index(k->listIndex(), 0);
        if (sm->currentIndex() != i) sm->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        v->scrollTo(i);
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
      static_cast<ModeleListe*>(static_cast<QListView*>(w)->model())->suit();
      selection(c, w);
      return;
    case ControlKind::ComboBox: {
      auto* b = static_cast<QComboBox*>(w);
      const QString t = b->currentText();
      const bool vide = b->count() == 0;
      // Qt makes the first line current in a list filled anew or from empty; the model says which is.
      if (static_cast<ModeleListe*>(b->model())->suit() || (vide && b->count() > 0)) {
        b->setCurrentIndex(-1);
        if (b->isEditable()) b->setEditText(t);
      }
      texte(c, w);
      return;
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
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    QStringList avant;
    for (int i = 0; i < l->count(); ++i) avant << l->item(i)->text();
    if (avant != items) {
      l->clear();
      l->addItems(items);
    }
    selection(c, w);
  }
}

QVariant ModeleListe::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lignes_) return {};
  const int i = ligne(index.row());
  if (i < 0) return {};
  return l_->list(i);
}

int ModeleListe::ligne(int row) const {
  if (!etapes_) return row;
  for (size_t k = suivante_; k < etapes_->size(); ++k) {
    const ListEdit& e = (*etapes_)[k];
    if (e.kind == ListEdit::Inserted && e.row <= row) {
      ++row;
    } else if (e.kind == ListEdit::Removed) {
      if (e.row == row) return -1;
      if (e.row < row) --row;
    }
  }
  return row;
}

ModeleListe::ModeleListe(ListControl* l, QObject* parent) : QAbstractListModel(parent), l_(l) {
  // The lines as they are now; what changed before is in them.
  l_->takeListEdits();
  lignes_ = l_->listCount();
}

bool ModeleListe::suit() {
  const ListEdits e = l_->takeListEdits();
  if (e.whole) {
    beginResetModel();
    lignes_ = l_->listCount();
    endResetModel();
    return true;
  }
  // Each step as the model made it: the rows around it keep their place, selection and scroll.
  etapes_ = &e.edits;
  for (suivante_ = 0; suivante_ < e.edits.size();) {
    const ListEdit& x = e.edits[suivante_];
    switch (x.kind) {
      case ListEdit::Inserted:
        beginInsertRows({}, x.row, x.row);
        ++lignes_;
        ++suivante_;
        endInsertRows();
        break;
      case ListEdit::Removed:
        beginRemoveRows({}, x.row, x.row);
        --lignes_;
        ++suivante_;
        endRemoveRows();
        break;
      case ListEdit::Rewritten:
        ++suivante_;
        emit dataChanged(index(x.row), index(x.row));
        break;
    }
  }
  etapes_ = nullptr;
  return false;
}

QVariant ModeleGrille::data(const QModelIndex& index, int role) const {
  const int i = index.row(), j = index.column();
  if (!index.isValid() || i >= lignes_ || j >= colonnes_ || i >= g_->rows() || j >= g_->cols()) return {};
  const bool fixee = i < g_->fixedRows() || j < g_->fixedCols();
  switch (role) {
    case Qt::DisplayRole:
      return g_->textMatrix(i, j);
    case Qt::BackgroundRole:
      return fixee ? fixe_ : fond_;
    case Qt::ForegroundRole:
      return texte_;
    case roleChoisie:
      // A picked range is highlighted; a single current cell shows by its focus frame only.
      return plage_ && !fixee && i >= r1_ && i <= r2_ && j >= c1_ && j <= c2_;
    default:
      return {};
  }
}

void ModeleGrille::relit(bool parColonnes, const QColor& fixe, const QPalette& palette) {
  fixe_ = fixe;
  fond_ = palette.color(QPalette::Base);
  texte_ = palette.color(QPalette::Text);
  // Columns picked on the fixed row show whole; otherwise the range of cells.
  r1_ = parColonnes ? g_->fixedRows() : std::min(g_->row(), g_->rowSel());
  r2_ = parColonnes ? g_->rows() - 1 : std::max(g_->row(), g_->rowSel());
  c1_ = std::min(g_->col(), g_->colSel());
  c2_ = std::max(g_->col(), g_->colSel());
  plage_ = parColonnes || r1_ != r2_ || c1_ != c2_;
  if (lignes_ != g_->rows() || colonnes_ != g_->cols()) {
    beginResetModel();
    lignes_ = g_->rows();
    colonnes_ = g_->cols();
    endResetModel();
  } else if (lignes_ > 0 && colonnes_ > 0) {
    // The view asks again for the cells it shows, not for every cell.
    emit dataChanged(index(0, 0), index(lignes_ - 1, colonnes_ - 1));
  }
}

void Ecran::grille(Control* c, QWidget* w) {
  auto* g = static_cast<Grid*>(c);
  auto* t = static_cast<QTableView*>(w);
  auto* modele = static_cast<ModeleGrille*>(t->model());
  modele->relit(parColonnes_.count(c) != 0, QGuiApplication::palette().color(QPalette::Button), t->palette());
  for (int j = 0; j < g->cols(); ++j) {
    const int l = g->colWidth(j);
    const int px = pixels(l >= 0 ? l : 975, echelleDe(c));
    if (t->columnWidth(j) != px) t->setColumnWidth(j, px);
  }
  if (g->row() < g->rows() && g->col() < g->cols())
    t->selectionModel()->setCurrentIndex(modele->index(g->row(), g->col()), QItemSelectionModel::NoUpdate);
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

}  // namespace ecran
