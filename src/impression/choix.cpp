#include "impression/choix.h"

#include "demarrage/module.h"
#include "impression/categories.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

namespace impression {

QStringList categories_presentes(ModulePartage& m) {
  QStringList entrees;
  m.requete_selection = m.base_en_cours->openQuery(QStringLiteral("SELECT typeacte FROM actes GROUP BY typeacte"));
  Recordset& q = *m.requete_selection;
  if (m.compte_enregistrements(q) > 0) {
    bool unions = false, baptemes = false, sepultures = false;
    for (; !q.eof(); q.moveNext()) {
      const QString t = q.text(QStringLiteral("typeacte"));
      if (est_naissance(t)) {
        if (!baptemes) entrees << kBaptemes;
        baptemes = true;
      } else if (est_deces(t)) {
        if (!sepultures) entrees << kSepultures;
        sepultures = true;
      } else if (est_union(t)) {
        if (!unions) entrees << kUnions;
        unions = true;
      }
    }
    if (baptemes && sepultures) entrees << kBaptemesSepultures;
    if (unions && baptemes && sepultures) entrees << kToutes;
  }
  return entrees;
}

QStringList dates_categorie(ModulePartage& m, const QString& texte, bool descendant) {
  const Categorie c = categorie(texte);
  Params p;
  QString sql = QStringLiteral("SELECT dateacte, typeacte, notaire FROM actes");
  if (c != Categorie::Toutes) sql += QStringLiteral(" WHERE ") + condition_types(c, true, p);
  sql += QStringLiteral(" ORDER BY CDate(dateacte)");
  if (descendant) sql += QStringLiteral(" DESC");
  m.requete_selection = m.base_en_cours->openQuery(sql, p);
  Recordset& q = *m.requete_selection;
  QStringList dates;
  if (m.compte_enregistrements(q) > 0) {
    for (; !q.eof(); q.moveNext()) {
      if (q.text(QStringLiteral("typeacte")) == QLatin1String("Z") &&
          !commentaire_retenu(q.text(QStringLiteral("notaire")), c))
        continue;
      dates << q.text(QStringLiteral("dateacte"));
    }
  }
  return dates;
}

std::optional<TitrePropose> titre_propose(ModulePartage& m, const QString& categorie, const QString& debut,
                                          const QString& fin) {
  Recordset& actes = *m.table_actes;
  if (actes.bof() && actes.eof()) return std::nullopt;
  actes.moveFirst();
  const QString code = vb::Trim(vb::Left(actes.text(QStringLiteral("clef")), 6));
  Recordset& communes = *m.table_commune;
  communes.seek(QStringLiteral("="), {Value(code)});
  if (communes.noMatch()) return std::nullopt;
  const QString libelle = communes.text(QStringLiteral("libelle"));
  auto annee = [](const QString& d) { return vb::Mid(vb::Trim(d), 7, 4); };
  return TitrePropose{libelle + QStringLiteral(" : ") + vb::Trim(categorie) + QStringLiteral(" ") + annee(debut) +
                          QStringLiteral("-") + annee(fin),
                      libelle + QStringLiteral(" ") + communes.text(QStringLiteral("code"))};
}

}  // namespace impression
