/*
 * Exercises the readers' records (the releveurs table) and the Bigenet exclusion marks through the
 * administration window, checking the result in the database itself. Each window test writes its
 * acts first and opens the window afterwards, then queues the answer to a message box just before
 * the click that raises it. The buttons work on a single commune, and acts are handled by category
 * (BN, DS, UN), derived from the type letter in their key or, for type Z, from the notaire column.
 * Two table-driven tests pin the category and marking rules without any window.
 */
#include <gtest/gtest.h>

#include "administration/banc_administration.h"
#include "administration/bigenet.h"
#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "administration/releveurs.h"
#include "controles/fapercu.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "revision/progression.h"

using namespace administration;

namespace {

// The local base of one commune, the administration window opened on it.
class BancManip : public Banc {
 public:
  BancManip() {
    base_locale();
    b = ouvre(QStringLiteral("bdd/releves.mdb"));
  }
  // The date is the same for every act, whatever year its key carries. The year spans expected
  // below, such as 1752 to 1791, therefore cannot come from dateacte. Without a notaire the column
  // is written as Null, not as an empty text.
  void acte(const char* clef, const char* notaire = nullptr) {
    ActeEssai(QString::fromLatin1(clef),
              {{"dateacte", Value("12/05/1780")}, {"notaire", notaire ? Value(S(notaire)) : Value()}})
        .ecris(*b);
  }
  // Call it after the starting rows are written. The windows of the three modules must be
  // registered and the local base opened before montre_manip runs, since the form is created
  // against that state.
  Fmanip& fenetre() {
    demarrage::enregistre_fenetres(app, m);
    controles::enregistre_fenetres(app, m);
    administration::enregistre_fenetres(app, m);
    m.ouvre_base_releves();
    m.commune_choisie = QStringLiteral("87085");
    app.action([this] { m.liaisons.montre_manip(); });
    return app.form<Fmanip>();
  }
  void clic(CommandButton& bouton) { bouton.userClick(); }
  // The test's own handle on the local base, kept open beside the window so that rows can be
  // planted and results read back between clicks.
  std::shared_ptr<Database> b;
};

}  // namespace

TEST(Releveurs, CategoriesDesActes) {
  // The letter after the commune decides: B and N give BN, S and D give DS, T and M give UN. A Z
  // act relies on its notaire text instead: "BN DS" gives DS, and a text naming no category gives
  // an empty result.
  const std::vector<std::tuple<const char*, const char*, const char*>> cas = {
      {"87085 B17890001", "", "BN"},      {"87085 N18000001", "", "BN"},   {"87085 S17890001", "", "DS"},
      {"87085 D18000001", "", "DS"},      {"87085 T17890001", "", "UN"},   {"87085 M17890001", "", "UN"},
      {"87085 Z17890001", "BN DS", "DS"}, {"87085 Z17890002", "UN", "UN"}, {"87085 Z17890003", "rien", ""},
  };
  for (const auto& [clef, notaire, attendu] : cas)
    EXPECT_EQ(categorie_releveurs(QString::fromLatin1(clef), S(notaire)), S(attendu)) << clef;
}

TEST(Releveurs, RefusAvantOuverture) {
  {
    // No act is written here, so the base exists but counts as no base in progress.
    BancManip t;
    Fmanip& f = t.fenetre();
    t.dialogues.attend_message(S("Vous n'avez pas de base en cours de travail."));
    f.Btnreleveurs.userClick();
    EXPECT_FALSE(f.Framereleveurs.visible());
  }
  {
    BancManip t;
    t.acte("87085 B17890001");
    // A single act of a second commune is enough to block both the releveurs and the Bigenet
    // buttons.
    t.acte("87113 B17890001");
    Fmanip& f = t.fenetre();
    t.dialogues.attend_message(S("Votre base en cours contient deux communes"));
    f.Btnreleveurs.userClick();
    t.dialogues.attend_message(S("Votre base en cours contient deux communes"));
    f.Btnbigenet.userClick();
    EXPECT_FALSE(f.Fbig.visible());
  }
  {
    BancManip t;
    t.acte("87085 B17890001");
    // A row in transactes stands for an act being edited. Its key ends in 0002 and has no
    // counterpart in actes, so the row alone causes the refusal.
    t.b->execute(QStringLiteral("INSERT INTO transactes (clef) VALUES ('87085 B17890002')"));
    Fmanip& f = t.fenetre();
    t.dialogues.attend_message(S("Vous avez un acte en cours d'édition."));
    f.Btnreleveurs.userClick();
  }
}

TEST(Releveurs, SaisieTamponnageEtSuppression) {
  BancManip t;
  // The UN acts are A1752, M1752, M1790 and M1791, which gives the span 1752 to 1791 proposed
  // further down. The Z act added next has "BN DS" as notaire and joins S1785 under DS, hence
  // three categories for five letters.
  for (const char* c : {"87085 A17520001", "87085 B17800001", "87085 M17900001", "87085 S17850001", "87085 M17910001",
                        "87085 M17520002"})
    t.acte(c);
  t.acte("87085 Z17900001", "BN DS");
  t.b->execute(
      QStringLiteral("INSERT INTO releveurs (Ref, commune, catacte, Date, libelle1) VALUES "
                     "('87113 UN1700-1701', '87113', 'UN', '1700-1701', 'Autre commune'), "
                     "('87085 UN1752-1790', '87085', 'UN', '1752-1790', 'Ancien')"));
  Fmanip& f = t.fenetre();
  f.Btnreleveurs.userClick();
  EXPECT_TRUE(f.Framereleveurs.visible());
  EXPECT_FALSE(f.Btnreleveurs.visible());
  EXPECT_EQ(f.Communerel.text(), QStringLiteral("87085"));
  ASSERT_EQ(f.actesrel.listCount(), 3);
  EXPECT_EQ(f.actesrel.list(0), QStringLiteral("UN"));  // A, B, M, S, Z grouped in that order
  EXPECT_EQ(f.actesrel.list(1), QStringLiteral("BN"));
  EXPECT_EQ(f.actesrel.list(2), QStringLiteral("DS"));
  // Two records are stored, but the one of commune 87113 is not offered.
  EXPECT_EQ(f.Creleve.listCount(), 1);

  // The span of the category, then the same-category records offered one by one.
  t.dialogues.attend_message(S("Des releveurs sont déjà saisis pour des actes de même catégorie sur cette commune et "
                               "pour une période allant de 1752 à 1790 Voulez vous les afficher ?"),
                             vbNo);
  f.actesrel.userChoose(0);
  EXPECT_EQ(f.debutrel.text(), QStringLiteral("1752"));
  EXPECT_EQ(f.finrel.text(), QStringLiteral("1791"));
  EXPECT_EQ(f.releveurs.clef_releveurs, QStringLiteral("87085 UN1752-1791"));

  // Checks first: each failed one speaks, nothing is written.
  f.debutrel.setText(QStringLiteral("175"));
  // Two faults, two messages from the same click: the checks do not stop at the first failure.
  t.dialogues.attend_message(S("L'année de début de relevé doit-être saisie et comporter au minimum 4 caractères!!"));
  t.dialogues.attend_message(S("Au minimum un releveur doit-être saisi!!"));
  f.Btncreer.userClick();
  // Both years now have four characters and a reader is named, so what is refused is the reversed
  // order, 1791 before 1752.
  f.debutrel.setText(QStringLiteral("1791"));
  f.finrel.setText(QStringLiteral("1752"));
  f.Rel1.setText(QStringLiteral("D'Aubigné"));
  t.dialogues.attend_message(S("Les années de relevé doivent avoir 4 chiffres"));
  f.Btncreer.userClick();
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT count(*) FROM releveurs")), QStringList{"2"});

  // This span rebuilds the key of the existing "Ancien" record, which is replaced rather than
  // doubled. M1791 falls outside 1752 to 1790 and stays unassigned. The apostrophe in D'Aubigné
  // must also survive the write.
  f.debutrel.setText(QStringLiteral("1752"));
  f.finrel.setText(QStringLiteral("1790"));
  t.dialogues.attend_message(S("Terminé!!!"));
  f.Btncreer.userClick();
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT clef FROM actes WHERE releveurs = '87085 UN1752-1790' ORDER BY clef")),
            (QStringList{"87085 A17520001", "87085 M17520002", "87085 M17900001"}));
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT Ref, libelle1 FROM releveurs ORDER BY Ref")),
            (QStringList{"87085 UN1752-1790|D'Aubigné", "87113 UN1700-1701|Autre commune"}));

  // A span that covers no act: stored, then gone in the same click.
  f.actesrel.setText(QStringLiteral("BN"));
  // The only BN act is from 1780, so no act can take this record.
  f.debutrel.setText(QStringLiteral("1900"));
  f.finrel.setText(QStringLiteral("1901"));
  t.dialogues.attend_message(S("Terminé!!!"));
  f.Btncreer.userClick();
  EXPECT_EQ(f.Creleve.listCount(), 1);

  // Deleting a record still named by acts is refused; an unknown key too; "Oui" deletes.
  f.Creleve.setText(QStringLiteral("87085 UN1752-1790"));
  t.dialogues.attend_message(S("Il existe un ou plusieurs actes affectés à ces releveurs"));
  f.Btnsupprimer.userClick();
  // S1785 fits this record's category and year but does not carry its key in the releveurs column.
  // Only that column protects a record from deletion, so this one can go.
  t.b->execute(
      QStringLiteral("INSERT INTO releveurs (Ref, commune, catacte, Date) VALUES ('87085 DS1785-1785', '87085', "
                     "'DS', '1785-1785')"));
  f.Creleve.setText(QStringLiteral("87085 XX"));
  t.dialogues.attend_message(S("Releveurs introuvable, désolé!!"));
  f.Btnsupprimer.userClick();
  f.Creleve.setText(QStringLiteral("87085 DS1785-1785"));
  t.dialogues.attend_message(S("Etes vous sûrs de bien vouloir supprimer ces pauvres releveurs!!!"), vbYes);
  f.Btnsupprimer.userClick();
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT count(*) FROM releveurs WHERE Ref = '87085 DS1785-1785'")),
            QStringList{"0"});
  EXPECT_EQ(f.Creleve.text(), QString());

  // The listing on the check window, an unknown key named as such.
  t.b->execute(QStringLiteral("UPDATE actes SET releveurs = '87085 BN1780-1780' WHERE clef = '87085 B17800001'"));
  f.Btnvoir.userClick();
  const QStringList liste = t.app.form<Fapercu>().Surface.lines();
  EXPECT_TRUE(liste.contains(S("   UN   1752-1790   D'Aubigné      ")));
  EXPECT_TRUE(liste.contains(S("    Un ou des actes sont enregistrés avec un releveur inexistant 87085 BN1780-1780")));

  f.Btnfermerel.userClick();
  EXPECT_FALSE(f.Framereleveurs.visible());
  EXPECT_TRUE(f.Btnreleveurs.visible());
  t.dialogues.verifie_tout_montre();
}

TEST(Releveurs, CopieDansLaBaseGenerale) {
  BancManip t;
  t.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  auto g = t.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
  // The first record shares its Ref with the local one and has no catacte; the second exists only
  // in the general base.
  g->execute(
      QStringLiteral("INSERT INTO releveurs (Ref, commune, libelle1) VALUES ('87085 BN1780-1790', '87085', "
                     "'ancien'), ('87085 DS1780-1790', '87085', 'garde')"));
  t.b->execute(
      QStringLiteral("INSERT INTO releveurs (Ref, commune, catacte, Date, libelle1) VALUES "
                     "('87085 BN1780-1790', '87085', 'BN', '1780-1790', 'nouveau')"));
  demarrage::enregistre_fenetres(t.app, t.m);
  t.m.ouvre_base_releves();
  t.m.base_generale = Database::open(t.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  t.app.action([&t] {
    auto generale = t.m.base_en_cours->attach(t.m.base_generale->path());
    revision::ProgressionMuette p;
    maj_lieux(*t.m.base_en_cours, *generale, p);
    generale->close();
  });
  // The copy works by Ref: the shared record takes the local values, including the catacte it
  // lacked, and the record unknown to the local base is left in place.
  EXPECT_EQ(lignes(*g, QStringLiteral("SELECT Ref, catacte, libelle1 FROM releveurs ORDER BY Ref")),
            (QStringList{"87085 BN1780-1790|BN|nouveau", "87085 DS1780-1790||garde"}));
  t.m.base_generale->close();
}

TEST(Bigenet, ChoixDesActesMarques) {
  // The year limit is exclusive: 1801 passes a limit of 1800, 1800 does not. An empty limit
  // accepts any year. "Tous" still leaves out type Z, and an empty or unknown choice marks
  // nothing.
  const std::vector<std::tuple<const char*, const char*, const char*, const char*, bool>> cas = {
      {"Tous", "B", "1700", "", true},    {"Tous", "Z", "1700", "", false}, {"BN", "B", "1801", "1800", true},
      {"BN", "N", "1800", "1800", false}, {"DS", "S", "1", "", true},       {"UN", "T", "1790", "1700", true},
      {"UN", "B", "1790", "1700", false}, {"", "B", "1790", "", false},     {"XX", "B", "1790", "", false},
  };
  for (const auto& [choix, type, annee, apres, attendu] : cas)
    EXPECT_EQ(marque_bigenet(S(choix), S(type), S(annee), S(apres)), attendu) << choix << type << annee;
}

TEST(Bigenet, MarquerPuisEffacer) {
  BancManip t;
  for (const char* c : {"87085 B17990001", "87085 B18010001", "87085 N18050001", "87085 M18020001", "87085 Z18000001"})
    t.acte(c);
  // An act that already carries another mark is included on purpose: marking overwrites its P with
  // B.
  t.b->execute(QStringLiteral("UPDATE actes SET actif = 'P' WHERE clef = '87085 N18050001'"));
  Fmanip& f = t.fenetre();
  f.Btnbigenet.userClick();
  EXPECT_TRUE(f.Fbig.visible());
  // "Tous" comes first, followed by the categories these acts fall in, BN and UN.
  ASSERT_EQ(f.typebig.listCount(), 3);
  EXPECT_EQ(f.typebig.list(0), QStringLiteral("Tous"));
  f.typebig.setText(QStringLiteral("BN"));
  f.datebig.setText(QStringLiteral("1800"));
  t.dialogues.attend_message(S(" 2 actes marqués pour exclusion de Bigenet"));
  f.Btnvalidbig.userClick();
  EXPECT_FALSE(f.Fbig.visible());
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT clef FROM actes WHERE actif = 'B' ORDER BY clef")),
            (QStringList{"87085 B18010001", "87085 N18050001"}));

  // The limit of 1800 must not outlive the first validation: the 4 acts expected include B1799,
  // and only Z is left out. Acts already marked are counted again.
  f.Btnbigenet.userClick();
  f.typebig.setText(QStringLiteral("Tous"));
  t.dialogues.attend_message(S(" 4 actes marqués pour exclusion de Bigenet"));
  f.Btnvalidbig.userClick();
  f.Btnbigenet.userClick();
  t.dialogues.attend_message(
      S("Désolé j'ai effacé  5 marquages pour exclusion de Bigenet. Mais ne l'aviez vous pas demandé!!!"));
  // Erasing covers all five acts, even the Z act that was never marked, and leaves the frame open,
  // whereas validating closes it. The cleared actif is an empty text, not Null.
  f.Btneffacerbig.userClick();
  EXPECT_TRUE(f.Fbig.visible());
  EXPECT_EQ(lignes(*t.b, QStringLiteral("SELECT count(*) FROM actes WHERE actif = ''")), QStringList{"5"});
  t.dialogues.verifie_tout_montre();
}
