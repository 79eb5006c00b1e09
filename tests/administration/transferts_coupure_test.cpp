// Whole-commune moves between the local base and the general base killed at random moments: both files
// stay sound, and each stands exactly as before or exactly as after the move under way.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <csignal>
#include <numeric>

#include "administration/transferts.h"
#include "demarrage/banc.h"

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
QString fait(ModulePartage& m, int etape) {
  switch (etape) {
    case Extraire1:
    case Extraire2:
      return extraction(m, item(m, kCommune));
    case Noter_b:
      return sur_les_deux_bases(m, QStringLiteral("note"), [](Database& l, Database&) {
        l.execute(QStringLiteral("UPDATE actes SET notes = 'b'"));
        l.execute(QStringLiteral("UPDATE releveurs SET libelle1 = 'b'"));
        return QString();
      });
    case Remplacer:
      return remplacement(m);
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
      return ajout(m);
  }
  return QStringLiteral("?");
}

// The bases as the window finds them when it opens.
void ouvre(ModulePartage& m, const QString& generale) {
  m.ouvre_base_releves();
  m.base_generale = Database::open(generale);
  situation_bases(m, QString(), QString());
}

// The child goes round the cycle from step `premiere` until it is killed, telling the step it starts.
[[noreturn]] void cycle(const QString& dossier, const QString& generale, int premiere, volatile int* en_cours) {
  try {
    ModulePartage m(dossier);
    ouvre(m, generale);
    for (int e = premiere;; e = (e + 1) % kEtapes) {
      *en_cours = e;
      if (!fait(m, e).isEmpty()) _exit(3);
    }
  } catch (...) {
    _exit(2);
  }
}

// Every row of every table, as text (Null apart from empty).
QStringList contenu(const QString& fichier) {
  auto b = Database::open(fichier);
  QStringList r;
  for (const QString& t : b->tables()) {
    QStringList lignes;
    for (auto rs = b->openQuery(QStringLiteral("SELECT * FROM [") + t + QStringLiteral("]")); !rs->eof();
         rs->moveNext()) {
      QString l = t;
      for (int i = 0; i < rs->fieldCount(); ++i) {
        const Value v = rs->field(i);
        l += QLatin1Char('|') + (v.isNull() ? QStringLiteral("<nul>") : v.toString());
      }
      lignes << l;
    }
    lignes.sort();
    r << lignes;
  }
  EXPECT_EQ(b->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"))
      << fichier.toStdString();
  b->close();
  return r;
}

// The first row that one content has and the other lacks, for the failure message.
QString premiere_difference(const QStringList& a, const QStringList& b) {
  for (const QString& l : a)
    if (!b.contains(l)) return QStringLiteral("+ ") + l;
  for (const QString& l : b)
    if (!a.contains(l)) return QStringLiteral("- ") + l;
  return QString();
}

struct Etat {
  QStringList local, generale;
  bool operator==(const Etat& o) const { return local == o.local && generale == o.generale; }
};

}  // namespace

TEST(TransfertsCoupure, UnTransfertTueLaisseLesDeuxBasesAvantOuApres) {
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
      ajoute_personne(*g, clef, 5, QStringLiteral("Pierre"), Value(QStringLiteral("M")));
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
  std::vector<Etat> etats;
  qint64 duree[kEtapes] = {};  // µs, each step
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
      QElapsedTimer t;
      t.start();
      ASSERT_EQ(fait(m, e), QString()) << kNoms[e];
      duree[e] = t.nsecsElapsed() / 1000;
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

  auto* partage =
      static_cast<volatile int*>(mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(partage, MAP_FAILED);
  int prochaine = 0;          // the state reached, thus the next step
  int pendant[kEtapes] = {};  // kills that left the state before a step (the step under way or about to be)
  for (int essai = 0; essai < 30; ++essai) {
    SCOPED_TRACE(essai);
    *partage = -1;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) cycle(banc.dossier.chemin(), generale, prochaine, partage);
    auto hasard = [](qint64 n) { return static_cast<qint64>(QRandomGenerator::global()->bounded(double(n) + 1)); };
    if (essai % 2 == 0) {
      // Once the child has opened its bases, a moment anywhere in one turn of the cycle.
      for (int attente = 0; *partage < 0 && attente < 20000; ++attente) usleep(500);
      usleep(hasard(std::accumulate(std::begin(duree), std::end(duree), qint64(0))));
    } else {
      // Near the end of a move, where it commits and then resets the local base.
      const int vise = (essai / 2) % 2 ? Ajouter : Remplacer;
      for (int attente = 0; *partage != vise && attente < 200000; ++attente) usleep(50);
      usleep(duree[vise] / 2 + hasard(duree[vise] * 3 / 4));
    }
    kill(pid, SIGKILL);
    int statut = 0;
    ASSERT_EQ(waitpid(pid, &statut, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(statut)) << "the child stopped by itself: " << statut;
    const int e = *partage;
    if (e < 0) continue;  // killed before its first step
    const Etat vu = etat();
    if (vu == etats[e]) {
      ++pendant[e];
      prochaine = e;
    } else if (vu == etats[(e + 1) % kEtapes]) {
      prochaine = (e + 1) % kEtapes;
    } else {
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
                                    vu.local == apres.local ? apres.generale : apres.local)
                    .toStdString();
    }
  }
  munmap(const_cast<int*>(partage), sizeof(int));
  // The kills fell in the moves themselves, not only between them.
  EXPECT_GT(pendant[Extraire1] + pendant[Extraire2] + pendant[Remplacer] + pendant[Ajouter], 0);
}
