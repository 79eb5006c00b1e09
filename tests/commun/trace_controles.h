#pragma once
// Journal of the events of test forms: every handler writes one line, "Texte.Change", "Opt1(0).Click" ...
#include <QStringList>

#include "plateforme/ihm/forms.h"

// A control's name, with its index for a member of a control array: "Opt1(0)".
inline QString nomDe(const Control& c) {
  return c.index() >= 0 ? c.name() + QStringLiteral("(%1)").arg(c.index()) : c.name();
}

// Records Click, DblClick, GotFocus, LostFocus and KeyPress of a control under its name.
inline void trace(QStringList& j, Control& c) {
  const QString n = nomDe(c);
  c.Click = [&j, n] { j << n + ".Click"; };
  c.DblClick = [&j, n] { j << n + ".DblClick"; };
  c.GotFocus = [&j, n] { j << n + ".GotFocus"; };
  c.LostFocus = [&j, n] { j << n + ".LostFocus"; };
  c.KeyPress = [&j, n](int& k) { j << n + QStringLiteral(".KeyPress %1").arg(k); };
}
