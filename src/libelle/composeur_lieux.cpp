// The place phrases of the act text.
#include "libelle/composeur.h"

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "libelle/composeur_commun.h"
#include "libelle/phrases.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

namespace libelle {

using namespace vb;
using namespace composition;

// ---------------------------------------------------------------------------------------------
// Places.

void ComposeurLibelle::memorise_lieu_cite(qint64 code) {
  // Zero marks a free slot, so the code goes into the first one. When the slots are full the place
  // is not recorded, and later mentions are then written as if it were new.
  for (int& s : etat_.lieux_cites)
    if (s == 0) {
      s = static_cast<int>(code);
      return;
    }
}

// Works like memorise_lieu_cite, with the empty text as the free-slot mark: an empty commune code
// takes up no slot.
void ComposeurLibelle::memorise_libelle_cite(const QString& code_commune) {
  for (QString& s : etat_.communes_citees)
    if (s.isEmpty()) {
      s = code_commune;
      return;
    }
}

// Builds the phrase in three steps: the place with its preposition (P), the word paroisse or
// commune (W), then the commune with its own preposition (A and M). The last branch chain decides
// which of them are kept. The result replaces etat().phrase_lieu, so a caller has to copy it
// before asking for another place.
void ComposeurLibelle::construction_phrase_lieu(qint64 code, const QString& libre, const QString& genre) {
  EtatComposition& e = etat_;
  // The free text carries its own leading space, and blank text becomes empty, which lets callers
  // test isEmpty() to know that nothing can be said.
  const QString texte_libre = Trim(libre).isEmpty() ? QString() : QStringLiteral(" ") + libre;
  if (code == 0) {
    e.phrase_lieu = texte_libre;
    return;
  }
  const Lieu lieu = cherche_lieu(code);
  if (!lieu.trouve) {
    e.phrase_lieu = texte_libre;
    return;
  }
  const QString& K = lieu.codecom;
  e.phrase_lieu_en_cours = lieu.libelle;
  const QString L = Trim(lieu.libelle);
  const QString P = article_lieu(L, genre, e.phrase_lieu_en_cours);
  e.phrase_lieu_en_cours = P;

  // Looked up before this place is recorded below, so its first mention still gets its commune.
  bool lieu_cite = false;
  for (int s : e.lieux_cites)
    if (s == code) lieu_cite = true;

  QString W;
  if (genre == QLatin1String("D") || genre == QLatin1String("O")) {
    W = paroisse_ou_commune(e.date_acte_courante);
  } else if (genre == QLatin1String("N") || genre == QLatin1String("S")) {
    // A birth or death long before the act may call for another word than the act's date does, so
    // the event's own date decides when it is valid. mots_date has to run first, since it fills
    // these two dates.
    const QString& reference = genre == QLatin1String("N") ? e.date_naissance_courante : e.date_deces_courante;
    W = paroisse_ou_commune(dates::date_valide(reference) ? reference : e.date_acte_courante);
  }
  const QString l = LCase(L);
  if (l == QLatin1String("la ville") || l == QLatin1String("au chef lieu") || l == QLatin1String("le bourg")) W.clear();

  bool commune_citee = false;
  for (const QString& s : e.communes_citees)
    if (s == K) commune_citee = true;

  const Commune commune = cherche_commune(K);
  QString A, M;
  if (commune.trouve) {
    const QString N = commune.libelle;
    const QString U = UCase(N);
    // The label is split so that the article merges with the preposition: "Le Mans" gives "du "
    // and "Mans", "Les Ormes" gives "des " and "Ormes". The vowel test is on capitals as stored.
    if (commence_par(N, "AEIOUYH")) {
      A = QStringLiteral("d'");
      M = N;
    } else if (U.startsWith(QLatin1String("LES "))) {
      A = QStringLiteral("des ");
      M = Mid(N, 5);
    } else if (U.startsWith(QLatin1String("LE "))) {
      A = QStringLiteral("du ");
      M = Mid(N, 4);
    } else if (U.startsWith(QLatin1String("LA PAROISSE "))) {
      M = N;
    } else {
      A = QStringLiteral("de ");
      M = N;
    }
    // The département is added once per commune, and just when the first two characters of the
    // codes differ. With an empty commune_ they differ for any non-empty code.
    if (Left(K, 2) != Left(commune_, 2) && !commune_citee) {
      QString D = commune.codedep;
      if (Left(commune_, 2) == QLatin1String("23")) {
        D = cherche_departement(Left(K, 2)).value_or(QString());
      }
      if (!D.isEmpty()) M += QStringLiteral(" (") + D + QStringLiteral(")");
    }
  }

  const bool en_la = P == QLatin1String(" en la") || P == QLatin1String(" de la");
  const bool lieu_commune =
      l == QLatin1String("la ville") || l == QLatin1String("le bourg") || l == QLatin1String("le chef-lieu");
  QString r;
  // A place in the composer's own commune does not name it: " en la" with "paroisse" becomes " en
  // la présente paroisse".
  if (Trim(K) == Trim(commune_)) {
    if (P == QLatin1String(" en la"))
      r = S(" en la présente ") + W;
    else if (P == QLatin1String(" de la"))
      r = S(" de la présente ") + W;
    else if (l == QLatin1String("la ville"))
      r = S(" en la présente ville");
    else if (l == QLatin1String("le bourg"))
      r = S(" au présent bourg");
    else
      r = P;
  } else if (!commune.trouve) {
    r = P;  // a commune missing from its table is left out
  } else if (en_la) {
    // P stops at the article here, so the noun and the commune must follow even if the place was
    // cited before: " en la paroisse du Mans". That is why this test precedes lieu_cite.
    r = P + QStringLiteral(" ") + W + QStringLiteral(" ") + A + M;
  } else if (lieu_commune) {
    r = P + QStringLiteral(" ") + A + M;
  } else if (lieu_cite) {
    r = P;
  } else {
    r = P + QStringLiteral(", ") + W + QStringLiteral(" ") + A + M;
  }
  // Reached by places found in the table alone; the early returns above record nothing.
  memorise_lieu_cite(code);
  memorise_libelle_cite(K);
  e.phrase_lieu = r;
}

QString ComposeurLibelle::construction_libelle_lieu(const QString& lieu, const QString& commune,
                                                    const QString& departement, const QString& date_acte,
                                                    const QString& code_commune) {
  const QString& courante = commune_;
  const QString l = LCase(lieu);
  QString partie_lieu;
  if (l.startsWith(QLatin1String("le ")))
    partie_lieu = QStringLiteral("au ") + Mid(lieu, 4);
  else if (l.startsWith(QLatin1String("les ")))
    partie_lieu = QStringLiteral("aux ") + Mid(lieu, 5);
  else
    partie_lieu = S("à ") + lieu;
  // The preposition's "d" is already at the end of `mot`, so these pieces begin after it: "Le
  // Moulin" in "Les Ormes" gives "au Moulin" + ", commune d" + "es Ormes".
  const QString n = LCase(commune);
  QString partie_commune;
  if (n.startsWith(QLatin1String("le ")))
    partie_commune = QStringLiteral("u ") + Mid(commune, 4);
  else if (n.startsWith(QLatin1String("les ")))
    partie_commune = QStringLiteral("es ") + Mid(commune, 5);
  else if (commence_par(LCase(Trim(commune)), "aeiouyh"))
    partie_commune = QStringLiteral("'") + commune;
  else
    partie_commune = QStringLiteral("e ") + commune;
  const QString mot = paroisse_ou_commune(date_acte) == QLatin1String("paroisse") ? QStringLiteral(", paroisse d")
                                                                                  : QStringLiteral(", commune d");
  // The commune is dropped when its code is the composer's, while the département is judged
  // separately, against the first two characters of that code. The lists of cited places are
  // neither read nor changed.
  QString phrase = code_commune != courante ? partie_lieu + mot + partie_commune : partie_lieu;
  if (Left(courante, 2) != departement) phrase += QStringLiteral(" (") + departement + QStringLiteral(")");
  return phrase;
}

void ComposeurLibelle::construction_libelle_lieu(const QString& lieu, const QString& commune,
                                                 const QString& departement, const QString& date_acte,
                                                 const QString& code_commune, TextBox& cible) {
  cible.setText(construction_libelle_lieu(lieu, commune, departement, date_acte, code_commune));
}

}  // namespace libelle
