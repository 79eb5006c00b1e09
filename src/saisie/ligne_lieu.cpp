/*
 * Keeps the visible boxes of a place row and its hidden codes in step. A commune's label and
 * département become a code through a query, a place's label through a seek on the module's shared
 * lieux recordset. The département comes first, then the commune, then the place, since each list
 * or lookup starts from what the step before left in the row.
 */
#include "saisie/ligne_lieu.h"

#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/ihm/forms.h"
#include "saisie/listes_individu.h"

namespace saisie {

std::optional<QString> code_commune(ModulePartage& m, const QString& libelle, const QString& codedep) {
  // Exact labels: the engine compares without regard to case, the rule with it.
  auto q = m.base_en_cours->openQuery(
      QStringLiteral("SELECT code, libelle, codedep FROM commune WHERE libelle = ? AND codedep = ? ORDER BY code"),
      {Value(libelle), Value(codedep)});
  std::optional<QString> code;
  // Rows come in code order and each exact match replaces the one before, so the last and highest
  // code is returned.
  for (; !q->eof(); q->moveNext())
    if (q->text(QStringLiteral("libelle")) == libelle && q->text(QStringLiteral("codedep")) == codedep)
      code = q->text(QStringLiteral("code"));
  return code;
}

std::optional<qint64> code_lieu(ModulePartage& m, const QString& code_commune, const QString& libelle) {
  // On the index (codecom, libelle), then back to the key that the other readers seek on.
  Recordset& lx = *m.table_lieux;
  lx.setIndex(QStringLiteral("codelib"));
  lx.seek(QStringLiteral("="), {Value(code_commune), Value(libelle)});
  std::optional<qint64> code;
  if (!lx.noMatch()) code = lx.field(QStringLiteral("code")).toLong();
  // Done whether or not the seek matched: the recordset is shared, and a reader seeking by key
  // would otherwise seek on labels.
  lx.setIndex(QStringLiteral("primarykey"));
  return code;
}

void departement_choisi(ModulePartage& m, const LigneLieu& l) { charge_liste_communes(m, l.com, l.dep.text()); }

void commune_choisie(ModulePartage& m, const LigneLieu& l) {
  if (const auto code = code_commune(m, l.com.text(), l.dep.text())) l.codecom.setText(*code);
  // Code 0 means no place, so the code of a place in the former commune does not linger.
  l.codelieu.setText(QStringLiteral("0"));
  charge_liste_lieux(m, l.lieu, l.codecom.text());
}

bool lieu_par_libelle(ModulePartage& m, const LigneLieu& l) {
  // Searches under the hidden commune code, not the label shown, so codecom must be filled first.
  const auto code = code_lieu(m, l.codecom.text(), l.lieu.text());
  if (!code) return false;
  l.codelieu.setText(QString::number(*code));
  return true;
}

bool lieu_vide(const LigneLieu& l) {
  if (!l.lieu.text().isEmpty()) return false;
  l.codelieu.setText(QStringLiteral("0"));
  return true;
}

void montre_lieu(ModulePartage& m, const LigneLieu& l, const LieuConnu& lieu, bool listes) {
  if (listes) {
    l.lieu.setText(lieu.libelle);
    l.com.setText(lieu.commune);
    l.dep.setText(lieu.codedep);
    charge_liste_communes(m, l.com, lieu.codedep);
    charge_liste_lieux(m, l.lieu, lieu.code_commune);
    // Loading a list also empties its combo's text, so the labels are written again after both
    // loads; set only before, they would be lost.
    l.com.setText(lieu.commune);
    l.dep.setText(lieu.codedep);
    l.codecom.setText(lieu.code_commune);
    l.lieu.setText(lieu.libelle);
    l.codelieu.setText(lieu.code);
  } else {
    l.lieu.setText(lieu.libelle);
    l.codelieu.setText(lieu.code);
    l.com.setText(lieu.commune);
    l.dep.setText(lieu.codedep);
    l.codecom.setText(lieu.code_commune);
  }
}

}  // namespace saisie
