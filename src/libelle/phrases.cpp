/*
 * Turns raw record fields into French wording by plain string tests and fixed-position cuts. No
 * function keeps state or needs another called first; only the photo label leans on a file-local
 * helper, which shortens file names. The wording made for hours and places begins with a blank, so
 * that it can follow a sentence directly.
 */
#include "libelle/phrases.h"

#include <QStringList>

#include "plateforme/texte/vb.h"

namespace libelle {

using namespace vb;

QString compose_heure(const QString& heure) {
  if (heure.isEmpty()) return QString();
  const double v = Val(heure);
  // 24 and 13 are tested before the general case above 12: there 24 would read "12 heures du soir"
  // and 13 would take the plural. 14 gives 14 - 12, " à 2 heures du soir".
  if (v == 24) return QStringLiteral(" à minuit");
  if (v == 12) return QStringLiteral(" à midi");
  if (v == 13) return QStringLiteral(" à 1 heure du soir");
  if (v > 12) return QStringLiteral(" à ") + CStr(v - 12) + QStringLiteral(" heures du soir");
  if (v == 1) return QStringLiteral(" à 1 heure du matin");
  return QStringLiteral(" à ") + CStr(v) + QStringLiteral(" heures du matin");
}

QString article_lieu(const QString& libelle, const QString& genre, const QString& inchange) {
  const bool locatif = genre == QLatin1String("D") || genre == QLatin1String("S") || genre == QLatin1String("N");
  const QString l = LCase(libelle);
  if (Len(libelle) < 3) {
    if (l == QLatin1String("la")) return locatif ? QStringLiteral(" en la") : QStringLiteral(" de la");
    return inchange;
  }
  // The article is matched in the lower-case copy but cut from the original, which keeps its
  // capitals: "Le Mans" gives " au Mans" or " du Mans".
  if (l.startsWith(QLatin1String("le ")))
    return (locatif ? QStringLiteral(" au ") : QStringLiteral(" du ")) + Mid(libelle, 4);
  if (l.startsWith(QLatin1String("les ")))
    return (locatif ? QStringLiteral(" aux ") : QStringLiteral(" des ")) + Mid(libelle, 5);
  if (l.startsWith(QLatin1String("la "))) return (locatif ? QStringLiteral(" à ") : QStringLiteral(" de ")) + libelle;
  if (l.startsWith(QLatin1String("chez-")) || l.startsWith(QLatin1String("chez ")))
    return (locatif ? QStringLiteral(" ") : QStringLiteral(" de ")) + libelle;
  return (locatif ? QStringLiteral(" à ") : QStringLiteral(" de ")) + libelle;
}

QString paroisse_ou_commune(const QString& date) {
  // Day first, as the registers write it. A text that holds no date reads as "commune".
  const QString t = Trim(date);
  const QString j = Mid(t, 1, 2), m = Mid(t, 4, 2), a = Mid(t, 7, 4);
  if (!IsNumeric(j) || !IsNumeric(m) || !IsNumeric(a)) return QStringLiteral("commune");
  const int jour = static_cast<int>(Val(j)), mois = static_cast<int>(Val(m)), an = static_cast<int>(Val(a));
  const bool avant = an < 1792 || (an == 1792 && (mois < 9 || (mois == 9 && jour < 22)));
  return avant ? QStringLiteral("paroisse") : QStringLiteral("commune");
}

namespace {
QString numero_photo(const QString& item) {
  // Takes the five characters before a four-character extension: IMG_01234.jpg has 13, so the cut
  // starts at 5 and gives 01234. The minimum of 9 keeps the start at 1 or more.
  if (InStr(LCase(item), QStringLiteral(".jpg")) > 0 && Len(item) >= 9) return Mid(item, Len(item) - 8, 5);
  return item;
}
}  // namespace

QString libelle_photos(const QString& photo) {
  if (!photo.contains(QLatin1Char(','))) return Space(15) + QStringLiteral("Photo N° : ") + numero_photo(photo);
  QString texte;
  const QStringList items = photo.split(QLatin1Char(','));
  for (int i = 0; i < items.size(); ++i) {
    const QString item = Trim(items[i]);
    if (item.isEmpty()) continue;
    if (i == 0)
      texte = Space(15) + QStringLiteral("Photos N° : ") + numero_photo(item);
    else
      texte += QStringLiteral(", ") + numero_photo(item);
  }
  return texte;
}

// Positions 3 and 6 are skipped unread, so day and month must fill two characters each.
QString code_calendrier(const QString& date) { return Mid(date, 1, 2) + Mid(date, 4, 2) + Mid(date, 7, 4); }

}  // namespace libelle
