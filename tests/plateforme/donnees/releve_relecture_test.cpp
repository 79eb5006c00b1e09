// The record of writes held to a second reading of the files: every column of every row a gesture changed, as
// another connection reads the files before and after it, is named by the record, and every row and column the
// record names did change. Each gesture is one of the kinds of writes the program makes.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "base_test.h"
#include "commun/ecrivains_etrangers.h"
#include "plateforme/donnees/unit_of_work.h"

namespace {

// A file as another connection reads it: each table (lower-case) its rows by rowid, each row its columns by
// lower-case name, each value with its type.
using Ligne = std::map<QString, QString>;
using Lecture = std::map<QString, std::map<qint64, Ligne>>;

Lecture relis(const QString& fichier) {
  Lecture r;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    ADD_FAILURE() << "lecture de " << fichier.toStdString();
    return r;
  }
  const QStringList tables = etranger::lit(
      fichier, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
  for (const QString& t : tables) {
    std::map<qint64, Ligne>& lignes = r[t.toLower()];
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = "SELECT rowid, * FROM \"" + t.toUtf8() + '"';
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) ADD_FAILURE() << sql.constData();
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      Ligne& l = lignes[sqlite3_column_int64(s, 0)];
      for (int i = 1; i < sqlite3_column_count(s); ++i)
        l[QString::fromUtf8(sqlite3_column_name(s, i)).toLower()] =
            QString::number(sqlite3_column_type(s, i)) + QLatin1Char(':') +
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close_v2(db);
  return r;
}

// The columns by which the record names the rows of a table (Workspace::recordKeys), lower-case.
struct Cles {
  QString cle, propre;
};

QString valeur(const Ligne& l, const QString& colonne) {
  const QString v = l.count(colonne) ? l.at(colonne) : QString();
  return v.startsWith(QLatin1String("5:")) ? QString() : v.mid(v.indexOf(QLatin1Char(':')) + 1);  // 5: Null
}

// The columns whose values differ between two readings of a row (every column of a row added or gone).
std::set<QString> differences(const Ligne* avant, const Ligne* apres) {
  std::set<QString> r;
  for (const Ligne* l : {avant, apres})
    if (l)
      for (const auto& [c, v] : *l)
        if (!avant || !apres || !avant->count(c) || !apres->count(c) || avant->at(c) != apres->at(c)) r.insert(c);
  return r;
}

// What the record leaves out or says wrongly of one table of one file, one line each.
void ecartsTable(const QString& nom, const std::map<qint64, Ligne>& avant, const std::map<qint64, Ligne>& apres,
                 const TableChanges* t, const std::optional<Cles>& cles, QStringList& ecarts) {
  std::set<qint64> rowids;
  for (const auto* lignes : {&avant, &apres})
    for (const auto& [rowid, l] : *lignes) rowids.insert(rowid);
  auto ecart = [&](const QString& quoi) { ecarts << nom + QStringLiteral(" : ") + quoi; };
  // What changed, as the files say: by key, each key's columns changed, and the keys of rows added or gone.
  std::map<QString, std::set<QString>> parCle;
  std::set<QString> colonnes, clesVenues, clesParties;
  for (qint64 rowid : rowids) {
    const Ligne* b = avant.count(rowid) ? &avant.at(rowid) : nullptr;
    const Ligne* a = apres.count(rowid) ? &apres.at(rowid) : nullptr;
    const std::set<QString> d = differences(b, a);
    if (d.empty()) continue;
    colonnes.insert(d.begin(), d.end());
    if (!t) {
      ecart(QStringLiteral("la ligne %1 a changé (%2), le relevé ne nomme pas la table")
                .arg(rowid)
                .arg(QStringList(d.begin(), d.end()).join(QLatin1Char(','))));
      continue;
    }
    if (!cles) continue;
    const QString kb = b ? valeur(*b, cles->cle) : QString(), ka = a ? valeur(*a, cles->cle) : QString();
    // A row added, gone, or moved to another key: every column, on each side.
    const bool deplacee = !b || !a || kb != ka;
    if (b && deplacee) clesParties.insert(kb);
    if (a && deplacee) clesVenues.insert(ka);
    for (const QString& k : {kb, ka})
      if ((k == kb && b) || (k == ka && a)) parCle[k].insert(d.begin(), d.end());
    for (const QString& c : d) {
      if (b && !t->rewrote(kb, c))
        ecart(QStringLiteral("la ligne %1 (%2) a changé en %3, le relevé ne le dit pas").arg(rowid).arg(kb, c));
      if (a && deplacee && !t->inserted.count(ka) && !t->rewrote(ka, c))
        ecart(QStringLiteral("la ligne %1 venue en %2 n'est pas dite en %3").arg(rowid).arg(ka, c));
    }
    if (cles->propre.isEmpty()) continue;
    std::set<QString> propres;
    if (b) propres.insert(valeur(*b, cles->propre));
    if (a) propres.insert(valeur(*a, cles->propre));
    for (const QString& p : propres)
      for (const QString& c : d)
        if (!t->ownRewrote(p, c))
          ecart(QStringLiteral("la ligne %1 (%2 par sa propre clé) a changé en %3, le relevé ne le dit pas")
                    .arg(rowid)
                    .arg(p, c));
  }
  if (!t || t->whole) return;
  // Nothing said that did not happen.
  for (const QString& c : t->columns)
    if (!colonnes.count(c))
      ecart(QStringLiteral("le relevé dit la colonne %1 réécrite, aucune ligne n'y a changé").arg(c));
  if (!cles) return;
  for (const QString& k : t->inserted)
    if (!clesVenues.count(k)) ecart(QStringLiteral("le relevé dit %1 ajoutée, aucune ligne n'y est venue").arg(k));
  for (const QString& k : t->deleted)
    if (!clesParties.count(k)) ecart(QStringLiteral("le relevé dit %1 retirée, aucune ligne n'en est partie").arg(k));
  for (const QString& k : t->updated) {
    const auto changees = parCle.find(k);
    if (changees == parCle.end()) {
      ecart(QStringLiteral("le relevé dit %1 réécrite, elle n'a pas changé").arg(k));
      continue;
    }
    const auto l = t->rowColumns.find(k);
    for (const QString& c : l == t->rowColumns.end() ? std::set<QString>{} : l->second)
      if (c != QLatin1String("*") && !changees->second.count(c))
        ecart(QStringLiteral("le relevé dit %1 réécrite en %2, elle n'y a pas changé").arg(k, c));
  }
  // (A row named by its own key is named as written even when put back as it was: that naming is not net.)
}

class Relecture;

// One gesture: what is done before the first reading (by the program or by another one), then the gesture.
struct Cas {
  const char* nom;
  std::function<void(Relecture&)> avant, geste;
};
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class Relecture : public BaseTest, public ::testing::WithParamInterface<Cas> {
 public:
  using BaseTest::acte;
  using BaseTest::db;
  using BaseTest::dossier;
  using BaseTest::personne;

  void SetUp() override {
    BaseTest::SetUp();
    db->copyTo(dossier("autre.mdb"));
    db->rebuildValueCounts("individus", "Nom", "comptes");
    for (int n = 1; n <= 3; ++n) acte(QStringLiteral("87001 M1780000%1").arg(n), "M", Value("12/05/1780"), n);
    acte("87001 S17810001", "S", Value("02/01/1781"), 1);
    personne("87001 M178000011", "FAURE", "Jean", 1, "87001 M17800001");
    personne("87001 M178000012", "LAGE", "Marie", 2, "87001 M17800001");
    personne("87001 M178000021", "FAURE", "Pierre", 1, "87001 M17800002");
    personne("87001 S178100011", "ROUX", "Anne", 1, "87001 S17810001");
    db->execute("INSERT INTO lieux (code, codecom, libelle) VALUES (1, '87001', 'Bourg')");
    autre = db->attach(dossier("autre.mdb"));
    autre->execute("INSERT INTO actes (Clef, typeacte, numero) VALUES ('87002 N17900001', 'N', 1)");
    ws.add(db);
    ws.add(autre);
    ws.recordKeys("actes", "clef");
    ws.recordKeys("individus", "codacte", "ref");
    ws.watch([this](const Changes& c) { releve.merge(c); });
  }
  void TearDown() override {
    rs.reset();
    if (autre) autre->close();
    BaseTest::TearDown();
  }

  // The gesture run, read before and after: what the record leaves out or says wrongly.
  QStringList ecarts(const std::function<void(Relecture&)>& geste) {
    const std::vector<QString> fichiers{db->path(), autre->path()};
    std::vector<Lecture> avant;
    for (const QString& f : fichiers) avant.push_back(relis(f));
    releve = Changes();
    geste(*this);
    QStringList r;
    const std::map<QString, Cles> cles{
        {QStringLiteral("actes"), {QStringLiteral("clef"), {}}},
        {QStringLiteral("individus"), {QStringLiteral("codacte"), QStringLiteral("ref")}}};
    for (size_t i = 0; i < fichiers.size(); ++i) {
      const Lecture apres = relis(fichiers[i]);
      std::set<QString> tables;
      for (const Lecture* l : {static_cast<const Lecture*>(&avant[i]), &apres})
        for (const auto& [t, lignes] : *l) tables.insert(t);
      // The record names no table that the file held neither before nor after.
      if (const FileChanges* f = releve.file(fichiers[i]))
        for (const TableChanges& t : f->tables)
          if (!tables.count(t.table.toLower()))
            r << QFileInfo(fichiers[i]).fileName() +
                     QStringLiteral(" : le relevé nomme la table %1, absente").arg(t.table);
      for (const QString& t : tables) {
        const auto c = cles.find(t);
        static const std::map<qint64, Ligne> aucune;
        ecartsTable(QFileInfo(fichiers[i]).fileName() + QLatin1Char('.') + t,
                    avant[i].count(t) ? avant[i].at(t) : aucune, apres.count(t) ? apres.at(t) : aucune,
                    releve.table(fichiers[i], t), c == cles.end() ? std::nullopt : std::optional<Cles>(c->second), r);
      }
    }
    return r;
  }

  // The gesture as one unit of work, as an action runs it.
  void action(const std::function<void()>& f) {
    UnitOfWork u(ws, "geste");
    f();
    u.commit();
  }

  Workspace ws;
  std::shared_ptr<Database> autre;
  Changes releve;
  RecordsetPtr rs;
};

// The program reads (and describes) the table, then another program makes it again with its columns reversed.
void refaiteAilleurs(Relecture& r, const QString& table) {
  r.db->scalar("SELECT count(*) FROM [" + table + "]");
  r.db->fields(table);
  etranger::refait(r.db->path(), table, true);
}

const Cas kCas[] = {
    {"SetDeParametres",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE actes SET dateacte = ?, numero = ? WHERE clef = ?",
                       {"13/05/1780", 7, "87001 M17800001"});
       });
     }},
    {"SetDExpressions",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE actes SET numero = numero + 10, comment = 'vu ' & typeacte WHERE annee = '1780'");
       });
     }},
    {"ColonnesEnDAutresLettres",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE ACTES SET [DATEACTE] = ?, actif = ? WHERE CLEF = ?",
                       {"1/1/1780", "D", "87001 M17800003"});
       });
     }},
    {"HorsDUnite",
     {},
     [](Relecture& r) {
       r.db->execute("UPDATE actes SET comacte = ? WHERE clef = ?", {"87002", "87001 S17810001"});
     }},
    {"LaCleChange",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE actes SET clef = ? WHERE clef = ?", {"87001 M17800009", "87001 M17800002"});
       });
     }},
    // Each surname's count follows by the file's triggers.
    {"NomsEtComptes",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE individus SET nom = ? WHERE ref = ?", {"MAS", "87001 M178000011"});
         r.db->execute("UPDATE individus SET codacte = ? WHERE ref = ?", {"87001 M17800003", "87001 M178000021"});
         r.personne("87001 M178000013", "FAURE", "Paul", 3, "87001 M17800001");
         r.db->execute("DELETE FROM individus WHERE ref = ?", {"87001 S178100011"});
       });
     }},
    // Rows that share their act's key: one added, another rewritten, a third deleted.
    {"PersonnesDUnMemeActe",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.personne("87001 M178000014", "VIALLE", "Léon", 4, "87001 M17800001");
         r.db->execute("UPDATE individus SET prenom = ? WHERE ref = ?", {"Jeannot", "87001 M178000011"});
         r.db->execute("DELETE FROM individus WHERE ref = ?", {"87001 M178000012"});
       });
     }},
    // The same, through a part done inside the action (a person added outside it deleted in it) and across a box's
    // commit (a person there before rewritten after one added to its act).
    {"PersonnesDUnMemeActeEnPlusieursTemps",
     {},
     [](Relecture& r) {
       UnitOfWork u(r.ws, "question");
       r.personne("87001 M178000015", "VIALLE", "Léon", 5, "87001 M17800001");
       r.personne("87001 M178000031", "MAS", "Jean", 1, "87001 M17800003");
       r.personne("87001 M178000022", "BOS", "Lucie", 2, "87001 M17800002");
       {
         UnitOfWork dedans(r.ws, "dedans");
         r.db->execute("DELETE FROM individus WHERE ref = ?", {"87001 M178000011"});
         r.db->execute("UPDATE individus SET prenom = ? WHERE ref = ?", {"Léonce", "87001 M178000015"});
         r.db->execute("DELETE FROM individus WHERE ref = ?", {"87001 M178000031"});
         dedans.commit();
       }
       u.commitSoFar();
       r.db->execute("UPDATE individus SET sexe = ? WHERE ref = ?", {"M", "87001 M178000021"});
       r.db->execute("UPDATE individus SET sexe = ? WHERE ref = ?", {"F", "87001 M178000012"});
       u.commit();
     }},
    {"CopieDeplacementRetrait",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.db->copyRows("actes", *r.autre, "clef = ?", {"87001 M17800001"}, {{"Actif", "?", {"C"}}});
         r.db->moveRows("individus", *r.autre, "codacte = ?", {"87001 M17800001"});
         r.db->deleteRows("actes", "typeacte = ?", {"S"});
         r.autre->deleteRows("actes", "typeacte = ?", {"N"});
       });
     }},
    // A statement the engine refuses after some of its rows (a key already there) writes nothing; the action goes on.
    {"CopieRefuseeEnCoursDeRoute",
     [](Relecture& r) { r.db->copyRows("actes", *r.autre, "clef = ?", {"87001 M17800002"}); },
     [](Relecture& r) {
       r.action([&] {
         EXPECT_THROW(r.db->copyRows("actes", *r.autre), DbError);
         r.db->execute("UPDATE actes SET actif = 'D' WHERE clef = ?", {"87001 M17800003"});
       });
     }},
    {"JeuDeTable",
     {},
     [](Relecture& r) {
       r.action([&] {
         auto t = r.db->openTable("individus", "PrimaryKey");
         t->seek("=", {"87001 M178000012"});
         t->edit();
         t->setField("Prenom", "Marion");
         t->setField("sexe", "F");
         t->update();
         t->addNew();
         t->setField("ref", "87001 M178000031");
         t->setField("codacte", "87001 M17800003");
         t->setField("Nom", "BOS");
         t->update();
         t->seek("=", {"87001 M178000021"});
         t->remove();
       });
     }},
    {"JeuDeRequete",
     {},
     [](Relecture& r) {
       r.action([&] {
         auto q = r.db->openQuery("SELECT * FROM actes WHERE typeacte = ?", {"M"});
         q->moveLast();
         q->edit();
         q->setField("comment", "repris");
         q->update();
       });
     }},
    {"DeclencheurDuFichier",
     [](Relecture& r) {
       r.db->executeNative(
           "CREATE TRIGGER redatee AFTER UPDATE OF dateacte ON actes BEGIN UPDATE actes SET comment = 'redatée' "
           "WHERE rowid = new.rowid; UPDATE individus SET prenom = 'Jacques' WHERE codacte = new.clef; END");
     },
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE actes SET dateacte = ? WHERE clef = ?", {"15/05/1780", "87001 M17800001"});
       });
     }},
    {"PartieDefaite",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE actes SET numero = 5 WHERE clef = ?", {"87001 M17800001"});
         {
           UnitOfWork defaite(r.ws, "défaite");
           r.db->execute("UPDATE actes SET numero = 6, comment = 'x' WHERE clef = ?", {"87001 M17800001"});
         }
         r.db->execute("UPDATE actes SET actif = 'D' WHERE clef = ?", {"87001 M17800002"});
       });
     }},
    // Another program made the table again, its columns reversed, since the program described it.
    {"ActesRefaits", [](Relecture& r) { refaiteAilleurs(r, "actes"); },
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE actes SET dateacte = ?, Actif = ? WHERE clef = ?",
                       {"14/05/1780", "D", "87001 M17800002"});
         r.db->execute("UPDATE actes SET numero = numero + 1 WHERE typeacte = ?", {"S"});
       });
     }},
    {"ActesRefaitsHorsDUnite", [](Relecture& r) { refaiteAilleurs(r, "actes"); },
     [](Relecture& r) {
       r.db->execute("UPDATE actes SET dateacte = ? WHERE clef = ?", {"14/05/1780", "87001 M17800002"});
     }},
    {"PersonnesRefaites", [](Relecture& r) { refaiteAilleurs(r, "individus"); },
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE individus SET prenom = ?, nom = ? WHERE ref = ?", {"Jeanne", "MAS", "87001 M178000012"});
         r.db->copyRows("individus", *r.autre, "codacte = ?", {"87001 S17810001"});
       });
     }},
    {"JeuOuvertAvantLaTableRefaite",
     [](Relecture& r) {
       r.rs = r.db->openTable("actes", "PrimaryKey");
       r.rs->seek("=", {"87001 M17800003"});
       etranger::refait(r.db->path(), "actes", true);
     },
     [](Relecture& r) {
       r.action([&] {
         r.rs->edit();
         r.rs->setField("numero", 30);
         r.rs->update();
         r.rs->moveNext();
         r.rs->edit();
         r.rs->setField("dateacte", "03/01/1781");
         r.rs->update();
       });
     }},
    // The program makes the table again itself, its columns in another order, between two writes of one action;
    // then a part that did the same is undone.
    {"RefaiteParLeProgramme",
     {},
     [](Relecture& r) {
       r.action([&] {
         r.db->execute("UPDATE actes SET dateacte = ? WHERE clef = ?", {"16/05/1780", "87001 M17800001"});
         auto champs = r.db->fields("actes");
         std::reverse(champs.begin(), champs.end());
         r.db->rebuildTable("actes", champs);
         r.db->execute("UPDATE actes SET numero = 41 WHERE clef = ?", {"87001 M17800002"});
         {
           UnitOfWork defaite(r.ws, "défaite");
           std::reverse(champs.begin(), champs.end());
           r.db->rebuildTable("actes", champs);
           r.db->execute("UPDATE actes SET comment = 'défait' WHERE clef = ?", {"87001 M17800003"});
         }
         r.db->execute("UPDATE actes SET actif = 'D' WHERE clef = ?", {"87001 S17810001"});
       });
     }},
    // A box commits what came before it; the table is made again while it shows.
    {"RefaitePendantUneQuestion",
     {},
     [](Relecture& r) {
       UnitOfWork u(r.ws, "question");
       r.db->execute("UPDATE actes SET numero = 21 WHERE clef = ?", {"87001 M17800001"});
       u.commitSoFar();
       etranger::refait(r.db->path(), "actes", true);
       r.db->execute("UPDATE actes SET comment = ?, numero = 22 WHERE clef = ?", {"après", "87001 M17800002"});
       u.commit();
     }},
};

TEST_P(Relecture, LeReleveDitCeQueLesFichiersOntChange) {
  if (GetParam().avant) GetParam().avant(*this);
  const QStringList e = ecarts(GetParam().geste);
  EXPECT_TRUE(e.isEmpty()) << e.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(releve.empty());
}

INSTANTIATE_TEST_SUITE_P(Gestes, Relecture, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

}  // namespace
