// Whole-commune moves between the local base and the general base killed at points spread over each step
// of the cycle (each write, sync and deletion of either file or their journals is a point): both files stay
// sound, and each stands exactly as before or exactly as after the move under way.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>
#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "administration/transferts.h"
#include "commun/panne_disque.h"
#include "demarrage/banc.h"
#include "revision/progression.h"

using namespace administration;

namespace {

constexpr int kActes = 40;
constexpr int kPersonnes = 6;
const QString kCommune = QStringLiteral("87085");
const QString kAutre = QStringLiteral("87001");

// The item of the commune list for a code (as the window offers it).
QString item(ModulePartage& m, const QString& code) {
  m.table_commune->seek(QStringLiteral("="), {Value(code)});
  return m.table_commune->text(QStringLiteral("libelle")) + QStringLiteral("  ") + code;
}

// One step of a cycle that comes back to its start; the edits between moves make every state
// different, so that a kill shows which state it left.
enum Etape { Extraire1, Noter_b, Remplacer, Extraire2, Retirer, Ajouter, kEtapes };
const char* const kNoms[] = {"extraction", "edit", "replacement", "extraction", "edit", "add"};

// The moves as the window's handlers make them; the edits in one unit of work each.
demarrage::IssuePasse fait(ModulePartage& m, int etape) {
  revision::ProgressionMuette sans_fenetre;
  switch (etape) {
    case Extraire1:
    case Extraire2:
      return extraction(m, item(m, kCommune), sans_fenetre);
    case Noter_b:
      return sur_les_deux_bases(m, QStringLiteral("note"), [](Database& l, Database&) {
        l.execute(QStringLiteral("UPDATE actes SET notes = 'b'"));
        l.execute(QStringLiteral("UPDATE releveurs SET libelle1 = 'b'"));
        return QString();
      });
    case Remplacer:
      return remplacement(m, sans_fenetre);
    case Retirer:
      // The commune leaves the general base so that it can be added again.
      return sur_les_deux_bases(m, QStringLiteral("retire"), [](Database& l, Database& g) {
        g.execute(QStringLiteral("DELETE * FROM actes WHERE clef LIKE ?"), {Value(motif_de_commune(kCommune))});
        g.execute(QStringLiteral("DELETE * FROM individus WHERE ref LIKE ?"), {Value(motif_de_commune(kCommune))});
        l.execute(QStringLiteral("UPDATE actes SET notes = 'a'"));
        l.execute(QStringLiteral("UPDATE releveurs SET libelle1 = 'a'"));
        return QString();
      });
    case Ajouter:
      return ajout(m, sans_fenetre);
  }
  return demarrage::IssuePasse::refusee(QStringLiteral("?"));
}

// The bases as the window finds them when it opens.
void ouvre(ModulePartage& m, const QString& generale) {
  m.ouvre_base_releves();
  m.base_generale = Database::open(generale);
  situation_bases(m, QString(), QString());
}

// One turn of the cycle, announcing each step.
void cycle(const QString& dossier, const QString& generale, const panne_disque::Annonce& annonce) {
  ModulePartage m(dossier);
  ouvre(m, generale);
  for (int e = 0; e < kEtapes; ++e) {
    annonce(e);
    if (!fait(m, e).faite()) throw std::runtime_error(kNoms[e]);
  }
  m.ferme_base_releves();
  m.base_generale->close();
}

// Every row of every table, as text (Null apart from empty), sorted; read with the engine alone, which
// is quick enough to compare the whole files at every kill point. Opening rolls a hot journal back, as
// the next start would.
std::vector<std::string> contenu(const QString& fichier) {
  std::vector<std::string> r;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  auto lis = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& ligne) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(s) == SQLITE_ROW) ligne(s);
    sqlite3_finalize(s);
  };
  std::vector<std::string> tables;
  lis("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
      [&](sqlite3_stmt* s) { tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))); });
  for (const std::string& t : tables) {
    std::vector<std::string> lignes;
    lis("SELECT * FROM \"" + t + "\"", [&](sqlite3_stmt* s) {
      std::string l = t;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        l += '|';
        l += v ? v : "<nul>";
      }
      lignes.push_back(std::move(l));
    });
    std::sort(lignes.begin(), lignes.end());
    r.insert(r.end(), lignes.begin(), lignes.end());
  }
  std::string verdict;
  lis("PRAGMA integrity_check",
      [&](sqlite3_stmt* s) { verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0)); });
  EXPECT_EQ(verdict, "ok") << fichier.toStdString();
  sqlite3_close_v2(db);
  return r;
}

// The first row that one content has and the other lacks, for the failure message.
std::string premiere_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> d;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(d));
  if (!d.empty()) return "+ " + d.front();
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(d));
  return d.empty() ? std::string() : "- " + d.front();
}

struct Etat {
  std::vector<std::string> local, generale;
  bool operator==(const Etat& o) const { return local == o.local && generale == o.generale; }
};

class TransfertsCoupure : public ::testing::TestWithParam<int> {};

}  // namespace

// One test a step, so that each stays short: the kills fall in that step only.
TEST_P(TransfertsCoupure, UnTransfertTueLaisseLesDeuxBasesAvantOuApres) {
  const int etape = GetParam();
  Banc banc;
  banc.base_locale();
  banc.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  const QString local = banc.dossier(QStringLiteral("bdd/releves.mdb"));
  const QString generale = banc.dossier(QStringLiteral("bdd-gen/Hvienne.mdb"));
  const QString modele = banc.dossier(QStringLiteral("basevide/releves.mdb"));
  {
    auto g = banc.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
    for (int i = 1; i <= kActes; ++i) {
      const QString clef = kCommune + QStringLiteral(" B1789") + QString::number(i).rightJustified(4, QLatin1Char('0'));
      ajoute_acte(*g, clef);
      for (int p = 1; p <= kPersonnes; ++p) ajoute_personne(*g, clef, p, QStringLiteral("Jean"), Value());
    }
    g->execute(QStringLiteral("UPDATE actes SET notes = 'a'"));
    for (int i = 1; i <= 3; ++i) {
      const QString clef = kAutre + QStringLiteral(" M178000") + QString::number(i);
      ajoute_acte(*g, clef);
      ajoute_personne(*g, clef, domaine::epoux, QStringLiteral("Pierre"), Value(QStringLiteral("M")));
    }
    for (const char* ref : {"87085 BN1700-1800", "87085 UN1700-1800", "87001 UN1700-1800"})
      g->execute(
          QStringLiteral("INSERT INTO releveurs (Ref, commune, catacte, [Date], libelle1) VALUES (?, ?, ?, ?, ?)"),
          {Value(QString::fromLatin1(ref)), Value(QString::fromLatin1(ref).left(5)),
           Value(QString::fromLatin1(ref).mid(6, 2)), Value(QStringLiteral("1700-1800")), Value("a")});
    g->close();
  }
  // A local base not there stands for the template, which the next start copies in its place.
  auto etat = [&] { return Etat{contenu(QFile::exists(local) ? local : modele), contenu(generale)}; };

  // The states of the cycle, made here without a kill: state i stands before step i.
  const auto depart = instantane(banc.dossier.chemin());
  std::vector<Etat> etats;
  {
    ModulePartage m(banc.dossier.chemin());
    ouvre(m, generale);
    m.ferme_base_releves();
    m.base_generale->close();
  }
  etats.push_back(etat());
  {
    ModulePartage m(banc.dossier.chemin());
    ouvre(m, generale);
    for (int e = 0; e < kEtapes; ++e) {
      ASSERT_EQ(fait(m, e).echec(), QString()) << kNoms[e];
      m.ferme_base_releves();
      m.base_generale->close();
      etats.push_back(etat());
      ouvre(m, generale);
    }
    m.ferme_base_releves();
    m.base_generale->close();
  }
  ASSERT_TRUE(etats.front() == etats.back()) << "the cycle comes back to its start";
  etats.pop_back();
  for (size_t i = 0; i < etats.size(); ++i)
    for (size_t j = i + 1; j < etats.size(); ++j) ASSERT_FALSE(etats[i] == etats[j]) << i << " " << j;

  // A whole turn in a child from the start, to count the operations of each step.
  auto travail = [&](const panne_disque::Annonce& a) { cycle(banc.dossier.chemin(), generale, a); };
  restaure(banc.dossier.chemin(), depart);
  const auto entier = panne_disque::dans_un_enfant(0, travail);
  ASSERT_EQ(entier.statut, 0);
  ASSERT_EQ(entier.etapes.size(), size_t(kEtapes));

  // Kill points in the step: spread over it, and its last operations (its commit and what follows).
  std::vector<long> points;
  const long debut = entier.etapes[etape].second + 1;
  const long dernier = etape + 1 < kEtapes ? entier.etapes[etape + 1].second : entier.operations;
  ASSERT_GE(dernier, debut);
  for (int k = 0; k < 3; ++k) points.push_back(debut + k * (dernier - debut) / 3);
  for (long p = std::max(debut, dernier - 2); p <= dernier; ++p) points.push_back(p);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());

  int pendant[kEtapes] = {};  // kills that left the state before a step (the step under way)
  for (const long point : points) {
    SCOPED_TRACE(point);
    restaure(banc.dossier.chemin(), depart);
    const auto fin = panne_disque::dans_un_enfant(point, travail);
    ASSERT_TRUE(fin.tue) << "status " << fin.statut;
    ASSERT_FALSE(fin.etapes.empty());
    const int e = fin.etapes.back().first;
    const Etat vu = etat();
    if (vu == etats[e]) {
      ++pendant[e];
    } else if (!(vu == etats[(e + 1) % kEtapes])) {
      int autre = -1;
      for (size_t i = 0; i < etats.size(); ++i)
        if (vu == etats[i]) autre = static_cast<int>(i);
      const Etat& apres = etats[(e + 1) % kEtapes];
      FAIL() << "killed during the " << kNoms[e] << ": neither before nor after (state of the cycle: " << autre
             << "); local base as before: " << (vu.local == etats[e].local)
             << ", as after: " << (vu.local == apres.local)
             << "; general base as before: " << (vu.generale == etats[e].generale)
             << ", as after: " << (vu.generale == apres.generale) << "; first row off the after state: "
             << premiere_difference(vu.local == apres.local ? vu.generale : vu.local,
                                    vu.local == apres.local ? apres.generale : apres.local);
    }
  }
  // The kills fell in the moves themselves, not only between them.
  if (etape != Noter_b && etape != Retirer) {
    EXPECT_GT(pendant[etape], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(ChaqueEtape, TransfertsCoupure, ::testing::Range(0, static_cast<int>(kEtapes)),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(kNoms[i.param]) + std::to_string(i.param);
                         });
