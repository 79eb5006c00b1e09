/*
 * Turns the text typed for a record's date into a state, a message and a normalised date, leaving
 * any display to the caller. A final slash is dealt with first, then only eight-character input
 * goes further, as a Gregorian date or as a republican one looked up in the database. Both are
 * then checked against the record type, where a mismatch asks for confirmation in the first case
 * and refuses in the second.
 */
#include "saisie/date_acte.h"

#include <QDate>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace saisie {

namespace {

// A Gregorian date against its type: the user may go on.
QString question(domaine::AccordTypeDate accord) {
  switch (accord) {
    case domaine::AccordTypeDate::sepulture_apres:
      return QStringLiteral(
          "A cette date il n'existe plus logiquement de sépultures, il faudrait saisir cet acte en Décès!!! Voulez "
          "vous continuer quand même!!");
    case domaine::AccordTypeDate::bapteme_apres:
      return QStringLiteral(
          "A cette date il n'existe plus logiquement de Baptêmes, il faudrait saisir cet acte en naissance!!! "
          "Voulez vous continuer quand même!!");
    case domaine::AccordTypeDate::deces_avant:
      return QStringLiteral(
          "A cette date il n'existe pas logiquement de décès, il faudrait saisir cet acte en Sépulture!!!. Voulez "
          "vous continuer quand même!!");
    case domaine::AccordTypeDate::naissance_avant:
      return QStringLiteral(
          "A cette date il n'existe pas logiquement de naissances, il faudrait saisir cet acte en Baptême!!! "
          "Voulez "
          "vous continuer quand même!!");
    case domaine::AccordTypeDate::conforme:
      break;
  }
  // Empty means no objection, and lit_date_acte reads it as acceptance. An enumerator added
  // without a case would also end here and be accepted.
  return QString();
}

// A republican date against its type: refused.
QString refus(domaine::AccordTypeDate accord) {
  switch (accord) {
    case domaine::AccordTypeDate::sepulture_apres:
      return QStringLiteral("A cette date il n'existe plus de sépultures, il faut saisir cet acte en Décès!!!");
    case domaine::AccordTypeDate::bapteme_apres:
      return QStringLiteral("A cette date il n'existe plus de Baptêmes, il faut saisir cet acte en naissance!!!");
    case domaine::AccordTypeDate::deces_avant:
      return QStringLiteral("A cette date il n'existe pas de décès, il faut saisir cet acte en Sépulture!!!");
    case domaine::AccordTypeDate::naissance_avant:
      return QStringLiteral("A cette date il n'existe pas de naissances, il faut saisir cet acte en Baptême!!!");
    case domaine::AccordTypeDate::conforme:
      break;
  }
  return QString();
}

}  // namespace

DateActeTapee lit_date_acte(const SourcesSaisie& s, const QString& frappe, const QString& type) {
  using Etat = DateActeTapee::Etat;
  DateActeTapee r;
  // Tests the untrimmed text: "12/" gives back "12", while a lone "/" is too short and falls
  // through.
  if (Len(frappe) > 1 && Right(frappe, 1) == QLatin1String("/")) {
    r.etat = Etat::barre_finale;
    r.message = s.mess_format_date;
    r.date = Left(frappe, Len(frappe) - 1);
    return r;
  }
  const QString t = Trim(frappe);
  // Any other length returns the default state with no message.
  if (Len(t) != 8) return r;
  // Positions count from 1. In "12031790" characters 3 to 6 are "0317", all digits, so it is
  // Gregorian; anything else there means republican.
  if (AllDigits(Mid(t, 3, 4))) {
    // A stray letter elsewhere yields a null QDate, rejected just like 31 February.
    const QDate d = AllDigits(t) ? QDate(Mid(t, 5, 4).toInt(), Mid(t, 3, 2).toInt(), Mid(t, 1, 2).toInt()) : QDate();
    if (!d.isValid()) {
      r.etat = Etat::invalide;
      r.message = s.mess_date_invalide;
      return r;
    }
    r.date = Mid(t, 1, 2) + QStringLiteral("/") + Mid(t, 3, 2) + QStringLiteral("/") + Mid(t, 5, 4);
    r.annee = Mid(t, 5, 4);
    r.message = question(domaine::accord_type_date(type, d));
    r.etat = r.message.isEmpty() ? Etat::acceptee : Etat::a_confirmer;
    return r;
  }
  // Set before the lookup, so it holds even when the date is not found.
  r.republicaine = true;
  const auto jour = dates::gregorien_de(s.base.get(), t);
  if (!jour) {
    r.etat = Etat::calendrier_inconnu;
    r.message = s.mess_date_calendrier;
    return r;
  }
  r.date = r.gregorienne = jour->datgreg;
  // Relies on datgreg being dd/mm/yyyy: "22/09/1792" gives "1792".
  r.annee = Mid(r.date, 7, 4);
  r.message = refus(domaine::accord_type_date(type, dates::lit_date(r.date)));
  r.etat = r.message.isEmpty() ? Etat::acceptee : Etat::refusee;
  return r;
}

}  // namespace saisie
