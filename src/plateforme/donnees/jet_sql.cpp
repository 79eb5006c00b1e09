#include "jet_sql.h"

#include <QHash>

#include "texte_jet.h"

namespace donnees {

namespace {

struct Tok {
  enum K { Ident, QIdent, Str, Num, Param, Op, LPar, RPar, Comma, Dot, Semi, Raw } k;
  QString t;
  int param = -1;
  bool uniOnly = false;  // Raw text written only in the Unicode form
  bool table = false;    // a table the statement names (takes the schema of an attached base)
};

thread_local QByteArray schemaCourant;

bool estId(const Tok& x, const char* mot) {
  return x.k == Tok::Ident && x.t.compare(QLatin1String(mot), Qt::CaseInsensitive) == 0;
}
bool estOp(const Tok& x, const char* op) { return x.k == Tok::Op && x.t == QLatin1String(op); }
Tok raw(const char* s, bool uniOnly = false) { return Tok{Tok::Raw, QString::fromLatin1(s), -1, uniOnly}; }
Tok ident(const QString& s) { return Tok{Tok::Ident, s, -1, false}; }

bool lettre(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Jet date literal: #m/d/yyyy# or #yyyy-mm-dd#.
QString dateLitterale(const QString& s) {
  const QStringList p = s.trimmed().split(QLatin1Char('/'));
  QDate d;
  if (p.size() == 3)
    d = QDate(p[2].toInt(), p[0].toInt(), p[1].toInt());
  else
    d = lisDate(s);
  return d.isValid() ? dateIso(d) : s;
}

std::vector<Tok> decoupe(const QString& s, int& nbParams) {
  std::vector<Tok> r;
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
      const QChar fin = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
      qsizetype j = s.indexOf(fin, i + 1);
      if (j < 0) j = n;
      r.push_back({Tok::QIdent, s.mid(i + 1, j - i - 1)});
      i = j + 1;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QString v;
      qsizetype j = i + 1;
      while (j < n) {
        if (s[j] == c) {
          if (j + 1 < n && s[j + 1] == c) {
            v += c;
            j += 2;
            continue;
          }
          break;
        }
        v += s[j++];
      }
      r.push_back({Tok::Str, v});
      i = j + 1;
      continue;
    }
    if (c == QLatin1Char('#')) {
      qsizetype j = s.indexOf(QLatin1Char('#'), i + 1);
      if (j > i) {
        r.push_back({Tok::Str, dateLitterale(s.mid(i + 1, j - i - 1))});
        i = j + 1;
        continue;
      }
    }
    if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
      qsizetype j = i;
      while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.'))) ++j;
      if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E')) && j + 1 < n &&
          (s[j + 1].isDigit() ||
           ((s[j + 1] == QLatin1Char('-') || s[j + 1] == QLatin1Char('+')) && j + 2 < n && s[j + 2].isDigit()))) {
        j += 2;
        while (j < n && s[j].isDigit()) ++j;
      }
      r.push_back({Tok::Num, s.mid(i, j - i)});
      i = j;
      continue;
    }
    if (lettre(c)) {
      qsizetype j = i;
      while (j < n && (lettre(s[j]) || s[j].isDigit())) ++j;
      r.push_back({Tok::Ident, s.mid(i, j - i)});
      i = j;
      continue;
    }
    if (c == QLatin1Char('?')) {
      r.push_back({Tok::Param, QStringLiteral("?"), nbParams++});
      ++i;
      continue;
    }
    const QString deux = s.mid(i, 2);
    if (deux == QLatin1String("<>") || deux == QLatin1String("<=") || deux == QLatin1String(">=") ||
        deux == QLatin1String("!=") || deux == QLatin1String("||")) {
      r.push_back({Tok::Op, deux});
      i += 2;
      continue;
    }
    switch (c.unicode()) {
      case '(':
        r.push_back({Tok::LPar, c});
        break;
      case ')':
        r.push_back({Tok::RPar, c});
        break;
      case ',':
        r.push_back({Tok::Comma, c});
        break;
      case '.':
        r.push_back({Tok::Dot, c});
        break;
      case ';':
        r.push_back({Tok::Semi, c});
        break;
      case '=':
      case '<':
      case '>':
      case '+':
      case '-':
      case '*':
      case '/':
      case '&':
      case '%':
      case '^':
        r.push_back({Tok::Op, c});
        break;
      default:
        r.push_back({Tok::Raw, c});
    }
    ++i;
  }
  return r;
}

const QHash<QString, QString>& fonctions() {
  static const QHash<QString, QString> f = {{"cdate", "lv_cdate"}, {"weekday", "lv_weekday"},
                                            {"year", "lv_year"},   {"month", "lv_month"},
                                            {"day", "lv_day"},     {"mid", "lv_mid"},
                                            {"left", "lv_left"},   {"right", "lv_right"},
                                            {"len", "lv_len"},     {"trim", "lv_trim"},
                                            {"ltrim", "lv_ltrim"}, {"rtrim", "lv_rtrim"},
                                            {"ucase", "lv_ucase"}, {"lcase", "lv_lcase"},
                                            {"val", "lv_val"},     {"isnumeric", "lv_isnumeric"},
                                            {"int", "lv_int"},     {"iif", "iif"},
                                            {"nz", "lv_nz"}};
  return f;
}

bool agregat(const Tok& x) {
  static const char* noms[] = {"count", "min", "max", "sum", "avg", "first", "last", "stdev", "var"};
  if (x.k != Tok::Ident) return false;
  for (const char* n : noms)
    if (estId(x, n)) return true;
  return false;
}

qsizetype fermante(const std::vector<Tok>& t, qsizetype i) {  // t[i] is '('
  int p = 0;
  for (qsizetype j = i; j < qsizetype(t.size()); ++j) {
    if (t[j].k == Tok::LPar)
      ++p;
    else if (t[j].k == Tok::RPar && --p == 0)
      return j;
  }
  return qsizetype(t.size()) - 1;
}

qsizetype ouvrante(const std::vector<Tok>& t, qsizetype i) {  // t[i] is ')'
  int p = 0;
  for (qsizetype j = i; j >= 0; --j) {
    if (t[j].k == Tok::RPar)
      ++p;
    else if (t[j].k == Tok::LPar && --p == 0)
      return j;
  }
  return 0;
}

bool nom(const Tok& x) { return x.k == Tok::Ident || x.k == Tok::QIdent; }

// First token of the operand that ends just before i.
qsizetype debutOperande(const std::vector<Tok>& t, qsizetype i) {
  qsizetype j = i - 1;
  if (j < 0) return i;
  if (t[j].k == Tok::RPar) {
    j = ouvrante(t, j);
    if (j > 0 && t[j - 1].k == Tok::Ident) --j;
    return j;
  }
  while (j >= 2 && t[j - 1].k == Tok::Dot && nom(t[j - 2])) j -= 2;
  return j;
}

// Last token of the operand that starts at i.
qsizetype finOperande(const std::vector<Tok>& t, qsizetype i) {
  const qsizetype n = t.size();
  qsizetype j = i;
  if (j >= n) return n - 1;
  if (estOp(t[j], "-") || estOp(t[j], "+")) ++j;
  if (j >= n) return n - 1;
  if (t[j].k == Tok::LPar) return fermante(t, j);
  if (t[j].k == Tok::Ident && j + 1 < n && t[j + 1].k == Tok::LPar) return fermante(t, j + 1);
  while (j + 2 < n && nom(t[j]) && t[j + 1].k == Tok::Dot) j += 2;
  return j;
}

bool arithmetique(const Tok& x) {
  return x.k == Tok::Op && (x.t == QLatin1String("+") || x.t == QLatin1String("-") || x.t == QLatin1String("*") ||
                            x.t == QLatin1String("/") || x.t == QLatin1String("%") || x.t == QLatin1String("^"));
}
bool finDeValeur(const Tok& x) {
  return x.k == Tok::Ident || x.k == Tok::QIdent || x.k == Tok::Str || x.k == Tok::Num || x.k == Tok::Param ||
         x.k == Tok::RPar;
}

// "&" binds less tightly than arithmetic: its operands take in the + - * / around them.
void concatenations(std::vector<Tok>& t) {
  for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
    if (!estOp(t[i], "&")) continue;
    qsizetype s = debutOperande(t, i);
    while (s >= 2 && arithmetique(t[s - 1]) && finDeValeur(t[s - 2])) s = debutOperande(t, s - 1);
    auto fin = [&](qsizetype debut) {
      qsizetype e = finOperande(t, debut);
      while (e + 2 < qsizetype(t.size()) && arithmetique(t[e + 1])) e = finOperande(t, e + 2);
      return e;
    };
    qsizetype e = fin(i + 1);
    while (e + 1 < qsizetype(t.size()) && estOp(t[e + 1], "&")) e = fin(e + 2);
    std::vector<Tok> r;
    r.push_back(ident(QStringLiteral("lv_concat")));
    r.push_back({Tok::LPar, QStringLiteral("(")});
    int p = 0;
    for (qsizetype k = s; k <= e; ++k) {
      if (t[k].k == Tok::LPar) ++p;
      if (t[k].k == Tok::RPar) --p;
      if (p == 0 && estOp(t[k], "&"))
        r.push_back({Tok::Comma, QStringLiteral(",")});
      else
        r.push_back(t[k]);
    }
    r.push_back({Tok::RPar, QStringLiteral(")")});
    t.erase(t.begin() + s, t.begin() + e + 1);
    t.insert(t.begin() + s, r.begin(), r.end());
    i = s + 1;
  }
}

bool comparaison(const Tok& x) {
  return x.k == Tok::Op && (x.t == QLatin1String("=") || x.t == QLatin1String("<>") || x.t == QLatin1String("!=") ||
                            x.t == QLatin1String("<") || x.t == QLatin1String(">") || x.t == QLatin1String("<=") ||
                            x.t == QLatin1String(">="));
}

bool continueExpression(const Tok& x) {
  return (x.k == Tok::Op && !comparaison(x)) || x.k == Tok::Dot || x.k == Tok::LPar;
}

std::vector<std::pair<qsizetype, qsizetype>> termes(const std::vector<Tok>& t, qsizetype de, qsizetype a);

// Text compared with a literal or a parameter: our folding in the Unicode form.
void collations(std::vector<Tok>& t, std::vector<int>& compares) {
  std::vector<Tok> r;
  const qsizetype n = t.size();
  std::vector<bool> apres(n, false);
  for (qsizetype i = 0; i < n; ++i) {
    if (!comparaison(t[i])) continue;
    const qsizetype d = i + 1;
    if (d < n && (t[d].k == Tok::Str || t[d].k == Tok::Param) && (d + 1 >= n || !continueExpression(t[d + 1])))
      apres[d] = true;
    const qsizetype g = i - 1;
    if (g >= 0 && (t[g].k == Tok::Str || t[g].k == Tok::Param) &&
        (g == 0 || t[g - 1].k == Tok::LPar || t[g - 1].k == Tok::Comma || estId(t[g - 1], "where") ||
         estId(t[g - 1], "and") || estId(t[g - 1], "or") || estId(t[g - 1], "not") || estId(t[g - 1], "on") ||
         estId(t[g - 1], "having") || estId(t[g - 1], "when")))
      apres[g] = true;
  }
  // BETWEEN a AND b: both bounds. IN (…): the collation is the left operand's, so it goes there.
  std::vector<bool> gaucheIn(n, false);
  std::vector<int> parametresIn;
  auto simple = [&](qsizetype d) {
    return d < n && (t[d].k == Tok::Str || t[d].k == Tok::Param) && (d + 1 >= n || !continueExpression(t[d + 1]));
  };
  for (qsizetype i = 0; i < n; ++i) {
    if (estId(t[i], "between")) {
      if (simple(i + 1)) apres[i + 1] = true;
      int p = 0;
      for (qsizetype j = i + 1; j < n; ++j) {
        if (t[j].k == Tok::LPar)
          ++p;
        else if (t[j].k == Tok::RPar && --p < 0)
          break;
        else if (p == 0 && estId(t[j], "and")) {
          if (simple(j + 1)) apres[j + 1] = true;
          break;
        }
      }
    } else if (estId(t[i], "in") && i + 1 < n && t[i + 1].k == Tok::LPar && i > 0 && nom(t[i - 1])) {
      const qsizetype f = fermante(t, i + 1);
      bool texte = false, horsAsciiLitteral = false;
      for (const auto& [a, b] : termes(t, i + 2, f)) {
        if (b != a + 1) continue;
        if (t[a].k == Tok::Param) {
          texte = true;
          parametresIn.push_back(t[a].param);
        }
        if (t[a].k == Tok::Str && horsAscii(t[a].t)) horsAsciiLitteral = true;
      }
      gaucheIn[i - 1] = texte || horsAsciiLitteral;
    }
  }
  for (qsizetype i = 0; i < n; ++i) {
    r.push_back(t[i]);
    if (gaucheIn[i]) {
      bool toujours = false;
      for (qsizetype j = i + 2; j < n && t[j].k != Tok::RPar; ++j)
        if (t[j].k == Tok::Str && horsAscii(t[j].t)) toujours = true;
      r.push_back(raw("COLLATE LVNOCASE", !toujours));
      continue;
    }
    if (!apres[i]) continue;
    if (t[i].k == Tok::Param) {
      compares.push_back(t[i].param);
      r.push_back(raw("COLLATE LVNOCASE", true));
    } else if (horsAscii(t[i].t)) {
      r.push_back(raw("COLLATE LVNOCASE"));
    }
  }
  compares.insert(compares.end(), parametresIn.begin(), parametresIn.end());
  t.swap(r);
}

QByteArray ecris(const std::vector<Tok>& t, qsizetype de, qsizetype a, bool unicode) {
  QString r;
  for (qsizetype i = de; i < a; ++i) {
    const Tok& x = t[i];
    if (x.k == Tok::Raw && x.uniOnly && !unicode) continue;
    if (!r.isEmpty()) r += QLatin1Char(' ');
    switch (x.k) {
      case Tok::Str: {
        QString v = x.t;
        v.replace(QLatin1Char('\''), QLatin1String("''"));
        r += QLatin1Char('\'') + v + QLatin1Char('\'');
        break;
      }
      case Tok::QIdent: {
        if (x.table) r += QString::fromUtf8(schemaCourant);
        QString v = x.t;
        v.replace(QLatin1Char('"'), QLatin1String("\"\""));
        r += QLatin1Char('"') + v + QLatin1Char('"');
        break;
      }
      case Tok::Param:
        r += QLatin1Char('?') + QString::number(x.param + 1);
        break;
      default:
        if (x.table) r += QString::fromUtf8(schemaCourant);
        r += x.t;
    }
  }
  return r.toUtf8();
}

struct Clauses {
  qsizetype from = -1, where = -1, group = -1, having = -1, order = -1, limit = -1, fin = 0;
  bool distinct = false, union_ = false, join = false;
};

Clauses clauses(const std::vector<Tok>& t) {
  Clauses c;
  c.fin = t.size();
  int p = 0;
  for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
    const Tok& x = t[i];
    if (x.k == Tok::LPar)
      ++p;
    else if (x.k == Tok::RPar)
      --p;
    if (p != 0) continue;
    if (x.k == Tok::Semi && c.fin == qsizetype(t.size())) c.fin = i;
    if (x.k != Tok::Ident) continue;
    if (i > 0 && t[i - 1].k == Tok::Dot) continue;
    if (estId(x, "from") && c.from < 0)
      c.from = i;
    else if (estId(x, "where") && c.where < 0)
      c.where = i;
    else if (estId(x, "group") && c.group < 0)
      c.group = i;
    else if (estId(x, "having") && c.having < 0)
      c.having = i;
    else if (estId(x, "order") && c.order < 0)
      c.order = i;
    else if (estId(x, "limit") && c.limit < 0)
      c.limit = i;
    else if (estId(x, "union"))
      c.union_ = true;
    else if (estId(x, "join"))
      c.join = true;
    else if (i == 1 && (estId(x, "distinct") || estId(x, "distinctrow") || estId(x, "top")))
      c.distinct = true;
  }
  return c;
}

// Terms of a list [de, a) split on commas outside parentheses.
std::vector<std::pair<qsizetype, qsizetype>> termes(const std::vector<Tok>& t, qsizetype de, qsizetype a) {
  std::vector<std::pair<qsizetype, qsizetype>> r;
  int p = 0;
  qsizetype debut = de;
  for (qsizetype i = de; i < a; ++i) {
    if (t[i].k == Tok::LPar)
      ++p;
    else if (t[i].k == Tok::RPar)
      --p;
    else if (p == 0 && t[i].k == Tok::Comma) {
      r.emplace_back(debut, i);
      debut = i + 1;
    }
  }
  if (debut < a) r.emplace_back(debut, a);
  return r;
}

bool aCollate(const std::vector<Tok>& t, qsizetype de, qsizetype a) {
  for (qsizetype i = de; i < a; ++i)
    if (estId(t[i], "collate")) return true;
  return false;
}

qsizetype finClause(const Clauses& c, qsizetype debut) {
  qsizetype f = c.fin;
  for (qsizetype k : {c.from, c.where, c.group, c.having, c.order, c.limit})
    if (k > debut && k < f) f = k;
  return f;
}

// Dates computed by CDate are sortable texts; the select list shows them day first.
void datesAffichees(std::vector<Tok>& t) {
  const Clauses c = clauses(t);
  auto liste = termes(t, 1, c.from >= 0 ? c.from : c.fin);
  for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
    auto [de, a] = *it;
    qsizetype finExpr = a;
    for (qsizetype i = de; i < a; ++i)
      if (estId(t[i], "as")) finExpr = i;
    bool date = false;
    if (de < finExpr && t[de].k == Tok::Ident) {
      if (t[de].t == QLatin1String("lv_cdate"))
        date = true;
      else if ((estId(t[de], "min") || estId(t[de], "max")) && de + 2 < finExpr &&
               t[de + 2].t == QLatin1String("lv_cdate"))
        date = true;
    }
    if (!date) continue;
    t.insert(t.begin() + finExpr, {Tok::RPar, QStringLiteral(")")});
    t.insert(t.begin() + de, {Tok::LPar, QStringLiteral("(")});
    t.insert(t.begin() + de, ident(QStringLiteral("lv_affdate")));
  }
}

void ecritures(const std::vector<Tok>& t, Traduction& tr) {
  const qsizetype n = t.size();
  auto seul = [&](qsizetype de, qsizetype a) { return a == de + 1 && t[de].k == Tok::Param; };
  if (n > 4 && estId(t[0], "insert") && estId(t[1], "into") && nom(t[2]) && t[3].k == Tok::LPar) {
    const qsizetype f = fermante(t, 3);
    if (f + 2 >= n || !estId(t[f + 1], "values") || t[f + 2].k != Tok::LPar) return;
    const auto cols = termes(t, 4, f);
    const auto vals = termes(t, f + 3, fermante(t, f + 2));
    if (cols.size() != vals.size()) return;
    tr.tableEcrite = t[2].t;
    for (size_t k = 0; k < cols.size(); ++k)
      if (cols[k].second == cols[k].first + 1 && nom(t[cols[k].first]) && seul(vals[k].first, vals[k].second))
        tr.parametresEcrits.emplace_back(t[cols[k].first].t, t[vals[k].first].param);
  } else if (n > 4 && estId(t[0], "update") && nom(t[1]) && estId(t[2], "set")) {
    qsizetype fin = n;
    for (qsizetype i = 3; i < n; ++i)
      if (estId(t[i], "where")) {
        fin = i;
        break;
      }
    tr.tableEcrite = t[1].t;
    for (const auto& [de, a] : termes(t, 3, fin)) {
      qsizetype c = de;
      if (a - de == 5 && nom(t[de]) && t[de + 1].k == Tok::Dot) c = de + 2;  // table.col = ?
      if (a - c == 3 && nom(t[c]) && estOp(t[c + 1], "=") && t[c + 2].k == Tok::Param)
        tr.parametresEcrits.emplace_back(t[c].t, t[c + 2].param);
    }
  }
}

}  // namespace

bool Traduction::unicode(const Params& p) const {
  for (int i : parametresCompares)
    if (i < int(p.size()) && p[i].type() == Value::Type::Text && horsAscii(p[i].toString())) return true;
  return false;
}

const QByteArray& Traduction::pour(const Params& p) const { return unicode(p) ? sqlUnicode : sql; }
const QByteArray& Traduction::keysetPour(const Params& p) const { return unicode(p) ? keysetUnicode : keyset; }

Traduction traduis(const QString& jetSql, const QByteArray& schema) {
  Traduction tr;
  tr.jet = jetSql;
  schemaCourant = schema;
  int nbParams = 0;
  std::vector<Tok> t = decoupe(jetSql, nbParams);
  tr.nbParametres = nbParams;
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if ((estId(t[i], "from") || estId(t[i], "join") || estId(t[i], "into") || estId(t[i], "update")) && nom(t[i + 1]) &&
        !(i + 2 < t.size() && t[i + 2].k == Tok::Dot))
      t[i + 1].table = true;

  // Word-level rewrites.
  for (qsizetype i = 0; i < qsizetype(t.size()); ++i) {
    Tok& x = t[i];
    if (x.k != Tok::Ident) continue;
    const bool apresPoint = i > 0 && t[i - 1].k == Tok::Dot;
    const bool suiviPar = i + 1 < qsizetype(t.size()) && t[i + 1].k == Tok::LPar;
    const bool suiviPoint = i + 1 < qsizetype(t.size()) && t[i + 1].k == Tok::Dot;
    if (estId(x, "delete") && i + 1 < qsizetype(t.size())) {
      if (estOp(t[i + 1], "*"))
        t.erase(t.begin() + i + 1);
      else if (i + 3 < qsizetype(t.size()) && nom(t[i + 1]) && t[i + 2].k == Tok::Dot && estOp(t[i + 3], "*"))
        t.erase(t.begin() + i + 1, t.begin() + i + 4);
      continue;
    }
    if (apresPoint) continue;
    if (!suiviPar && !suiviPoint && (estId(x, "true") || estId(x, "false"))) {
      x = Tok{Tok::Num, estId(x, "true") ? QStringLiteral("-1") : QStringLiteral("0")};
      continue;
    }
    if (suiviPar) {
      auto it = fonctions().constFind(x.t.toLower());
      if (it != fonctions().constEnd()) x.t = *it;
    }
  }
  ecritures(t, tr);
  concatenations(t);
  collations(t, tr.parametresCompares);
  tr.select = !t.empty() && estId(t[0], "select");

  Clauses c = clauses(t);
  if (tr.select) datesAffichees(t);
  c = clauses(t);
  if (tr.select && c.from > 0) {
    // A group shows one spelling of its texts, always the same: the first in binary order ("MARTIN" before
    // "Martin"), whatever order the rows come in.
    if (c.group >= 0 && c.group + 1 < qsizetype(t.size()) && estId(t[c.group + 1], "by")) {
      const auto tg = termes(t, c.group + 2, finClause(c, c.group + 1));
      auto liste = termes(t, 1, c.from);
      auto memes = [&](qsizetype a, qsizetype b, qsizetype x, qsizetype y) {
        // "comacte" and "actes.comacte" name one column when one of them is not qualified.
        if ((b - a == 1 && y - x == 3 && t[x + 1].k == Tok::Dot) ||
            (b - a == 3 && y - x == 1 && t[a + 1].k == Tok::Dot))
          return nom(t[b - 1]) && nom(t[y - 1]) && t[b - 1].t.compare(t[y - 1].t, Qt::CaseInsensitive) == 0;
        if (b - a != y - x) return false;
        for (qsizetype k = 0; k < b - a; ++k)
          if (t[a + k].k != t[x + k].k || t[a + k].t.compare(t[x + k].t, Qt::CaseInsensitive) != 0) return false;
        return true;
      };
      for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
        auto [de, a] = *it;
        qsizetype finExpr = a;
        for (qsizetype i = de; i < a; ++i)
          if (estId(t[i], "as")) finExpr = i;
        const qsizetype n = finExpr - de;
        const bool colonne =
            (n == 1 && nom(t[de])) || (n == 3 && nom(t[de]) && t[de + 1].k == Tok::Dot && nom(t[de + 2]));
        if (!colonne) continue;
        bool groupee = false;
        for (const auto& g : tg) groupee = groupee || memes(de, finExpr, g.first, g.second);
        if (!groupee) continue;
        std::vector<Tok> r{ident(QStringLiteral("min")), {Tok::LPar, QStringLiteral("(")}};
        r.insert(r.end(), t.begin() + de, t.begin() + finExpr);
        r.push_back(raw("COLLATE BINARY"));
        r.push_back({Tok::RPar, QStringLiteral(")")});
        if (finExpr == a) {
          r.push_back(ident(QStringLiteral("AS")));
          r.push_back({Tok::QIdent, t[finExpr - 1].t});
        } else {
          r.insert(r.end(), t.begin() + finExpr, t.begin() + a);
        }
        t.erase(t.begin() + de, t.begin() + a);
        t.insert(t.begin() + de, r.begin(), r.end());
      }
      c = clauses(t);
    }
    // GROUP BY groups without regard to case, in ascending order when no ORDER BY is given.
    if (c.group >= 0 && c.group + 1 < qsizetype(t.size()) && estId(t[c.group + 1], "by")) {
      const qsizetype fin = finClause(c, c.group + 1);
      auto tg = termes(t, c.group + 2, fin);
      std::vector<Tok> ordre;
      if (c.order < 0) {
        ordre.push_back(ident(QStringLiteral("ORDER")));
        ordre.push_back(ident(QStringLiteral("BY")));
        for (size_t k = 0; k < tg.size(); ++k) {
          if (k) ordre.push_back({Tok::Comma, QStringLiteral(",")});
          ordre.insert(ordre.end(), t.begin() + tg[k].first, t.begin() + tg[k].second);
        }
      }
      for (auto it = tg.rbegin(); it != tg.rend(); ++it)
        if (!aCollate(t, it->first, it->second)) t.insert(t.begin() + it->second, raw("COLLATE LVNOCASE"));
      if (!ordre.empty()) {
        c = clauses(t);
        const qsizetype pos = c.limit >= 0 ? c.limit : c.fin;
        t.insert(t.begin() + pos, ordre.begin(), ordre.end());
      }
      c = clauses(t);
    }
    // ORDER BY in French order.
    if (c.order >= 0 && c.order + 1 < qsizetype(t.size()) && estId(t[c.order + 1], "by")) {
      const qsizetype fin = c.limit >= 0 ? c.limit : c.fin;
      auto to = termes(t, c.order + 2, fin);
      for (auto it = to.rbegin(); it != to.rend(); ++it) {
        // Texts that are not dates come last, whichever the direction.
        if (t[it->first].t == QLatin1String("lv_cdate")) t.insert(t.begin() + it->second, raw("NULLS LAST"));
        if (aCollate(t, it->first, it->second)) continue;
        qsizetype pos = it->second;
        if (pos - 1 > it->first && (estId(t[pos - 1], "asc") || estId(t[pos - 1], "desc"))) --pos;
        t.insert(t.begin() + pos, raw("COLLATE LVFR"));
      }
      c = clauses(t);
    }

    // One table, no grouping: rows are table rows.
    bool agr = false;
    for (qsizetype i = 1; i < c.from; ++i)
      if (agregat(t[i]) && i + 1 < c.from && t[i + 1].k == Tok::LPar) agr = true;
    const qsizetype finFrom = finClause(c, c.from);
    const qsizetype nFrom = finFrom - c.from - 1;
    const bool fromSimple = (nFrom == 1 && nom(t[c.from + 1])) ||
                            (nFrom == 2 && nom(t[c.from + 1]) && nom(t[c.from + 2])) ||
                            (nFrom == 3 && nom(t[c.from + 1]) && estId(t[c.from + 2], "as") && nom(t[c.from + 3]));
    tr.simple = fromSimple && !agr && !c.distinct && !c.union_ && !c.join && c.group < 0 && c.having < 0 && c.limit < 0;
    if (tr.simple) {
      tr.table = t[c.from + 1].t;
      const Tok ref = t[finFrom - 1];
      std::vector<Tok> rowid{ref, {Tok::Dot, QStringLiteral(".")}, ident(QStringLiteral("rowid"))};
      auto ecrisRowid = [&](bool) { return ecris(rowid, 0, 3, false); };
      // Ties in insertion order.
      if (c.order >= 0) {
        const qsizetype pos = c.limit >= 0 ? c.limit : c.fin;
        std::vector<Tok> lien{{Tok::Comma, QStringLiteral(",")}};
        lien.insert(lien.end(), rowid.begin(), rowid.end());
        t.insert(t.begin() + pos, lien.begin(), lien.end());
        c = clauses(t);
      }
      // Does the rest of the statement name an alias of the select list?
      QStringList alias;
      for (qsizetype i = 1; i + 1 < c.from; ++i)
        if (estId(t[i], "as") && nom(t[i + 1])) alias << t[i + 1].t.toLower();
      bool nommeAlias = false;
      for (qsizetype i = c.from; i < c.fin; ++i)
        if (nom(t[i]) && alias.contains(t[i].t.toLower()) && !(i > 0 && t[i - 1].k == Tok::Dot)) nommeAlias = true;
      for (qsizetype i = 1; i < c.from; ++i)
        if (t[i].k == Tok::Param) tr.parametresListe++;
      for (bool u : {false, true}) {
        QByteArray k = "SELECT " + ecrisRowid(u);
        if (nommeAlias) k += ", " + ecris(t, 1, c.from, u);
        k += ' ' + ecris(t, c.from, c.fin, u);
        // Without ORDER BY the rows come in rowid order; the caller sorts the rowids, so that SQLite may read
        // them from a small index instead of the whole table.
        tr.keysetATrier = c.order < 0;
        (u ? tr.keysetUnicode : tr.keyset) = k;
        QByteArray l =
            "SELECT " + ecrisRowid(u) + ", " + ecris(t, 1, c.from, u) + ' ' + ecris(t, c.from, finFrom, u) + " WHERE ";
        tr.rowid = ecrisRowid(u);
        (u ? tr.lignesUnicode : tr.lignes) = l;
      }
    }
  }
  tr.sql = ecris(t, 0, t.size(), false);
  tr.sqlUnicode = ecris(t, 0, t.size(), true);
  return tr;
}

}  // namespace donnees
