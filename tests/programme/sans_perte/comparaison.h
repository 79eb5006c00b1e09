#pragma once
// What a gesture changed in the files, and the acts whose content no file holds any more.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "programme/sans_perte/etat.h"
#include "programme/sans_perte/vue_saisie.h"

namespace sans_perte {

// The columns that the key decides (key, commune, number, the persons' references) or that follow from the
// others (the mark, the weight, the composed text): an act moved under another key keeps its content.
bool colonne_de_clef(const QString& c);

// An act's content: its row and its persons' rows, without the columns its key decides.
QString contenu(const Base& b, const QString& clef, bool lu = false);

// A change of a row that was there: gone, or some of its columns given another value (emptied or
// overwritten); in the other tables, a row added too, and a person added under an act kept under its key.
struct Changement {
  QString base;
  bool personne = false;
  QString clef;  // the act's key, or the person's reference, or the row's key in its table
  QString acte;  // the act it belongs to (none: a row of another table)
  bool retire = false;
  std::map<QString, std::pair<QString, QString>> colonnes;  // changed: before, after
  QString table = {};  // another table than the acts' and the persons' (lower-case)
  // A row added to that table, or a person added under a kept act (the other acts and persons added are judged
  // apart).
  bool ajoute = false;
  Ligne ligne = {};  // that table's row as it was (as added, for a row added)
  QString dit(const std::set<QString>& hors = {}) const {
    QString t = base + QStringLiteral(": ") +
                (!table.isEmpty() ? table + QStringLiteral(" row ")
                 : personne       ? QStringLiteral("person ")
                                  : QStringLiteral("act ")) +
                clef;
    if (retire) return t + QStringLiteral(" removed");
    if (ajoute) return t + QStringLiteral(" added");
    QStringList c;
    for (const auto& [nom, v] : colonnes)
      if (hors.empty() || hors.count(nom))
        c << nom + QStringLiteral(" '") + v.first.left(30) + QStringLiteral("' -> '") + v.second.left(30) +
                 QLatin1Char('\'');
    return t + QLatin1Char(' ') + c.join(QStringLiteral(", "));
  }
};

std::vector<Changement> changements(const Etat& avant, const Etat& apres);

struct Perte {
  QString base, clef, commune;
  QString dit() const { return base + QStringLiteral(": ") + clef; }
};

// The acts and persons that the gesture took from the mother base's files waiting in import (there before it,
// gone after): each in the local base as its record gives it, every column (a whole number by its value, Null and
// empty alike).
QStringList importes_differents(const Etat& avant, const Etat& apres);

// How the file `base` after the gesture differs from the file `source` before it, row by row: its acts, its
// persons, its working tables and each other table (but the counts that follow the persons). `ouverte`: the base
// was opened by the program since, which completes it (the sex of a person who had none, the first names reloaded
// when one had no sex, the settings rows it lacked and its version, the act types' categories).
QStringList copie_differente(const Etat& avant, const QString& source, const Etat& apres, const QString& base,
                             bool ouverte = false);

// The acts of `avant` whose content no file holds any more: gone from their base, held by no file under any key
// (an act moved elsewhere whole is kept), and by no file under its key in a version the gesture brought that
// keeps all it had (the entry window's act stored with its composed dates, a version sent with a base). The acts
// waiting in import, as import_garde says.
// `remplace`: whether the gesture puts another version in place of the act of that base and key (an import,
// a replacement, a restore): the version it had is then lost too when no file holds it any more.
// `deplace`: the key a scope's rule moves the act to (renumbered, retyped), or none: the act is kept while a file
// holds that key with all it had (what it holds beside is the rule's to judge).
std::vector<Perte> perdus(const Etat& avant, const Etat& apres,
                          const std::function<bool(const QString& base, const QString& clef)>& remplace = {},
                          const std::function<QString(const QString& base, const QString& clef)>& deplace = {});

// The row a row of an act moved arrives as (an act's, or a person's): its source's, but where the move's rule
// writes a column (the mark emptied by the move of marked acts). None: the source's as it is.
using Arrivee = std::function<Ligne(Ligne source, bool personne)>;

// The acts that a base `juge` names (with the rule of what arrives there) holds after the gesture, added or changed,
// that are not their source value for value: the act of the same key in another file before (or, to or from a
// mutual-help base, which numbers the acts it takes anew, one of the same type and year), each of its columns (but
// those the new key decides) and each of its persons with each of theirs, no person more; a Null and an empty text
// alike. Where several acts may be its source, one of them is enough.
QStringList arrives_partiels(const Etat& avant, const Etat& apres,
                             const std::function<std::optional<Arrivee>(const QString&)>& juge);

// How the acts of the local base after the gesture differ from the act the entry window showed when the program
// wrote it (see vue_saisie.h): stored whole, every column and every person; else each person the gesture wrote
// there. Empty when they are the same or it is not there.
QStringList range_different(const Montree& m, const Etat& avant, const Etat& apres);

}  // namespace sans_perte
