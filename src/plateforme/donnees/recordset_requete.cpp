// Query recordsets: a keyset of rowids, or fixed rows.
#include <algorithm>
#include <optional>

#include "recordset_commun.h"
#include "texte_jet.h"

namespace donnees {

namespace {

using namespace jeux;

constexpr int kBloc = 128;  // rows of a keyset read per statement

// What a query recordset works out once per statement and form, while the schema stands: its columns and the
// statements that read its rows by rowid. Opening the same query again costs no parsing and no preparing.
struct PlanRequete {
  qint64 schema = -1;
  QByteArray lignes, plage, petit;  // rows by rowid (a list, a range); the small set at once
  std::vector<QString> noms;
  std::vector<FieldType> types;
  std::vector<int> colTable;  // column of the table, -1 when computed
  std::vector<bool> booleens;
  QHash<QString, int> positions;       // lower-case name -> position
  mutable QHash<QString, int> exacts;  // names as callers spell them -> position
  bool calcule = false;
};

// ------------------------------------------------------------------------------------------------------------
class RequeteRs : public RecordsetBase {
 public:
  RequeteRs(std::shared_ptr<Database> base, const QString& jet, const Params& p)
      : base_(std::move(base)), d_(base_->impl()), params_(p) {
    tr_ = d_->traduction(jet);
    verifieParametres(*tr_, p);
    if (!tr_->select)
      throw DbError(DbError::Kind::Sql, QStringLiteral("Seule une requête SELECT ouvre un jeu d'enregistrements."));
    if (tr_->simple) info_ = d_->table(tr_->table);
  }

  bool bof() const override {
    const_cast<RequeteRs*>(this)->charge();
    return vide_ || pos_ < 0;
  }
  bool eof() const override {
    const_cast<RequeteRs*>(this)->charge();
    return vide_ || pos_ >= taille();
  }
  void moveFirst() override {
    debut();
    pos_ = suivante(0, +1);
    vide_ = pos_ >= taille();
  }
  void moveLast() override {
    debut();
    pos_ = suivante(taille() - 1, -1);
    vide_ = pos_ < 0;
    if (vide_) pos_ = taille();
  }
  void moveNext() override {
    debut();
    if (pos_ >= taille()) return;
    pos_ = suivante(pos_ + 1, +1);
  }
  void movePrevious() override {
    debut();
    if (pos_ < 0) return;
    if (pos_ >= taille()) return moveLast();
    pos_ = suivante(pos_ - 1, -1);
  }

  void addNew() override {
    charge();
    if (!tr_->simple) lectureSeule();
    mode_ = Mode::Ajout;
    attente_.assign(info_->champs.size(), std::nullopt);
  }
  void edit() override {
    charge();
    if (!tr_->simple) lectureSeule();
    ligneCourante();
    mode_ = Mode::Edition;
    attente_.assign(info_->champs.size(), std::nullopt);
  }
  void update() override {
    verifie();
    if (mode_ == Mode::Aucun) sansEdition();
    std::vector<int> cols;
    Params vals;
    valeursEnAttente(attente_, *info_, cols, vals);
    const QByteArray table = info_->sql;
    verifieUnicite(d_, *info_, mode_ == Mode::Ajout ? -1 : cles_[pos_], cols, vals);
    const qint64 genAvant = d_->generation();
    if (mode_ == Mode::Ajout) {
      QByteArray sql = "INSERT INTO " + table;
      if (cols.empty()) {
        sql += " DEFAULT VALUES";
      } else {
        QByteArray noms, marques;
        for (size_t k = 0; k < cols.size(); ++k) {
          if (k) {
            noms += ", ";
            marques += ", ";
          }
          noms += quote(info_->champs[cols[k]].name).toUtf8();
          marques += '?' + QByteArray::number(k + 1);
        }
        sql += " (" + noms + ") VALUES (" + marques + ')';
      }
      Requete q = d_->prepare(sql);
      q.lieTous(vals);
      ecritLigne(q, d_, *info_, -1, cols, vals);
      cles_.push_back(sqlite3_last_insert_rowid(d_->db));  // a new row comes last
      if (vide_) {
        vide_ = false;
        pos_ = taille();
      }
      genBloc_ = -1;
    } else if (!cols.empty()) {
      QByteArray sql = "UPDATE " + table + " SET ";
      for (size_t k = 0; k < cols.size(); ++k) {
        if (k) sql += ", ";
        sql += quote(info_->champs[cols[k]].name).toUtf8() + " = ?" + QByteArray::number(k + 1);
      }
      sql += " WHERE rowid = ?" + QByteArray::number(cols.size() + 1);
      Requete q = d_->prepare(sql);
      q.lieTous(vals);
      q.lie(int(cols.size()) + 1, Value(cles_[pos_]));
      ecritLigne(q, d_, *info_, cles_[pos_], cols, vals);
      // Keep the rows read so far when this was the only change and no column is computed.
      if (genBloc_ == genAvant && !pl_->calcule) {
        Value* ligne = valeurs_.data() + (pos_ - debutBloc_) * pl_->noms.size();
        for (size_t k = 0; k < pl_->colTable.size(); ++k)
          for (size_t j = 0; j < cols.size(); ++j)
            if (pl_->colTable[k] == cols[j]) ligne[k] = vals[j];
        genBloc_ = d_->generation();
      } else {
        genBloc_ = -1;
      }
    }
    mode_ = Mode::Aucun;
    attente_.clear();
  }
  qint64 count() override {
    charge();
    // Nothing written since the keyset was taken: each of its rows is there.
    if (!tr_->simple || genCles_ == d_->generation()) return taille();
    qint64 n = 0;
    for (qint64 i = suivante(0, +1); i < taille(); i = suivante(i + 1, +1)) ++n;
    return n;
  }
  void cancelUpdate() override {
    verifie();
    mode_ = Mode::Aucun;
    attente_.clear();
  }
  void remove() override {
    charge();
    if (!tr_->simple) lectureSeule();
    mode_ = Mode::Aucun;
    ligneCourante();
    const qint64 genAvant = d_->generation();
    Requete q = d_->prepare("DELETE FROM " + info_->sql + " WHERE rowid = ?1");
    q.lie(1, Value(cles_[pos_]));
    q.pas();
    if (genBloc_ == genAvant) {
      present_[pos_ - debutBloc_] = 0;
      genBloc_ = d_->generation();
    } else {
      genBloc_ = -1;
    }
  }

  Value field(const QString& name) const override {
    // A row read again in columns that moved (a table made again elsewhere) places the name again.
    for (;;) {
      const int p = position(name);
      const PlanRequete* plan = pl_.get();
      Value v = field(p);
      if (pl_.get() == plan) return v;
    }
  }
  Value field(int p) const override {
    // The common case: same row, nothing written since it was read.
    if (vu_ && vuPos_ == pos_ && mode_ == Mode::Aucun && vuGen_ == d_->generation() && p >= 0 &&
        p < int(pl_->noms.size()) && ouvert_)
      return vu_[p];
    auto* self = const_cast<RequeteRs*>(this);
    self->charge();
    if (p < 0 || p >= int(pl_->noms.size())) champInconnu(QString::number(p));
    if (mode_ != Mode::Aucun && pl_->colTable[p] >= 0 && attente_[pl_->colTable[p]]) return *attente_[pl_->colTable[p]];
    if (mode_ == Mode::Ajout) return Value();
    const Value* l = self->ligneCourante();
    if (base_->isOpen()) {
      vu_ = l;
      vuPos_ = pos_;
      vuGen_ = d_->generation();
    }
    return l[p];
  }
  void setField(const QString& name, const Value& v) override { setField(position(name), v); }
  void setField(int p, const Value& v) override {
    verifie();
    if (mode_ == Mode::Aucun) sansEdition();
    if (p < 0 || p >= int(pl_->noms.size())) champInconnu(QString::number(p));
    if (pl_->colTable[p] < 0) lectureSeule();
    attente_[pl_->colTable[p]] = v;
  }
  int fieldCount() const override {
    const_cast<RequeteRs*>(this)->colonnes();
    return int(pl_->noms.size());
  }
  QString fieldName(int p) const override {
    const_cast<RequeteRs*>(this)->colonnes();
    return pl_->noms.at(p);
  }
  FieldType fieldType(int p) const override {
    const_cast<RequeteRs*>(this)->colonnes();
    return pl_->types.at(p);
  }
  bool hasField(const QString& name) const override {
    const_cast<RequeteRs*>(this)->colonnes();
    return pl_->positions.contains(name.toLower());
  }

  void setIndex(const QString&) override { pasUneTable(); }
  QString index() const override { return QString(); }
  void seek(const QString&, const Params&) override { pasUneTable(); }
  bool noMatch() const override { return false; }

  QByteArray bookmark() const override {
    const_cast<RequeteRs*>(this)->ligneCourante();
    return nombreOctets(pos_);
  }
  void setBookmark(const QByteArray& b) override {
    debut();
    const qint64 p = octetsNombre(b);
    if (p < 0 || p >= taille() || !existeSeule(p)) pasDeLigne();
    pos_ = p;
  }

  void close() override { fermeInterne(); }
  bool isOpen() const override { return ouvert_ && base_->isOpen(); }
  void fermeInterne() override {
    ouvert_ = false;
    vu_ = nullptr;
    mode_ = Mode::Aucun;
    cles_.clear();
    fixes_.clear();
    valeurs_.clear();
    present_.clear();
  }

 private:
  [[noreturn]] static void pasUneTable() {
    throw DbError(DbError::Kind::NotUpdatable, QStringLiteral("Opération non valide pour ce type d'objet (requête)."));
  }
  void verifie() const {
    if (!ouvert_ || !base_->isOpen()) fermeErreur();
  }
  int position(const QString& name) const {
    const_cast<RequeteRs*>(this)->colonnes();
    auto e = pl_->exacts.constFind(name);  // names as callers spell them, shared by every opening
    if (e != pl_->exacts.constEnd()) return *e;
    auto it = pl_->positions.constFind(name.toLower());
    if (it == pl_->positions.constEnd()) champInconnu(name);
    pl_->exacts.insert(name, *it);
    return *it;
  }
  qint64 taille() const { return tr_->simple ? qint64(cles_.size()) : qint64(fixes_.size()); }

  // Names and types of the columns, from the statement that reads the rows (prepared, not run): once per
  // statement while the schema stands.
  void colonnes() {
    verifie();
    if (pl_) return;
    const bool u = tr_->unicode(params_);
    auto& place = tr_->plans[u ? 1 : 0];
    if (auto p = std::static_pointer_cast<const PlanRequete>(place); p && p->schema == d_->generationSchema) {
      pl_ = p;
      return;
    }
    auto plan = std::make_shared<PlanRequete>();
    plan->schema = d_->generationSchema;
    if (tr_->simple) {
      const QByteArray l = u ? tr_->lignesUnicode : tr_->lignes;
      const QByteArray n = QByteArray::number(tr_->nbParametres + 1);
      plan->plage = l + tr_->rowid + " BETWEEN ?" + n + " AND ?" + QByteArray::number(tr_->nbParametres + 2);
      plan->lignes = l + tr_->rowid + " IN (";
      for (int k = 0; k < kBloc; ++k) plan->lignes += (k ? ",?" : "?") + QByteArray::number(tr_->nbParametres + k + 1);
      plan->lignes += ')';
      plan->petit = u ? tr_->petitUnicode : tr_->petit;
    }
    std::vector<QString>& noms_ = plan->noms;
    std::vector<FieldType>& types_ = plan->types;
    std::vector<int>& colTable_ = plan->colTable;
    std::vector<bool>& booleens_ = plan->booleens;
    QHash<QString, int>& positions_ = plan->positions;
    bool& calcule_ = plan->calcule;
    const QByteArray sql = tr_->simple ? plan->lignes : tr_->pour(params_);
    Requete q = d_->prepare(sql);
    sqlite3_stmt* s = q.get();
    const int premier = tr_->simple ? 1 : 0;
    for (int i = premier; i < sqlite3_column_count(s); ++i) {
      const QString nom = QString::fromUtf8(sqlite3_column_name(s, i));
      const char* origine = sqlite3_column_origin_name(s, i);
      const char* table = sqlite3_column_table_name(s, i);
      const char* declare = sqlite3_column_decltype(s, i);
      int p = -1;
      FieldType type = FieldType::Memo;
      if (info_ && origine && table && QString::fromUtf8(table).compare(info_->nom, Qt::CaseInsensitive) == 0)
        p = info_->position(QString::fromUtf8(origine));
      if (p >= 0) {
        type = info_->champs[p].type;
      } else if (declare) {
        FieldDef f;
        auto infoCol = QString::fromUtf8(declare).toUpper();
        if (infoCol.startsWith(QLatin1String("VARCHAR")))
          type = FieldType::Text;
        else if (infoCol.startsWith(QLatin1String("LONG")) && !infoCol.startsWith(QLatin1String("LONGTEXT")))
          type = FieldType::Long;
        else if (infoCol.startsWith(QLatin1String("DOUBLE")))
          type = FieldType::Double;
        else if (infoCol.startsWith(QLatin1String("BIT")))
          type = FieldType::Boolean;
        else if (infoCol.startsWith(QLatin1String("DATETIME")))
          type = FieldType::DateTime;
      }
      if (!origine) calcule_ = true;
      if (!positions_.contains(nom.toLower())) positions_.insert(nom.toLower(), int(noms_.size()));
      noms_.push_back(nom);
      types_.push_back(type);
      colTable_.push_back(tr_->simple ? p : -1);
      booleens_.push_back(type == FieldType::Boolean);
    }
    place = plan;
    pl_ = plan;
  }

  // A small set (one block at most) is read in one step, rowids and rows together; false when the set is
  // larger, and then its rowids are read apart.
  bool chargePetit() {
    Requete q = d_->prepare(pl_->petit);
    q.lieTous(params_);
    sqlite3_bind_int64(q.get(), tr_->nbParametres + 1, kBloc + 1);
    sqlite3_stmt* s = q.get();
    const int n = int(pl_->noms.size());
    valeurs_.clear();  // as many rows as come: a block's room is made only when a block is read
    present_.assign(kBloc, 0);
    int k = 0;
    while (q.pas()) {
      if (k == kBloc) {
        cles_.clear();
        return false;
      }
      cles_.push_back(sqlite3_column_int64(s, 0));
      for (int c = 0; c < n; ++c) valeurs_.push_back(lisValeur(s, c + 1, pl_->booleens[c]));
      present_[k++] = 1;
    }
    if (tr_->keysetATrier && !std::is_sorted(cles_.begin(), cles_.end())) {
      std::vector<int> ordre(cles_.size());
      for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = int(i);
      std::sort(ordre.begin(), ordre.end(), [&](int a, int b) { return cles_[a] < cles_[b]; });
      std::vector<qint64> cles(cles_.size());
      std::vector<Value> valeurs(valeurs_.size());
      for (size_t i = 0; i < ordre.size(); ++i) {
        cles[i] = cles_[ordre[i]];
        std::move(valeurs_.begin() + size_t(ordre[i]) * n, valeurs_.begin() + size_t(ordre[i] + 1) * n,
                  valeurs.begin() + i * n);
      }
      cles_.swap(cles);
      valeurs_.swap(valeurs);
    }
    debutBloc_ = 0;
    seule_ = -1;
    genBloc_ = d_->generation();
    vu_ = nullptr;
    return true;
  }

  // The keyset (or the rows of a read-only query) is taken on first use.
  void charge() {
    verifie();
    if (charge_) return;
    colonnes();
    charge_ = true;
    if (tr_->simple) {
      if (!chargePetit()) {
        Requete q = d_->prepare(tr_->keysetPour(params_));
        q.lieNommes(params_);
        while (q.pas()) cles_.push_back(sqlite3_column_int64(q.get(), 0));
        if (tr_->keysetATrier && !std::is_sorted(cles_.begin(), cles_.end())) std::sort(cles_.begin(), cles_.end());
      }
    } else {
      Requete q = d_->prepare(tr_->pour(params_));
      q.lieTous(params_);
      sqlite3_stmt* s = q.get();
      const int n = int(pl_->noms.size());
      while (q.pas()) {
        std::vector<Value> l;
        l.reserve(n);
        for (int i = 0; i < n; ++i) l.push_back(lisValeur(s, i, pl_->booleens[i]));
        fixes_.push_back(std::move(l));
      }
    }
    genCles_ = d_->generation();
    pos_ = suivante(0, +1);  // stands on its first row
    vide_ = pos_ >= taille();
  }

  void debut() {
    charge();
    mode_ = Mode::Aucun;
    attente_.clear();
  }

  bool existe(qint64 i) {
    if (!tr_->simple) return true;
    chargeBloc(i);
    return present_[i - debutBloc_] != 0;
  }

  // A row reached by its bookmark: read alone when its block is not at hand, so that going back to
  // scattered rows does not read whole blocks; its block is read whole as soon as a move needs it.
  bool existeSeule(qint64 i) {
    if (!tr_->simple) return true;
    const qint64 debut = i - i % kBloc;
    if (debut == debutBloc_ && genBloc_ == d_->generation() && (seule_ < 0 || seule_ == i))
      return present_[i - debutBloc_] != 0;
    suisSchema();
    videBloc(debut);
    seule_ = i;
    Requete q = d_->prepare(pl_->lignes);
    q.lieTous(params_);
    for (int k = 0; k < kBloc; ++k) {
      const int b = tr_->nbParametres + k + 1;
      if (k == 0)
        sqlite3_bind_int64(q.get(), b, cles_[i]);
      else
        sqlite3_bind_null(q.get(), b);
    }
    sqlite3_stmt* s = q.get();
    while (q.pas())
      if (sqlite3_column_int64(s, 0) == cles_[i]) litLigne(s, int(i - debut));
    return present_[i - debut] != 0;
  }

  qint64 suivante(qint64 i, int sens) {
    while (i >= 0 && i < taille() && !existe(i)) i += sens;
    return i < 0 ? -1 : std::min(i, taille());
  }

  void chargeBloc(qint64 i) {
    const qint64 debut = i - i % kBloc;
    if (debut == debutBloc_ && genBloc_ == d_->generation() && (seule_ < 0 || seule_ == i)) return;
    suisSchema();
    seule_ = -1;
    videBloc(debut);
    const qint64 fin = std::min<qint64>(debut + kBloc, cles_.size());
    // Rowids close together in ascending order (a walk in table order) are read as one range.
    bool croissant = true;
    for (qint64 k = debut + 1; k < fin && croissant; ++k) croissant = cles_[k] > cles_[k - 1];
    const bool plage = croissant && cles_[fin - 1] - cles_[debut] < 2 * kBloc;
    Requete q = d_->prepare(plage ? pl_->plage : pl_->lignes);
    q.lieTous(params_);
    if (plage) {
      sqlite3_bind_int64(q.get(), tr_->nbParametres + 1, cles_[debut]);
      sqlite3_bind_int64(q.get(), tr_->nbParametres + 2, cles_[fin - 1]);
    } else {
      places_.clear();
      for (qint64 k = debut; k < fin; ++k) places_.insert(cles_[k], int(k - debut));
      for (int k = 0; k < kBloc; ++k) {
        const int b = tr_->nbParametres + k + 1;
        if (debut + k < fin)
          sqlite3_bind_int64(q.get(), b, cles_[debut + k]);
        else
          sqlite3_bind_null(q.get(), b);
      }
    }
    sqlite3_stmt* s = q.get();
    qint64 j = debut;
    while (q.pas()) {
      const qint64 rowid = sqlite3_column_int64(s, 0);
      int k = -1;
      if (plage) {  // both in ascending order
        while (j < fin && cles_[j] < rowid) ++j;
        if (j < fin && cles_[j] == rowid) k = int(j - debut);
      } else {
        k = places_.value(rowid, -1);
      }
      if (k >= 0) litLigne(s, k);
    }
  }

  // Before rows are read again: the columns as the table now has them (another program may have made it again with
  // its columns in another order, which a `*` follows), the values set and not yet written kept in theirs.
  void suisSchema() {
    d_->racine->verifieSchemas();
    if (pl_->schema == d_->generationSchema) return;
    const std::shared_ptr<const TableInfo> avant = info_;
    info_ = d_->table(tr_->table);
    pl_ = nullptr;
    colonnes();
    if (mode_ != Mode::Aucun) {
      std::vector<std::optional<Value>> attente(info_->champs.size());
      for (size_t p = 0; p < attente_.size() && p < avant->champs.size(); ++p)
        if (const int q = info_->position(avant->champs[p].name); q >= 0) attente[size_t(q)] = attente_[p];
      attente_ = std::move(attente);
    }
  }

  // The block from `debut` made the current one, holding no row yet.
  void videBloc(qint64 debut) {
    debutBloc_ = debut;
    genBloc_ = d_->generation();
    vu_ = nullptr;
    valeurs_.resize(size_t(kBloc) * pl_->noms.size());  // slots are overwritten; present_ says which hold a row
    present_.assign(kBloc, 0);
  }

  // The row `s` stands on, put in slot `k` of the block.
  void litLigne(sqlite3_stmt* s, int k) {
    const int n = int(pl_->noms.size());
    Value* ligne = valeurs_.data() + size_t(k) * n;
    for (int c = 0; c < n; ++c) ligne[c] = lisValeur(s, c + 1, pl_->booleens[c]);
    present_[k] = 1;
  }

  const Value* ligneCourante() {
    charge();
    if (vide_ || pos_ < 0 || pos_ >= taille()) pasDeLigne();
    if (!tr_->simple) return fixes_[pos_].data();
    if (!existe(pos_)) pasDeLigne();
    return valeurs_.data() + (pos_ - debutBloc_) * pl_->noms.size();
  }

  std::shared_ptr<Database> base_;
  Database::Impl* d_;
  Params params_;
  std::shared_ptr<const Traduction> tr_;
  std::shared_ptr<const TableInfo> info_;
  std::shared_ptr<const PlanRequete> pl_;
  QHash<qint64, int> places_;
  bool charge_ = false, vide_ = true, ouvert_ = true;
  std::vector<qint64> cles_;
  std::vector<std::vector<Value>> fixes_;
  qint64 debutBloc_ = -1, genBloc_ = -1;
  qint64 genCles_ = -1;                // generation when the keyset was taken
  qint64 seule_ = -1;                  // the one row of the block read, when read alone
  std::vector<Value> valeurs_;         // the rows of the block read, one after the other
  mutable const Value* vu_ = nullptr;  // row last read by field(), while valid
  mutable qint64 vuPos_ = -2, vuGen_ = -1;
  std::vector<char> present_;
  qint64 pos_ = -1;
  Mode mode_ = Mode::Aucun;
  std::vector<std::optional<Value>> attente_;
};

}  // namespace

std::shared_ptr<RecordsetBase> ouvreRequete(std::shared_ptr<Database> db, const QString& jetSql, const Params& p) {
  return std::make_shared<RequeteRs>(std::move(db), jetSql, p);
}

}  // namespace donnees
