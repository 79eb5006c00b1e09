// The correction window opened from the main menu on a commune of the Haute-Vienne, drawn
// offscreen to be looked at.
#include <gtest/gtest.h>

#include "controles/lanceurs.h"
#include "corrections/enregistrement.h"
#include "corrections/fcorrect.h"
#include "demarrage/banc.h"
#include "ecran/ecran.h"
#include "revision/enregistrement.h"
#include "saisie/enregistrement.h"

namespace {

TEST(RenduFcorrect, OuverteDepuisLeMenu) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  actes_locaux(b, {"87085 B17890001", "87085 S17900001"});
  ecran::Ecran e;
  e.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  // The windows of all four modules are registered before the start, so that the menu's button can
  // open the correction window by itself.
  saisie::enregistre_fenetres(b.app, b.m);
  controles::enregistre_fenetres(b.app, b.m);
  revision::enregistre_fenetres(b.app, b.m);
  corrections::enregistre_fenetres(b.app, b.m);
  b.demarre();
  // The departement's box must be ticked before the click; otherwise the rest would be looking at
  // another state of the menu.
  ASSERT_EQ(b.menu().C87.value(), 1);
  b.menu().Btnmajbase.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fcorrect>());
  Fcorrect& f = b.app.form<Fcorrect>();
  // Gives the label a text, so that it shows in the picture.
  f.affcom.setText(QStringLiteral("Cliquez sur un bouton pour revoir un champ de toute la base."));
  e.rafraichit();
  ASSERT_TRUE(e.montrePrincipale(1100, 780));
  ASSERT_NE(e.fenetre(&f), nullptr);
  EXPECT_TRUE(e.clientEntier(&f));
  for (const Control* c : std::initializer_list<const Control*>{&f.Ltitre, &f.Btnqualite, &f.Btnotaire,
                                                                &f.Btnmajuscules, &f.Btnexchte, &f.Btnfermer})
    EXPECT_TRUE(e.estVisible(c)) << c->name().toStdString();
  // Every button of both frames is drawn whole and clicked where it shows.
  for (const Control* c : f.controls()) {
    if (c->kind() != ControlKind::CommandButton) continue;
    // Asks which control lies under the centre of the button. A button covered by another control,
    // or cut off there, would give a different answer, which a visibility check alone would not
    // show.
    EXPECT_EQ(e.controleA(&f, e.place(c).center()), c) << c->name().toStdString();
  }
  EXPECT_GT(e.photographie(&f, QStringLiteral(LORVANE_BUILD "/corrections/fcorrect.png")), 500);
  // The forms are unloaded and collected while the screen still exists.
  for (Form* fo : b.app.forms()) fo->Unload();
  b.app.collect();
  e.cachePrincipale();
}

}  // namespace
