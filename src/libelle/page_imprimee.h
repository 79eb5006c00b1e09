#pragma once
// The printed page: print position in centimetres, the boxed header and footer, the page change.
#include <QString>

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

  // Vertical position of the current line, and horizontal position of a margin, in twips.
  double y() const { return haut_page + ligne_impression * twips_cm; }
  double x(double marge_cm) const { return marge_cm * twips_cm; }
};

// Header of the current page; leaves the body at line 2.0.
void imprime_entete_page(Printer& imprimante, EtatImpression& etat, const QString& titre, double colonne);
// Footer with the page number, which then goes up by one.
void imprime_pied_page(Printer& imprimante, EtatImpression& etat);
// Footer, new page, header with the publication title.
void change_page(Printer& imprimante, EtatImpression& etat);

}  // namespace libelle
