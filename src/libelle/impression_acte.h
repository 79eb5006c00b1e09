#pragma once
// One act laid out on the printed page from its print pieces.
#include <QString>

class Printer;

namespace libelle {

struct EtatComposition;
struct EtatImpression;

// Prints `texte` from the current position with word wrap, `largeur` characters being left on
// the first line (set to 110 or 100 for the next ones). `passage_ligne` "N" keeps the position
// after the last piece on its line.
void imprime_texte(const QString& texte, Printer& imprimante, EtatImpression& etat, const QString& passage_ligne,
                   int& largeur);
inline void imprime_texte(const QString& texte, Printer& imprimante, EtatImpression& etat, const QString& passage_ligne,
                          int&& largeur) {
  int l = largeur;
  imprime_texte(texte, imprimante, etat, passage_ligne, l);
}

// Prints paragraphs separated by carriage returns, each after two blanks.
void imprime_paragraphes(const QString& texte, Printer& imprimante, EtatImpression& etat);

// Prints the act composed last, from the current line down.
void imprime_acte(Printer& imprimante, EtatImpression& etat, EtatComposition& acte, const QString& typeacte);

}  // namespace libelle
