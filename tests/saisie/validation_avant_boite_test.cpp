// A message that says a change is done shows once the change is committed: another program reading
// the base while the box is up already sees it.
#include <sqlite3.h>

#include <QFile>

#include "acte_banc.h"

namespace {

// What another connection on the file reads: the first column of the first row.
qint64 lu_par_un_autre(const QString& fichier, const char* sql) {
  sqlite3* db = nullptr;
  qint64 n = -1;
  if (sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return n;
}

}  // namespace

TEST(ValidationAvantBoite, ActeRangeVuDAilleursQuandLeMessageSAffiche) {
  BancSaisie b;
  Fsaisie& f = b.saisie(kAixe, QStringLiteral("Baptême"));
  b.date(QStringLiteral("12051780"));
  personne(f, domaine::pere_enfant, QStringLiteral("D'Aubigné"), QStringLiteral("Pierre"));
  f.entete().Notes.userFocus();
  const QString fichier = b.m.chemin_base_releves();
  bool vu = false;
  b.dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"), vbOK, [&] {
    vu = true;
    EXPECT_EQ(lu_par_un_autre(fichier, "SELECT Count(*) FROM actes WHERE clef = '87001 B17800001'"), 1);
    EXPECT_EQ(lu_par_un_autre(fichier, "SELECT Count(*) FROM individus WHERE codacte = '87001 B17800001'"), 1);
  });
  f.Btnvalider.userClick();
  EXPECT_TRUE(vu);
  EXPECT_EQ(b.compte("actes"), 1);
  b.dialogues.verifie_tout_montre();
}

TEST(ValidationAvantBoite, LaQuestionPrecedeLaSuppressionQuiEstVueAvantSonMessage) {
  BancSaisie b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 B17800001", "12/05/1780", {{domaine::enfant, "Jean"}, {domaine::pere_enfant, "Pierre"}});
  acte_stocke(*base, "87001 B17800002", "13/05/1780", {{domaine::enfant, "Paul"}});
  base->close();
  Fsaisie& f = b.saisie();
  f.Btnmodif.userClick();
  f.listemodif.userChoose(0);
  const QString fichier = b.m.chemin_base_releves();
  // The question comes before any write: the whole deletion is still one unit after it.
  b.dialogues.attend_message(QStringLiteral("Vous voulez vraiment supprimer cet acte???"), vbYes,
                             [&] { EXPECT_EQ(lu_par_un_autre(fichier, "SELECT Count(*) FROM actes"), 2); });
  b.dialogues.attend_message(QStringLiteral("acte supprimé!! tans pis!!"), vbOK, [&] {
    EXPECT_EQ(lu_par_un_autre(fichier, "SELECT Count(*) FROM actes"), 1);
    EXPECT_EQ(lu_par_un_autre(fichier, "SELECT Count(*) FROM individus WHERE codacte = '87001 B17800001'"), 0);
  });
  f.Btnsupprimer.userClick();
  EXPECT_EQ(b.compte("actes"), 1);
  b.dialogues.verifie_tout_montre();
}
