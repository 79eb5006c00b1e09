// An export for the mother base stopped between its file and the emptying of the local base, another program
// writing the local base before the next start: what the file lacks is named at the start's question and kept
// unless the user says "Oui" to that; "Oui" to the plain question takes out only what the file holds.
#include <gtest/gtest.h>

#include <QDir>

#include "commun/dialogues_scriptes.h"
#include "demarrage/banc.h"
#include "demarrage/base_vide.h"
#include "demarrage/domaine.h"
#include "demarrage/pertes.h"
#include "plateforme/texte/litteral.h"

namespace {

const char* const kExport = "export/releves87.mdb";

QStringList clefs(Database& b) {
  QStringList r;
  b.forEachRow(QStringLiteral("SELECT clef FROM actes ORDER BY clef"), {},
               [&r](const std::vector<Value>& l) { r << l[0].toString(); });
  return r;
}

// Three acts of 87085 exported (the file written, the mark left), then another program adds an act and a person
// to the second act.
void export_arrete(Banc& b) {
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
    b.dialogues.attend_message(reponse == vbYes ? S("Export terminé : la base en cours a été vidée")
                                                : S("Export terminé : les 2 actes que contient le fichier ") + fichier +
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
