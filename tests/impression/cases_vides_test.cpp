// A name that no face of the set-up draws, on every act and every row of an index page: the
// publication goes on to its end, the name printed as empty boxes with its text kept for the reader,
// and the closing message says how many characters came out as boxes and on which pages. Each
// set-up runs in a child process of its own (fonts are read once a process).
#include <QRegularExpression>

#include "banc_impression.h"
#include "commun/lecteurs_pdf.h"
#include "commun/polices_essai.h"

TEST(CasesVides, UnNomQuAucunePoliceNeDessineNArretePasLaPublication) {
  DossierTemporaire dossier;
  const struct {
    JeuDePolices jeu;
    QString nom;
  } cas[] = {
      {polices_dejavu(), QString(QChar(0x9F8D)).repeated(255)},  // 龍 as long as a name holds, no CJK face
      {polices_urw(), QString(QChar(0xFFFD)).repeated(40)},      // invalid bytes as read
  };
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(qPrintable(c.jeu.nom));
    const QString ici = dossier(QString::number(++n));
    const Enfant e =
        lance_sous_polices(QStringLiteral("CasesVides.DISABLED_SousUnJeu"), c.jeu, ici,
                           {QStringLiteral("LORVANE_ESSAI_NOM=") + c.nom,
                            QStringLiteral("LORVANE_ESSAI_PDF=") + ici + QStringLiteral("/publication.pdf")});
    EXPECT_EQ(e.code, 0) << qPrintable(e.sortie);
    EXPECT_TRUE(e.sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(e.sortie);
  }
}

// Run by the test above under each set-up.
TEST(CasesVides, DISABLED_SousUnJeu) {
  const QString nom = qEnvironmentVariable("LORVANE_ESSAI_NOM");
  const QString fichier = qEnvironmentVariable("LORVANE_ESSAI_PDF");
  ASSERT_FALSE(nom.isEmpty());
  BancImpression b;
  QStringList erreurs;
  b.imprimantes.add(impression::kImprimantePdf,
                    [&] { return makePdfBackend(fichier, [&](const QString& m) { erreurs << m; }); });
  // The name on every act and on every row of the index's first page.
  for (int i = 0; i < 40; ++i)
    b.mariage(QStringLiteral("87001 M1780%1").arg(i, 4, 10, QChar('0')), QStringLiteral("12/05/1780"), nom,
              QStringLiteral("Jean"), QStringLiteral("MARTIN"), QStringLiteral("Marie"));
  b.dialogues.attend_message(QStringLiteral("Impression terminée. "));
  ASSERT_EQ(
      b.imprime(BancImpression::choix(impression::kUnions, QStringLiteral("12/05/1780"), QStringLiteral("12/05/1780"))),
      impression::Issue::Imprime)
      << qPrintable(erreurs.join('\n'));
  EXPECT_EQ(erreurs, QStringList());
  const QString message = b.dialogues.messages().value(0);
  static const QRegularExpression dit(QStringLiteral(
      "^Impression terminée\\. (\\d+) caractères qu'aucune police installée ne dessine sont sortis en cases vides "
      "\\(pages 3, 4(, \\d+)*( et (\\d+|une autre|\\d+ autres))? du fichier\\) ; leur texte reste dans le "
      "fichier\\."));
  const auto m = dit.match(message);
  ASSERT_TRUE(m.hasMatch()) << qPrintable(message);
  EXPECT_GE(m.captured(1).toLongLong(), 40LL * nom.size());
  EXPECT_EQ(defauts_pdf(fichier), QStringList());
  // The name reads back as stored, on the acts and in the index.
  const QString texte = texte_pdf(fichier).remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_TRUE(texte.contains(nom)) << qPrintable(texte.left(2000));
  EXPECT_TRUE(texte.contains(QStringLiteral("MARTIN")));
}
