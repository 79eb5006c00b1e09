#pragma once
// The act being typed, without its window: the header as its boxes write it and the person on
// screen, the key and number, the rules of the dates, the working copy written and read back. The
// header's boxes write into it as they change, the window calls it and shows what it answers; it
// asks the user where a rule needs an answer.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "demarrage/domaine.h"
#include "saisie/copie_travail.h"
#include "saisie/date_acte.h"
#include "saisie/numerotation.h"

namespace libelle {
class ComposeurLibelle;
}

namespace saisie {

// What a save into the working tables did.
struct Sauvegarde {
  enum class Etat {
    faite,
    incomplete,   // commune, type, year or number missing: nothing written
    trop_longue,  // a text longer than its column: nothing written
  };
  Etat etat = Etat::faite;
  QString message;  // the box to show when refused
  // The verification mark asked on a commune partly extracted: not set, `message` says why.
  bool verification_refusee = false;
  bool personne_ecrite = false;
  // The person shown has no first name any more and is in the working tables: the window asks
  // before efface_personne().
  bool personne_a_effacer = false;
  // The person shown has no first name and is not in the working tables: nothing of it is kept.
  bool personne_sans_prenom = false;
};

// The working copy as the window shows it again.
struct ActeRestaure {
  ActeTravail acte;
  QString commune;  // the commune's name; its code when the commune is unknown
  bool commune_connue = false;
  QString departement;              // of a known commune
  QString libelle_type;             // the type's name; its code when unknown
  QString dateacte;                 // Gregorian, a republican date of an older base converted
  QString gregorienne;              // set when the stored date was republican and found in the calendar
  bool calendrier_inconnu = false;  // a republican date the calendar lacks: kept as stored
  bool cejour_visible = true;       // the box "aff" stays only with a count of 0 or 999999
};

class ActeEnSaisie {
 public:
  explicit ActeEnSaisie(const SourcesSaisie& s) : s_(s) {}

  // ---- The header and the person on screen ----
  // `personne`: a person frame open on a role, nothing otherwise.
  void lit(const ActeTravail& entete, std::optional<PersonneTravail> personne);
  // A header box changed: its value into the act.
  void ecrit(QString ActeTravail::*champ, const QString& valeur) { e_.acte.*champ = valeur; }
  void ecrit_cejour(bool coche) { e_.acte.cejour = coche; }
  // The person on screen as its frame gives it; nothing when no frame is open.
  void lit_personne(std::optional<PersonneTravail> personne) { e_.personne = std::move(personne); }
  const ActeTravail& entete() const { return e_.acte; }
  const std::optional<PersonneTravail>& personne() const { return e_.personne; }
  // The commune chosen (its code and name) and the type (its code and the name the title shows).
  void choisit_commune(const QString& code, const QString& nom);
  void choisit_type(const QString& code, const QString& libelle);
  // "Changer": no type until one is chosen again.
  void oublie_type() { choisit_type(QString(), QString()); }
  const QString& code_commune() const { return e_.acte.comacte; }
  const QString& nom_commune() const { return e_.nom_commune; }
  const QString& type() const { return e_.acte.typeacte; }
  const QString& libelle_type() const { return e_.libelle_type; }
  // The act's key now: that of the act as last written into the working tables or read back from them,
  // so the key of the working row whenever they hold one (demarrage::acte_en_cours); kept once they are
  // emptied, for a browse to move on from the act last shown.
  const QString& clef_acte() const { return e_.acte.clef; }
  // The key of the stored act loaded into the working tables, until it is stored or deleted; empty
  // otherwise.
  QString clef_chargee() const { return e_.lu ? e_.lu->clef : QString(); }
  // What the window read of the stored act it shows, when it shows one.
  const std::optional<ActeLu>& lu() const { return e_.lu; }
  // The act as the window shows it now, once loaded or resumed: what the user changes is told against it.
  void note_montre();
  // A person of the act shown, as its frame shows it when first opened.
  void note_personne_montree(PersonneTravail p);
  // The type of the set of acts being browsed, once a browse has opened (the act's type then).
  const std::optional<QString>& type_defilement() const { return e_.type_defilement; }
  void ouvre_defilement() { e_.type_defilement = e_.acte.typeacte; }

  // ---- Dating ----
  // The act date a double-click cleared to be typed again: another date then moves the act to a
  // new key. Empty otherwise.
  const QString& ancienne_date() const { return e_.ancienne_date; }
  // False once an act date was accepted: the window keeps it locked until a double-click frees it.
  bool date_modifiable() const { return e_.date_modifiable; }
  // An act date accepted: locked from now on.
  void accepte_date() { e_.date_modifiable = false; }
  // A double-click frees the act date `affichee` (empty when none was shown) to be typed again.
  void libere_date(const QString& affichee) {
    e_.date_modifiable = true;
    if (!affichee.isEmpty()) e_.ancienne_date = affichee;
  }
  // The Gregorian day of the republican date last read, in the header or for a person.
  const QString& date_gregorienne() const { return e_.date_gregorienne; }
  void note_gregorienne(const QString& jour) { e_.date_gregorienne = jour; }
  // A new act, or the act stored, deleted or left: nothing of its dating is kept.
  void oublie_date() {
    e_.ancienne_date.clear();
    e_.date_modifiable = true;
  }

  // ---- Key and number ----
  // The key the header's boxes make (commune, type, year, number); the act takes it when it is written.
  domaine::CleActe cle() const;
  // First free number of the header's commune, type and year; 0 when 1 to 9999 are all taken.
  int numero_libre();
  // The number when the year is written. A re-dating (`ancienne_date` set) in the same year keeps
  // the number of the act's key, and back in the year of the stored act shown, that act's number. Otherwise
  // the first free number, 0 when none: a stored act dated into another year moves there when it is stored,
  // nothing stored touched before. -1: no year, no number.
  int numero_pour_annee();
  static const QString& message_numeros_pris();

  // ---- Change of type ----
  // A baptism retyped into a birth has no number left for its witnesses 19 and 20 (in the working
  // or the stored tables) once the godparents become witnesses 1 and 2.
  bool temoins_sans_place(const QString& clef);
  // The role of a person once its act goes to `type`: a baptism's godparents are a birth's first
  // two witnesses, the other witnesses move by two; other types keep their roles.
  static int role_apres_changement(int role, const QString& type);
  // Retypes the stored act `clef` (its persons follow) under the first free number of the new
  // type, and empties the working tables. Its new key; nothing when the act is not stored, or
  // with `numeros_pris` when 1 to 9999 are all taken.
  std::optional<QString> change_type(const QString& clef, const QString& type, bool* numeros_pris = nullptr);

  // ---- Dates ----
  DateActeTapee lit_date(const QString& frappe) const { return lit_date_acte(s_, frappe, e_.acte.typeacte); }
  // The event date `jours` days before the act date `dateacte` (Gregorian, or republican found in
  // the calendar); empty when the act date gives none.
  QString date_evenement(const QString& dateacte, qint64 jours) const;
  // A count of days as typed: a whole number, optionally signed; nothing when it is not one.
  static std::optional<qint64> lit_compte(const QString& frappe);
  // A ten-character event date with its slashes put back; the text itself when it is right.
  static QString barres_evenement(const QString& dateven);
  // The warning on an event date of ten characters once the act date is set; empty when none.
  static QString alerte_evenement(const QString& dateven);
  // The count of days from the event `dateven` to the act `dateacte`, as a restore writes it:
  // "999999" for an event after the act or a date that cannot be read.
  QString compte_jours(const QString& dateacte, const QString& dateven) const;

  // ---- Working copy ----
  CopieTravail copie() const { return CopieTravail(s_); }
  // Copies the stored act `clef` and its persons into the working tables; it is the act loaded, and its key
  // the act's now.
  void charge(const QString& clef);
  // Checks the header (and the person, when there is one) before anything is written.
  Sauvegarde verifie() const;
  // Writes the header and the person into the working tables, after verifie(). `verification`:
  // the box "vérif" ticked. A person without first name is not written.
  Sauvegarde sauve(bool verification);
  // Removes the person shown from the working tables and, when it is one the window read, from the stored ones.
  void efface_personne();
  // The working copy as the window shows it, its key, commune and type now the act's; nothing when
  // the working tables hold no act.
  std::optional<ActeRestaure> restaure();
  // The persons of the working copy follow the act to the header's key (a re-dating).
  void suit_cle();
  // Deletes the act of the working tables, there and, when it is the stored act shown, stored with its
  // persons; its key, nothing when the working tables hold no act. Run under the unit's write hold: when
  // another program changed the stored act since the window read it, `confirme` is asked first (its
  // question); false keeps everything.
  std::optional<QString> supprime(const std::function<bool(const QString& question)>& confirme = {});

  // ---- Storing ----
  // Stores the working copy (CopieTravail::range_selon) and empties the working tables; the act is no longer
  // one loaded. Run under the unit's write hold. `garde_fenetre` asks about a value both changed (its
  // question), `range_absent` about the act shown gone since. Nothing when nothing was stored: nothing to
  // store, the user said no, or no number is left (`numeros_pris`).
  std::optional<Rangement> range(const std::function<bool(const QString& question)>& garde_fenetre,
                                 const std::function<bool(const QString& question)>& range_absent,
                                 bool* numeros_pris = nullptr);
  // The questions and the word of the store and of the deletion.
  static QString question_conflit(const Conflit& c);
  static QString question_absent(const QString& clef);
  static QString question_suppression(const QString& clef, const std::vector<ChangementAutre>& changements);
  static QString question_deplacement(const QString& clef, const QString& nouvelle,
                                      const std::vector<ChangementAutre>& changements);
  static QString message_cle_prise(const Rangement& r);
  // Where the witnesses the user added went, their places taken by another program's meanwhile; empty when none.
  static QString message_temoins_deplaces(const Rangement& r);
  // The box of a gesture of the window that failed (`erreur`: the error's words): nothing typed is lost.
  static QString message_echec(const QString& erreur);

  // ---- What a gesture that fails gives back ----
  struct Etat;
  Etat etat() const;
  void reprend(const Etat& e);

  // ---- Composing ----
  // Composes the act of the working tables in entry mode, by `composeur` (made for the commune
  // chosen; it delivers the text to its output). False when the working tables hold no act.
  bool compose(libelle::ComposeurLibelle& composeur);

  struct Etat {
    ActeTravail acte;
    std::optional<PersonneTravail> personne;
    QString nom_commune, libelle_type;
    std::optional<ActeLu> lu;
    // The key of the working copy that what was read is kept beside (CopieTravail::garde_lu) as `lu` holds it;
    // empty: to keep again at the next save.
    QString lu_garde;
    std::optional<QString> type_defilement;
    QString ancienne_date;
    bool date_modifiable = true;
    QString date_gregorienne;
  };

 private:
  SourcesSaisie s_;
  Etat e_;
};

inline ActeEnSaisie::Etat ActeEnSaisie::etat() const { return e_; }
inline void ActeEnSaisie::reprend(const Etat& e) { e_ = e; }

}  // namespace saisie
