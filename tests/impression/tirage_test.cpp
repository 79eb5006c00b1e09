// The print run: refusals, selection, PDF printer, options, title pages, acts, numbering, end; beside another
// program that reads the base (the sqlite3 shell, a process of its own).
#include <sqlite3.h>

#include <QFile>

#include "banc_impression.h"
#include "commun/autre_programme.h"
#include "demarrage/fmess.h"
#include "libelle/etat_composition.h"
#include "libelle/page_imprimee.h"

using impression::Option;

namespace {

const QString kA1 = QStringLiteral("87001 M17800001");
const QString kA2 = QStringLiteral("87001 M17810002");

// Two marriages of Aixe, a baptism and a comment act for the unions.
void base_unions(BancImpression& b) {
  b.mariage(kA1, "12/05/1780", "Martin", "Jean", "Lagarde", "Marie");
  b.mariage(kA2, "03/02/1781", "de la Tour", "Pierre", "Dupuy", "Anne");
  b.acte("87001 B17800001", "01/03/1780");
  b.personne("87001 B17800001", domaine::enfant, "Vidal", "Louis");
  b.ecris(ActeEssai("87001 Z17800001",
                    {{"dateacte", "20/06/1780"}, {"notaire", "UN"}, {"notes", "Registre des mariages"}}));
}

bool contient(const BancImpression& b, const QString& morceau) {
  for (const Item& i : b.textes())
    if (i.text.contains(morceau)) return true;
  return false;
}

}  // namespace

// Which phases each option prints (the category "Unions" throughout).
TEST(Tirage, PhasesParOption) {
  const struct {
    Option option;
    bool titre, actes, index, stats;
  } cas[] = {
      {Option::Totale, true, true, true, true},     {Option::Actes, false, true, false, false},
      {Option::Verif, false, true, false, false},   {Option::Manu, false, true, false, false},
      {Option::Alpha, false, false, true, false},   {Option::Stats, false, false, false, true},
      {Option::Aucune, false, false, false, false},
  };
  for (const auto& c : cas) {
    BancImpression b;
    base_unions(b);
    // The partial correction prints the acts marked "P" whatever the category.
    b.base->execute("UPDATE actes SET actif = 'P' WHERE clef = ?", {kA2});
    EXPECT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781", c.option)),
              impression::Issue::Imprime);
    SCOPED_TRACE(static_cast<int>(c.option));
    EXPECT_EQ(b.texte("RELEVE") != nullptr, c.titre);
    // The act texts name first name then name; the index rows name then first name.
    EXPECT_EQ(contient(b, "Marie Lagarde"), c.actes && c.option != Option::Verif);
    EXPECT_EQ(contient(b, "Anne Dupuy"), c.actes);
    EXPECT_EQ(b.texte("LISTE") != nullptr, c.index);
    EXPECT_EQ(b.texte("Quelques statistiques") != nullptr, c.stats);
    EXPECT_EQ(b.fins(), 1);
    // The end: scratch table empty, the wait window closed, the previous printer current.
    EXPECT_EQ(b.compte("SELECT Count(*) FROM transindividus"), 0);
    EXPECT_EQ(b.compte("SELECT Count(*) FROM transactes"), 0);
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
    EXPECT_EQ(b.compte("SELECT Count(*) FROM actes WHERE actif = 'P'"), c.option == Option::Verif ? 0 : 1);
    b.dialogues.verifie_tout_montre();
  }
}

TEST(Tirage, PagesDeTitreEtNumerotation) {
  BancImpression b;
  base_unions(b);
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781")),
            impression::Issue::Imprime);
  // Title page at 48 points, Tab columns of that size (480 twips a column on the recording printer).
  const struct {
    const char* texte;
    double x, y;
  } titre[] = {{"RELEVE", 10 * 384, 11 * cm}, {"CHRONOLOGIQUE", 5 * 384, 13 * cm}, {"DES ACTES", 9 * 384, 15 * cm}};
  for (const auto& t : titre) {
    const Item* i = b.texte(t.texte);
    ASSERT_NE(i, nullptr) << t.texte;
    EXPECT_EQ(i->page, 1);
    EXPECT_DOUBLE_EQ(i->font.size, 48);
    EXPECT_DOUBLE_EQ(i->x, t.x);
    EXPECT_DOUBLE_EQ(i->y, t.y);
  }
  EXPECT_TRUE(b.textes_page(2).isEmpty());
  // Acts on page 3 (the title page and its back take 1 and 2); the acts end on an odd page:
  // a blank page 4, the index title page 5, its back 6, the first index page 7; then the statistics.
  const auto pieds = b.pieds();
  ASSERT_GE(pieds.size(), 3u);
  EXPECT_EQ(pieds[0], std::make_pair(3, QStringLiteral("3")));
  EXPECT_TRUE(b.textes_page(4).isEmpty());
  EXPECT_EQ(b.texte("LISTE")->page, 5);
  EXPECT_TRUE(b.textes_page(6).isEmpty());
  EXPECT_EQ(pieds[1], std::make_pair(7, QStringLiteral("7")));
  EXPECT_EQ(pieds[2], std::make_pair(8, QStringLiteral("8")));
  EXPECT_EQ(b.texte("Quelques statistiques")->page, 8);
}

// The pad after the acts: the index always begins on an odd number.
TEST(Tirage, PageImpaire) {
  const struct {
    double numero_apres_actes;  // the next footer's number once the acts are done
    double attendu;
    int pages_ajoutees;
  } cas[] = {{6, 7, 1}, {5, 5, 0}, {4, 5, 1}, {1, 1, 0}};
  for (const auto& c : cas) {
    BancImpression b;
    auto r = std::make_unique<RecordingBackend>();
    auto items = r->items;
    Printer p(QStringLiteral("essai"), std::move(r));
    libelle::EtatImpression e;
    libelle::EtatComposition comp;
    e.numero_page = c.numero_apres_actes;
    impression::Contexte x{b.m, p, e, comp, {}, impression::Categorie::Unions, {}, {}, {}};
    impression::complete_page_impaire(x);
    EXPECT_EQ(e.numero_page, c.attendu);
    EXPECT_EQ(static_cast<int>(items->size()), c.pages_ajoutees);
  }
}

TEST(Tirage, ActesSeulsDepuisLaPageDouze) {
  BancImpression b;
  base_unions(b);
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781", Option::Actes, "12")),
            impression::Issue::Imprime);
  const auto pieds = b.pieds();
  ASSERT_EQ(pieds.size(), 1u);
  EXPECT_EQ(pieds[0], std::make_pair(1, QStringLiteral("12")));
  EXPECT_EQ(b.texte("RELEVE"), nullptr);
  // The header of the acts page carries the title at its column.
  const Item* t = b.texte("Aixe : Unions 1780-1790");
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->x, (static_cast<int>((120 - 23) / 2) - 1) * 96.0);
}

TEST(Tirage, SelectionVideUnePageCadree) {
  BancImpression b;
  base_unions(b);
  ASSERT_EQ(b.imprime(BancImpression::choix(impression::kBaptemes, "01/01/1700", "31/12/1700", Option::Actes)),
            impression::Issue::Imprime);
  EXPECT_EQ(b.textes_page(1), QStringList({"T.A.V.O.R.N.", "Aixe : Unions 1780-1790", "T.A.V.O.R.N.", "Reproduction",
                                           "Page : 1", "Interdite"}));
  EXPECT_EQ(b.pages(), 2);  // the new page after the footer stays blank
}

// A comment act is printed in the categories whose code its notaire holds; Cmanu leaves 1.2 cm
// after every other act.
TEST(Tirage, ActesDeCommentaireEtAjoutsManuels) {
  const QString commentaire = QStringLiteral("==== Registre des mariages ====");
  {
    BancImpression b;
    base_unions(b);
    b.imprime(BancImpression::choix(impression::kBaptemes, "01/01/1780", "31/12/1781", Option::Actes));
    EXPECT_FALSE(contient(b, "Registre des mariages"));
    EXPECT_TRUE(contient(b, "Vidal") || contient(b, "VIDAL"));
  }
  for (const QString& cat : {impression::kUnions, impression::kToutes}) {
    BancImpression b;
    base_unions(b);
    b.imprime(BancImpression::choix(cat, "01/01/1780", "31/12/1781", Option::Actes));
    EXPECT_TRUE(contient(b, "Registre des mariages")) << cat.toStdString();
  }
  auto position = [](Option o, const char* nom) {
    BancImpression b;
    base_unions(b);
    b.imprime(BancImpression::choix(impression::kUnions, "01/01/1780", "31/12/1781", o));
    for (const Item& i : b.textes())
      if (i.text.contains(QString::fromUtf8(nom), Qt::CaseInsensitive)) return i.y;
    ADD_FAILURE() << nom;
    return 0.0;
  };
  // Between the first marriage and the comment act, then between the comment and the second marriage.
  EXPECT_NEAR(position(Option::Manu, "Registre") - position(Option::Actes, "Registre"), 1.2 * cm, 1e-6);
  EXPECT_NEAR(position(Option::Manu, "Dupuy") - position(Option::Actes, "Dupuy"), 1.2 * cm, 1e-6);
}

TEST(Tirage, CorrectionPartielleSansPagination) {
  const struct {
    Value verifacte;
    Value apres;
  } cas[] = {{"O", "N"}, {"1780-1790", "1780-1790"}, {Value(), Value()}};
  for (const auto& c : cas) {
    BancImpression b;
    base_unions(b);
    b.base->execute("UPDATE actes SET actif = 'P' WHERE clef = ?", {kA1});
    b.base->execute("DELETE FROM Technique WHERE code = 'verifacte'");
    b.insere("Technique", {{"code", "verifacte"}, {"libelle", c.verifacte}});
    b.lance_programme();
    b.base_locale();
    ASSERT_EQ(b.imprime({QString(), QString(), QString(), QString(), "Correction", Option::Verif}),
              impression::Issue::Imprime);
    EXPECT_EQ(b.pieds()[0].second, "0");
    EXPECT_TRUE(contient(b, "Lagarde") || contient(b, "LAGARDE"));
    EXPECT_FALSE(contient(b, "Dupuy") || contient(b, "DUPUY"));
    EXPECT_EQ(b.compte("SELECT Count(*) FROM actes WHERE actif = 'P'"), 0);
    const Value v = b.m.base_en_cours->scalar("SELECT libelle FROM Technique WHERE code = 'verifacte'");
    EXPECT_EQ(v.isNull(), c.apres.isNull());
    EXPECT_EQ(v.toString(), c.apres.toString());
  }
}

// A small "p" is no verification mark: the print run leaves it, as the review window's clearing does.
TEST(Tirage, CorrectionPartielleNEffaceQueLaMarqueP) {
  BancImpression b;
  base_unions(b);
  b.base->execute("UPDATE actes SET actif = 'P' WHERE clef = ?", {kA1});
  b.base->execute("UPDATE actes SET actif = 'p' WHERE clef = ?", {kA2});
  b.lance_programme();
  b.base_locale();
  ASSERT_EQ(b.imprime({QString(), QString(), QString(), QString(), "Correction", Option::Verif}),
            impression::Issue::Imprime);
  auto actif = [&](const QString& clef) {
    return b.m.base_en_cours->scalar("SELECT actif FROM actes WHERE clef = ?", {clef});
  };
  EXPECT_TRUE(actif(kA1).isNull());
  EXPECT_EQ(actif(kA2).toString(), QStringLiteral("p"));
}

TEST(Tirage, RefusAvantToutImpression) {
  const QString prefixe = QStringLiteral("Vous devez");
  const struct {
    impression::Choix choix;
    const char* message;
  } cas[] = {
      {{"", "12/05/1780", "03/02/1781", "1", "T", Option::Totale},
       "Vous devez sélectionner une catégorie d'actes!!! Je pense que c'est logique non!!!!"},
      {{"Unions", "", "03/02/1781", "1", "T", Option::Totale},
       "Vous devez sélectionner une date de début!!! ça vous agace non!!!"},
      {{"Unions", "12/05/1780", "", "1", "T", Option::Totale},
       "Vous devez sélectionner une date de fin!!! pénible le programmeur non!!!"},
      {{"Unions", "12/05/1780", "03/02/1781", "", "T", Option::Totale},
       "Vous devez saisir le numéro de départ de la pagination!!! là il est lourd le programmeur non!!!"},
      // Dates are values of the selection, checked first.
      {{"Unions", "12/05/1780') OR ('1'='1", "03/02/1781", "1", "T", Option::Totale},
       "La date de début \"12/05/1780') OR ('1'='1\" n'est pas une date. Choisissez-la dans la liste."},
      {{"Unions", "12/05/1780", "31/02/1781", "1", "T", Option::Totale},
       "La date de fin \"31/02/1781\" n'est pas une date. Choisissez-la dans la liste."},
  };
  for (const auto& c : cas) {
    BancImpression b;
    base_unions(b);
    b.lance_programme();
    // Refused before the work begins: no wait window behind the message.
    b.dialogues.attend_message(S(c.message), vbOK, [&b] { EXPECT_FALSE(b.app.isLoaded<Fmess>()); });
    EXPECT_EQ(b.imprime(c.choix), impression::Issue::Refuse);
    EXPECT_TRUE(b.items->empty());
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
    b.dialogues.verifie_tout_montre();
  }
}

TEST(Tirage, ActeEnCoursDeSaisie) {
  BancImpression b;
  base_unions(b);
  b.ecris(ActeEssai("87001 M17900001"), ActeEssai::de_travail);
  b.lance_programme();
  b.dialogues.attend_message(
      S("Vous avez un acte en cours d'édition. terminez l'opération avant d'imprimer. Logique non!!!"));
  EXPECT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781")),
            impression::Issue::Refuse);
  EXPECT_TRUE(b.items->empty());
  EXPECT_EQ(b.compte("SELECT Count(*) FROM transactes"), 1);
}

TEST(Tirage, PlusieursCommunes) {
  const QString question =
      S("Votre base en cours contient plusieurs communes. Vous allez les imprimer ensemble. Attention au titre de "
        "l'impression, vous devez le mettre manuellment. Voulez-vous vérifier ce titre ?");
  {
    BancImpression b;
    base_unions(b);
    b.mariage("19010 M17800001", "13/05/1780", "Roux", "Paul", "Blanc", "Rose");
    b.lance_programme();
    b.dialogues.attend_message(question, vbYes);
    EXPECT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781")),
              impression::Issue::Refuse);
    EXPECT_TRUE(b.items->empty());
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
  }
  {
    BancImpression b;
    base_unions(b);
    b.mariage("19010 M17800001", "13/05/1780", "Roux", "Paul", "Blanc", "Rose");
    b.lance_programme();
    b.dialogues.attend_message(question, vbNo);
    EXPECT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781")),
              impression::Issue::Imprime);
    EXPECT_EQ(b.m.etat<libelle::EtatComposition>().code_commune_courante, "");
    EXPECT_TRUE(contient(b, "Roux") || contient(b, "ROUX"));
    EXPECT_NE(b.texte("Date acte-type-paroisse"), nullptr);
  }
}

TEST(Tirage, ImprimantesPdf) {
  {  // none: the message, the current printer unchanged
    BancImpression b;
    base_unions(b);
    b.imprimantes.remove(impression::kImprimantePdf);
    b.installe("Laser");
    b.imprimantes.select("Laser");
    b.lance_programme();
    b.dialogues.attend_message(
        S("Vous ne pouvez pas réaliser d'impression PDF car l'imprimante ADOBE PDF d'Acrobat Writer n'est sans "
          "doute pas installé!!"));
    EXPECT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781")),
              impression::Issue::Refuse);
    EXPECT_EQ(b.imprimantes.currentName(), "Laser");
    EXPECT_TRUE(b.items->empty());
  }
  {  // two: the later one in the list prints; the previous one is current again afterwards
    BancImpression b;
    base_unions(b);
    auto laser = std::make_shared<std::vector<Item>>();
    b.imprimantes.add("Laser", [laser] {
      auto r = std::make_unique<RecordingBackend>();
      r->items = laser;
      return r;
    });
    b.imprimantes.select("Laser");
    auto premiere = b.items;
    b.items = std::make_shared<std::vector<Item>>();
    b.installe(impression::kImprimanteAdobe);
    EXPECT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781")),
              impression::Issue::Imprime);
    EXPECT_TRUE(premiere->empty());
    EXPECT_TRUE(laser->empty());
    EXPECT_EQ(b.fins(), 1);
    EXPECT_EQ(b.imprimantes.currentName(), "Laser");
  }
}

namespace {
// A printer that fails after a number of items, as a full disk would.
class ImprimanteQuiCasse : public RecordingBackend {
 public:
  explicit ImprimanteQuiCasse(int reste) : reste_(reste) {}
  void text(int page, double x, double y, const PrinterFont& f, const QString& s) override {
    if (--reste_ < 0) throw std::runtime_error("disque plein");
    RecordingBackend::text(page, x, y, f, s);
  }

 private:
  int reste_;
};
}  // namespace

// A run stopped halfway leaves the marks, the verification row and the printer as they were.
TEST(Tirage, EchecEnCours) {
  BancImpression b;
  base_unions(b);
  b.base->execute("UPDATE actes SET actif = 'P' WHERE clef = ?", {kA1});
  b.base->execute("UPDATE Technique SET libelle = 'O' WHERE code = 'verifacte'");
  auto items = b.items;
  b.imprimantes.add(impression::kImprimantePdf, [items] {
    auto r = std::make_unique<ImprimanteQuiCasse>(8);
    r->items = items;
    return r;
  });
  b.installe("Laser");
  b.imprimantes.select("Laser");
  b.lance_programme();
  b.dialogues.attend_message(S("L'impression n'a pas pu aller à son terme : disque plein"));
  EXPECT_EQ(b.imprime({QString(), QString(), QString(), QString(), "Correction", Option::Verif}),
            impression::Issue::Echec);
  EXPECT_EQ(b.fins(), 0);
  ASSERT_FALSE(items->empty());
  EXPECT_EQ(items->back().kind, Item::AbortDoc);
  EXPECT_EQ(b.compte("SELECT Count(*) FROM actes WHERE actif = 'P'"), 1);
  EXPECT_EQ(b.m.base_en_cours->scalar("SELECT libelle FROM Technique WHERE code = 'verifacte'").toString(), "O");
  EXPECT_EQ(b.compte("SELECT Count(*) FROM transindividus"), 0);
  EXPECT_EQ(b.imprimantes.currentName(), "Laser");
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
}

namespace {

// The program started, then another program reading the local base; the program gives up on a lock sooner than its
// usual five seconds (a run that meets none waits for nothing).
struct AvecLecteur {
  explicit AvecLecteur(BancImpression& b) : autre(b.dossier(QStringLiteral("bdd/releves.mdb"))) {
    b.lance_programme();
    sqlite3_busy_timeout(b.m.base_en_cours->handle(), 100);
    EXPECT_EQ(autre.execute(QStringLiteral("BEGIN; SELECT count(*) FROM actes;")), QStringLiteral("4"));
  }
  AutreProgramme autre;
};

}  // namespace

// Another program reading the base across a run that writes nothing of the user's: the run ends as it does alone,
// without a commit the reader could refuse, the base untouched.
TEST(Tirage, AcoteDUnLecteurUneImpressionQuiNEcritRienSeTermine) {
  for (const Option o : {Option::Totale, Option::Actes, Option::Alpha, Option::Stats, Option::Manu}) {
    SCOPED_TRACE(static_cast<int>(o));
    BancImpression b;
    base_unions(b);
    AvecLecteur l(b);
    const QString fichier = b.dossier(QStringLiteral("bdd/releves.mdb"));
    const FileStamp avant = Database::fileStamp(fichier);
    EXPECT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781", o)),
              impression::Issue::Imprime);
    EXPECT_EQ(b.fins(), 1);
    EXPECT_EQ(b.dialogues.messages(), QStringList());
    EXPECT_EQ(Database::fileStamp(fichier), avant);
    EXPECT_EQ(l.autre.execute(QStringLiteral("COMMIT;")), QString());
    // Alone again, the same run goes as before.
    EXPECT_EQ(b.imprime(BancImpression::choix(impression::kUnions, "12/05/1780", "03/02/1781", o)),
              impression::Issue::Imprime);
    EXPECT_EQ(b.compte("SELECT Count(*) FROM transindividus"), 0);
    EXPECT_EQ(b.compte("SELECT Count(*) FROM transactes"), 0);
    b.dialogues.verifie_tout_montre();
  }
}

// The verification print clears the marks it printed: a reader that keeps the base from being written leaves them,
// and the box says the file is written and the marks stay.
TEST(Tirage, AcoteDUnLecteurLesMarquesQuiNePeuventEtreEffaceesLeRestent) {
  BancImpression b;
  base_unions(b);
  b.base->execute("UPDATE actes SET actif = 'P' WHERE clef = ?", {kA1});
  b.base->execute("UPDATE Technique SET libelle = 'O' WHERE code = 'verifacte'");
  AvecLecteur l(b);
  b.dialogues.attend_message(S("Le fichier PDF est écrit"));
  EXPECT_EQ(b.imprime({QString(), QString(), QString(), QString(), "Correction", Option::Verif}),
            impression::Issue::Imprime);
  EXPECT_EQ(b.fins(), 1);
  ASSERT_EQ(b.dialogues.messages().size(), 1);
  const QString dit = b.dialogues.messages().front();
  EXPECT_TRUE(dit.contains(S("les actes marqués pour vérification le restent"))) << dit.toStdString();
  EXPECT_TRUE(dit.contains(S("occupée par un autre programme"))) << dit.toStdString();
  EXPECT_EQ(l.autre.execute(QStringLiteral("SELECT count(*) FROM actes WHERE actif = 'P';")), QStringLiteral("1"));
  EXPECT_EQ(l.autre.execute(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'verifacte';")),
            QStringLiteral("O"));
  EXPECT_EQ(l.autre.execute(QStringLiteral("COMMIT;")), QString());
  b.dialogues.verifie_tout_montre();
}
