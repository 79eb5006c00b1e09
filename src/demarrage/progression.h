#pragma once
// Where a long pass or a check shows its progress and its messages: the program's wait window and
// message boxes, none, or a journal kept by tests. Below every subsystem, so that the checks, the
// printing run and the passes over the base report the same way.
#include <QString>

#include "demarrage/commun.h"

class Application;

namespace demarrage {

class Progression {
 public:
  virtual ~Progression() = default;
  // Opens the wait window with its caption and its message.
  virtual void ouvre(const QString& titre, const QString& message) = 0;
  // Rewrites the wait window's message with a walk's count, shown as given: a walk asks message_voulu()
  // before it composes its count, and always gives its last row's.
  virtual void message(const QString& texte) = 0;
  // Whether a count given now would be shown.
  virtual bool message_voulu() const { return true; }
  // A new step of the pass: its text is shown, and painted, every time.
  virtual void etape(const QString& texte) { message(texte); }
  virtual void ferme() = 0;
  // A message box with the information icon and one OK button.
  virtual void information(const QString& texte) = 0;
};

// The wait window Fmess for the length of a scope (MessageAttente): a count is wanted as the window
// allows (MessageAttente::compte_voulu); what it is given is shown at once.
class ProgressionFenetre : public Progression {
 public:
  explicit ProgressionFenetre(Application& app) : fenetre_(app) {}
  ProgressionFenetre(Application& app, const QString& titre, const QString& message) : fenetre_(app, titre, message) {}
  void ouvre(const QString& titre, const QString& message) override { fenetre_.ouvre(titre, message); }
  void message(const QString& texte) override { fenetre_.message(texte); }
  bool message_voulu() const override { return fenetre_.compte_voulu(); }
  void ferme() override { fenetre_.ferme(); }
  void information(const QString& texte) override;

 private:
  MessageAttente fenetre_;
};

// No window: for a pass run without one (tools, benchmarks).
class ProgressionMuette : public Progression {
 public:
  void ouvre(const QString&, const QString&) override {}
  void message(const QString&) override {}
  bool message_voulu() const override { return false; }
  void ferme() override {}
  void information(const QString&) override {}
};

}  // namespace demarrage
