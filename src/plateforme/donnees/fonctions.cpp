// The Jet functions and text rules, registered on each of our connections.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "interne.h"
#include "plateforme/texte/vb.h"
#include "texte_jet.h"

namespace donnees {

namespace {

QString texte(sqlite3_value* v) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultat(sqlite3_context* c, const QString& s) {
  const QByteArray u = s.toUtf8();
  sqlite3_result_text(c, u.constData(), u.size(), SQLITE_TRANSIENT);
}

bool nul(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

int entier(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_TEXT) return static_cast<int>(vb::Val(texte(v)));
  return static_cast<int>(sqlite3_value_int64(v));
}

// A text value as the engine holds it, without a conversion.
QByteArrayView utf8(sqlite3_value* v) {
  return QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A date result, in the form dateIso (`iso`) or dateCourte writes.
void resultat(sqlite3_context* c, const QDate& d, bool iso) {
  std::array<char, 10> o;
  const QByteArrayView u = dateUtf8(d, iso, o);
  if (u.isNull()) return resultat(c, iso ? dateIso(d) : dateCourte(d));
  sqlite3_result_text(c, u.data(), int(u.size()), SQLITE_TRANSIENT);
}

QDate date(sqlite3_value* v) {
  if (nul(v)) return QDate();
  return lisDate(utf8(v));
}

int collSansCasse(void*, int na, const void* a, int nb, const void* b) {
  return compareSansCasse(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}
int collFrancais(void*, int na, const void* a, int nb, const void* b) {
  return compareFrancais(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

void fCDate(sqlite3_context* c, int, sqlite3_value** a) {
  const QDate d = date(a[0]);
  if (!d.isValid()) return sqlite3_result_null(c);
  resultat(c, d, true);
}

void fAffDate(sqlite3_context* c, int, sqlite3_value** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
    // Ten characters with a dash fifth: in ASCII, ten bytes.
    const QByteArrayView u = utf8(a[0]);
    const bool iso = ascii(u) ? u.size() == 10 && u[4] == '-' : [&] {
      const QString s = texte(a[0]);
      return s.size() == 10 && s[4] == QLatin1Char('-');
    }();
    if (iso) {
      const QDate d = lisDate(u);
      if (d.isValid()) return resultat(c, d, false);
    }
  }
  sqlite3_result_value(c, a[0]);
}

template <int Quoi>
void fPartie(sqlite3_context* c, int, sqlite3_value** a) {
  const QDate d = date(a[0]);
  if (!d.isValid()) return sqlite3_result_null(c);
  switch (Quoi) {
    case 0:
      return sqlite3_result_int(c, d.year());
    case 1:
      return sqlite3_result_int(c, d.month());
    case 2:
      return sqlite3_result_int(c, d.day());
    default:
      return sqlite3_result_int(c, d.dayOfWeek() % 7 + 1);  // Sunday = 1
  }
}

void fMid(sqlite3_context* c, int n, sqlite3_value** a) {
  if (nul(a[0])) return sqlite3_result_null(c);
  const QString s = texte(a[0]);
  resultat(c, n >= 3 ? vb::Mid(s, entier(a[1]), entier(a[2])) : vb::Mid(s, entier(a[1])));
}

template <bool Gauche>
void fBout(sqlite3_context* c, int, sqlite3_value** a) {
  if (nul(a[0])) return sqlite3_result_null(c);
  const QString s = texte(a[0]);
  resultat(c, Gauche ? vb::Left(s, entier(a[1])) : vb::Right(s, entier(a[1])));
}

void fLen(sqlite3_context* c, int, sqlite3_value** a) {
  if (nul(a[0])) return sqlite3_result_null(c);
  sqlite3_result_int(c, vb::Len(texte(a[0])));
}

template <QString (*F)(const QString&)>
void fTexte(sqlite3_context* c, int, sqlite3_value** a) {
  if (nul(a[0])) return sqlite3_result_null(c);
  resultat(c, F(texte(a[0])));
}

// Trim, LTrim, RTrim: spaces only, taken off the UTF-8 bytes (a space byte is never part of another
// character); a text without them is given back as it is.
template <bool Gauche, bool Droite>
void fTrim(sqlite3_context* c, int, sqlite3_value** a) {
  const int t = sqlite3_value_type(a[0]);
  if (t == SQLITE_NULL) return sqlite3_result_null(c);
  const char* p = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
  int n = sqlite3_value_bytes(a[0]);
  int debut = 0;
  if (Gauche)
    while (debut < n && p[debut] == ' ') ++debut;
  if (Droite)
    while (n > debut && p[n - 1] == ' ') --n;
  if (t == SQLITE_TEXT && debut == 0 && n == sqlite3_value_bytes(a[0])) return sqlite3_result_value(c, a[0]);
  sqlite3_result_text(c, p + debut, n - debut, SQLITE_TRANSIENT);
}

void fVal(sqlite3_context* c, int, sqlite3_value** a) {
  const int t = sqlite3_value_type(a[0]);
  if (t == SQLITE_NULL) return sqlite3_result_null(c);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(c, a[0]);
  const double d = vb::Val(texte(a[0]));
  if (d == std::floor(d) && std::fabs(d) < 9e15) return sqlite3_result_int64(c, static_cast<qint64>(d));
  sqlite3_result_double(c, d);
}

void fIsNumeric(sqlite3_context* c, int, sqlite3_value** a) {
  const int t = sqlite3_value_type(a[0]);
  bool r = t == SQLITE_INTEGER || t == SQLITE_FLOAT || (t == SQLITE_TEXT && vb::IsNumeric(texte(a[0])));
  sqlite3_result_int(c, r ? -1 : 0);
}

void fInt(sqlite3_context* c, int, sqlite3_value** a) {
  const int t = sqlite3_value_type(a[0]);
  if (t == SQLITE_NULL) return sqlite3_result_null(c);
  if (t == SQLITE_INTEGER) return sqlite3_result_value(c, a[0]);
  if (t == SQLITE_TEXT && !vb::IsNumeric(texte(a[0]))) return sqlite3_result_null(c);
  const double d = t == SQLITE_TEXT ? vb::Val(texte(a[0])) : sqlite3_value_double(a[0]);
  sqlite3_result_int64(c, vb::Int(d));
}

void fNz(sqlite3_context* c, int n, sqlite3_value** a) {
  if (!nul(a[0])) return sqlite3_result_value(c, a[0]);
  if (n >= 2) return sqlite3_result_value(c, a[1]);
  sqlite3_result_text(c, "", 0, SQLITE_STATIC);
}

// Jet's "&": Null adds nothing; the result is Null only when every part is.
void fConcat(sqlite3_context* c, int n, sqlite3_value** a) {
  QByteArray r;
  bool tousNuls = true;
  for (int i = 0; i < n; ++i) {
    if (nul(a[i])) continue;
    tousNuls = false;
    if (sqlite3_value_type(a[i]) == SQLITE_FLOAT)
      r += vb::CStr(sqlite3_value_double(a[i])).toUtf8();
    else
      r.append(reinterpret_cast<const char*>(sqlite3_value_text(a[i])), sqlite3_value_bytes(a[i]));
  }
  if (tousNuls) return sqlite3_result_null(c);
  sqlite3_result_text(c, r.constData(), r.size(), SQLITE_TRANSIENT);
}

// A LIKE pattern read once per statement (kept as the pattern argument's auxiliary data). Two usual
// shapes are matched on the bytes, so that a scan converts no row, with the same answer as likeJet,
// whose folding maps ASCII only to ASCII and never a non-ASCII letter to ASCII:
// - plain: ASCII without wildcards but trailing stars ("87085 *");
// - signs: "*[…]*", a list of ASCII signs that no folding changes ("*[;,]*": the text holds one of
//   them); letters, ranges, negation and wildcards in the list go to likeJet.
struct MotifLike {
  enum Sorte { Jet, Simple, Signes } sorte = Jet;
  int n = 0;              // plain: the bytes before the trailing stars
  bool etoiles = false;   // plain: trailing stars
  bool signes[128] = {};  // signs: those of the list
};

MotifLike analyseLike(const unsigned char* m, int nm) {
  MotifLike p;
  int n = nm;
  while (n > 0 && m[n - 1] == '*') --n;
  bool simple = true;
  for (int i = 0; i < n && simple; ++i)
    simple = m[i] < 0x80 && m[i] != '*' && m[i] != '?' && m[i] != '#' && m[i] != '[';
  if (simple) {
    p.sorte = MotifLike::Simple;
    p.n = n;
    p.etoiles = n < nm;
    return p;
  }
  if (nm < 5 || m[0] != '*' || m[1] != '[' || m[nm - 2] != ']' || m[nm - 1] != '*') return p;
  for (int i = 2; i < nm - 2; ++i) {
    const unsigned char x = m[i];
    if (x >= 0x80 || (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z') || x == '!' || x == '-' || x == '[' || x == ']' ||
        x == '*' || x == '?' || x == '#')
      return MotifLike();
    p.signes[x] = true;
  }
  p.sorte = MotifLike::Signes;
  return p;
}

// Whether the text `t` matches the pattern `m` analysed as `p` (not of the Jet shape).
bool correspondLike(const MotifLike& p, const unsigned char* m, const unsigned char* t, int nt) {
  if (p.sorte == MotifLike::Signes) {
    for (int j = 0; j < nt; ++j)
      if (t[j] < 0x80 && p.signes[t[j]]) return true;
    return false;
  }
  if (p.etoiles ? nt < p.n : nt != p.n) return false;
  auto plieAscii = [](unsigned char x) { return x >= 'A' && x <= 'Z' ? x + 32 : x; };
  for (int i = 0; i < p.n; ++i)
    if (t[i] >= 0x80 || plieAscii(t[i]) != plieAscii(m[i])) return false;
  return true;
}

// LIKE with Jet's wildcards; "x LIKE p" calls like(p, x).
void fLike(sqlite3_context* c, int, sqlite3_value** a) {
  if (nul(a[0]) || nul(a[1])) return sqlite3_result_null(c);
  const auto m = sqlite3_value_text(a[0]);
  const int nm = sqlite3_value_bytes(a[0]);
  const auto* garde = static_cast<const MotifLike*>(sqlite3_get_auxdata(c, 0));
  const MotifLike p = garde ? *garde : analyseLike(m, nm);
  if (p.sorte == MotifLike::Jet)
    sqlite3_result_int(c, likeJet(texte(a[0]), texte(a[1])) ? 1 : 0);
  else
    sqlite3_result_int(c, correspondLike(p, m, sqlite3_value_text(a[1]), sqlite3_value_bytes(a[1])) ? 1 : 0);
  // Last: SQLite may free it at once.
  if (!garde) sqlite3_set_auxdata(c, 0, new MotifLike(p), [](void* x) { delete static_cast<MotifLike*>(x); });
}

// The characters looked for by lv_un_de, read once per statement: the ASCII ones as a table, the others
// as their UTF-8 bytes.
struct Caracteres {
  bool ascii[128] = {};
  std::vector<QByteArray> autres;
};

Caracteres analyseCaracteres(sqlite3_value* v) {
  Caracteres r;
  const QString t = texte(v);
  for (qsizetype i = 0; i < t.size(); ++i) {
    const char32_t u = t.at(i).isHighSurrogate() && i + 1 < t.size() ? QChar::surrogateToUcs4(t.at(i), t.at(i + 1))
                                                                     : t.at(i).unicode();
    if (u < 128) {
      r.ascii[u] = true;
      continue;
    }
    const qsizetype n = u > 0xFFFF ? 2 : 1;
    r.autres.push_back(t.mid(i, n).toUtf8());
    i += n - 1;
  }
  return r;
}

// lv_un_de(characters, a, b, ...): 1 when one of the texts a, b, ... holds one of the characters (Null
// and numbers hold none), else 0. The values are scanned as the engine holds them, none converted: a
// scan over a table's columns costs little more than reading them.
void fUnDe(sqlite3_context* c, int n, sqlite3_value** a) {
  const Caracteres* cherches = static_cast<const Caracteres*>(sqlite3_get_auxdata(c, 0));
  std::unique_ptr<Caracteres> neuf;
  if (!cherches) {
    neuf = std::make_unique<Caracteres>(analyseCaracteres(a[0]));
    cherches = neuf.get();
  }
  bool trouve = false;
  for (int i = 1; i < n && !trouve; ++i) {
    const int type = sqlite3_value_type(a[i]);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) continue;
    const auto* t =
        static_cast<const unsigned char*>(type == SQLITE_TEXT ? sqlite3_value_text(a[i]) : sqlite3_value_blob(a[i]));
    const int nt = sqlite3_value_bytes(a[i]);
    for (int k = 0; k < nt && !trouve; ++k) trouve = t[k] < 128 && cherches->ascii[t[k]];
    const QByteArrayView vue(t, nt);
    for (const QByteArray& autre : cherches->autres) trouve = trouve || vue.contains(autre);
  }
  sqlite3_result_int(c, trouve ? 1 : 0);
  // Last: SQLite may free it at once.
  if (neuf) sqlite3_set_auxdata(c, 0, neuf.release(), [](void* x) { delete static_cast<Caracteres*>(x); });
}

void fonction(sqlite3* db, const char* nom, int n, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
  sqlite3_create_function_v2(db, nom, n, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f, nullptr, nullptr, nullptr);
}

}  // namespace

void installeFonctions(sqlite3* db) {
  sqlite3_create_collation_v2(db, "LVNOCASE", SQLITE_UTF8, nullptr, collSansCasse, nullptr);
  sqlite3_create_collation_v2(db, "LVFR", SQLITE_UTF8, nullptr, collFrancais, nullptr);
  fonction(db, "lv_cdate", 1, fCDate);
  fonction(db, "lv_affdate", 1, fAffDate);
  fonction(db, "lv_year", 1, fPartie<0>);
  fonction(db, "lv_month", 1, fPartie<1>);
  fonction(db, "lv_day", 1, fPartie<2>);
  fonction(db, "lv_weekday", 1, fPartie<3>);
  fonction(db, "lv_mid", 2, fMid);
  fonction(db, "lv_mid", 3, fMid);
  fonction(db, "lv_left", 2, fBout<true>);
  fonction(db, "lv_right", 2, fBout<false>);
  fonction(db, "lv_len", 1, fLen);
  fonction(db, "lv_trim", 1, fTrim<true, true>);
  fonction(db, "lv_ltrim", 1, fTrim<true, false>);
  fonction(db, "lv_rtrim", 1, fTrim<false, true>);
  fonction(db, "lv_ucase", 1, fTexte<vb::UCase>);
  fonction(db, "lv_lcase", 1, fTexte<vb::LCase>);
  fonction(db, "lv_val", 1, fVal);
  fonction(db, "lv_isnumeric", 1, fIsNumeric);
  fonction(db, "lv_int", 1, fInt);
  fonction(db, "lv_nz", 1, fNz);
  fonction(db, "lv_nz", 2, fNz);
  fonction(db, "lv_concat", -1, fConcat);
  fonction(db, "lv_un_de", -1, fUnDe);
  fonction(db, "like", 2, fLike);
  fonction(db, "like", 3, fLike);
}

}  // namespace donnees
