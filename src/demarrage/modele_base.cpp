/*
 * Builds the empty template base from text files and lays out the program folder around it.
 * schema.txt is parsed into table definitions, the tables are created from them, then filled from
 * their CSV files, the first names file and a computed Republican calendar, all in one transaction
 * on a temporary file that takes the template's name at the end. The parsing helpers report a
 * fault by throwing, and construit_base_vide turns that into a message. The same parsed schema
 * also serves to bring an existing base back to the common tables, columns and indexes.
 */
#include "demarrage/modele_base.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <stdexcept>

#include "demarrage/noms_portes.h"
#include "demarrage/tables_actes.h"
#include "demarrage/verification.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/fichiers/texte_entrant.h"

#ifndef LORVANE_DONNEES
// A relative path, used when the build sets none: it is resolved against the current directory of
// the process.
#define LORVANE_DONNEES "donnees"
#endif

namespace demarrage {

namespace {

// The text travels as UTF-8 inside the exception and is decoded again in construit_base_vide.
// Being noreturn, it can close a function that must return a value, as in type_colonne.
[[noreturn]] void echec(const QString& message) { throw std::runtime_error(message.toStdString()); }

QString chemin_donnees(const QString& donnees, const QString& nom) {
  QString d = donnees;
  if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
  return d + nom;
}

QString lit_utf8(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) echec(QStringLiteral("Fichier de données illisible : %1").arg(chemin));
  return QString::fromUtf8(f.readAll());
}

// Gives the type alone: the size is set to 0 here, and lit_schema reads it from the third word of
// a text column. `ligne` serves only for the error message.
FieldType type_colonne(const QString& mot, int* taille, const QString& ligne) {
  const QString m = mot.toLower();
  *taille = 0;
  if (m == QLatin1String("text")) return FieldType::Text;
  if (m == QLatin1String("memo")) return FieldType::Memo;
  if (m == QLatin1String("long")) return FieldType::Long;
  if (m == QLatin1String("double")) return FieldType::Double;
  if (m == QLatin1String("bit")) return FieldType::Boolean;
  if (m == QLatin1String("date")) return FieldType::DateTime;
  echec(QStringLiteral("Type de colonne inconnu dans le schéma : %1").arg(ligne));
}

// One CSV record: ';' between fields, double quotes around a field that needs them ("" inside).
// An unquoted empty field is Null; a quoted empty field is the empty text.
struct Champ {
  QString texte;
  bool cite = false;
};

// Reads character by character with two flags: inside quotes or not, and whether the current line
// has begun. For example "a""b";;"" gives the text a"b, an unquoted empty field and a quoted empty
// one.
std::vector<std::vector<Champ>> lit_csv(const QString& texte) {
  std::vector<std::vector<Champ>> lignes;
  std::vector<Champ> ligne;
  Champ champ;
  bool dans_guillemets = false;
  bool ligne_commencee = false;
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = texte[i];
    // Tested before the separators, so that a semicolon or a line end inside quotes belongs to the
    // field. A carriage return is kept there too, whereas it is dropped outside.
    if (dans_guillemets) {
      if (c == QLatin1Char('"')) {
        // A doubled quote stands for one quote in the text, and the second is jumped over so that
        // it does not close the field.
        if (i + 1 < n && texte[i + 1] == QLatin1Char('"')) {
          champ.texte += c;
          ++i;
        } else {
          dans_guillemets = false;
        }
      } else {
        champ.texte += c;
      }
      continue;
    }
    if (c == QLatin1Char('"')) {
      dans_guillemets = true;
      champ.cite = true;
      // Marks the line as begun although no text has been added yet: a line holding only "" is
      // then a record of one empty text, not a blank line.
      ligne_commencee = true;
    } else if (c == QLatin1Char(';')) {
      ligne.push_back(champ);
      champ = Champ();
      ligne_commencee = true;
    } else if (c == QLatin1Char('\n')) {
      // Blank lines make no record, while a line of one semicolon makes a record of two empty
      // fields. The field is pushed here because no separator follows the last one.
      if (ligne_commencee || !champ.texte.isEmpty()) {
        ligne.push_back(champ);
        lignes.push_back(ligne);
      }
      ligne.clear();
      champ = Champ();
      ligne_commencee = false;
    } else if (c == QLatin1Char('\r')) {
      // line ends are CR LF or LF
    } else {
      champ.texte += c;
      ligne_commencee = true;
    }
  }
  // The last record may have no line end after it.
  if (ligne_commencee || !champ.texte.isEmpty()) {
    ligne.push_back(champ);
    lignes.push_back(ligne);
  }
  return lignes;
}

// Turns a field into the value its column expects, and throws on one that does not fit rather than
// cutting or guessing it. `ou` names the file and the line for the message.
Value valeur_colonne(const FieldDef& col, const Champ& champ, const QString& ou) {
  if (champ.texte.isEmpty() && !champ.cite) return Value();
  switch (col.type) {
    case FieldType::Text:
      if (col.size > 0 && champ.texte.size() > col.size)
        echec(QStringLiteral("Valeur trop longue pour la colonne %1 (%2) : %3").arg(col.name, ou, champ.texte));
      return Value(champ.texte);
    case FieldType::Memo:
    case FieldType::DateTime:
      return Value(champ.texte);
    // A quoted empty field reaches this point and is refused, since it is no number; only an
    // unquoted one gives Null.
    case FieldType::Long: {
      bool ok = false;
      const qint64 v = champ.texte.trimmed().toLongLong(&ok);
      if (!ok) echec(QStringLiteral("Nombre attendu dans la colonne %1 (%2) : %3").arg(col.name, ou, champ.texte));
      return Value(v);
    }
    case FieldType::Double: {
      bool ok = false;
      const double v = champ.texte.trimmed().toDouble(&ok);
      if (!ok) echec(QStringLiteral("Nombre attendu dans la colonne %1 (%2) : %3").arg(col.name, ou, champ.texte));
      return Value(v);
    }
    // Nothing is refused here: a text outside this list counts as false.
    case FieldType::Boolean: {
      const QString t = champ.texte.trimmed().toLower();
      return Value(t == QLatin1String("1") || t == QLatin1String("o") || t == QLatin1String("true") ||
                   t == QLatin1String("vrai") || t == QLatin1String("-1"));
    }
  }
  return Value();
}

// One mark for each column, in the same order as the names: two columns a and b of table t give
// INSERT INTO t (a, b) VALUES (?, ?).
QString insertion(const QString& table, const QStringList& colonnes) {
  QStringList marques;
  for (qsizetype i = 0; i < colonnes.size(); ++i) marques << QStringLiteral("?");
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(table, colonnes.join(QStringLiteral(", ")), marques.join(QStringLiteral(", ")));
}

// Rows of donnees/<table>.csv: the header names the columns it fills, in any order.
void charge_csv(Database& base, const TableSchema& table, const QString& fichier) {
  const auto lignes = lit_csv(lit_utf8(fichier));
  if (lignes.empty()) return;
  // Points into table.colonnes, which must not change while the rows are loaded. Entry i is the
  // column that field i of each record fills.
  std::vector<const FieldDef*> cibles;
  QStringList noms;
  for (const Champ& entete : lignes.front()) {
    const FieldDef* trouve = nullptr;
    for (const FieldDef& col : table.colonnes)
      if (col.name.compare(entete.texte.trimmed(), Qt::CaseInsensitive) == 0) trouve = &col;
    if (!trouve) echec(QStringLiteral("Colonne %1 inconnue de la table %2 (%3)").arg(entete.texte, table.nom, fichier));
    cibles.push_back(trouve);
    noms << trouve->name;
  }
  const QString sql = insertion(table.nom, noms);
  // Record 0 is the header, hence l + 1 in the message. Blank lines were dropped in the reading,
  // so with some in the file the number counts records, not lines.
  for (size_t l = 1; l < lignes.size(); ++l) {
    const auto& ligne = lignes[l];
    const QString ou = QStringLiteral("%1, ligne %2").arg(QFileInfo(fichier).fileName()).arg(l + 1);
    // Checked before the loop below, which uses the field's position as an index into `cibles`.
    if (ligne.size() != cibles.size()) echec(QStringLiteral("Nombre de champs incorrect (%1)").arg(ou));
    Params p;
    p.reserve(ligne.size());
    for (size_t i = 0; i < ligne.size(); ++i) p.push_back(valeur_colonne(*cibles[i], ligne[i], ou));
    base.execute(sql, p);
  }
}

// The first names of Rprenom.csv, read as the start-up reads the file: for every semicolon at
// position i (from 1), the name is the i - 3 characters from position 2 and the sex the character
// at i + 2. Lines without room for a name are skipped; a name given twice keeps its first line.
void charge_prenoms(Database& base, const QString& fichier) {
  // Worked example: in "Marie";"F" with its quotes, the semicolon is at i = 8. The name is the 5
  // characters from position 2, Marie, and the sex is the character at position 10, F.
  bool ok = false;
  const QString texte = fichiers::lit_texte(fichier, &ok);
  if (!ok) echec(QStringLiteral("Fichier des prénoms illisible : %1").arg(fichier));
  QSet<QString> vus;
  const QString sql = QStringLiteral("INSERT INTO prenom (prenom, sexe) VALUES (?, ?)");
  const auto lignes = texte.split(QLatin1Char('\n'));
  for (QString ligne : lignes) {
    if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
    for (qsizetype i = 1; i <= ligne.size(); ++i) {
      if (ligne[i - 1] != QLatin1Char(';')) continue;
      // At i = 3 the name would be empty, and at i = 2 the length would be -1, which QString::mid
      // takes as the whole rest of the line.
      if (i <= 3) continue;
      const QString prenom = ligne.mid(1, i - 3);
      const QString sexe = ligne.mid(i + 1, 1);
      // Names that differ only in case count as the same one; the first is stored as it was
      // written.
      const QString cle = prenom.toLower();
      if (vus.contains(cle)) continue;
      vus.insert(cle);
      base.execute(sql, {Value(prenom), Value(sexe)});
    }
  }
}

// The thirteenth entry stands for the days that follow the twelve months of 30 days. This table
// and the codes below are both indexed by month - 1 and must stay in the same order.
const char* const kMoisRep[13] = {"Vendémiaire",        "Brumaire", "Frimaire", "Nivôse",   "Pluviôse",  "Ventôse",
                                  "Germinal",           "Floréal",  "Prairial", "Messidor", "Thermidor", "Fructidor",
                                  "jour complémentaire"};
const char* const kCodesMois[13] = {"VD", "BR", "FM", "NI", "PL", "VT", "GE", "FL", "PR", "ME", "TH", "FT", "CO"};
const char* const kRomains[14] = {"I",    "II", "III", "IV", "V",   "VI",   "VII",
                                  "VIII", "IX", "X",   "XI", "XII", "XIII", "XIV"};
const char* const kJours[7] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
const char* const kMoisGreg[12] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                   "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};

// First day of each year of the Republic, I to XIV, and the day after the last.
QDate debut_annee(int an) {
  // Indexed by an - 1, so `an` must be from 1 to 15. Year IV reads entry 3 and begins on 23
  // September 1795.
  static const int jours_septembre[15] = {22, 22, 22, 23, 22, 22, 22, 23, 23, 23, 23, 24, 23, 23, 23};
  return QDate(1791 + an, 9, jours_septembre[an - 1]);
}

}  // namespace

QString dossier_donnees() { return QStringLiteral(LORVANE_DONNEES); }

// Reads the schema line by line: "table" opens a table, "key" and "index" add an index to it, and
// any other first word is the name of a column. A misspelt keyword is therefore taken for a column
// and normally stops on its type. The first faulty line throws, so no partial schema is returned.
std::vector<TableSchema> lit_schema(const QString& donnees) {
  const QString fichier = chemin_donnees(donnees, QStringLiteral("schema.txt"));
  std::vector<TableSchema> schema;
  const QStringList lignes = lit_utf8(fichier).split(QLatin1Char('\n'));
  for (const QString& brute : lignes) {
    const QString ligne = brute.trimmed();
    if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#'))) continue;
    const QStringList mots = ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (mots[0] == QLatin1String("table")) {
      if (mots.size() != 2) echec(QStringLiteral("Ligne de schéma incorrecte : %1").arg(ligne));
      schema.push_back(TableSchema{mots[1], {}, {}});
      continue;
    }
    if (schema.empty()) echec(QStringLiteral("Ligne de schéma hors d'une table : %1").arg(ligne));
    // Taken anew for each line, because adding a table can move the earlier ones in memory.
    TableSchema& t = schema.back();
    // Looks only at the columns read so far: a key or index line must come after the columns it
    // names.
    auto verifie_colonnes = [&](const QStringList& cols) {
      for (const QString& c : cols) {
        bool ok = false;
        for (const FieldDef& f : t.colonnes) ok = ok || f.name.compare(c, Qt::CaseInsensitive) == 0;
        if (!ok) echec(QStringLiteral("Colonne d'index inconnue : %1").arg(ligne));
      }
    };
    if (mots[0] == QLatin1String("key")) {
      const QStringList cols = mots.mid(1);
      if (cols.isEmpty()) echec(QStringLiteral("Clé sans colonne : %1").arg(ligne));
      verifie_colonnes(cols);
      // Put in front wherever its line stands, so that cree_schema makes the primary key before
      // the table's other indexes.
      t.index.insert(t.index.begin(), IndexDef{QStringLiteral("PrimaryKey"), cols, true});
    } else if (mots[0] == QLatin1String("index")) {
      if (mots.size() < 3) echec(QStringLiteral("Index sans colonne : %1").arg(ligne));
      // The word "unique" in third place is an option, not a column: "index i unique c" gives a
      // unique index on c alone.
      const bool unique = mots[2] == QLatin1String("unique");
      const QStringList cols = mots.mid(unique ? 3 : 2);
      verifie_colonnes(cols);
      t.index.push_back(IndexDef{mots[1], cols, unique});
    } else {
      FieldDef f;
      f.name = mots[0];
      if (mots.size() < 2) echec(QStringLiteral("Colonne sans type : %1").arg(ligne));
      f.type = type_colonne(mots[1], &f.size, ligne);
      if (f.type == FieldType::Text) {
        bool ok = false;
        // A text column needs exactly three words, the last a whole number from 1 to 255. With two
        // words or four, `ok` stays false and the line is refused.
        f.size = mots.size() == 3 ? mots[2].toInt(&ok) : 0;
        if (!ok || f.size < 1 || f.size > 255) echec(QStringLiteral("Taille de texte incorrecte : %1").arg(ligne));
      } else if (mots.size() != 2) {
        echec(QStringLiteral("Ligne de schéma incorrecte : %1").arg(ligne));
      }
      t.colonnes.push_back(f);
    }
  }
  if (schema.empty()) echec(QStringLiteral("Schéma vide : %1").arg(fichier));
  return schema;
}

// The name is compared without regard to case, and null means that the schema has no such table.
// The pointer stays valid for the whole run, as the schema is read once and kept. If that first
// reading throws, nothing is kept and the next call reads again.
const TableSchema* table_du_schema(const QString& nom) {
  static const std::vector<TableSchema> schema = lit_schema();
  for (const TableSchema& t : schema)
    if (t.nom.compare(nom, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

void cree_schema(Database& base, const std::vector<TableSchema>& schema) {
  for (const TableSchema& t : schema) {
    base.createTable(t.nom, t.colonnes);
    for (const IndexDef& idx : t.index) base.createIndex(t.nom, idx);
  }
}

namespace {

// Whether a table's columns are those of the schema, in its order, of its types.
bool colonnes_du_schema(const std::vector<FieldDef>& champs, const TableSchema& t) {
  // The counts must agree before the loop, which uses one position for both lists.
  if (champs.size() != t.colonnes.size()) return false;
  for (size_t i = 0; i < champs.size(); ++i) {
    const FieldDef &a = champs[i], &b = t.colonnes[i];
    // A required column counts as a difference, and the size is compared for text columns only.
    if (a.name.compare(b.name, Qt::CaseInsensitive) != 0 || a.type != b.type || a.required ||
        (a.type == FieldType::Text && a.size != b.size))
      return false;
  }
  return true;
}

}  // namespace

// Removes what the common schema does not have, data included: an unknown table is dropped with
// its rows. It opens no transaction itself, so the caller decides whether these steps stand or
// fall together.
void reduit_au_schema_commun(Database& base) {
  retire_comptes_noms(base);
  // Nothing that another program added: its tables go, and a table rebuilt with its columns in another
  // order, or with one more, is made again as the schema has it, each value kept in its column.
  for (const QString& table : base.tables()) {
    const TableSchema* t = table_du_schema(table);
    if (!t)
      base.execute(QStringLiteral("DROP TABLE [") + table + QStringLiteral("]"));
    else if (!colonnes_du_schema(base.fields(table), *t))
      base.rebuildTable(table, t->colonnes);
  }
  // The list of tables is asked for again, since the loop above may have dropped some.
  for (const QString& table : base.tables())
    for (const IndexDef& i : base.indexes(table)) {
      // Only the primary keys and the index codelib of lieux stay. The indexes that serve the
      // local base alone go, even those on tables the schema has.
      const bool commun =
          i.name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0 ||
          (table.compare(QLatin1String("lieux"), Qt::CaseInsensitive) == 0 && i.name == QLatin1String("codelib"));
      if (!commun) base.dropIndex(table, i.name);
    }
}

// 1 Vendémiaire of year I. Both bounds belong to the calendar.
QDate debut_calendrier_republicain() { return QDate(1792, 9, 22); }
QDate fin_calendrier_republicain() { return QDate(1805, 12, 31); }

// A date that is not valid or lies outside the calendar gives a DateRepublicaine with its initial
// values, which the caller must tell apart from a converted one.
DateRepublicaine date_republicaine(const QDate& g) {
  DateRepublicaine r;
  if (!g.isValid() || g < debut_calendrier_republicain() || g > fin_calendrier_republicain()) return r;
  int an = 14;
  while (an > 1 && g < debut_annee(an)) --an;
  // Months have 30 days, so quotient and remainder give month and day. 27 July 1794 is day 308 of
  // year II: 308 / 30 gives month 11 and 308 % 30 gives day 9, that is 9 Thermidor. Ranks 360 to
  // 365 fall in month 13.
  const qint64 rang = debut_annee(an).daysTo(g);  // 0 .. 365
  r.annee = an;
  r.mois = static_cast<int>(rang / 30) + 1;
  r.jour = static_cast<int>(rang % 30) + 1;
  return r;
}

// `g` must lie within the calendar, because the month and year found are used directly as indexes
// into the name tables.
LigneCalrep ligne_calrep(const QDate& g) {
  const DateRepublicaine r = date_republicaine(g);
  LigneCalrep l;
  l.datgreg = g.toString(QStringLiteral("dd/MM/yyyy"));
  // 27 July 1794 gives "09THAN02": day and year on two digits around the month's code. The
  // separate fields then hold "9", "Thermidor", "II", "Dimanche", "27", "Juillet" and "1794".
  l.datrep = QStringLiteral("%1%2AN%3")
                 .arg(r.jour, 2, 10, QLatin1Char('0'))
                 .arg(QLatin1String(kCodesMois[r.mois - 1]))
                 .arg(r.annee, 2, 10, QLatin1Char('0'));
  // The additional days are written as ordinals ("2e"), the days of a month as plain numbers
  // ("2"); the first is "1er" in both cases.
  if (r.mois == 13)
    l.jrep = r.jour == 1 ? QStringLiteral("1er") : QStringLiteral("%1e").arg(r.jour);
  else
    l.jrep = r.jour == 1 ? QStringLiteral("1er") : QString::number(r.jour);
  l.Mrep = QString::fromUtf8(kMoisRep[r.mois - 1]);
  l.Arep = QLatin1String(kRomains[r.annee - 1]);
  // Qt numbers the days of the week from 1 for Monday, the order of kJours.
  l.ncal = QLatin1String(kJours[g.dayOfWeek() - 1]);
  l.jcal = g.toString(QStringLiteral("dd"));
  l.mcal = QString::fromUtf8(kMoisGreg[g.month() - 1]);
  l.acal = g.toString(QStringLiteral("yyyy"));
  return l;
}

// One row for each day, both ends included: 4848 rows.
std::vector<LigneCalrep> calendrier_republicain() {
  std::vector<LigneCalrep> lignes;
  for (QDate d = debut_calendrier_republicain(); d <= fin_calendrier_republicain(); d = d.addDays(1))
    lignes.push_back(ligne_calrep(d));
  return lignes;
}

// Returns false with the reason in `erreur`, which may be null, and lets none of the building's
// exceptions out. The base is written under the temporary name, so a failed build leaves a file
// already at `fichier` in place.
bool construit_base_vide(const QString& fichier, const QString& donnees, QString* erreur) {
  QString message;
  const bool ok = fichiers::remplace_atomique(fichier, [&](const QString& temporaire) {
    // Declared outside the try so that the clean-up after a failure can still reach it.
    std::shared_ptr<Database> base;
    try {
      const auto schema = lit_schema(donnees);
      base = Database::create(temporaire);
      // One transaction for the whole build: the many inserts are then not committed one by one.
      base->begin();
      cree_schema(*base, schema);
      for (const TableSchema& t : schema) {
        // A table without a CSV file simply stays empty. Rprenom.csv, loaded after the loop, is
        // not optional: if it cannot be read, the build fails.
        const QString csv = chemin_donnees(donnees, t.nom + QStringLiteral(".csv"));
        if (QFile::exists(csv)) charge_csv(*base, t, csv);
      }
      charge_prenoms(*base, chemin_donnees(donnees, QStringLiteral("Rprenom.csv")));
      tient_comptes_noms(*base);
      tient_table_lue(*base);
      const QString sql = QStringLiteral(
          "INSERT INTO calrep (datgreg, datrep, jrep, Mrep, Arep, ncal, jcal, mcal, acal) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
      for (const LigneCalrep& l : calendrier_republicain())
        base->execute(sql, {l.datgreg, l.datrep, l.jrep, l.Mrep, l.Arep, l.ncal, l.jcal, l.mcal, l.acal});
      base->commit();
      // Closed before returning true, so that the file is complete and released when it takes its
      // final name.
      base->close();
      return true;
    } catch (const DbError& e) {
      message = e.message();
    } catch (const std::exception& e) {
      message = QString::fromStdString(e.what());
    } catch (...) {
      message = QStringLiteral("erreur inattendue");
    }
    // Null when the failure came before the base was created, for example from the schema.
    if (base) {
      // An error in the clean-up is dropped so that `message` keeps the first cause.
      try {
        if (base->inTransaction()) base->rollback();
        base->close();
      } catch (...) {
      }
    }
    return false;
  });
  // No message means that the building itself reported nothing: the file could not be prepared or
  // put in place.
  if (!ok && message.isEmpty()) message = QStringLiteral("Impossible d'écrire la base vide %1").arg(fichier);
  if (!ok && erreur) *erreur = QStringLiteral("La base vide n'a pas pu être construite : ") + message;
  return ok;
}

QStringList dossiers_programme() {
  return {QStringLiteral("bdd"),    QStringLiteral("bdd-gen"),     QStringLiteral("basevide"),
          QStringLiteral("sauve"),  QStringLiteral("export"),      QStringLiteral("import"),
          QStringLiteral("source"), QStringLiteral("destination"), QStringLiteral("doc")};
}

// Creates only what is missing, so it can run at every start. It stops at the first failure and
// leaves what it has already made, which the next call finds and skips.
bool prepare_dossier_programme(const fichiers::DossierProgramme& dossier, QString* erreur) {
  const QString& racine = dossier.racine();
  auto rate = [&](const QString& m) {
    if (erreur) *erreur = m;
    return false;
  };
  if (!fichiers::dossier_existe(racine) && !fichiers::cree_dossier(racine))
    return rate(QStringLiteral("Impossible de créer le dossier du programme %1").arg(racine));
  for (const QString& d : dossiers_programme()) {
    // The name is joined without a separator, so `racine` must already end with one.
    const QString chemin = racine + d;
    if (fichiers::dossier_existe(chemin)) continue;
    if (!fichiers::cree_dossier(chemin)) return rate(QStringLiteral("Impossible de créer le dossier %1").arg(chemin));
  }
  const QString modele = racine + QStringLiteral("basevide/releves.mdb");
  // A missing or damaged template is built again; the damaged one is replaced only by a sound one. One another
  // program holds is only busy: renamed over, it would take that program's writes with it. It stays, and what
  // needs it says so.
  bool occupe = false;
  // The order of the tests counts: the base is examined only when the file exists, and `occupe` is
  // read only after probleme_base has had the chance to set it.
  if (!fichiers::existe(modele) || (!probleme_base(modele, true, &occupe).isEmpty() && !occupe)) {
    QString m;
    if (!construit_base_vide(modele, dossier_donnees(), &m))
      return rate(QStringLiteral("La base vide %1 est absente ou endommagée. ").arg(modele) + m);
  }
  const QString prenoms = racine + QStringLiteral("bdd/Rprenom.csv");
  // Copied only when absent, so a list already in bdd, with whatever was changed in it, is never
  // overwritten here.
  if (!fichiers::existe(prenoms)) {
    const QString source = chemin_donnees(dossier_donnees(), QStringLiteral("Rprenom.csv"));
    if (!fichiers::copie(source, prenoms))
      return rate(QStringLiteral("Impossible de copier le fichier des prénoms vers %1").arg(prenoms));
  }
  return true;
}

}  // namespace demarrage
