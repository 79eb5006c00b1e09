// The statistics of unions written by the PDF printer under font set-ups of their own, each in a
// child process: whatever the widths of the faces, every table changes page itself, every sheet is
// framed and numbered, every text stays in the frame and every box holds its text.
#include "cadre_pages.h"
#include "commun/polices_essai.h"

TEST(StatistiquesPolices, CadresSousPlusieursJeuxDePolices) {
  DossierTemporaire dossier;
  const struct {
    JeuDePolices jeu;
    int unions, premiere, annees, pages;  // pages: at least
  } cas[] = {
      {polices_dejavu(), 100, 1700, 100, 2},
      {polices_urw(), 100, 1700, 100, 2},
      {polices_dejavu(), 700, 1500, 300, 5},
      {polices_installees(), 700, 1500, 300, 5},
  };
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(QStringLiteral("%1, %2 unions").arg(c.jeu.nom).arg(c.unions)));
    const QString ici = dossier(QString::number(++n));
    const Enfant e = lance_sous_polices(
        QStringLiteral("StatistiquesPolices.DISABLED_UnJeuDePolices"), c.jeu, ici,
        {QStringLiteral("STATISTIQUES_UNIONS=%1").arg(c.unions),
         QStringLiteral("STATISTIQUES_PREMIERE=%1").arg(c.premiere),
         QStringLiteral("STATISTIQUES_ANNEES=%1").arg(c.annees), QStringLiteral("STATISTIQUES_PAGES=%1").arg(c.pages),
         QStringLiteral("STATISTIQUES_PDF=%1/statistiques.pdf").arg(ici)});
    EXPECT_EQ(e.code, 0) << qPrintable(e.sortie);
    EXPECT_TRUE(e.sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(e.sortie);
  }
}

// Run by the test above under each set-up.
TEST(StatistiquesPolices, DISABLED_UnJeuDePolices) {
  const int unions = qEnvironmentVariableIntValue("STATISTIQUES_UNIONS"),
            premiere = qEnvironmentVariableIntValue("STATISTIQUES_PREMIERE"),
            annees = qEnvironmentVariableIntValue("STATISTIQUES_ANNEES");
  ASSERT_GT(unions, 0);
  BancImpression b;
  auto t = std::make_shared<std::vector<Trace>>();
  const QString fichier = qEnvironmentVariable("STATISTIQUES_PDF");
  b.imprimantes.add(impression::kImprimantePdf,
                    [=] { return std::make_unique<BackendTrace>(makePdfBackend(fichier), t); });
  unions_nombreuses(b, unions, premiere, annees);
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kUnions, QStringLiteral("01/01/%1").arg(premiere),
                                            QStringLiteral("31/12/%1").arg(premiere + annees - 1),
                                            impression::Option::Stats)),
            impression::Issue::Imprime);
  int pages = 0;
  for (const Trace& x : *t) pages = std::max(pages, x.page);
  EXPECT_GE(pages, qEnvironmentVariableIntValue("STATISTIQUES_PAGES"));
  EXPECT_EQ(defauts_de_cadre(*t, pages, 1), QStringList());
}
