// One person of an act: their words, then their place in the act text and the print pieces.
#include "libelle/composeur.h"

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "libelle/composeur_commun.h"
#include "libelle/phrases.h"
#include "plateforme/ihm/dialogues.h"
#include "plateforme/texte/blancs.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

namespace libelle {

using namespace vb;
using namespace composition;
using domaine::Role;

namespace {

// Words for one value of Personne::majeur. The parents_ pair replaces the filiation words when a
// parent follows (", fille majeure" then " de ..."); the seul_ pair is set after the person's own
// name.
struct MotsStatut {
  const char* code;
  const char* parents_f;
  const char* parents_m;
  const char* seul_f;
  const char* seul_m;
};

const MotsStatut mots_majeur[] = {
    {"O", ", fille majeure", ", fils majeur", ", majeure", ", majeur"},
    {"N", ", fille mineure", ", fils mineur", ", mineure", ", mineur"},
    {"A", ", fille aînée", ", fils aîné", ", aînée", ", aîné"},
    {"C", ", fille cadette", ", fils cadet", ", cadette", ", cadet"},
    {"P", ", fille puinée", ", fils puiné", ", puinée", ", puiné"},
    {"I", ", fille illégitime", ", fils illégitime", ", illégitime", ", illégitime"},
    {"T", ", fille naturelle", ", fils naturel", ", naturelle", ", naturel"},
    {"L", ", fille légitime", ", fils légitime", ", légitime", ", légitime"},
    {"U", ", fille naturelle et majeure", ", fils naturel et majeur", ", naturelle et majeure", ", naturel et majeur"},
    {"V", ", fille naturelle et mineure", ", fils naturel et mineur", ", naturelle et mineure", ", naturel et mineur"},
};

// Words for one value of Personne::veuvage, appended at the very end of the person's phrase.
struct MotsVeuvage {
  const char* code;
  const char* m;
  const char* f;
};

// place_personne repeats these codes for the spouse of the deceased, to know that the link word is
// already written; a code added here must be added there too.
const MotsVeuvage mots_veuvage[] = {
    {"V", ", veuf", ", veuve"},
    {"V1", ", veuf en premières noces", ", veuve en premières noces"},
    {"V2", ", veuf en secondes noces", ", veuve en secondes noces"},
    {"V3", ", veuf en troisièmes noces", ", veuve en troisièmes noces"},
    {"VD", ", veuf en dernières noces", ", veuve en dernières noces"},
    {"E", ", époux", ", épouse"},
    {"E1", ", époux en premières noces", ", épouse en premières noces"},
    {"E2", ", époux en secondes noces", ", épouse en secondes noces"},
    {"E3", ", époux en troisièmes noces", ", épouse en troisièmes noces"},
    {"ED", ", époux en dernières noces", ", épouse en dernières noces"},
};

// Links a former spouse's role to the words that introduce them in the paragraph of the bride or
// groom.
struct AncienConjoint {
  int role;
  const char* mots;
  bool epouse;  // joined to the bride's paragraph
};

// The words agree with the bride or groom they qualify, not with the person named: Role::divorcee
// is named in the groom's paragraph, hence ", divorcé".
const AncienConjoint anciens_conjoints[] = {
    {Role::veuf, ", veuf", false},
    {Role::veuf1, ", veuf en premières noces", false},
    {Role::veuf2, ", veuf en secondes noces", false},
    {Role::veuf3, ", veuf en troisièmes noces", false},
    {Role::veuf_dernieres, ", veuf en dernières noces", false},
    {Role::divorcee, ", divorcé", false},
    {Role::veuve, ", veuve", true},
    {Role::veuve1, ", veuve en premières noces", true},
    {Role::veuve2, ", veuve en secondes noces", true},
    {Role::veuve3, ", veuve en troisièmes noces", true},
    {Role::veuve_dernieres, ", veuve en dernières noces", true},
    {Role::divorce, ", divorcée", true},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// One person.

void ComposeurLibelle::mots_date(const QString& date, QString& piece, QString& reference) {
  // A blank date leaves the piece untouched, which is how mots_lieu can still recognise a bare ",
  // né ".
  if (Trim(date).isEmpty()) return;
  // Characters 4 and 5 hold the month: digits, as in 12/05/1790, mean a Gregorian date, anything
  // else goes to the calendar table. A day that is not found is written as it was typed.
  if (IsNumeric(Mid(date, 4, 2))) {
    if (auto r = jour_gregorien(date))
      piece += QStringLiteral("le ") + jour_republicain(*r, true) + QStringLiteral(" ");
    else
      piece += QStringLiteral("le ") + date;
    return;
  }
  // Kept even when the lookup below fails, because construction_phrase_lieu uses it to choose
  // between paroisse and commune.
  const QString code = code_calendrier(date);
  reference = code;
  if (auto r = jour_calendrier(code))
    piece += QStringLiteral("le ") + jour_republicain(*r, false);
  else
    piece += QStringLiteral("le ") + date;
}

void ComposeurLibelle::mots_lieu(QString& piece, qint64 code, const QString& libre, const QString& genre,
                                 const QString& nu_m, const QString& nu_f) {
  construction_phrase_lieu(code, libre, genre);
  // With neither date nor place the opening says nothing and is removed. The comparison is exact,
  // trailing space included, so the texts passed in must stay identical to the openings set in
  // compose_libelle_individu. Otherwise the trimmed piece takes the phrase, which brings its own
  // space: ", né " and " à la Forge" give ", né à la Forge".
  if (etat_.phrase_lieu.isEmpty() && (piece == nu_m || piece == nu_f))
    piece.clear();
  else
    piece = Trim(piece) + etat_.phrase_lieu;
}

// Turns the row into word pieces, joins them into one phrase, then lets place_personne put it in
// the text. It relies on the role order: the names, the child's sex and the filiation prefix left
// in the state by a child, a deceased or a spouse are read when their parents and relatives come
// next.
void ComposeurLibelle::compose_libelle_individu(const Acte& a, const Personne& p) {
  EtatComposition& e = etat_;
  const int role = static_cast<int>(p.Typindiv);
  const QString& type = a.typeacte;

  // Word pieces.
  e.sexe_courant = p.Sexe;
  // Any sex other than "F" takes the masculine forms; the filiation word alone tells "?" and
  // unknown values apart.
  const bool feminin = e.sexe_courant == QLatin1String("F");
  QString naissance = feminin ? S(", née ") : S(", né ");
  QString deces = feminin ? S(", décédée ") : S(", décédé ");
  const QString conjoint = feminin ? S(", épouse de ") : S(", époux de ");
  const QString ouverture_age = feminin ? S(", âgée de ") : S(", âgé de ");
  QString filiation;
  if (e.sexe_courant == QLatin1String("?"))
    filiation = QStringLiteral(", enfant ");
  else if (feminin)
    filiation = QStringLiteral(", fille ");
  else if (e.sexe_courant == QLatin1String("M"))
    filiation = QStringLiteral(", fils ");
  else
    filiation = QStringLiteral(", ");

  e.libelle_heure = a.heureven.isEmpty() ? QString() : compose_heure(a.heureven);

  const bool jour_naissance = (type == QLatin1String("N") || type == QLatin1String("B")) && role == Role::enfant;
  const bool jour_deces = (type == QLatin1String("D") || type == QLatin1String("S")) && role == Role::decede;
  // An absent jev is not the same as 0: absent adds nothing, 0 means the day of the act.
  if ((jour_naissance || jour_deces) && !a.jev.isEmpty()) {
    const double jev = a.jev.toDouble();
    QString mots;
    if (jev == 0) {
      // "ce jour" is written when cejour confirms it; otherwise the hour stands alone, and if that
      // is empty too the opening stays bare for mots_lieu to remove.
      mots = a.cejour == QLatin1String("O") ? QStringLiteral("ce jour") + e.libelle_heure : Trim(e.libelle_heure);
    } else if (jev == 1) {
      mots = QStringLiteral("hier") + e.libelle_heure;
    } else if (jev == 2) {
      mots = QStringLiteral("avant hier") + e.libelle_heure;
    } else {
      // Any other count of days is given as the event's date, in letters if the day is found, else
      // as stored in the row.
      QString texte_date = a.dateven;
      if (auto r = jour_gregorien(a.dateven)) texte_date = jour_republicain(*r, false) + QStringLiteral(" ");
      mots = QStringLiteral("le ") + Trim(texte_date) + e.libelle_heure;
    }
    (jour_naissance ? naissance : deces) += mots;
  }

  // Ends with a space even when there is no first name, so the family name can be appended
  // directly and the elision test below sees a space rather than a vowel.
  QString prenoms = Trim(p.Prenom) + QStringLiteral(" ");
  if (!p.Prenom1.isEmpty()) prenoms += p.Prenom1 + QStringLiteral(" ");
  if (!p.Prenom2.isEmpty()) prenoms += p.Prenom2 + QStringLiteral(" ");

  const QString surnom =
      p.surnom.isEmpty() ? QString() : (p.Sexe == QLatin1String("F") ? S(" dite ") : S(" dit ")) + Trim(p.surnom);

  e.texte_majuscule = p.qualite.isEmpty() ? QString() : p.qualite + QStringLiteral(" ");
  QString qualite_apres;
  const QString qualite = Trim(p.qualite);
  // A leading dot moves the qualité behind the name: ".notaire" becomes " notaire" after it, and
  // the words before the name are emptied. The length test leaves a plain "..." in front.
  if (Len(qualite) > 3 && Left(qualite, 1) == QLatin1String(".")) {
    qualite_apres = QStringLiteral(" ") + Mid(qualite, 2);
    e.texte_majuscule.clear();
  }

  const QString defunt = p.defunt == QLatin1String("O") ? (feminin ? S(" défunte ") : S(" feu ")) : QString();

  // Completes the prefix left by the child, deceased or spouse: ", fille " becomes ", fille de ",
  // or ", fille d'" before "Anne". There is no elision when "feu" or a qualité comes before the
  // first name.
  if (domaine::est_parent(role)) {
    const bool elision =
        defunt.isEmpty() && e.texte_majuscule.isEmpty() && commence_par(LCase(Left(prenoms, 1)), "aeiouyh");
    e.prefixe_filiation = Trim(e.prefixe_filiation) + (elision ? QStringLiteral(" d'") : QStringLiteral(" de "));
  }

  QString age;
  // A numeric zero counts as no age. Text that is not a number, such as "environ trente ans", is
  // kept as typed, without adding "ans".
  if (!p.age.isEmpty() && !(IsNumeric(p.age) && Val(p.age) == 0)) {
    if (IsNumeric(p.age)) {
      const double v = Val(p.age);
      if (v == 1) {
        age = ouverture_age + Trim(p.age + QStringLiteral(" an"));
      } else {
        // The warning does not stop the composition: the age is written all the same, and without
        // a dialog service nothing is shown.
        if (v > 120 && dialogues_) {
          MessageBox boite;
          boite.text = p.ref + S(" âge trop élévé me semble t'il!!!");
          boite.buttons = vbOKOnly;
          boite.icon = vbInformation;
          dialogues_->message(boite);
        }
        age = ouverture_age + Trim(p.age + QStringLiteral(" ans"));
      }
    } else {
      age = ouverture_age + p.age;
    }
  }

  // True when one of the act's main roles is a parent of this person. It decides whether the
  // status joins the filiation words or stands alone, so individus_principaux must be filled
  // before the first person is composed.
  bool parents_presents = false;
  for (int r : e.individus_principaux)
    if (domaine::est_parent(r) && domaine::enfant_de(r) == role) parents_presents = true;

  QString majeur;
  for (const MotsStatut& m : mots_majeur) {
    if (p.majeur != QLatin1String(m.code)) continue;
    // The new filiation has no trailing space; the parent's turn trims it and adds " de ", giving
    // ", fils majeur de ".
    if (parents_presents)
      filiation = S(feminin ? m.parents_f : m.parents_m);
    else
      majeur = S(feminin ? m.seul_f : m.seul_m);
  }

  QString veuvage;
  for (const MotsVeuvage& v : mots_veuvage) {
    if (p.veuvage != QLatin1String(v.code)) continue;
    // The sex has to be exactly M or F here, so a person of unknown sex gets no word, unlike the
    // openings above, which fall back to the masculine.
    if (p.Sexe == QLatin1String("M"))
      veuvage = S(v.m);
    else if (p.Sexe == QLatin1String("F"))
      veuvage = S(v.f);
  }

  // Dates, places, trade and the whole phrase.
  mots_date(p.datenais, naissance, e.date_naissance_courante);
  // Each place comes after its date, because the phrase for "N" or "S" reads the date that
  // mots_date has just stored.
  mots_lieu(naissance, p.lieunais, p.librenais, QStringLiteral("N"), S(", né "), S(", née "));
  mots_date(p.datedeces, deces, e.date_deces_courante);
  mots_lieu(deces, p.lieudeces, p.libredcd, QStringLiteral("S"), S(", décédé "), S(", décédée "));

  QString metier;
  if (p.metier != 0) {
    bool trouve = false;
    const QString l = libelle_table(m_.table_metier, metiers_, p.metier, &trouve);
    // A trade code missing from its table is passed over, without leaving a stray comma.
    if (trouve) metier = QStringLiteral(", ") + l;
  }

  // The stored names are kept untrimmed for the comparison with the fathers, who come later in the
  // role order.
  const QString nom_stocke = p.Nom.toString();
  if (role == Role::epoux)
    e.nom_epoux = nom_stocke;
  else if (role == Role::epouse)
    e.nom_epouse = nom_stocke;
  else if (role == Role::enfant) {
    e.nom_enfant = nom_stocke;
    e.sexe_enfant = p.Sexe;
  } else if (role == Role::decede)
    e.nom_defunt = nom_stocke;

  const QString nom = Trim(nom_stocke);
  enum class Cas { Pere, Defunt, Enfant, Partie, SansNom, Autre };
  Cas cas;
  // A father who bears the same family name as his child is cited by first name alone: "fils de
  // Jean". A Null name is excluded, as its text would equal another empty name.
  const bool pere_meme_nom = !p.Nom.isNull() && ((role == Role::pere_epouse && nom_stocke == e.nom_epouse) ||
                                                 (role == Role::pere_epoux && nom_stocke == e.nom_epoux) ||
                                                 (role == Role::pere_enfant && nom_stocke == e.nom_enfant) ||
                                                 (role == Role::pere_decede && nom_stocke == e.nom_defunt));
  // The order matters: a father with a matching name is caught first, and the case decides which
  // pieces enter the phrase and where blanks are trimmed.
  if (pere_meme_nom)
    cas = Cas::Pere;
  else if (role == Role::decede)
    cas = Cas::Defunt;
  else if (role == Role::enfant)
    cas = Cas::Enfant;
  else if (role == Role::epoux || role == Role::epouse)
    cas = Cas::Partie;
  else if (nom.isEmpty())
    cas = Cas::SansNom;
  else
    cas = Cas::Autre;

  QString partie_nom;
  // The principal persons of the act are not called "feu", even when the row says so; the word is
  // for the others.
  if (cas == Cas::Pere || cas == Cas::SansNom || cas == Cas::Autre) partie_nom += defunt;
  partie_nom += e.texte_majuscule;
  // With no family name after it, the first name loses its trailing space, so that ", âgé de"
  // follows directly.
  partie_nom += cas == Cas::Pere ? Trim(prenoms) : prenoms;
  if (cas != Cas::Pere) partie_nom += nom;
  // Without a family name the first names already end in a space, hence the trim that avoids a
  // double one.
  partie_nom += cas == Cas::SansNom ? Trim(qualite_apres) : qualite_apres;
  partie_nom += surnom + metier;
  if (cas != Cas::Defunt && cas != Cas::Enfant) partie_nom += majeur;
  partie_nom += age + naissance + deces;

  QString qualite1, qualite2;
  // The printed act keeps title, name and remainder apart. These assignments start the party's
  // paragraph afresh, and the parents then append to it, so the party must come before them.
  if (role == Role::enfant || role == Role::decede || role == Role::epoux) {
    qualite1 = e.texte_majuscule;
    e.nom_premiere_partie = prenoms + nom;
    e.suite_premiere_partie = qualite_apres + surnom + metier + (role == Role::epoux ? majeur : QString()) +
                              (role != Role::enfant ? age : QString()) + naissance + deces;
  } else if (role == Role::epouse) {
    qualite2 = e.texte_majuscule;
    e.nom_seconde_partie = prenoms + nom;
    e.suite_seconde_partie = qualite_apres + surnom + metier + majeur + age + naissance + deces;
  }

  QString commentaire;
  // A comment that begins with a space is joined as it stands; any other is set off by a comma.
  if (!Trim(p.comment).isEmpty())
    commentaire = Left(p.comment, 1) == QLatin1String(" ") ? p.comment : QStringLiteral(", ") + p.comment;
  const QString signature = p.signatures == QLatin1String("O") ? S(", qui a signé") : QString();

  // The result is copied into `domicile` before the next call overwrites phrase_lieu. The order
  // also settles which mention is the first: birth, death, residence, then origin, so an origin
  // equal to the residence is given without repeating its commune.
  construction_phrase_lieu(p.domicile, p.libredom, QStringLiteral("D"));
  const QString domicile = e.phrase_lieu.isEmpty() ? QString() : QStringLiteral(", demeurant") + e.phrase_lieu;
  construction_phrase_lieu(p.origine, p.libreori, QStringLiteral("O"));
  const QString origine = e.phrase_lieu.isEmpty() ? QString() : QStringLiteral(", originaire") + e.phrase_lieu;

  QString parente;
  if (p.parente != 0) {
    bool trouve = false;
    const QString L = libelle_table(m_.table_parente, parentes_, p.parente, &trouve);
    if (trouve) {
      const bool famille_bn_ds = parmi(type, {"S", "D", "B", "N"});
      const bool enfant = Len(L) > 6 && LCase(Right(L, 6)) == QLatin1String("enfant");
      // Ten characters are removed to replace "e l'enfant" at the end: "père de l'enfant" has 16,
      // leaving "père d", to which "u baptisé" or "e la baptisée" is added.
      const QString tronque = Left(L, qMax(0, Len(L) - 10));
      // In these four act types the label gets "son" or "sa" by exact match, accents and capitals
      // included. For B and N the steps below replace the result when the label is longer than six
      // characters.
      if (famille_bn_ds) {
        if (parmi(L, {"oncle", "frère", "fils", "père", "neveu", "ami", "gendre", "beau-père", "beau-frère", "époux"}))
          parente = QStringLiteral(", son ") + L;
        else if (parmi(L, {"tante", "Soeur", "fille", "mère", "nièce", "amie", "belle-mère", "épouse"}))
          parente = QStringLiteral(", sa ") + L;
        else
          parente = QStringLiteral(", ") + L;
      }
      if (type == QLatin1String("B") && Len(L) > 6) {
        // The child's sex was stored when the child was composed; if it is neither F nor M the
        // label is kept whole.
        if (enfant && e.sexe_enfant == QLatin1String("F"))
          parente = QStringLiteral(", ") + tronque + S("e la baptisée");
        else if (enfant && e.sexe_enfant == QLatin1String("M"))
          parente = QStringLiteral(", ") + tronque + S("u baptisé");
        else
          parente = QStringLiteral(", ") + L;
      }
      if (type == QLatin1String("N") && Len(L) > 6)
        parente = enfant ? QStringLiteral(", ") + tronque + S("u nouveau-né") : QStringLiteral(", ") + L;
      if (!famille_bn_ds) parente = QStringLiteral(", ") + L;
    }
  }

  // The widowhood words come last so that the name of the spouse can follow them directly: ",
  // veuf" then " de ...".
  const QString complement = domicile + origine + parente + commentaire + signature + veuvage;

  // A witness with no words of his own (names, qualité, trade, age, dates, places, comment) takes no
  // place, whatever marks he carries (signed, deceased, status, widowhood, kinship): they would
  // qualify nobody, and push the next witness off his line. Blanks of any kind are no words (a tab
  // or a no-break space alone in the name or the comment).
  const bool temoin_sans_mots =
      domaine::est_temoin(role) && que_des_blancs(e.texte_majuscule + prenoms + nom + qualite_apres + surnom + metier +
                                                  age + naissance + deces + domicile + origine + p.comment);

  if (domaine::est_temoin(role) && !temoin_sans_mots) {
    const QString W = Trim(partie_nom + complement);
    bool seul;
    // Decides whether the witness is no more than a name. In these types a nickname, trade,
    // kinship or signature still counts as such: "Jean Martin, qui a signé" is a name alone in a
    // baptism but not in a marriage.
    if (parmi(type, {"S", "D", "B", "N"}))
      seul = W == Trim(e.texte_majuscule + Trim(prenoms) + QStringLiteral(" ") + nom) + qualite_apres + surnom +
                      metier + parente + signature;
    else
      seul = W == Trim(e.texte_majuscule + Trim(prenoms) + QStringLiteral(" ") + nom + surnom);
    const QString w = LCase(W);
    // A phrase speaking of several people at once is marked the same way, whatever else it holds.
    if (w.contains(QLatin1String("tous ")) || w.contains(QLatin1String("toutes "))) seul = true;
    if (seul) e.temoins_nom_seul[domaine::numero_temoin(role) - 1] = 1;
  }

  // A complement opening with a space comes from a comment typed that way and keeps it as
  // separator; in the others the trim affects the end alone.
  QString phrase = Trim(partie_nom) + (Left(complement, 1) == QLatin1String(" ") ? complement : Trim(complement));
  // The person is still placed with an empty phrase, so a first witness without words still opens
  // the heading of the witnesses.
  if (temoin_sans_mots) phrase.clear();
  // The complement has to go in now, before the parents of this party are appended to the same
  // paragraph.
  if (role == Role::enfant || role == Role::decede || role == Role::epoux)
    e.suite_premiere_partie += complement;
  else if (role == Role::epouse)
    e.suite_seconde_partie += complement;

  // Taken from the first letter of the finished phrase, so a qualité or "feu" in front decides,
  // not the first name.
  const QString liaison =
      commence_par(LCase(Left(phrase, 1)), "aeiouy") ? QStringLiteral(" d'") : QStringLiteral(" de ");
  // Merges "de" with "le": the prefix ", fils de " loses its last three characters and gains "du
  // ", while "le sieur Jean" loses "le ", giving ", fils du sieur Jean".
  if (LCase(Left(phrase, 3)) == QLatin1String("le ") && !e.prefixe_filiation.isEmpty()) {
    e.prefixe_filiation = Left(e.prefixe_filiation, Len(e.prefixe_filiation) - 3) + QStringLiteral("du ");
    phrase = Mid(phrase, 4);
  }

  place_personne(a, p, phrase, liaison, filiation, conjoint, qualite1, qualite2);
}

// ---------------------------------------------------------------------------------------------
// Placing a person in the act text and the print pieces.

void ComposeurLibelle::place_personne(const Acte& a, const Personne& p, const QString& phrase, const QString& C,
                                      const QString& filiation, const QString& conjoint, const QString& Q1,
                                      const QString& Q2) {
  EtatComposition& e = etat_;
  const int role = static_cast<int>(p.Typindiv);
  const QString& type = a.typeacte;
  QString P = phrase;
  auto titre1 = [&](const QString& titre, bool liaison) {
    // The act text takes the whole phrase, while the print title stops at the qualité, since the
    // name and the remainder already have their own print pieces.
    e.libelle_en_cours += titre + (liaison ? C : QString()) + P;
    e.titre_premiere_partie += titre + (liaison ? C : QString()) + Q1;
  };
  auto suite1 = [&](const QString& s) {
    e.libelle_en_cours += s;
    e.suite_premiere_partie += s;
  };
  auto suite2 = [&](const QString& s) {
    e.libelle_en_cours += s;
    e.suite_seconde_partie += s;
  };
  // The mother after the father: joined with " et" once he is named, else opened like him.
  auto apres_pere = [&](const QString& pere_cite) -> QString {
    // The father's turn sets the mark, so he has to come first. Without him the mother takes the
    // filiation prefix herself: ", fille de Marie" instead of " et de Marie".
    return pere_cite == QLatin1String("O") ? QStringLiteral(" et") + C + P : e.prefixe_filiation + P;
  };

  switch (role) {
    case Role::enfant:
      if (type == QLatin1String("N")) {
        titre1(S("Déclaration de naissance"), true);
        // Kept for the parents, whose turn comes later and who add "de" or "d'" to it.
        e.prefixe_filiation = filiation;
      } else if (type == QLatin1String("B")) {
        titre1(S("Baptême"), true);
        e.prefixe_filiation = filiation;
      }
      break;
    case Role::decede:
      if (type == QLatin1String("D") || type == QLatin1String("S")) {
        titre1(type == QLatin1String("D") ? S("Déclaration de décès") : S("Sépulture"), true);
        e.prefixe_filiation = filiation;
        e.lien_conjoint_defunt = conjoint;
      }
      // Recorded whatever the act type, for the deceased's spouse, whose link words depend on it.
      e.veuvage_defunt = p.veuvage;
      break;
    case Role::epoux:
      if (type == QLatin1String("M")) {
        if (!e.lieu_evenement.isEmpty())
          titre1(QStringLiteral("Mariage ") + e.lieu_evenement, true);
        else
          titre1(QStringLiteral("Mariage"), true);
      } else if (type == QLatin1String("C")) {
        if (!e.lieu_evenement.isEmpty()) {
          e.libelle_en_cours += S("Congé pour ") + e.lieu_evenement + QStringLiteral(" pour le mariage") + C + P;
          e.titre_premiere_partie += S("Congé pour  ") + e.lieu_evenement + QStringLiteral(" pour le mariage") + C + Q1;
        } else {
          titre1(S("Congé pour le mariage"), true);
        }
      } else if (type == QLatin1String("R")) {
        titre1(S("Réhabilitation du mariage"), true);
      } else if (type == QLatin1String("T")) {
        // Titles ending in "entre" are followed directly by the name, without "de"; the bride is
        // then joined with "et".
        titre1(QStringLiteral("Contrat de mariage entre "), false);
      } else if (type == QLatin1String("A")) {
        titre1(QStringLiteral("Bans de mariage entre "), false);
      } else if (type == QLatin1String("P")) {
        titre1(QStringLiteral("Publication de mariage entre "), false);
      } else if (type == QLatin1String("F")) {
        titre1(S("Fiançailles entre "), false);
      } else if (type == QLatin1String("V")) {
        titre1(QStringLiteral("Divorce entre "), false);
      }
      e.prefixe_filiation = filiation;
      break;
    case Role::epouse: {
      // "et" answers the titles in "entre", "avec" the others such as "Mariage de ...". The list
      // must match the act types given an "entre" title above.
      const QString mot = parmi(type, {"T", "A", "P", "F", "V"}) ? QStringLiteral("et ") : QStringLiteral("avec ");
      e.libelle_en_cours += crlf + mot + P;
      e.titre_seconde_partie += mot + Q2;
      e.prefixe_filiation = filiation;
      break;
    }
    case Role::parrain:
      e.libelle_en_cours += crlf + QStringLiteral("Parrain : ") + P;
      e.ligne_parrains += QStringLiteral("Parrain : ") + P;
      break;
    case Role::marraine:
      // Continues the godfather's line instead of opening one, so it reads properly only after
      // him.
      e.libelle_en_cours += QStringLiteral(" - Marraine : ") + P;
      e.ligne_parrains += QStringLiteral(" - Marraine : ") + P;
      break;
    case Role::pere_enfant:
      suite1(e.prefixe_filiation + P);
      e.pere_cite = QStringLiteral("O");
      break;
    case Role::mere_enfant:
      suite1(apres_pere(e.pere_cite));
      break;
    case Role::pere_epoux:
      suite1(e.prefixe_filiation + P);
      e.pere_epoux_cite = QStringLiteral("O");
      break;
    case Role::mere_epoux:
      // A mother without words is skipped, as " et de " would otherwise be left hanging.
      if (!P.isEmpty()) suite1(apres_pere(e.pere_epoux_cite));
      break;
    case Role::pere_epouse:
      suite2(e.prefixe_filiation + P);
      e.pere_epouse_cite = QStringLiteral("O");
      break;
    case Role::mere_epouse:
      if (!P.isEmpty()) suite2(apres_pere(e.pere_epouse_cite));
      break;
    case Role::pere_decede:
      suite1(e.prefixe_filiation + P);
      e.pere_defunt_cite = QStringLiteral("O");
      break;
    case Role::mere_decede:
      suite1(apres_pere(e.pere_defunt_cite));
      break;
    case Role::conjoint_decede: {
      const QString& lien = e.lien_conjoint_defunt;
      // Position 5 is the first letter after "feu ", and it chooses between "de" and "d'" once
      // that word is cut: "feu Antoine" beside a deceased woman becomes ", veuve d'Antoine".
      const bool voyelle5 = commence_par(LCase(Mid(P, 5, 1)), "aeiuoy");
      QString joint;
      // These codes mean that the deceased's own phrase already wrote "veuf" or "époux", so just "
      // de" and the name are added.
      if (parmi(e.veuvage_defunt, {"V1", "V", "V2", "V3", "VD", "E", "E1", "E2", "E3", "ED"}))
        joint = C + P;
      else if (lien == S(", épouse de ") && P.startsWith(QLatin1String("feu")))
        joint = (voyelle5 ? QStringLiteral(", veuve d'") : QStringLiteral(", veuve de ")) + Mid(P, 5);
      else if (lien == S(", époux de ") && P.startsWith(QLatin1String("feu")))
        joint = (voyelle5 ? QStringLiteral(", veuf d'") : QStringLiteral(", veuf de ")) + Mid(P, 5);
      else if (lien.isEmpty())
        joint = QStringLiteral(", ") + P;  // no deceased placed in this act: no link to take
      else if (commence_par(LCase(Left(P, 1)), "aeiuoy"))
        joint = Left(lien, Len(lien) - 2) + QStringLiteral("'") + P;
      else
        joint = lien + P;
      suite1(joint);
      break;
    }
    default:
      // Witnesses also come through here; their roles are not in the table, so nothing is added
      // until the witness steps below.
      for (const AncienConjoint& c : anciens_conjoints) {
        if (c.role != role) continue;
        const QString s = S(c.mots) + C + P;
        if (c.epouse)
          suite2(s);
        else
          suite1(s);
      }
      break;
  }

  if (type == QLatin1String("Z")) return;
  // A phrase that starts with dots in place of a name is reduced to what follows: "... ,
  // laboureur" becomes "laboureur". This touches the witness lines alone, as the texts above have
  // already been extended.
  if (Left(P, 5) == QLatin1String("... ,")) P = Trim(Mid(P, 6));
  // The heading hangs on the first witness's role, so an act without that row has none. For B and
  // N it has its own print piece, because ligne_parrains may already hold the godparents.
  if (role == Role::premier_temoin) {
    if (domaine::est_union(type)) {
      e.libelle_en_cours += crlf + S(" En présence de :");
      e.ligne_parrains += S("En présence de:");
    } else if (type == QLatin1String("B") || type == QLatin1String("N")) {
      e.libelle_en_cours += crlf + S("Témoins :");
      e.entete_temoins += S("Témoins :");
    } else if (type == QLatin1String("D") || type == QLatin1String("S")) {
      e.libelle_en_cours += crlf + S("En présence de :");
      e.ligne_parrains += S("En présence de :");
    }
  }
  // Witness numbers start at 1 and the array at 0. The names are stored by line here, not added to
  // the act text in this method.
  if (domaine::est_temoin(role)) e.lignes_temoins[domaine::numero_temoin(role) - 1] += P;
}

}  // namespace libelle
