#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include <unistd.h>

#include "commun/dossier_temp.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/fichiers/texte_entrant.h"
#include "plateforme/texte/litteral.h"

using namespace fichiers;

namespace {

void pose(const QString& p, const QByteArray& contenu) {
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

}  // namespace

TEST(DossierProgramme, VariableEtSeparateurFinal) {
  DossierTemporaire d;
  EXPECT_EQ(DossierProgramme::depuis_variable(d.chemin()).racine(), d.chemin());
  EXPECT_EQ(DossierProgramme::depuis_variable(QDir::cleanPath(d.chemin())).racine(),
            d.chemin());  // without the closing '/'
  EXPECT_EQ(DossierProgramme::depuis_variable("relatif").racine(), QDir::currentPath() + "/relatif/");
  EXPECT_EQ(DossierProgramme::depuis_variable("").racine(), QDir::homePath() + "/lorvane/");
}

TEST(Chemins, BarresInversesEtCasse) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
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
  for (const auto& c : cas) EXPECT_EQ(p(c.ecrit), c.attendu) << c.ecrit.toStdString();
}

// Without the program folder, a full path is still looked up without regard to case.
TEST(Chemins, HorsDuDossierProgramme) {
  DossierTemporaire d;
  pose(d("bdd/releves.mdb"), "x");
  EXPECT_EQ(chemin(d.chemin() + "BDD\\Releves.MDB"), d("bdd/releves.mdb"));
  // A relative path is the caller's fault: it belongs under the program folder, not the current one.
  EXPECT_THROW(chemin("bdd\\x.mdb"), std::logic_error);
  EXPECT_THROW(existe("bdd/releves.mdb"), std::logic_error);
  EXPECT_THROW(copie(d("bdd/releves.mdb"), "releves.mdb"), std::logic_error);
}

TEST(Chemins, NomExactPrefereQuandPlusieursCasses) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
  pose(d("copie.mdb"), "minuscules");
  pose(d("copie.MDB"), "majuscules");
  EXPECT_EQ(p("copie.MDB"), d("copie.MDB"));
  EXPECT_EQ(p("copie.mdb"), d("copie.mdb"));
  EXPECT_EQ(p("Copie.Mdb"), d("copie.MDB"));  // first in sorted order, whatever the disk's order
}

TEST(Fichiers, ExistenceTailleSuppression) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
  pose(d("bdd/Releves.mdb"), "12345");
  QDir().mkpath(d("sauve"));
  EXPECT_TRUE(existe(p("bdd\\releves.mdb")));
  EXPECT_FALSE(existe(p("bdd\\autre.mdb")));
  EXPECT_FALSE(existe(p("sauve")));  // a folder is not a file
  EXPECT_TRUE(dossier_existe(p("SAUVE")));
  EXPECT_FALSE(dossier_existe(p("bdd\\releves.mdb")));
  EXPECT_EQ(taille(p("bdd\\RELEVES.mdb")), 5);
  EXPECT_EQ(taille(p("bdd\\autre.mdb")), -1);
  EXPECT_FALSE(supprime(p("sauve")));
  EXPECT_TRUE(supprime(p("bdd\\releves.mdb")));
  EXPECT_FALSE(existe(p("bdd\\releves.mdb")));
  EXPECT_FALSE(supprime(p("bdd\\releves.mdb")));
  EXPECT_TRUE(cree_dossier(p("a\\b\\c")));
  EXPECT_TRUE(dossier_existe(p("a/b/c")));
}

TEST(Fichiers, CopieEcraseEtRemplaceLaVarianteDeCasse) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
  pose(d("basevide/releves.mdb"), "modele");
  pose(d("bdd/Releves.MDB"), "ancien contenu plus long");
  ASSERT_TRUE(copie(p("basevide\\releves.mdb"), p("bdd\\releves.mdb")));
  EXPECT_EQ(contenu_fichier(d("bdd/Releves.MDB")), "modele");  // the existing file is replaced, no second one made
  EXPECT_EQ(QDir(d("bdd")).entryList(QDir::Files | QDir::Hidden), QStringList{"Releves.MDB"});  // no temporary left
  EXPECT_FALSE(copie(p("basevide\\releves.mdb"), p("export\\")));                               // no folder is created
  EXPECT_FALSE(dossier_existe(p("export")));
  QDir().mkpath(d("export"));
  ASSERT_TRUE(copie(p("basevide\\releves.mdb"), p("export\\")));
  EXPECT_EQ(contenu_fichier(d("export/releves.mdb")), "modele");
  EXPECT_FALSE(copie(p("basevide\\absent.mdb"), p("bdd\\releves.mdb")));
  EXPECT_EQ(contenu_fichier(d("bdd/Releves.MDB")), "modele");
}

// A copy that fails says why, in the user's words.
TEST(Fichiers, CopieEnEchecDitPourquoi) {
  DossierTemporaire d;
  pose(d("bdd/releves.mdb"), "base");
  QString raison;
  EXPECT_FALSE(copie(d("bdd/absent.mdb"), d("sauve/LO1.mdb"), &raison));
  EXPECT_EQ(raison, S("le fichier à copier est introuvable"));
  EXPECT_FALSE(copie(d("bdd/releves.mdb"), d("absent/LO1.mdb"), &raison));
  EXPECT_EQ(raison, S("le dossier n'existe pas"));
  EXPECT_EQ(raison_systeme(ENOSPC), S("le disque est plein"));
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only folder";
  QDir().mkpath(d("sauve"));
  QFile::setPermissions(d("sauve"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_FALSE(copie(d("bdd/releves.mdb"), d("sauve/LO1.mdb"), &raison));
  QFile::setPermissions(d("sauve"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(raison, S("le dossier est en lecture seule ou son accès est refusé"));
}

TEST(Fichiers, RemplacementAtomique) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
  pose(d("bdd/releves.mdb"), "ancien");
  // A writer that fails leaves the old file whole and no temporary behind.
  EXPECT_FALSE(remplace_atomique(p("bdd\\releves.mdb"), [](const QString& tmp) {
    QFile f(tmp);
    f.open(QIODevice::WriteOnly);
    f.write("moit");
    return false;
  }));
  EXPECT_EQ(contenu_fichier(d("bdd/releves.mdb")), "ancien");
  EXPECT_EQ(QDir(d("bdd")).entryList(QDir::Files | QDir::Hidden), QStringList{"releves.mdb"});

  QString vu;
  EXPECT_TRUE(remplace_atomique(p("bdd\\releves.mdb"), [&](const QString& tmp) {
    vu = tmp;
    QFile f(tmp);
    return f.open(QIODevice::WriteOnly) && f.write("nouveau") == 7;
  }));
  EXPECT_EQ(QFileInfo(vu).absolutePath(), QDir::cleanPath(d("bdd")));  // beside it, so rename stays atomic
  EXPECT_EQ(contenu_fichier(d("bdd/releves.mdb")), "nouveau");

  EXPECT_TRUE(ecrit_atomique(p("bdd\\notes.txt"), "abc"));
  EXPECT_EQ(contenu_fichier(d("bdd/notes.txt")), "abc");
  EXPECT_FALSE(ecrit_atomique(p("absent\\notes.txt"), "abc"));
  EXPECT_NE(temporaire_a_cote(p("bdd\\releves.mdb")), temporaire_a_cote(p("bdd\\releves.mdb")));
}

// Each step that changes a folder is told once it is on disk, with its file; a step that failed is not.
TEST(Fichiers, EtapesDitesUneFoisFaites) {
  DossierTemporaire d;
  pose(d("basevide/releves.mdb"), "modele");
  pose(d("bdd/releves.mdb"), "base");
  QStringList vues;
  const auto avant = apres_chaque_etape([&](const QString& f) {
    // Told after the step: the file is already what the step made of it.
    vues << QFileInfo(f).fileName() + (QFileInfo::exists(f)
                                           ? QStringLiteral(" ") + QString::fromUtf8(contenu_fichier(f))
                                           : QStringLiteral("-"));
  });
  EXPECT_TRUE(copie(d("basevide/releves.mdb"), d("bdd/releves.mdb")));
  EXPECT_TRUE(ecrit_atomique(d("bdd/marque.txt"), "m"));
  {
    FichierAtomique f(d("export/releves87.csv"));
    EXPECT_TRUE(f.ecrit(QByteArray("x;y")));
    EXPECT_TRUE(f.termine());
  }
  { FichierAtomique abandonne(d("export/autre.csv")); }
  EXPECT_TRUE(supprime(d("bdd/marque.txt")));
  EXPECT_FALSE(supprime(d("bdd/marque.txt")));
  EXPECT_FALSE(copie(d("basevide/absent.mdb"), d("bdd/releves.mdb")));
  EXPECT_FALSE(renomme_sur(d("bdd/absent.tmp"), d("bdd/releves.mdb")));
  apres_chaque_etape(avant);
  EXPECT_EQ(vues, (QStringList{"releves.mdb modele", "marque.txt m", "releves87.csv x;y", "marque.txt-"}));
  EXPECT_TRUE(supprime(d("bdd/releves.mdb")));
  EXPECT_EQ(vues.size(), 4);  // no longer told once taken back
}

TEST(Fichiers, ListeParMotif) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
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
  for (const auto& c : cas) EXPECT_EQ(liste(p("SAUVE"), c.motif), c.attendu) << c.motif.toStdString();
  EXPECT_EQ(liste(p("absent"), "*"), QStringList{});
}

TEST(FichierTexte, Cp1252LigneParLigne) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
  // "Marie";"F" / "Gérard";"M" / "Œuvre €" / last line without a break
  pose(d("bdd/Rprenom.csv"), "\"Marie\";\"F\"\r\n\"G\xE9rard\";\"M\"\r\n\x8Cuvre \x80\r\n\r\nfin");
  FichierTexte f(p("bdd\\rprenom.csv"));
  ASSERT_TRUE(f.ouvert());
  QStringList lignes;
  while (!f.fin()) lignes << *f.ligne();
  EXPECT_EQ(lignes, (QStringList{"\"Marie\";\"F\"", "\"Gérard\";\"M\"", "Œuvre €", "", "fin"}));
  EXPECT_FALSE(f.ligne().has_value());

  pose(d("a.txt"), "a\nb\rc\r\n");  // LF alone and CR alone end a line too
  FichierTexte g(p("a.txt"));
  QStringList l2;
  while (auto l = g.ligne()) l2 << *l;
  EXPECT_EQ(l2, (QStringList{"a", "b", "c"}));

  FichierTexte absent(p("absent.csv"));
  EXPECT_FALSE(absent.ouvert());
  EXPECT_TRUE(absent.fin());
  EXPECT_FALSE(absent.ligne().has_value());
}

TEST(FichierTexte, CaractereParCaractere) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
  pose(d("import/actes.csv"), "\xE9;\r\n");
  FichierTexte f(p("import\\ACTES.CSV"));
  QString lu;
  while (!f.fin()) lu.append(*f.caractere());
  EXPECT_EQ(lu, "é;\r\n");
  EXPECT_FALSE(f.caractere().has_value());
}

TEST(FichierTexte, EcritureEtRelecture) {
  DossierTemporaire d;
  // Paths as the program writes them, under its folder.
  const auto p = [&d](const QString& x) { return d.programme().chemin(x); };
  QDir().mkpath(d("bdd"));
  const QString texte = "\"Élise\";\"F\"\r\n\"Zoë\";\"F\"\r\n‘œ’ … €";
  ASSERT_TRUE(ecrit_cp1252(p("bdd\\x.csv"), texte));
  EXPECT_EQ(contenu_fichier(d("bdd/x.csv")).size(), texte.size());  // one byte a character
  EXPECT_EQ(contenu_fichier(d("bdd/x.csv")).left(2), QByteArray("\"\xC9"));
  bool ok = false;
  EXPECT_EQ(lit_texte(p("bdd\\X.CSV"), &ok), texte);
  EXPECT_TRUE(ok);
  lit_texte(p("bdd\\absent.csv"), &ok);
  EXPECT_FALSE(ok);
  ASSERT_TRUE(ecrit_cp1252(p("bdd\\y.csv"), "日"));  // no place in the code page
  EXPECT_EQ(contenu_fichier(d("bdd/y.csv")), "?");
}

// One rule for every text file taken in: UTF-8 with its mark, or valid UTF-8 holding a multi-byte
// sequence; windows-1252 otherwise. Read whole, or by pieces with a sequence across two pieces.
TEST(TexteEntrant, RegleDEncodage) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    QString attendu;
  };
  const Cas cas[] = {
      {"UTF-8", "D'AUBIGN\xC3\x89;\xE2\x82\xAC", S("D'AUBIGNÉ;€")},
      {"UTF-8 avec marque",
       "\xEF\xBB\xBF"
       "87001 B178000013",
       S("87001 B178000013")},
      {"windows-1252", "D'AUBIGN\xC9;\x80", S("D'AUBIGNÉ;€")},
      // Valid sequences beside a byte that is not: the whole file is windows-1252.
      {"mélange", "\xC3\xA9 \xE9", S("Ã© é")},
      {"ASCII", "abc", S("abc")},
      // A surrogate's encoding and an overlong form are not UTF-8.
      {"surrogat", "\xED\xA0\x80", S("í\u00A0€")},
      {"trop long", "\xC0\xAF", S("À¯")},
  };
  DossierTemporaire d;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(decode_texte(c.octets), c.attendu);
    pose(d("t.csv"), c.octets);
    bool ok = false;
    EXPECT_EQ(lit_texte(d("t.csv"), &ok), c.attendu);
    EXPECT_TRUE(ok);
    FichierEntrant f(d("t.csv"));
    QString lu, morceau;
    while (f.suivant(morceau)) lu += morceau;
    EXPECT_EQ(lu, c.attendu);
  }

  // Pieces of a large file: "é" split by the piece boundary, and "€" read from the last piece.
  QByteArray grand((1 << 20) - 1, 'a');
  grand += "\xC3\xA9";
  grand += QByteArray(1 << 20, 'b') + "\xE2\x82\xAC";
  pose(d("grand.csv"), grand);
  FichierEntrant f(d("grand.csv"));
  ASSERT_TRUE(f.ouvert());
  EXPECT_EQ(f.encodage(), Encodage::Utf8);
  QString lu, morceau;
  int morceaux = 0;
  while (f.suivant(morceau)) {
    lu += morceau;
    ++morceaux;
  }
  EXPECT_GT(morceaux, 1);
  EXPECT_FALSE(f.en_erreur());
  EXPECT_EQ(lu, QString((1 << 20) - 1, 'a') + S("é") + QString(1 << 20, 'b') + S("€"));

  FichierEntrant absent(d("absent.csv"));
  EXPECT_FALSE(absent.ouvert());
  EXPECT_FALSE(absent.suivant(morceau));
}
