#include "saisie/acte_en_saisie.h"

#include <QDate>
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

struct Champ {
  QString colonne;
  QString texte;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The header and the person on screen.

void ActeEnSaisie::lit(const ActeTravail& entete, std::optional<PersonneTravail> personne) {
  acte_ = entete;
  personne_ = std::move(personne);
}

void ActeEnSaisie::choisit_commune(const QString& code, const QString& nom) {
  acte_.comacte = code;
  nom_commune_ = nom;
}

void ActeEnSaisie::choisit_type(const QString& code, const QString& libelle) {
  acte_.typeacte = code;
  libelle_type_ = libelle;
}

// ---------------------------------------------------------------------------------------------
// Key and number.

domaine::CleActe ActeEnSaisie::cle() const {
  return domaine::CleActe::de(acte_.comacte, acte_.typeacte, acte_.annee, acte_.numero);
}

int ActeEnSaisie::numero_libre() {
  return NumerotationActes(*s_.base).numero_libre(
      domaine::CleActe::prefixe(acte_.comacte, acte_.typeacte, acte_.annee));
}

const QString& ActeEnSaisie::message_numeros_pris() {
  static const QString texte = QStringLiteral(
      "Tous les numéros d'actes de 1 à 9999 sont déjà pris pour cette commune, ce type et cette année!!! "
      "Impossible de numéroter cet acte!!");
  return texte;
}

ActeEnSaisie::NumeroAnnee ActeEnSaisie::numero_pour_annee() {
  NumeroAnnee r;
  if (acte_.annee.isEmpty()) return r;
  if (!ancienne_date_.isEmpty() && acte_.annee == Mid(ancienne_date_, 7, 4)) {
    // Same year: the act keeps its number.
    if (Len(acte_.clef) == 15) {
      r.numero = static_cast<int>(domaine::CleActe{acte_.clef}.numero());
      return r;
    }
  } else if (!ancienne_date_.isEmpty() && demarrage::acte_en_cours(*s_.base)) {
    demarrage::supprime_actes(*s_.base, demarrage::ActesChoisis::cle(acte_.clef));
    r.cle_retiree = true;
  }
  r.numero = numero_libre();
  return r;
}

// ---------------------------------------------------------------------------------------------
// Change of type.

bool ActeEnSaisie::temoins_sans_place(const QString& clef) {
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

int ActeEnSaisie::role_apres_changement(int role, const QString& type) {
  using domaine::Role;
  if (type == QLatin1String("B")) {
    if (role == domaine::role_temoin(1)) return Role::parrain;
    if (role == domaine::role_temoin(2)) return Role::marraine;
    if (role >= domaine::role_temoin(3) && role <= Role::dernier_temoin) return role - 2;
  } else if (type == QLatin1String("N")) {
    if (role == Role::parrain) return domaine::role_temoin(1);
    if (role == Role::marraine) return domaine::role_temoin(2);
    if (role >= Role::premier_temoin && role <= domaine::role_temoin(domaine::nombre_temoins - 2)) return role + 2;
  }
  return role;
}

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
  std::vector<std::pair<QString, int>> personnes;
  for (; !p->eof(); p->moveNext())
    personnes.emplace_back(p->text(QStringLiteral("ref")),
                           static_cast<int>(p->field(QStringLiteral("typindiv")).toLong()));
  p->close();
  for (const auto& [ref, role] : personnes) {
    const int nouveau = role_apres_changement(role, type);
    const QString nref = nouveau != role ? nouvelle + QString::number(nouveau) : nouvelle + Mid(ref, 16);
    s_.base->execute(QStringLiteral("UPDATE individus SET ref = ?, typindiv = ?, codacte = ? WHERE ref = ?"),
                     {Value(nref), Value(nouveau), Value(nouvelle), Value(ref)});
  }
  demarrage::vide_tables_travail(*s_.base);
  return nouvelle;
}

// ---------------------------------------------------------------------------------------------
// Dates.

QString ActeEnSaisie::date_evenement(const QString& dateacte, qint64 jours) const {
  if (dateacte.isEmpty()) return QString();
  QDate base;
  if (AllDigits(Mid(dateacte, 4, 2))) {
    base = dates::lit_date(dateacte);
  } else if (const auto jour = dates::gregorien_de(s_.base.get(), dateacte)) {
    base = dates::lit_date(jour->datgreg);
  }
  if (!base.isValid()) return QString();
  return dates::ecrit_date(jours == 0 ? base : base.addDays(-jours));
}

std::optional<qint64> ActeEnSaisie::lit_compte(const QString& frappe) {
  const QString sans_signe =
      frappe.startsWith(QLatin1Char('-')) || frappe.startsWith(QLatin1Char('+')) ? frappe.mid(1) : frappe;
  const QString t = Trim(sans_signe);
  if (!AllDigits(t) || t.size() > 9) return std::nullopt;
  return t.toLongLong();
}

QString ActeEnSaisie::barres_evenement(const QString& t) {
  if (Len(t) != 10) return t;
  if (Mid(t, 3, 1) != QLatin1String("/")) return Mid(t, 1, 2) + QStringLiteral("/") + Mid(t, 4, 7);
  if (Mid(t, 6, 1) != QLatin1String("/")) return Mid(t, 1, 5) + QStringLiteral("/") + Mid(t, 7, 4);
  return t;
}

QString ActeEnSaisie::alerte_evenement(const QString& ev) {
  if (Len(ev) != 10) return QString();
  if (dates::date_valide(ev)) {
    const QDate d = dates::lit_date(ev);
    if (d.isValid() && d < QDate(1500, 1, 1))
      return QStringLiteral("Etes vous sûr(e) de votre date???. Elle est inférieure à l'année 1500!!!");
    if (d.isValid() && d > QDate::currentDate())
      return QStringLiteral("Etes vous sûr(e) de votre date???. Elle est supérieure à aujourd'hui!!!");
    return QString();
  }
  if (ev.contains(QLatin1Char('.'))) return QString();
  return QStringLiteral("Etes vous sûr(e) de votre date d'événement???. Elle semble incohérente!!!");
}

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
  Sauvegarde r;
  if (acte_.comacte.isEmpty() || acte_.numero.isEmpty() || acte_.annee.isEmpty() || acte_.typeacte.isEmpty()) {
    r.etat = Sauvegarde::Etat::incomplete;
    r.message = QStringLiteral(
        "Acte incomplet, enregistrement impossible, manque année ou numero ou type ou commune. Saisissez la date et "
        "vous verrez ça ira bien mieux!!");
    return r;
  }
  // A text longer than its column is refused before anything is written.
  auto trop_long = [&](const QString& table, const std::vector<Champ>& champs) {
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
  if (trop_long(QStringLiteral("transactes"), {{QStringLiteral("dateacte"), acte_.dateacte},
                                               {QStringLiteral("heureacte"), acte_.heureacte},
                                               {QStringLiteral("dateven"), acte_.dateven},
                                               {QStringLiteral("heureven"), acte_.heureven},
                                               {QStringLiteral("lieueven"), acte_.lieueven},
                                               {QStringLiteral("notaire"), acte_.notaire},
                                               {QStringLiteral("notes"), acte_.notes},
                                               {QStringLiteral("photo"), acte_.photo}}))
    return r;
  if (!personne_) return r;
  const PersonneTravail& p = *personne_;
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

Sauvegarde ActeEnSaisie::sauve(bool verification) {
  Sauvegarde r;
  CopieTravail copie(s_);
  acte_.clef = cle().clef;
  acte_.actif.clear();
  if (verification) {
    if (copie.extraction_partielle()) {
      r.verification_refusee = true;
      r.message = QStringLiteral(
          "Vous ne pouvez pas marquer un acte pour vérification sur une commune partiellement extraite. J'en suis "
          "désolé mais si je le permet c'est le B... à gérer!!. Il vous faudra les reperer sur leur date et les "
          "marquer sur la base extraite en totalité.");
    } else {
      acte_.actif = QStringLiteral("P");
      copie.note_verification();
    }
  }
  copie.ecrit_acte(acte_);

  if (!personne_) return r;
  PersonneTravail& p = *personne_;
  const QString role = Trim(p.role);
  if (role.isEmpty() || role == QLatin1String("0")) return r;
  p.role = role;
  p.clef = acte_.clef;
  p.ref = acte_.clef + role;
  if (p.prenom.isEmpty()) {
    r.personne_a_effacer = copie.personne_existe(p.ref);
    r.personne_sans_prenom = !r.personne_a_effacer;
    return r;
  }
  copie.ecrit_personne(p);
  r.personne_ecrite = true;
  if (domaine::est_temoin(role.toInt())) DerniersTemoins(*s_.base).ajoute(p.ref, p.nom, p.prenom);
  return r;
}

void ActeEnSaisie::efface_personne() {
  if (personne_) CopieTravail(s_).efface_personne(personne_->ref);
}

std::optional<ActeRestaure> ActeEnSaisie::restaure() {
  const std::optional<ActeTravail> lu = CopieTravail(s_).lit_acte();
  if (!lu) return std::nullopt;
  ActeRestaure r;
  r.acte = *lu;
  acte_ = *lu;
  const QString& code = lu->comacte;
  s_.commune->seek(QStringLiteral("="), {Value(code)});
  r.commune_connue = !s_.commune->noMatch();
  r.commune = r.commune_connue ? s_.commune->text(QStringLiteral("libelle")) : code;
  if (r.commune_connue) r.departement = s_.commune->text(QStringLiteral("codedep"));
  s_.typacte->seek(QStringLiteral("="), {Value(lu->typeacte)});
  r.libelle_type = s_.typacte->noMatch() ? lu->typeacte : s_.typacte->text(QStringLiteral("libelle"));
  nom_commune_ = r.commune;
  libelle_type_ = r.libelle_type;

  // Act date: a republican date left by older bases comes back Gregorian.
  r.dateacte = lu->dateacte;
  if (!AllDigits(Mid(r.dateacte, 4, 2)) && !r.dateacte.isEmpty()) {
    if (const auto jour = dates::gregorien_de(s_.base.get(), r.dateacte)) {
      r.gregorienne = r.dateacte = jour->datgreg;
    } else {
      r.calendrier_inconnu = true;
    }
  }
  // The date as the box shows it: the box writes nothing into the act when it already shows it.
  acte_.dateacte = r.dateacte;
  const qint64 stocke_jev = lu->jev.toLongLong();
  r.cejour_visible = !lu->jev.isEmpty() && (stocke_jev == 0 || stocke_jev == 999999);
  return r;
}

void ActeEnSaisie::suit_cle() {
  const QString clef = cle().clef;
  auto rs = s_.base->openQuery(QStringLiteral("SELECT * FROM transindividus"));
  for (; !rs->eof(); rs->moveNext()) {
    const QString ancien = rs->text(QStringLiteral("ref"));
    rs->edit();
    rs->setField(QStringLiteral("ref"), Value(clef + Mid(ancien, 16)));
    rs->setField(QStringLiteral("codacte"), Value(clef));
    rs->update();
  }
}

std::optional<QString> ActeEnSaisie::supprime() {
  if (!demarrage::acte_en_cours(*s_.base)) return std::nullopt;
  const QString clef = acte_.clef;
  clef_chargee_.clear();
  CopieTravail(s_).vide();
  demarrage::supprime_actes(*s_.base, demarrage::ActesChoisis::cle(clef));
  return clef;
}

// ---------------------------------------------------------------------------------------------
// Composing.

bool ActeEnSaisie::compose(libelle::ComposeurLibelle& composeur) {
  s_.transactes->moveFirst();
  if (s_.transactes->eof()) return false;
  composeur.compose_libelle_acte(libelle::ModeLibelle::saisie, *s_.transactes);
  return true;
}

}  // namespace saisie
