// The design of the person side of the entry window, and the binding of its handlers.
#include <QDir>

#include "demarrage/module.h"
#include "plateforme/texte/litteral.h"
#include "saisie/conception_saisie.h"
#include "saisie/cote_individu.h"

namespace {

// The bytes read as blue, green, red from the high end down, so 0x000000FF is pure red and saumon
// is red FF, green E0, blue C0. Work from the value rather than the name: jaune has FF for blue
// and green and C0 for red.
const Color rouge = 0x000000FF;
const Color saumon = 0x00C0E0FF;
const Color vert = 0x00C0FFC0;
using saisie::conception::gris;
const Color jaune = 0x00FFFFC0;

using saisie::conception::police;

}  // namespace

// Sets place, colour, font, caption, input limits and starting visibility. It creates no control
// and assigns no parent, so the controls must already be in the window. Where a property is set
// twice the last call wins, which is why the general font comes first and the special ones follow.
// Attaching the events is a separate step, relie, which this method does not call.
void CoteIndividu::conception() {
  // Covers the window's controls from index premier_controle_ to the end of the list as it stands
  // at this call; those before that index keep their font. Moved below the button, frame and label
  // settings, the loop would wipe out their fonts.
  for (std::size_t i = premier_controle_; i < fenetre_.controls().size(); ++i)
    fenetre_.controls()[i]->setFont(police(9.75));
  const Font police_bouton{QStringLiteral("Times New Roman"), 8.25, true, true};
  // The seven frames set up with this share one rectangle and would lie on top of each other, so
  // all of them start hidden. grand picks the caption size: 11.25 for the one-word titles, 8.25
  // for the longer witness ranges.
  auto cadre = [](Frame& f, const QString& caption, bool grand) {
    f.move(120, 9600, 1335, 3855);
    f.setCaption(caption);
    f.setForeColor(rouge);
    f.setFont({QStringLiteral("Times New Roman"), grand ? 11.25 : 8.25, true, false});
    f.setVisible(false);
  };
  // Left edge and width are fixed: 120 + 1095 = 1215 leaves the same 120 free on the right of a
  // frame 1335 wide. Rows go down by 360, which with the usual height of 255 leaves 105 between
  // two buttons. police_bouton is captured by reference, so it has to be declared before this
  // lambda.
  auto bouton = [&](CommandButton& b, const char* caption, int top, int hauteur = 255) {
    b.move(120, top, 1095, hauteur);
    b.setCaption(S(caption));
    b.setFont(police_bouton);
  };
  // These five use the same column and row step as the buttons of the frames, but their visibility
  // is left as it was.
  bouton(Pepoux, "Epoux", 240);
  bouton(Pnouvne, "Nouveau né", 600);
  bouton(Pdecede, "Décédé", 960);
  bouton(Pepouse, "Epouse", 1320);
  bouton(Ptemoins, "Témoins", 1680);

  cadre(Fraenf, QStringLiteral("Enfant"), true);
  bouton(Enfpere, "Père Enfant", 240);
  // Captions repeat: Pnouvne also reads "Nouveau né", and several buttons read "Retour". Tell
  // buttons apart by member, as relie does, not by caption.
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
  // Tenth row: 240 + 9 * 360 = 3480, and 3480 + 255 = 3735 stays inside the frame height of 3855.
  // An eleventh would end at 3840 + 255 = 4095, so one more button means a taller frame, and cadre
  // gives that height to the other six as well.
  bouton(Eautres, "Retour", 3480);

  cadre(Fraepouse, QStringLiteral("Epouse"), true);
  // The tops match those of the Epoux frame row for row, so a role stands at the same height in
  // both. A row moved in one frame needs the same move in the other to keep that.
  bouton(Eepouse, "Epouse", 240);
  bouton(Eperepouse, "Père épouse", 600);
  bouton(Emerepouse, "Mère épouse", 960);
  bouton(Vve, "Veuve de", 1320);
  bouton(Vve1, "Vve 1e noc.de", 1680);
  bouton(Vve2, "Vve 2e noc.de", 2040);
  bouton(Vve3, "Vve 3e noc.de", 2400);
  bouton(Vved, "Vve dn.noc.de", 2760);
  bouton(Edivepouse, "Divorcée de", 3120);
  // The one button that passes its own height: 3480 + 315 = 3795 leaves 60 at the bottom of the
  // frame.
  bouton(Vautres, "Retour", 3480, 315);

  const QString aide_temoins = QStringLiteral("Faites CTRL + S pour passer au témoin suivant");
  cadre(Fratem1, S("Témoins 1 à 7"), false);
  cadre(Fratem2, S("Témoins 8 à 14"), false);
  cadre(Fratem3, S("Témoins 15 à 20"), false);
  for (Frame* f : {&Fratem1, &Fratem2, &Fratem3}) f->setToolTipText(aide_temoins);
  // The position in the array gives the witness number: index k - 1 gets caption k. The order must
  // follow the member names, since relie ties Tem5 to Tem5_Click whatever its caption says; two
  // swapped entries would show one number and act for another.
  CommandButton* temoins[20] = {&tem1,  &Tem2,  &Tem3,  &Tem4,  &Tem5,  &Tem6,  &Tem7,  &Tem8,  &Tem9,  &Tem10,
                                &Tem11, &Tem12, &Tem13, &Tem14, &Tem15, &Tem16, &Tem17, &Tem18, &Tem19, &Tem20};
  for (int k = 1; k <= 20; ++k) {
    // rang is the row within a group of buttons, so the tops start again at 240 with each group.
    // For k = 7 it is 6, giving 240 + 360 * 6 = 2400, one step above Temautre1 at 2760.
    const int rang = k <= 7 ? k - 1 : (k <= 13 ? k - 8 : k - 14);
    bouton(*temoins[k - 1], "", 240 + 360 * rang);
    // bouton takes a plain char pointer, so the numbered caption is built as a QString afterwards
    // and replaces the one it set.
    temoins[k - 1]->setCaption(QStringLiteral("Témoin ") + QString::number(k));
  }
  bouton(Temautre1, "Aut. Témoins", 2760);
  bouton(Tautre1, "Retour", 3120);
  bouton(Temde, "Témoins de", 3480);
  bouton(Temautre2, "Aut.Témoins", 2400);
  bouton(Tautre2, "Retour", 2760);
  // Tautre2 has the same left and top, so the two would cover each other in a single container.
  bouton(Tautre3, "Retour", 2760);

  // Person frame.
  Fraindiv.move(1440, 2280, 12135, 4095);
  // The positions that follow fit this frame's own area of 12135 by 4095, not the window:
  // comindiv, the lowest box, ends at 140 + 11895 = 12035 across and 3120 + 885 = 4005 down.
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
  // Vtem runs from 7080 to 10380 and this list from 7440 to 12015, both at top 0, so they overlap
  // if both are made visible.
  listemoins.setVisible(false);
  // Ends at 120 + 350 = 470, just above nom at 480, and lies across the Lnom label, so showing it
  // hides that label. Without a tab stop it is passed over when the user moves through the boxes
  // with Tab.
  nom1.move(4200, 120, 3015, 350);
  nom1.setVisible(false);
  nom1.setTabStop(false);

  // Sets no font. The loop after the last label gives each of them Arial 7.5, and a label added
  // here but not to that list keeps the 9.75 font of the first loop.
  auto etiquette = [](Label& l, const char* caption, int left, int top, int width) {
    l.move(left, top, width, 255);
    l.setCaption(S(caption));
  };
  etiquette(Lqualite, "Qualité", 120, 260, 1215);
  etiquette(Lprenom, "Prénom", 1540, 260, 1500);
  etiquette(Lnom, "Nom", 4214, 260, 1500);
  etiquette(Lprenom1, "Prénom 1", 7560, 260, 1500);
  etiquette(Lprenom2, "Prénom 2", 9960, 260, 1500);
  // One label carries the headings of all nine boxes of the row below, lined up by runs of spaces.
  // The alignment therefore depends on the label's font and on the left edge of each box; changing
  // either means counting the spaces again.
  etiquette(Lcolonnes,
            "Surnom                           Sexe   Age                                  Majeur Défunt Veuvage Métier "
            "                                                         Parenté                                         "
            "                             Signature",
            126, 860, 11950);
  // Takes the base Control, so boxes of different kinds go through the same call. Length limits
  // and tooltips differ from box to box and are set by the caller afterwards.
  auto boite = [](Control& c, int left, int top, int width, int height, Color fond) {
    c.move(left, top, width, height);
    c.setBackColor(fond);
  };
  boite(qualite, 120, 480, 1215, 350, saumon);
  qualite.setToolTipText(
      S("Sieur, Messire.. sont des qualités qui se placent avant le nom. Ex --> Sieur Pierre DUPONT. "
        "Si vous mettez un point avant, cette qualité se placera après le nom. Ex .le fils --> Pierre "
        "DUPONT, le fils"));
  // The tooltip warns that clearing this box deletes the person from the database; this method
  // only displays that text. No length limit is set here for the name boxes, while surnom stops at
  // 50.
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
  sexe.setMaxLength(1);
  sexe.setToolTipText(QStringLiteral("Conditionne l'orthographe de l'acte"));
  boite(age, 2170, 1064, 1575, 285, jaune);
  // Twenty characters leave room for a phrase as well as a number: "2 ans et 3 mois" takes 15.
  age.setMaxLength(20);
  age.setToolTipText(
      S("si l'age est un nombre entier saisisez le nombre sinon tout le texte (ex:25 afficheras 25 ans; "
        "si pas de nb entier, 2 ans et 3 mois"));
  boite(majeur, 3840, 1080, 375, 285, jaune);
  // One letter carries the whole status, for instance U for natural and of age. The limit holds
  // the length, not the choice of letter, and the list in the tooltip has to be kept in step by
  // hand with the code that reads the box.
  majeur.setMaxLength(1);
  majeur.setToolTipText(
      S("Vous saisissez O =majeur, N= mineur, A = Aîné, C=cadet,  P=Puiné, L= Légitime, I = "
        "Illégitime, T = Naturel, U = Naturel et majeur, V = naturel et mineur (avec leurs féminins "
        "respectifs) Il sera alors affiché fils naturel ou fille aînée.. pour les époux et le DCD"));
  boite(defunt, 4340, 1080, 375, 285, jaune);
  defunt.setMaxLength(1);
  defunt.setToolTipText(S("O ou N. Pour un homme on affiche feu, pour une femme on affiche défunte"));
  // Wider than the one-letter boxes, 495 against 375, because it takes two characters. It ends at
  // 5335, before metier at 5400.
  boite(veuvage, 4840, 1080, 495, 285, jaune);
  veuvage.setMaxLength(2);
  boite(metier, 5400, 1080, 2775, 350, saumon);
  metier.setToolTipText(S("Choisissez dans la liste ou tapez un nouveau si vous ne trouvez pas le métier recherché"));
  boite(parente, 8288, 1064, 3346, 350, saumon);
  parente.setToolTipText(
      S("Choisissez dans la liste ou tapez un nouveau si vous ne trouvez pas la parenté recherchée"));
  // Fits the space left at the end of the row: parente stops at 8288 + 3346 = 11634, and this box
  // ends at 12012 inside the frame's 12135.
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
  // Lays out one row of place boxes. Lieu comes by value, yet the settings have to reach the
  // window's own controls, so its members must refer to them; a Lieu holding its own boxes would
  // have copies styled and then dropped.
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
    // These two get no position or colour because they are never shown by this layout.
    l.codecom.setVisible(false);
    l.codelieu.setVisible(false);
  };
  etiquette(Ldomicile, "Domicilié à", 120, 1460, 1700);
  // The four rows stand 360 apart, from 1440 to 2520. With boxes 350 high only 10 is left between
  // them, so a taller box would run into the next row. decalage lifts the lieu box alone, here to
  // 1440 - 15 = 1425.
  rangee(personne_.lieu(Personne::domicile), 1440, 15, 5180);
  // Narrower than Ldomicile because a date box shares the row: the label ends at 120 + 600 = 720,
  // where nais starts, and nais ends at 1815, before dep at 1920.
  etiquette(Label19, "Né(e) le", 120, 1820, 600);
  boite(nais, 720, 1800, 1095, 285, vert);
  // Ten characters are just enough for a date written dd/mm/yyyy.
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
  // The documentation folder is resolved when this runs and becomes part of the text, so a later
  // change of path does not show in the tooltip. cleanPath removes redundant separators and dot
  // segments.
  comindiv.setToolTipText(S("Si vous laissez un espace en début de texte, ce dernier s'affichera sans une virgule au "
                            "début.(voir Doc sur ") +
                          QDir::cleanPath(m_.chemin(QStringLiteral("doc"))));

  // Kept as controls but out of the user's reach: not visible, and not a stop for the Tab key.
  for (TextBox* t : {&codetypeindiv, &codemetier, &codeparente, &codecomdom, &codecomnais, &codecomdcd, &codecomori,
                     &codelieudom, &codelieunais, &codelieudcd, &codelieuori}) {
    t->setVisible(false);
    t->setTabStop(false);
  }
}

// Connects control events to the methods of this object. Handler names are written out in full
// because they do not always follow the control's spelling: nom goes with Nom_Change, but metier
// with metier_Change.
void CoteIndividu::relie() {
  // Being static, the table is built on the first call and shared by all instances, so its entries
  // must stay independent of any one object. Each row gives class, control, event and handler.
  // Events are listed one by one: age has KeyPress but no Change, nais has Change but no KeyPress,
  // and writing a handler without adding its row leaves it unconnected by this table.
  static const BindingTable<CoteIndividu> liaisons = {
      BIND(CoteIndividu, Pepoux, Click, Pepoux_Click),
      BIND(CoteIndividu, Pepouse, Click, Pepouse_Click),
      BIND(CoteIndividu, Pnouvne, Click, Pnouvne_Click),
      BIND(CoteIndividu, Pdecede, Click, Pdecede_Click),
      BIND(CoteIndividu, Ptemoins, Click, Ptemoins_Click),
      BIND(CoteIndividu, Enfpere, Click, Enfpere_Click),
      BIND(CoteIndividu, Enfant, Click, Enfant_Click),
      BIND(CoteIndividu, Enfmere, Click, Enfmere_Click),
      BIND(CoteIndividu, Enfpar, Click, Enfpar_Click),
      BIND(CoteIndividu, Enfmar, Click, Enfmar_Click),
      BIND(CoteIndividu, Enfautres, Click, Enfautres_Click),
      BIND(CoteIndividu, Decede, Click, Decede_Click),
      BIND(CoteIndividu, Dconjoint, Click, Dconjoint_Click),
      BIND(CoteIndividu, Dpere, Click, Dpere_Click),
      BIND(CoteIndividu, Dmere, Click, Dmere_Click),
      BIND(CoteIndividu, Dautres, Click, Dautres_Click),
      BIND(CoteIndividu, Eepoux, Click, Eepoux_Click),
      BIND(CoteIndividu, Eperepoux, Click, Eperepoux_Click),
      BIND(CoteIndividu, Emerepoux, Click, Emerepoux_Click),
      BIND(CoteIndividu, Edivepoux, Click, Edivepoux_Click),
      BIND(CoteIndividu, Vf, Click, Vf_Click),
      BIND(CoteIndividu, Vf1, Click, Vf1_Click),
      BIND(CoteIndividu, Vf2, Click, Vf2_Click),
      BIND(CoteIndividu, Vf3, Click, Vf3_Click),
      BIND(CoteIndividu, Vfd, Click, Vfd_Click),
      BIND(CoteIndividu, Eautres, Click, Eautres_Click),
      BIND(CoteIndividu, Eepouse, Click, Eepouse_Click),
      BIND(CoteIndividu, Eperepouse, Click, Eperepouse_Click),
      BIND(CoteIndividu, Emerepouse, Click, Emerepouse_Click),
      BIND(CoteIndividu, Edivepouse, Click, Edivepouse_Click),
      BIND(CoteIndividu, Vve, Click, Vve_Click),
      BIND(CoteIndividu, Vve1, Click, Vve1_Click),
      BIND(CoteIndividu, Vve2, Click, Vve2_Click),
      BIND(CoteIndividu, Vve3, Click, Vve3_Click),
      BIND(CoteIndividu, Vved, Click, Vved_Click),
      BIND(CoteIndividu, Vautres, Click, Vautres_Click),
      BIND(CoteIndividu, tem1, Click, tem1_Click),
      BIND(CoteIndividu, Tem2, Click, Tem2_Click),
      BIND(CoteIndividu, Tem3, Click, Tem3_Click),
      BIND(CoteIndividu, Tem4, Click, Tem4_Click),
      BIND(CoteIndividu, Tem5, Click, Tem5_Click),
      BIND(CoteIndividu, Tem6, Click, Tem6_Click),
      BIND(CoteIndividu, Tem7, Click, Tem7_Click),
      BIND(CoteIndividu, Tem8, Click, Tem8_Click),
      BIND(CoteIndividu, Tem9, Click, Tem9_Click),
      BIND(CoteIndividu, Tem10, Click, Tem10_Click),
      BIND(CoteIndividu, Tem11, Click, Tem11_Click),
      BIND(CoteIndividu, Tem12, Click, Tem12_Click),
      BIND(CoteIndividu, Tem13, Click, Tem13_Click),
      BIND(CoteIndividu, Tem14, Click, Tem14_Click),
      BIND(CoteIndividu, Tem15, Click, Tem15_Click),
      BIND(CoteIndividu, Tem16, Click, Tem16_Click),
      BIND(CoteIndividu, Tem17, Click, Tem17_Click),
      BIND(CoteIndividu, Tem18, Click, Tem18_Click),
      BIND(CoteIndividu, Tem19, Click, Tem19_Click),
      BIND(CoteIndividu, Tem20, Click, Tem20_Click),
      BIND(CoteIndividu, Temautre1, Click, Temautre1_Click),
      BIND(CoteIndividu, Temautre2, Click, Temautre2_Click),
      BIND(CoteIndividu, Tautre1, Click, Tautre1_Click),
      BIND(CoteIndividu, Tautre2, Click, Tautre2_Click),
      BIND(CoteIndividu, Tautre3, Click, Tautre3_Click),
      BIND(CoteIndividu, Temde, Click, Temde_Click),
      BIND(CoteIndividu, Vtem, Click, Vtem_Click),
      BIND(CoteIndividu, listemoins, Click, listemoins_Click),
      BIND(CoteIndividu, listemoins, LostFocus, listemoins_LostFocus),
      BIND(CoteIndividu, nom, Change, Nom_Change),
      BIND(CoteIndividu, nom, KeyPress, Nom_KeyPress),
      BIND(CoteIndividu, nom, LostFocus, Nom_LostFocus),
      BIND(CoteIndividu, Prenom, Change, Prenom_Change),
      BIND(CoteIndividu, Prenom, KeyPress, Prenom_KeyPress),
      BIND(CoteIndividu, Prenom, LostFocus, Prenom_LostFocus),
      BIND(CoteIndividu, prenom1, Change, Prenom1_Change),
      BIND(CoteIndividu, prenom1, KeyPress, Prenom1_KeyPress),
      BIND(CoteIndividu, prenom1, LostFocus, Prenom1_LostFocus),
      BIND(CoteIndividu, prenom2, Change, Prenom2_Change),
      BIND(CoteIndividu, prenom2, KeyPress, Prenom2_KeyPress),
      BIND(CoteIndividu, prenom2, LostFocus, Prenom2_LostFocus),
      BIND(CoteIndividu, qualite, KeyPress, Qualite_KeyPress),
      BIND(CoteIndividu, surnom, Change, Surnom_Change),
      BIND(CoteIndividu, surnom, KeyPress, Surnom_KeyPress),
      BIND(CoteIndividu, sexe, Change, Sexe_Change),
      BIND(CoteIndividu, sexe, KeyPress, Sexe_KeyPress),
      BIND(CoteIndividu, majeur, Change, Majeur_Change),
      BIND(CoteIndividu, majeur, KeyPress, Majeur_KeyPress),
      BIND(CoteIndividu, defunt, Change, Defunt_Change),
      BIND(CoteIndividu, defunt, KeyPress, Defunt_KeyPress),
      BIND(CoteIndividu, Signature, Change, Signature_Change),
      BIND(CoteIndividu, Signature, KeyPress, Signature_KeyPress),
      BIND(CoteIndividu, veuvage, Change, veuvage_Change),
      BIND(CoteIndividu, veuvage, KeyPress, veuvage_KeyPress),
      BIND(CoteIndividu, age, KeyPress, Age_KeyPress),
      BIND(CoteIndividu, nais, Change, nais_Change),
      BIND(CoteIndividu, deces, Change, deces_Change),
      BIND(CoteIndividu, metier, Change, metier_Change),
      BIND(CoteIndividu, metier, Click, metier_Click),
      BIND(CoteIndividu, metier, KeyPress, metier_KeyPress),
      BIND(CoteIndividu, metier, LostFocus, metier_LostFocus),
      BIND(CoteIndividu, parente, Change, parente_Change),
      BIND(CoteIndividu, parente, Click, parente_Click),
      BIND(CoteIndividu, parente, KeyPress, parente_KeyPress),
      BIND(CoteIndividu, parente, LostFocus, parente_LostFocus),
      BIND(CoteIndividu, depdom, Click, depdom_Click),
      BIND(CoteIndividu, Comdom, Click, Comdom_Click),
      BIND(CoteIndividu, Lieudom, Change, Lieudom_Change),
      BIND(CoteIndividu, Lieudom, Click, Lieudom_Click),
      BIND(CoteIndividu, Lieudom, LostFocus, Lieudom_LostFocus),
      BIND(CoteIndividu, Lieudom, KeyPress, Lieudom_KeyPress),
      BIND(CoteIndividu, libredom, Change, Libredom_Change),
      BIND(CoteIndividu, libredom, KeyPress, Libredom_KeyPress),
      BIND(CoteIndividu, depnais, Click, depnais_Click),
      BIND(CoteIndividu, Comnais, Click, Comnais_Click),
      BIND(CoteIndividu, Lieunais, Change, Lieunais_Change),
      BIND(CoteIndividu, Lieunais, Click, Lieunais_Click),
      BIND(CoteIndividu, Lieunais, LostFocus, Lieunais_LostFocus),
      BIND(CoteIndividu, Lieunais, KeyPress, Lieunais_KeyPress),
      BIND(CoteIndividu, librenais, Change, Librenais_Change),
      BIND(CoteIndividu, librenais, KeyPress, Librenais_KeyPress),
      BIND(CoteIndividu, depdcd, Click, depdcd_Click),
      BIND(CoteIndividu, Comdcd, Click, Comdcd_Click),
      BIND(CoteIndividu, Lieudcd, Change, Lieudcd_Change),
      BIND(CoteIndividu, Lieudcd, Click, Lieudcd_Click),
      BIND(CoteIndividu, Lieudcd, LostFocus, Lieudcd_LostFocus),
      BIND(CoteIndividu, Lieudcd, KeyPress, Lieudcd_KeyPress),
      BIND(CoteIndividu, libredcd, Change, libredcd_Change),
      BIND(CoteIndividu, libredcd, KeyPress, libredcd_KeyPress),
      BIND(CoteIndividu, depori, Click, depori_Click),
      BIND(CoteIndividu, Comori, Click, Comori_Click),
      BIND(CoteIndividu, Lieuori, Change, Lieuori_Change),
      BIND(CoteIndividu, Lieuori, Click, Lieuori_Click),
      BIND(CoteIndividu, Lieuori, LostFocus, Lieuori_LostFocus),
      BIND(CoteIndividu, Lieuori, KeyPress, Lieuori_KeyPress),
      BIND(CoteIndividu, libreori, Change, libreori_Change),
      BIND(CoteIndividu, libreori, KeyPress, libreori_KeyPress),
      BIND(CoteIndividu, comindiv, Change, Comindiv_Change),
      BIND(CoteIndividu, comindiv, KeyPress, Comindiv_KeyPress),
      BIND(CoteIndividu, listexte, Change, listexte_Change),
      BIND(CoteIndividu, listexte, Click, listexte_Click),
  };
  // The object is supplied here, apart from the shared table, so every instance needs its own
  // call. Static storage also keeps the table alive after the return, should the window hold on to
  // it.
  fenetre_.bind(*this, liaisons);
}
