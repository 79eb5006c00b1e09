// The act list grid, the print area of a window, and the drive, folder and file lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "formes_essai.h"

namespace {

class Fgrille : public Form {
 public:
  explicit Fgrille(Application& a) : Form(a, QStringLiteral("Fgrille")) {}
  Grid listactes{this, "listactes"};
  PrintArea sortie{this, "sortie"};
  DriveListBox Drigene{this, "Drigene"};
  DirListBox Dirgene{this, "Dirgene"};
  FileListBox Filgene{this, "Filgene"};
};

struct Fixture : ::testing::Test {
  DossierTemporaire dossier;
  fichiers::DossierProgramme programme = dossier.programme();
  DialoguesScriptes dialogues;
  Application app;
  Fgrille f{app};
  Fixture() {
    app.setDialogs(&dialogues);
    app.setService(&programme);  // the folder lists read the platform's way of writing it
  }

  // The grid laid out as the act list does it: header row, then Rows := 1, then the rows.
  void remplit(const QStringList& lignes) {
    Grid& g = f.listactes;
    g.setCols(4);
    for (int c = 0; c < 4; ++c) g.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
    g.setRows(1);
    for (const QString& l : lignes) g.addItem(l);
  }
  QStringList colonne(int c) const {
    QStringList l;
    for (int r = 1; r < f.listactes.rows(); ++r) l << f.listactes.textMatrix(r, c);
    return l;
  }
};

using Grille = Fixture;

TEST_F(Grille, MiseEnPlaceLignesTabuleesEtLargeurs) {
  Grid& g = f.listactes;
  remplit({"M\t1\t01/02/1800\tMartin", "B\t2", "D\t3\t\t\textra"});
  EXPECT_EQ(g.rows(), 4);
  EXPECT_EQ(g.fixedRows(), 1);
  EXPECT_EQ(g.fixedCols(), 1);
  EXPECT_EQ(g.textMatrix(0, 3), "H3") << "header kept by Rows := 1";
  EXPECT_EQ(g.textMatrix(1, 3), "Martin");
  EXPECT_EQ(g.textMatrix(2, 2), "") << "missing cells are empty";
  EXPECT_EQ(g.textMatrix(3, 3), "") << "extra cells are dropped";
  // A cell rewritten longer or shorter leaves its neighbours whole; columns removed and added again
  // come back empty.
  g.setTextMatrix(1, 1, "12345");
  g.setTextMatrix(1, 2, "");
  EXPECT_EQ(g.textMatrix(1, 0), "M");
  EXPECT_EQ(g.textMatrix(1, 1), "12345");
  EXPECT_EQ(g.textMatrix(1, 2), "");
  EXPECT_EQ(g.textMatrix(1, 3), "Martin");
  g.setCols(2);
  g.setCols(4);
  EXPECT_EQ(g.textMatrix(1, 1), "12345");
  EXPECT_EQ(g.textMatrix(1, 3), "");
  g.setTextMatrix(1, 3, "Durand");
  EXPECT_EQ(g.textMatrix(1, 3), "Durand");
  // Accents, a character outside the first plane, and a cell longer than 127 bytes come back whole
  // beside their neighbours.
  const QString longue = QString(200, QChar(u'é')) + QStringLiteral("D'Aubigné \U0001D11E");
  g.setTextMatrix(1, 2, longue);
  g.setTextMatrix(1, 0, QStringLiteral("Œ"));
  EXPECT_EQ(g.textMatrix(1, 2), longue);
  EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("Œ"));
  EXPECT_EQ(g.textMatrix(1, 3), "Durand");
  EXPECT_EQ(g.textMatrix(1, 1), "12345");
  g.setColWidth(2, 1000);
  EXPECT_EQ(g.colWidth(2), 1000);
  g.setRows(1);
  EXPECT_EQ(g.rows(), 1);
  EXPECT_EQ(g.textMatrix(0, 0), "H0");
  EXPECT_THROW(g.textMatrix(1, 0), std::out_of_range);
}

struct CasTri {
  const char* nom;
  int col, colSel;
  QStringList attendu;  // column 3 after the sort
};

class TriGrille : public Fixture, public ::testing::WithParamInterface<CasTri> {};

TEST_P(TriGrille, ChaineCroissanteSansCasseStable) {
  const CasTri& c = GetParam();
  // Col 0 type, col 1 surname, col 2 first name, col 3 a tag telling the original order.
  remplit(
      {"M\tmartin\tJean\t1", "B\tDupont\tanne\t2", "D\tMARTIN\tAnne\t3", "B\tÉmery\tLouis\t4", "M\tdupont\tAnne\t5"});
  f.listactes.setCol(c.col);
  if (c.colSel != c.col) f.listactes.setColSel(c.colSel);
  f.listactes.setSort(Grid::SortStringNoCaseAscending);
  EXPECT_EQ(colonne(3), c.attendu);
  EXPECT_EQ(f.listactes.textMatrix(0, 1), "H1") << "the header row stays";
}

INSTANTIATE_TEST_SUITE_P(Cas, TriGrille,
                         ::testing::Values(
                             // Surname alone: equal names in their former order.
                             CasTri{"nom", 1, 1, {"2", "5", "4", "1", "3"}},
                             // Surname then first name.
                             CasTri{"nom_prenom", 1, 2, {"2", "5", "4", "3", "1"}},
                             // The fixed column is a key too.
                             CasTri{"type", 0, 0, {"2", "4", "3", "1", "5"}},
                             // Selection written backwards.
                             CasTri{"a_l_envers", 2, 1, {"2", "5", "4", "3", "1"}}),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Grille, ColRameneLaSelectionSurUneColonne) {
  remplit({"M\tb\tb\t1", "M\tb\ta\t2", "M\ta\tz\t3"});
  f.listactes.setCol(1);
  f.listactes.setColSel(2);
  f.listactes.setCol(1);  // a later single-column sort must not keep ColSel 2
  EXPECT_EQ(f.listactes.colSel(), 1);
  f.listactes.setSort(Grid::SortStringNoCaseAscending);
  EXPECT_EQ(colonne(3), QStringList({"3", "1", "2"}));
}

TEST_F(Grille, CleDeTriPropreAUneColonne) {
  // Dates sorted as dates when the window asks for it.
  remplit({"M\t\t02/01/1801\t1", "M\t\t15/06/1800\t2", "M\t\t01/03/1800\t3"});
  f.listactes.setCol(2);
  f.listactes.setSort(Grid::SortStringNoCaseAscending);
  EXPECT_EQ(colonne(3), QStringList({"3", "1", "2"})) << "as text: day first";
  f.listactes.sortKey = [this](int r, int c) {
    const QString t = f.listactes.textMatrix(r, c);
    return t.mid(6, 4) + t.mid(3, 2) + t.left(2);
  };
  f.listactes.setSort(Grid::SortStringNoCaseAscending);
  EXPECT_EQ(colonne(3), QStringList({"3", "2", "1"}));
}

TEST_F(Grille, TriSansLigneOuSansColonneEstSansEffet) {
  remplit({});
  f.listactes.setSort(Grid::SortStringNoCaseAscending);
  EXPECT_EQ(f.listactes.rows(), 1);
  remplit({"M\tx\t\t1"});
  f.listactes.setSort(Grid::SortStringNoCaseAscending);
  EXPECT_EQ(colonne(3), QStringList({"1"}));
}

// --- Print area ---------------------------------------------------------------------------------

using Surface = Fixture;

TEST_F(Surface, LignesLUneSousLAutreALaSuiteDesPrecedentes) {
  PrintSurface& s = f.sortie;
  s.print("Contrôle de cohérence");
  s.endLine();
  s.print("acte 12 :", true);
  s.print(" date absente");
  s.print("suivante");
  EXPECT_EQ(f.sortie.lines(), QStringList({"Contrôle de cohérence", "", "acte 12 : date absente", "suivante"}));
  // Printed later, while the window stays open: after the earlier lines.
  s.print("encore");
  EXPECT_EQ(f.sortie.lines().last(), "encore");
  EXPECT_GT(s.currentY(), 0);
}

TEST_F(Surface, TabulationVersUneColonne) {
  PrintSurface& s = f.sortie;
  s.setFontSize(8);
  s.print("ab", true);
  s.tab(6);
  s.print("x", true);
  s.tab(3);  // passed: next line
  s.print("y");
  EXPECT_EQ(f.sortie.lines(), QStringList({"ab   x", "  y"}));
  EXPECT_DOUBLE_EQ(s.currentX(), 0);
}

TEST_F(Surface, PositionnementEtEffacement) {
  PrintSurface& s = f.sortie;
  s.print("un");
  s.print("deux");
  s.setCurrentY(0);
  s.print("UN");
  EXPECT_EQ(f.sortie.lines(), QStringList({"UN", "deux"}));
  f.sortie.cls();
  EXPECT_TRUE(f.sortie.lines().isEmpty());
  EXPECT_DOUBLE_EQ(s.currentY(), 0);
}

// --- Drive, folder and file lists ----------------------------------------------------------------

using ListesFichiers = Fixture;

TEST_F(ListesFichiers, DossierMotifEtChoixDUnFichier) {
  QDir(dossier.chemin()).mkpath("sauve/ancien");
  for (const char* n : {"sauve/LO19.mdb", "sauve/b.MDB", "sauve/notes.txt"}) {
    QFile fi(dossier(n));
    ASSERT_TRUE(fi.open(QIODevice::WriteOnly));
  }
  QStringList journal;
  f.Drigene.Change = [&] {
    f.Dirgene.setPath(f.Drigene.drive());
    journal << "Drigene.Change";
  };
  f.Dirgene.Change = [&] {
    f.Filgene.setPath(f.Dirgene.path());
    journal << "Dirgene.Change";
  };
  f.Filgene.Click = [&] { journal << "Filgene.Click " + f.Filgene.fileName(); };

  f.Filgene.setPattern("*.mdb");
  f.Drigene.setDrive(dossier.chemin());
  f.Dirgene.setPath("C:\\lorvane\\SAUVE\\");  // the platform's way of writing the program folder
  EXPECT_EQ(f.Dirgene.folders(), QStringList({"ancien"}));
  EXPECT_EQ(f.Filgene.files(), QStringList({"b.MDB", "LO19.mdb"})) << "pattern without regard to case";
  f.Filgene.userChoose(1);
  EXPECT_EQ(f.Filgene.fileName(), "LO19.mdb");
  f.Filgene.setPattern("*.*");
  EXPECT_EQ(f.Filgene.files().size(), 3);
  EXPECT_EQ(f.Filgene.fileName(), "LO19.mdb") << "refresh keeps the chosen file";
  f.Dirgene.userOpen("ancien");
  EXPECT_TRUE(f.Filgene.files().isEmpty());
  EXPECT_EQ(f.Filgene.listIndex(), -1);
  EXPECT_EQ(journal, QStringList({"Dirgene.Change", "Drigene.Change", "Dirgene.Change", "Filgene.Click LO19.mdb",
                                  "Dirgene.Change"}));
}

}  // namespace
