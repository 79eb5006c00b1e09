// Every registered window binds its events through its table: each row names a control of the
// window and an event that control raises, each handler is bound once and named after its
// control and event, and no event of a control is handled outside the table.
#include <gtest/gtest.h>

#include <QSet>
#include <set>

#include "demarrage/banc.h"
#include "programme/enregistrement.h"

namespace {

const Event kEvenements[] = {Event::Click,    Event::DblClick, Event::GotFocus, Event::LostFocus,
                             Event::KeyPress, Event::KeyDown,  Event::KeyUp,    Event::Change,
                             Event::DropDown, Event::Timer,    Event::SelChange};

}  // namespace

TEST(LiaisonsFenetres, chaque_fenetre_lie_ses_evenements_par_sa_table) {
  Banc b;
  programme::enregistre_fenetres(b.app, b.m);
  const std::vector<std::type_index> types = b.app.registeredForms();
  ASSERT_GE(types.size(), 9u);
  for (const std::type_index& t : types) {
    std::unique_ptr<Form> f = b.app.makeForm(t);
    const std::string fenetre = f->name().toStdString();
    SCOPED_TRACE(fenetre);
    EXPECT_FALSE(f->bindings().empty());
    QSet<QString> vus;
    std::set<std::pair<const Control*, Event>> lies;
    for (const BoundHandler& l : f->bindings()) {
      const std::string h = l.handler.toStdString();
      EXPECT_FALSE(l.targets.empty()) << h << ": no control " << l.control.toStdString();
      EXPECT_TRUE(l.fits) << h;
      EXPECT_FALSE(vus.contains(l.handler.toLower())) << h << " bound twice";
      vus.insert(l.handler.toLower());
      EXPECT_EQ(l.handler.toLower(), (l.control + QStringLiteral("_") + eventName(l.event)).toLower()) << h;
      for (const Control* c : l.targets) lies.insert({c, l.event});
    }
    for (const Control* c : f->controls())
      for (Event e : kEvenements)
        if (Form::hasHandler(*c, e)) {
          EXPECT_TRUE(lies.count({c, e}))
              << c->name().toStdString() << "_" << eventName(e).toStdString() << " handled outside the table";
        }
  }
}
