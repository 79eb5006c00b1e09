#pragma once
// What a button would lose for good, and the question it asks before. The content of an act is its
// row and its persons' rows, column by column by name, without the columns that its key decides (key,
// commune, number, the persons' references): an act moved under another key keeps its content, and a
// correction of one surname is a change of content. A Null and an empty text read alike, as the program
// reads them, and so does a column one base lacks: a round trip through text files changes nothing.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "plateforme/donnees/database.h"
#include "plateforme/donnees/unit_of_work.h"

class Application;
class ModulePartage;

namespace demarrage {

// An act's content as two digests (its row, its persons' rows), and its commune. The digests are the same in every
// process and on every machine: the mark of an export keeps them for the next start.
struct ContenuActe {
  QString commune;  // comacte; the event's commune (lieueven) for an act of a mutual-help base
  quint64 acte = 0, personnes = 0;
  int nb_personnes = 0;
  bool meme_contenu(const ContenuActe& o) const {
    return acte == o.acte && personnes == o.personnes && nb_personnes == o.nb_personnes;
  }
};
// An act's key as the base stores it, byte for byte: two keys that differ only in bytes that are not UTF-8
// (written by another program) are two acts, where their texts would be one.
using Clef = QByteArray;
inline QString texte_de_clef(const Clef& c) { return QString::fromUtf8(c); }

// The acts of a base by key: those stored (actes, individus) and those of its working tables (transactes,
// transindividus: the act being typed, saved with the base), with the names of their communes in that base.
struct ContenusActes {
  std::map<Clef, ContenuActe> actes, en_saisie;
  std::map<QString, QString> noms;  // the commune's name by code, from the base's table commune
};

// The acts of `b` whose key begins with one of `prefixes` (the first six characters of a key: "87085 ");
// every act when there is none. The persons and the working tables are read when `b` has them.
ContenusActes contenus_actes(Database& b, const QStringList& prefixes = {});
// The stored acts of `b` that a condition on `actes` picks (its values in `params`), with their persons: those
// a button deletes by that condition. Not the working tables.
ContenusActes contenus_choisis(Database& b, const QString& condition, const Params& params);
// The same, of the file `fichier` opened for reading alone (a base the program has not opened, or refused).
// Throws DbError when it cannot be read.
ContenusActes contenus_du_fichier(const QString& fichier);
// The persons of `b`'s table individus added to those of their acts in `actes` (others left out).
void ajoute_personnes(Database& b, std::map<Clef, ContenuActe>& actes);
// One stored act of `b` by its key; nothing when absent.
std::optional<ContenuActe> contenu_acte(Database& b, const QString& clef);

// What a button would lose, by commune code: acts that no other base holds, acts that another base holds in
// another version (the changes made here go), acts that the button replaces by another version that
// `remplacante` names, acts being typed saved in the working tables.
struct Pertes {
  std::map<QString, qint64> absents, modifies, remplaces, en_saisie;
  QString remplacante;
  QStringList clefs;                   // the keys of every act lost
  std::map<Clef, ContenuActe> perdus;  // the acts lost, by key, as they were counted
  QString fichier;                     // the file that loses them (full path), when known
  std::map<QString, QString> noms;     // the communes' names, by code, from the bases compared
  bool vide() const { return absents.empty() && modifies.empty() && remplaces.empty() && en_saisie.empty(); }
};
// The acts of `source` (those `retenu` keeps, every one without it) compared by key with `autre` (none:
// every act is lost). An act of the working tables is lost unless `autre` holds it as it is, stored or
// being typed (a button that leaves them where they are clears `source.en_saisie`).
Pertes pertes_face_a(const ContenusActes& source, const ContenusActes* autre,
                     const std::function<bool(const Clef& clef)>& retenu = {});
// The same, a stored act of `source` that `autre` holds under the same key, whatever its version, not counted.
Pertes absents_de(const ContenusActes& source, const ContenusActes& autre);
// The stored acts of `ecrasees` that a button replaces by those of `remplacantes` (named `remplacante` in the
// question): those it lacks, and those it holds in another version (counted as replaced).
Pertes remplacees_par(const ContenusActes& ecrasees, const ContenusActes& remplacantes, const QString& remplacante);

// Whether every act `p` loses is one that `acceptees` named, in the same version: nothing more would go than
// what the user accepted (counted again once the files are held, another program may have written meanwhile).
bool deja_acceptees(const Pertes& p, const Pertes& acceptees);

// "Attention : 1 acte de la commune Limoges (87085) n'existe que dans <ou>, et 2 actes de la commune
// Limoges (87085) sont aussi dans <autre>, mais leurs modifications n'existent que dans <ou> (the same with
// p.remplacante for those it replaces), et un acte en
// cours de saisie de la commune Limoges (87085) n'existe que dans <ou> : <action> les supprimera
// définitivement." and the question; communes named from the local base when it is open, else from the
// bases compared.
// `fin`, when given, takes the place of the question's last line.
QString question_perte(ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                       const QString& action, const QString& fin = QString());
// Asks it (Oui/Non, "Non" by default) when something would be lost. True to go on: nothing to lose,
// or "Oui" (then noted in the module's pertes_acceptees, under p.fichier or else `ou`).
bool confirme_perte(Application& app, ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                    const QString& action, const QString& fin = QString());
// The same, asked while the files it counted stay held by the unit of work that will write them
// (Database::holdForWriting): nothing is committed before the box, as MsgBox would, which would let them go.
// Its count is final: "Oui" to it is the last word.
bool confirme_perte_tenue(Application& app, ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                          const QString& action, const QString& fin = QString());
// What cannot be read cannot be counted: "Attention : <ou> ne peut pas être lue, ses actes ne peuvent pas
// être comptés : <action> la remplacera définitivement." asked the same way (`fichier` noted on "Oui").
bool confirme_perte_illisible(Application& app, ModulePartage& m, const QString& fichier, const QString& ou,
                              const QString& action);

}  // namespace demarrage
