/*
 * Reads from the open base what a print can offer: the categories its act types allow, the dates
 * of one category in both orders, and a title with its legend. The category text produced by the
 * first function is what the other two take back. The first two run their own queries, while the
 * title moves the module's shared act and commune tables to other records.
 */
#include "impression/choix.h"

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "impression/categories.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

namespace impression {

QStringList categories_presentes(ModulePartage& m) {
  QStringList entrees;
  const RecordsetPtr types = m.base_en_cours->openQuery(QStringLiteral("SELECT typeacte FROM actes GROUP BY typeacte"));
  Recordset& q = *types;
  if (q.count() > 0) {
    bool unions = false, baptemes = false, sepultures = false;
    for (; !q.eof(); q.moveNext()) {
      const QString t = q.text(QStringLiteral("typeacte"));
      if (est_naissance(t)) {
        // The flag keeps one entry for several types: B, D, M, N give baptisms, burials, unions,
        // then the two combined entries. A type of no category, such as Z, adds nothing.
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

DatesCategorie dates_categorie(ModulePartage& m, const QString& texte) {
  const Categorie c = categorie(texte);
  Params p;
  QString sql = QStringLiteral("SELECT dateacte, typeacte, notaire, CDate(dateacte) AS jour FROM actes");
  // The condition lets in every comment act, whatever its category; the row callback then sorts
  // them by `notaire`, which the SQL does not test.
  if (c != Categorie::Toutes) sql += QStringLiteral(" WHERE ") + condition_types(c, true, p);
  sql += QStringLiteral(" ORDER BY CDate(dateacte)");
  DatesCategorie d;
  // The acts of one date, and those whose date is none (last): as the list in ascending order has them.
  std::vector<std::pair<Value, QStringList>> jours;
  m.base_en_cours->forEachRow(sql, p, [&](const std::vector<Value>& l) {
    if (l[1].toString() == QLatin1String("Z") && !commentaire_retenu(l[2].toString(), c)) return;
    const QString date = l[0].toString();
    d.croissantes << date;
    // Rows come sorted by day, so comparing with the last group is enough. Null is tested apart,
    // so that a text without a date never joins a dated day.
    if (jours.empty() || !(jours.back().first == l[3]) || jours.back().first.isNull() != l[3].isNull())
      jours.push_back({l[3], {}});
    jours.back().second << date;
  });
  // In descending order the days come the other way, the acts of a day and the texts that are no date as
  // they were: one read for both lists.
  for (auto j = jours.rbegin(); j != jours.rend(); ++j)
    if (!j->first.isNull()) d.decroissantes << j->second;
  // Looks at the last group alone, which relies on the nulls coming last. Days 1 (a, b), 2 (c) and
  // none (x) give a, b, c, x ascending and c, a, b, x descending.
  if (!jours.empty() && jours.back().first.isNull()) d.decroissantes << jours.back().second;
  return d;
}

std::optional<TitrePropose> titre_propose(ModulePartage& m, const QString& categorie, const QString& debut,
                                          const QString& fin) {
  Recordset& actes = *m.table_actes;
  if (actes.bof() && actes.eof()) return std::nullopt;
  actes.moveFirst();
  const QString code = domaine::CleActe{actes.text(QStringLiteral("clef"))}.commune();
  Recordset& communes = *m.table_commune;
  communes.seek(QStringLiteral("="), {Value(code)});
  if (communes.noMatch()) return std::nullopt;
  const QString libelle = communes.text(QStringLiteral("libelle"));
  // The year stays text here: "Bourg", "Unions", 01/02/1700 and 03/04/1750 give "Bourg : Unions
  // 1700-1750", and a date too short leaves its place empty.
  auto annee = [](const QString& d) { return vb::Mid(vb::Trim(d), 7, 4); };
  return TitrePropose{libelle + QStringLiteral(" : ") + vb::Trim(categorie) + QStringLiteral(" ") + annee(debut) +
                          QStringLiteral("-") + annee(fin),
                      libelle + QStringLiteral(" ") + communes.text(QStringLiteral("code"))};
}

}  // namespace impression
