#pragma once
// What each gesture may change: the bases, the acts or persons, the columns, the other tables, and whether rows
// may go; it may add rows to the bases its scopes name. Anything else it changes is a fault, a value emptied or
// overwritten alike. A gesture not declared changes nothing. The scope of each handler is in
// portees_des_gestionnaires.cpp.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "plateforme/ihm/forms.h"
#include "programme/sans_perte/comparaison.h"

namespace sans_perte {

// The acts (their rows and their persons') and the persons (their rows only) a gesture may change.
struct Selection {
  bool toutes = false;
  std::set<QString> actes;      // their rows and their persons'
  std::set<QString> rangs;      // the acts' rows only
  std::set<QString> personnes;  // these persons' rows only
  bool tient(const Changement& c) const {
    return toutes || actes.count(c.acte) || (c.personne ? personnes.count(c.clef) : rangs.count(c.clef));
  }
};

// What the gesture starts from: the program as it is, the files as they are.
struct Depart {
  Application& app;
  const Etat& etat;
};

// Whether a value may become another in a column.
using Valeur = std::function<bool(const QString& colonne, const QString& avant, const QString& apres)>;

// The row a handler's rule makes of a row before (an act's, or a person's), with the file before at hand (the
// person's act, the file's tables): each column it may write, to the value the rule gives it.
using Regle = std::function<Ligne(const Ligne& avant, bool personne, const Base& base)>;

// What a gesture may write in one of the file's other tables: rows added, rows gone, the columns it may rewrite
// ("*": any), and which rows (as they stood before, or as added; none: any).
struct EcritTable {
  bool ajoute = false;
  bool retire = false;
  std::set<QString> colonnes = {};
  std::function<std::function<bool(const Ligne&)>(const Depart&)> lignes = {};
};

// Any row, any column, added or gone: a file copied whole.
inline EcritTable tout() { return {true, true, {QStringLiteral("*")}, {}}; }

struct Portee {
  QString base;  // its file ("bdd/releves.mdb", "bdd/releves.mdb#travail"); "bdd-gen/*" those of a folder, "*" any
  std::function<Selection(const Depart&)> clefs;        // which acts; none: every one
  std::set<QString> colonnes;                           // which columns; none: every one
  bool retire = false;                                  // rows may go
  bool travail = false;                                 // also the acts of the working tables after the gesture
  Valeur valeur = {};                                   // the values it may give; none: any
  std::function<Valeur(Application&)> valeur_vue = {};  // the same, read from the window before the gesture
  bool remplace = false;  // puts other versions in place of the acts: the versions they had are lost
  std::function<QString(const Depart&)> base_vue = {};  // the file, named before the gesture (in place of `base`)
  // The file's other tables (lower-case) it may write, each as its entry says; "*": every one (a file copied
  // whole). None: it writes only acts and persons.
  std::map<QString, EcritTable> tables = {};
  // The acts it brings into the base (added, or put in place of others) arrive as their source was, value for
  // value, every person of it and no other: the act of the same key (or type and year, to or from a mutual-help
  // base) in another file before it; but where `arrivee` writes a column.
  bool entier = false;
  Arrivee arrivee = {};
  // What must hold once it is over, read from the window and the files before it (a replacement: no bearer of the
  // old value left): the faults it finds, given the files before and after.
  std::function<std::function<QStringList(const Etat&, const Etat&)>(const Depart&)> controle = {};
  // The rows it may write, each column to the value its rule gives from the row before (in place of `valeur`).
  Regle regle = {};
  // The acts its rule moves under another key of the file (renumbered, retyped): each act's new key, from the
  // files after (none: not moved). Read before the gesture.
  std::function<std::function<QString(const QString& clef, const Etat& apres)>(const Depart&)> deplace = {};
};

// The scope evaluated before the gesture.
struct PorteeVue {
  Portee portee;
  Selection selection;
  Valeur valeur;
  std::function<QStringList(const Etat&, const Etat&)> controle = {};
  std::map<QString, std::function<bool(const Ligne&)>> lignes = {};  // the rows of each other table it may write
  std::shared_ptr<const Etat> avant = {};                            // the files before, for its rule
  std::function<QString(const QString& clef, const Etat& apres)> deplace = {};
};

// The scope's entry for a table of the file (lower-case), or "*"'s; null when it writes none there.
const EcritTable* ecrit_table(const Portee& p, const QString& table);

// The tables that follow the persons (the count of each surname): judged against the persons (comptes_faux), not
// against a scope.
bool table_derivee(const QString& table);

// The counts of surnames that do not follow the persons: a count that changed other than its bearers did, and is
// not their number either.
QStringList comptes_faux(const Etat& avant, const Etat& apres);

// "sauve/*": the files of a folder; "sauve/*#travail": their working tables.
bool base_tient(const QString& motif, const QString& base);

// The acts of the working tables.
Selection actes_en_travail(const Depart& d);

// Which columns of a change are outside every scope (a row gone: all of them, "<row>").
std::set<QString> hors_portee(const Changement& c, const std::vector<PorteeVue>& portees, const Etat& apres);

// The scope of a gesture of the window opened as `parcours` ("Fmisajou_nom"), `geste` its handler
// ("Fmisajou.Btnvalider_Click").
std::vector<Portee> portee(const QString& parcours, const QString& geste);

// The scopes of a gesture as the program and the files stand before it. While the entry window is open, its act
// may go to the working tables (it settles there before a base is swapped or a window it gave work to closes).
std::vector<PorteeVue> evalue(std::vector<Portee> portees, Application& app, const Etat& etat);

}  // namespace sans_perte
