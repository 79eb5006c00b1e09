// The four place quartets of a person: département, commune, place, free text.
#include "individu_banc.h"
#include "saisie/listes_individu.h"

namespace {

struct Temoin {
  BancIndividu b;
  Fsaisie* f = nullptr;
  explicit Temoin(const QString& date = QStringLiteral("12051780")) {
    f = &b.saisie();
    b.nouvel_acte(kSouterraine, QStringLiteral("Mariage"), date);
    f->individu().Ptemoins.userClick();
  }
};

TEST(IndividuLieux, ListesEnCascade) {
  Temoin t;
  Fsaisie& f = *t.f;
  // Every quartet starts on the act's commune, no place.
  for (const auto& l : f.individu().personne().c.lieux) {
    EXPECT_EQ(l.dep.text(), QStringLiteral("23"));
    EXPECT_EQ(l.com.text(), QStringLiteral("La Souterraine"));
    EXPECT_EQ(l.codecom.text(), kSouterraine);
    EXPECT_EQ(l.codelieu.text(), QStringLiteral("0"));
    EXPECT_EQ(l.lieu.text(), QString());
    EXPECT_GE(BancIndividu::item(l.lieu, QStringLiteral("Bridiers")), 0);
    EXPECT_EQ(BancIndividu::item(l.lieu, QStringLiteral("libre")), -1);
  }
  EXPECT_EQ(BancIndividu::item(f.individu().depdom, QStringLiteral("23")) >= 0, true);
  // Another département: its communes, the commune code kept until a commune is chosen.
  t.b.choisit(f.individu().depnais, QStringLiteral("87"));
  EXPECT_EQ(f.individu().Comnais.text(), QString());
  EXPECT_GE(BancIndividu::item(f.individu().Comnais, QStringLiteral("Limoges")), 0);
  EXPECT_EQ(f.individu().codecomnais.text(), kSouterraine);
  t.b.choisit(f.individu().Comnais, QStringLiteral("Limoges"));
  EXPECT_EQ(f.individu().codecomnais.text(), kLimoges);
  EXPECT_EQ(f.individu().codelieunais.text(), QStringLiteral("0"));
  EXPECT_EQ(f.individu().Lieunais.listCount(), 6);
  // A place chosen empties the free text and takes its code; leaving changes nothing.
  t.b.tape(f.individu().librenais, QStringLiteral("au pont"));
  t.b.choisit(f.individu().Lieunais, QStringLiteral("Le Palais"));
  EXPECT_EQ(f.individu().librenais.text(), QString());
  EXPECT_EQ(f.individu().codelieunais.text(), QStringLiteral("21"));
  f.individu().librenais.userFocus();
  EXPECT_EQ(f.individu().codelieunais.text(), QStringLiteral("21"));
  // Typing in the free text empties the place at its first non-blank character.
  t.b.tape(f.individu().librenais, QStringLiteral(" "));
  EXPECT_EQ(f.individu().Lieunais.text(), QStringLiteral("Le Palais"));
  t.b.tape(f.individu().librenais, QStringLiteral("s"));
  EXPECT_EQ(f.individu().Lieunais.text(), QString());
  EXPECT_EQ(f.individu().codelieunais.text(), QStringLiteral("0"));
  // The exact label typed and left: the code without a message.
  t.b.tape(f.individu().Lieudom, QStringLiteral("Bridiers"));
  f.individu().libredom.userFocus();
  EXPECT_EQ(f.individu().codelieudom.text(), QStringLiteral("5"));
  // Leaving an empty place: code 0, the free text alone.
  f.individu().Lieudom.setText(QString());
  t.b.tape(f.individu().libredom, QStringLiteral("x"));
  f.individu().Lieudom.userFocus();
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().codelieudom.text(), QStringLiteral("0"));
  EXPECT_EQ(f.individu().libredom.text(), QStringLiteral("tous "));
  // After every search the recordset is back on its primary key.
  EXPECT_EQ(t.b.m.table_lieux->index().toLower(), QStringLiteral("primarykey"));
}

TEST(IndividuLieux, NouveauLieuEnPhrase) {
  Temoin t;
  Fsaisie& f = *t.f;
  // In the act's own commune: "aux" and the place only.
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu. Etes vous certain"));
  t.b.tape(f.individu().Lieudom, QStringLiteral("les Vergnes"));
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().libredom.text(), QStringLiteral("aux Vergnes"));
  EXPECT_EQ(f.individu().Lieudom.text(), QString());
  EXPECT_EQ(f.individu().codelieudom.text(), QStringLiteral("0"));
  // Another commune of another département, before 22/09/1792: parish and département.
  t.b.choisit(f.individu().depori, QStringLiteral("87"));
  t.b.choisit(f.individu().Comori, QStringLiteral("Limoges"));
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  t.b.tape(f.individu().Lieuori, QStringLiteral("le Mas d'Aubigné"));
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().libreori.text(), S("au Mas d'Aubigné, paroisse de Limoges (87)"));
  // Another département chosen, no commune: the earlier commune code, an empty name.
  t.b.choisit(f.individu().depdcd, QStringLiteral("19"));
  EXPECT_EQ(f.individu().Comdcd.text(), QString());
  t.b.tape(f.individu().Lieudcd, QStringLiteral("Chez Roux"));
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().codelieudcd.text(), QStringLiteral("9"));  // a place of La Souterraine, whose code stayed
  f.individu().Lieudcd.setText(QString());
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  t.b.tape(f.individu().Lieudcd, QStringLiteral("le Moulin"));
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().libredcd.text(), QStringLiteral("au Moulin (19)"));
  t.b.dialogues.verifie_tout_montre();
}

TEST(IndividuLieux, NouveauLieuApresLaRevolution) {
  Temoin t(QStringLiteral("12051795"));
  Fsaisie& f = *t.f;
  t.b.choisit(f.individu().depdom, QStringLiteral("23"));
  t.b.choisit(f.individu().Comdom, S("Guéret"));
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  t.b.tape(f.individu().Lieudom, QStringLiteral("Villard"));
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().libredom.text(), S("à Villard, commune de Guéret"));
}

// the count shortcuts in all four free place texts.
TEST(IndividuLieux, RaccourcisDansLesQuatreTextesLibres) {
  Temoin t;
  Fsaisie& f = *t.f;
  for (TextBox* libre :
       {&f.individu().libredom, &f.individu().librenais, &f.individu().libredcd, &f.individu().libreori}) {
    verifie_raccourcis_de_compte(t.b, *libre);
    libre->setText(QStringLiteral("a"));
    t.b.tape(*libre, QStringLiteral("2"));
    EXPECT_EQ(libre->text(), QStringLiteral("a2"));
  }
}

}  // namespace

namespace {

// keys and texts typed by the user reach the base as values, quotes included.
TEST(IndividuLieux, ValeursAvecApostrophes) {
  Temoin t;
  Fsaisie& f = *t.f;
  f.individu().depdom.setText(QStringLiteral("2'3"));
  f.individu().depdom_Click();
  EXPECT_EQ(f.individu().Comdom.listCount(), 0);
  f.individu().Comdom.setText(QStringLiteral("L'Abergement' OR '1'='1"));
  f.individu().Comdom_Click();
  EXPECT_EQ(f.individu().codecomdom.text(), kSouterraine);  // no commune of that name: the code stays
  f.individu().codecomdom.setText(QStringLiteral("x' OR 'a'='a"));
  f.individu().Comdom_Click();
  EXPECT_EQ(f.individu().Lieudom.listCount(), 0);
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  t.b.tape(f.individu().Lieudom, QStringLiteral("chez l'Abbé"));
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().libredom.text().left(14), S("à chez l'Abbé,"));
  t.b.dialogues.verifie_tout_montre();
}

// The bulk corrections rewrite stored first names without a window.
TEST(IndividuLieux, PrenomsMisEnFormeSansFenetre) {
  BancIndividu b;
  b.m.ouvre_base_releves();
  EXPECT_EQ(saisie::mise_en_forme_prenom(b.m, QStringLiteral("marie-ANNE ou jeanne")),
            QStringLiteral("Marie-Anne ou Jeanne"));
  EXPECT_EQ(b.m.etat<libelle::EtatComposition>().texte_majuscule, QStringLiteral("Marie-Anne ou Jeanne"));
  EXPECT_EQ(saisie::mise_en_forme_prenom(b.m, QString()), QString());
  EXPECT_EQ(saisie::forme_prenom(S("élise  andré-")), S("Élise  André-"));
}

}  // namespace
