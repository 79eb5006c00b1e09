#include "saisie/entete_acte.h"

#include "demarrage/dates.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/texte/vb.h"

using namespace vb;

EnteteActe::EnteteActe(Form& fenetre, ModulePartage& m)
    : fenetre_(fenetre), m_(m), s_(m.etat<EtatSaisie>()), acte_(saisie::SourcesSaisie::du_module(m)) {
  // Each box writes into the act as it changes: the act is never read back from the boxes.
  using saisie::ActeTravail;
  const std::pair<TextBox*, QString ActeTravail::*> champs[] = {
      {&codeCom, &ActeTravail::comacte},   {&Typeacte, &ActeTravail::typeacte}, {&Annee, &ActeTravail::annee},
      {&Numero, &ActeTravail::numero},     {&dateacte, &ActeTravail::dateacte}, {&heureacte, &ActeTravail::heureacte},
      {&jev, &ActeTravail::jev},           {&dateven, &ActeTravail::dateven},   {&Heureven, &ActeTravail::heureven},
      {&Lieueven, &ActeTravail::lieueven}, {&Notaire, &ActeTravail::notaire},   {&Notes, &ActeTravail::notes},
      {&Comment, &ActeTravail::comment},   {&Nphoto, &ActeTravail::photo},
  };
  for (const auto& [boite, champ] : champs)
    boite->follow = [this, champ = champ](const QString& t) { acte_.ecrit(champ, t); };
  cejour.follow = [this](int v) { acte_.ecrit_cejour(v == 1); };
}

// ---------------------------------------------------------------------------------------------
// Header fields and dates.

// Leaving a header field, or a double click on the notes and the comment, saves the act into the
// working tables.
void EnteteActe::heureacte_LostFocus() { sauve_acte_transit(); }
void EnteteActe::jev_LostFocus() { sauve_acte_transit(); }
void EnteteActe::cejour_LostFocus() { sauve_acte_transit(); }
void EnteteActe::Heureven_LostFocus() { sauve_acte_transit(); }
void EnteteActe::Lieueven_LostFocus() { sauve_acte_transit(); }
void EnteteActe::Notes_LostFocus() { sauve_acte_transit(); }
void EnteteActe::Notes_DblClick() { sauve_acte_transit(); }
void EnteteActe::Comment_DblClick() { sauve_acte_transit(); }

void EnteteActe::dateacte_Change() {
  const QString t = dateacte.text();
  const QString u = UCase(t);
  if (u != t) {
    dateacte.setText(u);  // the rule runs again on the upper-case text
    return;
  }
  dateacte.setSelStart(Len(u));
  if (Len(u) != 10) {
    Annee.setText(QString());
    Numero.setText(QString());
    dateven.setText(QString());
  }
  using Etat = saisie::DateActeTapee::Etat;
  const saisie::DateActeTapee lue = acte_.lit_date(u);
  switch (lue.etat) {
    case Etat::barre_finale:
      app().MsgBox(lue.message, vbInformation);
      dateacte.setText(lue.date);
      dateacte.setSelStart(Len(dateacte.text()));
      return;
    case Etat::invalide:
      app().MsgBox(lue.message, vbInformation);
      dateacte.setText(QString());
      dateacte.setFocus();
      return;
    case Etat::calendrier_inconnu:
    case Etat::refusee:
      acte_.note_gregorienne(lue.gregorienne);
      app().MsgBox(lue.message, vbInformation);
      return;
    case Etat::a_confirmer:
      if (app().MsgBox(lue.message, vbYesNo) == vbNo) {
        dateacte.setText(QString());
        return;
      }
      [[fallthrough]];
    case Etat::acceptee:
      if (lue.republicaine) acte_.note_gregorienne(lue.gregorienne);
      ecriture_date_ = true;
      dateacte.setText(lue.date);
      ecriture_date_ = false;
      Annee.setText(lue.annee);
      jev.setText(QStringLiteral("0"));
      acte_.accepte_date();
      break;
    case Etat::en_cours:
      if (Len(u) != 10 || ecriture_date_) return;
      break;
  }
  if (Len(dateacte.text()) == 10) {
    // The event date becomes the act date (the count is written twice so that it is derived again).
    jev.setText(QStringLiteral("1"));
    jev.setText(QStringLiteral("0"));
    const QString alerte = saisie::ActeEnSaisie::alerte_evenement(dateven.text());
    if (!alerte.isEmpty()) app().MsgBox(alerte, vbInformation);
  }
  if (!acte_.date_modifiable()) dateacte.setLocked(true);
  date_acte_tapee();
}

void EnteteActe::Annee_Change() {
  const saisie::ActeEnSaisie::NumeroAnnee n = acte_.numero_pour_annee(acte_.clef_travail());
  if (n.cle_retiree) actes_par_type_.clear();
  montre_numero(n.numero);
}

void EnteteActe::jev_Change() {
  const QString t = jev.text();
  // Whole numbers only: the count is a number of days.
  const std::optional<qint64> lu = saisie::ActeEnSaisie::lit_compte(t);
  if (!lu) {
    app().MsgBox(QStringLiteral("Vous ne pouvez saisir que des nombres entiers!!! logique non!!!"), vbInformation);
    jev.setText(QStringLiteral("0"));
    return;
  }
  const qint64 n = *lu;
  if (QString::number(n) != t) {
    jev.setText(QString::number(n));
    return;
  }
  cejour.setVisible(n == 0 || n == 999999);
  cejour.setValue(0);
  const QString acte = dateacte.text();
  if (acte.isEmpty()) return;
  if (n != 999999) {
    const QString ev = acte_.date_evenement(acte, n);
    if (!ev.isEmpty()) dateven.setText(ev);
  }
  Lieueven.setText(acte_.code_commune());
}

void EnteteActe::dateven_Change() {
  const QString t = dateven.text();
  if (Len(t) != 10) return;
  // Each slash put back writes the date again, and the rule runs on it.
  if (const QString corrigee = saisie::ActeEnSaisie::barres_evenement(t); corrigee != t) {
    dateven.setText(corrigee);
    return;
  }
  if (!dates::date_valide(t)) jev.setText(QStringLiteral("999999"));
}

void EnteteActe::Lieueven_DblClick() { liblieuacte.setVisible(true); }

void EnteteActe::liblieuacte_Click() {
  auto rs = m_.base_en_cours->openTable(QStringLiteral("commune"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    if (rs->text(QStringLiteral("libelle")) + QStringLiteral("  ") + rs->text(QStringLiteral("code")) ==
        liblieuacte.text()) {
      Lieueven.setText(rs->text(QStringLiteral("code")));
      liblieuacte.setVisible(false);
    }
}

void EnteteActe::liblieuacte_LostFocus() { liblieuacte.setVisible(false); }

void EnteteActe::dateacte_DblClick() {
  dateacte.setLocked(false);
  acte_.libere_date(dateacte.text());
  dateacte.setText(QString());
}

void EnteteActe::dateacte_LostFocus() {
  dateacte.setLocked(false);
  if (Len(dateacte.text()) == 10) {
    if (!acte_.ancienne_date().isEmpty() && acte_.ancienne_date() != dateacte.text() && !Annee.text().isEmpty() &&
        !Numero.text().isEmpty()) {
      construction_cle_acte();
      // The persons of the working copy follow the act to its new key.
      acte_.suit_cle();
    }
    sauve_acte_transit();
  }
  dateacte.setLocked(true);
}

void EnteteActe::Comment_KeyPress(int& keyAscii) {
  if (keyAscii != 13) return;
  if (s_.montre_zoom) s_.montre_zoom(Zoom::Acte, Trim(Comment.text()));
}

// ---------------------------------------------------------------------------------------------
// Key and number.

void EnteteActe::construction_cle_acte() { acte_.fixe_cle(); }

bool EnteteActe::montre_numero(int n) {
  if (n < 0) {
    Numero.setText(QString());
    return false;
  }
  if (n == 0) {
    Numero.setText(QString());
    app().MsgBox(saisie::ActeEnSaisie::message_numeros_pris(), vbInformation);
    return false;
  }
  Numero.setText(QString::number(n));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Title.

void EnteteActe::montre_titre() {
  const QString& c = acte_.nom_commune();
  const QString liaison =
      !c.isEmpty() && QStringLiteral("AEUIYOH").contains(c.at(0)) ? QStringLiteral(" d'") : QStringLiteral(" de ");
  const QString titre = QStringLiteral("Relevés des ") + acte_.libelle_type() + liaison + c;
  const QString& type = acte_.type();
  auto it = actes_par_type_.find(type);
  if (it == actes_par_type_.end())
    it = actes_par_type_
             .emplace(type,
                      m_.base_en_cours
                          ->scalar(QStringLiteral("SELECT Count(clef) FROM actes WHERE typeacte = ?"), {Value(type)})
                          .toLong())
             .first;
  const qint64 nb = it->second;
  Ltitre.setCaption(nb > 0 ? titre + QStringLiteral(" ") + QString::number(nb) + QStringLiteral(" (actes)")
                           : titre + QStringLiteral(" (aucun acte)"));
  Ltitre.setVisible(true);
}

void EnteteActe::replace_participants() {
  Fraparticipants.setLeft(120);
  Fraparticipants.setTop(2280);
  Fraparticipants.setVisible(true);
}

void EnteteActe::efface_entete() {
  Annee.setText(QString());
  dateacte.setText(QString());
  heureacte.setText(QString());
  jev.setText(QStringLiteral("0"));
  cejour.setVisible(false);
  cejour.setValue(1);
  for (TextBox* t : {&dateven, &Heureven, &Lieueven, &Notaire, &Notes, &Comment, &Numero, &Nphoto})
    t->setText(QString());
}
