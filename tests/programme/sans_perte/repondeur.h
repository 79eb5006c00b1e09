#pragma once
// The user: "Non" (or Annuler, or an input box cancelled) to every box, or "Oui" (or OK, or the input box's
// proposal) to every box.
#include <QString>
#include <optional>
#include <vector>

#include "plateforme/ihm/dialogues.h"

namespace sans_perte {

class Repondeur : public DialogService {
 public:
  struct Vue {
    QString texte;
    int boutons, defaut, reponse;
    bool refus;  // "Non", "Annuler", an input box cancelled
  };
  bool oui = false;
  std::vector<Vue> vues;

  int message(const MessageBox& b) override {
    int r = vbOK;
    switch (b.buttons & 7) {
      case vbYesNo:
      case vbYesNoCancel:
        r = oui ? vbYes : vbNo;
        break;
      case vbOKCancel:
        r = oui ? vbOK : vbCancel;
        break;
      default:
        break;
    }
    vues.push_back({b.text, b.buttons & 7, b.defaultButton, r, r == vbNo || r == vbCancel});
    return r;
  }
  std::optional<QString> input(const InputBox& b) override {
    vues.push_back({b.prompt, -1, 0, 0, !oui});
    return oui ? std::optional<QString>(b.defaut) : std::nullopt;
  }
  std::optional<QString> saveFile(const QString& titre, const QString&) override {
    vues.push_back({titre, -1, 0, 0, true});
    return std::nullopt;
  }
};

// A Oui/Non question whose default is "Non".
inline bool question(const Repondeur::Vue& v) {
  return (v.boutons == vbYesNo || v.boutons == vbYesNoCancel) && v.defaut == 2;
}

}  // namespace sans_perte
