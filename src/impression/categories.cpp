/*
 * Turns the category text picked for a print into selections of acts: the text gives a Categorie,
 * which gives type letters, comment codes or a bound SQL condition. The three letter lists feed
 * both those selections and the est_ tests, so a letter added to one changes them together.
 */
#include "impression/categories.h"

#include "plateforme/texte/vb.h"

namespace impression {

namespace {
const QStringList unions = {"M", "P", "C", "A", "V", "R", "F", "T"};
const QStringList naissances = {"B", "N"};
const QStringList deces = {"D", "S"};
}  // namespace

Categorie categorie(const QString& texte) {
  if (texte == kUnions) return Categorie::Unions;
  if (texte == kBaptemes) return Categorie::Baptemes;
  if (texte == kSepultures) return Categorie::Sepultures;
  if (texte == kBaptemesSepultures) return Categorie::BaptemesSepultures;
  return Categorie::Toutes;
}

QStringList types_actes(Categorie c) {
  switch (c) {
    case Categorie::Unions:
      return unions;
    case Categorie::Baptemes:
      return naissances;
    case Categorie::Sepultures:
      return deces;
    case Categorie::BaptemesSepultures:
      return naissances + deces;
    case Categorie::Toutes:
      break;
  }
  return unions + naissances + deces;
}

QStringList codes_commentaire(Categorie c) {
  switch (c) {
    case Categorie::Unions:
      return {"UN"};
    case Categorie::Baptemes:
      return {"BN"};
    case Categorie::Sepultures:
      return {"DS"};
    case Categorie::BaptemesSepultures:
      return {"DS", "BN"};
    case Categorie::Toutes:
      break;
  }
  return {"DS", "BN", "UN"};
}

bool commentaire_retenu(const QString& notaire, Categorie c) {
  // The code may stand anywhere in `notaire`, and one is enough: "xxDSxx" is kept for Sepultures,
  // BaptemesSepultures and Toutes.
  for (const QString& code : codes_commentaire(c))
    if (notaire.contains(code, Qt::CaseSensitive)) return true;
  return false;
}

bool est_union(const QString& type) { return unions.contains(type); }
bool est_naissance(const QString& type) { return naissances.contains(type); }
bool est_deces(const QString& type) { return deces.contains(type); }

QString condition_types(Categorie c, bool avec_commentaires, Params& p, const QString& colonne) {
  QStringList types = types_actes(c);
  if (avec_commentaires) types << QStringLiteral("Z");
  QStringList termes;
  for (const QString& t : types) {
    termes << colonne + QStringLiteral(" = ?");
    // Each letter is pushed as its placeholder is written, so values already in `p` must belong to
    // placeholders earlier in the statement. Baptemes with comments writes three terms and appends
    // B, N, Z.
    p.push_back(Value(t));
  }
  return QStringLiteral("(") + termes.join(QStringLiteral(" Or ")) + QStringLiteral(")");
}

// "12/05/1785" gives "1785", then 1785; a text under seven characters leaves an empty piece, which
// Val reads as 0.
int annee_de(const QString& date) { return static_cast<int>(vb::Val(vb::Mid(vb::Trim(date), 7, 4))); }

}  // namespace impression
