/*
 * Holds the act being typed: its header, the person on screen and e_.lu, the stored act as it was
 * read, against which later changes are judged. The window passes its contents in through lit,
 * verifie checks them, and sauve writes them to the working tables, from which restaure can
 * resume. At the end range stores the act or supprime removes it, asking the user where another
 * program has changed it meanwhile. e_.lu_garde holds the key under which the reading was last
 * kept beside the working copy; clearing it makes the next sauve keep the reading again. The date
 * helpers and the question texts serve these steps.
 */
#include "saisie/acte_en_saisie.h"

#include <QDate>
#include <map>
#include <vector>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/tables_actes.h"
#include "libelle/composeur.h"
#include "libelle/etat_composition.h"
#include "plateforme/texte/vb.h"
#include "saisie/derniers_temoins.h"

using namespace vb;

namespace saisie {

namespace {

// A column name with the text meant for it, so that verifie can set each text against the size the
// database declares for that column.
struct Champ {
  QString colonne;
  QString texte;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The header and the person on screen.

void ActeEnSaisie::lit(const ActeTravail& entete, std::optional<PersonneTravail> personne) {
  // The whole header is replaced, its key included, and that key stands until sauve computes it
  // again. The reading in e_.lu and the labels of the commune and type stay as they were. Without
  // a person, verifie and sauve deal with the header alone.
  e_.acte = entete;
  e_.personne = std::move(personne);
}

// Changes the code and its label together, but not e_.acte.clef: the key follows at the next
// sauve, while cle() already gives the new one.
void ActeEnSaisie::choisit_commune(const QString& code, const QString& nom) {
  e_.acte.comacte = code;
  e_.nom_commune = nom;
}

void ActeEnSaisie::choisit_type(const QString& code, const QString& libelle) {
  e_.acte.typeacte = code;
  e_.libelle_type = libelle;
}

// ---------------------------------------------------------------------------------------------
// Key and number.

domaine::CleActe ActeEnSaisie::cle() const {
  // Built from the four header fields at each call, so it can differ from e_.acte.clef, which
  // keeps the key of the last save or load until sauve runs again.
  return domaine::CleActe::de(e_.acte.comacte, e_.acte.typeacte, e_.acte.annee, e_.acte.numero);
}

// The first three parts of the key (commune, type, year) choose the series in which the number is
// sought. A result of 0 means that the series has no number left, as change_type tests it.
int ActeEnSaisie::numero_libre() {
  return NumerotationActes(*s_.base).numero_libre(
      domaine::CleActe::prefixe(e_.acte.comacte, e_.acte.typeacte, e_.acte.annee));
}

// The text to show when numero_libre gives 0 or when numeros_pris comes back true. The string is
// static, so the reference returned stays valid after the call.
const QString& ActeEnSaisie::message_numeros_pris() {
  static const QString texte = QStringLiteral(
      "Tous les numéros d'actes de 1 à 9999 sont déjà pris pour cette commune, ce type et cette année!!! "
      "Impossible de numéroter cet acte!!");
  return texte;
}

// The number to give the act once its year is known: -1 without a year, the number it already has
// when it stays in its series, otherwise a free one, or 0 when none is left. An act that had no
// earlier date goes straight to the free number.
int ActeEnSaisie::numero_pour_annee() {
  if (e_.acte.annee.isEmpty()) return -1;
  if (!e_.ancienne_date.isEmpty()) {
    // Back in the year of the stored act shown, it keeps its number; so does an act re-dated in its year.
    if (const domaine::CleActe lue{e_.lu ? e_.lu->clef : QString()};
        Len(lue.clef) == domaine::CleActe::longueur &&
        lue.prefixe() == domaine::CleActe::prefixe(e_.acte.comacte, e_.acte.typeacte, e_.acte.annee))
      return static_cast<int>(lue.numero());
    // Covers an act that has a full key but no matching reading, such as one not yet stored. The
    // year is taken from the old date at position 7: "12/03/1750" gives "1750", and if the year
    // typed is still 1750 the number in the current key is kept.
    if (e_.acte.annee == Mid(e_.ancienne_date, 7, 4) && Len(e_.acte.clef) == domaine::CleActe::longueur)
      return static_cast<int>(domaine::CleActe{e_.acte.clef}.numero());
  }
  return numero_libre();
}

// ---------------------------------------------------------------------------------------------
// Change of type.

bool ActeEnSaisie::temoins_sans_place(const QString& clef) {
  // Witnesses 19 and 20 are the ones that role_apres_changement cannot move two places up when an
  // act becomes type N. They are looked for in both the working and the stored persons, since
  // either may hold one the other lacks; a person found in both counts twice, which does not
  // matter for a test above zero.
  const Params p{Value(clef), Value(domaine::role_temoin(19)), Value(domaine::role_temoin(20))};
  Database& base = *s_.base;
  return base.scalar(QStringLiteral(
                         "SELECT Count(*) FROM transindividus WHERE codacte = ? AND (typindiv = ? OR typindiv = ?)"),
                     p)
                 .toLong() +
             base.scalar(QStringLiteral(
                             "SELECT Count(*) FROM individus WHERE codacte = ? AND (typindiv = ? OR typindiv = ?)"),
                         p)
                 .toLong() >
         0;
}

// The role a person takes when the act changes to `type`. For B, witnesses 1 and 2 become parrain
// and marraine and the others move down two places, so witness 5 becomes witness 3. For N the
// reverse applies, and witness 3 becomes witness 5. Any other type, and any role outside these
// cases, leaves the role unchanged.
int ActeEnSaisie::role_apres_changement(int role, const QString& type) {
  using domaine::Role;
  if (type == QLatin1String("B")) {
    if (role == domaine::role_temoin(1)) return Role::parrain;
    if (role == domaine::role_temoin(2)) return Role::marraine;
    if (role >= domaine::role_temoin(3) && role <= Role::dernier_temoin) return role - 2;
  } else if (type == QLatin1String("N")) {
    if (role == Role::parrain) return domaine::role_temoin(1);
    if (role == Role::marraine) return domaine::role_temoin(2);
    // The upper bound stops two short of the last witness, because a higher one moved up by two
    // would leave the range of witness roles. Those last two keep their role, so
    // temoins_sans_place has to be asked beforehand.
    if (role >= Role::premier_temoin && role <= domaine::role_temoin(domaine::nombre_temoins - 2)) return role + 2;
  }
  return role;
}

// Moves a stored act to another type, with a new key and a number drawn from the new type's
// series, not its old number. An empty result has two causes, which numeros_pris tells apart:
// false when no act has this key, true when the new series is full. Nothing has been written in
// either case.
std::optional<QString> ActeEnSaisie::change_type(const QString& clef, const QString& type, bool* numeros_pris) {
  if (numeros_pris) *numeros_pris = false;
  s_.actes->seek(QStringLiteral("="), {Value(clef)});
  if (s_.actes->noMatch()) return std::nullopt;
  const QString prefixe = domaine::CleActe{clef}.prefixe_du_type(type);
  const int n = NumerotationActes(*s_.base).numero_libre(prefixe);
  if (n == 0) {
    if (numeros_pris) *numeros_pris = true;
    return std::nullopt;
  }
  const QString nouvelle = domaine::CleActe::de(prefixe, n).clef;
  s_.base->execute(QStringLiteral("UPDATE actes SET clef = ?, typeacte = ?, numero = ? WHERE clef = ?"),
                   {Value(nouvelle), Value(type), Value(n), Value(clef)});
  auto p = s_.base->openQuery(QStringLiteral("SELECT ref, typindiv FROM individus WHERE codacte = ? ORDER BY typindiv"),
                              {Value(clef)});
  // The persons are all read into memory and the query closed before any is updated, because the
  // updates change codacte and typindiv, the very columns the query selects and sorts by.
  std::vector<std::pair<QString, int>> personnes;
  for (; !p->eof(); p->moveNext())
    personnes.emplace_back(p->text(QStringLiteral("ref")),
                           static_cast<int>(p->field(QStringLiteral("typindiv")).toLong()));
  p->close();
  for (const auto& [ref, role] : personnes) {
    const int nouveau = role_apres_changement(role, type);
    // A person's ref is the act's key followed by the role. A changed role is written out anew; an
    // unchanged one keeps its suffix exactly as stored, taken from the 16th character on (Mid
    // counts from 1), that is, after the fifteen characters of the old key.
    const QString nref = nouveau != role ? nouvelle + QString::number(nouveau) : nouvelle + Mid(ref, 16);
    s_.base->execute(QStringLiteral("UPDATE individus SET ref = ?, typindiv = ?, codacte = ? WHERE ref = ?"),
                     {Value(nref), Value(nouveau), Value(nouvelle), Value(ref)});
  }
  // The working tables may still hold this act under its old key and roles, so they are emptied;
  // the act has to be loaded again under the key returned.
  demarrage::vide_tables_travail(*s_.base);
  return nouvelle;
}

// ---------------------------------------------------------------------------------------------
// Dates.

QString ActeEnSaisie::date_evenement(const QString& dateacte, qint64 jours) const {
  // The event's date, counted back from the act's: an act of 12/03/1750 with 2 days gives
  // 10/03/1750. An empty text comes back when the act's date is empty, cannot be read, or is a
  // republican date that the calendar does not hold.
  if (dateacte.isEmpty()) return QString();
  QDate base;
  // Two digits at positions 4 and 5 are the month of a dd/mm/yyyy date. Anything else there is
  // taken for a republican date and converted through the calendar table before any day is
  // counted.
  if (AllDigits(Mid(dateacte, 4, 2))) {
    base = dates::lit_date(dateacte);
  } else if (const auto jour = dates::gregorien_de(s_.base.get(), dateacte)) {
    base = dates::lit_date(jour->datgreg);
  }
  if (!base.isValid()) return QString();
  return dates::ecrit_date(jours == 0 ? base : base.addDays(-jours));
}

// Reads a typed number of days. One leading sign is dropped and not applied, so "-3", "+3" and "3"
// all give 3. A sign after a leading blank is not dropped, and that entry is refused.
std::optional<qint64> ActeEnSaisie::lit_compte(const QString& frappe) {
  const QString sans_signe =
      frappe.startsWith(QLatin1Char('-')) || frappe.startsWith(QLatin1Char('+')) ? frappe.mid(1) : frappe;
  const QString t = Trim(sans_signe);
  // Nine digits at most, so the conversion below cannot overflow; none is returned for longer
  // entries or other characters.
  if (!AllDigits(t) || t.size() > 9) return std::nullopt;
  return t.toLongLong();
}

// Puts a slash in place of a wrong separator in a ten-character date, one separator a call:
// "12.03.1750" becomes "12/03.1750", and a second call gives "12/03/1750". Texts of another length
// come back unchanged, so a date still being typed is not disturbed.
QString ActeEnSaisie::barres_evenement(const QString& t) {
  if (Len(t) != 10) return t;
  if (Mid(t, 3, 1) != QLatin1String("/")) return Mid(t, 1, 2) + QStringLiteral("/") + Mid(t, 4, 7);
  if (Mid(t, 6, 1) != QLatin1String("/")) return Mid(t, 1, 5) + QStringLiteral("/") + Mid(t, 7, 4);
  return t;
}

// The warning to show for an event date, or an empty text when there is nothing to say. It only
// informs: neither the date nor the act is changed here. An entry that does not have ten
// characters is not judged.
QString ActeEnSaisie::alerte_evenement(const QString& ev) {
  if (Len(ev) != 10) return QString();
  if (dates::date_valide(ev)) {
    const QDate d = dates::lit_date(ev);
    // date_valide can accept a date that lit_date does not read, such as a republican one, hence
    // the test of d before each comparison. Such a date gets no warning about its year.
    if (d.isValid() && d < QDate(1500, 1, 1))
      return QStringLiteral("Etes vous sûr(e) de votre date???. Elle est inférieure à l'année 1500!!!");
    if (d.isValid() && d > QDate::currentDate())
      return QStringLiteral("Etes vous sûr(e) de votre date???. Elle est supérieure à aujourd'hui!!!");
    return QString();
  }
  // A dot marks a date left partly unknown on purpose, so it is not reported as incoherent.
  if (ev.contains(QLatin1Char('.'))) return QString();
  return QStringLiteral("Etes vous sûr(e) de votre date d'événement???. Elle semble incohérente!!!");
}

// The inverse of date_evenement: the days from the event to the act, as text. An event of
// 10/03/1750 for an act of 12/03/1750 gives "2", and the same day gives "0". "999999" stands for
// no usable count, and restaure recognises it when the act is resumed. The act's date must already
// be Gregorian, since only the event's goes through the calendar.
QString ActeEnSaisie::compte_jours(const QString& dateacte, const QString& ev) const {
  const QDate da = dates::lit_date(dateacte);
  if (!dates::date_valide(ev) || !da.isValid()) return QStringLiteral("999999");
  QDate de;
  if (AllDigits(Mid(ev, 4, 2)))
    de = dates::lit_date(ev);
  else if (const auto jour = dates::gregorien_de(s_.base.get(), ev))
    de = dates::lit_date(jour->datgreg);
  // An event after the act, or a republican date the calendar lacks, stays as typed.
  if (de.isValid() && de <= da) return QString::number(de.daysTo(da));
  return QStringLiteral("999999");
}

// ---------------------------------------------------------------------------------------------
// Working copy.

Sauvegarde ActeEnSaisie::verifie() const {
  // Checks the act without writing anything, and reports only the first obstacle found: a missing
  // part of the key, then a header text too long, then a person's text too long. sauve does not
  // call it, so it has to be asked first.
  Sauvegarde r;
  if (e_.acte.comacte.isEmpty() || e_.acte.numero.isEmpty() || e_.acte.annee.isEmpty() || e_.acte.typeacte.isEmpty()) {
    r.etat = Sauvegarde::Etat::incomplete;
    r.message = QStringLiteral(
        "Acte incomplet, enregistrement impossible, manque année ou numero ou type ou commune. Saisissez la date et "
        "vous verrez ça ira bien mieux!!");
    return r;
  }
  // A text longer than its column is refused before anything is written.
  auto trop_long = [&](const QString& table, const std::vector<Champ>& champs) {
    // Column names are compared without regard to case, and a declared size of 0 or less counts as
    // no limit. The lambda fills r itself and stops at the first text that does not fit, so the
    // message names one column.
    const auto defs = s_.base->fields(table);
    for (const Champ& c : champs)
      for (const FieldDef& d : defs)
        if (d.name.compare(c.colonne, Qt::CaseInsensitive) == 0 && d.size > 0 && Len(c.texte) > d.size) {
          r.etat = Sauvegarde::Etat::trop_longue;
          r.message = QStringLiteral(
                          "Le champ %1 contient %2 caractères alors qu'il n'en accepte que %3!!! Raccourcissez-le, "
                          "rien n'a été enregistré!!")
                          .arg(c.colonne)
                          .arg(Len(c.texte))
                          .arg(d.size);
          return true;
        }
    return false;
  };
  if (trop_long(QStringLiteral("transactes"), {{QStringLiteral("dateacte"), e_.acte.dateacte},
                                               {QStringLiteral("heureacte"), e_.acte.heureacte},
                                               {QStringLiteral("dateven"), e_.acte.dateven},
                                               {QStringLiteral("heureven"), e_.acte.heureven},
                                               {QStringLiteral("lieueven"), e_.acte.lieueven},
                                               {QStringLiteral("notaire"), e_.acte.notaire},
                                               {QStringLiteral("notes"), e_.acte.notes},
                                               {QStringLiteral("photo"), e_.acte.photo}}))
    return r;
  if (!e_.personne) return r;
  const PersonneTravail& p = *e_.personne;
  // The result of this call is not needed: r already carries the refusal if there was one, and is
  // returned either way.
  trop_long(QStringLiteral("transindividus"), {{QStringLiteral("qualite"), p.qualite},
                                               {QStringLiteral("nom"), p.nom},
                                               {QStringLiteral("prenom"), p.prenom},
                                               {QStringLiteral("prenom1"), p.prenom1},
                                               {QStringLiteral("prenom2"), p.prenom2},
                                               {QStringLiteral("surnom"), p.surnom},
                                               {QStringLiteral("sexe"), p.sexe},
                                               {QStringLiteral("age"), p.age},
                                               {QStringLiteral("majeur"), p.majeur},
                                               {QStringLiteral("defunt"), p.defunt},
                                               {QStringLiteral("libredom"), p.domicile.libre},
                                               {QStringLiteral("datenais"), p.datenais},
                                               {QStringLiteral("librenais"), p.naissance.libre},
                                               {QStringLiteral("datedeces"), p.datedeces},
                                               {QStringLiteral("libredcd"), p.deces.libre},
                                               {QStringLiteral("libreori"), p.origine.libre},
                                               {QStringLiteral("veuvage"), p.veuvage},
                                               {QStringLiteral("signatures"), p.signatures},
                                               {QStringLiteral("comment"), p.comment}});
  return r;
}

// Writes the header, then the person on screen, into the working tables; the stored act is not
// touched until range. The result tells the window what happened to the person: written, to be
// erased, or left out for want of a first name.
Sauvegarde ActeEnSaisie::sauve(bool verification) {
  Sauvegarde r;
  CopieTravail copie(s_);
  // The key comes first because the reading kept below and the person's clef and ref are all built
  // on it.
  e_.acte.clef = cle().clef;
  // The mark is cleared at each save, so saving without `verification` removes an earlier "P". A
  // refused verification also leaves it empty, but the act and the person are still written.
  e_.acte.actif.clear();
  if (verification) {
    if (copie.extraction_partielle()) {
      r.verification_refusee = true;
      r.message = QStringLiteral(
          "Vous ne pouvez pas marquer un acte pour vérification sur une commune partiellement extraite. J'en suis "
          "désolé mais si je le permet c'est le B... à gérer!!. Il vous faudra les reperer sur leur date et les "
          "marquer sur la base extraite en totalité.");
    } else {
      e_.acte.actif = QStringLiteral("P");
      copie.note_verification();
    }
  }
  copie.ecrit_acte(e_.acte);
  // What was read goes with the working copy, in the same unit.
  if (e_.lu_garde != e_.acte.clef) {
    copie.garde_lu(e_.lu, e_.acte.clef);
    e_.lu_garde = e_.acte.clef;
  }

  if (!e_.personne) return r;
  PersonneTravail& p = *e_.personne;
  const QString role = Trim(p.role);
  // No role, or role 0, means that no place has been chosen for this person: the header alone is
  // saved.
  if (role.isEmpty() || role == QLatin1String("0")) return r;
  p.role = role;
  p.clef = e_.acte.clef;
  // p refers to the person held in e_, so the trimmed role, the key and the ref stay there after
  // the save; efface_personne relies on that ref.
  p.ref = e_.acte.clef + role;
  // A person without a first name is not written. If the working copy already has one at this
  // place, the caller learns that it may be erased, which efface_personne does; nothing is deleted
  // here, so the window can ask first.
  if (p.prenom.isEmpty()) {
    r.personne_a_effacer = copie.personne_existe(p.ref);
    r.personne_sans_prenom = !r.personne_a_effacer;
    return r;
  }
  copie.ecrit_personne(p);
  r.personne_ecrite = true;
  // Only witnesses enter the list of recent ones, and only after they have been written to the
  // working copy.
  if (domaine::est_temoin(role.toInt())) DerniersTemoins(*s_.base).ajoute(p.ref, p.nom, p.prenom);
  return r;
}

void ActeEnSaisie::efface_personne() {
  if (!e_.personne) return;
  // The stored person goes only when it is the one the window read: one another program put at that place since
  // is not the user's to delete.
  CopieTravail copie(s_);
  QString stockee;
  if (e_.lu) {
    // The stored person is named under the key that was read, with the role of the one on screen.
    // After a change of date the two keys differ, so the working ref would not find the stored
    // row.
    const QString ref = e_.lu->clef + domaine::CleActe::role_ecrit(e_.personne->ref);
    // Taking the person out of the reading is also the test: erase gives 0 when it was never read,
    // and stockee then stays empty. The shortened reading is kept at once, so that a resumed act
    // does not count this person as still stored.
    if (e_.lu->personnes.erase(ref) > 0) {
      stockee = ref;
      e_.lu->personnes_montrees.erase(ref);
      copie.garde_lu(e_.lu, e_.acte.clef);
      e_.lu_garde = e_.acte.clef;
    }
  }
  copie.efface_personne(e_.personne->ref, stockee);
}

std::optional<ActeRestaure> ActeEnSaisie::restaure() {
  const std::optional<ActeTravail> lu = CopieTravail(s_).lit_acte();
  if (!lu) return std::nullopt;
  ActeRestaure r;
  r.acte = *lu;
  e_.acte = *lu;
  // An act resumed from the working tables is judged against what the window read, kept beside them. Without it
  // (an earlier version's working copy), the stored act as read now stands for it, and what the working copy holds
  // of its own counts as typed.
  if (e_.lu_garde != lu->clef) {
    // Needed when the reading in memory is not the one kept for this act, as after a restart. The
    // kept one is looked for first. Failing that, `repris` marks the substitute, which stops
    // note_montre and note_personne_montree from altering it, and the empty lu_garde makes the
    // next sauve keep it.
    CopieTravail copie(s_);
    if (copie.lit_lu(e_.lu, lu->clef)) {
      e_.lu_garde = lu->clef;
    } else {
      e_.lu = copie.lit_stocke(lu->clef);
      if (e_.lu) e_.lu->repris = true;
      e_.lu_garde.clear();
    }
  }
  const QString& code = lu->comacte;
  s_.commune->seek(QStringLiteral("="), {Value(code)});
  // A code without its row in the table is shown as it is, in place of the label, for the commune
  // as for the type. The département stays empty when the commune is unknown.
  r.commune_connue = !s_.commune->noMatch();
  r.commune = r.commune_connue ? s_.commune->text(QStringLiteral("libelle")) : code;
  if (r.commune_connue) r.departement = s_.commune->text(QStringLiteral("codedep"));
  s_.typacte->seek(QStringLiteral("="), {Value(lu->typeacte)});
  r.libelle_type = s_.typacte->noMatch() ? lu->typeacte : s_.typacte->text(QStringLiteral("libelle"));
  e_.nom_commune = r.commune;
  e_.libelle_type = r.libelle_type;

  // Act date: a republican date left by older bases comes back Gregorian.
  r.dateacte = lu->dateacte;
  if (!AllDigits(Mid(r.dateacte, 4, 2)) && !r.dateacte.isEmpty()) {
    // A converted date is also put in `gregorienne`, which tells the caller that the date shown is
    // not the one stored. When the calendar lacks the day, the text stays as it was and
    // calendrier_inconnu says so.
    if (const auto jour = dates::gregorien_de(s_.base.get(), r.dateacte)) {
      r.gregorienne = r.dateacte = jour->datgreg;
    } else {
      r.calendrier_inconnu = true;
    }
  }
  // The date as the box shows it: the box writes nothing into the act when it already shows it.
  e_.acte.dateacte = r.dateacte;
  // True for a count of 0 or for the 999999 that compte_jours gives when it has no usable count.
  // An empty jev is excluded first, because it would also convert to 0.
  const qint64 stocke_jev = lu->jev.toLongLong();
  r.cejour_visible = !lu->jev.isEmpty() && (stocke_jev == 0 || stocke_jev == 999999);
  return r;
}

// Passes on the key computed from the current fields; e_.acte.clef itself changes only at the next
// sauve.
void ActeEnSaisie::suit_cle() { CopieTravail(s_).suit_cle(cle().clef); }

// Deletes the act on screen and returns the key it had there. None means that nothing was deleted,
// either because no act is in progress or because the user declined. An act that was never stored
// loses only its working copy.
std::optional<QString> ActeEnSaisie::supprime(const std::function<bool(const QString& question)>& confirme) {
  if (!demarrage::acte_en_cours(*s_.base)) return std::nullopt;
  const QString clef = e_.acte.clef;
  CopieTravail copie(s_);
  // The stored act goes only when it is the one shown (under the key it was read under, a re-dated act's
  // included): a key another program took for an act of its own is not this one's.
  const QString stocke = e_.lu ? e_.lu->clef : QString();
  // The question is put only if another program has changed the act since it was read. Without a
  // `confirme` function the deletion goes ahead unasked.
  if (!stocke.isEmpty() && confirme) {
    if (const auto changements = copie.changements_depuis(*e_.lu);
        !changements.empty() && !confirme(question_suppression(stocke, changements)))
      return std::nullopt;
  }
  // From here on the reading is gone, which is why its key was copied into `stocke` beforehand.
  e_.lu.reset();
  e_.lu_garde.clear();
  copie.vide();
  if (!stocke.isEmpty()) demarrage::supprime_actes(*s_.base, demarrage::ActesChoisis::cle(stocke));
  return clef;
}

// ---------------------------------------------------------------------------------------------
// Storing.

void ActeEnSaisie::charge(const QString& clef) {
  // Starts work on a stored act: its rows are copied to the working tables, then the act as stored
  // is read into e_.lu and kept beside them. Of the header only the key is set here; the other
  // fields come from restaure or lit.
  CopieTravail copie(s_);
  copie.charge(clef);
  e_.acte.clef = clef;
  e_.lu = copie.lit_stocke(clef);
  copie.garde_lu(e_.lu, clef);
  e_.lu_garde = clef;
}

// Records the header as the window first shows it, in the form in which it would be stored.
// Showing an act can alter a value by itself, as when restaure converts a republican date, and
// this record lets such a change be told from one the user typed. It is skipped once the key
// differs from the one read.
void ActeEnSaisie::note_montre() {
  if (e_.lu && !e_.lu->repris && e_.lu->clef == e_.acte.clef) {
    e_.lu->entete_montre = CopieTravail(s_).rangee_acte(e_.acte);
    e_.lu_garde.clear();
  }
}

// The same record for one person. The parameter is a copy, so setting clef and ref leaves the
// caller's person alone. Someone the user has added is not in the reading, and is therefore not
// recorded.
void ActeEnSaisie::note_personne_montree(PersonneTravail p) {
  if (!e_.lu || e_.lu->repris || e_.lu->clef != e_.acte.clef) return;
  p.clef = e_.acte.clef;
  p.ref = p.clef + Trim(p.role);
  // Once: what the frame shows again later holds what the user typed.
  if (e_.lu->personnes.count(p.ref) && !e_.lu->personnes_montrees.count(p.ref)) {
    e_.lu->personnes_montrees[p.ref] = CopieTravail::rangee_personne(p);
    e_.lu_garde.clear();
  }
}

// Stores the act from the working copy, so sauve has to have written the latest entries first. The
// three functions below turn each situation into its question; garde_fenetre answers both the
// conflicts and the move to a new key, range_absent the case of an act no longer stored. True
// means Yes.
std::optional<Rangement> ActeEnSaisie::range(const std::function<bool(const QString& question)>& garde_fenetre,
                                             const std::function<bool(const QString& question)>& range_absent,
                                             bool* numeros_pris) {
  CopieTravail copie(s_);
  const QuestionsRangement q{
      [&](const Conflit& c) { return garde_fenetre(question_conflit(c)); },
      [&](const QString& clef) { return range_absent(question_absent(clef)); },
      [&](const QString& clef, const QString& nouvelle, const std::vector<ChangementAutre>& changements) {
        return garde_fenetre(question_deplacement(clef, nouvelle, changements));
      }};
  const std::optional<Rangement> r = copie.range_selon(e_.lu ? &*e_.lu : nullptr, q, numeros_pris);
  // Without a result, the working copy, the reading and the key are all left in place, so the user
  // can go on typing and try again.
  if (!r) return r;
  copie.vide();
  e_.lu.reset();
  e_.lu_garde.clear();
  // The key obtained may not be the one asked for, if another program took the number meanwhile,
  // so both the key and the number shown are taken from the result.
  e_.acte.clef = r->clef;
  e_.acte.numero = QString::number(domaine::CleActe{r->clef}.numero());
  return r;
}

namespace {

// What a column holds, as the questions name it.
QString nom_colonne(const QString& colonne, bool personne) {
  static const std::map<QString, const char*> acte = {{"dateacte", "la date de l'acte"},
                                                      {"heureacte", "l'heure de l'acte"},
                                                      {"jev", "le nombre de jours entre l'événement et l'acte"},
                                                      {"cejour", "la case « aff »"},
                                                      {"dateven", "la date de l'événement"},
                                                      {"heureven", "l'heure de l'événement"},
                                                      {"datecomp", "la date de l'acte en toutes lettres"},
                                                      {"lieueven", "le lieu de l'événement"},
                                                      {"notaire", "le notaire"},
                                                      {"notes", "les notes"},
                                                      {"comment", "le commentaire"},
                                                      {"photo", "le numéro de photo"},
                                                      {"releveurs", "les releveurs"},
                                                      {"actif", "la marque de l'acte"},
                                                      {"comacte", "la commune"},
                                                      {"typeacte", "le type"},
                                                      {"annee", "l'année"},
                                                      {"numero", "le numéro"}};
  static const std::map<QString, const char*> individu = {{"qualite", "la qualité"},
                                                          {"nom", "le nom"},
                                                          {"prenom", "le prénom"},
                                                          {"prenom1", "le deuxième prénom"},
                                                          {"prenom2", "le troisième prénom"},
                                                          {"surnom", "le surnom"},
                                                          {"sexe", "le sexe"},
                                                          {"age", "l'âge"},
                                                          {"majeur", "la majorité"},
                                                          {"defunt", "la case « défunt »"},
                                                          {"metier", "le métier"},
                                                          {"domicile", "le domicile"},
                                                          {"libredom", "le domicile"},
                                                          {"datenais", "la date de naissance"},
                                                          {"lieunais", "le lieu de naissance"},
                                                          {"librenais", "le lieu de naissance"},
                                                          {"datedeces", "la date de décès"},
                                                          {"lieudeces", "le lieu de décès"},
                                                          {"libredcd", "le lieu de décès"},
                                                          {"origine", "l'origine"},
                                                          {"libreori", "l'origine"},
                                                          {"parente", "la parenté"},
                                                          {"veuvage", "le veuvage"},
                                                          {"signatures", "la signature"},
                                                          {"comment", "le commentaire"}};
  const auto& noms = personne ? individu : acte;
  const auto it = noms.find(colonne);
  return it != noms.end() ? QString::fromUtf8(it->second) : QStringLiteral("la colonne ") + colonne;
}

QString de_la_personne(const QString& personne) {
  return personne.isEmpty() ? QStringLiteral(" d'une personne") : QStringLiteral(" de ") + personne;
}

}  // namespace

// Covers three conflicts, told apart by the fields that are filled: autre_personne when two people
// claim one place, an empty colonne when a person the user modified was deleted, otherwise one
// value changed on both sides. In each, Yes keeps what the window holds. The first is tested
// before the others, since its No leaves the whole act unstored instead of choosing the other
// side.
QString ActeEnSaisie::question_conflit(const Conflit& c) {
  const QString debut = QStringLiteral("Attention : depuis que l'acte ") + c.clef + QStringLiteral(" est affiché, ");
  if (!c.autre_personne.isEmpty())
    return debut + QStringLiteral("un autre programme y a rangé ") + c.autre_personne + QStringLiteral(" comme « ") +
           c.role + QStringLiteral(" », la place où vous avez ajouté ") + c.personne +
           QStringLiteral(" : une seule des deux personnes peut la tenir.") + vbCrLf() +
           QStringLiteral("Voulez-vous ranger ") + c.personne + QStringLiteral(" à cette place, ce qui supprimera ") +
           c.autre_personne + QStringLiteral(" (Oui), ou ne pas ranger l'acte (Non) ? Avec Non, ") + c.personne +
           QStringLiteral(" reste à l'écran ; pour garder ") + c.autre_personne +
           QStringLiteral(", effacez le prénom de ") + c.personne + QStringLiteral(" puis rangez l'acte.");
  if (c.colonne.isEmpty())
    return debut + QStringLiteral("un autre programme a supprimé la personne ") + c.personne +
           QStringLiteral(", que vous avez modifiée : ranger l'acte la remettra dans la base.") + vbCrLf() +
           QStringLiteral("Voulez-vous la garder (Oui) ou la laisser supprimée (Non) ?");
  // An empty ref means a column of the act itself; otherwise the column belongs to a person, whose
  // name is added: "le nom de Anne DURAND".
  const QString quoi =
      nom_colonne(c.colonne, !c.ref.isEmpty()) + (c.ref.isEmpty() ? QString() : de_la_personne(c.personne));
  return debut + QStringLiteral("un autre programme a changé ") + quoi + QStringLiteral(" en « ") + c.autre.toString() +
         QStringLiteral(" », et vous en « ") + c.fenetre.toString() +
         QStringLiteral(" » : ranger votre valeur remplacera définitivement la sienne.") + vbCrLf() +
         QStringLiteral("Voulez-vous garder votre valeur (Oui) ou la sienne (Non) ?");
}

QString ActeEnSaisie::question_absent(const QString& clef) {
  return QStringLiteral("L'acte ") + clef +
         QStringLiteral(
             " n'est plus dans la base : un autre programme ou une autre fenêtre l'a supprimé ou déplacé depuis qu'il "
             "est affiché. Voulez-vous le ranger quand même ?");
}

namespace {

// "ajouté la personne Anne DURAND, changé le notaire": what another program changed, for the questions.
QString changements_nommes(const std::vector<ChangementAutre>& changements) {
  // Additions and removals name the person; any other kind of change names the column, and its
  // person when it has one. The pieces follow "un autre programme a", so each starts with a past
  // participle.
  QStringList quoi;
  for (const ChangementAutre& c : changements) {
    using Genre = ChangementAutre::Genre;
    if (c.genre == Genre::personne_ajoutee)
      quoi << QStringLiteral("ajouté la personne ") + c.personne;
    else if (c.genre == Genre::personne_retiree)
      quoi << QStringLiteral("supprimé la personne ") + c.personne;
    else
      quoi << QStringLiteral("changé ") + nom_colonne(c.colonne, !c.ref.isEmpty()) +
                  (c.ref.isEmpty() ? QString() : de_la_personne(c.personne));
  }
  return quoi.join(QStringLiteral(", "));
}

}  // namespace

QString ActeEnSaisie::question_suppression(const QString& clef, const std::vector<ChangementAutre>& changements) {
  return QStringLiteral("Attention : depuis que l'acte ") + clef +
         QStringLiteral(" est affiché, un autre programme a ") + changements_nommes(changements) +
         QStringLiteral(" : le supprimer supprimera définitivement ses modifications.") + vbCrLf() +
         QStringLiteral("Voulez-vous continuer ?");
}

// Asked when a re-dated act was also changed by another program: moving it to the new key takes
// those changes along, and No leaves it on screen unstored.
QString ActeEnSaisie::question_deplacement(const QString& clef, const QString& nouvelle,
                                           const std::vector<ChangementAutre>& changements) {
  return QStringLiteral("Attention : depuis que l'acte ") + clef +
         QStringLiteral(" est affiché, un autre programme a ") + changements_nommes(changements) +
         QStringLiteral(" : le ranger à sa nouvelle date le déplacera sous la clé ") + nouvelle +
         QStringLiteral(" avec ces modifications.") + vbCrLf() +
         QStringLiteral("Voulez-vous le ranger ainsi (Oui), ou le laisser à l'écran sans le ranger (Non) ?");
}

// One line for each witness who had to take another number because the place was filled meanwhile;
// empty when none was moved.
QString ActeEnSaisie::message_temoins_deplaces(const Rangement& r) {
  QStringList t;
  for (const TemoinDeplace& d : r.temoins_deplaces)
    t << QStringLiteral(
             "Un autre programme a rangé %1 comme témoin %2 de l'acte %3 pendant que vous tapiez : votre "
             "témoin %4 a été rangé comme témoin %5.")
             .arg(d.autre)
             .arg(d.numero)
             .arg(r.clef)
             .arg(d.personne)
             .arg(d.nouveau);
  return t.join(vbCrLf());
}

QString ActeEnSaisie::message_cle_prise(const Rangement& r) {
  // Both numbers are read from the keys themselves, the one that was taken and the one obtained,
  // so the number and the key shown beside it always agree.
  const domaine::CleActe avant{r.clef_prise}, apres{r.clef};
  return QStringLiteral(
             "Un autre programme a pris le numéro %1 (%2) pendant que vous tapiez cet acte : votre acte a été rangé "
             "sous le numéro %3 (%4), et ce que l'autre programme a rangé n'a pas été touché.")
      .arg(avant.numero())
      .arg(r.clef_prise)
      .arg(apres.numero())
      .arg(r.clef);
}

// `erreur` is added as received, below the reassurance that the entries are still on screen.
QString ActeEnSaisie::message_echec(const QString& erreur) {
  return QStringLiteral(
             "L'action a échoué ; rien de ce que vous avez tapé n'est perdu : tout est resté à l'écran tel que vous "
             "l'avez laissé. Réessayez dans un moment.\n\n") +
         erreur;
}

// ---------------------------------------------------------------------------------------------
// Composing.

bool ActeEnSaisie::compose(libelle::ComposeurLibelle& composeur) {
  // The composer works on the row the recordset stands on, so it is first brought to the working
  // act. False means that there is no working act, and nothing is composed.
  s_.transactes->moveFirst();
  if (s_.transactes->eof()) return false;
  composeur.compose_libelle_acte(libelle::ModeLibelle::saisie, *s_.transactes);
  return true;
}

}  // namespace saisie
