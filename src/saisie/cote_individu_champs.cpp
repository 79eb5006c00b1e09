// Person side of the act-entry window: the rules of the person fields (names with completion,
// attributes, dates, places, trade and kinship, comment), the last twenty witnesses and the copy
// of another act's witnesses.
#include <QDate>
#include <algorithm>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "libelle/composeur.h"
#include "libelle/etat_composition.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "saisie/cote_individu.h"
#include "saisie/derniers_temoins.h"
#include "saisie/listes_individu.h"
#include "saisie/temoins.h"

using namespace vb;

namespace {

// The count shortcuts of the free place texts and the person comment.
QString raccourci(const QString& c) {
  // The whole text must be one shortcut, and the expansion ends with a blank so that typing can go
  // on: "3" gives "tous les trois ". Anything else, a capital X included, gives an empty string,
  // which the callers read as "leave the text alone".
  if (c == QLatin1String("2")) return QStringLiteral("tous les deux ");
  if (c == QLatin1String("3")) return QStringLiteral("tous les trois ");
  if (c == QLatin1String("4")) return QStringLiteral("tous les quatre ");
  if (c == QLatin1String("x")) return QStringLiteral("tous ");
  return QString();
}

// This test and the next one look the role up in separate lists; prenom_change hands both answers
// to the first-name search.
bool prenom_feminin(int r) {
  return std::find(std::begin(domaine::roles_feminins), std::end(domaine::roles_feminins), r) !=
         std::end(domaine::roles_feminins);
}
bool prenom_masculin(int r) {
  return std::find(std::begin(domaine::roles_masculins), std::end(domaine::roles_masculins), r) !=
         std::end(domaine::roles_masculins);
}

}  // namespace

namespace saisie {

// Everything is lowered first, then each letter after a blank or hyphen is raised, then the first
// " et " and the first " ou " go back to lower case: "jean-pierre ET marie" gives "Jean-Pierre et
// Marie". Formatting a formatted text changes nothing, and prenom_change relies on that to stop
// after one reshaping.
QString forme_prenom(const QString& texte) {
  if (texte.isEmpty()) return texte;
  QString t = UCase(Left(texte, 1)) + LCase(Mid(texte, 2));
  const int n = t.size();
  // Stopping at n - 1 keeps t[i + 1] inside the text when it ends with a blank or a hyphen.
  for (int i = 0; i < n - 1; ++i)
    if (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('-')) t[i + 1] = t[i + 1].toUpper();
  for (const QString& mot : {QStringLiteral(" et "), QStringLiteral(" ou ")}) {
    // The search runs on a lowered copy because the loop has just turned " et " into " Et ". Four
    // characters replace four, so the length, and with it the caret position, holds.
    const int p = LCase(t).indexOf(mot);
    if (p >= 0) t.replace(p, 4, mot);
  }
  return t;
}

QString mise_en_forme_prenom(ModulePartage& m, const QString& texte) {
  // The result is also left in the composition state shared through the module, so an empty text
  // empties that copy too.
  QString& resultat = m.etat<libelle::EtatComposition>().texte_majuscule;
  resultat = forme_prenom(texte);
  return resultat;
}

}  // namespace saisie

// ---------------------------------------------------------------------------------------------
// Surname and first names

void CoteIndividu::Nom_Change() {
  // A surname is put in capitals, except that what follows the first dot of "...(" is lowered.
  // InStr counts from 1: for "dupont...(DIT)" p is 7, so "DUPONT." and "..(dit)" join into
  // "DUPONT...(dit)".
  const QString t = nom.text();
  const int p = InStr(t, QStringLiteral("...("));
  const QString forme = p > 0 ? UCase(Left(t, p)) + LCase(Mid(t, p + 1)) : UCase(t);
  if (forme != t) {
    // The rule runs again on the reshaped text and finishes the work there.
    nom.setText(forme);
    nom.setSelStart(forme.size());
    return;
  }
  nom.setSelStart(t.size());
  if (m_.assistance_saisie != QLatin1String("O")) return;
  if (listes_.noms().empty() || t.isEmpty()) return;
  // The typed length tells where the found name is cut: with "DUP" typed and "DUPONT" in the list,
  // Mid starts at 4 and the suggestion is "DUP" + "ONT".
  longueur_saisie_ = Len(t);
  const int trouve = listes_.nom_commencant_par(t);
  if (trouve < 0) {
    // A suggestion that no longer matches must go, because prenom_quitte writes whatever nom1
    // holds into the field when it is left.
    nom1.setText(QString());
    return;
  }
  // A surname carrying a "...(" part gets no new suggestion.
  if (p > 0) return;
  const QString suggestion = UCase(t) + Mid(listes_.noms()[trouve], longueur_saisie_ + 1);
  nom1.setText(suggestion);
  if (Trim(suggestion) != Trim(t)) place_suggestion(4214);
}

// The single box nom1 serves the surname and the three first names, so each caller gives the left
// position that suits its own field.
void CoteIndividu::place_suggestion(int gauche) {
  nom1.move(gauche, 130, 2600, nom1.height());
  nom1.setVisible(true);
}

void CoteIndividu::mise_en_forme_prenom(const QString& texte, ComboBox& cible, const QString& drapeau) {
  // Called before the test on empty text, so that clearing a first name also clears the shared
  // copy; the box itself is then left as it is.
  const QString resultat = saisie::mise_en_forme_prenom(m_, texte);
  if (texte.isEmpty()) return;
  cible.setText(resultat);
  if (drapeau == QLatin1String("O")) cible.setSelStart(texte.size());
}

void CoteIndividu::prenom_change(ComboBox& champ, int gauche, bool et_en_tete) {
  const QString t = champ.text();
  // A first name starting with "..." is kept exactly as typed: neither the reshaping here nor the
  // formatting at the end touches it.
  const bool points = Left(t, 3) == QLatin1String("...");
  if (!points && saisie::forme_prenom(t) != t) {
    // The rule runs again on the formatted text and warns or proposes there, once.
    mise_en_forme_prenom(t, champ, QStringLiteral("O"));
    return;
  }
  if (m_.assistance_saisie == QLatin1String("O") && !t.isEmpty()) {
    longueur_saisie_ = Len(t);
    // The role being typed narrows the search through the two flags, so the same letters may bring
    // different suggestions for different roles.
    const int r = role_courant();
    const bool f = prenom_feminin(r), h = prenom_masculin(r);
    const PrenomConnu* trouve = listes_.prenom_commencant_par(t, f, h);
    if (trouve) {
      nom1.setText(trouve->prenom);
      if (Trim(trouve->prenom) != Trim(t)) place_suggestion(gauche);
    } else {
      nom1.setText(QString());
    }
  }
  const QString plusieurs =
      S("Vous ne devez pas saisir plusieurs individus sur le même enregistrement !!! Voir la documentation");
  // The blank after "et" is awaited, so the warning comes as a second person is begun: "Jean et "
  // warns, "Jean et" does not yet. The text is not altered.
  if (Len(t) > 4 && LCase(Right(t, 4)) == QLatin1String(" et ")) info(plusieurs);
  // Only the second and third first-name boxes ask for this test: an "et " at their head would
  // continue the box before them.
  if (et_en_tete && Len(t) > 3 && LCase(Left(t, 3)) == QLatin1String("et ")) info(plusieurs);
  // The text already has its final form here, so what this call brings is the shared copy and the
  // caret at the end.
  if (!points) mise_en_forme_prenom(t, champ, QStringLiteral("O"));
}

void CoteIndividu::Prenom_Change() { prenom_change(Prenom, 1540, false); }
void CoteIndividu::Prenom1_Change() { prenom_change(prenom1, 7560, true); }
void CoteIndividu::Prenom2_Change() { prenom_change(prenom2, 9840, true); }

void CoteIndividu::prenom_quitte(ComboBox& champ) {
  // Leaving the field accepts the suggestion: "Mar" with "Marie" proposed becomes "Marie". An
  // emptied field stays empty. Writing the text runs the field's Change rule, which can fill and
  // show nom1 again, hence the hiding and clearing afterwards.
  if (!champ.text().isEmpty() && !nom1.text().isEmpty()) champ.setText(nom1.text());
  nom1.setVisible(false);
  nom1.setText(QString());
}

void CoteIndividu::Nom_LostFocus() { prenom_quitte(nom); }
void CoteIndividu::Prenom1_LostFocus() { prenom_quitte(prenom1); }
void CoteIndividu::Prenom2_LostFocus() { prenom_quitte(prenom2); }

void CoteIndividu::Prenom_LostFocus() {
  // The suggestion is settled first, so that the search below sees the completed first name and
  // not the letters typed.
  prenom_quitte(Prenom);
  const int r = role_courant();
  // The persons whose sex the first name tells: the child, the deceased, the spouse, the divorcee, the witnesses.
  if (!(r == domaine::enfant || r == domaine::decede || r == domaine::conjoint_decede || r == domaine::divorcee ||
        domaine::est_temoin(r)))
    return;
  const QString p = Trim(Prenom.text());
  Recordset& tp = *m_.table_prenom;
  tp.seek(QStringLiteral("="), {Value(p)});
  if (!tp.noMatch()) {
    // A sex already typed wins over the one in the table. The value written goes through
    // Sexe_Change like a typed one.
    if (Trim(sexe.text()).isEmpty()) sexe.setText(tp.text(QStringLiteral("sexe")));
  } else if (!Prenom.text().isEmpty()) {
    info(
        S("le prénom que vous avez tapé n'existe pas dans la base des prénoms ou il est peut-être "
          "orthographié différemment. Qu'a cela ne tienne si vous conserver cet orthographe, n'oubliez pas "
          "de taper le sexe!! Bonne suite"));
  }
}

void CoteIndividu::Nom_KeyPress(int& keyAscii) {
  // 19 is the code of CTRL+S. From the surname or the main first name it also runs Vtem_Click,
  // whereas the comment box calls temoin_suivant alone.
  if (keyAscii != 19) return;
  temoin_suivant();
  Vtem_Click();
}

void CoteIndividu::Prenom_KeyPress(int& keyAscii) {
  if (keyAscii != 19) return;
  temoin_suivant();
  Vtem_Click();
}

void CoteIndividu::Prenom1_KeyPress(int& keyAscii) { touche_temoin(keyAscii); }
void CoteIndividu::Prenom2_KeyPress(int& keyAscii) { touche_temoin(keyAscii); }

// ---------------------------------------------------------------------------------------------
// Attribute fields and dates

void CoteIndividu::lettre_code(TextBox& champ, const QStringList& acceptes) {
  const QString t = champ.text();
  // The accepted list holds both cases, so the raw text is compared before being raised: "f"
  // becomes "F", while "Fx" clears the whole field. The text is written back even when right, so
  // this settles only if writing an identical text raises no new Change.
  if (acceptes.contains(t))
    champ.setText(UCase(t));
  else
    champ.setText(QString());
}

void CoteIndividu::Sexe_Change() { lettre_code(sexe, {"M", "m", "F", "f", "?"}); }
void CoteIndividu::Defunt_Change() { lettre_code(defunt, {"O", "o", "N", "n"}); }
void CoteIndividu::Signature_Change() { lettre_code(Signature, {"O", "o", "N", "n"}); }

// A code of one or two letters: typed in capitals, anything else cleared.
void CoteIndividu::code_majuscule(TextBox& champ, const QStringList& codes) {
  const QString t = champ.text();
  // Clearing a wrong code brings the rule back here with an empty text, and it stops.
  if (t.isEmpty()) return;
  const QString u = UCase(t);
  // Writing the capitals runs the rule again, and that pass checks the code: "v1" becomes "V1",
  // then is looked up.
  if (u != t) {
    champ.setText(u);
    return;
  }
  // The check runs at each letter, so the first letter of a two-character code must itself be in
  // the list: "V" has to pass before "V1" can be typed. A wrong second letter clears the first one
  // too.
  if (!codes.contains(u)) champ.setText(QString());
  champ.setSelStart(champ.text().size());
}

void CoteIndividu::Majeur_Change() { code_majuscule(majeur, {"V", "U", "T", "L", "I", "P", "C", "N", "O", "A"}); }

void CoteIndividu::veuvage_Change() {
  code_majuscule(veuvage, {"V", "V1", "V2", "V3", "VD", "E", "E1", "E2", "E3", "ED"});
}

void CoteIndividu::Surnom_Change() {
  const QString t = LCase(surnom.text());
  if (t.size() > 4) {
    // Only the last five letters count, so "Le Jeune" is caught as its final letter is typed. The
    // user is told, but the nickname stays.
    const QString fin = Right(t, 5);
    if (fin == QLatin1String("jeune") || fin == QLatin1String("cadet") || fin == QLatin1String("fille"))
      info(
          S("Les surnoms de type le jeune, cadet, fille... sont à saisir dans le champ qualité avec un point "
            "devant pour qu'ils soient affichés après le nom!! Voir la documentation ou l'aide en ligne en "
            "laissant la souris quelques seconde sur le champ qualité."));
  }
  if (t.size() > 3) {
    const QString fin = Right(t, 4);
    if (fin == S("aîné") || fin == QLatin1String("fils"))
      info(
          S("Les surnoms de type aîné, fils... sont à saisir dans le champ qualité avec un point devant pour "
            "qu'ils soient affichés après le nom!! Voir la documentation ou l'aide en ligne en laissant la "
            "souris quelques seconde sur le champ qualité."));
  }
}

void CoteIndividu::date_change(TextBox& champ) {
  // Dates are typed as eight characters without separators, and nothing is checked before the
  // eighth. Each rewriting runs the rule again: "12031850" becomes "12/03/1850", whose ten
  // characters stop that second pass at the length test.
  const QString t = champ.text();
  const QString u = UCase(t);
  if (u != t) {
    champ.setText(u);
    return;
  }
  champ.setSelStart(t.size());
  // A typed slash is refused and taken off at once: "12/" goes back to "12". Slashes inside a date
  // already laid out do not matter, since only the last character is looked at.
  if (t.size() > 1 && Right(t, 1) == QLatin1String("/")) {
    info(m_.mess_format_date);
    champ.setText(Left(t, t.size() - 1));
    champ.setSelStart(champ.text().size());
    return;
  }
  if (t.size() != 8) return;
  // Month "..": the register does not give it; kept as typed, with its separators.
  if (Mid(t, 3, 2) == QLatin1String("..")) {
    // For example "12..1850" becomes "12/../1850"; this comes before the numeric test, which would
    // otherwise send the dots to the republican conversion.
    champ.setText(Left(t, 2) + QStringLiteral("/../") + Mid(t, 5, 4));
    return;
  }
  // Characters 3 to 6 not forming a number mean a republican date. One that cannot be converted
  // stays in the box as typed, after a message.
  if (!IsNumeric(Mid(t, 3, 4))) {
    // Emptied before the conversion, because the test below reads it back from the act: the result
    // of an earlier date would otherwise pass for this one.
    acte_.note_gregorienne(QString());
    if (auto j = dates::gregorien_de(m_.base_en_cours.get(), t)) acte_.note_gregorienne(j->datgreg);
    if (!acte_.date_gregorienne().isEmpty())
      champ.setText(acte_.date_gregorienne());
    else
      info(m_.mess_date_republicaine);
    return;
  }
  const QString candidat = Mid(t, 1, 2) + QLatin1Char('/') + Mid(t, 3, 2) + QLatin1Char('/') + Mid(t, 5, 4);
  // IsNumeric also takes signs, points and blanks, so a day such as "-1" would pass; those
  // characters are ruled out one by one.
  const bool chiffres = IsNumeric(Mid(t, 1, 2)) && IsNumeric(Mid(t, 5, 4)) &&
                        !Mid(t, 1, 8).contains(QLatin1Char('.')) && !t.contains(QLatin1Char(' ')) &&
                        !t.contains(QLatin1Char('-')) && !t.contains(QLatin1Char('+'));
  // QDate knows the length of the months, so "31021850" is refused although its digits are well
  // formed.
  const QDate d(static_cast<int>(Val(Mid(t, 5, 4))), static_cast<int>(Val(Mid(t, 3, 2))),
                static_cast<int>(Val(Mid(t, 1, 2))));
  if (!chiffres || !d.isValid()) {
    info(m_.mess_date_invalide);
    champ.setText(QString());
    champ.setFocus();
    return;
  }
  champ.setText(candidat);
}

void CoteIndividu::nais_Change() { date_change(nais); }
void CoteIndividu::deces_Change() { date_change(deces); }

// ---------------------------------------------------------------------------------------------
// Places

void CoteIndividu::departement_choisi(Lieu l) { saisie::departement_choisi(m_, l); }

void CoteIndividu::commune_choisie(Lieu l) { saisie::commune_choisie(m_, l); }

void CoteIndividu::lieu_tape(Lieu l) {
  // A listed place and a free text exclude each other, and the last one typed wins: this rule
  // empties the free text, libre_change empties the place. Emptying one runs the other rule, which
  // finds a blank side and does nothing.
  if (!Trim(l.libre.text()).isEmpty() && !Trim(l.lieu.text()).isEmpty()) l.libre.setText(QString());
}

void CoteIndividu::lieu_choisi(Lieu l) {
  if (!Trim(l.libre.text()).isEmpty()) l.libre.setText(QString());
  saisie::lieu_par_libelle(m_, l);
}

void CoteIndividu::lieu_quitte(Lieu l) {
  // An empty row or a place found by its label needs nothing more; only an unknown label goes on
  // to the composer, which receives the free-text box. Any text put there runs libre_change, which
  // empties the place.
  if (saisie::lieu_vide(l) || saisie::lieu_par_libelle(m_, l)) return;
  info(m_.mess_nouveau_lieu);
  libelle::ComposeurLibelle composeur(m_, acte_.code_commune(), &app().dialogs());
  composeur.construction_libelle_lieu(l.lieu.text(), l.com.text(), l.dep.text(), acte_.entete().dateacte,
                                      l.codecom.text(), l.libre);
}

void CoteIndividu::libre_change(Lieu l) {
  if (!Trim(l.libre.text()).isEmpty() && !Trim(l.lieu.text()).isEmpty()) {
    l.lieu.setText(QString());
    // The code goes with the label; otherwise the row would keep pointing to a place no longer
    // shown.
    l.codelieu.setText(QStringLiteral("0"));
  }
  // A shortcut counts only when it is the sole character, so "3" expands but a digit typed later
  // in the text does not.
  if (l.libre.text().size() == 1) {
    const QString r = raccourci(l.libre.text());
    if (!r.isEmpty()) l.libre.setText(r);
    l.libre.setSelStart(l.libre.text().size());
  }
}

// The place quartets' controls, each handing its quartet on.

void CoteIndividu::depdom_Click() { departement_choisi(personne_.lieu(Personne::domicile)); }

void CoteIndividu::depnais_Click() { departement_choisi(personne_.lieu(Personne::naissance)); }

void CoteIndividu::depdcd_Click() { departement_choisi(personne_.lieu(Personne::deces)); }

void CoteIndividu::depori_Click() { departement_choisi(personne_.lieu(Personne::origine)); }

void CoteIndividu::Comdom_Click() { commune_choisie(personne_.lieu(Personne::domicile)); }

void CoteIndividu::Comnais_Click() { commune_choisie(personne_.lieu(Personne::naissance)); }

void CoteIndividu::Comdcd_Click() { commune_choisie(personne_.lieu(Personne::deces)); }

void CoteIndividu::Comori_Click() { commune_choisie(personne_.lieu(Personne::origine)); }

void CoteIndividu::Lieudom_Change() { lieu_tape(personne_.lieu(Personne::domicile)); }

void CoteIndividu::Lieunais_Change() { lieu_tape(personne_.lieu(Personne::naissance)); }

void CoteIndividu::Lieudcd_Change() { lieu_tape(personne_.lieu(Personne::deces)); }

void CoteIndividu::Lieuori_Change() { lieu_tape(personne_.lieu(Personne::origine)); }

void CoteIndividu::Lieudom_Click() { lieu_choisi(personne_.lieu(Personne::domicile)); }

void CoteIndividu::Lieunais_Click() { lieu_choisi(personne_.lieu(Personne::naissance)); }

void CoteIndividu::Lieudcd_Click() { lieu_choisi(personne_.lieu(Personne::deces)); }

void CoteIndividu::Lieuori_Click() { lieu_choisi(personne_.lieu(Personne::origine)); }

void CoteIndividu::Lieudom_LostFocus() { lieu_quitte(personne_.lieu(Personne::domicile)); }

void CoteIndividu::Lieunais_LostFocus() { lieu_quitte(personne_.lieu(Personne::naissance)); }

void CoteIndividu::Lieudcd_LostFocus() { lieu_quitte(personne_.lieu(Personne::deces)); }

void CoteIndividu::Lieuori_LostFocus() { lieu_quitte(personne_.lieu(Personne::origine)); }

void CoteIndividu::Libredom_Change() { libre_change(personne_.lieu(Personne::domicile)); }

void CoteIndividu::Librenais_Change() { libre_change(personne_.lieu(Personne::naissance)); }

void CoteIndividu::libredcd_Change() { libre_change(personne_.lieu(Personne::deces)); }

void CoteIndividu::libreori_Change() { libre_change(personne_.lieu(Personne::origine)); }

// ---------------------------------------------------------------------------------------------
// Trade and kinship

void CoteIndividu::metier_Change() { personne_.libelle_choisi(personne_.c.metier, listes_.metiers, true); }
// Typing and choosing share one rule for trade and kinship alike, and the last argument tells them
// apart.
void CoteIndividu::metier_Click() { personne_.libelle_choisi(personne_.c.metier, listes_.metiers, false); }
void CoteIndividu::parente_Change() { personne_.libelle_choisi(personne_.c.parente, listes_.parentes, true); }
void CoteIndividu::parente_Click() { personne_.libelle_choisi(personne_.c.parente, listes_.parentes, false); }

void CoteIndividu::metier_ou_parente_quitte(const saisie::ChampCode& champ, bool est_parente, const QString& question) {
  Recordset& tb = est_parente ? *m_.table_parente : *m_.table_metier;
  // A code typed in place of the label brings its label.
  if (IsNumeric(Trim(champ.libelle.text()))) {
    // The number is looked up as a code. When it has no row it stays in the box and is then
    // treated as any other unknown label.
    tb.seek(QStringLiteral("="), {Value(static_cast<qint64>(Val(Trim(champ.libelle.text()))))});
    if (!tb.noMatch()) champ.libelle.setText(tb.text(QStringLiteral("libelle")));
  }
  if (personne_.libelle_vide(champ)) return;
  const QString t = champ.libelle.text();
  // Both ends at once mean an empty table, where there is no first row to move to.
  if (!(tb.bof() && tb.eof())) {
    // Every row is read until a label is identical, case included; its code then replaces the one
    // in the hidden box.
    for (tb.moveFirst(); !tb.eof(); tb.moveNext())
      if (tb.text(QStringLiteral("libelle")) == t) {
        champ.code.setText(tb.field(QStringLiteral("code")).toString());
        return;
      }
  }
  // The answer decides only whether the text reaches the comment. In both cases the field is
  // emptied and its code set to 0, so a label outside the table never stays.
  if (app().MsgBox(question, vbYesNo) == vbYes) {
    // Joined to the comment with one blank, so that two words do not run together.
    const QString c = comindiv.text();
    comindiv.setText(c.isEmpty() || c.endsWith(QLatin1Char(' ')) ? c + t : c + QLatin1Char(' ') + t);
  }
  champ.libelle.setText(QString());
  champ.code.setText(QStringLiteral("0"));
  parente.setFocus();
}

void CoteIndividu::metier_LostFocus() {
  metier_ou_parente_quitte(
      personne_.c.metier, false,
      S("Vous avez saisi un nouveau métier, êtes vous certain qu'il n'existe pas déjà sous un autre libelle. 'Exemple "
        "propriètaire et laboureur existe peut-être sous la forme laboureur et propriétaire'. Vous ne pouvez pas créer "
        "de nouveau métier, votre saisie va être transférée dans les commentaires de l'individu. Voulez vous "
        "continuer? "));
}

void CoteIndividu::parente_LostFocus() {
  metier_ou_parente_quitte(
      personne_.c.parente, true,
      S("Vous avez saisi une nouvelle parenté, êtes vous certain qu'elle n'existe pas déjà ou sous un autre libelle. "
        "'Exemple oncle et tuteur existe peut-être sous la forme tuteur et oncle'. Vous ne pouvez pas créer de "
        "nouvelle parenté, votre saisie va être transférée dans les commentaires de l'individu. Voulez vous "
        "continuer? "));
}

// ---------------------------------------------------------------------------------------------
// Comment and preset observations

void CoteIndividu::Comindiv_Change() {
  // Watches for a phrase that announces a place, and reminds the user of the field meant for it.
  // Lowering the text first lets "Né" match as well.
  const QString t = LCase(comindiv.text());
  struct Fin {
    const char* mot;
    const QString ModulePartage::*message;
  };
  // Each entry points to a member of ModulePartage and not to a text, so the static table holds no
  // copy and the message is read from m_ when shown.
  static const Fin fins[] = {
      {" né ", &ModulePartage::mess_lieu_naissance},
      {" née ", &ModulePartage::mess_lieu_naissance},
      {" natif ", &ModulePartage::mess_natif},
      {" décédé ", &ModulePartage::mess_lieu_deces},
      {" native ", &ModulePartage::mess_natif},
      {" décédée ", &ModulePartage::mess_lieu_deces},
      {" habitant ", &ModulePartage::mess_lieu_domicile},
      {" demeurant ", &ModulePartage::mess_lieu_domicile},
      {" domicilié ", &ModulePartage::mess_lieu_domicile},
      {" domiciliée ", &ModulePartage::mess_lieu_domicile},
      {" originaire ", &ModulePartage::mess_lieu_origine},
  };
  for (const Fin& f : fins) {
    const QString mot = S(f.mot);
    // The blanks on both sides are part of the word: "fils né " matches once its last blank is
    // typed, but "aîné " does not, nor does "né " alone at the start of the comment.
    if (t.size() >= mot.size() && t.endsWith(mot)) {
      info(m_.*(f.message));
      break;
    }
  }
  if (comindiv.text().size() == 1) {
    const QString r = raccourci(comindiv.text());
    if (!r.isEmpty()) comindiv.setText(r);
    comindiv.setSelStart(comindiv.text().size());
  }
}

void CoteIndividu::Comindiv_KeyPress(int& keyAscii) {
  if (keyAscii == 27) {
    // Escape expands a shortcut standing in front of a text already there, which the Change rule
    // leaves alone: "2voisins" becomes "tous les deux voisins". A capital X is accepted here too.
    QString t = comindiv.text();
    const QString premier = Left(t, 1);
    const QString r = raccourci(premier == QLatin1String("X") ? QStringLiteral("x") : premier);
    if (!r.isEmpty()) t = r + Mid(t, 2);
    comindiv.setText(Trim(t));
    comindiv.setSelStart(comindiv.text().size());
  } else if (keyAscii == 19) {
    temoin_suivant();
  } else if (keyAscii == 13) {
    // Enter hands the trimmed comment to the zoom window, if one has been set; its text comes back
    // through rend_commentaire_individu.
    if (s_.montre_zoom) s_.montre_zoom(Zoom::Individu, Trim(comindiv.text()));
  }
}

void CoteIndividu::listexte_Change() {
  // A single character means that someone is typing and not choosing. Clearing it runs the rule
  // again on an empty text, which passes.
  if (listexte.text().size() == 1) {
    info(
        S("Vous ne pouvez pas créer un texte dans cette liste. Vous devez le faire depuis le menu général. "
          "Seuls les textes répétitifs doivent faire l'objet de cette procédure. Enregistrez donc vos textes "
          "avant la saisie de l'acte.!!"));
    listexte.setText(QString());
  }
}

void CoteIndividu::listexte_Click() {
  // Copied first, as the list is emptied further down. The blank added after it separates the next
  // words and lets Comindiv_Change recognise an ending such as " natif ".
  const QString choisi = listexte.text();
  if (!comindiv.text().isEmpty())
    comindiv.setText(comindiv.text() + QLatin1Char(' ') + choisi + QLatin1Char(' '));
  else
    comindiv.setText(choisi + QLatin1Char(' '));
  listexte.setText(QString());
  comindiv.setFocus();
  comindiv.setSelStart(comindiv.text().size());
}

// ---------------------------------------------------------------------------------------------
// The last twenty witnesses

void CoteIndividu::listemoins_Click() {
  // The row is held in memory before any field is filled, because filling a field may move a
  // table. Each setText below also runs that field's own Change rule.
  std::optional<saisie::LignePersonne> temoin = saisie::DerniersTemoins(*m_.base_en_cours).personne(listemoins.text());
  if (!temoin) {
    info(S("Bizarre, ce témoins est introuvable dans la base, ne l'auriez vous pas effacé récemment par hasard!!!"));
  } else {
    saisie::LignePersonne& r = *temoin;
    auto txt = [&r](const char* c) { return r[QString::fromLatin1(c).toLower()].toString(); };
    montre_noms(r);
    sexe.setText(txt("Sexe"));
    age.setText(txt("age"));
    majeur.setText(txt("majeur"));
    defunt.setText(txt("defunt"));
    veuvage.setText(txt("veuvage"));
    // A code no longer in its table leaves the field empty with code 0, silently.
    personne_.montre_code(personne_.c.metier, r[QStringLiteral("metier")].toLong(), *m_.table_metier);
    personne_.montre_code(personne_.c.parente, r[QStringLiteral("parente")].toLong(), *m_.table_parente);
    auto lieu = [this, &r](const char* colonne, Lieu l) {
      const qint64 c = r[QString::fromLatin1(colonne)].toLong();
      // Code 0, or a place that can no longer be loaded, leaves an empty label with code 0, so
      // nothing remains of the person shown before.
      if (c != 0 && montre_lieu_code(l, c, false)) return;
      l.codelieu.setText(QStringLiteral("0"));
      l.lieu.setText(QString());
    };
    lieu("domicile", personne_.lieu(Personne::domicile));
    lieu("lieunais", personne_.lieu(Personne::naissance));
    lieu("origine", personne_.lieu(Personne::origine));
    // The free texts come after the coded places: a place written later would make lieu_tape empty
    // them. If a row holds both, libre_change keeps the free text.
    libredom.setText(txt("libredom"));
    librenais.setText(txt("librenais"));
    libreori.setText(txt("libreori"));
    Signature.setText(txt("signatures"));
    comindiv.setText(txt("comment"));
  }
  listemoins.setVisible(false);
  // As when a role opens: the suggestion left by the copy must not replace the first name.
  nom1.setVisible(false);
  nom1.setText(QString());
  Prenom.setFocus();
  Prenom.setSelStart(Prenom.text().size());
  // With the same first name in nom1, leaving the field untouched writes back what it already
  // holds.
  nom1.setText(Prenom.text());
}

void CoteIndividu::listemoins_LostFocus() { listemoins.setVisible(false); }

// ---------------------------------------------------------------------------------------------
// Copying the witnesses of another act

void CoteIndividu::Temde_Click() {
  if (!demarrage::acte_en_cours(*m_.base_en_cours)) return;  // no act in the working tables: nothing to copy into
  const QString& clef = acte_.clef_acte();
  saisie::TemoinsDUnAutreActe temoins(*m_.base_en_cours);
  std::optional<QString> source;
  // An act that already has witnesses is refused, so copied ones never mix with them. The source
  // then stays empty and nothing is written.
  if (temoins.acte_a_des_temoins()) {
    info(S("Opération impossible, votre acte contient déjà des témoins!!!"));
  } else {
    const QString reponse = app().InputBox(
        S("Témoins de quel acte? 1 ou 2 ou 3 ou ...etc... = témoins sur actes suivants. -1 ou -2 ou -3 ou ...etc... = "
          "témoins sur actes précédents.  D = annee et N° acte"));
    // Only a capital "D" asks for number and year. An answer that is neither "D" nor a number, an
    // empty one included, copies nothing.
    if (reponse == QLatin1String("D")) {
      const qint64 numero = static_cast<qint64>(Val(app().InputBox(S("numero de l'acte"))));
      const QString annee = app().InputBox(S("année de l'acte"));
      source = temoins.par_numero(acte_.type(), annee, numero);
      if (!source) info(S("Pas d'acte pour cette date et ce numéro ou il y en aurait plusieurs!!!"));
    } else if (IsNumeric(Trim(reponse))) {
      // The sign gives the direction: "2" is the second act after this one, "-1" the one just
      // before.
      source = temoins.par_rang(acte_.type(), clef, Round(Val(Trim(reponse))));
    }
  }
  // Written once the questions are answered, under the base's write lock.
  if (source && !hote_.geste(QStringLiteral("Temde_Click"), [&] { temoins.copie(*source, clef); })) return;
  recompose();
}
