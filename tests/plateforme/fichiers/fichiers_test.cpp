#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "commun/dossier_temp.h"
#include "plateforme/fichiers/fichiers.h"

using namespace fichiers;

namespace {

void pose(const QString& p, const QByteArray& contenu) {
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

QByteArray lit(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(DossierProgramme, VariableEtSeparateurFinal) {
  DossierTemporaire d;
  EXPECT_EQ(dossier_programme(), d.chemin());
  qputenv("LORVANE_DOSSIER", QDir::cleanPath(d.chemin()).toUtf8());  // without the closing '/'
  EXPECT_EQ(dossier_programme(), d.chemin());
  qputenv("LORVANE_DOSSIER", "relatif");
  EXPECT_EQ(dossier_programme(), QDir::currentPath() + "/relatif/");
  qunsetenv("LORVANE_DOSSIER");
  EXPECT_EQ(dossier_programme(), QDir::homePath() + "/lorvane/");
}

TEST(Chemins, BarresInversesEtCasse) {
  DossierTemporaire d;
  pose(d("bdd/releves.mdb"), "x");
  pose(d("bdd-gen/Creuse.mdb"), "x");
  pose(d("import/TECHNIQUE.CSV"), "x");
  struct {
    QString ecrit;
    QString attendu;
  } cas[] = {
      {"bdd\\releves.mdb", d("bdd/releves.mdb")},
      {"bdd/releves.mdb", d("bdd/releves.mdb")},
      {d.chemin() + "bdd\\releves.mdb", d("bdd/releves.mdb")},  // absolute, under the folder: itself
      {"bdd-gen\\creuse.mdb", d("bdd-gen/Creuse.mdb")},
      {"BDD-GEN\\CREUSE.MDB", d("bdd-gen/Creuse.mdb")},
      {"import\\Technique.csv", d("import/TECHNIQUE.CSV")},
      {"c:\\lorvane\\bdd\\releves.mdb", d("bdd/releves.mdb")},
      {"C:\\LORVANE\\Bdd\\Releves.MDB", d("bdd/releves.mdb")},
      {"bdd\\nouveau.mdb", d("bdd/nouveau.mdb")},     // absent: kept as written
      {"Bdd\\Absent\\x.mdb", d("bdd/Absent/x.mdb")},  // found folder, absent below it
      {"sauve\\", d("sauve/")},
      {"bdd\\..\\bdd\\releves.mdb", d("bdd/releves.mdb")},
  };
  for (const auto& c : cas) EXPECT_EQ(chemin(c.ecrit), c.attendu) << c.ecrit.toStdString();
}

TEST(Chemins, NomExactPrefereQuandPlusieursCasses) {
  DossierTemporaire d;
  pose(d("copie.mdb"), "minuscules");
  pose(d("copie.MDB"), "majuscules");
  EXPECT_EQ(chemin("copie.MDB"), d("copie.MDB"));
  EXPECT_EQ(chemin("copie.mdb"), d("copie.mdb"));
  EXPECT_EQ(chemin("Copie.Mdb"), d("copie.MDB"));  // first in sorted order, whatever the disk's order
}

TEST(Fichiers, ExistenceTailleSuppression) {
  DossierTemporaire d;
  pose(d("bdd/Releves.mdb"), "12345");
  QDir().mkpath(d("sauve"));
  EXPECT_TRUE(existe("bdd\\releves.mdb"));
  EXPECT_FALSE(existe("bdd\\autre.mdb"));
  EXPECT_FALSE(existe("sauve"));  // a folder is not a file
  EXPECT_TRUE(dossier_existe("SAUVE"));
  EXPECT_FALSE(dossier_existe("bdd\\releves.mdb"));
  EXPECT_EQ(taille("bdd\\RELEVES.mdb"), 5);
  EXPECT_EQ(taille("bdd\\autre.mdb"), -1);
  EXPECT_FALSE(supprime("sauve"));
  EXPECT_TRUE(supprime("bdd\\releves.mdb"));
  EXPECT_FALSE(existe("bdd\\releves.mdb"));
  EXPECT_FALSE(supprime("bdd\\releves.mdb"));
  EXPECT_TRUE(cree_dossier("a\\b\\c"));
  EXPECT_TRUE(dossier_existe("a/b/c"));
}

TEST(Fichiers, CopieEcraseEtRemplaceLaVarianteDeCasse) {
  DossierTemporaire d;
  pose(d("basevide/releves.mdb"), "modele");
  pose(d("bdd/Releves.MDB"), "ancien contenu plus long");
  ASSERT_TRUE(copie("basevide\\releves.mdb", "bdd\\releves.mdb"));
  EXPECT_EQ(lit(d("bdd/Releves.MDB")), "modele");  // the existing file is replaced, no second one made
  EXPECT_EQ(QDir(d("bdd")).entryList(QDir::Files | QDir::Hidden), QStringList{"Releves.MDB"});  // no temporary left
  EXPECT_FALSE(copie("basevide\\releves.mdb", "export\\"));                                     // no folder is created
  EXPECT_FALSE(dossier_existe("export"));
  QDir().mkpath(d("export"));
  ASSERT_TRUE(copie("basevide\\releves.mdb", "export\\"));
  EXPECT_EQ(lit(d("export/releves.mdb")), "modele");
  EXPECT_FALSE(copie("basevide\\absent.mdb", "bdd\\releves.mdb"));
  EXPECT_EQ(lit(d("bdd/Releves.MDB")), "modele");
}

TEST(Fichiers, RemplacementAtomique) {
  DossierTemporaire d;
  pose(d("bdd/releves.mdb"), "ancien");
  // A writer that fails leaves the old file whole and no temporary behind.
  EXPECT_FALSE(remplace_atomique("bdd\\releves.mdb", [](const QString& tmp) {
    QFile f(tmp);
    f.open(QIODevice::WriteOnly);
    f.write("moit");
    return false;
  }));
  EXPECT_EQ(lit(d("bdd/releves.mdb")), "ancien");
  EXPECT_EQ(QDir(d("bdd")).entryList(QDir::Files | QDir::Hidden), QStringList{"releves.mdb"});

  QString vu;
  EXPECT_TRUE(remplace_atomique("bdd\\releves.mdb", [&](const QString& tmp) {
    vu = tmp;
    QFile f(tmp);
    return f.open(QIODevice::WriteOnly) && f.write("nouveau") == 7;
  }));
  EXPECT_EQ(QFileInfo(vu).absolutePath(), QDir::cleanPath(d("bdd")));  // beside it, so rename stays atomic
  EXPECT_EQ(lit(d("bdd/releves.mdb")), "nouveau");

  EXPECT_TRUE(ecrit_atomique("bdd\\notes.txt", "abc"));
  EXPECT_EQ(lit(d("bdd/notes.txt")), "abc");
  EXPECT_FALSE(ecrit_atomique("absent\\notes.txt", "abc"));
  EXPECT_NE(temporaire_a_cote("bdd\\releves.mdb"), temporaire_a_cote("bdd\\releves.mdb"));
}

TEST(Fichiers, ListeParMotif) {
  DossierTemporaire d;
  for (const char* n : {"b.mdb", "A.MDB", "c.txt", "copie.Mdb", "sans"}) pose(d(QString("sauve/") + n), "x");
  QDir().mkpath(d("sauve/dossier.mdb"));
  pose(d("sauve/.cache.mdb.1.tmp"), "x");
  struct {
    QString motif;
    QStringList attendu;
  } cas[] = {
      {"*.mdb", {"A.MDB", "b.mdb", "copie.Mdb"}},
      {"*", {"A.MDB", "b.mdb", "c.txt", "copie.Mdb", "sans"}},
      {"*.*", {"A.MDB", "b.mdb", "c.txt", "copie.Mdb", "sans"}},
      {"?.mdb", {"A.MDB", "b.mdb"}},
      {"*.txt;*.MDB", {"A.MDB", "b.mdb", "c.txt", "copie.Mdb"}},
      {"*.csv", {}},
  };
  for (const auto& c : cas) EXPECT_EQ(liste("SAUVE", c.motif), c.attendu) << c.motif.toStdString();
  EXPECT_EQ(liste("absent", "*"), QStringList{});
}

TEST(FichierTexte, Cp1252LigneParLigne) {
  DossierTemporaire d;
  // "Marie";"F" / "Gérard";"M" / "Œuvre €" / last line without a break
  pose(d("bdd/Rprenom.csv"), "\"Marie\";\"F\"\r\n\"G\xE9rard\";\"M\"\r\n\x8Cuvre \x80\r\n\r\nfin");
  FichierTexte f("bdd\\rprenom.csv");
  ASSERT_TRUE(f.ouvert());
  QStringList lignes;
  while (!f.fin()) lignes << *f.ligne();
  EXPECT_EQ(lignes, (QStringList{"\"Marie\";\"F\"", "\"Gérard\";\"M\"", "Œuvre €", "", "fin"}));
  EXPECT_FALSE(f.ligne().has_value());

  pose(d("a.txt"), "a\nb\rc\r\n");  // LF alone and CR alone end a line too
  FichierTexte g("a.txt");
  QStringList l2;
  while (auto l = g.ligne()) l2 << *l;
  EXPECT_EQ(l2, (QStringList{"a", "b", "c"}));

  FichierTexte absent("absent.csv");
  EXPECT_FALSE(absent.ouvert());
  EXPECT_TRUE(absent.fin());
  EXPECT_FALSE(absent.ligne().has_value());
}

TEST(FichierTexte, CaractereParCaractere) {
  DossierTemporaire d;
  pose(d("import/actes.csv"), "\xE9;\r\n");
  FichierTexte f("import\\ACTES.CSV");
  QString lu;
  while (!f.fin()) lu.append(*f.caractere());
  EXPECT_EQ(lu, "é;\r\n");
  EXPECT_FALSE(f.caractere().has_value());
}

TEST(FichierTexte, EcritureEtRelecture) {
  DossierTemporaire d;
  QDir().mkpath(d("bdd"));
  const QString texte = "\"Élise\";\"F\"\r\n\"Zoë\";\"F\"\r\n‘œ’ … €";
  ASSERT_TRUE(ecrit_cp1252("bdd\\x.csv", texte));
  EXPECT_EQ(lit(d("bdd/x.csv")).size(), texte.size());  // one byte a character
  EXPECT_EQ(lit(d("bdd/x.csv")).left(2), QByteArray("\"\xC9"));
  bool ok = false;
  EXPECT_EQ(lit_cp1252("bdd\\X.CSV", &ok), texte);
  EXPECT_TRUE(ok);
  lit_cp1252("bdd\\absent.csv", &ok);
  EXPECT_FALSE(ok);
  ASSERT_TRUE(ecrit_cp1252("bdd\\y.csv", "日"));  // no place in the code page
  EXPECT_EQ(lit(d("bdd/y.csv")), "?");
}
