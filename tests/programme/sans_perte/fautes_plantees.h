#pragma once
// Faults planted on purpose: the unit of work of a gesture whose handler is named does the damage before it
// commits, as a faulty button would.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"

namespace sans_perte {

struct Faute {
  enum Reponses { toutes, oui, non };
  QString gestionnaire;  // the action's handler, "Btnaff_Click"
  Reponses quand;        // the user's answers it is done with
  // Done once the action has committed, on files of the program folder (other connections); `apres` once the
  // gesture is over (what only code outside an action may do).
  std::function<void(const QString& dossier)> degat;
  std::function<void(Application&)> apres = {};
  // Once the gesture is over, the keys its questions noted as accepted (a question that names other acts).
  std::function<void(std::vector<ModulePartage::PerteAcceptee>&)> journal = {};
};

// A statement run on a base of the program folder, on a connection of its own.
std::function<void(const QString&)> sur(const char* base, const char* sql);

class UniteSabotee : public ActionUnit {
 public:
  UniteSabotee(std::unique_ptr<ActionUnit> u, std::function<void()> degat)
      : u_(std::move(u)), degat_(std::move(degat)) {}
  void commit() override {
    if (u_) u_->commit();
    if (degat_) degat_();
  }
  void commitSoFar() override {
    if (u_) u_->commitSoFar();
  }
  bool partlyCommitted() const override { return u_ && u_->partlyCommitted(); }

 private:
  std::unique_ptr<ActionUnit> u_;
  std::function<void()> degat_;
};

}  // namespace sans_perte
