// An export for the mother base stopped between its file and the emptying of the local base, another program
// writing the local base before the next start: what the file lacks is named at the start's question and kept
// unless the user says "Oui" to that; "Oui" to the plain question takes out only what the file holds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include "commun/dialogues_scriptes.h"
#include "demarrage/banc.h"
#include "demarrage/base_vide.h"
#include "demarrage/domaine.h"
#include "demarrage/pertes.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/litteral.h"

namespace {

const char* const kExport = "export/releves87.mdb";
// Where the process that writes a mark writes it.
const char* const kDossierMarque = "LORVANE_ESSAI_MARQUE";

QStringList clefs(Database& b) {
  QStringList r;
  b.forEachRow(QStringLiteral("SELECT clef FROM actes ORDER BY clef"), {},
               [&r](const std::vector<Value>& l) { r << l[0].toString(); });
  return r;
}

// Three acts of 87085 in the local base and in the export file, as an export stopped before the emptying.
void export_sans_marque(Banc& b) {
  b.base_locale();
  const QString fichier = b.dossier(QString::fromLatin1(kExport));
  QDir().mkpath(QFileInfo(fichier).absolutePath());
  auto l = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  for (int i = 1; i <= 3; ++i) {
    const QString clef = QStringLiteral("87085 B1789000%1").arg(i);
    ajoute_acte(*l, clef);
    ajoute_personne(*l, clef, domaine::enfant, QStringLiteral("Jean"), Value(QStringLiteral("M")));
  }
  l->copyTo(fichier);
  l->close();
}

// The same, the mark left, then another program adds an act and a person to the second act.
void export_arrete(Banc& b) {
  export_sans_marque(b);
  const QString fichier = b.dossier(QString::fromLatin1(kExport));
  auto l = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  ASSERT_TRUE(demarrage::note_export(b.m, fichier, Database::fileStamp(fichier), true, QStringLiteral("87085"), 3,
                                     demarrage::contenus_actes(*l)));
  ajoute_acte(*l, QStringLiteral("87085 B17890004"));
  ajoute_personne(*l, QStringLiteral("87085 B17890002"), domaine::pere_enfant, QStringLiteral("Pierre"),
                  Value(QStringLiteral("M")));
  l->close();
}

}  // namespace

TEST(FinExport, CeQueLeFichierNaPasEstNommeEtGardeSaufOui) {
  for (const int reponse : {vbNo, vbYes}) {
    SCOPED_TRACE(reponse == vbYes ? "Oui" : "Non");
    Banc b;
    export_arrete(b);
    const QString fichier = QDir::cleanPath(b.dossier(QString::fromLatin1(kExport)));
    b.dialogues.attend_message(S("L'export vers la base mère de la commune 87085 s'est arrêté avant d'avoir vidé la "
                                 "base en cours : le fichier ") +
                                   fichier + S(" contient les 3 actes exportés"),
                               vbYes);
    b.dialogues.attend_message(
        S("Attention : 1 acte de la commune Limoges (87085) n'existe que dans la base en cours, et 1 acte "
          "de la commune Limoges (87085) est aussi dans le fichier ") +
            fichier +
            S(", mais ses modifications n'existent que dans la base en cours : terminer "
              "l'export les supprimera définitivement."),
        reponse);
    b.dialogues.attend_message(reponse == vbYes
                                   ? S("Export terminé : la base en cours a été vidée")
                                   : S("Export terminé : 2 des 3 actes que contient le fichier ") + fichier +
                                         S(" ont été retirés de la base en cours, qui garde les autres."));
    b.demarre();
    b.dialogues.verifie_tout_montre();
    ASSERT_TRUE(b.m.base_ouverte());
    if (reponse == vbYes) {
      EXPECT_EQ(b.m.compte_actes(), 0);
      ASSERT_EQ(b.m.pertes_acceptees.size(), 1u);
      EXPECT_EQ(b.m.pertes_acceptees[0].clefs,
                (QStringList{QStringLiteral("87085 B17890002"), QStringLiteral("87085 B17890004")}));
    } else {
      EXPECT_EQ(clefs(*b.m.base_en_cours),
                (QStringList{QStringLiteral("87085 B17890002"), QStringLiteral("87085 B17890004")}));
      // The act changed keeps its persons, the one the other program added among them.
      EXPECT_EQ(
          b.m.base_en_cours->scalar(QStringLiteral("SELECT count(*) FROM individus WHERE codacte = '87085 B17890002'"))
              .toLong(),
          2);
      EXPECT_TRUE(b.m.pertes_acceptees.empty());
    }
    EXPECT_FALSE(QFile::exists(b.dossier(QStringLiteral("bdd/releves.exportee"))));
  }
}

// Run by the next test in a process of its own: the mark of the export left in the folder it names.
TEST(FinExport, DISABLED_MarqueEcriteParUnAutreProcessus) {
  ModulePartage m(fichiers::DossierProgramme(qEnvironmentVariable(kDossierMarque)));
  const QString fichier = m.chemin(QString::fromLatin1(kExport));
  auto l = Database::open(m.chemin(QStringLiteral("bdd/releves.mdb")), Database::Access::ReadOnly);
  ASSERT_TRUE(demarrage::note_export(m, fichier, Database::fileStamp(fichier), true, QStringLiteral("87085"), 3,
                                     demarrage::contenus_actes(*l)));
  l->close();
}

// The mark is read by another process than the one that wrote it (its own hash seed): the acts are found as
// exported, "Oui" ends the export. A mark of an older version, whose digests were its process's own, takes
// nothing out of the local base and says so.
TEST(FinExport, LaMarqueSeLitDansUnAutreProcessus) {
  for (const bool ancienne : {false, true}) {
    SCOPED_TRACE(ancienne ? "ancienne marque" : "marque");
    Banc b;
    export_sans_marque(b);
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDossierMarque), b.dossier.chemin());
    env.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
    enfant.setProcessEnvironment(env);
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    enfant.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=FinExport.DISABLED_MarqueEcriteParUnAutreProcessus")});
    ASSERT_TRUE(enfant.waitForFinished(-1));
    const QString sortie = QString::fromUtf8(enfant.readAll());
    ASSERT_TRUE(enfant.exitCode() == 0 && sortie.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << sortie.toStdString();
    const QString marque = b.dossier(QStringLiteral("bdd/releves.exportee"));
    QList<QByteArray> lignes = contenu_fichier(marque).split('\n');
    ASSERT_EQ(lignes.size(), 11);
    if (ancienne) {
      // Written without the line that says its digests are fixed, each digest its process's own.
      lignes.removeAt(7);
      for (qsizetype i = 7; i < lignes.size(); ++i) {
        QList<QByteArray> champs = lignes[i].split(' ');
        champs[1] = champs[2] = "123456789abcdef";
        lignes[i] = champs.join(' ');
      }
      ASSERT_TRUE(fichiers::ecrit_atomique(marque, lignes.join('\n')));
    }
    const QString fichier = QDir::cleanPath(b.dossier(QString::fromLatin1(kExport)));
    const QString debut = S("L'export vers la base mère de la commune 87085 s'est arrêté avant d'avoir vidé la "
                            "base en cours : le fichier ") +
                          fichier + S(" contient les 3 actes exportés");
    if (ancienne) {
      b.dialogues.attend_message(debut + S(", et la base en cours ") +
                                 QDir::cleanPath(b.dossier(QStringLiteral("bdd/releves.mdb"))) +
                                 S(" en contient encore 3.\r\n\r\nCet export a été fait par une version précédente"));
    } else {
      b.dialogues.attend_message(debut, vbYes);
      b.dialogues.attend_message(S("Export terminé : la base en cours a été vidée"));
    }
    b.demarre();
    b.dialogues.verifie_tout_montre();
    ASSERT_TRUE(b.m.base_ouverte());
    EXPECT_EQ(b.m.compte_actes(), ancienne ? 3 : 0);
    EXPECT_FALSE(QFile::exists(marque));
  }
}

// An act's digests depend on its values alone: the same on every machine and with every version of Qt, so that a
// mark written before an update of the program is still understood after it.
TEST(FinExport, LesEmpreintesNeDependentQueDesValeurs) {
  DossierTemporaire d;
  auto b = Database::create(d(QStringLiteral("fixe.mdb")));
  b->createTable(QStringLiteral("actes"), {{QStringLiteral("clef"), FieldType::Text, 15},
                                           {QStringLiteral("notes"), FieldType::Memo, 0},
                                           {QStringLiteral("annee"), FieldType::Long, 0}});
  b->createTable(QStringLiteral("individus"), {{QStringLiteral("codacte"), FieldType::Text, 15},
                                               {QStringLiteral("ref"), FieldType::Long, 0},
                                               {QStringLiteral("nom"), FieldType::Text, 50}});
  b->execute(QStringLiteral("INSERT INTO actes (clef, notes, annee) VALUES ('87085 B17890001', 'né à l''aube', 1789)"));
  b->execute(QStringLiteral("INSERT INTO individus (codacte, ref, nom) VALUES ('87085 B17890001', 1, 'D''Aubigné')"));
  const demarrage::ContenuActe c = demarrage::contenus_actes(*b).actes.at("87085 B17890001");
  EXPECT_EQ(c.acte, 0x54a57e08b5e7d9e3u);
  EXPECT_EQ(c.personnes, 0x2da510f97f041008u);
  EXPECT_EQ(c.nb_personnes, 1);
}
