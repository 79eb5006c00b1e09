#pragma once
// What the parts of the composer share: the line break of the act text and a few tests and words.
#include <QString>
#include <initializer_list>

#include "demarrage/dates.h"
#include "plateforme/texte/vb.h"

namespace libelle::composition {

inline const QString crlf = QStringLiteral("\r\n");

// The first character of `s` is one of `lettres` (an empty text begins with none).
inline bool commence_par(const QString& s, const char* lettres) {
  return !s.isEmpty() && QString::fromLatin1(lettres).contains(s.at(0));
}

inline QString jour_republicain(const dates::JourRepublicain& r, bool jour_nu) {
  return (jour_nu ? vb::Trim(r.jrep) : r.jrep) + QStringLiteral(" ") + r.Mrep + QStringLiteral(" An ") + r.Arep +
         QStringLiteral(" (") + r.gregorien_en_lettres() + QStringLiteral(")");
}

inline bool parmi(const QString& v, std::initializer_list<const char*> l) {
  for (const char* x : l)
    if (v == QString::fromUtf8(x)) return true;
  return false;
}

}  // namespace libelle::composition
