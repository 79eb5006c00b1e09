// Laying out a missing or incomplete program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "banc.h"
#include "commun/dossier_temp.h"
#include "demarrage/modele_base.h"
#include "plateforme/donnees/database.h"

using namespace demarrage;

namespace {

QByteArray lit(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void pose(const QString& p, const QByteArray& contenu) {
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

}  // namespace

TEST(ModeleDossier, DossierVideEstInstalle) {
  DossierTemporaire d;
  QDir(d.chemin()).removeRecursively();  // not even the program folder
  QString erreur;
  ASSERT_TRUE(prepare_dossier_programme(d.programme(), &erreur)) << erreur.toStdString();

  for (const char* sous : {"bdd", "bdd-gen", "basevide", "sauve", "export", "import", "source", "destination", "doc"})
    EXPECT_TRUE(QFileInfo(d(sous)).isDir()) << sous;
  EXPECT_EQ(dossiers_programme().size(), 9);

  // The template is a base; the local base is left for the first opening to copy.
  auto base = Database::open(d("basevide/releves.mdb"));
  EXPECT_EQ(base->scalar("SELECT libelle FROM Technique WHERE code = ?", {"Version"}).toString(),
            QStringLiteral("6.00"));
  base->close();
  EXPECT_FALSE(QFileInfo::exists(d("bdd/releves.mdb")));

  // The first-name file as shipped: windows-1252, CR LF, one quoted name and sex a line.
  const QByteArray prenoms = lit(d("bdd/Rprenom.csv"));
  EXPECT_EQ(prenoms, lit(dossier_donnees() + "/Rprenom.csv"));
  EXPECT_TRUE(prenoms.startsWith("\"Jean\";\"M\"\r\n"));
  EXPECT_TRUE(prenoms.contains("\"L\xE9onard\";\"M\"\r\n"));
  EXPECT_FALSE(prenoms.contains("\xC3"));  // no UTF-8

  // No general base: the folder alone does not make an administrator.
  EXPECT_TRUE(QDir(d("bdd-gen")).entryList(QDir::Files).isEmpty());
  // Nothing left behind by the atomic writes.
  EXPECT_EQ(QDir(d("basevide")).entryList(QDir::Files | QDir::Hidden), QStringList{"releves.mdb"});
  EXPECT_EQ(QDir(d("bdd")).entryList(QDir::Files | QDir::Hidden), QStringList{"Rprenom.csv"});
}

// A folder that lost some of its parts gets them back; what is there stays as it is.
TEST(ModeleDossier, DossierIncompletEstComplete) {
  DossierTemporaire d;
  // A sound template stays as it is (a damaged one is built again).
  const QByteArray modele = lit(modele_en_cache());
  pose(d("basevide/releves.mdb"), modele);
  pose(d("bdd/Rprenom.csv"), "\"Zo\xE9\";\"F\"\r\n");
  pose(d("bdd/releves.mdb"), "base locale");
  pose(d("sauve/LO23176.mdb"), "sauvegarde");
  pose(d("bdd-gen/Creuse.mdb"), "generale");
  QDir(d.chemin()).mkdir("import");

  QString erreur;
  ASSERT_TRUE(prepare_dossier_programme(d.programme(), &erreur)) << erreur.toStdString();
  for (const QString& sous : dossiers_programme()) EXPECT_TRUE(QFileInfo(d(sous)).isDir()) << sous.toStdString();
  EXPECT_EQ(lit(d("basevide/releves.mdb")), modele);
  EXPECT_EQ(lit(d("bdd/Rprenom.csv")), QByteArray("\"Zo\xE9\";\"F\"\r\n"));
  EXPECT_EQ(lit(d("bdd/releves.mdb")), QByteArray("base locale"));
  EXPECT_EQ(lit(d("sauve/LO23176.mdb")), QByteArray("sauvegarde"));
  EXPECT_EQ(lit(d("bdd-gen/Creuse.mdb")), QByteArray("generale"));

  // A second pass on a complete folder changes nothing.
  QFile::remove(d("bdd/Rprenom.csv"));
  ASSERT_TRUE(prepare_dossier_programme(d.programme(), &erreur)) << erreur.toStdString();
  EXPECT_EQ(lit(d("bdd/Rprenom.csv")), lit(dossier_donnees() + "/Rprenom.csv"));
  EXPECT_EQ(lit(d("basevide/releves.mdb")), modele);
}

// A program folder that cannot be written is reported, never a crash.
TEST(ModeleDossier, DossierImpossibleEstSignale) {
  DossierTemporaire d;
  pose(d("bdd"), "un fichier à la place du dossier");
  QString erreur;
  EXPECT_FALSE(prepare_dossier_programme(d.programme(), &erreur));
  EXPECT_TRUE(erreur.contains("bdd")) << erreur.toStdString();
}
