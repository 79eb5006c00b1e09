#pragma once
// The working copy of the act being typed: the one row of `transactes` and the persons of
// `transindividus`, written from the window, read back when an act is resumed, and stored into
// `actes` and `individus` by "Ranger l'acte".
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "saisie/sources_saisie.h"

namespace saisie {

// The act header as the window holds it.
struct ActeTravail {
  QString clef, comacte, typeacte, annee, numero, dateacte, heureacte, jev;
  bool cejour = false;  // the box "aff" ticked
  QString dateven, heureven, datecomp, lieueven, notaire, notes, comment, photo;
  QString actif;  // "P": marked for verification; read back as stored
};

// One place of a person: a code of `lieux`, or a free text (the text wins when not blank).
struct LieuTravail {
  QString code, libre;
  bool operator==(const LieuTravail&) const = default;
};

// A person of the act as the window holds it.
struct PersonneTravail {
  QString ref, clef;
  QString role;
  QString qualite, nom, prenom, prenom1, prenom2, surnom, sexe, age, majeur, defunt, metier;
  LieuTravail domicile, naissance, deces, origine;
  QString datenais, datedeces, parente, veuvage, signatures, comment;
  bool operator==(const PersonneTravail&) const = default;
};

// Whether anything of a person was typed since `ouverte` was shown, its key and first name aside.
bool personne_tapee(PersonneTravail ouverte, PersonneTravail lue);

// A row by its columns' names (in lower case), as the engine holds it.
using Rangee = std::map<QString, Value>;

// What the window read of a stored act when it showed it: its row and its persons' (by reference). What another
// program changed is told against the rows read; what the user changed against the rows as the window writes
// them back untouched, once it has shown them (a date written with its slashes, "ce jour" unticked written "N":
// no change of the user's). Kept beside the working copy (CopieTravail::garde_lu) for as long as it holds the act.
struct ActeLu {
  QString clef;
  Rangee acte;
  std::map<QString, Rangee> personnes;
  // Resumed from working tables that hold no record of what was read (left so by an earlier version): the
  // stored act as found then stands for it, and what the working copy holds of its own counts as typed.
  bool repris = false;
  std::optional<Rangee> entete_montre;
  std::map<QString, Rangee> personnes_montrees;
};

// A value that both the user and another program changed since the window read the act: the other's and
// the window's. A row missing on one side reads as empty values.
struct Conflit {
  QString clef;
  QString ref;       // the person's; empty for the act's own row
  QString personne;  // its first name and surname, as the window shows them
  QString colonne;   // empty: the whole person, which the other program removed, or whose place it filled
  Value autre, fenetre;
  // A person the user added whose place (`role`, as `typindiv` names it) another program filled meanwhile with
  // `autre_personne`: a place holds one person, either whole.
  QString autre_personne, role;
};

// A change another program made to a stored act since the window read it.
struct ChangementAutre {
  enum class Genre { valeur, personne_ajoutee, personne_retiree };
  Genre genre = Genre::valeur;
  QString ref;       // the person's; empty for the act's own row
  QString personne;  // its first name and surname
  QString colonne;
};

// A witness the user added whose place another program filled meanwhile with a witness of its own: stored as the
// next witness free.
struct TemoinDeplace {
  QString personne, autre;  // the user's and the other program's, first name and surname
  int numero = 0, nouveau = 0;
};

// What the store of the working copy did.
struct Rangement {
  QString clef;        // the key the act is stored under
  QString clef_prise;  // the key the window gave, which another program took meanwhile
  bool ecrit = false;  // anything written into the stored tables
  // The surnames the persons written had before (none for a new person) and have now, for the lists.
  QStringList anciens, nouveaux;
  std::vector<TemoinDeplace> temoins_deplaces;
};

// What the store asks, with the unit's write hold kept (true: go on as the question says).
struct QuestionsRangement {
  // A value both changed, a person the user changed that another program removed, or one the user added whose
  // place another program filled (Conflit::autre_personne): true keeps the window's.
  std::function<bool(const Conflit&)> garde_fenetre;
  // The act shown (`clef`), gone since: true stores it all the same.
  std::function<bool(const QString& clef)> range_absent;
  // The act shown (`clef`) dated into another year, which moves it to `nouvelle`, and another program changed it
  // since: true moves it with those changes.
  std::function<bool(const QString& clef, const QString& nouvelle, const std::vector<ChangementAutre>& changements)>
      deplace;
};

class CopieTravail {
 public:
  explicit CopieTravail(const SourcesSaisie& s) : s_(s) {}

  // Writes the act row (the working tables hold one act).
  void ecrit_acte(const ActeTravail& a);
  // The verification mark cannot be set on a commune partly extracted.
  bool extraction_partielle();
  // Notes in Technique that acts are marked for verification.
  void note_verification();
  // Writes a person, under its `ref`.
  void ecrit_personne(const PersonneTravail& p);
  bool personne_existe(const QString& ref);
  // Removes a person from the working tables and, `stockee` given, the stored person of that reference.
  void efface_personne(const QString& ref, const QString& stockee);

  // The act row, its event date of eight digits rewritten with slashes; nothing when empty.
  std::optional<ActeTravail> lit_acte();
  // Copies the stored act `clef` and its persons into the working tables.
  void charge(const QString& clef);
  // Copies the working tables into `actes` and `individus`, column by column; false when they
  // hold no act. The surnames the persons had in `individus` before (none for a new person)
  // and have now go to `anciens` and `nouveaux`.
  bool range(QStringList* anciens = nullptr, QStringList* nouveaux = nullptr);
  // Empties the working tables, and what was read with them.
  void vide();

  // Keeps what the window read (`lu`; none for a new act) beside the working copy of key `travail`, in its unit.
  void garde_lu(const std::optional<ActeLu>& lu, const QString& travail);
  // What garde_lu kept for the working copy of key `travail`, into `lu`; false when nothing is kept for it.
  bool lit_lu(std::optional<ActeLu>& lu, const QString& travail);

  // The stored act `clef` with its persons, as read now; nothing when absent.
  std::optional<ActeLu> lit_stocke(const QString& clef);
  // The rows the window writes for an act header and a person (under the person's `ref`).
  Rangee rangee_acte(const ActeTravail& a);
  static Rangee rangee_personne(const PersonneTravail& p);

  // Stores the working copy, as the unit's write hold keeps the stored tables (nothing else writes them from
  // the reads to the writes); every question is asked before anything is written.
  // The act `lu` the window showed: a value another program changed since the window read it stays, unless the
  // user changed it too and `garde_fenetre` keeps the window's; any other value is written as the window holds
  // it, when the stored one differs (a Null and an empty text alike, and a Null and 0 in a number column:
  // nothing written when none differs). A person the user added where another program put one since is not
  // merged into it: a witness goes to the next witness free, another place is asked about (`garde_fenetre`).
  // Dated into another year, the act moves to its new key with its persons, those another program added
  // included, once `deplace` agreed to what another program changed. Gone since, stored whole when
  // `range_absent` says so.
  // Any other act is new: under a key that another program took meanwhile (an act, or persons under it), it
  // takes the first free number of its commune, type and year, its working copy following (so does an act
  // moving to another key). Nothing when there is nothing to store, the user kept the stored act or said no,
  // or no number is left (`numeros_pris`).
  std::optional<Rangement> range_selon(const ActeLu* lu, const QuestionsRangement& questions,
                                       bool* numeros_pris = nullptr);
  // What another program changed in the stored act `lu` since the window read it, each change named; empty
  // when nothing, or when the act is gone.
  std::vector<ChangementAutre> changements_depuis(const ActeLu& lu);
  // The persons of the working copy follow their act to the key `clef`.
  void suit_cle(const QString& clef);

 private:
  struct Ecritures;
  // The key of the working copy, free of any other program's rows under it (an act, persons, or the persons of
  // `roles` under it), or the first free number of its prefix, the working copy following; false when none is.
  bool cle_libre(Rangement& r, QStringList roles, bool* numeros_pris);
  // A new act stored.
  std::optional<Rangement> range_nouveau(Rangement r, bool* numeros_pris);
  // The act shown, stored under its key `lu.clef`, read `stocke` under the hold; `a_la_cle`: the columns the
  // window writes whatever was read (those of a new key).
  bool juge_montre(const ActeLu& lu, const ActeLu& stocke, const QuestionsRangement& q,
                   const std::vector<QString>& a_la_cle, Ecritures& e);
  void ecrit_montre(const ActeLu& lu, const ActeLu& stocke, const Ecritures& e, Rangement& r);
  std::optional<Rangement> range_montre(const ActeLu& lu, const ActeLu& stocke, const QuestionsRangement& q,
                                        Rangement r);
  // The act shown, dated into another year: judged as the act shown, then moved to the key of the working copy.
  std::optional<Rangement> range_deplace(const ActeLu& lu, const ActeLu& stocke, const QuestionsRangement& q,
                                         Rangement r, bool* numeros_pris);

  SourcesSaisie s_;
};

}  // namespace saisie
