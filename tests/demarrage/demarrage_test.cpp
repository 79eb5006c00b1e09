/*
 * Runs the program's start on real base files in a test folder and checks what it leaves behind:
 * the state of the menu, the settings rows, the upgraded tables and the general base opened for a
 * département. The usual path is to build a Banc, put files or rows in place, call demarre, then
 * read the menu and base_en_cours. A base altered beforehand is opened on its own and closed
 * before the start opens it. Expected messages are announced to dialogues before the action that
 * shows them. The later tests click the département boxes and check the refusals made while an act
 * is being typed.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <map>

#include "banc.h"
#include "commun/qstring_gtest.h"
#include "demarrage/acte_en_cours.h"
#include "demarrage/index_base.h"
#include "demarrage/noms_portes.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

namespace {

// The indexes the program keeps in the local base besides the schema's, by table.
const std::pair<const char*, const char*> index_du_programme[] = {{"actes", "ordre_dates"},
                                                                  {"actes", "dates_atypiques"},
                                                                  {"actes", "typeacte"},
                                                                  {"actes", "comacte"},
                                                                  {"individus", "blancs_a_rogner"}};

// Reads one setting, the libelle of the Technique row with this code. The obs column of the same
// rows is read by separate queries where a test needs it.
QString technique(Database& b, const QString& code) {
  return b.scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = ?"), {Value(code)}).toString();
}
qint64 compte(Database& b, const QString& sql, const Params& p = {}) { return b.scalar(sql, p).toLong(); }

// Compared whole with what the wait window shows, so a change of wording in the program has to be
// made here too.
const QString kLectureComplete =
    S("Patience!! Lecture de toute la base, au premier démarrage du jour ou après un arrêt imprévu!!!");

// Starting on an empty folder lays it out, makes the local base and shows the menu in user mode.
TEST(Demarrage, DossierVideModeUtilisateur) {
  Banc b(false);
  QString erreur;
  // The folder is laid out by the test itself here; without it the start has nothing to work on,
  // so a failure stops the test and prints the reason.
  ASSERT_TRUE(demarrage::prepare_dossier_programme(b.dossier.programme(), &erreur)) << erreur.toStdString();
  b.demarre();
  EXPECT_TRUE(QFile::exists(b.dossier(QStringLiteral("bdd/releves.mdb"))));
  Fmenu& f = b.menu();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.top(), 0);
  EXPECT_EQ(f.left(), 0);
  EXPECT_EQ(f.height(), 10005);
  EXPECT_EQ(f.width(), 16095);
  // No general base lies in bdd-gen, which gives mode U. CreuseSeuleEtBaseVide copies a single one
  // there and gets A.
  EXPECT_EQ(b.m.mode_admin, QStringLiteral("U"));
  EXPECT_EQ(f.Autorisation.caption(), QStringLiteral("Version Utilisateur"));
  EXPECT_EQ(f.version.text(), QStringLiteral("Version 6.00"));
  // Frameadm and Picture4 take each other's place: here the first is hidden and the second shown,
  // in administrator mode the reverse.
  EXPECT_FALSE(f.Frameadm.visible());
  EXPECT_TRUE(f.Picture4.visible());
  EXPECT_EQ(f.Picture4.top(), 6200);
  EXPECT_EQ(f.Picture4.left(), 0);
  EXPECT_EQ(f.Picture4.height(), 1500);
  EXPECT_FALSE(f.C19.visible() || f.C23.visible() || f.C87.visible());
  EXPECT_TRUE(f.Lcomencours.caption().isEmpty());
  // One setting seen in three places that must agree: the O or N held in memory, the tick of the
  // box and its caption.
  EXPECT_EQ(b.m.assistance_saisie, QStringLiteral("O"));
  EXPECT_EQ(f.Cassist.value(), 1);
  EXPECT_EQ(f.Cassist.caption(), QStringLiteral("Assistance à la saisie activée"));
  Database& base = *b.m.base_en_cours;
  EXPECT_EQ(technique(base, QStringLiteral("Version")), QStringLiteral("6.00"));
  // The count is 3 only if the start has made a row for each code; a missing row would lower it
  // and a duplicate would raise it.
  EXPECT_EQ(compte(base, QStringLiteral(
                             "SELECT Count(*) FROM Technique WHERE code IN ('verifacte', 'dertype', 'assistance')")),
            3);
  EXPECT_TRUE(b.dialogues.boites().empty());
}

// At "6.00": no upgrade, but categories rewritten, sexes filled and the settings rows made.
TEST(Demarrage, Version600RecrireCategoriesEtSexes) {
  Banc b;
  // Makes the local base before the start, so that the block below can alter it first.
  b.base_locale();
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    // A value that no type expects, so the category checks below can pass only if the start
    // rewrites the rows.
    base->execute(QStringLiteral("UPDATE typacte SET categorie = 'XX'"));
    base->execute(QStringLiteral("DELETE * FROM Technique WHERE code IN ('assistance', 'verifacte', 'dertype')"));
    // Xavier is taken out of the first names before the start, and his sex is still expected to
    // come out as M.
    base->execute(QStringLiteral("DELETE * FROM prenom WHERE prenom = 'Xavier'"));
    base->execute(QStringLiteral("INSERT INTO prenom (prenom, sexe) VALUES ('Xéniade', 'F')"));
    const QString c = QStringLiteral("87085 N17950001");
    ajoute_acte(*base, c);
    ajoute_personne(*base, c, domaine::pere_enfant, QStringLiteral("Xéniade"), Value());
    // Here the sex is an empty text where the father and child have null: both count as not filled
    // in. The first name tells nothing, so the result is a question mark.
    ajoute_personne(*base, c, domaine::mere_enfant, QStringLiteral("...inconnu"), Value(QStringLiteral("")));
    ajoute_personne(*base, c, domaine::enfant, QStringLiteral("Xavier"), Value());
    ajoute_personne(*base, c, domaine::parrain, QStringLiteral("Xéniade"), Value(QStringLiteral("M")));
    base->close();
  }
  b.demarre();
  Database& base = *b.m.base_en_cours;
  // A person's reference is the act's key followed by the role: role 36, the godfather, is read at
  // 87085 N1795000136.
  auto sexe = [&](int role) {
    return base
        .scalar(QStringLiteral("SELECT sexe FROM individus WHERE ref = ?"),
                {Value(QStringLiteral("87085 N17950001") + QString::number(role))})
        .toString();
  };
  // The father's first name is listed as F, and F is what he gets: the first name decides, not the
  // role.
  EXPECT_EQ(sexe(1), QStringLiteral("F"));
  EXPECT_EQ(sexe(2), QStringLiteral("?"));
  EXPECT_EQ(sexe(3), QStringLiteral("M"));
  EXPECT_EQ(sexe(36), QStringLiteral("M"));  // already set: not touched
  // Each type code with the category that the start must write: births and baptisms, deaths and
  // burials, unions and other contracts, and Z apart. The same families are checked on
  // famille_type_acte in the domain tests.
  const char* attendus[][2] = {{"B", "BN"}, {"N", "BN"}, {"D", "DS"}, {"S", "DS"}, {"M", "UN"},
                               {"C", "UN"}, {"R", "UN"}, {"T", "UN"}, {"F", "UN"}, {"V", "UN"},
                               {"A", "UN"}, {"P", "UN"}, {"Z", "AU"}};
  for (const auto& a : attendus)
    EXPECT_EQ(
        base.scalar(QStringLiteral("SELECT categorie FROM typacte WHERE code = ?"), {Value(QString::fromLatin1(a[0]))})
            .toString(),
        QString::fromLatin1(a[1]))
        << a[0];
  // The row was deleted above, so O is the value a missing setting starts with.
  EXPECT_EQ(technique(base, QStringLiteral("assistance")), QStringLiteral("O"));
  EXPECT_EQ(base.scalar(QStringLiteral("SELECT obs FROM Technique WHERE code = 'verifacte'")).toString(),
            QStringLiteral("O = Il existe des actes pointés pour vérification"));
  EXPECT_EQ(base.scalar(QStringLiteral("SELECT obs FROM Technique WHERE code = 'dertype'")).toString(),
            QStringLiteral("dernier type d'acte consulté"));
  // The row is made again with its explanation in obs but an empty libelle.
  EXPECT_TRUE(technique(base, QStringLiteral("verifacte")).isEmpty());
}

// Gives the column names in table order, which the upgrade test relies on to check positions. They
// are put in lower case because the same column may be written paroisse in one table and Paroisse
// in another.
std::vector<QString> colonnes(Database& b, const QString& table) {
  std::vector<QString> l;
  for (const FieldDef& f : b.fields(table)) l.push_back(f.name.toLower());
  return l;
}

// An older base gets its columns in order, a wider photo in place and a two-letter category.
TEST(Demarrage, MiseANiveauDUneAncienneBase) {
  Banc b;
  b.base_locale();
  std::vector<QString> actes_avant;
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    for (const char* t : {"actes", "transactes"}) {
      // These are the columns that the upgrade has to add back at the end of both tables, in this
      // same order.
      for (const char* c : {"actif", "valeuradh", "libacte"})
        base->dropField(QString::fromLatin1(t), QString::fromLatin1(c));
      // A narrower photo where it stands (recreated last, then everything after it moved behind).
    }
    // Old-style photo: 50 characters.
    base->dropField(QStringLiteral("actes"), QStringLiteral("photo"));
    // Added again after the drop, photo is now behind the other columns, and at 50 characters it
    // is too narrow.
    base->addField(QStringLiteral("actes"), FieldDef{QStringLiteral("photo"), FieldType::Text, 50});
    ajoute_acte(*base, QStringLiteral("23001 N17950001"));
    base->execute(QStringLiteral("UPDATE actes SET photo = ?"), {Value(QStringLiteral("00012,00013"))});
    // The upgrade must remove this column from both tables, whatever the case of its name.
    base->addField(QStringLiteral("individus"), FieldDef{QStringLiteral("paroisse"), FieldType::Text, 50});
    base->addField(QStringLiteral("transindividus"), FieldDef{QStringLiteral("Paroisse"), FieldType::Text, 50});
    base->dropField(QStringLiteral("typacte"), QStringLiteral("categorie"));
    base->addField(QStringLiteral("typacte"), FieldDef{QStringLiteral("categorie"), FieldType::Text, 1});
    base->dropField(QStringLiteral("prenom"), QStringLiteral("sexe"));
    // An older base has no index of persons besides its key.
    for (const char* i : {"codacte", "nom", "prenom"})
      base->dropIndex(QStringLiteral("individus"), QString::fromLatin1(i));
    // Nor counts of its surnames.
    base->pauseValueCounts(QStringLiteral("comptes_noms"));
    // The counts are paused first and their table dropped next, so the three persons below are
    // inserted while nothing counts them.
    base->execute(QStringLiteral("DROP TABLE comptes_noms"));
    int ref = 0;
    // Two spellings of one surname: Martin twice and MARTIN once. The counts must keep them apart,
    // giving 2 and 1.
    for (const char* n : {"Martin", "MARTIN", "Martin"})
      base->execute(QStringLiteral("INSERT INTO individus (ref, nom) VALUES (?, ?)"),
                    {Value(QStringLiteral("ancien%1").arg(++ref)), Value(QString::fromLatin1(n))});
    // A version below 6.00 is what makes the next start upgrade the base.
    base->execute(QStringLiteral("UPDATE Technique SET libelle = '5.00' WHERE code = 'Version'"));
    // Taken after all the changes, so it holds the order of the old base and not that of the
    // current schema.
    actes_avant = colonnes(*base, QStringLiteral("actes"));
    base->close();
  }
  b.demarre();
  Database& base = *b.m.base_en_cours;
  for (const char* t : {"actes", "transactes"}) {
    const auto c = colonnes(base, QString::fromLatin1(t));
    // Stops here if the table is too short: size() is unsigned, and size() - 3 would wrap round to
    // a huge index.
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[c.size() - 3], QStringLiteral("actif")) << t;
    EXPECT_EQ(c[c.size() - 2], QStringLiteral("valeuradh")) << t;
    EXPECT_EQ(c[c.size() - 1], QStringLiteral("libacte")) << t;
  }
  // photo kept its place and its references, at 250 characters.
  const auto apres = colonnes(base, QStringLiteral("actes"));
  const auto pos_avant =
      std::find(actes_avant.begin(), actes_avant.end(), QStringLiteral("photo")) - actes_avant.begin();
  const auto pos_apres = std::find(apres.begin(), apres.end(), QStringLiteral("photo")) - apres.begin();
  // Equal indexes mean that photo was widened where it stood. Recreated behind the three new
  // columns, it would have a higher index.
  EXPECT_EQ(pos_avant, pos_apres);
  for (const FieldDef& f : base.fields(QStringLiteral("actes")))
    if (f.name.toLower() == QLatin1String("photo")) {
      EXPECT_EQ(f.size, 250);
    }
  EXPECT_EQ(base.scalar(QStringLiteral("SELECT photo FROM actes")).toString(), QStringLiteral("00012,00013"));
  for (const char* t : {"individus", "transindividus"}) {
    const auto c = colonnes(base, QString::fromLatin1(t));
    EXPECT_EQ(std::count(c.begin(), c.end(), QStringLiteral("paroisse")), 0) << t;
  }
  const auto typacte = base.fields(QStringLiteral("typacte"));
  ASSERT_GE(typacte.size(), 3u);
  // Dropped and added again at one character above, categorie must end up as the third column, two
  // characters wide.
  EXPECT_EQ(typacte[2].name.toLower(), QStringLiteral("categorie"));
  EXPECT_EQ(typacte[2].size, 2);
  EXPECT_EQ(base.scalar(QStringLiteral("SELECT categorie FROM typacte WHERE code = 'Z'")).toString(),
            QStringLiteral("AU"));
  // prenom got its sex column and was reloaded from the file.
  EXPECT_GT(compte(base, QStringLiteral("SELECT Count(*) FROM prenom WHERE sexe = 'F'")), 0);
  EXPECT_EQ(technique(base, QStringLiteral("Version")), QStringLiteral("6.00"));

  // The indexes of persons, one on each column (the program's partial ones aside).
  auto index_individus = [&b] {
    // Counts the plain indexes column by column. The key is left out as unique, and a second index
    // on the same column would give 2 instead of 1, which the comparison with attendus catches.
    std::map<QString, int> n;
    for (const IndexDef& i : b.m.base_en_cours->indexes(QStringLiteral("individus")))
      if (i.fields.size() == 1 && !i.unique && i.name != QLatin1String("blancs_a_rogner"))
        ++n[i.fields.front().toLower()];
    return n;
  };
  const std::map<QString, int> attendus{{"codacte", 1}, {"nom", 1}, {"prenom", 1}, {"sexe", 1}};
  EXPECT_EQ(index_individus(), attendus);
  for (const auto& [t, i] : index_du_programme) {
    bool present = false;
    for (const IndexDef& d : base.indexes(QString::fromLatin1(t))) present = present || d.name == QLatin1String(i);
    EXPECT_TRUE(present) << i;
  }
  // The counts of surnames, made from the persons and kept from then on.
  auto comptes_noms = [&b] {
    // The map compares its keys case by case, so Martin and MARTIN stay two entries.
    std::map<QString, qint64> n;
    auto rs = b.m.base_en_cours->openQuery(QStringLiteral("SELECT valeur, nombre FROM comptes_noms"));
    for (; !rs->eof(); rs->moveNext()) n[rs->field(0).toString()] = rs->field(1).toLong();
    return n;
  };
  const std::map<QString, qint64> comptes{{"MARTIN", 1}, {"Martin", 2}};
  EXPECT_EQ(comptes_noms(), comptes);

  // The next start does not upgrade again: the columns and indexes stay as they are.
  const auto une_fois = colonnes(base, QStringLiteral("actes"));
  // The menu is unloaded and shown again to replay a start in the same process. The checks after
  // it go through b.m.base_en_cours again rather than the reference taken before.
  b.app.action([&] {
    b.menu().Unload();
    b.app.form<Fmenu>().Show();
  });
  EXPECT_EQ(colonnes(*b.m.base_en_cours, QStringLiteral("actes")), une_fois);
  EXPECT_EQ(index_individus(), attendus);
  EXPECT_EQ(comptes_noms(), comptes);
  // On a base that already has its counts and indexes, both functions answer false.
  EXPECT_FALSE(demarrage::tient_comptes_noms(*b.m.base_en_cours));
  EXPECT_FALSE(demarrage::tient_index_base(*b.m.base_en_cours));
}

// The upgrade of an older base says each of its steps in the wait window, from the first on, and
// closes it before the start goes on; a current base shows none. (The scripted dialogs fail any
// question asked while it is up.)
TEST(Demarrage, MiseANiveauSousLaFenetreDAttente) {
  Banc b;
  b.demarre();
  // The base started once, then taken back to an older version's.
  b.app.action([&b] { b.menu().Unload(); });
  // The file has to be released by the program before the block below opens it by itself.
  b.m.ferme_base_releves();
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    // Only these two indexes are dropped, prenom stays, so the messages expected below name
    // codacte and nom and no other column.
    for (const char* i : {"codacte", "nom"}) base->dropIndex(QStringLiteral("individus"), QString::fromLatin1(i));
    base->pauseValueCounts(QStringLiteral("comptes_noms"));
    base->execute(QStringLiteral("DROP TABLE comptes_noms"));
    // This person has a surname to count and no sex, which gives work to both the counting step
    // and the sex step.
    base->execute(QStringLiteral("INSERT INTO individus (ref, nom, prenom) VALUES ('ancien1', 'Martin', 'Jean')"));
    base->execute(QStringLiteral("UPDATE Technique SET libelle = '5.00' WHERE code = 'Version'"));
    base->close();
  }
  // Each message with the caption of the window that shows it.
  QStringList titres, messages;
  // The hook sees the changes of all controls, so it keeps only new texts of the message box of
  // Fmess. The cast to TextBox relies on this filter.
  b.app.onControlChanged = [&](Control* c, Prop p) {
    if (p != Prop::Text || c->form()->name() != QLatin1String("Fmess") || c->name() != QLatin1String("message")) return;
    messages << static_cast<TextBox*>(c)->text();
    titres << c->form()->caption();
  };
  b.app.action([&b] { b.app.form<Fmenu>().Show(); });
  // The last run did not end: the whole file is read first.
  EXPECT_EQ(messages, (QStringList{kLectureComplete, S("Index des individus (codacte) en cours"),
                                   S("Index des individus (nom) en cours"), S("Comptage des noms de famille en cours"),
                                   S("Ajout des colonnes des nouvelles versions en cours"),
                                   S("Sexe des individus qui n'en ont pas en cours")}));
  EXPECT_EQ(titres.value(0), S("Vérification de votre base"));
  // Six messages are expected: the first, about reading the whole base, has the caption checked
  // above, and the other five must share the upgrade caption.
  EXPECT_EQ(titres.count(S("Mise à niveau de votre base")), messages.size() - 1) << titres.join(' ').toStdString();
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_TRUE(b.dialogues.boites().empty());
  // Upgraded, the next start has nothing to do.
  messages.clear();
  // A second start on the base just upgraded; the hook is still in place, so a single message
  // would show up in the list.
  b.app.action([&b] {
    b.menu().Unload();
    b.app.form<Fmenu>().Show();
  });
  EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// The start that reads every page of the base (the first of the day, or after an unclean end) shows the
// wait window before it reads; the usual start shows none.
TEST(Demarrage, LectureCompleteSousLaFenetreDAttente) {
  Banc b;
  b.demarre();
  const QString verifiee = b.dossier(QStringLiteral("bdd/releves.verifiee"));
  // The first round starts without a record of the check, as on the first start of the day; the
  // second finds one dated now.
  for (const bool du_jour : {true, false}) {
    b.app.action([&b] { b.menu().Unload(); });
    QFile::remove(verifiee);
    if (!du_jour) {
      // The record holds a UTC time in ISO form. Dated now, it says that the full reading has
      // already been done, so no window is expected.
      ASSERT_TRUE(fichiers::ecrit_atomique(verifiee, QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()));
    }
    QStringList vues;
    b.app.onControlChanged = [&](Control* c, Prop p) {
      // The record of the check is written once the whole file is read: not yet.
      if (p == Prop::Text && c->form()->name() == QLatin1String("Fmess") && c->name() == QLatin1String("message"))
        vues << static_cast<TextBox*>(c)->text() + (QFile::exists(verifiee) ? " (après)" : " (avant)");
    };
    b.app.action([&b] { b.app.form<Fmenu>().Show(); });
    // The hook refers to vues, which ends with this round, so it must be removed before the next
    // round unloads the menu.
    b.app.onControlChanged = nullptr;
    EXPECT_EQ(vues, du_jour ? QStringList{kLectureComplete + " (avant)"} : QStringList()) << du_jour;
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
    EXPECT_TRUE(QFile::exists(verifiee));
  }
}

// Without its "Version" row a base counts as old: upgraded, and the row made with "6.00".
TEST(Demarrage, SansLigneVersion) {
  Banc b;
  b.base_locale();
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    base->execute(QStringLiteral("DELETE * FROM Technique WHERE code = 'Version'"));
    // A column is dropped as well as the Version row: finding libacte last again shows that the
    // upgrade really ran, beyond the row being rewritten.
    base->dropField(QStringLiteral("actes"), QStringLiteral("libacte"));
    base->close();
  }
  b.demarre();
  EXPECT_EQ(technique(*b.m.base_en_cours, QStringLiteral("Version")), QStringLiteral("6.00"));
  EXPECT_EQ(colonnes(*b.m.base_en_cours, QStringLiteral("actes")).back(), QStringLiteral("libacte"));
  EXPECT_EQ(b.menu().version.text(), QStringLiteral("Version 6.00"));
}

TEST(Demarrage, CreuseSeuleEtBaseVide) {
  Banc b;
  // The links are empty functions, here as in ActesDeHauteVienneCochent87, and yet the two buttons
  // differ: enabled here with an empty base, disabled there once Haute-Vienne is current.
  b.m.liaisons.envoi_sib = [] {};
  b.m.liaisons.retour_sib = [] {};
  b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
  b.demarre();
  Fmenu& f = b.menu();
  EXPECT_EQ(b.m.mode_admin, QStringLiteral("A"));
  EXPECT_EQ(f.Autorisation.caption(), QStringLiteral("Version Administrateur"));
  EXPECT_TRUE(f.Frameadm.visible());
  EXPECT_FALSE(f.Picture4.visible());
  // Only the box whose general base is present is offered. With no act to tell the département, it
  // stays unticked and no general base is opened.
  EXPECT_TRUE(f.C23.visible());
  EXPECT_FALSE(f.C19.visible() || f.C87.visible());
  EXPECT_EQ(f.C23.value(), 0);
  EXPECT_TRUE(f.Lcomencours.caption().isEmpty());
  EXPECT_TRUE(f.Btnenvoisib.enabled());
  EXPECT_TRUE(f.Btnretoursib.enabled());
  EXPECT_FALSE(b.m.base_generale);
}

TEST(Demarrage, ActesDeHauteVienneCochent87) {
  Banc b;
  b.m.liaisons.envoi_sib = [] {};
  b.m.liaisons.retour_sib = [] {};
  b.copie_modele(QStringLiteral("bdd-gen/Correze.mdb"));
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  actes_locaux(b, {"87085 N17950001"});
  b.demarre();
  Fmenu& f = b.menu();
  // The act's key begins with 87, so C87 is ticked by the start. It is hidden all the same, since
  // the choice is made: value and visibility are separate.
  EXPECT_EQ(f.C87.value(), 1);
  EXPECT_FALSE(f.C19.visible() || f.C23.visible() || f.C87.visible());
  ASSERT_TRUE(b.m.base_generale);
  EXPECT_TRUE(b.m.base_generale->path().endsWith(QStringLiteral("Hvienne.mdb")));
  EXPECT_EQ(f.Autorisation.caption(), QStringLiteral("Administrateur - Haute-Vienne"));
  const QString nom =
      b.m.base_en_cours->scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = '87085'")).toString();
  // Were the name empty, the caption check below would compare with the bare prefix and prove
  // little.
  ASSERT_FALSE(nom.isEmpty());
  EXPECT_EQ(f.Lcomencours.caption(), QStringLiteral("En cours: ") + nom);
  EXPECT_FALSE(f.Btnenvoisib.enabled());
  EXPECT_FALSE(f.Btnretoursib.enabled());
}

TEST(Demarrage, PremierActeEnOrdreDeCle) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Correze.mdb"));
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  // The acts are inserted with 87085 first, but in key order 19031 comes before it, so Corrèze
  // must be chosen.
  actes_locaux(b, {"87085 N17950001", "19031 B17800001"});
  b.demarre();
  EXPECT_EQ(b.menu().C19.value(), 1);
  EXPECT_EQ(b.menu().C87.value(), 0);
  EXPECT_EQ(b.menu().Autorisation.caption(), QStringLiteral("Administrateur - Corrèze"));
}

// A first act of a département whose general base is absent: told, nothing ticked, no base opened.
TEST(Demarrage, BaseGeneraleAbsente) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
  // The first key points to Haute-Vienne, whose base was not copied: only Creuse.mdb is there.
  actes_locaux(b, {"87085 N17950001", "99999 N17950001"});
  b.dialogues.attend_message(QStringLiteral("Hvienne.mdb"));
  b.demarre();
  Fmenu& f = b.menu();
  // A ticked box is worth 1, so a sum of 0 means that none of the three is ticked.
  EXPECT_EQ(f.C19.value() + f.C23.value() + f.C87.value(), 0);
  EXPECT_FALSE(b.m.base_generale);
  EXPECT_EQ(f.Autorisation.caption(), QStringLiteral("Version Administrateur"));
  // Any function that needs a département refuses.
  b.dialogues.attend_message(QStringLiteral(
      "Vous devez sélectionner une base départementale pour utiliser cette option du menu!! Sinon on manipule quoi!!"));
  EXPECT_FALSE(f.verif_base_departementale());
}

TEST(Demarrage, ActeDUnAutreDepartement) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
  // A key beginning with 99 belongs to none of the three départements. Unlike the absent base
  // above, this gives no message, and C23 is not offered although Creuse.mdb is present, because
  // the base holds an act.
  actes_locaux(b, {"99999 N17950001"});
  b.demarre();
  Fmenu& f = b.menu();
  EXPECT_EQ(f.C19.value() + f.C23.value() + f.C87.value(), 0);
  EXPECT_FALSE(f.C23.visible());
  EXPECT_EQ(f.Lcomencours.caption(), QStringLiteral("Aucune commune en cours"));
}

TEST(Demarrage, AssistanceGardeSonEtat) {
  Banc b;
  b.demarre();
  // The click must reach memory, the caption and the Technique row at once, since the restart
  // below reads the setting back from the base.
  b.menu().Cassist.userClick();
  EXPECT_EQ(b.m.assistance_saisie, QStringLiteral("N"));
  EXPECT_EQ(b.menu().Cassist.caption(), QStringLiteral("Assistance à la saisie désactivée"));
  EXPECT_EQ(technique(*b.m.base_en_cours, QStringLiteral("assistance")), QStringLiteral("N"));
  b.app.action([&] {
    b.menu().Unload();
    b.app.form<Fmenu>().Show();
  });
  EXPECT_EQ(b.menu().Cassist.value(), 0);
  EXPECT_EQ(b.menu().Cassist.caption(), QStringLiteral("Assistance à la saisie désactivée"));
  b.menu().Cassist.userClick();
  EXPECT_EQ(technique(*b.m.base_en_cours, QStringLiteral("assistance")), QStringLiteral("O"));
}

// ---- Département choice.

TEST(Departement, CocherSurBaseVideRemplaceLaBase) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Correze.mdb"));
  b.demarre();
  // A marker row: it disappears if the local base is replaced and stays if it is left alone.
  // BaseGeneraleIlisible uses the same row to prove the opposite outcome.
  b.m.base_en_cours->execute(QStringLiteral("INSERT INTO metier (code, libelle) VALUES (99999, 'marqueur')"));
  Fmenu& f = b.menu();
  ASSERT_TRUE(f.C19.visible());
  // The base holds no acts, so the tick is accepted: the local base is replaced, the general base
  // opened and the box hidden.
  f.C19.userClick();
  EXPECT_EQ(f.C19.value(), 1);
  EXPECT_EQ(compte(*b.m.base_en_cours, QStringLiteral("SELECT Count(*) FROM metier WHERE code = 99999")), 0);
  ASSERT_TRUE(b.m.base_generale);
  EXPECT_TRUE(b.m.base_generale->path().endsWith(QStringLiteral("Correze.mdb")));
  EXPECT_FALSE(f.C19.visible());
  EXPECT_EQ(f.Autorisation.caption(), QStringLiteral("Administrateur - Corrèze"));
  // From now on the functions that need one find it.
  EXPECT_TRUE(f.verif_base_departementale());
}

// An unreadable general base is told before the local base is emptied.
TEST(Departement, BaseGeneraleIlisible) {
  Banc b;
  b.demarre();
  ASSERT_TRUE(fichiers::ecrit_atomique(b.dossier(QStringLiteral("bdd-gen/Correze.mdb")), QByteArray("pas une base")));
  // The file was written after the first start, so the menu is loaded again to take it into
  // account and offer C19.
  b.app.action([&] {
    b.menu().Unload();
    b.app.form<Fmenu>().Show();
  });
  b.m.base_en_cours->execute(QStringLiteral("INSERT INTO metier (code, libelle) VALUES (99999, 'marqueur')"));
  b.dialogues.attend_message(QString());
  b.menu().C19.userClick();
  // The tick is taken back and the box stays visible, so the user can choose again.
  EXPECT_EQ(b.menu().C19.value(), 0);
  EXPECT_TRUE(b.menu().C19.visible());
  EXPECT_FALSE(b.m.base_generale);
  EXPECT_EQ(compte(*b.m.base_en_cours, QStringLiteral("SELECT Count(*) FROM metier WHERE code = 99999")), 1);
}

TEST(Departement, AutreDepartementRefuse) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
  b.demarre();
  // Acts arrive after the start: the boxes are still offered.
  ajoute_acte(*b.m.base_en_cours, QStringLiteral("19031 B17800001"));
  Fmenu& f = b.menu();
  b.dialogues.attend_message(QStringLiteral(
      "vous ne pouvez pas sélectionner le département 23 en ayant en cours une commune du départemnet 19"));
  // The box is for 23 while the stored act's key begins with 19, and the refusal quotes both
  // numbers. The act must still be there afterwards.
  f.C23.userClick();
  EXPECT_EQ(b.dialogues.boites().back().icone, vbInformation);
  EXPECT_EQ(f.C23.value(), 0);
  EXPECT_TRUE(f.C23.visible());
  EXPECT_FALSE(b.m.base_generale);
  EXPECT_EQ(compte(*b.m.base_en_cours, QStringLiteral("SELECT Count(*) FROM actes")), 1);
}

// An act being typed on a base without stored acts is not thrown away.
TEST(Departement, ActeEnCoursProtege) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
  b.demarre();
  // The act goes into the working tables, so actes stays empty and the box is still offered; only
  // the check on the working act stands between the click and the loss of the entry.
  ajoute_acte(*b.m.base_en_cours, QStringLiteral("23001 N17950001"), QStringLiteral("01/01/1795"),
              ActeEssai::de_travail);
  b.dialogues.attend_message(
      QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir déverser vos actes dans la "
                     "base totale!!!\r\nL'acte en cours d'édition : Naissance du 01/01/1795, commune Ahun (23001). Il "
                     "est repris dans « Saisie des actes » : terminez-le puis « Ranger l'acte »."));
  b.menu().C23.userClick();
  EXPECT_EQ(b.menu().C23.value(), 0);
  EXPECT_EQ(compte(*b.m.base_en_cours, QStringLiteral("SELECT Count(*) FROM transactes")), 1);
  EXPECT_FALSE(b.m.base_generale);
}

// The refusal names the act of the working tables (type, date, commune, by the base's labels or else by their
// codes) and where to finish it; in every wording, the wording first.
TEST(ActeEnCours, LeRefusNommeLActe) {
  const QString fin = QStringLiteral(". Il est repris dans « Saisie des actes » : terminez-le puis « Ranger l'acte ».");
  struct {
    const char* clef;
    const char* date;
    demarrage::RefusActeEnCours formule;
    // The wording, a line break, then the act. Commune 23001 has a label and gives Ahun (23001),
    // while 99999 has none and stands alone. Type Q has no label either and is shown as its
    // letter, and an empty date leaves out the part beginning with du.
    QString attendu;
  } cas[] = {
      {"23001 N17950001", "01/01/1795", demarrage::RefusActeEnCours::autre_chose,
       QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir faire autre chose!!!\r\n"
                      "L'acte en cours d'édition : Naissance du 01/01/1795, commune Ahun (23001)") +
           fin},
      {"99999 N17950001", "02/03/1795", demarrage::RefusActeEnCours::impression,
       QStringLiteral("Vous avez un acte en cours d'édition. terminez l'opération avant d'imprimer. Logique non!!!\r\n"
                      "L'acte en cours d'édition : Naissance du 02/03/1795, commune 99999") +
           fin},
      {"23001 Q17950001", "", demarrage::RefusActeEnCours::base_totale,
       QStringLiteral("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir déverser vos actes dans "
                      "la base totale!!!\r\nL'acte en cours d'édition : Q, commune Ahun (23001)") +
           fin},
  };
  for (const auto& c : cas) {
    // A fresh bench for each case, so that the working tables are empty before its act is added.
    Banc b;
    b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
    b.demarre();
    // Without a working act the answer is an empty text, which callers can take as leave to go on.
    // No application is passed, and no message is awaited.
    EXPECT_EQ(demarrage::refus_acte_en_cours(b.m, c.formule), QString()) << c.clef;
    ajoute_acte(*b.m.base_en_cours, QString::fromLatin1(c.clef), QString::fromLatin1(c.date), ActeEssai::de_travail);
    b.dialogues.attend_message(c.attendu);
    // Given the application, the function shows the refusal as well as returning it, and both
    // texts must be the same.
    EXPECT_EQ(demarrage::refus_acte_en_cours(b.m, c.formule, &b.app), c.attendu) << c.clef;
    b.dialogues.verifie_tout_montre();
  }
}

}  // namespace
