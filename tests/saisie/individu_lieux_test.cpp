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
    f->Ptemoins.userClick();
  }
};

TEST(IndividuLieux, ListesEnCascade) {
  Temoin t;
  Fsaisie& f = *t.f;
  // Every quartet starts on the act's commune, no place.
  for (const auto& l : f.personne().c.lieux) {
    EXPECT_EQ(l.dep.text(), QStringLiteral("23"));
    EXPECT_EQ(l.com.text(), QStringLiteral("La Souterraine"));
    EXPECT_EQ(l.codecom.text(), kSouterraine);
    EXPECT_EQ(l.codelieu.text(), QStringLiteral("0"));
    EXPECT_EQ(l.lieu.text(), QString());
    EXPECT_GE(BancIndividu::item(l.lieu, QStringLiteral("Bridiers")), 0);
    EXPECT_EQ(BancIndividu::item(l.lieu, QStringLiteral("libre")), -1);
  }
  EXPECT_EQ(BancIndividu::item(f.depdom, QStringLiteral("23")) >= 0, true);
  // Another département: its communes, the commune code kept until a commune is chosen.
  t.b.choisit(f.depnais, QStringLiteral("87"));
  EXPECT_EQ(f.Comnais.text(), QString());
  EXPECT_GE(BancIndividu::item(f.Comnais, QStringLiteral("Limoges")), 0);
  EXPECT_EQ(f.codecomnais.text(), kSouterraine);
  t.b.choisit(f.Comnais, QStringLiteral("Limoges"));
  EXPECT_EQ(f.codecomnais.text(), kLimoges);
  EXPECT_EQ(f.codelieunais.text(), QStringLiteral("0"));
  EXPECT_EQ(f.Lieunais.listCount(), 6);
  // A place chosen empties the free text and takes its code; leaving changes nothing.
  t.b.tape(f.librenais, QStringLiteral("au pont"));
  t.b.choisit(f.Lieunais, QStringLiteral("Le Palais"));
  EXPECT_EQ(f.librenais.text(), QString());
  EXPECT_EQ(f.codelieunais.text(), QStringLiteral("21"));
  f.librenais.userFocus();
  EXPECT_EQ(f.codelieunais.text(), QStringLiteral("21"));
  // Typing in the free text empties the place at its first non-blank character.
  t.b.tape(f.librenais, QStringLiteral(" "));
  EXPECT_EQ(f.Lieunais.text(), QStringLiteral("Le Palais"));
  t.b.tape(f.librenais, QStringLiteral("s"));
  EXPECT_EQ(f.Lieunais.text(), QString());
  EXPECT_EQ(f.codelieunais.text(), QStringLiteral("0"));
  // The exact label typed and left: the code without a message.
  t.b.tape(f.Lieudom, QStringLiteral("Bridiers"));
  f.libredom.userFocus();
  EXPECT_EQ(f.codelieudom.text(), QStringLiteral("5"));
  // Leaving an empty place: code 0, the free text alone.
  f.Lieudom.setText(QString());
  t.b.tape(f.libredom, QStringLiteral("x"));
  f.Lieudom.userFocus();
  f.age.userFocus();
  EXPECT_EQ(f.codelieudom.text(), QStringLiteral("0"));
  EXPECT_EQ(f.libredom.text(), QStringLiteral("tous "));
  // After every search the recordset is back on its primary key.
  EXPECT_EQ(t.b.m.table_lieux->index().toLower(), QStringLiteral("primarykey"));
}

TEST(IndividuLieux, NouveauLieuEnPhrase) {
  Temoin t;
  Fsaisie& f = *t.f;
  // In the act's own commune: "aux" and the place only.
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu. Etes vous certain"));
  t.b.tape(f.Lieudom, QStringLiteral("les Vergnes"));
  f.age.userFocus();
  EXPECT_EQ(f.libredom.text(), QStringLiteral("aux Vergnes"));
  EXPECT_EQ(f.Lieudom.text(), QString());
  EXPECT_EQ(f.codelieudom.text(), QStringLiteral("0"));
  // Another commune of another département, before 22/09/1792: parish and département.
  t.b.choisit(f.depori, QStringLiteral("87"));
  t.b.choisit(f.Comori, QStringLiteral("Limoges"));
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  t.b.tape(f.Lieuori, QStringLiteral("le Mas d'Aubigné"));
  f.age.userFocus();
  EXPECT_EQ(f.libreori.text(), S("au Mas d'Aubigné, paroisse de Limoges (87)"));
  // Another département chosen, no commune: the earlier commune code, an empty name.
  t.b.choisit(f.depdcd, QStringLiteral("19"));
  EXPECT_EQ(f.Comdcd.text(), QString());
  t.b.tape(f.Lieudcd, QStringLiteral("Chez Roux"));
  f.age.userFocus();
  EXPECT_EQ(f.codelieudcd.text(), QStringLiteral("9"));  // a place of La Souterraine, whose code stayed
  f.Lieudcd.setText(QString());
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  t.b.tape(f.Lieudcd, QStringLiteral("le Moulin"));
  f.age.userFocus();
  EXPECT_EQ(f.libredcd.text(), QStringLiteral("au Moulin (19)"));
  t.b.dialogues.verifie_tout_montre();
}

TEST(IndividuLieux, NouveauLieuApresLaRevolution) {
  Temoin t(QStringLiteral("12051795"));
  Fsaisie& f = *t.f;
  t.b.choisit(f.depdom, QStringLiteral("23"));
  t.b.choisit(f.Comdom, S("Guéret"));
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  t.b.tape(f.Lieudom, QStringLiteral("Villard"));
  f.age.userFocus();
  EXPECT_EQ(f.libredom.text(), S("à Villard, commune de Guéret"));
}

// the count shortcuts in all four free place texts.
TEST(IndividuLieux, RaccourcisDansLesQuatreTextesLibres) {
  Temoin t;
  Fsaisie& f = *t.f;
  for (TextBox* libre : {&f.libredom, &f.librenais, &f.libredcd, &f.libreori}) {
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
  f.depdom.setText(QStringLiteral("2'3"));
  f.depdom_Click();
  EXPECT_EQ(f.Comdom.listCount(), 0);
  f.Comdom.setText(QStringLiteral("L'Abergement' OR '1'='1"));
  f.Comdom_Click();
  EXPECT_EQ(f.codecomdom.text(), kSouterraine);  // no commune of that name: the code stays
  f.codecomdom.setText(QStringLiteral("x' OR 'a'='a"));
  f.Comdom_Click();
  EXPECT_EQ(f.Lieudom.listCount(), 0);
  t.b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  t.b.tape(f.Lieudom, QStringLiteral("chez l'Abbé"));
  f.age.userFocus();
  EXPECT_EQ(f.libredom.text().left(14), S("à chez l'Abbé,"));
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
