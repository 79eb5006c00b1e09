// The same report procedure written on the check window's print area and on the printer.
#include <gtest/gtest.h>

#include <cmath>

#include "commun/dossier_temp.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/imprimante/printer.h"

namespace {

// Takes the abstract surface, so the same calls run on the window and on the printer. Between them
// they use a bold change, a bare line end, tabs reached on the line and a tab already passed.
void rapport(PrintSurface& sortie) {
  sortie.setFontSize(10);
  sortie.setFontBold(true);
  sortie.print(QStringLiteral("Contrôle de cohérence"));
  sortie.setFontBold(false);
  sortie.endLine();
  sortie.tab(3);
  sortie.print(QStringLiteral("Acte"), true);
  sortie.tab(15);
  sortie.print(QStringLiteral("1790"), true);
  sortie.tab(25);
  sortie.print(QStringLiteral("Date à vérifier"));
  sortie.tab(3);
  sortie.print(QStringLiteral("Un libellé plus long que la colonne"), true);
  sortie.tab(10);  // passed: next line
  sortie.print(QStringLiteral("suite"));
  // An empty item without the trailing true still ends its line, which adds no text but moves the
  // position down once more.
  sortie.print(QString());
}

// The printer's items laid back into lines of characters (10 pt: 80 twips a column, 240 a line).
QStringList enLignes(const std::vector<RecordingBackend::Item>& items) {
  QStringList lignes;
  for (const auto& i : items) {
    if (i.kind != RecordingBackend::Item::Text) continue;
    const int ligne = static_cast<int>(std::lround(i.y / 240));
    const int colonne = static_cast<int>(std::lround(i.x / 80));
    while (lignes.size() <= ligne) lignes.append(QString());
    QString& l = lignes[ligne];
    // Pads up to the item's column, since replace needs a position inside the text or at its end.
    if (l.size() < colonne) l += QString(colonne - l.size(), QLatin1Char(' '));
    l.replace(colonne, i.text.size(), i.text);
  }
  return lignes;
}

TEST(SurfaceImpression, MemeRapportSurLaFenetreEtSurLImprimante) {
  DossierTemporaire dossier;
  Application app;
  Form fenetre(app, QStringLiteral("Faperçu"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  rapport(zone);

  auto backend = std::make_unique<RecordingBackend>();
  // Take the shared list before the move below, which leaves backend null.
  auto items = backend->items;
  Printer imprimante(QStringLiteral("Enregistreuse"), std::move(backend));
  rapport(imprimante);

  const QStringList attendu = {
      QStringLiteral("Contrôle de cohérence"),
      QString(),
      QStringLiteral("  Acte        1790      Date à vérifier"),
      QStringLiteral("  Un libellé plus long que la colonne"),
      QStringLiteral("         suite"),
  };
  // The screen may end with blank lines, while enLignes stops at the last line holding text.
  QStringList ecran = zone.lines();
  while (!ecran.isEmpty() && ecran.last().isEmpty()) ecran.removeLast();
  EXPECT_EQ(ecran, attendu);
  EXPECT_EQ(enLignes(*items), attendu);
  EXPECT_TRUE(items->at(0).font.bold);
  EXPECT_FALSE(items->at(1).font.bold);
  // Six line ends: title, endLine, date, passed tab, "suite", empty item.
  EXPECT_DOUBLE_EQ(imprimante.currentY(), 6 * 240);
  EXPECT_DOUBLE_EQ(zone.currentY(), 6 * 240);
}

}  // namespace
