/*
 * Classifies act types, writes and reads the parts of act keys, and checks an act's type against
 * the calendar change. Nothing here opens a base or keeps changing state: results depend on the
 * arguments or the key alone. For the date check, accord_type_date gives a verdict and
 * type_attendu turns it into the type letter to use instead.
 */
#include "demarrage/domaine.h"

#include <QStringList>

#include "plateforme/texte/vb.h"

namespace domaine {

// Codes match exactly, in capitals and without trimming; Fmenu::maj_categories_typacte leaves a
// row's category alone when the result is empty.
QString famille_type_acte(const QString& code) {
  if (code == QLatin1String("B") || code == QLatin1String("N")) return famille_bn;
  if (code == QLatin1String("D") || code == QLatin1String("S")) return famille_ds;
  static const QStringList unions{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("F"),
                                  QStringLiteral("V"), QStringLiteral("R"), QStringLiteral("T"), QStringLiteral("P")};
  if (unions.contains(code)) return famille_un;
  if (code == QLatin1String("Z")) return famille_au;
  return QString();
}

// The added blank fills six characters, so the type letter falls at index 6; "19001 " comes back
// unchanged.
QString CleActe::commune_ecrite(const QString& commune) {
  const QString code = vb::Trim(commune);
  return code.size() == 5 ? code + QLatin1Char(' ') : commune;
}

QString CleActe::numero_ecrit(const QString& numero) {
  switch (vb::Trim(numero).size()) {
    case 1:
      return QStringLiteral("000") + numero;
    case 2:
      return QStringLiteral("00") + numero;
    case 3:
      return QLatin1Char('0') + numero;
    default:
      return numero;
  }
}

QString CleActe::commune() const { return vb::Trim(clef.left(6)); }

// Six characters of commune, one of type and four of year put the number at index 11: "87085
// N18000012" gives 12.
qint64 CleActe::numero() const { return static_cast<qint64>(vb::Val(clef.mid(longueur_prefixe, 4))); }

bool est_pseudo_commune(const QString& code) {
  return code == QLatin1String("19000") || code == QLatin1String("23000") || code == QLatin1String("87000");
}

QDate bascule_calendrier() { return QDate(1792, 9, 22); }

bool avant_bascule(const QDate& date) { return date < bascule_calendrier(); }

AccordTypeDate accord_type_date(const QString& type, const QDate& date) {
  // Tested first because an invalid QDate sorts before valid ones, and would make "D" or "N" look
  // too early.
  if (!date.isValid()) return AccordTypeDate::conforme;
  const bool avant = avant_bascule(date);
  if (type == QLatin1String("S") && !avant) return AccordTypeDate::sepulture_apres;
  if (type == QLatin1String("B") && !avant) return AccordTypeDate::bapteme_apres;
  if (type == QLatin1String("D") && avant) return AccordTypeDate::deces_avant;
  if (type == QLatin1String("N") && avant) return AccordTypeDate::naissance_avant;
  return AccordTypeDate::conforme;
}

QString type_attendu(AccordTypeDate accord) {
  switch (accord) {
    case AccordTypeDate::sepulture_apres:
      return QStringLiteral("D");
    case AccordTypeDate::bapteme_apres:
      return QStringLiteral("N");
    case AccordTypeDate::deces_avant:
      return QStringLiteral("S");
    case AccordTypeDate::naissance_avant:
      return QStringLiteral("B");
    case AccordTypeDate::conforme:
      break;
  }
  return QString();
}

}  // namespace domaine
