// The generator of realistic bases, on the real template: what later tests and benchmarks rely on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "commun/dossier_temp.h"
#include "commun/generateur.h"
#include "commun/modele.h"
#include "demarrage/modele_base.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"

namespace {

// Rows of a query on a closed file, each column as text ("<null>" for Null).
std::vector<QStringList> lignes(const QString& fichier, const QString& sql) {
  // Reads through the raw SQLite API rather than the program's data layer, so a check here doesn't
  // depend on the layer's own conversions or comparisons.
  sqlite3* db = nullptr;
  std::vector<QStringList> r;
  if (sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a connection that has to be released; closing a null one
    // does nothing.
    sqlite3_close(db);
    // ADD_FAILURE marks the test as failed without leaving the function. The ASSERT macros can't
    // be used here, since they return no value, so the caller gets an empty list.
    ADD_FAILURE() << "cannot open " << fichier.toStdString();
    return r;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return r;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList l;
    // The type is read before the text, because sqlite3_column_text may convert the value. Numbers
    // come out as text too: a count of 2000 becomes "2000".
    for (int i = 0; i < sqlite3_column_count(st); ++i)
      l << (sqlite3_column_type(st, i) == SQLITE_NULL
                ? QStringLiteral("<null>")
                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
    r.push_back(l);
  }
  // The statement must go before the connection: sqlite3_close refuses to close while a prepared
  // statement is left.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return r;
}

// First column of the first row, or an empty string when there is no row. A Null gives "<null>",
// so a numeric conversion of either yields 0.
QString un(const QString& fichier, const QString& sql) {
  const auto l = lignes(fichier, sql);
  return l.empty() ? QString() : l[0].value(0);
}

class Generateur : public ::testing::Test {
 protected:
  // The template built once per build; the generator only reads it.
  static void SetUpTestSuite() { modele_ = modele_vide(); }

  // The seed is fixed at 7 unless a test gives another, so that the thresholds below are checked
  // against the same draw at each run.
  generateur::ParametresBase parametres(int nb_actes, unsigned graine = 7) const {
    generateur::ParametresBase p;
    p.nb_actes = nb_actes;
    p.graine = graine;
    p.modele = modele_;
    return p;
  }

  // GoogleTest builds a new fixture object for each test, so file names such as g.mdb can be used
  // again in another test.
  DossierTemporaire dossier_;
  static inline QString modele_;
};

TEST_F(Generateur, MemeGraineMemeBase) {
  const auto a = generateur::genere_base(dossier_("a.mdb"), parametres(300, 5));
  const auto b = generateur::genere_base(dossier_("b.mdb"), parametres(300, 5));
  const auto c = generateur::genere_base(dossier_("c.mdb"), parametres(300, 6));
  // Sorted by rowid, so that the comparison covers the order in which the rows were written as
  // well as their contents.
  const QString actes = QStringLiteral("SELECT * FROM actes ORDER BY rowid");
  const QString individus = QStringLiteral("SELECT * FROM individus ORDER BY rowid");
  EXPECT_EQ(lignes(dossier_("a.mdb"), actes), lignes(dossier_("b.mdb"), actes));
  EXPECT_EQ(lignes(dossier_("a.mdb"), individus), lignes(dossier_("b.mdb"), individus));
  EXPECT_NE(lignes(dossier_("a.mdb"), actes), lignes(dossier_("c.mdb"), actes));
  EXPECT_EQ(a.individus, b.individus);
  // The template is filled, never changed.
  EXPECT_EQ(un(modele_, "SELECT COUNT(*) FROM actes"), "0");
}

TEST_F(Generateur, NombreDePersonnesDemande) {
  // No number of acts is asked for: here the number of persons decides where the generation ends.
  auto p = parametres(0);
  p.nb_individus = 2000;
  const auto b = generateur::genere_base(dossier_("p.mdb"), p);
  EXPECT_GE(b.individus, 2000);
  EXPECT_LT(b.individus, 2000 + 30);  // stops after the act that reaches the count
  // The counts returned by the generator must be those of the rows really in the file.
  EXPECT_EQ(un(dossier_("p.mdb"), "SELECT COUNT(*) FROM individus").toLongLong(), b.individus);
  EXPECT_EQ(un(dossier_("p.mdb"), "SELECT COUNT(*) FROM actes").toLongLong(), b.actes);
}

TEST_F(Generateur, ClefsTypesEtRoles) {
  const QString f = dossier_("g.mdb");
  const auto bilan = generateur::genere_base(f, parametres(3000));
  for (QChar t : QStringLiteral("BNSDMCRTFVAPZ")) EXPECT_GT(bilan.par_type.value(t), 0) << QString(t).toStdString();

  // Communes of the three départements, all in the template's commune table.
  const QSet<QString> connues = [&] {
    // Filled in a lambda called on the spot, which lets the set itself stay const.
    QSet<QString> s;
    for (const auto& l : lignes(f, "SELECT code FROM commune")) s.insert(l[0]);
    return s;
  }();
  for (const QString& c : bilan.communes) {
    EXPECT_TRUE(connues.contains(c)) << c.toStdString();
    EXPECT_TRUE(QStringList({"19", "23", "87"}).contains(c.left(2))) << c.toStdString();
  }

  const QDate bascule(1792, 9, 22);
  // Type of each act by key. The loop over the persons uses it to find their act, and the last
  // loop uses it to reach acts that have no person.
  QHash<QString, QString> type_de;
  const auto actes =
      lignes(f, "SELECT clef, comacte, typeacte, annee, numero, dateacte, jev, cejour, notaire FROM actes");
  ASSERT_EQ(qint64(actes.size()), bilan.actes);
  for (const auto& a : actes) {
    const QString& clef = a[0];
    // Five characters of commune, one separator, the type letter, four digits of year and four of
    // number: 5 + 1 + 1 + 4 + 4 = 15, as in "87085 N17950001".
    ASSERT_EQ(clef.size(), 15) << clef.toStdString();
    EXPECT_EQ(clef, generateur::clef_acte(a[1], a[2][0], a[3].toInt(), a[4].toInt()));
    const QDate d = QDate::fromString(a[5], QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(d.isValid()) << a[5].toStdString();
    EXPECT_GE(d.year(), 1600);
    EXPECT_LE(d.year(), 1905);
    // The year column repeats the end of the date: "05/03/1795" has "1795" from position 6.
    EXPECT_EQ(a[3], a[5].mid(6, 4));
    // Baptisms and burials before 22/09/1792, births and deaths from that day.
    if (a[2] == "B" || a[2] == "S") {
      EXPECT_TRUE(d < bascule) << clef.toStdString();
    }
    if (a[2] == "N" || a[2] == "D") {
      EXPECT_TRUE(d >= bascule) << clef.toStdString();
    }
    if (a[2] == "Z") {
      EXPECT_TRUE(QStringList({"BN", "DS", "UN"}).contains(a[8])) << a[8].toStdString();
    }
    EXPECT_TRUE(a[6] == "999999" || (a[6].toInt() >= 0 && a[6].toInt() < 10));
    EXPECT_TRUE(a[7] == "O" || a[7] == "N");
    type_de.insert(clef, a[2]);
  }

  // Numbers follow the dates within each commune, type and year.
  const auto ordre = lignes(f, "SELECT substr(clef,1,11), dateacte FROM actes ORDER BY clef");
  // The first 11 characters of a key are commune, type and year. The number that follows is padded
  // to four digits, so the text order of the keys is also its numeric order and comparing
  // neighbours is enough.
  for (size_t i = 1; i < ordre.size(); ++i) {
    // A new prefix opens another series, whose first date owes nothing to the one before. Within a
    // series, equal dates are accepted.
    if (ordre[i][0] != ordre[i - 1][0]) continue;
    EXPECT_TRUE(QDate::fromString(ordre[i - 1][1], "dd/MM/yyyy") <= QDate::fromString(ordre[i][1], "dd/MM/yyyy"))
        << ordre[i][0].toStdString();
  }

  // Each person belongs to an act and has a role of that act's family.
  const QSet<int> bn = {1, 2, 3, 36, 37}, ds = {4, 43, 44, 45},
                  unions = {5, 6, 7, 8, 9, 10, 11, 32, 33, 34, 35, 38, 39, 40, 41, 42, 46, 47};
  QSet<int> roles_vus;
  // How many persons with role 3, 4, 5 or 6 each act has; acts with none get no entry.
  QHash<QString, int> principal;
  for (const auto& p : lignes(f, "SELECT ref, codacte, typindiv, sexe FROM individus")) {
    const int role = p[2].toInt();
    ASSERT_TRUE(type_de.contains(p[1])) << p[0].toStdString();
    // A person's key is the act's key followed by the role without padding: 15 characters plus one
    // digit for role 5, plus two for role 12, hence the 16 or 17 below.
    EXPECT_EQ(p[0], p[1] + QString::number(role));
    EXPECT_EQ(p[0].size(), role < 10 ? 16 : 17);
    const QString t = type_de.value(p[1]);
    EXPECT_NE(t, "Z");
    roles_vus.insert(role);
    // Roles 12 to 31 are accepted in an act of any family, so they skip the check of the permitted
    // sets.
    const bool temoin = role > 11 && role < 32;
    if (!temoin) {
      // Types other than B, N, S and D all fall into the third set.
      const QSet<int>& permis = (t == "B" || t == "N") ? bn : (t == "S" || t == "D") ? ds : unions;
      EXPECT_TRUE(permis.contains(role)) << p[0].toStdString();
    }
    // The set shared by B and N lets these two roles through for both types; this narrows them to
    // B.
    if (role == 36 || role == 37) {
      EXPECT_EQ(t, "B");
    }
    if (role == 5 || role == 38 || role == 40) {
      EXPECT_EQ(p[3], "M");
    }
    if (role == 6 || role == 39 || role == 41) {
      EXPECT_EQ(p[3], "F");
    }
    if (role == 3 || role == 4 || role == 5 || role == 6) ++principal[p[1]];
  }
  // Goes through the acts rather than the counts, so that an act without its main person is caught
  // as well: value() gives 0 for a missing key. One is expected for B, N, S and D, two for the
  // other types, none for Z.
  for (auto it = type_de.cbegin(); it != type_de.cend(); ++it) {
    const int attendu = it.value() == "Z" ? 0 : (QStringLiteral("BNSD").contains(it.value()) ? 1 : 2);
    EXPECT_EQ(principal.value(it.key()), attendu) << it.key().toStdString();
  }
  // With 3000 acts each of these roles has to turn up at least once; otherwise the checks above
  // could pass without having met it.
  for (int r : {1, 2, 3, 4, 5, 6, 7, 12, 13, 32, 36, 37, 38, 41, 43, 44, 45}) EXPECT_TRUE(roles_vus.contains(r)) << r;
  EXPECT_EQ(un(f, "PRAGMA integrity_check"), "ok");
}

// Surnames with a long tail, most of the acts in capitals and the others as typed, so that the
// same surname stands in the base in two spellings.
TEST_F(Generateur, NomsEnLongueTraineEtCapitales) {
  const QString f = dossier_("n.mdb");
  const auto bilan = generateur::genere_base(f, parametres(2000));
  const qint64 noms = un(f, "SELECT count(DISTINCT nom) FROM individus").toLongLong();
  const qint64 uniques =
      un(f, "SELECT count(*) FROM (SELECT 1 FROM individus GROUP BY nom HAVING count(*) = 1)").toLongLong();
  EXPECT_GT(noms, bilan.individus / 5);
  EXPECT_GT(uniques, noms / 3);
  // COLLATE BINARY makes the comparison exact. Under a collation that ignores case, "Martin" would
  // equal "MARTIN" and every surname would count as capitals.
  const double majuscules =
      un(f, "SELECT count(*) FROM individus WHERE nom = upper(nom) COLLATE BINARY").toDouble() / bilan.individus;
  EXPECT_GT(majuscules, 0.7);
  EXPECT_LT(majuscules, 0.9);
  // The grouping uses the column's own collation, which has to ignore case for "MARTIN" and
  // "Martin" to share a group. Their binary minimum and maximum then differ, which shows the two
  // spellings.
  EXPECT_GT(un(f,
               "SELECT count(*) FROM (SELECT nom FROM individus GROUP BY nom "
               "HAVING min(nom COLLATE BINARY) <> max(nom COLLATE BINARY))")
                .toInt(),
            0);

  auto p = parametres(300);
  p.part_majuscules = 0;
  generateur::genere_base(dossier_("t.mdb"), p);
  EXPECT_EQ(un(dossier_("t.mdb"), "SELECT count(*) FROM individus WHERE nom = upper(nom) COLLATE BINARY"), "0");
}

// A kept base is made once, is the base the same parameters generate, and another template or
// other parameters keep another one.
TEST_F(Generateur, BaseGardee) {
  const QString gardees = dossier_("gardees");
  const auto p = parametres(200, 9);
  const QString f = generateur::base_gardee(gardees, p);
  ASSERT_TRUE(QFile::exists(f));
  // An unchanged modification time after the second call shows that the file was reused, not
  // written again.
  const QDateTime faite = QFileInfo(f).lastModified();
  EXPECT_EQ(generateur::base_gardee(gardees, p), f);
  EXPECT_EQ(QFileInfo(f).lastModified(), faite);
  generateur::genere_base(dossier_("g.mdb"), p);
  const QString tout = QStringLiteral("SELECT * FROM individus ORDER BY rowid");
  EXPECT_EQ(lignes(f, tout), lignes(dossier_("g.mdb"), tout));
  EXPECT_EQ(generateur::bilan_de(f).individus, un(f, "SELECT count(*) FROM individus").toLongLong());

  EXPECT_NE(generateur::base_gardee(gardees, parametres(200, 10)), f);
  auto autre = p;
  autre.modele = dossier_("modele.mdb");
  QFile::copy(modele_, autre.modele);
  // QFile::copy carries over the permissions of the source, so a read-only template would give a
  // copy that refuses the insertion below.
  QFile(autre.modele).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  {
    auto b = Database::open(autre.modele);
    b->execute(QStringLiteral("INSERT INTO prenom (prenom, sexe) VALUES (?, ?)"), {Value("Zéphirin"), Value("M")});
    // Closed before the next call, so that the added row is in the file when base_gardee receives
    // this template.
    b->close();
  }
  EXPECT_NE(generateur::base_gardee(gardees, autre), f);
}

TEST_F(Generateur, DatesRepublicainesDuCalendrier) {
  // The calendar begins on this day; the two empty results below are the day before it and the day
  // after its last, 31/12/1805.
  EXPECT_EQ(generateur::date_republicaine(QDate(1792, 9, 22)), "01/VD/AN01");
  EXPECT_EQ(generateur::date_republicaine(QDate(1794, 7, 27)), "09/TH/AN02");
  EXPECT_EQ(generateur::date_republicaine(QDate(1799, 11, 9)), "18/BR/AN08");
  EXPECT_EQ(generateur::date_republicaine(QDate(1803, 9, 24)), "01/VD/AN12");
  // Year 3 had a sixth complementary day, so year 4 only starts on 23/09/1795. A rule of five days
  // each year would fail here.
  EXPECT_EQ(generateur::date_republicaine(QDate(1795, 9, 22)), "06/CO/AN03");
  EXPECT_EQ(generateur::date_republicaine(QDate(1805, 12, 31)), "10/NI/AN14");
  EXPECT_EQ(generateur::date_republicaine(QDate(1792, 9, 21)), "");
  EXPECT_EQ(generateur::date_republicaine(QDate(1806, 1, 1)), "");

  auto p = parametres(1500);
  // The range overflows the republican calendar at both ends, so the base mixes acts inside and
  // outside it.
  p.annee_debut = 1790;
  p.annee_fin = 1808;
  const QString f = dossier_("r.mdb");
  const auto bilan = generateur::genere_base(f, p);
  EXPECT_GT(bilan.dates_republicaines, 100);
  // Every republican date written is a day of the template's calendar.
  QSet<QString> calendrier;
  for (const auto& l : lignes(f, "SELECT datrep FROM calrep")) calendrier.insert(l[0]);
  // Stops here if the calendar table is empty, rather than failing on each date one by one.
  ASSERT_FALSE(calendrier.isEmpty());
  static const QRegularExpression forme(QStringLiteral("^\\d\\d/(VD|BR|FM|NI|PL|VT|GE|FL|PR|ME|TH|FT|CO)/AN\\d\\d$"));
  int vus = 0;
  // UNION ALL keeps duplicates: the same date held by several rows must be counted each time for
  // the total to match the generator's.
  for (const auto& l : lignes(f,
                              "SELECT dateven FROM actes UNION ALL SELECT datenais FROM individus "
                              "UNION ALL SELECT datedeces FROM individus")) {
    // Gregorian dates and "<null>" are passed over; the search is case-sensitive and finds no "AN"
    // in them.
    if (!l[0].contains(QStringLiteral("AN"))) continue;
    ++vus;
    EXPECT_TRUE(forme.match(l[0]).hasMatch()) << l[0].toStdString();
    // The calendar table holds its dates without slashes: "01/VD/AN01" is looked up as "01VDAN01".
    EXPECT_TRUE(calendrier.contains(QString(l[0]).remove('/'))) << l[0].toStdString();
  }
  EXPECT_EQ(vus, bilan.dates_republicaines);
  // The act date itself stays Gregorian.
  EXPECT_EQ(un(f, "SELECT COUNT(*) FROM actes WHERE dateacte LIKE '%AN%'"), "0");
}

TEST_F(Generateur, ValeursDansLeurColonneEtLieux) {
  const QString f = dossier_("v.mdb");
  generateur::genere_base(f, parametres(1500));
  // No text longer than its column: the layer would refuse to write such a row back.
  for (const char* table : {"actes", "individus", "lieux", "releveurs"}) {
    // Each row of table_info describes a column: c[1] is its name and c[2] its declared type.
    // SQLite itself doesn't enforce a declared length, so the check has to be made here.
    for (const auto& c : lignes(f, QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
      static const QRegularExpression taille(QStringLiteral("\\((\\d+)\\)"));
      const auto m = taille.match(c[2]);
      // A column declared without a size has no limit to check.
      if (!m.hasMatch()) continue;
      EXPECT_EQ(
          un(f, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE length(\"%2\") > %3").arg(table, c[1], m.captured(1))),
          "0")
          << table << "." << c[1].toStdString();
    }
  }
  // Place codes point to places of the table, never with a free text beside them.
  for (const char* paire : {"domicile,libredom", "lieunais,librenais", "lieudeces,libredcd", "origine,libreori"}) {
    // The first column holds the place code, where 0 stands for no code, and the second the free
    // text.
    const QStringList c = QString(paire).split(',');
    EXPECT_EQ(un(f, QStringLiteral("SELECT COUNT(*) FROM individus WHERE %1 <> 0 AND %2 <> ''").arg(c[0], c[1])), "0");
    EXPECT_EQ(
        un(f, QStringLiteral("SELECT COUNT(*) FROM individus WHERE %1 <> 0 AND %1 NOT IN (SELECT code FROM lieux)")
                  .arg(c[0])),
        "0");
  }
  // Without at least one coded place, the checks above would pass on nothing.
  EXPECT_GT(un(f, "SELECT COUNT(*) FROM individus WHERE domicile <> 0").toInt(), 0);
  EXPECT_EQ(un(f, "SELECT COUNT(*) FROM individus WHERE metier <> 0 AND metier NOT IN (SELECT code FROM metier)"), "0");
  EXPECT_EQ(
      un(f, "SELECT COUNT(*) FROM actes WHERE releveurs IS NOT NULL AND releveurs NOT IN (SELECT Ref FROM releveurs)"),
      "0");
  EXPECT_EQ(un(f, "SELECT COUNT(*) FROM dertem"), "20");
}

// Places, titles and notaries drawn as a commune holds them: the bourg holds most of the persons
// and a few dozen hamlets the rest; the places outside the commune, the titles and the notaries are
// many, the first of each far more given than the last.
TEST_F(Generateur, LieuxQualitesEtNotairesDUneCommune) {
  const QString f = dossier_("c.mdb");
  auto p = parametres(6000);
  // A single commune gathers all 6000 acts, so the shares below describe one place, and the
  // commune of any act can serve to find its hamlets.
  p.nb_communes = 1;
  p.departements = {QStringLiteral("87")};
  generateur::genere_base(f, p);
  const double domiciles = un(f, "SELECT count(*) FROM individus WHERE domicile <> 0").toDouble();
  const double bourg = un(f,
                          "SELECT max(n) FROM (SELECT count(*) AS n FROM individus WHERE domicile <> 0 "
                          "GROUP BY domicile)")
                           .toDouble();
  EXPECT_GT(bourg / domiciles, 0.5);
  EXPECT_GE(un(f, "SELECT count(*) FROM lieux WHERE codeCom = (SELECT comacte FROM actes LIMIT 1)").toInt(), 30);
  EXPECT_GT(un(f, "SELECT count(DISTINCT domicile) FROM individus").toInt(), 20);
  // Column, then the smallest number of distinct values and the share of the most given one.
  const std::tuple<const char*, int, double, double> colonnes[] = {
      {"SELECT libredom AS v FROM individus WHERE libredom <> ''", 50, 0.05, 0.5},
      {"SELECT qualite AS v FROM individus WHERE qualite <> ''", 10, 0.1, 0.5},
      {"SELECT notaire AS v FROM actes WHERE typeacte = 'T'", 5, 0.05, 0.5}};
  for (const auto& [requete, distincts, part_min, part_max] : colonnes) {
    SCOPED_TRACE(requete);
    // Each query names its column v, so the same three counts can be wrapped around all of them.
    const QString sous = QString::fromLatin1(requete);
    EXPECT_GE(un(f, "SELECT count(DISTINCT v) FROM (" + sous + ")").toInt(), distincts);
    const double tout = un(f, "SELECT count(*) FROM (" + sous + ")").toDouble();
    const double tete = un(f, "SELECT max(n) FROM (SELECT count(*) AS n FROM (" + sous + ") GROUP BY v)").toDouble();
    // The two bounds frame the skew. An even draw over 50 texts would give each 2 %, under the 5 %
    // asked of libredom, while a share of half or more would mean one value crowds out the rest.
    EXPECT_GT(tete / tout, part_min);
    EXPECT_LT(tete / tout, part_max);
  }
}

TEST_F(Generateur, LueParLaCoucheDeDonnees) {
  const QString f = dossier_("bdd/releves.mdb");
  QDir().mkpath(dossier_("bdd"));
  auto p = parametres(400);
  p.modele.clear();  // the program folder has no template: the generator builds one
  // Given with a backslash and opened below with a slash: both spellings must lead to the same
  // file.
  generateur::genere_base(dossier_("bdd\\releves.mdb"), p);
  auto base = Database::open(f);
  const QString clef = base->scalar("SELECT clef FROM actes WHERE typeacte = 'M'").toString();
  ASSERT_EQ(clef.size(), 15);
  auto individus = base->openTable("individus");
  // Role 5 is the man of the marriage, so the act's key followed by "5" is his own key.
  individus->seek("=", {clef.toLower() + "5"});  // the engine's comparisons ignore case
  ASSERT_FALSE(individus->noMatch());
  EXPECT_EQ(individus->field("codacte").toString(), clef);
  EXPECT_EQ(individus->field("sexe").toString(), "M");
  // The layer takes * as the wildcard of LIKE. The 11-character prefix covers the marriages of one
  // commune and year, and a single one already brings the two persons of roles 5 and 6.
  auto q = base->openQuery("SELECT COUNT(*) AS n FROM individus WHERE codacte LIKE ?", {clef.left(11) + "*"});
  EXPECT_GE(q->field("n").toLong(), 2);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(base->handle(), "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  base->close();
}

}  // namespace
