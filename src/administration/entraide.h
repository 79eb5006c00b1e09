#pragma once
// The département mutual-help bases (bdd/19000.mdb, bdd/23000.mdb, bdd/87000.mdb). Their acts
// carry the département's pseudo-commune in their key and the commune of their event in
// `lieueven`: an act is deposited there from one local base and taken back into the local base
// of its event commune. The mutual-help window and the correction window both move acts with it.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "administration/pertes.h"
#include "demarrage/issue_passe.h"
#include "plateforme/donnees/database.h"

class ModulePartage;

namespace administration {

struct BaseEntraide {
  QString fichier;         // relative to the program folder
  QString pseudo_commune;  // "19000", "23000" or "87000"
};

// The mutual-help base of a commune's département; nothing outside 19, 23 and 87.
std::optional<BaseEntraide> base_entraide_de(const QString& code_commune);

// The highest number of keys are four digits.
constexpr int kNumeroMaximum = 9999;

// The number an act takes when it enters the numbering domain `prefixe` (the first 11 characters
// of a key) of base `b`: the highest `numero` of its acts whose key begins with it, plus one, or 1.
// Numbers left free below the highest are not used again.
int numero_suivant(Database& b, const QString& prefixe);

// numero_suivant for many acts written in one unit of work: each prefix's highest number read once,
// then followed through the writes its caller tells (read for every act moved, it reads every act of
// the prefix each time: a cost that grows as the square of the base).
class NumerosSuivants {
 public:
  explicit NumerosSuivants(Database& b) : base_(b) {}
  int suivant(const QString& prefixe);
  // An act now stored under `clef`, numbered `numero`; or one that left `clef`.
  void ecrit(const QString& clef, int numero);
  void retire(const QString& clef);

 private:
  struct Dernier {
    QString prefixe;  // as asked
    Value numero;     // the highest, as the engine gives it
  };
  Database& base_;
  std::map<QString, Dernier> derniers_;  // by prefix, ASCII case folded as the key's index compares
};

// One line of the mutual-help window's lists: characters 7 to 15 of the key, "---", the act date,
// one blank and the main persons read from `b`'s `individus`.
QString ligne_situation(Database& b, const QString& clef, const QString& dateacte);

// The lines of the acts of `b` chosen by `condition` ("comacte = ?" or "lieueven = ?") equal to
// `commune`, of type `type` when it is not empty, in key order.
std::vector<QString> lignes_situation(Database& b, const QString& colonne, const QString& commune, const QString& type);
// The line of the act `clef` in that list; empty when the list does not show it.
QString ligne_situation_de(Database& b, const QString& colonne, const QString& commune, const QString& type,
                           const QString& clef);

// A mutual-help base opened for one operation, with the French reason when it cannot be.
struct OuvertureEntraide {
  std::shared_ptr<Database> base;
  BaseEntraide quoi;
  QString erreur;  // empty when opened
};
// The file stays attached to the local base, and is not looked at again, until it changes, the local
// base closes or ferme_base_entraide (the mutual-help window closing): the moves of one window go
// through one attachment.
OuvertureEntraide ouvre_base_entraide(ModulePartage& m, const QString& code_commune);
void ferme_base_entraide(ModulePartage& m);

// How the act's own fields are set when it enters the other base.
struct Destination {
  QString clef;     // new 15-character key
  QString comacte;  // commune code written into the act
  bool vider_actif = false;
};

// Why acts cannot go from `source` into `cible` with their persons, column by column by name, without a
// value lost or refused (demarrage::refus_copie on actes, then on individus); empty when they can.
QString refus_deplacement(Database& source, Database& cible);

// Copies the act `clef_source` of `source` and all its persons into `cible` under `dest`, then
// deletes them from `source`: each column by its name, its value as stored (a column `cible` lacks is
// left out, one `source` lacks takes its default: refus_deplacement says first whether that loses a
// value). Both bases are written in one commit: before and after, the act stands in exactly one of
// them. False when the source act is missing (nothing is written).
bool deplace_acte(Database& source, Database& cible, const QString& clef_source, const Destination& dest);

// Deletes an act and its persons from `b`.
void supprime_acte(Database& b, const QString& clef);

// A move or a deletion of the mutual-help window returns its pass's outcome, its message the box to show
// when not done (empty when there is none).
// "--->": the act of the local list's line `ligne` of commune `commune` deposited in the
// mutual-help base under the département's pseudo-commune; its new key in `clef` once done.
demarrage::IssuePasse depose_acte(ModulePartage& m, const QString& commune, const QString& ligne,
                                  QString* clef = nullptr);
// "<---": the act of the mutual-help list's line taken into the local base under `commune`.
demarrage::IssuePasse reprend_acte(ModulePartage& m, const QString& commune, const QString& ligne,
                                   QString* clef = nullptr);
// "Sup --->": the act of the mutual-help list's line deleted from the mutual-help base, once `confirme`
// agrees to what it would lose (nothing when the local or the general base holds the same act). `tenue`: asked
// again once the unit that deletes it holds the bases, with them held (demarrage::confirme_perte_tenue).
demarrage::IssuePasse supprime_acte_entraide(ModulePartage& m, const QString& commune, const QString& ligne,
                                             const std::function<bool(const Pertes&, bool tenue)>& confirme = {});

}  // namespace administration
