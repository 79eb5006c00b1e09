#pragma once
// What the benchmarks that drive the windows share: boxes answered without a screen, and the
// application wired as the program wires it.
#include <optional>

#include "plateforme/ihm/dialogues.h"
#include "plateforme/ihm/forms.h"

namespace banc {

// Every message box answered at once with `reponse`, and counted; input and file boxes cancelled.
class DialoguesMuets : public DialogService {
 public:
  explicit DialoguesMuets(int reponse = vbOK) : reponse_(reponse) {}
  long long messages = 0;
  int message(const MessageBox&) override {
    ++messages;
    return reponse_;
  }
  std::optional<QString> input(const InputBox&) override { return std::nullopt; }
  std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }

 private:
  int reponse_;
};

}  // namespace banc
