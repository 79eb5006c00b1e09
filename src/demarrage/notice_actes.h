#pragma once
// What a commit (or a whole action) changed, told in acts: the rows the engine wrote in the tables of acts and
// persons of each file, by the key of their act (a person's row counts as its act's); and the files put in
// place whole, which no engine saw written.
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <set>
#include <vector>

#include "plateforme/donnees/changes.h"

namespace demarrage {

struct ActesChanges {
  QString fichier;       // its full path
  bool travail = false;  // the working tables (the act being typed), not the file's acts
  std::set<QString> ajoutes, reecrits, supprimes;
  // The columns rewritten, with their table: "actes.notes", "individus.nom"; the persons' table alone
  // ("individus") for persons added or deleted.
  std::set<QString> colonnes;
  bool tous = false;  // too many to name: any act of the file may have changed, in any column
  bool touche(const QString& colonne) const { return tous || colonnes.count(colonne) != 0; }
};

struct NoticeActes {
  std::vector<ActesChanges> actes;
  Changes tables;  // every table, as the bases recorded it
  // The files put in place whole (the local base opened again over a copy, a restore, the template): any
  // row of theirs may have changed.
  QStringList remplaces;
  bool vide() const { return tables.empty() && remplaces.empty(); }
  // The acts of `fichier` (its working tables when `travail`); null when none changed.
  const ActesChanges* de(const QString& fichier, bool travail = false) const;
  // Whether what a window shows of the stored acts of `fichier` may have changed: an act added or deleted,
  // one of `colonnes` ("actes.dateacte") rewritten, too many acts to name, or the file put in place whole.
  bool actes_changes(const QString& fichier, std::initializer_list<const char*> colonnes) const;
};

NoticeActes notice_actes(const Changes& c);

}  // namespace demarrage
