#pragma once
// The module variables of the act-entry window that other windows set or read. One object in the
// module: m.etat<EtatSaisie>().
#include <QString>
#include <functional>
#include <optional>

// The comment the zoom window is opened for.
enum class Zoom { Acte, Individu };

struct EtatSaisie {
  // Opens the comment zoom on the act's or the person's comment (set when the windows are registered).
  std::function<void(Zoom, const QString&)> montre_zoom;
  // Opens the check window on its date approach ("Aller à").
  std::function<void()> montre_approche;
};
