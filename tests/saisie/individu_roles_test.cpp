// Participant buttons, role frames and role buttons, opening and closing persons, CTRL+S.
#include "individu_banc.h"

namespace {

// Refusal expected when an act has a commune and a type but no date; the test further down queues
// it once per participant button.
const QString kRefusDate = S("Vous ne pouvez pas saisir d'individu tant que la date de l'acte ne l'est pas!!!");

// Gives each visible button as name@top, for instance "Pepoux@240", so that one list comparison
// checks which buttons show and where they stand.
QStringList boutons_visibles(Fsaisie& f) {
  QStringList l;
  // The order of this list, not the position on screen, sets the order of the result; the expected
  // lists below must follow it, with Psauver last.
  for (CommandButton* b : {&f.individu().Pepoux, &f.individu().Pnouvne, &f.individu().Pdecede, &f.individu().Pepouse,
                           &f.individu().Ptemoins, &f.entete().Psauver})
    if (b->visible()) l << b->name() + QLatin1Char('@') + QString::number(b->top());
  return l;
}

// The same window goes through all the act types in turn, so a button or a position left over from
// the previous type makes the next comparison fail.
TEST(IndividuRoles, BoutonsDeParticipantsParType) {
  BancIndividu b;
  Fsaisie& f = b.saisie();
  // Psauver alone, at 2040, is the starting state. It is in none of the expected lists below, so
  // choosing a type must also hide it.
  EXPECT_EQ(boutons_visibles(f), QStringList{"Psauver@2040"});  // no type chosen
  struct Cas {
    const char* type;
    QStringList attendus;
    // Caption expected on Pnouvne; empty means that the button is not part of this type and its
    // caption is not checked.
    QString legende;
  };
  // Buttons stand 360 apart from 240 downwards without gaps. A marriage shows three, so Ptemoins
  // is at 240 + 2 x 360 = 960; a birth or a burial has one main person, so Ptemoins moves up to
  // 600. Banns take no witnesses and a comment takes no participant at all.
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
    // The type is released before another is chosen, and this is done on the first turn too, when
    // no type has been set yet.
    f.btnchanger.userClick();
    b.choisit(f.entete().listeacte, S(c.type));
    EXPECT_EQ(boutons_visibles(f), c.attendus) << c.type;
    if (!c.legende.isEmpty()) {
      EXPECT_EQ(f.individu().Pnouvne.caption(), c.legende);
    }
  }
}

// no person frame opens on an act without commune, type or date.
TEST(IndividuRoles, ParticipantsRefusesSansCommuneTypeOuDate) {
  // The header is filled in one step at a time: first a type without a commune, then the commune
  // without a date. The person frame must stay closed at each stage.
  BancIndividu b;
  Fsaisie& f = b.saisie();
  b.choisit(f.entete().listeacte, QStringLiteral("Mariage"));
  b.dialogues.attend_message(S("Vous devez saisir la commune de vos relevés avant de choisir un type d'individus!!!"));
  f.individu().Pepoux.userClick();
  b.choisit(f.entete().listecom, QStringLiteral("  ") + kSouterraine, true);
  // The date check belongs to every participant button, so each is tried in turn, with its own
  // message queued just before its click.
  for (CommandButton* bouton : {&f.individu().Pepoux, &f.individu().Pepouse, &f.individu().Ptemoins}) {
    b.dialogues.attend_message(kRefusDate);
    bouton->userClick();
    EXPECT_FALSE(f.individu().Fraindiv.visible()) << bouton->name().toStdString();
    EXPECT_TRUE(f.entete().Fraparticipants.visible());
    // The three role frames are checked as well as the person frame: a refusal that came after the
    // role frame had opened would leave the window half switched.
    EXPECT_FALSE(f.individu().Fraepoux.visible() || f.individu().Fraepouse.visible() || f.individu().Fratem1.visible());
  }
  // One refusal for the commune and three for the date make 4. A higher count would mean that one
  // click had raised two boxes.
  EXPECT_EQ(b.dialogues.messages().size(), 4);  // one box each: no second refusal from the save
  b.dialogues.verifie_tout_montre();
}

// One row of the role tables. The button is a pointer to member, so a row names the button without
// being tied to a window, and ouvre_role applies it to the window it is given.
struct Role {
  CommandButton CoteIndividu::*bouton;
  int role;
  const char* sexe;  // what the sex field shows once opened ("" for the blank default too)
  const char* legende;
};

// Clicks the role's button: its role, its sex and its caption in the person frame.
void ouvre_role(Fsaisie& f, const Role& r) {
  (f.individu().*r.bouton).userClick();
  // The role number is read from the codetypeindiv field, as text; the other tests use the same
  // field to know who is open.
  EXPECT_EQ(f.individu().codetypeindiv.text(), QString::number(r.role));
  EXPECT_EQ(f.individu().sexe.text(), S(r.sexe)) << r.legende;
  EXPECT_EQ(f.individu().Fraindiv.caption(), S(r.legende));
}

// Opens every role of both spouses without typing anything. Moving on from an untouched person
// must raise no message, which is why none is queued in this test.
TEST(IndividuRoles, ChaqueBoutonDeRoleOuvreSonRoleAvecSonSexe) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Pepoux.userClick();
  ASSERT_TRUE(f.individu().Fraepoux.visible());
  EXPECT_FALSE(f.entete().Fraparticipants.visible());
  EXPECT_EQ(f.individu().Fraepoux.top(), 2280);
  // For the Vf buttons the caption speaks of the widower, but the person entered is his late wife,
  // hence sex F under "veuf". Edivepoux follows the same idea, with the divorced wife entered on
  // the groom's side.
  const Role epoux[] = {
      {&CoteIndividu::Eepoux, domaine::epoux, "M", "Saisie de l'époux"},
      {&CoteIndividu::Eperepoux, domaine::pere_epoux, "M", "Saisie du père de l'époux"},
      {&CoteIndividu::Emerepoux, domaine::mere_epoux, "F", "Saisie de la mère de l'époux"},
      {&CoteIndividu::Vf, domaine::veuf, "F", "Saisie du veuf"},
      {&CoteIndividu::Vf1, domaine::veuf1, "F", "Saisie du veuf en premières noces"},
      {&CoteIndividu::Vf2, domaine::veuf2, "F", "Saisie du veuf en secondes noces"},
      {&CoteIndividu::Vf3, domaine::veuf3, "F", "Saisie du veuf en troisièmes noces"},
      {&CoteIndividu::Vfd, domaine::veuf_dernieres, "F", "Saisie du veuf en dernières noces"},
      {&CoteIndividu::Edivepoux, domaine::divorcee, "F", "Saisie de la divorcée"},
  };
  // Adds to ouvre_role the defaults that all these roles share: not deceased, no signature, and
  // the cursor in the first name ready for typing.
  auto verifie = [&](const Role& r) {
    ouvre_role(f, r);
    EXPECT_EQ(f.individu().defunt.text(), QStringLiteral("N"));
    EXPECT_EQ(f.individu().Signature.text(), QStringLiteral("N"));
    EXPECT_TRUE(f.individu().Prenom.hasFocus());
  };
  for (const Role& r : epoux) verifie(r);
  f.individu().Eautres.userClick();
  // Role 0 means that no person is open. It must be reset together with the hiding of the frame,
  // or a later action would still take the last role as current.
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("0"));
  EXPECT_FALSE(f.individu().Fraindiv.visible());
  f.individu().Pepouse.userClick();
  // Mirror image of the groom's table: the Vve buttons open the bride's late husbands, so their
  // sex is M although the captions say "veuve".
  const Role epouse[] = {
      {&CoteIndividu::Eepouse, domaine::epouse, "F", "Saisie de l'épouse"},
      {&CoteIndividu::Eperepouse, domaine::pere_epouse, "M", "Saisie du père de l'épouse"},
      {&CoteIndividu::Emerepouse, domaine::mere_epouse, "F", "Saisie de la mère de l'épouse"},
      {&CoteIndividu::Vve, domaine::veuve, "M", "Saisie de la veuve"},
      {&CoteIndividu::Vve1, domaine::veuve1, "M", "Saisie de la veuve en premières noces"},
      {&CoteIndividu::Vve2, domaine::veuve2, "M", "Saisie de la veuve en secondes noces"},
      {&CoteIndividu::Vve3, domaine::veuve3, "M", "Saisie de la veuve en troisièmes noces"},
      {&CoteIndividu::Vved, domaine::veuve_dernieres, "M", "Saisie de la veuve en dernières noces"},
      {&CoteIndividu::Edivepouse, domaine::divorce, "M", "Saisie du divorcé"},
  };
  for (const Role& r : epouse) verifie(r);
  f.individu().Vautres.userClick();
  EXPECT_TRUE(f.entete().Fraparticipants.visible());

  b.dialogues.verifie_tout_montre();
}

// Two benches are used one after the other. The inner block ends the first one, with its window,
// before the second is created for the baptism and the birth.
TEST(IndividuRoles, BoutonsDesDecesEtDesBaptemes) {
  {
    // Burial: the deceased's frame; a blank or empty default leaves the sex field empty.
    BancIndividu b;
    Fsaisie& f = b.saisie(kSouterraine, S("Sépulture"), QStringLiteral("03021781"));
    f.individu().Pdecede.userClick();
    ASSERT_TRUE(f.individu().Fradeces.visible());
    // The deceased and the spouse may be of either sex, so no default is offered; only the father
    // and the mother have one.
    const Role deces[] = {
        {&CoteIndividu::Decede, domaine::decede, "", "Saisie du décédé"},
        {&CoteIndividu::Dconjoint, domaine::conjoint_decede, "", "Saisie du conjoint du décédé"},
        {&CoteIndividu::Dpere, domaine::pere_decede, "M", "Saisie du père du décédé"},
        {&CoteIndividu::Dmere, domaine::mere_decede, "F", "Saisie de la mère du décédé"},
    };
    for (const Role& r : deces) ouvre_role(f, r);
    // The loop ended on the mother, so the deceased is opened again before the death row is
    // checked.
    f.individu().Decede.userClick();
    // The act itself dates the burial, so the row keeps only the place of death: the date field is
    // hidden and the label is shortened to match.
    EXPECT_FALSE(f.individu().deces.visible());
    EXPECT_EQ(f.individu().Label18.caption(), S("dcd à"));
    f.individu().Dautres.userClick();
    EXPECT_FALSE(f.individu().deces.visible());  // stays so for the other persons of the burial
  }
  BancIndividu b;
  Fsaisie& f = b.saisie();
  // Baptism: child, parents and godparents.
  b.nouvel_acte(kSouterraine, S("Baptême"), QStringLiteral("04021781"));
  f.individu().Pnouvne.userClick();
  ASSERT_TRUE(f.individu().Fraenf.visible());
  EXPECT_EQ(f.individu().Enfant.caption(), S("Baptisé"));
  EXPECT_TRUE(f.individu().Enfpar.visible() && f.individu().Enfmar.visible());
  // With the two godparent buttons showing, "Retour" is at 2040. The birth below hides them and it
  // goes to 1320, a difference of 720, which is two rows of 360.
  EXPECT_EQ(f.individu().Enfautres.top(), 2040);
  // The child has no default sex, whereas parents and godparents each have a fixed one.
  const Role enfant[] = {
      {&CoteIndividu::Enfant, domaine::enfant, "", "Saisie de l'enfant"},
      {&CoteIndividu::Enfpere, domaine::pere_enfant, "M", "Saisie du père de l'enfant"},
      {&CoteIndividu::Enfmere, domaine::mere_enfant, "F", "Saisie de la mère de l'enfant"},
      {&CoteIndividu::Enfpar, domaine::parrain, "M", "Saisie du parrain de l'enfant"},
      {&CoteIndividu::Enfmar, domaine::marraine, "F", "Saisie de la marraine de l'enfant"},
  };
  for (const Role& r : enfant) ouvre_role(f, r);
  f.individu().Enfautres.userClick();
  // A birth typed after the baptism: no godparents, "Retour" moves up.
  b.dialogues.attend_message(S("acte rangé et sauvegardé!!"));
  // The baptism has to be stored before the type is changed, so that the birth starts as another
  // act in the same window and shows whether the frame is laid out afresh.
  f.Btnvalider.userClick();
  f.btnchanger.userClick();
  b.choisit(f.entete().listeacte, QStringLiteral("Naissance"));
  f.entete().dateacte.userFocus();
  f.entete().dateacte.userType(QStringLiteral("05021793"));
  // Moving on to the hour makes the date field lose the focus, as it would for a user, before the
  // participant button is clicked.
  f.entete().heureacte.userFocus();
  f.individu().Pnouvne.userClick();
  EXPECT_EQ(f.individu().Enfant.caption(), S("Nouveau né"));
  EXPECT_FALSE(f.individu().Enfpar.visible() || f.individu().Enfmar.visible());
  EXPECT_EQ(f.individu().Enfautres.top(), 1320);
  EXPECT_FALSE(f.individu().nais.visible());  // the child: birth row reads as the place only
  EXPECT_EQ(f.individu().Label19.caption(), S("né(e) à"));
}

// Witness n has role 11 + n: witness 1 is 12, witness 8 is 19, witness 20 is 31. The codes
// expected below all follow from this.
TEST(IndividuRoles, TemoinsCtrlSEtAutresTemoins) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Ptemoins.userClick();
  EXPECT_TRUE(f.individu().Fratem1.visible());
  EXPECT_EQ(f.individu().Fraindiv.caption(), S("Saisie du témoin N°1"));
  EXPECT_TRUE(f.individu().Vtem.visible());
  f.individu().tem1.userClick();
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("12"));
  // CTRL+S from witness 7 opens witness 8 while "Témoins 1 à 7" stays.
  f.individu().Tem7.userClick();
  // Witness 7 is the last one in the first frame. The shortcut crosses to witness 8, role 19, but
  // leaves the frame alone; only "Aut. Témoins" changes it.
  b.tape(f.individu().age, BancIndividu::ctrl_s());
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("19"));
  EXPECT_EQ(f.individu().Fraindiv.caption(), S("Saisie du témoin N°8"));
  EXPECT_TRUE(f.individu().Fratem1.visible());
  // In prenom1 it opens the next one without the list of the last twenty.
  b.tape(f.individu().prenom1, BancIndividu::ctrl_s());
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("20"));
  EXPECT_FALSE(f.individu().listemoins.visible());
  // In nom it opens the next one and shows the list.
  b.tape(f.individu().nom, BancIndividu::ctrl_s());
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("21"));
  EXPECT_TRUE(f.individu().listemoins.visible());
  // No earlier act was stored on this bench, yet the list has 20 rows: its length is fixed and
  // unused rows stay blank.
  EXPECT_EQ(f.individu().listemoins.listCount(), 20);
  // Dates have no key rule.
  b.tape(f.individu().nais, BancIndividu::ctrl_s());
  // Still witness 10, role 21, the one opened from nom above: the shortcut typed in a date field
  // leaves the person unchanged.
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("21"));
  // "Aut. Témoins" opens witness 8 in the second frame, "Aut.Témoins" witness 14 in the third.
  f.individu().Temautre1.userClick();
  // The button goes to the first witness of its own frame, number 8, whatever witness was open
  // before, here number 10.
  EXPECT_TRUE(f.individu().Fratem2.visible());
  EXPECT_FALSE(f.individu().Fratem1.visible());
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("19"));
  f.individu().Temautre2.userClick();
  EXPECT_TRUE(f.individu().Fratem3.visible());
  EXPECT_EQ(f.individu().Fraindiv.caption(), S("Saisie du témoin N°14"));
  // Witness 20: CTRL+S opens nothing, but the list still shows from nom.
  f.individu().Tem20.userClick();
  // Role 31 is the upper end of the witness range. One step further would be 32, the groom's late
  // wife, so the shortcut must stop here.
  EXPECT_EQ(f.individu().Fraindiv.caption(), S("Saisie du témoin N°20"));
  // The element type is spelled out because the fields are of different classes; each address is
  // converted to Control*, which a bare braced list could not deduce.
  for (Control* c : std::initializer_list<Control*>{&f.individu().comindiv, &f.individu().metier,
                                                    &f.individu().libredom, &f.individu().veuvage}) {
    c->userFocus();
    c->userType(BancIndividu::ctrl_s());
    EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("31")) << c->name().toStdString();
  }
  f.individu().Tautre3.userClick();
  EXPECT_TRUE(f.entete().Fraparticipants.visible());
  // The groom: CTRL+S does nothing.
  f.individu().Pepoux.userClick();
  b.tape(f.individu().surnom, BancIndividu::ctrl_s());
  // The role is still 5, the groom: chaining belongs to the witnesses, and the shortcut must not
  // open role 6, the bride.
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("5"));
}

// the list of the last twenty witnesses is for the witness roles only.
TEST(IndividuRoles, ListeDesDerniersTemoinsPourLesTemoinsSeulement) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Pepoux.userClick();
  // Role 32 comes right after 31, the last witness. A check for "above 11" alone would take this
  // person for a witness.
  f.individu().Vf.userClick();  // role 32, the groom's late wife
  b.tape(f.individu().Prenom, BancIndividu::ctrl_s());
  EXPECT_FALSE(f.individu().listemoins.visible());
  // The handler is called directly instead of clicking the button, so the check inside the handler
  // is exercised even if the button cannot be reached for this role.
  f.individu().Vtem_Click();
  EXPECT_FALSE(f.individu().listemoins.visible());
}

// Follows one family through the changes of person: leaving a person saves it, opening one either
// loads the saved row or prepares an empty person, and a refusal stops the move between the two.
TEST(IndividuRoles, SexeRefuseEtNomReporte) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Pepoux.userClick();
  b.tape(f.individu().Prenom, QStringLiteral("Jean"));
  b.tape(f.individu().nom, QStringLiteral("martin"));
  // The default M is removed by program, leaving a named person without a sex, which the save
  // refuses.
  f.individu().sexe.setText(QString());
  b.dialogues.attend_message(S("Vous n'avez pas saisi le sexe de cet individu correctement."));
  f.individu().Eperepoux.userClick();
  // The click on the father had no effect: role 5 is still open, with its first name, so the user
  // can correct the sex and click again.
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("5"));
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Jean"));
  b.tape(f.individu().sexe, QStringLiteral("m"));
  EXPECT_EQ(f.individu().sexe.text(), QStringLiteral("M"));
  // The groom's father gets the groom's surname; a changed surname is kept.
  f.individu().Eperepoux.userClick();
  // The surname was typed as "martin" and reaches the father in capitals, as the groom's own field
  // holds it.
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("MARTIN"));
  b.tape(f.individu().Prenom, QStringLiteral("Pierre"));
  f.individu().nom.setText(QStringLiteral("MARTINET"));
  f.individu().Emerepoux.userClick();
  EXPECT_EQ(f.individu().nom.text(), QString());  // mothers get no surname
  // This second visit loads the father's saved row. If the groom's surname were copied again,
  // MARTINET would turn back into MARTIN.
  f.individu().Eperepoux.userClick();
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("MARTINET"));
  // The groom and the father make the two rows. The mother was opened and left without a name, and
  // an empty person is not stored.
  EXPECT_EQ(b.compte(QStringLiteral("SELECT Count(*) FROM transindividus")), 2);
  b.dialogues.verifie_tout_montre();
}

// a refused save leaves the person on screen, nothing cleared.
TEST(IndividuRoles, SauvegardeRefuseeGardeLaPersonne) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Pepoux.userClick();
  b.tape(f.individu().Prenom, QStringLiteral("Jean"));
  b.tape(f.individu().nom, QStringLiteral("MARTIN"));
  // The act was complete when the groom was opened; removing its number now makes the save fail at
  // the moment he is left.
  f.entete().Numero.setText(QString());  // an incomplete header
  b.dialogues.attend_message(S("Acte incomplet"));
  f.individu().Eperepoux.userClick();
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("5"));
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Jean"));
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("MARTIN"));
  b.dialogues.attend_message(S("Acte incomplet"));
  // The act needs some text here: with an empty one "Retour" closes the frame without trying to
  // save, and the refusal would never be reached.
  f.libacte.setText(QStringLiteral("x"));
  f.individu().Eautres.userClick();
  EXPECT_TRUE(f.individu().Fraindiv.visible());
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Jean"));
  b.dialogues.verifie_tout_montre();
}

}  // namespace

namespace {

// Mended: the suggestion left by loading the next witness must not replace the surname of the
// field being left when CTRL+S moves on.
TEST(IndividuRoles, CtrlSNeRecopiePasLaSuggestionDansLeNom) {
  // Witness 2 is entered before witness 1, so that CTRL+S on witness 1 loads a filled person. The
  // two surnames differ, which makes a mix-up between them visible.
  BancIndividu b;
  // Puts a FAURE among the stored persons, the same surname that witness 1 will be given below.
  b.acte_ancien(QStringLiteral("23176 M17790001"), QStringLiteral("10/11/1779"), {{domaine::epoux, "FAURE", "Jean"}});
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Ptemoins.userClick();
  f.individu().Tem2.userClick();
  b.tape(f.individu().Prenom, QStringLiteral("Pierre"));
  b.tape(f.individu().nom, QStringLiteral("roux"));
  b.tape(f.individu().sexe, QStringLiteral("M"));
  f.individu().tem1.userClick();
  b.tape(f.individu().Prenom, QStringLiteral("Jean"));
  b.tape(f.individu().nom, QStringLiteral("faure"));
  // The field has just received "faure", so the shortcut is pressed with the cursor still in the
  // surname, the case where saving, loading and leaving the field meet.
  b.tape(f.individu().nom, BancIndividu::ctrl_s());
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("13"));
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("ROUX"));
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Pierre"));
  EXPECT_TRUE(f.individu().Prenom.hasFocus());
  EXPECT_EQ(f.individu().nom1.text(), QStringLiteral("Pierre"));
  // The row of the witness that was left must hold his own surname; ROUX here would mean that the
  // loaded person had been written over him.
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT nom FROM transindividus WHERE typindiv = 12")), QStringLiteral("FAURE"));
  // "Retour" on an act whose text is empty closes the frame without saving.
  f.libacte.setText(QString());
  f.individu().nom.setText(QStringLiteral("CHANGE"));
  f.individu().Tautre1.userClick();
  EXPECT_FALSE(f.individu().Fraindiv.visible());
  // CHANGE was only on screen. The row still holds ROUX, which proves that this way out wrote
  // nothing.
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT nom FROM transindividus WHERE typindiv = 13")), QStringLiteral("ROUX"));
}

}  // namespace
