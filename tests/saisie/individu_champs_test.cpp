// The person fields as typed: names with completion, first-name capitals, attribute letters,
// widowhood, dates, trades and kinships, comment and preset observations.
#include "individu_banc.h"
#include "saisie/fchmemo.h"

namespace {

// A marriage open on its groom, in a base holding a few surnames.
struct Groom {
  BancIndividu b;
  Fsaisie* f = nullptr;
  explicit Groom(const QString& assistance = QStringLiteral("O")) {
    b.acte_ancien(QStringLiteral("23176 M17790001"), QStringLiteral("10/11/1779"),
                  {{domaine::epoux, QStringLiteral("DUPONT"), QStringLiteral("Jean")},
                   {domaine::epouse, QStringLiteral("DUBOIS"), QStringLiteral("Anne")},
                   {domaine::role_temoin(1), QStringLiteral("D'AUBIGNÉ"), QStringLiteral("Léonard")}});
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    base->execute(QStringLiteral("UPDATE Technique SET libelle = ? WHERE code = 'assistance'"), {Value(assistance)});
    base->close();
    f = &b.saisie();
    b.nouvel_acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
    f->individu().Pepoux.userClick();
  }
};

TEST(IndividuNoms, CompletionDuNomEnOrdreCroissant) {
  Groom g;
  Fsaisie& f = *g.f;
  ASSERT_EQ(g.b.m.assistance_saisie, QStringLiteral("O"));
  // ascending order, so "du" proposes DUBOIS, not DUPONT.
  g.b.tape(f.individu().nom, QStringLiteral("du"));
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("DU"));
  EXPECT_EQ(f.individu().nom1.text(), QStringLiteral("DUBOIS"));
  EXPECT_TRUE(f.individu().nom1.visible());
  EXPECT_EQ(f.individu().nom1.left(), 4214);
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("DUBOIS"));
  EXPECT_FALSE(f.individu().nom1.visible());
  EXPECT_EQ(f.individu().nom1.text(), QString());
  // An apostrophe is ordinary data.
  f.individu().nom.setText(QString());
  g.b.tape(f.individu().nom, QStringLiteral("d'a"));
  EXPECT_EQ(f.individu().nom1.text(), S("D'AUBIGNÉ"));
  // No match: the box is emptied, the typed text kept.
  f.individu().nom.setText(QString());
  g.b.tape(f.individu().nom, QStringLiteral("zz"));
  EXPECT_EQ(f.individu().nom1.text(), QString());
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("ZZ"));
  // "...(" keeps what follows it in lower case and proposes nothing new.
  f.individu().nom.setText(QString());
  g.b.tape(f.individu().nom, QStringLiteral("martin...(Ou Martinet)"));
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("MARTIN...(ou martinet)"));
  f.individu().nom.setText(QStringLiteral("...(illisible"));
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("...(illisible"));
}

TEST(IndividuNoms, SansAssistanceNiSuggestionNiRemplacement) {
  Groom g(QStringLiteral("N"));
  Fsaisie& f = *g.f;
  ASSERT_EQ(g.b.m.assistance_saisie, QStringLiteral("N"));
  g.b.tape(f.individu().nom, QStringLiteral("dupon"));
  EXPECT_FALSE(f.individu().nom1.visible());
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("DUPON"));
  f.individu().Prenom.userFocus();
  f.individu().Prenom.setText(QString());
  g.b.tape(f.individu().Prenom, QStringLiteral("jean-pier"));
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Jean-Pier"));
  EXPECT_FALSE(f.individu().nom1.visible());
  g.b.dialogues.attend_message(S("Vous ne devez pas saisir plusieurs individus sur le même enregistrement"));
  f.individu().Prenom.setText(QString());
  g.b.tape(f.individu().Prenom, QStringLiteral("jean et "));
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Jean et "));
  g.b.dialogues.verifie_tout_montre();
}

TEST(IndividuNoms, PrenomsCapitalesSuggestionEtSexe) {
  Groom g;
  Fsaisie& f = *g.f;
  struct Cas {
    const char* tape;
    const char* attendu;
  };
  const Cas cas[] = {{"JEAN-BAPTISTE", "Jean-Baptiste"},
                     {"marie anne", "Marie Anne"},
                     {"jean ET marie", "Jean et Marie"},
                     {"pierre ou paul et jacques", "Pierre ou Paul et Jacques"},
                     {"a et b et c", "A et B Et C"},
                     {"d'arc", "D'arc"},
                     {" jean", " Jean"},
                     {"...illisible", "...illisible"}};
  for (const Cas& c : cas) {
    f.individu().prenom2.setText(QString());
    f.individu().prenom2.setText(S(c.tape));
    EXPECT_EQ(f.individu().prenom2.text(), S(c.attendu)) << c.tape;
    if (!QString::fromUtf8(c.tape).startsWith(QLatin1String("..."))) {
      EXPECT_EQ(g.b.m.etat<libelle::EtatComposition>().texte_majuscule, S(c.attendu));
    }
  }
  // The sex of the role filters the proposal: the groom's late wife gets a woman's name. (The groom,
  // left without a first name, is not kept: said first.)
  g.b.dialogues.attend_message(S("Attention : cet individu n'a pas de prénom."), vbYes);
  f.individu().Vf.userClick();
  g.b.tape(f.individu().Prenom, QStringLiteral("jean"));
  EXPECT_EQ(f.individu().nom1.text(), QStringLiteral("Jeanne"));
  EXPECT_EQ(f.individu().nom1.left(), 1540);
  f.individu().nom.userFocus();
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Jeanne"));
  f.individu().Eautres.userClick();
  f.individu().Pepouse.userClick();
  f.individu().Vved.userClick();  // the bride's late husband: a man's name
  g.b.tape(f.individu().Prenom, QStringLiteral("jean"));
  EXPECT_EQ(f.individu().nom1.text(), QStringLiteral("Jean"));
  EXPECT_TRUE(!f.individu().nom1.visible() || f.individu().nom1.text() == f.individu().Prenom.text());
  g.b.tape(f.individu().prenom2, QStringLiteral("fran"));
  EXPECT_EQ(f.individu().nom1.left(), 9840);
  // "et " at the head of a second first name warns at its fourth character.
  g.b.dialogues.attend_message(S("Vous ne devez pas saisir plusieurs individus"));
  g.b.tape(f.individu().prenom1, QStringLiteral("et M"));
  g.b.dialogues.verifie_tout_montre();
}

TEST(IndividuNoms, SexeDuPrenomPourLesTemoins) {
  Groom g;
  Fsaisie& f = *g.f;
  f.individu().Eautres.userClick();
  f.individu().Ptemoins.userClick();
  EXPECT_EQ(f.individu().sexe.text(), QString());  // the blank default is refused by the sex rule
  g.b.tape(f.individu().Prenom, QStringLiteral("Marguerite"));
  f.individu().nom.userFocus();
  EXPECT_EQ(f.individu().sexe.text(), QStringLiteral("F"));
  // An unknown first name: the message, the sex stays to be typed.
  f.individu().Tem2.userClick();
  g.b.dialogues.attend_message(S("le prénom que vous avez tapé n'existe pas dans la base des prénoms"));
  g.b.tape(f.individu().Prenom, QStringLiteral("Zéphirin"));
  f.individu().nom.userFocus();
  EXPECT_EQ(f.individu().sexe.text(), QString());
  g.b.dialogues.verifie_tout_montre();
  // The groom: no lookup, no message.
  g.b.tape(f.individu().sexe, QStringLiteral("M"));
  f.individu().Tautre1.userClick();
  f.individu().Pepoux.userClick();
  g.b.tape(f.individu().Prenom, QStringLiteral("Zéphirin"));
  f.individu().nom.userFocus();
  EXPECT_EQ(f.individu().sexe.text(), QStringLiteral("M"));
}

TEST(IndividuChamps, LettresCodeesVeuvageEtSurnom) {
  Groom g;
  Fsaisie& f = *g.f;
  struct Cas {
    TextBox CoteIndividu::*champ;
    const char* ecrit;
    const char* reste;
  };
  const Cas cas[] = {
      {&CoteIndividu::sexe, "m", "M"},      {&CoteIndividu::sexe, "?", "?"},      {&CoteIndividu::sexe, "x", ""},
      {&CoteIndividu::sexe, "MF", ""},      {&CoteIndividu::majeur, "v", "V"},    {&CoteIndividu::majeur, "B", ""},
      {&CoteIndividu::majeur, "u", "U"},    {&CoteIndividu::defunt, "o", "O"},    {&CoteIndividu::defunt, "NO", ""},
      {&CoteIndividu::Signature, "n", "N"}, {&CoteIndividu::Signature, "OO", ""}, {&CoteIndividu::veuvage, "v", "V"},
      {&CoteIndividu::veuvage, "vd", "VD"}, {&CoteIndividu::veuvage, "E", "E"},   {&CoteIndividu::veuvage, "E4", ""},
      {&CoteIndividu::veuvage, "VE", ""},   {&CoteIndividu::veuvage, "e2", "E2"}, {&CoteIndividu::veuvage, "V0", ""},
  };
  for (const Cas& c : cas) {
    TextBox& t = f.individu().*c.champ;
    t.setText(QString());
    t.setText(S(c.ecrit));
    EXPECT_EQ(t.text(), S(c.reste)) << t.name().toStdString() << " " << c.ecrit;
  }
  // Typed: "V" then "2" gives "V2"; a second letter after "O" empties the signature.
  f.individu().veuvage.setText(QString());
  g.b.tape(f.individu().veuvage, QStringLiteral("v2"));
  EXPECT_EQ(f.individu().veuvage.text(), QStringLiteral("V2"));
  f.individu().Signature.setText(QString());
  g.b.tape(f.individu().Signature, QStringLiteral("on"));
  EXPECT_EQ(f.individu().Signature.text(), QString());
  // Nickname endings warn on the keystroke that completes them.
  g.b.dialogues.attend_message(S("Les surnoms de type le jeune, cadet, fille"));
  g.b.tape(f.individu().surnom, QStringLiteral("le jeune"));
  g.b.dialogues.attend_message(S("Les surnoms de type aîné, fils"));
  f.individu().surnom.setText(S("Aîné"));
  g.b.dialogues.attend_message(S("Les surnoms de type aîné, fils"));
  f.individu().surnom.setText(QStringLiteral("FILS"));
  f.individu().surnom.setText(QStringLiteral("habitant"));
  g.b.dialogues.verifie_tout_montre();
}

TEST(IndividuChamps, DatesDesPersonnes) {
  Groom g;
  Fsaisie& f = *g.f;
  g.b.tape(f.individu().nais, QStringLiteral("22091792"));
  EXPECT_EQ(f.individu().nais.text(), QStringLiteral("22/09/1792"));
  f.individu().nais.setText(QString());
  g.b.tape(f.individu().nais, QStringLiteral("2209179"));
  EXPECT_EQ(f.individu().nais.text(), QStringLiteral("2209179"));  // seven characters: nothing yet
  // An impossible date: the message, the field emptied with the focus.
  f.individu().deces.setText(QString());
  g.b.dialogues.attend_message(S("Date invalide!!!"));
  g.b.tape(f.individu().deces, QStringLiteral("31021780"));
  EXPECT_EQ(f.individu().deces.text(), QString());
  EXPECT_TRUE(f.individu().deces.hasFocus());
  // A slash typed after the first character goes, after its message.
  g.b.dialogues.attend_message(S("Tapez la date sans les /"));
  g.b.tape(f.individu().deces, QStringLiteral("12/"));
  EXPECT_EQ(f.individu().deces.text(), QStringLiteral("12"));
  // Republican: lower case raised; a day of the calendar becomes its Gregorian date.
  f.individu().deces.setText(QString());
  g.b.tape(f.individu().deces, QStringLiteral("12vdan03"));
  EXPECT_EQ(f.individu().deces.text(), QStringLiteral("03/10/1794"));
  f.individu().deces.setText(QString());
  g.b.dialogues.attend_message(S("La date saisie est incorrecte!!! ou n'est pas une date républicaine!!!"));
  g.b.tape(f.individu().deces, QStringLiteral("31VDAN03"));
  EXPECT_EQ(f.individu().deces.text(), QStringLiteral("31VDAN03"));
  // a month not recorded ("..") raises no calendar message.
  f.individu().deces.setText(QString());
  g.b.tape(f.individu().deces, QStringLiteral("12..1780"));
  EXPECT_EQ(f.individu().deces.text(), QStringLiteral("12/../1780"));
  g.b.dialogues.verifie_tout_montre();
}

TEST(IndividuChamps, MetiersEtParentes) {
  Groom g;
  Fsaisie& f = *g.f;
  EXPECT_EQ(BancIndividu::item(f.individu().metier, QStringLiteral("libre")), -1);
  // A label typed exactly takes its code while typing; another case does not.
  g.b.tape(f.individu().metier, QStringLiteral("laboureur"));
  EXPECT_EQ(f.individu().codemetier.text(), QStringLiteral("1"));
  f.individu().metier.setText(QStringLiteral("Laboureur"));
  EXPECT_EQ(f.individu().codemetier.text(), QStringLiteral("0"));
  // A code typed becomes its label on leaving.
  f.individu().metier.setText(QStringLiteral("2"));
  f.individu().parente.userFocus();
  EXPECT_EQ(f.individu().metier.text(), QStringLiteral("journalier"));
  EXPECT_EQ(f.individu().codemetier.text(), QStringLiteral("2"));
  // Leaving empty: code 0, no question.
  f.individu().metier.userFocus();
  f.individu().metier.setText(QString());
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().codemetier.text(), QStringLiteral("0"));
  // a refused trade and kinship go into the comment, each joined with one blank.
  g.b.tape(f.individu().comindiv, QStringLiteral("natif du lieu"));
  g.b.dialogues.attend_message(S("Vous avez saisi un nouveau métier"), vbYes);
  g.b.tape(f.individu().metier, QStringLiteral("tonnelier de marine"));
  f.individu().age.userFocus();
  EXPECT_TRUE(f.individu().parente.hasFocus());
  EXPECT_EQ(f.individu().metier.text(), QString());
  EXPECT_EQ(f.individu().codemetier.text(), QStringLiteral("0"));
  g.b.dialogues.attend_message(S("Vous avez saisi une nouvelle parenté"), vbYes);
  g.b.tape(f.individu().parente, QStringLiteral("parrain de l'époux"));
  f.individu().age.userFocus();
  EXPECT_TRUE(f.individu().parente.hasFocus());
  EXPECT_EQ(f.individu().comindiv.text(), S("natif du lieu tonnelier de marine parrain de l'époux"));
  // No: the text is lost.
  g.b.dialogues.attend_message(S("Vous avez saisi une nouvelle parenté"), vbNo);
  f.individu().parente.setText(QStringLiteral("99"));
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().comindiv.text(), S("natif du lieu tonnelier de marine parrain de l'époux"));
  EXPECT_EQ(f.individu().codeparente.text(), QStringLiteral("0"));
  // A choice in the list sets the code.
  g.b.choisit(f.individu().parente, QStringLiteral("oncle"));
  EXPECT_EQ(f.individu().codeparente.text(), QStringLiteral("1"));
  g.b.dialogues.verifie_tout_montre();
}

TEST(IndividuChamps, CommentaireEtObservations) {
  Groom g;
  Fsaisie& f = *g.f;
  g.b.dialogues.attend_message(S("Les informations de naissance"));
  g.b.tape(f.individu().comindiv, QStringLiteral("fils NÉ "));
  f.individu().comindiv.setText(QStringLiteral("habitante "));
  g.b.dialogues.attend_message(S("Les informations de domicile"));
  f.individu().comindiv.setText(QStringLiteral("le dit habitant "));
  g.b.dialogues.attend_message(S("Les informations relative à natif"));
  f.individu().comindiv.setText(QStringLiteral("x native "));
  g.b.dialogues.verifie_tout_montre();
  // Count shortcuts, one character alone.
  verifie_raccourcis_de_compte(g.b, f.individu().comindiv);
  // Escape expands a leading shortcut and trims.
  f.individu().comindiv.setText(QStringLiteral("X  signé "));
  f.individu().comindiv.userFocus();
  f.individu().comindiv.userType(QString(QChar(27)));
  EXPECT_EQ(f.individu().comindiv.text(), S("tous   signé"));
  f.individu().comindiv.setText(QStringLiteral("  rien "));
  f.individu().comindiv.userType(QString(QChar(27)));
  EXPECT_EQ(f.individu().comindiv.text(), QStringLiteral("rien"));
  // Preset observations: appended with blanks; one letter typed is refused.
  ASSERT_GT(f.individu().listexte.listCount(), 0);
  const QString premier = f.individu().listexte.list(0);
  f.individu().listexte.userChoose(0);
  EXPECT_EQ(f.individu().comindiv.text(), QStringLiteral("rien ") + premier + QLatin1Char(' '));
  EXPECT_TRUE(f.individu().comindiv.hasFocus());
  EXPECT_EQ(f.individu().listexte.text(), QString());
  g.b.dialogues.attend_message(S("Vous ne pouvez pas créer un texte dans cette liste."));
  g.b.tape(f.individu().listexte, QStringLiteral("a"));
  EXPECT_EQ(f.individu().listexte.text(), QString());
  // Enter opens the zoom on the trimmed comment.
  f.individu().comindiv.setText(QStringLiteral(" long "));
  f.individu().comindiv.userType(QString(QChar(13)));
  ASSERT_TRUE(g.b.app.isLoaded<Fchmemo>());
  EXPECT_EQ(g.b.app.form<Fchmemo>().Ltitre.caption(), QStringLiteral("Zoom des commentaires individu"));
  EXPECT_EQ(g.b.app.form<Fchmemo>().contenu.text(), QStringLiteral("long"));
  g.b.dialogues.verifie_tout_montre();
}

}  // namespace
