/*
 * Fills a copy of an empty template base with made-up acts and their persons, driven by a seed.
 * genere_base copies the template and hands it to a Generateur, which works in one transaction:
 * reference tables first, then a sketch of each act, then the rows. The setup and the sketches
 * share one random stream, while the rows of an act are drawn from a seed kept in its sketch, so
 * the order of the draws is part of the result. base_gardee adds a cache on top: files named after
 * the parameters and a digest of the template.
 */
#include "generateur.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "demarrage/modele_base.h"
#include "plateforme/fichiers/fichiers.h"

namespace generateur {

namespace {

// ---------------------------------------------------------------------------------------------
// Randomness: splitmix64, written out so that the same seed gives the same base whatever the
// standard library, and cheap to seed once per act.

class Hasard {
 public:
  explicit Hasard(quint64 graine) : etat_(graine) {}
  // Moves the state by a fixed odd constant, mixes a copy of it and keeps the upper 32 bits. The
  // other draws all come down to this one, so one call more or less shifts what follows from the
  // same Hasard. entre makes no call when its range holds a single value.
  quint32 brut() {
    quint64 z = (etat_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<quint32>((z ^ (z >> 31)) >> 32);
  }
  // n in [a, b]
  int entre(int a, int b) { return b <= a ? a : a + static_cast<int>(brut() % static_cast<quint32>(b - a + 1)); }
  // The top 24 bits over 2^24 give a value in [0, 1): p = 0 is never true and p = 1 always is. One
  // draw is spent whatever p is.
  bool proba(double p) { return (brut() >> 8) * (1.0 / 16777216.0) < p; }
  template <class T>
  const T& un(const std::vector<T>& v) {
    // The list must not be empty, as the remainder by a size of 0 is undefined.
    return v[brut() % v.size()];
  }

 private:
  quint64 etat_;
};

// ---------------------------------------------------------------------------------------------
// Reference words used when the template's tables hold none.

const std::vector<QString> noms_famille = {
    "Aubusson",    "Auclair",  "Aupetit",    "Bardet",   "Barret",    "Baudy",     "Bazin",       "Besse",
    "Blanchon",    "Bonnet",   "Bordas",     "Boudaud",  "Bourdeix",  "Bouyer",    "Brousse",     "Brunet",
    "Chabrol",     "Chambon",  "Chassagne",  "Chatenet", "Chaumeil",  "Chazelas",  "Chevalier",   "Coudert",
    "Couturier",   "Delage",   "Delhoume",   "Delmas",   "Deschamps", "Desbordes", "Dubois",      "Dubreuil",
    "Ducourtieux", "Dufour",   "Dumas",      "Dumont",   "Dupeyrat",  "Dupuy",     "Durand",      "Faucher",
    "Faure",       "Fougeras", "Fressinaud", "Gaillard", "Gaudy",     "Giraud",    "Gouny",       "Guillot",
    "Jabet",       "Joubert",  "Labrousse",  "Lachaud",  "Lafarge",   "Lagrange",  "Lamy",        "Laporte",
    "Lascaux",     "Laurent",  "Lavergne",   "Leblanc",  "Legros",    "Lemaigre",  "Malaguise",   "Marchadier",
    "Martin",      "Mathieu",  "Mazeaud",    "Moreau",   "Mousnier",  "Nicot",     "Nouhaud",     "Parrichon",
    "Pasquet",     "Pénicaud", "Petit",      "Peyrat",   "Pradeau",   "Raymond",   "Ribière",     "Rivet",
    "Roche",       "Rougier",  "Roux",       "Sauvanet", "Simonet",   "Tarrade",   "Texier",      "Thomas",
    "Tixier",      "Vergne",   "Verger",     "Villard",  "Vincent",   "D'Aubigné", "de La Celle", "Dubois-Mézières",
    "Lépine",      "Périer",   "Bourdeau",   "Chaput",   "Forest",    "Jouhaud",   "Laplaud",     "Magnaud",
    "Ponsard",     "Quinque",  "Sudrat",
};
// The order counts: charge_prenoms gives rank 0 the largest weight, and prenom takes the second
// half of a compound from the first twelve.
const std::vector<QString> prenoms_m_defaut = {"Jean",    "Pierre",    "François", "Léonard",    "Antoine", "Jacques",
                                               "Martial", "Joseph",    "Louis",    "Étienne",    "Annet",   "Gabriel",
                                               "Michel",  "Guillaume", "Mathieu",  "Barthélemy", "Silvain"};
const std::vector<QString> prenoms_f_defaut = {"Marie",     "Anne",       "Jeanne",    "Marguerite", "Catherine",
                                               "Françoise", "Léonarde",   "Madeleine", "Louise",     "Valérie",
                                               "Élisabeth", "Antoinette", "Gabrielle", "Toinette",   "Martiale"};
// When the table metier is empty, codes() inserts these words with the codes 1, 2, 3 and so on, in
// this order.
const std::vector<QString> metiers_defaut = {"laboureur", "journalier",  "tisserand",    "meunier",  "maçon",
                                             "marchand",  "cultivateur", "propriétaire", "sabotier", "forgeron"};
const std::vector<QString> parentes_defaut = {
    "oncle", "tante", "frère", "Soeur", "cousin", "beau-frère", "grand-père de l'enfant", "oncle de l'enfant"};
// charge_qualites falls back on these, and its law draws the first ones the most.
const std::vector<QString> qualites_defaut = {"Sieur",      "Maître",    "Messire", "honnête",
                                              "Demoiselle", ".le jeune", ".l'aîné", ".fils"};
// The first entry has to stay the bourg: charge_lieux gives it to a commune without places, and
// rank 0 then receives six draws in ten.
const std::vector<QString> hameaux = {
    "le bourg",         "La Ribière",  "Le Mas",       "Lavaud",       "La Chassagne", "Puy-Mège",    "Les Combes",
    "Le Breuil",        "Montignac",   "La Borne",     "Chez Brunet",  "Le Pont",      "La Croix",    "Villemonteix",
    "Le Theil",         "La Valette",  "Les Fougères", "Chabanne",     "Le Monteil",   "La Côte",     "Beaulieu",
    "Le Moulin du Pré", "Chez Giraud", "La Forêt",     "Les Bessades", "Le Chiroux",   "La Vedrenne", "Masgoulet",
};
const std::vector<QString> surnoms = {"Lapierre", "Jolicoeur", "la Blonde",  "Petit Jean",
                                      "Lavigne",  "le Rouge",  "Sans-Souci", "Brindamour"};
const std::vector<QString> notes_actes = {"Acte en marge du registre",    "Signature du curé illisible",
                                          "Mention marginale de mariage", "Lecture incertaine du nom",
                                          "Acte barré puis réécrit",      "Voir aussi l'acte suivant"};
const std::vector<QString> commentaires = {
    "Registre abîmé, lecture incertaine",   "Le prénom est écrit Jan dans l'acte",
    "Famille venue de la paroisse voisine", "Acte rédigé en latin",
    "Nom écrit \"Dumas\" puis \"Dumat\"",   "Présence du vicaire"};

// ---------------------------------------------------------------------------------------------
// Names as a register holds them: a few borne by many persons and a long tail borne by one family
// or one person (a Zipf-Mandelbrot law over the ranks). Beyond the region's common surnames, the
// surnames are composed of French-like syllables; first names are the reference ones, now and then
// joined in pairs or spelled as the priest heard them.

// Ranks 0 .. n-1 drawn with the weight 1 / (rank + 1 + decalage)^exposant; with `part_tete`,
// rank 0 alone takes that share of the draws (the parish that holds most of a commune).
class LoiZipf {
 public:
  // Turns the weights into running sums for tire to search. n must be at least 1, since tire reads
  // the last sum. With n = 3, an exponent of 1 and no shift, the weights 1, 0.5 and 0.333 give the
  // sums 1, 1.5 and 1.833.
  LoiZipf(size_t n, double exposant, double decalage, double part_tete = 0) {
    std::vector<double> poids(n);
    for (size_t r = 0; r < n; ++r) poids[r] = std::pow(static_cast<double>(r + 1) + decalage, -exposant);
    if (part_tete > 0 && n > 1) {
      double queue = 0;
      for (size_t r = 1; r < n; ++r) queue += poids[r];
      // Solved from poids[0] / (poids[0] + queue) = part_tete. A tail of 2 and a share of 0.6 give
      // 2 * 0.6 / 0.4 = 3, which is 3 of a total of 5. The share must stay below 1, or the
      // division is by zero.
      poids[0] = queue * part_tete / (1 - part_tete);
    }
    cumul_.reserve(n);
    double s = 0;
    for (double w : poids) cumul_.push_back(s += w);
  }
  // Places one draw between 0 and the total, then finds by binary search the first running sum
  // above it; its index is the rank. With the sums 1, 1.5 and 1.833, a point at 1.2 gives rank 1.
  // Wider steps between sums catch more draws, which is how the weights act.
  size_t tire(Hasard& h) const {
    const double x = (h.brut() + 0.5) / 4294967296.0 * cumul_.back();
    const size_t r = static_cast<size_t>(std::upper_bound(cumul_.begin(), cumul_.end(), x) - cumul_.begin());
    // Keeps the rank inside the list should rounding bring x up to the total.
    return std::min(r, cumul_.size() - 1);
  }

 private:
  std::vector<double> cumul_;
};

// These carry the capital of a composed name. Those that open with a vowel are the ones
// nom_compose may put after "D'".
const char* const attaques[] = {
    "A",   "Au", "Ba",  "Bar", "Be", "Bel", "Bo",  "Bou", "Bra", "Bri", "Brou", "Ca",  "Cha", "Chau", "Che",
    "Chi", "Co", "Cou", "Da",  "De", "Del", "Di",  "Do",  "Du",  "E",   "Fa",   "Fau", "Fe",  "Fo",   "Fou",
    "Fra", "Ga", "Gau", "Ge",  "Gi", "Go",  "Gou", "Gra", "Gri", "Ja",  "Je",   "Jo",  "Jou", "La",   "Lau",
    "Le",  "Li", "Lo",  "Lou", "Ma", "Mar", "Mau", "Me",  "Mi",  "Mo",  "Mou",  "Na",  "Ne",  "No",   "Nou",
    "O",   "Ou", "Pa",  "Pe",  "Pi", "Po",  "Pou", "Pra", "Ra",  "Re",  "Ri",   "Ro",  "Rou", "Sa",   "Se",
    "Si",  "So", "Sou", "Ta",  "Te", "Ti",  "To",  "Tou", "Tra", "Va",  "Ve",   "Vi",  "Vo",  "Vou",
};
const char* const liaisons[] = {"b",  "ch", "d",  "f",  "g",  "l", "ll", "m", "n", "p",  "r",  "rb", "rc", "rd", "rg",
                                "rl", "rm", "rn", "rs", "rt", "s", "ss", "t", "v", "gn", "nd", "nt", "mb", "st", "x"};
const char* const voyelles[] = {"a", "e", "i", "o", "ou", "au", "eu"};
const char* const finales[] = {"aud",  "ault", "eau",  "eix",   "ier",  "ière", "as",   "at",   "et",  "ette",   "ot",
                               "on",   "in",   "ard",  "ert",   "oux",  "y",    "ie",   "and",  "ant", "ade",    "ac",
                               "eyre", "ias",  "ioux", "onnet", "aret", "ès",   "é",    "aut",  "al",  "el",     "ol",
                               "eil",  "ouil", "ange", "oud",   "ouy",  "ech",  "isse", "esse", "ane", "ounaud", "aux"};

// N comes from the array itself, so adding or removing a syllable changes which entries the same
// seed picks.
template <size_t N>
QString un_de(Hasard& h, const char* const (&t)[N]) {
  return QString::fromUtf8(t[h.brut() % N]);
}

// A surname of two to four syllables; now and then with a particle or double-barrelled.
QString nom_compose(Hasard& h) {
  // Below 25 the name is an opening and an ending (Bar + on); from 25 a link comes between (Cha +
  // rd + on); from 80 a vowel and a second link follow the first (Cha + rd + ou + l + on).
  auto racine = [&h] {
    QString n = un_de(h, attaques);
    const int forme = h.entre(0, 99);
    if (forme >= 25) n += un_de(h, liaisons);
    if (forme >= 80) n += un_de(h, voyelles) + un_de(h, liaisons);
    return n + un_de(h, finales);
  };
  QString n = racine();
  // Out of 1000 names about 10 are double-barrelled and 5 take "de ". The next 15 draws take "D'"
  // only where the name begins with a plain capital vowel; other names stay as they are.
  const int x = h.entre(0, 999);
  if (x < 10)
    n += QLatin1Char('-') + racine();
  else if (x < 15)
    n = QStringLiteral("de ") + n;
  else if (x < 30 && QStringLiteral("AEIOU").contains(n[0]))
    n = QStringLiteral("D'") + n;
  return n;
}

// The first name as priests wrote it when they did not spell it the usual way: one letter or
// ending changed, always the same for a name; itself when no change applies.
QString graphie(const QString& p) {
  static const std::pair<const char*, const char*> changements[] = {
      {"é", "e"},  {"è", "e"},  {"ph", "f"},  {"y", "i"},   {"i", "y"},   {"ea", "a"},    {"ll", "l"},
      {"th", "t"}, {"ue", "e"}, {"an", "en"}, {"en", "an"}, {"ce", "se"}, {"ard", "art"}, {"ine", "inne"}};
  // An FNV-1a hash of the UTF-16 units picks where the search in the table starts. It depends on
  // the name alone and spends no draw, so a name has one variant throughout a base and from one
  // base to the next.
  quint32 empreinte = 2166136261u;
  for (const QChar c : p) empreinte = (empreinte ^ c.unicode()) * 16777619u;
  const size_t debut = empreinte % std::size(changements);
  // Goes once round the table from that start and stops at the first rule that fits, so at most
  // one change is made.
  for (size_t k = 0; k < std::size(changements); ++k) {
    const auto& [de, vers] = changements[(debut + k) % std::size(changements)];
    const QString d = QString::fromUtf8(de);
    // The search begins at index 1, so the first letter is kept, and only the first place found is
    // changed: "th" to "t" turns Mathieu into Matieu.
    const qsizetype i = p.indexOf(d, 1);
    if (i > 0) return QString(p).replace(i, d.size(), QString::fromUtf8(vers));
  }
  return p;
}

// The surnames in the order of their law: the region's common names first, then composed ones,
// all different whatever their capitals.
const std::vector<QString>& vocabulaire_noms() {
  // Built once for the process from a fixed seed of its own, so the list is the same whatever the
  // seed of the base. Its order is the rank used by loi_noms_: moving a name changes how often it
  // is borne.
  static const std::vector<QString> v = [] {
    constexpr size_t taille = 120000;
    std::vector<QString> r;
    r.reserve(taille);
    QSet<QString> vus;
    Hasard h(0x4C6F7276);
    std::vector<QString> communs = noms_famille;
    // Shuffles the common names, so that how frequent a name is does not follow the order of the
    // listing above.
    for (size_t i = communs.size(); i > 1; --i) std::swap(communs[i - 1], communs[h.brut() % i]);
    for (const QString& n : communs)
      if (!vus.contains(n.toUpper())) {
        vus.insert(n.toUpper());
        r.push_back(n);
      }
    // A composed name already seen, compared in capitals, is thrown away and drawn again, so the
    // list ends with exactly taille different names.
    while (r.size() < taille) {
      QString n = nom_compose(h);
      if (vus.contains(n.toUpper())) continue;
      vus.insert(n.toUpper());
      r.push_back(std::move(n));
    }
    return r;
  }();
  return v;
}

// The code has five characters, and its first two are the département; the selections by
// département below rest on that.
struct Commune {
  QString code;
  QString libelle;
};

// ---------------------------------------------------------------------------------------------
// SQLite helpers (plain C API: one transaction and prepared statements for speed).

QString texte(sqlite3_stmt* st, int i) {
  // The text is asked for first: that call converts the value to UTF-16, and
  // sqlite3_column_bytes16 then gives the size of that form in bytes, hence the halving. NULL
  // comes back as a null QString.
  const auto* t = static_cast<const char16_t*>(sqlite3_column_text16(st, i));
  return t ? QString(reinterpret_cast<const QChar*>(t), sqlite3_column_bytes16(st, i) / 2) : QString();
}

class Base {
 public:
  // Opens an existing file only: without the create flag, a wrong path is an error and not a new
  // empty base.
  explicit Base(const QString& fichier) {
    if (sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // The message belongs to the handle, so it is copied before the close. The close has to be
      // done here, because the destructor does not run when a constructor throws.
      const QString e = QString::fromUtf8(sqlite3_errmsg(db_));
      sqlite3_close(db_);
      throw std::runtime_error(("cannot open " + fichier + ": " + e).toStdString());
    }
    // SQLite no longer waits for the disk, and the rollback journal lives in memory. That is fast,
    // but a crash while writing can leave the file unusable, a case that base_gardee's build under
    // another name covers.
    execute("PRAGMA synchronous=OFF");
    execute("PRAGMA journal_mode=MEMORY");
    execute("PRAGMA cache_size=-262144");  // 256 MB: the key indexes are filled in random order
  }
  ~Base() { sqlite3_close(db_); }
  sqlite3* db() const { return db_; }

  void execute(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      // Copied before sqlite3_free releases it.
      const std::string m = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error(std::string(sql) + ": " + m);
    }
  }

  // The caller owns the statement and must finalize it: sqlite3_close refuses a connection that
  // still has statements.
  sqlite3_stmt* prepare(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, s.constData(), static_cast<int>(s.size()), &st, nullptr) != SQLITE_OK)
      throw std::runtime_error((sql + ": " + QString::fromUtf8(sqlite3_errmsg(db_))).toStdString());
    return st;
  }

  // Compares without regard to ASCII case, as SQLite does for table names. Views are not counted
  // as tables.
  bool a_table(const QString& t) {
    sqlite3_stmt* st = prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    sqlite3_bind_text16(st, 1, t.utf16(), static_cast<int>(t.size() * 2), SQLITE_TRANSIENT);
    const bool r = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return r;
  }

  // Rows of a query, each column as text.
  std::vector<QStringList> lignes(const QString& sql) {
    std::vector<QStringList> r;
    sqlite3_stmt* st = prepare(sql);
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList l;
      for (int i = 0; i < sqlite3_column_count(st); ++i) l << texte(st, i);
      r.push_back(l);
    }
    sqlite3_finalize(st);
    return r;
  }

 private:
  sqlite3* db_ = nullptr;
};

struct Colonne {
  QString nom;
  int taille = 0;  // characters for a sized text column, 0 otherwise
};

// Lists the columns in the table's own order, which is what lets lie pair them with values by
// position. The second and third fields of table_info are the name and the declared type. A type
// ending in (5) gives a size of 5; a DOUBLE, or a type without a whole number in parentheses,
// leaves 0, meaning no cut.
std::vector<Colonne> colonnes(Base& b, const QString& table) {
  std::vector<Colonne> r;
  for (const QStringList& l : b.lignes("PRAGMA table_info(\"" + table + "\")")) {
    Colonne c;
    c.nom = l.value(1);
    static const QRegularExpression taille(QStringLiteral("\\((\\d+)\\)"));
    const auto m = taille.match(l.value(2));
    if (m.hasMatch() && !l.value(2).startsWith(QLatin1String("DOUBLE"), Qt::CaseInsensitive))
      c.taille = m.captured(1).toInt();
    r.push_back(c);
  }
  return r;
}

// One value to bind: Null, text or whole number.
using Champ = std::variant<std::monostate, QString, qint64>;

// UTF-16 to UTF-8 into a buffer kept from row to row (most values are short and plain ASCII).
void utf8(const QString& t, qsizetype lg, std::string& u) {
  // Emptied, not freed: the string keeps its capacity, so most rows need no new memory.
  u.clear();
  const auto* c = reinterpret_cast<const char16_t*>(t.constData());
  for (qsizetype i = 0; i < lg; ++i) {
    char32_t x = c[i];
    if (x < 0x80) {
      u.push_back(static_cast<char>(x));
      continue;
    }
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. Testing i + 1 against lg keeps the look ahead inside the part to encode.
    if (x >= 0xD800 && x < 0xDC00 && i + 1 < lg && c[i + 1] >= 0xDC00 && c[i + 1] < 0xE000)
      x = 0x10000 + ((x - 0xD800) << 10) + (c[++i] - 0xDC00);
    if (x < 0x800) {
      u.push_back(static_cast<char>(0xC0 | (x >> 6)));
    } else if (x < 0x10000) {
      u.push_back(static_cast<char>(0xE0 | (x >> 12)));
      u.push_back(static_cast<char>(0x80 | ((x >> 6) & 0x3F)));
    } else {
      u.push_back(static_cast<char>(0xF0 | (x >> 18)));
      u.push_back(static_cast<char>(0x80 | ((x >> 12) & 0x3F)));
      u.push_back(static_cast<char>(0x80 | ((x >> 6) & 0x3F)));
    }
    // The last byte is common to the forms of two, three and four bytes: é, 0xE9, gives 0xC3 above
    // and 0xA9 here.
    u.push_back(static_cast<char>(0x80 | (x & 0x3F)));
  }
}

// The buffers stay valid until the next row is bound, which is after the statement has run.
void lie(sqlite3_stmt* st, const std::vector<Champ>& valeurs, const std::vector<Colonne>& cols) {
  // One buffer per parameter, shared by all statements. SQLITE_STATIC makes SQLite read them in
  // place, so a bound statement must be stepped before lie runs again, for that statement or
  // another; insere does the two together. The resize comes before the first bind because it may
  // move the strings. Two threads must not call this at once.
  static std::vector<std::string> tampons(32);
  if (tampons.size() < valeurs.size()) tampons.resize(valeurs.size());
  for (size_t i = 0; i < valeurs.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (const auto* t = std::get_if<QString>(&valeurs[i])) {
      // Cut to the column's size: the layer refuses a text longer than its column.
      const qsizetype lg = cols[i].taille > 0 ? std::min<qsizetype>(t->size(), cols[i].taille) : t->size();
      std::string& u = tampons[i];
      utf8(*t, lg, u);
      sqlite3_bind_text(st, n, u.data(), static_cast<int>(u.size()), SQLITE_STATIC);
    } else if (const auto* e = std::get_if<qint64>(&valeurs[i])) {
      sqlite3_bind_int64(st, n, *e);
    } else {
      sqlite3_bind_null(st, n);
    }
  }
}

// Runs one row and leaves the statement ready for the next. cols needs at least as many entries as
// valeurs, since lie reads both with the same index; a default Colonne has size 0, so callers
// without sized columns pass empty ones.
void insere(Base& b, sqlite3_stmt* st, const std::vector<Champ>& valeurs, const std::vector<Colonne>& cols) {
  lie(st, valeurs, cols);
  if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(std::string("insert: ") + sqlite3_errmsg(b.db()));
  sqlite3_reset(st);
}

// Names no columns, so the values must match the table in number and order. genere checks the
// counts of 21 and 28 before the two large tables are written this way.
QString insertion(const QString& table, int n) {
  QStringList q;
  for (int i = 0; i < n; ++i) q << QStringLiteral("?");
  return "INSERT INTO \"" + table + "\" VALUES (" + q.join(',') + ")";
}

// ---------------------------------------------------------------------------------------------
// Dates

QString date_texte(const QDate& d) { return QString::asprintf("%02d/%02d/%04d", d.day(), d.month(), d.year()); }

// Besides opening the Republican calendar, this day splits the act types: tire_type gives B and S
// before it, N and D from it on. The wording for places and notaries changes on it too.
const QDate debut_republique(1792, 9, 22);
const QDate fin_calendrier(1805, 12, 31);

// Entry 0 of both tables is a filler, because QDate numbers days from Monday = 1 and months from
// 1. 22/09/1792 gives "Samedi 22 Septembre 1792". The names are UTF-8 and go through fromUtf8
// apart from the numbers.
QString date_longue(const QDate& d) {
  static const char* jours[] = {"", "Lundi ", "Mardi ", "Mercredi ", "Jeudi ", "Vendredi ", "Samedi ", "Dimanche "};
  static const char* mois[] = {"",         "Janvier ", "Février ",   "Mars ",    "Avril ",    "Mai ",     "Juin ",
                               "Juillet ", "Août ",    "Septembre ", "Octobre ", "Novembre ", "Décembre "};
  return QString::fromUtf8(jours[d.dayOfWeek()]) + QString::asprintf("%02d ", d.day()) +
         QString::fromUtf8(mois[d.month()]) + QString::asprintf("%04d", d.year());
}

// ---------------------------------------------------------------------------------------------
// Act families and roles

enum class Famille { BN, DS, UN, AU };

// Letters not named here fall to UN, which takes in the M, C, R, T, F, V, A and P that tire_type
// draws.
Famille famille(QChar t) {
  switch (t.unicode()) {
    case 'B':
    case 'N':
      return Famille::BN;
    case 'S':
    case 'D':
      return Famille::DS;
    case 'Z':
      return Famille::AU;
    default:
      return Famille::UN;
  }
}

// The two letters go into the key and the catacte column of releveurs; for Z acts, acte writes one
// of them in the notary column.
const char* categorie(Famille f) {
  switch (f) {
    case Famille::BN:
      return "BN";
    case Famille::DS:
      return "DS";
    case Famille::UN:
      return "UN";
    default:
      return "AU";
  }
}

// Sex a role implies; 0 when the role leaves it open.
char sexe_du_role(int r) {
  // Roles 3, 4 and 45 and the witnesses 12 to 31 reach the default; personne settles their sex
  // from the act.
  switch (r) {
    case 1:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 36:
    case 38:
    case 40:
    case 42:
    case 43:
    case 47:
      return 'M';
    case 2:
    case 6:
    case 11:
    case 32:
    case 33:
    case 34:
    case 35:
    case 37:
    case 39:
    case 41:
    case 44:
    case 46:
      return 'F';
    default:
      return 0;
  }
}

// Twenty roles, 12 to 31. tire_roles hands them out from 12 upwards and adds at most 20, so it
// stays inside this range.
bool temoin(int r) { return r > 11 && r < 32; }
// The late spouses of a couple: 7 to 10 and 47 are men, 32 to 35 and 46 are women. ecrit derives
// veuve and veuf from the same two sets.
bool conjoint_defunt(int r) { return (r >= 7 && r <= 10) || (r >= 32 && r <= 35) || r == 46 || r == 47; }

// One act as drawn in the first pass: its persons are drawn later from its own seed.
struct Esquisse {
  // An index into the generator's communes_, not the commune's code.
  int commune = 0;
  char type = 'B';
  int jour = 0;  // Julian day of the act date
  int annee = 0;
  // 0 until the second half of esquisse numbers the acts; from then on it counts from 1 within a
  // commune, type and year.
  int numero = 0;
  quint32 graine = 0;
  std::vector<quint8> roles;
};

// Of 100 acts about 42 are B or N, 33 S or D, 22 of the UN family and 3 Z. The date picks the
// letter inside the first two groups without a further draw.
char tire_type(Hasard& h, const QDate& d) {
  const bool avant = d < debut_republique;
  const int x = h.entre(0, 99);
  if (x < 42) return avant ? 'B' : 'N';
  if (x < 75) return avant ? 'S' : 'D';
  if (x < 97) {
    const int u = h.entre(0, 99);
    if (u < 60) return 'M';
    if (u < 68) return 'C';
    if (u < 71) return 'R';
    if (u < 81) return 'T';
    if (u < 86) return 'F';
    // Before 1792 this slot gives M instead of drawing again, so the number of draws does not
    // depend on the year.
    if (u < 88) return d.year() >= 1792 ? 'V' : 'M';
    if (u < 94) return 'A';
    return 'P';
  }
  return 'Z';
}

// Returns the roles in the order their rows are written, the main person first, each role at most
// once, which keeps the persons' keys distinct. The size of the list is also what esquisse counts
// towards the number of persons asked.
std::vector<quint8> tire_roles(Hasard& h, char type) {
  std::vector<quint8> r;
  int temoins = 0;
  switch (famille(QChar(type))) {
    case Famille::BN: {
      r.push_back(3);
      // Such a child simply has no role 1 in the act; personne recognises the case by that absence
      // and gives the mother's name.
      const bool naturel = h.proba(0.05);
      if (!naturel) r.push_back(1);
      if (h.proba(0.97)) r.push_back(2);
      if (type == 'B') {
        if (h.proba(0.9)) r.push_back(36);
        if (h.proba(0.9)) r.push_back(37);
        temoins = h.proba(0.6) ? 0 : h.entre(1, 2);
      } else {
        temoins = h.proba(0.8) ? 2 : h.entre(0, 4);
      }
      break;
    }
    case Famille::DS: {
      r.push_back(4);
      // This branch leaves out role 45. ecrit can mark the deceased as a child only where 43 is
      // present and 45 is not, which the other branch may give as well.
      if (h.proba(0.3)) {  // a child
        if (h.proba(0.8)) r.push_back(43);
        if (h.proba(0.8)) r.push_back(44);
      } else {
        if (h.proba(0.5)) r.push_back(45);
        if (h.proba(0.1)) {
          r.push_back(43);
          r.push_back(44);
        }
      }
      temoins = type == 'S' ? h.entre(0, 3) : (h.proba(0.8) ? 2 : h.entre(0, 4));
      break;
    }
    case Famille::UN: {
      r.push_back(5);
      r.push_back(6);
      const double p_parents = type == 'V' ? 0.2 : 0.85;
      for (int p : {38, 39, 40, 41})
        if (h.proba(p_parents)) r.push_back(static_cast<quint8>(p));
      if (h.proba(0.1)) {
        // The repeats are the weights: 32 comes up three times in seven, each of the others once.
        // The table for the other spouse works the same way.
        static const quint8 veuf[] = {32, 32, 32, 33, 34, 35, 46};
        r.push_back(veuf[h.entre(0, 6)]);
      }
      if (h.proba(0.08)) {
        static const quint8 veuve[] = {7, 7, 7, 8, 9, 10, 47};
        r.push_back(veuve[h.entre(0, 6)]);
      }
      if (type == 'M' && h.proba(0.02)) r.push_back(h.proba(0.5) ? 11 : 42);
      if (type == 'M')
        temoins = h.proba(0.7) ? 4 : h.entre(2, 8);
      else if (type == 'T')
        temoins = h.entre(2, 6);
      else
        temoins = h.entre(0, 2);
      // Replaces the count chosen above and fills 12 to 31 exactly; a larger number would run into
      // role 32.
      if (h.proba(0.01)) temoins = 20;  // every witness role once in a while
      break;
    }
    case Famille::AU:
      // A Z act has no persons, so it adds nothing towards the number asked.
      break;
  }
  for (int t = 0; t < temoins; ++t) r.push_back(static_cast<quint8>(12 + t));
  return r;
}

// ---------------------------------------------------------------------------------------------
// The generator itself

class Generateur {
 public:
  // Keeps references to the base and the parameters, so both must outlive the generator. The same
  // seed starts the stream used for setup and sketches.
  Generateur(Base& b, const ParametresBase& p) : b_(b), p_(p), h_(p.graine) {}

  // The order is needed: insere cuts texts with the column sizes, esquisse draws among the
  // communes that charge_references chose, and ecrit turns the finished sketches into rows. If a
  // step throws, COMMIT is not reached.
  BilanBase genere() {
    cols_actes_ = colonnes(b_, "actes");
    cols_indiv_ = colonnes(b_, "individus");
    // personne and acte return lists of fixed length in the table's order, so a template with
    // other counts is refused before a row is written.
    if (cols_actes_.size() != 21 || cols_indiv_.size() != 28)
      throw std::runtime_error("the template's tables actes and individus do not have 21 and 28 columns");
    b_.execute("BEGIN");
    charge_references();
    const std::vector<Esquisse> actes = esquisse();
    ecrit(actes);
    b_.execute("COMMIT");
    return bilan_;
  }

 private:
  // Reads the template's reference rows; fills a table the template leaves empty.
  void charge_references() {
    std::vector<Commune> toutes;
    if (b_.a_table("commune")) {
      sqlite3_stmt* st = b_.prepare(
          "SELECT code, libelle FROM commune WHERE substr(code,1,2) = ? AND length(trim(code)) = 5 ORDER BY code");
      for (const QString& d : p_.departements) {
        sqlite3_bind_text16(st, 1, d.utf16(), static_cast<int>(d.size() * 2), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) toutes.push_back({texte(st, 0).trimmed(), texte(st, 1)});
        // SQLite refuses a new bind on a statement that has been stepped and not reset.
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
    }
    // Reached when the table is missing or holds no commune of the départements asked. The
    // built-in ones are then filtered the same way and, if the table exists, written to it.
    if (toutes.empty()) {
      const std::vector<Commune> defaut = {
          {"19031", "Brive-la-Gaillarde"}, {"19272", "Tulle"},      {"19275", "Ussel"},
          {"23008", "Aubusson"},           {"23030", "Bourganeuf"}, {"23096", "Guéret"},
          {"23176", "La Souterraine"},     {"87011", "Bellac"},     {"87085", "Limoges"},
          {"87154", "Saint-Junien"}};
      for (const Commune& c : defaut)
        if (p_.departements.contains(c.code.left(2))) toutes.push_back(c);
      if (b_.a_table("commune")) {
        sqlite3_stmt* st = b_.prepare("INSERT OR IGNORE INTO commune (code, libelle, codedep) VALUES (?,?,?)");
        for (const Commune& c : toutes) insere(b_, st, {c.code, c.libelle, c.code.left(2)}, {{}, {}, {}});
        sqlite3_finalize(st);
      }
    }
    if (toutes.empty()) throw std::runtime_error("no commune in the chosen départements");
    // The communes with places in the template first, so that their places are used.
    QSet<QString> avec_lieux;
    if (b_.a_table("lieux"))
      for (const QStringList& l : b_.lignes("SELECT DISTINCT codeCom FROM lieux")) avec_lieux.insert(l[0].trimmed());
    std::vector<Commune> premieres, autres;
    for (const Commune& c : toutes) (avec_lieux.contains(c.code) ? premieres : autres).push_back(c);
    // Only the communes without places are shuffled. The others keep the order of toutes and stay
    // in front, so a base of one commune uses a commune with places when there is one.
    for (size_t i = autres.size(); i > 1; --i) std::swap(autres[i - 1], autres[h_.brut() % i]);
    communes_ = premieres;
    for (const Commune& c : autres) communes_.push_back(c);
    // At least one commune is kept even when 0 is asked, and no more than were found: 12 asked
    // with 10 known gives 10.
    communes_.resize(std::min<size_t>(communes_.size(), static_cast<size_t>(std::max(1, p_.nb_communes))));
    for (const Commune& c : communes_) bilan_.communes << c.code;

    // The lists below serve the draws of the rows. From charge_lieux on, the calls also draw from
    // h_, so swapping two of them gives another base for the same seed. charge_prenoms has to
    // precede ecrit_releveurs, which makes full names.
    metiers_ = codes("metier", metiers_defaut);
    parentes_ = codes("parente", parentes_defaut);
    charge_prenoms();
    charge_qualites();
    charge_lieux();
    charge_voisines();
    charge_notaires();
    ecrit_releveurs();
  }

  // Codes of a lookup table, placeholders left out; the default words are added when it is empty.
  std::vector<qint64> codes(const QString& table, const std::vector<QString>& defaut) {
    // A missing table gives an empty list, and personne then writes 0 in that column.
    std::vector<qint64> r;
    if (!b_.a_table(table)) return r;
    for (const QStringList& l : b_.lignes("SELECT code, libelle FROM " + table + " ORDER BY code"))
      if (l[1].trimmed().toLower() != QLatin1String("libre")) r.push_back(l[0].toLongLong());
    // Asks whether the table has rows at all, not whether r is empty: a table holding only "libre"
    // rows is left as it is and gives an empty list.
    if (b_.lignes("SELECT 1 FROM " + table + " LIMIT 1").empty()) {
      sqlite3_stmt* st = b_.prepare("INSERT INTO " + table + " (code, libelle) VALUES (?,?)");
      qint64 code = 1;
      for (const QString& mot : defaut) {
        insere(b_, st, {code, mot}, {{}, {}});
        r.push_back(code++);
      }
      sqlite3_finalize(st);
    }
    return r;
  }

  void charge_prenoms() {
    if (b_.a_table("prenom"))
      for (const QStringList& l : b_.lignes("SELECT prenom, sexe FROM prenom ORDER BY rowid")) {
        if (l[1] == QLatin1String("M"))
          prenoms_m_.push_back(l[0]);
        else if (l[1] == QLatin1String("F"))
          prenoms_f_.push_back(l[0]);
      }
    // Fewer than five names are replaced by the built-in list, not added to it. The laws are built
    // afterwards because their size must be that of the final list.
    if (prenoms_m_.size() < 5) prenoms_m_ = prenoms_m_defaut;
    if (prenoms_f_.size() < 5) prenoms_f_ = prenoms_f_defaut;
    // The reference rows come most given first.
    loi_prenoms_m_.emplace(prenoms_m_.size(), 1.0, 1.0);
    loi_prenoms_f_.emplace(prenoms_f_.size(), 1.0, 1.0);
  }

  void charge_qualites() {
    if (b_.a_table("qualite"))
      for (const QStringList& l : b_.lignes("SELECT libelle FROM qualite ORDER BY code"))
        if (!l[0].trimmed().isEmpty()) qualites_.push_back(l[0]);
    if (qualites_.empty()) qualites_ = qualites_defaut;
    // The first titles of the table are the common ones ("Sieur", "Dame").
    loi_qualites_.emplace(qualites_.size(), 1.3, 0.5);
  }

  // Places of each commune used: the template's, then hamlets up to the few dozen places of a rural
  // commune. The bourg (or the town) comes first: it holds most of the commune's persons.
  void charge_lieux() {
    // One list per commune, at the same index as in communes_. Without the table the lists stay
    // empty and no law is built, so a caller of lieu must first test that the commune has places,
    // as personne does.
    lieux_.assign(communes_.size(), {});
    if (!b_.a_table("lieux")) return;
    QHash<QString, int> indice;
    for (int i = 0; i < static_cast<int>(communes_.size()); ++i) indice.insert(communes_[i].code, i);
    qint64 max_code = 0;
    std::vector<QSet<QString>> pris(communes_.size());
    for (const QStringList& l : b_.lignes("SELECT code, libelle, codeCom FROM lieux ORDER BY code")) {
      // Taken over all rows, those skipped below included, so that the codes made from it later
      // are free.
      max_code = std::max(max_code, l[0].toLongLong());
      const auto it = indice.constFind(l[2].trimmed());
      const QString nom = l[1].trimmed().toLower();
      if (it == indice.constEnd() || nom == QLatin1String("libre")) continue;
      std::vector<qint64>& v = lieux_[*it];
      const bool centre = nom == QLatin1String("le bourg") || nom == QLatin1String("la ville");
      // A central place goes to the front because rank 0 gets six draws in ten; the others follow
      // in the order of their codes.
      v.insert(centre ? v.begin() : v.end(), l[0].toLongLong());
      pris[*it].insert(nom);
    }
    sqlite3_stmt* st = b_.prepare("INSERT INTO lieux (code, libelle, codeCom) VALUES (?,?,?)");
    for (size_t i = 0; i < communes_.size(); ++i) {
      const size_t voulus = static_cast<size_t>(h_.entre(30, 50));
      // Adds a place to the table and to the commune's list under the next free code. A name the
      // commune already has, compared in lower case, is dropped without a sign, so callers look at
      // the size of the list to know where they stand.
      auto ajoute = [&](const QString& nom) {
        if (pris[i].contains(nom.toLower())) return;
        pris[i].insert(nom.toLower());
        insere(b_, st, {++max_code, nom, communes_[i].code}, {{}, {}, {}});
        lieux_[i].push_back(max_code);
      };
      if (lieux_[i].empty()) ajoute(hameaux[0]);
      // k counts tries, not places: a hamlet drawn twice adds nothing, so this loop may end short
      // and the next one fills up.
      for (size_t k = 1; k < hameaux.size() && lieux_[i].size() < voulus; ++k)
        ajoute(hameaux[h_.brut() % hameaux.size()]);
      while (lieux_[i].size() < voulus) {
        // Two prefixes with the 400 most frequent surnames make 800 possible places, against 50
        // wanted at most, so the loop ends in spite of repeats.
        const QString& nom = noms_[h_.brut() % 400];
        ajoute((h_.proba(0.5) ? QStringLiteral("Chez ") : QStringLiteral("Le Mas ")) + nom);
      }
      // Built once the list is complete, as the law's size has to match it. The last argument is
      // the share of rank 0.
      lois_lieux_.emplace_back(lieux_[i].size(), 1.0, 1.0, 0.6);
    }
    sqlite3_finalize(st);
  }

  // A place of the commune: the bourg six times in ten, a hamlet otherwise, the large ones more often.
  qint64 lieu(Hasard& h, int commune) const { return lieux_[commune][lois_lieux_[commune].tire(h)]; }

  // The communes of each commune's département, the others, in an order of their own for each: the
  // places outside the commune that its registers name, a few neighbours often and the rest rarely.
  void charge_voisines() {
    QHash<QString, std::vector<Commune>> par_departement;
    if (b_.a_table("commune")) {
      for (const QStringList& l : b_.lignes("SELECT code, libelle FROM commune ORDER BY code")) {
        const QString code = l[0].trimmed();
        if (code.size() == 5) par_departement[code.left(2)].push_back({code, l[1]});
      }
    }
    for (const Commune& c : communes_) {
      std::vector<Commune> v;
      for (const Commune& x : par_departement.value(c.code.left(2)))
        if (x.code != c.code) v.push_back(x);
      // Communes of the base from another département come in as well; those of the same one are
      // taken from the table.
      for (const Commune& x : communes_)
        if (x.code != c.code && x.code.left(2) != c.code.left(2)) v.push_back(x);
      // With no neighbour the commune stands in for itself, so that the law has a rank to draw.
      if (v.empty()) v.push_back(c);
      for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[h_.brut() % i]);
      lois_voisines_.emplace_back(v.size(), 1.2, 0.0);
      voisines_.push_back(std::move(v));
    }
  }

  // The notaries of each commune: two or three at a time, each for about thirty years.
  void charge_notaires() {
    for (size_t i = 0; i < communes_.size(); ++i) {
      std::vector<Notaire> v;
      // With 1700 as the first year, they start in 1670, 1682, 1694 and so on. Each stays at least
      // 20 years, more than the 12 between two starts, so an office is still held when the next
      // one begins.
      for (int debut = p_.annee_debut - 30; debut <= p_.annee_fin; debut += 12) {
        const int fin = debut + h_.entre(20, 40);
        v.push_back({debut, fin, nom_de_famille(h_)});
      }
      notaires_.push_back(std::move(v));
    }
  }

  QString notaire(Hasard& h, int commune, const QDate& d) const {
    // The notaries are stored by starting year, so the longest in office is rank 0 here and gets
    // the largest weight. Should nobody cover the year, the last of the commune's list serves.
    std::vector<const Notaire*> actifs;
    for (const Notaire& n : notaires_[commune])
      if (n.debut <= d.year() && d.year() <= n.fin) actifs.push_back(&n);
    // The oldest in office keeps most of the custom.
    const Notaire& n = actifs.empty() ? notaires_[commune].back() : *actifs[LoiZipf(actifs.size(), 1.0, 0.0).tire(h)];
    return "Maître " + n.nom + (d < debut_republique ? ", notaire royal à " : ", notaire à ") +
           communes_[commune].libelle;
  }

  // A five-character code gets a space after it, as in clef_acte, so both kinds of key begin with
  // the same six characters.
  static QString partie_commune(const QString& code) { return code.size() == 5 ? code + QLatin1Char(' ') : code; }

  // Commune 87085, family BN and the years 1700 to 1800 give "87085 BN1700-1800". ecrit_releveurs
  // writes this key and acte refers to it, so the two columns match as long as both come through
  // here.
  QString ref_releveurs(int commune, Famille f) const {
    return partie_commune(communes_[commune].code) + categorie(f) + QString::number(p_.annee_debut) + QLatin1Char('-') +
           QString::number(p_.annee_fin);
  }

  void ecrit_releveurs() {
    if (!b_.a_table("releveurs")) return;
    sqlite3_stmt* st = b_.prepare(
        "INSERT OR IGNORE INTO releveurs (Ref, commune, catacte, Date, libelle1, libelle2, libelle3) "
        "VALUES (?,?,?,?,?,?,?)");
    // One row per commune and family. AU has none, which is why acte leaves that column NULL for Z
    // acts.
    for (int c = 0; c < static_cast<int>(communes_.size()); ++c)
      for (Famille f : {Famille::BN, Famille::DS, Famille::UN}) {
        const QString releveur = h_.un(prenoms_m_) + QLatin1Char(' ') + nom_de_famille(h_);
        Champ second = h_.proba(0.3) ? Champ(h_.un(prenoms_f_) + QLatin1Char(' ') + nom_de_famille(h_)) : Champ();
        insere(b_, st,
               {ref_releveurs(c, f), communes_[c].code, QString(categorie(f)),
                QString::number(p_.annee_debut) + QLatin1Char('-') + QString::number(p_.annee_fin), releveur, second,
                Champ()},
               std::vector<Colonne>(7));
      }
    sqlite3_finalize(st);
  }

  // First pass: dates, types, communes and roles; then the numbers, in date order within
  // each commune, type and year, as a register numbers its acts.
  std::vector<Esquisse> esquisse() {
    std::vector<Esquisse> r;
    // Days are drawn as Julian day numbers, both ends included, so a span of years is even over
    // its days, leap days too.
    const qint64 j0 = QDate(p_.annee_debut, 1, 1).toJulianDay();
    const qint64 j1 = QDate(p_.annee_fin, 12, 31).toJulianDay();
    qint64 personnes = 0;
    for (;;) {
      // Stops on persons when their number is set, on acts otherwise. An act is not split: 1000
      // persons asked, 998 reached and a last act of six give 1004.
      if (p_.nb_individus > 0 ? personnes >= p_.nb_individus : static_cast<int>(r.size()) >= p_.nb_actes) break;
      Esquisse e;
      e.jour = static_cast<int>(j0 + static_cast<qint64>(h_.brut() % static_cast<quint32>(j1 - j0 + 1)));
      const QDate d = QDate::fromJulianDay(e.jour);
      e.annee = d.year();
      e.type = tire_type(h_, d);
      e.commune = static_cast<int>(h_.brut() % communes_.size());
      e.roles = tire_roles(h_, e.type);
      // With a seed of its own, an act's rows do not depend on how many draws the acts before it
      // used.
      e.graine = h_.brut();
      personnes += static_cast<qint64>(e.roles.size());
      r.push_back(std::move(e));
    }
    // Indices are sorted instead of the acts, so that r keeps its drawn order while the numbers
    // are given out.
    std::vector<int> ordre(r.size());
    for (size_t i = 0; i < r.size(); ++i) ordre[i] = static_cast<int>(i);
    std::sort(ordre.begin(), ordre.end(), [&](int a, int b) {
      const Esquisse& x = r[a];
      const Esquisse& y = r[b];
      if (x.commune != y.commune) return x.commune < y.commune;
      if (x.type != y.type) return x.type < y.type;
      if (x.annee != y.annee) return x.annee < y.annee;
      if (x.jour != y.jour) return x.jour < y.jour;
      // Acts equal in all the rest keep the order in which they were drawn. Without this tie-break
      // their numbers would depend on how std::sort is written.
      return a < b;
    });
    int numero = 0;
    for (size_t k = 0; k < ordre.size(); ++k) {
      Esquisse& e = r[ordre[k]];
      if (k > 0) {
        const Esquisse& p = r[ordre[k - 1]];
        const bool meme = p.commune == e.commune && p.type == e.type && p.annee == e.annee;
        // Two B acts of 1750 followed by one of 1751 in the same commune get 1, 2 and 1.
        numero = meme ? numero + 1 : 1;
      } else {
        numero = 1;
      }
      e.numero = numero;  // beyond 9999 the act is left out
    }
    // Written as a transcriber types a register: commune by commune, in date order, the types
    // mixed, so that the physical order is not the key order.
    std::sort(r.begin(), r.end(), [](const Esquisse& x, const Esquisse& y) {
      if (x.commune != y.commune) return x.commune < y.commune;
      if (x.jour != y.jour) return x.jour < y.jour;
      if (x.type != y.type) return x.type < y.type;
      // Two acts of one commune, day and type differ in number, so no two compare equal and the
      // order is fully settled.
      return x.numero < y.numero;
    });
    return r;
  }

  // A date of a person or an event: republican form inside the calendar when drawn so.
  QString date_evenement(Hasard& h, const QDate& d) {
    // The dates are tested first, so nothing is drawn outside the calendar. The count in the
    // summary covers dates of events and persons; the act's own date is written in the ordinary
    // form.
    if (d >= debut_republique && d <= fin_calendrier && h.proba(p_.part_republicaine)) {
      ++bilan_.dates_republicaines;
      return date_republicaine(d);
    }
    return date_texte(d);
  }

  QString nom_de_famille(Hasard& h) const { return noms_[loi_noms_.tire(h)]; }

  // Picks from the list of the sex, 'F' or else the male one. Of 100 names about 3 become
  // compounds and 2 are respelled by graphie.
  QString prenom(Hasard& h, char sexe) const {
    const bool f = sexe == 'F';
    const auto& liste = f ? prenoms_f_ : prenoms_m_;
    const LoiZipf& loi = f ? *loi_prenoms_f_ : *loi_prenoms_m_;
    QString p = liste[loi.tire(h)];
    const int x = h.entre(0, 99);
    if (x < 3) {
      // Compounds end with one of the most given names (Jean-Baptiste, Marie-Anne).
      const QString second = liste[h.brut() % std::min<size_t>(12, liste.size())];
      // A name drawn twice stays single, so there is no Jean-Jean.
      if (second != p) p += QLatin1Char('-') + second;
    } else if (x < 5) {
      p = graphie(p);
    }
    return p;
  }

  // Three times in ten the name stands alone; otherwise the date chooses between parish and
  // commune. Callers pass the date of the event, so a birth in 1780 told in an act of 1800 names a
  // parish.
  QString ailleurs(Hasard& h, const QDate& d, int commune) {
    const Commune& c = voisines_[commune][lois_voisines_[commune].tire(h)];
    if (h.proba(0.3)) return c.libelle;
    return (d < debut_republique ? QStringLiteral("paroisse de ") : QStringLiteral("commune de ")) + c.libelle;
  }

  // What the rows of one act have in common. ecrit fills it before the first row, and acte and
  // personne only read it, so a couple or a family agrees from one row to the next.
  struct ContexteActe {
    QDate date;
    int commune = 0;
    char type = 'B';
    QString clef;
    QString nom_famille;  // of the child, the deceased or the groom
    QString nom_epouse;   // the bride's maiden name
    char sexe_principal = 'M';
    bool enfant = false;  // a deceased child
    bool veuf = false, veuve = false;
    bool conjoint_vivant = false;
    int age_principal = 0;
    bool majuscules = false;  // its surnames went through the capitals pass
    std::vector<quint8> roles;
  };

  bool a_role(const ContexteActe& a, int r) const {
    return std::find(a.roles.begin(), a.roles.end(), r) != a.roles.end();
  }

  // Returns the 28 values of an individus row in the order of its columns. Later steps read
  // earlier ones: the sex picks the first names, the age sets the date of birth, and defunt rules
  // out a home and a signature. An added draw changes the rest of this act's persons but no other
  // act.
  std::vector<Champ> personne(Hasard& h, const ContexteActe& a, int role) {
    char sexe = sexe_du_role(role);
    if (role == 3 || role == 4)
      sexe = a.sexe_principal;
    else if (role == 45)
      sexe = a.sexe_principal == 'F' ? 'M' : 'F';
    else if (temoin(role))
      sexe = (a.date.year() > 1800 || h.proba(0.92)) ? 'M' : 'F';
    QString sexe_txt = QString(QChar(sexe));
    // Only the written sex becomes "?"; sexe keeps its value, so the first names still suit the
    // child.
    if (role == 3 && h.proba(0.01)) sexe_txt = QStringLiteral("?");

    QString nom;
    // Roles 1, 38 and 43 share the name of the main person and 40 that of the bride. The others
    // get a surname of their own, and this is the only case that spends a draw.
    switch (role) {
      case 1:
      case 3:
      case 4:
      case 5:
      case 38:
      case 43:
        nom = a.nom_famille;
        break;
      case 6:
      case 40:
        nom = a.nom_epouse;
        break;
      default:
        nom = nom_de_famille(h);
    }
    if (role == 3 && !a_role(a, 1)) nom = a.nom_epouse;  // a natural child takes the mother's name
    if (a.majuscules) nom = nom.toUpper();

    // Neither a newborn nor a deceased child gets a trade, home, title, nickname or signature; the
    // tests below all go through this flag.
    const bool adulte = !(role == 3 || (role == 4 && a.enfant));
    QString age;
    int ans = 0;
    if (role == 4) {
      ans = a.age_principal;
      if (a.enfant) {
        // Days, months or years, one time in three each. The floor of 1 is for an age_principal of
        // 0, which ecrit can draw for a child.
        const int k = h.entre(0, 2);
        age = k == 0   ? QString::number(h.entre(1, 29)) + " jours"
              : k == 1 ? QString::number(h.entre(1, 11)) + " mois"
                       : QString::number(std::max(1, ans));
      } else if (h.proba(0.9)) {
        age = h.proba(0.03) ? "environ " + QString::number(ans) + " ans" : QString::number(ans);
      }
    } else if (role == 5 || role == 6) {
      // ans is set even when the age stays blank, because the date of birth below is worked back
      // from it.
      ans = role == 5 ? h.entre(19, 45) : h.entre(16, 40);
      if (h.proba(0.6)) age = QString::number(ans);
    } else if (temoin(role) || role == 1 || role == 2 || role == 36 || role == 37) {
      ans = h.entre(20, 70);
      if (h.proba(temoin(role) ? 0.5 : 0.3)) age = QString::number(ans);
    }

    QString majeur;
    if (role == 5 || role == 6)
      majeur = age.isEmpty() ? (h.proba(0.5) ? "O" : "") : (ans >= 25 ? "O" : "N");
    else if (role == 3)
      majeur = !a_role(a, 1) ? (h.proba(0.5) ? "I" : "T") : (h.proba(0.85) ? "L" : "");
    else if (role == 4 && a.enfant && h.proba(0.3))
      majeur = "L";

    // Settled before the home, the date of death and the signature, which test it. Role 45 follows
    // conjoint_vivant, the flag that also sets the veuvage of role 4, so the two rows tell the
    // same story.
    QString defunt = QStringLiteral("N");
    if (conjoint_defunt(role))
      defunt = "O";
    else if (role >= 38 && role <= 41 && h.proba(0.15))
      defunt = "O";
    else if ((role == 43 || role == 44) && !a.enfant && h.proba(0.4))
      defunt = "O";
    else if (role == 45 && !a.conjoint_vivant)
      defunt = "O";
    else if (role == 1 && h.proba(0.02))
      defunt = "O";

    qint64 metier = 0;
    if (adulte && !metiers_.empty() && h.proba(sexe == 'M' ? 0.75 : 0.08)) metier = h.un(metiers_);

    qint64 domicile = 0;
    QString libredom;
    if (adulte && defunt == QLatin1String("N")) {
      // About 65 in 100 live in a place of the commune, 20 elsewhere and the rest have no home
      // given. Where the commune has no places, the first group goes elsewhere too.
      const int x = h.entre(0, 99);
      if (x < 65 && !lieux_[a.commune].empty())
        domicile = lieu(h, a.commune);
      else if (x < 85)
        libredom = ailleurs(h, a.date, a.commune);
    }

    QString datenais, librenais, datedeces, libredcd, libreori;
    qint64 lieunais = 0, lieudeces = 0, origine = 0;
    if ((role == 4 && !a.enfant && h.proba(0.3)) ||
        ((role == 5 || role == 6) && a.date.year() > 1792 && h.proba(0.5))) {
      // Going back the full years and then up to 364 days keeps the age true on the day of the
      // act: 30 years before 10/03/1805 gives a birth from 11/03/1774 to 10/03/1775.
      const QDate n = a.date.addYears(-std::max(ans, 16)).addDays(-h.entre(0, 364));
      // One date in twenty lacks the day ("../03/1775") and one in twenty the day and month
      // ("../../1775").
      const int forme = h.entre(0, 19);
      if (forme == 0)
        datenais = QString::asprintf("../%02d/%04d", n.month(), n.year());
      else if (forme == 1)
        datenais = QString::asprintf("../../%04d", n.year());
      else
        datenais = date_evenement(h, n);
      if (h.proba(0.5)) {
        if (h.proba(0.5) && !lieux_[a.commune].empty())
          lieunais = lieu(h, a.commune);
        else
          librenais = ailleurs(h, n, a.commune);
      }
    }
    if (defunt == QLatin1String("O") && h.proba(0.2)) {
      // The death falls 30 to 3000 days before the act, so it cannot follow it.
      const QDate d = a.date.addDays(-h.entre(30, 3000));
      datedeces = date_evenement(h, d);
      if (h.proba(0.5)) libredcd = ailleurs(h, d, a.commune);
    }
    if ((role == 5 || role == 6) && h.proba(0.3)) {
      if (h.proba(0.4) && !lieux_[a.commune].empty())
        origine = lieu(h, a.commune);
      else
        libreori = ailleurs(h, a.date, a.commune);
    }

    qint64 parente = 0;
    if ((temoin(role) && h.proba(0.25)) || ((role == 36 || role == 37) && h.proba(0.3)))
      if (!parentes_.empty()) parente = h.un(parentes_);

    QString veuvage;
    // Returns the code of the first listed role found in the act, else the last argument. A late
    // wife in role 34 gives V2; role 32 is in no pair, so it gives the plain V.
    auto rang = [&](std::initializer_list<std::pair<int, const char*>> l, const char* sinon) {
      for (const auto& [r, code] : l)
        if (a_role(a, r)) return QString::fromLatin1(code);
      return QString::fromLatin1(sinon);
    };
    if (role == 5 && a.veuf)
      veuvage = rang({{33, "V1"}, {34, "V2"}, {35, "V3"}, {46, "VD"}}, "V");
    else if (role == 6 && a.veuve)
      veuvage = rang({{8, "V1"}, {9, "V2"}, {10, "V3"}, {47, "VD"}}, "V");
    else if (role == 4 && a_role(a, 45))
      veuvage = a.conjoint_vivant ? "E" : "V";

    QString signe = QStringLiteral("N");
    // Role 4 is named apart because its defunt stays "N". The tests stand before the draw, so a
    // person who cannot sign spends none.
    if (defunt == QLatin1String("N") && adulte && role != 4 &&
        h.proba(role == 5 || role == 6 ? 0.45
                : temoin(role)         ? 0.4
                                       : 0.3))
      signe = "O";

    QString qualite;
    if (adulte && h.proba(0.04)) qualite = qualites_[loi_qualites_->tire(h)];
    QString surnom;
    if (adulte && h.proba(0.03)) surnom = h.un(surnoms);
    QString pr = prenom(h, sexe == 'F' ? 'F' : 'M');
    // The main persons, roles 3 to 6, keep a readable first name; about one in a hundred of the
    // others loses it.
    if (!(role == 3 || role == 4 || role == 5 || role == 6) && h.proba(0.01)) pr = "...";
    QString pr1 = h.proba(0.3) ? prenom(h, sexe == 'F' ? 'F' : 'M') : QString();
    // A third name is drawn only where there is a second, so the columns fill from the left.
    QString pr2 = !pr1.isEmpty() && h.proba(0.15) ? prenom(h, sexe == 'F' ? 'F' : 'M') : QString();
    QString comment;
    if (h.proba(0.02)) {
      comment = h.un(commentaires);
      if (h.proba(0.25)) comment += "\r\n" + h.un(commentaires);
    }

    // The row's key is the act's key with the role after it: act "87085 B17500012" and role 36
    // give "87085 B1750001236". It is unique because a role occurs once per act.
    return {a.clef + QString::number(role),
            a.clef,
            qint64(role),
            qualite,
            nom,
            pr,
            pr1,
            pr2,
            surnom,
            sexe_txt,
            age,
            majeur,
            defunt,
            metier,
            domicile,
            libredom,
            datenais,
            lieunais,
            librenais,
            datedeces,
            lieudeces,
            libredcd,
            origine,
            libreori,
            parente,
            veuvage,
            signe,
            comment};
  }

  // Returns the 21 values of an actes row in the order of its columns. It runs on the act's stream
  // before its persons, so a draw added here changes them as well.
  std::vector<Champ> acte(Hasard& h, const Esquisse& e, const ContexteActe& a) {
    const Famille f = famille(QChar(e.type));
    const QString& code = communes_[e.commune].code;
    QString heureacte;
    if (h.proba(e.jour >= debut_republique.toJulianDay() ? 0.6 : 0.1)) heureacte = QString::number(h.entre(7, 18));
    // Days from the event to the act. The value 999999 stays when no event date is written, which
    // is the case for all acts outside BN and DS and one in ten inside.
    qint64 jev = 999999;
    QString cejour = QStringLiteral("N"), dateven, heureven;
    if (f == Famille::BN || f == Famille::DS) {
      if (h.proba(0.9)) {
        jev = f == Famille::BN ? h.entre(0, 3) : h.entre(0, 1);
        if (jev == 0 && h.proba(0.7)) cejour = "O";
        // The date is worked back from the gap, so the two columns agree: an act of 12/05/1750
        // with a gap of 2 gets 10/05/1750.
        dateven = date_evenement(h, a.date.addDays(-jev));
        if (h.proba(0.4)) heureven = QString::number(h.entre(0, 23));
      }
    }
    QString lieueven = code;
    if (e.type == 'C' && h.proba(0.6)) lieueven = communes_[h.brut() % communes_.size()].code;
    if (f == Famille::AU) lieueven.clear();
    // The local hides the method of the same name, hence this-> below. For Z acts the column holds
    // a family code instead, and the cast relies on BN, DS and UN being the first three values of
    // Famille.
    QString notaire;
    if (e.type == 'T')
      notaire = this->notaire(h, e.commune, a.date);
    else if (f == Famille::AU)
      notaire = QString::fromLatin1(categorie(static_cast<Famille>(h.entre(0, 2))));
    QString notes = h.proba(0.04) ? h.un(notes_actes) : QString();
    QString comment;
    if (f == Famille::AU)
      comment = "Registre paroissial de " + communes_[e.commune].libelle + ", années " +
                QString::number(a.date.year()) + " à " + QString::number(a.date.year() + 10) + "\r\n" +
                h.un(commentaires);
    else if (h.proba(0.04))
      comment = h.un(commentaires) + (h.proba(0.25) ? "\r\n" + h.un(commentaires) : QString());
    QString photo;
    if (h.proba(0.25)) {
      QStringList ph;
      // The pictures of an act are numbered in sequence: from 12, two of them give
      // "87085_1750_012.jpg,87085_1750_013.jpg".
      const int base = h.entre(1, 900);
      for (int k = 0, n = h.entre(1, 3); k < n; ++k)
        ph << QString::asprintf("%s_%04d_%03d.jpg", qPrintable(code), a.date.year(), base + k);
      photo = ph.join(',');
    }
    Champ releveurs = f == Famille::AU ? Champ() : Champ(ref_releveurs(e.commune, f));
    // NULL for 86 acts in 100. The next 4 hold an empty text, since lie binds a null QString as
    // text and not as NULL; then come 4 P, 3 B and 3 O.
    Champ actif;
    const int x = h.entre(0, 99);
    if (x >= 86)
      actif = x < 90 ? QString() : x < 94 ? QStringLiteral("P") : x < 97 ? QStringLiteral("B") : QStringLiteral("O");

    return {a.clef,
            code,
            QString(QChar(e.type)),
            QString::number(a.date.year()),
            qint64(e.numero),
            date_texte(a.date),
            heureacte,
            jev,
            cejour,
            dateven,
            heureven,
            date_longue(a.date),
            lieueven,
            notaire,
            notes,
            comment,
            photo,
            releveurs,
            actif,
            Champ(),
            Champ()};
  }

  void ecrit(const std::vector<Esquisse>& esquisses) {
    sqlite3_stmt* ins_acte = b_.prepare(insertion("actes", 21));
    sqlite3_stmt* ins_indiv = b_.prepare(insertion("individus", 28));
    for (const Esquisse& e : esquisses) {
      // clef_acte gives the number four digits, and a fifth would lengthen the key. The acts
      // dropped are not replaced, so a large base of few communes and years may hold fewer persons
      // than asked.
      if (e.numero > 9999) continue;
      Hasard h(e.graine);
      ContexteActe a;
      a.date = QDate::fromJulianDay(e.jour);
      a.commune = e.commune;
      a.type = e.type;
      a.roles = e.roles;
      a.clef = clef_acte(communes_[e.commune].code, QChar(e.type), a.date.year(), e.numero);
      // Both names are drawn for each act, bride or not, and before its rows are made, so the
      // persons can share them.
      a.nom_famille = nom_de_famille(h);
      a.nom_epouse = nom_de_famille(h);
      a.majuscules = h.proba(p_.part_majuscules);
      a.sexe_principal = famille(QChar(e.type)) == Famille::UN ? 'M' : (h.proba(0.5) ? 'M' : 'F');
      // Needs a role 43 and no 45, then holds three times in four. The age on the next line
      // depends on it: 0 to 14 for a child, 18 to 95 otherwise.
      a.enfant = a_role(a, 43) && !a_role(a, 45) && e.type != 'M' && h.proba(0.75);
      a.age_principal = a.enfant ? h.entre(0, 14) : h.entre(18, 95);
      a.veuf = std::any_of(e.roles.begin(), e.roles.end(), [](int r) { return (r >= 32 && r <= 35) || r == 46; });
      a.veuve = std::any_of(e.roles.begin(), e.roles.end(), [](int r) { return (r >= 7 && r <= 10) || r == 47; });
      a.conjoint_vivant = h.proba(0.6);
      // The act must be made before its persons, since both draw from h; swapping them would
      // change the rows for the same seed.
      insere(b_, ins_acte, acte(h, e, a), cols_actes_);
      ++bilan_.actes;
      ++bilan_.par_type[QChar(e.type)];
      for (quint8 r : e.roles) {
        insere(b_, ins_indiv, personne(h, a, r), cols_indiv_);
        ++bilan_.individus;
      }
    }
    sqlite3_finalize(ins_acte);
    sqlite3_finalize(ins_indiv);
  }

  Base& b_;
  // Held by reference: the parameters given to genere_base must stay alive and unchanged until
  // genere returns.
  const ParametresBase& p_;
  Hasard h_;
  BilanBase bilan_;
  std::vector<Colonne> cols_actes_, cols_indiv_;
  // Fixed by charge_references. Its index is the commune number used everywhere else: places,
  // neighbours, notaries and their laws are stored in the same order.
  std::vector<Commune> communes_;
  std::vector<std::vector<qint64>> lieux_;
  std::vector<LoiZipf> lois_lieux_;
  std::vector<std::vector<Commune>> voisines_;
  std::vector<LoiZipf> lois_voisines_;
  struct Notaire {
    int debut, fin;
    QString nom;
  };
  std::vector<std::vector<Notaire>> notaires_;
  std::vector<qint64> metiers_, parentes_;
  std::vector<QString> prenoms_m_, prenoms_f_, qualites_;
  const std::vector<QString>& noms_ = vocabulaire_noms();
  // The shift of 10 flattens the top of the list: rank 0 weighs 11^-1.1 and rank 10 21^-1.1, about
  // half as much, where without a shift it would be about a fourteenth.
  const LoiZipf loi_noms_{vocabulaire_noms().size(), 1.1, 10.0};
  // Empty until the lists are loaded, because a law needs their final size.
  std::optional<LoiZipf> loi_prenoms_m_, loi_prenoms_f_, loi_qualites_;
};

}  // namespace

// Writes day/month/year of the Republican calendar, or an empty string for an invalid date or one
// outside the bounds. date_evenement checks the bounds itself before it calls this.
QString date_republicaine(const QDate& d) {
  if (!d.isValid() || d < debut_republique || d > fin_calendrier) return QString();
  // Day of September on which each year of the Republic begins.
  auto debut = [](int an) {
    // Years begin on 22 September except 4, 8 to 11, 13 and 14, on the 23rd, and 12, on the 24th.
    // Year 8, for example, opens on 23/09/1799.
    const int jour = an == 12 ? 24 : (an == 4 || (an >= 8 && an <= 11) || an >= 13) ? 23 : 22;
    return QDate(1791 + an, 9, jour);
  };
  // Walks up to the last year that has begun by d, and stops at 14, the year in which the calendar
  // ends.
  int an = 1;
  while (an < 14 && debut(an + 1) <= d) ++an;
  // Days since the year began, cut into months of 30. 09/11/1799 is 47 days after 23/09/1799, so
  // 47 % 30 + 1 = 18 and 47 / 30 = 1 give "18/BR/AN08". The five or six days left at the year's
  // end have index 12, the last entry.
  const qint64 n = debut(an).daysTo(d);
  static const char* mois[] = {"VD", "BR", "FM", "NI", "PL", "VT", "GE", "FL", "PR", "ME", "TH", "FT", "CO"};
  return QString::asprintf("%02d/%s/AN%02d", static_cast<int>(n % 30) + 1, mois[n / 30], an);
}

// Commune 87085, type N, year 1801 and number 7 give "87085 N18010007". Fixed widths make the keys
// sort by commune, type, year and number; that holds up to 9999, the limit ecrit applies.
QString clef_acte(const QString& commune, QChar type, int annee, int numero) {
  QString c = commune.trimmed();
  if (c.size() == 5) c += QLatin1Char(' ');
  return c + type + QString::asprintf("%04d%04d", annee, numero);
}

// A template built from donnees/ once for the process, when the caller names none.
QString modele_par_defaut() {
  static QTemporaryDir dossier;
  static QString construit;
  if (construit.isEmpty()) {
    const QString f = dossier.filePath(QStringLiteral("releves.mdb"));
    QString erreur;
    if (!demarrage::construit_base_vide(f, demarrage::dossier_donnees(), &erreur))
      throw std::runtime_error(("cannot build the template: " + erreur).toStdString());
    // Set last, so a build that threw is tried again at the next call.
    construit = f;
  }
  return construit;
}

// Works on a copy, so the template is left as it was. The two tables are looked for here, before
// the generator counts their columns, and the returned summary is what was really written, not
// what was asked.
BilanBase genere_base(const QString& fichier, const ParametresBase& p) {
  const QString modele = p.modele.isEmpty() ? modele_par_defaut() : p.modele;
  if (!fichiers::existe(modele))
    throw std::runtime_error(("template not found: " + fichiers::chemin(modele)).toStdString());
  if (!fichiers::copie(modele, fichier))
    throw std::runtime_error(("cannot copy the template to " + fichiers::chemin(fichier)).toStdString());
  Base b(fichiers::chemin(fichier));
  if (!b.a_table("actes") || !b.a_table("individus"))
    throw std::runtime_error("the template has no tables actes and individus");
  return Generateur(b, p).genere();
}

namespace {

// A digest of what the generator reads from the template: its schema and its reference rows.
QString empreinte_modele(const QString& modele) {
  Base b(fichiers::chemin(modele));
  QCryptographicHash h(QCryptographicHash::Sha1);
  QStringList requetes = {QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name")};
  // These are the tables the generator reads or adds to, so a changed row in one of them gives
  // another digest. A table the template lacks is skipped; the schema query already tells that
  // case apart.
  for (const char* t : {"commune", "lieux", "metier", "parente", "prenom", "qualite", "releveurs"})
    if (b.a_table(QString::fromLatin1(t))) requetes << QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t);
  // The separators keep different rows from running together: without them the columns "ab" and
  // "c" would hash like "a" and "bc".
  for (const QString& q : requetes)
    for (const QStringList& l : b.lignes(q)) h.addData(l.join(QChar(0x1F)).toUtf8() + '\n');
  return QString::fromLatin1(h.result().toHex().left(12));
}

}  // namespace

// Returns the kept file for these parameters, making it on the first call. The name is the cache
// key: a parameter that changes the base has to appear in it, or a file made with another value
// would be returned. A change in what the generator draws shows there only through kVersion.
QString base_gardee(const QString& dossier, const ParametresBase& p) {
  const QString modele = p.modele.isEmpty() ? modele_par_defaut() : p.modele;
  if (!fichiers::existe(modele))
    throw std::runtime_error(("template not found: " + fichiers::chemin(modele)).toStdString());
  const QString nom = QStringLiteral("base-v%1-%2%3-g%4-c%5-d%6-%7-%8-r%9-m%10-%11.mdb")
                          .arg(kVersion)
                          .arg(p.nb_individus > 0 ? QStringLiteral("p") : QStringLiteral("a"))
                          .arg(p.nb_individus > 0 ? p.nb_individus : static_cast<qint64>(p.nb_actes))
                          .arg(p.graine)
                          .arg(p.nb_communes)
                          .arg(p.departements.join(QLatin1Char('_')))
                          .arg(p.annee_debut)
                          .arg(p.annee_fin)
                          .arg(p.part_republicaine)
                          .arg(p.part_majuscules)
                          .arg(empreinte_modele(modele));
  QDir().mkpath(dossier);
  const QString fichier = QDir(dossier).filePath(nom);
  // A file of that name is returned without being opened; its name alone vouches for its content.
  if (QFile::exists(fichier)) return fichier;
  // Made aside, then renamed: a run stopped halfway leaves no base that looks whole.
  const QString partiel = fichier + QStringLiteral(".partiel");
  // The copy names the template that was digested for the file name, so the base is built from
  // that same file.
  ParametresBase q = p;
  q.modele = modele;
  genere_base(partiel, q);
  // QFile::rename does not replace an existing file, so if another run has put one there in the
  // meantime, this one throws and leaves it alone.
  if (!QFile::rename(partiel, fichier)) throw std::runtime_error(("cannot keep " + fichier).toStdString());
  return fichier;
}

// Counts again from the file what genere counts as it writes, for a base that was kept and not
// just made. The communes come sorted by code, and only those with acts are listed. The number of
// Republican dates is not worked out here.
BilanBase bilan_de(const QString& fichier) {
  Base b(fichiers::chemin(fichier));
  BilanBase r;
  r.actes = b.lignes(QStringLiteral("SELECT count(*) FROM actes")).at(0).at(0).toLongLong();
  r.individus = b.lignes(QStringLiteral("SELECT count(*) FROM individus")).at(0).at(0).toLongLong();
  for (const QStringList& l : b.lignes(QStringLiteral("SELECT DISTINCT comacte FROM actes ORDER BY 1")))
    r.communes << l[0];
  for (const QStringList& l : b.lignes(QStringLiteral("SELECT typeacte, count(*) FROM actes GROUP BY typeacte")))
    r.par_type[l[0].at(0)] = l[1].toLongLong();
  return r;
}

}  // namespace generateur
