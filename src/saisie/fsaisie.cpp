#include "saisie/fsaisie.h"

#include <algorithm>
#include <array>

#include "demarrage/acte_en_cours.h"
#include "demarrage/commun.h"
#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/fmenu.h"
#include "demarrage/issue_passe.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "libelle/composeur.h"
#include "libelle/etat_composition.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/donnees/unit_of_work.h"
#include "plateforme/texte/vb.h"
#include "saisie/copie_travail.h"
#include "saisie/defilement.h"
#include "saisie/personnes_jointes.h"

using namespace vb;
using domaine::Role;
#include "saisie/fliste.h"

Fsaisie::Fsaisie(Application& app, ModulePartage& m)
    : Form(app, QStringLiteral("Fsaisie")),
      m_(m),
      s_(m.etat<EtatSaisie>()),
      acte_(saisie::SourcesSaisie::du_module(m)),
      entete_(*this, parties_, m, acte_),
      individu_(*this, parties_, m, acte_, entete_.Fraparticipants) {
  parties_.sauve_acte = [this] { return sauve_acte_depuis_partie(); };
  parties_.geste = [this](const QString& nom, const std::function<void()>& en_base) { return geste(nom, {}, en_base); };
  parties_.compose_texte = [this] { compose_acte(); };
  parties_.texte_montre = [this] { return !libacte.text().isEmpty(); };
  parties_.cadre_participants = [this](bool visible) { entete_.montre_participants(visible); };
  parties_.bouton_sauver = [this](bool visible) { entete_.montre_sauver(visible); };
  parties_.date_tapee = [this] { date_acte_tapee(); };
  parties_.date_entree = [this] { date_acte_entree(); };
  parties_.commune_prise = [this](const std::optional<QString>& departement) { commune_choisie(departement); };
  parties_.type_pris = [this] { type_choisi(); };
  parties_.defilement_ouvert = [this](bool ouvert) { defilement_demande(ouvert); };
  parties_.retype = [this](const QString& clef, const QString& type) { retype_acte(clef, type); };
  conception();
  entete_.relie();
  relie();
  individu_.relie();
}

Fsaisie::~Fsaisie() = default;

// ---------------------------------------------------------------------------------------------
// Opening, commune and type, title, closing.

void Fsaisie::affiche_titre_saisie() { entete_.montre_titre(); }

void Fsaisie::efface_acte() {
  entete_.efface_entete();
  libacte.setText(QString());
}

void Fsaisie::date_acte_tapee() {
  btnchanger.setVisible(false);
  Btnmodif.setVisible(false);
}

void Fsaisie::date_acte_entree() { listemodif.setVisible(false); }

void Fsaisie::commune_choisie(const std::optional<QString>& departement) {
  individu_.suit_commune(departement);
  btnchanger.setVisible(true);
  Btnmodif.setVisible(true);
}

void Fsaisie::type_choisi() {
  Btnmodif.setVisible(true);
  btnchanger.setVisible(true);
  individu_.affiche_participants();
}

void Fsaisie::Form_Load() {
  demarrage::centre_fenetre(*this, 10155, 13900);
  entete_.charge_listes();

  individu_.charge_liste_textes();
  individu_.charge_liste_metiers();
  individu_.charge_liste_departements();
  individu_.charge_liste_qualites();

  btnchanger.setVisible(false);
  verif.setVisible(m_.mode_admin == QLatin1String("A"));
  acte_.libere_date(QString());
  if (demarrage::acte_en_cours(*m_.base_en_cours)) {
    restaure_acte_transit();
    compose_acte();
  } else {
    if (m_.compte_actes() == 0) {
      // A new base: the reference first names complete from the first act on.
      individu_.charge_liste_noms();
      individu_.charge_liste_prenoms();
      entete_.listeacte_Click();
      return;
    }
    // The first key from the key's index, not a keyset of every act.
    const QString clef = m_.base_en_cours->scalar(QStringLiteral("SELECT Min(clef) FROM actes")).toString();
    const domaine::CleActe premiere{clef};
    entete_.choisit_commune(premiere.commune());
    QString type = premiere.type();
    m_.table_technique->seek(QStringLiteral("="), {Value(QStringLiteral("dertype"))});
    if (!m_.table_technique->noMatch() && !m_.table_technique->field(QStringLiteral("libelle")).isEmpty())
      type = m_.table_technique->text(QStringLiteral("libelle"));
    m_.table_typacte->seek(QStringLiteral("="), {Value(type)});
    if (!m_.table_typacte->noMatch()) entete_.propose_type(m_.table_typacte->text(QStringLiteral("libelle")));
  }
  individu_.charge_liste_noms();
  individu_.charge_liste_prenoms();
  entete_.listeacte_Click();
}

void Fsaisie::btnchanger_Click() {
  // An act in the working tables is the user's to store: nothing is stored behind their back,
  // and typing another act would overwrite it.
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::autre_chose, &app()).isEmpty()) return;
  efface_acte();
  individu_.efface_individu();
  Btnmodif.setVisible(false);
  Btnsupprimer.setVisible(false);
  btnchanger.setVisible(false);
  entete_.rend_choix_type();
  acte_.oublie_date();
}

bool Fsaisie::garde_avant_de_quitter() {
  const bool personne = individu_.Fraindiv.visible() && !individu_.Prenom.text().isEmpty();
  if (libacte.text().isEmpty() && !personne) return true;
  // An act without its full key cannot be kept: the box said so, and the program still ends.
  return !sauve_acte_transit() || refus_incomplet_;
}

void Fsaisie::montre(std::function<void()> retour) {
  retour_ = std::move(retour);
  Show();
}

void Fsaisie::Btnfermer_Click() {
  if (!retour_) {
    // The act shown goes to the working tables whatever frame is on show; it is resumed next time.
    // A key still incomplete (the date being retyped) leaves the last complete state there. Made durable
    // before the window goes: what it shows is lost with it otherwise.
    if (!geste(
            QStringLiteral("Btnfermer_Click"),
            [this] { return libacte.text().isEmpty() || !sauve_acte_transit() || refus_incomplet_; },
            [this] {
              m_.table_technique->seek(QStringLiteral("="), {Value(QStringLiteral("dertype"))});
              if (!m_.table_technique->noMatch()) {
                m_.table_technique->edit();
                m_.table_technique->setField(QStringLiteral("libelle"), Value(acte_.type()));
                m_.table_technique->update();
              }
            }))
      return;
    if (m_.compte_actes() > 0) {
      Unload();
    } else {
      if (app().isLoaded<Fmenu>()) app().form<Fmenu>().Unload();
      app().form<Fmenu>().Show();
    }
  } else {
    if (!libacte.text().isEmpty() && !range_acte(true)) return;
    const std::function<void()> retour = *retour_;
    Unload();
    if (retour) retour();
  }
}

// ---------------------------------------------------------------------------------------------
// Header fields and dates.

// ---------------------------------------------------------------------------------------------
// Key and number.

// ---------------------------------------------------------------------------------------------
// Working copy.

bool Fsaisie::sauve_acte_transit() {
  refus_incomplet_ = false;
  acte_.lit_personne(individu_.personne_du_cadre());
  using Etat = saisie::Sauvegarde::Etat;
  if (const saisie::Sauvegarde refus = acte_.verifie(); refus.etat != Etat::faite) {
    app().MsgBox(refus.message, vbInformation);
    refus_incomplet_ = refus.etat == Etat::incomplete;
    return true;
  }
  // The working tables written, held first (here and after a box, which lets the hold go).
  tient_base();
  const saisie::Sauvegarde r = acte_.sauve(verif.visible() && verif.value() == 1);
  if (r.verification_refusee) {
    app().MsgBox(r.message, vbInformation);
    verif.setValue(0);
  }
  if (r.personne_ecrite) {
    tient_base();
    individu_.ajout_qualite();
  } else if (r.personne_a_effacer &&
             app().MsgBox(QStringLiteral("Attention cet individu va être effacé!!!. Voulez vous continuer ?"),
                          vbYesNo | vbDefaultButton2) == vbYes) {
    tient_base();
    acte_.efface_personne();
    individu_.listes_perimees();
  } else if (r.personne_sans_prenom && acte_.personne() && individu_.tapee_depuis_ouverture(*acte_.personne())) {
    // Nothing of a person without a first name is kept: said before it goes. "Non" keeps it on
    // screen and refuses what the save was for (storing the act, opening another person).
    if (app().MsgBox(QStringLiteral("Attention : cet individu n'a pas de prénom. Un individu sans prénom n'est pas "
                                    "conservé : ce que vous avez tapé pour lui sera perdu.\r\nVoulez-vous continuer "
                                    "sans lui ?"),
                     vbYesNo | vbDefaultButton2) == vbNo) {
      compose_acte();
      individu_.Prenom.setFocus();
      return true;
    }
    individu_.tient_pour_ouverte(*acte_.personne());
  }
  compose_acte();
  Btnmodif.setVisible(false);
  return false;
}

void Fsaisie::compose_acte() {
  libelle::ComposeurLibelle composeur(m_, acte_.code_commune(), &app().dialogs(), this);
  acte_.compose(composeur);
}

void Fsaisie::ecrit_libelle(const QString& texte) { libacte.setText(texte); }

// ---------------------------------------------------------------------------------------------
// A gesture that writes.

void Fsaisie::tient_base() {
  // A write asked after a read of the same unit is refused at once while another program writes: the write lock
  // taken before, the unit waits for that program as every gesture does (Database::holdForWriting).
  m_.base_en_cours->holdForWriting();
}

bool Fsaisie::sauve_acte_depuis_partie() {
  std::optional<bool> refus;
  geste(QStringLiteral("sauve_acte_transit"),
        [&] {
          refus = sauve_acte_transit();
          return false;
        },
        {});
  if (refus) return *refus;
  // Refused by the base, its box shown: a field being left keeps the focus, and the click that left it does nothing
  // more, which would only wait and be refused again.
  keepFocus();
  return true;
}

bool Fsaisie::geste(const QString& nom, const std::function<bool()>& avant, const std::function<void()>& en_base) {
  const saisie::ActeEnSaisie::Etat etat = acte_.etat();
  const QString texte = libacte.text();
  const bool recherche = Btnmodif.visible();
  QString echec, refus;
  try {
    if (avant) {
      // Whole or nothing as what follows: a failure halfway leaves none of its writes.
      UnitOfWork u(nom, {m_.base_en_cours});
      const bool suite = avant();
      u.commit();
      if (!suite) return false;
    }
    if (!en_base) return true;
    const demarrage::IssuePasse issue = demarrage::execute_passe(m_, nom, en_base, demarrage::Etendue::acte);
    if (issue.faite()) return true;
    (issue.genre == demarrage::IssuePasse::Genre::Echouee ? echec : refus) = issue.message;
  } catch (const DbError& e) {
    echec = e.message();
  }
  // Nothing was written: the window shows what the working tables hold again, as before the click.
  acte_.reprend(etat);
  libacte.setText(texte);
  Btnmodif.setVisible(recherche);
  if (!echec.isEmpty())
    app().MsgBox(saisie::ActeEnSaisie::message_echec(echec), vbExclamation);
  else if (!refus.isEmpty())
    app().MsgBox(refus, vbInformation);
  return false;
}

bool Fsaisie::demande_tenue(const QString& question) {
  return app().MsgBoxHeld(question, vbYesNo | vbQuestion | vbDefaultButton2) == vbYes;
}

void Fsaisie::charge_en_base(const QString& clef) {
  // An act deleted or moved since its key was listed is said gone, never shown empty.
  if (m_.base_en_cours->scalar(QStringLiteral("SELECT clef FROM actes WHERE clef = ?"), {Value(clef)}).isNull())
    throw demarrage::Refus(QStringLiteral("L'acte ") + clef +
                           QStringLiteral(" n'est plus dans la base : un autre programme ou une autre fenêtre l'a "
                                          "supprimé ou déplacé depuis qu'il a été listé."));
  acte_.charge(clef);
}

void Fsaisie::montre_charge() {
  // A load never carries the re-dating of the act shown before.
  acte_.oublie_date();
  restaure_acte_transit();
  acte_.note_montre();
  compose_acte();
  Btnsupprimer.setVisible(true);
}

bool Fsaisie::montre_acte_range(const QString& clef) {
  // The working tables hold one act only, and only the user stores it: another act is not loaded
  // over it.
  if (!geste(
          QStringLiteral("montre_acte_range"),
          [this] {
            return demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::autre_chose, &app()).isEmpty();
          },
          [&] { charge_en_base(clef); }))
    return false;
  montre_charge();
  return true;
}

void Fsaisie::restaure_acte_transit() {
  const std::optional<saisie::ActeRestaure> lu = acte_.restaure();
  if (!lu) {
    Btnmodif.setVisible(true);
    return;
  }
  entete_.montre_acte(*lu);
  verif.setValue(verif.visible() && lu->acte.actif == QLatin1String("P") ? 1 : 0);
  individu_.suit_commune(lu->commune_connue ? std::optional<QString>(lu->departement) : std::nullopt);
  individu_.affiche_participants();
  Btnmodif.setVisible(false);
  affiche_titre_saisie();
}

// ---------------------------------------------------------------------------------------------
// Store, delete, save.

void Fsaisie::Btnvalider_Click() { range_acte(false); }

std::optional<saisie::Rangement> Fsaisie::range_en_base() {
  bool numeros_pris = false, garde = true;
  const std::optional<saisie::Rangement> r =
      acte_.range([this](const QString& question) { return demande_tenue(question); },
                  [&](const QString& question) { return garde = demande_tenue(question); }, &numeros_pris);
  if (numeros_pris) throw demarrage::Refus(saisie::ActeEnSaisie::message_numeros_pris());
  // The act shown, gone since, is stored again only when the user wants it; an answer that keeps the act unstored
  // keeps it on screen.
  if (!garde || !r) throw demarrage::Refus(QString());
  return r;
}

void Fsaisie::montre_rangement(const saisie::Rangement& r, bool silencieux) {
  efface_acte();
  individu_.efface_individu();
  individu_.Fraindiv.setVisible(false);
  Btnmodif.setVisible(true);
  Btnsupprimer.setVisible(false);
  btnchanger.setVisible(true);
  if (!r.clef_prise.isEmpty()) {
    // The other program's act under the number taken is counted too, before the box says it is there.
    entete_.recompte(domaine::CleActe{r.clef}.type());
    app().MsgBox(saisie::ActeEnSaisie::message_cle_prise(r), vbInformation);
  }
  if (const QString t = saisie::ActeEnSaisie::message_temoins_deplaces(r); !t.isEmpty()) app().MsgBox(t, vbInformation);
  if (!silencieux) app().MsgBox(m_.mess_acte_range, vbInformation);
  ouvre_defilement();
  individu_.affiche_participants();
  Show();
  entete_.va_a_la_date();
  individu_.charge_liste_prenoms();
  // The surnames follow the act stored instead of being read again from every person.
  individu_.suit_rangement(r.anciens, r.nouveaux);
}

bool Fsaisie::range_acte(bool silencieux, const std::function<void()>& ensuite) {
  bool range = false;
  if (acte_.entete().dateacte.isEmpty()) {
    app().MsgBox(
        QStringLiteral("Vous n'avez pas d'acte à sauvegarder car pas de date d'acte de saisie!!! logique non!!!"),
        vbInformation);
  } else {
    // Stored and made durable before the window is cleared: refused or failed, the act stays on screen.
    std::optional<saisie::Rangement> r;
    if (!geste(
            QStringLiteral("Btnvalider_Click"),
            [this] {
              if (sauve_acte_transit() || !demarrage::acte_en_cours(*m_.base_en_cours)) return false;
              app().doEvents();
              return true;
            },
            [&] {
              r = range_en_base();
              if (ensuite) ensuite();
            }))
      return false;
    if (r) montre_rangement(*r, silencieux);
    range = true;
  }
  acte_.oublie_date();
  entete_.deverrouille_date();
  entete_.listeacte_Click();
  return range;
}

void Fsaisie::Btnsupprimer_Click() {
  if (acte_.code_commune().isEmpty()) {
    app().MsgBox(
        QStringLiteral("vous ne pouvez supprimer des actes que sur une commune identifiée!! Choisissez une commune!!"),
        vbInformation);
    return;
  }
  if (acte_.type().isEmpty()) {
    app().MsgBox(QStringLiteral("vous ne pouvez supprimer des actes d'un type identifié!! Choisissez un type d'acte!!"),
                 vbInformation);
    return;
  }
  if (app().MsgBox(m_.mess_confirme_suppression, vbYesNo | vbDefaultButton2) == vbYes) {
    // Nothing in the working tables: no key, nothing is deleted. Deleted and made durable before the window
    // is cleared.
    std::optional<QString> supprime;
    if (!geste(QStringLiteral("Btnsupprimer_Click"), {},
               [&] { supprime = acte_.supprime([this](const QString& question) { return demande_tenue(question); }); }))
      return;
    if (!supprime) return;
    individu_.listes_perimees();
    acte_.oublie_date();
    efface_acte();
    individu_.efface_individu();
    entete_.deverrouille_date();
    for (CommandButton* b : {&Paller, &Pdebut, &Psuivant, &Pprecedent, &Pfin, &Pterminer}) b->setVisible(false);
    entete_.montre_lecture();
    for (CommandButton* b : {&Btnvalider, &Btnmodif}) b->setVisible(true);
    Btnsupprimer.setVisible(false);
    btnchanger.setVisible(true);
    app().MsgBox(m_.mess_acte_supprime, vbInformation);
    affiche_titre_saisie();
  }
}

// ---------------------------------------------------------------------------------------------
// Browsing.

void Fsaisie::ouvre_defilement() { acte_.ouvre_defilement(); }

void Fsaisie::defilement_demande(bool ouvert) {
  if (!ouvert) {
    btnchanger.setVisible(true);
    return;
  }
  for (CommandButton* b : {&Paller, &Pdebut, &Pprecedent, &Psuivant, &Pfin, &Pterminer}) b->setVisible(true);
  for (Control* c : std::initializer_list<Control*>{&Btnvalider, &btnchanger, &Btnmodif, &listemodif})
    c->setVisible(false);
}

void Fsaisie::deplace(const QString& nom, const std::function<std::optional<QString>()>& choisit,
                      const QString& sans_acte) {
  std::optional<QString> clef;
  // The act chosen is read once the act shown is stored (its date may move it in the set), and loaded with it.
  const auto en_base = [&] {
    if (!acte_.type_defilement()) return;
    clef = choisit();
    if (clef) charge_en_base(*clef);
  };
  if (!libacte.text().isEmpty()) {
    if (!range_acte(true, en_base)) return;
  } else if (!acte_.type_defilement() || !geste(nom, {}, en_base)) {
    return;
  }
  if (!acte_.type_defilement()) return;
  if (!clef) {
    // No act of the set is at hand to move from.
    if (!sans_acte.isEmpty()) app().MsgBox(sans_acte, vbInformation);
    return;
  }
  montre_charge();
}

// Moves to the first or the last act of the set.
void Fsaisie::va_au_bout(CommandButton& bouton, bool debut) {
  bouton.setEnabled(false);
  deplace(
      debut ? QStringLiteral("Pdebut_Click") : QStringLiteral("Pfin_Click"),
      [&]() -> std::optional<QString> {
        saisie::DefilementActes d(*m_.base_en_cours, *acte_.type_defilement());
        const auto acte = debut ? d.premier() : d.dernier();
        return acte ? std::optional<QString>(acte->clef) : std::nullopt;
      },
      QString());
  bouton.setEnabled(true);
}

void Fsaisie::Pdebut_Click() { va_au_bout(Pdebut, true); }

void Fsaisie::Pfin_Click() { va_au_bout(Pfin, false); }

// Moves one act back (sens -1) or on (sens 1) from the act shown; the ends of the set hold.
void Fsaisie::va_au_voisin(CommandButton& bouton, int sens, const QString& sans_acte) {
  bouton.setEnabled(false);
  deplace(
      sens < 0 ? QStringLiteral("Pprecedent_Click") : QStringLiteral("Psuivant_Click"),
      [&]() -> std::optional<QString> {
        if (acte_.clef_acte().isEmpty()) return std::nullopt;
        const auto acte =
            saisie::DefilementActes(*m_.base_en_cours, *acte_.type_defilement()).voisin(acte_.clef_acte(), sens);
        return acte ? std::optional<QString>(acte->clef) : std::nullopt;
      },
      sans_acte);
  bouton.setEnabled(true);
}

namespace {
const QString pas_d_acte_precedent = QStringLiteral(
    "Pour afficher le précédent, il faut déjà avoir affiché un acte.!!! logique non!! Alors utiliser d'abord les "
    "boutons début, fin ou aller à");
const QString pas_d_acte_suivant = QStringLiteral(
    "Pour afficher le suivant, il faut déjà avoir affiché un acte.!!! logique non!! Alors utiliser d'abord les "
    "boutons début, fin ou aller à");
}  // namespace

void Fsaisie::Pprecedent_Click() { va_au_voisin(Pprecedent, -1, pas_d_acte_precedent); }

void Fsaisie::Psuivant_Click() { va_au_voisin(Psuivant, 1, pas_d_acte_suivant); }

void Fsaisie::Paller_Click() {
  Paller.setEnabled(false);
  if (!libacte.text().isEmpty() && !range_acte(true)) {
    Paller.setEnabled(true);
    return;
  }
  if (s_.montre_approche)
    s_.montre_approche();
  else
    Paller.setEnabled(true);
}

void Fsaisie::Pterminer_Click() {
  if (!libacte.text().isEmpty()) {
    if (!range_acte(true)) return;
  }
  for (CommandButton* b : {&Paller, &Pdebut, &Pprecedent, &Psuivant, &Pfin, &Pterminer}) b->setVisible(false);
  entete_.montre_lecture();
  for (CommandButton* b : {&Btnvalider, &btnchanger, &Btnmodif}) b->setVisible(true);
  Btnsupprimer.setVisible(false);
  individu_.aff_autres();
  entete_.montre_participants(true);
  for (Frame* f : {&individu_.Fraepoux, &individu_.Fraepouse, &individu_.Fratem1, &individu_.Fratem2,
                   &individu_.Fratem3, &individu_.Fraenf, &individu_.Fradeces})
    f->setVisible(false);
  entete_.montre_sauver(false);
}

// ---------------------------------------------------------------------------------------------
// Search list.

// A search needs a commune, a type and acts in the base; the two buttons word the type apart.
bool Fsaisie::recherche_permise(const QString& sans_type) {
  if (acte_.code_commune().isEmpty()) {
    app().MsgBox(
        QStringLiteral("vous ne pouvez rechercher des actes que sur une commune identifiée!! Choisissez une commune!!"),
        vbInformation);
    return false;
  }
  if (acte_.type().isEmpty()) {
    app().MsgBox(sans_type, vbInformation);
    return false;
  }
  if (m_.compte_actes() == 0) {
    app().MsgBox(QStringLiteral("vous ne pouvez pas faire de recherches d'actes, votre base est vide!! "),
                 vbInformation);
    return false;
  }
  Cepoux.setCaption(QStringLiteral("Epoux"));
  return true;
}

void Fsaisie::Btnmodif_Click() {
  if (recherche_permise(
          QStringLiteral("vous ne pouvez rechercher des actes d'un type identifié!! Choisissez un type d'acte!!")))
    affiche_recherche();
}

void Fsaisie::montre_classement(bool visible) {
  for (Control* c : std::initializer_list<Control*>{&Cepoux, &Cepouse, &Cdat, &Lclassement, &Btnannuler})
    c->setVisible(visible);
}

void Fsaisie::affiche_recherche() {
  demarrage::MessageAttente attente(app(), QStringLiteral("Message d'attente"),
                                    QStringLiteral("Patience!! Chargement en cours!!!"));
  montre_classement(true);
  Cepoux.setWidth(855);
  const QString type = acte_.type();
  const bool union_ = domaine::est_union(type);
  const bool naissance = type == QLatin1String("N") || type == QLatin1String("B");
  const bool deces = type == QLatin1String("S") || type == QLatin1String("D");
  if (naissance || deces) {
    Cepoux.setWidth(1800);
    Cepouse.setVisible(false);
    Cepoux.setCaption(naissance ? QStringLiteral("Nouveau-né") : QStringLiteral("Défunt"));
  }
  listemodif.clear();
  listeclef.clear();
  // The principal role and the order; a box that fits no line sorts by the principal person's name.
  int role = union_ ? Role::epoux : naissance ? Role::enfant : deces ? Role::decede : 0;
  bool par_date = Cdat.value() == 1;
  if (Cepouse.value() == 1 && union_) role = Role::epouse;
  if (role != 0) {
    // The persons joined to the entry, found by key in the same read: the other spouse, or the parents
    // (and the deceased's spouse), each with the words that put it in the entry.
    struct Joint {
      int role;
      const char* avant;
    };
    const std::vector<Joint> joints =
        role == Role::epoux    ? std::vector<Joint>{{Role::epouse, " avec "}}
        : role == Role::epouse ? std::vector<Joint>{{Role::epoux, " et "}}
        : role == Role::enfant ? std::vector<Joint>{{Role::pere_enfant, " - Parents: "}, {Role::mere_enfant, " et "}}
                               : std::vector<Joint>{{Role::pere_decede, " - Parents: "},
                                                    {Role::mere_decede, " et "},
                                                    {Role::conjoint_decede, " - Conjoint: "}};
    std::vector<int> roles;
    for (const Joint& j : joints) roles.push_back(j.role);
    const saisie::PersonnesJointes p = saisie::personnes_jointes(roles);
    const QString requete =
        QStringLiteral("SELECT CDate([dateacte]) AS dateact, individus.Nom, individus.Prenom, individus.codacte") +
        p.colonnes + QStringLiteral(" FROM ") + p.jointures +
        // The role first: the engine then joins the acts of that role's persons alone.
        QStringLiteral(" WHERE individus.Typindiv = ? AND (actes.[Actif] Is Null Or actes.[Actif] <> 'D') ") +
        (par_date ? QStringLiteral("ORDER BY CDate([dateacte]) Is Null, CDate([dateacte])")
                  : QStringLiteral("ORDER BY individus.Nom, individus.Prenom"));
    // Tens of thousands of lines: each made in one buffer from the engine's own text of its columns, the
    // lists filled once read.
    std::vector<QString> lignes, clefs, avants;
    for (const Joint& j : joints) avants.push_back(QString::fromUtf8(j.avant));
    QString ligne;
    m_.base_en_cours->forEachRawRow(requete, {Value(role)}, [&](const Database::RawRow& l) {
      const auto ajoute = [&l, &ligne](int c) { l.appendText(c, ligne); };
      const auto personnes = [&] {
        ajoute(1);
        ligne += QLatin1Char(' ');
        ajoute(2);
        for (size_t k = 0; k < joints.size(); ++k)
          if (const int c = int(4 + 3 * k); !l.isNull(c)) {
            ligne += avants[k];
            ajoute(c + 1);
            ligne += QLatin1Char(' ');
            ajoute(c + 2);
          }
      };
      ligne.resize(0);
      if (par_date) {
        ajoute(0);
        ligne += QStringLiteral(" - ");
        personnes();
      } else {
        personnes();
        ligne += QStringLiteral(" - ");
        ajoute(0);
      }
      lignes.emplace_back(ligne.constData(), ligne.size());
      clefs.push_back(l.value(3).toString());
    });
    listemodif.setItems(std::move(lignes));
    listeclef.setItems(std::move(clefs));
  }
  btnchanger.setVisible(false);
  app().doEvents();
  listemodif.setVisible(true);
}

// The three order boxes are exclusive; the list is drawn again in the order ticked.
void Fsaisie::coche_classement(CheckBox& coche, CheckBox& autre1, CheckBox& autre2) {
  if (coche.value() == 1) {
    autre1.setValue(0);
    autre2.setValue(0);
  }
  if (!bloque_suppression_) {
    bloque_suppression_ = true;
    affiche_recherche();
    bloque_suppression_ = false;
  }
}

void Fsaisie::Cepoux_Click() { coche_classement(Cepoux, Cepouse, Cdat); }

void Fsaisie::Cepouse_Click() { coche_classement(Cepouse, Cepoux, Cdat); }

void Fsaisie::Cdat_Click() { coche_classement(Cdat, Cepoux, Cepouse); }

void Fsaisie::listemodif_Click() {
  const int i = listemodif.listIndex();
  if (i < 0 || i >= listeclef.listCount()) return;
  listeclef.setListIndex(i);
  if (!montre_acte_range(listeclef.list(i))) return;
  listemodif.setVisible(false);
  Btnmodif.setVisible(false);
  montre_classement(false);
  btnchanger.setVisible(false);
  efface_recherche();
}

void Fsaisie::listemodif_LostFocus() { listemodif.setVisible(false); }

void Fsaisie::Btnannuler_Click() {
  listemodif.setVisible(false);
  Btnsupprimer.setVisible(false);
  btnchanger.setVisible(true);
  montre_classement(false);
  efface_recherche();
}

// The list of a search, once closed, is made again by the next one: it holds a whole type of acts.
void Fsaisie::efface_recherche() {
  listemodif.clear();
  listeclef.clear();
}

// ---------------------------------------------------------------------------------------------
// Change of type.

void Fsaisie::retype_en_base(const QString& type, const QString& clef, QString& nouvelle) {
  bool numeros_pris = false;
  const std::optional<QString> n = acte_.change_type(clef, type, &numeros_pris);
  if (numeros_pris) throw demarrage::Refus(saisie::ActeEnSaisie::message_numeros_pris());
  if (!n) return;
  nouvelle = *n;
  charge_en_base(nouvelle);
}

void Fsaisie::retype_acte(const QString& clef, const QString& type) {
  // The working copy is stored first, with the retyping: no edit is lost, and a failure leaves both as they were.
  if (!demarrage::acte_en_cours(*m_.base_en_cours)) {
    QString k = clef;
    change_typeacte(type, k);
    return;
  }
  QString nouvelle;
  if (!range_acte(true, [&] {
        if (acte_.clef_acte() == clef) retype_en_base(type, clef, nouvelle);
      }))
    return;
  if (!nouvelle.isEmpty()) montre_charge();
}

bool Fsaisie::change_typeacte(const QString& type, QString& clef) {
  QString nouvelle;
  if (!geste(QStringLiteral("change_typeacte"), {}, [&] { retype_en_base(type, clef, nouvelle); }) ||
      nouvelle.isEmpty())
    return false;
  clef = nouvelle;
  montre_charge();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Act list.

void Fsaisie::Btnvoir_Click() {
  if (recherche_permise(
          QStringLiteral("vous ne pouvez rechercher que des actes d'un type identifié!! Choisissez un type d'acte!!")))
    app().form<Fliste>().Show();
}
