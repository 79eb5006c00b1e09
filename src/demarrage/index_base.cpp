/*
 * Defines the SQL pieces that order the acts and select the rows to treat, and keeps the indexes
 * built from those same pieces. Sharing the text matters: an index with a condition serves a
 * statement only when the statement's own condition implies it, so a piece must change on both
 * sides at once. The upkeep passes over a table that lacks a needed column and reports whether it
 * made anything.
 */
#include "demarrage/index_base.h"

#include <QStringList>

#include "plateforme/donnees/database.h"
#include "plateforme/donnees/dates_triables.h"

namespace demarrage {

const QString OrdreActes::cle_date = dateTriableSql(QStringLiteral("dateacte"));
const QString OrdreActes::usuel =
    QStringLiteral("%1 AND typeof(numero) = 'integer'").arg(dateUsuelleSql(QStringLiteral("dateacte")));
// The exact complement of `usuel`: a Null date makes that condition Null, which ifnull turns into
// 0 and NOT into 1. An act therefore falls under one of the two conditions and is neither lost nor
// read twice.
const QString OrdreActes::atypique =
    QStringLiteral("NOT ifnull(%1 AND typeof(numero) = 'integer', 0)").arg(dateUsuelleSql(QStringLiteral("dateacte")));
// Null has its own test because in SQL Null <> 'D' is Null, not true, and would drop the act.
const QString OrdreActes::parcouru = QStringLiteral("(actif IS NULL OR actif <> 'D')");

const QString message_deux_communes = QStringLiteral(
    "Votre base en cours contient deux communes, sans doute parce que vous avez voulu les imprimer ensemble. Vous ne "
    "pouvez donc pas faire autre chose que le l'impression. Vous ne pouvez que vider votre base en cours si vous avez "
    "fini vos impressions. Désolé!!!");

// The engine's trim takes off blanks only, as Trim does.
const QString personnes_a_rogner = QStringLiteral(
    "(nom <> trim(nom) OR prenom <> trim(prenom) OR prenom1 <> trim(prenom1) OR prenom2 <> trim(prenom2))");

namespace {

// An older base may lack a column until the start-up upgrade adds it: its index waits for it.
bool a_les_colonnes(Database& base, const QString& table, std::initializer_list<const char*> colonnes) {
  // The base's names are lowered here, so callers must give `colonnes` in lower case.
  QStringList presentes;
  for (const FieldDef& f : base.fields(table)) presentes << f.name.toLower();
  for (const char* c : colonnes)
    if (!presentes.contains(QLatin1String(c))) return false;
  return true;
}

}  // namespace

bool communes_multiples(Database& base) {
  // Min and Max pass over Null, so acts without a commune are looked for apart. With one such act
  // and one of "A", the empty text is compared with "A" and the answer is true.
  const bool sans = base.scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE comacte IS NULL")).toLong() > 0;
  const Value basse = base.scalar(QStringLiteral("SELECT Min(comacte COLLATE BINARY) FROM actes"));
  const Value haute = base.scalar(QStringLiteral("SELECT Max(comacte COLLATE BINARY) FROM actes"));
  return (sans ? QString() : basse.toString()) != haute.toString();
}

QString etape_index(const QString& table, const QString& index) {
  return QStringLiteral("Index des %1 (%2) en cours").arg(table, index);
}

bool tient_index_base(Database& base, const EtapeMiseANiveau& etape) {
  bool fait = false;
  auto tient = [&](const QString& table, const QString& nom, const QString& termes, const QString& ou = QString()) {
    // keepIndex stands left of the ||: with `fait` first, the indexes after the first one made
    // would be skipped.
    fait = base.keepIndex(table, nom, termes, ou, [&] {
      if (etape) etape(etape_index(table, nom));
    }) || fait;
  };
  const QString actes = QStringLiteral("actes"), individus = QStringLiteral("individus");
  if (a_les_colonnes(base, actes, {"clef", "comacte", "typeacte", "dateacte", "numero", "actif"})) {
    tient(actes, QStringLiteral("ordre_dates"), QStringLiteral("typeacte, %1, numero").arg(OrdreActes::cle_date),
          OrdreActes::usuel + QStringLiteral(" AND ") + OrdreActes::parcouru);
    tient(actes, QStringLiteral("dates_atypiques"), QStringLiteral("typeacte"),
          OrdreActes::atypique + QStringLiteral(" AND ") + OrdreActes::parcouru);
    // The entry window's title counts the acts of the type at every act shown.
    tient(actes, QStringLiteral("typeacte"), QStringLiteral("typeacte, clef"));
    // The lowest and the highest commune of the acts, as written, tell whether there are two.
    tient(actes, QStringLiteral("comacte"), QStringLiteral("comacte COLLATE BINARY"));
  }
  if (a_les_colonnes(base, individus, {"ref", "nom", "prenom", "prenom1", "prenom2"}))
    tient(individus, QStringLiteral("blancs_a_rogner"), QStringLiteral("ref"), personnes_a_rogner);
  return fait;
}

}  // namespace demarrage
