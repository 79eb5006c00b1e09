// The design of the entry window and of its two parts, and the binding of their handlers.
#include <QDir>

#include "demarrage/module.h"
#include "plateforme/texte/litteral.h"
#include "saisie/fsaisie.h"

namespace {

const Color rouge = 0x000000FF;
const Color saumon = 0x00C0E0FF;
const Color vert = 0x00C0FFC0;
const Color gris = 0x00E0E0E0;
const Color jaune = 0x00FFFFC0;

Font police(double taille, bool gras = true, bool italique = false) {
  Font f;
  f.name = QStringLiteral("Times New Roman");
  f.size = taille;
  f.bold = gras;
  f.italic = italique;
  return f;
}

}  // namespace

void Fsaisie::conception() {
  setCaption(QStringLiteral("Saisie des actes"));
  controlBox = false;
  setBackColor(gris);
  setWidth(13710);
  setHeight(9630);
  for (Control* c : controls()) c->setFont(police(9.75));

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
  Psauver.setVisible(false);
  Btnlect.setCaption(QStringLiteral("Lire les actes par défilement"));
  Btnlect.move(120, 2400, 1095, 975);
  Btnlect.setFont(police(8.25, true, true));  // as the role buttons

  Label6.setCaption(QStringLiteral("Texte de l'acte"));
  Label6.move(120, 6120, 1935, 255);
  libacte.move(120, 6360, 13455, 2415);
  libacte.setMultiLine(true);
  libacte.setScrollBars(true);
  libacte.setLocked(true);
  libacte.setBackColor(0x00C0FFFF);

  btnchanger.setCaption(QStringLiteral("Changer de type d'acte"));
  btnchanger.move(120, 8880, 1935, 255);
  btnchanger.setToolTipText(QStringLiteral(
      "Permet lorsque l'acte en cours est sauvegardé, de changer de type d'acte ou de commune de relevés"));
  int x = 2160;
  for (auto [b, cap] : {std::pair{&Paller, "Aller à"},
                        {&Pdebut, "Début"},
                        {&Pprecedent, "Précédent"},
                        {&Psuivant, "Suivant"},
                        {&Pfin, "Fin"},
                        {&Pterminer, "Terminer"}}) {
    b->setCaption(QString::fromUtf8(cap));
    b->move(x, 8880, 915, 255);
    b->setVisible(false);
    x += 960;
  }
  Btnmodif.setCaption(QStringLiteral("Rechercher un acte"));
  Btnmodif.move(7938, 8880, 1695, 255);
  Btnmodif.setToolTipText(QStringLiteral("Recherche un acte du type affiché et sur la commune affichée"));
  Btnsupprimer.setCaption(QStringLiteral("Supprimer l'acte"));
  Btnsupprimer.move(9720, 8880, 1455, 255);
  Btnsupprimer.setToolTipText(QStringLiteral("Supprime l'acte affiché"));
  Btnsupprimer.setVisible(false);
  Btnvalider.setCaption(QStringLiteral("Ranger l'acte"));
  Btnvalider.move(11280, 8880, 1455, 255);
  Btnvalider.setToolTipText(
      QStringLiteral("Lorsque votre acte est parfaitement transcris, sauvegarder le pour passer au suivant"));
  Btnfermer.setCaption(QStringLiteral("Fermer"));
  Btnfermer.move(12840, 8880, 735, 255);

  verif.setCaption(QStringLiteral("vérif"));
  verif.move(120, 9240, 735, 255);
  verif.setVisible(false);
  Btnvoir.setCaption(QStringLiteral("Voir la liste"));
  Btnvoir.move(900, 9225, 915, 255);
  listemodif.move(1860, 9225, 7185, 350);
  listemodif.setBackColor(0x00FFC0FF);
  listemodif.setVisible(false);
  const Font petite = police(8.25, true, true);
  Lclassement.setCaption(QStringLiteral("Classement par"));
  Lclassement.move(9120, 9240, 1095, 255);
  Cepoux.setCaption(QStringLiteral("époux"));
  Cepoux.move(10320, 9240, 735, 255);
  Cepoux.setValue(1);
  Cepouse.setCaption(QStringLiteral("épouse"));
  Cepouse.move(11160, 9240, 855, 255);
  Cdat.setCaption(QStringLiteral("date"));
  Cdat.move(12120, 9240, 615, 255);
  Btnannuler.setCaption(QStringLiteral("Annuler"));
  Btnannuler.move(12840, 9240, 735, 255);
  for (Control* c : std::initializer_list<Control*>{&Lclassement, &Cepoux, &Cepouse, &Cdat, &Btnannuler}) {
    c->setFont(petite);
    c->setVisible(false);
  }
  listeclef.move(240, 8400, 2175, 315);
  listeclef.setVisible(false);
}

void Fsaisie::relie() {
  static const BindingTable<Fsaisie> liaisons = {
      BIND(Fsaisie, listecom, Click, Listecom_Click),
      BIND(Fsaisie, listeacte, Click, listeacte_Click),
      BIND(Fsaisie, btnchanger, Click, btnchanger_Click),
      BIND(Fsaisie, Btnfermer, Click, Btnfermer_Click),
      BIND(Fsaisie, dateacte, Change, dateacte_Change),
      BIND(Fsaisie, Annee, Change, Annee_Change),
      BIND(Fsaisie, jev, Change, jev_Change),
      BIND(Fsaisie, dateven, Change, dateven_Change),
      BIND(Fsaisie, Lieueven, DblClick, Lieueven_DblClick),
      BIND(Fsaisie, liblieuacte, Click, liblieuacte_Click),
      BIND(Fsaisie, liblieuacte, LostFocus, liblieuacte_LostFocus),
      BIND(Fsaisie, dateacte, DblClick, dateacte_DblClick),
      BIND(Fsaisie, dateacte, GotFocus, dateacte_GotFocus),
      BIND(Fsaisie, dateacte, LostFocus, dateacte_LostFocus),
      BIND(Fsaisie, heureacte, LostFocus, heureacte_LostFocus),
      BIND(Fsaisie, jev, LostFocus, jev_LostFocus),
      BIND(Fsaisie, cejour, LostFocus, cejour_LostFocus),
      BIND(Fsaisie, Heureven, LostFocus, Heureven_LostFocus),
      BIND(Fsaisie, Lieueven, LostFocus, Lieueven_LostFocus),
      BIND(Fsaisie, Notes, LostFocus, Notes_LostFocus),
      BIND(Fsaisie, Notes, DblClick, Notes_DblClick),
      BIND(Fsaisie, Comment, DblClick, Comment_DblClick),
      BIND(Fsaisie, Comment, KeyPress, Comment_KeyPress),
      BIND(Fsaisie, Btnvalider, Click, Btnvalider_Click),
      BIND(Fsaisie, Btnsupprimer, Click, Btnsupprimer_Click),
      BIND(Fsaisie, Psauver, Click, Psauver_Click),
      BIND(Fsaisie, Btnlect, Click, Btnlect_Click),
      BIND(Fsaisie, Pdebut, Click, Pdebut_Click),
      BIND(Fsaisie, Pfin, Click, Pfin_Click),
      BIND(Fsaisie, Pprecedent, Click, Pprecedent_Click),
      BIND(Fsaisie, Psuivant, Click, Psuivant_Click),
      BIND(Fsaisie, Paller, Click, Paller_Click),
      BIND(Fsaisie, Pterminer, Click, Pterminer_Click),
      BIND(Fsaisie, Btnmodif, Click, Btnmodif_Click),
      BIND(Fsaisie, Cepoux, Click, Cepoux_Click),
      BIND(Fsaisie, Cepouse, Click, Cepouse_Click),
      BIND(Fsaisie, Cdat, Click, Cdat_Click),
      BIND(Fsaisie, listemodif, Click, listemodif_Click),
      BIND(Fsaisie, listemodif, LostFocus, listemodif_LostFocus),
      BIND(Fsaisie, Btnannuler, Click, Btnannuler_Click),
      BIND(Fsaisie, Typeacte, KeyPress, Typeacte_KeyPress),
      BIND(Fsaisie, Typeacte, LostFocus, Typeacte_LostFocus),
      BIND(Fsaisie, Btnvoir, Click, Btnvoir_Click),
      BIND(Fsaisie, Pepoux, Click, Pepoux_Click),
      BIND(Fsaisie, Pepouse, Click, Pepouse_Click),
      BIND(Fsaisie, Pnouvne, Click, Pnouvne_Click),
      BIND(Fsaisie, Pdecede, Click, Pdecede_Click),
      BIND(Fsaisie, Ptemoins, Click, Ptemoins_Click),
      BIND(Fsaisie, Enfpere, Click, Enfpere_Click),
      BIND(Fsaisie, Enfant, Click, Enfant_Click),
      BIND(Fsaisie, Enfmere, Click, Enfmere_Click),
      BIND(Fsaisie, Enfpar, Click, Enfpar_Click),
      BIND(Fsaisie, Enfmar, Click, Enfmar_Click),
      BIND(Fsaisie, Enfautres, Click, Enfautres_Click),
      BIND(Fsaisie, Decede, Click, Decede_Click),
      BIND(Fsaisie, Dconjoint, Click, Dconjoint_Click),
      BIND(Fsaisie, Dpere, Click, Dpere_Click),
      BIND(Fsaisie, Dmere, Click, Dmere_Click),
      BIND(Fsaisie, Dautres, Click, Dautres_Click),
      BIND(Fsaisie, Eepoux, Click, Eepoux_Click),
      BIND(Fsaisie, Eperepoux, Click, Eperepoux_Click),
      BIND(Fsaisie, Emerepoux, Click, Emerepoux_Click),
      BIND(Fsaisie, Edivepoux, Click, Edivepoux_Click),
      BIND(Fsaisie, Vf, Click, Vf_Click),
      BIND(Fsaisie, Vf1, Click, Vf1_Click),
      BIND(Fsaisie, Vf2, Click, Vf2_Click),
      BIND(Fsaisie, Vf3, Click, Vf3_Click),
      BIND(Fsaisie, Vfd, Click, Vfd_Click),
      BIND(Fsaisie, Eautres, Click, Eautres_Click),
      BIND(Fsaisie, Eepouse, Click, Eepouse_Click),
      BIND(Fsaisie, Eperepouse, Click, Eperepouse_Click),
      BIND(Fsaisie, Emerepouse, Click, Emerepouse_Click),
      BIND(Fsaisie, Edivepouse, Click, Edivepouse_Click),
      BIND(Fsaisie, Vve, Click, Vve_Click),
      BIND(Fsaisie, Vve1, Click, Vve1_Click),
      BIND(Fsaisie, Vve2, Click, Vve2_Click),
      BIND(Fsaisie, Vve3, Click, Vve3_Click),
      BIND(Fsaisie, Vved, Click, Vved_Click),
      BIND(Fsaisie, Vautres, Click, Vautres_Click),
      BIND(Fsaisie, tem1, Click, tem1_Click),
      BIND(Fsaisie, Tem2, Click, Tem2_Click),
      BIND(Fsaisie, Tem3, Click, Tem3_Click),
      BIND(Fsaisie, Tem4, Click, Tem4_Click),
      BIND(Fsaisie, Tem5, Click, Tem5_Click),
      BIND(Fsaisie, Tem6, Click, Tem6_Click),
      BIND(Fsaisie, Tem7, Click, Tem7_Click),
      BIND(Fsaisie, Tem8, Click, Tem8_Click),
      BIND(Fsaisie, Tem9, Click, Tem9_Click),
      BIND(Fsaisie, Tem10, Click, Tem10_Click),
      BIND(Fsaisie, Tem11, Click, Tem11_Click),
      BIND(Fsaisie, Tem12, Click, Tem12_Click),
      BIND(Fsaisie, Tem13, Click, Tem13_Click),
      BIND(Fsaisie, Tem14, Click, Tem14_Click),
      BIND(Fsaisie, Tem15, Click, Tem15_Click),
      BIND(Fsaisie, Tem16, Click, Tem16_Click),
      BIND(Fsaisie, Tem17, Click, Tem17_Click),
      BIND(Fsaisie, Tem18, Click, Tem18_Click),
      BIND(Fsaisie, Tem19, Click, Tem19_Click),
      BIND(Fsaisie, Tem20, Click, Tem20_Click),
      BIND(Fsaisie, Temautre1, Click, Temautre1_Click),
      BIND(Fsaisie, Temautre2, Click, Temautre2_Click),
      BIND(Fsaisie, Tautre1, Click, Tautre1_Click),
      BIND(Fsaisie, Tautre2, Click, Tautre2_Click),
      BIND(Fsaisie, Tautre3, Click, Tautre3_Click),
      BIND(Fsaisie, Temde, Click, Temde_Click),
      BIND(Fsaisie, Vtem, Click, Vtem_Click),
      BIND(Fsaisie, listemoins, Click, listemoins_Click),
      BIND(Fsaisie, listemoins, LostFocus, listemoins_LostFocus),
      BIND(Fsaisie, nom, Change, Nom_Change),
      BIND(Fsaisie, nom, KeyPress, Nom_KeyPress),
      BIND(Fsaisie, nom, LostFocus, Nom_LostFocus),
      BIND(Fsaisie, Prenom, Change, Prenom_Change),
      BIND(Fsaisie, Prenom, KeyPress, Prenom_KeyPress),
      BIND(Fsaisie, Prenom, LostFocus, Prenom_LostFocus),
      BIND(Fsaisie, prenom1, Change, Prenom1_Change),
      BIND(Fsaisie, prenom1, KeyPress, Prenom1_KeyPress),
      BIND(Fsaisie, prenom1, LostFocus, Prenom1_LostFocus),
      BIND(Fsaisie, prenom2, Change, Prenom2_Change),
      BIND(Fsaisie, prenom2, KeyPress, Prenom2_KeyPress),
      BIND(Fsaisie, prenom2, LostFocus, Prenom2_LostFocus),
      BIND(Fsaisie, qualite, KeyPress, Qualite_KeyPress),
      BIND(Fsaisie, surnom, Change, Surnom_Change),
      BIND(Fsaisie, surnom, KeyPress, Surnom_KeyPress),
      BIND(Fsaisie, sexe, Change, Sexe_Change),
      BIND(Fsaisie, sexe, KeyPress, Sexe_KeyPress),
      BIND(Fsaisie, majeur, Change, Majeur_Change),
      BIND(Fsaisie, majeur, KeyPress, Majeur_KeyPress),
      BIND(Fsaisie, defunt, Change, Defunt_Change),
      BIND(Fsaisie, defunt, KeyPress, Defunt_KeyPress),
      BIND(Fsaisie, Signature, Change, Signature_Change),
      BIND(Fsaisie, Signature, KeyPress, Signature_KeyPress),
      BIND(Fsaisie, veuvage, Change, veuvage_Change),
      BIND(Fsaisie, veuvage, KeyPress, veuvage_KeyPress),
      BIND(Fsaisie, age, KeyPress, Age_KeyPress),
      BIND(Fsaisie, nais, Change, nais_Change),
      BIND(Fsaisie, deces, Change, deces_Change),
      BIND(Fsaisie, metier, Change, metier_Change),
      BIND(Fsaisie, metier, Click, metier_Click),
      BIND(Fsaisie, metier, KeyPress, metier_KeyPress),
      BIND(Fsaisie, metier, LostFocus, metier_LostFocus),
      BIND(Fsaisie, parente, Change, parente_Change),
      BIND(Fsaisie, parente, Click, parente_Click),
      BIND(Fsaisie, parente, KeyPress, parente_KeyPress),
      BIND(Fsaisie, parente, LostFocus, parente_LostFocus),
      BIND(Fsaisie, depdom, Click, depdom_Click),
      BIND(Fsaisie, Comdom, Click, Comdom_Click),
      BIND(Fsaisie, Lieudom, Change, Lieudom_Change),
      BIND(Fsaisie, Lieudom, Click, Lieudom_Click),
      BIND(Fsaisie, Lieudom, LostFocus, Lieudom_LostFocus),
      BIND(Fsaisie, Lieudom, KeyPress, Lieudom_KeyPress),
      BIND(Fsaisie, libredom, Change, Libredom_Change),
      BIND(Fsaisie, libredom, KeyPress, Libredom_KeyPress),
      BIND(Fsaisie, depnais, Click, depnais_Click),
      BIND(Fsaisie, Comnais, Click, Comnais_Click),
      BIND(Fsaisie, Lieunais, Change, Lieunais_Change),
      BIND(Fsaisie, Lieunais, Click, Lieunais_Click),
      BIND(Fsaisie, Lieunais, LostFocus, Lieunais_LostFocus),
      BIND(Fsaisie, Lieunais, KeyPress, Lieunais_KeyPress),
      BIND(Fsaisie, librenais, Change, Librenais_Change),
      BIND(Fsaisie, librenais, KeyPress, Librenais_KeyPress),
      BIND(Fsaisie, depdcd, Click, depdcd_Click),
      BIND(Fsaisie, Comdcd, Click, Comdcd_Click),
      BIND(Fsaisie, Lieudcd, Change, Lieudcd_Change),
      BIND(Fsaisie, Lieudcd, Click, Lieudcd_Click),
      BIND(Fsaisie, Lieudcd, LostFocus, Lieudcd_LostFocus),
      BIND(Fsaisie, Lieudcd, KeyPress, Lieudcd_KeyPress),
      BIND(Fsaisie, libredcd, Change, libredcd_Change),
      BIND(Fsaisie, libredcd, KeyPress, libredcd_KeyPress),
      BIND(Fsaisie, depori, Click, depori_Click),
      BIND(Fsaisie, Comori, Click, Comori_Click),
      BIND(Fsaisie, Lieuori, Change, Lieuori_Change),
      BIND(Fsaisie, Lieuori, Click, Lieuori_Click),
      BIND(Fsaisie, Lieuori, LostFocus, Lieuori_LostFocus),
      BIND(Fsaisie, Lieuori, KeyPress, Lieuori_KeyPress),
      BIND(Fsaisie, libreori, Change, libreori_Change),
      BIND(Fsaisie, libreori, KeyPress, libreori_KeyPress),
      BIND(Fsaisie, comindiv, Change, Comindiv_Change),
      BIND(Fsaisie, comindiv, KeyPress, Comindiv_KeyPress),
      BIND(Fsaisie, listexte, Change, listexte_Change),
      BIND(Fsaisie, listexte, Click, listexte_Click),
  };
  bind(liaisons);
}

void Fsaisie::conception_individu() {
  const Font police_bouton{QStringLiteral("Times New Roman"), 8.25, true, true};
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
  CommandButton* temoins[20] = {&tem1,  &Tem2,  &Tem3,  &Tem4,  &Tem5,  &Tem6,  &Tem7,  &Tem8,  &Tem9,  &Tem10,
                                &Tem11, &Tem12, &Tem13, &Tem14, &Tem15, &Tem16, &Tem17, &Tem18, &Tem19, &Tem20};
  for (int k = 1; k <= 20; ++k) {
    const int rang = k <= 7 ? k - 1 : (k <= 13 ? k - 8 : k - 14);
    bouton(*temoins[k - 1], "", 240 + 360 * rang);
    temoins[k - 1]->setCaption(QStringLiteral("Témoin ") + QString::number(k));
  }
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

  for (TextBox* t : {&codetypeindiv, &codemetier, &codeparente, &codecomdom, &codecomnais, &codecomdcd, &codecomori,
                     &codelieudom, &codelieunais, &codelieudcd, &codelieuori}) {
    t->setVisible(false);
    t->setTabStop(false);
  }
}
