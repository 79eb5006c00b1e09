/*
 * Works out what a rewriting pass should leave behind, from a value, a row or a whole base, and
 * returns it as a new value without touching its input. Most functions take one text and test for
 * kNul first, so that Null is not cut or re-cased as if it were ordinary text. The longest path is
 * that of first names: prenoms_nets runs them through the ordered table of regles_titres, writes
 * them out with prenom_ecrit and ends with sans_guillemets. Fixed tables are the sole state kept
 * between calls, so the functions can be called in any order.
 */
#include "programme/sans_perte/regles.h"

#include <QStringList>
#include <map>
#include <tuple>
#include <vector>

namespace sans_perte {
namespace {

// A first name in its written form: a capital first and after each blank or hyphen, the rest in lower case, the
// first " et " and the first " ou " in lower case. Empty: unchanged.
QString prenom_ecrit(const QString& v) {
  if (v.isEmpty()) return v;
  QString t = v.left(1).toUpper() + v.mid(1).toLower();
  // The bound stops one short of the end, so a blank or hyphen in last place has no next character
  // to raise.
  for (qsizetype i = 0; i + 1 < t.size(); ++i)
    if (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('-')) t[i + 1] = t[i + 1].toUpper();
  // Both words are four characters long with their blanks, hence the fixed 4. They are looked for
  // after the capitals were set: "a et b et c" is "A Et B Et C" here and becomes "A et B Et C".
  for (const QLatin1String mot : {QLatin1String(" et "), QLatin1String(" ou ")})
    if (const qsizetype p = t.toLower().indexOf(mot); p >= 0) t.replace(p, 4, QString(mot));
  return t;
}

// The title rules on the first name, in their order. A prefix: the first name, trimmed, longer than n, loses its k
// first characters (k -1: all up to the abbreviation found anywhere and the abbreviation; k 0: none, the title
// only); a whole field (n -1): the first name equal to the abbreviation shifts the first names.
struct Abreviation {
  QString texte;
  int n, k;
  // True: the abbreviation may stand anywhere in the first name, and k is then tested only for
  // being 0 or not.
  bool partout = false;
};
struct RegleTitre {
  // Tried in order; the first that fits ends the rule.
  std::vector<Abreviation> abreviations;
  QString titre;
};
// The order of the rules counts, since each one sees the first name as the rules before it left
// it. "delle." must come before "delle": "delle. Marie" loses six characters and gives "Marie",
// where five would leave ". Marie".
const std::vector<RegleTitre>& regles_titres() {
  static const std::vector<RegleTitre> r = [] {
    const auto entier = [](QStringList a, const char* titre) {
      RegleTitre t{{}, QString::fromUtf8(titre)};
      for (const QString& x : a) t.abreviations.push_back({x, -1, -1});
      return t;
    };
    const auto prefixe = [](const char* a, int n, int k, const char* titre) {
      return RegleTitre{{{QString::fromUtf8(a), n, k}}, QString::fromUtf8(titre)};
    };
    return std::vector<RegleTitre>{
        {{{QStringLiteral("sr "), 2, -1, true}}, QStringLiteral("Sieur")},
        prefixe("sieur ", 5, 6, "Sieur"),
        entier({"sr", "sieur"}, "Sieur"),
        prefixe("dame ", 4, 4, "Dame"),
        entier({"dame"}, "Dame"),
        prefixe("delle.", 6, 6, "Demoiselle"),
        prefixe("dlle", 4, 4, "Demoiselle"),
        prefixe("demoiselle", 10, 10, "Demoiselle"),
        prefixe("delle", 5, 5, "Demoiselle"),
        entier({"delle", "dlle.", "dlle", "demoiselle", "damoiselle"}, "Demoiselle"),
        prefixe("mr", 2, 3, "Monsieur"),
        entier({"mr", "m.", "monsieur"}, "Monsieur"),
        {{{QStringLiteral("messire "), 7, 7}, {QStringLiteral("ms"), 2, 3}}, QStringLiteral("Messire")},
        prefixe("m°", 3, 3, "Messire"),
        entier({"messire", "ms", "mre"}, "Messire"),
        prefixe("mme ", 3, 4, "Madame"),
        entier({"mme"}, "Madame"),
        {{{QStringLiteral("melle "), 4, 0, true}}, QStringLiteral("Mademoiselle")},
        entier({"melle", "mlle", "mademoiselle"}, "Mademoiselle"),
        prefixe("maître ", 6, 6, "Maître"),
        prefixe("me.", 3, 3, "Maître"),
        entier({"maître", "m°", "me.", "maitre"}, "Maître"),
        prefixe("sgr ", 4, 4, "Seigneur"),
        entier({"sgr", "seigneur"}, "Seigneur"),
        prefixe("autre ", 6, 6, "autre"),
        entier({"autre"}, "autre"),
    };
  }();
  return r;
}

}  // namespace

QString sans_blancs(const QString& v) {
  // A text of blanks only brings d up to f, so the length taken is 0 and the result is empty.
  qsizetype d = 0, f = v.size();
  while (d < f && v[d] == QLatin1Char(' ')) ++d;
  while (f > d && v[f - 1] == QLatin1Char(' ')) --f;
  return v.mid(d, f - d);
}

QString nom_recasse(const QString& nom) {
  const qsizetype i = nom == kNul ? -1 : nom.indexOf(QLatin1String("...("));
  // The cut falls after the first point of the marker. In "dupont...(Martin ?)" i is 6, so seven
  // characters go to capitals and "..(Martin ?)" to lower case.
  return i < 0 ? nom : nom.left(i + 1).toUpper() + nom.mid(i + 1).toLower();
}

QString age_ecrit(const QString& age) {
  if (age == kNul) return age;
  QString v = age;
  // The units are tried one after the other on the same text. A unit word already written holds
  // none of the letters still to come ("heures" has no m or j, "mois" no j), so it is not taken
  // for another unit.
  for (const auto& [lettre, un, plusieurs] :
       {std::tuple{'h', "heure", "heures"}, std::tuple{'m', "mois", "mois"}, std::tuple{'j', "jour", "jours"}}) {
    const qsizetype i = v.toLower().indexOf(QLatin1Char(lettre));
    if (i < 0) continue;
    const QString compte = sans_blancs(v.left(i));
    // The count is compared as text: "1" takes the singular, "01" the plural. What followed the
    // letter is dropped, so "3m." gives "3 mois".
    v = compte + QLatin1Char(' ') + QLatin1String(compte == QLatin1String("1") ? un : plusieurs);
  }
  return v;
}

QString sans_guillemets(QString v, bool nom) {
  if (v == kNul) return v;
  // Each character is handled alone, so a carriage return followed by a line feed leaves two
  // blanks.
  v.replace(QLatin1Char(';'), QLatin1Char(','))
      .replace(QLatin1Char('\r'), QLatin1Char(' '))
      .replace(QLatin1Char('\n'), QLatin1Char(' '))
      .remove(QLatin1Char('"'));
  if (nom) v.replace(QChar(0xc9), QLatin1Char('E')).replace(QChar(0xc8), QLatin1Char('E'));
  return v;
}

Prenoms prenoms_nets(std::array<QString, 3> p, QString qualite) {
  // A match does not end the walk: the rules that follow are tried on the shortened or shifted
  // first name.
  for (const RegleTitre& r : regles_titres()) {
    // A shift can bring a Null to the front, as with a lone "Sgr"; no further title is looked for,
    // and the one found is kept.
    if (p[0] == kNul) break;
    const QString bas = p[0].toLower();
    // The trimmed length tells a prefix from a title standing alone: "mr " counts 2, not more than
    // the limit of 2, so it is left to the whole-field rule that follows.
    const qsizetype longueur = sans_blancs(p[0]).size();
    for (const Abreviation& a : r.abreviations) {
      if (a.n == -1) {
        if (sans_blancs(bas) != a.texte) continue;
        qualite = r.titre;
        // The title's place is taken by the second first name, and the third becomes an empty
        // text, not kNul.
        p = {p[1], p[2], QString()};
      } else if (a.partout) {
        const qsizetype i = bas.indexOf(a.texte);
        if (i < 0 || longueur <= a.n) continue;
        qualite = r.titre;
        // With k 0 the title is set but the first name stays whole: "Melle Marie" is kept as it
        // is.
        if (a.k != 0) p[0] = sans_blancs(p[0].mid(i + a.texte.size()));
      } else {
        if (!bas.startsWith(a.texte) || longueur <= a.n) continue;
        qualite = r.titre;
        p[0] = sans_blancs(p[0].mid(a.k));
      }
      // `bas` and `longueur` describe the first name before the cut, so the rule must stop here;
      // the next one computes them again.
      break;
    }
  }
  const auto ecrit = [](const QString& v, bool virgule) {
    // A text opening with "..." is a marker and keeps its letter case. A leading comma protects
    // the second first name alone.
    if (v == kNul || v.startsWith(QLatin1String("...")) || (virgule && v.startsWith(QLatin1Char(',')))) return v;
    return prenom_ecrit(v);
  };
  p = {p[0] == kNul ? QStringLiteral("...") : ecrit(p[0], false), ecrit(p[1], true), ecrit(p[2], false)};
  // The qualité's abbreviations written out.
  static const std::map<QString, QString> abreges = {
      {"sr", "Sieur"},    {"sgr", "Seigneur"}, {"dlle", "Demoiselle"},    {"mr", "Monsieur"},
      {"mre", "Messire"}, {"me", "Maître"},    {"melle", "Mademoiselle"}, {"mme", "Madame"}};
  // The whole qualité, trimmed and in lower case, must be a key: " sgr " is written out, "Mr
  // Dupont" and "Sr." stay.
  if (qualite != kNul)
    if (const auto a = abreges.find(sans_blancs(qualite.toLower())); a != abreges.end()) qualite = a->second;
  // Quotes go last because they affect the capitals: in `jean "le petit"` the character after the
  // blank is the quote, so the result is "Jean le Petit".
  for (QString& v : p) v = sans_guillemets(v);
  return {p, sans_guillemets(qualite)};
}

QString commentaire_net(const QString& comment) {
  if (comment == kNul) return comment;
  QString c = comment;
  struct Titre {
    QLatin1String clef;
    int debut;  // the letters the start form replaces
    QString debut_par, ailleurs;
  };
  // Keys are in lower case with their closing blank, so a title must be followed by a blank to be
  // found. At the start, "sieur " replaces one letter only, which leaves "SIEUR Jean" as it was.
  static const Titre titres[] = {
      {QLatin1String("sieur "), 1, QStringLiteral("S"), QStringLiteral("Sieur ")},
      {QLatin1String("sr "), 2, QStringLiteral("Sieur"), QStringLiteral("Sieur ")},
      {QLatin1String("sgr "), 3, QStringLiteral("Seigneur"), QStringLiteral("Seigneur ")},
      {QLatin1String("mr "), 2, QStringLiteral("Monsieur"), QStringLiteral("Monsieur ")},
      {QLatin1String("monsieur "), 1, QStringLiteral("M"), QStringLiteral("Monsieur ")},
      {QLatin1String("seigneur "), 1, QStringLiteral("S"), QStringLiteral("Seigneur ")},
  };
  for (const Titre& t : titres) {
    // Taken again for each title, since the one before may have moved the positions.
    const QString bas = c.toLower();
    const qsizetype i = bas.indexOf(t.clef);
    if (i == 0) {
      c = t.debut_par + c.mid(t.debut);
    } else if (i > 0) {
      // "sieur " ending a "monsieur ": left to the rule of "monsieur ".
      if (t.clef == QLatin1String("sieur ") && i >= 3 && bas.mid(i - 3, 9) == QLatin1String("monsieur ")) continue;
      c = c.left(i) + t.ailleurs + c.mid(i + t.clef.size());
    } else if (t.clef == QLatin1String("mr ")) {
      // No "mr ": a further "sgr " written out.
      if (const qsizetype s = bas.indexOf(QLatin1String("sgr ")); s > 0)
        c = c.left(s) + QStringLiteral("Seigneur ") + c.mid(s + 4);
    }
  }
  // The comma must be the very first character: " , veuf" keeps it and gives ", veuf".
  return sans_blancs(c.startsWith(QLatin1Char(',')) ? c.mid(1) : c);
}

QDate date_de(const QString& v) { return QDate::fromString(v, QStringLiteral("dd/MM/yyyy")); }

QString paroisse_commune(const QString& texte, const QDate& date, const QDate& apres, const QDate& avant) {
  if (texte == kNul || !date.isValid()) return texte;
  QString t = texte;
  // Both bounds are strict. `avant` should be at most one day after `apres`: a date strictly
  // between them would turn the word to "commune" here and back to "paroisse" below.
  if (const qsizetype i = t.toLower().indexOf(QLatin1String("paroisse")); i >= 0 && date > apres)
    t = t.left(i) + QStringLiteral("commune") + t.mid(i + 8);
  if (const qsizetype i = t.toLower().indexOf(QLatin1String("commune")); i >= 0 && date < avant)
    t = t.left(i) + QStringLiteral("paroisse") + t.mid(i + 7);
  return t;
}

QString date_gregorienne(const QString& v, const Base& base) {
  const auto chiffres = [](const QString& t) {
    bool ok = false;
    t.toInt(&ok);
    return ok;
  };
  // "11/NI/AN08" passes, with letters at 3 and at 6; a numeric month or year marks a date that
  // needs no conversion.
  if (v == kNul || v.size() < 10 || chiffres(v.mid(3, 2)) || chiffres(v.mid(6, 2))) return v;
  // The table's key has no slashes: "11/NI/AN08" gives "11NIAN08".
  const QString code = v.left(2) + v.mid(3, 2) + v.mid(6, 4);
  const auto t = base.tables.find(QStringLiteral("calrep"));
  if (t == base.tables.end()) return v;
  const qsizetype rep = t->second->colonnes.indexOf(QStringLiteral("datrep"));
  const qsizetype greg = t->second->colonnes.indexOf(QStringLiteral("datgreg"));
  if (rep < 0 || greg < 0) return v;
  for (const auto& [clef, l] : t->second->lignes) {
    const QStringList x = l.split(kSeparateur);
    // value() gives an empty text for a row too short to hold the column, which cannot equal the
    // code.
    if (x.value(rep) == code) return x.value(greg);
  }
  return v;
}

std::array<QString, 3> prenoms_dedoubles(std::array<QString, 3> p) {
  // Going from first to second lets the rest split again: "Jean Baptiste Marie" gives "Jean" and
  // "Baptiste Marie", then "Baptiste" and "Marie".
  for (size_t i = 0; i < 2; ++i) {
    const QString t = sans_blancs(p[i]);
    const qsizetype b = p[i] == kNul ? -1 : t.indexOf(QLatin1Char(' '));
    if (b < 0 || !vide(p[i + 1])) continue;
    p[i + 1] = t.mid(b + 1);
    p[i] = t.left(b);
  }
  return p;
}

QString remplace_partout(QString v, const QString& ancien, const QString& nouveau) {
  if (v == kNul || ancien.isEmpty()) return v;
  // The bound ends the loop when `nouveau` itself contains `ancien` and a match is always left.
  for (int n = 0; n < 1000; ++n) {
    const qsizetype i = v.indexOf(ancien);
    if (i < 0) break;
    v = v.left(i) + nouveau + v.mid(i + ancien.size());
  }
  return v;
}

// The renumbering of acts: within each type (in the order of the table of types), the acts in key order take the
// numbers 1, 2 and so on, from 1 again at each act whose date's year differs from the act before; the key keeps
// its first 11 characters. Each act whose key changes, by its key before, with its new key.
std::map<QString, QString> renumerotes(const Base& b) {
  std::map<QString, QString> r;
  std::vector<QString> types;
  if (const auto t = b.tables.find(QStringLiteral("typacte")); t != b.tables.end())
    for (const auto& [clef, l] : t->second->lignes) types.push_back(valeur(t->second->ligne(clef), "code"));
  for (const QString& type : types) {
    int numero = 1;
    QString annee;
    bool premier = true;
    for (const auto& [clef, a] : b.actes) {
      if (valeur(a, "typeacte") != type) continue;
      const QString an = valeur(a, "dateacte").mid(6, 4);
      // The year is compared with the previous act of the same type; acts of other types were
      // skipped above.
      if (premier || an != annee) numero = 1;
      premier = false;
      annee = an;
      // Padded to four digits, 7 gives "0007". The number advances even when the key turns out
      // unchanged.
      const QString nouvelle = clef.left(11) + QString::number(numero++).rightJustified(4, QLatin1Char('0'));
      if (nouvelle != clef) r[clef] = nouvelle;
    }
  }
  return r;
}

QString date_en_mots(const QString& date) {
  const QDate jour = date_de(date);
  if (!jour.isValid()) return {};
  static const char* const semaine[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
  static const char* const mois[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                     "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
  // Qt counts days from 1 for Monday and months from 1, hence the - 1. Day and year are copied
  // from the text, which keeps a leading zero.
  return QString::fromUtf8(semaine[jour.dayOfWeek() - 1]) + QLatin1Char(' ') + date.left(2) + QLatin1Char(' ') +
         QString::fromUtf8(mois[jour.month() - 1]) + QLatin1Char(' ') + date.mid(6, 4);
}

QString sans_virgule_finale(const QString& v) {
  if (v == kNul) return v;
  const QString t = sans_blancs(v);
  // One comma goes, and blanks before it stay: "Jean ," gives "Jean ".
  return !t.isEmpty() && t.endsWith(QLatin1Char(',')) ? t.chopped(1) : v;
}

QString poids(const Ligne& acte, const std::vector<Ligne>& personnes) {
  qsizetype texte = valeur(acte, QStringLiteral("notes")).size() + valeur(acte, QStringLiteral("comment")).size();
  int comptees = 0, temoins = 0;
  for (const Ligne& p : personnes) {
    // A role that is not a number reads as 0, falls in no range and leaves the person and the
    // comment out.
    const int role = valeur(p, QStringLiteral("typindiv")).toInt();
    if (role >= 12 && role <= 31)
      ++temoins;
    else if ((role >= 1 && role <= 11) || (role >= 32 && role <= 47))
      ++comptees;
    else
      continue;
    texte += valeur(p, QStringLiteral("comment")).size();
  }
  // Two persons, three witnesses and 51 characters give 2 + 1 + 1, so " 4"; with 50 characters, "
  // 3".
  return QLatin1Char(' ') + QString::number(comptees + temoins / 2 + (texte > 50 ? 1 : 0));
}

}  // namespace sans_perte
