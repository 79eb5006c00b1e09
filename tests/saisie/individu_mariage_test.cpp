// A whole marriage typed through the window only: spouses, their parents, two late spouses and
// four witnesses with places in other communes; stored, then compared row by row and as text.
// A picture of the window during the entry is written under the build folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ecran/ecran.h"
#include "individu_banc.h"

namespace {

struct Mariage {
  std::unique_ptr<ecran::Ecran> ecran = std::make_unique<ecran::Ecran>();
  BancIndividu b;
  Fsaisie* f = nullptr;
  // The screen goes once the windows are gone, before the application.
  ~Mariage() {
    for (Form* fenetre : b.app.forms()) fenetre->Unload();
    b.app.collect();
    ecran.reset();
  }
  // Replaces what a short field holds, as a transcriber selecting it first.
  template <class C>
  void remplace(C& c, const QString& texte) {
    c.userFocus();
    c.setSelStart(0);
    c.setSelLength(c.text().size());
    c.userType(texte);
  }

  // One person: first name, surname, then the other fields by name.
  void personne(const QString& prenom, const QString& nom) {
    b.tape(f->individu().Prenom, prenom);
    b.tape(f->individu().nom, nom);
  }
  void lieu(ComboBox& dep, ComboBox& com, ComboBox& lieu, const QString& d, const QString& c, const QString& l) {
    if (dep.text() != d) b.choisit(dep, d);
    if (com.text() != c) b.choisit(com, c);
    b.choisit(lieu, l);
  }
};

TEST(IndividuMariage, MariageCompletTapeRangeEtCompose) {
  Mariage t;
  BancIndividu& b = t.b;
  // An earlier act, so that the window opens with its name lists.
  b.acte_ancien(QStringLiteral("23176 M17790001"), QStringLiteral("10/11/1779"),
                {{domaine::epoux, QStringLiteral("DUBOIS"), QStringLiteral("Jean")},
                 {domaine::epouse, QStringLiteral("LAGRANGE"), QStringLiteral("Anne")}});
  t.ecran->lance(b.app);
  b.app.setDialogs(&b.dialogues);
  Fsaisie& f = b.saisie();
  t.f = &f;
  b.nouvel_acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  ASSERT_EQ(b.f().acte().clef_acte(), QStringLiteral("23176 M17800001"));

  // The groom.
  f.individu().Pepoux.userClick();
  t.personne(QStringLiteral("jean"), QStringLiteral("martin"));
  b.tape(f.individu().age, QStringLiteral("25"));
  b.choisit(f.individu().metier, QStringLiteral("laboureur"));
  b.choisit(f.individu().Lieudom, QStringLiteral("le bourg"));
  t.remplace(f.individu().Signature, QStringLiteral("o"));
  // His parents: the father gets the surname, is dead; the mother has her own.
  f.individu().Eperepoux.userClick();
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("MARTIN"));
  b.tape(f.individu().Prenom, QStringLiteral("Pierre"));
  t.remplace(f.individu().defunt, QStringLiteral("O"));
  f.individu().Emerepoux.userClick();
  t.personne(QStringLiteral("marie"), QStringLiteral("dupuy"));
  b.choisit(f.individu().Lieuori, QStringLiteral("Bridiers"));
  // His late wife.
  f.individu().Vf.userClick();
  t.personne(QStringLiteral("anne"), QStringLiteral("roux"));
  f.individu().Eautres.userClick();

  // The bride, from Limoges.
  f.individu().Pepouse.userClick();
  t.personne(QStringLiteral("marguerite"), QStringLiteral("bonnet"));
  b.tape(f.individu().age, QStringLiteral("20"));
  b.tape(f.individu().majeur, QStringLiteral("n"));
  t.lieu(f.individu().depdom, f.individu().Comdom, f.individu().Lieudom, QStringLiteral("87"),
         QStringLiteral("Limoges"), QStringLiteral("Le Palais"));
  b.tape(f.individu().nais, QStringLiteral("03041760"));
  EXPECT_EQ(f.individu().nais.text(), QStringLiteral("03/04/1760"));
  f.individu().Eperepouse.userClick();
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("BONNET"));
  b.tape(f.individu().Prenom, QStringLiteral("Antoine"));
  b.choisit(f.individu().metier, QStringLiteral("journalier"));
  f.individu().Emerepouse.userClick();
  t.personne(QStringLiteral("jeanne"), QStringLiteral("giraud"));
  // Her late husband.
  f.individu().Vve.userClick();
  t.personne(QStringLiteral("jacques"), QStringLiteral("moreau"));
  b.tape(f.individu().veuvage, QStringLiteral("v"));
  f.individu().Vautres.userClick();

  // Four witnesses, chained with CTRL+S, with places in other communes.
  f.individu().Ptemoins.userClick();
  t.personne(QStringLiteral("léonard"), QStringLiteral("faure"));
  b.tape(f.individu().age, QStringLiteral("40"));
  t.lieu(f.individu().depdom, f.individu().Comdom, f.individu().Lieudom, QStringLiteral("87"),
         QStringLiteral("Saint-Yrieix-la-Perche"), QStringLiteral("Les Vergnes"));
  b.tape(f.individu().age, BancIndividu::ctrl_s());
  EXPECT_EQ(f.individu().Fraindiv.caption(), S("Saisie du témoin N°2"));
  t.personne(QStringLiteral("françois"), QStringLiteral("chabrol"));
  b.choisit(f.individu().depdom, QStringLiteral("19"));
  b.choisit(f.individu().Comdom, QStringLiteral("Tulle"));
  // A place missing from the list: the message, then a phrase in the free text.
  b.dialogues.attend_message(S("Vous avez saisi un nouveau lieu."));
  b.tape(f.individu().Lieudom, QStringLiteral("les Aubarèdes"));
  f.individu().libredom.userFocus();
  EXPECT_EQ(f.individu().libredom.text(), S("aux Aubarèdes, paroisse de Tulle (19)"));
  EXPECT_EQ(f.individu().Lieudom.text(), QString());
  EXPECT_EQ(f.individu().codelieudom.text(), QStringLiteral("0"));
  b.tape(f.individu().libredom, BancIndividu::ctrl_s());
  t.personne(QStringLiteral("pierre"), QStringLiteral("lacour"));
  b.tape(f.individu().libreori, QStringLiteral("du village des Forges"));
  b.tape(f.individu().comindiv, BancIndividu::ctrl_s());
  t.personne(QStringLiteral("antoine"), QStringLiteral("vergne"));
  b.choisit(f.individu().parente, QStringLiteral("oncle"));
  b.tape(f.individu().comindiv, QStringLiteral("cousin de l'époux"));
  t.lieu(f.individu().depdom, f.individu().Comdom, f.individu().Lieudom, QStringLiteral("23"), S("Guéret"),
         QStringLiteral("Courtille"));

  // The window during the entry, looked at offscreen.
  t.ecran->rafraichit();
  QCoreApplication::processEvents();
  ASSERT_NE(t.ecran->fenetre(&f), nullptr);
  EXPECT_GT(t.ecran->photographie(&f, QStringLiteral(LORVANE_BUILD "/saisie/individu_mariage.png")), 0);

  f.individu().Tautre1.userClick();  // back to the participants: the witness is saved, the text composed
  const QString texte = f.libacte.text();
  b.dialogues.attend_message(S("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  b.dialogues.verifie_tout_montre();

  // The stored persons, field by field.
  const QString clef = QStringLiteral("23176 M17800001");
  auto rs = b.m.base_en_cours->openQuery(
      QStringLiteral("SELECT typindiv, nom, prenom, sexe, age, majeur, defunt, metier, domicile, libredom, datenais, "
                     "origine, libreori, parente, veuvage, signatures, comment FROM individus WHERE codacte = ? ORDER "
                     "BY typindiv"),
      {Value(clef)});
  QStringList lignes;
  for (; !rs->eof(); rs->moveNext()) {
    QStringList l;
    for (int i = 0; i < rs->fieldCount(); ++i) l << rs->field(i).toString();
    lignes << l.join(QLatin1Char('|'));
  }
  const QStringList attendues = {
      "5|MARTIN|Jean|M|25||N|1|2|||0||0||O|",
      "6|BONNET|Marguerite|F|20|N|N|0|21||03/04/1760|0||0||N|",
      "7|MOREAU|Jacques|M|||N|0|0|||0||0|V|N|",
      "12|FAURE|Léonard|M|40||N|0|40|||0||0||N|",
      "13|CHABROL|François|M|||N|0|0|aux Aubarèdes, paroisse de Tulle (19)||0||0||N|",
      "14|LACOUR|Pierre|M|||N|0|0|||0|du village des Forges|0||N|",
      "15|VERGNE|Antoine|M|||N|0|18|||0||1||N|cousin de l'époux",
      "32|ROUX|Anne|F|||N|0|0|||0||0||N|",
      "38|MARTIN|Pierre|M|||O|0|0|||0||0||N|",
      "39|DUPUY|Marie|F|||N|0|0|||5||0||N|",
      "40|BONNET|Antoine|M|||N|2|0|||0||0||N|",
      "41|GIRAUD|Jeanne|F|||N|0|0|||0||0||N|",
  };
  EXPECT_EQ(lignes, attendues);
  EXPECT_EQ(b.compte(QStringLiteral("SELECT Count(*) FROM transindividus")), 0);
  // The last twenty witnesses end with the four of this act, newest last.
  auto d = b.m.base_en_cours->openQuery(QStringLiteral("SELECT reft FROM dertem ORDER BY code DESC"));
  QStringList derniers;
  for (int i = 0; i < 4 && !d->eof(); ++i, d->moveNext()) derniers << d->text(QStringLiteral("reft"));
  EXPECT_EQ(derniers, (QStringList{clef + "15", clef + "14", clef + "13", clef + "12"}));

  EXPECT_EQ(
      texte,
      S("        La Souterraine le Vendredi 12 Mai 1780,\r\n"
        "Mariage de Jean MARTIN, laboureur, âgé de 25 ans, demeurant au présent bourg, qui a signé, fils de feu "
        "Pierre et de Marie DUPUY, originaire de Bridiers, veuf d'Anne ROUX\r\n"
        "avec Marguerite BONNET, âgée de 20 ans, née le 03/04/1760, demeurant au Palais, paroisse de Limoges "
        "(Haute-Vienne), fille mineure d'Antoine, journalier et de Jeanne GIRAUD, veuve de Jacques MOREAU, veuf\r\n"
        " En présence de :\r\n"
        " Léonard FAURE, âgé de 40 ans, demeurant aux Vergnes, paroisse de Saint-Yrieix-la-Perche (Haute-Vienne)\r\n"
        " François CHABROL, demeurant aux Aubarèdes, paroisse de Tulle (19)\r\n"
        " Pierre LACOUR, originaire du village des Forges\r\n"
        " Antoine VERGNE, demeurant à Courtille, paroisse de Guéret, oncle, cousin de l'époux"));
  // The stored act keeps its key; the window is ready for the next act.
  EXPECT_EQ(b.compte(QStringLiteral("SELECT Count(*) FROM actes WHERE clef = ?"), {Value(clef)}), 1);
  EXPECT_FALSE(f.individu().Fraindiv.visible());
}

}  // namespace
