// A move between the local base and a mutual-help base killed at random moments: both files stay
// sound and every act stands, whole, in exactly one of them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <csignal>

#include "administration/entraide.h"
#include "demarrage/banc.h"
#include "plateforme/donnees/unit_of_work.h"

using namespace administration;

namespace {

constexpr int kActes = 6;
constexpr int kPersonnes = 5;

// The child moves the acts back and forth until it is killed.
[[noreturn]] void va_et_vient(const QString& local, const QString& fichier_entraide) {
  try {
    auto b = Database::open(local);
    auto e = b->attach(fichier_entraide);
    for (int tour = 0;; ++tour) {
      const bool aller = tour % 2 == 0;
      Database& source = aller ? *b : *e;
      Database& cible = aller ? *e : *b;
      const QString commune = aller ? QStringLiteral("87000") : QStringLiteral("87085");
      auto clefs = source.openQuery(QStringLiteral("SELECT clef FROM actes ORDER BY clef"));
      QStringList liste;
      for (; !clefs->eof(); clefs->moveNext()) liste << clefs->text(QStringLiteral("clef"));
      for (const QString& clef : liste) {
        const QString prefixe = prefixe_clef(commune, clef.mid(6, 5));
        UnitOfWork u(QStringLiteral("btnbcbe_Click"), {b});
        deplace_acte(source, cible, clef, Destination{prefixe + numero_clef(numero_suivant(cible, prefixe)), {}});
        u.commit();
      }
    }
  } catch (...) {
    _exit(2);
  }
}

int compte(Database& b, const QString& sql) { return static_cast<int>(b.scalar(sql).toDouble()); }

}  // namespace

TEST(EntraideCoupure, UnDeplacementTueResteEntier) {
  Banc banc;
  banc.base_locale();
  banc.copie_modele(QStringLiteral("bdd/87000.mdb"));
  {
    auto b = banc.ouvre(QStringLiteral("bdd/releves.mdb"));
    for (int i = 1; i <= kActes; ++i) {
      const QString clef = QStringLiteral("87085 B1789000") + QString::number(i);
      ajoute_acte(*b, clef);
      for (int p = 1; p <= kPersonnes; ++p) ajoute_personne(*b, clef, p, QStringLiteral("Jean"), Value());
    }
  }
  const QString local = banc.dossier(QStringLiteral("bdd/releves.mdb"));
  const QString entraide = banc.dossier(QStringLiteral("bdd/87000.mdb"));
  int deposes = 0;  // kills that found acts in the mutual-help base: the moves did run
  for (int essai = 0; essai < 24; ++essai) {
    SCOPED_TRACE(essai);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) va_et_vient(local, entraide);
    usleep(1000 + QRandomGenerator::global()->bounded(40000));
    kill(pid, SIGKILL);
    int etat = 0;
    ASSERT_EQ(waitpid(pid, &etat, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(etat)) << "the child stopped by itself: " << etat;

    auto l = Database::open(local);
    auto e = Database::open(entraide);
    for (Database* b : {l.get(), e.get()}) {
      EXPECT_EQ(b->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
      // No person without its act, no act without all of its persons.
      EXPECT_EQ(
          compte(*b, QStringLiteral("SELECT count(*) FROM individus WHERE codacte NOT IN (SELECT clef FROM actes)")),
          0);
      EXPECT_EQ(compte(*b, QStringLiteral("SELECT count(*) FROM individus")),
                kPersonnes * compte(*b, QStringLiteral("SELECT count(*) FROM actes")));
    }
    EXPECT_EQ(compte(*l, QStringLiteral("SELECT count(*) FROM actes")) +
                  compte(*e, QStringLiteral("SELECT count(*) FROM actes")),
              kActes);
    deposes += compte(*e, QStringLiteral("SELECT count(*) FROM actes")) > 0;
    l->close();
    e->close();
  }
  EXPECT_GT(deposes, 0);
}
