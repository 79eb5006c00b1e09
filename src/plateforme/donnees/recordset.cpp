// Table recordsets: live, in index order.
#include <algorithm>
#include <optional>

#include "recordset_commun.h"
#include "texte_jet.h"

namespace donnees {

namespace {

using namespace jeux;

// Moves fill a cache of up to this many rows and step inside it while the database's generation
// stands still. Once the cache runs out or goes stale, the next batch is asked for from the
// current row's key, so no statement stays open between two calls. avant() also compares a batch's
// size with this number, so a LIMIT and that test must change together.
constexpr int kLot = 64;  // rows read per statement by a table recordset

// ------------------------------------------------------------------------------------------------------------
class TableRs : public RecordsetBase {
 public:
  TableRs(std::shared_ptr<Database> base, const QString& table, const QString& index)
      : base_(std::move(base)), d_(base_->impl()) {
    info_ = d_->table(table);
    schema_ = d_->generationSchema;
    prepareColonnes();
    choisisIndex(index);
  }

  bool bof() const override {
    // Asking for the position may have to read: the first row if nothing was read yet, or an empty
    // table looked at again. Hence the cast in a const method.
    const_cast<TableRs*>(this)->rafraichitVide();
    return etat_ == Etat::Bof || etat_ == Etat::Vide;
  }
  bool eof() const override {
    const_cast<TableRs*>(this)->rafraichitVide();
    // After a failed seek there is no current row: eof() says true while bof() says false. On an
    // empty table both are true.
    return etat_ == Etat::Eof || etat_ == Etat::Vide || etat_ == Etat::Aucune;
  }

  void moveFirst() override {
    debut();
    auto l = lis(
        QByteArray("SELECT ") + sel_ + " FROM " + table_ + " ORDER BY " + asc_ + " LIMIT " + QByteArray::number(kLot),
        {});
    place(std::move(l), false, Etat::Vide);
  }
  void moveLast() override {
    debut();
    auto l = lis(
        QByteArray("SELECT ") + sel_ + " FROM " + table_ + " ORDER BY " + desc_ + " LIMIT " + QByteArray::number(kLot),
        {});
    place(std::move(l), true, Etat::Vide);
  }
  void moveNext() override {
    // assure() comes first so that a recordset not yet read stands on its first row; this move
    // then goes on to the second. debut() afterwards drops the pending edit without touching the
    // position.
    assure();
    debut();
    switch (etat_) {
      case Etat::Bof:
        return moveFirst();
      case Etat::Ligne:
        return voisine(false);
      default:
        return;
    }
  }
  void movePrevious() override {
    assure();
    debut();
    switch (etat_) {
      case Etat::Eof:
        return moveLast();
      case Etat::Aucune:
        return moveLast();
      case Etat::Ligne:
        return voisine(true);
      default:
        return;
    }
  }
  // From a current row to the next (previous) one: from the cache while it holds, else the next batch.
  void voisine(bool arriere) {
    // A stale cache is never stepped through: any change of generation sends the move to a fresh
    // query from cur_, which finds rows added or removed around it since.
    if (cacheValide() && (arriere ? ci_ > 0 : ci_ + 1 < cache_.size())) {
      cur_ = cache_[arriere ? --ci_ : ++ci_];
      supprime_ = false;
      return;
    }
    if (arriere)
      place(avant(), true, Etat::Bof);
    else
      place(apres(), false, Etat::Eof);
  }

  qint64 count() override {
    verifie();
    suisSchema();
    // Counted by the engine at each call, so rows from other writers show; the position and a
    // pending edit are left alone.
    Requete q = d_->prepare("SELECT count(*) FROM " + table_);
    q.pas();
    return sqlite3_column_int64(q.get(), 0);
  }

  void addNew() override {
    verifie();
    assure();
    mode_ = Mode::Ajout;
    // One empty slot per column: a column left unset stays out of the INSERT, while one set to
    // Null holds a value. The current row stays in cur_, and a move after update() goes on from
    // it, not from the new row.
    attente_.assign(info_->champs.size(), std::nullopt);
  }
  void edit() override {
    verifie();
    assure();
    if (etat_ != Etat::Ligne || supprime_) pasDeLigne();
    mode_ = Mode::Edition;
    attente_.assign(info_->champs.size(), std::nullopt);
  }
  void update() override {
    verifie();
    if (mode_ == Mode::Aucun) sansEdition();
    std::vector<int>& cols = cols_;
    Params& vals = vals_;
    valeursEnAttente(attente_, *info_, cols, vals);
    // Runs before the uniqueness check, so that only the columns really changing are passed to it.
    // If nothing is left, no UPDATE is run, but the edit still ends normally.
    if (mode_ == Mode::Edition) sansValeursInchangees(cols, vals);
    verifieUnicite(d_, *info_, mode_ == Mode::Ajout ? -1 : cur_.rowid, cols, vals);
    // Taken before the write: compared with genCache_ below, it tells whether the cache was still
    // current apart from this recordset's own change.
    const qint64 genAvant = d_->generation();
    if (mode_ == Mode::Ajout) {
      // Adding many rows with the same columns reuses the text of the statement. The test on
      // "INSERT" matters for the first add with no column set: both lists are then empty and
      // equal, though no statement was built yet.
      if (!(cols == dernieresCols_ && dernierSql_.startsWith("INSERT"))) {
        dernierSql_ = insertion(cols);
        dernieresCols_ = cols;
      }
      Requete q = d_->prepare(dernierSql_);
      q.lieTous(vals);
      ecritLigne(q, d_, *info_, -1, cols, vals);
      // The new row may belong anywhere in the index order, so the cached batch can't be trusted
      // to be complete; the next move queries again. An empty recordset also sees by this that it
      // must look again.
      genCache_ = -1;
    } else if (!cols.empty()) {
      QByteArray sql = "UPDATE " + table_ + " SET ";
      for (size_t k = 0; k < cols.size(); ++k) {
        if (k) sql += ", ";
        sql += colonnes_[cols[k]] + " = ?" + QByteArray::number(k + 1);
      }
      sql += " WHERE rowid = ?" + QByteArray::number(cols.size() + 1);
      Requete q = d_->prepare(sql);
      q.lieTous(vals);
      // The values take ?1 to ?n, so the row's id is ?n+1: with two columns written, it is ?3.
      q.lie(int(cols.size()) + 1, Value(cur_.rowid));
      ecritLigne(q, d_, *info_, cur_.rowid, cols, vals);
      bool cleChangee = false;
      for (size_t k = 0; k < cols.size(); ++k) {
        // Compared before cur_ takes the new value on the line below; the other way round, no key
        // change would ever be seen.
        for (int p : posCles_)
          if (p == cols[k] && !(cur_.v[p] == vals[k])) cleChangee = true;
        cur_.v[cols[k]] = vals[k];
      }
      // The row moves to its new key: the walk goes on from there.
      if (cleChangee || genCache_ != genAvant) {
        // The neighbours in the cache are those of the old key. With keys 10, 20, 30 and the row
        // 10 changed to 25, the next row must be 30, not 20: a cache of this row alone makes the
        // next move query from 25.
        cache_.assign(1, cur_);
        ci_ = 0;
      } else {
        cache_[ci_] = cur_;
      }
      // The write itself may have moved the generation on; taking the new one keeps the cache
      // usable, so that a loop of edit, update and moveNext doesn't read a batch for each row.
      genCache_ = d_->generation();
    }
    mode_ = Mode::Aucun;
    attente_.clear();
  }
  void cancelUpdate() override {
    verifie();
    mode_ = Mode::Aucun;
    attente_.clear();
  }
  // Only the columns whose value changes are written (same type, same value otherwise): a row written again
  // as it stands leaves the file as it was, and fires no trigger.
  void sansValeursInchangees(std::vector<int>& cols, Params& vals) const {
    // Both lists are compacted in place, keeping column and value side by side. With columns 0, 2,
    // 5 and only 2 unchanged, 0 and 5 remain.
    size_t j = 0;
    for (size_t k = 0; k < cols.size(); ++k) {
      const Value& avant = cur_.v[cols[k]];
      if (avant.type() == vals[k].type() && avant == vals[k]) continue;
      cols[j] = cols[k];
      vals[j] = vals[k];
      ++j;
    }
    cols.resize(j);
    vals.resize(j);
  }
  void remove() override {
    verifie();
    assure();
    mode_ = Mode::Aucun;
    if (etat_ != Etat::Ligne || supprime_) pasDeLigne();
    Requete q = d_->prepare("DELETE FROM " + table_ + " WHERE rowid = ?1");
    q.lie(1, Value(cur_.rowid));
    q.pas();
    // The state stays Ligne and cur_ keeps its key and rowid, so a move goes to the neighbours of
    // the deleted row, while reading a field or editing is refused.
    supprime_ = true;
    genCache_ = -1;
  }

  Value field(const QString& name) const override {
    // A row read in columns that moved (a table made again elsewhere) places the name again.
    for (;;) {
      const_cast<TableRs*>(this)->assure();
      // The overload by number may itself follow a schema change, after the position was worked
      // out. The generation noted here shows it, and the name is then placed again.
      const qint64 schema = schema_;
      Value v = field(position(name));
      if (schema_ == schema) return v;
    }
  }
  Value field(int p) const override {
    verifie();
    const_cast<TableRs*>(this)->assure();
    if (p < 0 || p >= int(info_->champs.size())) champInconnu(QString::number(p));
    // A value set but not yet written is read back first. In an add, columns not set read as Null;
    // in an edit, they fall through to the current row.
    if (mode_ != Mode::Aucun && attente_[p]) return *attente_[p];
    if (mode_ == Mode::Ajout) return Value();
    if (etat_ != Etat::Ligne || supprime_) pasDeLigne();
    return cur_.v[p];
  }
  void setField(const QString& name, const Value& v) override { setField(position(name), v); }
  void setField(int p, const Value& v) override {
    verifie();
    if (mode_ == Mode::Aucun) sansEdition();
    if (p < 0 || p >= int(info_->champs.size())) champInconnu(QString::number(p));
    attente_[p] = v;
  }
  int fieldCount() const override { return int(info_->champs.size()); }
  QString fieldName(int p) const override { return info_->champs.at(p).name; }
  FieldType fieldType(int p) const override { return info_->champs.at(p).type; }
  bool hasField(const QString& name) const override { return info_->position(name) >= 0; }

  void setIndex(const QString& name) override {
    verifie();
    debut();
    choisisIndex(name);
    genCache_ = -1;
  }
  QString index() const override { return index_; }

  void seek(const QString& op, const Params& keys) override {
    // Fewer keys than the index has columns are accepted: they are compared with its first columns
    // only.
    verifie();
    debut();
    if (posCles_.empty() || keys.empty() || keys.size() > posCles_.size())
      throw DbError(DbError::Kind::NotFound, QStringLiteral("Aucun index courant pour cette recherche."));
    Params vals;
    QByteArray where;
    const bool egal = op.trimmed() == QLatin1String("=");
    const bool bas = op.contains(QLatin1Char('<'));
    for (size_t k = 0; k < keys.size(); ++k) {
      Value v = keys[k];
      try {
        // Keys are converted to the column's type, as the stored values are. One that can't be
        // converted is searched for as given instead of stopping the seek.
        v = convertis(info_->champs[posCles_[k]], v);
      } catch (const DbError&) {
      }
      vals.push_back(v);
    }
    if (egal) {
      for (size_t k = 0; k < keys.size(); ++k) {
        if (k) where += " AND ";
        const Value& v = vals[k];
        where += colonnes_[posCles_[k]];
        // In SQL, = with a Null is never true; IS finds the rows whose key is Null.
        if (v.isNull())
          where += " IS ?" + QByteArray::number(k + 1);
        else
          where += " = ?" + QByteArray::number(k + 1);
        if (v.type() == Value::Type::Text && horsAscii(v.toString())) where += " COLLATE LVNOCASE";
      }
    } else {
      const ListeColonnes l = listeColonnes(posCles_, keys.size());
      where = '(' + l.noms + ") " + op.trimmed().toUtf8() + " (" + l.marques + ')';
    }
    auto l =
        lis("SELECT " + sel_ + " FROM " + table_ + " WHERE " + where + " ORDER BY " + (bas ? desc_ : asc_) + " LIMIT 1",
            vals);
    if (l.empty()) {
      noMatch_ = true;
      etat_ = Etat::Aucune;
      return;
    }
    noMatch_ = false;
    etat_ = Etat::Ligne;
    supprime_ = false;
    cur_ = l[0];
    cache_ = std::move(l);
    ci_ = 0;
    // The cache holds the found row alone, so the first move after a seek reads a batch from it.
    genCache_ = d_->generation();
  }
  bool noMatch() const override { return noMatch_; }

  QByteArray bookmark() const override {
    verifie();
    const_cast<TableRs*>(this)->assure();
    if (etat_ != Etat::Ligne) pasDeLigne();
    return nombreOctets(cur_.rowid);
  }
  void setBookmark(const QByteArray& b) override {
    verifie();
    debut();
    auto l = lis("SELECT " + sel_ + " FROM " + table_ + " WHERE rowid = ?1", {Value(octetsNombre(b))});
    if (l.empty()) pasDeLigne();
    etat_ = Etat::Ligne;
    supprime_ = false;
    cur_ = l[0];
    cache_ = std::move(l);
    ci_ = 0;
    genCache_ = d_->generation();
  }

  void close() override { fermeInterne(); }
  bool isOpen() const override { return ouvert_ && base_->isOpen(); }
  void fermeInterne() override {
    ouvert_ = false;
    mode_ = Mode::Aucun;
    cache_.clear();
  }

 private:
  // NonLu is the state before any read, which assure() ends. Vide means that a read of the whole
  // table gave no row, Aucune that a seek found none; from Aucune, moveNext() does nothing and
  // movePrevious() goes to the last row.
  enum class Etat { NonLu, Bof, Ligne, Eof, Vide, Aucune };

  int position(const QString& name) const {
    auto it = exacts_.constFind(name);  // names as the caller spells them, without folding each time
    if (it != exacts_.constEnd()) return *it;
    const int p = info_->position(name);
    if (p < 0) champInconnu(name);
    exacts_.insert(name, p);
    return p;
  }
  void verifie() const {
    if (!ouvert_ || !base_->isOpen()) fermeErreur();
  }
  // The table's definition may have changed since the recordset opened (by this program, or by another one that
  // rebuilt the table with its columns in another order).
  void suisSchema() {
    if (schema_ == d_->generationSchema) return;
    // The old definition is kept alive here because its column names are needed below to carry the
    // pending values over.
    const std::shared_ptr<const TableInfo> avant = info_;
    info_ = d_->table(info_->nom);
    schema_ = d_->generationSchema;
    exacts_.clear();
    dernierSql_.clear();
    dernieresCols_.clear();
    // In this order: choisisIndex() builds its sort lists from the quoted names that
    // prepareColonnes() fills.
    prepareColonnes();
    choisisIndex(index_);
    // The values set and not yet written go to their columns where they now stand; the row is read again in them.
    if (mode_ != Mode::Aucun) {
      std::vector<std::optional<Value>> attente(info_->champs.size());
      for (size_t p = 0; p < attente_.size() && p < avant->champs.size(); ++p)
        if (const int q = info_->position(avant->champs[p].name); q >= 0) attente[size_t(q)] = attente_[p];
      attente_ = std::move(attente);
    }
    cache_.clear();
    ci_ = 0;
    genCache_ = -1;
    if (etat_ == Etat::Ligne && !supprime_) {
      auto l = lis("SELECT " + sel_ + " FROM " + table_ + " WHERE rowid = ?1", {Value(cur_.rowid)});
      if (l.empty()) {
        supprime_ = true;
      } else {
        cur_ = l[0];
        cache_ = std::move(l);
        genCache_ = d_->generation();
      }
    } else if (etat_ == Etat::Ligne) {
      // A deleted row can't be read again; its values become Nulls, one for each column of the new
      // definition, so that positions stay in range.
      cur_.v.assign(info_->champs.size(), Value());
    }
  }
  void assure() {
    verifie();
    suisSchema();
    if (etat_ == Etat::NonLu) moveFirst();
  }
  // A move drops any pending add or edit.
  void debut() {
    verifie();
    suisSchema();
    mode_ = Mode::Aucun;
    attente_.clear();
    noMatch_ = false;
  }
  // An empty table recordset looks again once rows may have come (live).
  void rafraichitVide() {
    assure();
    // A pending add must not be disturbed: moveFirst() goes through debut(), which would throw
    // away the values already set.
    if (etat_ == Etat::Vide && mode_ == Mode::Aucun && genCache_ != d_->generation()) moveFirst();
  }
  bool cacheValide() const { return genCache_ == d_->generation() && ci_ < cache_.size(); }

  // The first `n` columns of `pos` joined ("a, b"), and their markers ("?1, ?2"); with `rowid`, the row's
  // id after them.
  struct ListeColonnes {
    QByteArray noms, marques;
  };
  // For columns a and b with the rowid, gives "a, b, rowid" and "?1, ?2, ?3"; callers must bind
  // their values in the same order.
  ListeColonnes listeColonnes(const std::vector<int>& pos, size_t n, bool rowid = false) const {
    ListeColonnes l;
    for (size_t k = 0; k < n; ++k) {
      if (k) {
        l.noms += ", ";
        l.marques += ", ";
      }
      l.noms += colonnes_[pos[k]];
      l.marques += '?' + QByteArray::number(k + 1);
    }
    if (rowid) {
      if (n) {
        l.noms += ", ";
        l.marques += ", ";
      }
      l.noms += "rowid";
      l.marques += '?' + QByteArray::number(n + 1);
    }
    return l;
  }

  QByteArray insertion(const std::vector<int>& cols) const {
    QByteArray sql = "INSERT INTO " + table_;
    if (cols.empty()) return sql + " DEFAULT VALUES";
    const ListeColonnes l = listeColonnes(cols, cols.size());
    return sql + " (" + l.noms + ") VALUES (" + l.marques + ')';
  }

  void prepareColonnes() {
    table_ = info_->sql;
    colonnes_.clear();
    // The rowid is always column 0 of the rows read, so field i is column i + 1 in lis().
    sel_ = "rowid";
    booleens_.clear();
    for (const FieldDef& f : info_->champs) {
      colonnes_.push_back(quote(f.name).toUtf8());
      sel_ += ", " + colonnes_.back();
      booleens_.push_back(f.type == FieldType::Boolean);
    }
  }

  void choisisIndex(const QString nom) {  // by value: callers pass index_, which is cleared here
    posCles_.clear();
    asc_ = "rowid";
    desc_ = "rowid DESC";
    index_.clear();
    if (nom.isEmpty()) return;
    for (const IndexInfo& ix : info_->index) {
      if (ix.def.name.compare(nom, Qt::CaseInsensitive) != 0) continue;
      index_ = ix.def.name;
      asc_.clear();
      desc_.clear();
      for (const QString& c : ix.def.fields) {
        const int p = info_->position(c);
        posCles_.push_back(p);
        asc_ += colonnes_[p] + ", ";
        desc_ += colonnes_[p] + " DESC, ";
      }
      // The rowid ends both sort lists, so rows with equal keys have a fixed order and a walk in
      // batches neither repeats nor skips them.
      asc_ += "rowid";
      desc_ += "rowid DESC";
      return;
    }
    throw DbError(DbError::Kind::NotFound,
                  QStringLiteral("L'index « %1 » n'existe pas sur la table « %2 » de la base « %3 ».")
                      .arg(nom, info_->nom, d_->chemin));
  }

  std::vector<Ligne> lis(const QByteArray& sql, const Params& p) {
    std::vector<Ligne> r;
    Requete q = d_->prepare(sql);
    q.lieTous(p);
    sqlite3_stmt* s = q.get();
    const int n = int(info_->champs.size());
    while (q.pas()) {
      Ligne l;
      l.rowid = sqlite3_column_int64(s, 0);
      l.v.reserve(n);
      for (int i = 0; i < n; ++i) l.v.push_back(lisValeur(s, i + 1, booleens_[i]));
      r.push_back(std::move(l));
    }
    return r;
  }

  void place(std::vector<Ligne> l, bool arriere, Etat siVide) {
    genCache_ = d_->generation();
    if (l.empty()) {
      etat_ = siVide;
      cache_.clear();
      return;
    }
    // A backward batch comes nearest row first. Reversed, the cache is in index order whichever
    // way it was read, and the current row is its last.
    if (arriere) std::reverse(l.begin(), l.end());
    cache_ = std::move(l);
    ci_ = arriere ? cache_.size() - 1 : 0;
    cur_ = cache_[ci_];
    etat_ = Etat::Ligne;
    supprime_ = false;
  }

  bool cleNulle() const {
    for (int p : posCles_)
      if (cur_.v[p].isNull()) return true;
    return false;
  }

  // Rows after / before the current one in index order, index columns then rowid.
  std::vector<Ligne> apres() {
    // Null sorts lowest, so when the current key holds none, the rows after it are found by
    // comparing whole keys. With a Null in the key that comparison yields Null and would drop
    // rows, so the conditions are spelled out column by column.
    if (posCles_.empty() || !cleNulle()) return suite(false);
    return suiteNulle(false);
  }
  std::vector<Ligne> avant() {
    auto l = suite(true);
    if (l.size() < size_t(kLot) && !posCles_.empty()) return suiteNulle(true);  // rows with Null keys come first
    return l;
  }
  std::vector<Ligne> suite(bool arriere) {
    const ListeColonnes l = listeColonnes(posCles_, posCles_.size(), true);
    Params p;
    for (int c : posCles_) p.push_back(cur_.v[c]);
    p.push_back(Value(cur_.rowid));
    const QByteArray g = '(' + l.noms + ')', m = '(' + l.marques + ')';
    return lis("SELECT " + sel_ + " FROM " + table_ + " WHERE " + g + (arriere ? " < " : " > ") + m + " ORDER BY " +
                   (arriere ? desc_ : asc_) + " LIMIT " + QByteArray::number(kLot),
               p);
  }
  // One condition for each leading part of the key found equal, joined by OR. Forward from a = 5,
  // b Null, rowid 7: (a > ?1) OR (a IS ?2 AND b IS NOT NULL) OR (a IS ?3 AND b IS ?4 AND rowid >
  // ?5), with 5, 5, 5, Null, 7 bound.
  std::vector<Ligne> suiteNulle(bool arriere) {
    QByteArrayList termes;
    Params p;
    auto marque = [&](const Value& v) {
      p.push_back(v);
      return '?' + QByteArray::number(p.size());
    };
    for (size_t i = 0; i <= posCles_.size(); ++i) {
      QByteArray t;
      for (size_t j = 0; j < i; ++j) t += colonnes_[posCles_[j]] + " IS " + marque(cur_.v[posCles_[j]]) + " AND ";
      if (i == posCles_.size()) {
        t += QByteArray("rowid ") + (arriere ? "< " : "> ") + marque(Value(cur_.rowid));
      } else {
        const QByteArray& c = colonnes_[posCles_[i]];
        const Value& v = cur_.v[posCles_[i]];
        if (!arriere)
          t += v.isNull() ? c + " IS NOT NULL" : c + " > " + marque(v);
        else if (v.isNull())
          continue;
        else
          t += "(" + c + " < " + marque(v) + " OR " + c + " IS NULL)";
      }
      termes << '(' + t + ')';
    }
    if (termes.isEmpty()) return {};
    return lis("SELECT " + sel_ + " FROM " + table_ + " WHERE " + termes.join(" OR ") + " ORDER BY " +
                   (arriere ? desc_ : asc_) + " LIMIT " + QByteArray::number(kLot),
               p);
  }

  std::shared_ptr<Database> base_;
  // Must stay declared after base_: the constructor takes it from base_ once the argument has been
  // moved there.
  Database::Impl* d_;
  std::shared_ptr<const TableInfo> info_;
  qint64 schema_ = 0;
  QByteArray table_, sel_, asc_, desc_;
  std::vector<QByteArray> colonnes_;
  std::vector<bool> booleens_;
  QString index_;
  std::vector<int> posCles_;
  Etat etat_ = Etat::NonLu;
  Ligne cur_;
  std::vector<Ligne> cache_;
  size_t ci_ = 0;
  // The generation the cache was read at; -1 forces a new read at the next move.
  qint64 genCache_ = -1;
  Mode mode_ = Mode::Aucun;
  std::vector<std::optional<Value>> attente_;
  bool noMatch_ = false, ouvert_ = true, supprime_ = false;
  // Positions by exact spelling, filled by lookups in const methods; emptied when the schema
  // changes, as columns may have moved.
  mutable QHash<QString, int> exacts_;
  std::vector<int> dernieresCols_, cols_;
  Params vals_;
  QByteArray dernierSql_;
};

}  // namespace

std::shared_ptr<RecordsetBase> ouvreTable(std::shared_ptr<Database> db, const QString& table, const QString& index) {
  return std::make_shared<TableRs>(std::move(db), table, index);
}

}  // namespace donnees
