/*
 * Appends rows to a table, and tests whether a column holds a given text, through statements
 * compiled once and reused. Each constructor finds the table through the connection's Impl and
 * prepares its statement, which the destructor finalizes. A row is built by binding its columns,
 * numbered from 0 where the engine counts from 1, then ajoute runs the statement and empties it
 * for the next row. Texts are bound by address, so their buffers must stay untouched until ajoute.
 */
#include "plateforme/donnees/chargement.h"

#include <sqlite3.h>

#include "plateforme/donnees/interne.h"

namespace {

sqlite3_stmt* prepare(Database::Impl* d, const QByteArray& sql) {
  d->verifieOuvert();
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v3(d->db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    donnees::erreurSql(d, rc, QString::fromUtf8(sql));
  }
  return s;
}

// UTF-16 to UTF-8 into a buffer kept from row to row (no allocation once it has grown); a lone
// surrogate becomes U+FFFD, as the engine's own conversion makes it.
void en_utf8(const QString& v, std::string& o) {
  // Three bytes a unit is the worst case, since a surrogate pair gives four bytes for two units:
  // the writes below need no bounds check.
  o.resize(size_t(v.size()) * 3);
  char* d = o.data();
  const char16_t* c = reinterpret_cast<const char16_t*>(v.utf16());
  const char16_t* fin = c + v.size();
  while (c < fin) {
    char32_t u = *c++;
    if (u < 0x80) {
      *d++ = char(u);
      continue;
    }
    if (u >= 0xD800 && u <= 0xDBFF && c < fin && *c >= 0xDC00 && *c <= 0xDFFF) {
      // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      u = 0x10000 + ((u - 0xD800) << 10) + (*c++ - 0xDC00);
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    if (u < 0x800) {
      *d++ = char(0xC0 | (u >> 6));
    } else if (u < 0x10000) {
      *d++ = char(0xE0 | (u >> 12));
      *d++ = char(0x80 | ((u >> 6) & 0x3F));
    } else {
      *d++ = char(0xF0 | (u >> 18));
      *d++ = char(0x80 | ((u >> 12) & 0x3F));
      *d++ = char(0x80 | ((u >> 6) & 0x3F));
    }
    *d++ = char(0x80 | (u & 0x3F));
  }
  o.resize(size_t(d - o.data()));
}

void lie_texte(sqlite3_stmt* s, int i, const QString& v) {
  // An empty text is a text, not Null.
  static const char16_t vide[1] = {0};
  // A null pointer would bind Null, and a comparison with Null matches no row.
  const void* d = v.isNull() ? static_cast<const void*>(vide) : static_cast<const void*>(v.utf16());
  sqlite3_bind_text16(s, i, d, int(v.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

}  // namespace

InsertionMassive::InsertionMassive(Database& base, const QString& table, const QStringList& columns) : base_(base) {
  Database::Impl* d = base.impl();
  auto info = d->table(table);
  QByteArray noms, marques;
  for (const QString& c : columns) {
    const int p = info->position(c);
    if (p < 0)
      throw DbError(
          DbError::Kind::NotFound,
          QStringLiteral("La colonne « %1 » de la table « %2 » manque dans la base %3.").arg(c, info->nom, d->chemin));
    noms += (noms.isEmpty() ? "" : ", ") + donnees::quote(info->champs[p].name).toUtf8();
    marques += marques.isEmpty() ? "?" : ", ?";
  }
  s_ = prepare(d, "INSERT INTO " + info->sql + " (" + noms + ") VALUES (" + marques + ")");
  // Sized once here and never again, so the addresses bound by texte stay valid.
  textes_.resize(size_t(columns.size()));
}

InsertionMassive::~InsertionMassive() { sqlite3_finalize(s_); }

void InsertionMassive::texte(int i, const QString& v) {
  std::string& t = textes_[size_t(i)];
  en_utf8(v, t);
  // The engine keeps the pointer without copying; even an empty string has an address, so it is
  // stored as an empty text.
  sqlite3_bind_text(s_, i + 1, t.data(), int(t.size()), SQLITE_STATIC);
}
void InsertionMassive::entier(int i, qint64 v) { sqlite3_bind_int64(s_, i + 1, v); }
void InsertionMassive::reel(int i, double v) { sqlite3_bind_double(s_, i + 1, v); }

void InsertionMassive::valeur(int i, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      sqlite3_bind_null(s_, i + 1);
      break;
    case Value::Type::Text:
      texte(i, v.toString());
      break;
    case Value::Type::Integer:
      entier(i, v.toLong());
      break;
    case Value::Type::Double:
      reel(i, v.toDouble());
      break;
    case Value::Type::Boolean:
      // True is stored as -1, not 1.
      entier(i, v.toBool() ? -1 : 0);
      break;
  }
}

void InsertionMassive::ajoute() {
  const int rc = sqlite3_step(s_);
  // Reset before the result is tested, so that a refused row leaves the statement ready for
  // another. Without clearing the bindings, a column not given in the next row would repeat this
  // row's value.
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
  if (rc != SQLITE_DONE) donnees::erreurSql(base_.impl(), sqlite3_extended_errcode(base_.impl()->db));
}

PresenceCle::PresenceCle(Database& base, const QString& table, const QString& colonne) : base_(base) {
  Database::Impl* d = base.impl();
  auto info = d->table(table);
  s_ = prepare(d, "SELECT 1 FROM " + info->sql + " WHERE " + donnees::quote(colonne).toUtf8() + " = ?1 LIMIT 1");
}

PresenceCle::~PresenceCle() { sqlite3_finalize(s_); }

bool PresenceCle::contient(const QString& v) {
  lie_texte(s_, 1, v);
  const int rc = sqlite3_step(s_);
  // Left on a found row, the statement would keep its read of the file open.
  sqlite3_reset(s_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) donnees::erreurSql(base_.impl(), rc);
  return rc == SQLITE_ROW;
}
