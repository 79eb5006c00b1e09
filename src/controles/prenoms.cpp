/*
 * Compares one first-name column of the persons with the reference names, and corrects either
 * side. Persons are read and written through `base_en_cours` or the `table_individus` recordset,
 * reference names through the shared recordset `table_prenom`. The methods that use that recordset
 * move its cursor, so an edit needs its own seek just before it, and a caller cannot count on the
 * current row afterwards. The two whole-base passes run a temporary VerificationPrenoms inside
 * `execute_passe`.
 */
#include "controles/prenoms.h"

#include <QSet>

#include "demarrage/index_base.h"
#include "demarrage/module.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace controles {

QString colonne_prenom(const QString& c) {
  if (c == QLatin1String("1")) return QStringLiteral("prenom1");
  if (c == QLatin1String("2")) return QStringLiteral("prenom2");
  return QStringLiteral("prenom");
}

QStringList VerificationPrenoms::valeurs_a_verifier(const QString& colonne_verifiee, bool* aucun) {
  const QString col = colonne_prenom(colonne_verifiee);
  // The column name comes from the fixed list above, never from input. Grouped as the index on
  // the first name keeps them, then as "GROUP BY" groups and orders them.
  auto valeurs = m_.base_en_cours->openQuery(QStringLiteral("SELECT Min(") + col +
                                             QStringLiteral(" COLLATE BINARY), Count(*) FROM individus GROUP BY ") +
                                             col + QStringLiteral(" COLLATE NOCASE"));
  // SQLite's NOCASE folds only ASCII letters, so "Élie" and "élie" arrive as two groups. Within
  // one group, Min in binary order picks the spelling: "JEAN" rather than "Jean".
  std::vector<TexteCompte> groupes;
  for (; !valeurs->eof(); valeurs->moveNext()) {
    const Value v = valeurs->field(0);
    groupes.push_back({v.isNull() ? QString() : v.toString(), valeurs->field(1).toLong()});
  }
  valeurs->close();
  regroupeCommeGroupBy(groupes);
  // Both sides go through LCase, so accented capitals match too; the set is filled once and spares
  // a seek for each group.
  QSet<QString> connus;
  for (m_.table_prenom->moveFirst(); !m_.table_prenom->eof(); m_.table_prenom->moveNext())
    connus.insert(LCase(m_.table_prenom->text(QStringLiteral("prenom"))));
  QStringList liste;
  // Persons whose column is entirely Null still form one group, so this is true only when the
  // query returned no row.
  if (aucun) *aucun = groupes.empty();
  for (const TexteCompte& g : groupes)
    if (g.texte.isNull() || !connus.contains(LCase(g.texte))) liste << g.texte;
  return liste;
}

QStringList VerificationPrenoms::noms_de_reference() {
  QStringList l;
  Recordset& p = *m_.table_prenom;
  for (p.moveFirst(); !p.eof(); p.moveNext()) l << p.text(QStringLiteral("prenom"));
  return l;
}

std::optional<VerificationPrenoms::Porteur> VerificationPrenoms::porteur(const QString& colonne_verifiee,
                                                                         const QString& valeur) {
  const QString col = colonne_prenom(colonne_verifiee);
  auto rs = m_.base_en_cours->openQuery(
      QStringLiteral("SELECT nom, codacte FROM individus WHERE ") + col + QStringLiteral(" = ? ORDER BY ref"),
      {Value(valeur)});
  std::optional<Porteur> p;
  // Each row overwrites the one before, so the highest `ref` wins; with no row the result stays
  // empty.
  for (; !rs->eof(); rs->moveNext()) p = Porteur{rs->text(QStringLiteral("nom")), rs->text(QStringLiteral("codacte"))};
  rs->close();
  return p;
}

long long VerificationPrenoms::remplace(const QString& colonne_verifiee, const QString& valeur,
                                        const QString& nouveau) {
  const QString col = colonne_prenom(colonne_verifiee);
  // The new value is bound first, then the one searched. The reference table is not touched: a
  // `nouveau` it lacks is listed by the next check.
  const qint64 n = m_.base_en_cours->execute(
      QStringLiteral("UPDATE individus SET ") + col + QStringLiteral(" = ? WHERE ") + col + QStringLiteral(" = ?"),
      {Value(nouveau), Value(valeur)});
  return n;
}

bool VerificationPrenoms::renomme_reference(const QString& ancien, const QString& nouveau) {
  Recordset& p = *m_.table_prenom;
  if (ancien.isEmpty() || nouveau.isEmpty()) return false;
  if (nouveau != ancien) {
    p.seek(QStringLiteral("="), {Value(nouveau)});
    // The key ignores case: the row found may be the one renamed.
    if (!p.noMatch() && p.text(QStringLiteral("prenom")) != ancien) return false;
  }
  // The test above may have moved the cursor, and the edit applies to the current row.
  p.seek(QStringLiteral("="), {Value(ancien)});
  if (p.noMatch()) return false;
  p.edit();
  p.setField(QStringLiteral("prenom"), Value(nouveau));
  p.update();
  return true;
}

bool VerificationPrenoms::ajoute_reference(const QString& valeur) {
  Recordset& p = *m_.table_prenom;
  if (valeur.isEmpty()) return false;
  p.seek(QStringLiteral("="), {Value(valeur)});
  if (!p.noMatch()) return false;
  p.addNew();
  p.setField(QStringLiteral("prenom"), Value(valeur));
  p.update();
  return true;
}

// Cuts at the first blank of the trimmed text: "Jean Pierre" gives p = 5, "Jean" stays and
// "Pierre" goes to `cible`. Without the trim, a leading blank would give p = 1 and empty the
// source. A single word, or a target already filled, leaves the row as it is.
void VerificationPrenoms::dedouble_colonne(const QString& source, const QString& cible) {
  Recordset& ind = *m_.table_individus;
  for (ind.moveFirst(); !ind.eof(); ind.moveNext()) {
    const QString t = Trim(ind.text(source));
    const int p = InStr(t, QStringLiteral(" "));
    if (p == 0 || !ind.field(cible).isEmpty()) continue;
    ind.edit();
    ind.setField(cible, Value(Mid(t, p + 1)));
    ind.setField(source, Value(Left(t, p - 1)));
    ind.update();
  }
}

// The order matters, as the second pass splits what the first has just moved: "Jean Pierre Marie"
// becomes "Jean" and "Pierre Marie", then "Pierre" and "Marie". Further words stay together in
// Prenom2.
void VerificationPrenoms::dedouble() {
  dedouble_colonne(QStringLiteral("Prenom"), QStringLiteral("Prenom1"));
  dedouble_colonne(QStringLiteral("Prenom1"), QStringLiteral("Prenom2"));
}

// `gardes` is assigned inside the pass, so read it only when the outcome says the pass was done.
demarrage::IssuePasse retire_blancs(ModulePartage& m, QStringList& gardes) {
  demarrage::IssuePasse issue = demarrage::execute_passe(m, QStringLiteral("Btnprenom_Click"),
                                                         [&] { gardes = VerificationPrenoms(m).retire_blancs(); });
  return issue;
}

demarrage::IssuePasse dedouble_prenoms(ModulePartage& m) {
  demarrage::IssuePasse issue =
      demarrage::execute_passe(m, QStringLiteral("Btndedoubler_Click"), [&] { VerificationPrenoms(m).dedouble(); });
  return issue;
}

// SQL's trim of Null is Null, so a missing name does not turn into an empty one.
QStringList VerificationPrenoms::retire_blancs() {
  // Only the rows that change are written, found in the base's index of them rather than among every person.
  m_.base_en_cours->executeNative(
      QStringLiteral("UPDATE individus SET nom = trim(nom), prenom = trim(prenom), prenom1 = trim(prenom1), "
                     "prenom2 = trim(prenom2) WHERE ") +
      demarrage::personnes_a_rogner);
  // A reference name whose trimmed form is already there keeps its blanks: two rows cannot share a key.
  Recordset& p = *m_.table_prenom;
  // Names are collected before any is changed, because the seeks move this same cursor and an
  // update changes the key being walked.
  QStringList a_rogner, gardes;
  for (p.moveFirst(); !p.eof(); p.moveNext()) {
    const QString n = p.text(QStringLiteral("prenom"));
    if (Trim(n) != n) a_rogner << n;
  }
  for (const QString& n : a_rogner) {
    const QString t = Trim(n);
    // A name made only of blanks has no trimmed form to take; it stays, and is not reported.
    if (t.isEmpty()) continue;
    // Sought anew for each name, since an earlier turn may have created the key: of " Jean" and "
    // Jean", the first becomes "Jean" and the second is kept.
    p.seek(QStringLiteral("="), {Value(t)});
    if (!p.noMatch()) {
      gardes << n;
      continue;
    }
    p.seek(QStringLiteral("="), {Value(n)});
    if (p.noMatch()) continue;
    p.edit();
    p.setField(QStringLiteral("prenom"), Value(t));
    p.update();
  }
  return gardes;
}

}  // namespace controles
