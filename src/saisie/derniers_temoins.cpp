/*
 * Keeps the table dertem as a queue of witnesses and turns it into list entries and back into
 * persons. An entry's text is the only link between the list and its row, so listing and lookup
 * build it with the same function. The rows are taken to run from oldest to newest, which the
 * shifting, the listing and the lookup all rely on.
 */
#include "saisie/derniers_temoins.h"

#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"

namespace saisie {

// The reference plays no part in the test for duplicates: a known name under a new `ref` leaves
// its row as it was.
void DerniersTemoins::ajoute(const QString& ref, const QString& n, const QString& p) {
  const qint64 deja =
      base_.scalar(QStringLiteral("SELECT Count(*) FROM dertem WHERE nom = ? AND prenom = ?"), {Value(n), Value(p)})
          .toLong();
  if (deja > 0) {
    // The engine compares without regard to case; the list tells case apart.
    auto rs = base_.openQuery(QStringLiteral("SELECT nom, prenom FROM dertem WHERE nom = ? AND prenom = ?"),
                              {Value(n), Value(p)});
    for (; !rs->eof(); rs->moveNext())
      if (rs->text(QStringLiteral("nom")) == n && rs->text(QStringLiteral("prenom")) == p) return;
  }
  auto t = base_.openTable(QStringLiteral("dertem"));
  const qint64 lignes = t->count();
  if (lignes < 20) {
    const qint64 code = base_.scalar(QStringLiteral("SELECT Max(code) FROM dertem")).toLong() + 1;
    t->addNew();
    t->setField(QStringLiteral("code"), Value(code));
  } else {
    // Full: every row takes the next one's witness, the oldest leaves, the last row is free.
    t->moveFirst();
    // Rows A, B, C become B, C, C, and the last is then overwritten by the newcomer. Only the
    // three witness fields move; `code` stays with its row.
    for (int i = 0; i < lignes - 1; ++i) {
      t->moveNext();
      // Copied out before stepping back, since field() reads the current row.
      const Value r = t->field(QStringLiteral("reft")), no = t->field(QStringLiteral("nom")),
                  pr = t->field(QStringLiteral("prenom"));
      t->movePrevious();
      t->edit();
      t->setField(QStringLiteral("reft"), r);
      t->setField(QStringLiteral("nom"), no);
      t->setField(QStringLiteral("prenom"), pr);
      t->update();
      t->moveNext();
    }
    t->moveLast();
    t->edit();
  }
  // Fills the row opened by addNew or edit above; update closes either.
  t->setField(QStringLiteral("reft"), Value(ref));
  t->setField(QStringLiteral("nom"), Value(n));
  t->setField(QStringLiteral("prenom"), Value(p));
  t->update();
}

namespace {

QString entree(Recordset& d) {
  return d.text(QStringLiteral("prenom")) + QLatin1Char(' ') + d.text(QStringLiteral("nom")) + QLatin1Char(' ') +
         d.text(QStringLiteral("reft"));
}

}  // namespace

QStringList DerniersTemoins::entrees() {
  QStringList l;
  auto d = base_.openTable(QStringLiteral("dertem"));
  for (d->moveLast(); !d->bof(); d->movePrevious()) l << entree(*d);
  return l;
}

std::optional<LignePersonne> DerniersTemoins::personne(const QString& choisie) {
  // Of two entries alike, the newest names the person.
  QString reference;
  auto d = base_.openTable(QStringLiteral("dertem"));
  for (d->moveFirst(); !d->eof(); d->moveNext())
    if (entree(*d) == choisie) reference = d->text(QStringLiteral("reft"));
  // Also the outcome when no entry matched.
  if (reference.isEmpty()) return std::nullopt;
  for (const char* table : {"individus", "transindividus"}) {
    auto t = base_.openTable(QString::fromLatin1(table));
    t->seek(QStringLiteral("="), {Value(reference)});
    if (!t->noMatch()) return lit_personne(*t);
  }
  return std::nullopt;
}

}  // namespace saisie
