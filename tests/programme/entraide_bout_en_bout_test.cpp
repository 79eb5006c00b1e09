// A marriage typed in the registers of one commune for an event held in another, deposited in the
// département's mutual-help base, then, once the local base holds the other commune, taken back
// into it and read again in the entry window: every step through the windows, as an
// administrator does it.
#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "plateforme/texte/litteral.h"
#include "programme/enregistrement.h"
#include "saisie/acte_banc.h"

namespace {

struct Administrateur : BancSaisie {
  Administrateur() {
    // The département's general base holds the other commune; its mutual-help base is empty.
    copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    copie_modele(QStringLiteral("bdd/87000.mdb"));
    auto generale = ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
    acte_stocke(*generale, QStringLiteral("87085 B17810001"), QStringLiteral("03/02/1781"), {{3, "Louis"}});
    generale->close();
    programme::enregistre_fenetres(app, m);
    app.action([this] { app.form<Fprinc>().Show(); });
  }
  Fentraide& entraide() {
    menu().Btnentraide.userClick();
    return app.form<Fentraide>();
  }
  // The index of the first line that begins with `debut`, or -1.
  static int ligne(const ListControl& l, const QString& debut) {
    for (int i = 0; i < l.listCount(); ++i)
      if (l.list(i).startsWith(debut)) return i;
    return -1;
  }
};

}  // namespace

TEST(EntraideBoutEnBout, ActeDeposePuisRepris) {
  Administrateur b;
  // The administrator chooses the Haute-Vienne: the empty local base is made afresh.
  b.menu().C87.userClick();
  ASSERT_TRUE(b.m.base_generale);

  // A marriage of the registers of Aixe, celebrated in Limoges.
  b.menu().Btnsaisie.userClick();
  Fsaisie& g = b.f();
  b.commune(kAixe);
  b.type(QStringLiteral("Mariage"));
  b.date(QStringLiteral("14051780"));
  g.entete().Lieueven.userDblClick();
  ASSERT_TRUE(g.entete().liblieuacte.visible());
  g.entete().liblieuacte.userChoose(BancSaisie::item(g.entete().liblieuacte, QStringLiteral("  ") + kLimoges));
  EXPECT_EQ(g.entete().Lieueven.text(), kLimoges);
  EXPECT_FALSE(g.entete().liblieuacte.visible());
  b.m.assistance_saisie = QStringLiteral("N");
  g.individu().Pepoux.userClick();
  b.tape(g.individu().Prenom, QStringLiteral("Pierre"));
  g.individu().nom.userFocus();
  g.individu().nom.setText(QStringLiteral("de la Tour"));
  g.individu().Eautres.userClick();
  g.individu().Pepouse.userClick();
  b.tape(g.individu().Prenom, QStringLiteral("Anne"));
  g.individu().nom.userFocus();
  g.individu().nom.setText(QStringLiteral("Dupuy"));
  g.individu().Vautres.userClick();
  const QString texte_aixe = g.libacte.text();
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
  g.Btnvalider.userClick();
  g.Btnfermer.userClick();
  b.dialogues.verifie_tout_montre();
  ASSERT_EQ(b.champ("SELECT clef FROM actes"), QStringLiteral("87001 M17800001"));
  EXPECT_EQ(b.champ("SELECT lieueven FROM actes"), kLimoges);
  // Composed in Aixe, the text names where the marriage was held.
  EXPECT_EQ(texte_aixe, S("        Aixe-sur-Vienne le Dimanche 14 Mai 1780,\r\nMariage à Limoges de Pierre DE LA "
                          "TOUR\r\navec Anne DUPUY"));

  // Deposited from the window of Aixe: it leaves the local list and, held for Limoges, does not
  // show in Aixe's mutual-help list either.
  {
    Fentraide& f = b.entraide();
    EXPECT_EQ(f.codecommune.text(), kAixe);
    f.btnchercher.userClick();
    ASSERT_EQ(f.nbaeco.text(), QStringLiteral("1"));
    EXPECT_EQ(f.Listencours.list(0), QStringLiteral("M17800001---14/05/1780 Pierre DE LA TOUR--Anne DUPUY"));
    f.Listencours.userChoose(0);
    ASSERT_TRUE(f.btnbcbe.visible());
    f.btnbcbe.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(f.nbaeco.text(), QStringLiteral("0"));
    EXPECT_EQ(f.nbaent.text(), QStringLiteral("0"));
    EXPECT_FALSE(f.btnbcbe.visible());
    f.Btnfermer.userClick();
  }
  EXPECT_EQ(b.compte("actes"), 0);
  EXPECT_EQ(b.compte("individus"), 0);
  {
    auto entraide = b.ouvre(QStringLiteral("bdd/87000.mdb"));
    EXPECT_EQ(
        entraide->scalar(QStringLiteral("SELECT clef FROM actes WHERE lieueven = ?"), {Value(kLimoges)}).toString(),
        QStringLiteral("87000 M17800001"));
    EXPECT_EQ(
        entraide->scalar(QStringLiteral("SELECT Count(*) FROM individus WHERE codacte = '87000 M17800001'")).toLong(),
        2);
  }

  // The local base now takes Limoges from the general base.
  {
    b.menu().Btnlecture.userClick();
    Fmanip& f = b.app.form<Fmanip>();
    ASSERT_TRUE(f.Listecom.visible());
    const int i = BancSaisie::item(f.Listecom, kLimoges);
    ASSERT_GE(i, 0);
    f.Listecom.userChoose(i);
    f.Btnextraire.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(b.compte("actes"), 1);
    f.Btnfermer.userClick();
  }

  // Taken back from the window of Limoges.
  {
    Fentraide& f = b.entraide();
    EXPECT_EQ(f.codecommune.text(), kLimoges);
    f.btnchercher.userClick();
    ASSERT_EQ(f.nbaent.text(), QStringLiteral("1"));
    EXPECT_EQ(f.nbaeco.text(), QStringLiteral("1"));
    f.Listentraide.userChoose(0);
    ASSERT_TRUE(f.btnbebc.visible());
    f.btnbebc.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(f.nbaent.text(), QStringLiteral("0"));
    ASSERT_EQ(f.nbaeco.text(), QStringLiteral("2"));
    EXPECT_EQ(
        Administrateur::ligne(f.Listencours, QStringLiteral("M17800001---14/05/1780 Pierre DE LA TOUR--Anne DUPUY")),
        1);
    f.Btnfermer.userClick();
  }
  {
    auto entraide = b.ouvre(QStringLiteral("bdd/87000.mdb"));
    EXPECT_EQ(entraide->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(), 0);
    EXPECT_EQ(entraide->scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong(), 0);
  }
  EXPECT_EQ(b.champ("SELECT comacte FROM actes WHERE clef = '87085 M17800001'"), kLimoges);
  EXPECT_EQ(b.champ("SELECT lieueven FROM actes WHERE clef = '87085 M17800001'"), kLimoges);
  EXPECT_EQ(b.compte("individus", "codacte = '87085 M17800001'"), 2);

  // Read in the entry window: an act of Limoges now, its commune heading the text.
  b.menu().Btnsaisie.userClick();
  Fsaisie& h = b.f();
  EXPECT_EQ(h.entete().codeCom.text(), kLimoges);
  b.type(QStringLiteral("Mariage"));
  h.entete().Btnlect.userClick();
  h.Pdebut.userClick();
  EXPECT_EQ(h.entete().dateacte.text(), QStringLiteral("14/05/1780"));
  EXPECT_EQ(h.libacte.text(),
            S("        Limoges le Dimanche 14 Mai 1780,\r\nMariage de Pierre DE LA TOUR\r\navec Anne DUPUY"));
  b.dialogues.verifie_tout_montre();
}
