#pragma once
// What a button would lose for good, and the question it asks before. The content of an act is its
// row and its persons' rows, without the columns that its key decides (key, commune, number, the
// persons' references): an act moved under another key keeps its content, and a correction of one
// surname is a change of content.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "plateforme/donnees/database.h"

class Application;
class ModulePartage;

namespace demarrage {

// An act's content as two digests (its row, its persons' rows), and its commune.
struct ContenuActe {
  QString commune;  // comacte; the event's commune (lieueven) for an act of a mutual-help base
  quint64 acte = 0, personnes = 0;
  int nb_personnes = 0;
  bool meme_contenu(const ContenuActe& o) const {
    return acte == o.acte && personnes == o.personnes && nb_personnes == o.nb_personnes;
  }
};
using ContenusActes = std::map<QString, ContenuActe>;  // by key

// The acts of `b` whose key begins with one of `prefixes` (the first six characters of a key: "87085 ");
// every act when there is none.
ContenusActes contenus_actes(Database& b, const QStringList& prefixes = {});
// One act of `b` by its key; nothing when absent.
std::optional<ContenuActe> contenu_acte(Database& b, const QString& clef);

// What a button would lose, by commune code: acts that no other base holds, and acts that another base
// holds in another version (the changes made here go).
struct Pertes {
  std::map<QString, qint64> absents, modifies;
  bool vide() const { return absents.empty() && modifies.empty(); }
};
// The acts of `source` (those `retenu` keeps, every one without it) compared by key with `autre`
// (none: every act is lost).
Pertes pertes_face_a(const ContenusActes& source, const ContenusActes* autre,
                     const std::function<bool(const QString& clef)>& retenu = {});
// The same, an act of `source` that `autre` holds under the same key, whatever its version, not counted.
Pertes absents_de(const ContenusActes& source, const ContenusActes& autre);

// "Attention : 1 acte de la commune Limoges (87085) n'existe que dans <ou>, et 2 actes de la commune
// Limoges (87085) sont aussi dans <autre>, mais leurs modifications n'existent que dans <ou> : <action>
// les supprimera définitivement." and the question; communes named from the local base.
QString question_perte(ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                       const QString& action);
// Asks it (Oui/Non, "Non" by default) when something would be lost. True to go on: nothing to lose,
// or "Oui".
bool confirme_perte(Application& app, ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                    const QString& action);

}  // namespace demarrage
