// The empty template base built from donnees/: schema, keys and reference rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

#include "commun/dossier_temp.h"
#include "demarrage/modele_base.h"
#include "plateforme/donnees/database.h"

using namespace demarrage;

namespace {

// One template for the whole suite: building it is the slow part.
class ModeleBase : public ::testing::Test {
 protected:
  // Runs once, before the first test. The outcome is stored rather than asserted here; SetUp
  // asserts it, so that a failed build stops each test with the builder's own message.
  static void SetUpTestSuite() {
    dossier_ = new QTemporaryDir;
    fichier_ = dossier_->filePath(QStringLiteral("releves.mdb"));
    QString erreur;
    construit_ = construit_base_vide(fichier_, dossier_donnees(), &erreur);
    erreur_ = erreur;
  }
  // Deleting the QTemporaryDir removes the folder and the template in it, which is why it is held
  // by pointer and not as a plain static object.
  static void TearDownTestSuite() {
    delete dossier_;
    dossier_ = nullptr;
  }
  // gtest makes a new fixture object for each test, but they all reopen the same file: a test that
  // wrote a row and kept it would change what the next ones read.
  void SetUp() override {
    ASSERT_TRUE(construit_) << erreur_.toStdString();
    base_ = Database::open(fichier_);
  }
  // base_ is null when SetUp stopped at its assertion, and when FichierSQLiteIntegre has closed
  // and reset it itself.
  void TearDown() override {
    if (base_) base_->close();
  }

  QString texte(const QString& sql, const Params& p = {}) { return base_->scalar(sql, p).toString(); }
  qint64 nombre(const QString& sql, const Params& p = {}) { return base_->scalar(sql, p).toLong(); }

  static QTemporaryDir* dossier_;
  static QString fichier_;
  static bool construit_;
  static QString erreur_;
  std::shared_ptr<Database> base_;
};

QTemporaryDir* ModeleBase::dossier_ = nullptr;
QString ModeleBase::fichier_;
bool ModeleBase::construit_ = false;
QString ModeleBase::erreur_;

QStringList noms(const std::vector<FieldDef>& f) {
  QStringList r;
  for (const FieldDef& d : f) r << d.name;
  return r;
}

// The pointer goes into f and lives no longer than that vector; null when no column bears the
// name. Letter case is ignored.
const FieldDef* colonne(const std::vector<FieldDef>& f, const QString& nom) {
  for (const FieldDef& d : f)
    if (d.name.compare(nom, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

}  // namespace

// Every table of the schema file, with its columns in order, types and sizes, as the
// database layer reads them back (the start-up upgrade relies on that reading).
TEST_F(ModeleBase, TablesColonnesEtTypesDuSchema) {
  const auto schema = lit_schema();
  QStringList attendues;
  for (const TableSchema& t : schema) attendues << t.nom.toLower();
  // Kept by the base, not by the schema file.
  attendues << QStringLiteral("comptes_noms") << QStringLiteral("translu");
  QStringList presentes;
  for (const QString& t : base_->tables()) presentes << t.toLower();
  // Both lists are lowered and sorted, so neither case nor the engine's listing order counts: a
  // difference is a table too many or too few.
  attendues.sort();
  presentes.sort();
  EXPECT_EQ(presentes, attendues);

  for (const TableSchema& t : schema) {
    SCOPED_TRACE(t.nom.toStdString());
    const auto lues = base_->fields(t.nom);
    ASSERT_EQ(lues.size(), t.colonnes.size());
    for (size_t i = 0; i < lues.size(); ++i) {
      EXPECT_EQ(lues[i].name.toLower(), t.colonnes[i].name.toLower()) << i;
      EXPECT_EQ(lues[i].type, t.colonnes[i].type) << t.colonnes[i].name.toStdString();
      if (t.colonnes[i].type == FieldType::Text) {
        EXPECT_EQ(lues[i].size, t.colonnes[i].size);
      }
    }
  }
}

// The column order that rows moved by position rely on, and the sizes the programme fixes.
TEST_F(ModeleBase, OrdreDesColonnesDesTablesEchangees) {
  // 21 columns for an act and 28 for a person. Inserting one in the middle would shift the values
  // after it in rows moved by position, without an error from the names.
  const QStringList actes{"clef",  "comacte", "typeacte", "annee",     "numero",   "dateacte",  "heureacte",
                          "jev",   "cejour",  "dateven",  "heureven",  "datecomp", "lieueven",  "notaire",
                          "notes", "comment", "photo",    "releveurs", "actif",    "valeuradh", "libacte"};
  const QStringList individus{"ref",      "codacte",  "typindiv", "qualite",  "nom",       "prenom",     "prenom1",
                              "prenom2",  "surnom",   "sexe",     "age",      "majeur",    "defunt",     "metier",
                              "domicile", "libredom", "datenais", "lieunais", "librenais", "datedeces",  "lieudeces",
                              "libredcd", "origine",  "libreori", "parente",  "veuvage",   "signatures", "comment"};
  auto minuscules = [](QStringList l) {
    for (QString& s : l) s = s.toLower();
    return l;
  };
  // actes and transactes are held to the same list, as are individus and transindividus below, so
  // a row keeps its meaning when it passes from one table to its twin.
  EXPECT_EQ(minuscules(noms(base_->fields("actes"))), actes);
  EXPECT_EQ(minuscules(noms(base_->fields("transactes"))), actes);
  EXPECT_EQ(minuscules(noms(base_->fields("individus"))), individus);
  EXPECT_EQ(minuscules(noms(base_->fields("transindividus"))), individus);
  EXPECT_EQ(minuscules(noms(base_->fields("calrep"))),
            QStringList({"datgreg", "datrep", "jrep", "mrep", "arep", "ncal", "jcal", "mcal", "acal"}));
  EXPECT_EQ(minuscules(noms(base_->fields("commune"))), QStringList({"code", "libelle", "codedep", "ajout"}));
  EXPECT_EQ(minuscules(noms(base_->fields("dep"))), QStringList({"code", "libelle", "util"}));
  EXPECT_EQ(minuscules(noms(base_->fields("technique"))), QStringList({"code", "libelle", "obs"}));
  EXPECT_EQ(minuscules(noms(base_->fields("typacte"))), QStringList({"code", "libelle", "categorie"}));
  EXPECT_EQ(minuscules(noms(base_->fields("releveurs"))),
            QStringList({"ref", "commune", "catacte", "date", "libelle1", "libelle2", "libelle3"}));

  // Widths the mother base's files fill by position.
  const QMap<QString, size_t> largeurs{{"typindiv", 15}, {"calrep", 9},  {"suivi", 40},  {"aide", 3},
                                       {"releveurs", 7}, {"lieux", 3},   {"metier", 2},  {"parente", 2},
                                       {"prenom", 2},    {"qualite", 3}, {"texteobs", 3}};
  for (auto it = largeurs.begin(); it != largeurs.end(); ++it)
    EXPECT_EQ(base_->fields(it.key()).size(), it.value()) << it.key().toStdString();

  const auto a = base_->fields("actes");
  struct Taille {
    const char* nom;
    FieldType type;
    // The 0 given for Long and Memo columns is a filler: taille is compared for Text alone. clef
    // takes 15 characters, the length of an act reference such as 23001 N17950001 (5 for the
    // commune, a space, a letter, 4 for the year, 4 for the number).
    int taille;
  };
  for (const Taille& t : {Taille{"clef", FieldType::Text, 15}, Taille{"comacte", FieldType::Text, 6},
                          Taille{"numero", FieldType::Long, 0}, Taille{"jev", FieldType::Long, 0},
                          Taille{"comment", FieldType::Memo, 0}, Taille{"photo", FieldType::Text, 250},
                          Taille{"releveurs", FieldType::Text, 17}, Taille{"actif", FieldType::Text, 1},
                          Taille{"valeuradh", FieldType::Text, 6}, Taille{"libacte", FieldType::Memo, 0}}) {
    const FieldDef* f = colonne(a, QString::fromUtf8(t.nom));
    ASSERT_NE(f, nullptr) << t.nom;
    EXPECT_EQ(f->type, t.type) << t.nom;
    if (t.type == FieldType::Text) {
      EXPECT_EQ(f->size, t.taille) << t.nom;
    }
  }
  EXPECT_EQ(colonne(base_->fields("typacte"), "categorie")->size, 2);
  EXPECT_EQ(colonne(base_->fields("prenom"), "sexe")->size, 1);
  EXPECT_EQ(colonne(base_->fields("individus"), "veuvage")->size, 2);
}

// Every table has its unique "PrimaryKey" index on its key; "codelib" is left to the opening.
TEST_F(ModeleBase, IndexPrimaryKey) {
  // QMap looks names up by exact case, so they are spelled as in the schema file (Dep, Technique).
  // A table that is not listed still has to have a unique one-column PrimaryKey; its column is
  // just not named.
  const QMap<QString, QString> cles{
      {"actes", "clef"},     {"transactes", "clef"}, {"individus", "ref"},  {"transindividus", "ref"},
      {"commune", "code"},   {"Dep", "code"},        {"lieux", "code"},     {"metier", "code"},
      {"parente", "code"},   {"texteobs", "code"},   {"typacte", "code"},   {"typindiv", "code"},
      {"Technique", "code"}, {"prenom", "prenom"},   {"calrep", "datgreg"}, {"releveurs", "Ref"}};
  for (const TableSchema& t : lit_schema()) {
    SCOPED_TRACE(t.nom.toStdString());
    const auto idx = base_->indexes(t.nom);
    const IndexDef* pk = nullptr;
    for (const IndexDef& i : idx)
      if (i.name == QLatin1String("PrimaryKey")) pk = &i;
    ASSERT_NE(pk, nullptr);
    EXPECT_TRUE(pk->unique);
    ASSERT_EQ(pk->fields.size(), 1);
    if (cles.contains(t.nom)) {
      EXPECT_EQ(pk->fields[0].toLower(), cles.value(t.nom).toLower());
    }
  }
  for (const IndexDef& i : base_->indexes("lieux")) EXPECT_NE(i.name.toLower(), QStringLiteral("codelib"));

  // The key refuses a second row of the same value.
  EXPECT_THROW(base_->execute("INSERT INTO typacte (code, libelle, categorie) VALUES (?, ?, ?)", {"B", "x", "BN"}),
               DbError);
}

TEST_F(ModeleBase, TypesDActesEtCategories) {
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM typacte"), 13);
  const QMap<QString, QPair<QString, QString>> attendus{{"B", {"Baptême", "BN"}},
                                                        {"N", {"Naissance", "BN"}},
                                                        {"S", {"Sépulture", "DS"}},
                                                        {"D", {"Décès", "DS"}},
                                                        {"M", {"Mariage", "UN"}},
                                                        {"C", {"Congés pour mariage", "UN"}},
                                                        {"R", {"Réhabilitation de mariage", "UN"}},
                                                        {"T", {"Contrat de mariage", "UN"}},
                                                        {"F", {"Fiançailles", "UN"}},
                                                        {"V", {"Divorce", "UN"}},
                                                        {"A", {"Bans", "UN"}},
                                                        {"P", {"Publication de mariage", "UN"}},
                                                        {"Z", {"Commentaire", "AU"}}};
  for (auto it = attendus.begin(); it != attendus.end(); ++it) {
    EXPECT_EQ(texte("SELECT libelle FROM typacte WHERE code = ?", {it.key()}), it.value().first);
    EXPECT_EQ(texte("SELECT categorie FROM typacte WHERE code = ?", {it.key()}), it.value().second);
  }
}

// Roles 1 to 47 and the order rules the act text needs of columns m, n, b and d.
TEST_F(ModeleBase, RolesEtOrdreDansLeTexte) {
  // code is the unique key, so 47 rows between 1 and 47 mean that no role is skipped; the loops
  // below rely on it when they run r from 1 to 47.
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM typindiv"), 47);
  EXPECT_EQ(nombre("SELECT MIN(code) FROM typindiv"), 1);
  EXPECT_EQ(nombre("SELECT MAX(code) FROM typindiv"), 47);
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM typindiv WHERE libelle IS NULL OR libelle = ''"), 0);

  // The entry window's button and proposed sex of each role.
  struct Bouton {
    int role;
    const char* bouton;
    // Compared exactly: witnesses carry one blank, while roles such as 3 or 45 carry an empty
    // text. A role named after the other spouse has the sex of the person entered: 7, "Veuve de",
    // is a former husband, hence M.
    const char* sexe;
  };
  for (const Bouton& b :
       {Bouton{1, "Père Enfant", "M"},  Bouton{2, "Mère Enfant", "F"},   Bouton{3, "Nouveau né", ""},
        Bouton{4, "Décédé", ""},        Bouton{5, "Epoux", "M"},         Bouton{6, "Epouse", "F"},
        Bouton{7, "Veuve de", "M"},     Bouton{8, "Vve 1e noc.de", "M"}, Bouton{10, "Vve 3e noc.de", "M"},
        Bouton{11, "Divorcé de", "F"},  Bouton{12, "Témoin 1", " "},     Bouton{31, "Témoin 20", " "},
        Bouton{32, "Veuf de", "F"},     Bouton{35, "Vf 3e.noc.de", "F"}, Bouton{36, "Parrain", "M"},
        Bouton{37, "Marraine", "F"},    Bouton{38, "Père époux", "M"},   Bouton{41, "Mère épouse", "F"},
        Bouton{42, "Divorcée de", "M"}, Bouton{43, "Père Décédé", "M"},  Bouton{44, "Mère Décédé", "F"},
        Bouton{45, "Conjoint", ""},     Bouton{46, "Vf dn.noc.de", "F"}, Bouton{47, "Vve dn.noc.de", "M"}}) {
    EXPECT_EQ(texte("SELECT bouton FROM typindiv WHERE code = ?", {b.role}), QString::fromUtf8(b.bouton)) << b.role;
    EXPECT_EQ(texte("SELECT sexe FROM typindiv WHERE code = ?", {b.role}), QString::fromUtf8(b.sexe)) << b.role;
  }

  // A place of 0 means that the role does not appear in that kind of act; the places above 0 give
  // the order.
  QMap<QString, QMap<int, qint64>> ordre;  // column -> role -> place
  for (const char* c : {"m", "n", "b", "d"})
    for (int r = 1; r <= 47; ++r)
      ordre[c][r] = nombre(QStringLiteral("SELECT %1 FROM typindiv WHERE code = ?").arg(c), {r});

  // Both places must be above 0 before they are compared. Otherwise an absent role, at 0, would
  // pass for one that comes first: 0 < 5 holds.
  auto avant = [&](const char* c, int r1, int r2) {
    EXPECT_GT(ordre[c][r1], 0) << c << " " << r1;
    EXPECT_GT(ordre[c][r2], 0) << c << " " << r2;
    EXPECT_LT(ordre[c][r1], ordre[c][r2]) << c << ": " << r1 << " avant " << r2;
  };
  auto absent = [&](const char* c, std::initializer_list<int> roles) {
    for (int r : roles) EXPECT_EQ(ordre[c][r], 0) << c << " " << r;
  };
  // No two roles share a place: the order never depends on the engine.
  for (const char* c : {"m", "n", "b", "d"}) {
    // A new set for each column, as the same place may serve in several kinds of act. The zeros
    // are left out, because many roles share them.
    QSet<qint64> vus;
    for (int r = 1; r <= 47; ++r)
      if (ordre[c][r] != 0) {
        EXPECT_FALSE(vus.contains(ordre[c][r])) << c << " " << r;
        vus.insert(ordre[c][r]);
      }
  }
  // Roles 12 to 31 are the twenty witnesses: Témoin n has role 11 + n, so 12 is Témoin 1 and 31 is
  // Témoin 20.
  const QList<int> temoins = [] {
    QList<int> l;
    for (int r = 12; r <= 31; ++r) l << r;
    return l;
  }();
  // Each other role present comes before 12, and the second loop chains 12 before 13 up to 30
  // before 31; together they put the twenty witnesses last and in their own order. A witness
  // without a place fails too, through avant.
  auto temoins_en_dernier = [&](const char* c) {
    for (int r = 1; r <= 47; ++r)
      if (!temoins.contains(r) && ordre[c][r] != 0) avant(c, r, 12);
    for (int r = 12; r < 31; ++r) avant(c, r, r + 1);
  };

  // Unions: groom first, his parents and former wives, the bride, her parents and former husbands.
  for (int r : {38, 39, 32, 33, 34, 35, 46, 11, 6, 40, 41, 7, 8, 9, 10, 47, 42}) avant("m", 5, r);
  // The bride, role 6, divides the list: the groom's group must be before her and her own after.
  // Within a group the parents alone are ordered, 38 before 39 and 40 before 41; the former
  // spouses may stand in any order.
  for (int r : {38, 39, 32, 33, 34, 35, 46, 11}) avant("m", r, 6);
  for (int r : {40, 41, 7, 8, 9, 10, 47, 42}) avant("m", 6, r);
  avant("m", 38, 39);
  avant("m", 40, 41);
  // Nine absent roles, the 18 ordered above and the 20 witnesses make 47: for unions each role is
  // accounted for.
  absent("m", {1, 2, 3, 4, 36, 37, 43, 44, 45});
  temoins_en_dernier("m");
  // Births: the child, father then mother.
  avant("n", 3, 1);
  avant("n", 1, 2);
  absent("n", {4, 5, 6, 7, 11, 32, 36, 37, 38, 43, 45});
  temoins_en_dernier("n");
  // Baptisms: the child, the parents, then godfather and godmother.
  avant("b", 3, 1);
  avant("b", 1, 2);
  avant("b", 2, 36);
  avant("b", 36, 37);
  absent("b", {4, 5, 6, 38, 43, 45});
  temoins_en_dernier("b");
  // Deaths and burials: the deceased, the parents, the spouse.
  avant("d", 4, 43);
  avant("d", 43, 44);
  avant("d", 4, 45);
  absent("d", {1, 2, 3, 5, 6, 36, 37, 38});
  temoins_en_dernier("d");
}

TEST_F(ModeleBase, TechniqueEtTemoinsRecents) {
  // Compared as text: "6" or "6.0" would not do.
  EXPECT_EQ(texte("SELECT libelle FROM Technique WHERE code = ?", {"Version"}), QStringLiteral("6.00"));
  EXPECT_EQ(texte("SELECT libelle FROM Technique WHERE code = ?", {"assistance"}), QStringLiteral("O"));
  EXPECT_EQ(texte("SELECT obs FROM Technique WHERE code = ?", {"verifacte"}),
            QStringLiteral("O = Il existe des actes pointés pour vérification"));
  EXPECT_EQ(texte("SELECT obs FROM Technique WHERE code = ?", {"dertype"}),
            QStringLiteral("dernier type d'acte consulté"));
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM dertem"), 20);
  // Empty texts, not Nulls: in SQL a Null fails the = '' comparison, so a Null in one of the
  // twenty rows would lower this count.
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM dertem WHERE reft = '' AND nom = '' AND prenom = ''"), 20);
  for (const char* vide : {"actes", "individus", "transactes", "transindividus", "releveurs", "suivi", "aide",
                           "idindiv", "rempl", "actes1", "rmque", "noms", "cmpt"})
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM %1").arg(vide)), 0) << vide;
}

TEST_F(ModeleBase, CommunesEtDepartements) {
  // A lower bound, as is the 250 below, so that a refreshed list of communes does not break the
  // test.
  EXPECT_GT(nombre("SELECT COUNT(*) FROM commune"), 34000);
  struct Commune {
    const char* code;
    const char* libelle;
    const char* dep;
  };
  for (const Commune& c : {Commune{"23176", "La Souterraine", "23"}, Commune{"19118", "Le Lonzac", "19"},
                           Commune{"87085", "Limoges", "87"}, Commune{"23096", "Guéret", "23"},
                           Commune{"19031", "Brive-la-Gaillarde", "19"}, Commune{"2A004", "Ajaccio", "2A"},
                           Commune{"75056", "Paris", "75"}}) {
    EXPECT_EQ(texte("SELECT libelle FROM commune WHERE code = ?", {c.code}), QString::fromUtf8(c.libelle));
    EXPECT_EQ(texte("SELECT codedep FROM commune WHERE code = ?", {c.code}), QString::fromUtf8(c.dep));
  }
  // Null is tested apart because LEN(Null) <> 5 is neither true nor false, and such a row would
  // escape the count.
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM commune WHERE code IS NULL OR LEN(code) <> 5"), 0);
  // Every commune of the three départements served, and only current communes.
  EXPECT_GT(nombre("SELECT COUNT(*) FROM commune WHERE codedep = '23'"), 250);

  EXPECT_EQ(nombre("SELECT COUNT(*) FROM Dep"), 101);
  // Three rows with L here, and the three named below each have it: no other département can.
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM Dep WHERE util = 'L'"), 3);
  for (const char* d : {"19", "23", "87"})
    EXPECT_EQ(texte("SELECT util FROM Dep WHERE code = ?", {d}), QStringLiteral("L")) << d;
  EXPECT_EQ(texte("SELECT util FROM Dep WHERE code = ?", {"36"}), QStringLiteral("A"));
  EXPECT_EQ(texte("SELECT libelle FROM Dep WHERE code = ?", {"87"}), QStringLiteral("Haute-Vienne"));
  EXPECT_EQ(texte("SELECT libelle FROM Dep WHERE code = ?", {"19"}), QStringLiteral("Corrèze"));
}

// The labels the act text tests for, the placeholders the pick-lists skip, and first names.
TEST_F(ModeleBase, ListesDeDepart) {
  // The table name is put in the query with arg, since a ? can stand for a value but not for a
  // table. The label stays a parameter, so the apostrophe of "oncle de l'enfant" needs no
  // escaping.
  auto a_libelle = [&](const char* table, const QString& l) {
    return nombre(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE libelle = ?").arg(table), {l}) > 0;
  };
  for (const char* t : {"lieux", "metier", "parente"}) EXPECT_TRUE(a_libelle(t, "libre")) << t;
  for (const char* p : {"oncle",
                        "frère",
                        "fils",
                        "père",
                        "neveu",
                        "ami",
                        "gendre",
                        "beau-père",
                        "beau-frère",
                        "époux",
                        "tante",
                        "Soeur",
                        "fille",
                        "mère",
                        "nièce",
                        "amie",
                        "belle-mère",
                        "épouse",
                        "oncle de l'enfant",
                        "tante de l'enfant"})
    EXPECT_TRUE(a_libelle("parente", QString::fromUtf8(p))) << p;
  for (const char* l : {"la", "la ville", "le bourg", "le chef-lieu"})
    EXPECT_TRUE(a_libelle("lieux", QString::fromUtf8(l))) << l;
  // Every place of a commune names a commune of the list.
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM lieux WHERE codeCom <> '' AND codeCom NOT IN (SELECT code FROM commune)"), 0);
  // The trades the comment extraction writes by their fixed codes.
  EXPECT_EQ(texte("SELECT libelle FROM metier WHERE code = ?", {77}), QStringLiteral("chevalier"));
  EXPECT_EQ(texte("SELECT libelle FROM metier WHERE code = ?", {154}), QString::fromUtf8("écuyer"));
  EXPECT_GT(nombre("SELECT COUNT(*) FROM metier"), 20);
  EXPECT_GT(nombre("SELECT COUNT(*) FROM qualite"), 5);
  EXPECT_GT(nombre("SELECT COUNT(*) FROM texteobs"), 3);

  EXPECT_GT(nombre("SELECT COUNT(*) FROM prenom"), 300);
  EXPECT_EQ(texte("SELECT sexe FROM prenom WHERE prenom = ?", {"Marie"}), QStringLiteral("F"));
  EXPECT_EQ(texte("SELECT sexe FROM prenom WHERE prenom = ?", {"Léonard"}), QStringLiteral("M"));
  // Null has its own test because NOT IN does not hold for it. ? is an accepted value next to M
  // and F.
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM prenom WHERE sexe NOT IN ('M', 'F', '?') OR sexe IS NULL"), 0);
}

TEST_F(ModeleBase, CalendrierRepublicain) {
  // The generator gives the expected number of rows; the dates picked below are written out by
  // hand, so that they check the generator as well as the loading.
  const auto lignes = calendrier_republicain();
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM calrep"), static_cast<qint64>(lignes.size()));
  struct Jour {
    const char* greg;
    const char* rep;
  };
  for (const Jour& j : {Jour{"22/09/1792", "01VDAN01"}, Jour{"27/07/1794", "09THAN02"}, Jour{"09/11/1799", "18BRAN08"},
                        Jour{"24/09/1803", "01VDAN12"}, Jour{"31/12/1805", "10NIAN14"}})
    EXPECT_EQ(texte("SELECT datrep FROM calrep WHERE datgreg = ?", {j.greg}), QString::fromUtf8(j.rep)) << j.greg;
  // Reads the seven text columns of one day, one query each, and joins them into a sentence; the
  // first three are the republican date, the last four the Gregorian one.
  auto en_mots = [&](const char* datrep) {
    QStringList l;
    for (const char* c : {"jrep", "Mrep", "Arep", "ncal", "jcal", "mcal", "acal"})
      l << texte(QStringLiteral("SELECT %1 FROM calrep WHERE datrep = ?").arg(c), {datrep});
    return QStringLiteral("%1 %2 An %3 (%4 %5 %6 %7)").arg(l[0], l[1], l[2], l[3], l[4], l[5], l[6]);
  };
  // The first of the month is written 1er and a complementary day 3e, while an ordinary day has
  // the bare number, as in 9 Thermidor.
  EXPECT_EQ(en_mots("09THAN02"), QStringLiteral("9 Thermidor An II (Dimanche 27 Juillet 1794)"));
  EXPECT_EQ(en_mots("01VDAN12"), QStringLiteral("1er Vendémiaire An XII (Samedi 24 Septembre 1803)"));
  EXPECT_EQ(en_mots("03COAN02"), QStringLiteral("3e jour complémentaire An II (Vendredi 19 Septembre 1794)"));
  // The days just outside the table, which runs from 22/09/1792 to 31/12/1805.
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM calrep WHERE datgreg = ?", {"21/09/1792"}), 0);
  EXPECT_EQ(nombre("SELECT COUNT(*) FROM calrep WHERE datgreg = ?", {"01/01/1806"}), 0);
}

// The file is a sound SQLite file that the society's other tools read.
TEST_F(ModeleBase, FichierSQLiteIntegre) {
  // The base is closed first, so that the sqlite3 process reads a file this test no longer holds
  // open and the journal check below is fair. The reset keeps TearDown from closing it a second
  // time.
  base_->close();
  base_.reset();
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {fichier_, QStringLiteral("PRAGMA integrity_check")});
  // False when the sqlite3 command cannot be started or takes more than 60 seconds; the test needs
  // that command on the machine.
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("ok"));
  QDir d(QFileInfo(fichier_).absolutePath());
  // Nothing left beside it: no temporary file, no journal.
  EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("releves.mdb")});
}

// A fault in the reference data leaves no template and names the fault; an existing file stays.
TEST(ModeleBaseEchec, DonneesFautivesNeLaissentRien) {
  // dossier receives the template, donnees a copy of the reference files: the faulty row goes into
  // the copy and the real ones stay as they are.
  QTemporaryDir dossier, donnees;
  for (const QString& f : QDir(dossier_donnees()).entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(dossier_donnees() + QLatin1Char('/') + f, donnees.filePath(f)));
  QFile::remove(donnees.filePath("commune.csv"));  // keeps the build short
  {
    // The block closes the file, and so writes the row out, before the build reads it. Append
    // keeps the valid rows in front of it.
    QFile f(donnees.filePath("typacte.csv"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\"XY\";\"Trop long\";\"UN\"\n");  // code is text 1
  }
  const QString cible = dossier.filePath("releves.mdb");
  QString erreur;
  EXPECT_FALSE(construit_base_vide(cible, donnees.path(), &erreur));
  // The error names typacte: the removed commune.csv is not what is reported.
  EXPECT_TRUE(erreur.contains("typacte")) << erreur.toStdString();
  EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

  {
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancien");
  }
  // Same fault with a file already at the target: the build must fail without having touched that
  // file.
  EXPECT_FALSE(construit_base_vide(cible, donnees.path(), &erreur));
  QFile f(cible);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("ancien"));
}
