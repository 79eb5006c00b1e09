// A commune typed through the entry window with the slips transcribers make (a nickname or a
// widowhood in the name, an age in short, a signature or a kinship in the comment), then the
// correction window's tools run as an administrator runs them, and the acts' texts compared
// before and after.
#include "corrections/fcorrect.h"
#include "demarrage/fmenu.h"
#include "libelle/composeur.h"
#include "plateforme/texte/litteral.h"
#include "programme/enregistrement.h"
#include "saisie/acte_banc.h"

namespace {

struct Personne {
  CommandButton CoteIndividu::*bouton;
  const char *nom, *prenom, *age, *comment;
};

struct Correction : BancSaisie {
  Correction() {
    programme::enregistre_fenetres(app, m);
    // Administrator mode: the département's general base is there.
    copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  }

  // One act of the type shown, its persons typed one after the other, then stored.
  void acte(const QString& date, CommandButton CoteIndividu::*participants, const std::vector<Personne>& personnes,
            CommandButton CoteIndividu::*autres) {
    Fsaisie& g = f();
    this->date(date);
    m.assistance_saisie = QStringLiteral("N");
    (g.individu().*participants).userClick();
    for (const Personne& p : personnes) {
      (g.individu().*p.bouton).userClick();
      tape(g.individu().Prenom, QString::fromUtf8(p.prenom));
      g.individu().nom.userFocus();
      g.individu().nom.setText(QString::fromUtf8(p.nom));
      if (p.age) tape(g.individu().age, QString::fromUtf8(p.age));
      if (p.comment) tape(g.individu().comindiv, QString::fromUtf8(p.comment));
    }
    (g.individu().*autres).userClick();
    dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
    g.Btnvalider.userClick();
  }

  // The text of every act, for the mother base, in key order.
  std::map<QString, QString> textes() {
    std::map<QString, QString> r;
    libelle::ComposeurLibelle composeur(m, kAixe, &dialogues);
    auto actes = m.base_en_cours->openQuery(QStringLiteral("SELECT * FROM actes ORDER BY clef"));
    for (; !actes->eof(); actes->moveNext()) {
      auto un = m.base_en_cours->openQuery(QStringLiteral("SELECT * FROM actes WHERE clef = ?"),
                                           {actes->field(QStringLiteral("clef"))});
      composeur.compose_libelle_acte(libelle::ModeLibelle::chaine, *un);
      r[actes->text(QStringLiteral("clef"))] = composeur.etat().libelle_internet;
    }
    return r;
  }

  // The correction window opened from the main menu, the département ticked.
  Fcorrect& correction() {
    menu().C87.setValue(1);
    app.action([this] { menu().Btnmajbase.userClick(); });
    return app.form<Fcorrect>();
  }
  void clique(CommandButton& b) {
    ASSERT_TRUE(b.usable()) << b.caption().toStdString();
    app.action([&b] { b.userClick(); });
  }
};

TEST(CorrectionsBoutEnBout, ActesTapesPuisCorriges) {
  Correction b;
  b.saisie(kAixe, QString::fromUtf8("Baptême"));
  b.acte("12051780", &CoteIndividu::Pnouvne,
         {{&CoteIndividu::Enfant, "MARTIN", "Jean", "3 j", nullptr},
          {&CoteIndividu::Enfpere, "MARTIN dit LAFLEUR", "Pierre", nullptr, "qui a signé"},
          {&CoteIndividu::Enfmere, "DUPONT veuve", "Marie", nullptr, nullptr},
          {&CoteIndividu::Enfpar, "ROUX", "Louis le jeune", nullptr, "fils de Jean ROUX et de Anne BLANC"},
          {&CoteIndividu::Enfmar, "NOIR", "Anne", nullptr, "Soeur"}},
         &CoteIndividu::Enfautres);
  b.type(QString::fromUtf8("Sépulture"));
  b.acte("03061781", &CoteIndividu::Pdecede,
         {{&CoteIndividu::Decede, "LAGARDE (fils)", "Léonard", "5h", "et de Marie"},
          {&CoteIndividu::Dpere, "LAGARDE", "Antoine", nullptr, "laboureur, qui a signé"},
          {&CoteIndividu::Dmere, "mère inconnue", "...", nullptr, nullptr}},
         &CoteIndividu::Dautres);
  b.f().Btnfermer.userClick();
  ASSERT_EQ(b.compte("actes"), 2);
  ASSERT_EQ(b.compte("individus"), 8);
  b.dialogues.verifie_tout_montre();
  const std::map<QString, QString> avant = b.textes();

  Fcorrect& f = b.correction();
  ASSERT_TRUE(b.app.isLoaded<Fcorrect>());
  b.clique(f.Btnmajuscules);
  b.clique(f.Btnmajages);
  b.clique(f.Btnexchte);
  b.dialogues.attend_message(QStringLiteral("Terminé!!!"));
  b.clique(f.Btndivers);
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  const std::map<QString, QString> apres = b.textes();

  ASSERT_EQ(avant.size(), 2u);
  ASSERT_EQ(apres.size(), 2u);
  const QString entete1 = QStringLiteral("        Aixe-sur-Vienne le Vendredi 12 Mai 1780,\r\n");
  const QString entete2 = QStringLiteral("        Aixe-sur-Vienne le Dimanche 03 Juin 1781,\r\n");
  // As typed: the entry window wrote the names in capitals, the composer took them as they stood.
  EXPECT_EQ(avant.begin()->second,
            entete1 + S("Baptême de Jean MARTIN, âgé de 3 j, fils de Pierre MARTIN DIT LAFLEUR, qui a signé et de "
                        "Marie DUPONT VEUVE\r\nParrain : Louis Le Jeune ROUX, fils de Jean ROUX et de Anne BLANC - "
                        "Marraine : Anne NOIR, Soeur"));
  EXPECT_EQ(avant.rbegin()->second,
            entete2 + S("Sépulture de Léonard LAGARDE (FILS), âgé de 5h, et de Marie, fils d'Antoine LAGARDE, "
                        "laboureur, qui a signé et de ... MÈRE INCONNUE"));
  // Corrected: the nickname after "dit" (the father's surname is the child's, so the composer
  // leaves it out), the qualifiers after the surname, the age written out, the kinship and the
  // trade in their fields, the signatures flagged, the unknown mother marked "...", a comment
  // that went on the phrase glued to it until the clean-up pass trimmed it again. The widowhood in
  // the name is none of these tools' work.
  EXPECT_EQ(
      apres.begin()->second,
      entete1 + S("Baptême de Jean MARTIN, âgé de 3 jours, fils de Pierre dit LAFLEUR, qui a signé et de Marie "
                  "DUPONT VEUVE\r\nParrain : Louis ROUX Le Jeune, fils de Jean ROUX et de Anne BLANC - Marraine : "
                  "Anne NOIR, sa Soeur"));
  EXPECT_EQ(apres.rbegin()->second,
            entete2 + S("Sépulture de Léonard LAGARDE FILS, âgé de 5 heures, et de Marie, fils d'Antoine, laboureur, "
                        "qui a signé et de ...(mère inconnue) ..."));
  EXPECT_EQ(b.champ(QStringLiteral("SELECT surnom FROM individus WHERE ref = ?"), {Value("87001 B178000011")}),
            QStringLiteral("LAFLEUR"));
  EXPECT_EQ(b.champ(QStringLiteral("SELECT signatures FROM individus WHERE ref = ?"), {Value("87001 B178000011")}),
            QStringLiteral("O"));
  EXPECT_EQ(b.compte("individus", QStringLiteral("comment <> ''")), 2);
}

}  // namespace
