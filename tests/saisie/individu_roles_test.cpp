// Participant buttons, role frames and role buttons, opening and closing persons, CTRL+S.
#include "individu_banc.h"

namespace {

const QString kRefusDate = S("Vous ne pouvez pas saisir d'individu tant que la date de l'acte ne l'est pas!!!");

QStringList boutons_visibles(Fsaisie& f) {
  QStringList l;
  for (CommandButton* b : {&f.Pepoux, &f.Pnouvne, &f.Pdecede, &f.Pepouse, &f.Ptemoins, &f.Psauver})
    if (b->visible()) l << b->name() + QLatin1Char('@') + QString::number(b->top());
  return l;
}

TEST(IndividuRoles, BoutonsDeParticipantsParType) {
  BancIndividu b;
  Fsaisie& f = b.saisie();
  EXPECT_EQ(boutons_visibles(f), QStringList{"Psauver@2040"});  // no type chosen
  struct Cas {
    const char* type;
    QStringList attendus;
    QString legende;
  };
  const Cas cas[] = {
      {"Mariage", {"Pepoux@240", "Pepouse@600", "Ptemoins@960"}, {}},
      {"Bans", {"Pepoux@240", "Pepouse@600"}, {}},
      {"Publication de mariage", {"Pepoux@240", "Pepouse@600"}, {}},
      {"Naissance", {"Pnouvne@240", "Ptemoins@600"}, S("Nouveau-né")},
      {"Baptême", {"Pnouvne@240", "Ptemoins@600"}, S("Baptisé")},
      {"Sépulture", {"Pdecede@240", "Ptemoins@600"}, {}},
      {"Commentaire", {}, {}},
  };
  for (const Cas& c : cas) {
    f.btnchanger.userClick();
    b.choisit(f.listeacte, S(c.type));
    EXPECT_EQ(boutons_visibles(f), c.attendus) << c.type;
    if (!c.legende.isEmpty()) {
      EXPECT_EQ(f.Pnouvne.caption(), c.legende);
    }
  }
}

// no person frame opens on an act without commune, type or date.
TEST(IndividuRoles, ParticipantsRefusesSansCommuneTypeOuDate) {
  BancIndividu b;
  Fsaisie& f = b.saisie();
  b.choisit(f.listeacte, QStringLiteral("Mariage"));
  b.dialogues.attend_message(S("Vous devez saisir la commune de vos relevés avant de choisir un type d'individus!!!"));
  f.Pepoux.userClick();
  b.choisit(f.listecom, QStringLiteral("  ") + kSouterraine, true);
  for (CommandButton* bouton : {&f.Pepoux, &f.Pepouse, &f.Ptemoins}) {
    b.dialogues.attend_message(kRefusDate);
    bouton->userClick();
    EXPECT_FALSE(f.Fraindiv.visible()) << bouton->name().toStdString();
    EXPECT_TRUE(f.Fraparticipants.visible());
    EXPECT_FALSE(f.Fraepoux.visible() || f.Fraepouse.visible() || f.Fratem1.visible());
  }
  EXPECT_EQ(b.dialogues.messages().size(), 4);  // one box each: no second refusal from the save
  b.dialogues.verifie_tout_montre();
}

struct Role {
  CommandButton Fsaisie::*bouton;
  int role;
  const char* sexe;  // what the sex field shows once opened ("" for the blank default too)
  const char* legende;
};

// Clicks the role's button: its role, its sex and its caption in the person frame.
void ouvre_role(Fsaisie& f, const Role& r) {
  (f.*r.bouton).userClick();
  EXPECT_EQ(f.codetypeindiv.text(), QString::number(r.role));
  EXPECT_EQ(f.sexe.text(), S(r.sexe)) << r.legende;
  EXPECT_EQ(f.Fraindiv.caption(), S(r.legende));
}

TEST(IndividuRoles, ChaqueBoutonDeRoleOuvreSonRoleAvecSonSexe) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.Pepoux.userClick();
  ASSERT_TRUE(f.Fraepoux.visible());
  EXPECT_FALSE(f.Fraparticipants.visible());
  EXPECT_EQ(f.Fraepoux.top(), 2280);
  const Role epoux[] = {
      {&Fsaisie::Eepoux, domaine::epoux, "M", "Saisie de l'époux"},
      {&Fsaisie::Eperepoux, domaine::pere_epoux, "M", "Saisie du père de l'époux"},
      {&Fsaisie::Emerepoux, domaine::mere_epoux, "F", "Saisie de la mère de l'époux"},
      {&Fsaisie::Vf, domaine::veuf, "F", "Saisie du veuf"},
      {&Fsaisie::Vf1, domaine::veuf1, "F", "Saisie du veuf en premières noces"},
      {&Fsaisie::Vf2, domaine::veuf2, "F", "Saisie du veuf en secondes noces"},
      {&Fsaisie::Vf3, domaine::veuf3, "F", "Saisie du veuf en troisièmes noces"},
      {&Fsaisie::Vfd, domaine::veuf_dernieres, "F", "Saisie du veuf en dernières noces"},
      {&Fsaisie::Edivepoux, domaine::divorcee, "F", "Saisie de la divorcée"},
  };
  auto verifie = [&](const Role& r) {
    ouvre_role(f, r);
    EXPECT_EQ(f.defunt.text(), QStringLiteral("N"));
    EXPECT_EQ(f.Signature.text(), QStringLiteral("N"));
    EXPECT_TRUE(f.Prenom.hasFocus());
  };
  for (const Role& r : epoux) verifie(r);
  f.Eautres.userClick();
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("0"));
  EXPECT_FALSE(f.Fraindiv.visible());
  f.Pepouse.userClick();
  const Role epouse[] = {
      {&Fsaisie::Eepouse, domaine::epouse, "F", "Saisie de l'épouse"},
      {&Fsaisie::Eperepouse, domaine::pere_epouse, "M", "Saisie du père de l'épouse"},
      {&Fsaisie::Emerepouse, domaine::mere_epouse, "F", "Saisie de la mère de l'épouse"},
      {&Fsaisie::Vve, domaine::veuve, "M", "Saisie de la veuve"},
      {&Fsaisie::Vve1, domaine::veuve1, "M", "Saisie de la veuve en premières noces"},
      {&Fsaisie::Vve2, domaine::veuve2, "M", "Saisie de la veuve en secondes noces"},
      {&Fsaisie::Vve3, domaine::veuve3, "M", "Saisie de la veuve en troisièmes noces"},
      {&Fsaisie::Vved, domaine::veuve_dernieres, "M", "Saisie de la veuve en dernières noces"},
      {&Fsaisie::Edivepouse, domaine::divorce, "M", "Saisie du divorcé"},
  };
  for (const Role& r : epouse) verifie(r);
  f.Vautres.userClick();
  EXPECT_TRUE(f.Fraparticipants.visible());

  b.dialogues.verifie_tout_montre();
}

TEST(IndividuRoles, BoutonsDesDecesEtDesBaptemes) {
  {
    // Burial: the deceased's frame; a blank or empty default leaves the sex field empty.
    BancIndividu b;
    Fsaisie& f = b.saisie(kSouterraine, S("Sépulture"), QStringLiteral("03021781"));
    f.Pdecede.userClick();
    ASSERT_TRUE(f.Fradeces.visible());
    const Role deces[] = {
        {&Fsaisie::Decede, domaine::decede, "", "Saisie du décédé"},
        {&Fsaisie::Dconjoint, domaine::conjoint_decede, "", "Saisie du conjoint du décédé"},
        {&Fsaisie::Dpere, domaine::pere_decede, "M", "Saisie du père du décédé"},
        {&Fsaisie::Dmere, domaine::mere_decede, "F", "Saisie de la mère du décédé"},
    };
    for (const Role& r : deces) ouvre_role(f, r);
    f.Decede.userClick();
    EXPECT_FALSE(f.deces.visible());
    EXPECT_EQ(f.Label18.caption(), S("dcd à"));
    f.Dautres.userClick();
    EXPECT_FALSE(f.deces.visible());  // stays so for the other persons of the burial
  }
  BancIndividu b;
  Fsaisie& f = b.saisie();
  // Baptism: child, parents and godparents.
  b.nouvel_acte(kSouterraine, S("Baptême"), QStringLiteral("04021781"));
  f.Pnouvne.userClick();
  ASSERT_TRUE(f.Fraenf.visible());
  EXPECT_EQ(f.Enfant.caption(), S("Baptisé"));
  EXPECT_TRUE(f.Enfpar.visible() && f.Enfmar.visible());
  EXPECT_EQ(f.Enfautres.top(), 2040);
  const Role enfant[] = {
      {&Fsaisie::Enfant, domaine::enfant, "", "Saisie de l'enfant"},
      {&Fsaisie::Enfpere, domaine::pere_enfant, "M", "Saisie du père de l'enfant"},
      {&Fsaisie::Enfmere, domaine::mere_enfant, "F", "Saisie de la mère de l'enfant"},
      {&Fsaisie::Enfpar, domaine::parrain, "M", "Saisie du parrain de l'enfant"},
      {&Fsaisie::Enfmar, domaine::marraine, "F", "Saisie de la marraine de l'enfant"},
  };
  for (const Role& r : enfant) ouvre_role(f, r);
  f.Enfautres.userClick();
  // A birth typed after the baptism: no godparents, "Retour" moves up.
  b.dialogues.attend_message(S("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  f.btnchanger.userClick();
  b.choisit(f.listeacte, QStringLiteral("Naissance"));
  f.dateacte.userFocus();
  f.dateacte.userType(QStringLiteral("05021793"));
  f.heureacte.userFocus();
  f.Pnouvne.userClick();
  EXPECT_EQ(f.Enfant.caption(), S("Nouveau né"));
  EXPECT_FALSE(f.Enfpar.visible() || f.Enfmar.visible());
  EXPECT_EQ(f.Enfautres.top(), 1320);
  EXPECT_FALSE(f.nais.visible());  // the child: birth row reads as the place only
  EXPECT_EQ(f.Label19.caption(), S("né(e) à"));
}

TEST(IndividuRoles, TemoinsCtrlSEtAutresTemoins) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.Ptemoins.userClick();
  EXPECT_TRUE(f.Fratem1.visible());
  EXPECT_EQ(f.Fraindiv.caption(), S("Saisie du témoin N°1"));
  EXPECT_TRUE(f.Vtem.visible());
  f.tem1.userClick();
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("12"));
  // CTRL+S from witness 7 opens witness 8 while "Témoins 1 à 7" stays.
  f.Tem7.userClick();
  b.tape(f.age, BancIndividu::ctrl_s());
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("19"));
  EXPECT_EQ(f.Fraindiv.caption(), S("Saisie du témoin N°8"));
  EXPECT_TRUE(f.Fratem1.visible());
  // In prenom1 it opens the next one without the list of the last twenty.
  b.tape(f.prenom1, BancIndividu::ctrl_s());
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("20"));
  EXPECT_FALSE(f.listemoins.visible());
  // In nom it opens the next one and shows the list.
  b.tape(f.nom, BancIndividu::ctrl_s());
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("21"));
  EXPECT_TRUE(f.listemoins.visible());
  EXPECT_EQ(f.listemoins.listCount(), 20);
  // Dates have no key rule.
  b.tape(f.nais, BancIndividu::ctrl_s());
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("21"));
  // "Aut. Témoins" opens witness 8 in the second frame, "Aut.Témoins" witness 14 in the third.
  f.Temautre1.userClick();
  EXPECT_TRUE(f.Fratem2.visible());
  EXPECT_FALSE(f.Fratem1.visible());
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("19"));
  f.Temautre2.userClick();
  EXPECT_TRUE(f.Fratem3.visible());
  EXPECT_EQ(f.Fraindiv.caption(), S("Saisie du témoin N°14"));
  // Witness 20: CTRL+S opens nothing, but the list still shows from nom.
  f.Tem20.userClick();
  EXPECT_EQ(f.Fraindiv.caption(), S("Saisie du témoin N°20"));
  for (Control* c : std::initializer_list<Control*>{&f.comindiv, &f.metier, &f.libredom, &f.veuvage}) {
    c->userFocus();
    c->userType(BancIndividu::ctrl_s());
    EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("31")) << c->name().toStdString();
  }
  f.Tautre3.userClick();
  EXPECT_TRUE(f.Fraparticipants.visible());
  // The groom: CTRL+S does nothing.
  f.Pepoux.userClick();
  b.tape(f.surnom, BancIndividu::ctrl_s());
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("5"));
}

// the list of the last twenty witnesses is for the witness roles only.
TEST(IndividuRoles, ListeDesDerniersTemoinsPourLesTemoinsSeulement) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.Pepoux.userClick();
  f.Vf.userClick();  // role 32, the groom's late wife
  b.tape(f.Prenom, BancIndividu::ctrl_s());
  EXPECT_FALSE(f.listemoins.visible());
  f.Vtem_Click();
  EXPECT_FALSE(f.listemoins.visible());
}

TEST(IndividuRoles, SexeRefuseEtNomReporte) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.Pepoux.userClick();
  b.tape(f.Prenom, QStringLiteral("Jean"));
  b.tape(f.nom, QStringLiteral("martin"));
  f.sexe.setText(QString());
  b.dialogues.attend_message(S("Vous n'avez pas saisi le sexe de cet individu correctement."));
  f.Eperepoux.userClick();
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("5"));
  EXPECT_EQ(f.Prenom.text(), QStringLiteral("Jean"));
  b.tape(f.sexe, QStringLiteral("m"));
  EXPECT_EQ(f.sexe.text(), QStringLiteral("M"));
  // The groom's father gets the groom's surname; a changed surname is kept.
  f.Eperepoux.userClick();
  EXPECT_EQ(f.nom.text(), QStringLiteral("MARTIN"));
  b.tape(f.Prenom, QStringLiteral("Pierre"));
  f.nom.setText(QStringLiteral("MARTINET"));
  f.Emerepoux.userClick();
  EXPECT_EQ(f.nom.text(), QString());  // mothers get no surname
  f.Eperepoux.userClick();
  EXPECT_EQ(f.nom.text(), QStringLiteral("MARTINET"));
  EXPECT_EQ(b.compte(QStringLiteral("SELECT Count(*) FROM transindividus")), 2);
  b.dialogues.verifie_tout_montre();
}

// a refused save leaves the person on screen, nothing cleared.
TEST(IndividuRoles, SauvegardeRefuseeGardeLaPersonne) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.Pepoux.userClick();
  b.tape(f.Prenom, QStringLiteral("Jean"));
  b.tape(f.nom, QStringLiteral("MARTIN"));
  f.Numero.setText(QString());  // an incomplete header
  b.dialogues.attend_message(S("Acte incomplet"));
  f.Eperepoux.userClick();
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("5"));
  EXPECT_EQ(f.Prenom.text(), QStringLiteral("Jean"));
  EXPECT_EQ(f.nom.text(), QStringLiteral("MARTIN"));
  b.dialogues.attend_message(S("Acte incomplet"));
  f.libacte.setText(QStringLiteral("x"));
  f.Eautres.userClick();
  EXPECT_TRUE(f.Fraindiv.visible());
  EXPECT_EQ(f.Prenom.text(), QStringLiteral("Jean"));
  b.dialogues.verifie_tout_montre();
}

}  // namespace

namespace {

// Mended: the suggestion left by loading the next witness must not replace the surname of the
// field being left when CTRL+S moves on.
TEST(IndividuRoles, CtrlSNeRecopiePasLaSuggestionDansLeNom) {
  BancIndividu b;
  b.acte_ancien(QStringLiteral("23176 M17790001"), QStringLiteral("10/11/1779"), {{domaine::epoux, "FAURE", "Jean"}});
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.Ptemoins.userClick();
  f.Tem2.userClick();
  b.tape(f.Prenom, QStringLiteral("Pierre"));
  b.tape(f.nom, QStringLiteral("roux"));
  b.tape(f.sexe, QStringLiteral("M"));
  f.tem1.userClick();
  b.tape(f.Prenom, QStringLiteral("Jean"));
  b.tape(f.nom, QStringLiteral("faure"));
  b.tape(f.nom, BancIndividu::ctrl_s());
  EXPECT_EQ(f.codetypeindiv.text(), QStringLiteral("13"));
  EXPECT_EQ(f.nom.text(), QStringLiteral("ROUX"));
  EXPECT_EQ(f.Prenom.text(), QStringLiteral("Pierre"));
  EXPECT_TRUE(f.Prenom.hasFocus());
  EXPECT_EQ(f.nom1.text(), QStringLiteral("Pierre"));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT nom FROM transindividus WHERE typindiv = 12")), QStringLiteral("FAURE"));
  // "Retour" on an act whose text is empty closes the frame without saving.
  f.libacte.setText(QString());
  f.nom.setText(QStringLiteral("CHANGE"));
  f.Tautre1.userClick();
  EXPECT_FALSE(f.Fraindiv.visible());
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT nom FROM transindividus WHERE typindiv = 13")), QStringLiteral("ROUX"));
}

}  // namespace
