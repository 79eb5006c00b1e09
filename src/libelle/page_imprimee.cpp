#include "libelle/page_imprimee.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <optional>

#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/vb.h"

namespace libelle {

namespace {
const QString sigle = QStringLiteral("T.A.V.O.R.N.");
}

QString sur_une_ligne(const QString& texte) { return withBlanks(texte); }

QString gauche_entiere(const QString& s, int n) {
  if (n >= s.size()) return s;
  QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, s);
  caracteres.setPosition(std::max(n, 0));
  if (!caracteres.isAtBoundary()) caracteres.toPreviousBoundary();
  if (caracteres.position() <= 0) caracteres.toNextBoundary();
  return s.left(caracteres.position());
}

QString gauche_bornee(const QString& s, int n) {
  QString r = gauche_entiere(s, n);
  if (r.size() <= n) return r;
  // Never half of a surrogate pair.
  r.truncate(std::max(n, 0));
  if (!r.isEmpty() && r.back().isHighSurrogate()) r.chop(1);
  return r;
}

QString gauche_mesuree(Printer& imprimante, const QString& s, double largeur) {
  largeur += 0.5;  // half a twip: the sums of widths are not exact
  if (imprimante.textWidth(s) <= largeur) return s;
  std::vector<qsizetype> bornes;
  QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, s);
  for (qsizetype b = caracteres.toNextBoundary(); b > 0 && b < s.size(); b = caracteres.toNextBoundary())
    bornes.push_back(b);
  // bornes[0 .. dedans) fit, bornes[dehors ..) do not: found by halves.
  size_t dedans = 0, dehors = bornes.size();
  while (dedans < dehors) {
    const size_t milieu = (dedans + dehors) / 2;
    if (imprimante.textWidth(s.left(bornes[milieu])) <= largeur)
      dedans = milieu + 1;
    else
      dehors = milieu;
  }
  return dedans > 0 ? s.left(bornes[dedans - 1]) : QString();
}

int imprime_cellules(Printer& imprimante, EtatImpression& etat, const std::vector<Cellule>& cellules,
                     const std::function<void()>& ligne_suivante, bool a_la_position) {
  const double droite = etat.x(etat.marge_droite);
  const double espace = imprimante.textWidth(QStringLiteral(" "));
  const double depart = imprimante.currentX();
  int ajoutees = 0;
  // A first column left of where the line starts (Tab(12) inside a 2 cm margin) is taken one line
  // of the font lower, as the printer's tabulation does.
  double plus_bas = 0;
  if (!cellules.empty() && cellules.front().colonne > 0 && imprimante.columnX(cellules.front().colonne) < depart - 0.5)
    plus_bas = imprimante.textHeight();
  double y = a_la_position ? imprimante.currentY() : etat.y() + plus_bas;
  imprimante.setCurrentY(y);
  // Where the cells before end on this line; none yet at the start of a line.
  std::optional<double> fin;
  auto a_la_ligne = [&] {
    const int page = imprimante.page();
    ligne_suivante();
    ++ajoutees;
    y = a_la_position && imprimante.page() == page ? y + imprimante.textHeight() : etat.y() + plus_bas;
    imprimante.setCurrentY(y);
    fin.reset();
  };
  for (const Cellule& c : cellules) {
    QString reste = sur_une_ligne(c.texte);
    if (reste.isEmpty()) continue;
    const double colonne = c.colonne > 0 ? imprimante.columnX(c.colonne) : depart;
    double x = fin ? std::max(colonne, *fin + espace) : colonne;
    const double largeur = imprimante.textWidth(reste);
    if (x + largeur > droite + 0.5) {
      // Moved left to end at the edge, never past the margin: a cell wider than its whole line
      // (a long name) stays at its column and is broken at the edge.
      const double recule = droite - largeur;
      if (recule >= (fin ? *fin + espace : depart)) {
        x = std::min(x, recule);
      } else if (fin && largeur <= droite - depart) {
        a_la_ligne();
        x = std::max(depart, std::min(colonne, recule));
      }
    }
    for (;;) {
      imprimante.setCurrentX(x);
      bool trop_large = false;
      const qsizetype n = imprimante.fit(reste, droite - x, true, &trop_large);
      if (trop_large && fin) {
        // A character wider than the line by itself: on a line of its own, from its column.
        a_la_ligne();
        x = colonne;
        continue;
      }
      if (trop_large) {
        // Narrowed to end at the edge.
        imprimante.printNarrowed(reste.left(n), droite - x, true);
        reste.remove(0, n);
        if (reste.isEmpty()) {
          fin = imprimante.currentX();
          break;
        }
        a_la_ligne();
        x = colonne;
        continue;
      }
      if (n >= reste.size()) {
        imprimante.print(reste, true);
        fin = imprimante.currentX();
        break;
      }
      imprimante.print(reste.left(n), true);
      reste.remove(0, n);
      a_la_ligne();
      x = colonne;
    }
  }
  return ajoutees;
}

namespace {

// The cells of a header or footer line from the margin, ending inside the box; the number of lines
// they took beyond the first.
int cellules_cadre(Printer& imprimante, EtatImpression& etat, const std::vector<Cellule>& cellules, double pas) {
  const double droite = etat.marge_droite;
  etat.marge_droite = kDroiteCadres;
  imprimante.setCurrentX(etat.marge_impression * etat.twips_cm);
  const int ajoutees = imprime_cellules(imprimante, etat, cellules, [&] { etat.ligne_impression += pas; });
  etat.marge_droite = droite;
  return ajoutees;
}

// A box drawn once its text is: the print position stays where the text left it.
void boite(Printer& imprimante, double x1, double y1, double x2, double y2) {
  const double x = imprimante.currentX(), y = imprimante.currentY();
  imprimante.box(x1, y1, x2, y2);
  imprimante.setCurrentX(x);
  imprimante.setCurrentY(y);
}

}  // namespace

void imprime_entete_page(Printer& imprimante, EtatImpression& etat, const QString& titre, double colonne) {
  etat.ligne_impression = 1.0;
  etat.haut_page = imprimante.currentY();
  imprimante.setFontSize(12);
  imprimante.setFontItalic(true);
  const double pas = imprimante.textHeight() / etat.twips_cm;
  // A long title's column lies left of the margin: its lines go on at the margin, inside the box.
  int tab = static_cast<int>(vb::CLng(colonne));
  if (tab > 0 && imprimante.columnX(tab) < etat.x(etat.marge_impression)) tab = 0;
  const int ajoutees = cellules_cadre(imprimante, etat, {{0, sigle}, {tab, titre}, {100, sigle}}, pas);
  imprimante.endLine();
  imprimante.setFontItalic(false);
  imprimante.setFontSize(10);
  // The box stands at page coordinates (it ignores haut_page), 0.5 cm high, a line more for every
  // line the title took.
  boite(imprimante, 850, etat.twips_cm, etat.twips_cm * 19.5, 850 + ajoutees * pas * etat.twips_cm);
  etat.ligne_impression = 2.0 + ajoutees * pas;
}

void imprime_pied_page(Printer& imprimante, EtatImpression& etat) {
  etat.ligne_impression = 28.5;
  imprimante.setFontSize(12);
  imprimante.setFontItalic(true);
  const double pas = imprimante.textHeight() / etat.twips_cm;
  const int ajoutees = cellules_cadre(imprimante, etat,
                                      {{0, QStringLiteral("Reproduction")},
                                       {50, QStringLiteral("Page : ") + vb::CStr(etat.numero_page)},
                                       {100, QStringLiteral("Interdite")}},
                                      pas);
  imprimante.endLine();
  imprimante.setFontItalic(false);
  boite(imprimante, 850, etat.twips_cm * 28.5, etat.twips_cm * 19.5, (28.5 + 0.6 + ajoutees * pas) * etat.twips_cm);
  etat.ligne_impression = 28.5;
  etat.numero_page = etat.numero_page + 1;
}

void change_page(Printer& imprimante, EtatImpression& etat) {
  imprime_pied_page(imprimante, etat);
  imprimante.newPage();
  imprime_entete_page(imprimante, etat, etat.titre_edition, etat.tabulation_titre);
}

}  // namespace libelle
