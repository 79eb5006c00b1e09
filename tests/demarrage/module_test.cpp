#include <gtest/gtest.h>

#include <QDateTime>

#include "banc.h"
#include "demarrage/tables_actes.h"
#include "plateforme/texte/vb.h"

namespace {

// The questions asked of the acts' tables answer without moving the shared recordsets.
TEST(Module, QuestionsSurLesActesSansDeplacerLesCurseurs) {
  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  EXPECT_EQ(b.m.compte_actes(), 0);
  EXPECT_FALSE(b.m.a_des_actes());
  EXPECT_FALSE(demarrage::premier_acte(base));
  EXPECT_FALSE(demarrage::acte_en_cours(base));
  // Added out of key order, one without its commune.
  ajoute_acte(base, QStringLiteral("23001 N17900003"));
  ajoute_acte(base, QStringLiteral("19031 N17900002"));
  base.execute(QStringLiteral("UPDATE actes SET comacte = Null WHERE clef = ?"), {Value("19031 N17900002")});
  ajoute_acte(base, QStringLiteral("23001 N17900001"));
  Recordset& actes = *b.m.table_actes;
  actes.moveLast();
  EXPECT_EQ(b.m.compte_actes(), 3);
  EXPECT_TRUE(b.m.a_des_actes());
  const auto premier = demarrage::premier_acte(base);
  ASSERT_TRUE(premier);
  EXPECT_EQ(premier->clef, QStringLiteral("19031 N17900002"));
  EXPECT_TRUE(premier->comacte.isNull());
  EXPECT_EQ(actes.text(QStringLiteral("clef")), QStringLiteral("23001 N17900003")) << "left where its reader put it";
  actes.moveFirst();
  EXPECT_EQ(actes.text(QStringLiteral("clef")), premier->clef) << "the first act as the table recordset walks it";
  base.execute(QStringLiteral("INSERT INTO transactes (clef) VALUES (?)"), {Value("23001 N17900004")});
  EXPECT_TRUE(demarrage::acte_en_cours(base));
}

TEST(Module, CopieEnregistrementsParNom) {
  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  // Empty source: nothing appended, 0 left.
  auto source = base.openQuery(QStringLiteral("SELECT * FROM actes"));
  EXPECT_EQ(b.m.copie_enregistrements(*source, *b.m.table_transactes), 0);
  EXPECT_EQ(base.scalar(QStringLiteral("SELECT Count(*) FROM transactes")).toLong(), 0);
  // A narrower source fills only the columns it holds, by name.
  ajoute_acte(base, QStringLiteral("19031 B17800007"));
  ajoute_acte(base, QStringLiteral("19031 B17800008"));
  auto etroite = base.openQuery(QStringLiteral("SELECT typeacte, comacte, clef FROM actes ORDER BY clef"));
  EXPECT_EQ(b.m.copie_enregistrements(*etroite, *b.m.table_transactes), 2);
  auto copie = base.openQuery(QStringLiteral("SELECT * FROM transactes ORDER BY clef"));
  ASSERT_FALSE(copie->eof());
  EXPECT_EQ(copie->text(QStringLiteral("clef")), QStringLiteral("19031 B17800007"));
  EXPECT_EQ(copie->text(QStringLiteral("typeacte")), QStringLiteral("B"));
  EXPECT_TRUE(copie->field(QStringLiteral("dateacte")).isEmpty());
}

TEST(Module, OuvertureFermetureEtIndexDesLieux) {
  Banc b;
  const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
  ASSERT_FALSE(QFile::exists(locale));
  // Missing base: made from the template, then opened with every recordset.
  b.m.ouvre_base_releves();
  EXPECT_TRUE(QFile::exists(locale));
  EXPECT_EQ(b.m.chemin_base_en_cours, b.m.chemin_base_releves());
  EXPECT_EQ(b.m.twips_cm, 567);
  EXPECT_EQ(b.m.mess_acte_range, QStringLiteral("acte rangé et sauvegardé!!"));
  for (const RecordsetPtr* rs : {&b.m.table_actes, &b.m.prenoms_par_prenom, &b.m.table_lieux, &b.m.texteobs_par_libelle,
                                 &b.m.table_aide, &b.m.qualites_par_libelle})
    ASSERT_TRUE(*rs && (*rs)->isOpen());
  auto codelib = [&b] {
    int n = 0;
    for (const IndexDef& i : b.m.base_en_cours->indexes(QStringLiteral("lieux")))
      if (i.name == QLatin1String("codelib")) ++n;
    return n;
  };
  EXPECT_EQ(codelib(), 1);
  // Dropped, made again once; a second opening finds it and replaces every recordset.
  b.m.ferme_recordsets();
  b.m.base_en_cours->dropIndex(QStringLiteral("lieux"), QStringLiteral("codelib"));
  b.m.ouvre_base_releves();
  EXPECT_EQ(codelib(), 1);
  const RecordsetPtr ancien = b.m.table_actes;
  b.m.ouvre_base_releves();
  EXPECT_EQ(codelib(), 1);
  EXPECT_NE(ancien.get(), b.m.table_actes.get());
  EXPECT_TRUE(b.m.base_ouverte());

  // Closed, a backup copied over, opened again: every recordset shows the restored base.
  b.copie_modele(QStringLiteral("sauve/LO23001.mdb"));
  {
    auto sauvegarde = b.ouvre(QStringLiteral("sauve/LO23001.mdb"));
    ajoute_acte(*sauvegarde, QStringLiteral("23001 N17950001"));
    sauvegarde->close();
  }
  b.m.ferme_base_releves();
  EXPECT_TRUE(b.m.chemin_base_en_cours.isEmpty());
  EXPECT_FALSE(b.m.table_actes);
  ASSERT_TRUE(fichiers::copie(b.dossier(QStringLiteral("sauve/LO23001.mdb")), locale));
  b.m.ouvre_base_releves();
  EXPECT_EQ(b.m.table_actes->count(), 1);
  b.m.table_actes->seek(QStringLiteral("="), {Value(QStringLiteral("23001 N17950001"))});
  EXPECT_FALSE(b.m.table_actes->noMatch());
}

// A write by SQL, told by the base itself: the list by label of its table reads the rows again, at once and
// again when the write is undone; the lists of other tables and the table recordsets stay as they are.
TEST(Module, UneEcritureRelitLesListesDeSaTable) {
  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  const qint64 qualites = b.m.qualites_par_libelle->count();
  const RecordsetPtr textes = b.m.texteobs_par_libelle;
  const RecordsetPtr textes_table = b.m.table_texteobs;
  {
    UnitOfWork u(b.m.espace_travail, QStringLiteral("essai"));
    base.execute(QStringLiteral("INSERT INTO qualite (code, libelle) VALUES (?, ?)"), {Value(9999), Value("Zélateur")});
    EXPECT_EQ(b.m.qualites_par_libelle->count(), qualites + 1);
    b.m.qualites_par_libelle->moveLast();
    EXPECT_EQ(b.m.qualites_par_libelle->text(QStringLiteral("libelle")), QStringLiteral("Zélateur"));
  }
  EXPECT_EQ(b.m.qualites_par_libelle->count(), qualites);
  EXPECT_EQ(b.m.texteobs_par_libelle.get(), textes.get());
  EXPECT_EQ(b.m.table_texteobs.get(), textes_table.get());
  // Closed around an index rebuild, opened again by whoever closed them.
  b.m.ferme_recordsets({"actes", "individus"});
  EXPECT_FALSE(b.m.table_actes || b.m.table_individus);
  b.m.ouvre_recordsets({"actes", "individus"});
  ASSERT_TRUE(b.m.table_actes && b.m.table_individus);
  EXPECT_TRUE(b.m.table_actes->isOpen() && b.m.table_individus->isOpen());
}

TEST(Module, SansBaseNiModeleUnMessageEtPasDePlantage) {
  Banc b(false);
  EXPECT_THROW(b.m.ouvre_base_releves(), DbError);
  EXPECT_FALSE(b.m.base_ouverte());
}

// The first-names file: one row per semicolon, names kept once, short lines skipped.
TEST(Module, ChargeTablePrenom) {
  Banc b;
  b.m.ouvre_base_releves();
  const QString csv = b.dossier(QStringLiteral("bdd/Rprenom.csv"));
  auto ecrit = [&](const QString& texte) { ASSERT_TRUE(fichiers::ecrit_cp1252(csv, texte)); };
  auto prenoms = [&] {
    QStringList l;
    auto rs = b.m.base_en_cours->openQuery(QStringLiteral("SELECT prenom, sexe FROM prenom ORDER BY prenom"));
    for (; !rs->eof(); rs->moveNext()) l << rs->text(QStringLiteral("prenom")) + "=" + rs->text(QStringLiteral("sexe"));
    return l;
  };
  // With its sexes the table is left alone.
  ecrit(QStringLiteral("\"Zoé\";\"F\"\r\n"));
  const QStringList avant = prenoms();
  ASSERT_FALSE(avant.isEmpty());
  b.m.charge_table_prenom();
  EXPECT_EQ(prenoms(), avant);

  // An empty table is reloaded too.
  b.m.base_en_cours->execute(QStringLiteral("delete * from prenom"));
  ecrit(
      QStringLiteral("\"Marie\";\"F\"\r\n"
                     "\"Jean\";\"M\"\r\n"
                     "sans point virgule\r\n"
                     "\"\";\"F\"\r\n"
                     ";\"F\"\r\n"
                     "\"Marie\";\"M\"\r\n"
                     "\"Hélène\";\"F\"\r\n"));
  b.m.charge_table_prenom();
  EXPECT_EQ(prenoms(), (QStringList{"Hélène=F", "Jean=M", "Marie=F"}));
  EXPECT_TRUE(b.m.prenoms_par_prenom->isOpen());

  // Sexes lost, file missing: the table stays as it was.
  b.m.base_en_cours->execute(QStringLiteral("UPDATE prenom SET sexe = Null"));
  QFile::remove(csv);
  b.m.charge_table_prenom();
  EXPECT_EQ(prenoms().size(), 3);
}

}  // namespace

// The whole-file check of the local base: due with nothing recorded, after an unclean end,
// after a failure and a day after the last pass; not at every menu otherwise.
TEST(Module, VerificationCompleteDue) {
  DossierTemporaire dossier;
  QDir().mkpath(dossier(QStringLiteral("bdd")));
  const QString verifiee = dossier(QStringLiteral("bdd/releves.verifiee"));
  const QString marque = dossier(QStringLiteral("bdd/releves.en_cours"));
  {
    ModulePartage m(dossier.chemin());
    EXPECT_TRUE(m.verification_complete_due());  // never checked
    EXPECT_TRUE(QFile::exists(marque));
    m.note_verification_complete(true);
    EXPECT_FALSE(m.verification_complete_due());
    m.note_verification_complete(false);
    EXPECT_TRUE(m.verification_complete_due());
    m.note_verification_complete(true);
  }
  // A clean end removes the mark: the next run checks nothing more within the day.
  EXPECT_FALSE(QFile::exists(marque));
  {
    ModulePartage m(dossier.chemin());
    EXPECT_FALSE(m.verification_complete_due());
    // A day after the last pass, or a date to come.
    for (const qint64 secondes : {-25 * 3600, 3600}) {
      ASSERT_TRUE(fichiers::ecrit_atomique(
          verifiee, QDateTime::currentDateTimeUtc().addSecs(secondes).toString(Qt::ISODate).toUtf8()));
      EXPECT_TRUE(m.verification_complete_due()) << secondes;
    }
    m.note_verification_complete(true);
  }
  // A run that did not end cleanly left its mark: the next start reads every page, and so does every menu after it
  // until a check is noted (one that another program's lock stopped is not).
  ASSERT_TRUE(fichiers::ecrit_atomique(marque, "x"));
  ModulePartage m(dossier.chemin());
  EXPECT_TRUE(m.verification_complete_due());
  EXPECT_TRUE(m.verification_complete_due());
  m.note_verification_complete(true);
  EXPECT_FALSE(m.verification_complete_due());
}
