// The review window on a small base: its twelve fields, the person shown, its correction, the
// bulk replacements, the comment moves and the lower-casing double-clicks.
#include "revue_banc.h"

namespace {

struct CasMode {
  const char* champ;
  int items;
  const char* valeur;  // the value chosen
  int personnes;       // Nbenr
  const char* nom;     // the first of them by name
};

TEST(Fmisajou, ChaqueChampOuvreSaListeEtMontreLePremierIndividu) {
  const CasMode cas[] = {
      {"nom", 6, "Dupuy", 1, "Dupuy"},
      {"libredom", 2, "au village", 1, "Dupont"},
      {"librenais", 1, "à la maison", 1, "Bernard"},
      {"libredcd", 1, "à l'hôpital", 1, "Aubert"},
      {"libreori", 1, "de Guéret", 1, "Bernard"},
      {"age", 3, "30", 1, "Martin"},
      {"surnom", 1, "le Petit", 1, "Bernard"},
      {"comind", 1, "paroisse de Saint-Martin", 1, "Bernard"},
      {"comact", 8, "acte abîmé", 8, "Aubert"},
      {"qualite", 1, "sieur", 2, "Bernard"},
      {"notaire", 8, "Maître Lafon", 8, "Aubert"},
      {"notes", 4, "registre 2", 4, "Bernard"},
  };
  BancRevue b;
  for (const CasMode& c : cas) {
    SCOPED_TRACE(c.champ);
    Fmisajou& f = b.revue(QString::fromLatin1(c.champ));
    EXPECT_EQ(f.caption(), QStringLiteral("Mise à jour diverses"));
    EXPECT_EQ(f.Listeverif.listCount(), c.items);
    EXPECT_EQ(f.nbindiv.text(), QStringLiteral(" ") + QString::number(c.items));
    EXPECT_EQ(f.nbtotactes.text(), QStringLiteral(" 4"));
    EXPECT_EQ(f.nbtotindiv.text(), QStringLiteral(" 10"));
    EXPECT_EQ(f.Listeverif.listIndex(), -1);
    EXPECT_FALSE(f.Btnaffiche.visible());
    b.choisit(S(c.valeur));
    EXPECT_EQ(f.Nbenr.caption(), QString::number(c.personnes));
    EXPECT_EQ(f.Nom.text(), QString::fromLatin1(c.nom));
    EXPECT_TRUE(f.Btnaffiche.visible());
    EXPECT_EQ(f.position_liste, f.Listeverif.listIndex());
    f.Btnfermer.userClick();
    EXPECT_FALSE(b.app.isLoaded<Fmisajou>());
  }
}

// The first person of a value by name, on the fields without index: as ORDER BY gives it (French
// order, not the bytes'; a person without name first; the first met among equal names), counted as
// Count(*) counts.
TEST(Fmisajou, PremierParNomCommeOrderByLeDonne) {
  BancRevue b;
  Database& base = *b.base();
  const QString x = QStringLiteral("23176 B18100010"), y = QStringLiteral("23176 B18110011"),
                z = QStringLiteral("23176 B18120012");
  acte(base, x, {{"notaire", Value(S("Maître Éloi"))}});
  acte(base, y, {{"notaire", Value(S("maître éloi"))}});
  acte(base, z);
  const std::tuple<QString, int, const char*, Colonnes> porteurs[] = {
      {x, 1, "Eloi", {{"libredom", Value("au moulin")}}},
      {x, 2, "Élie", {{"libredom", Value("AU MOULIN")}}},
      {x, 3, "Abel", {}},
      {y, 1, "Abel", {}},
      {y, 2, "Zoé", {}},
      {z, 1, "Zoé", {{"qualite", Value("notable")}}},
      {z, 2, nullptr, {{"qualite", Value("Notable")}}},
      {z, 3, "Abel", {{"qualite", Value("notable")}}},
  };
  for (const auto& [acte_, temoin, nom, autres] : porteurs)
    personne(base, acte_, domaine::role_temoin(temoin), nom ? S(nom) : QString(),
             fusion(autres, {{"nom", nom ? Value(S(nom)) : Value()}}));
  b.ouvre_module();
  for (const char* champ : {"libredom", "qualite", "notaire"}) {
    const revision::ModeRevue& mode = *revision::mode_revue(QString::fromLatin1(champ));
    const QString ou = QStringLiteral(" FROM individus INNER JOIN actes ON individus.codacte = actes.clef WHERE ") +
                       mode.colonne_comparee + QStringLiteral(" = ?");
    for (const QString& v : revision::valeurs_liste(*b.m.base_en_cours, mode)) {
      SCOPED_TRACE(QStringLiteral("%1 = %2").arg(QLatin1String(champ), v).toStdString());
      const revision::DetailRevue d = revision::lit_detail(b.m, mode, v);
      EXPECT_EQ(d.nombre, b.nombre(QStringLiteral("SELECT Count(*)") + ou, {Value(v)}));
      ASSERT_TRUE(d.premier);
      EXPECT_EQ(d.premier->ref,
                b.valeur(QStringLiteral("SELECT TOP 1 individus.ref") + ou + QStringLiteral(" ORDER BY individus.Nom"),
                         {Value(v)}));
    }
  }
}

TEST(Fmisajou, ListesSansLesValeursVidesNiLesActesSansPersonne) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("age"));
  // Neither "0", nor one blank, nor an absent age.
  EXPECT_EQ(BancRevision::items(f.Listeverif).size(), 3);
  EXPECT_FALSE(BancRevision::items(f.Listeverif).contains(QStringLiteral("0")));
  EXPECT_FALSE(BancRevision::items(f.Listeverif).contains(QStringLiteral(" ")));
  f.Btnfermer.userClick();
  // The act text once per person, in ref order; the comment act without person never.
  Fmisajou& g = b.revue(QStringLiteral("comact"));
  EXPECT_FALSE(BancRevision::items(g.Listeverif).contains(QStringLiteral("commentaire seul")));
  // Names that differ by case are one value, and both persons are counted.
  g.Btnfermer.userClick();
  Fmisajou& h = b.revue(QStringLiteral("nom"));
  EXPECT_EQ(BancRevision::items(h.Listeverif).filter(QStringLiteral("durand"), Qt::CaseInsensitive).size(), 1);
  b.choisit(QStringLiteral("durand"));
  EXPECT_EQ(h.Nbenr.caption(), QStringLiteral("2"));
}

// Every list as its fixed query gives it, on values that differ by capitals (accented ones too),
// whose French order is not their binary order, and that the lists leave out.
TEST(Fmisajou, ListesCommeLeursRequetes) {
  BancRevue b;
  Database& base = *b.base();
  const QString e = QStringLiteral("23176 B18040005"), f = QStringLiteral("23176 B18050006"),
                g = QStringLiteral("23176 B18060007");
  acte(base, e, {{"notaire", Value(S("Étienne Roux"))}, {"notes", Value("Registres")}, {"comment", Value("abc")}});
  acte(base, f, {{"notaire", Value("eugene Roux")}, {"notes", Value(" ")}});
  acte(base, g, {{"notaire", Value("Zorro")}});  // no person: never listed
  const std::pair<const char*, const char*> valeurs[] = {{"SIEUR", "AU BOURG"}, {"Écuyer", "Au Bourg"}, {"écuyer", ""}};
  int role = 1;
  for (const auto& [qualite, libredom] : valeurs)
    personne(base, e, domaine::role_temoin(role++), S("ÉLIE"),
             {{"qualite", Value(S(qualite))}, {"libredom", Value(S(libredom))}, {"age", Value("30 ANS")}});
  personne(base, f, domaine::role_temoin(1), QStringLiteral("élie"),
           {{"surnom", Value(" ")}, {"age", Value("0")}, {"qualite", Value()}, {"comment", Value("Paroisse")}});
  personne(base, f, domaine::role_temoin(2), QStringLiteral("Elie"), {{"age", Value(" ")}});
  b.ouvre_module();
  for (const revision::ModeRevue& mode : revision::modes_revue()) {
    SCOPED_TRACE(mode.champ.toStdString());
    QStringList attendus;
    for (auto q = b.m.base_en_cours->openQuery(mode.requete_liste); !q->eof(); q->moveNext())
      attendus << q->field(mode.colonne_listee).toString();
    EXPECT_EQ(revision::valeurs_liste(*b.m.base_en_cours, mode), attendus);
  }
}

TEST(Fmisajou, IndividuMontreAvecSesCodesEtSesLieux) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.choisit(QStringLiteral("Bernard"));
  EXPECT_EQ(f.Typacte.text(), QStringLiteral("B"));
  EXPECT_EQ(f.Ltypacte.caption(), S("Baptême"));
  EXPECT_EQ(f.Typindiv.text(), QStringLiteral("3"));
  EXPECT_EQ(f.Ltypindiv.caption(), QStringLiteral("Enfant"));
  EXPECT_EQ(f.Ref.text(), kActeA + QStringLiteral("3"));
  EXPECT_EQ(f.dateacte.text(), QStringLiteral("12/05/1800"));
  EXPECT_EQ(f.codeMetier.text(), QStringLiteral("1"));
  EXPECT_EQ(f.metier.text(), QStringLiteral("laboureur"));
  EXPECT_EQ(f.codeParente.text(), QStringLiteral("3"));
  EXPECT_EQ(f.parente.text(), S("frère"));
  // Born in Bridiers (5), a place of La Souterraine, in département 23.
  EXPECT_EQ(f.Codelieunais.text(), QStringLiteral("5"));
  EXPECT_EQ(f.depnais.text(), QStringLiteral("23"));
  EXPECT_EQ(f.Comnais.text(), QStringLiteral("La Souterraine"));
  EXPECT_GT(f.Comnais.listCount(), 1);
  EXPECT_EQ(f.Codecomnais.text(), QStringLiteral("23176"));
  EXPECT_EQ(f.Lnais.text(), QStringLiteral("Bridiers"));
  EXPECT_TRUE(BancRevision::items(f.Lnais).contains(QStringLiteral("Le Mas")));
  EXPECT_FALSE(BancRevision::items(f.Lnais).contains(QStringLiteral("libre")));
  EXPECT_EQ(f.Transit.text(), QStringLiteral("0"));
  EXPECT_EQ(f.codelieudom.text(), QStringLiteral("0"));
  EXPECT_EQ(f.Ldom.text(), QString());
  EXPECT_EQ(f.Libredom.text(), QStringLiteral("au bourg"));
  EXPECT_EQ(f.copylibredom.text(), QStringLiteral("au bourg"));
  EXPECT_EQ(f.Comment.text(), S("acte abîmé"));
  EXPECT_EQ(f.Comindiv.text(), QStringLiteral("paroisse de Saint-Martin"));
  EXPECT_EQ(f.Copycomment.text(), QStringLiteral("paroisse de Saint-Martin"));
  EXPECT_EQ(f.Notaire.text(), S("Maître Lafon"));
  EXPECT_EQ(f.Rplnom.text(), QStringLiteral("Bernard"));
  EXPECT_EQ(f.copysurnom.text(), QStringLiteral("le Petit"));
  EXPECT_EQ(f.copyqualite.text(), QStringLiteral("sieur"));

  // Codes without their row show an empty label; a date that is no date shows nothing.
  b.choisit(QStringLiteral("Dupont"));
  EXPECT_EQ(f.Nbenr.caption(), QStringLiteral("2"));
  f.Btnfermer.userClick();
  Fmisajou& d = b.revue(QStringLiteral("libredcd"));
  d.Listeverif.clear();
  d.Listeverif.addItem(S("à l'hôpital"));
  d.Listeverif.userChoose(0);
  EXPECT_EQ(d.Nom.text(), QStringLiteral("Aubert"));
  EXPECT_EQ(d.Codelieuori.text(), QStringLiteral("9999"));
  EXPECT_EQ(d.Lori.text(), QString());
  EXPECT_EQ(d.dateacte.text(), QString());
  EXPECT_EQ(d.Ltypacte.caption(), S("Sépulture"));
}

TEST(Fmisajou, CorrectionDUnIndividuEtDeSonActe) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.choisit(QStringLiteral("Dupuy"));
  const QString ref = kActeB + QStringLiteral("13");
  ASSERT_EQ(f.Ref.text(), ref);
  f.Prenom.setText(QStringLiteral("Marcel"));
  f.Defunt.setText(QString());
  // Trade chosen by its label, kinship typed by its code.
  f.metier.userChoose(BancRevision::items(f.metier).indexOf(QStringLiteral("journalier")));
  EXPECT_EQ(f.codeMetier.text(), QStringLiteral("2"));
  f.codeParente.userFocus();
  f.codeParente.setText(QStringLiteral("4"));
  f.Nom.userFocus();
  EXPECT_EQ(f.parente.text(), QStringLiteral("Soeur"));
  // Domicile: département, commune, place.
  f.depdom.userChoose(BancRevision::items(f.depdom).indexOf(QStringLiteral("23")));
  f.Comdom.userChoose(BancRevision::items(f.Comdom).indexOf(QStringLiteral("La Souterraine")));
  EXPECT_EQ(f.codecomdom.text(), QStringLiteral("23176"));
  EXPECT_EQ(f.codelieudom.text(), QStringLiteral("0"));
  f.Ldom.userChoose(BancRevision::items(f.Ldom).indexOf(QStringLiteral("Le Mas")));
  EXPECT_EQ(f.codelieudom.text(), QStringLiteral("6"));
  f.Libredom.setText(QStringLiteral("au Mas"));
  f.Notes.setText(QStringLiteral("vu"));
  f.Btnvalider.userClick();
  b.dialogues.verifie_tout_montre();

  EXPECT_EQ(b.individu("prenom", ref), QStringLiteral("Marcel"));
  EXPECT_EQ(b.individu("defunt", ref), QStringLiteral("N"));
  EXPECT_EQ(b.individu("metier", ref), QStringLiteral("2"));
  EXPECT_EQ(b.individu("parente", ref), QStringLiteral("4"));
  EXPECT_EQ(b.individu("domicile", ref), QStringLiteral("6"));
  EXPECT_EQ(b.individu("libredom", ref), QStringLiteral("au Mas"));
  // The act's texts belong to every person of the act.
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT notes FROM actes WHERE clef = ?"), {Value(kActeB)}), QStringLiteral("vu"));
  // The window shows the person again, read back from the base.
  EXPECT_EQ(f.Ref.text(), ref);
  EXPECT_EQ(f.Prenom.text(), QStringLiteral("Marcel"));
  EXPECT_EQ(f.Ldom.text(), QStringLiteral("Le Mas"));
  EXPECT_TRUE(f.Listeverif.hasFocus());

  // Ten saves later each département is offered once.
  const int n = f.depdom.listCount();
  for (int i = 0; i < 10; ++i) f.Btnvalider.userClick();
  EXPECT_EQ(f.depdom.listCount(), n);
  EXPECT_EQ(n, b.nombre(QStringLiteral("SELECT Count(*) FROM Dep WHERE util = 'L' OR util = 'A'")));
}

TEST(Fmisajou, ValiderRefuseSansRienEcrire) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.dialogues.attend_message(QStringLiteral("Aucun individu n'est affiché : rien n'a été enregistré!!"));
  f.Btnvalider.userClick();
  b.choisit(QStringLiteral("Dupuy"));
  f.Prenom.setText(QStringLiteral("Marcel"));
  f.Codelieuori.setText(QStringLiteral("douze"));
  b.dialogues.attend_message(S("Le code « douze » de la case Ori n'est pas un nombre : rien n'a été enregistré!!"));
  f.Btnvalider.userClick();
  // An empty code box stores 0; a text too long for its column is refused whole.
  f.Codelieuori.setText(QString());
  f.Notes.setText(QString(201, QLatin1Char('n')));
  b.dialogues.attend_message(QStringLiteral("Rien n'a été enregistré!!"));
  f.Btnvalider.userClick();
  // A person gone meanwhile.
  b.m.base_en_cours->execute(QStringLiteral("DELETE FROM individus WHERE ref = ?"), {Value(kActeB + "13")});
  f.Notes.setText(QString());
  b.dialogues.attend_message(QStringLiteral("n'existe plus dans la base : rien n'a été enregistré!!"));
  f.Btnvalider.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE prenom = 'Marcel'")), 0);
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT notes FROM actes WHERE clef = ?"), {Value(kActeB)}), QString());
}

TEST(Fmisajou, CommentaireVersLesTextesLibres) {
  BancRevue b;
  const QString ref = kActeA + QStringLiteral("3");
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.choisit(QStringLiteral("Bernard"));
  f.Btnldomcom.userClick();
  EXPECT_EQ(b.individu("libredom", ref), QStringLiteral("au bourg, paroisse de Saint-Martin"));
  EXPECT_EQ(b.individu("comment", ref), QString());
  // An empty comment leaves the free text and still saves the person.
  f.Prenom.setText(QStringLiteral("Jeannot"));
  f.Btnlnaiscom.userClick();
  EXPECT_EQ(b.individu("librenais", ref), S("à la maison"));
  EXPECT_EQ(b.individu("prenom", ref), QStringLiteral("Jeannot"));
  // The other three buttons join nothing.
  f.Comindiv.setText(QStringLiteral("de cette paroisse"));
  f.Btnldcdcom.userClick();
  EXPECT_EQ(b.individu("libredcd", ref), QStringLiteral("de cette paroisse"));
  f.Comindiv.setText(QStringLiteral(" Limousin"));
  f.Btnloricom.userClick();
  EXPECT_EQ(b.individu("libreori", ref), S("de Guéret Limousin"));

  // The joining rule of the domicile.
  const std::pair<const char*, const char*> jonctions[] = {
      {"paroisse de Saint-Martin", ", "}, {"en cette paroisse", " "},
      {"Paroisse de Saint-Martin", ""},   {"même commune", ", "},
      {"présente paroisse", " "},         {"", ""}};
  for (const auto& [commentaire, jonction] : jonctions)
    EXPECT_EQ(revision::jonction_libredom(S(commentaire)), S(jonction)) << commentaire;
}

TEST(Fmisajou, DoubleClicMetEnMinuscules) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  const std::pair<const char*, const char*> cas[] = {
      {"DE LA PAROISSE", "de La paroisse"}, {"ABCD", "abcD"}, {"ABC", "abc"}, {"", ""}};
  for (const auto& [avant, apres] : cas) {
    f.Copycomment.setText(QString::fromLatin1(avant));
    f.Copycomment.userDblClick();
    EXPECT_EQ(f.Copycomment.text(), QString::fromLatin1(apres));
  }
  for (TextBox* t : {&f.Comindiv, &f.copyqualite, &f.copysurnom, &f.Rplnom}) {
    t->setText(S("ÉCUYER De"));
    t->userDblClick();
    EXPECT_EQ(t->text(), S("écuyer de")) << t->name().toStdString();
  }
}

TEST(Fmisajou, RemplacementsEnMasse) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  // No value chosen: nothing is replaced, whatever the box holds.
  f.Rplnom.setText(QStringLiteral("Dupond"));
  f.Btnrplnom.userClick();
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE nom = 'Dupond'")), 0);

  // Only the principal persons, with the name exactly as chosen.
  b.choisit(QStringLiteral("Dupont"));
  f.Rplnom.setText(QStringLiteral("Dupond"));
  f.Crech.userClick();
  f.Btnrplnom.userClick();
  EXPECT_EQ(b.individu("nom", kActeB + "5"), QStringLiteral("Dupond"));
  EXPECT_EQ(b.individu("nom", kActeB + "38"), QStringLiteral("Dupont"));
  EXPECT_TRUE(BancRevision::items(f.Listeverif).contains(QStringLiteral("Dupond")));
  EXPECT_EQ(f.Crech.value(), 1);

  // Every person, and the window's field stays "nom" while the list shows libredom.
  f.Crech.userClick();
  b.choisit(QStringLiteral("Durand"));
  const QString choisi = f.Listeverif.list(f.Listeverif.listIndex());
  f.Rplnom.setText(QStringLiteral("Durant"));
  f.Btnrplnom.userClick();
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE nom = 'Durant'")), 1);
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE nom = ?"),
                     {Value(choisi == QLatin1String("Durand") ? QStringLiteral("DURAND") : QStringLiteral("Durand"))}),
            1);

  f.Listeverif.userChoose(0);
  f.copylibredom.setText(QString());
  f.Btnrplld.userClick();  // an empty source box does nothing
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE libredom = ''")), 0);
  f.copylibredom.setText(QStringLiteral("au Village"));
  // libredom is compared with the chosen name: nobody has it, which is said.
  b.dialogues.attend_message(
      S("Aucun individu ne porte exactement « Aubert » dans « libredom » : rien n'a été remplacé."));
  f.Btnrplld.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(f.champ(), revision::ChampRevue::Nom);
  EXPECT_EQ(BancRevision::items(f.Listeverif), (QStringList{"au bourg", "au village"}));
  f.Listeverif.userChoose(1);
  f.copylibredom.setText(QStringLiteral("au Village"));
  f.Btnrplld.userClick();
  EXPECT_EQ(b.individu("libredom", kActeB + "5"), QStringLiteral("au Village"));

  // The other six buttons, each on its own column, in the window opened on it.
  struct Bouton {
    CommandButton Fmisajou::*bouton;
    TextBox Fmisajou::*source;
    const char* champ;
    const char* colonne;
    const char* avant;
  };
  const Bouton boutons[] = {
      {&Fmisajou::Btnrplcom, &Fmisajou::Copycomment, "comind", "comment", "paroisse de Saint-Martin"},
      {&Fmisajou::Btnrplln, &Fmisajou::copylibrenais, "librenais", "librenais", "à la maison"},
      {&Fmisajou::Btnrpldc, &Fmisajou::copylibredcd, "libredcd", "libredcd", "à l'hôpital"},
      {&Fmisajou::Btnrpllo, &Fmisajou::copylibreori, "libreori", "libreori", "de Guéret"},
      {&Fmisajou::Btnrplqual, &Fmisajou::copyqualite, "qualite", "qualite", "sieur"},
      {&Fmisajou::Btnrplsurn, &Fmisajou::copysurnom, "surnom", "surnom", "le Petit"}};
  for (const Bouton& x : boutons) {
    Fmisajou& g = b.revue(QString::fromLatin1(x.champ));
    b.choisit(S(x.avant));
    (g.*x.source).setText(QStringLiteral("nouveau"));
    (g.*x.bouton).userClick();
    EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE ") + QString::fromLatin1(x.colonne) +
                       QStringLiteral(" = 'nouveau'")),
              QLatin1String(x.colonne) == QLatin1String("qualite") ? 2 : 1)
        << x.colonne;
    EXPECT_TRUE(BancRevision::items(g.Listeverif).contains(QStringLiteral("nouveau"))) << x.colonne;
  }
}

// The wait window counts the persons of the value walked (case ignored) and those changed (exact).
TEST(Fmisajou, RemplacementEnMasseCompteDansLaFenetreDAttente) {
  BancRevue b;
  b.revue(QStringLiteral("nom"));
  ProgressionJournal j;
  EXPECT_EQ(revision::remplace_valeur(b.m, revision::ColonneRemplacee::Nom, QStringLiteral("Durand"),
                                      QStringLiteral("Durant"), false, &j),
            1);
  ASSERT_FALSE(j.messages.isEmpty());
  EXPECT_EQ(j.messages.last(), S(" 2 enregistrements traités sur  2 dont  1 modifiés"));
  // A letter outside ASCII: the engine finds every capital of it, the exact spelling alone changes.
  int temoin = 5;
  for (const char* nom : {"ÉLIE", "élie", "Élie"})
    personne(*b.m.base_en_cours, kActeB, domaine::role_temoin(temoin++), S(nom));
  EXPECT_EQ(
      revision::remplace_valeur(b.m, revision::ColonneRemplacee::Nom, S("élie"), QStringLiteral("Eli"), false, &j), 1);
  EXPECT_EQ(j.messages.last(), S(" 3 enregistrements traités sur  3 dont  1 modifiés"));
  EXPECT_EQ(b.colonne(QStringLiteral(
                          "SELECT nom FROM individus WHERE codacte = ? AND typindiv BETWEEN 16 AND 18 ORDER BY ref"),
                      {Value(kActeB)}),
            (QStringList{S("ÉLIE"), QStringLiteral("Eli"), S("Élie")}));
}

TEST(Fmisajou, RemplacementDeTexteDansLaBase) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("libredom"));
  b.choisit(QStringLiteral("au village"));
  f.Arpl.setText(QStringLiteral("a"));
  f.Par.setText(QStringLiteral("ab"));
  b.dialogues.attend_message(
      S("vous ne pouvez pas faire le remplacement d'un texte par un autre contenant le même "
        "texte et inversement"));
  f.Btnrempmot.userClick();
  f.Arpl.setText(QStringLiteral("village"));
  f.Par.setText(QString());
  f.Btnrempmot.userClick();  // nothing, silently
  f.Par.setText(QStringLiteral("hameau"));
  f.Btnrempmot.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.individu("libredom", kActeB + "5"), QStringLiteral("au hameau"));
  // Reloaded: the same position holds the value that took its place.
  EXPECT_EQ(BancRevision::items(f.Listeverif), (QStringList{"au bourg", "au hameau"}));
  EXPECT_EQ(f.Listeverif.listIndex(), 1);
  EXPECT_EQ(f.Libredom.text(), QStringLiteral("au hameau"));
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_EQ(f.Arpl.text(), QStringLiteral("village"));
}

TEST(Fmisajou, PositionGardeeEtRameneeAuDernierItem) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("age"));
  // Reloaded with a position past the end: three values, the third is selected and shown.
  f.position_liste = 5;
  b.app.action([&f] { f.charge_retour(); });
  EXPECT_EQ(f.Listeverif.listIndex(), 2);
  EXPECT_EQ(f.position_liste, 2);
  EXPECT_EQ(f.Age.text(), f.Listeverif.list(2));
  EXPECT_EQ(f.Nbenr.caption(), QStringLiteral("1"));
  // A value corrected away: the same position then holds the value that followed it.
  f.Listeverif.userChoose(1);
  const QString suivante = f.Listeverif.list(2);
  // An age of "0" is not listed.
  f.Age.setText(QStringLiteral("0"));
  f.Btnvalider.userClick();
  EXPECT_EQ(f.Listeverif.listCount(), 2);
  EXPECT_EQ(f.Listeverif.listIndex(), 1);
  EXPECT_EQ(f.Age.text(), suivante);
  f.Age.setText(QStringLiteral("0"));
  f.Btnvalider.userClick();
  ASSERT_EQ(f.Listeverif.listCount(), 1);
  // The first value is never selected again by a reload.
  EXPECT_EQ(f.Listeverif.listIndex(), -1);
  f.Listeverif.userChoose(0);
  f.Age.setText(QStringLiteral("0"));
  f.Btnvalider.userClick();
  // Nothing left: the list is emptied and says so.
  EXPECT_EQ(f.Listeverif.listCount(), 0);
  EXPECT_EQ(f.nbindiv.text(), QStringLiteral(" 0"));
}

// After "Valider" and a replacement the list reads again only the values that changed: it is the
// list a whole fill reads, whatever the value becomes (new, another spelling of a value listed,
// empty, a value the list leaves out).
TEST(Fmisajou, LaListeSuitLesValeursChangees) {
  struct Cas {
    const char* champ;
    TextBox Fmisajou::*boite;
    const char* choisie;
    std::vector<const char*> valeurs;
  };
  const Cas cas[] = {
      {"nom", &Fmisajou::Nom, "Dupuy", {"dupont", "Zébulon", "", "DUPUY", "Dupuy"}},
      {"libredom", &Fmisajou::Libredom, "au bourg", {"AU VILLAGE", "au bourg", "", "aux Granges"}},
      {"age", &Fmisajou::Age, "30", {"0", " ", "25", "30 ans"}},
      {"qualite", &Fmisajou::Qualite, "sieur", {"Sieur", "", "maître"}},
      {"notaire", &Fmisajou::Notaire, "Maître Lafon", {"Maître Dubois", ""}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.champ);
    BancRevue b;
    Fmisajou& f = b.revue(QString::fromLatin1(c.champ));
    const revision::ModeRevue& mode = *revision::mode_revue(QString::fromLatin1(c.champ));
    b.choisit(S(c.choisie));
    for (const char* v : c.valeurs) {
      SCOPED_TRACE(v);
      // A reload that picks no value shows nobody: the first value is picked again.
      if (f.Ref.text().isEmpty()) f.Listeverif.userChoose(0);
      (f.*c.boite).setText(S(v));
      f.Btnvalider.userClick();
      EXPECT_EQ(BancRevision::items(f.Listeverif), revision::valeurs_liste(*b.m.base_en_cours, mode));
      EXPECT_EQ(f.nbindiv.text(), QStringLiteral(" ") + QString::number(f.Listeverif.listCount()));
    }
  }
  // A bulk replacement into another spelling of a listed name.
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.choisit(QStringLiteral("Martin"));
  f.Rplnom.setText(QStringLiteral("DURAND"));
  f.Btnrplnom.userClick();
  EXPECT_EQ(BancRevision::items(f.Listeverif),
            revision::valeurs_liste(*b.m.base_en_cours, *revision::mode_revue("nom")));
}

}  // namespace

// A value picked whose persons are gone: nothing of the person shown before stays, why is told, and
// "Valider" writes nobody.
TEST(Fmisajou, ValeurSansIndividuVideLaFiche) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.choisit(QStringLiteral("Dupuy"));
  ASSERT_EQ(f.Nom.text(), QStringLiteral("Dupuy"));
  ASSERT_FALSE(f.Ref.text().isEmpty());
  // Another program deletes the Auberts once the list is read.
  b.m.base_en_cours->execute(QStringLiteral("DELETE FROM individus WHERE nom = 'Aubert'"));
  b.dialogues.attend_message(
      S("Plus aucun individu ne porte la valeur « Aubert » : elle a été changée depuis la "
        "lecture de la liste. Rien n'est affiché, rien ne sera modifié."));
  b.choisit(QStringLiteral("Aubert"));
  b.dialogues.verifie_tout_montre();
  for (const TextBox* t : {&f.Ref, &f.Nom, &f.Prenom, &f.Typacte, &f.Typindiv, &f.Rplnom, &f.Comment, &f.Notes})
    EXPECT_TRUE(t->text().isEmpty()) << t->name().toStdString();
  EXPECT_EQ(f.Nbenr.caption(), QStringLiteral("0"));
  EXPECT_FALSE(f.Btnaffiche.visible());
  f.Nom.setText(QStringLiteral("DAUBIGNE"));
  b.dialogues.attend_message(QStringLiteral("Aucun individu n'est affiché : rien n'a été enregistré!!"));
  f.Btnvalider.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE nom = 'Dupuy'")), 1);
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE nom = 'DAUBIGNE'")), 0);
}

// A surname with a letter outside ASCII picked: its bearers in every capital found (the index's range
// bounded by its ASCII beginning must not lose one), the spellings with another letter left out.
TEST(Fmisajou, NomAvecUneLettreHorsAsciiTrouveTousSesPorteurs) {
  BancRevue b;
  int temoin = 5;
  for (const QString& nom : {S("LAUFEUNÈS"), S("laufeunès"), S("Laufeunes"), S("LAUFEUNÉS"), S("LAUFEUNÈSE")})
    personne(*b.base(), kActeB, domaine::role_temoin(temoin++), nom);
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.choisit(S("laufeunès"));
  EXPECT_EQ(f.Nbenr.caption(), QStringLiteral("2"));
  EXPECT_EQ(f.Nom.text().toLower(), S("laufeunès"));
}

// A surname that another program stored as bytes that are not UTF-8 text: listed as it reads, its persons
// found and replaced by their bytes, the others untouched.
TEST(Fmisajou, ValeurEnOctetsQuiNeSontPasDuTexte) {
  BancRevue b;
  {
    Database& base = *b.base();
    for (int t : {3, 4}) personne(base, kActeB, domaine::role_temoin(t), QStringLiteral("x"));
    // "D'AUBIGÉE ÉCOLE" in windows-1252.
    ASSERT_EQ(sqlite3_exec(base.handle(),
                           "UPDATE individus SET nom = CAST(X'442741554249474745C9204F4C45' AS TEXT) WHERE nom = 'x'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  const QString lu = QString::fromUtf8(QByteArray::fromHex("442741554249474745C9204F4C45"));
  ASSERT_TRUE(lu.contains(QChar::ReplacementCharacter));
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  ASSERT_TRUE(BancRevision::items(f.Listeverif).contains(lu));
  b.choisit(QStringLiteral("Dupuy"));
  f.Listeverif.userChoose(b.item(lu));
  EXPECT_EQ(f.Nbenr.caption(), QStringLiteral("2"));
  EXPECT_EQ(f.Nom.text(), lu);
  EXPECT_TRUE(f.Ref.text().startsWith(kActeB));
  f.Rplnom.setText(QStringLiteral("DAUBIGNE-ECOLE"));
  f.Btnrplnom.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE nom = 'DAUBIGNE-ECOLE'")), 2);
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE nom = 'Dupuy'")), 1);
  EXPECT_FALSE(BancRevision::items(f.Listeverif).contains(lu));
  EXPECT_TRUE(BancRevision::items(f.Listeverif).contains(QStringLiteral("DAUBIGNE-ECOLE")));
}

// A person's edit not validated is dropped only after a question: "Non" keeps the window and what it shows,
// from "Fermer" as from the close box; "Oui" closes it, nothing written; once validated, no question.
TEST(Fmisajou, ModificationNonValideeDemandeeAvantDEtrePerdue) {
  BancRevue b;
  Fmisajou& f = b.revue(QStringLiteral("nom"));
  b.choisit(QStringLiteral("Dupuy"));
  const QString ref = kActeB + QStringLiteral("13");
  ASSERT_EQ(f.Ref.text(), ref);
  const QString prenom = b.individu("prenom", ref);
  f.Prenom.setText(QStringLiteral("Marcel"));
  const QString question = QStringLiteral("Attention : la modification de l'individu ") + ref +
                           QStringLiteral(" n'a pas été validée : elle sera perdue.\r\nVoulez-vous continuer ?");
  b.dialogues.attend_message(question, vbNo);
  f.Btnfermer.userClick();
  b.dialogues.attend_message(question, vbNo);
  f.userClose();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(b.dialogues.boites().back().boutonDefaut, 2);
  ASSERT_TRUE(b.app.isLoaded<Fmisajou>());
  EXPECT_EQ(f.Prenom.text(), QStringLiteral("Marcel"));
  b.dialogues.attend_message(question, vbYes);
  f.Btnfermer.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.app.isLoaded<Fmisajou>());
  EXPECT_EQ(b.individu("prenom", ref), prenom);

  Fmisajou& g = b.revue(QStringLiteral("nom"));
  b.choisit(QStringLiteral("Dupuy"));
  g.Prenom.setText(QStringLiteral("Marcel"));
  g.Btnvalider.userClick();
  g.Btnfermer.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.app.isLoaded<Fmisajou>());
  EXPECT_EQ(b.individu("prenom", ref), QStringLiteral("Marcel"));
}
