// The counts of surnames that the entry and review windows list stay right whatever program wrote the
// file: every start checks them cheaply (the return to the menu only once another program wrote the
// file), the whole-file check of the day spelling by spelling, and a difference makes them again under
// the wait window, without a word to the user.
#include <sqlite3.h>

#include <QDateTime>
#include <map>

#include "banc.h"
#include "commun/qstring_gtest.h"
#include "demarrage/noms_portes.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/litteral.h"

namespace {

using Comptes = std::map<QString, qint64>;

Comptes comptes(Database& b) {
  Comptes n;
  b.forEachRow(QStringLiteral("SELECT valeur, nombre FROM comptes_noms"), {},
               [&n](const std::vector<Value>& l) { n[l[0].toString()] = l[1].toLong(); });
  return n;
}

Comptes personnes(Database& b) {
  Comptes n;
  b.forEachRow(QStringLiteral("SELECT nom FROM individus WHERE nom IS NOT NULL"), {},
               [&n](const std::vector<Value>& l) { ++n[l[0].toString()]; });
  return n;
}

// Another program's statements on the file, through the engine alone.
void autre_programme(const QString& fichier, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(fichier).constData(), &db), SQLITE_OK);
  char* erreur = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &erreur);
  EXPECT_EQ(rc, SQLITE_OK) << (erreur ? erreur : "") << " : " << sql;
  sqlite3_free(erreur);
  sqlite3_close(db);
}

// A local base of one act with its persons, the whole file checked within the day.
void base_du_jour(Banc& b) {
  b.base_locale();
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    const QString clef = QStringLiteral("87085 N17950001");
    ajoute_acte(*base, clef);
    ActeEssai acte(clef);
    int role = domaine::pere_enfant;  // one person in each of the first roles
    for (const char* nom : {"Martin", "MARTIN", "Martin", "Vergne"})
      acte.personne(role++, {{"nom", Value(QString::fromLatin1(nom))}, {"sexe", Value("M")}});
    acte.ecris_personnes(*base);
    ASSERT_EQ(comptes(*base), personnes(*base));
    base->close();
  }
  // A usual start: the whole file was checked within the day and the last run ended cleanly.
  ASSERT_TRUE(fichiers::ecrit_atomique(b.dossier(QStringLiteral("bdd/releves.verifiee")),
                                       QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()));
}

TEST(ComptesNoms, JustesAuDemarrageQuelQueSoitLEcrivain) {
  struct Cas {
    const char* ecrivain;
    const char* sql;
    // Wrong spelling by spelling only, the total kept: found by the whole-file check of the day.
    bool du_jour;
  };
  const Cas cas[] = {
      // The engine fires no delete trigger for the row a REPLACE removes.
      {"REPLACE INTO",
       "REPLACE INTO individus (ref, codacte, typindiv, nom) VALUES ('87085 N179500013', '87085 N17950001', 3, "
       "'Vergne')",
       false},
      {"INSERT OR REPLACE",
       "INSERT OR REPLACE INTO individus (ref, codacte, typindiv, nom) SELECT ref, codacte, typindiv, 'Durand' FROM "
       "individus WHERE nom = 'Martin'",
       false},
      {"comptes effacés", "DELETE FROM comptes_noms", false},
      {"compte changé", "UPDATE comptes_noms SET nombre = nombre + 5 WHERE valeur = 'MARTIN'", false},
      {"déclencheur remplacé",
       "DROP TRIGGER comptes_noms_ajout; CREATE TRIGGER comptes_noms_ajout AFTER INSERT ON individus BEGIN SELECT 1; "
       "END; INSERT INTO individus (ref, nom) VALUES ('autre1', 'Leroux')",
       false},
      {"table d'une autre forme", "DROP TABLE comptes_noms; CREATE TABLE comptes_noms (nom TEXT, n INTEGER)", false},
      {"table d'une autre forme, son index gardé",
       "DROP TABLE comptes_noms; CREATE TABLE comptes_noms (nom TEXT, nombre INTEGER); CREATE INDEX "
       "comptes_noms_groupes ON comptes_noms (nom)",
       false},
      {"graphies échangées", "UPDATE comptes_noms SET nombre = 3 - nombre WHERE valeur IN ('Martin', 'MARTIN')", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ecrivain);
    Banc b;
    base_du_jour(b);
    autre_programme(b.dossier(QStringLiteral("bdd/releves.mdb")), c.sql);
    // The windows shown, and the steps the wait window told.
    QStringList fenetres, etapes;
    b.app.onFormShown = [&fenetres](Form* f) { fenetres << f->name(); };
    b.app.onControlChanged = [&etapes](Control* c, Prop p) {
      if (p == Prop::Text && c->form()->name() == QLatin1String("Fmess")) etapes << static_cast<TextBox*>(c)->text();
    };
    const QString comptage = S("Comptage des noms de famille en cours");
    b.demarre();
    ASSERT_TRUE(b.m.base_ouverte());
    Database& base = *b.m.base_en_cours;
    if (c.du_jour) {
      EXPECT_NE(comptes(base), personnes(base));
      EXPECT_FALSE(etapes.contains(comptage));
      // The next start of another day reads every spelling.
      b.app.action([&b] { b.menu().Unload(); });
      QFile::remove(b.dossier(QStringLiteral("bdd/releves.verifiee")));
      b.app.action([&b] { b.app.form<Fmenu>().Show(); });
    }
    EXPECT_EQ(comptes(*b.m.base_en_cours), personnes(*b.m.base_en_cours));
    EXPECT_TRUE(etapes.contains(comptage)) << etapes.join(' ').toStdString();
    EXPECT_TRUE(b.dialogues.boites().empty());
    // Kept from then on, and not made again at the next start.
    b.m.base_en_cours->execute(QStringLiteral("UPDATE individus SET nom = 'Leroux' WHERE nom = 'Vergne'"));
    EXPECT_EQ(comptes(*b.m.base_en_cours), personnes(*b.m.base_en_cours));
    fenetres.clear();
    b.app.action([&b] {
      b.menu().Unload();
      b.app.form<Fmenu>().Show();
    });
    EXPECT_FALSE(fenetres.contains(QStringLiteral("Fmess")));
  }
}

// The return to the main menu counts the persons again only when another program has written the file
// since this program found its counts right: a count changed while the program held the base is found.
TEST(ComptesNoms, RetourAuMenuApresUnAutreProgramme) {
  Banc b;
  base_du_jour(b);
  b.demarre();
  ASSERT_TRUE(b.m.base_ouverte());
  autre_programme(b.dossier(QStringLiteral("bdd/releves.mdb")),
                  "UPDATE comptes_noms SET nombre = nombre + 5 WHERE valeur = 'MARTIN'");
  QStringList etapes;
  b.app.onControlChanged = [&etapes](Control* c, Prop p) {
    if (p == Prop::Text && c->form()->name() == QLatin1String("Fmess")) etapes << static_cast<TextBox*>(c)->text();
  };
  b.app.action([&b] {
    b.menu().Unload();
    b.app.form<Fmenu>().Show();
  });
  EXPECT_EQ(comptes(*b.m.base_en_cours), personnes(*b.m.base_en_cours));
  EXPECT_TRUE(etapes.contains(S("Comptage des noms de famille en cours"))) << etapes.join(' ').toStdString();
  EXPECT_TRUE(b.dialogues.boites().empty());
}

}  // namespace

// The list of surnames read from the counts is the one the persons give: spellings of one name in other
// capitals (accented ones included) make one line, in its first spelling, their counts added; accented
// names stand among the others in French order.
TEST(ComptesNoms, GroupesCommeSurLesPersonnes) {
  Banc b;
  b.base_locale();
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  const QString clef = QStringLiteral("87085 N17950001");
  ajoute_acte(*base, clef);
  ActeEssai acte(clef);
  int role = domaine::pere_enfant;
  // The first spelling of DUPONT is its most borne.
  for (const char* nom : {"Dupont", "DUPONT", "dupont", "Élie", "élie", "ÉLIE", "ELIE", "D'Aubigné", "Dupont", "DUPONT",
                          "DUPONT", "Fabre", "Émile", "ZOE", "Zoé", "zoe"})
    acte.personne(role++, {{"nom", Value(QString::fromUtf8(nom))}, {"sexe", Value("M")}});
  acte.ecris_personnes(*base);
  ASSERT_TRUE(base->hasTable(QStringLiteral("comptes_noms")));

  const auto lus = [&base] {
    std::vector<std::pair<QString, qint64>> r;
    for (const TexteCompte& g : demarrage::noms_groupes(*base)) r.emplace_back(g.texte, g.nombre);
    return r;
  };
  const auto des_comptes = lus();
  EXPECT_EQ(des_comptes, (std::vector<std::pair<QString, qint64>>{{S("D'Aubigné"), 1},
                                                                  {S("DUPONT"), 6},
                                                                  {S("ELIE"), 1},
                                                                  {S("ÉLIE"), 3},
                                                                  {S("Émile"), 1},
                                                                  {S("Fabre"), 1},
                                                                  {S("ZOE"), 2},
                                                                  {S("Zoé"), 1}}));
  // One name's group, whichever of its spellings names it.
  const auto groupe = [&base](const char* nom) {
    const std::vector<TexteCompte> g = demarrage::noms_groupes(*base, QString::fromUtf8(nom));
    return g.size() == 1 ? std::pair(g.front().texte, g.front().nombre) : std::pair(QString(), qint64(-1));
  };
  const std::pair<const char*, std::pair<QString, qint64>> groupes[] = {
      {"élie", {S("ÉLIE"), 3}}, {"Élie", {S("ÉLIE"), 3}}, {"elie", {S("ELIE"), 1}}, {"dupont", {S("DUPONT"), 6}}};
  for (const auto& [nom, attendu] : groupes) EXPECT_EQ(groupe(nom), attendu) << nom;
  demarrage::retire_comptes_noms(*base);
  EXPECT_EQ(lus(), des_comptes);
  for (const auto& [nom, attendu] : groupes) EXPECT_EQ(groupe(nom), attendu) << nom << " (from the persons)";
}
