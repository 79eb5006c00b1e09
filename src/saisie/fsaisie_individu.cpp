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
#include "saisie/derniers_temoins.h"
#include "saisie/fsaisie.h"
#include "saisie/temoins.h"

#include <QDir>
#include "saisie/listes_individu.h"

using namespace vb;

namespace {

// Colours keep red in the low byte: 0x000000FF is pure red, and saumon reads as red FF, green E0,
// blue C0.
const Color rouge = 0x000000FF;
const Color saumon = 0x00C0E0FF;
const Color vert = 0x00C0FFC0;
const Color gris = 0x00E0E0E0;
const Color jaune = 0x00FFFFC0;

// Only tells the user something: there is no answer to act on, so a caller that refuses must also
// return by itself.
void info(Fsaisie& f, const QString& texte) { f.app().MsgBox(texte, vbOKOnly | vbInformation); }

// Recognises the placeholder rows of the coded tables, which the pick-lists leave out. Trimming
// and lower-casing come first, so " Libre " matches as well as "libre".
bool est_libre(const QString& libelle) { return LCase(Trim(libelle)) == QLatin1String("libre"); }

}  // namespace

// The open role lives as text in the hidden box codetypeindiv. Val gives 0 for an empty text, so
// empty and "0" both mean that no person is open.
int Fsaisie::role_courant() const { return static_cast<int>(Val(codetypeindiv.text())); }

// Returns a reference into the composition state kept by the module, so assigning to the result
// changes what the composer sees, not a copy held by the window.
QString& Fsaisie::texte_majuscule() { return m_.etat<libelle::EtatComposition>().texte_majuscule; }

// ---------------------------------------------------------------------------------------------
// Design

void Fsaisie::conception_individu() {
  // Sets positions, fonts, limits and help texts once. Much of the visibility and some button tops
  // set here are only starting values, replaced later by affiche_participants,
  // affiche_cadre_individu and aff_typindiv.
  const Font police_bouton{QStringLiteral("Times New Roman"), 8.25, true, true};
  // The role frames are all parked hidden at top 9600, one over the other, near the bottom edge of
  // the window. Opening a role moves the wanted one up to 2280 and keeps the width and height
  // given here.
  auto cadre = [](Frame& f, const QString& caption, bool grand) {
    f.move(120, 9600, 1335, 3855);
    f.setCaption(caption);
    f.setForeColor(rouge);
    f.setFont({QStringLiteral("Times New Roman"), grand ? 11.25 : 8.25, true, false});
    f.setVisible(false);
  };
  auto bouton = [&](CommandButton& b, const char* caption, int top, int hauteur = 255) {
    b.move(120, top, 1095, hauteur);
    b.setCaption(S(caption));
    b.setFont(police_bouton);
  };
  // These five tops are provisional: affiche_participants packs the buttons that suit the act type
  // from 240 downwards.
  bouton(Pepoux, "Epoux", 240);
  bouton(Pnouvne, "Nouveau né", 600);
  bouton(Pdecede, "Décédé", 960);
  bouton(Pepouse, "Epouse", 1320);
  bouton(Ptemoins, "Témoins", 1680);

  cadre(Fraenf, QStringLiteral("Enfant"), true);
  bouton(Enfpere, "Père Enfant", 240);
  bouton(Enfant, "Nouveau né", 600);
  bouton(Enfmere, "Mère Enfant", 960);
  bouton(Enfpar, "Parrain", 1320);
  bouton(Enfmar, "Marraine", 1680);
  bouton(Enfautres, "Retour", 2040);

  cadre(Fradeces, S("Décédé"), true);
  bouton(Decede, "Décédé", 240);
  bouton(Dconjoint, "Conjoint", 600);
  bouton(Dpere, "Père Décédé", 960);
  bouton(Dmere, "Mère Décédé", 1320);
  bouton(Dautres, "Retour", 1680);

  cadre(Fraepoux, QStringLiteral("Epoux"), true);
  bouton(Eepoux, "Epoux", 240);
  bouton(Eperepoux, "Père époux", 600);
  bouton(Emerepoux, "Mère époux", 960);
  bouton(Vf, "Veuf de", 1320);
  bouton(Vf1, "Vf 1e noc.de", 1680);
  bouton(Vf2, "Vf 2e noc.de", 2040);
  bouton(Vf3, "Vf 3e.noc.de", 2400);
  bouton(Vfd, "Vf dn.noc.de", 2760);
  bouton(Edivepoux, "Divorcé de", 3120);
  bouton(Eautres, "Retour", 3480);

  cadre(Fraepouse, QStringLiteral("Epouse"), true);
  bouton(Eepouse, "Epouse", 240);
  bouton(Eperepouse, "Père épouse", 600);
  bouton(Emerepouse, "Mère épouse", 960);
  bouton(Vve, "Veuve de", 1320);
  bouton(Vve1, "Vve 1e noc.de", 1680);
  bouton(Vve2, "Vve 2e noc.de", 2040);
  bouton(Vve3, "Vve 3e noc.de", 2400);
  bouton(Vved, "Vve dn.noc.de", 2760);
  bouton(Edivepouse, "Divorcée de", 3120);
  bouton(Vautres, "Retour", 3480, 315);

  const QString aide_temoins = QStringLiteral("Faites CTRL + S pour passer au témoin suivant");
  cadre(Fratem1, S("Témoins 1 à 7"), false);
  cadre(Fratem2, S("Témoins 8 à 14"), false);
  cadre(Fratem3, S("Témoins 15 à 20"), false);
  for (Frame* f : {&Fratem1, &Fratem2, &Fratem3}) f->setToolTipText(aide_temoins);
  // Entry k - 1 must be the button of witness k: the caption and the place computed below rely on
  // this order.
  CommandButton* temoins[20] = {&tem1,  &Tem2,  &Tem3,  &Tem4,  &Tem5,  &Tem6,  &Tem7,  &Tem8,  &Tem9,  &Tem10,
                                &Tem11, &Tem12, &Tem13, &Tem14, &Tem15, &Tem16, &Tem17, &Tem18, &Tem19, &Tem20};
  for (int k = 1; k <= 20; ++k) {
    // Gives the row inside a witness frame, restarting at 8 and at 14, the witnesses that
    // Temautre1_Click and Temautre2_Click open first. Witness 7 has row 6 and top 2400, witness 8
    // row 0 and top 240, witness 13 row 5 and top 2040, witness 14 row 0 again.
    const int rang = k <= 7 ? k - 1 : (k <= 13 ? k - 8 : k - 14);
    bouton(*temoins[k - 1], "", 240 + 360 * rang);
    temoins[k - 1]->setCaption(QStringLiteral("Témoin ") + QString::number(k));
  }
  // The buttons that leave a frame go under its last witness: 2760 follows witness 7 at 2400, and
  // Temautre2 at 2400 follows witness 13 at 2040.
  bouton(Temautre1, "Aut. Témoins", 2760);
  bouton(Tautre1, "Retour", 3120);
  bouton(Temde, "Témoins de", 3480);
  bouton(Temautre2, "Aut.Témoins", 2400);
  bouton(Tautre2, "Retour", 2760);
  bouton(Tautre3, "Retour", 2760);

  // Person frame.
  Fraindiv.move(1440, 2280, 12135, 4095);
  Fraindiv.setVisible(false);
  Fraindiv.setForeColor(rouge);
  Fraindiv.setFont({QStringLiteral("Times New Roman"), 11.25, true, false});
  // On the frame's top line, clear of the labels of the first row, masking the line like a caption.
  Vtem.move(7080, 0, 3300, 255);
  Vtem.setCaption(QStringLiteral("Voir les vingt derniers témoins"));
  Vtem.setAlignment(2);
  Vtem.setForeColor(rouge);
  Vtem.setBackColor(gris);
  Vtem.setToolTipText(
      S("Cliquez ici pour afficher les derniers témoins saisis. Un clic sur un temoins et il est saisi à nouveau"));
  Vtem.setVisible(false);
  listemoins.move(7440, 0, 4575, 315);
  listemoins.setToolTipText(S("Un clic sur un témoin et il est saisi à nouveau dans cet acte."));
  listemoins.setVisible(false);
  // nom1 carries a suggestion rather than a field of the person, so it starts hidden and is kept
  // out of the tab order.
  nom1.move(4200, 120, 3015, 350);
  nom1.setVisible(false);
  nom1.setTabStop(false);

  auto etiquette = [](Label& l, const char* caption, int left, int top, int width) {
    l.move(left, top, width, 255);
    l.setCaption(S(caption));
  };
  etiquette(Lqualite, "Qualité", 120, 260, 1215);
  etiquette(Lprenom, "Prénom", 1540, 260, 1500);
  etiquette(Lnom, "Nom", 4214, 260, 1500);
  etiquette(Lprenom1, "Prénom 1", 7560, 260, 1500);
  etiquette(Lprenom2, "Prénom 2", 9960, 260, 1500);
  // One label holds the headings of a whole row of fields, set apart by runs of spaces. They line
  // up with the fields only in the label font set further down, so changing that font or moving a
  // field means adjusting the spaces.
  etiquette(Lcolonnes,
            "Surnom                           Sexe   Age                                  Majeur Défunt Veuvage Métier "
            "                                                         Parenté                                         "
            "                             Signature",
            126, 860, 11950);
  auto boite = [](Control& c, int left, int top, int width, int height, Color fond) {
    c.move(left, top, width, height);
    c.setBackColor(fond);
  };
  boite(qualite, 120, 480, 1215, 350, saumon);
  qualite.setToolTipText(
      S("Sieur, Messire.. sont des qualités qui se placent avant le nom. Ex --> Sieur Pierre DUPONT. "
        "Si vous mettez un point avant, cette qualité se placera après le nom. Ex .le fils --> Pierre "
        "DUPONT, le fils"));
  boite(Prenom, 1540, 490, 2655, 350, saumon);
  Prenom.setToolTipText(
      S("Pour être correctement sauvegardé un prénom est obligatoire. Enlever le prénom supprime "
        "l'individu en base. Si l'acte n'en comporte pas mettez des ?? ou des ... ou autres!!!. La "
        "liste des prénoms s'éttoffe au fur et à mesure de la saisie."));
  boite(nom, 4214, 480, 3255, 350, saumon);
  boite(prenom1, 7560, 480, 2175, 350, saumon);
  boite(prenom2, 9960, 480, 2175, 350, saumon);
  boite(surnom, 126, 1064, 1455, 285, vert);
  surnom.setMaxLength(50);
  surnom.setToolTipText(
      S("Ne saisissez pas le jeune, cadet, aîné dans ce champmais dans le champ qualité précédé d'un point."));
  boite(sexe, 1722, 1080, 375, 285, gris);
  // One character is enough for the values the entry accepts: M, F or ?. aff_typindiv checks it
  // when the user moves on to another person.
  sexe.setMaxLength(1);
  sexe.setToolTipText(QStringLiteral("Conditionne l'orthographe de l'acte"));
  boite(age, 2170, 1064, 1575, 285, jaune);
  age.setMaxLength(20);
  age.setToolTipText(
      S("si l'age est un nombre entier saisisez le nombre sinon tout le texte (ex:25 afficheras 25 ans; "
        "si pas de nb entier, 2 ans et 3 mois"));
  boite(majeur, 3840, 1080, 375, 285, jaune);
  majeur.setMaxLength(1);
  majeur.setToolTipText(
      S("Vous saisissez O =majeur, N= mineur, A = Aîné, C=cadet,  P=Puiné, L= Légitime, I = "
        "Illégitime, T = Naturel, U = Naturel et majeur, V = naturel et mineur (avec leurs féminins "
        "respectifs) Il sera alors affiché fils naturel ou fille aînée.. pour les époux et le DCD"));
  boite(defunt, 4340, 1080, 375, 285, jaune);
  defunt.setMaxLength(1);
  defunt.setToolTipText(S("O ou N. Pour un homme on affiche feu, pour une femme on affiche défunte"));
  boite(veuvage, 4840, 1080, 495, 285, jaune);
  veuvage.setMaxLength(2);
  boite(metier, 5400, 1080, 2775, 350, saumon);
  metier.setToolTipText(S("Choisissez dans la liste ou tapez un nouveau si vous ne trouvez pas le métier recherché"));
  boite(parente, 8288, 1064, 3346, 350, saumon);
  parente.setToolTipText(
      S("Choisissez dans la liste ou tapez un nouveau si vous ne trouvez pas la parenté recherchée"));
  boite(Signature, 11690, 1120, 322, 285, jaune);

  const QString aide_dep =
      S("Lorsque vous choisissez un département, les communes saisies de ce département sont "
        "disponibles sur le champ suivant");
  const QString aide_com =
      S("Lorsque vous choisissez une commune, les lieux saisis de cette commune sont disponibles "
        "sur le champ suivant");
  const QString aide_lieu = S("Choisissez un lieu dans la commune affichée ou saisissez le s'il n'existe pas");
  const QString aide_libre = S("Si vous ne trouvez pas le lieu ou s'il est particulier, saisisez le ici");
  const QString aide_date = S("Accepte les dates républicaines comme les dates grégoriennes");
  // Lays out one place: department, commune, place and free text on a line, with the two code
  // boxes hidden. Lieu comes by value but refers to the window's controls, so the moves reach the
  // real ones. decalage raises the place combo alone: for the home, top 1440 less 15 puts it at
  // 1425.
  auto rangee = [&](Lieu l, int top, int decalage, int gauche_lieu) {
    boite(l.dep, 1920, top, 735, 350, saumon);
    l.dep.setToolTipText(aide_dep);
    boite(l.com, 2760, top, 2295, 350, saumon);
    l.com.setToolTipText(aide_com);
    boite(l.lieu, gauche_lieu, top - decalage, 2535, 350, saumon);
    l.lieu.setToolTipText(aide_lieu);
    boite(l.libre, 7800, top, 4215, 285, vert);
    l.libre.setMaxLength(100);
    l.libre.setToolTipText(aide_libre);
    l.codecom.setVisible(false);
    l.codelieu.setVisible(false);
  };
  etiquette(Ldomicile, "Domicilié à", 120, 1460, 1700);
  rangee(personne_.lieu(Personne::domicile), 1440, 15, 5180);
  etiquette(Label19, "Né(e) le", 120, 1820, 600);
  boite(nais, 720, 1800, 1095, 285, vert);
  // Ten characters hold a full date such as "12/../1790", where dots stand for a month the
  // register does not give.
  nais.setMaxLength(10);
  nais.setToolTipText(aide_date);
  rangee(personne_.lieu(Personne::naissance), 1800, 0, 5180);
  etiquette(Label18, "Dcd le", 120, 2180, 600);
  boite(deces, 720, 2160, 1095, 285, vert);
  deces.setMaxLength(10);
  deces.setToolTipText(aide_date);
  rangee(personne_.lieu(Personne::deces), 2160, 15, 5180);
  etiquette(Lorigine, "Originaire de", 120, 2540, 1700);
  rangee(personne_.lieu(Personne::origine), 2520, 15, 5194);

  etiquette(Label21, "Commentaires concernant l'individu (touche entrée pour agrandir)", 140, 2880, 4400);
  etiquette(Lobs, "Obs préenregistrées -->", 4560, 2880, 1700);
  // The person frame's caption font is not its labels' font.
  for (Label* l : {&Lqualite, &Lprenom, &Lnom, &Lprenom1, &Lprenom2, &Lcolonnes, &Ldomicile, &Label19, &Label18,
                   &Lorigine, &Label21, &Lobs})
    l->setFont({QStringLiteral("Arial"), 7.5, false, false});
  boite(listexte, 6300, 2850, 5715, 315, saumon);
  boite(comindiv, 140, 3120, 11895, 885, vert);
  comindiv.setMultiLine(true);
  comindiv.setScrollBars(true);
  comindiv.setMaxLength(255);
  comindiv.setToolTipText(S("Si vous laissez un espace en début de texte, ce dernier s'affichera sans une virgule au "
                            "début.(voir Doc sur ") +
                          QDir::cleanPath(m_.chemin(QStringLiteral("doc"))));

  // These boxes keep, as text, the role and the codes behind the labels on screen. Loading writes
  // them and other methods read them, so they stay real controls, merely hidden and out of the tab
  // order.
  for (TextBox* t : {&codetypeindiv, &codemetier, &codeparente, &codecomdom, &codecomnais, &codecomdcd, &codecomori,
                     &codelieudom, &codelieunais, &codelieudcd, &codelieuori}) {
    t->setVisible(false);
    t->setTabStop(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Handlers

// ---------------------------------------------------------------------------------------------
// Participant buttons and role frames

void Fsaisie::affiche_participants() {
  // Goes back to the choice of participants: hides every role frame, then shows the buttons that
  // suit the act type. It does not hide Fraindiv or reset the open role; aff_autres and the
  // Temautre handlers do that around this call.
  Fraparticipants.setVisible(true);
  for (Frame* f : {&Fraepoux, &Fraepouse, &Fratem1, &Fratem2, &Fratem3, &Fraenf, &Fradeces}) f->setVisible(false);
  Psauver.setVisible(false);
  const QString t = Typeacte.text();
  // A top of -1 leaves the button where it is, and a button being hidden is not moved either.
  auto montre = [](CommandButton& b, bool v, int top = -1) {
    b.setVisible(v);
    if (v && top >= 0) b.setTop(top);
  };
  // Puts back what aff_typindiv changes when a child or a deceased person is opened: there one
  // date is hidden and its label turned into a place label.
  auto dates_mariage = [this] {
    nais.setVisible(true);
    deces.setVisible(true);
    Label19.setCaption(QStringLiteral("Né(e) le"));
    Label18.setCaption(QStringLiteral("dcd le"));
  };
  static const QStringList unions = {"M", "C", "T", "F", "V", "R"};
  // The couple and the witnesses are offered, at 240, 600 and 960, with no gap left by the two
  // hidden buttons.
  if (unions.contains(t)) {
    montre(Pepoux, true, 240);
    montre(Pepouse, true, 600);
    montre(Ptemoins, true, 960);
    montre(Pnouvne, false);
    montre(Pdecede, false);
    dates_mariage();
  } else if (t == QLatin1String("A") || t == QLatin1String("P")) {
    // The same couple as for the unions, but without witnesses.
    montre(Pepoux, true, 240);
    montre(Pepouse, true, 600);
    montre(Ptemoins, false);
    montre(Pnouvne, false);
    montre(Pdecede, false);
    dates_mariage();
  } else if (t == QLatin1String("N") || t == QLatin1String("B")) {
    montre(Pnouvne, true, 240);
    // One button serves both types, so its caption has to be set again each time.
    Pnouvne.setCaption(t == QLatin1String("N") ? S("Nouveau-né") : S("Baptisé"));
    montre(Ptemoins, true, 600);
    montre(Pepoux, false);
    montre(Pepouse, false);
    montre(Pdecede, false);
    // Only the death date is put back here; the birth date is left as aff_typindiv set it.
    deces.setVisible(true);
    Label18.setCaption(QStringLiteral("dcd le"));
  } else if (t == QLatin1String("S") || t == QLatin1String("D")) {
    montre(Pdecede, true, 240);
    montre(Ptemoins, true, 600);
    montre(Pepoux, false);
    montre(Pepouse, false);
    montre(Pnouvne, false);
    // The mirror of the birth branch: the birth date is put back and the death date left as it
    // was.
    nais.setVisible(true);
    Label19.setCaption(QStringLiteral("Né(e) le"));
  } else if (t == QLatin1String("Z")) {
    for (CommandButton* b : {&Pepoux, &Pepouse, &Pdecede, &Pnouvne, &Ptemoins}) montre(*b, false);
    nais.setVisible(false);
  } else {
    // Any other type, an empty one included, offers no participant at all; only Psauver is shown.
    for (CommandButton* b : {&Pepoux, &Pepouse, &Pdecede, &Pnouvne, &Ptemoins}) montre(*b, false);
    Psauver.setVisible(true);
    Psauver.setTop(2040);
    dates_mariage();
  }
}

// Brings up the frame of roles for the act type and returns true when it refused, so callers stop
// on true. Commune, type and date are required in that order, and the first one lacking gives the
// message. The frame passed in is used for unions only; births and deaths take their own.
bool Fsaisie::affiche_cadre_individu(Frame& cadre) {
  if (codeCom.text().isEmpty()) {
    info(*this, S("Vous devez saisir la commune de vos relevés avant de choisir un type d'individus!!!"));
    return true;
  }
  if (Typeacte.text().isEmpty()) {
    info(*this, S("Vous devez saisir le type d'acte avant de choisir un type d'individus!!!"));
    return true;
  }
  if (dateacte.text().isEmpty()) {
    info(*this, S("Vous ne pouvez pas saisir d'individu tant que la date de l'acte ne l'est pas!!!"));
    return true;
  }
  QString categorie;
  Recordset& ta = *m_.table_typacte;
  ta.seek(QStringLiteral("="), {Value(Typeacte.text())});
  // A type not found in the table leaves categorie empty: no frame is placed, yet the lists are
  // loaded and false is returned, so the caller goes on to open the person.
  if (!ta.noMatch()) categorie = ta.text(QStringLiteral("categorie"));
  // Moves a parked frame to its working place with its size unchanged, and brings it to the front
  // so that another frame there does not cover it.
  auto place = [](Frame& f) {
    f.move(120, 2280, f.width(), f.height());
    f.setVisible(true);
    f.zOrder(0);
  };
  if (categorie == domaine::famille_un) {
    Fraparticipants.setVisible(false);
    place(cadre);
  } else if (categorie == domaine::famille_bn) {
    place(Fraenf);
    // Godparents belong to baptisms only. For another birth act their two buttons go and the
    // return button moves up from 2040 to 1320, the place Enfpar leaves free.
    if (Typeacte.text() != QLatin1String("B")) {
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
    Fraparticipants.setVisible(false);
    place(Fradeces);
  }
  // Read again at each opening of a role frame, so entries added since the last one are offered.
  charge_liste_parentes();
  charge_liste_textes();
  return false;
}

// Opening a role takes two steps that can each refuse. If the frame is shown but aff_typindiv then
// refuses to save the previous person, the frame stays up with that person still on screen.
void Fsaisie::Pepoux_Click() {
  if (affiche_cadre_individu(Fraepoux)) return;
  aff_typindiv(QStringLiteral("M"), S("Saisie de l'époux"), domaine::epoux);
}

void Fsaisie::Pepouse_Click() {
  if (affiche_cadre_individu(Fraepouse)) return;
  aff_typindiv(QStringLiteral("F"), S("Saisie de l'épouse"), domaine::epouse);
}

void Fsaisie::Pnouvne_Click() {
  if (affiche_cadre_individu(Fraenf)) return;
  // The default sex is empty because the role does not tell it; the epoux and epouse buttons can
  // supply theirs.
  aff_typindiv(QString(), QStringLiteral("Saisie de l'enfant"), domaine::enfant);
}

void Fsaisie::Pdecede_Click() {
  if (affiche_cadre_individu(Fradeces)) return;
  aff_typindiv(QString(), S("Saisie du décédé"), domaine::decede);
}

void Fsaisie::Ptemoins_Click() {
  // The three checks of affiche_cadre_individu are made here too, since witnesses do not go
  // through it: their frame does not depend on the category of the act.
  if (codeCom.text().isEmpty()) {
    info(*this, S("Vous devez saisir la commune de vos relevés avant de choisir un type d'individus!!!"));
    return;
  }
  if (Typeacte.text().isEmpty()) {
    info(*this, S("Vous devez saisir le type d'acte avant de choisir un type d'individus!!!"));
    return;
  }
  if (dateacte.text().isEmpty()) {
    info(*this, S("Vous ne pouvez pas saisir d'individu tant que la date de l'acte ne l'est pas!!!"));
    return;
  }
  Fraparticipants.setVisible(false);
  Fratem1.move(120, 2280, Fratem1.width(), Fratem1.height());
  Fratem1.setVisible(true);
  charge_liste_parentes();
  // Witnesses start with a blank as sex, which is none of M, F and ?, so the user is expected to
  // type one.
  aff_typindiv(QStringLiteral(" "), S("Saisie du témoin N°1"), domaine::role_temoin(1));
}

void Fsaisie::Temautre1_Click() {
  // The save comes before anything changes: once codetypeindiv is "0" the fields on screen no
  // longer tell which witness they belong to. When it is refused, the current witness and its
  // frame stay as they are.
  if (sauve_acte_transit()) return;
  Fraindiv.setVisible(false);
  affiche_participants();
  codetypeindiv.setText(QStringLiteral("0"));
  // Must follow affiche_participants, which hides all the witness frames and shows
  // Fraparticipants; the front order then keeps Fratem2 above it.
  Fratem2.move(120, 2280, Fratem2.width(), Fratem2.height());
  Fratem2.setVisible(true);
  Fratem2.zOrder(0);
  aff_typindiv(QStringLiteral(" "), S("Saisie du témoin N°8"), domaine::role_temoin(8));
}

void Fsaisie::Temautre2_Click() {
  // The same steps as Temautre1_Click, for the third frame, which opens on witness 14.
  if (sauve_acte_transit()) return;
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

void Fsaisie::aff_typindiv(const QString& sexe_defaut, const QString& caption, int typindiv) {
  // Every role button ends here. The person on screen is checked and saved, the fields are
  // cleared, the new role and its defaults are set, and the working row, if there is one, is
  // loaded over them. The order matters, since each step overwrites part of the one before.
  const QString sx = sexe.text();
  // The sex is required only when a person is shown with a first name: according to the help text
  // of Prenom, a person without one is not kept.
  if (Fraindiv.visible() && !Prenom.text().isEmpty() && !saisie::sexe_accepte(sx)) {
    info(*this, S("Vous n'avez pas saisi le sexe de cet individu correctement. Seules les valeurs M, F et ? sont "
                  "acceptées!!! Un individu sans sexe vous en connaissez vous!!! Pas moi!!!"));
    return;
  }
  // A refused save keeps the person on screen rather than losing it.
  if (sauve_acte_transit()) return;
  Vtem.setVisible(false);
  // The list of the last witnesses belongs to the person it was opened for.
  listemoins.setVisible(false);
  Fraindiv.setVisible(true);
  Fraindiv.setCaption(caption);
  efface_individu();
  // Must come after efface_individu, which puts codetypeindiv back to "0", and before
  // charge_individu, which builds its key from it.
  codetypeindiv.setText(QString::number(typindiv));
  // These defaults are set before loading: a stored row replaces them, and they remain when the
  // role has no row yet.
  s_.sexe_courant = sexe_defaut;
  sexe.setText(sexe_defaut);
  defunt.setText(QStringLiteral("N"));
  Signature.setText(QStringLiteral("N"));
  charge_individu();
  Recordset& ti = *m_.table_transindividus;
  // bof and eof together mean an empty table. Taken here so that the search for a name below is
  // skipped when there are no rows.
  const bool lignes = !(ti.bof() && ti.eof());
  if (domaine::est_temoin(typindiv)) Vtem.setVisible(true);
  // Some roles borrow their surname from another role of the same act; 0 means no such role. The
  // name is only proposed when loading left it empty, so a stored surname is not replaced.
  const int source = saisie::role_donnant_le_nom(typindiv);
  if (source != 0 && nom.text().isEmpty() && lignes) {
    // Rows of the working table are keyed by the act key followed directly by the role number,
    // with no separator.
    ti.seek(QStringLiteral("="), {Value(acte_.clef_acte() + QString::number(source))});
    if (!ti.noMatch()) nom.setText(ti.text(QStringLiteral("Nom")));
  }
  // For the child itself the birth date is hidden and the label keeps only the place; the place
  // fields on that line stay in use.
  if (typindiv == domaine::enfant) {
    nais.setVisible(false);
    Label19.setCaption(S("né(e) à"));
  }
  // Likewise for the deceased: the death date goes and the place remains.
  if (typindiv == domaine::decede) {
    deces.setVisible(false);
    Label18.setCaption(S("dcd à"));
  }
  // The suggestion left by loading belongs to no field: the field being left must not take it.
  nom1.setVisible(false);
  nom1.setText(QString());
  Prenom.setFocus();
  // The caret goes after the last character, so typing continues the first name instead of being
  // inserted before it.
  Prenom.setSelStart(Prenom.text().size());
  nom1.setText(Prenom.text());
  // Taken last, so that this reading of the fields includes the defaults, the loaded row and the
  // borrowed surname.
  personne_ouverte_ = personne_.lit();
}

// Shared by all the return buttons. The person is saved only when one is shown and the act already
// has a text; a refused save leaves everything in place. The role becomes 0 after the save, which
// still needs it.
void Fsaisie::aff_autres() {
  if (!libacte.text().isEmpty() && Fraindiv.visible()) {
    if (sauve_acte_transit()) return;
  }
  Fraindiv.setVisible(false);
  affiche_participants();
  codetypeindiv.setText(QStringLiteral("0"));
}

// Does nothing when the open person is not a witness or is already the last one. From witness 3 it
// opens 4. It changes the person only: the witness frame on display stays the same.
void Fsaisie::temoin_suivant() {
  const int n = role_courant();
  if (domaine::est_temoin(n) && n < domaine::dernier_temoin) temoin_Click(domaine::numero_temoin(n) + 1);
}

// The list is read from the base at each click, so it includes witnesses entered since the last
// time. It is filled before being shown, and aff_typindiv hides it when another person is opened.
void Fsaisie::Vtem_Click() {
  if (!domaine::est_temoin(role_courant())) return;
  listemoins.clear();
  for (const QString& e : saisie::DerniersTemoins(*m_.base_en_cours).entrees()) listemoins.addItem(e);
  listemoins.setVisible(true);
}

void Fsaisie::touche_temoin(int& keyAscii) {
  // 19 is the character code the keyboard gives for CTRL+S. The key is not altered here, whether
  // it matched or not.
  if (keyAscii == 19) temoin_suivant();
}

// ---------------------------------------------------------------------------------------------
// Loading and clearing a person

void Fsaisie::efface_individu() {
  // Empties every field of the person, then reloads the titles and the default communes.
  // codetypeindiv is cleared too, so after this no role is open until the caller sets one.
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
  // Codes go back to "0", not to an empty text: 0 is the code for nothing chosen. The commune
  // codes are not in this list because charge_communes_defaut sets them.
  for (TextBox* t :
       {&codetypeindiv, &codemetier, &codeparente, &codelieudom, &codelieunais, &codelieudcd, &codelieuori})
    t->setText(QStringLiteral("0"));
  charge_liste_qualites();
  charge_communes_defaut();
}

// Shows the place that has this code, going from the place to its commune and from there to the
// department. Returns false when either row is missing, and since both are found before any field
// is written, a failure leaves the four controls untouched.
bool Fsaisie::montre_lieu_code(Lieu l, qint64 code, bool listes) {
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

void Fsaisie::montre_noms(std::map<QString, Value>& r) {
  // Keys are in lower case, so "Nom" is looked up as "nom". operator[] adds an empty Value for a
  // column that is absent, which is why the map cannot be const.
  auto txt = [&r](const char* c) { return r[QString::fromLatin1(c).toLower()].toString(); };
  qualite.setText(txt("qualite"));
  nom.setText(txt("Nom"));
  Prenom.setText(txt("Prenom"));
  prenom1.setText(txt("Prenom1"));
  prenom2.setText(txt("Prenom2"));
  surnom.setText(txt("surnom"));
}

// Fills the fields from the working row of the open role. Without a row it returns at once,
// leaving the cleared fields and the defaults aff_typindiv has just set.
void Fsaisie::charge_individu() {
  Recordset& ti = *m_.table_transindividus;
  ti.seek(QStringLiteral("="), {Value(acte_.clef_acte() + Trim(codetypeindiv.text()))});
  if (ti.noMatch()) return;
  // The row is read up front: loading a field may move the working table (the first-name check).
  saisie::LignePersonne r = saisie::lit_personne(ti);
  auto txt = [&r](const char* c) { return r[QString::fromLatin1(c).toLower()].toString(); };

  montre_noms(r);
  // An empty or wrong sex is repaired from the first names, in the working table too.
  const Value sx = r[QStringLiteral("sexe")];
  QString sexe_lu = sx.toString();
  // A null sex is left alone; any other value outside M, F and ? is replaced. A first name found
  // in its table gives the sex recorded there. When it is not found, one starting with "..." gives
  // ? and any other gives M.
  if (!sx.isNull() && sexe_lu != QLatin1String("M") && sexe_lu != QLatin1String("F") && sexe_lu != QLatin1String("?")) {
    const QString p = txt("Prenom");
    Recordset& tp = *m_.table_prenom;
    tp.seek(QStringLiteral("="), {Value(p)});
    if (!tp.noMatch())
      sexe_lu = tp.text(QStringLiteral("sexe"));
    else
      sexe_lu = Left(p, 3) == QLatin1String("...") ? QStringLiteral("?") : QStringLiteral("M");
    // The row is looked up again because the cursor may have moved since the first search, and
    // edit acts on the current row. If it is gone, the repaired value is only shown.
    ti.seek(QStringLiteral("="), {Value(acte_.clef_acte() + Trim(codetypeindiv.text()))});
    if (!ti.noMatch()) {
      ti.edit();
      ti.setField(QStringLiteral("Sexe"), Value(sexe_lu));
      ti.update();
    }
  }
  sexe.setText(sexe_lu);
  age.setText(txt("age"));
  majeur.setText(txt("majeur"));
  defunt.setText(txt("defunt"));

  // A code missing from its table leaves the field empty with code 0, after the warning.
  if (!personne_.montre_code(personne_.c.metier, r[QStringLiteral("metier")].toLong(), *m_.table_metier))
    info(*this, S("Métier inexistant dans la liste des métiers!! A vérifier sinon j'efface!!"));
  if (!personne_.montre_code(personne_.c.parente, r[QStringLiteral("parente")].toLong(), *m_.table_parente))
    info(*this, S("Parenté inexistant dans la liste des parentés!! A vérifier sinon j'efface!!"));
  veuvage.setText(txt("veuvage"));
  Signature.setText(txt("signatures"));
  comindiv.setText(txt("comment"));

  // Shows a stored date. A month that is neither a number nor ".." marks a republican date, to be
  // converted before display. Mid counts from 1, so the month is characters 4 and 5: "12/../1790"
  // gives ".." and goes straight to the field.
  auto date = [this](const QString& stockee, TextBox& champ) {
    // "12/../1790": the register does not give the month; nothing to look up.
    if (!stockee.isEmpty() && !IsNumeric(Mid(stockee, 4, 2)) && Mid(stockee, 4, 2) != QLatin1String("..")) {
      // Emptied before the lookup so that a date converted earlier, perhaps for another field,
      // cannot be taken for this one when nothing is found.
      acte_.note_gregorienne(QString());
      // The lookup key drops the separators: a text of the form "05/XX/0003" becomes "05XX0003".
      const QString code = Mid(stockee, 1, 2) + Mid(stockee, 4, 2) + Mid(stockee, 7, 4);
      if (auto j = dates::gregorien_de(m_.base_en_cours.get(), code)) acte_.note_gregorienne(j->datgreg);
      if (!acte_.date_gregorienne().isEmpty()) {
        champ.setText(acte_.date_gregorienne());
        return;
      }
      info(*this, m_.mess_date_calendrier);
    }
    // Numeric dates, unknown months and empty texts arrive here directly. So does a republican
    // date without equivalent, after its message, and the stored text is then shown as it is.
    champ.setText(stockee);
  };
  date(txt("datenais"), nais);
  date(txt("datedeces"), deces);

  libredom.setText(txt("libredom"));
  librenais.setText(txt("librenais"));
  libredcd.setText(txt("libredcd"));
  libreori.setText(txt("libreori"));
  auto lieu = [this, &r](const char* colonne, Lieu l) {
    // No lower-casing here, unlike txt: the four column names passed below are already in lower
    // case, as the map needs.
    const qint64 c = r[QString::fromLatin1(colonne)].toLong();
    // A code of 0, or one whose place or commune is missing, empties the place alone. Department
    // and commune then keep the defaults that efface_individu put there.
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

void Fsaisie::charge_communes_defaut() {
  // Proposes the commune of the register, with its department, for the four places of a person.
  // With no commune chosen, or one missing from the table, nothing is touched and the lists keep
  // what they had.
  if (codeCom.text().isEmpty()) return;
  Recordset& cm = *m_.table_commune;
  cm.seek(QStringLiteral("="), {Value(codeCom.text())});
  if (cm.noMatch()) return;
  const QString codedep = cm.text(QStringLiteral("codedep"));
  const QString libelle = cm.text(QStringLiteral("libelle"));
  const QString code = cm.text(QStringLiteral("code"));
  // One query for the four lists of communes and one for the four lists of places.
  QStringList communes, lieux;
  {
    // The braces end the life of each query once its labels are copied, before the next is opened
    // and before the combos are filled.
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
  for (const Lieu& l : personne_.c.lieux) l.dep.setText(codedep);
  for (const Lieu& l : personne_.c.lieux) {
    l.com.clear();
    for (const QString& c : communes) l.com.addItem(c);
    l.com.setText(libelle);
    l.codecom.setText(code);
  }
  // Places are offered but none is selected, since the commune is a likely guess and the place is
  // not; efface_individu has just left their codes at "0".
  for (const Lieu& l : personne_.c.lieux) {
    l.lieu.clear();
    for (const QString& c : lieux) l.lieu.addItem(c);
  }
}

namespace saisie {

// Offers the communes of one department, sorted by label. Only labels go into the combo, so the
// code of the one chosen has to be found separately.
void charge_liste_communes(ModulePartage& m, ComboBox& liste, const QString& departement) {
  liste.clear();
  auto q = m.base_en_cours->openQuery(QStringLiteral("SELECT libelle FROM commune WHERE codedep = ? ORDER BY libelle"),
                                      {Value(departement)});
  for (; !q->eof(); q->moveNext()) liste.addItem(q->text(QStringLiteral("libelle")));
}

// Same for the places of one commune, without the "libre" placeholders. An unknown commune code
// simply gives an empty list.
void charge_liste_lieux(ModulePartage& m, ComboBox& liste, const QString& code_commune) {
  liste.clear();
  auto q = m.base_en_cours->openQuery(QStringLiteral("SELECT libelle FROM lieux WHERE codecom = ? ORDER BY libelle"),
                                      {Value(code_commune)});
  for (; !q->eof(); q->moveNext())
    if (!est_libre(q->text(QStringLiteral("libelle")))) liste.addItem(q->text(QStringLiteral("libelle")));
}

}  // namespace saisie

void Fsaisie::charge_liste_departements() {
  for (ComboBox* c : {&depdom, &depnais, &depdcd, &depori}) c->clearList();
  Recordset& d = *m_.table_dep;
  // An empty table ends here, with the four lists already cleared, so moveFirst is not called
  // without a row.
  if (d.bof() && d.eof()) return;
  for (d.moveFirst(); !d.eof(); d.moveNext()) {
    const QString u = d.text(QStringLiteral("util"));
    // Only departments marked L or A are offered; the others remain in the table.
    if (u != QLatin1String("L") && u != QLatin1String("A")) continue;
    for (ComboBox* c : {&depdom, &depnais, &depdcd, &depori}) c->addItem(d.text(QStringLiteral("code")));
  }
}

namespace {
// Fills a combo from a label-ordered recordset; keeps every row (placeholders included) in `cache`.
// Fills a combo with the labels of a coded list, placeholders left out.
void remplit_codes(ComboBox& liste, const std::vector<saisie::LibelleCode>& codes) {
  // The combo skips the placeholders while the caller's cached list keeps them, so positions do
  // not correspond. With "libre" second of three codes, combo item 1 is cached entry 2; match by
  // label, not by index.
  liste.clearList();
  for (const saisie::LibelleCode& c : codes)
    if (!est_libre(c.libelle)) liste.addItem(c.libelle);
}
}  // namespace

void Fsaisie::charge_liste_metiers() {
  // The cached codes are read first and the combo filled from them, so both come from the same
  // reading of the table.
  listes_.metiers = saisie::ListesSaisie::lit_codes(*m_.metiers_par_libelle);
  remplit_codes(metier, listes_.metiers);
}

void Fsaisie::charge_liste_parentes() {
  listes_.parentes = saisie::ListesSaisie::lit_codes(*m_.parentes_par_libelle);
  remplit_codes(parente, listes_.parentes);
}

void Fsaisie::charge_liste_qualites() {
  qualite.clearList();
  // Titles have no cached codes and no placeholder is filtered out: every row is offered.
  Recordset& q = *m_.qualites_par_libelle;
  if (q.bof() && q.eof()) return;
  for (q.moveFirst(); !q.eof(); q.moveNext()) qualite.addItem(q.text(QStringLiteral("libelle")));
}

void Fsaisie::charge_liste_textes() {
  listexte.clearList();
  Recordset& t = *m_.texteobs_par_libelle;
  if (t.bof() && t.eof()) return;
  for (t.moveFirst(); !t.eof(); t.moveNext()) listexte.addItem(t.text(QStringLiteral("libelle")));
}

void Fsaisie::charge_liste_noms() {
  // The cache is loaded before the combo copies it. suit_liste_noms relies on the two having the
  // same order.
  listes_.charge_noms();
  nom.setItems(listes_.noms());
}

void Fsaisie::suit_liste_noms(const saisie::ListesSaisie::Ajout& a) {
  // Keeps the surname combo in step with the cached list after a name was added. When the cache
  // was read again from the start, single changes no longer describe it and the whole list is
  // replaced.
  if (a.relu) {
    nom.setItems(listes_.noms());
    return;
  }
  // The changes must be applied in the order given: each position counts in the list as the
  // changes before it left it. After an insertion at 2, what stood at 5 is removed at 6.
  for (const saisie::ListesSaisie::Changement& c : a.changements) {
    if (c.insere)
      nom.addItem(c.nom, c.position);
    else
      nom.removeItem(c.position);
  }
}

void Fsaisie::charge_liste_prenoms() {
  // One reading of the first names serves the three combos, which therefore hold the same items in
  // the same order.
  for (ComboBox* c : {&Prenom, &prenom1, &prenom2}) c->clearList();
  listes_.charge_prenoms();
  for (const saisie::PrenomConnu& p : listes_.prenoms())
    for (ComboBox* c : {&Prenom, &prenom1, &prenom2}) c->addItem(p.prenom);
}

// Adds the typed title to its table if it is new. The comparison is exact, so a different case or
// an extra space counts as another title, and an empty text is ignored.
void Fsaisie::ajout_qualite() {
  const QString t = qualite.text();
  if (t.isEmpty()) return;
  // Starts from 0 so that an empty table gives code 1. With codes 1, 2 and 7 the new one is 8.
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
  // The row went in by SQL and not through the recordset scanned above, so the write to this table
  // is announced by name.
  m_.tables_ecrites({"qualite"});
}

// ---------------------------------------------------------------------------------------------
// Role buttons, key handlers and place quartets that only delegate

void Fsaisie::Enfpere_Click() {
  // The handlers below differ by default sex, caption and role number only. They do not check
  // commune, type and date again, because affiche_cadre_individu did so before bringing up the
  // frame that holds their buttons.
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du père de l'enfant"), domaine::pere_enfant);
}

void Fsaisie::Enfant_Click() { aff_typindiv(QString(), QStringLiteral("Saisie de l'enfant"), domaine::enfant); }

void Fsaisie::Enfmere_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la mère de l'enfant"), domaine::mere_enfant);
}

void Fsaisie::Enfpar_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du parrain de l'enfant"), domaine::parrain);
}

void Fsaisie::Enfmar_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la marraine de l'enfant"), domaine::marraine);
}

void Fsaisie::Decede_Click() { aff_typindiv(QString(), QStringLiteral("Saisie du décédé"), domaine::decede); }

void Fsaisie::Dconjoint_Click() {
  // The spouse's sex depends on that of the deceased, so none is proposed.
  aff_typindiv(QString(), QStringLiteral("Saisie du conjoint du décédé"), domaine::conjoint_decede);
}

void Fsaisie::Dpere_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du père du décédé"), domaine::pere_decede);
}

void Fsaisie::Dmere_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la mère du décédé"), domaine::mere_decede);
}

void Fsaisie::Eepoux_Click() { aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de l'époux"), domaine::epoux); }

void Fsaisie::Eperepoux_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du père de l'époux"), domaine::pere_epoux);
}

void Fsaisie::Emerepoux_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la mère de l'époux"), domaine::mere_epoux);
}

void Fsaisie::Edivepoux_Click() {
  // The button reads "Divorcé de" in the groom's frame: the person entered is his former wife,
  // hence F.
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la divorcée"), domaine::divorcee);
}

// The button reads "Veuf de": the person entered is the late wife, not the widower, which is why
// the sex is F although the caption names him. The four handlers that follow do the same for
// first, second, third and last marriages.
void Fsaisie::Vf_Click() { aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf"), domaine::veuf); }

void Fsaisie::Vf1_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf en premières noces"), domaine::veuf1);
}

void Fsaisie::Vf2_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf en secondes noces"), domaine::veuf2);
}

void Fsaisie::Vf3_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf en troisièmes noces"), domaine::veuf3);
}

void Fsaisie::Vfd_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie du veuf en dernières noces"), domaine::veuf_dernieres);
}

void Fsaisie::Eepouse_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de l'épouse"), domaine::epouse);
}

void Fsaisie::Eperepouse_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du père de l'épouse"), domaine::pere_epouse);
}

void Fsaisie::Emerepouse_Click() {
  aff_typindiv(QStringLiteral("F"), QStringLiteral("Saisie de la mère de l'épouse"), domaine::mere_epouse);
}

void Fsaisie::Edivepouse_Click() {
  // On the bride's side the sexes are reversed: the person entered is her former husband.
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie du divorcé"), domaine::divorce);
}

// As with the groom's marriages, the person entered is the late spouse, here the husband, so the
// five handlers from this one on propose M.
void Fsaisie::Vve_Click() { aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve"), domaine::veuve); }

void Fsaisie::Vve1_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve en premières noces"), domaine::veuve1);
}

void Fsaisie::Vve2_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve en secondes noces"), domaine::veuve2);
}

void Fsaisie::Vve3_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve en troisièmes noces"), domaine::veuve3);
}

void Fsaisie::Vved_Click() {
  aff_typindiv(QStringLiteral("M"), QStringLiteral("Saisie de la veuve en dernières noces"), domaine::veuve_dernieres);
}

// Opens witness k, from 1 to 20, for its button or for CTRL+S from the one before. Role numbers
// are not witness numbers: role_temoin converts here and numero_temoin converts back in
// temoin_suivant.
void Fsaisie::temoin_Click(int k) {
  aff_typindiv(QStringLiteral(" "), QStringLiteral("Saisie du témoin N°") + QString::number(k),
               domaine::role_temoin(k));
}

// Each button passes its own number, which must agree with its place in the temoins array, where
// the caption is numbered.
void Fsaisie::tem1_Click() { temoin_Click(1); }

void Fsaisie::Tem2_Click() { temoin_Click(2); }

void Fsaisie::Tem3_Click() { temoin_Click(3); }

void Fsaisie::Tem4_Click() { temoin_Click(4); }

void Fsaisie::Tem5_Click() { temoin_Click(5); }

void Fsaisie::Tem6_Click() { temoin_Click(6); }

void Fsaisie::Tem7_Click() { temoin_Click(7); }

void Fsaisie::Tem8_Click() { temoin_Click(8); }

void Fsaisie::Tem9_Click() { temoin_Click(9); }

void Fsaisie::Tem10_Click() { temoin_Click(10); }

void Fsaisie::Tem11_Click() { temoin_Click(11); }

void Fsaisie::Tem12_Click() { temoin_Click(12); }

void Fsaisie::Tem13_Click() { temoin_Click(13); }

void Fsaisie::Tem14_Click() { temoin_Click(14); }

void Fsaisie::Tem15_Click() { temoin_Click(15); }

void Fsaisie::Tem16_Click() { temoin_Click(16); }

void Fsaisie::Tem17_Click() { temoin_Click(17); }

void Fsaisie::Tem18_Click() { temoin_Click(18); }

void Fsaisie::Tem19_Click() { temoin_Click(19); }

void Fsaisie::Tem20_Click() { temoin_Click(20); }

// All the return buttons do the same thing, because aff_autres hides every role frame whichever
// one was open.
void Fsaisie::Enfautres_Click() { aff_autres(); }

void Fsaisie::Dautres_Click() { aff_autres(); }

void Fsaisie::Eautres_Click() { aff_autres(); }

void Fsaisie::Vautres_Click() { aff_autres(); }

void Fsaisie::Tautre1_Click() { aff_autres(); }

void Fsaisie::Tautre2_Click() { aff_autres(); }

void Fsaisie::Tautre3_Click() { aff_autres(); }

// The shortcut is handled field by field, as the key goes to the control that has the focus. A new
// field needs a handler of its own for CTRL+S to work in it.
void Fsaisie::Qualite_KeyPress(int& k) { touche_temoin(k); }

void Fsaisie::Surnom_KeyPress(int& k) { touche_temoin(k); }

void Fsaisie::Sexe_KeyPress(int& k) { touche_temoin(k); }

void Fsaisie::Age_KeyPress(int& k) { touche_temoin(k); }

void Fsaisie::Majeur_KeyPress(int& k) { touche_temoin(k); }

void Fsaisie::Defunt_KeyPress(int& k) { touche_temoin(k); }

void Fsaisie::Signature_KeyPress(int& k) { touche_temoin(k); }

void Fsaisie::veuvage_KeyPress(int& k) { touche_temoin(k); }

// In this group and the ones below, the suffix of the control names the place: dom is domicile,
// nais naissance, dcd deces and ori origine. A wrong pairing would send the choice to another line
// of the person.
void Fsaisie::depdom_Click() { departement_choisi(personne_.lieu(Personne::domicile)); }

void Fsaisie::depnais_Click() { departement_choisi(personne_.lieu(Personne::naissance)); }

void Fsaisie::depdcd_Click() { departement_choisi(personne_.lieu(Personne::deces)); }

void Fsaisie::depori_Click() { departement_choisi(personne_.lieu(Personne::origine)); }

void Fsaisie::Comdom_Click() { commune_choisie(personne_.lieu(Personne::domicile)); }

void Fsaisie::Comnais_Click() { commune_choisie(personne_.lieu(Personne::naissance)); }

void Fsaisie::Comdcd_Click() { commune_choisie(personne_.lieu(Personne::deces)); }

void Fsaisie::Comori_Click() { commune_choisie(personne_.lieu(Personne::origine)); }

// A place has three events, each with its own treatment: text changing, an item chosen in the
// list, and the field being left.
void Fsaisie::Lieudom_Change() { lieu_tape(personne_.lieu(Personne::domicile)); }

void Fsaisie::Lieunais_Change() { lieu_tape(personne_.lieu(Personne::naissance)); }

void Fsaisie::Lieudcd_Change() { lieu_tape(personne_.lieu(Personne::deces)); }

void Fsaisie::Lieuori_Change() { lieu_tape(personne_.lieu(Personne::origine)); }

void Fsaisie::Lieudom_Click() { lieu_choisi(personne_.lieu(Personne::domicile)); }

void Fsaisie::Lieunais_Click() { lieu_choisi(personne_.lieu(Personne::naissance)); }

void Fsaisie::Lieudcd_Click() { lieu_choisi(personne_.lieu(Personne::deces)); }

void Fsaisie::Lieuori_Click() { lieu_choisi(personne_.lieu(Personne::origine)); }

void Fsaisie::Lieudom_LostFocus() { lieu_quitte(personne_.lieu(Personne::domicile)); }

void Fsaisie::Lieunais_LostFocus() { lieu_quitte(personne_.lieu(Personne::naissance)); }

void Fsaisie::Lieudcd_LostFocus() { lieu_quitte(personne_.lieu(Personne::deces)); }

void Fsaisie::Lieuori_LostFocus() { lieu_quitte(personne_.lieu(Personne::origine)); }

// The free text belongs to the same place as the combos of its line, so it passes the whole group
// of controls and not just itself.
void Fsaisie::Libredom_Change() { libre_change(personne_.lieu(Personne::domicile)); }

void Fsaisie::Librenais_Change() { libre_change(personne_.lieu(Personne::naissance)); }

void Fsaisie::libredcd_Change() { libre_change(personne_.lieu(Personne::deces)); }

void Fsaisie::libreori_Change() { libre_change(personne_.lieu(Personne::origine)); }

void Fsaisie::metier_KeyPress(int& k) { touche_temoin(k); }

void Fsaisie::parente_KeyPress(int& k) { touche_temoin(k); }

// CTRL+S in a place combo or a free text opens the next witness.
void Fsaisie::Lieudom_KeyPress(int& k) { touche_temoin(k); }
void Fsaisie::Libredom_KeyPress(int& k) { touche_temoin(k); }
void Fsaisie::Lieunais_KeyPress(int& k) { touche_temoin(k); }
void Fsaisie::Librenais_KeyPress(int& k) { touche_temoin(k); }
void Fsaisie::Lieudcd_KeyPress(int& k) { touche_temoin(k); }
void Fsaisie::libredcd_KeyPress(int& k) { touche_temoin(k); }
void Fsaisie::Lieuori_KeyPress(int& k) { touche_temoin(k); }
void Fsaisie::libreori_KeyPress(int& k) { touche_temoin(k); }
