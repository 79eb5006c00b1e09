#include "saisie/fsaisie.h"

#include <algorithm>
#include <array>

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

namespace {

const Color gris = 0x00E0E0E0;

Font police(double taille, bool gras = true, bool italique = false) {
  Font f;
  f.name = QStringLiteral("Times New Roman");
  f.size = taille;
  f.bold = gras;
  f.italic = italique;
  return f;
}

}  // namespace

Fsaisie::Fsaisie(Application& app, ModulePartage& m)
    : Form(app, QStringLiteral("Fsaisie")),
      listes_(m),
      m_(m),
      s_(m.etat<EtatSaisie>()),
      acte_(saisie::SourcesSaisie::du_module(m)) {
  conception();
  conception_individu();
  relie();
}

Fsaisie::~Fsaisie() = default;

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

// Leaving a header field, or a double click on the notes and the comment, saves the act into the
// working tables.
void Fsaisie::heureacte_LostFocus() { sauve_acte_transit(); }
void Fsaisie::jev_LostFocus() { sauve_acte_transit(); }
void Fsaisie::cejour_LostFocus() { sauve_acte_transit(); }
void Fsaisie::Heureven_LostFocus() { sauve_acte_transit(); }
void Fsaisie::Lieueven_LostFocus() { sauve_acte_transit(); }
void Fsaisie::Notes_LostFocus() { sauve_acte_transit(); }
void Fsaisie::Notes_DblClick() { sauve_acte_transit(); }
void Fsaisie::Comment_DblClick() { sauve_acte_transit(); }

// ---------------------------------------------------------------------------------------------
// Opening, commune and type, title, closing.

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
    const QString code = Trim(Left(clef, 6));
    for (int i = 0; i < listecom.listCount(); ++i)
      if (listecom.list(i).endsWith(QStringLiteral("  ") + code)) listecom.setText(listecom.list(i));
    Listecom_Click();
    QString type = Mid(clef, 7, 1);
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
    if (!Typeacte.text().isEmpty()) {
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
    if (!codeCom.text().isEmpty()) {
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

void Fsaisie::affiche_titre_saisie() {
  const QString& c = acte_.nom_commune();
  const QString liaison =
      !c.isEmpty() && QStringLiteral("AEUIYOH").contains(c.at(0)) ? QStringLiteral(" d'") : QStringLiteral(" de ");
  const QString titre = QStringLiteral("Relevés des ") + acte_.libelle_type() + liaison + c;
  auto it = actes_par_type_.find(Typeacte.text());
  if (it == actes_par_type_.end())
    it = actes_par_type_
             .emplace(Typeacte.text(), m_.base_en_cours
                                           ->scalar(QStringLiteral("SELECT Count(clef) FROM actes WHERE typeacte = ?"),
                                                    {Value(Typeacte.text())})
                                           .toLong())
             .first;
  const qint64 nb = it->second;
  Ltitre.setCaption(nb > 0 ? titre + QStringLiteral(" ") + QString::number(nb) + QStringLiteral(" (actes)")
                           : titre + QStringLiteral(" (aucun acte)"));
  Ltitre.setVisible(true);
}

void Fsaisie::btnchanger_Click() {
  // An act in the working tables is the user's to store: nothing is stored behind their back,
  // and typing another act would overwrite it.
  if (m_.acte_en_cours()) {
    app().MsgBox(
        QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir faire autre chose!!!"),
        vbInformation);
    return;
  }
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
      m_.table_technique->setField(QStringLiteral("libelle"), Value(Typeacte.text()));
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

void Fsaisie::dateacte_Change() {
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
  lit_controles();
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
  btnchanger.setVisible(false);
  Btnmodif.setVisible(false);
}

void Fsaisie::Annee_Change() {
  const bool ligne = m_.compte_enregistrements(m_.table_transactes) > 0;
  std::optional<QString> clef_travail;
  if (ligne) clef_travail = m_.table_transactes->text(QStringLiteral("clef"));
  lit_controles();
  const saisie::ActeEnSaisie::NumeroAnnee n = acte_.numero_pour_annee(clef_travail);
  if (n.cle_retiree) actes_par_type_.clear();
  montre_numero(n.numero);
}

void Fsaisie::jev_Change() {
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

void Fsaisie::dateven_Change() {
  const QString t = dateven.text();
  if (Len(t) != 10) return;
  // Each slash put back writes the date again, and the rule runs on it.
  if (const QString corrigee = saisie::ActeEnSaisie::barres_evenement(t); corrigee != t) {
    dateven.setText(corrigee);
    return;
  }
  if (!dates::date_valide(t)) jev.setText(QStringLiteral("999999"));
}

void Fsaisie::Lieueven_DblClick() { liblieuacte.setVisible(true); }

void Fsaisie::liblieuacte_Click() {
  auto rs = m_.base_en_cours->openTable(QStringLiteral("commune"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    if (rs->text(QStringLiteral("libelle")) + QStringLiteral("  ") + rs->text(QStringLiteral("code")) ==
        liblieuacte.text()) {
      Lieueven.setText(rs->text(QStringLiteral("code")));
      liblieuacte.setVisible(false);
    }
}

void Fsaisie::liblieuacte_LostFocus() { liblieuacte.setVisible(false); }

void Fsaisie::dateacte_DblClick() {
  dateacte.setLocked(false);
  acte_.libere_date(dateacte.text());
  dateacte.setText(QString());
}

void Fsaisie::dateacte_GotFocus() {
  listemodif.setVisible(false);
  dateacte.setLocked(!libacte.text().isEmpty());
}

void Fsaisie::dateacte_LostFocus() {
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

void Fsaisie::Comment_KeyPress(int& keyAscii) {
  if (keyAscii != 13) return;
  if (s_.montre_zoom) s_.montre_zoom(Zoom::Acte, Trim(Comment.text()));
}

void Fsaisie::efface_acte() {
  Annee.setText(QString());
  dateacte.setText(QString());
  heureacte.setText(QString());
  jev.setText(QStringLiteral("0"));
  cejour.setVisible(false);
  cejour.setValue(1);
  for (TextBox* t : {&dateven, &Heureven, &Lieueven, &Notaire, &Notes, &Comment, &Numero, &libacte, &Nphoto})
    t->setText(QString());
}

// ---------------------------------------------------------------------------------------------
// Key and number.

void Fsaisie::construction_cle_acte() {
  lit_controles();
  acte_.fixe_cle();
}

bool Fsaisie::montre_numero(int n) {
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
// Working copy.

void Fsaisie::lit_controles() {
  saisie::ActeTravail a;
  a.comacte = codeCom.text();
  a.typeacte = Typeacte.text();
  a.annee = Annee.text();
  a.numero = Numero.text();
  a.dateacte = dateacte.text();
  a.heureacte = heureacte.text();
  a.jev = jev.text();
  a.cejour = cejour.value() == 1;
  a.dateven = dateven.text();
  a.heureven = Heureven.text();
  a.lieueven = Lieueven.text();
  a.notaire = Notaire.text();
  a.notes = Notes.text();
  a.comment = Comment.text();
  a.photo = Nphoto.text();
  if (!Fraindiv.visible()) {
    acte_.lit(a, std::nullopt);
    return;
  }
  saisie::PersonneTravail p = personne_.lit();
  p.role = codetypeindiv.text();
  acte_.lit(a, p);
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
  if (m_.acte_en_cours()) {
    app().MsgBox(
        QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir faire autre chose!!!"),
        vbInformation);
    return false;
  }
  // An act deleted or moved since its key was listed is said gone, never shown empty.
  if (m_.base_en_cours->scalar(QStringLiteral("SELECT clef FROM actes WHERE clef = ?"), {Value(clef)}).isNull()) {
    app().MsgBox(QStringLiteral("L'acte ") + clef +
                     QStringLiteral(" n'est plus dans la base : un autre programme ou une autre fenêtre l'a supprimé "
                                    "ou déplacé depuis qu'il a été listé."),
                 vbInformation);
    return false;
  }
  acte_.copie().charge(clef);
  m_.compte_enregistrements(m_.table_transactes);
  // A load never carries the re-dating of the act shown before.
  acte_.oublie_date();
  restaure_acte_transit();
  clef_chargee_ = clef;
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
    m_.table_transactes->moveFirst();
    const QString type = m_.table_transactes->text(QStringLiteral("typeacte"));
    // The stored act shown, gone since it was loaded: said so, and stored again only when the user wants it.
    if (const QString clef = m_.table_transactes->text(QStringLiteral("clef"));
        !clef_chargee_.isEmpty() && clef == clef_chargee_ &&
        m_.base_en_cours->scalar(QStringLiteral("SELECT clef FROM actes WHERE clef = ?"), {Value(clef)}).isNull() &&
        app().MsgBox(QStringLiteral("L'acte ") + clef +
                         QStringLiteral(" n'est plus dans la base : un autre programme ou une autre fenêtre l'a "
                                        "supprimé ou déplacé depuis qu'il est affiché. Voulez-vous le ranger quand "
                                        "même ?"),
                     vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
      return false;
    clef_chargee_.clear();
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
  if (codeCom.text().isEmpty()) {
    app().MsgBox(
        QStringLiteral("vous ne pouvez supprimer des actes que sur une commune identifiée!! Choisissez une commune!!"),
        vbInformation);
    return;
  }
  if (Typeacte.text().isEmpty()) {
    app().MsgBox(QStringLiteral("vous ne pouvez supprimer des actes d'un type identifié!! Choisissez un type d'acte!!"),
                 vbInformation);
    return;
  }
  if (app().MsgBox(m_.mess_confirme_suppression, vbYesNo | vbDefaultButton2) == vbYes) {
    // Nothing in the working tables: no key, nothing is deleted.
    if (!acte_.supprime()) return;
    clef_chargee_.clear();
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

void Fsaisie::ouvre_defilement() { s_.type_defilement = Typeacte.text(); }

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
  if (!saisie::DefilementActes(*m_.base_en_cours, *s_.type_defilement).premier()) {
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
  if (!choisit_acte_defilement(0) || !s_.type_defilement) {
    bouton.setEnabled(true);
    return;
  }
  saisie::DefilementActes d(*m_.base_en_cours, *s_.type_defilement);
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
  if (!choisit_acte_defilement(sens) || !s_.type_defilement) {
    bouton.setEnabled(true);
    return;
  }
  std::optional<saisie::DefilementActes::Acte> acte;
  if (!acte_.clef_acte().isEmpty())
    acte = saisie::DefilementActes(*m_.base_en_cours, *s_.type_defilement).voisin(acte_.clef_acte(), sens);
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
  if (codeCom.text().isEmpty()) {
    app().MsgBox(
        QStringLiteral("vous ne pouvez rechercher des actes que sur une commune identifiée!! Choisissez une commune!!"),
        vbInformation);
    return false;
  }
  if (Typeacte.text().isEmpty()) {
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
  const QString type = Typeacte.text();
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
  if (keyAscii != 2 || codeCom.text().isEmpty() || Numero.text().isEmpty() || Annee.text().isEmpty() ||
      Typeacte.text().isEmpty()) {
    app().MsgBox(QStringLiteral("Pour modifier un acte, il faut un acte ne croyez vous pas!!!"), vbInformation);
    return;
  }
  Typeacte.setLocked(false);
  const QString actuel = Typeacte.text();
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
  m_.table_transactes->moveFirst();
  const QString clef = m_.table_transactes->eof() ? QString() : m_.table_transactes->text(QStringLiteral("clef"));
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
