// Loading a stored person into the frame, the last twenty witnesses, the copy of another act's
// witnesses, new qualities and the preset texts editor.
#include "individu_banc.h"

namespace {

// A full person row (28 columns) written into the stored or the working table.
void personne(Database& b, ActeEssai::Tables table, const QString& clef, int role, const QString& nom,
              const QString& prenom, const Value& sexe, qint64 metier = 0, qint64 domicile = 0,
              const QString& libredom = QString(), qint64 parente = 0, const QString& datenais = QString(),
              qint64 origine = 0, const QString& comment = QString()) {
  // The values not taken from parameters, such as "Sieur", age 30 and signature O, are the same
  // for every person and serve the tests as known values to look for. The sex is passed as a
  // Value, so that a caller can store a blank, an empty text or a null, which are loaded
  // differently.
  ActeEssai(clef)
      .personne(role, {{"qualite", Value("Sieur")},
                       {"nom", Value(nom)},
                       {"prenom", Value(prenom)},
                       {"prenom1", Value("")},
                       {"prenom2", Value("")},
                       {"surnom", Value("")},
                       {"sexe", sexe},
                       {"age", Value("30")},
                       {"majeur", Value("")},
                       {"defunt", Value("N")},
                       {"metier", Value(metier)},
                       {"domicile", Value(domicile)},
                       {"libredom", Value(libredom)},
                       {"datenais", Value(datenais)},
                       {"lieunais", Value(0)},
                       {"librenais", Value("")},
                       {"datedeces", Value("")},
                       {"lieudeces", Value(0)},
                       {"libredcd", Value("")},
                       {"origine", Value(origine)},
                       {"libreori", Value("")},
                       {"parente", Value(parente)},
                       {"veuvage", Value("")},
                       {"signatures", Value("O")},
                       {"comment", Value(comment)}})
      .ecris_personnes(b, table);
}

// The rows are written straight into the working table, behind the window's back, in order to hold
// values that typing would not produce. Each witness is then opened and the fields compared with
// what was stored.
TEST(IndividuTemoins, ChargementDUnePersonneDuTravail) {
  BancIndividu b;
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  // The rows must carry the key of the act that is open, or the window would not find them; it is
  // read from the window instead of being assumed.
  const QString clef = b.f().acte().clef_acte();
  Database& base = *b.m.base_en_cours;
  // A witness with a blank sex, a republican birth date, a trade and a kinship that no longer
  // exist, a domicile in Limoges and a stale place of origin.
  personne(base, ActeEssai::de_travail, clef, domaine::role_temoin(1), QStringLiteral("FAURE"),
           QStringLiteral("Léonard"), Value(" "), 999, 21, QString(), 999, QStringLiteral("12/VD/AN03"), 9999);
  // Three dots in a first name stand for letters that could not be read. With an empty sex, such a
  // name gives "?" and not a guess.
  personne(base, ActeEssai::de_travail, clef, domaine::role_temoin(2), QStringLiteral("ROUX"), QStringLiteral("...ne"),
           Value(""), 0, 0, QStringLiteral("au moulin"), 0, QStringLiteral("12/../1760"));
  // The sex is null here. The three rows cover three cases: a blank becomes M, an empty text with
  // a dotted name becomes "?", and a null stays empty.
  personne(base, ActeEssai::de_travail, clef, domaine::role_temoin(3), QStringLiteral("ROUX"),
           QStringLiteral("Zéphirin"), Value(), 0, 0, QString(), 0, QStringLiteral("1790"));
  // stale trade and kinship leave their field empty with code 0, after the warnings.
  b.dialogues.attend_message(S("Métier inexistant dans la liste des métiers!! A vérifier sinon j'efface!!"));
  // The second warning of the same loading: trade 999 and kinship 999 are both missing from their
  // lists, and each is reported separately, the trade first.
  b.dialogues.attend_message(S("Parenté inexistant dans la liste des parentés!! A vérifier sinon j'efface!!"));
  // Opening the witnesses loads witness 1 at once, so both warnings must already be queued before
  // this click.
  f.individu().Ptemoins.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(f.individu().Prenom.text(), S("Léonard"));
  EXPECT_EQ(f.individu().sexe.text(), QStringLiteral("M"));
  // The repair is not only on screen: the working row, whose ref is the act key followed by the
  // role, here 12, is corrected as well.
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT sexe FROM transindividus WHERE ref = ?"), {Value(clef + "12")}),
            QStringLiteral("M"));
  EXPECT_EQ(f.individu().metier.text(), QString());
  EXPECT_EQ(f.individu().codemetier.text(), QStringLiteral("0"));
  EXPECT_EQ(f.individu().parente.text(), QString());
  EXPECT_EQ(f.individu().codeparente.text(), QStringLiteral("0"));
  // Stored as 12/VD/AN03 and shown in the Gregorian calendar: year III began on 22 September 1794,
  // so 12 Vendémiaire is eleven days later, 3 October.
  EXPECT_EQ(f.individu().nais.text(), QStringLiteral("03/10/1794"));
  // Only the place code 21 is stored. Department, commune and place name are all found again from
  // it.
  EXPECT_EQ(f.individu().depdom.text(), QStringLiteral("87"));
  EXPECT_EQ(f.individu().Comdom.text(), QStringLiteral("Limoges"));
  EXPECT_EQ(f.individu().Lieudom.text(), QStringLiteral("Le Palais"));
  EXPECT_EQ(f.individu().codelieudom.text(), QStringLiteral("21"));
  EXPECT_EQ(f.individu().codecomdom.text(), kLimoges);
  // Beaublanc is not this person's place. Finding it shows that the whole list of places was
  // reloaded for Limoges, and not just the one name filled in.
  EXPECT_GE(BancIndividu::item(f.individu().Lieudom, QStringLiteral("Beaublanc")), 0);
  EXPECT_EQ(f.individu().Lieuori.text(), QString());  // a stale place: empty, code 0
  EXPECT_EQ(f.individu().codelieuori.text(), QStringLiteral("0"));
  // When the place of origin cannot be found, the commune falls back to that of the act, so the
  // user starts from a usable list.
  EXPECT_EQ(f.individu().Comori.text(), QStringLiteral("La Souterraine"));
  EXPECT_EQ(f.individu().Signature.text(), QStringLiteral("O"));
  // "..." with an empty sex: "?"; a month not recorded: no message; a free domicile.
  f.individu().sexe.setText(QStringLiteral("M"));
  // The sex was M just before this click, so the "?" that follows can only come from loading
  // witness 2.
  f.individu().Tem2.userClick();
  EXPECT_EQ(f.individu().sexe.text(), QStringLiteral("?"));
  EXPECT_EQ(f.individu().nais.text(), QStringLiteral("12/../1760"));
  EXPECT_EQ(f.individu().libredom.text(), QStringLiteral("au moulin"));
  EXPECT_EQ(f.individu().Lieudom.text(), QString());
  // With no place code, the commune is that of the act again; Limoges from witness 1 must not
  // remain.
  EXPECT_EQ(f.individu().Comdom.text(), QStringLiteral("La Souterraine"));
  // A missing sex is not repaired; a year alone is shown as stored.
  b.dialogues.attend_message(S("le prénom que vous avez tapé n'existe pas"));  // leaving "...ne"
  f.individu().Tem3.userClick();
  EXPECT_EQ(f.individu().sexe.text(), QString());
  // A year without day or month is not a full date, so it is neither completed nor converted.
  EXPECT_EQ(f.individu().nais.text(), QStringLiteral("1790"));
  b.dialogues.verifie_tout_montre();
}

// Choosing a row in the list copies a stored person into the witness being entered. The test
// covers a good row, a row with outdated codes, a row whose person is gone and an empty row.
TEST(IndividuTemoins, VingtDerniersTemoinsRepris) {
  BancIndividu b;
  b.acte_ancien(QStringLiteral("23176 M17790001"), QStringLiteral("10/11/1779"), {});
  {
    // The stored data are prepared through a separate connection, closed again before the entry
    // window is opened.
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    personne(*base, ActeEssai::stockees, QStringLiteral("23176 M17790001"), domaine::role_temoin(1),
             QStringLiteral("FAURE"), QStringLiteral("Léonard"), Value("M"), 2, 21, QStringLiteral("au bourg"), 1,
             QStringLiteral("01/01/1740"), 5, QStringLiteral("cousin"));
    // Trade 777 and place 8888 are meant to be missing from their lists, for the choice of row 2
    // further down.
    personne(*base, ActeEssai::stockees, QStringLiteral("23176 M17790001"), domaine::role_temoin(2),
             QStringLiteral("ROUX"), QStringLiteral("Pierre"), Value("M"), 777, 8888);
    base->execute(QStringLiteral("UPDATE individus SET prenom1 = 'Pierre' WHERE typindiv = 12"));
    // The rows of dertem already exist and are only updated. The highest code is the newest: 20
    // becomes row 0 of the list, 19 row 1 and 18 row 2. The reft column is the act key followed by
    // the role, so "23176 M17790001" and "13" point to Pierre ROUX.
    base->execute(QStringLiteral("UPDATE dertem SET reft = ?, nom = ?, prenom = ? WHERE code = 18"),
                  {Value("23176 M1779000113"), Value("ROUX"), Value("Pierre")});
    // No person of role 99 was stored for this act, so this row leads nowhere although its name
    // can be shown.
    base->execute(QStringLiteral("UPDATE dertem SET reft = ?, nom = ?, prenom = ? WHERE code = 19"),
                  {Value("23176 M1779000199"), Value("GONE"), Value("Paul")});
    base->execute(QStringLiteral("UPDATE dertem SET reft = ?, nom = ?, prenom = ? WHERE code = 20"),
                  {Value("23176 M1779000112"), Value("FAURE"), Value(S("Léonard"))});
    base->close();
  }
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Ptemoins.userClick();
  f.individu().Tem5.userClick();
  // A trade is typed first so that the copy has something to replace; an untouched field would not
  // show the difference.
  b.tape(f.individu().metier, QStringLiteral("laboureur"));
  // A death date typed by the user. The copy does not touch the dates, so it must still be there
  // afterwards.
  b.tape(f.individu().deces, QStringLiteral("01021790"));
  f.individu().Vtem.userClick();
  ASSERT_TRUE(f.individu().listemoins.visible());
  ASSERT_EQ(f.individu().listemoins.listCount(), 20);
  EXPECT_EQ(f.individu().listemoins.list(0), S("Léonard FAURE 23176 M1779000112"));  // newest first
  // A row is first name, surname and reference joined by spaces; with all three empty, just the
  // two separators remain.
  EXPECT_EQ(f.individu().listemoins.list(3), QStringLiteral("  "));
  // A stored witness: copied into witness 5, dates and death place left as they were.
  f.individu().listemoins.userChoose(0);
  EXPECT_FALSE(f.individu().listemoins.visible());
  EXPECT_TRUE(f.individu().Prenom.hasFocus());
  // The role is that of the witness being filled, 11 + 5 = 16, and not the 12 under which the
  // person was stored. Taking over the source's role would overwrite witness 1.
  EXPECT_EQ(f.individu().codetypeindiv.text(), QStringLiteral("16"));
  EXPECT_EQ(f.individu().Fraindiv.caption(), S("Saisie du témoin N°5"));
  EXPECT_EQ(f.individu().Prenom.text(), S("Léonard"));
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("FAURE"));
  EXPECT_EQ(f.individu().qualite.text(), QStringLiteral("Sieur"));
  // The stored trade code 2 replaces the "laboureur" typed above, in both the text and the code
  // field.
  EXPECT_EQ(f.individu().metier.text(), QStringLiteral("journalier"));
  EXPECT_EQ(f.individu().codemetier.text(), QStringLiteral("2"));
  EXPECT_EQ(f.individu().parente.text(), QStringLiteral("oncle"));
  // Coded domicile and free domicile: the free text stays, the place is emptied.
  EXPECT_EQ(f.individu().libredom.text(), QStringLiteral("au bourg"));
  EXPECT_EQ(f.individu().Lieudom.text(), QString());
  EXPECT_EQ(f.individu().codelieudom.text(), QStringLiteral("0"));
  // Only the place gives way to the free text; the commune found through place 21 stays.
  EXPECT_EQ(f.individu().Comdom.text(), QStringLiteral("Limoges"));
  EXPECT_EQ(f.individu().Lieuori.text(), QStringLiteral("Bridiers"));
  EXPECT_EQ(f.individu().codelieuori.text(), QStringLiteral("5"));
  // The stored person was born on 01/01/1740, but that date is not carried over, whereas the
  // comment and the signature are.
  EXPECT_EQ(f.individu().nais.text(), QString());
  EXPECT_EQ(f.individu().deces.text(), QStringLiteral("01/02/1790"));
  EXPECT_EQ(f.individu().comindiv.text(), QStringLiteral("cousin"));
  EXPECT_EQ(f.individu().Signature.text(), QStringLiteral("O"));
  // Leaving the first name keeps it: the suggestion left by the copy of prenom1 is not taken.
  EXPECT_EQ(f.individu().prenom1.text(), QStringLiteral("Pierre"));
  // Leaving Prenom is the critical moment: prenom1 holds "Pierre", and a suggestion still pending
  // from it would replace "Léonard" when the focus moves.
  f.individu().age.userFocus();
  EXPECT_EQ(f.individu().Prenom.text(), S("Léonard"));
  // stale codes leave the fields empty with code 0; trade code 0 keeps the text.
  f.individu().Tem6.userClick();
  b.tape(f.individu().metier, QStringLiteral("laboureur"));
  f.individu().Vtem.userClick();
  f.individu().listemoins.userChoose(2);  // Pierre ROUX: trade 777, domicile 8888
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Pierre"));
  // The trade typed for witness 6 is cleared although no replacement was found: keeping the text
  // with code 0 would show a trade that the copied person never had. No warning is queued here,
  // unlike when a person is loaded from the working table.
  EXPECT_EQ(f.individu().metier.text(), QString());
  EXPECT_EQ(f.individu().codemetier.text(), QStringLiteral("0"));
  EXPECT_EQ(f.individu().Lieudom.text(), QString());
  EXPECT_EQ(f.individu().codelieudom.text(), QStringLiteral("0"));
  // A witness whose act has gone, and an empty row: the message, nothing copied.
  for (int i : {1, 5}) {
    // Row 1 is code 19, whose person of role 99 does not exist; row 5 is code 15, left blank. The
    // list closes after each choice, so it is shown again every time.
    f.individu().Vtem.userClick();
    b.dialogues.attend_message(S("Bizarre, ce témoins est introuvable dans la base"));
    f.individu().listemoins.userChoose(i);
    // "Pierre" comes from the copy made just before. Finding it still there shows that the failed
    // choices did not clear the person.
    EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Pierre"));
    EXPECT_FALSE(f.individu().listemoins.visible());
  }
  // The list hides when left.
  f.individu().Vtem.userClick();
  // The list takes the focus first; without that, moving to the age would not count as leaving it.
  f.individu().listemoins.userFocus();
  f.individu().age.userFocus();
  EXPECT_FALSE(f.individu().listemoins.visible());
  b.dialogues.verifie_tout_montre();
}

// The question accepts a number of acts backwards or forwards, or D to ask for number and year.
// Each answer is tried on an act dated 12/05/1780, placed between one source act in March and
// another in August.
TEST(IndividuTemoins, TemoinsDUnAutreActe) {
  BancIndividu b;
  const QString avant = QStringLiteral("23176 M17800001"), apres = QStringLiteral("87085 M17800001");
  // The witnesses have gaps, 1, 3 and 6, in order to show that the copy numbers them again without
  // holes.
  b.acte_ancien(avant, QStringLiteral("10/03/1780"),
                {{domaine::role_temoin(1), "FAURE", "Jean"},
                 {domaine::role_temoin(3), "ROUX", "Pierre"},
                 {domaine::role_temoin(6), "VERGNE", "Paul"}});
  // The August act belongs to another commune and has the same year and number as the March one,
  // which makes a search by year and number ambiguous.
  b.acte_ancien(apres, QStringLiteral("10/08/1780"), {{domaine::role_temoin(1), "MOREAU", "Jacques"}});
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    // Role 14 is witness 3, ROUX. He alone gets a comment, a birth date and a signature, so each
    // copied column can be traced to the right person.
    base->execute(QStringLiteral("UPDATE individus SET comment = ?, datenais = ?, signatures = 'O' WHERE ref = ?"),
                  {Value(QStringLiteral("le vieux")), Value(QStringLiteral("02/02/1730")), Value(avant + "14")});
    base->close();
  }
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  const QString clef = b.f().acte().clef_acte();
  // Number 1 of 1780 is taken by the March act of the same commune, so the new act gets number 2.
  ASSERT_EQ(clef, QStringLiteral("23176 M17800002"));
  // A new act is not among the stored acts: no source, nothing copied, the text composed.
  f.individu().Ptemoins.userClick();
  b.dialogues.attend_saisie(S("Témoins de quel acte?"), QStringLiteral("-1"));
  f.individu().Temde.userClick();
  // The act has no place yet in the order of the stored acts, so "one before" has no meaning and
  // the working table stays empty.
  EXPECT_EQ(b.compte(QStringLiteral("SELECT Count(*) FROM transindividus")), 0);
  // Stored and open again (its witness 1 empty): -1 is the act of March, any commune.
  f.individu().Tautre1.userClick();
  f.individu().Pepoux.userClick();
  // The groom gives the act a person, so that it can be stored without any witness; the copy
  // further down is refused as soon as there is one.
  b.tape(f.individu().Prenom, QStringLiteral("Jean"));
  b.dialogues.attend_message(S("acte rangé et sauvegardé!!"));
  f.Btnvalider.userClick();
  // Opened again from storage, the act now has a position by date, and the same answer -1 can find
  // its source.
  f.montre_acte_range(clef);
  f.individu().Ptemoins.userClick();
  b.dialogues.attend_saisie(S("Témoins de quel acte?"), QStringLiteral("-1"));
  f.individu().Temde.userClick();
  // Roles above 11 are enough to pick out the witnesses here, since the act has only the groom,
  // role 5, besides them.
  auto q =
      b.m.base_en_cours->openQuery(QStringLiteral("SELECT ref, typindiv, nom, comment, datenais, signatures FROM "
                                                  "transindividus WHERE typindiv > 11 ORDER BY typindiv"));
  QStringList l;
  for (; !q->eof(); q->moveNext())
    l << QStringList{q->text("ref"),     q->text("typindiv"), q->text("nom"),
                     q->text("comment"), q->text("datenais"), q->text("signatures")}
             .join('|');
  // Roles 12, 14 and 17 of the source become 12, 13 and 14, and each ref is rebuilt with the key
  // of the receiving act. Unlike the choice from the list of the last twenty, this copy also takes
  // the birth date.
  EXPECT_EQ(
      l, (QStringList{clef + "12|12|FAURE|||", clef + "13|13|ROUX|le vieux|02/02/1730|O", clef + "14|14|VERGNE|||"}));
  // The text of the act is composed again after the copy, without the user having to leave the
  // witnesses.
  EXPECT_TRUE(f.libacte.text().contains(QStringLiteral("VERGNE")));
  // Already witnesses: refused.
  b.dialogues.attend_message(S("Opération impossible, votre acte contient déjà des témoins!!!"));
  f.individu().Temde.userClick();
  // The witnesses are removed directly from the working table, otherwise every further attempt
  // would end with the refusal above.
  b.m.base_en_cours->execute(QStringLiteral("DELETE * FROM transindividus WHERE typindiv > 11"));
  // Year and number: only the capital D; two communes share the number: the message.
  b.dialogues.attend_saisie(S("Témoins de quel acte?"), QStringLiteral("D"));
  // D leads to two more questions, number first and then year, so the answers are queued in that
  // order.
  b.dialogues.attend_saisie(S("numero de l'acte"), QStringLiteral("1bis"));
  b.dialogues.attend_saisie(S("année de l'acte"), QStringLiteral("1780"));
  b.dialogues.attend_message(S("Pas d'acte pour cette date et ce numéro ou il y en aurait plusieurs!!!"));
  f.individu().Temde.userClick();
  EXPECT_EQ(b.compte(QStringLiteral("SELECT Count(*) FROM transindividus WHERE typindiv > 11")), 0);
  // A small d asks nothing further and copies nothing. If it had added witnesses, the next request
  // would be refused instead of finding the August act.
  b.dialogues.attend_saisie(S("Témoins de quel acte?"), QStringLiteral("d"));
  f.individu().Temde.userClick();
  // A positive number looks forward: 1 is the next act after 12/05/1780, the one of 10 August,
  // even though it is in commune 87085.
  b.dialogues.attend_saisie(S("Témoins de quel acte?"), QStringLiteral("1"));
  f.individu().Temde.userClick();
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT nom FROM transindividus WHERE typindiv = 12")), QStringLiteral("MOREAU"));
  b.dialogues.verifie_tout_montre();
}

// a new quality gets the highest code plus one.
TEST(IndividuTemoins, NouvelleQualite) {
  // Qualities are free text in the person frame and join the list when the person is saved, which
  // happens on moving to another role.
  BancIndividu b;
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    base->execute(QStringLiteral("DELETE * FROM qualite"));
    // The codes leave a gap on purpose: the highest is 7, so the next must be 8, and not 3, the
    // first free code, or 4, the number of rows plus one. The first pair fixes the element type,
    // which lets the others be written with plain braces.
    for (auto [c, l] : {std::pair{1, "Sieur"}, {2, "Dame"}, {7, "Messire"}})
      base->execute(QStringLiteral("INSERT INTO qualite (code, libelle) VALUES (?, ?)"), {Value(c), Value(l)});
    base->close();
  }
  Fsaisie& f = b.saisie(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Pepoux.userClick();
  b.tape(f.individu().Prenom, QStringLiteral("Jean"));
  b.tape(f.individu().qualite, QStringLiteral("sieur"));  // another case: a new quality
  // Opening the father saves the groom and with him the quality "sieur"; the click on the mother
  // below does the same for the father.
  f.individu().Eperepoux.userClick();
  b.tape(f.individu().Prenom, QStringLiteral("Pierre"));
  b.tape(f.individu().qualite, QStringLiteral("Maître d'école"));
  f.individu().Emerepoux.userClick();
  auto q = b.m.base_en_cours->openQuery(QStringLiteral("SELECT code, libelle FROM qualite ORDER BY code"));
  QStringList l;
  for (; !q->eof(); q->moveNext()) l << q->text("code") + ":" + q->text("libelle");
  // 7 + 1 gives 8 for "sieur", then 8 + 1 gives 9. "Sieur" keeps code 1, as the two spellings
  // count as different, and the apostrophe in the last wording reaches the table unchanged.
  EXPECT_EQ(l, (QStringList{"1:Sieur", "2:Dame", "7:Messire", "8:sieur", S("9:Maître d'école")}));
  // The list in the window must offer the new quality at once, without the window being opened
  // again.
  EXPECT_GE(BancIndividu::item(f.individu().qualite, S("Maître d'école")), 0);
}

// the list of preset texts follows every write, in the editor and in the entry window.
TEST(IndividuTemoins, EditeurDesTextesPreenregistres) {
  // The editor and the entry window are open in the same application, and both show the table
  // texteobs. The test adds, changes and deletes in the editor, then looks at the list in the
  // entry window.
  BancIndividu b;
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    base->execute(QStringLiteral("DELETE * FROM texteobs"));
    // As with the qualities, the gap before 7 tells "highest code plus one" apart from filling the
    // first free code.
    for (auto [c, l] : {std::pair{1, "Acte abîmé"}, {2, "Signature illisible"}, {7, "Mention marginale"}})
      base->execute(QStringLiteral("INSERT INTO texteobs (code, libelle) VALUES (?, ?)"), {Value(c), Value(S(l))});
    base->close();
  }
  b.saisie();
  EXPECT_TRUE(b.menu().Btnmajtext.enabled());
  b.menu().Btnmajtext.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fmajtext>());
  Fmajtext& e = b.app.form<Fmajtext>();
  EXPECT_EQ(e.caption(), S("Mise à jour des textes préenregistrés"));
  EXPECT_EQ(e.Litext.listCount(), 3);
  const QString jour = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  // A new text: code 8, the list refreshed at once.
  b.tape(e.Textencours, QStringLiteral("Parrain d'Aubigné absent"));
  e.Btnvalider.userClick();
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT libelle FROM texteobs WHERE code = 8")),
            QStringLiteral("Parrain d'Aubigné absent"));
  // The day of the entry is stored with a new text, written as dd/MM/yyyy.
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT ajout FROM texteobs WHERE code = 8")), jour);
  EXPECT_EQ(e.Litext.listCount(), 4);
  // The field is emptied after a save, so the next text typed is a new one and does not overwrite
  // the one just stored.
  EXPECT_EQ(e.Textencours.text(), QString());
  // A chosen text changed keeps its code.
  b.choisit(e.Litext, QStringLiteral("Signature illisible"));
  // The code field ties the wording on screen to its row; when it is filled, the save changes that
  // row instead of adding one.
  EXPECT_EQ(e.code.text(), QStringLiteral("2"));
  e.Textencours.setText(QStringLiteral("Signatures illisibles"));
  e.Btnvalider.userClick();
  // Row 1 is the second text, so the editor keeps the order of the codes, 1, 2, 7, 8; in
  // alphabetical order this wording would come last.
  EXPECT_EQ(e.Litext.list(1), QStringLiteral("Signatures illisibles"));
  // Delete: No keeps it, Yes removes it; nothing chosen deletes nothing.
  b.choisit(e.Litext, S("Acte abîmé"));
  b.dialogues.attend_message(S("Etes vous sûr de vouloir suprimer ce texte"), vbNo);
  e.Btnsupprimer.userClick();
  // Answering No also drops the selection, which is why the text has to be chosen again before the
  // deletion is confirmed.
  EXPECT_EQ(e.code.text(), QString());
  b.choisit(e.Litext, S("Acte abîmé"));
  b.dialogues.attend_message(S("Etes vous sûr de vouloir suprimer ce texte"), vbYes);
  e.Btnsupprimer.userClick();
  // The question is asked even with nothing chosen, so an answer must be queued; Yes then has no
  // row to act on.
  b.dialogues.attend_message(S("Etes vous sûr de vouloir suprimer ce texte"), vbYes);
  e.Btnsupprimer.userClick();
  // Three texts at the start, one added and one deleted: 3 again. The last Yes, given without a
  // selection, took nothing away.
  EXPECT_EQ(b.compte(QStringLiteral("SELECT Count(*) FROM texteobs")), 3);
  e.Btnfermer.userClick();
  // The entry window offers the new wording as soon as a person frame is shown.
  Fsaisie& f = b.f();
  // The entry window was already open while the texts changed, so its list has to be read again
  // when the person frame appears.
  b.nouvel_acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.individu().Pepoux.userClick();
  QStringList textes;
  for (int i = 0; i < f.individu().listexte.listCount(); ++i) textes << f.individu().listexte.list(i);
  // Here the texts are in alphabetical order, unlike in the editor: the one with code 7 comes
  // first and the one with code 2 last.
  EXPECT_EQ(textes, (QStringList{"Mention marginale", "Parrain d'Aubigné absent", "Signatures illisibles"}));
  b.dialogues.verifie_tout_montre();
}

}  // namespace
