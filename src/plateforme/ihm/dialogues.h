#pragma once
// Message and input boxes. The screen shows real boxes; tests script them.
#include <QString>
#include <optional>

// The original platform's constants, so that calls read as the windows were written.
enum : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,  // "Non" on a Yes/No box: for questions whose "Oui" deletes or replaces data
};
enum : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// The answer of a box closed without a choice: Cancel where the box has it, else No, else OK.
inline int reponseSansChoix(int buttons) {
  switch (buttons) {
    case vbOKCancel:
    case vbYesNoCancel:
      return vbCancel;
    case vbYesNo:
      return vbNo;
    default:
      return vbOK;
  }
}

struct MessageBox {
  QString text;
  int buttons = vbOKOnly;  // low bits of the flags
  int icon = 0;            // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
  QString title;
  int defaultButton = 1;  // 1: the first button (OK or Oui), 2: the second (Annuler or Non)
};

struct InputBox {
  QString prompt;
  QString title;
  QString defaut;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Returns vbOK, vbCancel, vbYes or vbNo.
  virtual int message(const MessageBox& box) = 0;
  // nullopt when cancelled.
  virtual std::optional<QString> input(const InputBox& box) = 0;
  // A file to write, proposed under `proposition` (used by the PDF printer).
  virtual std::optional<QString> saveFile(const QString& title, const QString& proposition) = 0;
};
