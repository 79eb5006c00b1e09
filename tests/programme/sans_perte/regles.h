#pragma once
// The rules of the passes that rewrite values, each a function of the value (or the row) before, written here
// from what each pass is to do, never by calling the program: a scope holds the program to them.
#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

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

// A date written day/month/year in words, as the entry window writes an act's: its day of the week, its day on two
// digits, its month, its year ("Vendredi 12 Mai 1780"); empty when it is no valid date.
QString date_en_mots(const QString& date);

// The renumbering of acts: within each type (in the order of the table of types), the acts in key order take the
// numbers 1, 2 and so on, from 1 again at each act whose date's year differs from the act before; the key keeps
// its first 11 characters. Each act whose key changes, by its key before, with its new key.
std::map<QString, QString> renumerotes(const Base& b);

// A person's field as the removal of trailing commas leaves it: not Null, its text trimmed of blanks not empty and
// ending with a comma, it becomes that text without its last character; any other value unchanged.
QString sans_virgule_finale(const QString& v);

// The weight of an act, as the export writes it: one blank, then the number of its persons of roles 1 to 11 or 32
// to 47, plus half its witnesses (roles 12 to 31) rounded down, plus one when its notes and comment and the comments
// of those persons and witnesses hold together more than 50 characters.
QString poids(const Ligne& acte, const std::vector<Ligne>& personnes);

}  // namespace sans_perte
