#include "libelle/page_imprimee.h"

#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/vb.h"

namespace libelle {

namespace {
const QString sigle = QStringLiteral("T.A.V.O.R.N.");
}

void imprime_entete_page(Printer& imprimante, EtatImpression& etat, const QString& titre, double colonne) {
  etat.ligne_impression = 1.0;
  etat.haut_page = imprimante.currentY();
  imprimante.setCurrentY(etat.twips_cm * etat.ligne_impression + etat.haut_page);
  // The box stands at page coordinates: it ignores haut_page.
  imprimante.box(850, etat.twips_cm * etat.ligne_impression, etat.twips_cm * etat.ligne_impression * 19.5, 850);
  imprimante.setFontSize(12);
  imprimante.setCurrentX(etat.marge_impression * etat.twips_cm);
  imprimante.setCurrentY(etat.twips_cm * etat.ligne_impression + etat.haut_page);
  imprimante.setFontItalic(true);
  imprimante.print(sigle, true);
  imprimante.tab(static_cast<int>(vb::CLng(colonne)));
  imprimante.print(titre, true);
  imprimante.tab(100);
  imprimante.print(sigle);
  imprimante.setFontItalic(false);
  imprimante.setFontSize(10);
  etat.ligne_impression = 2.0;
}

void imprime_pied_page(Printer& imprimante, EtatImpression& etat) {
  etat.ligne_impression = 28.5;
  imprimante.setCurrentY(etat.twips_cm * 28.5 + etat.haut_page);
  imprimante.box(850, etat.twips_cm * etat.ligne_impression, etat.twips_cm * 19.5,
                 (etat.ligne_impression + 0.6) * etat.twips_cm);
  imprimante.setFontSize(12);
  imprimante.setCurrentX(etat.marge_impression * etat.twips_cm);
  imprimante.setCurrentY(etat.twips_cm * etat.ligne_impression + etat.haut_page);
  imprimante.setFontItalic(true);
  imprimante.print(QStringLiteral("Reproduction"), true);
  imprimante.tab(50);
  imprimante.print(QStringLiteral("Page : ") + vb::CStr(etat.numero_page), true);
  imprimante.tab(100);
  imprimante.print(QStringLiteral("Interdite"));
  imprimante.setFontItalic(false);
  etat.numero_page = etat.numero_page + 1;
}

void change_page(Printer& imprimante, EtatImpression& etat) {
  imprime_pied_page(imprimante, etat);
  imprimante.newPage();
  imprime_entete_page(imprimante, etat, etat.titre_edition, etat.tabulation_titre);
}

}  // namespace libelle
