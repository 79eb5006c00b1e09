/*
 * Folds the row changes of a file's act and person tables into one entry keyed by act, stored and
 * working tables kept apart. `notice_actes` builds the entries; `actes_changes` then finds the
 * stored acts' entry through `de`. `remplaces` is left empty here, since a `Changes` records rows
 * written, not files swapped.
 */
#include "demarrage/notice_actes.h"

namespace demarrage {

namespace {

// An act's table and its persons' table, their rows keyed by the act's key.
struct Paire {
  const char* actes;
  const char* individus;
  bool travail;
};
const Paire paires[] = {{"actes", "individus", false}, {"transactes", "transindividus", true}};

}  // namespace

const ActesChanges* NoticeActes::de(const QString& fichier, bool travail) const {
  for (const ActesChanges& a : actes)
    if (a.travail == travail && a.fichier.compare(fichier, Qt::CaseInsensitive) == 0) return &a;
  return nullptr;
}

bool NoticeActes::actes_changes(const QString& fichier, std::initializer_list<const char*> colonnes) const {
  // Comes before the search: a file replaced whole may have no entry, and the null below would
  // read as unchanged.
  if (remplaces.contains(fichier, Qt::CaseInsensitive)) return true;
  const ActesChanges* a = de(fichier);
  if (!a) return false;
  if (a->tous || !a->ajoutes.empty() || !a->supprimes.empty()) return true;
  // `reecrits` alone is not enough: a person added to an existing act is seen here when the caller
  // lists "individus".
  for (const char* c : colonnes)
    if (a->touche(QString::fromLatin1(c))) return true;
  return false;
}

NoticeActes notice_actes(const Changes& c) {
  NoticeActes n;
  n.tables = c;
  for (const FileChanges& f : c.files) {
    for (const Paire& p : paires) {
      const TableChanges* actes = f.table(QString::fromLatin1(p.actes));
      const TableChanges* individus = f.table(QString::fromLatin1(p.individus));
      if (!actes && !individus) continue;
      ActesChanges a;
      a.fichier = f.path;
      a.travail = p.travail;
      if (actes) {
        a.tous = actes->whole;
        a.ajoutes = actes->inserted;
        a.supprimes = actes->deleted;
        a.reecrits = actes->updated;
        for (const QString& col : actes->columns)
          a.colonnes.insert(QString::fromLatin1(p.actes) + QLatin1Char('.') + col);
      }
      if (individus) {
        a.tous = a.tous || individus->whole;
        // Needs the act's own sets filled first: deleting act K with its two persons leaves K in
        // `supprimes` alone, while deleting one person puts K in `reecrits`.
        auto personne = [&](const QString& clef) {
          if (!a.ajoutes.count(clef) && !a.supprimes.count(clef)) a.reecrits.insert(clef);
        };
        for (const std::set<QString>* s : {&individus->inserted, &individus->deleted, &individus->updated})
          for (const QString& clef : *s) personne(clef);
        if (!individus->inserted.empty() || !individus->deleted.empty())
          a.colonnes.insert(QString::fromLatin1(p.individus));
        for (const QString& col : individus->columns)
          a.colonnes.insert(QString::fromLatin1(p.individus) + QLatin1Char('.') + col);
      }
      // Either table too large to name makes the keys partial, so they are dropped; `touche`
      // answers true whatever `colonnes` holds.
      if (a.tous) {
        a.ajoutes.clear();
        a.reecrits.clear();
        a.supprimes.clear();
      }
      n.actes.push_back(std::move(a));
    }
  }
  return n;
}

}  // namespace demarrage
