// The design of the entry window's own controls (its parts design theirs), and the binding of its handlers.
#include "saisie/conception_saisie.h"
#include "saisie/fsaisie.h"

using saisie::conception::gris;
using saisie::conception::police;

// Lays out the window's own controls by absolute position. The left edge is 120 and the right edge
// 13575: libacte gives 120 + 13455 and Btnfermer 12840 + 735, so a change to one width has to be
// carried to the other rows.
void Fsaisie::conception() {
  setCaption(QStringLiteral("Saisie des actes"));
  controlBox = false;
  setBackColor(gris);
  setWidth(13710);
  setHeight(9630);
  // premier_controle_ is taken while the members are initialised, after both parts and before
  // Label6, so this range starts at Label6 and leaves the parts' fonts alone. Moving its
  // declaration would change which controls get this font.
  for (std::size_t i = premier_controle_; i < controls().size(); ++i) controls()[i]->setFont(police(9.75));

  Label6.setCaption(QStringLiteral("Texte de l'acte"));
  Label6.move(120, 6120, 1935, 255);
  libacte.move(120, 6360, 13455, 2415);
  libacte.setMultiLine(true);
  libacte.setScrollBars(true);
  // Locked because the text is composed by the program and arrives through ecrit_libelle; the user
  // can read and scroll it but not type in it.
  libacte.setLocked(true);
  libacte.setBackColor(0x00C0FFFF);

  btnchanger.setCaption(QStringLiteral("Changer de type d'acte"));
  btnchanger.move(120, 8880, 1935, 255);
  btnchanger.setToolTipText(QStringLiteral(
      "Permet lorsque l'acte en cours est sauvegardé, de changer de type d'acte ou de commune de relevés"));
  int x = 2160;
  // Six buttons 915 wide at a step of 960, which leaves gaps of 45. The last starts at 6960 and
  // ends at 7875, just short of Btnmodif at 7938, so a seventh would not fit. They start hidden.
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
  // The sort starts on the groom: Cepoux is the only one of the three boxes ticked here.
  Cepoux.setValue(1);
  Cepouse.setCaption(QStringLiteral("épouse"));
  Cepouse.move(11160, 9240, 855, 255);
  Cdat.setCaption(QStringLiteral("date"));
  Cdat.move(12120, 9240, 615, 255);
  Btnannuler.setCaption(QStringLiteral("Annuler"));
  Btnannuler.move(12840, 9240, 735, 255);
  // The sort controls start hidden as a group. This font replaces the 9.75 one set by the loop at
  // the top, so these lines must come after that loop.
  for (Control* c : std::initializer_list<Control*>{&Lclassement, &Cepoux, &Cepouse, &Cdat, &Btnannuler}) {
    c->setFont(petite);
    c->setVisible(false);
  }
  listeclef.move(240, 8400, 2175, 315);
  listeclef.setVisible(false);
}

void Fsaisie::relie() {
  // The table is static, hence built once and shared by all windows of this class; bind then
  // attaches it to this instance. A new handler of the window's own needs its row here.
  static const BindingTable<Fsaisie> liaisons = {
      BIND(Fsaisie, btnchanger, Click, btnchanger_Click), BIND(Fsaisie, Btnfermer, Click, Btnfermer_Click),
      BIND(Fsaisie, Btnvalider, Click, Btnvalider_Click), BIND(Fsaisie, Btnsupprimer, Click, Btnsupprimer_Click),
      BIND(Fsaisie, Pdebut, Click, Pdebut_Click),         BIND(Fsaisie, Pfin, Click, Pfin_Click),
      BIND(Fsaisie, Pprecedent, Click, Pprecedent_Click), BIND(Fsaisie, Psuivant, Click, Psuivant_Click),
      BIND(Fsaisie, Paller, Click, Paller_Click),         BIND(Fsaisie, Pterminer, Click, Pterminer_Click),
      BIND(Fsaisie, Btnmodif, Click, Btnmodif_Click),     BIND(Fsaisie, Cepoux, Click, Cepoux_Click),
      BIND(Fsaisie, Cepouse, Click, Cepouse_Click),       BIND(Fsaisie, Cdat, Click, Cdat_Click),
      BIND(Fsaisie, listemodif, Click, listemodif_Click), BIND(Fsaisie, listemodif, LostFocus, listemodif_LostFocus),
      BIND(Fsaisie, Btnannuler, Click, Btnannuler_Click), BIND(Fsaisie, Btnvoir, Click, Btnvoir_Click),
  };
  bind(liaisons);
}
