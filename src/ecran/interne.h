#pragma once
// What the files of the screen share among themselves: a few questions about controls and
// widgets, and how a user's action runs. Not for use outside src/ecran.
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "ecran/ecran.h"

namespace ecran {

// A user's action: the model runs it, then the screen shows the lists, pointer and focus it left.
template <class F>
void Ecran::utilisateur(F&& f) {
  if (!app_) return;
  f();
  rafraichit();
  curseur();
  if (Form* a = app_->activeForm()) focus(a);
}

// Scrolls a form so that a control of it shows whole, or from its top left when larger than the
// view (Qt's own brings only a text box's caret into view).
inline void amene(QScrollArea* d, QWidget* w) {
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
inline bool aLegende(ControlKind k) {
  return k == ControlKind::Label || k == ControlKind::CommandButton || k == ControlKind::CheckBox ||
         k == ControlKind::OptionButton;
}

inline bool estTexte(const Control* c) {
  return c->kind() == ControlKind::TextBox || c->kind() == ControlKind::ComboBox;
}

inline QLineEdit* ligneDe(QWidget* w) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) return l;
  if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->lineEdit();
  return nullptr;
}

// The text of a text box or a combo box.
inline QString texteModele(const Control* c) {
  if (c->kind() == ControlKind::TextBox) return static_cast<const TextBox*>(c)->text();
  if (c->kind() == ControlKind::ComboBox) return static_cast<const ComboBox*>(c)->text();
  return {};
}

}  // namespace ecran
