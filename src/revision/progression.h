#pragma once
// Where the maintenance passes show their progress and their refusals: the program's wait
// window and message boxes, or a journal kept by tests.
#include <QString>

#include "demarrage/commun.h"

class Application;

namespace revision {

class Progression {
 public:
  virtual ~Progression() = default;
  // Opens the wait window with its caption and its message.
  virtual void ouvre(const QString& titre, const QString& message) = 0;
  // Rewrites the wait window's message (a count: the window may skip some).
  virtual void message(const QString& texte) = 0;
  // Whether a count given now would be shown: a walk composes its count only then, and always at
  // its last row.
  virtual bool message_voulu() const { return true; }
  // A new step of the pass: its text is shown, and painted, every time.
  virtual void etape(const QString& texte) { message(texte); }
  virtual void ferme() = 0;
  // A message box with the information icon and one OK button.
  virtual void information(const QString& texte) = 0;
};

// The wait window Fmess for the length of a scope (demarrage::MessageAttente): its count is rewritten as
// the window allows (MessageAttente::compte_voulu); each step is shown at once.
class ProgressionFenetre : public Progression {
 public:
  explicit ProgressionFenetre(Application& app) : fenetre_(app) {}
  void ouvre(const QString& titre, const QString& message) override { fenetre_.ouvre(titre, message); }
  void message(const QString& texte) override {
    if (fenetre_.compte_voulu()) fenetre_.message(texte);
  }
  bool message_voulu() const override { return fenetre_.compte_voulu(); }
  void etape(const QString& texte) override { fenetre_.message(texte); }
  void ferme() override { fenetre_.ferme(); }
  void information(const QString& texte) override;

 private:
  demarrage::MessageAttente fenetre_;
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

// The wait window's line of a walk over rows: "12 enregistrements traités sur 40 dont 3 modifiés"
// (`milieu` with its blanks).
QString ligne_progression(qint64 faits, const char* milieu, qint64 total, qint64 modifies);
// The same with " Enregistrements parcourus sur ".
QString enregistrements_parcourus(qint64 faits, qint64 total, qint64 modifies);

}  // namespace revision
