#include "libelle/impression_acte.h"

#include <algorithm>
#include <vector>

#include "libelle/etat_composition.h"
#include "libelle/page_imprimee.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/vb.h"

namespace libelle {

using namespace vb;

namespace {

// One line down; a line that reaches the bottom band changes the page.
void avance(Printer& imprimante, EtatImpression& etat) {
  etat.ligne_impression = etat.ligne_impression + 0.4;
  if (etat.ligne_impression >= 27.8) change_page(imprimante, etat);
}

// Prints `s` from the current position and gives back what of it does not fit before the right
// edge (the line then ended): a word wider than what is left of the line is broken at the edge, a
// character wider than the whole line by itself narrowed to it.
QString imprime_ligne(Printer& imprimante, EtatImpression& etat, const QString& s, bool reste) {
  imprimante.setCurrentY(etat.y());
  const double place = etat.x(etat.marge_droite) - imprimante.currentX();
  bool trop_large = false;
  const qsizetype n = imprimante.fit(s, place, imprimante.currentX() <= etat.x(etat.marge_impression) + 1, &trop_large);
  if (trop_large) {
    imprimante.printNarrowed(s.left(n), place, n >= s.size() && reste);
    return s.mid(n);
  }
  if (n >= s.size()) {
    imprimante.print(s, reste);
    return QString();
  }
  imprimante.print(s.left(n), false);
  return s.mid(n);
}

// Places the next piece at `marge` cm, which becomes the margin of its continuation lines.
void place(Printer& imprimante, EtatImpression& etat, double marge) {
  etat.marge_impression = marge;
  imprimante.setCurrentX(etat.x(marge));
}

// The same after a piece left on the line: when it ran past that place (a wider font), the next
// piece follows it after a blank.
void place_apres(Printer& imprimante, EtatImpression& etat, double marge) {
  const double avant = imprimante.currentX();
  place(imprimante, etat, marge);
  if (avant > etat.x(marge) - imprimante.textWidth(QStringLiteral(" ")))
    imprimante.setCurrentX(avant + imprimante.textWidth(QStringLiteral(" ")));
}

void a_la_marge(Printer& imprimante, EtatImpression& etat) { imprimante.setCurrentX(etat.x(etat.marge_impression)); }

bool blanc(const QString& s) { return Trim(s).isEmpty(); }

}  // namespace

void imprime_texte(const QString& texte, Printer& imprimante, EtatImpression& etat, const QString& passage_ligne,
                   int& largeur) {
  if (texte.isEmpty()) return;
  QString reste = sur_une_ligne(texte);
  // What a line could not hold before the right edge goes on at the margin of the next line.
  auto deborde = [&](const QString& perdu, const QString& suite) {
    reste = perdu + suite;
    if (etat.marge_impression == 3.9) etat.marge_impression = 1.9;
    avance(imprimante, etat);
    a_la_marge(imprimante, etat);
    largeur = 100;
  };
  while (!reste.isEmpty()) {
    // Little room left on the line: finish the first word there.
    if (largeur <= 10) {
      const int b = InStr(reste, QStringLiteral(" "));
      if (b > 0 && b <= 11) {
        const QString perdu = imprime_ligne(imprimante, etat, Left(reste, b - 1), false);
        if (!perdu.isEmpty()) {
          deborde(perdu, Mid(reste, b));
          continue;
        }
        avance(imprimante, etat);
        reste = Mid(reste, b + 1);
        largeur = 110;
        a_la_marge(imprimante, etat);
      }
    }
    if (Len(reste) > largeur) {
      bool court = true;
      int debut = largeur - 10;
      if (InStr(Mid(reste, qMax(debut, 1), qMax(largeur, 0)), QStringLiteral(" ")) == 0) {
        debut = largeur - 30;
        court = false;
      }
      if (debut < 1) debut = 1;
      const int longueur = Len(reste);
      bool coupe = false, deborde_ici = false;
      for (int i = debut; i <= longueur; ++i) {
        if (Mid(reste, i, 1) != QLatin1String(" ")) continue;
        const QString perdu = imprime_ligne(imprimante, etat, Left(reste, i), false);
        coupe = true;
        if (!perdu.isEmpty()) {
          deborde(perdu, Mid(reste, i + 1));
          deborde_ici = true;
          break;
        }
        reste = Mid(reste, i + 1);
        if (!blanc(reste)) {
          if (court && etat.marge_impression == 3.9) etat.marge_impression = 1.9;
          avance(imprimante, etat);
          break;
        }
        avance(imprimante, etat);
        a_la_marge(imprimante, etat);
      }
      if (deborde_ici) continue;
      if (!coupe) {
        // No blank to cut at: cut at the width, or go to the next line when none is left.
        if (largeur >= 1) {
          const QString ligne = gauche_entiere(reste, largeur);
          if (ligne.size() >= reste.size()) {
            // One character longer than the width by itself (a letter under tens of marks): the
            // whole rest, printed as a rest that fits, which the next piece follows.
            const bool reste_sur_la_ligne = passage_ligne == QLatin1String("N");
            const QString perdu = imprime_ligne(imprimante, etat, reste, reste_sur_la_ligne);
            if (!perdu.isEmpty()) {
              deborde(perdu, QString());
              continue;
            }
            if (!reste_sur_la_ligne) avance(imprimante, etat);
            reste.clear();
            continue;
          }
          const QString perdu = imprime_ligne(imprimante, etat, ligne, false);
          if (!perdu.isEmpty()) {
            deborde(perdu, reste.mid(ligne.size()));
            continue;
          }
          reste = reste.mid(ligne.size());
        } else {
          imprime_ligne(imprimante, etat, QString(), false);
        }
        if (!blanc(reste) && etat.marge_impression == 3.9) etat.marge_impression = 1.9;
        avance(imprimante, etat);
      }
    } else {
      const QString perdu = imprime_ligne(imprimante, etat, reste, passage_ligne == QLatin1String("N"));
      if (!perdu.isEmpty()) {
        deborde(perdu, QString());
        continue;
      }
      if (passage_ligne != QLatin1String("N")) avance(imprimante, etat);
      reste.clear();
    }
    if (!blanc(reste)) {
      a_la_marge(imprimante, etat);
      largeur = 100;
    }
  }
}

void imprime_paragraphes(const QString& texte, Printer& imprimante, EtatImpression& etat) {
  if (texte.isEmpty()) return;
  // Every line end closes a paragraph: CR LF, and a line end alone as another program writes it
  // (a lone CR or LF, a line or paragraph separator, VT, FF, NEL). What follows it is never lost.
  qsizetype debut = 0;
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (!endsLine(texte[i].unicode())) continue;
    const QString paragraphe = texte.mid(debut, i - debut);
    a_la_marge(imprimante, etat);
    imprime_texte(QStringLiteral("  ") + Trim(paragraphe), imprimante, etat, QStringLiteral("O"), 100);
    // The line feed of a pair belongs to no paragraph.
    if (texte[i] == QLatin1Char('\r') && i + 1 < n && texte[i + 1] == QLatin1Char('\n')) ++i;
    debut = i + 1;
  }
  const QString dernier = texte.mid(debut);
  if (!blanc(dernier)) {
    a_la_marge(imprimante, etat);
    imprime_texte(QStringLiteral("  ") + Trim(dernier), imprimante, etat, QStringLiteral("O"), 100);
  }
}

void imprime_acte(Printer& imprimante, EtatImpression& etat, EtatComposition& acte, const QString& typeacte) {
  const bool commentaire = typeacte == QLatin1String("Z");
  const QString O = QStringLiteral("O"), N = QStringLiteral("N");
  if (acte.ligne_notaire.isEmpty() && commentaire) return;

  place(imprimante, etat, 2.5);
  imprimante.setFontUnderline(true);
  if (!commentaire)
    imprime_texte(Trim(acte.entete_acte), imprimante, etat, acte.photo_impression.isEmpty() ? O : N, 110);
  imprimante.setFontUnderline(false);
  imprime_texte(acte.photo_impression, imprimante, etat, O, 110 - Len(acte.entete_acte));

  etat.ligne_impression = etat.ligne_impression + 0.1;
  place(imprimante, etat, 1.5);

  auto partie = [&](const QString& titre, const QString& nom, const QString& suite) {
    imprime_texte(titre, imprimante, etat, N, 110);
    imprimante.setFontBold(true);
    imprime_texte(nom, imprimante, etat, suite.isEmpty() ? O : N, 110 - Len(titre));
    imprimante.setFontBold(false);
    imprime_texte(suite, imprimante, etat, O, 110 - Len(titre + nom));
  };
  partie(acte.titre_premiere_partie, acte.nom_premiere_partie, acte.suite_premiere_partie);
  if (acte.coupure_page == QLatin1String("C1")) change_page(imprimante, etat);
  a_la_marge(imprimante, etat);
  partie(acte.titre_seconde_partie, acte.nom_seconde_partie, acte.suite_seconde_partie);
  if (acte.coupure_page == QLatin1String("C2")) change_page(imprimante, etat);

  // The witnesses in the order of their slots, those with nothing to print taking no place: the
  // first printed stands where the first witness's slot is placed, the second where the second's is.
  std::vector<const QString*> temoins;
  for (const QString& t : acte.lignes_temoins)
    if (!t.isEmpty()) temoins.push_back(&t);
  const QString rien;
  auto temoin = [&](size_t rang) -> const QString& { return rang < temoins.size() ? *temoins[rang] : rien; };
  if (typeacte == QLatin1String("D") || typeacte == QLatin1String("S")) {
    place(imprimante, etat, 1.5);
    imprime_texte(acte.ligne_parrains, imprimante, etat, N, 110);
    place_apres(imprimante, etat, 3.9);
    if (!temoin(0).isEmpty())
      imprime_texte(temoin(0), imprimante, etat, O, 90);
    else if (!acte.ligne_parrains.isEmpty())
      avance(imprimante, etat);  // no witness to end the heading's line: it ends by itself
  } else {
    a_la_marge(imprimante, etat);
    imprime_texte(acte.ligne_parrains, imprimante, etat, O, 110);
    a_la_marge(imprimante, etat);
    imprime_texte(acte.entete_temoins, imprimante, etat, O, 110);
    place(imprimante, etat, 1.9);
    imprime_texte(temoin(0), imprimante, etat, O, 100);
  }
  place(imprimante, etat, 1.9);
  imprime_texte(temoin(1), imprimante, etat, O, 100);
  for (size_t i = 2; i < temoins.size(); ++i) {
    a_la_marge(imprimante, etat);
    imprime_texte(temoin(i), imprimante, etat, O, 100);
  }
  for (const QString& groupe : acte.groupe_mention) {
    a_la_marge(imprimante, etat);
    imprime_texte(groupe, imprimante, etat, O, 100);
  }
  a_la_marge(imprimante, etat);
  etat.marge_impression = 1.5;
  imprime_texte(acte.ligne_notes, imprimante, etat, O, 110);
  a_la_marge(imprimante, etat);
  imprime_texte(acte.ligne_commentaires, imprimante, etat, O, 110);
  a_la_marge(imprimante, etat);
  if (!commentaire) {
    imprime_paragraphes(acte.ligne_notaire, imprimante, etat);
  } else if (!acte.ligne_notaire.isEmpty()) {
    acte.ligne_notaire = QStringLiteral("==== ") + acte.ligne_notaire + QStringLiteral(" ====");
    imprimante.setFontSize(12);
    imprimante.setFontBold(true);
    imprime_paragraphes(acte.ligne_notaire, imprimante, etat);
    imprimante.setFontBold(false);
    imprimante.setFontSize(10);
  }
  a_la_marge(imprimante, etat);
  imprime_texte(QStringLiteral(" "), imprimante, etat, O, 110);
}

}  // namespace libelle
