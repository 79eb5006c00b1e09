// The installed printers, the current one, and the built-in PDF printer's question.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "commun/dialogues_scriptes.h"
#include "commun/dossier_temp.h"
#include "plateforme/imprimante/printer.h"

namespace {

// Exercises the list of printers: choosing by exact name, removing, and the PDF printer that asks
// where to write when its document starts. A recording printer shows which device received a text,
// while scripted dialogues give the answers to the file question and keep the name proposed.
// Answers are queued before the print call that needs them. The tests then look at the folder, the
// recorded items or the proposed name.
std::function<std::unique_ptr<PrinterBackend>()> enregistreuse(
    std::shared_ptr<std::vector<RecordingBackend::Item>>& out) {
  auto items = std::make_shared<std::vector<RecordingBackend::Item>>();
  out = items;
  // The factory shares ownership of the list with the caller, so the items stay readable whatever
  // becomes of the back end, and each back end it makes adds to the same list.
  return [items] {
    auto b = std::make_unique<RecordingBackend>();
    b->items = items;
    return b;
  };
}

TEST(Imprimantes, ChoixParNomEtRetour) {
  DossierTemporaire dossier;
  Printers imprimantes(nullptr, dossier(QStringLiteral("pdf")));
  EXPECT_TRUE(imprimantes.names().contains(QStringLiteral("PDFCreator")));
  EXPECT_FALSE(imprimantes.currentName().isEmpty());
  std::shared_ptr<std::vector<RecordingBackend::Item>> items;
  imprimantes.add(QStringLiteral("Enregistreuse"), enregistreuse(items));
  ASSERT_TRUE(imprimantes.select(QStringLiteral("Enregistreuse")));

  // The print run's switch: the last printer named "PDFCreator" or "Adobe PDF" wins, then back.
  const QString precedente = imprimantes.currentName();
  for (const QString& nom : imprimantes.names()) {
    if (nom == QStringLiteral("PDFCreator") || nom == QStringLiteral("Adobe PDF")) imprimantes.select(nom);
  }
  EXPECT_EQ(imprimantes.current().deviceName(), "PDFCreator");
  EXPECT_TRUE(imprimantes.select(precedente));
  imprimantes.current().print(QStringLiteral("retour"));
  imprimantes.current().endDoc();
  // One print and one endDoc leave two items, the text first. The exact count also shows that the
  // passage through PDFCreator recorded nothing here.
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ(items->at(0).text, "retour");

  // An unknown name changes nothing.
  EXPECT_FALSE(imprimantes.select(QStringLiteral("pdfcreator")));
  EXPECT_EQ(imprimantes.currentName(), "Enregistreuse");

  // Without a PDF printer.
  imprimantes.remove(QStringLiteral("PDFCreator"));
  EXPECT_FALSE(imprimantes.names().contains(QStringLiteral("PDFCreator")));
  EXPECT_FALSE(imprimantes.select(QStringLiteral("PDFCreator")));
  EXPECT_EQ(imprimantes.current().deviceName(), "Enregistreuse");
}

// With an empty list, current() still gives a printer that accepts calls and produces no file. The
// listing is empty too if the folder was never made, so its creation is not tested.
TEST(Imprimantes, SansAucuneImprimanteRienNEstImprime) {
  DossierTemporaire dossier;
  Printers imprimantes(nullptr, dossier(QStringLiteral("pdf")));
  for (const QString& nom : imprimantes.names()) imprimantes.remove(nom);
  EXPECT_TRUE(imprimantes.names().isEmpty());
  Printer& p = imprimantes.current();
  p.print(QStringLiteral("perdu"));
  p.endDoc();
  EXPECT_TRUE(QDir(dossier(QStringLiteral("pdf"))).entryList(QDir::Files).isEmpty());
}

TEST(Imprimantes, ImprimantePdfDemandeOuEcrire) {
  DossierTemporaire dossier;
  DialoguesScriptes dialogues;
  const QString choisi = dossier(QStringLiteral("pdf/releve.pdf"));
  dialogues.attend_fichier(QStringLiteral("Impression PDF"), choisi);
  Printers imprimantes(&dialogues, dossier(QStringLiteral("pdf")));
  ASSERT_TRUE(imprimantes.select(QStringLiteral("PDFCreator")));
  Printer& p = imprimantes.current();
  // The colon and the slash each become an underscore in the proposed name, while accents and
  // blanks stay.
  p.documentTitle = QStringLiteral("Relevé: Saint-Méen/1790");
  p.setCurrentY(567);
  p.print(QStringLiteral("Première page"));
  EXPECT_EQ(dialogues.boites().size(), 1u);  // asked once, when the document starts
  p.newPage();
  p.print(QStringLiteral("Seconde page"));
  p.endDoc();
  ASSERT_EQ(dialogues.boites().size(), 1u);
  // Proposed under the folder, named from the title (made safe) and the time.
  const QString proposition = dialogues.boites()[0].defaut;
  EXPECT_TRUE(proposition.startsWith(dossier(QStringLiteral("pdf/Relevé_ Saint-Méen_1790_"))))
      << qPrintable(proposition);
  EXPECT_TRUE(proposition.endsWith(QStringLiteral(".pdf")));
  QFile f(choisi);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5) == "%PDF-");
  f.close();

  // Cancelled: nothing printed, no file, and the next document asks again.
  dialogues.attend_fichier(QString(), std::nullopt);
  const QStringList avant = QDir(dossier(QStringLiteral("pdf"))).entryList(QDir::Files);
  p.print(QStringLiteral("annulé"));
  p.box(850, 567, 11056.5, 850);
  p.newPage();
  p.print(QStringLiteral("annulé"));
  p.endDoc();
  EXPECT_EQ(QDir(dossier(QStringLiteral("pdf"))).entryList(QDir::Files), avant);

  // A file chosen elsewhere, in a folder still to be made.
  dialogues.attend_fichier(QString(), dossier(QStringLiteral("ailleurs/choisi.pdf")));
  p.print(QStringLiteral("ici"));
  p.endDoc();
  EXPECT_TRUE(QFile::exists(dossier(QStringLiteral("ailleurs/choisi.pdf"))));
  // Neither the cancelled document nor the folder made on the way counts as an error to report.
  EXPECT_TRUE(dialogues.messages().isEmpty());
}

// A long title is cut at eighty UTF-16 units at most, between two whole characters: an emoji
// sequence or a letter with its marks is never split.
TEST(Imprimantes, NomProposeCoupeEntreDeuxCaracteres) {
  DossierTemporaire dossier;
  DialoguesScriptes dialogues;
  Printers imprimantes(&dialogues, dossier(QStringLiteral("pdf")));
  ASSERT_TRUE(imprimantes.select(QStringLiteral("PDFCreator")));
  Printer& p = imprimantes.current();
  // Eight UTF-16 units: three emoji of two units each and two joiners. After 75 letters the whole
  // would reach 83, so it is dropped entire, although two emoji and a joiner would end exactly at
  // 80. After 79 letters, a blind cut would keep half an emoji.
  const QString famille = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
  for (int avant : {75, 76, 77, 78, 79}) {
    // Each question is cancelled, since only the proposed name matters here.
    dialogues.attend_fichier(QStringLiteral("Impression PDF"), std::nullopt);
    p.documentTitle = QString(avant, QLatin1Char('a')) + famille + QStringLiteral("e\u0301");
    p.print(QStringLiteral("x"));
    p.endDoc();
    const QString nom = QFileInfo(dialogues.boites().back().defaut).fileName();
    // The name ends with two parts led by underscores, then the extension. The inner search finds
    // the last underscore, the outer one the underscore before it, and what stands left of that is
    // the shortened title: aaa_X_Y.pdf gives aaa.
    const QString base = nom.left(nom.lastIndexOf(QLatin1Char('_'), nom.lastIndexOf(QLatin1Char('_')) - 1));
    EXPECT_LE(base.size(), 80);
    EXPECT_EQ(base, QString(avant, QLatin1Char('a'))) << qPrintable(nom);
    // Half of a surrogate pair does not survive the conversion to UTF-8 and back, so equality
    // shows that none was left.
    EXPECT_EQ(QString::fromUtf8(nom.toUtf8()), nom);
  }
}

TEST(Imprimantes, FichierImpossibleAEcrireEstSignale) {
  DossierTemporaire dossier;
  QFile bouchon(dossier(QStringLiteral("fichier")));
  // Opening for writing creates the empty file, which then prevents a folder of the same name from
  // being made.
  ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
  bouchon.close();
  DialoguesScriptes dialogues;
  dialogues.attend_fichier(QString(),
                           dossier(QStringLiteral("fichier/dessous.pdf")));  // a file stands where the folder should
  // The failure is expected as a message in the dialogues; print() and endDoc() must return
  // without throwing.
  dialogues.attend_message(QStringLiteral("n'a pas pu être écrit"));
  Printers imprimantes(&dialogues, dossier(QStringLiteral("pdf")));
  ASSERT_TRUE(imprimantes.select(QStringLiteral("PDFCreator")));
  imprimantes.current().print(QStringLiteral("x"));
  imprimantes.current().endDoc();
}

}  // namespace
