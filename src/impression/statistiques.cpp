#include "impression/statistiques.h"

#include <QDate>
#include <array>
#include <functional>
#include <utility>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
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

void cadres(Contexte& x, std::initializer_list<double> bords, double haut, double bas) {
  const double t = x.e.twips_cm;
  const double* b = bords.begin();
  for (size_t i = 0; i + 1 < bords.size(); ++i) x.p.box(b[i] * t, haut * t, b[i + 1] * t, bas * t);
}

// A line of cells from the margin; what does not fit goes on below.
void imprime_ligne(Contexte& x, const std::vector<libelle::Cellule>& ligne) {
  x.a_la_marge();
  libelle::imprime_cellules(x.p, x.e, ligne, [&] { x.e.ligne_impression += 0.4; });
  x.p.endLine();
}

// A grid of the rows of `q` from where it stands, `par_ligne` cells a line: each an item at the nearest
// whole column from 12, `pas` apart, and its count `ecart` further; `cellule` gives both from a row.
void imprime_grille(Contexte& x, Recordset& q, int par_ligne, double pas, double ecart,
                    const std::function<std::pair<QString, qint64>(const Recordset&)>& cellule) {
  int rang = 1;  // of the cell in its line
  double colonne = 12;
  std::vector<libelle::Cellule> ligne;
  for (; !q.eof(); q.moveNext()) {
    const auto [texte, nombre] = cellule(q);
    ligne.push_back({static_cast<int>(vb::Round(colonne)), texte});
    ligne.push_back({static_cast<int>(vb::Round(colonne + ecart)), vb::Str(nombre)});
    if (rang < par_ligne) {
      colonne += pas;
    } else {
      imprime_ligne(x, ligne);
      ligne.clear();
      x.e.ligne_impression += 0.4;
      colonne = 12;
      rang = 0;
    }
    ++rang;
  }
  if (!ligne.empty()) imprime_ligne(x, ligne);
}

// A heading alone on its line, at its column.
void titre(Contexte& x, int colonne, const QString& texte) { imprime_ligne(x, {{colonne, texte}}); }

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
  e.ligne_impression += 0.8;
  titre(x, 40, QStringLiteral("Actes par jour de semaine"));
  // 5-7. The weekday table.
  e.ligne_impression += 0.5;
  x.a_la_marge();
  p.setFontSize(10);
  x.a_la_ligne();
  cadres(x, {1.5, 3.7, 5.9, 8.6, 10.8, 13.4, 15.8, 19.0}, 3.5, 4.3);
  x.a_la_marge();
  x.a_la_ligne();
  const struct {
    const char* nom;
    int tab, tab_nombre;
  } colonnes_jours[] = {{"Lundi", 12, 19},    {"Mardi", 28, 35},   {"Mercredi", 44, 54},  {"Jeudi", 63, 69},
                        {"Vendredi", 78, 88}, {"Samedi", 96, 105}, {"Dimanche", 113, 125}};
  std::vector<libelle::Cellule> semaine;
  for (int i = 0; i < 7; ++i) {
    semaine.push_back({colonnes_jours[i].tab, QString::fromLatin1(colonnes_jours[i].nom)});
    semaine.push_back({colonnes_jours[i].tab_nombre, vb::Str(jours[i])});
  }
  imprime_ligne(x, semaine);
  e.ligne_impression += 0.4;

  // 8-11. Months, only when some union act lies in the range.
  std::array<qint64, 12> mois{};
  Params prm;
  const QString c = condition_unions(x, prm);
  RecordsetPtr q = x.m.base_en_cours->openQuery(
      QStringLiteral("SELECT Month(dateacte) AS Expr1, Count(actes.clef) AS CompteDeClef FROM actes WHERE ") + c +
          QStringLiteral(" GROUP BY Month(dateacte) ORDER BY Month(dateacte)"),
      prm);
  if (x.m.compte_enregistrements(*q) > 0) {
    for (; !q->eof(); q->moveNext()) {
      const qint64 m = q->field(QStringLiteral("Expr1")).toLong();
      if (m >= 1 && m <= 12) mois[m - 1] = q->field(QStringLiteral("CompteDeClef")).toLong();
    }
    q->close();
    p.setFontSize(12);
    e.ligne_impression += 0.8;
    titre(x, 40, QStringLiteral("Actes par mois"));
    e.ligne_impression += 0.5;
    x.a_la_marge();
    p.setFontSize(10);
    x.a_la_ligne();
    cadres(x, {1.5, 4.0, 6.7, 10.0, 13.0, 16.0, 19.0}, 5.3, 6.3);
    const char* noms[12] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                            "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    const int tabs[6][2] = {{12, 20}, {30, 39}, {50, 62}, {72, 81}, {94, 105}, {115, 126}};
    for (int ligne = 0; ligne < 2; ++ligne) {
      std::vector<libelle::Cellule> cellules;
      for (int i = 0; i < 6; ++i) {
        cellules.push_back({tabs[i][0], S(noms[ligne * 6 + i])});
        cellules.push_back({tabs[i][1], vb::Str(mois[ligne * 6 + i])});
      }
      imprime_ligne(x, cellules);
      e.ligne_impression += 0.4;
    }
  } else {
    q->close();
  }
  // 12. Heading of the years.
  p.setFontSize(12);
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
  if (x.m.compte_enregistrements(*annees) > 0) {
    // 2-3. One scratch row per year of the range, 0 for a year without acts.
    base.execute(QStringLiteral("DELETE FROM transactes"));
    const QString aujourdhui = dates::ecrit_date(QDate::currentDate());
    Recordset& t = *x.m.table_transactes;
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
    // 4-5. Seven years a line.
    x.a_la_marge();
    p.setFontSize(10);
    x.a_la_ligne();
    relue = base.openQuery(QStringLiteral("SELECT * FROM transactes ORDER BY jev"));
    imprime_grille(x, *relue, 7, 17.6, 8, [](const Recordset& r) {
      return std::pair(QStringLiteral("  ") + vb::Trim(vb::CStr(r.field(QStringLiteral("jev")).toLong())),
                       r.field(QStringLiteral("numero")).toLong());
    });
    // 6. The year boxes.
    cadres(x, {1.5, 4, 6.5, 9, 11.5, 14, 16.5, 19}, 7.5, e.ligne_impression + 0.8);
  }
  // 7. Always: the result closed and the scratch rows removed.
  if (relue) relue->close();
  annees->close();
  base.execute(QStringLiteral("DELETE FROM transactes"));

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
    const double n = x.m.compte_enregistrements(*q);
    // One estimate before the table: it never breaks once begun.
    if (n / 5 * 0.4 + e.ligne_impression > 26) {
      libelle::imprime_pied_page(p, e);
      p.newPage();
      libelle::imprime_entete_page(p, e, e.titre_edition, e.tabulation_titre);
      x.a_la_marge();
    }
    p.setFontSize(12);
    e.ligne_impression += 0.8;
    titre(x, 35, S(tb.titre));
    e.ligne_impression += 0.8;
    const double haut = e.ligne_impression + 0.3;
    x.a_la_marge();
    p.setFontSize(10);
    x.a_la_ligne();
    if (n > 0) {
      // A group without first name prints an empty cell.
      imprime_grille(x, *q, 5, 24.7, 18, [](const Recordset& r) {
        return std::pair(libelle::gauche_entiere(r.text(QStringLiteral("Prenom")), 15),
                         r.field(QStringLiteral("CompteDeref")).toLong());
      });
    }
    cadres(x, {1.5, 5, 8.5, 12, 15.5, 19}, haut, e.ligne_impression + 0.8);
    q->close();
  }
  // 9. Footer of the last statistics page.
  libelle::imprime_pied_page(p, e);
}

}  // namespace impression
