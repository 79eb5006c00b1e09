#include "saisie/fsaisie.h"

#include <algorithm>
#include <array>

#include "demarrage/acte_en_cours.h"
#include "demarrage/commun.h"
#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/fmenu.h"
#include "demarrage/module.h"
#include "libelle/composeur.h"
#include "libelle/etat_composition.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/texte/vb.h"
#include "saisie/copie_travail.h"
#include "saisie/defilement.h"
#include "saisie/personnes_jointes.h"

using namespace vb;
using domaine::Role;
#include "saisie/fliste.h"

Fsaisie::Fsaisie(Application& app, ModulePartage& m)
    : Form(app, QStringLiteral("Fsaisie")),
      EnteteActe(*this, m),
      CoteIndividu(*this, m, *this, *this),
      m_(m),
      s_(m.etat<EtatSaisie>()) {
  conception();
  conception_individu();
  relie();
}

Fsaisie::~Fsaisie() = default;

// ---------------------------------------------------------------------------------------------
// Opening, commune and type, title, closing.

void Fsaisie::affiche_titre_saisie() { montre_titre(); }

void Fsaisie::efface_acte() {
  efface_entete();
  libacte.setText(QString());
}

void Fsaisie::date_acte_tapee() {
  btnchanger.setVisible(false);
  Btnmodif.setVisible(false);
}

void Fsaisie::Form_Load() {
  demarrage::centre_fenetre(*this, 10155, 13900);
  listecom.clear();
  liblieuacte.clear();
  {
    // Tens of thousands of communes: only the two columns shown, read as the engine holds them, the
    // lists filled once read.
    std::vector<QString> toutes, limousin;
    QByteArray ligne;
    m_.base_en_cours->forEachRawRow(QStringLiteral("SELECT code, libelle FROM commune ORDER BY libelle"), {},
                                    [&](const Database::RawRow& l) {
                                      const QByteArrayView code = l.utf8(0);
                                      ligne.resize(0);
                                      ligne.append(l.utf8(1));
                                      ligne.append("  ", 2).append(code);
                                      toutes.push_back(QString::fromUtf8(ligne));
                                      const QByteArrayView dep = code.first(std::min<qsizetype>(code.size(), 2));
                                      if (dep == "19" || dep == "23" || dep == "87") limousin.push_back(toutes.back());
                                    });
    liblieuacte.setItems(std::move(toutes));
    listecom.setItems(std::move(limousin));
  }
  listeacte.clear();
  auto types = m_.base_en_cours->openTable(QStringLiteral("typacte"));
  for (types->moveFirst(); !types->eof(); types->moveNext()) listeacte.addItem(types->text(QStringLiteral("libelle")));

  charge_liste_textes();
  charge_liste_metiers();
  charge_liste_departements();
  charge_liste_qualites();

  btnchanger.setVisible(false);
  Ltitre.setVisible(false);
  verif.setVisible(m_.mode_admin == QLatin1String("A"));
  acte_.libere_date(QString());
  if (m_.compte_enregistrements(m_.table_transactes) > 0) {
    restaure_acte_transit();
    compose_acte();
  } else {
    if (m_.compte_actes() == 0) {
      // A new base: the reference first names complete from the first act on.
      charge_liste_noms();
      charge_liste_prenoms();
      listeacte_Click();
      return;
    }
    // The first key from the key's index, not a keyset of every act.
    const QString clef = m_.base_en_cours->scalar(QStringLiteral("SELECT Min(clef) FROM actes")).toString();
    const domaine::CleActe premiere{clef};
    const QString code = premiere.commune();
    for (int i = 0; i < listecom.listCount(); ++i)
      if (listecom.list(i).endsWith(QStringLiteral("  ") + code)) listecom.setText(listecom.list(i));
    Listecom_Click();
    QString type = premiere.type();
    m_.table_technique->seek(QStringLiteral("="), {Value(QStringLiteral("dertype"))});
    if (!m_.table_technique->noMatch() && !m_.table_technique->field(QStringLiteral("libelle")).isEmpty())
      type = m_.table_technique->text(QStringLiteral("libelle"));
    m_.table_typacte->seek(QStringLiteral("="), {Value(type)});
    if (!m_.table_typacte->noMatch()) listeacte.setText(m_.table_typacte->text(QStringLiteral("libelle")));
  }
  charge_liste_noms();
  charge_liste_prenoms();
  listeacte_Click();
}

void Fsaisie::Listecom_Click() {
  // The item reads "name  code": the communes whose code ends it, found by their code (the
  // table holds tens of thousands), in the table's order.
  const QString item = listecom.text();
  std::vector<std::array<QString, 3>> communes;
  for (qsizetype i = item.indexOf(QStringLiteral("  ")); i >= 0; i = item.indexOf(QStringLiteral("  "), i + 1))
    m_.base_en_cours->forEachRow(QStringLiteral("SELECT code, libelle, codedep FROM commune WHERE code = ?"),
                                 {Value(item.mid(i + 2))}, [&](const std::vector<Value>& l) {
                                   const QString code = l[0].toString(), nom_commune = l[1].toString();
                                   if (nom_commune + QStringLiteral("  ") + code == item)
                                     communes.push_back({code, nom_commune, l[2].toString()});
                                 });
  std::sort(communes.begin(), communes.end(),
            [](const auto& a, const auto& b) { return compareNoCase(a[0], b[0]) < 0; });
  for (const auto& [code, nom_commune, codedep] : communes) {
    acte_.choisit_commune(code, nom_commune);
    codeCom.setText(code);
    Lieueven.setText(code);
    for (ComboBox* d : {&depdom, &depnais, &depdcd, &depori}) d->setText(codedep);
    listecom.setVisible(false);
    if (!acte_.type().isEmpty()) {
      Ltitre.setVisible(true);
      affiche_titre_saisie();
    }
  }
  charge_communes_defaut();
  for (TextBox* t : {&codelieudom, &codelieunais, &codelieudcd, &codelieuori}) t->setText(QStringLiteral("0"));
  btnchanger.setVisible(true);
  Btnmodif.setVisible(true);
  Show();
  dateacte.setFocus();
}

void Fsaisie::listeacte_Click() {
  auto rs = m_.base_en_cours->openTable(QStringLiteral("typacte"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    if (rs->text(QStringLiteral("libelle")) != listeacte.text() || listeacte.text().isEmpty()) continue;
    Typeacte.setText(rs->text(QStringLiteral("code")));
    acte_.choisit_type(rs->text(QStringLiteral("code")), rs->text(QStringLiteral("libelle")));
    listeacte.setVisible(false);
    if (!acte_.code_commune().isEmpty()) {
      Ltitre.setVisible(true);
      affiche_titre_saisie();
    }
  }
  Btnmodif.setVisible(true);
  btnchanger.setVisible(true);
  affiche_participants();
  Show();
  dateacte.setFocus();
}

void Fsaisie::btnchanger_Click() {
  // An act in the working tables is the user's to store: nothing is stored behind their back,
  // and typing another act would overwrite it.
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::autre_chose, &app()).isEmpty()) return;
  efface_acte();
  efface_individu();
  Btnmodif.setVisible(false);
  Btnsupprimer.setVisible(false);
  btnchanger.setVisible(false);
  Typeacte.setText(QString());
  listeacte.setText(QString());
  listeacte.setListIndex(-1);
  listeacte.setVisible(true);
  Ltitre.setVisible(false);
  acte_.oublie_date();
}

bool Fsaisie::garde_avant_de_quitter() {
  const bool personne = Fraindiv.visible() && !Prenom.text().isEmpty();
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
    // A key still incomplete (the date being retyped) leaves the last complete state there.
    if (!libacte.text().isEmpty() && sauve_acte_transit() && !refus_incomplet_) return;
    m_.table_technique->seek(QStringLiteral("="), {Value(QStringLiteral("dertype"))});
    if (!m_.table_technique->noMatch()) {
      m_.table_technique->edit();
      m_.table_technique->setField(QStringLiteral("libelle"), Value(acte_.type()));
      m_.table_technique->update();
    }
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

void Fsaisie::dateacte_GotFocus() {
  listemodif.setVisible(false);
  dateacte.setLocked(!libacte.text().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Key and number.

// ---------------------------------------------------------------------------------------------
// Working copy.

void Fsaisie::lit_controles() {
  if (!Fraindiv.visible()) {
    acte_.lit_personne(std::nullopt);
    return;
  }
  saisie::PersonneTravail p = personne_.lit();
  p.role = codetypeindiv.text();
  acte_.lit_personne(p);
}

bool Fsaisie::sauve_acte_transit() {
  refus_incomplet_ = false;
  lit_controles();
  using Etat = saisie::Sauvegarde::Etat;
  if (const saisie::Sauvegarde refus = acte_.verifie(); refus.etat != Etat::faite) {
    app().MsgBox(refus.message, vbInformation);
    refus_incomplet_ = refus.etat == Etat::incomplete;
    return true;
  }
  construction_cle_acte();
  const saisie::Sauvegarde r = acte_.sauve(verif.visible() && verif.value() == 1);
  if (r.verification_refusee) {
    app().MsgBox(r.message, vbInformation);
    verif.setValue(0);
  }
  if (r.personne_ecrite) {
    ajout_qualite();
  } else if (r.personne_a_effacer &&
             app().MsgBox(QStringLiteral("Attention cet individu va être effacé!!!. Voulez vous continuer ?"),
                          vbYesNo | vbDefaultButton2) == vbYes) {
    acte_.efface_personne();
    listes_.perime();
  } else if (r.personne_sans_prenom && acte_.personne() &&
             saisie::personne_tapee(personne_ouverte_, *acte_.personne())) {
    // Nothing of a person without a first name is kept: said before it goes. "Non" keeps it on
    // screen and refuses what the save was for (storing the act, opening another person).
    if (app().MsgBox(QStringLiteral("Attention : cet individu n'a pas de prénom. Un individu sans prénom n'est pas "
                                    "conservé : ce que vous avez tapé pour lui sera perdu.\r\nVoulez-vous continuer "
                                    "sans lui ?"),
                     vbYesNo | vbDefaultButton2) == vbNo) {
      compose_acte();
      Prenom.setFocus();
      return true;
    }
    personne_ouverte_ = *acte_.personne();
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

bool Fsaisie::range_acte_en_cours() {
  if (m_.compte_enregistrements(m_.table_transactes) == 0) return true;
  if (!range_acte(true)) return false;
  return !m_.acte_en_cours();
}

bool Fsaisie::charge_acte_trans(const QString& clef) {
  actes_par_type_.clear();  // other windows may have changed the acts before handing one over
  // The working tables hold one act only, and only the user stores it: another act is not loaded
  // over it.
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::autre_chose, &app()).isEmpty()) return false;
  // An act deleted or moved since its key was listed is said gone, never shown empty.
  if (m_.base_en_cours->scalar(QStringLiteral("SELECT clef FROM actes WHERE clef = ?"), {Value(clef)}).isNull()) {
    app().MsgBox(QStringLiteral("L'acte ") + clef +
                     QStringLiteral(" n'est plus dans la base : un autre programme ou une autre fenêtre l'a supprimé "
                                    "ou déplacé depuis qu'il a été listé."),
                 vbInformation);
    return false;
  }
  acte_.charge(clef);
  m_.compte_enregistrements(m_.table_transactes);
  // A load never carries the re-dating of the act shown before.
  acte_.oublie_date();
  restaure_acte_transit();
  return true;
}

void Fsaisie::restaure_acte_transit() {
  const std::optional<saisie::ActeRestaure> lu = acte_.restaure();
  m_.compte_enregistrements(m_.table_transactes);
  if (!lu) {
    Btnmodif.setVisible(true);
    return;
  }
  const saisie::ActeTravail& t = lu->acte;
  listecom.setVisible(false);
  listeacte.setVisible(false);
  // The commune and type first: the rules of the header read them.
  if (lu->commune_connue) listecom.setText(lu->commune + QStringLiteral("  ") + t.comacte);
  listeacte.setText(lu->libelle_type);

  codeCom.setText(t.comacte);
  Typeacte.setText(t.typeacte);
  Annee.setText(t.annee);
  Numero.setText(t.numero);

  // Act date: a republican date left by older bases comes back Gregorian.
  if (!lu->gregorienne.isEmpty() || lu->calendrier_inconnu) acte_.note_gregorienne(lu->gregorienne);
  if (lu->calendrier_inconnu) app().MsgBox(m_.mess_date_calendrier, vbInformation);
  dateacte.setText(lu->dateacte);
  if (Annee.text() != t.annee) Annee.setText(t.annee);
  Numero.setText(t.numero);
  heureacte.setText(t.heureacte);

  if (const QString& ev = t.dateven; !ev.isEmpty()) {
    dateven.setText(ev);
    // From the date the box holds now: its own rule may have rewritten it.
    const QString compte = acte_.compte_jours(dateacte.text(), ev);
    // The count is written even when the field holds it, so that the event date is derived again.
    if (jev.text() == compte && compte != QLatin1String("999999"))
      jev.setText(compte == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
    jev.setText(compte);
    if (compte == QLatin1String("999999") && dateven.text() != ev) dateven.setText(ev);
  }
  if (lu->cejour_visible) {
    cejour.setValue(t.cejour ? 1 : 0);
  } else {
    cejour.setVisible(false);
    cejour.setValue(0);
  }
  Heureven.setText(t.heureven);
  Lieueven.setText(t.lieueven);
  Notaire.setText(t.notaire);
  Notes.setText(t.notes);
  Comment.setText(t.comment);
  Nphoto.setText(t.photo);
  verif.setValue(verif.visible() && t.actif == QLatin1String("P") ? 1 : 0);

  if (lu->commune_connue)
    for (ComboBox* d : {&depdom, &depnais, &depdcd, &depori}) d->setText(lu->departement);
  charge_communes_defaut();
  for (TextBox* b : {&codelieudom, &codelieudcd, &codelieunais, &codelieuori}) b->setText(QStringLiteral("0"));
  affiche_participants();
  Btnmodif.setVisible(false);
  Ltitre.setVisible(true);
  affiche_titre_saisie();
}

// ---------------------------------------------------------------------------------------------
// Store, delete, save.

void Fsaisie::Btnvalider_Click() { range_acte(false); }

bool Fsaisie::range_acte(bool silencieux) {
  bool range = false;
  if (dateacte.text().isEmpty()) {
    app().MsgBox(
        QStringLiteral("Vous n'avez pas d'acte à sauvegarder car pas de date d'acte de saisie!!! logique non!!!"),
        vbInformation);
  } else {
    // Refused: nothing is copied, nothing cleared, the act stays on screen.
    if (sauve_acte_transit() || !m_.acte_en_cours()) return false;
    app().doEvents();
    QStringList anciens, nouveaux;
    bool nouvel_acte = false;
    // The working row holds the act as just saved.
    const QString type = acte_.type();
    // The stored act shown, gone since it was loaded: said so, and stored again only when the user wants it.
    if (const QString& clef = acte_.clef_acte();
        !acte_.clef_chargee().isEmpty() && clef == acte_.clef_chargee() &&
        m_.base_en_cours->scalar(QStringLiteral("SELECT clef FROM actes WHERE clef = ?"), {Value(clef)}).isNull() &&
        app().MsgBox(QStringLiteral("L'acte ") + clef +
                         QStringLiteral(" n'est plus dans la base : un autre programme ou une autre fenêtre l'a "
                                        "supprimé ou déplacé depuis qu'il est affiché. Voulez-vous le ranger quand "
                                        "même ?"),
                     vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
      return false;
    acte_.oublie_chargee();
    acte_.copie().range(&anciens, &nouveaux, &nouvel_acte);
    // The title's count follows the act stored instead of counting the acts again.
    if (const auto it = actes_par_type_.find(type); it != actes_par_type_.end() && nouvel_acte) ++it->second;
    acte_.copie().vide();
    efface_acte();
    efface_individu();
    Fraindiv.setVisible(false);
    Btnmodif.setVisible(true);
    Btnsupprimer.setVisible(false);
    btnchanger.setVisible(true);
    if (!silencieux) app().MsgBox(m_.mess_acte_range, vbInformation);
    ouvre_defilement();
    affiche_participants();
    Show();
    dateacte.setFocus();
    charge_liste_prenoms();
    // The surnames follow the act stored instead of being read again from every person.
    suit_liste_noms(listes_.range_noms(anciens, nouveaux));
    range = true;
  }
  acte_.oublie_date();
  dateacte.setLocked(false);
  listeacte_Click();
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
    // Nothing in the working tables: no key, nothing is deleted.
    if (!acte_.supprime()) return;
    listes_.perime();
    actes_par_type_.clear();
    acte_.oublie_date();
    efface_acte();
    efface_individu();
    dateacte.setLocked(false);
    for (CommandButton* b : {&Paller, &Pdebut, &Psuivant, &Pprecedent, &Pfin, &Pterminer}) b->setVisible(false);
    for (CommandButton* b : {&Btnlect, &Btnvalider, &Btnmodif}) b->setVisible(true);
    Btnsupprimer.setVisible(false);
    btnchanger.setVisible(true);
    app().MsgBox(m_.mess_acte_supprime, vbInformation);
    affiche_titre_saisie();
  }
}

void Fsaisie::Psauver_Click() {
  if (!dateacte.text().isEmpty())
    sauve_acte_transit();
  else
    app().MsgBox(QStringLiteral("Vous n'avez pas d'acte à sauvegarder car pas de date acte saisie!!! logique non!!!"),
                 vbInformation);
}

// ---------------------------------------------------------------------------------------------
// Browsing.

void Fsaisie::ouvre_defilement() { acte_.ouvre_defilement(); }

void Fsaisie::Btnlect_Click() {
  if (!libacte.text().isEmpty()) {
    app().MsgBox(m_.mess_sauvegarder_acte, vbInformation);
    return;
  }
  if (m_.compte_actes() == 0) {
    app().MsgBox(
        QStringLiteral(
            "Aucun acte en base!!! Charger une commune ou commencez la saisie pour faire défiler!!! logique non!!!"),
        vbInformation);
    return;
  }
  ouvre_defilement();
  if (!saisie::DefilementActes(*m_.base_en_cours, *acte_.type_defilement()).premier()) {
    app().MsgBox(
        QStringLiteral("Aucun acte pour ce type d'actes!!! Choisissez un autre type d'actes!!!! logique non!!!"),
        vbInformation);
    btnchanger.setVisible(true);
    return;
  }
  for (CommandButton* b : {&Paller, &Pdebut, &Pprecedent, &Psuivant, &Pfin, &Pterminer}) b->setVisible(true);
  for (Control* c : std::initializer_list<Control*>{&Btnlect, &Btnvalider, &btnchanger, &Btnmodif, &listemodif})
    c->setVisible(false);
}

// Stores the act shown silently before a move; false when the store was refused.
bool Fsaisie::choisit_acte_defilement(int) {
  if (libacte.text().isEmpty()) return true;
  return range_acte(true);
}

void Fsaisie::montre_acte_choisi(const QString& clef, CommandButton& bouton) {
  if (charge_acte_trans(clef)) {
    compose_acte();
    Btnsupprimer.setVisible(true);
  }
  bouton.setEnabled(true);
}

// Moves to the first or the last act of the set.
void Fsaisie::va_au_bout(CommandButton& bouton, bool debut) {
  bouton.setEnabled(false);
  if (!choisit_acte_defilement(0) || !acte_.type_defilement()) {
    bouton.setEnabled(true);
    return;
  }
  saisie::DefilementActes d(*m_.base_en_cours, *acte_.type_defilement());
  const auto acte = debut ? d.premier() : d.dernier();
  if (!acte) {
    bouton.setEnabled(true);
    return;
  }
  montre_acte_choisi(acte->clef, bouton);
}

void Fsaisie::Pdebut_Click() { va_au_bout(Pdebut, true); }

void Fsaisie::Pfin_Click() { va_au_bout(Pfin, false); }

// Moves one act back (sens -1) or on (sens 1) from the act shown; the ends of the set hold.
void Fsaisie::va_au_voisin(CommandButton& bouton, int sens, const QString& sans_acte) {
  bouton.setEnabled(false);
  if (!choisit_acte_defilement(sens) || !acte_.type_defilement()) {
    bouton.setEnabled(true);
    return;
  }
  std::optional<saisie::DefilementActes::Acte> acte;
  if (!acte_.clef_acte().isEmpty())
    acte = saisie::DefilementActes(*m_.base_en_cours, *acte_.type_defilement()).voisin(acte_.clef_acte(), sens);
  if (!acte) {
    // No act of the set is at hand to move from.
    app().MsgBox(sans_acte, vbInformation);
    bouton.setEnabled(true);
    return;
  }
  montre_acte_choisi(acte->clef, bouton);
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
  if (!choisit_acte_defilement(0)) {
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
  for (CommandButton* b : {&Btnlect, &Btnvalider, &btnchanger, &Btnmodif}) b->setVisible(true);
  Btnsupprimer.setVisible(false);
  aff_autres();
  Fraparticipants.setVisible(true);
  for (Frame* f : {&Fraepoux, &Fraepouse, &Fratem1, &Fratem2, &Fratem3, &Fraenf, &Fradeces}) f->setVisible(false);
  Psauver.setVisible(false);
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
    m_.base_en_cours->forEachRow(requete, {Value(role)}, [&](const std::vector<Value>& l) {
      const QString date = l[0].toString();
      const QString principal = l[1].toString() + QStringLiteral(" ") + l[2].toString();
      QString suite;
      for (size_t k = 0; k < joints.size(); ++k)
        if (const size_t c = 4 + 3 * k; !l[c].isNull())
          suite += QString::fromUtf8(joints[k].avant) + l[c + 1].toString() + QStringLiteral(" ") + l[c + 2].toString();
      listemodif.addItem(par_date ? date + QStringLiteral(" - ") + principal + suite
                                  : principal + suite + QStringLiteral(" - ") + date);
      listeclef.addItem(l[3].toString());
    });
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
  if (!charge_acte_trans(listeclef.list(i))) return;
  listemodif.setVisible(false);
  Btnmodif.setVisible(false);
  Btnsupprimer.setVisible(false);
  compose_acte();
  Btnsupprimer.setVisible(true);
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

void Fsaisie::Typeacte_KeyPress(int& keyAscii) {
  const saisie::ActeTravail& entete = acte_.entete();
  if (keyAscii != 2 || entete.comacte.isEmpty() || entete.numero.isEmpty() || entete.annee.isEmpty() ||
      entete.typeacte.isEmpty()) {
    app().MsgBox(QStringLiteral("Pour modifier un acte, il faut un acte ne croyez vous pas!!!"), vbInformation);
    return;
  }
  Typeacte.setLocked(false);
  const QString actuel = acte_.type();
  QString nouveau;
  if (actuel == QLatin1String("B"))
    nouveau = QStringLiteral("N");
  else if (actuel == QLatin1String("S"))
    nouveau = QStringLiteral("D");
  else if (actuel == QLatin1String("D"))
    nouveau = QStringLiteral("S");
  else if (actuel == QLatin1String("N"))
    nouveau = QStringLiteral("B");
  else {
    const QString reponse = app().InputBox(
        QStringLiteral("Vers quel type d'acte voulez vous migrer cet acte.\n\nMariage = M - Congé = C - Divorce = V - "
                       "Contrat de mariage = T\nRéhabilitation = R - Fiançailles = F - Bans = A - Publication = P"));
    if (reponse == actuel) {
      app().MsgBox(QStringLiteral("Il ne sert à rien de transformer un acte en son sosie!!! Pas vrai!!!"),
                   vbInformation);
      Typeacte.setLocked(true);
      return;
    }
    if (Len(reponse) != 1 || !QStringLiteral("MCVTFRAP").contains(reponse)) {
      app().MsgBox(QStringLiteral("vous ne pouvez saisir que M C V T F R A et P !! Désolé!!!"), vbInformation);
      Typeacte.setLocked(true);
      return;
    }
    nouveau = reponse;
  }
  // The act retyped is the act of the working tables, and it must be stored.
  const QString clef = acte_.clef_travail().value_or(QString());
  const bool range =
      !clef.isEmpty() &&
      m_.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE clef = ?"), {Value(clef)}).toLong() > 0;
  if (!range) {
    app().MsgBox(QStringLiteral("Cet acte n'est pas encore rangé!!! Rangez-le d'abord, vous pourrez ensuite changer "
                                "son type!!"),
                 vbInformation);
    Typeacte.setLocked(true);
    return;
  }
  // Witnesses 19 and 20 would have no number left once the godparents become witnesses 1 and 2.
  if (nouveau == QLatin1String("N") && acte_.temoins_sans_place(clef)) {
    app().MsgBox(QStringLiteral("Ce baptême a des témoins 19 ou 20 : une naissance n'a pas de place pour eux une "
                                "fois le parrain et la marraine devenus témoins 1 et 2!!! Changement de type "
                                "impossible!!"),
                 vbInformation);
    Typeacte.setLocked(true);
    return;
  }
  // The working copy is stored first: no edit is lost.
  if (!range_acte_en_cours()) {
    Typeacte.setLocked(true);
    return;
  }
  QString k = clef;
  change_typeacte(nouveau, k);
  Typeacte.setLocked(true);
}

void Fsaisie::Typeacte_LostFocus() { Typeacte.setLocked(true); }

bool Fsaisie::change_typeacte(const QString& type, QString& clef) {
  bool numeros_pris = false;
  const std::optional<QString> nouvelle = acte_.change_type(clef, type, &numeros_pris);
  if (numeros_pris) app().MsgBox(saisie::ActeEnSaisie::message_numeros_pris(), vbInformation);
  if (!nouvelle) return false;
  actes_par_type_.clear();
  clef = *nouvelle;
  charge_acte_trans(*nouvelle);
  compose_acte();
  Btnsupprimer.setVisible(true);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Act list.

void Fsaisie::Btnvoir_Click() {
  if (recherche_permise(
          QStringLiteral("vous ne pouvez rechercher que des actes d'un type identifié!! Choisissez un type d'acte!!")))
    app().form<Fliste>().Show();
}
