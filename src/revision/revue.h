#pragma once
// What the review window does, without the window: the twelve fields it reviews and their lists,
// the first person that carries a value with its codes decoded, the save of a corrected person,
// the bulk replacement of one column's value, and the small text rules of its buttons.
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "plateforme/donnees/value.h"
#include "revision/progression.h"

#include "saisie/copie_travail.h"

class Database;
class ModulePartage;
class Recordset;

namespace revision {

// The twelve fields of the review window, in the order of modes_revue().
enum class ChampRevue {
  Nom,
  Libredom,
  Librenais,
  Libredcd,
  Libreori,
  Age,
  Surnom,
  Comind,
  Comact,
  Qualite,
  Notaire,
  Notes
};

// How the review window lists and details one of its fields.
struct ModeRevue {
  QString champ;             // "nom", "libredom" ... "notes"
  QString requete_liste;     // the list fill's fixed query
  int colonne_listee;        // position of the listed column in its rows
  QString colonne_comparee;  // the column the persons of a value are found by (the value compared as the engine does)
};

// The twelve modes, in the order in which the load compares them.
const std::vector<ModeRevue>& modes_revue();
// The mode named exactly by `champ`, or none.
const ModeRevue* mode_revue(const QString& champ);
const ModeRevue& mode_revue(ChampRevue champ);

// The list fill's items: the listed column of each row, an empty text for a row without value.
// With `p`, the wait window counts the values read.
QStringList valeurs_liste(Database& base, const ModeRevue& mode, Progression* p = nullptr);

// The stored values of the list items whose bytes are not UTF-8 text, by item: their text shows U+FFFD
// where a byte could not be read, and matches none of them; the detail and the replacements match the
// bytes themselves. Several stored values shown alike go to their items in binary order.
std::map<int, QByteArray> octets_illisibles(Database& base, const ModeRevue& mode, const QStringList& valeurs);

// The value of the field reviewed that the person `ref` holds (or its act, for the act's texts); none
// when the person or its act is gone.
std::optional<Value> valeur_revue(Database& base, const ModeRevue& mode, const QString& ref);
// The list fill's items once some persons' value `avant` of the field became `apres`, from the items
// before: the groups of the two values read again (their first spelling, or their absence), every
// other item kept; the lists of the act's texts, one item a person, read again whole.
QStringList valeurs_apres_changement(Database& base, const ModeRevue& mode, QStringList valeurs, const Value& avant,
                                     const Value& apres);

// One place of a person decoded down to its commune and département.
struct LieuRevu {
  qint64 code = 0;
  bool lieu_trouve = false;      // the code has its row in lieux
  bool commune_trouvee = false;  // and its commune its row in commune
  QString libelle_lieu, code_commune, libelle_commune, codedep;
};

enum { Domicile = 0, Naissance = 1, Deces = 2, Origine = 3 };

// The first person of a value, as the window shows it. Codes without their lookup row give an
// empty label; an act date that is no date gives an empty date.
struct PersonneRevue {
  QString ref, typacte, libelle_typacte, typindiv, libelle_typindiv, dateacte;
  QString qualite, nom, prenom, prenom1, prenom2, surnom, sexe, age, defunt, majeur;
  qint64 metier = 0, parente = 0;
  QString libelle_metier, libelle_parente;
  LieuRevu lieux[4];  // Domicile, Naissance, Deces, Origine
  QString libres[4];  // libredom, librenais, libredcd, libreori
  QString datenais, datedeces, veuvage, signatures, comment_individu, comment_acte, notaire, notes;
};

struct DetailRevue {
  qint64 nombre = 0;  // persons that carry the value
  std::optional<PersonneRevue> premier;
};

// The persons whose field (or whose act's field) equals `valeur` in the engine's comparison, or holds
// exactly the bytes `octets` when they are given (a value that is not text), counted, and the first of
// them by name read with its labels.
DetailRevue lit_detail(ModulePartage& m, const ModeRevue& mode, const QString& valeur,
                       const QByteArray& octets = QByteArray());

// A person corrected in the window, as its person controls read it: texts as typed; the code boxes
// as typed too (an empty box stands for 0).
struct PersonneSaisie {
  QString ref;
  saisie::PersonneTravail personne;
  QString comment_acte, notes, notaire;
};

// Writes the person and its act's three texts in one step. Nothing is written, and the reason is
// returned, when no person is shown, when the person or its act is gone, when a code box does not
// hold a whole number, or when a text is too long for its column. Empty when written.
QString enregistre_personne(ModulePartage& m, const PersonneSaisie& p);

// The columns of the eight replacement buttons.
enum class ColonneRemplacee { Comment, Libredom, Librenais, Libredcd, Libreori, Qualite, Surnom, Nom };

// In every person whose column is exactly `valeur` (case and accents count; Null never matches),
// the column becomes `nouvelle`; with `principaux`, for the name only, the child, the deceased,
// the groom and the bride (roles 3 to 6). One step. The number of persons changed. With `p`, the
// wait window counts the persons walked and changed, and a value borne by many persons is written with
// the pass's page cache (demarrage::CachePasse).
qint64 remplace_valeur(ModulePartage& m, ColonneRemplacee colonne, const QString& valeur, const QString& nouvelle,
                       bool principaux = false, Progression* p = nullptr, const QByteArray& octets = QByteArray());
// The column of a replacement button as its caption names it ("libredom", "qualité", "nom").
QString nom_colonne(ColonneRemplacee colonne);

// What "comment->libredom" puts between the free domicile and the comment.
QString jonction_libredom(const QString& commentaire);
// The double-click on the comment copy: every character in lower case but the fourth.
QString minuscules_sauf_quatrieme(const QString& texte);
// Whether a code box holds a whole number (blanks around allowed); an empty box counts as 0.
bool code_valide(const QString& texte);
qint64 code_saisi(const QString& texte);

}  // namespace revision
