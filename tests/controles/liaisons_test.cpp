// The check window binds every event through its table, each handler named after its control.
#include <set>

#include "banc_controles.h"
#include "controles/fapercu.h"

TEST(LiaisonsControles, LaFenetreDeVerificationLieSesEvenementsParSaTable) {
  BancControles b;
  controles::enregistre_fenetres(b.app, b.m);
  std::unique_ptr<Form> f = b.app.makeForm(typeid(Fapercu));
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(f->bindings().empty());
  std::set<std::pair<const Control*, Event>> lies;
  for (const BoundHandler& l : f->bindings()) {
    EXPECT_FALSE(l.targets.empty()) << l.handler.toStdString();
    EXPECT_TRUE(l.fits) << l.handler.toStdString();
    // The comparison ignores case: Btnfermer and its click must give btnfermer_click.
    EXPECT_EQ(l.handler.toLower(), (l.control + QStringLiteral("_") + eventName(l.event)).toLower());
    for (const Control* c : l.targets) lies.insert({c, l.event});
  }
  for (const Control* c : f->controls())
    for (Event e : {Event::Click, Event::DblClick, Event::Change, Event::LostFocus, Event::GotFocus})
      if (Form::hasHandler(*c, e)) {
        // This is the reverse check: a handler attached to a control outside the table is absent
        // from the collected pairs and is named in the failure.
        EXPECT_TRUE(lies.count({c, e})) << c->name().toStdString();
      }
}
