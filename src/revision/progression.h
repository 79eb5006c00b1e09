#pragma once
// Where the maintenance passes show their progress and their refusals: the program's wait
// window and message boxes, or a journal kept by tests.
#include <QElapsedTimer>
#include <QString>

class Application;

namespace revision {

class Progression {
 public:
  virtual ~Progression() = default;
  // Opens the wait window with its caption and its message.
  virtual void ouvre(const QString& titre, const QString& message) = 0;
  // Rewrites the wait window's message.
  virtual void message(const QString& texte) = 0;
  virtual void ferme() = 0;
  // A message box with the information icon and one OK button.
  virtual void information(const QString& texte) = 0;
};

// The wait window Fmess: its message is rewritten, and the screen repaints, at most every tenth
// of a second, so that a pass over a million rows is not slowed by its own progress.
class ProgressionFenetre : public Progression {
 public:
  explicit ProgressionFenetre(Application& app) : app_(app) {}
  // The wait window goes with it, whatever ended the pass.
  ~ProgressionFenetre() override;
  ProgressionFenetre(const ProgressionFenetre&) = delete;
  ProgressionFenetre& operator=(const ProgressionFenetre&) = delete;
  void ouvre(const QString& titre, const QString& message) override;
  void message(const QString& texte) override;
  void ferme() override;
  void information(const QString& texte) override;

 private:
  Application& app_;
  QElapsedTimer depuis_;
  bool ouverte_ = false;
};

// The wait window's line of a walk over rows: "12 enregistrements traités sur 40 dont 3 modifiés"
// (`milieu` with its blanks).
QString ligne_progression(qint64 faits, const char* milieu, qint64 total, qint64 modifies);
// The same with " Enregistrements parcourus sur ".
QString enregistrements_parcourus(qint64 faits, qint64 total, qint64 modifies);

}  // namespace revision
