#include "impression/statistiques.h"

#include <QDate>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "impression/tirage.h"
#include "libelle/page_imprimee.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

namespace impression {

namespace {

// The union acts dated between the two dates of the window, both included: the condition and
// its values.
QString condition_unions(const Contexte& x, Params& p) {
  const QString c = condition_types(Categorie::Unions, false, p, QStringLiteral("actes.typeacte")) +
                    QStringLiteral(" AND CDate(actes.dateacte) >= CDate(?) AND CDate(actes.dateacte) <= CDate(?)");
  p.push_back(Value(vb::Trim(x.choix.debut)));
  p.push_back(Value(vb::Trim(x.choix.fin)));
  return c;
}

// No row nor box of a table passes this line (cm below the top of the page): the footer's box begins
// at 28.5.
constexpr double kBas = 28.3;
// The cells of the tables stand at fixed places, whatever the font: the print columns of the 10-point
// layout, 80 twips apart, and never nearer a box's edge than kRetrait.
constexpr double kColonne = 80;
constexpr double kRetrait = 0.05;

// Boxes side by side, a label and its count in each.
struct Tableau {
  std::vector<double> bords;              // the edges of the boxes, cm from the left edge
  std::vector<std::pair<int, int>> tabs;  // in each box, the print columns of its label and its count
  double haut, bas;  // the boxes run from this far below their first line to this far below their last (cm)
};

using Rangee = std::vector<std::pair<QString, QString>>;  // label and count of each box

// One line of a table at ligne_impression, one line of the font lower, as the printer's tabulation
// took a first column left of the margin. Each label at its column, the count at its column or after
// the label; a label that would push its count past the box is cut between whole characters.
void imprime_rangee(Contexte& x, const Tableau& t, const Rangee& cellules) {
  Printer& p = x.p;
  const double cm = x.e.twips_cm;
  const double espace = p.textWidth(QStringLiteral(" "));
  p.setCurrentY(x.e.y() + p.textHeight());
  for (size_t i = 0; i < cellules.size() && i + 1 < t.bords.size(); ++i) {
    const double gauche = std::max((t.tabs[i].first - 1) * kColonne, (t.bords[i] + kRetrait) * cm);
    const double droite = (t.bords[i + 1] - kRetrait) * cm;
    const QString& nombre = cellules[i].second;
    const double large = p.textWidth(nombre);
    const QString texte =
        libelle::gauche_mesuree(p, libelle::sur_une_ligne(cellules[i].first), droite - large - espace - gauche);
    double suite = gauche;
    if (!texte.isEmpty()) {
      p.setCurrentX(gauche);
      p.print(texte, true);
      suite = p.currentX() + espace;
    }
    p.setCurrentX(std::min(std::max((t.tabs[i].second - 1) * kColonne, suite), droite - large));
    p.print(nombre, true);
  }
  p.endLine();
}

// The rows of a table from ligne_impression, 0.4 cm apart, in their boxes. Before a row would pass
// the bottom of the body, the boxes of the page are closed and the table goes on below the header
// of a new page. Leaves ligne_impression 0.4 cm below the last row.
class Grille {
 public:
  Grille(Contexte& x, Tableau t) : x_(x), t_(std::move(t)), premiere_(x.e.ligne_impression) {}
  void rangee(const Rangee& cellules) {
    if (!page_neuve_ && !tient()) {
      ferme();
      libelle::change_page(x_.p, x_.e);
      premiere_ = x_.e.ligne_impression;
      page_neuve_ = true;
    }
    imprime_rangee(x_, t_, cellules);
    derniere_ = x_.e.ligne_impression;
    x_.e.ligne_impression += 0.4;
    page_neuve_ = false;
  }
  // The boxes of the rows of this page; one empty row of boxes when there was none.
  void ferme() {
    const double cm = x_.e.twips_cm;
    const double haut = premiere_ + t_.haut, bas = derniere_.value_or(premiere_) + t_.bas;
    for (size_t i = 0; i + 1 < t_.bords.size(); ++i)
      x_.p.box(t_.bords[i] * cm, haut * cm, t_.bords[i + 1] * cm, bas * cm);
    derniere_.reset();
  }

 private:
  // The row at ligne_impression, its text a line lower, and the boxes around it stay above the bottom.
  bool tient() {
    const libelle::EtatImpression& e = x_.e;
    return e.ligne_impression + t_.bas <= kBas && e.y() + 2 * x_.p.textHeight() <= e.haut_page + kBas * e.twips_cm;
  }
  Contexte& x_;
  Tableau t_;
  double premiere_;
  std::optional<double> derniere_;
  bool page_neuve_ = false;
};

// A line of cells from the margin; what does not fit goes on below.
void imprime_ligne(Contexte& x, const std::vector<libelle::Cellule>& ligne) {
  x.a_la_marge();
  libelle::imprime_cellules(x.p, x.e, ligne, [&] { x.e.ligne_impression += 0.4; });
  x.p.endLine();
}

// A heading alone on its line, at its column.
void titre(Contexte& x, int colonne, const QString& texte) { imprime_ligne(x, {{colonne, texte}}); }

// A heading keeps its table's first row with it: a new page when they would not hold above the bottom.
void garde_place(Contexte& x) {
  if (x.e.ligne_impression + 2.5 > kBas) libelle::change_page(x.p, x.e);
}

// The columns of a grid of `n` boxes: the k-th label at the nearest whole column from 12 + k × pas,
// its count `ecart` further.
std::vector<std::pair<int, int>> colonnes(int n, double pas, double ecart) {
  std::vector<std::pair<int, int>> r;
  for (int k = 0; k < n; ++k)
    r.push_back({static_cast<int>(vb::Round(12 + k * pas)), static_cast<int>(vb::Round(12 + k * pas + ecart))});
  return r;
}

// The rows of `q`, `par_ligne` to a line of the grid.
void remplit(Grille& g, Recordset& q, size_t par_ligne,
             const std::function<std::pair<QString, qint64>(const Recordset&)>& cellule) {
  Rangee ligne;
  for (; !q.eof(); q.moveNext()) {
    const auto [texte, nombre] = cellule(q);
    ligne.push_back({texte, vb::Str(nombre)});
    if (ligne.size() == par_ligne) {
      g.rangee(ligne);
      ligne.clear();
    }
  }
  if (!ligne.empty()) g.rangee(ligne);
}

}  // namespace

void imprime_statistiques_jours_mois(Contexte& x) {
  Printer& p = x.p;
  libelle::EtatImpression& e = x.e;
  // 1. Weekdays: the database numbers Sunday 1, printed last.
  std::array<qint64, 7> jours{};  // Lundi .. Dimanche
  {
    Params prm;
    const QString c = condition_unions(x, prm);
    RecordsetPtr q = x.m.base_en_cours->openQuery(
        QStringLiteral(
            "SELECT Weekday(dateacte) AS Expr1, Count(actes.dateacte) AS CompteDedateacte FROM actes WHERE ") +
            c + QStringLiteral(" GROUP BY Weekday(dateacte) ORDER BY Weekday(dateacte)"),
        prm);
    for (; !q->eof(); q->moveNext()) {
      const qint64 j = q->field(QStringLiteral("Expr1")).toLong();
      const qint64 n = q->field(QStringLiteral("CompteDedateacte")).toLong();
      if (j >= 2 && j <= 7) jours[j - 2] = n;
      if (j == 1) jours[6] = n;
    }
    q->close();
  }
  // 2-4. Page and headings.
  if (x.option(Option::Totale)) p.newPage();
  libelle::imprime_entete_page(p, e, e.titre_edition, e.tabulation_titre);
  x.a_la_marge();
  p.setFontSize(16);
  titre(x, 30, QStringLiteral("Quelques statistiques"));
  p.setFontSize(12);
  garde_place(x);
  e.ligne_impression += 0.8;
  titre(x, 40, QStringLiteral("Actes par jour de semaine"));
  // 5-7. The weekday table.
  e.ligne_impression += 0.5;
  p.setFontSize(10);
  {
    const char* noms[7] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    Grille g(x, {{1.5, 3.7, 5.9, 8.6, 10.8, 13.4, 15.8, 19.0},
                 {{12, 19}, {28, 35}, {44, 54}, {63, 69}, {78, 88}, {96, 105}, {113, 125}},
                 0.2,
                 1.0});
    Rangee semaine;
    for (int i = 0; i < 7; ++i) semaine.push_back({QString::fromLatin1(noms[i]), vb::Str(jours[i])});
    g.rangee(semaine);
    g.ferme();
  }

  // 8-11. Months, only when some union act lies in the range.
  std::array<qint64, 12> mois{};
  Params prm;
  const QString c = condition_unions(x, prm);
  RecordsetPtr q = x.m.base_en_cours->openQuery(
      QStringLiteral("SELECT Month(dateacte) AS Expr1, Count(actes.clef) AS CompteDeClef FROM actes WHERE ") + c +
          QStringLiteral(" GROUP BY Month(dateacte) ORDER BY Month(dateacte)"),
      prm);
  if (q->count() > 0) {
    for (; !q->eof(); q->moveNext()) {
      const qint64 m = q->field(QStringLiteral("Expr1")).toLong();
      if (m >= 1 && m <= 12) mois[m - 1] = q->field(QStringLiteral("CompteDeClef")).toLong();
    }
    q->close();
    p.setFontSize(12);
    garde_place(x);
    e.ligne_impression += 0.8;
    titre(x, 40, QStringLiteral("Actes par mois"));
    e.ligne_impression += 0.5;
    p.setFontSize(10);
    const char* noms[12] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                            "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    Grille g(x, {{1.5, 4.0, 6.7, 10.0, 13.0, 16.0, 19.0},
                 {{12, 20}, {30, 39}, {50, 62}, {72, 81}, {94, 105}, {115, 126}},
                 0.3,
                 0.9});
    for (int ligne = 0; ligne < 2; ++ligne) {
      Rangee cellules;
      for (int i = 0; i < 6; ++i) cellules.push_back({S(noms[ligne * 6 + i]), vb::Str(mois[ligne * 6 + i])});
      g.rangee(cellules);
    }
    g.ferme();
  } else {
    q->close();
  }
  // 12. Heading of the years.
  p.setFontSize(12);
  garde_place(x);
  e.ligne_impression += 0.8;
  titre(x, 40, S("Actes par année"));
  e.ligne_impression += 0.8;
}

void imprime_statistiques_annees_prenoms(Contexte& x) {
  Printer& p = x.p;
  libelle::EtatImpression& e = x.e;
  Database& base = *x.m.base_en_cours;
  // 1. Union acts by year.
  Params prm;
  const QString c = condition_unions(x, prm);
  RecordsetPtr annees = base.openQuery(
      QStringLiteral("SELECT Year(dateacte) AS Expr1, Count(actes.clef) AS CompteDeClef FROM actes WHERE ") + c +
          QStringLiteral(" GROUP BY Year(dateacte) ORDER BY Year(dateacte)"),
      prm);
  RecordsetPtr relue;
  Database& brouillon = x.tables_de_brouillon();
  if (annees->count() > 0) {
    // 2-3. One scratch row per year of the range, 0 for a year without acts.
    demarrage::vide_tables_travail(brouillon, demarrage::TablesTravail::actes);
    const QString aujourdhui = dates::ecrit_date(QDate::currentDate());
    const RecordsetPtr ecrites = brouillon.openTable(QStringLiteral("transactes"), QString());
    Recordset& t = *ecrites;
    auto ajoute = [&](const QString& clef, qint64 annee, qint64 nombre) {
      t.addNew();
      t.setField(QStringLiteral("clef"), Value(clef));
      t.setField(QStringLiteral("jev"), Value(annee));
      t.setField(QStringLiteral("numero"), Value(nombre));
      t.setField(QStringLiteral("typeacte"), Value(QStringLiteral("M")));
      t.setField(QStringLiteral("comacte"), Value(QStringLiteral("11111")));
      t.setField(QStringLiteral("dateacte"), Value(aujourdhui));
      t.setField(QStringLiteral("dateven"), Value(aujourdhui));
      t.update();
    };
    const int premiere = annee_de(x.choix.debut), derniere = annee_de(x.choix.fin);
    for (int y = premiere; y <= derniere; ++y) {
      bool trouvee = false;
      for (annees->moveFirst(); !annees->eof(); annees->moveNext()) {
        const Value a = annees->field(QStringLiteral("Expr1"));
        if (a.toLong() != y) continue;
        ajoute(vb::CStr(a.toLong()), a.toLong(), annees->field(QStringLiteral("CompteDeClef")).toLong());
        trouvee = true;
      }
      if (!trouvee) ajoute(vb::CStr(static_cast<qint64>(y)), y, 0);
    }
    annees->close();
    // 4-6. Seven years a line, in their boxes.
    p.setFontSize(10);
    relue = brouillon.openQuery(QStringLiteral("SELECT * FROM transactes ORDER BY jev"));
    Grille g(x, {{1.5, 4, 6.5, 9, 11.5, 14, 16.5, 19}, colonnes(7, 17.6, 8), 0.1, 0.8});
    remplit(g, *relue, 7, [](const Recordset& r) {
      return std::pair(QStringLiteral("  ") + vb::Trim(vb::CStr(r.field(QStringLiteral("jev")).toLong())),
                       r.field(QStringLiteral("numero")).toLong());
    });
    g.ferme();
  }
  // 7. Always: the result closed and the scratch rows removed.
  if (relue) relue->close();
  annees->close();
  demarrage::vide_tables_travail(brouillon, demarrage::TablesTravail::actes);

  // 8. First names of the grooms, then of the brides.
  const struct {
    int role;
    const char* titre;
  } tables[] = {{domaine::epoux, "Répartition des prénoms des époux"},
                {domaine::epouse, "Répartition des prénoms des épouses"}};
  for (const auto& tb : tables) {
    Params pp{Value(tb.role)};
    const QString cond = condition_unions(x, pp);
    RecordsetPtr q = base.openQuery(
        QStringLiteral("SELECT individus.Prenom, Count(individus.ref) AS CompteDeref FROM individus INNER JOIN actes "
                       "ON individus.codacte = actes.clef WHERE individus.Typindiv = ? AND ") +
            cond + QStringLiteral(" GROUP BY individus.Prenom ORDER BY Count(individus.ref) DESC"),
        pp);
    const double n = q->count();
    // A table that does not hold below what stands there begins a page (and goes on over the next).
    if (n / 5 * 0.4 + e.ligne_impression > 26) libelle::change_page(p, e);
    p.setFontSize(12);
    garde_place(x);
    e.ligne_impression += 0.8;
    titre(x, 35, S(tb.titre));
    e.ligne_impression += 0.8;
    p.setFontSize(10);
    // A group without first name prints an empty cell.
    Grille g(x, {{1.5, 5, 8.5, 12, 15.5, 19}, colonnes(5, 24.7, 18), 0.3, 0.8});
    if (n > 0) {
      remplit(g, *q, 5, [](const Recordset& r) {
        return std::pair(libelle::gauche_entiere(r.text(QStringLiteral("Prenom")), 15),
                         r.field(QStringLiteral("CompteDeref")).toLong());
      });
    }
    g.ferme();
    q->close();
  }
  // 9. Footer of the last statistics page.
  libelle::imprime_pied_page(p, e);
}

}  // namespace impression
