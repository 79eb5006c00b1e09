/*
 * Decides whether a file can serve as a base, whether a table can be copied or loaded without
 * losing values, and whether a place can be written. The checks answer with a French text for the
 * user, and an empty text means no objection. Those on a file inspect it first, then compare what
 * was found with the tables expected from the schema, a list built once; the variants for a base
 * being put in place wrap that same text. The copy and load checks instead read the columns of
 * databases already open.
 */
#include "demarrage/verification.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "demarrage/modele_base.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/inspection_servie.h"
#include "plateforme/fichiers/fichiers.h"

namespace demarrage {

namespace {

// What a file must have to be accepted. With colonnes empty only the table's presence is asked,
// and with cle empty no index is demanded.
struct TableAttendue {
  QString nom;
  QStringList colonnes;
  QStringList cle;  // the columns of its index "PrimaryKey", through which the program opens it
};

// Columns that the start-up upgrade adds to an older base: their absence does not make a
// base foreign.
bool ajoutee_par_mise_a_niveau(const QString& table, const QString& colonne) {
  // Both names are lowered before the comparison, so the literals below must stay in lower case.
  const QString t = table.toLower(), c = colonne.toLower();
  if (t == QLatin1String("actes") || t == QLatin1String("transactes"))
    return c == QLatin1String("actif") || c == QLatin1String("releveurs") || c == QLatin1String("valeuradh") ||
           c == QLatin1String("libacte");
  if (t == QLatin1String("typacte")) return c == QLatin1String("categorie");
  if (t == QLatin1String("prenom")) return c == QLatin1String("sexe");
  return false;
}

// The tables and columns of the schema; when the schema file cannot be read, at least the
// tables that the start-up opens.
const std::vector<TableAttendue>& tables_attendues() {
  // Built at the first call and kept for the life of the process: if the schema could not be read
  // then, the short list of names below stays in use until the program restarts.
  static const std::vector<TableAttendue> tables = [] {
    std::vector<TableAttendue> r;
    try {
      for (const TableSchema& t : lit_schema()) {
        TableAttendue a{t.nom, {}, {}};
        for (const FieldDef& f : t.colonnes)
          if (!ajoutee_par_mise_a_niveau(t.nom, f.name)) a.colonnes << f.name;
        // Only the first index of a table is looked at, so the schema must list PrimaryKey first
        // for it to be demanded.
        if (!t.index.empty() && t.index.front().name == QLatin1String("PrimaryKey")) a.cle = t.index.front().fields;
        r.push_back(a);
      }
    } catch (const std::exception&) {
      // These entries have neither columns nor key, so only the table's presence and its row
      // numbers are checked for them.
      for (const char* t : {"actes",  "individus", "transactes", "transindividus", "lieux",     "Dep",      "commune",
                            "metier", "parente",   "calrep",     "qualite",        "typacte",   "typindiv", "Technique",
                            "prenom", "texteobs",  "dertem",     "suivi",          "releveurs", "aide"})
        r.push_back(TableAttendue{QString::fromLatin1(t), {}, {}});
    }
    return r;
  }();
  return tables;
}

QString nom_lisible(const QString& fichier) { return QFileInfo(fichiers::chemin(fichier)).absoluteFilePath(); }

}  // namespace

namespace {

// probleme_base, a file another program holds named as `sujet` ("La base %1").
QString probleme(const QString& fichier, bool complete, bool* occupee, const QString& sujet) {
  const QString nom = nom_lisible(fichier);
  // Every page read on a thread of its own, the windows served meanwhile.
  const DatabaseInspection i = inspectDatabaseFileServed(fichier, complete);
  // Written before any return, so the caller's flag is set on every outcome, to false as well as
  // to true. A null pointer means the caller does not ask.
  if (occupee) *occupee = i.state == DatabaseInspection::State::Busy;
  switch (i.state) {
    case DatabaseInspection::State::Busy:
      // The error is built for its message() alone and is not thrown: a busy file reads here as it
      // would in a failure met while using it.
      return DbError(DbError::Kind::Busy,
                     sujet.arg(nom) +
                         QStringLiteral(" est occupée par un autre programme, qui la lit ou l'écrit en ce moment."),
                     i.detail)
          .message();
    case DatabaseInspection::State::Missing:
      return QStringLiteral("Le fichier %1 est introuvable.").arg(nom);
    case DatabaseInspection::State::NotADatabase:
      return QStringLiteral("Le fichier %1 n'est pas une base de données.").arg(nom);
    case DatabaseInspection::State::Damaged:
      // Told as every failure of a base is: the engine's own words on a line of their own.
      return DbError(DbError::Kind::NotADatabase, QStringLiteral("La base %1 est endommagée.").arg(nom), i.detail)
          .message();
    case DatabaseInspection::State::Sound:
      break;
  }
  // The first fault found ends the check, in the schema's order. Tables and columns that the
  // schema does not know are not objected to. Each text fills its markers in one arg call, so a
  // "%2" inside a path is not taken for a marker.
  for (const TableAttendue& t : tables_attendues()) {
    if (!i.hasTable(t.nom))
      return QStringLiteral("Le fichier %1 n'est pas une base Lorvane : la table %2 manque.").arg(nom, t.nom);
    for (const QString& c : t.colonnes)
      if (!i.hasColumn(t.nom, c))
        return QStringLiteral("Le fichier %1 n'est pas une base Lorvane : la colonne %2 de la table %3 manque.")
            .arg(nom, c, t.nom);
    if (!t.cle.isEmpty() && !i.hasIndex(t.nom, QStringLiteral("PrimaryKey")))
      return QStringLiteral(
                 "La base %1 ne peut pas servir : la table %2 n'a plus son index « PrimaryKey » (unique, sur %3), "
                 "sans doute parce qu'un autre programme l'a refaite. Remettez-lui cet index avec ce programme.")
          .arg(nom, t.nom, t.cle.join(QStringLiteral(", ")));
    // The set is asked with a lowered name, as it holds names in lower case.
    if (i.withoutRowid.contains(t.nom.toLower()))
      return QStringLiteral(
                 "La base %1 ne peut pas servir : sa table %2 a été refaite sans numéros de ligne (WITHOUT ROWID), "
                 "sans doute par un autre programme, et Lorvane ne sait pas la lire. Refaites-la en table ordinaire "
                 "avec ce programme.")
          .arg(nom, t.nom);
  }
  return QString();
}

}  // namespace

QString probleme_base(const QString& fichier, bool complete, bool* occupee) {
  return probleme(fichier, complete, occupee, QStringLiteral("La base %1"));
}

QString probleme_base_posee(const QString& fichier, const QString& nom, const QString& refus, bool* occupee) {
  // A local flag, because the choice below needs the answer even when the caller passed no
  // pointer.
  bool tenue = false;
  const QString p = probleme(fichier, true, &tenue, nom + QStringLiteral(" %1"));
  if (occupee) *occupee = tenue;
  // A busy file has not been judged unfit, so its text goes out without the refusal in front.
  return p.isEmpty() || tenue ? p : refus + p;
}

QString refus_base_posee(const QString& fichier, const QString& nom, const QString& refus, const QString& suite,
                         bool* occupee) {
  bool tenue = false;
  const QString p = probleme_base_posee(fichier, nom, refus, &tenue);
  if (occupee) *occupee = tenue;
  // Returned before anything is added: a suite joined to an empty text would turn a success into a
  // refusal.
  if (p.isEmpty()) return p;
  // The additions go before the engine's own words, which stay last: first the advice on a busy
  // file, if it is one, then suite.
  return DbError::beforeDetail(p, (tenue ? QStringLiteral(" ") + kFichierOccupe : QString()) + suite);
}

namespace {

bool parmi(const std::vector<FieldDef>& champs, const QString& nom) {
  for (const FieldDef& f : champs)
    if (f.name.compare(nom, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The first column of the schema's `table` that `base` lacks, told; empty when it has them all.
QString colonne_absente(Database& base, const QString& table, const std::vector<FieldDef>& champs) {
  // A table that the schema does not describe has no columns to miss, so it raises no objection
  // here.
  const TableSchema* t = table_du_schema(table);
  if (!t) return {};
  for (const FieldDef& f : t->colonnes)
    if (!parmi(champs, f.name))
      return QStringLiteral(
                 "La table %1 de la base %2 n'a pas la colonne %3, sans doute parce qu'un autre programme l'a refaite "
                 "sans elle : ses valeurs seraient perdues. Remettez-lui cette colonne avec ce programme.")
          .arg(t->nom, nom_lisible(base.path()), f.name);
  return {};
}

// The first column of `cible` that demands a value (another program added it) and that `donnee` does not
// give, told; empty when there is none.
QString colonne_exigee(Database& cible, const QString& table, const std::vector<FieldDef>& champs,
                       const std::function<bool(const QString&)>& donnee) {
  for (const FieldDef& f : champs)
    if (f.required && !donnee(f.name))
      return QStringLiteral(
                 "La colonne %1 de la table %2 de la base %3 n'est pas une colonne de Lorvane : un autre programme l'a "
                 "ajoutée et elle exige une valeur, que Lorvane ne sait pas lui donner. Retirez cette colonne, ou "
                 "donnez-lui une valeur par défaut, avec ce programme.")
          .arg(f.name, table, nom_lisible(cible.path()));
  return {};
}

}  // namespace

// Compares the columns on both sides before a copy; the first objection stands. The source is
// checked first, then the target, then the columns that the target demands. A demanded column
// unknown to the schema is accepted when the source has it too, since the source then supplies its
// values.
QString refus_copie(Database& source, Database& cible, const QString& table) {
  const std::vector<FieldDef> de = source.fields(table), vers = cible.fields(table);
  QString r = colonne_absente(source, table, de);
  if (r.isEmpty()) r = colonne_absente(cible, table, vers);
  if (r.isEmpty()) r = colonne_exigee(cible, table, vers, [&](const QString& c) { return parmi(de, c); });
  return r;
}

// The same check for rows that come from no table: colonnes names the columns that the load fills,
// compared without regard to case.
QString refus_chargement(Database& cible, const QString& table, const QStringList& colonnes) {
  const std::vector<FieldDef> vers = cible.fields(table);
  QString r = colonne_absente(cible, table, vers);
  if (r.isEmpty())
    r = colonne_exigee(cible, table, vers, [&](const QString& c) { return colonnes.contains(c, Qt::CaseInsensitive); });
  return r;
}

namespace {

// A size in megabytes to the tenth, rounded up (a need) or down (what is free).
QString mega_octets(qint64 n, bool vers_le_haut) {
  // One tenth of a megabyte is 100,000 bytes here. 1,234,567 bytes make 12.34567 tenths: 1.3 Mo
  // when rounded up, 1.2 Mo when rounded down. A negative size counts as zero.
  const double dixiemes = double(std::max<qint64>(n, 0)) / 1e5;
  return QString::number((vers_le_haut ? std::ceil(dixiemes) : std::floor(dixiemes)) / 10, 'f', 1) +
         QStringLiteral(" Mo");
}

}  // namespace

QString place_manquante(qint64 besoin, qint64 libre) {
  return QStringLiteral("(") + mega_octets(besoin, true) + QStringLiteral(" nécessaires") +
         (libre < 0 ? QString() : QStringLiteral(", ") + mega_octets(libre, false) + QStringLiteral(" libres")) +
         QStringLiteral(")");
}

QString dossier_en_lecture_seule(const QString& dossier) {
  // The folder may not exist yet, so the nearest existing folder above it is tested instead. The
  // climb stops at the root, whose absolutePath is itself; without that test a missing drive would
  // loop forever. The folder returned is the one tested, which may be a parent of the one asked
  // for.
  QString d = QDir::cleanPath(fichiers::chemin(dossier));
  while (!QFileInfo(d).isDir() && QFileInfo(d).absolutePath() != d) d = QFileInfo(d).absolutePath();
  return fichiers::ecriture_possible(d) ? QString() : d;
}

QString probleme_ecriture(const QString& fichier) {
  const QString nom = nom_lisible(fichier);
  const QString dossier = QFileInfo(nom).absolutePath();
  // The folder matters even when the base itself can be written, since SQLite creates its journal
  // beside it.
  if (!fichiers::ecriture_possible(dossier))
    return QStringLiteral("Le dossier %1 est en lecture seule : Lorvane ne peut pas y écrire la base %2.")
        .arg(dossier, nom);
  // A base that does not exist yet passes: only its folder had to allow writing.
  if (fichiers::existe(nom) && !fichiers::ecriture_possible(nom))
    return QStringLiteral("La base %1 est en lecture seule : Lorvane ne peut pas y écrire.").arg(nom);
  return QString();
}

}  // namespace demarrage
