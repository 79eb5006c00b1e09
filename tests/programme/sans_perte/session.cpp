/*
 * Turns a target, a control and one of its events, into the gesture by which a user would raise
 * that event in a running session. declenche looks the control up, picks the gesture from the
 * event and the kind of control, lets the clock run, then does the work a planted fault left in
 * the session. amene_le_focus is a separate step that moves the focus to the control without
 * raising the target's event on purpose.
 */
#include "programme/sans_perte/session.h"

namespace sans_perte {

void tape(Control& x, const QString& texte) {
  x.userFocus();
  if (auto* t = dynamic_cast<TextBox*>(&x)) {
    t->setSelStart(0);
    t->setSelLength(t->text().size());
  } else if (auto* c = dynamic_cast<ComboBox*>(&x)) {
    c->setSelStart(0);
    c->setSelLength(c->text().size());
  }
  x.userType(texte);
}

// An empty list gives -1, so callers check that there is a file first.
int ligne_choisie(const FileListBox& l) { return static_cast<int>(l.files().size()) - 1; }

void declenche(Session& s, const Cible& c) {
  if (c.fermeture) {
    if (Form* f = s.fenetre()) f->userClose();
    return;
  }
  Control* x = s.controle(c);
  if (!x) return;
  const QString texte = saisie_de(s.fenetre()->name(), c.controle);
  switch (c.evenement) {
    case Event::Click:
      // A list with lines is clicked by choosing one; an empty one gets a plain click.
      if (auto* l = dynamic_cast<ListControl*>(x); l && l->listCount() > 0)
        l->userChoose(0);
      else if (auto* fl = dynamic_cast<FileListBox*>(x); fl && !fl->files().isEmpty())
        fl->userChoose(ligne_choisie(*fl));
      else
        x->userClick();
      break;
    case Event::DblClick:
      if (auto* l = dynamic_cast<ListControl*>(x); l && l->listCount() > 0) l->userChoose(0);
      x->userDblClick();
      break;
    case Event::Change:
    case Event::KeyPress:
      tape(*x, texte);
      break;
    case Event::KeyDown:
    case Event::KeyUp:
      x->userFocus();
      x->userKey(vbKeyReturn);
      break;
    case Event::LostFocus:
      x->userFocus();
      x->userKey(vbKeyTab);
      break;
    case Event::GotFocus:
      x->userFocus();
      break;
    case Event::Timer:
      // One past the interval, so that the timer is due.
      s.b.app.advanceClock(static_cast<Timer*>(x)->interval() + 1);
      break;
    case Event::SelChange:
      if (auto* g = dynamic_cast<Grid*>(x)) g->userClickCell(g->rows() > 1 ? 1 : 0, 0);
      break;
    case Event::DropDown:
      if (auto* cb = dynamic_cast<ComboBox*>(x)) cb->userDropDown();
      break;
  }
  // A wait that ends by its timer ends before the next gesture.
  s.b.app.advanceClock(70000);
  // Emptied before it is called, so that the work runs once.
  if (s.apres) std::exchange(s.apres, nullptr)();
}

void amene_le_focus(Session& s, const Cible& c) {
  if (c.fermeture) return;
  Control* x = s.controle(c);
  if (x && x->canFocus() && x->usable() && !x->hasFocus()) x->userFocus();
}

}  // namespace sans_perte
