/*
 * Runs the header of the entry window: commune, type, dates, number and title. Each change of a
 * box is written at once into the act being typed, and the rules of date, count and key are asked
 * of that act. Box rules set other boxes, whose own rules run in turn: the date sets the year,
 * which sets the number, and the day count sets the event date and place. The order of writes
 * therefore matters throughout, above all when a stored act is shown. Saving, retyping and
 * browsing are passed on to the host window.
 */
#include "saisie/entete_acte.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/notice_actes.h"
#include "demarrage/tables_actes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/texte/vb.h"
#include "saisie/conception_saisie.h"
#include "saisie/defilement.h"

using namespace vb;

EnteteActe::EnteteActe(Form& fenetre, const saisie::FenetreParties& hote, ModulePartage& m, saisie::ActeEnSaisie& acte)
    : fenetre_(fenetre), hote_(hote), m_(m), s_(m.etat<EtatSaisie>()), acte_(acte) {
  conception();
  // Each box writes into the act as it changes: the act is never read back from the boxes.
  for (const auto& [boite, champ] : champs_)
    boite->follow = [this, champ = champ](const QString& t) { acte_.ecrit(champ, t); };
  cejour.follow = [this](int v) { acte_.ecrit_cejour(v == 1); };
  // The subscription holds `this`, so the destructor has to end it before the object goes.
  abonnement_ = m_.abonne([this](const demarrage::NoticeActes& n) { suit_actes(n); });
}

EnteteActe::~EnteteActe() { m_.desabonne(abonnement_); }

// Keeps the counts of the title in step without asking the base again. Only types already counted
// are adjusted: with 120 acts of type B known, two added and one deleted give 121. A type not yet
// counted is left to montre_titre.
void EnteteActe::suit_actes(const demarrage::NoticeActes& n) {
  if (actes_par_type_.empty() || !m_.base_ouverte() || m_.chemin_base_en_cours.isEmpty()) return;
  const QString fichier = m_.base_en_cours->path();
  const demarrage::ActesChanges* a = n.de(fichier);
  // When the file was replaced or types were rewritten, the keys added and deleted no longer tell
  // the new counts, so they are all dropped.
  if (n.remplaces.contains(fichier, Qt::CaseInsensitive) || (a && a->touche(QStringLiteral("actes.typeacte")))) {
    actes_par_type_.clear();
  } else if (a && !(a->ajoutes.empty() && a->supprimes.empty())) {
    // An act's type is the letter of its key.
    for (const auto& [cles, pas] : {std::pair{&a->ajoutes, 1}, std::pair{&a->supprimes, -1}})
      for (const QString& clef : *cles)
        if (const auto it = actes_par_type_.find(domaine::CleActe{clef}.type()); it != actes_par_type_.end())
          it->second += pas;
  } else {
    // Nothing that bears on the counts changed: the title stays as it is.
    return;
  }
  if (Ltitre.visible() && !acte_.type().isEmpty()) montre_titre();
}

// ---------------------------------------------------------------------------------------------
// Commune and type.

void EnteteActe::Listecom_Click() {
  // The item reads "name  code": the communes whose code ends it, found by their code (the
  // table holds tens of thousands), in the table's order.
  const QString item = listecom.text();
  std::vector<std::array<QString, 3>> communes;
  // A name may itself hold two spaces, so each pair is tried as the separator. "A  B  19001" tries
  // "B  19001", then "19001".
  for (qsizetype i = item.indexOf(QStringLiteral("  ")); i >= 0; i = item.indexOf(QStringLiteral("  "), i + 1))
    m_.base_en_cours->forEachRow(QStringLiteral("SELECT code, libelle, codedep FROM commune WHERE code = ?"),
                                 {Value(item.mid(i + 2))}, [&](const std::vector<Value>& l) {
                                   const QString code = l[0].toString(), nom_commune = l[1].toString();
                                   // Only a row that rebuilds the item exactly is kept, which
                                   // drops a wrong split and a code that differs in letter case.
                                   if (nom_commune + QStringLiteral("  ") + code == item)
                                     communes.push_back({code, nom_commune, l[2].toString()});
                                 });
  std::sort(communes.begin(), communes.end(),
            [](const auto& a, const auto& b) { return compareNoCase(a[0], b[0]) < 0; });
  std::optional<QString> departement;
  // Should several communes match, each is applied in turn and the last one stays.
  for (const auto& [code, nom_commune, codedep] : communes) {
    acte_.choisit_commune(code, nom_commune);
    codeCom.setText(code);
    Lieueven.setText(code);
    departement = codedep;
    listecom.setVisible(false);
    // The title needs both commune and type, so whichever is chosen second shows it;
    // listeacte_Click holds the same test the other way round.
    if (!acte_.type().isEmpty()) {
      Ltitre.setVisible(true);
      montre_titre();
    }
  }
  // `departement` is still empty here when no commune matched the item.
  hote_.commune_prise(departement);
  fenetre_.Show();
  dateacte.setFocus();
}

void EnteteActe::listeacte_Click() {
  auto rs = m_.base_en_cours->openTable(QStringLiteral("typacte"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    // An empty choice is passed over, or it would match a type stored without a label.
    if (rs->text(QStringLiteral("libelle")) != listeacte.text() || listeacte.text().isEmpty()) continue;
    Typeacte.setText(rs->text(QStringLiteral("code")));
    acte_.choisit_type(rs->text(QStringLiteral("code")), rs->text(QStringLiteral("libelle")));
    // Counted again from the base: another program may have stored or deleted acts of the type.
    actes_par_type_.erase(acte_.type());
    listeacte.setVisible(false);
    if (!acte_.code_commune().isEmpty()) {
      Ltitre.setVisible(true);
      montre_titre();
    }
  }
  hote_.type_pris();
  fenetre_.Show();
  dateacte.setFocus();
}

void EnteteActe::charge_listes() {
  listecom.clear();
  liblieuacte.clear();
  {
    // Tens of thousands of communes: only the two columns shown, read as the engine holds them and put
    // in the order of their names here (as ORDER BY libelle puts them, each name's key made once), the
    // lists filled once read.
    std::vector<QString> lignes;
    // Runs parallel to `lignes` and to the names given to `noms`: one push to each per row, so
    // that an index from noms.ordre() fits all three.
    std::vector<bool> du_limousin;
    TextesEnOrdre noms;
    QByteArray ligne;
    m_.base_en_cours->forEachRawRow(QStringLiteral("SELECT code, libelle FROM commune"), {},
                                    [&](const Database::RawRow& l) {
                                      const QByteArrayView code = l.utf8(0);
                                      noms.ajoute(l.utf8(1));
                                      ligne.resize(0);
                                      ligne.append(l.utf8(1));
                                      ligne.append("  ", 2).append(code);
                                      lignes.push_back(QString::fromUtf8(ligne));
                                      // first() must not be asked for more than the code holds,
                                      // hence the lower of its size and 2.
                                      const QByteArrayView dep = code.first(std::min<qsizetype>(code.size(), 2));
                                      du_limousin.push_back(dep == "19" || dep == "23" || dep == "87");
                                    });
    std::vector<QString> toutes, limousin;
    toutes.reserve(lignes.size());
    for (const quint32 i : noms.ordre()) {
      // Copied before the next line moves the text away; the other way round, this list would
      // receive emptied lines.
      if (du_limousin[i]) limousin.push_back(lignes[i]);
      toutes.push_back(std::move(lignes[i]));
    }
    liblieuacte.setItems(std::move(toutes));
    listecom.setItems(std::move(limousin));
  }
  listeacte.clear();
  auto types = m_.base_en_cours->openTable(QStringLiteral("typacte"));
  for (types->moveFirst(); !types->eof(); types->moveNext()) listeacte.addItem(types->text(QStringLiteral("libelle")));
  Ltitre.setVisible(false);
}

void EnteteActe::choisit_commune(const QString& code) {
  // The two spaces before the code keep "9001" from matching an item that ends in "19001". The
  // list holds only codes beginning with 19, 23 or 87; for another code the click rule runs on the
  // item already shown.
  for (int i = 0; i < listecom.listCount(); ++i)
    if (listecom.list(i).endsWith(QStringLiteral("  ") + code)) listecom.setText(listecom.list(i));
  Listecom_Click();
}

// ---------------------------------------------------------------------------------------------
// Header fields and dates.

// Leaving a header field, or a double click on the notes and the comment, saves the act into the
// working tables.
void EnteteActe::heureacte_LostFocus() { hote_.sauve_acte(); }
void EnteteActe::jev_LostFocus() { hote_.sauve_acte(); }
void EnteteActe::cejour_LostFocus() { hote_.sauve_acte(); }
void EnteteActe::Heureven_LostFocus() { hote_.sauve_acte(); }
void EnteteActe::Lieueven_LostFocus() { hote_.sauve_acte(); }
void EnteteActe::Notes_LostFocus() { hote_.sauve_acte(); }
void EnteteActe::Notes_DblClick() { hote_.sauve_acte(); }
void EnteteActe::Comment_DblClick() { hote_.sauve_acte(); }

// Runs at each keystroke and again on each text it writes itself. Typing "12051780" first clears
// year, number and event date, since eight characters are not ten; the accepted date is then
// written as "12/05/1780", the year as 1780, and the rest derived from them.
void EnteteActe::dateacte_Change() {
  const QString t = dateacte.text();
  const QString u = UCase(t);
  if (u != t) {
    dateacte.setText(u);  // the rule runs again on the upper-case text
    return;
  }
  dateacte.setSelStart(Len(u));
  // Year, number and event date hold only for a full date, so a date being typed or erased takes
  // them away.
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
    // Here the text typed is left in the box, unlike an invalid date, which is erased.
    case Etat::calendrier_inconnu:
    case Etat::refusee:
      acte_.note_gregorienne(lue.gregorienne);
      app().MsgBox(lue.message, vbInformation);
      return;
    case Etat::a_confirmer:
      // A "no" empties the box, and a "yes" goes on as for an accepted date.
      if (app().MsgBox(lue.message, vbYesNo) == vbNo) {
        dateacte.setText(QString());
        return;
      }
      [[fallthrough]];
    case Etat::acceptee:
      if (lue.republicaine) acte_.note_gregorienne(lue.gregorienne);
      // Writing the full date runs this method again. The flag makes that inner run return at
      // `en_cours`, before the year is set, so that the steps after the switch run once, from the
      // outer call.
      ecriture_date_ = true;
      dateacte.setText(lue.date);
      ecriture_date_ = false;
      // Triggers Annee_Change, which asks for the act's number in that year.
      Annee.setText(lue.annee);
      jev.setText(QStringLiteral("0"));
      acte_.accepte_date();
      break;
    case Etat::en_cours:
      // A ten-character date written from elsewhere, as by montre_acte, goes on to the steps
      // below; only the one written above stops here.
      if (Len(u) != 10 || ecriture_date_) return;
      break;
  }
  if (Len(dateacte.text()) == 10) {
    // The event date becomes the act date (the count is written twice so that it is derived again).
    jev.setText(QStringLiteral("1"));
    jev.setText(QStringLiteral("0"));
    // Read after the count has been rewritten, so that the warning is about the event date just
    // derived.
    const QString alerte = saisie::ActeEnSaisie::alerte_evenement(dateven.text());
    if (!alerte.isEmpty()) app().MsgBox(alerte, vbInformation);
  }
  if (!acte_.date_modifiable()) dateacte.setLocked(true);
  hote_.date_tapee();
}

void EnteteActe::Annee_Change() { montre_numero(acte_.numero_pour_annee()); }

void EnteteActe::jev_Change() {
  const QString t = jev.text();
  // Whole numbers only: the count is a number of days.
  const std::optional<qint64> lu = saisie::ActeEnSaisie::lit_compte(t);
  // Text that gives no count is put back to 0, and that write runs the rule again from the start.
  if (!lu) {
    app().MsgBox(QStringLiteral("Vous ne pouvez saisir que des nombres entiers!!! logique non!!!"), vbInformation);
    jev.setText(QStringLiteral("0"));
    return;
  }
  const qint64 n = *lu;
  // The box keeps the plain form of the number: "03" read as 3 is written back as "3", and the
  // rest is left to the run this starts.
  if (QString::number(n) != t) {
    jev.setText(QString::number(n));
    return;
  }
  // The box for an event of the same day makes sense for a count of 0, or for 999999, which
  // dateven_Change writes when the event date is not valid. It is unticked at each change of the
  // count, so a caller that wants it ticked must do so afterwards.
  cejour.setVisible(n == 0 || n == 999999);
  cejour.setValue(0);
  const QString acte = dateacte.text();
  // Without an act date there is nothing to count from.
  if (acte.isEmpty()) return;
  // For 999999 no date is derived, which would overwrite the event date as the user typed it.
  if (n != 999999) {
    const QString ev = acte_.date_evenement(acte, n);
    if (!ev.isEmpty()) dateven.setText(ev);
  }
  // Any change of count brings the event place back to the act's commune; a different place has to
  // be written after the count.
  Lieueven.setText(acte_.code_commune());
}

void EnteteActe::dateven_Change() {
  const QString t = dateven.text();
  // Nothing is judged until the date has its ten characters.
  if (Len(t) != 10) return;
  // Each slash put back writes the date again, and the rule runs on it.
  if (const QString corrigee = saisie::ActeEnSaisie::barres_evenement(t); corrigee != t) {
    dateven.setText(corrigee);
    return;
  }
  // Sets off jev_Change, which leaves this text alone for that count but resets the event place.
  if (!dates::date_valide(t)) jev.setText(QStringLiteral("999999"));
}

void EnteteActe::Lieueven_DblClick() { liblieuacte.setVisible(true); }

void EnteteActe::liblieuacte_Click() {
  auto rs = m_.base_en_cours->openTable(QStringLiteral("commune"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    if (rs->text(QStringLiteral("libelle")) + QStringLiteral("  ") + rs->text(QStringLiteral("code")) ==
        liblieuacte.text()) {
      // Compared as the list shows it, name and code together, since two communes may share a
      // name.
      Lieueven.setText(rs->text(QStringLiteral("code")));
      liblieuacte.setVisible(false);
    }
}

void EnteteActe::liblieuacte_LostFocus() { liblieuacte.setVisible(false); }

void EnteteActe::dateacte_DblClick() {
  dateacte.setLocked(false);
  // The old date has to be handed over before the next line empties the box; emptying it also
  // clears year, number and event date through dateacte_Change.
  acte_.libere_date(dateacte.text());
  dateacte.setText(QString());
}

void EnteteActe::dateacte_LostFocus() {
  dateacte.setLocked(false);
  // A date left unfinished is not saved.
  if (Len(dateacte.text()) == 10) {
    // The persons of the working copy follow the act to its new key; the act takes it when it is saved.
    if (!acte_.ancienne_date().isEmpty() && acte_.ancienne_date() != dateacte.text() && !Annee.text().isEmpty() &&
        !Numero.text().isEmpty())
      acte_.suit_cle();
    // Comes after suit_cle, so that the persons already stand under the new key when the act is
    // saved.
    hote_.sauve_acte();
  }
  // Left locked in each case: the box opens again by a double click, or on entering it while the
  // host shows no text.
  dateacte.setLocked(true);
}

void EnteteActe::Comment_KeyPress(int& keyAscii) {
  // 13 is the Enter key; other keys go through untouched.
  if (keyAscii != 13) return;
  // The link is set when the windows are registered, and is tested because it may be unset.
  if (s_.montre_zoom) s_.montre_zoom(Zoom::Acte, Trim(Comment.text()));
}

// ---------------------------------------------------------------------------------------------
// Key and number.

bool EnteteActe::montre_numero(int n) {
  // The sign carries the outcome: below zero there is no number to give and nothing is said, zero
  // means that they are all taken and is announced, above zero is the number itself. The result
  // tells whether a number was shown.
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
  // A commune beginning with a capital vowel, Y or H takes "d'", as in "d'USSEL", the others "de",
  // as in "de TULLE". An accented or small first letter is not in the set and takes "de"; an empty
  // name is tested first, since at(0) needs a character.
  const QString& c = acte_.nom_commune();
  const QString liaison =
      !c.isEmpty() && QStringLiteral("AEUIYOH").contains(c.at(0)) ? QStringLiteral(" d'") : QStringLiteral(" de ");
  const QString titre = QStringLiteral("Relevés des ") + acte_.libelle_type() + liaison + c;
  const QString& type = acte_.type();
  // Each type is counted in the base once, then served from the map, which suit_actes adjusts;
  // recompte and a new choice of type remove the entry to force a fresh count.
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

// Forgets the count of one type; the base is asked again at once only if a title is on show,
// otherwise when that type is next titled.
void EnteteActe::recompte(const QString& type) {
  actes_par_type_.erase(type);
  if (Ltitre.visible() && !acte_.type().isEmpty()) montre_titre();
}

void EnteteActe::replace_participants() {
  Fraparticipants.setLeft(120);
  Fraparticipants.setTop(2280);
  Fraparticipants.setVisible(true);
}

// Fills the boxes from a stored act. Each write runs that box's rule, which may overwrite others,
// so a stored value goes in after the boxes whose rules would change it: number after year, event
// place after day count.
void EnteteActe::montre_acte(const saisie::ActeRestaure& lu) {
  const saisie::ActeTravail& t = lu.acte;
  listecom.setVisible(false);
  listeacte.setVisible(false);
  // The commune and type first: the rules of the header read them.
  if (lu.commune_connue) listecom.setText(lu.commune + QStringLiteral("  ") + t.comacte);
  listeacte.setText(lu.libelle_type);

  codeCom.setText(t.comacte);
  Typeacte.setText(t.typeacte);
  Annee.setText(t.annee);
  Numero.setText(t.numero);

  // Act date: a republican date left by older bases comes back Gregorian.
  if (!lu.gregorienne.isEmpty() || lu.calendrier_inconnu) acte_.note_gregorienne(lu.gregorienne);
  if (lu.calendrier_inconnu) app().MsgBox(m_.mess_date_calendrier, vbInformation);
  // Runs dateacte_Change, which may clear or derive year, number and event date; the stored ones
  // are put back below.
  dateacte.setText(lu.dateacte);
  // Written only if the date's rule changed it, as a new year asks for a new number. The stored
  // number therefore follows it.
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
    // With a stored count of 0 and a box already at "0", the box goes to "1" and back to "0", and
    // jev_Change derives the event date anew.
    jev.setText(compte);
    // No date is derived for this count, so the stored text, even one that is no date, is put back
    // if the box's own rule altered it.
    if (compte == QLatin1String("999999") && dateven.text() != ev) dateven.setText(ev);
  }
  // Has to follow the count, whose rule shows this box and unticks it.
  if (lu.cejour_visible) {
    cejour.setValue(t.cejour ? 1 : 0);
  } else {
    cejour.setVisible(false);
    cejour.setValue(0);
  }
  Heureven.setText(t.heureven);
  // After the count as well, whose rule had put the act's commune here.
  Lieueven.setText(t.lieueven);
  Notaire.setText(t.notaire);
  Notes.setText(t.notes);
  Comment.setText(t.comment);
  Nphoto.setText(t.photo);
  // A box that already showed its value wrote nothing, and one left unwritten keeps what it showed:
  // the act holds what the boxes show.
  for (const auto& [boite, champ] : champs_) acte_.ecrit(champ, boite->text());
  acte_.ecrit_cejour(cejour.value() == 1);
}

void EnteteActe::montre_sauver(bool visible) {
  Psauver.setVisible(visible);
  if (visible) Psauver.setTop(2040);
}

// The act date is emptied before the count is reset, so that jev_Change stops early and derives
// neither event date nor place. The tick box comes after the count, as that rule may show it and
// does untick it.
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

void EnteteActe::dateacte_GotFocus() {
  hote_.date_entree();
  // While the host shows the act's text, the date can be entered but not typed over.
  dateacte.setLocked(hote_.texte_montre());
}

// ---------------------------------------------------------------------------------------------
// Participants.

void EnteteActe::Psauver_Click() {
  if (!dateacte.text().isEmpty())
    hote_.sauve_acte();
  else
    app().MsgBox(QStringLiteral("Vous n'avez pas d'acte à sauvegarder car pas de date acte saisie!!! logique non!!!"),
                 vbInformation);
}

void EnteteActe::Btnlect_Click() {
  // Browsing would replace the act on show, so it waits until the text is closed.
  if (hote_.texte_montre()) {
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
  // Must come before the next line, which reads the browse type from its optional without testing
  // it.
  acte_.ouvre_defilement();
  // Only asks whether the set holds an act at all; the host is then told to open the browsing, or
  // to close it.
  if (!saisie::DefilementActes(*m_.base_en_cours, *acte_.type_defilement()).premier()) {
    app().MsgBox(
        QStringLiteral("Aucun acte pour ce type d'actes!!! Choisissez un autre type d'actes!!!! logique non!!!"),
        vbInformation);
    hote_.defilement_ouvert(false);
    return;
  }
  hote_.defilement_ouvert(true);
  Btnlect.setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Change of type.

void EnteteActe::Typeacte_KeyPress(int& keyAscii) {
  const saisie::ActeTravail& entete = acte_.entete();
  // Code 2 is Ctrl+B. Any other key gets the same message as a header that lacks commune, number,
  // year or type.
  if (keyAscii != 2 || entete.comacte.isEmpty() || entete.numero.isEmpty() || entete.annee.isEmpty() ||
      entete.typeacte.isEmpty()) {
    app().MsgBox(QStringLiteral("Pour modifier un acte, il faut un acte ne croyez vous pas!!!"), vbInformation);
    return;
  }
  // Unlocked for the length of the change; each way out from here locks the box again.
  Typeacte.setLocked(false);
  const QString actuel = acte_.type();
  QString nouveau;
  // Births and baptisms turn into each other, as do S and D; the other types have no single
  // counterpart, so the user is asked for one.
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
    // The length is tested first because contains() looks for a substring: "MC" would pass, and so
    // would an empty answer.
    if (Len(reponse) != 1 || !QStringLiteral("MCVTFRAP").contains(reponse)) {
      app().MsgBox(QStringLiteral("vous ne pouvez saisir que M C V T F R A et P !! Désolé!!!"), vbInformation);
      Typeacte.setLocked(true);
      return;
    }
    nouveau = reponse;
  }
  // The act retyped is the act of the working tables, and it must be the stored act shown: an act another program
  // stored under the key of an act being typed is not this one.
  const QString clef = demarrage::acte_en_cours(*m_.base_en_cours) ? acte_.clef_acte() : QString();
  // Three conditions together: there is a working act, its key is the one it was loaded under, and
  // the base still holds that key. A key that merely exists in the base is not enough.
  const bool range =
      !clef.isEmpty() && clef == acte_.clef_chargee() &&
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
  // The retyping itself is the host's work; here only the target type and the conditions are
  // settled.
  hote_.retype(clef, nouveau);
  Typeacte.setLocked(true);
}

void EnteteActe::Typeacte_LostFocus() { Typeacte.setLocked(true); }

// Goes back to choosing a type. The act forgets its type too, so that choosing a commune meanwhile
// does not bring the title back.
void EnteteActe::rend_choix_type() {
  Typeacte.setText(QString());
  acte_.oublie_type();
  listeacte.setText(QString());
  listeacte.setListIndex(-1);
  listeacte.setVisible(true);
  Ltitre.setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Design and bindings.

void EnteteActe::conception() {
  using saisie::conception::gris;
  using saisie::conception::police;
  // Sets one font on the controls this part added to the window, so it comes first: the title and
  // the browse button get their own fonts further down.
  for (std::size_t i = premier_controle_; i < fenetre_.controls().size(); ++i)
    fenetre_.controls()[i]->setFont(police(9.75));
  listeacte.move(120, 120, 4215, 315);
  listeacte.setStyle(ComboBox::DropdownList);
  Label3.setCaption(QStringLiteral("Types dactes   <---choix--->   Communes"));
  Label3.move(4440, 140, 5160, 255);  // wholly under the title band once it shows
  listecom.move(9720, 140, 3855, 315);
  listecom.setStyle(ComboBox::DropdownList);
  Ltitre.move(0, 0, 13575, 375);
  Ltitre.setAlignment(2);
  Ltitre.setFont(police(14.25));
  Ltitre.setBackColor(0x00C0FFC0);

  Frame1.setCaption(QStringLiteral("Données concernant l'acte"));
  Frame1.move(120, 480, 13455, 1815);
  Frame1.setBackColor(gris);
  Flacte.setCaption(QStringLiteral(
      "Commune Type  Année  Numéro    Date acte         Heure         Jem       aff   Date événement Heure    "
      "Lieu évén.  Notaire"));
  Flacte.move(120, 240, 13200, 255);
  Flacte.setBackColor(gris);
  struct Place {
    TextBox* t;
    int left, width, max;
  };
  for (const Place& p :
       // Each box under its word of the column label, as the label's font spaces them.
       {Place{&codeCom, 120, 735, 0}, Place{&Typeacte, 900, 375, 0}, Place{&Annee, 1320, 615, 0},
        Place{&Numero, 1980, 615, 4}, Place{&dateacte, 2640, 1215, 10}, Place{&heureacte, 4080, 495, 2},
        Place{&jev, 4800, 735, 0}, Place{&dateven, 6240, 1215, 10}, Place{&Heureven, 7560, 495, 2},
        Place{&Lieueven, 8280, 855, 6}, Place{&Notaire, 9240, 4095, 100}}) {
    p.t->move(p.left, 540, p.width, 315);
    p.t->setMaxLength(p.max);
  }
  cejour.move(5880, 600, 195, 195);
  // These boxes are filled by the rules, not typed into; Typeacte is unlocked only while
  // Typeacte_KeyPress changes the type.
  for (TextBox* t : {&codeCom, &Typeacte, &Annee, &Numero, &Lieueven}) {
    t->setLocked(true);
    t->setBackColor(0x00C0C0C0);
  }
  Numero.setAlignment(2);
  Label4.setCaption(QStringLiteral("Notes"));
  Label4.move(120, 960, 615, 255);
  Notes.move(780, 900, 8055, 315);
  Notes.setMaxLength(200);
  Label5.setCaption(QStringLiteral("N° de photo"));
  Label5.move(8940, 960, 1095, 255);
  Nphoto.move(10080, 900, 3255, 315);
  Nphoto.setMaxLength(250);
  Label7.setCaption(QStringLiteral("Commentaires concernant l'acte. Touche entrée pour agrandir"));
  Label7.move(120, 1320, 3255, 435);
  Comment.move(3420, 1260, 9915, 495);
  Comment.setMultiLine(true);
  Comment.setScrollBars(true);
  // Sits where the event place is and stays hidden until a double click there; it hides again on a
  // choice or on leaving it.
  liblieuacte.move(8280, 840, 4215, 315);
  liblieuacte.setVisible(false);
  liblieuacte.setStyle(ComboBox::DropdownList);

  codeCom.setToolTipText(
      QStringLiteral("Champ non modifiable. Pour changer ce code, il vous faut changer de commune de relevés"));
  Typeacte.setToolTipText(QStringLiteral(
      "Champ non modifiable. Pour changer ce code, il vous faut soit changer de type d'acte relevé, soit migrer un "
      "acte vers un autre type compatible avec CTRL + B"));
  Annee.setToolTipText(
      QStringLiteral("Champ non modifiable. Pour changer l'année, il vous faut changer la date de l'acte"));
  Numero.setToolTipText(QStringLiteral(
      "Ce N° est autogéré mais vous pouvez le faire correspondre avec le N° sur registre à condition qu'il soit "
      "unique dans une année sur une même commune et sur un même type d'acte."));
  dateacte.setToolTipText(
      QStringLiteral("Pour modifier la date double cliquez dessus. Intégrité oblige!!, Vous pouvez saisir des dates du "
                     "calendrier grégorien ou du calendrier républicain"));
  heureacte.setToolTipText(QStringLiteral("Il s'agit de l'heure de l'enregistrement de l'acte"));
  jev.setToolTipText(QStringLiteral(
      "Ce chiffre permet de gérer la date de l'événement. Exemple pour une naissance la veille, taper 1, avant "
      "veille tapez 2 et la date d'événement sera modifiée en conséquense."));
  cejour.setToolTipText(QStringLiteral(
      "Cochez cette case pour que les mots « né(e) ou décédé(e) ce jour » apparaissent dans le texte de l'acte"));
  dateven.setToolTipText(QStringLiteral("C'est la date de l'événement enregistré"));
  Heureven.setToolTipText(QStringLiteral("C'est l'heure de l'événement enregistré"));
  Lieueven.setToolTipText(QStringLiteral(
      "Double cliquez sur ce champ pour accéder aux communes par le libellé. C'est la commune du lieu de "
      "l'événement (exemple Mariage pour un congé)"));
  liblieuacte.setToolTipText(QStringLiteral("il vous embéte hein!!! double cliquez dessus et basta!!!"));
  Notaire.setToolTipText(
      QStringLiteral("Champ libre permettant d'enregistrer les données concernant le notaire (adresse, étude..)"));
  Notes.setToolTipText(QStringLiteral(
      "200 caractères disponibles pour enregistrer les infos importantes. Double clic pour sauvegarder et "
      "rafraichir la saisie"));
  Comment.setToolTipText(QStringLiteral(
      "65000 caractères disponibles pour enregistrer les infos de masse.Touche Entrée pour agrandir. Double clic "
      "pour sauvegarder et rafraichir la saisie"));

  Fraparticipants.setCaption(QStringLiteral("Participants"));
  Fraparticipants.move(120, 2280, 1335, 3855);
  Psauver.setCaption(QStringLiteral("Sauver"));
  Psauver.move(120, 2880, 1095, 375);
  // Hidden at first; montre_sauver shows it and moves it up, away from the place given here, which
  // lies within the browse button's area.
  Psauver.setVisible(false);
  Btnlect.setCaption(QStringLiteral("Lire les actes par défilement"));
  Btnlect.move(120, 2400, 1095, 975);
  Btnlect.setFont(police(8.25, true, true));  // as the role buttons
}

void EnteteActe::relie() {
  // Built once and shared by all instances; the object is given apart, in the call to bind. An
  // event reaches its method through its line here, so a new rule needs one as well as its method.
  static const BindingTable<EnteteActe> liaisons = {
      BIND(EnteteActe, listecom, Click, Listecom_Click),
      BIND(EnteteActe, listeacte, Click, listeacte_Click),
      BIND(EnteteActe, dateacte, Change, dateacte_Change),
      BIND(EnteteActe, Annee, Change, Annee_Change),
      BIND(EnteteActe, jev, Change, jev_Change),
      BIND(EnteteActe, dateven, Change, dateven_Change),
      BIND(EnteteActe, Lieueven, DblClick, Lieueven_DblClick),
      BIND(EnteteActe, liblieuacte, Click, liblieuacte_Click),
      BIND(EnteteActe, liblieuacte, LostFocus, liblieuacte_LostFocus),
      BIND(EnteteActe, dateacte, DblClick, dateacte_DblClick),
      BIND(EnteteActe, dateacte, GotFocus, dateacte_GotFocus),
      BIND(EnteteActe, dateacte, LostFocus, dateacte_LostFocus),
      BIND(EnteteActe, heureacte, LostFocus, heureacte_LostFocus),
      BIND(EnteteActe, jev, LostFocus, jev_LostFocus),
      BIND(EnteteActe, cejour, LostFocus, cejour_LostFocus),
      BIND(EnteteActe, Heureven, LostFocus, Heureven_LostFocus),
      BIND(EnteteActe, Lieueven, LostFocus, Lieueven_LostFocus),
      BIND(EnteteActe, Notes, LostFocus, Notes_LostFocus),
      BIND(EnteteActe, Notes, DblClick, Notes_DblClick),
      BIND(EnteteActe, Comment, DblClick, Comment_DblClick),
      BIND(EnteteActe, Comment, KeyPress, Comment_KeyPress),
      BIND(EnteteActe, Psauver, Click, Psauver_Click),
      BIND(EnteteActe, Btnlect, Click, Btnlect_Click),
      BIND(EnteteActe, Typeacte, KeyPress, Typeacte_KeyPress),
      BIND(EnteteActe, Typeacte, LostFocus, Typeacte_LostFocus),
  };
  fenetre_.bind(*this, liaisons);
}
