// A move between the local base and a mutual-help base killed at points spread over every step of the
// moves (each write, sync and deletion of either file or their journals is a point): both files stay
// sound and every act stands, whole, in exactly one of them.
#include <gtest/gtest.h>

#include "administration/entraide.h"
#include "commun/panne_disque.h"
#include "demarrage/banc.h"
#include "demarrage/domaine.h"
#include "plateforme/donnees/unit_of_work.h"

using namespace administration;

namespace {

constexpr int kActes = 6;
constexpr int kPersonnes = 5;
constexpr int kTours = 2;  // there and back again
constexpr int kCoupures = 40;

// Moves every act to the other base, `kTours` times, one unit of work per act, announcing each move.
void va_et_vient(const QString& local, const QString& fichier_entraide, const panne_disque::Annonce& annonce) {
  auto b = Database::open(local);
  auto e = b->attach(fichier_entraide);
  int deplacement = 0;
  for (int tour = 0; tour < kTours; ++tour) {
    const bool aller = tour % 2 == 0;
    Database& source = aller ? *b : *e;
    Database& cible = aller ? *e : *b;
    const QString commune = aller ? QStringLiteral("87000") : QStringLiteral("87085");
    QStringList liste;
    for (auto clefs = source.openQuery(QStringLiteral("SELECT clef FROM actes ORDER BY clef")); !clefs->eof();
         clefs->moveNext())
      liste << clefs->text(QStringLiteral("clef"));
    for (const QString& clef : liste) {
      annonce(deplacement++);
      const domaine::CleActe lue{clef};
      const QString prefixe = domaine::CleActe::prefixe(commune, lue.type(), lue.annee());
      UnitOfWork u(QStringLiteral("btnbcbe_Click"), {b});
      deplace_acte(source, cible, clef,
                   Destination{domaine::CleActe::de(prefixe, numero_suivant(cible, prefixe)).clef, {}});
      u.commit();
    }
  }
  e->close();
  b->close();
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
  const auto depart = instantane(banc.dossier(QStringLiteral("bdd")));
  auto travail = [&](const panne_disque::Annonce& a) { va_et_vient(local, entraide, a); };

  // A whole run, to count its operations.
  const auto entier = panne_disque::dans_un_enfant(0, travail);
  ASSERT_EQ(entier.statut, 0);
  ASSERT_EQ(entier.etapes.size(), size_t(kActes * kTours));
  const long total = entier.operations;
  ASSERT_GT(total, kCoupures);

  int deposes = 0;  // kills that found acts in the mutual-help base
  for (int i = 0; i < kCoupures; ++i) {
    const long point = 1 + i * (total - 1) / (kCoupures - 1);
    SCOPED_TRACE(point);
    restaure(banc.dossier(QStringLiteral("bdd")), depart);
    const auto fin = panne_disque::dans_un_enfant(point, travail);
    ASSERT_TRUE(fin.tue) << "status " << fin.statut;
    ASSERT_FALSE(fin.etapes.empty());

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
    // The moves done before the one under way are there; that one is whole on one side or the other.
    const int faits = static_cast<int>(fin.etapes.size()) - 1;
    const int en_entraide = compte(*e, QStringLiteral("SELECT count(*) FROM actes"));
    const int attendu = faits <= kActes ? faits : 2 * kActes - faits;
    const int vers_entraide = faits < kActes ? 1 : -1;
    EXPECT_TRUE(en_entraide == attendu || en_entraide == attendu + vers_entraide) << faits << " " << en_entraide;
    EXPECT_EQ(compte(*l, QStringLiteral("SELECT count(*) FROM actes")) + en_entraide, kActes);
    deposes += en_entraide > 0;
    l->close();
    e->close();
  }
  EXPECT_GT(deposes, 0);
}
