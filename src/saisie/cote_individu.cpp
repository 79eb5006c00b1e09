// Person side of the act-entry window: role buttons and frames, opening, loading and clearing a
// person, the pick-lists.
#include <QDate>
#include <QDir>
#include <map>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "libelle/etat_composition.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "saisie/cote_individu.h"
#include "saisie/derniers_temoins.h"
#include "saisie/temoins.h"

#include "saisie/listes_individu.h"

using namespace vb;

namespace {

// Trims and lower-cases before comparing, so " Libre " counts as a placeholder too. The
// list-filling code below uses it to keep such labels out of the combos.
bool est_libre(const QString& libelle) { return LCase(Trim(libelle)) == QLatin1String("libre"); }

}  // namespace

CoteIndividu::CoteIndividu(Form& fenetre, const saisie::FenetreParties& hote, ModulePartage& m,
                           saisie::ActeEnSaisie& acte, Frame& participants)
    : fenetre_(fenetre),
      hote_(hote),
      m_(m),
      s_(m.etat<EtatSaisie>()),
      acte_(acte),
      participants_(participants),
      listes_(m) {
  conception();
}

// The fields do not carry the role: it is added from codetypeindiv after personne_.lit(). A hidden
// Fraindiv gives nullopt, whatever text its fields still hold.
std::optional<saisie::PersonneTravail> CoteIndividu::personne_du_cadre() const {
  if (!Fraindiv.visible()) return std::nullopt;
  saisie::PersonneTravail p = personne_.lit();
  p.role = codetypeindiv.text();
  return p;
}

// Compares with the snapshot aff_typindiv takes once the person is fully shown, so defaults,
// loaded values and a surname copied from another role do not count as typing.
bool CoteIndividu::tapee_depuis_ouverture(const saisie::PersonneTravail& p) const {
  return saisie::personne_tapee(personne_ouverte_, p);
}

// Hands the names before and after a save to listes_, then replays the change it reports on the
// nom combo, so that cache and combo stay in step.
void CoteIndividu::suit_rangement(const QStringList& anciens, const QStringList& nouveaux) {
  suit_liste_noms(listes_.range_noms(anciens, nouveaux));
}

void CoteIndividu::info(const QString& texte) { app().MsgBox(texte, vbOKOnly | vbInformation); }

// Val reads an empty or non-numeric text as 0, which is also the value written when no person is
// open. Callers can therefore test the role without checking the text first.
int CoteIndividu::role_courant() const { return static_cast<int>(Val(codetypeindiv.text())); }

// Returns a reference into the state held by the module: what a caller writes through it is seen
// by the other users of EtatComposition.
QString& CoteIndividu::texte_majuscule() { return m_.etat<libelle::EtatComposition>().texte_majuscule; }

// ---------------------------------------------------------------------------------------------
// Handlers

// ---------------------------------------------------------------------------------------------
// Participant buttons and role frames

void CoteIndividu::affiche_participants() {
  hote_.cadre_participants(true);
  // Every role frame is hidden first, so a caller that wants one of them on screen must show it
  // after this call, as Temautre1_Click and Temautre2_Click do.
  for (Frame* f : {&Fraepoux, &Fraepouse, &Fratem1, &Fratem2, &Fratem3, &Fraenf, &Fradeces}) f->setVisible(false);
  // The save button goes off here, and only the last branch below turns it on again.
  hote_.bouton_sauver(false);
  const QString t = acte_.type();
  // A top of -1 leaves the button where it stands. The position is applied only to a button being
  // shown.
  auto montre = [](CommandButton& b, bool v, int top = -1) {
    b.setVisible(v);
    if (v && top >= 0) b.setTop(top);
  };
  // Puts back both dates and their captions, which aff_typindiv changes when the child or the
  // deceased is opened.
  auto dates_mariage = [this] {
    nais.setVisible(true);
    deces.setVisible(true);
    Label19.setCaption(QStringLiteral("Né(e) le"));
    Label18.setCaption(QStringLiteral("dcd le"));
  };
  static const QStringList unions = {"M", "C", "T", "F", "V", "R"};
  if (unions.contains(t)) {
    // The visible buttons are stacked 360 apart: 240, 600, then 960. A type with two buttons uses
    // 240 and 600, so no gap is left at the top.
    montre(Pepoux, true, 240);
    montre(Pepouse, true, 600);
    montre(Ptemoins, true, 960);
    montre(Pnouvne, false);
    montre(Pdecede, false);
    dates_mariage();
  } else if (t == QLatin1String("A") || t == QLatin1String("P")) {
    montre(Pepoux, true, 240);
    montre(Pepouse, true, 600);
    montre(Ptemoins, false);
    montre(Pnouvne, false);
    montre(Pdecede, false);
    dates_mariage();
  } else if (t == QLatin1String("N") || t == QLatin1String("B")) {
    montre(Pnouvne, true, 240);
    Pnouvne.setCaption(t == QLatin1String("N") ? S("Nouveau-né") : S("Baptisé"));
    montre(Ptemoins, true, 600);
    montre(Pepoux, false);
    montre(Pepouse, false);
    montre(Pdecede, false);
    deces.setVisible(true);
    Label18.setCaption(QStringLiteral("dcd le"));
  } else if (t == QLatin1String("S") || t == QLatin1String("D")) {
    montre(Pdecede, true, 240);
    montre(Ptemoins, true, 600);
    montre(Pepoux, false);
    montre(Pepouse, false);
    montre(Pnouvne, false);
    nais.setVisible(true);
    Label19.setCaption(QStringLiteral("Né(e) le"));
  } else if (t == QLatin1String("Z")) {
    for (CommandButton* b : {&Pepoux, &Pepouse, &Pdecede, &Pnouvne, &Ptemoins}) montre(*b, false);
    nais.setVisible(false);
  } else {
    // A type found in none of the lists above, the empty one included, offers no participant but
    // does get the save button.
    for (CommandButton* b : {&Pepoux, &Pepouse, &Pdecede, &Pnouvne, &Ptemoins}) montre(*b, false);
    hote_.bouton_sauver(true);
    dates_mariage();
  }
}

// Returns true when the opening is refused and false when the frame is ready, so callers leave on
// true. The checks run in the order commune, type, date, and the first one missing gives the
// message. Nothing has moved on screen at that point.
bool CoteIndividu::affiche_cadre_individu(Frame& cadre) {
  if (acte_.code_commune().isEmpty()) {
    info(S("Vous devez saisir la commune de vos relevés avant de choisir un type d'individus!!!"));
    return true;
  }
  if (acte_.type().isEmpty()) {
    info(S("Vous devez saisir le type d'acte avant de choisir un type d'individus!!!"));
    return true;
  }
  if (acte_.entete().dateacte.isEmpty()) {
    info(S("Vous ne pouvez pas saisir d'individu tant que la date de l'acte ne l'est pas!!!"));
    return true;
  }
  QString categorie;
  Recordset& ta = *m_.table_typacte;
  // The category comes from the act-type table. A type that is not there leaves categorie empty,
  // so none of the three branches below places a frame.
  ta.seek(QStringLiteral("="), {Value(acte_.type())});
  if (!ta.noMatch()) categorie = ta.text(QStringLiteral("categorie"));
  // Role frames share a single position, 120 by 2280, and keep their own size. zOrder(0) brings
  // the frame in front of whatever already lies there.
  auto place = [](Frame& f) {
    f.move(120, 2280, f.width(), f.height());
    f.setVisible(true);
    f.zOrder(0);
  };
  // Only this family uses the frame passed in. The two others choose Fraenf or Fradeces from the
  // category, whatever the caller asked for.
  if (categorie == domaine::famille_un) {
    hote_.cadre_participants(false);
    place(cadre);
  } else if (categorie == domaine::famille_bn) {
    place(Fraenf);
    // Only a baptism has a godfather and a godmother. Their two buttons take up room in the frame,
    // so Enfautres moves from 1320 down to 2040 when they are shown.
    if (acte_.type() != QLatin1String("B")) {
      Enfant.setCaption(S("Nouveau né"));
      Enfpar.setVisible(false);
      Enfmar.setVisible(false);
      Enfautres.setTop(1320);
    } else {
      Enfant.setCaption(S("Baptisé"));
      Enfpar.setVisible(true);
      Enfmar.setVisible(true);
      Enfautres.setTop(2040);
    }
  } else if (categorie == domaine::famille_ds) {
    hote_.cadre_participants(false);
    place(Fradeces);
  }
  charge_liste_parentes();
  charge_liste_textes();
  return false;
}

// The frame comes first, because a refusal must stop before aff_typindiv saves or clears anything.
// "M" is only a starting value: a stored row replaces it.
void CoteIndividu::Pepoux_Click() {
  if (affiche_cadre_individu(Fraepoux)) return;
  aff_typindiv(QStringLiteral("M"), S("Saisie de l'époux"), domaine::epoux);
}

void CoteIndividu::Pepouse_Click() {
  if (affiche_cadre_individu(Fraepouse)) return;
  aff_typindiv(QStringLiteral("F"), S("Saisie de l'épouse"), domaine::epouse);
}

// The child may be of either sex, so no default is given. Once a first name is typed, the check at
// the top of aff_typindiv asks for M, F or ? before another person can be opened.
void CoteIndividu::Pnouvne_Click() {
  if (affiche_cadre_individu(Fraenf)) return;
  aff_typindiv(QString(), QStringLiteral("Saisie de l'enfant"), domaine::enfant);
}

void CoteIndividu::Pdecede_Click() {
  if (affiche_cadre_individu(Fradeces)) return;
  aff_typindiv(QString(), S("Saisie du décédé"), domaine::decede);
}

// Makes the three checks of affiche_cadre_individu itself, since that method chooses its frame
// from the act's category while witnesses use Fratem1 whatever the category.
void CoteIndividu::Ptemoins_Click() {
  if (acte_.code_commune().isEmpty()) {
    info(S("Vous devez saisir la commune de vos relevés avant de choisir un type d'individus!!!"));
    return;
  }
  if (acte_.type().isEmpty()) {
    info(S("Vous devez saisir le type d'acte avant de choisir un type d'individus!!!"));
    return;
  }
  if (acte_.entete().dateacte.isEmpty()) {
    info(S("Vous ne pouvez pas saisir d'individu tant que la date de l'acte ne l'est pas!!!"));
    return;
  }
  hote_.cadre_participants(false);
  Fratem1.move(120, 2280, Fratem1.width(), Fratem1.height());
  Fratem1.setVisible(true);
  charge_liste_parentes();
  aff_typindiv(QStringLiteral(" "), S("Saisie du témoin N°1"), domaine::role_temoin(1));
}

// Opens the second witness frame. garde_acte comes first because the next steps hide the person
// and put the role back to 0; when it returns true the current person stays as it is. Fratem2 is
// shown after affiche_participants, which hides all the role frames.
void CoteIndividu::Temautre1_Click() {
  if (garde_acte()) return;
  Fraindiv.setVisible(false);
  affiche_participants();
  codetypeindiv.setText(QStringLiteral("0"));
  Fratem2.move(120, 2280, Fratem2.width(), Fratem2.height());
  Fratem2.setVisible(true);
  Fratem2.zOrder(0);
  aff_typindiv(QStringLiteral(" "), S("Saisie du témoin N°8"), domaine::role_temoin(8));
}

// Same order of steps as Temautre1_Click, for the third frame. The three frames open on witnesses
// 1, 8 and 14.
void CoteIndividu::Temautre2_Click() {
  if (garde_acte()) return;
  Fraindiv.setVisible(false);
  affiche_participants();
  codetypeindiv.setText(QStringLiteral("0"));
  Fratem3.move(120, 2280, Fratem3.width(), Fratem3.height());
  Fratem3.setVisible(true);
  Fratem3.zOrder(0);
  aff_typindiv(QStringLiteral(" "), S("Saisie du témoin N°14"), domaine::role_temoin(14));
}

// ---------------------------------------------------------------------------------------------
// Opening and closing a person

void CoteIndividu::aff_typindiv(const QString& sexe_defaut, const QString& caption, int typindiv) {
  const QString sx = sexe.text();
  // Checks the person being left, not the one being opened, so it must run before anything is
  // saved or cleared. Without a first name the form counts as unfilled and may be left with no
  // sex.
  if (Fraindiv.visible() && !Prenom.text().isEmpty() && !saisie::sexe_accepte(sx)) {
    info(
        S("Vous n'avez pas saisi le sexe de cet individu correctement. Seules les valeurs M, F et ? sont "
          "acceptées!!! Un individu sans sexe vous en connaissez vous!!! Pas moi!!!"));
    return;
  }
  // A refused save keeps the person on screen rather than losing it; so does a refused repair of the next one.
  if (garde_acte() || !repare_sexe(acte_.clef_acte() + QString::number(typindiv))) return;
  // Hidden for everybody, then shown again further down if the new role is a witness.
  Vtem.setVisible(false);
  // The list of the last witnesses belongs to the person it was opened for.
  listemoins.setVisible(false);
  Fraindiv.setVisible(true);
  Fraindiv.setCaption(caption);
  efface_individu();
  // Must stand between the two calls around it: efface_individu puts codetypeindiv back to 0, and
  // charge_individu builds the key of the row from it.
  codetypeindiv.setText(QString::number(typindiv));
  // Defaults go in before loading. A stored row overwrites them, while for a new person
  // charge_individu finds nothing, returns at once and leaves them in place.
  sexe.setText(sexe_defaut);
  defunt.setText(QStringLiteral("N"));
  Signature.setText(QStringLiteral("N"));
  charge_individu();
  Recordset& ti = *m_.table_transindividus;
  // bof and eof true together mean that the table has no row. The surname lookup below is skipped
  // in that case.
  const bool lignes = !(ti.bof() && ti.eof());
  if (domaine::est_temoin(typindiv)) Vtem.setVisible(true);
  // Some roles take their surname from another person of the same act, and 0 means there is none.
  // The surname is copied only if loading left nom empty, so a stored one is never replaced.
  const int source = saisie::role_donnant_le_nom(typindiv);
  if (source != 0 && nom.text().isEmpty() && lignes) {
    // The key of a person is the key of the act followed by the role number, the same form as in
    // charge_individu and repare_sexe.
    ti.seek(QStringLiteral("="), {Value(acte_.clef_acte() + QString::number(source))});
    if (!ti.noMatch()) nom.setText(ti.text(QStringLiteral("Nom")));
  }
  // The child's birth date is hidden and the caption then speaks of the place alone. The deceased
  // gets the same treatment for the death date. This runs after loading, so the hidden field still
  // holds what was loaded.
  if (typindiv == domaine::enfant) {
    nais.setVisible(false);
    Label19.setCaption(S("né(e) à"));
  }
  if (typindiv == domaine::decede) {
    deces.setVisible(false);
    Label18.setCaption(S("dcd à"));
  }
  // The suggestion left by loading belongs to no field: the field being left must not take it.
  nom1.setVisible(false);
  nom1.setText(QString());
  Prenom.setFocus();
  // The caret goes to the end of the first name, so typing continues it.
  Prenom.setSelStart(Prenom.text().size());
  nom1.setText(Prenom.text());
  // Taken last, once defaults, stored values and the copied surname are in the fields. Taken any
  // earlier, those values would look typed to tapee_depuis_ouverture.
  personne_ouverte_ = personne_.lit();
  if (const auto p = personne_du_cadre()) acte_.note_personne_montree(*p);
}

// Goes back to the participant buttons. The open person is saved first only if hote_ reports its
// text as shown, and a refused save leaves the screen unchanged. Role 0 then means that nobody is
// open.
void CoteIndividu::aff_autres() {
  if (hote_.texte_montre() && Fraindiv.visible()) {
    if (garde_acte()) return;
  }
  Fraindiv.setVisible(false);
  affiche_participants();
  codetypeindiv.setText(QStringLiteral("0"));
}

// Works on the witness number rather than the role code: from witness 3 it opens witness 4.
// Nothing happens for a role that is not a witness, nor on the last one.
void CoteIndividu::temoin_suivant() {
  const int n = role_courant();
  if (domaine::est_temoin(n) && n < domaine::dernier_temoin) temoin_Click(domaine::numero_temoin(n) + 1);
}

// The entries are read from the base at each click, so the list follows what has been saved since
// the last one. The role is tested again here because the list only makes sense for a witness.
void CoteIndividu::Vtem_Click() {
  if (!domaine::est_temoin(role_courant())) return;
  listemoins.clear();
  for (const QString& e : saisie::DerniersTemoins(*m_.base_en_cours).entrees()) listemoins.addItem(e);
  listemoins.setVisible(true);
}

void CoteIndividu::touche_temoin(int& keyAscii) {
  // 19 is the character Ctrl+S produces, S being the 19th letter.
  if (keyAscii == 19) temoin_suivant();
}

// ---------------------------------------------------------------------------------------------
// Loading and clearing a person

void CoteIndividu::efface_individu() {
  for (ComboBox* c : {&qualite, &nom, &Prenom, &prenom1, &prenom2}) c->setText(QString());
  for (TextBox* t : {&surnom, &sexe, &age, &majeur, &defunt, &veuvage, &Signature}) t->setText(QString());
  metier.setText(QString());
  codemetier.setText(QString());
  parente.setText(QString());
  codeparente.setText(QString());
  nais.setText(QString());
  deces.setText(QString());
  comindiv.setText(QString());
  listexte.setText(QString());
  for (TextBox* t : {&libredom, &librenais, &libredcd, &libreori}) t->setText(QString());
  for (ComboBox* c : {&Lieudom, &Lieunais, &Lieudcd, &Lieuori}) c->setText(QString());
  // 0 stands for "no code". This comes after the texts are emptied, and it also replaces the empty
  // strings given above to codemetier and codeparente. The role falls to 0 too, so the caller must
  // set it again before loading.
  for (TextBox* t :
       {&codetypeindiv, &codemetier, &codeparente, &codelieudom, &codelieunais, &codelieudcd, &codelieuori})
    t->setText(QStringLiteral("0"));
  charge_liste_qualites();
  // Places do not stay blank: the act's own commune and department are proposed again in all four.
  charge_communes_defaut();
}

// Goes from the place code to the place, then from its codeCom to the commune. If either is
// missing it returns false before touching the screen, and the caller decides what to show.
bool CoteIndividu::montre_lieu_code(Lieu l, qint64 code, bool listes) {
  Recordset& lx = *m_.table_lieux;
  lx.seek(QStringLiteral("="), {Value(code)});
  if (lx.noMatch()) return false;
  saisie::LieuConnu lieu{lx.field(QStringLiteral("code")).toString(), lx.text(QStringLiteral("libelle")), {}, {}, {}};
  Recordset& cm = *m_.table_commune;
  cm.seek(QStringLiteral("="), {Value(lx.text(QStringLiteral("codeCom")))});
  if (cm.noMatch()) return false;
  lieu.code_commune = cm.text(QStringLiteral("code"));
  lieu.commune = cm.text(QStringLiteral("libelle"));
  lieu.codedep = cm.text(QStringLiteral("codedep"));
  saisie::montre_lieu(m_, l, lieu, listes);
  return true;
}

void CoteIndividu::montre_noms(std::map<QString, Value>& r) {
  // The keys of the map are lower-case, so "Prenom1" is looked up as "prenom1". operator[] inserts
  // an empty Value for a column that is absent, which is why the map is taken by non-const
  // reference.
  auto txt = [&r](const char* c) { return r[QString::fromLatin1(c).toLower()].toString(); };
  qualite.setText(txt("qualite"));
  nom.setText(txt("Nom"));
  Prenom.setText(txt("Prenom"));
  prenom1.setText(txt("Prenom1"));
  prenom2.setText(txt("Prenom2"));
  surnom.setText(txt("surnom"));
}

// Returns true when there is nothing to repair, including when the person has no row yet.
// Otherwise the result is that of the write, and aff_typindiv gives up the opening on false.
bool CoteIndividu::repare_sexe(const QString& ref) {
  Recordset& ti = *m_.table_transindividus;
  // An empty or wrong sex (a Null is left as it is) is told by the first name.
  const auto repare = [&]() -> std::optional<QString> {
    ti.seek(QStringLiteral("="), {Value(ref)});
    if (ti.noMatch()) return std::nullopt;
    const Value sx = ti.field(QStringLiteral("sexe"));
    if (sx.isNull() || saisie::sexe_accepte(sx.toString())) return std::nullopt;
    const QString p = ti.text(QStringLiteral("Prenom"));
    Recordset& tp = *m_.table_prenom;
    tp.seek(QStringLiteral("="), {Value(p)});
    if (!tp.noMatch()) return tp.text(QStringLiteral("sexe"));
    // Reached when the first name is not in the table: one starting with "..." gives "?", any
    // other gives M.
    return Left(p, 3) == QLatin1String("...") ? QStringLiteral("?") : QStringLiteral("M");
  };
  // Read first: a person whose sex stands is shown without taking the base's write lock.
  if (!repare()) return true;
  return hote_.geste(QStringLiteral("repare_sexe"), [&] {
    // The test is run again inside the write, since the row may have changed after the first
    // reading. It also puts ti back on the row that edit() is about to change.
    const std::optional<QString> sexe_repare = repare();
    if (!sexe_repare) return;
    ti.edit();
    ti.setField(QStringLiteral("Sexe"), Value(*sexe_repare));
    ti.update();
  });
}

// Fills the fields from the stored row, found by act key and role. With no row it returns without
// touching a field, so the form must already be cleared and codetypeindiv set.
void CoteIndividu::charge_individu() {
  Recordset& ti = *m_.table_transindividus;
  ti.seek(QStringLiteral("="), {Value(acte_.clef_acte() + Trim(codetypeindiv.text()))});
  if (ti.noMatch()) return;
  // The row is read up front: loading a field may move the working table (the first-name check).
  saisie::LignePersonne r = saisie::lit_personne(ti);
  auto txt = [&r](const char* c) { return r[QString::fromLatin1(c).toLower()].toString(); };

  montre_noms(r);
  sexe.setText(txt("sexe"));
  age.setText(txt("age"));
  majeur.setText(txt("majeur"));
  defunt.setText(txt("defunt"));

  // A code missing from its table leaves the field empty with code 0, after the warning.
  if (!personne_.montre_code(personne_.c.metier, r[QStringLiteral("metier")].toLong(), *m_.table_metier))
    info(S("Métier inexistant dans la liste des métiers!! A vérifier sinon j'efface!!"));
  if (!personne_.montre_code(personne_.c.parente, r[QStringLiteral("parente")].toLong(), *m_.table_parente))
    info(S("Parenté inexistant dans la liste des parentés!! A vérifier sinon j'efface!!"));
  veuvage.setText(txt("veuvage"));
  Signature.setText(txt("signatures"));
  comindiv.setText(txt("comment"));

  // Shows a stored date. A month written with letters marks a date of another calendar, which is
  // converted to the Gregorian one; a numeric month or ".." is shown as stored.
  auto date = [this](const QString& stockee, TextBox& champ) {
    // "12/../1790": the register does not give the month; nothing to look up.
    if (!stockee.isEmpty() && !IsNumeric(Mid(stockee, 4, 2)) && Mid(stockee, 4, 2) != QLatin1String("..")) {
      // The slot in acte_ serves both dates. Emptied first, it cannot pass on the result of the
      // birth date when the death date has no conversion.
      acte_.note_gregorienne(QString());
      // Drops the separators to get the lookup code: "12/AB/3" becomes "12AB3".
      const QString code = Mid(stockee, 1, 2) + Mid(stockee, 4, 2) + Mid(stockee, 7, 4);
      if (auto j = dates::gregorien_de(m_.base_en_cours.get(), code)) acte_.note_gregorienne(j->datgreg);
      if (!acte_.date_gregorienne().isEmpty()) {
        champ.setText(acte_.date_gregorienne());
        return;
      }
      // No conversion was found: after the message, the stored text is shown unchanged.
      info(m_.mess_date_calendrier);
    }
    champ.setText(stockee);
  };
  date(txt("datenais"), nais);
  date(txt("datedeces"), deces);

  libredom.setText(txt("libredom"));
  librenais.setText(txt("librenais"));
  libredcd.setText(txt("libredcd"));
  libreori.setText(txt("libreori"));
  // A code of 0, or one whose place or commune is missing, leaves the place empty with code 0. The
  // department and commune proposed by efface_individu then stay on screen.
  auto lieu = [this, &r](const char* colonne, Lieu l) {
    const qint64 c = r[QString::fromLatin1(colonne)].toLong();
    if (c > 0 && montre_lieu_code(l, c, true)) return;
    l.codelieu.setText(QStringLiteral("0"));
    l.lieu.setText(QString());
  };
  lieu("domicile", personne_.lieu(Personne::domicile));
  lieu("lieunais", personne_.lieu(Personne::naissance));
  lieu("lieudeces", personne_.lieu(Personne::deces));
  lieu("origine", personne_.lieu(Personne::origine));
}

// ---------------------------------------------------------------------------------------------
// Pick-lists

void CoteIndividu::suit_commune(const std::optional<QString>& departement) {
  // Set before the call below, which overwrites it with the commune's own department if it finds
  // the commune. If it does not, the value given here remains.
  if (departement)
    for (ComboBox* d : {&depdom, &depnais, &depdcd, &depori}) d->setText(*departement);
  charge_communes_defaut();
  // The old place codes belong to the previous commune, so they are dropped even when
  // charge_communes_defaut returned early.
  for (TextBox* t : {&codelieudom, &codelieunais, &codelieudcd, &codelieuori}) t->setText(QStringLiteral("0"));
}

// Proposes the act's commune for the four places of a person. With no commune, or one not in the
// table, it returns before changing any list or text.
void CoteIndividu::charge_communes_defaut() {
  if (acte_.code_commune().isEmpty()) return;
  Recordset& cm = *m_.table_commune;
  cm.seek(QStringLiteral("="), {Value(acte_.code_commune())});
  if (cm.noMatch()) return;
  const QString codedep = cm.text(QStringLiteral("codedep"));
  const QString libelle = cm.text(QStringLiteral("libelle"));
  const QString code = cm.text(QStringLiteral("code"));
  // One query for the four lists of communes and one for the four lists of places.
  QStringList communes, lieux;
  {
    auto q = m_.base_en_cours->openQuery(
        QStringLiteral("SELECT libelle FROM commune WHERE codedep = ? ORDER BY libelle"), {Value(codedep)});
    for (; !q->eof(); q->moveNext()) communes << q->text(QStringLiteral("libelle"));
  }
  {
    auto q = m_.base_en_cours->openQuery(QStringLiteral("SELECT libelle FROM lieux WHERE codecom = ? ORDER BY libelle"),
                                         {Value(code)});
    for (; !q->eof(); q->moveNext())
      if (!est_libre(q->text(QStringLiteral("libelle")))) lieux << q->text(QStringLiteral("libelle"));
  }
  // The queried lists are copied into each of the four places, which then share the same
  // department, commune and choices.
  for (const Lieu& l : personne_.c.lieux) l.dep.setText(codedep);
  for (const Lieu& l : personne_.c.lieux) {
    l.com.clear();
    for (const QString& c : communes) l.com.addItem(c);
    l.com.setText(libelle);
    l.codecom.setText(code);
  }
  // Unlike the commune, no place is selected: the combos are only filled.
  for (const Lieu& l : personne_.c.lieux) {
    l.lieu.clear();
    for (const QString& c : lieux) l.lieu.addItem(c);
  }
}

namespace saisie {

// Serves a single combo, where charge_communes_defaut fills four. The list is emptied first, so a
// department without communes leaves it empty, and no entry is selected.
void charge_liste_communes(ModulePartage& m, ComboBox& liste, const QString& departement) {
  liste.clear();
  auto q = m.base_en_cours->openQuery(QStringLiteral("SELECT libelle FROM commune WHERE codedep = ? ORDER BY libelle"),
                                      {Value(departement)});
  for (; !q->eof(); q->moveNext()) liste.addItem(q->text(QStringLiteral("libelle")));
}

// Expects the code of the commune, not its label. Placeholder places are skipped, as in
// charge_communes_defaut.
void charge_liste_lieux(ModulePartage& m, ComboBox& liste, const QString& code_commune) {
  liste.clear();
  auto q = m.base_en_cours->openQuery(QStringLiteral("SELECT libelle FROM lieux WHERE codecom = ? ORDER BY libelle"),
                                      {Value(code_commune)});
  for (; !q->eof(); q->moveNext())
    if (!est_libre(q->text(QStringLiteral("libelle")))) liste.addItem(q->text(QStringLiteral("libelle")));
}

}  // namespace saisie

void CoteIndividu::charge_liste_departements() {
  for (ComboBox* c : {&depdom, &depnais, &depdcd, &depori}) c->clearList();
  Recordset& d = *m_.table_dep;
  if (d.bof() && d.eof()) return;
  for (d.moveFirst(); !d.eof(); d.moveNext()) {
    const QString u = d.text(QStringLiteral("util"));
    // Only departments whose util is L or A are offered; the other rows are passed over.
    if (u != QLatin1String("L") && u != QLatin1String("A")) continue;
    for (ComboBox* c : {&depdom, &depnais, &depdcd, &depori}) c->addItem(d.text(QStringLiteral("code")));
  }
}

namespace {
// Fills a combo from a label-ordered recordset; keeps every row (placeholders included) in `cache`.
// Fills a combo with the labels of a coded list, placeholders left out.
void remplit_codes(ComboBox& liste, const std::vector<saisie::LibelleCode>& codes) {
  liste.clearList();
  for (const saisie::LibelleCode& c : codes)
    if (!est_libre(c.libelle)) liste.addItem(c.libelle);
}
}  // namespace

// The cache and the combo do not have to match line by line, since "libre" labels are left out of
// the combo. A position in the combo must not be used as an index into listes_.metiers; the same
// goes for parente.
void CoteIndividu::charge_liste_metiers() {
  listes_.metiers = saisie::ListesSaisie::lit_codes(*m_.metiers_par_libelle);
  remplit_codes(metier, listes_.metiers);
}

void CoteIndividu::charge_liste_parentes() {
  listes_.parentes = saisie::ListesSaisie::lit_codes(*m_.parentes_par_libelle);
  remplit_codes(parente, listes_.parentes);
}

void CoteIndividu::charge_liste_qualites() {
  qualite.clearList();
  Recordset& q = *m_.qualites_par_libelle;
  if (q.bof() && q.eof()) return;
  for (q.moveFirst(); !q.eof(); q.moveNext()) qualite.addItem(q.text(QStringLiteral("libelle")));
}

void CoteIndividu::charge_liste_textes() {
  listexte.clearList();
  Recordset& t = *m_.texteobs_par_libelle;
  if (t.bof() && t.eof()) return;
  for (t.moveFirst(); !t.eof(); t.moveNext()) listexte.addItem(t.text(QStringLiteral("libelle")));
}

void CoteIndividu::charge_liste_noms() {
  listes_.charge_noms();
  nom.setItems(listes_.noms());
}

// After a full re-read the combo is replaced whole. Otherwise the changes are applied one by one,
// and their order matters: each position refers to the list as the previous change left it.
// Inserting at 0, for example, moves the old first name to 1.
void CoteIndividu::suit_liste_noms(const saisie::ListesSaisie::Ajout& a) {
  if (a.relu) {
    nom.setItems(listes_.noms());
    return;
  }
  for (const saisie::ListesSaisie::Changement& c : a.changements) {
    if (c.insere)
      nom.addItem(c.nom, c.position);
    else
      nom.removeItem(c.position);
  }
}

// The names are read once through listes_ and given to the three first-name combos, which
// therefore offer the same choices in the same order.
void CoteIndividu::charge_liste_prenoms() {
  for (ComboBox* c : {&Prenom, &prenom1, &prenom2}) c->clearList();
  listes_.charge_prenoms();
  for (const saisie::PrenomConnu& p : listes_.prenoms())
    for (ComboBox* c : {&Prenom, &prenom1, &prenom2}) c->addItem(p.prenom);
}

void CoteIndividu::ajout_qualite() {
  const QString t = qualite.text();
  if (t.isEmpty()) return;
  // A single pass does two jobs: it leaves as soon as the label is found, and otherwise ends with
  // the highest code. Labels are compared exactly, so a difference in case makes a new one. With
  // codes 1, 2 and 4 the new code is 5, where counting rows would give 4 again; an empty table
  // starts at 1.
  qint64 plus_haut = 0;
  Recordset& q = *m_.qualites_par_libelle;
  if (!(q.bof() && q.eof())) {
    for (q.moveFirst(); !q.eof(); q.moveNext()) {
      if (q.text(QStringLiteral("libelle")) == t) return;
      plus_haut = std::max(plus_haut, q.field(QStringLiteral("code")).toLong());
    }
  }
  // The highest code plus one: counting the rows could give a code already used.
  m_.base_en_cours->execute(
      QStringLiteral("INSERT INTO qualite (code, libelle, ajout) VALUES (?, ?, ?)"),
      {Value(plus_haut + 1), Value(t), Value(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))});
}

// ---------------------------------------------------------------------------------------------
// Role buttons and key handlers that only delegate

void CoteIndividu::Enfpere_Click() {
  // From here to Vved_Click the handlers go straight to aff_typindiv: they neither repeat the
  // commune, type and date checks nor change the role frame on screen. The first argument is only
  // the proposed sex.
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du père de l'enfant"), domaine::pere_enfant);
}

void CoteIndividu::Enfant_Click() { aff_typindiv(QString(), QStringLiteral("Saisie de l'enfant"), domaine::enfant); }

void CoteIndividu::Enfmere_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la mère de l'enfant"), domaine::mere_enfant);
}

void CoteIndividu::Enfpar_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du parrain de l'enfant"), domaine::parrain);
}

void CoteIndividu::Enfmar_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la marraine de l'enfant"), domaine::marraine);
}

void CoteIndividu::Decede_Click() { aff_typindiv(QString(), QStringLiteral("Saisie du décédé"), domaine::decede); }

// The spouse's sex depends on that of the deceased, so none is proposed.
void CoteIndividu::Dconjoint_Click() {
  aff_typindiv(QString(), QStringLiteral("Saisie du conjoint du décédé"), domaine::conjoint_decede);
}

void CoteIndividu::Dpere_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du père du décédé"), domaine::pere_decede);
}

void CoteIndividu::Dmere_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la mère du décédé"), domaine::mere_decede);
}

void CoteIndividu::Eepoux_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de l'époux"), domaine::epoux);
}

void CoteIndividu::Eperepoux_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du père de l'époux"), domaine::pere_epoux);
}

void CoteIndividu::Emerepoux_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la mère de l'époux"), domaine::mere_epoux);
}

void CoteIndividu::Edivepoux_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la divorcée"), domaine::divorcee);
}

// The Vf roles propose F and the Vve roles propose M. As elsewhere, the sex of a stored row takes
// precedence over this.
void CoteIndividu::Vf_Click() { aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf"), domaine::veuf); }

void CoteIndividu::Vf1_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf en premières noces"), domaine::veuf1);
}

void CoteIndividu::Vf2_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf en secondes noces"), domaine::veuf2);
}

void CoteIndividu::Vf3_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf en troisièmes noces"), domaine::veuf3);
}

void CoteIndividu::Vfd_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf en dernières noces"), domaine::veuf_dernieres);
}

void CoteIndividu::Eepouse_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de l'épouse"), domaine::epouse);
}

void CoteIndividu::Eperepouse_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du père de l'épouse"), domaine::pere_epouse);
}

void CoteIndividu::Emerepouse_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la mère de l'épouse"), domaine::mere_epouse);
}

void CoteIndividu::Edivepouse_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du divorcé"), domaine::divorce);
}

void CoteIndividu::Vve_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve"), domaine::veuve);
}

void CoteIndividu::Vve1_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve en premières noces"), domaine::veuve1);
}

void CoteIndividu::Vve2_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve en secondes noces"), domaine::veuve2);
}

void CoteIndividu::Vve3_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve en troisièmes noces"), domaine::veuve3);
}

void CoteIndividu::Vved_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve en dernières noces"), domaine::veuve_dernieres);
}

// k is the witness number counted from 1, used as it is in the caption; role_temoin turns it into
// the role stored with the person. The numbered buttons and temoin_suivant both come through here.
void CoteIndividu::temoin_Click(int k) {
  aff_typindiv(QStringLiteral(" "), QStringLiteral("Saisie du témoin N°") + QString::number(k),
               domaine::role_temoin(k));
}

void CoteIndividu::tem1_Click() { temoin_Click(1); }

void CoteIndividu::Tem2_Click() { temoin_Click(2); }

void CoteIndividu::Tem3_Click() { temoin_Click(3); }

void CoteIndividu::Tem4_Click() { temoin_Click(4); }

void CoteIndividu::Tem5_Click() { temoin_Click(5); }

void CoteIndividu::Tem6_Click() { temoin_Click(6); }

void CoteIndividu::Tem7_Click() { temoin_Click(7); }

void CoteIndividu::Tem8_Click() { temoin_Click(8); }

void CoteIndividu::Tem9_Click() { temoin_Click(9); }

void CoteIndividu::Tem10_Click() { temoin_Click(10); }

void CoteIndividu::Tem11_Click() { temoin_Click(11); }

void CoteIndividu::Tem12_Click() { temoin_Click(12); }

void CoteIndividu::Tem13_Click() { temoin_Click(13); }

void CoteIndividu::Tem14_Click() { temoin_Click(14); }

void CoteIndividu::Tem15_Click() { temoin_Click(15); }

void CoteIndividu::Tem16_Click() { temoin_Click(16); }

void CoteIndividu::Tem17_Click() { temoin_Click(17); }

void CoteIndividu::Tem18_Click() { temoin_Click(18); }

void CoteIndividu::Tem19_Click() { temoin_Click(19); }

void CoteIndividu::Tem20_Click() { temoin_Click(20); }

// The "autres" buttons of the various frames all lead back to the participant buttons through
// aff_autres.
void CoteIndividu::Enfautres_Click() { aff_autres(); }

void CoteIndividu::Dautres_Click() { aff_autres(); }

void CoteIndividu::Eautres_Click() { aff_autres(); }

void CoteIndividu::Vautres_Click() { aff_autres(); }

void CoteIndividu::Tautre1_Click() { aff_autres(); }

void CoteIndividu::Tautre2_Click() { aff_autres(); }

void CoteIndividu::Tautre3_Click() { aff_autres(); }

// These key handlers add only Ctrl+S. Other keys pass through unchanged, and so does Ctrl+S when
// the open person is not a witness.
void CoteIndividu::Qualite_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::Surnom_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::Sexe_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::Age_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::Majeur_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::Defunt_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::Signature_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::veuvage_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::metier_KeyPress(int& k) { touche_temoin(k); }

void CoteIndividu::parente_KeyPress(int& k) { touche_temoin(k); }

// CTRL+S in a place combo or a free text opens the next witness.
void CoteIndividu::Lieudom_KeyPress(int& k) { touche_temoin(k); }
void CoteIndividu::Libredom_KeyPress(int& k) { touche_temoin(k); }
void CoteIndividu::Lieunais_KeyPress(int& k) { touche_temoin(k); }
void CoteIndividu::Librenais_KeyPress(int& k) { touche_temoin(k); }
void CoteIndividu::Lieudcd_KeyPress(int& k) { touche_temoin(k); }
void CoteIndividu::libredcd_KeyPress(int& k) { touche_temoin(k); }
void CoteIndividu::Lieuori_KeyPress(int& k) { touche_temoin(k); }
void CoteIndividu::libreori_KeyPress(int& k) { touche_temoin(k); }
