// A user action is one unit of work: the units inside it, and the files it attaches, are parts of it.
#include <functional>
#include <stdexcept>

#include "banc.h"
#include "plateforme/donnees/unit_of_work.h"

namespace {

// GoogleTest builds a new fixture for each test, so b and the base it opens are not shared between
// tests.
class Unites : public ::testing::Test {
 protected:
  void SetUp() override {
    b.base_locale();
    b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    demarrage::enregistre_fenetres(b.app, b.m);
    b.m.ouvre_base_releves();
  }
  qint64 compte(Database& base) { return base.scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(); }
  // Reads the attached file through a separate opening made after the action, so the count does
  // not depend on the handle the action used.
  qint64 compte_generale() {
    auto g = b.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
    const qint64 n = compte(*g);
    g->close();
    return n;
  }
  // Follows base_en_cours at each call instead of keeping the pointer; valid only once
  // ouvre_base_releves() has run.
  Database& locale() { return *b.m.base_en_cours; }

  Banc b;
};

TEST_F(Unites, UneActionQuiEchoueApresUneUniteInterieureNeGardeRien) {
  // Queued before the action because the box comes up while action() is still running. Expecting
  // this text, not the after-box one, is part of the check.
  b.dialogues.attend_message(Application::actionFailedText());
  b.app.action(QStringLiteral("Btnok_Click"), [&] {
    ajoute_acte(locale(), QStringLiteral("87085 N17950001"));
    {
      UnitOfWork u(QStringLiteral("deplace_acte"), {b.m.base_en_cours});
      ajoute_acte(locale(), QStringLiteral("87085 N17950002"));
      // This commit ends the inner unit only. Three acts are added, one of them committed here,
      // and the count of 0 below requires that the enclosing action takes all three back.
      u.commit();
    }
    ajoute_acte(locale(), QStringLiteral("87085 N17950003"));
    throw std::runtime_error("panne");
  });
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(compte(locale()), 0) << "the message says nothing was changed";
}

TEST_F(Unites, UneActionQuiAttacheUneBaseEtEchoueNeLaisseRienDansLesDeux) {
  b.dialogues.attend_message(Application::actionFailedText());
  b.app.action(QStringLiteral("Btnok_Click"), [&] {
    // g is local to the lambda, so it is destroyed as the exception leaves it; the counts after
    // the action cannot use it.
    auto g = locale().attach(b.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
    ajoute_acte(locale(), QStringLiteral("87085 N17950001"));
    ajoute_acte(*g, QStringLiteral("87085 N17950002"));
    // A second file after the first write: refused, not committed behind the action.
    EXPECT_THROW(locale().attach(b.dossier(QStringLiteral("bdd/releves.mdb"))), std::logic_error);
    throw std::runtime_error("panne");
  });
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(compte(locale()), 0);
  EXPECT_EQ(compte_generale(), 0);
}

// What makes the action's writes durable before its end (a box, a whole-file copy, closing the base)
// keeps what preceded it, and the failure after it says so.
TEST(UnitesEngagees, LeMessageDitDepuisLeDernierMessage) {
  const std::pair<const char*, std::function<void(Banc&)>> engagements[] = {
      {"boîte", [](Banc& b) { b.app.MsgBox(QStringLiteral("Continuer ?"), vbYesNo); }},
      {"copie", [](Banc& b) { b.m.base_en_cours->copyTo(b.dossier(QStringLiteral("sauve/copie.mdb"))); }},
      {"compactage", [](Banc& b) { b.m.base_en_cours->compactTo(b.dossier(QStringLiteral("sauve/copie.mdb"))); }},
      {"fermeture",
       [](Banc& b) {
         b.m.ferme_base_releves();
         // Reopening is needed because the second insert and the final count both go through
         // b.m.base_en_cours, read afresh each time.
         b.m.ouvre_base_releves();
       }},
  };
  for (const auto& [nom, engage] : engagements) {
    SCOPED_TRACE(nom);
    // A new Banc per case keeps rows from adding up: the count expected below is 1 for each case,
    // not 1, 2, 3, 4.
    Banc b;
    b.base_locale();
    demarrage::enregistre_fenetres(b.app, b.m);
    b.m.ouvre_base_releves();
    // Only this case shows a box before the failure, so its answer is queued ahead of the failure
    // text. QLatin1String compares the characters, where == on the two pointers would compare
    // addresses.
    if (QLatin1String(nom) == QLatin1String("boîte")) b.dialogues.attend_message(QStringLiteral("Continuer ?"), vbYes);
    b.dialogues.attend_message(Application::actionFailedAfterBoxText());
    b.app.action(QStringLiteral("Btnok_Click"), [&] {
      {
        UnitOfWork u(QStringLiteral("interieure"), {b.m.base_en_cours});
        ajoute_acte(*b.m.base_en_cours, QStringLiteral("87085 N17950001"));
        engage(b);
        ajoute_acte(*b.m.base_en_cours, QStringLiteral("87085 N17950002"));
        u.commit();
      }
      throw std::runtime_error("panne");
    });
    b.dialogues.verifie_tout_montre();
    // The first act was written before engage(b) and stays; the second came after it and goes with
    // the failure, although u.commit() ran: 1 row, not 0 or 2.
    EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(), 1);
  }
}

}  // namespace
