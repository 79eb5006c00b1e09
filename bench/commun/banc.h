#pragma once
// What the benchmarks that drive the windows share: boxes answered without a screen, and the
// application wired as the program wires it.
#include <QDir>
#include <QString>
#include <optional>
#include <stdexcept>

#include "demarrage/modele_base.h"
#include "plateforme/fichiers/fichiers.h"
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

// A program folder laid out under `racine` (closing separator included) with its empty template
// built; returns the template's path. Throws with the reason when either step fails.
inline QString prepare_dossier(const QString& racine) {
  QDir().mkpath(racine + QStringLiteral("basevide"));
  QDir().mkpath(racine + QStringLiteral("bdd"));
  const QString modele = racine + QStringLiteral("basevide/releves.mdb");
  QString erreur;
  if (!demarrage::construit_base_vide(modele, demarrage::dossier_donnees(), &erreur) ||
      !demarrage::prepare_dossier_programme(fichiers::DossierProgramme(racine), &erreur))
    throw std::runtime_error(erreur.toStdString());
  return modele;
}

}  // namespace banc
