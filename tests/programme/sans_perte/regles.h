#pragma once
// The rules of the passes that rewrite values, each a function of the value (or the row) before, written here
// from what each pass is to do, never by calling the program: a scope holds the program to them.
#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "programme/sans_perte/etat.h"

namespace sans_perte {

// Blanks (spaces only) taken from both ends.
QString sans_blancs(const QString& v);

// A surname holding "...(": what comes before the marker and its first point in capitals, the rest in lower
// case; any other surname unchanged.
QString nom_recasse(const QString& nom);

// An age typed as a count and a unit letter ("5h", "3 m.", "10 jours") written out ("5 heures", "3 mois",
// "10 jours"): for h, then m, then j, where the letter occurs the text before it, trimmed, is the count and the
// letter with all that follows becomes the unit word.
QString age_ecrit(const QString& age);

// A text as the removal of quotes leaves it: ";" a comma, a line break a blank, no double quote; in a surname
// the capitals É and È an E.
QString sans_guillemets(QString v, bool nom = false);

// A person's three first names (kNul: Null) and qualité as "Moulinettes diverses" leaves them, before the
// quotes go: the title rules on the first name (a prefix taken away, or a whole-field title shifting the first
// names, the title written to the qualité), then each first name written out (capitals after blanks and
// hyphens, " et " and " ou " in lower case; a Null first name "..."), then an abbreviated qualité written out.
struct Prenoms {
  std::array<QString, 3> prenoms;
  QString qualite;
};
Prenoms prenoms_nets(std::array<QString, 3> prenoms, QString qualite = kNul);

// A person's comment as "Moulinettes diverses" leaves it before the wording by date: its titles written out,
// then a first comma taken away, trimmed.
QString commentaire_net(const QString& comment);

// "paroisse" made "commune" after `apres` and "commune" made "paroisse" before `avant` (each first occurrence,
// without regard to case), by the date the text speaks of; no valid date: unchanged.
QString paroisse_commune(const QString& texte, const QDate& date, const QDate& apres, const QDate& avant);

// A date written day/month/year; invalid otherwise.
QDate date_de(const QString& v);

// A republican date ("11/NI/AN08") as the calendar table of the base gives it in Gregorian; any other value
// unchanged.
QString date_gregorienne(const QString& v, const Base& base);

// The split of compound first names: a first name holding a blank, trimmed, keeps its first word and gives the
// rest to the next one where that was empty; from the first to the second, then from the second to the third.
std::array<QString, 3> prenoms_dedoubles(std::array<QString, 3> prenoms);

// Every occurrence of `ancien` replaced by `nouveau` (letter case counts), the first one again and again until
// none is left (what a replacement brings together across its seams included).
QString remplace_partout(QString v, const QString& ancien, const QString& nouveau);

}  // namespace sans_perte
