#include "texte_jet.h"

#include "plateforme/donnees/ordre_textes.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <string_view>

namespace donnees {

namespace {

constexpr char32_t kTable = 0x250;  // Latin-1 and Latin Extended-A/B: tables; above: QChar

struct Tables {
  std::array<char32_t, kTable> pli{};
  std::array<char32_t, kTable> base{};  // base letter folded, 0 when it expands to two letters
  Tables() {
    for (char32_t c = 0; c < kTable; ++c) {
      pli[c] = calcule(c);
      char32_t b = c;
      for (int i = 0; i < 4; ++i) {  // strip accents: canonical decomposition, first character
        const QChar q(static_cast<char16_t>(b));
        if (q.decompositionTag() != QChar::Canonical) break;
        b = q.decomposition().at(0).unicode();
      }
      base[c] = b < kTable ? calcule(b) : b;
    }
    for (char32_t c : {U'Œ', U'œ', U'Æ', U'æ', U'ß'}) base[c] = 0;
  }
  static char32_t calcule(char32_t c) {
    if (c < 128) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    const char32_t l = QChar(static_cast<char16_t>(c)).toLower().unicode();
    return l < 128 ? c : l;
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// Reads one code point of UTF-8 (lenient: a stray byte stands for itself).
inline char32_t lis(const unsigned char*& p, const unsigned char* fin) {
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t r = n == 3 ? (c & 0x07) : n == 2 ? (c & 0x0F) : (c & 0x1F);
  if (n == 0) return c;
  while (n-- > 0 && p < fin && (*p & 0xC0) == 0x80) r = (r << 6) | (*p++ & 0x3F);
  return r;
}

using Cles = QVarLengthArray<char32_t, 64>;

void cles(const char* s, int n, Cles& primaire, Cles& secondaire) {
  const auto& t = tables();
  auto p = reinterpret_cast<const unsigned char*>(s);
  const auto fin = p + n;
  while (p < fin) {
    const char32_t c = lis(p, fin);
    const char32_t f = plie(c);
    secondaire.append(f);
    if (c < kTable) {
      const char32_t b = t.base[c];
      if (b)
        primaire.append(b);
      else if (c == U'ß') {
        primaire.append(U's');
        primaire.append(U's');
      } else if (c == U'Œ' || c == U'œ') {
        primaire.append(U'o');
        primaire.append(U'e');
      } else {
        primaire.append(U'a');
        primaire.append(U'e');
      }
    } else {
      primaire.append(f);
    }
  }
}

}  // namespace

char32_t plie(char32_t c) {
  if (c < 128) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c < kTable) return tables().pli[c];
  if (c > 0xFFFF) return c;
  const char32_t l = QChar(static_cast<char16_t>(c)).toLower().unicode();
  return l < 128 ? c : l;
}

int compareSansCasse(const char* a, int na, const char* b, int nb) {
  auto p = reinterpret_cast<const unsigned char*>(a);
  auto q = reinterpret_cast<const unsigned char*>(b);
  const auto fp = p + na;
  const auto fq = q + nb;
  while (p < fp && q < fq) {
    char32_t x, y;
    if (*p < 0x80 && *q < 0x80) {  // the common case, without decoding
      x = *p++;
      y = *q++;
      if (x >= 'A' && x <= 'Z') x += 32;
      if (y >= 'A' && y <= 'Z') y += 32;
    } else {
      x = plie(lis(p, fp));
      y = plie(lis(q, fq));
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (p < fp) return 1;
  if (q < fq) return -1;
  return 0;
}

namespace {

// The primary letters of a text (those of cles), one at a time: a sort compares texts that differ in their
// first letters far more often than not, and stops there.
class Primaires {
 public:
  Primaires(const char* s, int n) : p_(reinterpret_cast<const unsigned char*>(s)), fin_(p_ + n), t_(tables()) {}
  bool suivante(char32_t& x) {
    if (suite_) {
      x = suite_;
      suite_ = 0;
      return true;
    }
    if (p_ >= fin_) return false;
    const char32_t c = lis(p_, fin_);
    if (c >= kTable) {
      x = plie(c);
      return true;
    }
    x = t_.base[c];
    if (x) return true;
    if (c == U'ß') {
      x = U's';
      suite_ = U's';
    } else if (c == U'Œ' || c == U'œ') {
      x = U'o';
      suite_ = U'e';
    } else {
      x = U'a';
      suite_ = U'e';
    }
    return true;
  }

 private:
  const unsigned char *p_, *fin_;
  const Tables& t_;
  char32_t suite_ = 0;
};

}  // namespace

int compareFrancais(const char* a, int na, const char* b, int nb) {
  Primaires pa(a, na), pb(b, nb);
  for (;;) {
    char32_t x, y;
    const bool ha = pa.suivante(x), hb = pb.suivante(y);
    if (!ha || !hb) {
      if (ha != hb) return ha ? 1 : -1;  // a prefix first
      break;
    }
    if (x != y) return x < y ? -1 : 1;
  }
  // The same letters: the folded texts decide, accents included.
  return compareSansCasse(a, na, b, nb);
}

bool ascii(QByteArrayView utf8) {
  return std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool horsAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 128) return true;
  return false;
}

namespace {

using Texte = QVarLengthArray<char32_t, 128>;

Texte texte(const QString& s) {
  Texte r;
  for (QChar c : s) r.append(plie(c.unicode()));
  return r;
}

// Matches a bracket class at motif[i] ('[' included) against c; moves i past ']'. False when malformed.
bool classe(const Texte& m, qsizetype& i, char32_t c, bool& ok) {
  qsizetype j = i + 1;
  bool negation = false;
  if (j < m.size() && m[j] == U'!') {
    negation = true;
    ++j;
  }
  bool dedans = false;
  bool premier = true;
  while (j < m.size() && (m[j] != U']' || premier)) {
    premier = false;
    char32_t lo = m[j];
    char32_t hi = lo;
    if (j + 2 < m.size() && m[j + 1] == U'-' && m[j + 2] != U']') {
      hi = m[j + 2];
      j += 3;
    } else {
      ++j;
    }
    if (c >= lo && c <= hi) dedans = true;
  }
  if (j >= m.size()) {
    ok = false;
    return false;
  }
  i = j + 1;
  ok = true;
  return dedans != negation;
}

bool unCaractere(const Texte& m, qsizetype& i, char32_t c) {
  const char32_t p = m[i];
  if (p == U'?') {
    ++i;
    return true;
  }
  if (p == U'#') {
    ++i;
    return c >= U'0' && c <= U'9';
  }
  if (p == U'[') {
    bool ok = false;
    qsizetype k = i;
    const bool r = classe(m, k, c, ok);
    if (ok) {
      i = k;
      return r;
    }
    ++i;
    return c == U'[';
  }
  ++i;
  return c == p;
}

}  // namespace

bool likeJet(const QString& motif, const QString& s) {
  const Texte m = texte(motif);
  const Texte t = texte(s);
  qsizetype i = 0, j = 0;
  qsizetype etoile = -1, reprise = 0;
  while (j < t.size()) {
    if (i < m.size() && m[i] == U'*') {
      etoile = ++i;
      reprise = j;
      continue;
    }
    if (i < m.size()) {
      qsizetype k = i;
      if (unCaractere(m, k, t[j])) {
        i = k;
        ++j;
        continue;
      }
    }
    if (etoile < 0) return false;
    i = etoile;
    j = ++reprise;
  }
  while (i < m.size() && m[i] == U'*') ++i;
  return i == m.size();
}

namespace {

// lisDate's reading of a text already trimmed, of `n` characters, `c(k)` the code of character k.
template <class Caractere>
QDate lisDateTaillee(qsizetype n, Caractere c) {
  auto nombre = [&](qsizetype a, qsizetype b, int& v) {
    if (a >= b) return false;
    v = 0;
    for (qsizetype k = a; k < b; ++k) {
      const char32_t x = c(k);
      if (x < '0' || x > '9') return false;
      v = v * 10 + int(x - '0');
    }
    return true;
  };
  const auto barre = [&](qsizetype depuis) {
    for (qsizetype k = depuis; k < n; ++k)
      if (c(k) == '/') return k;
    return qsizetype(-1);
  };
  int j, m, a;
  const qsizetype t1 = barre(0);
  if (t1 > 0) {
    const qsizetype t2 = barre(t1 + 1);
    if (t2 < 0 || t1 > 2 || t2 - t1 - 1 > 2 || n - t2 - 1 != 4) return QDate();
    if (!nombre(0, t1, j) || !nombre(t1 + 1, t2, m) || !nombre(t2 + 1, n, a)) return QDate();
    return QDate(a, m, j);
  }
  if (n == 10 && c(4) == '-' && c(7) == '-') {
    if (!nombre(0, 4, a) || !nombre(5, 7, m) || !nombre(8, 10, j)) return QDate();
    return QDate(a, m, j);
  }
  return QDate();
}

// `n` digits of `v` at `o`.
void chiffres(char* o, int v, int n) {
  for (int i = n - 1; i >= 0; --i, v /= 10) o[i] = char('0' + v % 10);
}

}  // namespace

QDate lisDate(const QString& texte) {
  const QString s = texte.trimmed();
  return lisDateTaillee(s.size(), [&s](qsizetype k) { return char32_t(s[k].unicode()); });
}

QDate lisDate(QByteArrayView utf8) {
  if (!ascii(utf8)) return lisDate(QString::fromUtf8(utf8));
  // Trimmed as QString::trimmed trims ASCII: blanks and the controls from tab to carriage return.
  const auto blanc = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  qsizetype debut = 0, fin = utf8.size();
  while (debut < fin && blanc(utf8[debut])) ++debut;
  while (fin > debut && blanc(utf8[fin - 1])) --fin;
  const char* p = utf8.data() + debut;
  return lisDateTaillee(fin - debut, [p](qsizetype k) { return char32_t(static_cast<unsigned char>(p[k])); });
}

QString dateIso(const QDate& d) {
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString dateCourte(const QDate& d) {
  return QStringLiteral("%1/%2/%3")
      .arg(d.day(), 2, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QByteArrayView dateUtf8(const QDate& d, bool iso, std::array<char, 10>& o) {
  int a, m, j;
  d.getDate(&a, &m, &j);
  if (a < 1 || a > 9999) return {};
  if (iso) {
    chiffres(o.data(), a, 4);
    o[4] = '-';
    chiffres(o.data() + 5, m, 2);
    o[7] = '-';
    chiffres(o.data() + 8, j, 2);
  } else {
    chiffres(o.data(), j, 2);
    o[2] = '/';
    chiffres(o.data() + 3, m, 2);
    o[5] = '/';
    chiffres(o.data() + 6, a, 4);
  }
  return QByteArrayView(o.data(), qsizetype(o.size()));
}

}  // namespace donnees

int compareOrderBy(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8(), y = b.toUtf8();
  return donnees::compareFrancais(x.constData(), static_cast<int>(x.size()), y.constData(), static_cast<int>(y.size()));
}

int compareOrderBy(QByteArrayView a, QByteArrayView b) {
  return donnees::compareFrancais(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
}

int compareOrderBy(const Value& a, const Value& b) {
  auto rang = [](const Value& v) {
    switch (v.type()) {
      case Value::Type::Null:
        return 0;
      case Value::Type::Text:
        return 2;
      default:
        return 1;
    }
  };
  if (rang(a) != rang(b)) return rang(a) < rang(b) ? -1 : 1;
  if (rang(a) == 2) return compareOrderBy(a.toString(), b.toString());
  if (rang(a) == 0) return 0;
  const double x = a.toDouble(), y = b.toDouble();
  return x < y ? -1 : x > y ? 1 : 0;
}

int compareNoCase(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8(), y = b.toUtf8();
  return donnees::compareSansCasse(x.constData(), static_cast<int>(x.size()), y.constData(),
                                   static_cast<int>(y.size()));
}

int compareEngineNoCase(QByteArrayView a, QByteArrayView b) {
  const auto petite = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
  };
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned x = petite(a[i]), y = petite(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

namespace {

// Appends the key of a text to `k`; with `primaire` alone, its first part only (the order of the
// letters without accents or case: texts whose parts differ compare as their whole keys do).
void ajouteCle(QByteArrayView utf8, QByteArray& k, bool primaire_seule = false) {
  donnees::Cles primaire, secondaire;
  donnees::cles(utf8.data(), static_cast<int>(utf8.size()), primaire, secondaire);
  // Each code point shifted by one, on two bytes (0xFFFF then three bytes beyond them), so that the
  // end of a part (two zeros) sorts before any letter: a prefix first, as the collation has it.
  qsizetype n = 2;
  if (primaire_seule) secondaire.clear();
  for (const donnees::Cles* c : {&primaire, &secondaire})
    for (char32_t x : *c) n += quint32(x) + 1 < 0xFFFF ? 2 : 5;
  const qsizetype debut = k.size();
  k.resize(debut + n);
  char* o = k.data() + debut;
  auto ajoute = [&o](const donnees::Cles& c) {
    for (char32_t x : c) {
      const quint32 v = quint32(x) + 1;
      if (v >= 0xFFFF) {
        *o++ = char(0xff);
        *o++ = char(0xff);
        *o++ = char(v >> 16);
      }
      *o++ = char((v >> 8) & 0xff);
      *o++ = char(v & 0xff);
    }
  };
  ajoute(primaire);
  *o++ = '\0';
  *o++ = '\0';
  ajoute(secondaire);
}

}  // namespace

QByteArray cleOrderBy(const QString& s) {
  QByteArray k;
  ajouteCle(s.toUtf8(), k);
  return k;
}

void TextesLus::reserve(size_t n) {
  textes_.reserve(static_cast<qsizetype>(n) * 12);
  if (ordreNoCase_) {
    // Most texts are ASCII: the others alone take keys.
    ascii_.reserve(n);
    return;
  }
  liste_.reserve(n);
  cles_.reserve(static_cast<qsizetype>(n) * 20);
}

namespace {

// A text and its key put at the end of their buffers, `t` told where they lie.
template <class Texte>
void place(Texte& t, QByteArrayView utf8, QByteArray& textes, QByteArray& cles) {
  t.debut = quint32(textes.size());
  t.cle_debut = quint32(cles.size());
  if (!t.nul) {
    textes.append(utf8);
    ajouteCle(utf8, cles, true);
  }
  t.fin = quint32(textes.size());
  t.cle_fin = quint32(cles.size());
  // The key's first bytes held in the entry itself: most comparisons end there.
  t.tete = 0;
  for (quint32 j = t.cle_debut; j < t.cle_debut + 8; ++j)
    t.tete = (t.tete << 8) | (j < t.cle_fin ? quint8(cles[j]) : 0);
}

}  // namespace

void TextesLus::ajoute(QByteArrayView utf8, qint64 nombre) {
  // ASCII without a nul character (where the engine's NOCASE stops comparing).
  if (ordreNoCase_ && !utf8.isNull() && donnees::ascii(utf8) && !utf8.contains('\0')) {
    // In NOCASE order the spellings of a group of ASCII texts come one after another.
    if (!ascii_.empty()) {
      Groupe& g = ascii_.back();
      const QByteArrayView avant(textes_.constData() + g.debut, g.fin - g.debut);
      if (compareEngineNoCase(avant, utf8) == 0) {
        g.nombre += nombre;
        // Shown in its first spelling in binary order.
        if (std::string_view(utf8.data(), size_t(utf8.size())) < std::string_view(avant.data(), size_t(avant.size()))) {
          g.debut = quint32(textes_.size());
          textes_.append(utf8);
          g.fin = quint32(textes_.size());
        }
        return;
      }
    }
    const quint32 debut = quint32(textes_.size());
    textes_.append(utf8);
    ascii_.push_back({debut, quint32(textes_.size()), nombre, false});
    return;
  }
  Texte t{0, 0, 0, 0, 0, nombre, utf8.isNull()};
  place(t, utf8, textes_, cles_);
  liste_.push_back(t);
}

std::vector<TexteCompte> TextesLus::regroupe() {
  const auto cle = [this](const Texte& t) {
    return std::string_view(cles_.constData() + t.cle_debut, t.cle_fin - t.cle_debut);
  };
  const auto texte = [this](const Texte& t) {
    return std::string_view(textes_.constData() + t.debut, t.fin - t.debut);
  };
  // The same letters: the collation decides (accents, then case), as the rest of the key would.
  const auto francais = [&](const Texte& a, const Texte& b) {
    const std::string_view x = texte(a), y = texte(b);
    return donnees::compareFrancais(x.data(), int(x.size()), y.data(), int(y.size()));
  };
  // Nulls first, then French order; in a group (rare: letters other than ASCII in other capitals),
  // binary order.
  std::sort(liste_.begin(), liste_.end(), [&](const Texte& a, const Texte& b) {
    if (a.nul || b.nul) return a.nul && !b.nul;
    if (a.tete != b.tete) return a.tete < b.tete;
    if (const int c = cle(a).compare(cle(b)); c != 0) return c < 0;
    if (const int c = francais(a, b); c != 0) return c < 0;
    return texte(a) < texte(b);
  });
  // Equal keys, one group: shown in its first spelling, the counts added.
  std::vector<Groupe> autres;
  autres.reserve(liste_.size());
  for (size_t k = 0; k < liste_.size(); ++k) {
    const Texte& t = liste_[k];
    if (k > 0 && liste_[k - 1].nul == t.nul && (t.nul || francais(liste_[k - 1], t) == 0))
      autres.back().nombre += t.nombre;
    else
      autres.push_back({t.debut, t.fin, t.nombre, t.nul});
  }
  // Merged with the groups of ASCII texts: an ASCII text and another never compare equal, as no
  // letter outside ASCII folds into ASCII.
  std::vector<TexteCompte> r;
  r.reserve(autres.size() + ascii_.size());
  const auto sortie = [&](const Groupe& g) {
    r.push_back({g.nul ? QString() : QString::fromUtf8(textes_.constData() + g.debut, g.fin - g.debut), g.nombre});
  };
  size_t i = 0, j = 0;
  while (i < autres.size() || j < ascii_.size()) {
    const bool autre =
        j == ascii_.size() ||
        (i < autres.size() &&
         (autres[i].nul ||
          donnees::compareFrancais(textes_.constData() + autres[i].debut, int(autres[i].fin - autres[i].debut),
                                   textes_.constData() + ascii_[j].debut, int(ascii_[j].fin - ascii_[j].debut)) < 0));
    sortie(autre ? autres[i++] : ascii_[j++]);
  }
  return r;
}

void TextesEnOrdre::reserve(size_t n) {
  liste_.reserve(n);
  textes_.reserve(static_cast<qsizetype>(n) * 16);
  cles_.reserve(static_cast<qsizetype>(n) * 32);
}

void TextesEnOrdre::ajoute(QByteArrayView utf8) {
  Texte t{0, 0, 0, 0, 0, utf8.isNull()};
  place(t, utf8, textes_, cles_);
  liste_.push_back(t);
}

std::vector<quint32> TextesEnOrdre::ordre() const {
  std::vector<quint32> r(liste_.size());
  for (quint32 i = 0; i < r.size(); ++i) r[i] = i;
  // The letters first (the key's first part), then the collation (accents, then case); equal texts as
  // they came.
  std::stable_sort(r.begin(), r.end(), [this](quint32 i, quint32 j) {
    const Texte &a = liste_[i], &b = liste_[j];
    if (a.nul || b.nul) return a.nul && !b.nul;
    if (a.tete != b.tete) return a.tete < b.tete;
    const std::string_view ka(cles_.constData() + a.cle_debut, a.cle_fin - a.cle_debut),
        kb(cles_.constData() + b.cle_debut, b.cle_fin - b.cle_debut);
    if (const int c = ka.compare(kb); c != 0) return c < 0;
    return donnees::compareFrancais(textes_.constData() + a.debut, int(a.fin - a.debut), textes_.constData() + b.debut,
                                    int(b.fin - b.debut)) < 0;
  });
  return r;
}

void regroupeCommeGroupBy(std::vector<TexteCompte>& groupes) {
  TextesLus t;
  t.reserve(groupes.size());
  for (const TexteCompte& g : groupes) {
    const QByteArray u = g.texte.toUtf8();
    t.ajoute(g.texte.isNull() ? QByteArrayView() : QByteArrayView(u.isNull() ? "" : u.constData(), u.size()), g.nombre);
  }
  groupes = t.regroupe();
}
