// Part of a commune moved between the local base and the general base through the administration
// window: one category over a span of years (extraction and replacement), one act type over a span of
// years (added or replaced); and the window's closing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "administration/banc_administration.h"
#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "administration/partiel.h"
#include "administration/transferts.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "demarrage/domaine.h"

using namespace administration;

namespace {

QStringList clefs(Database& b) { return lignes(b, QStringLiteral("SELECT clef FROM actes ORDER BY clef")); }
QStringList refs(Database& b) { return lignes(b, QStringLiteral("SELECT ref FROM individus ORDER BY ref")); }

const char* kDeuxCommunes =
    "Votre base en cours contient deux communes, sans doute parce que vous avez voulu les imprimer ensemble. Vous ne "
    "pouvez donc pas faire autre chose que le l'impression. Vous ne pouvez que vider votre base en cours si vous avez "
    "fini vos impressions. Désolé!!!";
const char* kEdition =
    "Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir déverser vos actes dans la base totale!!!";

// A program folder with a local base and the general base of the département.
class BancPartiel : public BancDeuxBases {
 public:
  // An act; its persons unless it is a comment act.
  static void acte(Database& base, const char* clef) {
    const QString k = QString::fromLatin1(clef);
    ajoute_acte(base, k);
    if (k.mid(6, 1) == QLatin1String("Z")) return;
    for (int role : {domaine::pere_enfant, domaine::mere_enfant})
      ajoute_personne(base, k, role, QStringLiteral("Jean"), Value(QStringLiteral("M")));
  }
  static void actes(Database& base, std::initializer_list<const char*> cles) {
    for (const char* k : cles) acte(base, k);
  }
  QString verifacte() {
    return b->scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'verifacte'")).toString();
  }
  // "Remplacer ces actes" over the whole period of the first type, or the replacement by range.
  void remplace(Fmanip& f, bool par_type) {
    if (!par_type) return clic(f.Btnrempart);
    f.liac.setText(f.liac.list(0));
    f.debut.setText(QStringLiteral("1700"));
    f.fin.setText(QStringLiteral("1800"));
    clic(f.Btnremplactes);
  }
  void fixe_verifacte(const QString& v) {
    b->execute(QStringLiteral("UPDATE Technique SET libelle = ? WHERE code = 'verifacte'"), {Value(v)});
  }
  // A type and a span typed in the by-type pane, then `bouton` clicked and its message awaited.
  void par_type(Fmanip& f, CommandButton& bouton, const QString& type, const char* debut, const char* fin,
                const QString& message) {
    f.liac.setText(type);
    f.debut.setText(QString::fromLatin1(debut));
    f.fin.setText(QString::fromLatin1(fin));
    dialogues.attend_message(message);
    clic(bouton);
    dialogues.verifie_tout_montre();
  }
  // A partial extraction of 87085 asked for, then one category copied over a span.
  void extrait(Fmanip& f, const char* categorie, const char* debut, const char* fin) {
    f.Listecom.setText(item(QStringLiteral("87085")));
    clic(f.Btnextractpartiel);
    f.listecat.setText(QString::fromLatin1(categorie));
    f.Adeb.setText(QString::fromLatin1(debut));
    f.Afin.setText(QString::fromLatin1(fin));
    clic(f.Bntajoutcat);
  }
};

}  // namespace

TEST(Partiel, PartieDeCommune) {
  EXPECT_EQ(domaine::CleActe::commune_ecrite(QStringLiteral("87085")), QStringLiteral("87085 "));
  EXPECT_EQ(domaine::CleActe::commune_ecrite(QStringLiteral("870851")), QStringLiteral("870851"));
  for (const char* a : {"1750", "0000"}) EXPECT_TRUE(annee_en_chiffres(QString::fromLatin1(a))) << a;
  for (const char* a : {"", "175", "17500", "17a0", " 175", "1e10", "-175", "+175", "17.5"})
    EXPECT_FALSE(annee_en_chiffres(QString::fromLatin1(a))) << a;
}

// The categories offered, the copy of one category over a span, the recorded span, and a second copy.
TEST(ExtractionPartielle, CategorieEtAnnees) {
  BancPartiel t;
  BancPartiel::actes(*t.g,
                     {"87085 B17500001", "87085 B17600001", "87085 N17700001", "87085 S17600001", "87085 M17600001",
                      "87085 Z17600001", "870851B17600001", "87001 B17600001", "87085 B17710001"});
  Fmanip& f = t.fenetre();
  f.Listecom.setText(t.item(QStringLiteral("87085")));
  t.clic(f.Btnextractpartiel);
  EXPECT_TRUE(f.Fpartiel.visible());
  EXPECT_EQ(t.m.commune_choisie, QStringLiteral("87085"));
  EXPECT_EQ(f.Lcom.caption(), t.item(QStringLiteral("87085")));
  ASSERT_EQ(f.listecat.listCount(), 4);  // B, M, N, S, Z: each category once, in the order of the types
  EXPECT_EQ(f.listecat.list(0), QStringLiteral("BN"));
  EXPECT_EQ(f.listecat.list(1), QStringLiteral("UN"));
  EXPECT_EQ(f.listecat.list(2), QStringLiteral("DS"));
  EXPECT_EQ(f.listecat.list(3), QStringLiteral("AU"));
  EXPECT_TRUE(t.b->scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'verifacte'")).isNull());

  f.listecat.setText(QStringLiteral("BN"));
  f.Adeb.setText(QStringLiteral("1755"));
  f.Afin.setText(QStringLiteral("1770"));
  t.clic(f.Bntajoutcat);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(clefs(*t.b), (QStringList{"87085 B17600001", "87085 N17700001"}));
  EXPECT_EQ(refs(*t.b), (QStringList{"87085 B176000011", "87085 B176000012", "87085 N177000011", "87085 N177000012"}));
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT * FROM actes WHERE clef = '87085 B17600001'")),
            lignes(*t.g, QStringLiteral("SELECT * FROM actes WHERE clef = '87085 B17600001'")));
  EXPECT_EQ(t.verifacte(), QStringLiteral("1755-1770"));
  EXPECT_TRUE(f.Adeb.locked());
  EXPECT_TRUE(f.Afin.locked());
  EXPECT_TRUE(f.Fpartiel.visible());
  EXPECT_TRUE(f.Btnrempart.visible());

  // Comment acts come without persons.
  f.listecat.setText(QStringLiteral("AU"));
  t.clic(f.Bntajoutcat);
  EXPECT_EQ(clefs(*t.b).size(), 3);
  EXPECT_EQ(refs(*t.b).size(), 4);

  // The same category again: the keys are already there; refused, and nothing is kept.
  const QStringList avant = contenu(*t.b);
  t.fixe_verifacte(QStringLiteral("1700-1701"));
  t.dialogues.attend_message(
      S("La clé 87085 B17600001 existe déjà dans la base de destination : le transfert est refusé et aucune base "
        "n'a été modifiée."));
  f.listecat.setText(QStringLiteral("BN"));
  t.clic(f.Bntajoutcat);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(contenu(*t.b), avant);
  EXPECT_EQ(t.verifacte(), QStringLiteral("1700-1701"));

  // The local base is now a partial extraction: the whole-commune add refuses.
  t.dialogues.attend_message(S("Votre base en cours est une extraction partielle de cette commune de 1700 à 1701."));
  t.clic(f.Btnajout);
  t.dialogues.verifie_tout_montre();
}

// Beside a commune already in the local base, every copy takes the commune chosen in the list.
TEST(ExtractionPartielle, AcoteDUneAutreCommune) {
  BancPartiel t;
  BancPartiel::actes(*t.g, {"87085 B17600001", "87085 S17600001", "87001 S17600001"});
  BancPartiel::acte(*t.b, "87001 B17600001");
  Fmanip& f = t.fenetre();
  t.clic(f.Btnautre);
  t.extrait(f, "BN", "1700", "1800");
  f.listecat.setText(QStringLiteral("DS"));
  t.clic(f.Bntajoutcat);
  EXPECT_EQ(clefs(*t.b), (QStringList{"87001 B17600001", "87085 B17600001", "87085 S17600001"}));
}

TEST(ExtractionPartielle, SixCaracteresEtAnneesInversees) {
  BancPartiel t;
  BancPartiel::actes(*t.g, {"870851B17600001", "87085 B17600001"});
  t.b->execute(QStringLiteral("INSERT INTO commune (code, libelle, codedep) VALUES ('870851', 'Essai', '87')"));
  Fmanip& f = t.fenetre();
  f.Listecom.setText(t.item(QStringLiteral("870851")));
  t.clic(f.Btnextractpartiel);
  f.listecat.setText(QStringLiteral("BN"));
  f.Adeb.setText(QStringLiteral("1700"));
  f.Afin.setText(QStringLiteral("1800"));
  t.clic(f.Bntajoutcat);
  EXPECT_EQ(clefs(*t.b), QStringList{"870851B17600001"});
  t.b->execute(QStringLiteral("DELETE * FROM individus"));
  t.b->execute(QStringLiteral("DELETE * FROM actes"));
  // A first year after the last copies nothing and still records the span, first year first.
  f.Adeb.setText(QStringLiteral("1800"));
  f.Afin.setText(QStringLiteral("1700"));
  t.clic(f.Bntajoutcat);
  EXPECT_TRUE(contenu(*t.b).isEmpty());
  EXPECT_EQ(t.verifacte(), QStringLiteral("1800-1700"));
}

TEST(ExtractionPartielle, RefusDuVolet) {
  struct Cas {
    const char *categorie, *debut, *fin, *message;
    bool debut_verrouille;
  };
  const Cas cas[] = {
      {"", "1750", "1790",
       "Ce serais bien que je connaisse la catégorie. Je pense que vous êtes en mesure de comprendre ça!!!", false},
      {"BN", "17a0", "1790",
       "Une année de début c'est numérique et ça comporte 4 chiffres. C'est quand même élementaire ça!!!", false},
      {"BN", "1750", "179",
       "Une année de fin c'est numérique et ça comporte 4 chiffres aussi. C'est quand même élementaire aussi ça!!!",
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    BancPartiel t;
    BancPartiel::acte(*t.g, "87085 B17600001");
    Fmanip& f = t.fenetre();
    t.dialogues.attend_message(S(c.message));
    t.extrait(f, c.categorie, c.debut, c.fin);
    t.dialogues.verifie_tout_montre();
    EXPECT_TRUE(contenu(*t.b).isEmpty());
    EXPECT_TRUE(t.verifacte().isEmpty());
    EXPECT_EQ(f.Adeb.locked(), c.debut_verrouille);
    EXPECT_FALSE(f.Afin.locked());
  }
}

TEST(ExtractionPartielle, RefusAvantLeVolet) {
  struct Cas {
    std::vector<const char*> locaux;
    bool edition;
    const char* item;  // commune code chosen in the list; nullptr: nothing chosen
    const char* message;
  };
  const std::vector<Cas> cas = {
      {{"87085 B17000001", "23000 B17000001"}, false, "87085", kDeuxCommunes},
      {{}, true, "87085", kEdition},
      {{}, false, nullptr, "Sélectionner une commune à extraire!!!"},
      {{}, false, "87001", "extraire quoi\?\?!! Aucune commune n'est sélectionnée!! Bref je passe!!"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    BancPartiel t;
    BancPartiel::acte(*t.g, "87085 B17600001");
    for (const char* k : c.locaux) BancPartiel::acte(*t.b, k);
    if (c.edition)
      ajoute_acte(*t.b, QStringLiteral("87085 B17990001"), QStringLiteral("01/01/1799"), ActeEssai::de_travail);
    Fmanip& f = t.fenetre();
    const QStringList avant = contenu(*t.b);
    t.clic(f.Btnautre);  // the list is hidden while the local base holds a commune
    f.Listecom.setText(c.item ? t.item(QString::fromLatin1(c.item)) : QString());
    t.dialogues.attend_message(S(c.message));
    t.clic(f.Btnextractpartiel);
    t.dialogues.verifie_tout_montre();
    EXPECT_FALSE(f.Fpartiel.visible());
    EXPECT_EQ(contenu(*t.b), avant);
  }
}

// Extraction of one category, changes, then the partial replacement of the same ranges.
TEST(RemplacementPartiel, RemplaceLesPlagesDesTypesLocaux) {
  BancPartiel t;
  BancPartiel::actes(*t.g, {"87085 B17500001", "87085 B17600001", "87085 B17600002", "87085 N17700001",
                            "87085 S17600001", "87085 M17600001", "87001 B17600001"});
  Fmanip& f = t.fenetre();
  t.extrait(f, "BN", "1755", "1770");
  ASSERT_EQ(clefs(*t.b), (QStringList{"87085 B17600001", "87085 B17600002", "87085 N17700001"}));
  // Local work: an act deleted, a person changed, an act of another type typed.
  t.b->execute(QStringLiteral("DELETE * FROM individus WHERE codacte = '87085 B17600002'"));
  t.b->execute(QStringLiteral("DELETE * FROM actes WHERE clef = '87085 B17600002'"));
  t.b->execute(QStringLiteral("UPDATE individus SET prenom = 'Pierre'"));
  BancPartiel::acte(*t.b, "87085 M17650001");
  const QStringList local = contenu(*t.b);

  // The act deleted locally and the general base's M act of the span exist nowhere else, the versions of the
  // acts changed go: asked first.
  t.dialogues.attend_message(S("Attention : 2 actes de la commune Limoges (87085) n'existent que dans la base "
                               "générale, et 2 actes de la commune Limoges (87085) sont aussi dans la base en cours, "
                               "mais leurs modifications n'existent que dans la base générale : le remplacement les "
                               "supprimera définitivement."),
                             vbYes);
  t.clic(f.Btnrempart);
  t.dialogues.verifie_tout_montre();
  // B, N and M ranges of the span replaced; the general base's other acts stay.
  EXPECT_EQ(clefs(*t.g), (QStringList{"87001 B17600001", "87085 B17500001", "87085 B17600001", "87085 M17650001",
                                      "87085 N17700001", "87085 S17600001"}));
  EXPECT_EQ(lignes(*t.g, QStringLiteral("SELECT * FROM actes WHERE clef IN ('87085 B17600001', '87085 M17650001', "
                                        "'87085 N17700001') ORDER BY clef")) +
                lignes(*t.g, QStringLiteral("SELECT * FROM individus WHERE codacte IN ('87085 B17600001', '87085 "
                                            "M17650001', '87085 N17700001') ORDER BY ref")),
            local);
  EXPECT_EQ(refs(*t.g).size(), 12);
  EXPECT_TRUE(contenu(*t.b).isEmpty());
  // No longer a partial extraction: the whole-commune transfers go through again.
  EXPECT_TRUE(t.b->scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'verifacte'")).isNull());
  EXPECT_EQ(t.m.commune_choisie, QString());
  EXPECT_FALSE(f.Fpartiel.visible());
  EXPECT_TRUE(f.Bntajoutcat.visible());
  EXPECT_FALSE(f.listecat.locked());
  for (Control* c : std::initializer_list<Control*>{&f.Listecom, &f.Btnextraire, &f.Btnextractpartiel})
    EXPECT_TRUE(c->visible());
  EXPECT_FALSE(f.Btnrempart.visible());
  BancPartiel::acte(*t.b, "87085 B17900001");
  t.clic(f.Btnaff);
  EXPECT_EQ(refus_transfert(t.m), QString());
}

TEST(RemplacementPartiel, Refus) {
  struct Cas {
    std::vector<const char*> locaux;
    const char* verifacte;
    bool edition;
    const char* message;
    bool volet;  // the pane stays shown, its list locked
  };
  const std::vector<Cas> cas = {
      {{"87085 B17600001", "19000 B17600001"}, "1755-1770", false, kDeuxCommunes, false},
      {{"87085 B17600001"}, "1755-1770", true, kEdition, false},
      {{"87085 B17600001"},
       "O",
       false,
       "L'annee de début n'est au format d'une année. Revoyez cela car dans ce cas moi je ne fais rien  BYE BYE!!",
       true},
      {{"87085 B17600001"},
       "",
       false,
       "L'annee de début n'est au format d'une année. Revoyez cela car dans ce cas moi je ne fais rien  BYE BYE!!",
       true},
      {{"87085 B17600001"},
       "1755-17x0",
       false,
       "L'annee de fin n'est au format d'une année. Revoyez cela car dans ce cas moi je ne fais rien  BYE BYE!!",
       true},
      // A local act outside the span that the general base holds.
      {{"87085 B17600001", "87085 B17400001"},
       "1755-1770",
       false,
       "La clé 87085 B17400001 existe déjà dans la base de destination",
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    BancPartiel t;
    BancPartiel::actes(*t.g, {"87085 B17600001", "87085 B17400001"});
    for (const char* k : c.locaux) BancPartiel::acte(*t.b, k);
    t.fixe_verifacte(QString::fromLatin1(c.verifacte));
    if (c.edition)
      ajoute_acte(*t.b, QStringLiteral("87085 B17990001"), QStringLiteral("01/01/1799"), ActeEssai::de_travail);
    Fmanip& f = t.fenetre();
    const QStringList b_avant = contenu(*t.b), g_avant = contenu(*t.g);
    t.dialogues.attend_message(S(c.message));
    t.clic(f.Btnrempart);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(contenu(*t.b), b_avant);
    EXPECT_EQ(contenu(*t.g), g_avant);
    EXPECT_EQ(t.verifacte(), QString::fromLatin1(c.verifacte));
    EXPECT_EQ(f.Fpartiel.visible(), c.volet);
    EXPECT_EQ(f.listecat.locked(), c.volet);
    EXPECT_EQ(f.Bntajoutcat.visible(), !c.volet);
  }
}

TEST(TransfertParType, ControleDesChamps) {
  const QString type =
      S("Si vous ne me dites pas quel type d'acte je doit transférer, comment voulez vous que je "
        "sache, je ne suis qu'un modeste micro!!!");
  const QString debut = S("Je fais quoi!! dites moi au moins l'année de début correctement!!!");
  const QString fin = S("Je fais quoi!! dites moi au moins l'année de fin correctement!!!");
  struct Cas {
    const char *liac, *debut, *fin;
    QStringList messages;
  };
  const Cas cas[] = {
      {"", "1790", "1799", {type}},           {"b-Baptême", "1790", "1799", {type}},
      {"B-Baptême", "17a0", "1799", {debut}}, {"B-Baptême", "179", "1799", {debut}},
      {"B-Baptême", "1790", "17999", {fin}},  {"x", "abc", "", {type, debut, fin}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.liac);
    BancPartiel t;
    BancPartiel::actes(*t.b, {"87085 B17900001"});
    Fmanip& f = t.fenetre();
    const QStringList avant = contenu(*t.b);
    for (const QString& m : c.messages) t.dialogues.attend_message(m);
    t.dialogues.attend_message(S("Les trois champs doivent contenir une valeur et de préférence les bonnes!!!"));
    f.liac.setText(S(c.liac));
    f.debut.setText(S(c.debut));
    f.fin.setText(S(c.fin));
    t.clic(f.Btnajoutactes);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(f.resultat_controle, QStringLiteral("N"));
    EXPECT_EQ(contenu(*t.b), avant);
    EXPECT_TRUE(contenu(*t.g).isEmpty());
  }
}

TEST(TransfertParType, AjouterPuisRemplacer) {
  BancPartiel t;
  BancPartiel::actes(*t.b, {"87085 B17890001", "87085 B17900001", "87085 B17990001", "87085 B18000001",
                            "87085 S17950001", "87085 Z17950001"});
  // A person whose act the local base lacks: it goes with no act, so it stays.
  ajoute_personne(*t.b, QStringLiteral("87085 B17950009"), domaine::pere_enfant, QStringLiteral("Luc"),
                  Value(QStringLiteral("M")));
  BancPartiel::acte(*t.g, "87085 B17800001");
  Fmanip& f = t.fenetre();
  ASSERT_EQ(f.liac.listCount(), 3);
  const QString bapteme = f.liac.list(0);
  const QStringList moves = lignes(*t.b, QStringLiteral("SELECT * FROM actes WHERE clef IN ('87085 B17900001', "
                                                        "'87085 B17990001') ORDER BY clef"));

  t.app.action([&f] { f.liac.userChoose(0); });
  f.debut.setText(QStringLiteral("1790"));
  f.fin.setText(QStringLiteral("1799"));
  t.dialogues.attend_message(S("Opération d'ajout terminée!!"));
  t.clic(f.Btnajoutactes);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(clefs(*t.g), (QStringList{"87085 B17800001", "87085 B17900001", "87085 B17990001"}));
  EXPECT_EQ(lignes(*t.g, QStringLiteral("SELECT * FROM actes WHERE clef >= '87085 B1790' ORDER BY clef")), moves);
  EXPECT_EQ(refs(*t.g), (QStringList{"87085 B178000011", "87085 B178000012", "87085 B179000011", "87085 B179000012",
                                     "87085 B179900011", "87085 B179900012"}));
  EXPECT_EQ(clefs(*t.b), (QStringList{"87085 B17890001", "87085 B18000001", "87085 S17950001", "87085 Z17950001"}));
  EXPECT_EQ(refs(*t.b), (QStringList{"87085 B178900011", "87085 B178900012", "87085 B179500091", "87085 B180000011",
                                     "87085 B180000012", "87085 S179500011", "87085 S179500012"}));
  EXPECT_EQ(f.debut.text(), QString());
  EXPECT_EQ(f.fin.text(), QString());

  // Adding again what the general base holds: refused, naming the key, nothing changed.
  BancPartiel::acte(*t.b, "87085 B17900001");
  const QStringList b_avant = contenu(*t.b), g_avant = contenu(*t.g);
  t.par_type(f, f.Btnajoutactes, bapteme, "1790", "1799",
             S("La clé 87085 B17900001 existe déjà dans la base de destination"));
  EXPECT_EQ(contenu(*t.b), b_avant);
  EXPECT_EQ(contenu(*t.g), g_avant);

  // Replacing: the general base's acts and persons of the selection go, the local ones take their place.
  t.b->execute(QStringLiteral("UPDATE individus SET prenom = 'Paul' WHERE codacte = '87085 B17900001'"));
  t.dialogues.attend_message(S("Attention : 1 acte de la commune "), vbYes);
  t.dialogues.attend_message(S("Opération de remplacement terminée!!"));
  t.clic(f.Btnremplactes);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(clefs(*t.g), (QStringList{"87085 B17800001", "87085 B17900001"}));
  EXPECT_EQ(lignes(*t.g, QStringLiteral("SELECT prenom FROM individus WHERE codacte = '87085 B17900001'")),
            (QStringList{"Paul", "Paul"}));
  EXPECT_EQ(refs(*t.g).size(), 4);
  EXPECT_EQ(clefs(*t.b), (QStringList{"87085 B17890001", "87085 B18000001", "87085 S17950001", "87085 Z17950001"}));

  // Comment acts move without persons; once the last of a type has gone, the type leaves the list.
  t.par_type(f, f.Btnajoutactes, QStringLiteral("Z-Commentaire"), "1700", "1899", S("Opération d'ajout terminée!!"));
  EXPECT_EQ(t.g->scalar(QStringLiteral("SELECT count(*) FROM actes WHERE typeacte = 'Z'")).toDouble(), 1);
  ASSERT_EQ(f.liac.listCount(), 2);
  EXPECT_EQ(f.liac.list(0), bapteme);
  EXPECT_TRUE(f.liac.list(1).startsWith(QStringLiteral("S-")));

  // Replacing over a span where the local base has none of the type empties it in the general base,
  // once the question about the acts lost is answered "Oui".
  t.dialogues.attend_message(S("Attention : 1 acte de la commune "), vbYes);
  t.par_type(f, f.Btnremplactes, bapteme, "1780", "1785", S("Opération de remplacement terminée!!"));
  EXPECT_EQ(clefs(*t.g), (QStringList{"87085 B17900001", "87085 Z17950001"}));
  EXPECT_EQ(refs(*t.g).size(), 2);
}

TEST(TransfertParType, SansCommuneCourante) {
  BancPartiel t;
  BancPartiel::acte(*t.g, "87085 B17900001");
  Fmanip& f = t.fenetre();  // an empty local base: no current commune
  ASSERT_EQ(t.m.commune_choisie, QString());
  const QStringList g_avant = contenu(*t.g);
  for (CommandButton* bouton : {&f.Btnajoutactes, &f.Btnremplactes}) {
    f.liac.setText(QStringLiteral("B-x"));
    f.debut.setText(QStringLiteral("1700"));
    f.fin.setText(QStringLiteral("1800"));
    t.dialogues.attend_message(S("Aucune commune n'est en cours dans la base locale : aucun acte n'a été transféré."));
    t.clic(*bouton);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(contenu(*t.g), g_avant);
    EXPECT_EQ(t.dialogues.messages().filter(QStringLiteral("terminée")).size(), 0);
  }
}

// A failure once the general base's ranges are deleted and acts appended leaves both bases as they were.
TEST(Partiel, EchecAuMilieuRienNeChange) {
  for (bool par_type : {false, true}) {
    SCOPED_TRACE(par_type);
    BancPartiel t;
    BancPartiel::actes(*t.g, {"87085 B17600001", "87085 B17600002", "87085 S17600001"});
    BancPartiel::actes(*t.b, {"87085 B17600001", "87085 B17650001"});
    t.fixe_verifacte(QStringLiteral("1755-1770"));
    {
      sqlite3* db = nullptr;
      sqlite3_open(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")).toUtf8().constData(), &db);
      ASSERT_EQ(sqlite3_exec(db,
                             "CREATE TRIGGER panne BEFORE INSERT ON individus WHEN NEW.codacte = '87085 B17650001' "
                             "BEGIN SELECT RAISE(ABORT, 'panne'); END",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(db);
    }
    Fmanip& f = t.fenetre();
    const QStringList b_avant = contenu(*t.b), g_avant = contenu(*t.g);
    t.dialogues.attend_message(S("Attention : "), vbYes);
    t.dialogues.attend_message(S("Le transfert a échoué, aucune base n'a été modifiée"));
    t.remplace(f, par_type);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(contenu(*t.b), b_avant);
    EXPECT_EQ(contenu(*t.g), g_avant);
    EXPECT_EQ(t.verifacte(), QStringLiteral("1755-1770"));
    EXPECT_EQ(t.m.commune_choisie, QStringLiteral("87085"));
  }
}

TEST(Fermer, BaseGeneraleEtMenu) {
  for (bool actes : {false, true}) {
    SCOPED_TRACE(actes);
    BancPartiel t;
    if (actes) BancPartiel::acte(*t.b, "87085 B17900001");
    Fmanip& f = t.fenetre();
    f.Adeb.setLocked(true);
    t.clic(f.Btnfermer);
    EXPECT_FALSE(t.app.isLoaded<Fmanip>());
    EXPECT_TRUE(t.app.isLoaded<Fmenu>());
    EXPECT_EQ(generale_ouverte(t.m), actes);
  }
}

// The replacements by range and by type ask before deleting the general base's only copy: "Non"
// leaves both files byte for byte as they were.
TEST(Partiel, NonAvantDeSupprimerLaSeuleCopie) {
  auto octets = [](const QString& fichier) {
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  for (bool par_type : {false, true}) {
    SCOPED_TRACE(par_type);
    BancPartiel t;
    BancPartiel::actes(*t.g, {"87085 B17600001", "87085 B17600002"});
    BancPartiel::actes(*t.b, {"87085 B17600001"});
    t.fixe_verifacte(QStringLiteral("1755-1770"));
    Fmanip& f = t.fenetre();
    const QByteArray locale = octets(t.dossier(QStringLiteral("bdd/releves.mdb")));
    const QByteArray generale = octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
    t.dialogues.attend_message(S("Attention : 1 acte de la commune Limoges (87085) n'existe que dans la base générale"),
                               vbNo);
    t.remplace(f, par_type);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(t.dialogues.messages().size(), 1);
    EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd/releves.mdb"))), locale);
    EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb"))), generale);
    EXPECT_FALSE(f.Fpartiel.visible());
  }
}

namespace {

// The three replacements of the general base by the local one, each as the user asks for it.
struct Remplacement {
  const char* nom;
  const char* verifacte;
  std::function<void(BancPartiel&, Fmanip&)> clic;
  const char* fin;  // the message once done
};
const std::vector<Remplacement>& remplacements() {
  static const std::vector<Remplacement> r = {
      {"Remplacer la totalité de la commune", "", [](BancPartiel& t, Fmanip& f) { t.clic(f.Btnremplacer); }, nullptr},
      {"Remplacement partiel", "1755-1770", [](BancPartiel& t, Fmanip& f) { t.remplace(f, false); }, nullptr},
      {"Remplacer ces actes", "", [](BancPartiel& t, Fmanip& f) { t.remplace(f, true); },
       "Opération de remplacement terminée!!"},
  };
  return r;
}

}  // namespace

// A transfer that puts the local version of an act over the general base's own names the version that goes,
// whose surname differs: "Non" leaves both files byte for byte. Versions alike but for a Null against an empty
// text ask nothing.
TEST(Partiel, QuestionSurLaVersionRemplacee) {
  auto octets = [](const QString& fichier) {
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const auto& cas = remplacements();
  const QString question =
      S("Attention : 1 acte de la commune Limoges (87085) est aussi dans la base en cours, mais ses modifications "
        "n'existent que dans la base générale : le remplacement les supprimera définitivement.\r\nVoulez-vous "
        "continuer ?");
  for (const Remplacement& c : cas) {
    SCOPED_TRACE(c.nom);
    BancPartiel t;
    BancPartiel::actes(*t.g, {"87085 B17600001"});
    BancPartiel::actes(*t.b, {"87085 B17600001"});
    t.g->execute(QStringLiteral("UPDATE individus SET nom = 'MAZAUD'"));
    t.g->execute(QStringLiteral("UPDATE actes SET notes = Null"));
    t.b->execute(QStringLiteral("UPDATE individus SET nom = 'MAZEAUD'"));
    t.b->execute(QStringLiteral("UPDATE actes SET notes = ''"));
    t.fixe_verifacte(QString::fromLatin1(c.verifacte));
    Fmanip& f = t.fenetre();
    const QByteArray locale = octets(t.dossier(QStringLiteral("bdd/releves.mdb")));
    const QByteArray generale = octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
    t.dialogues.attend_message(question, vbNo);
    c.clic(t, f);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(t.dialogues.messages().size(), 1);
    EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd/releves.mdb"))), locale);
    EXPECT_EQ(octets(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb"))), generale);

    t.b->execute(QStringLiteral("UPDATE individus SET nom = 'MAZAUD'"));
    if (c.fin) t.dialogues.attend_message(S(c.fin));
    c.clic(t, f);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(t.dialogues.messages().filter(QStringLiteral("Attention")).size(), 1);
    EXPECT_EQ(lignes_nul(*t.g, QStringLiteral("SELECT notes FROM actes")), QStringList{QString()});  // the local one
    EXPECT_TRUE(contenu(*t.b).isEmpty());
  }
}

// An act another program adds to the general base while a replacement's question is up, in the span the
// replacement deletes, is counted again before anything goes: the question comes again naming it; "Non" leaves
// both files as the other program left them, "Oui" replaces and notes both keys.
TEST(Partiel, UnActeEcritPendantLaQuestionEstNomme) {
  const auto& cas = remplacements();
  const auto question = [](bool deux) {
    return S("Attention : ") + (deux ? S("2 actes") : S("1 acte")) + S(" de la commune Limoges (87085) ") +
           (deux ? S("n'existent") : S("n'existe")) + S(" que dans la base générale : le remplacement ") +
           (deux ? S("les") : S("le")) + S(" supprimera définitivement.\r\nVoulez-vous continuer ?");
  };
  for (const Remplacement& c : cas) {
    for (const int reponse : {vbNo, vbYes}) {
      SCOPED_TRACE(std::string(c.nom) + (reponse == vbYes ? " Oui" : " Non"));
      BancPartiel t;
      BancPartiel::actes(*t.g, {"87085 B17600001", "87085 B17600002"});
      BancPartiel::actes(*t.b, {"87085 B17600001"});
      t.fixe_verifacte(QString::fromLatin1(c.verifacte));
      Fmanip& f = t.fenetre();
      const QStringList locale = contenu(*t.b);
      QStringList generale;
      t.dialogues.attend_message(question(false), vbYes, [&t, &generale] {
        BancPartiel::acte(*t.g, "87085 B17600003");
        generale = contenu(*t.g);
      });
      t.dialogues.attend_message(question(true), reponse);
      if (reponse == vbYes && c.fin) t.dialogues.attend_message(S(c.fin));
      c.clic(t, f);
      t.dialogues.verifie_tout_montre();
      if (reponse == vbNo) {
        EXPECT_EQ(contenu(*t.b), locale);
        EXPECT_EQ(contenu(*t.g), generale);
        EXPECT_EQ(t.m.pertes_acceptees.size(), 1u);
      } else {
        EXPECT_EQ(clefs(*t.g), QStringList{"87085 B17600001"});
        EXPECT_TRUE(contenu(*t.b).isEmpty());
        EXPECT_EQ(t.m.pertes_acceptees.size(), 2u);
        if (t.m.pertes_acceptees.size() == 2u) {
          EXPECT_EQ(t.m.pertes_acceptees[1].clefs, (QStringList{"87085 B17600002", "87085 B17600003"}));
        }
      }
    }
  }
}
