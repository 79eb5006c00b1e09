#include "programme/sans_perte/etat.h"

#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>

#include "commun/dossier_temp.h"
#include "demarrage/modele_base.h"
#include "plateforme/fichiers/fichiers.h"

namespace sans_perte {
namespace {

QString texte_colonne(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return kNul;
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return QString::fromUtf8(t, sqlite3_column_bytes(s, i));
}

// A key by its bytes: one that is not UTF-8 is kept as its bytes escaped, so that two keys that differ only
// there stay two rows (as text both would read U+FFFD).
QString clef_colonne(sqlite3_stmt* s, int i) {
  const QString t = texte_colonne(s, i);
  if (t == kNul) return t;
  const QByteArray o(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
  return t.toUtf8() == o ? t : QString::fromLatin1(o.toPercentEncoding(" "));
}

// Each row of `table` by its key (the column clef of the acts, ref of the persons, wherever another program put it),
// every column by name.
void lit(sqlite3* db, const QString& table, std::map<QString, Ligne>& r) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table).toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) return;
  int cle = 0;
  for (int i = 0; i < sqlite3_column_count(s); ++i) {
    const QString nom = QString::fromUtf8(sqlite3_column_name(s, i)).toLower();
    if (nom == QLatin1String("clef") || nom == QLatin1String("ref")) cle = i;
  }
  while (sqlite3_step(s) == SQLITE_ROW) {
    Ligne ligne;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const QString nom = QString::fromUtf8(sqlite3_column_name(s, i)).toLower();
      ligne[nom] = nom == QLatin1String("codacte") ? clef_colonne(s, i) : texte_colonne(s, i);
    }
    r[clef_colonne(s, cle)] = std::move(ligne);
  }
  sqlite3_finalize(s);
}

// The columns of the table's key: its unique index "PrimaryKey", else its primary key; none: the whole row.
QStringList colonnes_de_clef(sqlite3* db, const QString& table) {
  QStringList r;
  sqlite3_stmt* s = nullptr;
  const auto colonnes = [&](const QString& sql, int nom, int rang) {
    QStringList c;
    std::map<int, QString> parRang;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW)
        if (rang < 0 || sqlite3_column_int(s, rang) > 0)
          parRang[rang < 0 ? int(parRang.size()) : sqlite3_column_int(s, rang)] = texte_colonne(s, nom).toLower();
    sqlite3_finalize(s);
    for (const auto& [n, v] : parRang) c << v;
    return c;
  };
  const QString t = QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""));
  sqlite3_stmt* i = nullptr;
  if (sqlite3_prepare_v2(db, ("PRAGMA index_list(\"" + t + "\")").toUtf8().constData(), -1, &i, nullptr) == SQLITE_OK)
    while (sqlite3_step(i) == SQLITE_ROW)
      // Named "PrimaryKey", or after its table ("dertem.PrimaryKey") as the engine stores it.
      if ((texte_colonne(i, 1).compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0 ||
           texte_colonne(i, 1).endsWith(QLatin1String(".PrimaryKey"), Qt::CaseInsensitive)) &&
          sqlite3_column_int(i, 2) != 0)
        r = colonnes(QStringLiteral("PRAGMA index_info(\"%1\")").arg(texte_colonne(i, 1)), 2, -1);
  sqlite3_finalize(i);
  if (r.isEmpty()) r = colonnes(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t), 1, 5);
  return r;
}

// A print of the table's rows, read without making texts of them: a table read before with the same print is
// not read again (the places and communes of a base, read after every gesture, seldom change).
quint64 empreinte(sqlite3* db, const QString& t) {
  quint64 h = 1469598103934665603ULL;
  const auto ajoute = [&h](const void* p, int n) {
    const auto* o = static_cast<const unsigned char*>(p);
    for (int i = 0; i < n; ++i) h = (h ^ o[i]) * 1099511628211ULL;
  };
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t + "\"").toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
    return 0;
  while (sqlite3_step(s) == SQLITE_ROW)
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const int type = sqlite3_column_type(s, i);
      ajoute(&type, sizeof type);
      if (type != SQLITE_NULL) ajoute(sqlite3_column_blob(s, i), sqlite3_column_bytes(s, i));
      ajoute("\x1f", 1);
    }
  sqlite3_finalize(s);
  return h;
}

// Every row of a table other than the acts' and the persons', by its key.
std::shared_ptr<const Table> lit_table(sqlite3* db, const QString& table) {
  const QString t = QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""));
  const quint64 e = empreinte(db, t);
  static std::map<std::pair<QString, quint64>, std::shared_ptr<const Table>> lues;
  if (const auto l = lues.find({table.toLower(), e}); l != lues.end()) return l->second;
  auto lue = std::make_shared<Table>();
  Table& r = *lue;
  const QStringList cle = colonnes_de_clef(db, table);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t + "\"").toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
    return lue;
  std::vector<int> positions;
  for (int i = 0; i < sqlite3_column_count(s); ++i) {
    r.colonnes << QString::fromUtf8(sqlite3_column_name(s, i)).toLower();
    if (cle.contains(r.colonnes.back())) positions.push_back(i);
  }
  if (positions.size() != size_t(cle.size())) positions.clear();
  while (sqlite3_step(s) == SQLITE_ROW) {
    QString ligne;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      if (i) ligne += kSeparateur;
      ligne += texte_colonne(s, i);
    }
    QString clef;
    if (positions.empty()) {
      // Rows alike are told apart by their rank among them.
      clef = ligne;
      for (int n = 2; r.lignes.count(clef); ++n) clef = ligne + QStringLiteral(" #%1").arg(n);
    } else {
      for (int p : positions) clef += (clef.isEmpty() ? QString() : QStringLiteral(" / ")) + texte_colonne(s, p);
      // Keys read without regard to case by the index: the first row keeps it.
      for (int n = 2; r.lignes.count(clef); ++n) clef += QStringLiteral(" #%1").arg(n);
    }
    r.lignes[clef] = ligne;
  }
  sqlite3_finalize(s);
  // Made once per run: the sweep's tables are small but for the reference tables, which few gestures change.
  if (lues.size() > 2000) lues.clear();
  lues[{table.toLower(), e}] = lue;
  return lue;
}

// The names of the file's tables.
QStringList tables_de(sqlite3* db) {
  QStringList r;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1, &s,
                         nullptr) == SQLITE_OK)
    while (sqlite3_step(s) == SQLITE_ROW) r << texte_colonne(s, 0);
  sqlite3_finalize(s);
  return r;
}

void indexe(Base& b) {
  for (const auto& [ref, p] : b.personnes) b.par_acte[p.at(QStringLiteral("codacte"))].push_back(ref);
  for (const auto& [clef, a] : b.actes) {
    const auto v = [&a](const char* c) {
      const auto it = a.find(QString::fromLatin1(c));
      return it == a.end() || it->second == kNul ? QString() : it->second.trimmed();
    };
    QString commune = v("comacte");
    if (commune.isEmpty()) commune = clef.left(6).trimmed();
    if (commune.endsWith(QLatin1String("000"))) commune = v("lieueven");
    b.communes[clef] = commune;
  }
}

// A file in UTF-8, or else in windows-1252 (read as Latin-1).
QString texte_de(const QByteArray& o) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString t = utf8(o);
  return utf8.hasError() ? QString::fromLatin1(o) : t;
}

QString colonne(const QString& table, int i) {
  const auto& c = demarrage::table_du_schema(table)->colonnes;
  return i < int(c.size()) ? c[size_t(i)].name.toLower() : QString();
}

bool entiere(const QString& table, int i) {
  const auto& c = demarrage::table_du_schema(table)->colonnes;
  return i < int(c.size()) && c[size_t(i)].type == FieldType::Long;
}

}  // namespace

Base lit_import(const QByteArray& actes, const QByteArray& individus) {
  Base b;
  // The acts: the columns from `comacte` to `releveurs` each ended by ";"; then the tail, the act's `actif` (none
  // when the tail is the file's commune) and the next act's `comacte`; the last act's `actif` runs to the end of
  // the file. Quotes are dropped, line ends too but in `notes` and `comment`.
  const QString a = QStringLiteral("actes");
  const auto range = [&b](Ligne l) {
    const QString commune = valeur(l, QStringLiteral("comacte")), numero = valeur(l, QStringLiteral("numero"));
    const QString n = QString::number(numero.trimmed().toLongLong());
    const QString clef = (commune.size() == 5 ? commune + QLatin1Char(' ') : commune) +
                         valeur(l, QStringLiteral("typeacte")) + valeur(l, QStringLiteral("annee")) +
                         QString(std::max<qsizetype>(0, 4 - n.size()), QLatin1Char('0')) + n;
    l[QStringLiteral("clef")] = clef;
    l[QStringLiteral("valeuradh")] = QString();
    l[QStringLiteral("libacte")] = QString();
    b.actes[clef] = std::move(l);
  };
  const int notes = 14, comment = 15, releveurs = 17, actif = 18;
  Ligne l;
  QString champ, commune;
  bool premier = true;
  int i = 1;
  for (const QChar c : texte_de(actes)) {
    const bool garde_les_fins = i == notes || i == comment;
    if (c == QLatin1Char('"') || (!garde_les_fins && (c == QLatin1Char('\r') || c == QLatin1Char('\n')))) continue;
    if (c != QLatin1Char(';')) {
      champ += c;
      continue;
    }
    if (i <= releveurs) {
      if (std::exchange(premier, false)) commune = champ;
      l[colonne(a, i++)] = champ;
    } else {
      const bool sans_actif = champ == commune;
      l[colonne(a, actif)] = sans_actif ? QString() : champ.left(1);
      range(std::exchange(l, {}));
      l[colonne(a, 1)] = sans_actif ? champ : champ.mid(1);
      i = 2;
    }
    champ.clear();
  }
  if (i == actif) {
    while (champ.endsWith(QLatin1Char(' '))) champ.chop(1);
    l[colonne(a, actif)] = champ;
    range(l);
  }
  // The persons: 28 fields, each ended by ";", the last between double quotes, which keeps its CR; LF is dropped
  // everywhere, CR and quotes in the other fields; an empty whole number is 0.
  const QString t = QStringLiteral("individus");
  const int dernier = 27;
  l.clear();
  champ.clear();
  i = 0;
  bool entre = false;
  const auto fin = [&] {
    l[colonne(t, i)] = champ.isEmpty() && entiere(t, i) ? QStringLiteral("0") : champ;
    champ.clear();
    if (i++ < dernier) return;
    const QString ref = valeur(l, QStringLiteral("ref"));
    b.personnes[ref] = std::exchange(l, {});
    i = 0;
  };
  for (const QChar c : texte_de(individus)) {
    if (c == QLatin1Char('\n')) continue;
    if (c == QLatin1Char(';'))
      fin();
    else if (c == QLatin1Char('"') && i == dernier) {
      entre = !entre;
      if (!entre) fin();
    } else if (i == dernier || (c != QLatin1Char('\r') && c != QLatin1Char('"')))
      champ += c;
  }
  return b;
}

namespace {

Base lit_import(const QString& dossier) {
  return sans_perte::lit_import(contenu_fichier(dossier + QStringLiteral("import/actes.csv")),
                                contenu_fichier(dossier + QStringLiteral("import/individus.csv")));
}

}  // namespace

// The file's rows into `b` and its working tables' into `t`; false when it cannot be read.
bool lit_fichier(const QString& chemin, Base& b, Base& t) {
  sqlite3* db = nullptr;
  const bool ouvert =
      sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (ouvert) {
    lit(db, QStringLiteral("actes"), b.actes);
    lit(db, QStringLiteral("individus"), b.personnes);
    lit(db, QStringLiteral("transactes"), t.actes);
    lit(db, QStringLiteral("transindividus"), t.personnes);
    // What the entry window read goes with its working copy and holds no act of its own: judged through the acts.
    static const QStringList deja = {"actes", "individus", "transactes", "transindividus", "translu"};
    for (const QString& nom : tables_de(db))
      if (!deja.contains(nom, Qt::CaseInsensitive)) b.tables[nom.toLower()] = lit_table(db, nom);
  }
  sqlite3_close_v2(db);
  return ouvert;
}

Etat etat(const QString& dossier) {
  Etat r;
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    const QString relatif = chemin.mid(dossier.size());
    if (relatif.startsWith(QStringLiteral("basevide/"))) continue;  // the template, never written
    Base b, t;
    if (!lit_fichier(chemin, b, t)) continue;
    r[relatif] = std::move(b);
    r[relatif + QStringLiteral("#travail")] = std::move(t);
  }
  r[kImport] = lit_import(dossier);
  for (auto i = r.begin(); i != r.end();) {
    const bool rien = std::all_of(i->second.tables.begin(), i->second.tables.end(),
                                  [](const auto& t) { return t.second->lignes.empty(); });
    if (i->second.actes.empty() && i->second.personnes.empty() && rien) {
      i = r.erase(i);
    } else {
      indexe(i->second);
      ++i;
    }
  }
  return r;
}

namespace {

std::map<QString, BaseSauvee>& sauvees() {
  static std::map<QString, BaseSauvee> r;
  return r;
}

}  // namespace

const std::map<QString, BaseSauvee>& bases_sauvees() { return sauvees(); }

void suit_les_sauvegardes() {
  static bool suivies = false;
  if (suivies) return;
  suivies = true;
  auto avant = std::make_shared<std::function<void(const QString&)>>();
  *avant = fichiers::apres_chaque_etape([avant](const QString& f) {
    const QFileInfo i(f);
    if (i.dir().dirName() == QLatin1String("sauve") &&
        i.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0) {
      static quint64 rang = 0;
      BaseSauvee s;
      s.rang = ++rang;
      if (lit_fichier(
              QDir(i.dir().absolutePath() + QStringLiteral("/../bdd")).absoluteFilePath(QStringLiteral("releves.mdb")),
              s.base, s.travail)) {
        indexe(s.base);
        indexe(s.travail);
        sauvees()[i.absoluteFilePath()] = std::move(s);
      }
    }
    if (*avant) (*avant)(f);
  });
}

void retouche_sauvegardes(quint64 depuis, const std::function<void(Base&)>& f) {
  for (auto& [chemin, s] : sauvees())
    if (s.rang > depuis) {
      f(s.base);
      f(s.travail);
    }
}

quint64 sauvegardes_vues() {
  quint64 n = 0;
  for (const auto& [f, s] : bases_sauvees()) n = std::max(n, s.rang);
  return n;
}

Base travail_de(sqlite3* db) {
  Base t;
  lit(db, QStringLiteral("transactes"), t.actes);
  lit(db, QStringLiteral("transindividus"), t.personnes);
  indexe(t);
  return t;
}

Ligne Table::ligne(const QString& clef) const {
  Ligne r;
  const auto l = lignes.find(clef);
  if (l == lignes.end()) return r;
  const QStringList v = l->second.split(kSeparateur);
  for (int i = 0; i < colonnes.size() && i < v.size(); ++i) r[colonnes[i]] = v[i];
  return r;
}

bool vide(const QString& v) { return v.isEmpty() || v == kNul; }

QString valeur(const Ligne& l, const QString& colonne) {
  const auto v = l.find(colonne);
  return v == l.end() || v->second == kNul ? QString() : v->second;
}

}  // namespace sans_perte
