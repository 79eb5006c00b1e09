#pragma once
// Message and input boxes on screen, with the platform's buttons, icons and default title.
#include <QString>
#include <QStringList>
#include <functional>

#include "plateforme/ihm/dialogues.h"

class QInputDialog;
class QWidget;

namespace ecran {

class DialoguesQt : public DialogService {
 public:
  // `titreDefaut` is shown when a box has no title; `avant` runs before each box (pointer, repaint).
  explicit DialoguesQt(QString titreDefaut = QStringLiteral("Lorvane")) : titre_(std::move(titreDefaut)) {}
  int message(const MessageBox& box) override;
  std::optional<QString> input(const InputBox& box) override;
  std::optional<QString> saveFile(const QString& title, const QString& proposition) override;

  void setTitreDefaut(const QString& t) { titre_ = t; }
  std::function<void()> avant;

  // What would show cut of an input box: the box beyond the screen, a part beyond the box, the
  // prompt or a button's caption wider than its room. The box is laid out and shown, then closed.
  QStringList defautsDeMiseEnPage(const InputBox& box) const;

 private:
  QString titre(const QString& t) const { return t.isEmpty() ? titre_ : t; }
  void prepare(QInputDialog& d, const InputBox& box) const;
  QString titre_;
};

// The window boxes belong to: the active one, or the main window.
QWidget* parentDesBoites();
// The text as a box shows it: no line break inside « … » (the spaces there made non-breaking, all of them
// in a quote of a line's worth or less, else those next to the quotes).
QString guillemetsInsecables(const QString& texte);
// The width in pixels a box needs for its title to show whole in its title bar.
int largeurPourTitre(const QString& titre);

}  // namespace ecran
