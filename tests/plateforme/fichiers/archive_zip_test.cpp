#include <gtest/gtest.h>

#include <QFile>

#include "commun/dossier_temp.h"
#include "commun/zip_essai.h"
#include "plateforme/fichiers/archive_zip.h"

using namespace fichiers;

TEST(ZipReader, EntriesAndContents) {
  DossierTemporaire d;
  // Lines that differ, as data do: a file of one line repeated inflates past the bound.
  QByteArray gros;
  for (int i = 0; i < 5000; ++i) gros += "D'Aubign\xe9;" + QByteArray::number(i * 7919 % 100003) + ";\"x\"\r\n";
  ASSERT_TRUE(ecrit_zip(d("a.zip"), {{"un.csv", "1;2"}, {QString::fromUtf8("é/deux.csv"), gros}}));
  ZipReader z(d("a.zip"));
  ASSERT_TRUE(z.isOpen());
  EXPECT_EQ(z.entries(), QStringList({"un.csv", QString::fromUtf8("é/deux.csv")}));
  ASSERT_TRUE(z.extract(1, d("deux")));
  EXPECT_EQ(contenu_fichier(d("deux")), gros);
  EXPECT_FALSE(z.extract(2, d("trois")));
}

TEST(ZipReader, MissingCutAndSpoiledArchives) {
  DossierTemporaire d;
  EXPECT_EQ(ZipReader(d("absent.zip")).status(), ZipReader::Status::Missing);

  const QByteArray contenu = QByteArray("contenu reconnaissable ").repeated(40);
  ASSERT_TRUE(ecrit_zip(d("a.zip"), {{"a.csv", contenu}}, true));
  // Cut in half: the directory at the end is gone.
  QFile::copy(d("a.zip"), d("coupe.zip"));
  QFile::resize(d("coupe.zip"), QFile(d("a.zip")).size() / 2);
  ZipReader coupe(d("coupe.zip"));
  EXPECT_FALSE(coupe.isOpen());
  EXPECT_NE(coupe.status(), ZipReader::Status::Ok);

  // One byte of the stored data changed: the entry's CRC no longer matches, and nothing is left.
  ASSERT_TRUE(abime(d("a.zip"), "reconnaissable"));
  ZipReader z(d("a.zip"));
  ASSERT_TRUE(z.isOpen());
  EXPECT_FALSE(z.extract(0, d("a.csv")));
  EXPECT_EQ(z.status(), ZipReader::Status::Damaged);
  EXPECT_FALSE(QFile::exists(d("a.csv")));
}

TEST(ZipReader, PlainEntryNames) {
  for (const char* nom : {"actes.csv", "Technique.CSV", "a b.csv", "..csv"}) EXPECT_TRUE(isPlainEntryName(nom)) << nom;
  for (const char* nom : {"", ".", "..", "../actes.csv", "import/actes.csv", "dossier/", "/etc/passwd", "..\\actes.csv",
                          "C:actes.csv", "c:\\lorvane\\actes.csv", "a\nb"})
    EXPECT_FALSE(isPlainEntryName(nom)) << nom;
}
