// The export for the mother base killed at points spread over its whole run, and at points between the
// moment its file is in place and the end of the emptying of the local base: the acts are never left in
// both files without a word. The next start finds the local base whole and no new file, or the new file
// and the local base empty, or both, and then asks whether to finish the export ("Oui" empties the local
// base, "Non" keeps both), saying which file holds what.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <stdexcept>

#include "administration/export_mere.h"
#include "commun/dialogues_scriptes.h"
#include "commun/panne_disque.h"
#include "demarrage/banc.h"
#include "demarrage/base_vide.h"
#include "demarrage/lancement.h"
#include "plateforme/texte/litteral.h"
#include "revision/progression.h"

using namespace administration;

namespace {

constexpr int kActes = 12;
constexpr int kCoupures = 16;     // over the whole run
constexpr int kCoupuresFin = 10;  // after the file is in place
const char* const kExport = "export/releves87.mdb";

// The export as the window runs it; step 1 is told at the first operation that finds the file in place.
void exporte(const QString& dossier, const panne_disque::Annonce& annonce) {
  ModulePartage m(dossier);
  m.ouvre_base_releves();
  annonce(0);
  const QString fichier = m.chemin(QString::fromLatin1(kExport));
  bool vu = false;
  panne_disque::observe([&](const panne_disque::Operation&) {
    if (!vu && QFile::exists(fichier)) {
      vu = true;
      annonce(1);
    }
  });
  DialoguesScriptes d;
  revision::ProgressionMuette p;
  const ResultatExport r = exporte_base_mere(m, p, &d, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
  panne_disque::observe({});
  if (!r.faite()) throw std::runtime_error(r.message.toStdString());
  m.ferme_base_releves();
}

qint64 actes(const QString& fichier) {
  if (!QFile::exists(fichier)) return -1;
  auto b = Database::open(fichier, Database::Access::ReadOnly);
  EXPECT_EQ(b->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"))
      << fichier.toStdString();
  const qint64 n = b->scalar(QStringLiteral("SELECT count(*) FROM actes")).toLong();
  b->close();
  return n;
}

// Every file of `de` put into `vers`, at the same relative place.
void recopie(const QString& de, const QString& vers) {
  QDirIterator it(de, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QString cible = vers + p.mid(de.size());
    QDir().mkpath(QFileInfo(cible).absolutePath());
    QFile::remove(cible);
    ASSERT_TRUE(QFile::copy(p, cible)) << p.toStdString();
  }
}

}  // namespace

TEST(ExportCoupure, UnExportTueNeLaissePasLesActesDeuxFoisSansLeDire) {
  Banc banc;
  banc.base_locale();
  {
    auto b = banc.ouvre(QStringLiteral("bdd/releves.mdb"));
    for (int i = 1; i <= kActes; ++i) {
      const QString clef = QStringLiteral("87085 B1789%1").arg(i, 4, 10, QLatin1Char('0'));
      ajoute_acte(*b, clef);
      for (int p = 1; p <= 3; ++p) ajoute_personne(*b, clef, p, QStringLiteral("Jean"), Value(QStringLiteral("M")));
    }
  }
  const QString dossier = banc.dossier.chemin();
  const QString fichier = banc.dossier(QString::fromLatin1(kExport));
  const auto depart = instantane(dossier);
  auto travail = [&](const panne_disque::Annonce& a) { exporte(dossier, a); };

  const auto entier = panne_disque::dans_un_enfant(0, travail);
  ASSERT_EQ(entier.statut, 0);
  ASSERT_EQ(entier.etapes.size(), 2u) << "the file was never seen in place";
  const long total = entier.operations;
  const long en_place = entier.etapes[1].second + 1;  // the first operation with the file in place
  ASSERT_GT(total, en_place) << "the emptying of the local base writes nothing a kill could stop";
  std::vector<long> points;
  for (int i = 0; i < kCoupures; ++i) points.push_back(1 + i * (total - 1) / (kCoupures - 1));
  for (int i = 0; i < kCoupuresFin; ++i) points.push_back(en_place + i * (total - en_place) / (kCoupuresFin - 1));

  int dits = 0;
  std::map<QString, QByteArray> entre_les_deux;  // a folder the kill left with the acts in both files
  for (const long point : points) {
    SCOPED_TRACE(point);
    restaure(dossier, depart);
    const auto fin = panne_disque::dans_un_enfant(point, travail);
    ASSERT_TRUE(fin.tue) << "status " << fin.statut;
    // What the next start does first.
    fichiers::nettoie_temporaires(dossier);
    demarrage::nettoie_restes(fichiers::DossierProgramme(dossier));
    const auto apres = instantane(dossier);

    ModulePartage m(dossier);
    m.ouvre_base_releves();
    const qint64 locaux = m.compte_actes(), exportes = actes(fichier);
    const bool ecrit = exportes == kActes;
    EXPECT_TRUE(exportes == -1 || ecrit) << exportes;
    const auto dit = demarrage::export_interrompu(m);
    if (ecrit && locaux > 0) {
      // Both hold the acts: told, with which file holds what.
      EXPECT_EQ(locaux, kActes);
      ASSERT_TRUE(dit.has_value());
      EXPECT_EQ(dit->fichier, QDir::cleanPath(fichier));
      EXPECT_EQ(dit->actes, kActes);
      EXPECT_EQ(dit->commune, QStringLiteral("87085"));
      ++dits;
      if (entre_les_deux.empty()) entre_les_deux = apres;
      // Finishing it empties the local base; the file keeps the acts.
      demarrage::remet_base_vide(m);
      demarrage::oublie_export(m);
      EXPECT_EQ(m.compte_actes(), 0);
      EXPECT_EQ(actes(fichier), kActes);
    } else {
      EXPECT_FALSE(dit.has_value());
      EXPECT_EQ(locaux, ecrit ? 0 : kActes);
    }
    EXPECT_FALSE(demarrage::export_interrompu(m).has_value());
    m.ferme_base_releves();
  }
  EXPECT_GT(dits, 0) << "no kill fell between the file in place and the emptying";
  ASSERT_FALSE(entre_les_deux.empty());

  // The same stop seen by the program's start, answered "Oui", then "Non".
  for (const bool oui : {true, false}) {
    SCOPED_TRACE(oui ? "Oui" : "Non");
    Banc b;
    restaure(dossier, entre_les_deux);
    recopie(dossier, b.dossier.chemin());
    b.dialogues.attend_message(S("L'export vers la base mère de la commune 87085 s'est arrêté avant d'avoir vidé la "
                                 "base en cours : le fichier ") +
                                   QDir::cleanPath(b.dossier(QString::fromLatin1(kExport))) +
                                   S(" contient les 12 actes exportés, et la base en cours ") +
                                   QDir::cleanPath(b.dossier(QStringLiteral("bdd/releves.mdb"))) +
                                   S(" les contient encore."),
                               oui ? vbYes : vbNo);
    if (oui) b.dialogues.attend_message(S("Export terminé : la base en cours a été vidée ; le fichier "));
    b.demarre();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(b.m.compte_actes(), oui ? 0 : kActes);
    EXPECT_EQ(actes(b.dossier(QString::fromLatin1(kExport))), kActes);
    EXPECT_FALSE(QFile::exists(b.dossier(QStringLiteral("bdd/releves.exportee"))));
  }
}
