// The empty template is only ever read: after each button that reads it (adding the commune to the general
// base attaches it to the local base for its rows; emptying the local base and the export copy it), the file
// basevide/releves.mdb is the same to the byte, whether the program folder was given by an absolute path or
// a relative one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "administration/export_mere.h"
#include "administration/transferts.h"
#include "commun/actes_essai.h"
#include "commun/dialogues_scriptes.h"
#include "commun/dossier_temp.h"
#include "commun/modele.h"
#include "demarrage/domaine.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "revision/progression.h"

using namespace administration;

namespace {

// Goes back to the current folder it found when it goes.
struct DossierCourant {
  QString avant = QDir::currentPath();
  ~DossierCourant() { QDir::setCurrent(avant); }
};

void actes(Database& b) {
  for (const char* clef : {"87085 B17800001", "87085 B17800002", "87085 S17810001"})
    ActeEssai(QString::fromLatin1(clef), {{"dateacte", Value(QStringLiteral("12/05/1780"))}})
        .personne(domaine::pere_enfant, {{"nom", Value(QStringLiteral("Martin"))}})
        .personne(domaine::decede, {{"nom", Value(QStringLiteral("Leroux"))}})
        .ecris(b);
}

}  // namespace

TEST(ModeleIntact, ChaqueBoutonQuiLeLitLeLaisseALOctetPres) {
  for (const bool relatif : {false, true}) {
    SCOPED_TRACE(relatif ? "relative folder" : "absolute folder");
    DossierTemporaire d;
    DossierCourant courant;
    QDir().mkpath(d(QStringLiteral("basevide")));
    ASSERT_TRUE(QFile::copy(modele_vide(), d(QStringLiteral("basevide/releves.mdb"))));
    QString erreur;
    ASSERT_TRUE(demarrage::prepare_dossier_programme(d.programme(), &erreur)) << erreur.toStdString();
    ASSERT_TRUE(QFile::copy(modele_vide(), d(QStringLiteral("bdd-gen/Hvienne.mdb"))));
    QFile(d(QStringLiteral("bdd-gen/Hvienne.mdb"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString modele = d(QStringLiteral("basevide/releves.mdb"));
    const QByteArray octets = contenu_fichier(modele);
    ASSERT_FALSE(octets.isEmpty());

    QString dossier = d.chemin();
    if (relatif) {
      const QFileInfo i(d.chemin().chopped(1));
      QDir::setCurrent(i.absolutePath());
      dossier = i.fileName();
    }
    ModulePartage m(dossier);
    m.ouvre_base_releves();
    actes(*m.base_en_cours);
    m.base_generale = Database::open(d(QStringLiteral("bdd-gen/Hvienne.mdb")), Database::Access::ReadOnly);
    revision::ProgressionMuette p;
    DialoguesScriptes dialogues;

    // "Ajouter les actes à la commune dans base totale".
    const demarrage::IssuePasse ajoute = ajout(m, p);
    EXPECT_TRUE(ajoute.faite()) << ajoute.message.toStdString();
    EXPECT_EQ(m.compte_actes(), 0);
    EXPECT_TRUE(contenu_fichier(modele) == octets);

    // "Vider la base en cours".
    actes(*m.base_en_cours);
    reinitialise_base_locale(m);
    EXPECT_EQ(m.compte_actes(), 0);
    EXPECT_TRUE(contenu_fichier(modele) == octets);

    // "Mise en forme pour envoi vers base-mère", which ends by emptying the local base.
    actes(*m.base_en_cours);
    const ResultatExport r =
        exporte_base_mere(m, p, &dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
    EXPECT_TRUE(r.faite()) << r.message.toStdString();
    EXPECT_EQ(m.compte_actes(), 0);
    EXPECT_TRUE(contenu_fichier(modele) == octets);
    EXPECT_FALSE(QFile::exists(modele + QStringLiteral("-journal")));
    m.base_generale->close();
    m.ferme_base_releves();
  }
}
