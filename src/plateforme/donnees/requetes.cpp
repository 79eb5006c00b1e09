// The statements of a base: prepared and cached, bound, stepped, their rows read, and rows copied or
// moved between the files of one connection.
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "interne.h"
#include "plateforme/texte/vb.h"
#include "texte_jet.h"

using namespace donnees;

namespace donnees {

// Turns Jet SQL into engine statements and runs them on the connection shared by a main file and
// the files attached to it. The Database methods take a translation from `traduction`, check the
// number of values, then get a Requete from `prepare`, bind it and step it. A Requete holds its
// cache entry as occupied until it is destroyed, so its lifetime decides when a statement can be
// used again. Failures of stepping or preparing pass through `erreurSql`, which makes them
// DbErrors, and duplicate keys are then looked up again to name the values that collide. Copies
// and moves between files build on the same path.
QString nomFichier(const QString& chemin) { return QFileInfo(chemin).fileName(); }

// Called before binding, so that a wrong number of values is reported with the Jet text of the
// query, and not as the `logic_error` that `lie` throws for an index out of range.
void verifieParametres(const Traduction& t, const Params& p) {
  if (t.nbParametres == int(p.size())) return;
  throw DbError(DbError::Kind::Syntax, QStringLiteral("La requête attend %1 valeur(s) et en reçoit %2 : %3")
                                           .arg(t.nbParametres)
                                           .arg(p.size())
                                           .arg(t.jet));
}

// Makes an engine identifier of any name: an inner double quote is doubled, so `a"b` becomes
// `"a""b"`.
QString quote(const QString& id) {
  QString v = id;
  v.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + v + QLatin1Char('"');
}

namespace {

// The refusal of a row whose key `champs` of index `index` (table `table`) another row of the base already
// holds: the base, the table and the key named, with its values when they are known.
DbError doublon(Database::Impl* d, const QString& table, const QString& index, const QStringList& champs,
                const QString& moteur = {}, const Params& valeurs = {}) {
  // Values are added only when there is one for each column. With columns nom and code and values
  // A and B, the key reads nom « A », code « B »; with no values it reads nom, code.
  QStringList cle = champs;
  if (valeurs.size() == size_t(champs.size()))
    for (qsizetype i = 0; i < cle.size(); ++i)
      cle[i] += QStringLiteral(" « ") + valeurs[size_t(i)].toString() + QStringLiteral(" »");
  return DbError(
      DbError::Kind::DuplicateKey,
      QStringLiteral("Les modifications n'ont pas été effectuées car elles créeraient des doublons dans "
                     "l'index ou la clé primaire : la table %1 de la base « %2 » a déjà une ligne de même %3 "
                     "(index « %4 »).")
          .arg(table, d->chemin, cle.join(QStringLiteral(", ")), index),
      moteur);
}

// The same from the engine's words ("UNIQUE constraint failed: actes.clef"): its index found among the table's;
// `valeurs`, when given, finds the values of the key that collides.
DbError doublonDuMoteur(Database::Impl* d, const QString& moteur,
                        const std::function<Params(const QString&, const QStringList&)>& valeurs = {}) {
  // For "UNIQUE constraint failed: actes.nom, actes.code", the part after ": " is cut at the
  // commas: the table is actes and the columns are nom and code. The column is what follows the
  // last dot, the table all that precedes it.
  QString table;
  QStringList champs;
  for (const QString& c : moteur.section(QStringLiteral(": "), 1).split(QStringLiteral(", "))) {
    table = c.section(QLatin1Char('.'), 0, -2);
    champs << c.section(QLatin1Char('.'), -1);
  }
  if (table.isEmpty())
    return DbError(DbError::Kind::DuplicateKey,
                   QStringLiteral("Les modifications n'ont pas été effectuées car elles créeraient des doublons dans "
                                  "l'index ou la clé primaire d'une table de la base « %1 ».")
                       .arg(d->chemin),
                   moteur);
  // This name stays when no unique index has exactly these columns in this order, or when the
  // table cannot be described. The error is caught below so that the duplicate is still the
  // failure reported.
  QString index = QStringLiteral("PrimaryKey");
  try {
    for (const IndexInfo& ix : d->table(table)->index)
      if (ix.def.unique &&
          ix.def.fields.join(QLatin1Char(',')).compare(champs.join(QLatin1Char(',')), Qt::CaseInsensitive) == 0)
        index = ix.def.name;
  } catch (const DbError&) {
  }
  Params cle;
  // The values only make the message fuller. If looking them up fails, `cle` stays empty and the
  // message names the columns alone.
  if (valeurs) {
    try {
      cle = valeurs(table, champs);
    } catch (const DbError&) {
    }
  }
  return doublon(d, table, index, champs, moteur, cle);
}

// The key `champs` of the first row that the rows selected by `selection` (columns `colonnes`, values
// `params`) would write twice into `table` of `cible`: over a row it holds, else over another row selected.
// Empty when a column of the key is not among those written.
Params cleEnDouble(Database::Impl* cible, const QString& table, const QStringList& champs, const QByteArray& colonnes,
                   const QByteArray& selection, const Params& params) {
  QStringList ecrites;
  for (const QByteArray& c : colonnes.split(',')) ecrites << QString::fromUtf8(c.trimmed());
  QByteArray liste, egales, groupes;
  for (const QString& c : champs) {
    // Both sides are compared in their quoted form, since `colonnes` holds the names as
    // `selection` quoted them. A key column that is not written takes its default, which the
    // selected rows cannot show.
    if (!ecrites.contains(quote(c), Qt::CaseInsensitive)) return {};
    const QByteArray q = quote(c).toUtf8();
    liste += QByteArray(liste.isEmpty() ? "" : ", ") + q;
    // NOCASE makes the search ignore the case of ASCII letters: a selected "ab12" finds "AB12"
    // already held. An equality with null is not true, so a key holding a null is not found by the
    // first search.
    egales += QByteArray(egales.isEmpty() ? "" : " AND ") + "t." + q + " = n." + q + " COLLATE NOCASE";
    groupes += QByteArray(groupes.isEmpty() ? "" : ", ") + q + " COLLATE NOCASE";
  }
  // The selected rows become a table `n` whose columns bear the target's names, so both searches
  // can name the key's columns whatever expressions the selection used.
  const QByteArray avec = "WITH n(" + colonnes + ") AS (" + selection + ") SELECT " + liste + " FROM n ";
  for (const QByteArray& fin :
       {"WHERE EXISTS (SELECT 1 FROM " + cible->nomSql(cible->table(table)->nom) + " t WHERE " + egales + ") LIMIT 1",
        "GROUP BY " + groupes + " HAVING count(*) > 1 LIMIT 1"}) {
    // Both searches contain the whole selection, so each takes the same values. The second runs
    // only when the first finds no row, and looks for a key that occurs at least twice among the
    // selected rows themselves.
    Requete q = cible->prepare(avec + fin);
    q.lieTous(params);
    if (!q.pas()) continue;
    Params r;
    for (int i = 0; i < q.colonnes(); ++i) r.push_back(q.colonne(i));
    return r;
  }
  return {};
}

}  // namespace

// Every path ends in a throw, so callers need no return after it. The message is read from the
// connection first, before any other statement run here, such as those describing a table, can
// replace it.
void erreurSql(Database::Impl* d, int rc, const QString& contexte) {
  const QString msg = d->db ? QString::fromUtf8(sqlite3_errmsg(d->db)) : QString::fromUtf8(sqlite3_errstr(rc));
  // These are SQLite's extended codes: the tests match only if `rc` comes from a connection that
  // reports extended codes, not the plain SQLITE_CONSTRAINT.
  if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) throw doublonDuMoteur(d, msg);
  if (rc == SQLITE_CONSTRAINT_NOTNULL) {
    // None of this program's columns demands a value: the column is another program's ("…failed: t.c").
    const QString colonne = msg.section(QLatin1Char(' '), -1);
    throw DbError(
        DbError::Kind::Sql,
        QStringLiteral("La colonne %1 de la table %2 de la base %3 n'est pas une colonne de Lorvane : un autre "
                       "programme l'a ajoutée et elle exige une valeur, que Lorvane ne sait pas lui donner. "
                       "Retirez cette colonne, ou donnez-lui une valeur par défaut, avec ce programme.")
            .arg(colonne.section(QLatin1Char('.'), -1), colonne.section(QLatin1Char('.'), -2, -2), d->chemin),
        msg);
  }
  throw DbError::fromEngine(rc, contexte.isEmpty() ? msg : msg + QStringLiteral(" (") + contexte + QLatin1Char(')'),
                            {d->chemin});
}

// The type comes from the stored value, not from the column's declaration. `booleen` affects
// integers only: a stored -1 or 1 reads as true and 0 as false, while a real number stays a
// Double.
Value lisValeur(sqlite3_stmt* s, int i, bool booleen) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
      return Value();
    case SQLITE_INTEGER: {
      const qint64 n = sqlite3_column_int64(s, i);
      return booleen ? Value(n != 0) : Value(n);
    }
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(s, i));
    default: {
      // The text is asked for before its length, because `sqlite3_column_text` may convert the
      // value and so change the number of bytes. Blobs come here too and are read as UTF-8.
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return Value(QString::fromUtf8(t, sqlite3_column_bytes(s, i)));
    }
  }
}

// Gives the value in the form the column stores, or throws a DbError that names the field.
// Recordset updates and `execute` both use it, so the two ways of writing apply the same rules.
Value convertis(const FieldDef& f, const Value& v) {
  // A null passes for every field type, before any check of type or length.
  if (v.isNull()) return v;
  auto refus = [&]() -> Value {
    throw DbError(
        DbError::Kind::TypeMismatch,
        QStringLiteral("Type de données incompatible dans le champ « %1 » : « %2 ».").arg(f.name, v.toString()));
  };
  const bool texte = v.type() == Value::Type::Text;
  switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
      const QString s = v.toString();
      // With a size of 10, ten characters pass and eleven are refused. The length is QString's, in
      // UTF-16 units, not in UTF-8 bytes. A size of zero or less sets no limit, and Memo is not
      // limited.
      if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
        throw DbError(
            DbError::Kind::TooLong,
            QStringLiteral("Le champ « %1 » est trop petit pour accepter la quantité de données que vous avez "
                           "tenté d'ajouter (%2 caractères au plus).")
                .arg(f.name)
                .arg(f.size));
      return Value(s);
    }
    case FieldType::Long:
      // Only text is tested: a number or a boolean is converted directly.
      if (texte && !vb::IsNumeric(v.toString())) return refus();
      return Value(v.toLong());
    case FieldType::Double:
      if (texte && !vb::IsNumeric(v.toString())) return refus();
      return Value(v.toDouble());
    case FieldType::Boolean:
      if (texte) {
        // The words are accepted in French and English, whatever their case and outer spaces: "
        // Vrai " gives true. Other text must be numeric, and is then left to `toBool` below.
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("vrai") || s == QLatin1String("true")) return Value(true);
        if (s == QLatin1String("faux") || s == QLatin1String("false")) return Value(false);
        if (!vb::IsNumeric(s)) return refus();
      }
      return Value(v.toBool());
    case FieldType::DateTime: {
      // A number is refused, not taken as a count of days. Text that reads as a date is stored
      // again in the one form `dateCourte` gives, whatever form it came in.
      if (!texte) return refus();
      const QDate d = lisDate(v.toString());
      if (!d.isValid()) return refus();
      return Value(dateCourte(d));
    }
  }
  return v;
}

// Works in two ways. With `moteur` empty it runs before a write and looks for a duplicate the
// engine would not see; with the engine's message it runs after a refusal, to find the values of
// the key refused. `rowid` is the row being changed, or -1 for a new one.
void verifieUnicite(Database::Impl* d, const TableInfo& info, qint64 rowid, const std::vector<int>& cols,
                    const Params& vals, const QString& moteur) {
  for (const IndexInfo& ix : info.index) {
    if (!ix.def.unique) continue;
    if (!moteur.isEmpty()) {
      // After the engine's refusal: the index it names, whatever its letters.
      QStringList champs;
      for (const QString& c : moteur.section(QStringLiteral(": "), 1).split(QStringLiteral(", ")))
        champs << c.section(QLatin1Char('.'), -1);
      if (champs.join(QLatin1Char(',')).compare(ix.def.fields.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0)
        continue;
    }
    // Before a write, an index is searched only if one of its columns receives text with
    // characters outside ASCII. Other keys are left to the engine's own check, which spares a
    // query for each ordinary row.
    bool touche = false;
    for (const QString& c : ix.def.fields) {
      const int p = info.position(c);
      for (size_t k = 0; k < cols.size(); ++k)
        if (cols[k] == p && vals[k].type() == Value::Type::Text && horsAscii(vals[k].toString())) touche = true;
    }
    if (!touche && moteur.isEmpty()) continue;
    QByteArray sql = "SELECT 1 FROM " + info.sql + " WHERE ";
    Params cle;
    for (const QString& c : ix.def.fields) {
      const int p = info.position(c);
      Value v;
      bool ecrite = false;
      for (size_t k = 0; k < cols.size(); ++k)
        if (cols[k] == p) {
          v = vals[k];
          ecrite = true;
        }
      // An update may set only part of a key. For a key (nom, code) where only nom is set, the
      // code is read from the stored row, so that the whole key is compared. A new row has no such
      // values, and its unset columns count as null.
      if (!ecrite && rowid >= 0) {
        Requete q =
            d->prepare("SELECT " + quote(info.champs[p].name).toUtf8() + " FROM " + info.sql + " WHERE rowid = ?1");
        q.lie(1, Value(rowid));
        if (q.pas()) v = q.colonne(0);
      }
      cle.push_back(v);
      // `IS` is needed for a null, since `= NULL` matches no row. Text is compared under LVNOCASE
      // so that case is ignored beyond ASCII as well.
      sql += quote(info.champs[p].name).toUtf8() + (v.isNull() ? " IS ?" : " = ?") + QByteArray::number(cle.size()) +
             (v.type() == Value::Type::Text ? " COLLATE LVNOCASE AND " : " AND ");
    }
    // The row being updated is left out, or it would collide with itself. For a new row the value
    // is -1. This last value is not part of the key, so it is dropped before the key is given to
    // `doublon`.
    cle.push_back(Value(rowid));
    sql += "rowid <> ?" + QByteArray::number(cle.size()) + " LIMIT 1";
    Requete q = d->prepare(sql);
    q.lieTous(cle);
    if (q.pas()) throw doublon(d, info.nom, ix.def.name, ix.def.fields, moteur, Params(cle.begin(), cle.end() - 1));
  }
}

// Steps a write whose values are already bound. `cols` and `vals` must be those bound, as they
// serve to find the key after a refusal.
void ecritLigne(Requete& q, Database::Impl* d, const TableInfo& info, qint64 rowid, const std::vector<int>& cols,
                const Params& vals) {
  try {
    q.pas();
  } catch (const DbError& e) {
    // `verifieUnicite` throws the fuller error when it finds the row that collides. If it finds
    // none, the engine's error goes on unchanged.
    if (e.kind() == DbError::Kind::DuplicateKey && !e.detail().isEmpty())
      verifieUnicite(d, info, rowid, cols, vals, e.detail());
    throw;
  }
}

// The reset ends the statement even when its rows were not all read, as in `scalar`, and clearing
// the bindings keeps old values out of its next use. A statement from the cache is only marked
// free; one prepared apart is finalized.
Requete::~Requete() {
  if (!s_) return;
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
  if (cache_)
    cache_->occupe = false;
  else
    sqlite3_finalize(s_);
}

void Requete::lie(int i, const Value& v) {
  const int n = sqlite3_bind_parameter_count(s_);
  if (i < 1 || i > n)
    throw std::logic_error("parameter ?" + std::to_string(i) + " beyond the " + std::to_string(n) +
                           " of the statement: " + sqlite3_sql(s_));
  switch (v.type()) {
    case Value::Type::Null:
      sqlite3_bind_null(s_, i);
      break;
    case Value::Type::Text: {
      const QByteArray u = v.toString().toUtf8();
      // SQLITE_TRANSIENT makes the engine copy the bytes, as `u` is destroyed at the end of this
      // case, before the statement is stepped.
      sqlite3_bind_text(s_, i, u.constData(), u.size(), SQLITE_TRANSIENT);
      break;
    }
    case Value::Type::Integer:
      sqlite3_bind_int64(s_, i, v.toLong());
      break;
    case Value::Type::Double:
      sqlite3_bind_double(s_, i, v.toDouble());
      break;
    case Value::Type::Boolean:
      // True is stored as -1, as Jet does, so that SQL comparing a column with -1 finds these
      // rows. `lisValeur` takes any integer but 0 as true.
      sqlite3_bind_int(s_, i, v.toBool() ? -1 : 0);
      break;
  }
}

// Values take consecutive numbers from `premier`: two values from 3 go to ?3 and ?4. One value too
// many throws in `lie`.
void Requete::lieTous(const Params& p, int premier) {
  for (size_t k = 0; k < p.size(); ++k) lie(premier + int(k), p[k]);
}

// For a statement that uses fewer parameters than the query has values, as a keyset may: with
// three values and two parameters, ?1 and ?2 are bound and the third is left out, where `lieTous`
// would throw.
void Requete::lieNommes(const Params& p) {
  const size_t n = std::min(p.size(), size_t(sqlite3_bind_parameter_count(s_)));
  for (size_t k = 0; k < n; ++k) lie(1 + int(k), p[k]);
}

bool Requete::pas() {
  const int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
    // After a write, those who read the tables it wrote are told (a read goes on undisturbed).
    if (d_->racine->releveEnAttente() && !sqlite3_stmt_readonly(s_)) d_->finInstruction();
    return rc == SQLITE_ROW;
  }
  try {
    erreurSql(d_, rc);
  } catch (const DbError& e) {
    // Reset only after `erreurSql` has read the engine's message. The statement is then no longer
    // running when the record of its writes is undone.
    sqlite3_reset(s_);
    // The engine undid what the statement wrote, rows the record noted included.
    if (!sqlite3_stmt_readonly(s_)) d_->racine->annuleInstructions(d_->racine->releve->instruction);
    d_->racine->apresEchec(rc, e.message());
    throw;
  }
}

Value Requete::colonne(int i) const { return lisValeur(s_, i); }

}  // namespace donnees

// ---------------------------------------------------------------------------------------------------------------
// Impl

Requete Database::Impl::prepare(const QByteArray& sql) {
  verifieOuvert();
  racine->verifieSchemas();
  if (!racine->releve->clesAJour) resoudCles();
  const std::string_view cle(sql.constData(), sql.size());
  auto it = cache.find(cle);
  // A statement still being stepped cannot be shared, as resetting it would lose the other
  // reader's place. When the same SQL is asked for again meanwhile, for example from a
  // `forEachRow` callback, a second statement is prepared below, outside the cache.
  if (it != cache.end() && !it->second.occupe) {
    // Checked again on each use, since the statement may have been cached before `perdue` was set.
    // Reads are let through.
    if (racine->perdue && !sqlite3_stmt_readonly(it->second.s)) racine->verifieNonPerdue();
    it->second.occupe = true;
    return Requete(this, it->second.s, &it->second);
  }
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.constData(), sql.size(), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    erreurSql(this, rc, QString::fromUtf8(sql));
  }
  if (racine->perdue && !sqlite3_stmt_readonly(s)) {
    sqlite3_finalize(s);
    racine->verifieNonPerdue();
  }
  if (it != cache.end()) return Requete(this, s, nullptr);
  if (cache.size() > 400) {  // statements with inlined values: keep the cache bounded
    for (auto i = cache.begin(); i != cache.end();) {
      if (!i->second.occupe) {
        sqlite3_finalize(i->second.s);
        i = cache.erase(i);
      } else {
        ++i;
      }
    }
  }
  auto nouvelle = cache.emplace(std::string(cle), Entree{s, true});
  return Requete(this, s, &nouvelle.first->second);
}

std::shared_ptr<const Traduction> Database::Impl::traduction(const QString& jetSql) {
  auto it = traductions.constFind(jetSql);
  if (it != traductions.constEnd()) return *it;
  // Emptying the table does not harm open recordsets: they share ownership of their translation.
  if (traductions.size() > 400) traductions.clear();
  auto t = std::make_shared<const Traduction>(traduis(jetSql, prefixe));
  traductions.insert(jetSql, t);
  return t;
}

void Database::Impl::verifieOuvert() const {
  if (!db) throw DbError(DbError::Kind::Closed, QStringLiteral("La base de données est fermée."));
}

void Database::Impl::exec(const char* sql) {
  verifieOuvert();
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  // The text is freed at once because `erreurSql` reads the message from the connection.
  sqlite3_free(err);
  if (rc != SQLITE_OK) erreurSql(this, rc, QString::fromUtf8(sql));
}

qint64 Database::execute(const QString& jetSql, const Params& params) {
  auto tr = d_->traduction(jetSql);
  verifieParametres(*tr, params);
  // A copy, because the values are converted below to the types of the columns they are written
  // to; the SQL is then chosen from the converted values.
  Params convertis_ = params;
  const SchemasVerifies verifies(d_.get());  // the descriptions below as the file has them
  donnees::Releve::Affectees& affectees = d_->racine->releve->affectees;
  // A table already described is there: a pass writing row after row makes no look-up in the schema.
  if ((!tr->parametresEcrits.empty() || tr->affectationsConnues) &&
      (d_->tables.contains(tr->tableEcrite.toLower()) || hasTable(tr->tableEcrite))) {
    auto info = d_->table(tr->tableEcrite);
    for (const auto& [colonne, i] : tr->parametresEcrits) {
      const int p = info->position(colonne);
      if (p >= 0 && i < int(convertis_.size())) convertis_[i] = convertis(info->champs[p], convertis_[i]);
    }
    if (tr->affectationsConnues) {
      affectees.positions.clear();
      for (const QString& colonne : tr->colonnesAffectees) affectees.positions.push_back(info->position(colonne));
      // One column the table lacks gives -1 and turns the narrowing off, so that the rows are then
      // compared in full.
      affectees.actives =
          std::find(affectees.positions.begin(), affectees.positions.end(), -1) == affectees.positions.end();
      affectees.schema = d_->schema.toUtf8();
      affectees.table = tr->tableEcrite.toLower().toUtf8();
    }
  }
  // Told for this statement alone, whatever becomes of it.
  struct Fin {
    donnees::Releve::Affectees& a;
    ~Fin() { a.actives = false; }
  } fin{affectees};
  Requete q = d_->prepare(tr->pour(convertis_));
  q.lieTous(convertis_);
  while (q.pas()) {
  }
  if (sqlite3_stmt_readonly(q.get())) return 0;
  {
    // Its first word, without a copy: a pass writing row after row runs this for every row.
    const QStringView texte = QStringView(jetSql).trimmed();
    const qsizetype fin = texte.indexOf(QLatin1Char(' '));
    const QStringView debut = fin < 0 ? texte : texte.first(fin);
    const auto est = [&debut](const char* mot) { return debut.compare(QLatin1String(mot), Qt::CaseInsensitive) == 0; };
    if (est("CREATE") || est("DROP") || est("ALTER")) d_->schemaChange();
  }
  return sqlite3_changes64(d_->db);
}

void Database::prepare(const QString& jetSql) {
  auto tr = d_->traduction(jetSql);
  // Each Requete is destroyed at once, which leaves its statement free in the cache, ready for the
  // first real use.
  for (const QByteArray* sql : {&tr->sql, &tr->sqlUnicode, &tr->keyset, &tr->keysetUnicode})
    if (!sql->isEmpty()) Requete q = d_->prepare(*sql);
}

Value Database::scalar(const QString& jetSql, const Params& params) {
  auto tr = d_->traduction(jetSql);
  verifieParametres(*tr, params);
  Requete q = d_->prepare(tr->pour(params));
  q.lieTous(params);
  // No row gives a null, which a caller cannot tell from a null stored in the first column.
  if (!q.pas()) return Value();
  return q.colonne(0);
}

namespace {
// The rows of a statement bound, one at a time.
void rendsLignes(Requete& q, const std::function<void(const std::vector<Value>& ligne)>& f) {
  const int n = sqlite3_column_count(q.get());
  std::vector<Value> ligne;
  ligne.reserve(n);
  while (q.pas()) {
    // The same vector serves for every row, so a callback must copy what it wants to keep.
    ligne.clear();
    for (int i = 0; i < n; ++i) ligne.push_back(q.colonne(i));
    f(ligne);
  }
}
}  // namespace

void Database::forEachRow(const QString& jetSql, const Params& params,
                          const std::function<void(const std::vector<Value>& ligne)>& f) {
  d_->verifieOuvert();
  auto tr = d_->traduction(jetSql);
  verifieParametres(*tr, params);
  Requete q = d_->prepare(tr->pour(params));
  q.lieTous(params);
  rendsLignes(q, f);
}

void Database::forEachRawRow(const QString& jetSql, const Params& params,
                             const std::function<void(const RawRow& ligne)>& f) {
  d_->verifieOuvert();
  auto tr = d_->traduction(jetSql);
  verifieParametres(*tr, params);
  Requete q = d_->prepare(tr->pour(params));
  q.lieTous(params);
  // One RawRow serves for the whole walk: it reads whatever row the statement stands on. A view
  // taken from `utf8` is valid only during the callback, since the next step replaces the bytes.
  const RawRow ligne(q.get());
  while (q.pas()) f(ligne);
}

bool Database::RawRow::isNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }

Value::Type Database::RawRow::type(int i) const {
  switch (sqlite3_column_type(s_, i)) {
    case SQLITE_NULL:
      return Value::Type::Null;
    case SQLITE_INTEGER:
      return Value::Type::Integer;
    case SQLITE_FLOAT:
      return Value::Type::Double;
    default:
      return Value::Type::Text;
  }
}

QByteArrayView Database::RawRow::utf8(int i) const {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
  return t ? QByteArrayView(t, sqlite3_column_bytes(s_, i)) : QByteArrayView();
}

qint64 Database::RawRow::toLong(int i) const { return sqlite3_column_int64(s_, i); }

Value Database::RawRow::value(int i) const { return lisValeur(s_, i); }

void Database::RawRow::appendText(int i, QString& s) const {
  if (type(i) != Value::Type::Text) {
    s += value(i).toString();
    return;
  }
  const QByteArrayView t = utf8(i);
  if (ascii(t))
    s += QLatin1StringView(t.data(), t.size());
  else
    s += QString::fromUtf8(t);
}

std::shared_ptr<Recordset> Database::openTable(const QString& table, const QString& index) {
  d_->verifieOuvert();
  auto r = ouvreTable(shared_from_this(), table, index);
  d_->recordsets.push_back(r);
  return r;
}

std::shared_ptr<Recordset> Database::openQuery(const QString& jetSql, const Params& params) {
  d_->verifieOuvert();
  auto r = ouvreRequete(shared_from_this(), jetSql, params);
  // The list holds weak pointers, so it does not keep recordsets alive. Past 64 entries, those
  // whose recordset is gone are removed before the new one is added.
  if (d_->recordsets.size() > 64)
    d_->recordsets.erase(std::remove_if(d_->recordsets.begin(), d_->recordsets.end(),
                                        [](const std::weak_ptr<RecordsetBase>& w) { return w.expired(); }),
                         d_->recordsets.end());
  d_->recordsets.push_back(r);
  return r;
}

namespace {
void refuseAttachee(const Database& base) {
  if (base.isAttached())
    throw std::logic_error("SQL of the engine's own names the tables of the main file: not on an attached base");
}
}  // namespace

void Database::forEachRowNative(const QString& sql, const Params& params,
                                const std::function<void(const std::vector<Value>& ligne)>& f) {
  refuseAttachee(*this);
  Requete q = d_->prepare(sql.toUtf8());
  q.lieTous(params);
  rendsLignes(q, f);
}

qint64 Database::executeNative(const QString& sql, const Params& params) {
  refuseAttachee(*this);
  Requete q = d_->prepare(sql.toUtf8());
  q.lieTous(params);
  while (q.pas()) {
  }
  return sqlite3_stmt_readonly(q.get()) ? 0 : sqlite3_changes64(d_->db);
}

namespace {

// The SELECT of a copy by column name: each column of the target that the source holds too (or that
// `valeurs` gives another value), the names of the target's columns in `colonnes`, the values of the
// expressions given in `params`, in the order of the columns.
QString selection(Database::Impl* source, Database::Impl* cible, const QString& table,
                  const std::vector<Database::ColumnValue>& valeurs, QByteArray* colonnes, Params* params) {
  auto de = source->table(table);
  auto vers = cible->table(table);
  QStringList jet;
  for (const FieldDef& f : vers->champs) {
    const Database::ColumnValue* donnee = nullptr;
    // The last entry for a column wins. A value given takes precedence over the source's column of
    // the same name, and its parameters are added in step with its expression, so that their order
    // follows the SELECT.
    for (const Database::ColumnValue& v : valeurs)
      if (v.column.compare(f.name, Qt::CaseInsensitive) == 0) donnee = &v;
    if (donnee) {
      jet << donnee->expression;
      params->insert(params->end(), donnee->params.begin(), donnee->params.end());
    } else if (de->position(f.name) >= 0) {
      jet << QLatin1Char('[') + de->champs[de->position(f.name)].name + QLatin1Char(']');
    } else {
      continue;  // left to its default
    }
    if (!colonnes->isEmpty()) *colonnes += ", ";
    *colonnes += quote(f.name).toUtf8();
  }
  return QStringLiteral("SELECT ") + jet.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + de->nom +
         QLatin1Char(']');
}

}  // namespace

qint64 Database::copyRows(const QString& table, Database& target, const QString& jetWhere, const Params& params) {
  return copyRows(table, target, jetWhere, params, {});
}

qint64 Database::copyRows(const QString& table, Database& target, const QString& jetWhere, const Params& params,
                          const std::vector<ColumnValue>& values) {
  d_->verifieOuvert();
  target.d_->verifieOuvert();
  // One INSERT ... SELECT can only reach both files if they are on the same connection.
  if (target.d_->racine != d_->racine)
    throw DbError(DbError::Kind::Sql, QStringLiteral("La base « %1 » n'est pas attachée à la base « %2 ».")
                                          .arg(nomFichier(target.path()), nomFichier(path())));
  const SchemasVerifies verifies(d_.get());
  QByteArray colonnes;
  Params tous;
  QString jet = selection(d_.get(), target.d_.get(), table, values, &colonnes, &tous);
  if (!jetWhere.trimmed().isEmpty()) jet += QStringLiteral(" WHERE ") + jetWhere;
  // The condition's values come last because WHERE follows the column expressions in the text.
  tous.insert(tous.end(), params.begin(), params.end());
  auto tr = d_->traduction(jet);
  verifieParametres(*tr, tous);
  const QByteArray sql =
      "INSERT INTO " + target.d_->nomSql(target.d_->table(table)->nom) + " (" + colonnes + ") " + tr->pour(tous);
  // Run as the target's statement: a failure to write names the file written.
  Requete q = target.d_->prepare(sql);
  q.lieTous(tous);
  try {
    while (q.pas()) {
    }
  } catch (const DbError& e) {
    if (e.kind() != DbError::Kind::DuplicateKey || e.detail().isEmpty()) throw;
    // Among many rows copied, the one that collides is named by its key.
    throw doublonDuMoteur(target.d_.get(), e.detail(), [&](const QString& t, const QStringList& champs) {
      return cleEnDouble(target.d_.get(), t, champs, colonnes, tr->pour(tous), tous);
    });
  }
  return sqlite3_changes64(d_->db);
}

qint64 Database::deleteRows(const QString& table, const QString& jetWhere, const Params& params) {
  d_->verifieOuvert();
  QString jet = QStringLiteral("DELETE FROM [") + d_->table(table)->nom + QLatin1Char(']');
  // An empty condition adds no WHERE, so all the rows of the table are deleted.
  if (!jetWhere.trimmed().isEmpty()) jet += QStringLiteral(" WHERE ") + jetWhere;
  return execute(jet, params);
}

qint64 Database::moveRows(const QString& table, Database& target, const QString& jetWhere, const Params& params) {
  d_->verifieOuvert();
  // Checked here because `exec` makes no such check, while `prepare` makes it for statements that
  // write.
  d_->verifieNonPerdue();
  // Whole or nothing even outside a transaction: the copy and the removal are one step.
  d_->exec("SAVEPOINT lv_deplace");
  const quint64 depuis = d_->racine->releve->instruction;
  try {
    // The copy comes first: once deleted, the rows could no longer be selected. The same condition
    // and values choose the rows in both steps.
    const qint64 n = copyRows(table, target, jetWhere, params);
    deleteRows(table, jetWhere, params);
    d_->exec("RELEASE lv_deplace");
    return n;
  } catch (...) {
    // ROLLBACK TO undoes the work but leaves the savepoint open, hence the RELEASE. The engine is
    // called directly, so that a failure here does not replace the error being passed on.
    sqlite3_exec(d_->db, "ROLLBACK TO lv_deplace; RELEASE lv_deplace", nullptr, nullptr, nullptr);
    // Drops from the record the statements noted since the savepoint, as their rows are no longer
    // written.
    d_->racine->annuleInstructions(depuis);
    ++d_->racine->generationPropre;
    throw;
  }
}
