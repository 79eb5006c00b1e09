/*
 * Turns one Jet SQL statement into the SQLite texts held by a Traduction. traduis drives it:
 * decoupe makes tokens, lis sorts them into an Instruction, ecritures notes which columns the
 * parameters feed, the rewrites edit the token vectors in place, then imprime joins them again and
 * ecris writes the bytes. The same tokens are written twice, as a plain form and as a Unicode form
 * that adds collations; pour and keysetPour pick one once the parameter values are known. A plain
 * SELECT over one table also gets texts that read its rows through their rowids.
 */
#include "jet_sql.h"

#include <QHash>

#include "plateforme/donnees/erreur.h"
#include "texte_jet.h"

// The statement is read once: a lexer (strict: what it cannot read exactly is refused, never guessed),
// then a parser that cuts it into its clauses; each clause is rewritten on its own (Jet functions, "&",
// case-blind comparisons, French order, dates shown day first, groups), then the clauses are printed.

namespace donnees {

namespace {

// One token of the statement. t holds the content without its delimiters: [nom] is a QIdent nom,
// and 'l''an' is a Str l'an; ecris puts SQLite's delimiters back.
struct Tok {
  enum K { Ident, QIdent, Str, Num, Param, Op, LPar, RPar, Comma, Dot, Semi, Raw } k;
  QString t;
  // Zero-based rank of a "?" in the statement, -1 for other tokens. It travels with the token, so
  // a parameter that is copied or moved still binds to the same value.
  int param = -1;
  bool uniOnly = false;  // Raw text written only in the Unicode form
  bool table = false;    // a table the statement names (takes the schema of an attached base)
};
using Toks = std::vector<Tok>;

// Matches bare words only. A bracketed name is a QIdent, so a column written [where] or [from] is
// not taken for a keyword.
bool estId(const Tok& x, const char* mot) {
  return x.k == Tok::Ident && x.t.compare(QLatin1String(mot), Qt::CaseInsensitive) == 0;
}
bool estOp(const Tok& x, const char* op) { return x.k == Tok::Op && x.t == QLatin1String(op); }
// Text to print as it stands. Being Raw, it is not seen by estId or estOp, so the collations added
// here are not mistaken for words of the statement.
Tok raw(const char* s, bool uniOnly = false) { return Tok{Tok::Raw, QString::fromLatin1(s), -1, uniOnly}; }
Tok ident(const QString& s) { return Tok{Tok::Ident, s, -1, false}; }
Tok lpar() { return Tok{Tok::LPar, QStringLiteral("(")}; }
Tok rpar() { return Tok{Tok::RPar, QStringLiteral(")")}; }
Tok virgule() { return Tok{Tok::Comma, QStringLiteral(",")}; }

// Characters that can start a bare name, accented letters included. Digits are accepted only after
// the first character, by the loop in decoupe.
bool lettre(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Does not return, so callers go on without a fallback value. Both arguments go through one arg()
// call: a "%1" inside the quoted statement is not replaced in its turn.
[[noreturn]] void illisible(const char* quoi, const QString& sql) {
  throw DbError(DbError::Kind::Syntax, QStringLiteral("La requête contient %1 : %2").arg(QString::fromUtf8(quoi), sql));
}

// Jet date literal: #m/d/yyyy# or #yyyy-mm-dd#; anything else is refused.
QString dateLitterale(const QString& s, const QString& sql) {
  // With slashes the month comes first: 3/14/2020 gives QDate(2020, 3, 14), while 14/3/2020 asks
  // for month 14, which is invalid and so refused.
  const QStringList p = s.trimmed().split(QLatin1Char('/'));
  // Starts out invalid and stays so when a part is not a number or neither form matches; the
  // single validity test below then covers these failures along with impossible days.
  QDate d;
  if (p.size() == 3) {
    bool a = false, b = false, c = false;
    const int m = p[0].toInt(&a), j = p[1].toInt(&b), an = p[2].toInt(&c);
    if (a && b && c) d = QDate(an, m, j);
  } else if (s.trimmed().size() == 10 && s.trimmed()[4] == QLatin1Char('-')) {
    d = QDate::fromString(s.trimmed(), Qt::ISODate);
  }
  if (!d.isValid()) illisible("une date entre dièses illisible", sql);
  return dateIso(d);
}

const QHash<QString, QString>& fonctions();

// Tokens of one statement. Jet's words become SQLite's here: True and False, the Jet functions.
Toks decoupe(const QString& s, int& nbParams) {
  Toks r;
  const qsizetype n = s.size();
  qsizetype i = 0;
  auto suivantNonBlanc = [&](qsizetype j) {
    while (j < n && s[j].isSpace()) ++j;
    // At the end of the text a null character comes back, which equals neither "(" nor ".", so a
    // last word is read as a plain name.
    return j < n ? s[j] : QChar();
  };
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    // A semicolon may only end the statement: anything but blanks after it is refused. The final
    // one is dropped before returning, so the parser never meets a Semi.
    if (!r.empty() && r.back().k == Tok::Semi) illisible("plus d'une instruction", s);
    if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
      const QChar fin = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
      // The name runs to the first closing mark, with no escape inside it.
      const qsizetype j = s.indexOf(fin, i + 1);
      if (j < 0) illisible("un nom entre crochets sans crochet de fin", s);
      r.push_back({Tok::QIdent, s.mid(i + 1, j - i - 1)});
      i = j + 1;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QString v;
      qsizetype j = i + 1;
      bool ferme = false;
      while (j < n) {
        // A doubled quote stands for one quote character and does not close the text; the other
        // kind of quote is ordinary content.
        if (s[j] == c) {
          if (j + 1 < n && s[j + 1] == c) {
            v += c;
            j += 2;
            continue;
          }
          ferme = true;
          break;
        }
        v += s[j++];
      }
      if (!ferme) illisible("un texte sans guillemet de fin", s);
      r.push_back({Tok::Str, v});
      i = j + 1;
      continue;
    }
    if (c == QLatin1Char('#')) {
      const qsizetype j = s.indexOf(QLatin1Char('#'), i + 1);
      if (j < 0) illisible("une date sans dièse de fin", s);
      // A date becomes an ordinary text token, so the later steps treat it like any quoted
      // literal.
      r.push_back({Tok::Str, dateLitterale(s.mid(i + 1, j - i - 1), s)});
      i = j + 1;
      continue;
    }
    // A leading dot starts a number only when a digit follows; otherwise it is the Dot that joins
    // a table to its column.
    if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
      qsizetype j = i;
      while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.'))) ++j;
      // The exponent is taken only when a digit follows it, directly or after a sign: 1e5 and 1e-5
      // are one token, whereas in "1 e" or "1em" the letter starts a name.
      if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E')) && j + 1 < n &&
          (s[j + 1].isDigit() ||
           ((s[j + 1] == QLatin1Char('-') || s[j + 1] == QLatin1Char('+')) && j + 2 < n && s[j + 2].isDigit()))) {
        // Skips the "e" and the character after it, be it the sign or the first digit.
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
      Tok x{Tok::Ident, s.mid(i, j - i)};
      const QChar apres = suivantNonBlanc(j);
      // After a dot the word is a column, so it stays as written even when it is spelled like a
      // function or like True.
      const bool apresPoint = !r.empty() && r.back().k == Tok::Dot;
      if (!apresPoint && apres == QLatin1Char('(')) {
        // The table's keys are in lower case, hence the folding. Only a word followed by "(",
        // blanks allowed between, is looked up: a column named year or left keeps its name.
        auto it = fonctions().constFind(x.t.toLower());
        if (it != fonctions().constEnd()) x.t = *it;
      } else if (!apresPoint && apres != QLatin1Char('.') && (estId(x, "true") || estId(x, "false"))) {
        // Jet's True is -1, not 1. A word followed by a dot is left alone, since it names a table
        // there.
        x = Tok{Tok::Num, estId(x, "true") ? QStringLiteral("-1") : QStringLiteral("0")};
      }
      r.push_back(x);
      i = j;
      continue;
    }
    if (c == QLatin1Char('?')) {
      // Parameters are numbered here, in reading order, before any clause is moved or copied.
      r.push_back({Tok::Param, QStringLiteral("?"), nbParams++});
      ++i;
      continue;
    }
    // Two-character operators are tried first; otherwise "<>" would come out as "<" then ">" and
    // no longer be known as one comparison.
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
        // A character with no role here is kept as it is and printed unchanged.
        r.push_back({Tok::Raw, c});
    }
    ++i;
  }
  if (!r.empty() && r.back().k == Tok::Semi) r.pop_back();
  return r;
}

// Built at the first call and shared afterwards. Keys must be in lower case, as decoupe folds the
// word before looking it up.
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

// Only the word is tested; the caller must check that "(" follows before taking it for a call.
bool agregat(const Tok& x) {
  static const char* noms[] = {"count", "min", "max", "sum", "avg", "first", "last", "stdev", "var"};
  if (x.k != Tok::Ident) return false;
  for (const char* n : noms)
    if (estId(x, n)) return true;
  return false;
}

// Index of the parenthesis that closes the one at i, nested pairs skipped. When it is missing the
// last index is returned, so callers always get a position inside the vector.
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

// The mirror of fermante, reading backwards; it returns 0 when no opening parenthesis matches.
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
// Tells a binary operator from a sign: "-" is a subtraction only when a value ends just before it.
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
    // Last token of the operand that starts at debut, stretched over the arithmetic that follows
    // it.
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
    // Only the "&" outside parentheses become commas. One inside a nested group belongs to another
    // chain and is copied as it is.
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
    // Resumes just inside the new call, so that a chain nested in one of its operands is rewritten
    // in its turn.
    i = s + 1;
  }
}

bool comparaison(const Tok& x) {
  return x.k == Tok::Op && (x.t == QLatin1String("=") || x.t == QLatin1String("<>") || x.t == QLatin1String("!=") ||
                            x.t == QLatin1String("<") || x.t == QLatin1String(">") || x.t == QLatin1String("<=") ||
                            x.t == QLatin1String(">="));
}

// COLLATE binds tighter than the other operators, so a literal or parameter followed by one of
// these is only part of its operand and gets no collation of its own.
bool continueExpression(const Tok& x) {
  return (x.k == Tok::Op && !comparaison(x)) || x.k == Tok::Dot || x.k == Tok::LPar;
}

// Declared early because collations needs it to cut the list of an IN.
std::vector<std::pair<qsizetype, qsizetype>> termes(const std::vector<Tok>& t, qsizetype de, qsizetype a);

// Text compared with a literal or a parameter: our folding in the Unicode form.
void collations(std::vector<Tok>& t, std::vector<int>& compares) {
  std::vector<Tok> r;
  const qsizetype n = t.size();
  // One flag per token: a collation is to follow it.
  std::vector<bool> apres(n, false);
  for (qsizetype i = 0; i < n; ++i) {
    if (!comparaison(t[i])) continue;
    const qsizetype d = i + 1;
    if (d < n && (t[d].k == Tok::Str || t[d].k == Tok::Param) && (d + 1 >= n || !continueExpression(t[d + 1])))
      apres[d] = true;
    // On the left side the token must also begin its operand, so what precedes it has to be an
    // opening parenthesis, a comma or a word that starts a condition.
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
      // Looks for the AND of this BETWEEN at its own depth. Going below zero means that the
      // enclosing parenthesis has closed, so the search stops there.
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
        // Only terms of a single token count: a literal or a parameter alone, not a computed
        // value.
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
      // A literal outside ASCII needs the folding whatever the parameters hold, so the collation
      // then goes into both forms; with parameters alone it goes into the Unicode form only.
      bool toujours = false;
      for (qsizetype j = i + 2; j < n && t[j].k != Tok::RPar; ++j)
        if (t[j].k == Tok::Str && horsAscii(t[j].t)) toujours = true;
      r.push_back(raw("COLLATE LVNOCASE", !toujours));
      continue;
    }
    if (!apres[i]) continue;
    if (t[i].k == Tok::Param) {
      // Recorded so that Traduction::unicode can look at the value bound at run time. A literal
      // needs no such entry: its text is known now, so its collation is settled here for both
      // forms.
      compares.push_back(t[i].param);
      r.push_back(raw("COLLATE LVNOCASE", true));
    } else if (horsAscii(t[i].t)) {
      r.push_back(raw("COLLATE LVNOCASE"));
    }
  }
  compares.insert(compares.end(), parametresIn.begin(), parametresIn.end());
  t.swap(r);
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

// Sees only a COLLATE written in the statement; those added by the rewrites are Raw. An explicit
// choice is thereby respected.
bool aCollate(const Toks& t) {
  for (const Tok& x : t)
    if (estId(x, "collate")) return true;
  return false;
}

// Words after which a parenthesis opens a list or a condition, not a function's arguments.
bool motCle(const Tok& x) {
  // The two-word entries match "ORDER BY" and "GROUP BY", which imprime makes as a single token
  // each.
  static const char* mots[] = {"in",     "and",  "or",     "not",    "on",       "where",   "values", "as",
                               "select", "from", "exists", "having", "when",     "then",    "else",   "between",
                               "like",   "is",   "join",   "by",     "order by", "group by"};
  for (const char* m : mots)
    if (estId(x, m)) return true;
  return false;
}

// Prints the tokens with single spaces, except around dots, before commas, inside parentheses and
// between a function and its "(". The flag unicode decides whether the uniOnly tokens are printed;
// it changes nothing else.
QByteArray ecris(const Toks& t, bool unicode, const QByteArray& schema) {
  QString r;
  // Last token actually printed. Skipped tokens do not count, so they leave no stray space in the
  // plain form.
  const Tok* avant = nullptr;
  for (const Tok& x : t) {
    if (x.k == Tok::Raw && x.uniOnly && !unicode) continue;
    const bool colle =
        avant && (x.k == Tok::Comma || x.k == Tok::RPar || x.k == Tok::Dot || avant->k == Tok::LPar ||
                  avant->k == Tok::Dot || (x.k == Tok::LPar && avant->k == Tok::Ident && !motCle(*avant)));
    if (avant && !colle) r += QLatin1Char(' ');
    avant = &x;
    // The schema is put directly before the name, so when it is not empty it must bring its own
    // dot.
    if (x.table) r += QString::fromUtf8(schema);
    switch (x.k) {
      case Tok::Str: {
        // The lexer had reduced doubled quotes to one; they are doubled again here, so l'an is
        // written 'l''an'.
        QString v = x.t;
        v.replace(QLatin1Char('\''), QLatin1String("''"));
        r += QLatin1Char('\'') + v + QLatin1Char('\'');
        break;
      }
      case Tok::QIdent: {
        QString v = x.t;
        v.replace(QLatin1Char('"'), QLatin1String("\"\""));
        r += QLatin1Char('"') + v + QLatin1Char('"');
        break;
      }
      case Tok::Param:
        // Numbered from 1 rather than written as a bare "?", so a text that repeats, reorders or
        // leaves out clauses still binds each value to its own place: param 0 prints ?1.
        r += QLatin1Char('?') + QString::number(x.param + 1);
        break;
      default:
        r += x.t;
    }
  }
  return r.toUtf8();
}

// ---------------------------------------------------------------------------------------------------------------
// The statement cut into its clauses.

Toks tranche(const Toks& t, qsizetype de, qsizetype a) { return Toks(t.begin() + de, t.begin() + a); }

std::vector<Toks> liste(const Toks& t) {
  std::vector<Toks> r;
  for (const auto& [a, b] : termes(t, 0, t.size())) r.push_back(tranche(t, a, b));
  return r;
}

void ajoute(Toks& a, const Toks& b) { a.insert(a.end(), b.begin(), b.end()); }

Toks joint(const std::vector<Toks>& l) {
  Toks r;
  for (size_t k = 0; k < l.size(); ++k) {
    if (k) r.push_back(virgule());
    ajoute(r, l[k]);
  }
  return r;
}

struct Select {
  Toks tete;                // DISTINCT, DISTINCTROW, TOP n
  std::vector<Toks> liste;  // the select list, term by term (expression and alias)
  // Say that the clause is present, and so whether imprime writes its keyword. The clauses below
  // are kept without their keywords, save limite and reste, which carry their own.
  bool aFrom = false, aWhere = false, aGroupe = false, aHaving = false, aOrdre = false;
  Toks from, where, having, limite, reste;  // limite: LIMIT and what follows; reste: UNION and what follows
  std::vector<Toks> groupe, ordre;
};

struct Instruction {
  // Autre is the fallback: debut then holds the whole statement, which goes through expression and
  // is printed without being cut.
  enum Genre { Select, Insert, Update, Delete, Autre } genre = Autre;
  // The word struct is needed: inside this type, Select alone is the enumerator above.
  struct Select sel;  // SELECT, and the SELECT of INSERT … SELECT
  Toks debut;         // INSERT INTO t (…) | UPDATE t SET … | DELETE FROM t | the whole of any other statement
  std::vector<Toks> colonnes, valeurs, affectations;  // INSERT's columns and VALUES; UPDATE's SET
  bool aValeurs = false, aSelect = false, aWhere = false;
  Toks where;
};

// Tables named after FROM and JOIN (and the first after INTO / UPDATE), at any depth.
void marqueTables(Toks& t) {
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if ((estId(t[i], "from") || estId(t[i], "join")) && (t[i + 1].k == Tok::Ident || t[i + 1].k == Tok::QIdent) &&
        !(i + 2 < t.size() && t[i + 2].k == Tok::Dot))
      t[i + 1].table = true;
}

// Finds the clause keywords outside parentheses, then slices between them. In SELECT a FROM t
// WHERE b ORDER BY c, with SELECT at 0, FROM is at 2, WHERE at 4 and ORDER at 6: from is [3, 4),
// where [5, 6) and ordre [8, 9).
struct Select litSelect(const Toks& t, qsizetype de) {  // t[de - 1] is SELECT
  struct Select s;
  const qsizetype n = t.size();
  // Top-level keywords, first of each.
  qsizetype from = -1, where = -1, group = -1, having = -1, order = -1, limit = -1, union_ = n;
  int p = 0;
  for (qsizetype i = de; i < n; ++i) {
    const Tok& x = t[i];
    if (x.k == Tok::LPar) ++p;
    if (x.k == Tok::RPar) --p;
    // Words inside parentheses belong to a subquery or a call, and a word after a dot is a column,
    // so neither starts a clause here.
    if (p != 0 || x.k != Tok::Ident || (i > 0 && t[i - 1].k == Tok::Dot)) continue;
    const bool par = i + 1 < n && estId(t[i + 1], "by");
    // Once UNION is met the rest belongs to the next SELECT, and its keywords must not be taken
    // for this one's.
    if (estId(x, "union") && union_ == n)
      union_ = i;
    else if (union_ < n)
      continue;
    else if (estId(x, "from") && from < 0)
      from = i;
    else if (estId(x, "where") && where < 0)
      where = i;
    else if (estId(x, "group") && par && group < 0)
      group = i;
    else if (estId(x, "having") && having < 0)
      having = i;
    else if (estId(x, "order") && par && order < 0)
      order = i;
    else if (estId(x, "limit") && limit < 0)
      limit = i;
  }
  // End of the clause that starts at debut: the nearest keyword after it, or else UNION or the end
  // of the tokens. Absent keywords are -1 and so never qualify.
  auto fin = [&](qsizetype debut) {
    qsizetype f = union_;
    for (qsizetype k : {from, where, group, having, order, limit})
      if (k > debut && k < f) f = k;
    return f;
  };
  qsizetype debutListe = de;
  while (debutListe < n && (estId(t[debutListe], "distinct") || estId(t[debutListe], "distinctrow") ||
                            estId(t[debutListe], "all") || estId(t[debutListe], "top"))) {
    const bool top = estId(t[debutListe], "top");
    s.tete.push_back(t[debutListe++]);
    // TOP takes the token after it as its count, which keeps the number out of the select list.
    if (top && debutListe < n) s.tete.push_back(t[debutListe++]);
  }
  // DISTINCTROW and TOP are Jet's: SQLite reads DISTINCT and LIMIT.
  Toks tete;
  Toks limiteTop;
  for (size_t k = 0; k < s.tete.size(); ++k) {
    if (estId(s.tete[k], "distinctrow")) {
      tete.push_back(ident(QStringLiteral("DISTINCT")));
    } else if (estId(s.tete[k], "top") && k + 1 < s.tete.size()) {
      // TOP 10 becomes LIMIT 10 and moves from the head of the statement to its tail.
      limiteTop = {ident(QStringLiteral("LIMIT")), s.tete[++k]};
    } else {
      tete.push_back(s.tete[k]);
    }
  }
  s.tete = tete;
  s.liste = liste(tranche(t, debutListe, from >= 0 ? from : fin(debutListe - 1)));
  if (from >= 0) {
    s.aFrom = true;
    s.from = tranche(t, from + 1, fin(from));
  }
  if (where >= 0) {
    s.aWhere = true;
    s.where = tranche(t, where + 1, fin(where));
  }
  if (group >= 0) {
    s.aGroupe = true;
    // Two tokens are skipped, GROUP and BY; ORDER BY below works likewise.
    s.groupe = liste(tranche(t, group + 2, fin(group + 1)));
  }
  if (having >= 0) {
    s.aHaving = true;
    s.having = tranche(t, having + 1, fin(having));
  }
  if (order >= 0) {
    s.aOrdre = true;
    s.ordre = liste(tranche(t, order + 2, fin(order + 1)));
  }
  if (limit >= 0) s.limite = tranche(t, limit, fin(limit));
  // The statement's own LIMIT wins; the count of TOP is used only when there is none.
  if (s.limite.empty()) s.limite = limiteTop;
  s.reste = tranche(t, union_, n);
  return s;
}

// Recognises the shapes that the rewrites know and never throws: any other shape keeps the genre
// Autre, with all its tokens in debut.
Instruction lis(const Toks& t) {
  Instruction ins;
  const qsizetype n = t.size();
  auto nomEn = [&](qsizetype i) { return i < n && (t[i].k == Tok::Ident || t[i].k == Tok::QIdent); };
  if (n > 0 && estId(t[0], "select")) {
    ins.genre = Instruction::Select;
    ins.sel = litSelect(t, 1);
  } else if (n > 3 && estId(t[0], "insert") && estId(t[1], "into") && nomEn(2)) {
    ins.genre = Instruction::Insert;
    qsizetype i = 3;
    ins.debut = tranche(t, 0, 3);
    ins.debut[2].table = true;
    if (i < n && t[i].k == Tok::LPar) {
      const qsizetype f = fermante(t, i);
      ins.colonnes = liste(tranche(t, i + 1, f));
      i = f + 1;
    }
    if (i + 1 < n && estId(t[i], "values") && t[i + 1].k == Tok::LPar) {
      ins.aValeurs = true;
      const qsizetype f = fermante(t, i + 1);
      ins.valeurs = liste(tranche(t, i + 2, f));
      // Something follows the closing parenthesis of VALUES, such as a second row: the statement
      // is then kept whole instead of losing its tail.
      if (f + 1 < n) {
        ins.genre = Instruction::Autre;
        ins.debut = t;
      }
    } else if (i < n && estId(t[i], "select")) {
      ins.aSelect = true;
      ins.sel = litSelect(t, i + 1);
    } else {
      ins.genre = Instruction::Autre;
      ins.debut = t;
    }
  } else if (n > 3 && estId(t[0], "update") && nomEn(1) && estId(t[2], "set")) {
    ins.genre = Instruction::Update;
    ins.debut = tranche(t, 0, 2);
    ins.debut[1].table = true;
    // n stands for "no WHERE"; the assignments then run to the end.
    qsizetype w = n;
    int p = 0;
    for (qsizetype i = 3; i < n; ++i) {
      if (t[i].k == Tok::LPar) ++p;
      if (t[i].k == Tok::RPar) --p;
      // Only a WHERE outside parentheses ends the SET; one in a subquery is part of an assigned
      // value.
      if (p == 0 && estId(t[i], "where")) {
        w = i;
        break;
      }
    }
    ins.affectations = liste(tranche(t, 3, w));
    if (w < n) {
      ins.aWhere = true;
      ins.where = tranche(t, w + 1, n);
    }
  } else if (n > 2 && estId(t[0], "delete")) {
    // DELETE * FROM t and DELETE t.* FROM t are Jet's DELETE FROM t.
    qsizetype i = 1;
    if (estOp(t[i], "*"))
      ++i;
    else if (i + 2 < n && nomEn(i) && t[i + 1].k == Tok::Dot && estOp(t[i + 2], "*"))
      i += 3;
    if (!(i + 1 < n && estId(t[i], "from") && nomEn(i + 1))) {
      ins.debut = t;
      return ins;
    }
    ins.genre = Instruction::Delete;
    // Rebuilt from DELETE, FROM and the table, which leaves out the star.
    ins.debut = {t[0], t[i], t[i + 1]};
    ins.debut[2].table = true;
    i += 2;
    if (i < n && estId(t[i], "where")) {
      ins.aWhere = true;
      ins.where = tranche(t, i + 1, n);
    } else if (i < n) {
      // Anything but WHERE after the table, an alias or a join for instance: the statement is kept
      // whole.
      ins.debut = t;
      ins.genre = Instruction::Autre;
    }
  } else {
    ins.debut = t;
  }
  return ins;
}

// ---------------------------------------------------------------------------------------------------------------
// Rewrites, clause by clause.

// An expression: "&" to our concatenation, text compared with a literal or a parameter with our folding.
void expression(Toks& t, Traduction& tr) {
  marqueTables(t);
  concatenations(t);
  collations(t, tr.parametresCompares);
}

// "col = value" of a SET: the value alone is an expression. Its "=" assigns: a text written compares with
// nothing, and a parameter given a letter outside ASCII does not take the statement's comparisons off the
// indexes.
void affectation(Toks& t, Traduction& tr) {
  const auto egal = std::find_if(t.begin(), t.end(), [](const Tok& x) { return estOp(x, "="); });
  if (egal == t.end()) return expression(t, tr);
  // Only the first "=" assigns. Later ones, as in a = iif(b = ?, 1, 0), fall inside the value and
  // are treated as comparisons.
  Toks valeur(egal + 1, t.end());
  expression(valeur, tr);
  t.erase(egal + 1, t.end());
  t.insert(t.end(), valeur.begin(), valeur.end());
}

// The alias a select term shows under, when it has one.
qsizetype finExpression(const Toks& terme) {
  for (qsizetype i = 0; i < qsizetype(terme.size()); ++i)
    if (estId(terme[i], "as")) return i;
  return terme.size();
}

// Dates computed by CDate are sortable texts; the select list shows them day first.
void dateAffichee(Toks& terme) {
  const qsizetype f = finExpression(terme);
  if (f == 0 || terme[0].k != Tok::Ident) return;
  const bool date = terme[0].t == QLatin1String("lv_cdate") || ((estId(terme[0], "min") || estId(terme[0], "max")) &&
                                                                f > 2 && terme[2].t == QLatin1String("lv_cdate"));
  if (!date) return;
  // The closing parenthesis goes in first: inserting at the front would shift the position f.
  terme.insert(terme.begin() + f, rpar());
  terme.insert(terme.begin(), lpar());
  terme.insert(terme.begin(), ident(QStringLiteral("lv_affdate")));
}

// A bare name, or two names joined by a dot; anything longer counts as a computed expression.
bool colonne(const Toks& e) {
  const auto nomT = [](const Tok& x) { return x.k == Tok::Ident || x.k == Tok::QIdent; };
  return (e.size() == 1 && nomT(e[0])) || (e.size() == 3 && nomT(e[0]) && e[1].k == Tok::Dot && nomT(e[2]));
}

// "comacte" and "actes.comacte" name one column when one of them is not qualified.
bool memeColonne(const Toks& a, const Toks& b) {
  if (a.size() != b.size()) {
    if (!colonne(a) || !colonne(b)) return false;
    return a.back().t.compare(b.back().t, Qt::CaseInsensitive) == 0;
  }
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].k != b[k].k || a[k].t.compare(b[k].t, Qt::CaseInsensitive) != 0) return false;
  return true;
}

// What a keyset over one table needs to know.
struct Simple {
  bool nommeAlias = false;  // the statement names an alias of its select list after it
  Toks rowid;               // "<table or alias>.rowid"
};

// `simple`: null for the SELECT of an INSERT, which takes the expressions' rewrites only.
void reecrisSelect(struct Select& s, Traduction& tr, Simple* simple) {
  // Every clause but the LIMIT goes through the expression rewrites first; the steps below then
  // add their tokens to the result.
  for (Toks& x : s.liste) expression(x, tr);
  expression(s.from, tr);
  // FROM itself was cut off with the clause, so marqueTables cannot see that this name follows it.
  if (!s.from.empty() && (s.from[0].k == Tok::Ident || s.from[0].k == Tok::QIdent)) s.from[0].table = true;
  expression(s.where, tr);
  for (Toks& x : s.groupe) expression(x, tr);
  expression(s.having, tr);
  for (Toks& x : s.ordre) expression(x, tr);
  expression(s.reste, tr);
  if (!simple) return;
  for (Toks& x : s.liste) dateAffichee(x);

  if (s.aGroupe) {
    // A group shows one spelling of its texts, always the same: the first in binary order ("MARTIN" before
    // "Martin"), whatever order the rows come in.
    for (Toks& x : s.liste) {
      // SELECT nom … GROUP BY nom becomes min(nom COLLATE BINARY) AS "nom". Only plain columns are
      // touched; a date already wrapped by dateAffichee is not one and stays as it is.
      const qsizetype f = finExpression(x);
      const Toks e = tranche(x, 0, f);
      if (!colonne(e)) continue;
      bool groupee = false;
      for (const Toks& g : s.groupe) groupee = groupee || memeColonne(e, g);
      if (!groupee) continue;
      Toks r{ident(QStringLiteral("min")), lpar()};
      ajoute(r, e);
      r.push_back(raw("COLLATE BINARY"));
      r.push_back(rpar());
      if (f == qsizetype(x.size())) {
        // Without an alias the column would show under the text of the min() call, so it is given
        // its own name back.
        r.push_back(ident(QStringLiteral("AS")));
        r.push_back({Tok::QIdent, e.back().t});
      } else {
        r.insert(r.end(), x.begin() + f, x.end());
      }
      x = r;
    }
    // Groups without regard to case, in ascending order when no order is given.
    if (!s.aOrdre) {
      s.aOrdre = true;
      // Copied before the groups get LVNOCASE below, so that these terms sort with LVFR alone.
      s.ordre = s.groupe;
    }
    for (Toks& g : s.groupe)
      if (!aCollate(g)) g.push_back(raw("COLLATE LVNOCASE"));
  }
  // French order; texts that are not dates come last, whichever the direction.
  for (Toks& o : s.ordre) {
    const bool date = !o.empty() && o[0].t == QLatin1String("lv_cdate");
    if (!aCollate(o)) {
      qsizetype pos = o.size();
      // The collation belongs to the expression, so it goes before the direction: nom DESC becomes
      // nom COLLATE LVFR DESC. A term of one token is a column, even when it is spelled like a
      // direction.
      if (pos > 1 && (estId(o[pos - 1], "asc") || estId(o[pos - 1], "desc"))) --pos;
      o.insert(o.begin() + pos, raw("COLLATE LVFR"));
    }
    // Appended at the very end because SQLite expects it after ASC or DESC.
    if (date) o.push_back(raw("NULLS LAST"));
  }

  // One table, no grouping: rows are table rows, read as a keyset of rowids and updatable.
  bool agr = false;
  for (const Toks& x : s.liste)
    for (size_t i = 0; i + 1 < x.size(); ++i)
      if (agregat(x[i]) && x[i + 1].k == Tok::LPar) agr = true;
  const auto nomT = [](const Tok& x) { return x.k == Tok::Ident || x.k == Tok::QIdent; };
  const Toks& f = s.from;
  // Accepts t, t a and t AS a; a join, a list of tables or a subquery does not fit.
  const bool fromSimple = (f.size() == 1 && nomT(f[0])) || (f.size() == 2 && nomT(f[0]) && nomT(f[1])) ||
                          (f.size() == 3 && nomT(f[0]) && estId(f[1], "as") && nomT(f[2]));
  bool distinct = false;
  // DISTINCTROW already reads DISTINCT by now, so this test covers both. A TOP is caught below,
  // through limite.
  for (const Tok& x : s.tete) distinct = distinct || estId(x, "distinct");
  tr.simple =
      s.aFrom && fromSimple && !agr && !distinct && s.reste.empty() && !s.aGroupe && !s.aHaving && s.limite.empty();
  if (!tr.simple) return;
  tr.table = f[0].t;
  // The last name is the alias when there is one; SQLite then no longer knows the table under its
  // own name in this statement.
  Tok ref = f.back();
  Toks rowid{ref, {Tok::Dot, QStringLiteral(".")}, ident(QStringLiteral("rowid"))};
  rowid[0].table = f.size() == 1;  // the table itself, with its schema; an alias as it stands
  tr.keysetATrier = !s.aOrdre;
  // Added after the collation loop, so the rowid gets none. It is part of the shared clause, so
  // the full statement and its keyset break ties alike.
  if (s.aOrdre) s.ordre.push_back(rowid);  // ties in insertion order
  // Does the rest of the statement name an alias of the select list?
  QStringList alias;
  for (const Toks& x : s.liste) {
    const qsizetype k = finExpression(x);
    if (k + 1 < qsizetype(x.size()) && nomT(x[k + 1])) alias << x[k + 1].t.toLower();
  }
  // A name qualified by a table cannot be an alias of the select list, so names after a dot are
  // passed over.
  bool nommeAlias = false;
  for (const Toks* c : {&s.where, &s.having})
    for (size_t i = 0; i < c->size(); ++i)
      if (nomT((*c)[i]) && alias.contains((*c)[i].t.toLower()) && !(i > 0 && (*c)[i - 1].k == Tok::Dot))
        nommeAlias = true;
  for (const Toks& o : s.ordre)
    for (size_t i = 0; i < o.size(); ++i)
      if (nomT(o[i]) && alias.contains(o[i].t.toLower()) && !(i > 0 && o[i - 1].k == Tok::Dot)) nommeAlias = true;
  simple->nommeAlias = nommeAlias;
  simple->rowid = rowid;
}

// ---------------------------------------------------------------------------------------------------------------
// Printing.

Toks imprime(const struct Select& s, bool avecListe, const Toks* rowid) {
  Toks r{ident(QStringLiteral("SELECT"))};
  if (rowid) {
    ajoute(r, *rowid);
    if (avecListe) r.push_back(virgule());
  } else {
    ajoute(r, s.tete);
  }
  if (avecListe) ajoute(r, joint(s.liste));
  if (s.aFrom) {
    r.push_back(ident(QStringLiteral("FROM")));
    ajoute(r, s.from);
  }
  if (s.aWhere) {
    r.push_back(ident(QStringLiteral("WHERE")));
    ajoute(r, s.where);
  }
  if (s.aGroupe) {
    r.push_back(ident(QStringLiteral("GROUP BY")));
    ajoute(r, joint(s.groupe));
  }
  if (s.aHaving) {
    r.push_back(ident(QStringLiteral("HAVING")));
    ajoute(r, s.having);
  }
  if (s.aOrdre) {
    r.push_back(ident(QStringLiteral("ORDER BY")));
    ajoute(r, joint(s.ordre));
  }
  // These two bring their own keywords, LIMIT and UNION, and print nothing when empty.
  ajoute(r, s.limite);
  ajoute(r, s.reste);
  return r;
}

// Prints what lis separated: debut up to the table, then the parts. For the other statements debut
// is everything.
Toks imprime(const Instruction& ins) {
  switch (ins.genre) {
    case Instruction::Select:
      return imprime(ins.sel, true, nullptr);
    case Instruction::Insert: {
      Toks r = ins.debut;
      if (!ins.colonnes.empty()) {
        r.push_back(lpar());
        ajoute(r, joint(ins.colonnes));
        r.push_back(rpar());
      }
      if (ins.aValeurs) {
        r.push_back(ident(QStringLiteral("VALUES")));
        r.push_back(lpar());
        ajoute(r, joint(ins.valeurs));
        r.push_back(rpar());
      } else {
        ajoute(r, imprime(ins.sel, true, nullptr));
      }
      return r;
    }
    case Instruction::Update: {
      Toks r = ins.debut;
      r.push_back(ident(QStringLiteral("SET")));
      ajoute(r, joint(ins.affectations));
      if (ins.aWhere) {
        r.push_back(ident(QStringLiteral("WHERE")));
        ajoute(r, ins.where);
      }
      return r;
    }
    case Instruction::Delete: {
      Toks r = ins.debut;
      if (ins.aWhere) {
        r.push_back(ident(QStringLiteral("WHERE")));
        ajoute(r, ins.where);
      }
      return r;
    }
    default:
      return ins.debut;
  }
}

// INSERT … VALUES (?, …) and UPDATE … SET col = ?: the columns the parameters go to.
void ecritures(const Instruction& ins, Traduction& tr) {
  const auto nomT = [](const Tok& x) { return x.k == Tok::Ident || x.k == Tok::QIdent; };
  if (ins.genre == Instruction::Insert && ins.aValeurs) {
    tr.tableEcrite = ins.debut[2].t;
    // Pairs go by position, so when the counts differ, as when no column is listed, no parameter
    // is tied to a column.
    if (ins.colonnes.size() != ins.valeurs.size()) return;
    for (size_t k = 0; k < ins.colonnes.size(); ++k) {
      const Toks& c = ins.colonnes[k];
      const Toks& v = ins.valeurs[k];
      // Only a bare "?" is recorded. A parameter inside an expression is not what ends up in the
      // column.
      if (c.size() == 1 && nomT(c[0]) && v.size() == 1 && v[0].k == Tok::Param)
        tr.parametresEcrits.emplace_back(c[0].t, v[0].param);
    }
  } else if (ins.genre == Instruction::Update) {
    tr.tableEcrite = ins.debut[1].t;
    // Stays true only if each assignment starts with a plain name and "="; a single other shape
    // clears it, and colonnesAffectees is then not the full list.
    tr.affectationsConnues = !ins.affectations.empty();
    for (const Toks& a : ins.affectations) {
      qsizetype c = 0;
      // Five tokens: table, dot, col, "=" and "?". Skipping two leaves the three of col = ?, so
      // both spellings share one test.
      if (a.size() == 5 && nomT(a[0]) && a[1].k == Tok::Dot) c = 2;  // table.col = ?
      if (qsizetype(a.size()) - c == 3 && nomT(a[c]) && estOp(a[c + 1], "=") && a[c + 2].k == Tok::Param)
        tr.parametresEcrits.emplace_back(a[c].t, a[c + 2].param);
      // The column written: `col = …` (the engine takes no table before it).
      if (a.size() > 2 && nomT(a[0]) && estOp(a[1], "="))
        tr.colonnesAffectees << a[0].t;
      else
        tr.affectationsConnues = false;
    }
  }
}

}  // namespace

// True as soon as one compared parameter is bound to a text outside ASCII. Nulls and numbers do
// not count, and an index beyond the values given is ignored.
bool Traduction::unicode(const Params& p) const {
  for (int i : parametresCompares)
    if (i < int(p.size()) && p[i].type() == Value::Type::Text && horsAscii(p[i].toString())) return true;
  return false;
}

// Returns a reference to a member, valid only as long as this Traduction lives.
const QByteArray& Traduction::pour(const Params& p) const { return unicode(p) ? sqlUnicode : sql; }
const QByteArray& Traduction::keysetPour(const Params& p) const { return unicode(p) ? keysetUnicode : keyset; }

// Throws a DbError of kind Syntax when decoupe cannot read the text. The schema is only used when
// printing.
Traduction traduis(const QString& jetSql, const QByteArray& schema) {
  Traduction tr;
  tr.jet = jetSql;
  int nbParams = 0;
  const Toks t = decoupe(jetSql, nbParams);
  tr.nbParametres = nbParams;
  Instruction ins = lis(t);
  ecritures(ins, tr);
  Simple simple;
  switch (ins.genre) {
    case Instruction::Select:
      tr.select = true;
      reecrisSelect(ins.sel, tr, &simple);
      break;
    case Instruction::Insert:
      for (Toks& x : ins.colonnes) expression(x, tr);
      for (Toks& x : ins.valeurs) expression(x, tr);
      // The null pointer stops after the expressions: these rows are stored, not shown, so dates
      // must not be turned day first.
      if (ins.aSelect) reecrisSelect(ins.sel, tr, nullptr);
      break;
    case Instruction::Update:
    case Instruction::Delete:
      // A DELETE has no assignments, so only its WHERE is rewritten here.
      for (Toks& x : ins.affectations) affectation(x, tr);
      expression(ins.where, tr);
      break;
    default:
      expression(ins.debut, tr);
  }
  // Printed once as tokens, then written in both forms, which can therefore differ only by the
  // uniOnly collations.
  const Toks tout = imprime(ins);
  tr.sql = ecris(tout, false, schema);
  tr.sqlUnicode = ecris(tout, true, schema);
  if (tr.simple) {
    const Toks& rowid = simple.rowid;
    // Rowids alone, unless WHERE or ORDER BY names an alias, which must then exist in the query:
    // SELECT a & b AS n FROM t ORDER BY n gives SELECT t.rowid, lv_concat(a, b) AS n FROM t ORDER
    // BY n COLLATE LVFR, t.rowid.
    const Toks k = imprime(ins.sel, simple.nommeAlias, &rowid);
    tr.keyset = ecris(k, false, schema);
    tr.keysetUnicode = ecris(k, true, schema);
    // The limit takes the number after the statement's own parameters: with two of them it is ?3.
    // It can simply be appended, since a simple statement has no LIMIT or UNION of its own.
    const QByteArray limite = " LIMIT ?" + QByteArray::number(tr.nbParametres + 1);
    const Toks p = imprime(ins.sel, true, &rowid);
    tr.petit = ecris(p, false, schema) + limite;
    tr.petitUnicode = ecris(p, true, schema) + limite;
    // Rows by rowid: the select list over the FROM clause alone.
    struct Select l;
    l.liste = ins.sel.liste;
    l.aFrom = true;
    l.from = ins.sel.from;
    // The text stops after "WHERE " and is not a statement yet: the caller adds the condition, for
    // which tr.rowid gives the column. Parameters of the select list keep their original numbers
    // even though the statement's own WHERE is gone.
    Toks lignes = imprime(l, true, &rowid);
    lignes.push_back(ident(QStringLiteral("WHERE")));
    tr.lignes = ecris(lignes, false, schema) + ' ';
    tr.lignesUnicode = ecris(lignes, true, schema) + ' ';
    tr.rowid = ecris(rowid, false, schema);
  }
  return tr;
}

}  // namespace donnees
