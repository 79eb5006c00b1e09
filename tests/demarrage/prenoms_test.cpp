// The first-names file read in its own encoding: windows-1252 by default, UTF-8 and UTF-16 with
// or without their mark; unreadable lines skipped and counted; a file that is not text changes
// nothing.
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "banc.h"

namespace {

const QString kNoms = QStringLiteral("\"Zoé\";\"F\"\r\n\"Hélène\";\"F\"\r\n\"Jean\";\"M\"\r\n\"Œdipe\";\"M\"\r\n");
const QStringList kAttendus{"Hélène=F", "Jean=M", "Zoé=F", "Œdipe=M"};

QByteArray encode(QStringConverter::Encoding e, const QString& t) {
  QStringEncoder enc(e);
  return enc.encode(t);
}
QByteArray cp1252(const QString& t) {
  QByteArray b;
  for (const QChar c : t) b.append(c == QChar(0x0152) ? '\x8C' : static_cast<char>(c.unicode()));
  return b;
}

struct BancPrenoms : Banc {
  BancPrenoms() { m.ouvre_base_releves(); }
  void pose(const QByteArray& octets) {
    QFile f(dossier(QStringLiteral("bdd/Rprenom.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
  }
  // The table as the start-up leaves it when the sexes are lost: it must be reloaded.
  void sexes_perdus() { m.base_en_cours->execute(QStringLiteral("UPDATE prenom SET sexe = Null")); }
  QStringList prenoms() {
    QStringList l;
    auto rs = m.base_en_cours->openQuery(QStringLiteral("SELECT prenom, sexe FROM prenom"));
    for (; !rs->eof(); rs->moveNext()) l << rs->text(QStringLiteral("prenom")) + "=" + rs->text(QStringLiteral("sexe"));
    l.sort();
    return l;
  }
};

TEST(Prenoms, ChaqueEncodage) {
  const std::pair<const char*, QByteArray> cas[] = {
      {"windows-1252", cp1252(kNoms)},
      {"UTF-8", encode(QStringConverter::Utf8, kNoms)},
      {"UTF-8 avec marque", "\xEF\xBB\xBF" + encode(QStringConverter::Utf8, kNoms)},
      {"UTF-16LE avec marque", "\xFF\xFE" + encode(QStringConverter::Utf16LE, kNoms)},
      {"UTF-16BE avec marque", "\xFE\xFF" + encode(QStringConverter::Utf16BE, kNoms)},
      {"UTF-16LE sans marque", encode(QStringConverter::Utf16LE, kNoms)},
  };
  for (const auto& [nom, octets] : cas) {
    SCOPED_TRACE(nom);
    BancPrenoms b;
    b.sexes_perdus();
    b.pose(octets);
    EXPECT_TRUE(b.m.charge_table_prenom().isEmpty());
    EXPECT_EQ(b.prenoms(), kAttendus);
  }
}

// Lines that the encoding cannot read, or that hold control characters, are skipped and counted.
TEST(Prenoms, LignesIllisiblesComptees) {
  const std::pair<const char*, QByteArray> cas[] = {
      {"UTF-8",
       "\xEF\xBB\xBF" + encode(QStringConverter::Utf8, kNoms) + "\"Ren\xE9\";\"M\"\r\n\"A\x01\x02\";\"F\"\r\n"},
      {"windows-1252", cp1252(kNoms) + "\"Ren\x81\";\"M\"\r\n\"A\x01\x02\";\"F\"\r\n"},
  };
  for (const auto& [nom, octets] : cas) {
    SCOPED_TRACE(nom);
    BancPrenoms b;
    b.sexes_perdus();
    b.pose(octets);
    const QString message = b.m.charge_table_prenom();
    EXPECT_TRUE(message.startsWith(QStringLiteral("2 ligne(s) du fichier des prénoms"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Rprenom.csv")));
    EXPECT_EQ(b.prenoms(), kAttendus);
  }
}

// A file that is not text (here a base saved under the name) leaves the table as it was.
TEST(Prenoms, FichierQuiNEstPasDuTexte) {
  BancPrenoms b;
  b.sexes_perdus();
  const QStringList avant = b.prenoms();
  QFile modele(modele_en_cache());
  ASSERT_TRUE(modele.open(QIODevice::ReadOnly));
  b.pose(modele.read(20000));
  EXPECT_TRUE(b.m.charge_table_prenom().contains(QStringLiteral("n'est pas un fichier texte")));
  EXPECT_EQ(b.prenoms(), avant);
}

// At start-up the count of skipped lines is told once.
TEST(Prenoms, MessageAuDemarrage) {
  Banc b;
  b.base_locale();
  {
    auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    base->execute(QStringLiteral("DELETE * FROM prenom"));
    base->close();
  }
  {
    QFile f(b.dossier(QStringLiteral("bdd/Rprenom.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(encode(QStringConverter::Utf8, kNoms) + "\"Bad\x01\";\"M\"\r\n");
  }
  b.dialogues.attend_message(QStringLiteral("1 ligne(s) du fichier des prénoms"));
  b.demarre();
  b.dialogues.verifie_tout_montre();
  EXPECT_TRUE(b.m.base_ouverte());
  EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT sexe FROM prenom WHERE prenom = 'Œdipe'")).toString(),
            QStringLiteral("M"));
}

}  // namespace
