/*
 * Checks how photo numbers typed in acts become file references, and how the files those
 * references name are copied from source to destination. BancPhotos writes acts into the local
 * base, and after the program has started the tests run Btnphotos or Btnrecon inside an action.
 * Every dialog is queued with its answer before the action that raises it. Results are then read
 * from the base through SQL, from the disk, or from the wording of the closing message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "administration/photos.h"
#include "demarrage/banc.h"
#include "demarrage/frestaur.h"
#include "plateforme/texte/litteral.h"

using namespace administration;

// Lets GoogleTest show a QString as readable text when a comparison fails. It is found by
// argument-dependent lookup in QString's own namespace, so it would be missed inside the anonymous
// namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BancPhotos : public Banc {
 public:
  BancPhotos() {
    base_locale();
    b = ouvre(QStringLiteral("bdd/releves.mdb"));
  }
  void acte(const char* clef, const Value& photo) {
    ActeEssai(QString::fromLatin1(clef), {{"dateacte", Value("12/05/1780")}, {"photo", photo}}).ecris(*b);
  }
  QString photo(const char* clef) {
    return b->scalar(QStringLiteral("SELECT photo FROM actes WHERE clef = ?"), {Value(QString::fromLatin1(clef))})
        .toString();
  }
  // Checking the dialogs straight after the start keeps a startup mismatch apart from the messages
  // each test queues later.
  void demarre_avec_base() {
    demarre();
    dialogues.verifie_tout_montre();
  }
  // Creates the missing parent directories first, since QFile does not. A failed ASSERT leaves
  // only this helper, and the calling test carries on.
  void fichier(const QString& relatif) {
    QDir().mkpath(QFileInfo(dossier(relatif)).path());
    QFile f(dossier(relatif));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpg");
  }
  std::shared_ptr<Database> b;
};

}  // namespace

// Each number is trimmed and brought to five digits, so "0015" gives 00015. Empty items, items
// with letters and numbers of six digits are dropped while their neighbours stay: "12,123456,13"
// keeps 12 and 13. When nothing is left, the result is empty, without the prefix.
TEST(Photos, ReferencesConstruites) {
  const QString p = QStringLiteral("Soumans/");
  const std::vector<std::pair<const char*, const char*>> cas = {
      {"15", "Soumans/00015.jpg"},
      {"15, 16", "Soumans/00015.jpg,Soumans/00016.jpg"},
      {"12345", "Soumans/12345.jpg"},
      {"12,123456,13", "Soumans/00012.jpg,Soumans/00013.jpg"},
      {"12,abc", "Soumans/00012.jpg"},
      {"123456", ""},
      {" 7 ,,0015", "Soumans/00007.jpg,Soumans/00015.jpg"},
  };
  for (const auto& [valeur, attendu] : cas) EXPECT_EQ(reference_photo(S(valeur), p), S(attendu)) << valeur;
}

TEST(Photos, AssociationDeToutesLesPhotosTapees) {
  BancPhotos t;
  t.acte("87085 B17890001", Value(QStringLiteral("15, 16")));
  t.acte("87085 B17890002", Value(QStringLiteral("3,Autre/00004.JPG")));
  t.acte("87085 B17890003", Value(QStringLiteral("123456")));
  t.acte("87085 B17890004", Value());
  t.demarre_avec_base();
  // Answering No to the backup advice goes on to the prefix question; Yes is tried at the end of
  // this test.
  t.dialogues.attend_message(S("vous devriez faire une sauvegarde"), vbNo);
  t.dialogues.attend_saisie(S("Quel chemin pour vos photos"), QStringLiteral("Soumans/"));
  t.dialogues.attend_message(S("Opération terminée. Bon pour Internet!!!"));
  t.app.action([&t] { Btnphotos(t.app, t.m); });
  EXPECT_EQ(t.photo("87085 B17890001"), QStringLiteral("Soumans/00015.jpg,Soumans/00016.jpg"));
  // A value that already holds a reference is left whole, so even its bare 3 is not converted.
  EXPECT_EQ(t.photo("87085 B17890002"), QStringLiteral("3,Autre/00004.JPG"));
  EXPECT_EQ(t.photo("87085 B17890003"), QStringLiteral("123456"));  // never the bare prefix

  // A second prefix, or an empty answer, changes nothing more.
  t.dialogues.attend_message(S("vous devriez faire une sauvegarde"), vbNo);
  t.dialogues.attend_saisie(S("Quel chemin pour vos photos"), QStringLiteral("Autre/"));
  t.dialogues.attend_message(S("Opération terminée. Bon pour Internet!!!"));
  // These three answers serve the second of the two calls below. The closing message comes even
  // when no prefix was given.
  t.dialogues.attend_message(S("vous devriez faire une sauvegarde"), vbNo);
  t.dialogues.attend_saisie(S("Quel chemin pour vos photos"), std::nullopt);
  t.dialogues.attend_message(S("Opération terminée. Bon pour Internet!!!"));
  t.app.action([&t] { Btnphotos(t.app, t.m); });
  t.app.action([&t] { Btnphotos(t.app, t.m); });
  EXPECT_EQ(t.photo("87085 B17890001"), QStringLiteral("Soumans/00015.jpg,Soumans/00016.jpg"));

  // Yes opens the backup window in save mode and associates nothing.
  t.b->execute(QStringLiteral("UPDATE actes SET photo = '9' WHERE clef = '87085 B17890004'"));
  // The 9 would become a reference if the association ran, so finding it unchanged shows that Yes
  // stops there.
  t.dialogues.attend_message(S("vous devriez faire une sauvegarde"), vbYes);
  t.app.action([&t] { Btnphotos(t.app, t.m); });
  ASSERT_TRUE(t.app.isLoaded<Frestaur>());
  EXPECT_EQ(t.app.form<Frestaur>().Btnouvrir.caption(), QStringLiteral("Sauvegarde"));
  EXPECT_EQ(t.photo("87085 B17890004"), QStringLiteral("9"));
}

TEST(Photos, RecuperationDesSeulesPhotosUtilisees) {
  BancPhotos t;
  t.acte("87085 B17890001", Value(QStringLiteral("Soumans/00015.jpg,Soumans/00016.jpg")));
  t.acte("87085 B17890002", Value(QStringLiteral("Soumans/00015.jpg,Soumans/00016.jpg")));
  // Only 00017.JPG counts here, because the bare numbers 12 and 13 are not references yet. With
  // 00015.jpg and 00016.jpg that makes three photos.
  t.acte("87085 B17890003", Value(QStringLiteral("X/00017.JPG,12,13")));
  t.acte("87085 B17890004", Value(QStringLiteral("../../bdd/r.jpg")));  // not a photo name
  t.acte("87085 B17890005", Value());
  for (const char* f : {"source/00015.jpg", "source/00017.JPG", "source/00018.jpg", "destination/00016.jpg"})
    t.fichier(QString::fromLatin1(f));
  QDir(t.dossier(QStringLiteral("destination"))).removeRecursively();
  // 00016.jpg is now the only file in destination and is absent from source: it counts as used,
  // but is neither copied nor reported missing. 00018.jpg is the reverse, present in source but
  // named by no act.
  t.fichier(QStringLiteral("destination/00016.jpg"));
  t.demarre_avec_base();
  t.dialogues.attend_message(S("pour que cela fonctionne"), vbYes);
  // Photos counted once each, whatever the number of acts naming them.
  t.dialogues.attend_message(S("Il y avait  3 photos utilisées dans cette base. J'en ai récupéré  2"));
  t.app.action([&t] { Btnrecon(t.app, t.m); });
  EXPECT_TRUE(QFile::exists(t.dossier(QStringLiteral("destination/00015.jpg"))));
  EXPECT_TRUE(QFile::exists(t.dossier(QStringLiteral("destination/00017.JPG"))));
  EXPECT_FALSE(QFile::exists(t.dossier(QStringLiteral("destination/00018.jpg"))));

  // A second run copies nothing; a photo missing from source is counted and named.
  t.b->execute(QStringLiteral("UPDATE actes SET photo = 'S/00099.jpg' WHERE clef = '87085 B17890005'"));
  t.dialogues.attend_message(S("pour que cela fonctionne"), vbYes);
  // The fourth photo is the new 00099.jpg. Nothing is copied because the other three are already
  // in destination, and the missing one is named without its "S/" directory.
  t.dialogues.attend_message(
      S("Il y avait  4 photos utilisées dans cette base. J'en ai récupéré  0. Photos absentes du répertoire source : 1 "
        "(00099.jpg)"));
  t.app.action([&t] { Btnrecon(t.app, t.m); });
  // After No, no closing message is expected.
  t.dialogues.attend_message(S("pour que cela fonctionne"), vbNo);
  t.app.action([&t] { Btnrecon(t.app, t.m); });
  t.dialogues.verifie_tout_montre();
}

// Many missing photos: the first ten named, then how many more.
TEST(Photos, MessageDesPhotosAbsentes) {
  // Filled by hand, so only the wording is tested: 14 used less 2 copied leaves 12 missing, of
  // which ten are named and 2 counted.
  Recuperation r;
  r.photos = 14;
  r.copiees = 2;
  for (int i = 1; i <= 12; ++i) r.absentes << QStringLiteral("%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
  EXPECT_EQ(message_recuperation(r),
            S("Il y avait  14 photos utilisées dans cette base. J'en ai récupéré  2. Photos absentes du répertoire "
              "source : 12 (00001.jpg, 00002.jpg, 00003.jpg, 00004.jpg, 00005.jpg, 00006.jpg, 00007.jpg, 00008.jpg, "
              "00009.jpg, 00010.jpg et 2 autres)"));
}
