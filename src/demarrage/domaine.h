#pragma once
// Constants and rules of the acts that several windows share: the entry window, the coherence
// checks and the composer read them from here.
#include <QDate>
#include <QString>

namespace domaine {

// Roles of the persons of an act (`individus.typindiv`).
enum Role : int {
  pere_enfant = 1,
  mere_enfant = 2,
  enfant = 3,
  decede = 4,
  epoux = 5,
  epouse = 6,
  veuve = 7,  // of the husband, then in first, second, third marriage: 7 to 10
  veuve1 = 8,
  veuve2 = 9,
  veuve3 = 10,
  divorcee = 11,
  premier_temoin = 12,  // witness N°1
  dernier_temoin = 31,  // witness N°20
  veuf = 32,            // of the wife, then in first, second, third marriage: 32 to 35
  veuf1 = 33,
  veuf2 = 34,
  veuf3 = 35,
  parrain = 36,
  marraine = 37,
  pere_epoux = 38,
  mere_epoux = 39,
  pere_epouse = 40,
  mere_epouse = 41,
  divorce = 42,
  pere_decede = 43,
  mere_decede = 44,
  conjoint_decede = 45,
  veuf_dernieres = 46,   // of the wife, in last marriage
  veuve_dernieres = 47,  // of the husband, in last marriage
};
constexpr int nombre_temoins = dernier_temoin - premier_temoin + 1;
constexpr bool est_temoin(int role) { return role >= premier_temoin && role <= dernier_temoin; }
// The parents of the act's principal persons: of the child, of the groom, of the bride, of the deceased.
inline constexpr int roles_parents[] = {pere_enfant, mere_enfant, pere_epoux,  mere_epoux,
                                        pere_epouse, mere_epouse, pere_decede, mere_decede};
constexpr bool est_parent(int role) {
  for (int r : roles_parents)
    if (r == role) return true;
  return false;
}
// The principal person of a parent's role (a child's, a groom's, a bride's, a deceased's); 0 for another role.
constexpr int enfant_de(int role_parent) {
  switch (role_parent) {
    case pere_enfant:
    case mere_enfant:
      return enfant;
    case pere_epoux:
    case mere_epoux:
      return epoux;
    case pere_epouse:
    case mere_epouse:
      return epouse;
    case pere_decede:
    case mere_decede:
      return decede;
    default:
      return 0;
  }
}
// The roles held by a woman, and those held by a man (a role of neither list: either). A widower's role
// (`veuf`…) is his late wife's, a widow's (`veuve`…) her late husband's.
inline constexpr int roles_feminins[] = {mere_enfant, epouse,   divorcee,   veuf,        veuf1,       veuf2,
                                         veuf3,       marraine, mere_epoux, mere_epouse, mere_decede, veuf_dernieres};
inline constexpr int roles_masculins[] = {pere_enfant, epoux,      veuve,       veuve1,  veuve2,      veuve3,
                                          parrain,     pere_epoux, pere_epouse, divorce, pere_decede, veuve_dernieres};
// The role of witness N°n (1 to 20), and the witness number of a witness role.
constexpr int role_temoin(int n) { return premier_temoin + n - 1; }
constexpr int numero_temoin(int role) { return role - premier_temoin + 1; }

// Act-type families (`typacte.categorie`): baptisms and births, burials and deaths, unions,
// and the other acts.
inline const QString famille_bn = QStringLiteral("BN");
inline const QString famille_ds = QStringLiteral("DS");
inline const QString famille_un = QStringLiteral("UN");
inline const QString famille_au = QStringLiteral("AU");
// The family of an act-type code ("B" gives "BN"); empty for a code of no family.
QString famille_type_acte(const QString& code);
// An act of the union family: marriage, contract, publication, betrothal, divorce…
inline bool est_union(const QString& type) { return famille_type_acte(type) == famille_un; }

// An act's key: the commune code (a code of five characters followed by a blank), the type letter, the
// year, then the number on four digits (its digits alone past 9999). The one place that writes a key
// and reads its parts.
struct CleActe {
  QString clef;

  // The commune as a key writes it: a code of five characters (blanks around it trimmed) takes a blank
  // after it; any other stands as given.
  static QString commune_ecrite(const QString& commune);
  // The number as a key writes it: zeros before a number of one to three characters ("7" gives
  // "0007"), any other as given.
  static QString numero_ecrit(const QString& numero);
  static QString numero_ecrit(qint64 numero) { return QString::number(numero).rightJustified(4, QLatin1Char('0')); }
  // The key prefix of a commune, type and year (11 characters for a full key).
  static QString prefixe(const QString& commune, const QString& type, const QString& annee) {
    return commune_ecrite(commune) + type + annee;
  }
  // A key from its parts, the number as typed or as a number; or from a prefix and a number.
  static CleActe de(const QString& commune, const QString& type, const QString& annee, const QString& numero) {
    return {prefixe(commune, type, annee) + numero_ecrit(numero)};
  }
  static CleActe de(const QString& prefixe, qint64 numero) { return {prefixe + numero_ecrit(numero)}; }

  // The key of a person's reference: a reference is its act's key (15 characters) then the role.
  static CleActe de_reference(const QString& ref) { return {ref.left(longueur)}; }
  // The role a reference ends with, as written.
  static QString role_ecrit(const QString& ref) { return ref.mid(longueur); }

  // The parts of a key read: the commune code (trimmed), the type, the year, the prefix, the number
  // as written and as a number.
  QString commune() const;
  QString type() const { return clef.mid(6, 1); }
  QString annee() const { return clef.mid(7, 4); }
  QString prefixe() const { return clef.left(longueur_prefixe); }
  QString numero_ecrit() const { return clef.mid(longueur_prefixe); }
  // Type, year and number: what the lists show of a key.
  QString sans_commune() const { return clef.mid(6, 9); }
  qint64 numero() const;
  // The commune as the key writes it (its blank kept), and the département of that commune.
  QString partie_commune() const { return clef.left(6); }
  QString departement() const { return clef.left(2); }
  // The key as its persons' references begin (a longer key cut to 15 characters).
  QString debut_references() const { return clef.left(longueur); }
  // The prefix of this key's commune and year under another type.
  QString prefixe_du_type(const QString& type) const { return partie_commune() + type + annee(); }

  // The characters of a key whose number has four digits, and of its prefix.
  static constexpr int longueur = 15;
  static constexpr int longueur_prefixe = 11;
};

// The pseudo-communes: each stands for a whole département in the keys of its mutual-help base.
bool est_pseudo_commune(const QString& code);
// A commune code whose acts are composed as a pseudo-commune's: the text names the commune of the event.
inline const QString commune_evenement_nommee = QStringLiteral("87691");

// The republican calendar began on 22/09/1792: from that day the registers hold births and
// deaths, before it baptisms and burials.
QDate bascule_calendrier();
bool avant_bascule(const QDate& date);

// What a date says of an act type: fits, or the type that should have been used.
enum class AccordTypeDate {
  conforme,
  sepulture_apres,  // "S" from 22/09/1792: a death ("D")
  bapteme_apres,    // "B" from 22/09/1792: a birth ("N")
  deces_avant,      // "D" before 22/09/1792: a burial ("S")
  naissance_avant,  // "N" before 22/09/1792: a baptism ("B")
};
// The rule between the act type and its date; an invalid date and the other types fit.
AccordTypeDate accord_type_date(const QString& type, const QDate& date);
// The type the date calls for ("D", "N", "S", "B"), empty when the type fits.
QString type_attendu(AccordTypeDate accord);

}  // namespace domaine
