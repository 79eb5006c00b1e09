#pragma once
// The printed page: print position in centimetres, the boxed header and footer, the page change.
#include <QString>
#include <functional>
#include <vector>

class Printer;

namespace libelle {

// Print state shared by the act printing and the publication print run.
struct EtatImpression {
  double twips_cm = 567;
  double ligne_impression = 1;    // cm below haut_page
  double marge_impression = 2.0;  // cm from the left edge
  double haut_page = 0;           // twips: top of the current page
  double numero_page = 1;         // printed by the next footer
  QString titre_edition;
  double tabulation_titre = 0;  // column of the title in the header
  // No text passes this line, 1 cm from the right edge of the page (cm from the left edge): the
  // layout's columns all fall before it in the fonts of the set-up.
  double marge_droite = 20.0;

  // Vertical position of the current line, and horizontal position of a margin, in twips.
  double y() const { return haut_page + ligne_impression * twips_cm; }
  double x(double marge_cm) const { return marge_cm * twips_cm; }
};

// A value as one printed line: a line end inside it (CR LF, a lone CR or LF, a line or paragraph
// separator pasted from a web page, VT, FF, NEL) and any other control character (a tab) is a
// blank. Nothing after it is lost: left in, Qt's layout would end the line there.
QString sur_une_ligne(const QString& texte);
// The first `n` UTF-16 units of `s`, fewer when the n-th splits a character (an emoji, a letter and
// its marks); one character at least.
QString gauche_entiere(const QString& s, int n);
// The same within `n` units whatever `s` holds: a character longer than that by itself (a letter
// under tens of marks) is cut inside, its base letter kept with the marks that fit.
QString gauche_bornee(const QString& s, int n);
// The longest start of `s` made of whole characters that the printer's current font draws within
// `largeur` twips; empty when not even its first character does.
QString gauche_mesuree(Printer& imprimante, const QString& s, double largeur);

// An item of a printed line, at a print column (0: where the print position stood).
struct Cellule {
  int colonne;
  QString texte;
};

// Prints a line of cells at ligne_impression, from the current horizontal position, the line's
// margin: each cell at its column, or a blank after the cell before when that one ran past the
// column; a cell that would pass the right edge ends at the edge when it meets nothing there and
// starts inside the margin, else starts the next line (at its column, or nearer the margin to end at
// the edge); one wider than a whole line from the margin is broken at the edge and goes on at its
// column. A first column left of the start is taken one line of the font lower, as the printer's
// tabulation does. `ligne_suivante` moves ligne_impression down one line (and changes the page when
// needed). The print position stays after the last cell. Returns the number of lines added.
// `a_la_position`: the first line at the printer's vertical position (rows that follow one another
// by the font's line) rather than at ligne_impression, the next ones a line of the font lower unless
// the page changed.
int imprime_cellules(Printer& imprimante, EtatImpression& etat, const std::vector<Cellule>& cellules,
                     const std::function<void()>& ligne_suivante, bool a_la_position = false);

// Where the text of the header and of the footer ends at the latest (cm from the left edge): inside
// their boxes, which end at 19.5 cm.
inline constexpr double kDroiteCadres = 19.3;

// Header of the current page, its box around its text; leaves the body at line 2.0 (lower when the
// title pushed the acronym to a line of its own).
void imprime_entete_page(Printer& imprimante, EtatImpression& etat, const QString& titre, double colonne);
// Footer with the page number, which then goes up by one; its box around its text.
void imprime_pied_page(Printer& imprimante, EtatImpression& etat);
// Footer, new page, header with the publication title.
void change_page(Printer& imprimante, EtatImpression& etat);

}  // namespace libelle
