// The main window's menu bar, built from the main form's menu items.
#include "ecran/ecran.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "ecran/interne.h"

namespace ecran {

// Both maps are emptied along with the bar, so an action from the old bar no longer leads to a
// menu item.
void Ecran::videMenus() {
  for (auto& [c, a] : actions_)
    if (a) menus_.erase(a.data());
  actions_.clear();
  menus_.clear();
  if (principale_) principale_->menuBar()->clear();
}

void Ecran::construitMenus(Form* f) {
  videMenus();
  QMenuBar* barre = principale_->menuBar();
  // Depth first, in the order of the form's controls: an item that contains others becomes a
  // submenu, represented by its menuAction; a leaf becomes a plain action.
  std::function<void(MenuItem*, QWidget*)> ajoute = [&](MenuItem* m, QWidget* dans) {
    std::vector<MenuItem*> enfants;
    for (Control* c : f->controls())
      if (c->kind() == ControlKind::Menu && c->container() == m) enfants.push_back(static_cast<MenuItem*>(c));
    QAction* a = nullptr;
    if (!enfants.empty()) {
      auto* menu = new QMenu(m->caption(), dans);
      if (auto* b = qobject_cast<QMenuBar*>(dans))
        b->addMenu(menu);
      else
        static_cast<QMenu*>(dans)->addMenu(menu);
      a = menu->menuAction();
      for (MenuItem* e : enfants) ajoute(e, menu);
    } else {
      a = new QAction(m->caption(), dans);
      if (m->caption() == QLatin1String("-")) a->setSeparator(true);
      dans->addAction(a);
      connect(a, &QAction::triggered, this, [this, a] {
        // Looked up at click time: an action no longer registered, or one triggered while synchro_
        // is raised, does nothing.
        auto it = menus_.find(a);
        if (it == menus_.end() || synchro_) return;
        Control* k = it->second;
        utilisateur([k] { k->userClick(); });
      });
    }
    // Registered before menu(m), which would start building the whole bar again if it found no
    // action for the item.
    actions_[m] = a;
    menus_[a] = m;
    menu(m);
  };
  for (Control* c : f->controls())
    if (c->kind() == ControlKind::Menu && !c->container()) ajoute(static_cast<MenuItem*>(c), barre);
}

void Ecran::menu(Control* c) {
  QAction* a = action(c);
  if (!a) {
    // A main-form item without an action rebuilds the whole bar; that pass already applies each
    // item's state, hence the return.
    if (c->form() == formePrincipale_ && principale_) construitMenus(formePrincipale_);
    return;
  }
  auto* m = static_cast<MenuItem*>(c);
  ++synchro_;
  if (!a->isSeparator()) a->setText(m->caption());
  a->setVisible(m->visible());
  a->setEnabled(m->enabled());
  --synchro_;
}

}  // namespace ecran
